/*
 * Edits and stores the settings of a blind key: operating concept, direction, status LED and two
 * times, each kept as a base and a factor. InitFromDB fills the members from a record and Write
 * puts them back into the same Params, so the two must change together. BuildInfoWindow turns the
 * members into grid rows with fixed row ids; GridComboBoxChange and GridExitCell use those ids to
 * find the member an edit belongs to. An accepted edit goes through Uebernimm and then
 * NachAenderung. The base class method runs first in Write and InitFromDB, before the fields of
 * this type are handled.
 */
#include "TTastenFunktionJalousie.h"

#include "NobexLogFkt.h"
#include "TCell.h"
#include "TsTexte.h"

namespace NobexModulTs {

namespace {

// Pairs each caption with the value to be stored, for the slat time and the short/long time alike.
// The values must match both time base enums. They have a gap: the third entry stands for 4 (1 s),
// not for its list position 2, so the handler has to read the entry's value and not its index.
std::list<TComboWert> Zeitbasen()
{
    return {{GetTsText(12183), 0}, {GetTsText(12145), 1}, {GetTsText(12146), 4}};
}

} // namespace

TTastenFunktionJalousie::TTastenFunktionJalousie(void* pMainHandle, int nSystemHandle, int nParentHandle,
                                                 AnsiString sName, int nHandle)
    : TFunktionBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TTastenFunktionJalousie::TTastenFunktionJalousie");
}

TTastenFunktionJalousie::~TTastenFunktionJalousie()
{
    LOGFKT("TTastenFunktionJalousie::~TTastenFunktionJalousie");
}

int TTastenFunktionJalousie::GetQuickHelpIndexOffset() const
{
    LOGFKT("TTastenFunktionJalousie::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

int TTastenFunktionJalousie::GetTyp() const
{
    LOGFKT("TTastenFunktionJalousie::GetTyp");
    return ncTyp;
}

void TTastenFunktionJalousie::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTastenFunktionJalousie::Write");
    TFunktionBasis::Write(rDatensatz);
    rDatensatz.Param3 = ParamAusByte(m_eBedienKonzept);
    rDatensatz.Param4 = ParamAusByte(m_eTastenFunktion);
    rDatensatz.Param5 = ParamAusByte(m_eStatusLed);
    rDatensatz.Param6 = ParamAusByte(m_eLamellenBasis);
    // The factors are whole ints and go into the record as they are; the one-byte members pass
    // through ParamAusByte. With the defaults, base elvb100ms and factor 6 stand for a slat time
    // of 600 ms.
    rDatensatz.Param7 = m_nLamellenFaktor;
    rDatensatz.Param8 = ParamAusByte(m_eStepMoveBasis);
    rDatensatz.Param9 = m_nStepMoveFaktor;
}

void TTastenFunktionJalousie::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTastenFunktionJalousie::InitFromDB");
    TFunktionBasis::InitFromDB(rDatensatz);
    m_eBedienKonzept = ByteAusParam(rDatensatz.Param3);
    m_eTastenFunktion = ByteAusParam(rDatensatz.Param4);
    m_eStatusLed = ByteAusParam(rDatensatz.Param5);
    m_eLamellenBasis = ByteAusParam(rDatensatz.Param6);
    m_nLamellenFaktor = rDatensatz.Param7;
    m_eStepMoveBasis = ByteAusParam(rDatensatz.Param8);
    m_nStepMoveFaktor = rDatensatz.Param9;
}

bool TTastenFunktionJalousie::Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText)
{
    LOGFKT("TTastenFunktionJalousie::Paste");
    // The source record is held in a local object before the base Paste runs, so the assignments
    // below work from what was read at this point.
    const TDatenStruktur Quelle = PasteQuelle(pTabelle);
    const bool bErgebnis = TFunktionBasis::Paste(pTabelle, sText);
    // Param5 is left out on purpose of the rule that the status LED belongs to the key. The base
    // result does not steer these assignments; it is only handed back to the caller.
    m_eBedienKonzept = ByteAusParam(Quelle.Param3);
    m_eTastenFunktion = ByteAusParam(Quelle.Param4);
    m_eLamellenBasis = ByteAusParam(Quelle.Param6);
    m_nLamellenFaktor = Quelle.Param7;
    m_eStepMoveBasis = ByteAusParam(Quelle.Param8);
    m_nStepMoveFaktor = Quelle.Param9;
    return bErgebnis;
}

void TTastenFunktionJalousie::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/,
                                              bool /*bErsteZeileAnhaengen*/, int nSpalte, int nZeile)
{
    LOGFKT("TTastenFunktionJalousie::BuildInfoWindow");
    if (!BeginneGrid(pGrid))
        return;
    AddRowStatusLed(pGrid, {0, 1, 4}, m_eStatusLed, m_nHelpIndexStatusLed);
    AddRowComboBox(pGrid, GetTsText(12011), 7, {{GetTsText(12000), ebkMoveStep}, {GetTsText(12001), ebkStepMoveStep}},
                   m_eBedienKonzept, 0, true);
    // Rows 8 and 9 exist only for the concept ebkStepMoveStep. The later rows keep their ids 10 to
    // 12 in either case, so the handlers need not know which layout is on show. The hidden
    // short/long time keeps its value and is still written.
    if (m_eBedienKonzept == ebkStepMoveStep) {
        AddRowComboBox(pGrid, GetTsText(12037), 8, Zeitbasen(), m_eStepMoveBasis, 0, true);
        // The minimum is 0 although the caption says 1.
        AddRowSpinEdit(pGrid, GetTsText(12038), 9, 255, 0, 1, m_nStepMoveFaktor, 0, true);
    }
    AddRowComboBox(pGrid, Ansi("Jalousie Tastenfunktion"), 10, {{Ansi("AB"), ejtfAb}, {Ansi("AUF"), ejtfAuf}},
                   m_eTastenFunktion, 0, true);
    AddRowComboBox(pGrid, GetTsText(12024), 11, Zeitbasen(), m_eLamellenBasis, 0, true);
    AddRowSpinEdit(pGrid, GetTsText(12025), 12, 255, 0, 1, m_nLamellenFaktor, 0, true);
    PostSetActiveCell(nSpalte, nZeile);
}

// Handles the rows with a combo box. nNeu is used only after ComboWert has succeeded, and
// NachAenderung runs only if Uebernimm reports a change. The spin rows 9 and 12 end in the default
// branch, as GridExitCell deals with them.
void TTastenFunktionJalousie::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TTastenFunktionJalousie::GridComboBoxChange");
    int nNeu = -1;
    if (pSender == nullptr || !ComboWert(pSender, nNeu))
        return;
    bool bGeaendert = false;
    switch (Cell.nRowId) {
    case 6:
        bGeaendert = Uebernimm(m_eStatusLed, nNeu);
        break;
    case 7:
        // The operating concept decides whether rows 8 and 9 are present, so this is the one
        // change reported with true; the other rows change a value but not the set of rows.
        if (Uebernimm(m_eBedienKonzept, nNeu))
            NachAenderung(true, nCol, nRow);
        return;
    case 8:
        bGeaendert = Uebernimm(m_eStepMoveBasis, nNeu);
        break;
    case 10:
        bGeaendert = Uebernimm(m_eTastenFunktion, nNeu);
        break;
    case 11:
        bGeaendert = Uebernimm(m_eLamellenBasis, nNeu);
        break;
    default:
        return;
    }
    if (bGeaendert)
        NachAenderung(false, nCol, nRow);
}

void TTastenFunktionJalousie::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TTastenFunktionJalousie::GridExitCell");
    int nNeu = 0;
    if (pGrid == nullptr || (Cell.nRowId != 9 && Cell.nRowId != 12) || !SpinWert(pSender, nNeu))
        return;
    // A reference, so that Uebernimm writes straight into the chosen member. The check above lets
    // only rows 9 and 12 through, hence anything but 9 means the slat factor here.
    int& rFaktor = Cell.nRowId == 9 ? m_nStepMoveFaktor : m_nLamellenFaktor;
    if (Uebernimm(rFaktor, nNeu))
        NachAenderung(false, nCol, nRow);
}

T_DB_EnumFunktionBasis::TEnumFktStatusLed TTastenFunktionJalousie::GetFktStatusLed() const
{
    LOGFKT("TTastenFunktionJalousie::GetFktStatusLed");
    return static_cast<TEnumFktStatusLed>(m_eStatusLed);
}

void TTastenFunktionJalousie::SetFktStatusLed(TEnumFktStatusLed eStatusLed)
{
    LOGFKT("TTastenFunktionJalousie::SetFktStatusLed");
    // Narrows the enum to the one-byte member, so its values must fit into an int8_t. Only the
    // member changes: neither NachAenderung nor Write is called from here.
    m_eStatusLed = static_cast<std::int8_t>(eStatusLed);
}

// Repeats the member initialisers of the class, so both places must be changed together. The times
// come to 6 x 100 ms = 600 ms for the slats and 3 x 100 ms = 300 ms for short/long.
void TTastenFunktionJalousie::SetDefaultFunctionValues()
{
    LOGFKT("TTastenFunktionJalousie::SetDefaultFunctionValues");
    m_eBedienKonzept = ebkStepMoveStep;
    m_eTastenFunktion = ejtfAuf;
    m_eStatusLed = efslBetaetigungsanzeige;
    m_eLamellenBasis = elvb100ms;
    m_nLamellenFaktor = 6;
    m_eStepMoveBasis = esmb100ms;
    m_nStepMoveFaktor = 3;
}

} // namespace NobexModulTs
