/*
 * Represents a data node that holds one exchangeable function object and presents both as a single
 * entry. The node stores the function's number and handle in its record; InitFromDB reads them,
 * and DatenAbgleich must then turn the handle into the object pointer before calls can be passed
 * on. Names, global parameters, the info grid and most grid events combine the node's own part
 * with that of the function or go straight to it. Choosing another function in the grid replaces
 * the object, writes the record back and then notifies the host.
 */
#include "TFunktionsContainerKav.h"

#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TCell.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "TFunktionBasisKav.h"

namespace NobexKav {

using namespace NobexBasic;
using NobexKavFkt::TFunktionBasisKav;

// The parent handle is also kept in a member of this class, because SchreibeZurueck needs it to
// find the node's record.
TFunktionsContainerKav::TFunktionsContainerKav(void* pMainHandle, int nSystemHandle, int nParentHandle,
                                               AnsiString sName, int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle),
      m_nParentHandleContainer(nParentHandle)
{
    LOGFKT("TFunktionsContainerKav::TFunktionsContainerKav");
}

TFunktionsContainerKav::~TFunktionsContainerKav()
{
    LOGFKT("TFunktionsContainerKav::~TFunktionsContainerKav");
}

int TFunktionsContainerKav::GetQuickHelpIndexOffset() const
{
    LOGFKT("TFunktionsContainerKav::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffsetContainer;
}

// The base class switches first, then the function, so that both are in the same mode;
// BuildInfoWindow chooses its column count by that mode.
void TFunktionsContainerKav::BeginGlobalParameter()
{
    LOGFKT("TFunktionsContainerKav::BeginGlobalParameter");
    TDataBasis::BeginGlobalParameter();
    if (m_pFunktionObjekt != nullptr)
        m_pFunktionObjekt->BeginGlobalParameter();
}

void TFunktionsContainerKav::EndGlobalParameter()
{
    LOGFKT("TFunktionsContainerKav::EndGlobalParameter");
    TDataBasis::EndGlobalParameter();
    if (m_pFunktionObjekt != nullptr)
        m_pFunktionObjekt->EndGlobalParameter();
}

// The function's name is appended when there is one: a node "A" with a function "B" reads "A - B",
// and without a function just "A".
AnsiString TFunktionsContainerKav::GetName(bool bMitPosition) const
{
    LOGFKT("TFunktionsContainerKav::GetName");
    AnsiString sName = TDataBasis::GetName(bMitPosition);
    if (m_pFunktionObjekt != nullptr)
        sName += " - " + m_pFunktionObjekt->GetName(bMitPosition);
    return sName;
}

int TFunktionsContainerKav::ListStyle() const
{
    LOGFKT("TFunktionsContainerKav::ListStyle");
    return 1;
}

bool TFunktionsContainerKav::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TFunktionsContainerKav::AllowChild");
    return false;
}

void TFunktionsContainerKav::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TFunktionsContainerKav::Write");
    TDataBasis::Write(rDatensatz);
    // A live object supplies the current handle. Without one the last known handle is written, so
    // a node that was loaded but not yet matched by DatenAbgleich does not lose its link to the
    // function.
    if (m_pFunktionObjekt != nullptr)
        m_nFunktionHandle = m_pFunktionObjekt->GetHandle();
    // InitFromDB reads the same two fields, so their use must stay identical in both methods.
    rDatensatz.Param5 = m_nFunktionHandle;
    rDatensatz.Param4 = m_eFunktionsNr;
}

// Resolves the stored handle to the function object and then lets the function match its own data.
// The function's result is not passed on: true means only that the object was found and has the
// right type.
bool TFunktionsContainerKav::DatenAbgleich(bool bParameter1, bool bParameter2)
{
    LOGFKT("TFunktionsContainerKav::DatenAbgleich");
    auto* pObjekt = reinterpret_cast<TDataBasis*>(SendToHost(WM_USER_GETDATAPOINTER, static_cast<WPARAM>(m_nFunktionHandle), 0));
    // Returning here leaves the previous pointer in place, whereas an object of another type sets
    // it to null through the cast below.
    if (pObjekt == nullptr)
        return false;
    m_pFunktionObjekt = dynamic_cast<TFunktionBasisKav*>(pObjekt);
    if (m_pFunktionObjekt == nullptr)
        return false;
    m_pFunktionObjekt->DatenAbgleich(bParameter1, bParameter2);
    return true;
}

bool TFunktionsContainerKav::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TFunktionsContainerKav::AllowDrop");
    return false;
}

void TFunktionsContainerKav::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TFunktionsContainerKav::Drop");
}

void TFunktionsContainerKav::BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen,
                                             int nSpalte, int nZeile)
{
    LOGFKT("TFunktionsContainerKav::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(m_bGlobalParameter ? 3 : 2);

    // A negative number cannot be shown in the selection row, so the user is told first. With an
    // empty function list the method ends after the message, and the grid gets no rows.
    if (m_eFunktionsNr < 0) {
        AnsiString sMeldung = Ansi("Ausgewählte Zeilenfunktion kann nicht angezeigt werden.\nUnbekannte Zeilenfunktion:") +
                              " " + IntToStr(static_cast<int>(m_eFunktionsNr));
        if (m_lstFunktionen.empty()) {
            MessageBox(nullptr, sMeldung, AnsiString("Fehler"), MB_OK | MB_ICONWARNING);
            return;
        }
        sMeldung += "\n" + AnsiString("Erzeuge Funktion") + ":" + m_lstFunktionen.front().sText;
        MessageBox(nullptr, sMeldung, AnsiString("Fehler"), MB_OK | MB_ICONWARNING);
        int nNummer = efKeineFunktion;
        m_eFunktionsNr = efKeineFunktion;
        CreateFunction(nNummer);
        m_eFunktionsNr = static_cast<TEnumFunktion>(nNummer);
    }

    // The selection row belongs to the container and comes first. The function therefore receives
    // true for appending, whatever the caller passed, so that its rows follow this one.
    AddRowComboBox(pGrid, "Zeilenfunktion", 0, m_lstFunktionen, m_eFunktionsNr, 0, bErsteZeileAnhaengen);
    if (m_pFunktionObjekt != nullptr)
        m_pFunktionObjekt->BuildInfoWindow(pGrid, pListView, true, nSpalte, nZeile);
    // One coordinate of 0 or more is enough to request the active cell; with -1 for both, no
    // message goes out.
    if (nSpalte >= 0 || nZeile >= 0)
        PostToHost(WM_USER_SETACTIVECELL, static_cast<WPARAM>(nSpalte), nZeile);
}

// Restores only number and handle. The pointer is not touched, so the function can be used only
// after DatenAbgleich.
void TFunktionsContainerKav::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TFunktionsContainerKav::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    m_nFunktionHandle = rDatensatz.Param5;
    m_eFunktionsNr = static_cast<TEnumFunktion>(rDatensatz.Param4);
}

// At least one record must have this node's type, otherwise the base class is not called. An empty
// map therefore gives false.
bool TFunktionsContainerKav::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TFunktionsContainerKav::Einfuegen");
    bool bTypDa = false;
    for (const auto& [nKey, Datensatz] : mapDatensaetze)
        bTypDa = bTypDa || Datensatz.Typ == GetTyp();
    return bTypDa && TDataBasis::Einfuegen(mapDatensaetze);
}

bool TFunktionsContainerKav::Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText)
{
    LOGFKT("TFunktionsContainerKav::Paste");
    // The source is copied before the base class works on the table, so the function number is
    // still at hand afterwards.
    const TDatenStruktur Kopie = PasteQuelle(pTabelle);
    const bool bErgebnis = TDataBasis::Paste(pTabelle, sText);
    int nNummer = Kopie.Param4;
    // The function is created even if the base Paste reported failure; the method returns true
    // only when both succeeded.
    const bool bErzeugt = CreateFunction(nNummer);
    // The number follows the function that exists now, whatever CreateFunction achieved.
    m_eFunktionsNr = static_cast<TEnumFunktion>(nNummer);
    if (!bErzeugt)
        return false;
    return bErgebnis;
}

bool TFunktionsContainerKav::Reset(AnsiString& sText)
{
    LOGFKT("TFunktionsContainerKav::Reset");
    TDataBasis::Reset(sText);
    return true;
}

bool TFunktionsContainerKav::GlobalParameterEnabled() const
{
    LOGFKT("TFunktionsContainerKav::GlobalParameterEnabled");
    return true;
}

// Both calls run before their results are joined. Written as one || expression, a true from the
// base class would skip the function and leave its value unset.
bool TFunktionsContainerKav::SetGlobalParameterValue(int nId, tagEnumGlobalParameterValue eWert)
{
    LOGFKT("TFunktionsContainerKav::SetGlobalParameterValue");
    const bool bEigene = TDataBasis::SetGlobalParameterValue(nId, eWert);
    const bool bFunktion = m_pFunktionObjekt != nullptr && m_pFunktionObjekt->SetGlobalParameterValue(nId, eWert);
    return bEigene || bFunktion;
}

bool TFunktionsContainerKav::SetGlobalParameterValue(int nId, TComboBox* pComboBox)
{
    LOGFKT("TFunktionsContainerKav::SetGlobalParameterValue");
    const bool bEigene = TDataBasis::SetGlobalParameterValue(nId, pComboBox);
    const bool bFunktion = m_pFunktionObjekt != nullptr && m_pFunktionObjekt->SetGlobalParameterValue(nId, pComboBox);
    return bEigene || bFunktion;
}

// Stopping at the first true is fine here, because this only asks and changes nothing.
bool TFunktionsContainerKav::ChangeGlobalParameter() const
{
    LOGFKT("TFunktionsContainerKav::ChangeGlobalParameter");
    if (TDataBasis::ChangeGlobalParameter())
        return true;
    return m_pFunktionObjekt != nullptr && m_pFunktionObjekt->ChangeGlobalParameter();
}

int TFunktionsContainerKav::WriteGlobalParameter(TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                                                 AnsiString& sMeldung)
{
    LOGFKT("TFunktionsContainerKav::WriteGlobalParameter");
    if (pTabelle == nullptr || pDatensatz == nullptr)
        return -9;
    // Must stand before the null test of the object: a node without a function then answers 4
    // instead of the error value -9.
    if (m_eFunktionsNr == efKeineFunktion)
        return 4;
    if (m_pFunktionObjekt == nullptr)
        return -9;
    // The record itself (not a filtered copy), so that the function writes into the target table.
    const int nTyp = m_pFunktionObjekt->GetTyp();
    TDatenStruktur* pZiel = nullptr;
    // The target is the record that has the function's type and names this node's record as its
    // parent. For a record with handle 12, that is the first one of that type with Parent 12. The
    // loop step still calls GetNext once after the hit, so the table's cursor already stands
    // behind the target. If none matches, the result is 0.
    for (TDatenStruktur* p = pTabelle->GetFirst(); p != nullptr && pZiel == nullptr; p = pTabelle->GetNext())
        if (p->Typ == nTyp && p->Parent == pDatensatz->Handle)
            pZiel = p;
    if (pZiel == nullptr)
        return 0;
    return m_pFunktionObjekt->WriteGlobalParameter(pTabelle, pZiel, sMeldung);
}

// --- Function operations ----------------------------------------------------------------------------

bool TFunktionsContainerKav::DeleteFunction()
{
    LOGFKT("TFunktionsContainerKav::DeleteFunction");
    // Having nothing to delete counts as success, so a caller need not check for a function first.
    if (m_pFunktionObjekt == nullptr)
        return true;
    // The host does the removal, and an answer of 0 means it refused. Pointer and handle are
    // cleared only after a successful answer, so a refused deletion leaves the node intact. The
    // function number stays as it is and is left to the caller.
    if (SendeUserDevice(1, m_pFunktionObjekt) == 0)
        return false;
    m_pFunktionObjekt = nullptr;
    m_nFunktionHandle = 0;
    return true;
}

bool TFunktionsContainerKav::GetDisplayText(AnsiString& /*sText*/, int& /*nPosition*/)
{
    LOGFKT("TFunktionsContainerKav::GetDisplayText");
    return false;
}

// Gives -1 when no function object exists, which includes the time between InitFromDB and
// DatenAbgleich.
int TFunktionsContainerKav::GetFunctionType() const
{
    LOGFKT("TFunktionsContainerKav::GetFunctionType");
    return m_pFunktionObjekt != nullptr ? m_pFunktionObjekt->GetTyp() : -1;
}

bool TFunktionsContainerKav::NeedFunction(int /*nFunktion*/)
{
    LOGFKT("TFunktionsContainerKav::NeedFunction");
    return false;
}

bool TFunktionsContainerKav::ChangeFunction(int /*nFunktion*/)
{
    LOGFKT("TFunktionsContainerKav::ChangeFunction");
    return false;
}

// --- Grid handlers ----------------------------------------------------------------------------------

void TFunktionsContainerKav::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TFunktionsContainerKav::GridComboBoxChange");
    if (pSender == nullptr)
        return;
    // Row id 0 is the container's own selection row; a change in a row with another id goes to the
    // function.
    if (Cell.nRowId != 0) {
        if (m_pFunktionObjekt != nullptr)
            m_pFunktionObjekt->GridComboBoxChange(pSender, Cell, nCol, nRow);
        return;
    }
    int nWert = -1;
    const auto* pCombo = dynamic_cast<const TDrawGridSEComboBox*>(pSender);
    // The value comes from the combo box if the sender is one, otherwise from the cell. If neither
    // reading succeeds, the current function stays.
    if (pCombo != nullptr ? !pCombo->ItemValue(nWert) : !Cell.ComboValue(nWert))
        return;
    // Choosing the current function again must end here, otherwise it would be created anew.
    if (nWert == m_eFunktionsNr)
        return;
    int nNummer = nWert;
    const bool bErzeugt = CreateFunction(nNummer);
    // Taken from nNummer after the call and not from nWert, because the number has to match the
    // function that exists now even when creation failed.
    m_eFunktionsNr = static_cast<TEnumFunktion>(nNummer);
    // The record is updated before the host is notified, so that a view rebuilt from it sees the
    // new number and handle.
    SchreibeZurueck();
    if (bErzeugt) {
        PostToHost(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(nCol), nRow);
        PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nCol), nRow);
        PostToHost(WM_USER_UPDATETREENAMES, 0, 0);
        PostToHost(WM_USER_RESSOURCENCHANGED, 0, reinterpret_cast<LPARAM>(this));
    } else {
        // The grid is rebuilt with the stored choice.
        PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nCol), nRow);
    }
}

// Needs a sender as well as a function, unlike the spin edit handlers below, which pass the sender
// on unchecked.
void TFunktionsContainerKav::GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TFunktionsContainerKav::GridEditChange");
    if (pSender != nullptr && m_pFunktionObjekt != nullptr)
        m_pFunktionObjekt->GridEditChange(pSender, Cell, nCol, nRow);
}

void TFunktionsContainerKav::GridEllipseClick(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TFunktionsContainerKav::GridEllipseClick");
    if (m_pFunktionObjekt != nullptr)
        m_pFunktionObjekt->GridEllipseClick(pSender, Cell, nCol, nRow);
}

void TFunktionsContainerKav::GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TFunktionsContainerKav::GridExit");
    if (m_pFunktionObjekt != nullptr)
        m_pFunktionObjekt->GridExit(pGrid, pSender, Cell, nCol, nRow);
}

// Leaving a cell matters only when one of the known editor controls was active there; other
// senders never reach the function.
void TFunktionsContainerKav::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TFunktionsContainerKav::GridExitCell");
    if (pSender == nullptr || !IstEditor(pSender))
        return;
    if (m_pFunktionObjekt != nullptr)
        m_pFunktionObjekt->GridExitCell(pGrid, pSender, Cell, nCol, nRow);
}

void TFunktionsContainerKav::GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TFunktionsContainerKav::GridSpinEditChange");
    if (m_pFunktionObjekt != nullptr)
        m_pFunktionObjekt->GridSpinEditChange(pSender, Cell, nCol, nRow);
}

void TFunktionsContainerKav::GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow,
                                                  double dWert)
{
    LOGFKT("TFunktionsContainerKav::GridSpinEditOverflow");
    if (m_pFunktionObjekt != nullptr)
        m_pFunktionObjekt->GridSpinEditOverflow(pGrid, pSender, Cell, nCol, nRow, dWert);
}

void TFunktionsContainerKav::GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol,
                                                   int nRow, double dWert)
{
    LOGFKT("TFunktionsContainerKav::GridSpinEditUnderflow");
    if (m_pFunktionObjekt != nullptr)
        m_pFunktionObjekt->GridSpinEditUnderflow(pGrid, pSender, Cell, nCol, nRow, dWert);
}

void TFunktionsContainerKav::GridGroupTitleClick(TObject* pSender, TCell& Cell, int nCol, int nRow, int nState)
{
    LOGFKT("TFunktionsContainerKav::GridGroupTitleClick");
    if (m_pFunktionObjekt != nullptr)
        m_pFunktionObjekt->GridGroupTitleClick(pSender, Cell, nCol, nRow, nState);
}

// --- Helpers ----------------------------------------------------------------------------------------

bool TFunktionsContainerKav::SchreibeZurueck()
{
    LOGFKT("TFunktionsContainerKav::SchreibeZurueck");
    // Parent and system handle share one WPARAM, parent in the low word and system in the high
    // word, so each travels with 16 bits; the node's own handle goes separately. Without a record
    // nothing is written and the result is false.
    auto* pDatensatz = reinterpret_cast<TDatenStruktur*>(SendToHost(
        WM_USER_GETNEBENDATENSATZ, MAKEWPARAM(LOWORD(m_nParentHandleContainer), LOWORD(m_nSystemHandle)), m_nHandle));
    if (pDatensatz == nullptr)
        return false;
    Write(*pDatensatz);
    return true;
}

// The request lives on the stack and only its address is handed over. It must therefore be sent
// and not posted: the host has to be done with it before this method returns.
LRESULT TFunktionsContainerKav::SendeUserDevice(std::uint8_t bCode, void* pData, int nValue1, std::uint8_t bValue)
{
    LOGFKT("TFunktionsContainerKav::SendeUserDevice");
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = m_nHandle;
    Anfrage.bCode = bCode;
    Anfrage.pObject = this;
    Anfrage.pData = pData;
    Anfrage.nValue1 = nValue1;
    Anfrage.bValue = bValue;
    return SendToHost(WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage));
}

// Compares the exact class name, so a control derived from one of these editors under another name
// does not count and would have to be added here.
bool TFunktionsContainerKav::IstEditor(const TObject* pSender)
{
    LOGFKT("TFunktionsContainerKav::IstEditor");
    if (pSender == nullptr)
        return false;
    const AnsiString sKlasse = pSender->ClassName();
    return sKlasse == "TDrawGridSEEdit" || sKlasse == "TDrawGridSEComboBox" || sKlasse == "TNobSpinEdit";
}

} // namespace NobexKav
