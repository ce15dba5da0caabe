/*
 * Edits and stores the settings of a switching key: one command for pressing, one for releasing,
 * and the status LED. InitFromDB loads them from Param3 to Param5 and Write stores them in the
 * same places. BuildInfoWindow lists the LED as row 6 and the commands as rows 7 and 8;
 * GridComboBoxChange uses the same ids to pick the member. Paste copies the two commands but not
 * the LED.
 */
#include "TTastenFunktionSchalten.h"

#include "NobexLogFkt.h"
#include "TCell.h"
#include "TsTexte.h"

namespace NobexModulTs {

namespace {

// Serves both command rows, so its values must match TEnumFktTasteGedrueckt and
// TEnumFktTasteLosgelassen at once. The two enums number their commands alike; a command added to
// one of them needs the same number in the other or a list of its own.
std::list<TComboWert> Befehle()
{
    return {{GetTsText(12171), 0}, {Ansi("EIN"), 1}, {Ansi("UM"), 2}, {Ansi("AUS"), 3}};
}

} // namespace

TTastenFunktionSchalten::TTastenFunktionSchalten(void* pMainHandle, int nSystemHandle, int nParentHandle,
                                                 AnsiString sName, int nHandle)
    : TFunktionBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TTastenFunktionSchalten::TTastenFunktionSchalten");
}

TTastenFunktionSchalten::~TTastenFunktionSchalten()
{
    LOGFKT("TTastenFunktionSchalten::~TTastenFunktionSchalten");
}

int TTastenFunktionSchalten::GetQuickHelpIndexOffset() const
{
    LOGFKT("TTastenFunktionSchalten::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

int TTastenFunktionSchalten::GetTyp() const
{
    LOGFKT("TTastenFunktionSchalten::GetTyp");
    return ncTyp;
}

void TTastenFunktionSchalten::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTastenFunktionSchalten::Write");
    TFunktionBasis::Write(rDatensatz);
    // The two commands are stored independently. A key that switches on while held has eftgEin (1)
    // for Param3 and eftlAus (3) for Param4.
    rDatensatz.Param3 = ParamAusByte(m_eTasteGedrueckt);
    rDatensatz.Param4 = ParamAusByte(m_eTasteLosgelassen);
    rDatensatz.Param5 = ParamAusByte(m_eStatusLed);
}

void TTastenFunktionSchalten::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTastenFunktionSchalten::InitFromDB");
    TFunktionBasis::InitFromDB(rDatensatz);
    m_eTasteGedrueckt = ByteAusParam(rDatensatz.Param3);
    m_eTasteLosgelassen = ByteAusParam(rDatensatz.Param4);
    m_eStatusLed = ByteAusParam(rDatensatz.Param5);
}

bool TTastenFunktionSchalten::Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText)
{
    LOGFKT("TTastenFunktionSchalten::Paste");
    // Read into a local object ahead of the base Paste, so that call has no influence on the
    // commands taken below. Param5 is passed over because it holds the LED.
    const TDatenStruktur Quelle = PasteQuelle(pTabelle);
    const bool bErgebnis = TFunktionBasis::Paste(pTabelle, sText);
    m_eTasteGedrueckt = ByteAusParam(Quelle.Param3);
    m_eTasteLosgelassen = ByteAusParam(Quelle.Param4);
    return bErgebnis;
}

void TTastenFunktionSchalten::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/,
                                              bool /*bErsteZeileAnhaengen*/, int nSpalte, int nZeile)
{
    LOGFKT("TTastenFunktionSchalten::BuildInfoWindow");
    if (!BeginneGrid(pGrid))
        return;
    // Offers the LED values 0 to 4, the widest choice among these key functions; the blind key,
    // for instance, leaves out 2 and 3.
    AddRowStatusLed(pGrid, {0, 1, 2, 3, 4}, m_eStatusLed, m_nHelpIndexStatusLed);
    AddRowComboBox(pGrid, Ansi("Befehl beim Drücken der Taste"), 7, Befehle(), m_eTasteGedrueckt, 0, true);
    AddRowComboBox(pGrid, Ansi("Befehl beim Loslassen der Taste"), 8, Befehle(), m_eTasteLosgelassen, 0, true);
    PostSetActiveCell(nSpalte, nZeile);
}

void TTastenFunktionSchalten::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TTastenFunktionSchalten::GridComboBoxChange");
    int nNeu = -1;
    if (pSender == nullptr || !ComboWert(pSender, nNeu))
        return;
    bool bGeaendert = false;
    // The ids are those given to the rows in BuildInfoWindow; a row added there needs a case here,
    // or its edits are ignored by the default branch.
    switch (Cell.nRowId) {
    case 6:
        bGeaendert = Uebernimm(m_eStatusLed, nNeu);
        break;
    case 7:
        bGeaendert = Uebernimm(m_eTasteGedrueckt, nNeu);
        break;
    case 8:
        bGeaendert = Uebernimm(m_eTasteLosgelassen, nNeu);
        break;
    default:
        return;
    }
    // A row id that matches is not enough: without a change reported by Uebernimm, NachAenderung
    // is not called. No command hides or adds a row, so the flag is false.
    if (bGeaendert)
        NachAenderung(false, nCol, nRow);
}

T_DB_EnumFunktionBasis::TEnumFktStatusLed TTastenFunktionSchalten::GetFktStatusLed() const
{
    LOGFKT("TTastenFunktionSchalten::GetFktStatusLed");
    return static_cast<TEnumFktStatusLed>(m_eStatusLed);
}

void TTastenFunktionSchalten::SetFktStatusLed(TEnumFktStatusLed eStatusLed)
{
    LOGFKT("TTastenFunktionSchalten::SetFktStatusLed");
    // Sets the member alone; the record keeps its old LED value until Write runs.
    m_eStatusLed = static_cast<std::int8_t>(eStatusLed);
}

// Pressing toggles (eftgUm, 2) and releasing does nothing (eftlKeineFunktion, 0). The member
// initialisers hold the same values and must be changed along with these.
void TTastenFunktionSchalten::SetDefaultFunctionValues()
{
    LOGFKT("TTastenFunktionSchalten::SetDefaultFunctionValues");
    m_eStatusLed = efslBetaetigungsanzeige;
    m_eTasteGedrueckt = eftgUm;
    m_eTasteLosgelassen = eftlKeineFunktion;
}

} // namespace NobexModulTs
