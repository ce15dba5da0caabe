/*
 * Keeps one exchangeable function object behind a key or rocker and swaps it on request, bringing
 * the old one back when a swap fails. A choice in grid row 1 or a call of SetFunctionType leads to
 * the subclass's CreateFunction, for which WechsleFunktion provides the swap: remember, remove,
 * build, register, or else restore. Pointer, handle and number of the function describe the same
 * object and have to change together, because Write stores handle and number and DatenAbgleich
 * finds the object again by that handle. The host is reached by messages; requests that need an
 * answer or carry a pointer are sent, notices to the views are posted.
 */
#include "TFunktionsContainer.h"

#include <optional>

#include "BasisTexte.h"
#include "E_DataBasis.h"
#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TCell.h"
#include "TComboBox.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "TDrawGridSEEdit.h"
#include "TEibHandle.h"
#include "TNobSpinEdit.h"
#include "TsTexte.h"

namespace NobexModulTs {

using namespace NobexBasic;

// The parent handle is kept here as well because SchreibeEigenenDatensatz needs it to ask the host
// for the own record. Until InitFromDB or a function change fills them, the function members stand
// at null, 0 and ncKeineFunktionsNummer.
TFunktionsContainer::TFunktionsContainer(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                         int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle),
      m_nParentHandleContainer(nParentHandle)
{
    LOGFKT("TFunktionsContainer::TFunktionsContainer");
}

TFunktionsContainer::~TFunktionsContainer()
{
    LOGFKT("TFunktionsContainer::~TFunktionsContainer");
}

int TFunktionsContainer::GetQuickHelpIndexOffset() const
{
    LOGFKT("TFunktionsContainer::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

// The text is put together afresh on every call, so a name "A" with a function "B" reads "A [B]"
// and follows a change of either. That is why the methods that change one of them post
// WM_USER_UPDATETREENAMES.
AnsiString TFunktionsContainer::GetName(bool bMitPosition) const
{
    LOGFKT("TFunktionsContainer::GetName");
    AnsiString sName = TDataBasis::GetName(bMitPosition);
    if (m_pFunktion != nullptr)
        sName += " [" + m_pFunktion->GetName(bMitPosition) + "]";
    return sName;
}

int TFunktionsContainer::ListStyle() const
{
    LOGFKT("TFunktionsContainer::ListStyle");
    return 1;
}

bool TFunktionsContainer::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TFunktionsContainer::AllowChild");
    return false;
}

void TFunktionsContainer::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TFunktionsContainer::Write");
    TDataBasis::Write(rDatensatz);
    // Without an object the handle read by InitFromDB is written back unchanged, so a write before
    // DatenAbgleich does not cut the link to the function.
    if (m_pFunktion != nullptr)
        m_nFunktionHandle = m_pFunktion->GetHandle();
    rDatensatz.Param3 = m_nFunktionHandle;
    rDatensatz.Param4 = m_nFunktionsNummer;
}

// Needs the handle that InitFromDB read. When it answers false, pointer and handle stay as they
// were.
bool TFunktionsContainer::DatenAbgleich(bool /*bParameter1*/, bool /*bParameter2*/)
{
    LOGFKT("TFunktionsContainer::DatenAbgleich");
    // The answer is an untyped number and is first read as TDataBasis*; the dynamic_cast then
    // tests the real class. A null answer stays null through the cast and ends in the same false
    // as an object of another class.
    auto* pObjekt = reinterpret_cast<TDataBasis*>(
        SendToHost(WM_USER_GETDATAPOINTER, static_cast<WPARAM>(m_nFunktionHandle), 0));
    auto* pFunktion = dynamic_cast<TFunktionBasis*>(pObjekt);
    if (pFunktion == nullptr)
        return false;
    m_pFunktion = pFunktion;
    return true;
}

bool TFunktionsContainer::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TFunktionsContainer::AllowDrop");
    return false;
}

void TFunktionsContainer::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TFunktionsContainer::Drop");
}

// Takes over handle and number only; m_pFunktion stays unset until DatenAbgleich looks the object
// up.
void TFunktionsContainer::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TFunktionsContainer::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    m_nFunktionHandle = rDatensatz.Param3;
    m_nFunktionsNummer = rDatensatz.Param4;
}

bool TFunktionsContainer::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TFunktionsContainer::Einfuegen");
    return TDataBasis::Einfuegen(mapDatensaetze);
}

bool TFunktionsContainer::Reset(AnsiString& /*sText*/)
{
    LOGFKT("TFunktionsContainer::Reset");
    return true;
}

// --- Property grid ----------------------------------------------------------------------------------

void TFunktionsContainer::BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen,
                                          int nSpalte, int nZeile)
{
    LOGFKT("TFunktionsContainer::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(2);
    // The handlers capture the bare this pointer, so the grid must not raise these events once the
    // container is gone. They read m_pFunktion when the event arrives, not now, so a later change
    // of function needs no new binding.
    pGrid->OnComboChange = [this](TObject* p, TCell& c, int nCol, int nRow) { GridComboBoxChange(p, c, nCol, nRow); };
    pGrid->OnEditChange = [this](TObject* p, TCell& c, int nCol, int nRow) { GridEditChange(p, c, nCol, nRow); };
    pGrid->OnEllipsisClick = [this](TObject* p, TCell& c, int nCol, int nRow) { GridEllipseClick(p, c, nCol, nRow); };
    pGrid->OnExit = [this](TDrawGridSE* g, TObject* p, TCell& c, int nCol, int nRow) { GridExit(g, p, c, nCol, nRow); };
    pGrid->OnExitCell = [this](TDrawGridSE* g, TObject* p, TCell& c, int nCol, int nRow) {
        GridExitCell(g, p, c, nCol, nRow);
    };
    pGrid->OnSpinChange = [this](TObject* p, TCell& c, int nCol, int nRow) { GridSpinEditChange(p, c, nCol, nRow); };
    pGrid->OnSpinOverflow = [this](TDrawGridSE* g, TObject* p, TCell& c, int nCol, int nRow, double d) {
        GridSpinEditOverflow(g, p, c, nCol, nRow, d);
    };
    pGrid->OnSpinUnderflow = [this](TDrawGridSE* g, TObject* p, TCell& c, int nCol, int nRow, double d) {
        GridSpinEditUnderflow(g, p, c, nCol, nRow, d);
    };

    AddRowEditFeld(pGrid, GetTsText(12042), 0, m_sName, 0, bErsteZeileAnhaengen, 0);

    const auto hWnd = static_cast<HWND>(m_pMainHandle);
    // A number missing from the list is reported here but kept unless it is negative. With entries
    // 0 to 3, the number 7 brings this message alone, while -1 brings it and then the report and
    // repair below.
    if (!IsValidValue(m_lstFunktionen, m_nFunktionsNummer))
        MessageBox(hWnd, GetTsText(12069), GetTsText(9199), MB_OK);
    // The repair has to come before row 1 is added: the combo box then receives the new number,
    // and the rows that follow are those of the function just made. With an empty list there is
    // nothing to choose from, so it stays at the message.
    if (m_nFunktionsNummer < 0) {
        AnsiString sText = GetTsText(12070) + " " + IntToStr(m_nFunktionsNummer);
        if (!m_lstFunktionen.empty()) {
            sText += "\n" + GetTsText(12065) + m_lstFunktionen.front().sText;
            MessageBox(hWnd, sText, GetTsText(9199), MB_OK | MB_ICONWARNING);
            // The number becomes 0 with the repaired function (the change sets it when it succeeds),
            // and the record must name that function, or the next load repairs it once more and
            // leaves this one behind without its key. A repair that fails keeps the bad number, in
            // the record too, so that the next display reports and repairs it again.
            if (CreateFunction(0))
                SchreibeEigenenDatensatz();
        } else {
            MessageBox(hWnd, sText, GetTsText(9199), MB_OK | MB_ICONWARNING);
        }
    }

    AddRowComboBox(pGrid, m_sFunktionCaption, 1, m_lstFunktionen, m_nFunktionsNummer, 0, true);
    // Comes after row 1 and passes true so that the function appends its rows below the
    // container's two instead of starting the grid anew.
    if (m_pFunktion != nullptr)
        m_pFunktion->BuildInfoWindow(pGrid, pListView, true, nSpalte, nZeile);
    if (nSpalte >= 0 || nZeile >= 0)
        PostToHost(WM_USER_SETACTIVECELL, static_cast<WPARAM>(nSpalte), nZeile);
}

void TFunktionsContainer::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TFunktionsContainer::GridComboBoxChange");
    // The row id decides whose event it is, not the grid position nRow. Id 1 is the function
    // choice; the rest belongs to the function, and is dropped when there is none.
    if (Cell.nRowId != 1) {
        if (m_pFunktion != nullptr)
            m_pFunktion->GridComboBoxChange(pSender, Cell, nCol, nRow);
        return;
    }
    const auto* pCombo = dynamic_cast<const TDrawGridSEComboBox*>(pSender);
    int nNeu = -1;
    if (pCombo == nullptr || !pCombo->ItemValue(nNeu))
        return; // nothing chosen
    // Choosing the current entry again has to end here: CreateFunction would otherwise remove the
    // function and build a new one in its place, losing the values set in it.
    if (nNeu == m_nFunktionsNummer)
        return;
    if (CreateFunction(nNeu)) {
        // CreateFunction stored the number it made.
        SchreibeEigenenDatensatz();
        PostToHost(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(nCol), nRow);
        PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nCol), nRow);
        PostToHost(WM_USER_UPDATETREENAMES, 0, 0);
    } else {
        // The combo box still shows the refused choice. Redrawing the view brings back the number
        // in force, which is the old one or, when the restore failed too, ncKeineFunktionsNummer.
        PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nCol), nRow);
    }
}

// There is no row test here, so typing in the name row is passed on too and the function has to
// tell its rows apart by id. The container takes a new name only when the cell is left, in
// GridExitCell.
void TFunktionsContainer::GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TFunktionsContainer::GridEditChange");
    if (pSender != nullptr && m_pFunktion != nullptr)
        m_pFunktion->GridEditChange(pSender, Cell, nCol, nRow);
}

// Passed on without a row test, as in GridExit and the spin handlers; without a function object
// the event has no effect.
void TFunktionsContainer::GridEllipseClick(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TFunktionsContainer::GridEllipseClick");
    if (m_pFunktion != nullptr)
        m_pFunktion->GridEllipseClick(pSender, Cell, nCol, nRow);
}

void TFunktionsContainer::GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TFunktionsContainer::GridExit");
    if (m_pFunktion != nullptr)
        m_pFunktion->GridExit(pGrid, pSender, Cell, nCol, nRow);
}

void TFunktionsContainer::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TFunktionsContainer::GridExitCell");
    if (Cell.nRowId == 0) {
        const auto* pEdit = dynamic_cast<const TDrawGridSEEdit*>(pSender);
        if (pGrid == nullptr || pEdit == nullptr)
            return;
        const AnsiString sNeu = pEdit->Text();
        // Only a new name goes to the host (its objects are renamed); the record is written and
        // the views told either way.
        if (sNeu != m_sName) {
            SetName(sNeu);
            // The request lives on the stack and is handed over by address, so it must be sent and
            // not posted: the host has to be done with it before this block ends. An answer of 0
            // brings the message; the name set above stays and goes into the record below.
            tagRecDatenTransport Anfrage;
            Anfrage.nHandle = m_nHandle;
            Anfrage.bCode = 18;
            Anfrage.pObject = this;
            Anfrage.sText = sNeu;
            if (SendToHost(WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&Anfrage)) == 0)
                MessageBox(nullptr, GetTsText(12191), GetTsText(12192), MB_OK);
        }
        SchreibeEigenenDatensatz();
        PostToHost(WM_USER_AKTUALISIEREANDERE, 0, 0);
        PostToHost(WM_USER_UPDATETREENAMES, 0, 0);
        return;
    }
    if (m_pFunktion == nullptr || pSender == nullptr)
        return;
    // Each test that holds passes the event on once, as the grid's editors are told apart by class.
    if (pSender->ClassName() == "TDrawGridSEEdit")
        m_pFunktion->GridExitCell(pGrid, pSender, Cell, nCol, nRow);
    if (m_pFunktion != nullptr && dynamic_cast<TComboBox*>(pSender) != nullptr)
        m_pFunktion->GridExitCell(pGrid, pSender, Cell, nCol, nRow);
    if (m_pFunktion != nullptr && dynamic_cast<TNobSpinEdit*>(pSender) != nullptr)
        m_pFunktion->GridExitCell(pGrid, pSender, Cell, nCol, nRow);
}

void TFunktionsContainer::GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TFunktionsContainer::GridSpinEditChange");
    if (m_pFunktion != nullptr)
        m_pFunktion->GridSpinEditChange(pSender, Cell, nCol, nRow);
}

// dWert goes on as received; the container neither limits nor stores it.
void TFunktionsContainer::GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow,
                                               double dWert)
{
    LOGFKT("TFunktionsContainer::GridSpinEditOverflow");
    if (m_pFunktion != nullptr)
        m_pFunktion->GridSpinEditOverflow(pGrid, pSender, Cell, nCol, nRow, dWert);
}

void TFunktionsContainer::GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow,
                                                double dWert)
{
    LOGFKT("TFunktionsContainer::GridSpinEditUnderflow");
    if (m_pFunktion != nullptr)
        m_pFunktion->GridSpinEditUnderflow(pGrid, pSender, Cell, nCol, nRow, dWert);
}

// --- Function operations ----------------------------------------------------------------------------

bool TFunktionsContainer::DeleteFunction(bool /*bAbfrage*/)
{
    LOGFKT("TFunktionsContainer::DeleteFunction");
    // No function counts as success, so callers may ask for the removal without checking first.
    if (m_pFunktion == nullptr)
        return true;
    if (SendeUserDevice(1, m_pFunktion) == 0)
        return false;
    // Pointer and handle are cleared only after the host has agreed, since the object no longer
    // exists from then on. The number still names the removed function until WechsleFunktion or
    // StelleWiederHer sets it.
    m_pFunktion = nullptr;
    m_nFunktionHandle = 0;
    return true;
}

bool TFunktionsContainer::SetFunctionType(int nNummer)
{
    LOGFKT("TFunktionsContainer::SetFunctionType");
    // Without this test, setting the current number again would remove the function and replace it
    // with a newly made one.
    if (nNummer == m_nFunktionsNummer)
        return true;
    if (!CreateFunction(nNummer))
        return false;
    // CreateFunction stored the number it made (a fallback to 0 included), so the record names the
    // function that exists.
    SchreibeEigenenDatensatz();
    // Posted after the record is written, so that a receiver reading it finds the new number. The
    // zeros stand in for column and row, as no grid cell started this change.
    PostToHost(WM_USER_ABGLEICHFORMVERW, 0, 0);
    PostToHost(WM_USER_AKTUALISIEREANDERE, 0, 0);
    PostToHost(WM_USER_UPDATETREENAMES, 0, 0);
    return true;
}

// An empty result can also come from an entry whose text is empty; IsValidValue tells the two
// cases apart.
AnsiString TFunktionsContainer::GetStringFromList(const std::list<TComboWert>& lstFunktionen, int nWert) const
{
    LOGFKT("TFunktionsContainer::GetStringFromList");
    for (const TComboWert& Wert : lstFunktionen)
        if (Wert.nWert == nWert)
            return Wert.sText;
    return AnsiString();
}

bool TFunktionsContainer::IsValidValue(const std::list<TComboWert>& lstFunktionen, int nWert) const
{
    LOGFKT("TFunktionsContainer::IsValidValue");
    for (const TComboWert& Wert : lstFunktionen)
        if (Wert.nWert == nWert)
            return true;
    return false;
}

// The list is a copy, and the host gets its address for the duration of the call; whatever it
// changes there does not reach the caller. SendeUserDevice is not used because it would name the
// container as sender, whereas this request names pObjekt.
bool TFunktionsContainer::CallDONRessourcenCheck(TDataBasis* pObjekt, std::list<tagRecModifyObject> lstObjekte)
{
    LOGFKT("TFunktionsContainer::CallDONRessourcenCheck");
    if (lstObjekte.empty())
        return false;
    tagWmUserDevice Anfrage;
    // With a null pObjekt the container's own handle identifies the request, while the object
    // pointer stays null.
    Anfrage.nHandle = pObjekt != nullptr ? pObjekt->GetHandle() : m_nHandle;
    Anfrage.bCode = 54;
    Anfrage.pObject = pObjekt;
    Anfrage.pData = &lstObjekte;
    return SendToHost(WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage)) != 0;
}

bool TFunktionsContainer::Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText)
{
    LOGFKT("TFunktionsContainer::Paste");
    // Copied before the base class pastes, so that the function number in Param4 is at hand
    // afterwards. CreateFunction runs even when the base paste answered false; the result is true
    // only when both succeed.
    const TDatenStruktur Quelle = PasteQuelle(pTabelle);
    const bool bErgebnis = TDataBasis::Paste(pTabelle, sText);
    if (!CreateFunction(Quelle.Param4))
        return false;
    return bErgebnis;
}

// --- Helpers ----------------------------------------------------------------------------------------

bool TFunktionsContainer::SchreibeEigenenDatensatz()
{
    LOGFKT("TFunktionsContainer::SchreibeEigenenDatensatz");
    // Parent and system handle share one WPARAM and are cut to 16 bits each, so both must fit into
    // 16 bits; the own handle travels whole in the LPARAM. The answer points at the host's record,
    // which the virtual Write then fills in place, a subclass's extra fields included.
    auto* pDatensatz = reinterpret_cast<TDatenStruktur*>(
        SendToHost(WM_USER_GETNEBENDATENSATZ,
                   MAKEWPARAM(static_cast<WORD>(m_nParentHandleContainer), static_cast<WORD>(m_nSystemHandle)),
                   m_nHandle));
    if (pDatensatz == nullptr)
        return false;
    Write(*pDatensatz);
    return true;
}

// pData loses its type on the way, so the receiver must know it from bCode; codes 0 and 1 carry a
// TFunktionBasis*. An answer other than 0 means accepted. The request is a local variable and is
// valid only during the call.
LRESULT TFunktionsContainer::SendeUserDevice(std::uint8_t bCode, void* pData, int nValue1, int nValue2, int nValue3,
                                             std::uint8_t bValue)
{
    LOGFKT("TFunktionsContainer::SendeUserDevice");
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = m_nHandle;
    Anfrage.bCode = bCode;
    Anfrage.pObject = this;
    Anfrage.pData = pData;
    Anfrage.nValue1 = nValue1;
    Anfrage.nValue2 = nValue2;
    Anfrage.nValue3 = nValue3;
    Anfrage.bValue = bValue;
    return SendToHost(WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage));
}

void TFunktionsContainer::VerwerfeFunktion(std::unique_ptr<TFunktionBasis> pFunktion)
{
    LOGFKT("TFunktionsContainer::VerwerfeFunktion");
    if (!pFunktion)
        return;
    // The handle is read first because the object is gone after reset, and it is given back only
    // then, so that no new object can draw it while the old one still exists.
    const int nHandle = pFunktion->GetHandle();
    pFunktion.reset();
    if (TEibHandle* pManager = GetHandleManager())
        pManager->FreeHandle(nHandle);
}

// Needs a function object, which it does not test for, and must run before DeleteFunction, because
// the host removes the record together with the object. For the same reason the record is copied
// and not kept as a pointer.
TFunktionsContainer::TAlteFunktion TFunktionsContainer::MerkeFunktion() const
{
    LOGFKT("TFunktionsContainer::MerkeFunktion");
    TAlteFunktion Alt;
    Alt.nNummer = m_nFunktionsNummer;
    Alt.nSeite = m_pFunktion->GetTastenSeite();
    // The stored record is what the project holds; without one (no device open) the object's own
    // values are taken.
    const TDatenStruktur* pGespeichert = GetDatensatz(m_nSystemHandle, m_pFunktion->GetHandle());
    // Type and handle must both match, otherwise the restore could build the old function from
    // some other object's record.
    if (pGespeichert != nullptr && pGespeichert->Typ == m_pFunktion->GetTyp() &&
        pGespeichert->Handle == m_pFunktion->GetHandle())
        Alt.Datensatz = *pGespeichert;
    else
        m_pFunktion->Write(Alt.Datensatz);
    return Alt;
}

// A missing factory, an unknown type and an E_DataBasis all end as null, so callers have a single
// failure to test. Other exceptions pass through.
std::unique_ptr<TFunktionBasis> TFunktionsContainer::ErzeugeFunktion(const TWechselSchritte& Schritte, int nTyp,
                                                                     const AnsiString& sName, int nHandle) const
{
    LOGFKT("TFunktionsContainer::ErzeugeFunktion");
    if (!Schritte.fnErzeuge)
        return nullptr;
    try {
        return Schritte.fnErzeuge(nTyp, sName, nHandle);
    } catch (const E_DataBasis&) {
        // No handle manager or no free handle: the change fails and is undone like a refusal.
        return nullptr;
    }
}

bool TFunktionsContainer::WechsleFunktion(int nTyp, const AnsiString& sName, int nNummer,
                                          const TWechselSchritte& Schritte)
{
    LOGFKT("TFunktionsContainer::WechsleFunktion");
    // A step the subclass left out counts as done, so a function without communication objects
    // passes here.
    auto ObjekteAnlegen = [&] { return !Schritte.fnObjekteAnlegen || Schritte.fnObjekteAnlegen(); };
    auto ObjekteEntfernen = [&] {
        if (Schritte.fnObjekteEntfernen)
            Schritte.fnObjekteEntfernen();
    };

    std::optional<TAlteFunktion> Alt;
    if (m_pFunktion != nullptr) {
        // Remembered before the removal, as nothing of the old function can be read afterwards.
        // When the removal is refused, the copy is dropped and the old function carries on
        // untouched.
        Alt = MerkeFunktion();
        if (!DeleteFunction(true))
            return false;
    }

    if (std::unique_ptr<TFunktionBasis> pNeu = ErzeugeFunktion(Schritte, nTyp, sName, 0)) {
        // The objects are made for the function object, which is the new one from here on.
        m_pFunktion = pNeu.get();
        // For the moment m_pFunktion points at an object that pNeu still owns. The objects and
        // default values come before the registration, because the host writes the function's
        // record when it registers it.
        if (ObjekteAnlegen()) {
            if (Schritte.fnVorbereiten)
                Schritte.fnVorbereiten(*pNeu);
            if (SendeUserDevice(0, pNeu.get()) != 0) {
                // Ownership is given up only after the host has accepted; letting go earlier would
                // leak a refused object, later would destroy one the host is using.
                pNeu.release(); // the device's from now on
                m_nFunktionHandle = m_pFunktion->GetHandle();
                m_nFunktionsNummer = nNummer;
                return true;
            }
        }
        // Whatever of the new function's objects was made goes again.
        ObjekteEntfernen();
        // Cleared before the object is destroyed, so that the member does not point at freed
        // memory while the old function is restored.
        m_pFunktion = nullptr;
        VerwerfeFunktion(std::move(pNeu));
    }
    // Example: a change from number 2 to 5 is refused at registration. The new objects are
    // removed, the new handle is given back, function 2 is built again and the result is false,
    // with the number at 2. A container that had no function skips the restore and keeps its
    // number, such as -1.
    if (Alt)
        StelleWiederHer(*Alt, Schritte);
    return false;
}

void TFunktionsContainer::StelleWiederHer(const TAlteFunktion& Alt, const TWechselSchritte& Schritte)
{
    LOGFKT("TFunktionsContainer::StelleWiederHer");
    const int nAlterHandle = Alt.Datensatz.Handle;
    const TEibHandle* pManager = GetHandleManager();
    // The old handle is preferred because the container's record already names it. If 40 is still
    // free, the function returns as 40; if it is taken, 0 makes the constructor draw another, say
    // 57.
    const int nHandle = pManager == nullptr || !pManager->IsUsed(nAlterHandle) ? nAlterHandle : 0;
    if (std::unique_ptr<TFunktionBasis> pAlt = ErzeugeFunktion(Schritte, Alt.Datensatz.Typ, Alt.Datensatz.Name, nHandle)) {
        TDatenStruktur Datensatz = Alt.Datensatz;
        // The copied record still carries the old handle; it has to match the object before
        // InitFromDB reads it, in case a new one was drawn.
        Datensatz.Handle = pAlt->GetHandle();
        pAlt->InitFromDB(Datensatz);
        pAlt->SetTastenSeite(Alt.nSeite);
        // Registration comes before the communication objects here, the reverse of
        // WechsleFunktion. If the objects then fail, the host already owns the function, so it can
        // be taken back only through DeleteFunction and not through VerwerfeFunktion.
        if (SendeUserDevice(0, pAlt.get()) != 0) {
            m_pFunktion = pAlt.release(); // the device's again
            m_nFunktionHandle = m_pFunktion->GetHandle();
            m_nFunktionsNummer = Alt.nNummer;
            // Without its objects the function would not be what it was: it goes again.
            if (!Schritte.fnObjekteAnlegen || Schritte.fnObjekteAnlegen()) {
                // With the old handle back, the container's record is still right, since handle
                // and number are unchanged. A newly drawn handle must be written, or the next load
                // would look for the function under the old one.
                if (m_nFunktionHandle != nAlterHandle)
                    SchreibeEigenenDatensatz();
                return;
            }
            if (Schritte.fnObjekteEntfernen)
                Schritte.fnObjekteEntfernen();
            // The qualified call skips the subclass's override: the communication objects have
            // just been removed and nobody is to be asked again.
            if (!TFunktionsContainer::DeleteFunction(false)) {
                // The host keeps it: the record names the function that is there.
                SchreibeEigenenDatensatz();
                return;
            }
        } else {
            // The host refused the object, so it still belongs to this method and its handle has
            // to be given back here.
            VerwerfeFunktion(std::move(pAlt));
        }
    }
    // Reached when the old object could not be built, was refused, or was removed again for lack
    // of its objects. The pointer must be null before the record is written, because Write would
    // otherwise take the handle from the object instead of the 0 set here.
    m_pFunktion = nullptr;
    m_nFunktionHandle = 0;
    m_nFunktionsNummer = ncKeineFunktionsNummer;
    SchreibeEigenenDatensatz();
}

} // namespace NobexModulTs
