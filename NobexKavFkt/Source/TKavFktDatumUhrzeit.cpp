/*
 * Puts a date, a time or both on a display line, each at its own column. One class serves three
 * line functions: the factory sets the variant together with its default columns, and ZeigtDatum
 * and ZeigtUhrzeit derive from it which spin rows the grid gets. Both columns are loaded and saved
 * whatever the variant is, even if the grid offers just one. An edit changes the member, requests
 * a write through GridHandlerAbschluss and sets a flag that GridExitCell passes on.
 */
#include "TKavFktDatumUhrzeit.h"

#include <memory>

#include "KavDatenTypen.h"
#include "NobexLogFkt.h"
#include "TDrawGridSE.h"
#include "TKavFktRegister.h"
#include "TNobSpinEdit.h"

namespace NobexKavFkt {

using namespace NobexBasic;

namespace {

// Row ids of the grid; the column rows are also the ids of the shared parameters.
constexpr int nRowGruppe = 15;
// Ids and parameter numbers run in opposite directions: id 16 belongs to Param9, id 17 to Param8.
// WriteGlobalParameter depends on this pairing.
constexpr int nRowDatum = 16;
constexpr int nRowUhrzeit = 17;

// Line functions 1 "Datum", 2 "Uhrzeit" and 3 "Datum + Uhrzeit": one class, three variants.
std::unique_ptr<TFunktionBasisKav> Erzeuge(const TKavFktRegister::TErzeugung& e,
                                           T_DB_EnumKavFktDatumUhrzeit::TEnumArtZeilenFunktion eArt)
{
    auto pNeu = std::make_unique<TKavFktDatumUhrzeit>(e.pMainHandle, e.nSystemHandle, e.nParentHandle, e.sName, 0);
    // Needed right after construction, because a new object starts as a date line with both
    // columns at 1. For the other two variants this call moves the time column to 15.
    pNeu->SetArtZeilenFunktion(eArt);
    return pNeu;
}

// The calls are chained with &&, so a false result for one number skips the registrations after
// it.
const bool bRegistriert =
    TKavFktRegister::Registriere(1, [](const auto& e) { return Erzeuge(e, TKavFktDatumUhrzeit::eazfDatum); }) &&
    TKavFktRegister::Registriere(2, [](const auto& e) { return Erzeuge(e, TKavFktDatumUhrzeit::eazfUhrzeit); }) &&
    TKavFktRegister::Registriere(3, [](const auto& e) { return Erzeuge(e, TKavFktDatumUhrzeit::eazfDatumUhrzeit); });

} // namespace

TKavFktDatumUhrzeit::TKavFktDatumUhrzeit(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                         int nHandle)
    : TFunktionBasisKav(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TKavFktDatumUhrzeit::TKavFktDatumUhrzeit");
    SetGlobalParameter();
}

TKavFktDatumUhrzeit::~TKavFktDatumUhrzeit()
{
    LOGFKT("TKavFktDatumUhrzeit::~TKavFktDatumUhrzeit");
}

void TKavFktDatumUhrzeit::SetArtZeilenFunktion(TEnumArtZeilenFunktion eArt)
{
    LOGFKT("TKavFktDatumUhrzeit::SetArtZeilenFunktion");
    // Stored before the switch and thus kept even for an unlisted value. Such a value makes both
    // ZeigtDatum and ZeigtUhrzeit false, and the grid then gets no column row.
    m_eArtZeilenFunktion = eArt;
    switch (eArt) {
    case eazfDatum:
        m_nXPositionDatum = 1;
        m_nXPositionUhrzeit = 1;
        break;
    case eazfUhrzeit:
    // On a combined line the date starts at column 1 and the time at 15, which leaves columns 1 to
    // 14 for the date and eight columns, 15 to 22, for the time. Calling this method on a loaded
    // function would replace the columns chosen by the user with these defaults.
    case eazfDatumUhrzeit:
        m_nXPositionDatum = 1;
        m_nXPositionUhrzeit = 15;
        break;
    default:
        break;
    }
}

void TKavFktDatumUhrzeit::SetGlobalParameter()
{
    LOGFKT("TKavFktDatumUhrzeit::SetGlobalParameter");
    // Both ids are entered regardless of the variant, which is not yet set when the constructor
    // calls this. Clearing first keeps a second call from building on old entries.
    ClearGlobalParameterMap();
    for (const int nId : {nRowDatum, nRowUhrzeit})
        InsertGlobalParameter(nId);
}

int TKavFktDatumUhrzeit::GetQuickHelpIndexOffset() const
{
    LOGFKT("TKavFktDatumUhrzeit::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

AnsiString TKavFktDatumUhrzeit::GetName(bool /*bMitPosition*/) const
{
    LOGFKT("TKavFktDatumUhrzeit::GetName");
    return TFunktionBasisKav::GetName(false);
}

int TKavFktDatumUhrzeit::GetTyp() const
{
    LOGFKT("TKavFktDatumUhrzeit::GetTyp");
    return ncKavFktDatumUhrzeit;
}

int TKavFktDatumUhrzeit::ListStyle() const
{
    LOGFKT("TKavFktDatumUhrzeit::ListStyle");
    return 1;
}

int TKavFktDatumUhrzeit::GetIcon() const
{
    LOGFKT("TKavFktDatumUhrzeit::GetIcon");
    return 0;
}

bool TKavFktDatumUhrzeit::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TKavFktDatumUhrzeit::AllowChild");
    return false;
}

void TKavFktDatumUhrzeit::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavFktDatumUhrzeit::Write");
    // The base class goes first, so the three values below are the ones that remain in the record.
    TFunktionBasisKav::Write(rDatensatz);
    rDatensatz.Param6 = m_eArtZeilenFunktion;
    rDatensatz.Param9 = m_nXPositionDatum;
    rDatensatz.Param8 = m_nXPositionUhrzeit;
}

bool TKavFktDatumUhrzeit::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TKavFktDatumUhrzeit::AllowDrop");
    return false;
}

void TKavFktDatumUhrzeit::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TKavFktDatumUhrzeit::Drop");
}

bool TKavFktDatumUhrzeit::ZeigtDatum() const
{
    LOGFKT("TKavFktDatumUhrzeit::ZeigtDatum");
    // The combined variant satisfies this test and the one in ZeigtUhrzeit, so the two must not be
    // treated as opposites.
    return m_eArtZeilenFunktion == eazfDatum || m_eArtZeilenFunktion == eazfDatumUhrzeit;
}

bool TKavFktDatumUhrzeit::ZeigtUhrzeit() const
{
    LOGFKT("TKavFktDatumUhrzeit::ZeigtUhrzeit");
    return m_eArtZeilenFunktion == eazfUhrzeit || m_eArtZeilenFunktion == eazfDatumUhrzeit;
}

void TKavFktDatumUhrzeit::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bErsteZeileAnhaengen,
                                          int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TKavFktDatumUhrzeit::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    // The column count depends on the global-parameter mode and is set before any row is added.
    pGrid->SetColCount(m_bGlobalParameter ? 3 : 2);
    // A false result leaves the grid without the column rows. The group state comes from the
    // member that GridGroupTitleClick works on.
    if (!AddRowFunktionsparameter(pGrid, m_eGroupTitleState, bErsteZeileAnhaengen))
        return;
    // Two independent tests and no else: a date line gets row 16, a time line row 17, and a
    // combined line both, with the date first.
    if (ZeigtDatum())
        AddRowSpinEdit(pGrid, "X-Position des Datums", nRowDatum, m_nMaxXPosition, 1, 1, m_nXPositionDatum, 0, true);
    if (ZeigtUhrzeit())
        AddRowSpinEdit(pGrid, "X-Position der Uhrzeit", nRowUhrzeit, m_nMaxXPosition, 1, 1, m_nXPositionUhrzeit, 0,
                       true);
}

void TKavFktDatumUhrzeit::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavFktDatumUhrzeit::InitFromDB");
    TFunktionBasisKav::InitFromDB(rDatensatz);
    // Assigned directly and not through SetArtZeilenFunktion, since that would also set the
    // columns. Only the low byte is used, so 258 (0x0102) is read as 2, while the columns are
    // taken over in full.
    m_eArtZeilenFunktion = static_cast<TEnumArtZeilenFunktion>(LOBYTE(rDatensatz.Param6));
    m_nXPositionDatum = rDatensatz.Param9;
    m_nXPositionUhrzeit = rDatensatz.Param8;
}

bool TKavFktDatumUhrzeit::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TKavFktDatumUhrzeit::Einfuegen");
    return EinfuegenEigenenTyp(mapDatensaetze);
}

bool TKavFktDatumUhrzeit::GlobalParameterEnabled() const
{
    LOGFKT("TKavFktDatumUhrzeit::GlobalParameterEnabled");
    return false;
}

int TKavFktDatumUhrzeit::WriteGlobalParameter(TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                                              AnsiString& sMeldung)
{
    LOGFKT("TKavFktDatumUhrzeit::WriteGlobalParameter");
    if (pTabelle == nullptr || pDatensatz == nullptr)
        return -9;
    // Both columns are passed on whatever the variant is, so a date line can also hand over the
    // time column that its grid does not show. Param6 is left out, so the variant of the target
    // record is not changed here.
    WriteParameter(pDatensatz->Param9, m_nXPositionDatum, nRowDatum);
    WriteParameter(pDatensatz->Param8, m_nXPositionUhrzeit, nRowUhrzeit);
    sMeldung = "";
    return 4;
}

void TKavFktDatumUhrzeit::SetDefaultFunctionValues()
{
    LOGFKT("TKavFktDatumUhrzeit::SetDefaultFunctionValues");
    // The columns are left alone because their defaults depend on the variant. The factory has
    // already set them through SetArtZeilenFunktion, and a reset to 1 here would undo the 15 of a
    // time line.
    m_eFktDrueckenDesDrehknopfes = efdKeineFunktion;
}

// --- Grid handlers ----------------------------------------------------------------------------------

void TKavFktDatumUhrzeit::GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktDatumUhrzeit::GridSpinEditChange");
    const auto* pSpin = dynamic_cast<const TNobSpinEdit*>(pSender);
    if (pSpin == nullptr)
        return;
    // Stays null for a row that is not one of the two columns; the handler then changes nothing
    // but still reaches GridHandlerAbschluss.
    int* pPosition = nullptr;
    if (Cell.nRowId == nRowDatum)
        pPosition = &m_nXPositionDatum;
    else if (Cell.nRowId == nRowUhrzeit)
        pPosition = &m_nXPositionUhrzeit;
    TGridAenderung Aenderung;
    // Only a real difference counts. With the date at 1, a spin value of 3 is stored, marked and
    // written, while a further event with 3 has no effect on the member or the flags.
    if (pPosition != nullptr && pSpin->Value() != *pPosition) {
        *pPosition = pSpin->Value();
        // Collects all column edits until the cell is left; the write is requested at once, the
        // report to the line waits for GridExitCell.
        m_bGeaendert = true;
        Aenderung.bWrite = true;
        Aenderung.bAndere = true;
    }
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

void TKavFktDatumUhrzeit::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& /*Cell*/, int /*nCol*/,
                                       int /*nRow*/)
{
    LOGFKT("TKavFktDatumUhrzeit::GridExitCell");
    ZelleVerlassen(pGrid, pSender, m_bGeaendert);
}

void TKavFktDatumUhrzeit::GridGroupTitleClick(TObject* /*pSender*/, TCell& Cell, int nCol, int nRow, int /*nState*/)
{
    LOGFKT("TKavFktDatumUhrzeit::GridGroupTitleClick");
    // Clicks on other rows are ignored, and the state delivered with the event is not used; the
    // member alone holds whether the group is open.
    if (Cell.nRowId == nRowGruppe)
        KlappeGruppe(m_eGroupTitleState, nCol, nRow);
}

void TKavFktDatumUhrzeit::GridComboBoxChange(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TKavFktDatumUhrzeit::GridComboBoxChange");
}

void TKavFktDatumUhrzeit::GridEditChange(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TKavFktDatumUhrzeit::GridEditChange");
}

void TKavFktDatumUhrzeit::GridEllipseClick(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TKavFktDatumUhrzeit::GridEllipseClick");
}

void TKavFktDatumUhrzeit::GridExit(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/,
                                   int /*nRow*/)
{
    LOGFKT("TKavFktDatumUhrzeit::GridExit");
}

void TKavFktDatumUhrzeit::GridSpinEditOverflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                               int /*nCol*/, int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TKavFktDatumUhrzeit::GridSpinEditOverflow");
}

void TKavFktDatumUhrzeit::GridSpinEditUnderflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                                int /*nCol*/, int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TKavFktDatumUhrzeit::GridSpinEditUnderflow");
}

bool TKavFktDatumUhrzeit::CreateObjects()
{
    LOGFKT("TKavFktDatumUhrzeit::CreateObjects");
    // The text function returns false from its CreateObjects when the line is missing, so true
    // here tells the caller that having no objects is not a failure.
    return true;
}

} // namespace NobexKavFkt
