/*
 * Records, for up to four pairs of keys, whether a pair works as two single keys, as one rocker or
 * not at all. The codes sit in m_aePaar, which the record methods, the getters and the grid share;
 * callers count pairs from 1, while the array and the grid rows count from 0. A choice in the grid
 * is entered provisionally, offered to the host by CallModifyBetaetigung, and then written to the
 * record or taken back. The key count decides how many pairs are shown and answered for, but not
 * how many are stored.
 */
#include "TTsBetaetigung.h"

#include <list>
#include <memory>

#include "BasisTexte.h"
#include "E_DataBasis.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TCell.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "TsGridEreignisse.h"
#include "TsTexte.h"

namespace NobexModulTs {

using namespace NobexBasic;

TTsBetaetigung::TTsBetaetigung(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                               int nAnzahlTasten, int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle), m_nAnzahlTasten(nAnzahlTasten)
{
    LOGFKT("TTsBetaetigung::TTsBetaetigung");
    m_nHelpOffset = 1035;
    // All four pairs start as single keys, including those beyond the present key count, so a pair
    // that is added later already has a usable code.
    m_aePaar.fill(ewtfTasten);
}

TTsBetaetigung::~TTsBetaetigung()
{
    LOGFKT("TTsBetaetigung::~TTsBetaetigung");
}

int TTsBetaetigung::GetQuickHelpIndexOffset() const
{
    LOGFKT("TTsBetaetigung::GetQuickHelpIndexOffset");
    return m_nHelpOffset;
}

AnsiString TTsBetaetigung::GetName(bool /*bMitPosition*/) const
{
    LOGFKT("TTsBetaetigung::GetName");
    return TDataBasis::GetName(false);
}

int TTsBetaetigung::GetTyp() const
{
    LOGFKT("TTsBetaetigung::GetTyp");
    return ncKavTsBetaetigung;
}

int TTsBetaetigung::ListStyle() const
{
    LOGFKT("TTsBetaetigung::ListStyle");
    return 1;
}

int TTsBetaetigung::GetIcon() const
{
    LOGFKT("TTsBetaetigung::GetIcon");
    return 62;
}

bool TTsBetaetigung::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TTsBetaetigung::AllowChild");
    return false;
}

// All four pairs are stored in Param3 to Param6 whatever the key count is. A pair that is out of
// use at the moment thus keeps its setting.
void TTsBetaetigung::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTsBetaetigung::Write");
    TDataBasis::Write(rDatensatz);
    rDatensatz.Param3 = m_aePaar[0];
    rDatensatz.Param4 = m_aePaar[1];
    rDatensatz.Param5 = m_aePaar[2];
    rDatensatz.Param6 = m_aePaar[3];
}

void TTsBetaetigung::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTsBetaetigung::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    // Only the low byte counts, as the pairs are signed 8-bit values. Any code is accepted here
    // without comparing it with the known ones.
    m_aePaar[0] = static_cast<std::int8_t>(rDatensatz.Param3 & 0xFF);
    m_aePaar[1] = static_cast<std::int8_t>(rDatensatz.Param4 & 0xFF);
    m_aePaar[2] = static_cast<std::int8_t>(rDatensatz.Param5 & 0xFF);
    m_aePaar[3] = static_cast<std::int8_t>(rDatensatz.Param6 & 0xFF);
}

bool TTsBetaetigung::DatenAbgleich(bool bParameter1, bool bParameter2)
{
    LOGFKT("TTsBetaetigung::DatenAbgleich");
    // The base class does its part first, but its result is dropped; the caller learns only
    // whether the default name was obtained.
    TDataBasis::DatenAbgleich(bParameter1, bParameter2);
    return FrageStandardName();
}

bool TTsBetaetigung::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TTsBetaetigung::AllowDrop");
    return false;
}

void TTsBetaetigung::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TTsBetaetigung::Drop");
}

bool TTsBetaetigung::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TTsBetaetigung::Einfuegen");
    return TDataBasis::Einfuegen(mapDatensaetze);
}

bool TTsBetaetigung::Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText)
{
    LOGFKT("TTsBetaetigung::Paste");
    // The source is copied before the base class works with the table, so the pairs below come
    // from the record as it was. They are taken over even if the base reports false. The key count
    // is not part of the paste and stays this node's own.
    const TDatenStruktur Quelle = PasteQuelle(pTabelle);
    const bool bErgebnis = TDataBasis::Paste(pTabelle, sText);
    m_aePaar[0] = static_cast<std::int8_t>(Quelle.Param3 & 0xFF);
    m_aePaar[1] = static_cast<std::int8_t>(Quelle.Param4 & 0xFF);
    m_aePaar[2] = static_cast<std::int8_t>(Quelle.Param5 & 0xFF);
    m_aePaar[3] = static_cast<std::int8_t>(Quelle.Param6 & 0xFF);
    return bErgebnis;
}

// --- Pairs ------------------------------------------------------------------------------------------

void TTsBetaetigung::SetAnzahlTasten(int nAnzahlTasten)
{
    LOGFKT("TTsBetaetigung::SetAnzahlTasten");
    // A negative count is ignored, while 0 is accepted and leaves no pairs. The pair codes are not
    // touched, so lowering the count and raising it again brings back the earlier settings.
    if (nAnzahlTasten >= 0)
        m_nAnzahlTasten = nAnzahlTasten;
}

T_DB_EnumTsBetaetigung::TEnumTsWippenOderTastenFkt TTsBetaetigung::GetPaar(int nPaar) const
{
    LOGFKT("TTsBetaetigung::GetPaar");
    // Looks only at the array limits and not at the key count, so it also answers for a pair that
    // is not in use. GetTsWippenOderTastenFkt is the one that refuses such pairs.
    if (nPaar < 1 || nPaar > 4)
        return ewtfOhneFunktion;
    return static_cast<TEnumTsWippenOderTastenFkt>(m_aePaar[nPaar - 1]);
}

// Changes the member only: the host is not asked and no record is written, unlike an edit in the
// grid. A pair number outside 1 to 4 is ignored.
void TTsBetaetigung::SetPaar(int nPaar, TEnumTsWippenOderTastenFkt eCode)
{
    LOGFKT("TTsBetaetigung::SetPaar");
    if (nPaar >= 1 && nPaar <= 4)
        m_aePaar[nPaar - 1] = eCode;
}

bool TTsBetaetigung::GetTsWippenOderTastenFkt(int nPaar, TEnumTsWippenOderTastenFkt& eCode) const
{
    LOGFKT("TTsBetaetigung::GetTsWippenOderTastenFkt");
    const int nPaare = AnzahlPaare();
    // A pair beyond the present key count is refused and eCode keeps its content, even though the
    // array still holds a code for it.
    if (nPaare <= 0 || nPaar > nPaare)
        return false;
    if (nPaar >= 1 && nPaar <= 4)
        eCode = static_cast<TEnumTsWippenOderTastenFkt>(m_aePaar[nPaar - 1]);
    return true;
}

bool TTsBetaetigung::GetTastenWippenNummer(int nTastenPosition, TEnumTsWippenOderTastenFkt& eCode, int& nNummer) const
{
    LOGFKT("TTsBetaetigung::GetTastenWippenNummer");
    if (nTastenPosition < 1 || nTastenPosition > m_nAnzahlTasten)
        return false;
    // Two neighbouring positions share a pair: positions 5 and 6 give (5 + 1) / 2 = 3 and (6 + 1)
    // / 2 = 3 in whole numbers.
    const int nPaar = (nTastenPosition + 1) / 2;
    // With an odd number of keys the last position has no pair: no code to go by, so no answer.
    TEnumTsWippenOderTastenFkt eGefunden = ewtfOhneFunktion;
    if (!GetTsWippenOderTastenFkt(nPaar, eGefunden))
        return false;
    // The outputs are written only from here on, so after false both still hold what the caller
    // put in. For position 6, a rocker pair yields number 3, the number of the pair; any other
    // code yields 6, the position itself.
    eCode = eGefunden;
    nNummer = eGefunden == ewtfWippe ? nPaar : nTastenPosition;
    return true;
}

bool TTsBetaetigung::CallModifyBetaetigung(int nPaar, TEnumTsWippenOderTastenFkt eCode)
{
    LOGFKT("TTsBetaetigung::CallModifyBetaetigung");
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = m_nHandle;
    Anfrage.bCode = 41;
    Anfrage.pObject = this;
    // The pair goes out counted from 1, so the caller adds 1 to its row id. The request is a local
    // object whose address is passed on, which works only because the message is sent and answered
    // before this method returns.
    Anfrage.nValue1 = nPaar;
    Anfrage.nValue2 = eCode;
    return SendToHost(WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage)) != 0;
}

// --- Property grid ----------------------------------------------------------------------------------

void TTsBetaetigung::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool /*bErsteZeileAnhaengen*/,
                                     int nSpalte, int nZeile)
{
    LOGFKT("TTsBetaetigung::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(2);
    BindeGridEreignisse(pGrid, this);
    const int nPaare = AnzahlPaare();
    // The array has four entries, so any other number of pairs leaves the grid without rows
    // instead of reading past its end.
    if (nPaare < 1 || nPaare > 4)
        return;
    const std::list<TComboWert> lstAuswahl = {
        {GetTsText(12105), ewtfOhneFunktion}, {GetTsText(12127), ewtfTasten}, {GetTsText(12178), ewtfWippe}};
    // The label shows the pair counted from 1, while the row id is one less and serves
    // GridComboBoxChange directly as array index. Pair 1 alone passes false as the last argument,
    // since it opens the grid; the later rows are appended to it.
    for (int nPaar = 1; nPaar <= nPaare; ++nPaar)
        AddRowComboBox(pGrid, Format(GetTsText(12055), nPaar), nPaar - 1, lstAuswahl, m_aePaar[nPaar - 1], 0,
                       nPaar > 1);
    if (nSpalte >= 0 || nZeile >= 0)
        PostToHost(WM_USER_SETACTIVECELL, static_cast<WPARAM>(nSpalte), nZeile);
}

void TTsBetaetigung::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TTsBetaetigung::GridComboBoxChange");
    const auto* pCombo = dynamic_cast<const TDrawGridSEComboBox*>(pSender);
    int nNeu = -1;
    // The row id is checked because it is used as an index below, and the cast is checked before
    // ItemValue is called on it. Without a chosen value nothing changes.
    if (Cell.nRowId < 0 || Cell.nRowId > 3 || pCombo == nullptr || !pCombo->ItemValue(nNeu))
        return;
    std::int8_t& rPaar = m_aePaar[Cell.nRowId];
    const std::int8_t eAlt = rPaar;
    if (static_cast<std::int8_t>(nNeu) == eAlt)
        return;
    // The new code is entered before the host is asked, so whatever reads this node during the
    // call already sees it. For row 2 this is pair 3, kept in m_aePaar[2] and stored in Param5.
    rPaar = static_cast<std::int8_t>(nNeu);
    if (CallModifyBetaetigung(Cell.nRowId + 1, static_cast<TEnumTsWippenOderTastenFkt>(rPaar)))
        SchreibeEigenenDatensatz();
    else
        rPaar = eAlt;
    // These messages go out after a refusal as well, so that the grid drops the rejected choice
    // and shows the restored one. On success the record has already been written by then.
    PostToHost(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(nCol), nRow);
    PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nCol), nRow);
    PostToHost(WM_USER_UPDATETREENAMES, 0, 0);
}

// The grid of this node has only list rows, so this handler and the ones below have nothing to
// take over.
void TTsBetaetigung::GridEditChange(TObject*, TCell&, int, int)
{
    LOGFKT("TTsBetaetigung::GridEditChange");
}

void TTsBetaetigung::GridEllipseClick(TObject*, TCell&, int, int)
{
    LOGFKT("TTsBetaetigung::GridEllipseClick");
}

void TTsBetaetigung::GridExit(TDrawGridSE*, TObject*, TCell&, int, int)
{
    LOGFKT("TTsBetaetigung::GridExit");
}

void TTsBetaetigung::GridExitCell(TDrawGridSE*, TObject*, TCell&, int, int)
{
    LOGFKT("TTsBetaetigung::GridExitCell");
}

void TTsBetaetigung::GridSpinEditChange(TObject*, TCell&, int, int)
{
    LOGFKT("TTsBetaetigung::GridSpinEditChange");
}

void TTsBetaetigung::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TTsBetaetigung::GridSpinEditOverflow");
}

void TTsBetaetigung::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TTsBetaetigung::GridSpinEditUnderflow");
}

} // namespace NobexModulTs
