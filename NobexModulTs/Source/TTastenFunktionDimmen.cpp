/*
 * Keeps the settings of the dimming key function, moves them to and from Param3 to Param11 of a
 * record, and offers them for editing in a grid. BuildInfoWindow creates the rows, and the two
 * grid handlers write edits back to the member belonging to the row id. The command and the
 * telegram repetition decide which further rows are visible, so changing either rebuilds the view.
 * Pasting takes over the settings except the status LED. Write, InitFromDB and Paste must agree on
 * the Param numbers.
 */
#include "TTastenFunktionDimmen.h"

#include "NobexLogFkt.h"
#include "TCell.h"
#include "TsTexte.h"

namespace NobexModulTs {

namespace {

// Shared by the brighter and darker rows, which works because both enums give the same code to the
// same step: 3 is 12.5 % and 6 is 100 % in either. The second number of each pair is the stored
// code; the text numbers do not follow that order.
std::list<TComboWert> Schritte()
{
    return {{GetTsText(12108), 0}, {GetTsText(12110), 1}, {GetTsText(12112), 2}, {GetTsText(12107), 3},
            {GetTsText(12109), 4}, {GetTsText(12111), 5}, {GetTsText(12106), 6}};
}

} // namespace

TTastenFunktionDimmen::TTastenFunktionDimmen(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                             int nHandle)
    : TFunktionBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TTastenFunktionDimmen::TTastenFunktionDimmen");
}

TTastenFunktionDimmen::~TTastenFunktionDimmen()
{
    LOGFKT("TTastenFunktionDimmen::~TTastenFunktionDimmen");
}

int TTastenFunktionDimmen::GetQuickHelpIndexOffset() const
{
    LOGFKT("TTastenFunktionDimmen::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

int TTastenFunktionDimmen::GetTyp() const
{
    LOGFKT("TTastenFunktionDimmen::GetTyp");
    return ncTyp;
}

// Settings whose row is currently hidden are written as well. The interval in Param11 is kept
// while repetition is off and shows up again once it is switched on. The factor in Param10 is
// stored as a whole int, the others go through the byte conversion.
void TTastenFunktionDimmen::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTastenFunktionDimmen::Write");
    TFunktionBasis::Write(rDatensatz);
    rDatensatz.Param3 = ParamAusByte(m_eTelegrammWiederholung);
    rDatensatz.Param4 = ParamAusByte(m_eStoptelegramm);
    rDatensatz.Param5 = ParamAusByte(m_eTastenFunktion);
    rDatensatz.Param6 = ParamAusByte(m_eStatusLed);
    rDatensatz.Param7 = ParamAusByte(m_eHellerDimmen);
    rDatensatz.Param8 = ParamAusByte(m_eDunklerDimmen);
    rDatensatz.Param9 = ParamAusByte(m_eSchaltenDimmenBasis);
    rDatensatz.Param10 = m_nSchaltenDimmenFaktor;
    rDatensatz.Param11 = ParamAusByte(m_eZeitZwischenDimmtelegrammen);
}

// Mirror of Write. A new Param has to be added here, in Write and, if it should be copied between
// keys, in Paste.
void TTastenFunktionDimmen::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTastenFunktionDimmen::InitFromDB");
    TFunktionBasis::InitFromDB(rDatensatz);
    m_eTelegrammWiederholung = ByteAusParam(rDatensatz.Param3);
    m_eStoptelegramm = ByteAusParam(rDatensatz.Param4);
    m_eTastenFunktion = ByteAusParam(rDatensatz.Param5);
    m_eStatusLed = ByteAusParam(rDatensatz.Param6);
    m_eHellerDimmen = ByteAusParam(rDatensatz.Param7);
    m_eDunklerDimmen = ByteAusParam(rDatensatz.Param8);
    m_eSchaltenDimmenBasis = ByteAusParam(rDatensatz.Param9);
    m_nSchaltenDimmenFaktor = rDatensatz.Param10;
    m_eZeitZwischenDimmtelegrammen = ByteAusParam(rDatensatz.Param11);
}

bool TTastenFunktionDimmen::Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText)
{
    LOGFKT("TTastenFunktionDimmen::Paste");
    // Copied before the base class pastes, so the assignments below use the source values whatever
    // that call changes.
    const TDatenStruktur Quelle = PasteQuelle(pTabelle);
    const bool bErgebnis = TFunktionBasis::Paste(pTabelle, sText);
    // The members are set one by one because InitFromDB would also load Param6 and so replace this
    // key's status LED setting with that of the source.
    m_eTelegrammWiederholung = ByteAusParam(Quelle.Param3);
    m_eStoptelegramm = ByteAusParam(Quelle.Param4);
    m_eTastenFunktion = ByteAusParam(Quelle.Param5);
    m_eHellerDimmen = ByteAusParam(Quelle.Param7);
    m_eDunklerDimmen = ByteAusParam(Quelle.Param8);
    m_eSchaltenDimmenBasis = ByteAusParam(Quelle.Param9);
    m_nSchaltenDimmenFaktor = Quelle.Param10;
    m_eZeitZwischenDimmtelegrammen = ByteAusParam(Quelle.Param11);
    return bErgebnis;
}

// The row ids given here are the case labels of GridComboBoxChange; row 12, the only spin editor,
// goes to GridExitCell.
void TTastenFunktionDimmen::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool /*bErsteZeileAnhaengen*/,
                                            int nSpalte, int nZeile)
{
    LOGFKT("TTastenFunktionDimmen::BuildInfoWindow");
    if (!BeginneGrid(pGrid))
        return;
    AddRowStatusLed(pGrid, {0, 1, 2, 3, 4}, m_eStatusLed, m_nHelpIndexStatusLed);
    AddRowComboBox(pGrid, Ansi("Befehl beim Drücken der Taste, Tastenfunktion"), 7,
                   {{Ansi("Dunkler (AUS)"), edtfDunkler},
                    {Ansi("Heller (EIN)"), edtfHeller},
                    {Ansi("Heller / Dunkler (UM)"), edtfHellerDunkler}},
                   m_eTastenFunktion, 0, true);
    // The combined command needs both step rows, the single commands one each: with edtfHeller
    // only row 9 appears, with edtfDunkler only row 8. A hidden step keeps its value.
    if (m_eTastenFunktion == edtfHeller || m_eTastenFunktion == edtfHellerDunkler)
        AddRowComboBox(pGrid, GetTsText(12022), 9, Schritte(), m_eHellerDimmen, 0, true);
    if (m_eTastenFunktion == edtfDunkler || m_eTastenFunktion == edtfHellerDunkler)
        AddRowComboBox(pGrid, GetTsText(12017), 8, Schritte(), m_eDunklerDimmen, 0, true);
    AddRowComboBoxYes(pGrid, GetTsText(12039), 10, m_eStoptelegramm, 0, true);
    AddRowComboBox(pGrid, GetTsText(12030), 11, {{GetTsText(12145), esdb100ms}}, m_eSchaltenDimmenBasis, 0, true);
    // The factor, 1 to 255, multiplies the time base of the row above. The default 4 with the 100
    // ms base gives 400 ms, and 255 gives 25.5 s. The minimum of 1 rules out a time of zero in the
    // editor.
    AddRowSpinEdit(pGrid, GetTsText(12031), 12, 255, 1, 1, m_nSchaltenDimmenFaktor, 0, true);
    AddRowComboBoxYes(pGrid, GetTsText(12043), 13, m_eTelegrammWiederholung, 0, true);
    // The interval has a meaning only between repeated telegrams, so its row depends on the
    // repetition setting.
    if (m_eTelegrammWiederholung == etwJa)
        AddRowComboBox(pGrid, GetTsText(12060), 14,
                       {{GetTsText(12148), 0}, {GetTsText(12150), 1}, {GetTsText(12152), 2}, {GetTsText(12153), 3},
                        {GetTsText(12154), 4}, {GetTsText(12146), 5}, {GetTsText(12149), 6}},
                       m_eZeitZwischenDimmtelegrammen, 0, true);
    PostSetActiveCell(nSpalte, nZeile);
}

// Each case reads the editor first and calls Uebernimm only if that worked, so the initial -1
// never reaches a member. The follow-up work is done once at the end, and a row id without a case
// leaves before it.
void TTastenFunktionDimmen::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TTastenFunktionDimmen::GridComboBoxChange");
    if (pSender == nullptr)
        return;
    int nNeu = -1;
    bool bGeaendert = false;
    bool bAnsicht = false;
    switch (Cell.nRowId) {
    case 6:
        bGeaendert = ComboWert(pSender, nNeu) && Uebernimm(m_eStatusLed, nNeu);
        break;
    case 7:
        bGeaendert = ComboWert(pSender, nNeu) && Uebernimm(m_eTastenFunktion, nNeu);
        // The command decides whether rows 8 and 9 exist, so the grid has to be rebuilt. The flag
        // has no effect when nothing was changed.
        bAnsicht = true;
        break;
    case 8:
        bGeaendert = ComboWert(pSender, nNeu) && Uebernimm(m_eDunklerDimmen, nNeu);
        break;
    case 9:
        bGeaendert = ComboWert(pSender, nNeu) && Uebernimm(m_eHellerDimmen, nNeu);
        break;
    case 10:
        // The yes/no rows are read by list index rather than by an attached value. The index is
        // stored directly, so its order has to match etwNein = 0 and etwJa = 1.
        bGeaendert = ComboIndex(pSender, nNeu) && Uebernimm(m_eStoptelegramm, nNeu);
        break;
    case 11:
        bGeaendert = ComboWert(pSender, nNeu) && Uebernimm(m_eSchaltenDimmenBasis, nNeu);
        break;
    case 13:
        bGeaendert = ComboIndex(pSender, nNeu) && Uebernimm(m_eTelegrammWiederholung, nNeu);
        // Row 14 appears or disappears with this setting, hence the rebuild.
        bAnsicht = true;
        break;
    case 14:
        bGeaendert = ComboWert(pSender, nNeu) && Uebernimm(m_eZeitZwischenDimmtelegrammen, nNeu);
        break;
    default:
        return;
    }
    if (bGeaendert)
        NachAenderung(bAnsicht, nCol, nRow);
}

void TTastenFunktionDimmen::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TTastenFunktionDimmen::GridExitCell");
    int nNeu = 0;
    // The row id is checked before the editor is read, so leaving a combo box cell does nothing
    // here. With an increment of 1 the value needs no snapping.
    if (pGrid == nullptr || Cell.nRowId != 12 || !SpinWert(pSender, nNeu))
        return;
    if (Uebernimm(m_nSchaltenDimmenFaktor, nNeu))
        NachAenderung(false, nCol, nRow);
}

T_DB_EnumFunktionBasis::TEnumFktStatusLed TTastenFunktionDimmen::GetFktStatusLed() const
{
    LOGFKT("TTastenFunktionDimmen::GetFktStatusLed");
    return static_cast<TEnumFktStatusLed>(m_eStatusLed);
}

// Only sets the member: unlike an edit in row 6, it does not call NachAenderung, so any follow-up
// is left to the caller.
void TTastenFunktionDimmen::SetFktStatusLed(TEnumFktStatusLed eStatusLed)
{
    LOGFKT("TTastenFunktionDimmen::SetFktStatusLed");
    m_eStatusLed = static_cast<std::int8_t>(eStatusLed);
}

// Same values as the member initialisers of the class; keep the two in step. With repetition off,
// the 200 ms interval is just the preset that appears when the user turns repetition on. The
// combined command makes both step rows visible, each at 100 %.
void TTastenFunktionDimmen::SetDefaultFunctionValues()
{
    LOGFKT("TTastenFunktionDimmen::SetDefaultFunctionValues");
    m_eTelegrammWiederholung = etwNein;
    m_eStoptelegramm = 1;
    m_eTastenFunktion = edtfHellerDunkler;
    m_eStatusLed = efslBetaetigungsanzeige;
    m_eHellerDimmen = ehd100;
    m_eDunklerDimmen = edd100;
    m_eSchaltenDimmenBasis = esdb100ms;
    m_nSchaltenDimmenFaktor = 4;
    m_eZeitZwischenDimmtelegrammen = ezd200ms;
}

} // namespace NobexModulTs
