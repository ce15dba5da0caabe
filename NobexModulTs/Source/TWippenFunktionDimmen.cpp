/*
 * Keeps the parameters of a rocker's dimming function and moves them between a database record and
 * a grid of editable rows. InitFromDB and Paste both fill the members through LeseParameter, the
 * mirror of Write. BuildInfoWindow draws the rows from the members and gives each a row id, by
 * which GridComboBoxChange and GridExitCell find the member that an edit belongs to. An accepted
 * edit is stored in the member first, then SchreibeEigenenDatensatz is called, then a refresh is
 * posted.
 */
#include "TWippenFunktionDimmen.h"

#include "NobexLogFkt.h"
#include "TCell.h"
#include "TsTexte.h"

namespace NobexModulTs {

// sName is moved into the base, so the body must not read it. The parameters already hold their
// defaults through the member initialisers in the header.
TWippenFunktionDimmen::TWippenFunktionDimmen(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                             int nHandle)
    : TFunktionBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TWippenFunktionDimmen::TWippenFunktionDimmen");
    m_nHelpOffset = 1130;
}

TWippenFunktionDimmen::~TWippenFunktionDimmen()
{
    LOGFKT("TWippenFunktionDimmen::~TWippenFunktionDimmen");
}

int TWippenFunktionDimmen::GetQuickHelpIndexOffset() const
{
    LOGFKT("TWippenFunktionDimmen::GetQuickHelpIndexOffset");
    return m_nHelpOffset;
}

int TWippenFunktionDimmen::GetTyp() const
{
    LOGFKT("TWippenFunktionDimmen::GetTyp");
    return ncTyp;
}

// The base writes first, so the fields assigned here keep these values whatever the base does with
// the record. The numbering must match LeseParameter, or stored records change their meaning.
void TWippenFunktionDimmen::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TWippenFunktionDimmen::Write");
    TDataBasis::Write(rDatensatz);
    rDatensatz.Param3 = ParamAusByte(m_eTelegrammWiederholung);
    rDatensatz.Param4 = ParamAusByte(m_eStoptelegramm);
    rDatensatz.Param5 = ParamAusByte(m_eBefehlDrueckenWippe);
    rDatensatz.Param6 = ParamAusByte(m_eHellerDimmen);
    rDatensatz.Param7 = ParamAusByte(m_eDunklerDimmen);
    rDatensatz.Param8 = ParamAusByte(m_eSchaltenDimmenBasis);
    // The factor bypasses the byte helper because it is an int: 255 forced through a signed byte
    // would come back as -1.
    rDatensatz.Param9 = m_nSchaltenDimmenFaktor;
    rDatensatz.Param10 = ParamAusByte(m_eZeitZwischenDimmtelegrammen);
    rDatensatz.Bool3 = m_bEinflaechenbedienung != 0;
}

void TWippenFunktionDimmen::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TWippenFunktionDimmen::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    LeseParameter(rDatensatz);
}

// Reads just the function's own parameters and leaves the base fields alone, so Paste can run it
// on the record of another object. Bool3 is normalised to 0 or 1, the form in which the grid
// compares it.
void TWippenFunktionDimmen::LeseParameter(const TDatenStruktur& rDatensatz)
{
    LOGFKT("TWippenFunktionDimmen::LeseParameter");
    m_eTelegrammWiederholung = ByteAusParam(rDatensatz.Param3);
    m_eStoptelegramm = ByteAusParam(rDatensatz.Param4);
    m_eBefehlDrueckenWippe = ByteAusParam(rDatensatz.Param5);
    m_eHellerDimmen = ByteAusParam(rDatensatz.Param6);
    m_eDunklerDimmen = ByteAusParam(rDatensatz.Param7);
    m_eSchaltenDimmenBasis = ByteAusParam(rDatensatz.Param8);
    m_nSchaltenDimmenFaktor = rDatensatz.Param9;
    m_eZeitZwischenDimmtelegrammen = ByteAusParam(rDatensatz.Param10);
    m_bEinflaechenbedienung = rDatensatz.Bool3 ? 1 : 0;
}

// Repeats the member initialisers of the header, so a changed default has to be changed in both
// places. Base and factor belong together: 100 ms with factor 4 gives 400 ms between switching and
// dimming.
void TWippenFunktionDimmen::SetDefaultFunctionValues()
{
    LOGFKT("TWippenFunktionDimmen::SetDefaultFunctionValues");
    m_eTelegrammWiederholung = etwNein;
    m_eStoptelegramm = estJa;
    m_eBefehlDrueckenWippe = ebdwLinksHellerRechtsDunkler;
    m_eHellerDimmen = ehd100Prozent;
    m_eDunklerDimmen = ehd100Prozent;
    m_eSchaltenDimmenBasis = esdb100ms;
    m_nSchaltenDimmenFaktor = 4;
    m_eZeitZwischenDimmtelegrammen = ezzd200ms;
    m_bEinflaechenbedienung = 0;
}

// The rows appear in the order of the calls, not of their ids: 8 comes after 10. The ids are the
// contract with GridComboBoxChange and GridExitCell, so renumbering a row here means renumbering
// it there. Each list pairs a text with the code that is stored, so the order of the entries can
// change without touching records.
void TWippenFunktionDimmen::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/,
                                            bool /*bErsteZeileAnhaengen*/, int nSpalte, int nZeile)
{
    LOGFKT("TWippenFunktionDimmen::BuildInfoWindow");
    if (!BeginneGrid(pGrid))
        return;
    const std::list<TComboWert> lstBefehle = {
        {GetTsText(12138), ebdwLinksHellerRechtsDunkler},
        {GetTsText(12137), ebdwLinksDunklerRechtsHeller},
        {GetTsText(12139), ebdwLinksUmRechtsUm},
    };
    // One list serves both directions; the step for darker uses the same ehd codes as the step for
    // brighter.
    const std::list<TComboWert> lstStufen = {
        {GetTsText(12108), ehd1_5Prozent}, {GetTsText(12110), ehd3Prozent}, {GetTsText(12112), ehd6Prozent},
        {GetTsText(12107), ehd12_5Prozent}, {GetTsText(12109), ehd25Prozent}, {GetTsText(12111), ehd50Prozent},
        {GetTsText(12106), ehd100Prozent},
    };
    const std::list<TComboWert> lstBasis = {{GetTsText(12145), esdb100ms}};
    const std::list<TComboWert> lstZeiten = {
        {GetTsText(12148), ezzd200ms}, {GetTsText(12150), ezzd300ms}, {GetTsText(12152), ezzd400ms},
        {GetTsText(12153), ezzd500ms}, {GetTsText(12154), ezzd750ms}, {GetTsText(12146), ezzd1s},
        {GetTsText(12149), ezzd2s},
    };

    AddRowComboBox(pGrid, GetTsText(12012), 6, lstBefehle, m_eBefehlDrueckenWippe, 0, true);
    // A hidden row keeps its value: after a change from ebdwLinksUmRechtsUm to another command the
    // flag stays in the member, is still written to Bool3 and shows again when the command
    // returns.
    if (m_eBefehlDrueckenWippe == ebdwLinksUmRechtsUm)
        AddRowComboBoxYes(pGrid, GetTsText(12018), 7, m_bEinflaechenbedienung, 0, true);
    AddRowComboBox(pGrid, GetTsText(12022), 9, lstStufen, m_eHellerDimmen, 0, true);
    AddRowComboBox(pGrid, GetTsText(12017), 10, lstStufen, m_eDunklerDimmen, 0, true);
    AddRowComboBoxYes(pGrid, GetTsText(12039), 8, m_eStoptelegramm, 0, true);
    AddRowComboBox(pGrid, GetTsText(12030), 11, lstBasis, m_eSchaltenDimmenBasis, 0, true);
    AddRowSpinEdit(pGrid, GetTsText(12031), 12, 255, 1, 1, m_nSchaltenDimmenFaktor, 0, true);
    AddRowComboBoxYes(pGrid, GetTsText(12043), 13, m_eTelegrammWiederholung, 0, true);
    if (m_eTelegrammWiederholung == etwJa)
        AddRowComboBox(pGrid, GetTsText(12060), 14, lstZeiten, m_eZeitZwischenDimmtelegrammen, 0, true);
    PostSetActiveCell(nSpalte, nZeile);
}

// The switch merely selects the member and how to read the choice; checking, storing and
// refreshing are shared below. Row 12 is missing because its spin editor is handled in
// GridExitCell.
void TWippenFunktionDimmen::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TWippenFunktionDimmen::GridComboBoxChange");
    if (pSender == nullptr)
        return;
    std::int8_t* pFeld = nullptr;
    bool bJaNein = false;  // the value is the choice's position
    bool bAnsicht = false; // other rows depend on this one
    switch (Cell.nRowId) {
    case 6:
        pFeld = &m_eBefehlDrueckenWippe;
        bAnsicht = true;
        break;
    case 7:
        pFeld = &m_bEinflaechenbedienung;
        bJaNein = true;
        break;
    case 8:
        pFeld = &m_eStoptelegramm;
        bJaNein = true;
        break;
    case 9:
        pFeld = &m_eHellerDimmen;
        break;
    case 10:
        pFeld = &m_eDunklerDimmen;
        break;
    case 11:
        pFeld = &m_eSchaltenDimmenBasis;
        break;
    case 13:
        pFeld = &m_eTelegrammWiederholung;
        bJaNein = true;
        bAnsicht = true;
        break;
    case 14:
        pFeld = &m_eZeitZwischenDimmtelegrammen;
        break;
    default:
        return;
    }
    int nNeu = -1;
    // Yes/no rows deliver a position, the others the code from their list. If no value can be
    // read, or it equals the current one, nothing is written and no refresh is posted.
    if (!(bJaNein ? ComboIndex(pSender, nNeu) : ComboWert(pSender, nNeu)) || static_cast<std::int8_t>(nNeu) == *pFeld)
        return;
    *pFeld = static_cast<std::int8_t>(nNeu);
    SchreibeEigenenDatensatz();
    // Rows 6 and 13 decide whether rows 7 and 14 exist, so the view must be refreshed at the
    // edited cell; other rows leave the layout as it is.
    if (bAnsicht)
        PostAktualisiereAnsicht(nCol, nRow);
    else
        PostAktualisiereAndere();
}

void TWippenFunktionDimmen::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int /*nCol*/,
                                         int /*nRow*/)
{
    LOGFKT("TWippenFunktionDimmen::GridExitCell");
    int nNeu = 0;
    // The row id is tested before SpinWert, so pSender is read as a spin editor for row 12 alone.
    // Leaving the cell with the factor unchanged writes nothing.
    if (pGrid == nullptr || Cell.nRowId != 12 || !SpinWert(pSender, nNeu) || nNeu == m_nSchaltenDimmenFaktor)
        return;
    m_nSchaltenDimmenFaktor = nNeu;
    SchreibeEigenenDatensatz();
    PostAktualisiereAndere();
}

// The source record is copied by value before the base paste runs, so its parameters cannot be
// altered by that call. They are taken over whatever the base returns; the result is just passed
// on.
bool TWippenFunktionDimmen::Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText)
{
    LOGFKT("TWippenFunktionDimmen::Paste");
    const TDatenStruktur Quelle = PasteQuelle(pTabelle);
    const bool bErgebnis = TDataBasis::Paste(pTabelle, sText);
    LeseParameter(Quelle);
    return bErgebnis;
}

} // namespace NobexModulTs
