/*
 * Keeps the parameters of a rocker's blind function, among them two times stored as a base code
 * and a factor, and links a database record with the grid that edits them. Records enter through
 * LeseParameter, called by InitFromDB and Paste, and leave through Write. The row ids set in
 * BuildInfoWindow lead an edit back to its member: combo box rows through GridComboBoxChange, the
 * two factors through GridExitCell. Both handlers change the member before they call
 * SchreibeEigenenDatensatz and post a refresh.
 */
#include "TWippenFunktionJalousie.h"

#include "NobexLogFkt.h"
#include "TCell.h"
#include "TsTexte.h"

namespace NobexModulTs {

// The base takes over sName by move, so it is no longer usable in the body.
TWippenFunktionJalousie::TWippenFunktionJalousie(void* pMainHandle, int nSystemHandle, int nParentHandle,
                                                 AnsiString sName, int nHandle)
    : TFunktionBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TWippenFunktionJalousie::TWippenFunktionJalousie");
    m_nHelpOffset = 1160;
}

TWippenFunktionJalousie::~TWippenFunktionJalousie()
{
    LOGFKT("TWippenFunktionJalousie::~TWippenFunktionJalousie");
}

int TWippenFunktionJalousie::GetQuickHelpIndexOffset() const
{
    LOGFKT("TWippenFunktionJalousie::GetQuickHelpIndexOffset");
    return m_nHelpOffset;
}

int TWippenFunktionJalousie::GetTyp() const
{
    LOGFKT("TWippenFunktionJalousie::GetTyp");
    return ncTyp;
}

// The base fields go first and the function's own values on top. The two factors sit between the
// byte codes, in Param5 and Param8, and are stored as full ints.
void TWippenFunktionJalousie::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TWippenFunktionJalousie::Write");
    TDataBasis::Write(rDatensatz);
    rDatensatz.Param3 = ParamAusByte(m_eBedienKonzept);
    rDatensatz.Param4 = ParamAusByte(m_eStepMoveZeitBasis);
    rDatensatz.Param5 = m_nStepMoveZeitFaktor;
    rDatensatz.Param6 = ParamAusByte(m_eBefehlDrueckenWippe);
    rDatensatz.Param7 = ParamAusByte(m_eLamellenverstellzeitBasis);
    rDatensatz.Param8 = m_nLamellenverstellzeitFaktor;
    rDatensatz.Bool3 = m_bEinflaechenbedienung != 0;
}

void TWippenFunktionJalousie::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TWippenFunktionJalousie::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    LeseParameter(rDatensatz);
}

// Must assign the same Param numbers as Write. Codes are taken as stored, without a check against
// the lists of the grid, so a command that the list lacks survives loading and saving.
void TWippenFunktionJalousie::LeseParameter(const TDatenStruktur& rDatensatz)
{
    LOGFKT("TWippenFunktionJalousie::LeseParameter");
    m_eBedienKonzept = ByteAusParam(rDatensatz.Param3);
    m_eStepMoveZeitBasis = ByteAusParam(rDatensatz.Param4);
    m_nStepMoveZeitFaktor = rDatensatz.Param5;
    m_eBefehlDrueckenWippe = ByteAusParam(rDatensatz.Param6);
    m_eLamellenverstellzeitBasis = ByteAusParam(rDatensatz.Param7);
    m_nLamellenverstellzeitFaktor = rDatensatz.Param8;
    m_bEinflaechenbedienung = rDatensatz.Bool3 ? 1 : 0;
}

// The times result from base and factor: 100 ms x 3 is 300 ms between short-time and long-time
// operation, 100 ms x 6 is 600 ms of slat adjustment. The member initialisers in the header hold
// the same values and must follow a change made here.
void TWippenFunktionJalousie::SetDefaultFunctionValues()
{
    LOGFKT("TWippenFunktionJalousie::SetDefaultFunctionValues");
    m_eBedienKonzept = ebkStepMoveStep;
    m_eStepMoveZeitBasis = esmb100ms;
    m_nStepMoveZeitFaktor = 3;
    m_eBefehlDrueckenWippe = ebdwLinksAufRechtsAb;
    m_eLamellenverstellzeitBasis = elvb100ms;
    m_nLamellenverstellzeitFaktor = 6;
    m_bEinflaechenbedienung = 0;
}

// When BeginneGrid refuses the grid, nothing is built and no active cell is posted. Otherwise the
// rows follow the order of the calls, while the ids serve the two edit handlers alone.
void TWippenFunktionJalousie::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/,
                                              bool /*bErsteZeileAnhaengen*/, int nSpalte, int nZeile)
{
    LOGFKT("TWippenFunktionJalousie::BuildInfoWindow");
    if (!BeginneGrid(pGrid))
        return;
    const std::list<TComboWert> lstKonzepte = {{GetTsText(12000), ebkMoveStep}, {GetTsText(12001), ebkStepMoveStep}};
    // Built from the esmb codes but also used for the slat time base in row 11. This works because
    // both enums use the same codes; giving one of them a different code would need a second list.
    const std::list<TComboWert> lstBasis = {
        {GetTsText(12183), esmb10ms}, {GetTsText(12145), esmb100ms}, {GetTsText(12146), esmb1s}};
    const std::list<TComboWert> lstBefehle = {
        {GetTsText(12095), ebdwLinksAufRechtsAb}, {GetTsText(12094), ebdwLinksAbRechtsAuf}};

    AddRowComboBox(pGrid, GetTsText(12011), 6, lstKonzepte, m_eBedienKonzept, 0, true);
    // With the other concept rows 8 and 9 are left out, yet their members keep their values and
    // Write still stores them.
    if (m_eBedienKonzept == ebkStepMoveStep) {
        AddRowComboBox(pGrid, GetTsText(12037), 8, lstBasis, m_eStepMoveZeitBasis, 0, true);
        // The minimum is 0 although the caption says 1, as the slat factor row.
        AddRowSpinEdit(pGrid, GetTsText(12038), 9, 255, 0, 1, m_nStepMoveZeitFaktor, 0, true);
    }
    AddRowComboBox(pGrid, GetTsText(12012), 10, lstBefehle, m_eBefehlDrueckenWippe, 0, true);
    // Command 2 ("Links UM / Rechts UM" of the other rocker functions) is not in the blind's list; a
    // record that holds it still shows the flag that the code stands for.
    if (m_eBefehlDrueckenWippe == 2)
        AddRowComboBoxYes(pGrid, GetTsText(12018), 7, m_bEinflaechenbedienung, 0, true);
    AddRowComboBox(pGrid, GetTsText(12024), 11, lstBasis, m_eLamellenverstellzeitBasis, 0, true);
    AddRowSpinEdit(pGrid, GetTsText(12025), 12, 255, 0, 1, m_nLamellenverstellzeitFaktor, 0, true);
    PostSetActiveCell(nSpalte, nZeile);
}

// Finds the member for the edited row, then stores the new code in one common place. Rows 9 and 12
// are absent here since they are spin editors.
void TWippenFunktionJalousie::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TWippenFunktionJalousie::GridComboBoxChange");
    if (pSender == nullptr)
        return;
    std::int8_t* pFeld = nullptr;
    bool bJaNein = false;
    switch (Cell.nRowId) {
    case 6:
        pFeld = &m_eBedienKonzept;
        break;
    case 7:
        pFeld = &m_bEinflaechenbedienung;
        bJaNein = true;
        break;
    case 8:
        pFeld = &m_eStepMoveZeitBasis;
        break;
    case 10:
        pFeld = &m_eBefehlDrueckenWippe;
        break;
    case 11:
        pFeld = &m_eLamellenverstellzeitBasis;
        break;
    default:
        return;
    }
    int nNeu = -1;
    // Row 7 reads the position of the choice, the other rows the code behind it. The comparison
    // with the current value keeps a repeated choice from writing the record again.
    if (!(bJaNein ? ComboIndex(pSender, nNeu) : ComboWert(pSender, nNeu)) || static_cast<std::int8_t>(nNeu) == *pFeld)
        return;
    *pFeld = static_cast<std::int8_t>(nNeu);
    SchreibeEigenenDatensatz();
    if (Cell.nRowId == 6)
        PostAktualisiereAnsicht(nCol, nRow); // rows 8 and 9 depend on the concept
    else
        PostAktualisiereAndere();
}

// Picks the factor by row id; for another row the pointer stays null, and the test below returns
// before SpinWert is asked. Neither factor decides which rows exist, so the layout is not rebuilt.
void TWippenFunktionJalousie::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int /*nCol*/,
                                           int /*nRow*/)
{
    LOGFKT("TWippenFunktionJalousie::GridExitCell");
    if (pGrid == nullptr)
        return;
    int* pFaktor = Cell.nRowId == 9    ? &m_nStepMoveZeitFaktor
                   : Cell.nRowId == 12 ? &m_nLamellenverstellzeitFaktor
                                       : nullptr;
    int nNeu = 0;
    if (pFaktor == nullptr || !SpinWert(pSender, nNeu) || nNeu == *pFaktor)
        return;
    *pFaktor = nNeu;
    SchreibeEigenenDatensatz();
    PostAktualisiereAndere();
}

// LeseParameter works on a copy made before the base paste, and runs even if that paste returns
// false. The caller learns of the outcome through the return value.
bool TWippenFunktionJalousie::Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText)
{
    LOGFKT("TWippenFunktionJalousie::Paste");
    const TDatenStruktur Quelle = PasteQuelle(pTabelle);
    const bool bErgebnis = TDataBasis::Paste(pTabelle, sText);
    LeseParameter(Quelle);
    return bErgebnis;
}

} // namespace NobexModulTs
