/*
 * Gives the objects of a project tree their common identity (handle, parent, system, name,
 * position) and default answers that derived classes replace. Nothing here holds the records
 * itself: requests travel as window messages to the host window, whose replies are cast back to
 * pointers or truth values. Saving runs through Write for the main record and then through a chain
 * of side records linked by Next. A map of global parameters decides which fields a bulk change
 * may overwrite. The row builders turn values into grid cells, and they all find their row through
 * ZielZeile.
 */
#include "TDataBasis.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>

#include "BasisTexte.h"
#include "E_DataBasis.h"
#include "Messages.h"
#include "NobexLogFkt.h"
#include "TComboBox.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "TEibHandle.h"
#include "TNobSpinEdit.h"

namespace NobexBasic {

namespace {

// 10^n for n >= 0, exact up to 10^22.
double Zehnerpotenz(int n)
{
    // Zero and negative n skip the loop and give 1. The cap of 400 bounds the running time without
    // changing a result, because a double has already reached infinity at 10^309.
    double d = 1.0;
    for (int i = 0; i < n && i < 400; ++i)
        d *= 10.0;
    return d;
}

} // namespace

TDataBasis::TDataBasis(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : m_nHandle(nHandle), m_nParentHandle(nParentHandle), m_nSystemHandle(nSystemHandle), m_sName(std::move(sName)),
      m_pMainHandle(pMainHandle)
{
    // The body runs after the member initialisers, so m_pMainHandle is already set when the handle
    // manager is requested from the host.
    LOGFKT("TDataBasis::TDataBasis");
    // Zero asks for a fresh handle, and construction fails with E_DataBasis if none can be had. A
    // given handle is kept even when no manager answers; it is then just not registered.
    if (nHandle == 0) {
        m_nHandle = GetNewHandle();
    } else if (TEibHandle* pManager = GetHandleManager()) {
        // A handle given from outside (a loaded record, the fixed handle of the group-address nodes)
        // is never handed out to another object.
        pManager->SetUsed(nHandle);
    }
}

TDataBasis::~TDataBasis()
{
    LOGFKT("TDataBasis::~TDataBasis");
}

// --- Host messages ---------------------------------------------------------------------------------

LRESULT TDataBasis::SendToHost(UINT nMsg, WPARAM wParam, LPARAM lParam) const
{
    // SendMessage returns only after the host has handled the message. The methods below rely on
    // this when they pass the address of a local request block or string in lParam.
    LOGFKT("TDataBasis::SendToHost");
    return SendMessage(static_cast<HWND>(m_pMainHandle), nMsg, wParam, lParam);
}

void TDataBasis::PostToHost(UINT nMsg, WPARAM wParam, LPARAM lParam) const
{
    // The message is queued and the call returns at once, so there is no result to read, and
    // lParam must not point to a local variable of the caller.
    LOGFKT("TDataBasis::PostToHost");
    PostMessage(static_cast<HWND>(m_pMainHandle), nMsg, wParam, lParam);
}

TEibHandle* TDataBasis::GetHandleManager() const
{
    LOGFKT("TDataBasis::GetHandleManager");
    return reinterpret_cast<TEibHandle*>(SendToHost(WM_USER_GETHANDLEMANAGER, 0, 0));
}

int TDataBasis::GetNewHandle() const
{
    // A missing manager and a negative handle are reported with different codes, 1 and 2. Callers
    // therefore never have to check the returned number for a negative value.
    LOGFKT("TDataBasis::GetNewHandle");
    TEibHandle* pManager = GetHandleManager();
    if (pManager == nullptr)
        throw E_DataBasis(1, "HandleManagment not found", m_sErrorLogKey);
    const int nNeu = pManager->GetNew();
    if (nNeu < 0)
        throw E_DataBasis(2, " New Handle is Invalid : " + AnsiString(nNeu), m_sErrorLogKey);
    return nNeu;
}

TDataBasis* TDataBasis::GetDataPointerFromHandle(int nHandle) const
{
    LOGFKT("TDataBasis::GetDataPointerFromHandle");
    return reinterpret_cast<TDataBasis*>(SendToHost(WM_USER_GETDATAPOINTER, static_cast<WPARAM>(nHandle), 0));
}

TDatenStruktur* TDataBasis::GetDatensatz(int nSystemHandle, int nHandle) const
{
    LOGFKT("TDataBasis::GetDatensatz");
    return reinterpret_cast<TDatenStruktur*>(
        SendToHost(WM_USER_GETDATENSATZBYHANDLE, static_cast<WPARAM>(nSystemHandle), nHandle));
}

// Fetches the side record that follows rDatensatz, or lets the host supply a new one, and marks it
// as belonging to this object. MAKEWPARAM keeps only the low 16 bits of each handle. Returns null
// when the host supplies no record, in which case rDatensatz is unchanged.
TDatenStruktur* TDataBasis::GetNewNebenDatensatz(TDatenStruktur& rDatensatz)
{
    LOGFKT("TDataBasis::GetNewNebenDatensatz");
    auto* pNeben = reinterpret_cast<TDatenStruktur*>(
        SendToHost(WM_USER_GETNEBENDATENSATZ, MAKEWPARAM(m_nHandle, m_nSystemHandle), rDatensatz.Next));
    if (pNeben == nullptr)
        return nullptr;
    // Handle 0 marks a record that has not been numbered yet. It gets a handle here, and the
    // predecessor's Next is set to the same number; without that link the record could not be
    // found again from the main record. A record that already has a handle keeps it, and the link
    // stays as it is.
    if (pNeben->Handle == 0) {
        const int nNeu = GetNewHandle();
        pNeben->Handle = nNeu;
        rDatensatz.Next = nNeu;
    }
    // Type 2 is what HoleNebenDatensatz later checks before it accepts a record as a side record.
    pNeben->Typ = 2;
    pNeben->Name = "Next from " + GetName(false) + " " + AnsiString(m_nHandle);
    // The parent is this object even for the second and later records of a chain; only Next
    // expresses their order.
    pNeben->Parent = m_nHandle;
    pNeben->System = m_nSystemHandle;
    return pNeben;
}

// --- Virtual operations ----------------------------------------------------------------------------

int TDataBasis::GetQuickHelpIndexOffset() const
{
    LOGFKT("TDataBasis::GetQuickHelpIndexOffset");
    return 0;
}

void TDataBasis::BeginGlobalParameter()
{
    // This is a plain flag and not a counter: after two Begin calls a single EndGlobalParameter
    // switches the mode off. While it is set, SetzeZeile adds the marker column for enabled
    // parameters.
    LOGFKT("TDataBasis::BeginGlobalParameter");
    m_bGlobalParameter = true;
}

void TDataBasis::EndGlobalParameter()
{
    LOGFKT("TDataBasis::EndGlobalParameter");
    m_bGlobalParameter = false;
}

AnsiString TDataBasis::GetName(bool bMitPosition) const
{
    LOGFKT("TDataBasis::GetName");
    // The prefix appears only for positions from 1 upwards: position 3 and name "Lamp" give "[3]
    // Lamp", while position 0 gives just "Lamp".
    if (bMitPosition && m_nPosId >= 1)
        return "[" + AnsiString(m_nPosId) + "] " + m_sName;
    return m_sName;
}

void TDataBasis::SetName(const AnsiString& sName)
{
    LOGFKT("TDataBasis::SetName");
    m_sName = sName;
}

bool TDataBasis::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TDataBasis::AllowChild");
    return false;
}

bool TDataBasis::IsVisible() const
{
    LOGFKT("TDataBasis::IsVisible");
    return true;
}

// Fills the fields shared by all object types. A derived class that stores more has to add its own
// values after this call, since the common fields are overwritten here.
void TDataBasis::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TDataBasis::Write");
    rDatensatz.Handle = m_nHandle;
    rDatensatz.Typ = static_cast<short>(GetTyp());
    // This cuts the link to existing side records. A caller that wants to replace or keep the
    // chain must read the old Next before calling Write; SchreibeNebenDatensaetze takes it as
    // nAlteKette.
    rDatensatz.Next = 0;
    rDatensatz.Name = m_sName;
    rDatensatz.Parent = m_nParentHandle;
    rDatensatz.System = m_nSystemHandle;
    // Param1 carries the position; InitFromDB and UlvoImport read it back from the same field.
    rDatensatz.Param1 = m_nPosId;
    // Posted and not sent, so writing does not wait for the host to react to the change.
    PostToHost(WM_USER_SETMODIFIED, 0, 0);
}

bool TDataBasis::DatenAbgleich(bool /*bParameter1*/, bool /*bParameter2*/)
{
    LOGFKT("TDataBasis::DatenAbgleich");
    return true;
}

bool TDataBasis::AllowDrop(TDataBasis* pObjekt)
{
    LOGFKT("TDataBasis::AllowDrop");
    // The null test comes first because the type is read from the object. The decision itself is
    // left to AllowChild, so with the default AllowChild every drop is refused.
    return pObjekt != nullptr && AllowChild(pObjekt->GetTyp());
}

void TDataBasis::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TDataBasis::Drop");
}

// The base version only empties whichever of the two views is given; either pointer may be null. A
// derived class can call it first and then add its rows.
void TDataBasis::BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool /*bErsteZeileAnhaengen*/,
                                 int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TDataBasis::BuildInfoWindow");
    if (pGrid != nullptr)
        pGrid->Clear();
    if (pListView != nullptr)
        pListView->Clear();
}

void TDataBasis::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TDataBasis::InitFromDB");
    // Only the position is taken over from the record here; name and handles are left as the
    // constructor set them.
    SetPosId(rDatensatz.Param1);
}

bool TDataBasis::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TDataBasis::Einfuegen");
    // The map is walked in ascending key order, so among several records of this object's type the
    // one with the lowest key wins. Only the name is taken; without a match the object stays
    // unchanged and the result is false.
    for (const auto& [nKey, Datensatz] : mapDatensaetze) {
        if (Datensatz.Typ == GetTyp()) {
            SetName(Datensatz.Name);
            return true;
        }
    }
    return false;
}

bool TDataBasis::UlvoImport(std::map<int, TDatenStruktur>& mapDatensaetze, bool /*bMitGruppenadressen*/)
{
    LOGFKT("TDataBasis::UlvoImport");
    for (const auto& [nKey, Datensatz] : mapDatensaetze) {
        // Same search as in Einfuegen, but the position is taken over together with the name.
        if (Datensatz.Typ == GetTyp()) {
            SetName(Datensatz.Name);
            SetPosId(Datensatz.Param1);
            return true;
        }
    }
    return false;
}

bool TDataBasis::ModifyObject(int nWert, int nDisplayOrder, int nPosOffset, bool bAbfrage)
{
    LOGFKT("TDataBasis::ModifyObject");
    // The request block lives on the stack, which is enough because SendToHost waits for the host.
    // The host selects the operation by bCode and gets both the handle and the object pointer.
    tagRecDatenTransport Anfrage;
    Anfrage.nHandle = m_nHandle;
    Anfrage.bCode = 8;
    Anfrage.pObject = this;
    Anfrage.nValue2 = nDisplayOrder;
    Anfrage.nValue3 = nWert;
    Anfrage.nValue4 = nPosOffset;
    Anfrage.bValue = bAbfrage ? 1 : 0;
    return SendToHost(WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&Anfrage)) != 0;
}

bool TDataBasis::Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& /*sText*/)
{
    LOGFKT("TDataBasis::Paste");
    // The returned record is discarded: the call only checks that the table holds a usable record
    // of this type. If not, PasteQuelle throws, so this method never returns false.
    PasteQuelle(pTabelle);
    return true;
}

// Looks up the first record of this object's own type and hands back a copy. A missing table, a
// filter without result and an empty result all end in an exception of code 3, with the object's
// name in front of the text. Ort goes into the exception, so the reported place is the one passed
// in.
TDatenStruktur TDataBasis::PasteQuelle(TDatenManager<TDatenStruktur>* pTabelle, const std::source_location& Ort) const
{
    LOGFKT("TDataBasis::PasteQuelle");
    const AnsiString sPrefix = GetName(true) + ":\n";
    // The filtered child writes its unchanged records back and leaves its parent when it is deleted.
    std::unique_ptr<TDatenManager<TDatenStruktur>> pGefiltert(
        pTabelle != nullptr ? pTabelle->Filter<int>("Typ", GetTyp()) : nullptr);
    if (!pGefiltert)
        throw E_DataBasis(3, sPrefix + GetBasisText(btDatenquelleNichtGefunden), m_sErrorLogKey, Ort);
    // The count is checked before GetFirst, so an empty table is treated like a null record.
    const TDatenStruktur* pErster = pGefiltert->Count() > 0 ? pGefiltert->GetFirst() : nullptr;
    if (pErster == nullptr)
        throw E_DataBasis(3, sPrefix + GetBasisText(btKeineGueltigenDaten), m_sErrorLogKey, Ort);
    // The copy is made before pGefiltert is destroyed on leaving the method; returning the pointer
    // instead would tie the caller to a table that is already gone.
    return *pErster;
}

bool TDataBasis::CallModifyDonToMultiTypeObject(int nVariante, int nDonNummer, int nBegleitwert, bool bAbfrage)
{
    LOGFKT("TDataBasis::CallModifyDonToMultiTypeObject");
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = m_nHandle;
    Anfrage.bCode = 3;
    Anfrage.pObject = this;
    Anfrage.nHandle2 = m_nHandle;
    Anfrage.nValue1 = nVariante;
    Anfrage.nValue2 = nDonNummer;
    Anfrage.nValue3 = nBegleitwert;
    // The ask flag travels in the flag byte and in the low byte of nParam4, which the host reads.
    Anfrage.nValue4 = bAbfrage ? 1 : 0;
    Anfrage.bValue = bAbfrage ? 1 : 0;
    return SendToHost(WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage)) != 0;
}

bool TDataBasis::FrageStandardName()
{
    LOGFKT("TDataBasis::FrageStandardName");
    AnsiString sName;
    tagRecDatenTransport Anfrage;
    Anfrage.nHandle = m_nHandle;
    Anfrage.bCode = 15;
    Anfrage.pObject = this;
    // The host writes the name into this local string while the message is being handled. It is
    // taken over only after a nonzero answer, so a refusal leaves the old name in place.
    Anfrage.pData = &sName;
    if (SendToHost(WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&Anfrage)) == 0)
        return false;
    SetName(sName);
    return true;
}

bool TDataBasis::SchreibeEigenenDatensatz()
{
    LOGFKT("TDataBasis::SchreibeEigenenDatensatz");
    // Uses the same message as for side records, but with the parent's handle in the low word and
    // the own handle as the record searched for. Write is then applied directly to the host's
    // record; a null answer means nothing was written.
    auto* pDatensatz = reinterpret_cast<TDatenStruktur*>(SendToHost(
        WM_USER_GETNEBENDATENSATZ, MAKEWPARAM(LOWORD(m_nParentHandle), LOWORD(m_nSystemHandle)), m_nHandle));
    if (pDatensatz == nullptr)
        return false;
    Write(*pDatensatz);
    return true;
}

// Replaces the side records of rHaupt by one new record per writer. The new chain is built
// completely before the old one is deleted, so a failure halfway can still go back to the old
// chain. Two writers give rHaupt.Next = first, first.Next = second, second.Next = 0. An empty list
// just removes the old chain.
void TDataBasis::SchreibeNebenDatensaetze(TDatenStruktur& rHaupt, int nAlteKette,
                                          const std::vector<TNebenSchreiber>& lstSchreiber)
{
    LOGFKT("TDataBasis::SchreibeNebenDatensaetze");
    const WPARAM wEigene = MAKEWPARAM(LOWORD(m_nHandle), LOWORD(m_nSystemHandle));
    // Takes the part of the new chain back and links the old chain again.
    const auto Zuruecknehmen = [&] {
        // Only a chain begun in this call may be deleted. If Next is still 0 there is nothing to
        // remove, and the comparison keeps the old chain from being deleted by its own rollback.
        if (rHaupt.Next > 0 && rHaupt.Next != nAlteKette)
            SendToHost(WM_USER_DELETENEXTDATENSATZ, wEigene, rHaupt.Next);
        rHaupt.Next = nAlteKette;
    };

    // With Next at 0, GetNewNebenDatensatz does not ask the host for the first record of the old
    // chain, which must stay untouched until the new one is finished.
    rHaupt.Next = 0;
    TDatenStruktur* pVorgaenger = &rHaupt;
    try {
        for (const TNebenSchreiber& fnSchreiben : lstSchreiber) {
            TDatenStruktur* pNeben = GetNewNebenDatensatz(*pVorgaenger);
            if (pNeben == nullptr) {
                Zuruecknehmen();
                return;
            }
            // Cleared before the writer runs, so the record ends the chain until the next pass
            // links a successor to it.
            pNeben->Next = 0;
            fnSchreiben(*pNeben);
            pVorgaenger = pNeben;
        }
    } catch (...) {
        // Covers exceptions from the writers as well as from GetNewHandle. The chain is restored
        // first and the same exception is then passed on.
        Zuruecknehmen();
        throw;
    }
    // Reached only when every writer has finished; deleting earlier would leave the rollback
    // nothing to link back.
    if (nAlteKette > 0)
        SendToHost(WM_USER_DELETENEXTDATENSATZ, wEigene, nAlteKette);
}

TDatenStruktur* TDataBasis::HoleNebenDatensatz(int nNext) const
{
    LOGFKT("TDataBasis::HoleNebenDatensatz");
    // Zero ends a chain, so a caller can follow Next until this method returns null.
    if (nNext <= 0)
        return nullptr;
    TDatenStruktur* pNeben = GetDatensatz(m_nSystemHandle, nNext);
    // A handle that leads to a record of another type is refused, so the fields of an ordinary
    // record are never read as side data.
    if (pNeben == nullptr || pNeben->Typ != 2)
        return nullptr;
    return pNeben;
}

bool TDataBasis::Reset(AnsiString& /*sText*/)
{
    LOGFKT("TDataBasis::Reset");
    return true;
}

bool TDataBasis::GlobalParameterEnabled() const
{
    LOGFKT("TDataBasis::GlobalParameterEnabled");
    return false;
}

bool TDataBasis::SetGlobalParameterValue(int nId, tagEnumGlobalParameterValue eWert)
{
    LOGFKT("TDataBasis::SetGlobalParameterValue");
    TGlobalParameter* pEintrag = GetGlobalParameter(nId);
    // True means that the value really changed. An unknown id, a disabled entry and an entry that
    // already has this value all give false, so false alone does not indicate an error.
    if (pEintrag == nullptr || !pEintrag->bFlag || pEintrag->eWert == eWert)
        return false;
    pEintrag->eWert = eWert;
    return true;
}

bool TDataBasis::SetGlobalParameterValue(int nId, TComboBox* pComboBox)
{
    LOGFKT("TDataBasis::SetGlobalParameterValue");
    if (pComboBox == nullptr)
        return false;
    // In a plain combo box the row index itself serves as the parameter value, so its entries must
    // stand in the order of the enum values.
    int nWahl = pComboBox->ItemIndex();
    if (auto* pGridCombo = dynamic_cast<TDrawGridSEComboBox*>(pComboBox)) {
        // A grid combo box carries a value per entry, independent of its row. Starting from -1
        // keeps the row index read above from being used if ItemValue sets nothing.
        nWahl = -1;
        pGridCombo->ItemValue(nWahl);
    }
    // Checked before the cast, so an empty selection or a foreign value never becomes an enum
    // value.
    if (nWahl != egpBeibehalten && nWahl != egpUebertragen)
        return false;
    return SetGlobalParameterValue(nId, static_cast<tagEnumGlobalParameterValue>(nWahl));
}

bool TDataBasis::ChangeGlobalParameter() const
{
    LOGFKT("TDataBasis::ChangeGlobalParameter");
    // The entries are dereferenced without a null test. This relies on
    // InsertGlobalParameterDataIntoMap, which does not let null into the map.
    return std::any_of(m_mapGlobalParameter.begin(), m_mapGlobalParameter.end(),
                       [](const auto& Eintrag) { return Eintrag.second->bFlag && Eintrag.second->eWert == egpUebertragen; });
}

int TDataBasis::WriteGlobalParameter(TDatenManager<TDatenStruktur>* /*pTabelle*/, TDatenStruktur* /*pDatensatz*/,
                                     AnsiString& /*sMeldung*/)
{
    LOGFKT("TDataBasis::WriteGlobalParameter");
    return 1;
}

// Passes a value on to everything that depends on nId, directly or through others, level by level.
// The start parameter itself is not changed.
void TDataBasis::SetGlobalParameterDependenciesToValue(int nId, tagEnumGlobalParameterValue eWert)
{
    LOGFKT("TDataBasis::SetGlobalParameterDependenciesToValue");
    const TGlobalParameter* pStart = GetGlobalParameter(nId);
    if (pStart == nullptr)
        return;
    // Dependencies may form chains or cycles; each id is visited once.
    std::set<int> setBesucht{nId};
    std::list<int> lstOffen(pStart->lstAbhaengigeIds.begin(), pStart->lstAbhaengigeIds.end());
    while (!lstOffen.empty()) {
        const int nAbhaengig = lstOffen.front();
        lstOffen.pop_front();
        if (!setBesucht.insert(nAbhaengig).second)
            continue;
        if (TGlobalParameter* pEintrag = GetGlobalParameter(nAbhaengig)) {
            // A disabled entry keeps its value, because SetGlobalParameterValue refuses it, but
            // its own dependencies are still followed. Ids without an entry are skipped.
            SetGlobalParameterValue(nAbhaengig, eWert);
            lstOffen.insert(lstOffen.end(), pEintrag->lstAbhaengigeIds.begin(), pEintrag->lstAbhaengigeIds.end());
        }
    }
}

bool TDataBasis::ChangeParameter(int nId) const
{
    LOGFKT("TDataBasis::ChangeParameter");
    const TGlobalParameter* pEintrag = GetGlobalParameter(nId);
    return pEintrag != nullptr && pEintrag->bFlag && pEintrag->eWert == egpUebertragen;
}

int TDataBasis::GetHelpIndex() const
{
    LOGFKT("TDataBasis::GetHelpIndex");
    return 10;
}

bool TDataBasis::AllowDelete() const
{
    LOGFKT("TDataBasis::AllowDelete");
    return true;
}

bool TDataBasis::AllowNameEdit() const
{
    LOGFKT("TDataBasis::AllowNameEdit");
    return true;
}

void TDataBasis::UpdateGrid(TDrawGridSE* /*pGrid*/, TListView* /*pListView*/)
{
    LOGFKT("TDataBasis::UpdateGrid");
}

bool TDataBasis::AddObjekt2NeededList(int /*nWert*/)
{
    LOGFKT("TDataBasis::AddObjekt2NeededList");
    return false;
}

bool TDataBasis::RemoveLink(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TDataBasis::RemoveLink");
    return false;
}

// AllowLink, SetLink and RemoveLink all refuse by default. Overriding one of them does not change
// the answers of the other two.
bool TDataBasis::AllowLink(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TDataBasis::AllowLink");
    return false;
}

bool TDataBasis::SetLink(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TDataBasis::SetLink");
    return false;
}

int TDataBasis::HasMember(bool /*bAlle*/) const
{
    LOGFKT("TDataBasis::HasMember");
    return 0;
}

TDataBasis* TDataBasis::GetMember(int /*nIndex*/, bool /*bAlle*/) const
{
    LOGFKT("TDataBasis::GetMember");
    return nullptr;
}

bool TDataBasis::AllowIdMove(TDataBasis* /*pObjekt*/) const
{
    LOGFKT("TDataBasis::AllowIdMove");
    return false;
}

int TDataBasis::GetSpeicherPosition() const
{
    // By default the storage position is the displayed position. Both accessors go through
    // GetPosId and SetPosId, so a class that overrides those changes the storage position as well.
    LOGFKT("TDataBasis::GetSpeicherPosition");
    return GetPosId();
}

void TDataBasis::SetSpeicherPosition(int nPosition)
{
    LOGFKT("TDataBasis::SetSpeicherPosition");
    SetPosId(nPosition);
}

void TDataBasis::BeginPrinting()
{
    // A flag without nesting, like the one for the global parameters: the first EndPrinting ends
    // the state however often it was begun.
    LOGFKT("TDataBasis::BeginPrinting");
    m_bPrinting = true;
}

void TDataBasis::EndPrinting()
{
    LOGFKT("TDataBasis::EndPrinting");
    m_bPrinting = false;
}

TDataBasis* TDataBasis::GetPointerFromHandle(int nHandle)
{
    LOGFKT("TDataBasis::GetPointerFromHandle");
    // Only the object itself is compared; the result for any other handle is null, and the host is
    // not asked.
    return nHandle == m_nHandle ? this : nullptr;
}

// Translates the object's three handles through the given manager. The results are collected in
// local variables and stored only when all three succeeded, so a failure never leaves a mix of old
// and new handles.
bool TDataBasis::KonvertHandle(TEibHandle* pHandleManager)
{
    LOGFKT("TDataBasis::KonvertHandle");
    if (pHandleManager == nullptr)
        return false;
    const auto Konvertiert = [pHandleManager](int nAlt, int& nNeu) {
        // Zero stands for "no handle" and is kept without asking the manager. A negative answer
        // means that the old handle could not be translated.
        nNeu = nAlt == 0 ? 0 : pHandleManager->Get(nAlt);
        return nNeu >= 0;
    };
    int nHandle = 0;
    int nParent = 0;
    int nSystem = 0;
    if (!Konvertiert(m_nHandle, nHandle) || !Konvertiert(m_nParentHandle, nParent) ||
        !Konvertiert(m_nSystemHandle, nSystem))
        return false;
    m_nHandle = nHandle;
    m_nParentHandle = nParent;
    m_nSystemHandle = nSystem;
    return true;
}

void TDataBasis::DeleteDS()
{
    LOGFKT("TDataBasis::DeleteDS");
    // Asks the host to delete the stored record; this object and its handles remain as they are.
    SendToHost(WM_USER_DELETEDS, MAKEWPARAM(m_nParentHandle, m_nSystemHandle), m_nHandle);
}

bool TDataBasis::CreateObjects()
{
    LOGFKT("TDataBasis::CreateObjects");
    return true;
}

bool TDataBasis::GetPointerFromDatentyp(int nTyp, TDataBasis** ppObjekt)
{
    LOGFKT("TDataBasis::GetPointerFromDatentyp");
    tagRecDatenTransport Anfrage;
    Anfrage.nHandle = m_nHandle;
    Anfrage.bCode = 16;
    Anfrage.pObject = this;
    Anfrage.nValue1 = nTyp;
    // The host receives the address of the caller's pointer and can fill it during the call. The
    // caller should use the pointer only when the result is true.
    Anfrage.pData = ppObjekt;
    return SendToHost(WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&Anfrage)) != 0;
}

int TDataBasis::GetPosId() const
{
    LOGFKT("TDataBasis::GetPosId");
    return m_nPosId;
}

void TDataBasis::SetPosId(int nPosId)
{
    LOGFKT("TDataBasis::SetPosId");
    m_nPosId = nPosId;
}

int TDataBasis::GetParentHandle() const
{
    LOGFKT("TDataBasis::GetParentHandle");
    return m_nParentHandle;
}

void TDataBasis::SetParentHandle(int nParentHandle)
{
    LOGFKT("TDataBasis::SetParentHandle");
    m_nParentHandle = nParentHandle;
}

// --- Non-virtual operations -------------------------------------------------------------------------

void TDataBasis::SetPosId(TDataBasis* pAnderes)
{
    LOGFKT("TDataBasis::SetPosId");
    if (pAnderes == nullptr)
        throw E_DataBasis(4, "Error: change PositionsId", m_sErrorLogKey);
    const int nEigene = GetPosId();
    SetPosId(pAnderes->GetPosId());
    pAnderes->SetPosId(nEigene);
}

int TDataBasis::MakeDoubleToInt(double dWert, int nStellen)
{
    LOGFKT("TDataBasis::MakeDoubleToInt");
    if (std::isnan(dWert))
        return 0;
    if (std::isinf(dWert))
        return dWert > 0 ? INT_MAX : INT_MIN;
    // Zero, including negative zero, leaves here, so the digits examined below start with a
    // nonzero one.
    if (dWert == 0.0)
        return 0;
    // The shortest decimal form that reads back as the same double ("2.675e+00"): its digits are the
    // value the user entered, so rounding them does not suffer from the binary representation.
    char acText[64];
    const auto Ergebnis = std::to_chars(acText, acText + sizeof acText, dWert, std::chars_format::scientific);
    const std::string sText(acText, Ergebnis.ptr);
    const bool bNegativ = sText[0] == '-';
    const std::size_t nE = sText.find('e');
    std::string sZiffern;
    for (std::size_t i = bNegativ ? 1 : 0; i < nE; ++i)
        if (sText[i] != '.')
            sZiffern += sText[i];
    const int nExponent = std::stoi(sText.substr(nE + 1));
    // Value = digits x 10^(exponent - (count - 1)); scaled by 10^nStellen the integer part ends after
    // nGanz digits.
    const long long nGanz = static_cast<long long>(nExponent) + 1 + nStellen;
    const long long nAnzahl = static_cast<long long>(sZiffern.size());
    long long nBetrag = 0;
    bool bUeberlauf = false;
    for (long long i = 0; i < nGanz && !bUeberlauf; ++i) {
        // Places beyond the stored digits count as zero: 1200 is held as the digits 12 with
        // exponent 3, so nGanz is 4 and two zeros are appended.
        const int nZiffer = i < nAnzahl ? sZiffern[static_cast<std::size_t>(i)] - '0' : 0;
        nBetrag = nBetrag * 10 + nZiffer;
        // Stopping one above INT_MAX still lets the magnitude of INT_MIN through, and checking
        // after each digit keeps nBetrag far from the limit of long long.
        bUeberlauf = nBetrag > static_cast<long long>(INT_MAX) + 1;
    }
    // Halves away from zero: the first dropped digit decides.
    if (!bUeberlauf && nGanz >= 0 && nGanz < nAnzahl && sZiffern[static_cast<std::size_t>(nGanz)] >= '5')
        ++nBetrag;
    // Tested again after rounding, because the extra one can cross the limit: 2147483647.5 with 0
    // places ends at INT_MAX. For negative values the limit is one higher, since INT_MIN has the
    // larger magnitude.
    if (bUeberlauf || nBetrag > static_cast<long long>(INT_MAX) + (bNegativ ? 1 : 0))
        return bNegativ ? INT_MIN : INT_MAX;
    return static_cast<int>(bNegativ ? -nBetrag : nBetrag);
}

double TDataBasis::MakeIntToDouble(int nWert, int nStellen)
{
    LOGFKT("TDataBasis::MakeIntToDouble");
    // Dividing by an exact power of ten rounds only once, whereas multiplying by 0.01 would bring
    // in the error of that constant. 268 with 2 places gives 2.68; with -1 places it gives 2680.
    if (nStellen >= 0)
        return static_cast<double>(nWert) / Zehnerpotenz(nStellen);
    return static_cast<double>(nWert) * Zehnerpotenz(-nStellen);
}

// Moves the editor's value to the nearest multiple of its increment. With 1 decimal and increment
// 5, the value 2.7 becomes 27 units, the remainder 2 is dropped and 2.5 is set; 2.8 leaves
// remainder 3 and goes up to 3.0. The result is true even if the value was already valid.
bool TDataBasis::SetValidSpinEditPosition(TNobSpinEdit* pEditor)
{
    LOGFKT("TDataBasis::SetValidSpinEditPosition");
    if (pEditor == nullptr)
        return false;
    const int nIncrement = pEditor->Increment();
    // Zero must be excluded because the increment becomes the divisor of the remainder below.
    if (nIncrement == 0 || nIncrement < -32767 || nIncrement > 32767)
        return false;
    // In units of the last decimal place, where the increment counts.
    const double dFaktor = Zehnerpotenz(pEditor->Decimals());
    const long long nEinheiten = std::llround(pEditor->ValueAsDouble() * dFaktor);
    // Only the size of the step matters, so a negative increment is treated like the positive one.
    const long long nSchritt = nIncrement < 0 ? -static_cast<long long>(nIncrement) : nIncrement;
    const long long nRest = nEinheiten % nSchritt;
    long long nVielfaches = nEinheiten - nRest;
    // In C++ the remainder takes the sign of the value, so the step is added in the same
    // direction. Exact halves move away from zero: with step 4, 6 units become 8 and -6 become -8.
    if (2 * (nRest < 0 ? -nRest : nRest) >= nSchritt)
        nVielfaches += nRest < 0 ? -nSchritt : nSchritt;
    pEditor->SetValueAsDouble(static_cast<double>(nVielfaches) / dFaktor);
    return true;
}

// Toggles a group title between closed and open. Any other state is left alone and reported as
// false.
bool TDataBasis::ChangeGroupTitleState(TCell::TEnumGroupTitleState& eState)
{
    LOGFKT("TDataBasis::ChangeGroupTitleState");
    if (eState == TCell::gtsZu) {
        eState = TCell::gtsOffen;
        return true;
    }
    if (eState == TCell::gtsOffen) {
        eState = TCell::gtsZu;
        return true;
    }
    return false;
}

void TDataBasis::ClearGlobalParameterMap()
{
    LOGFKT("TDataBasis::ClearGlobalParameterMap");
    // The map owns its entries, so pointers obtained earlier from GetGlobalParameter are invalid
    // after this call.
    m_mapGlobalParameter.clear();
}

// Takes ownership of pEintrag, which must have been created with new and must not be owned
// elsewhere. An existing entry with the same id is deleted and replaced.
void TDataBasis::InsertGlobalParameterDataIntoMap(int nId, TGlobalParameter* pEintrag)
{
    // Null must be refused before the index access below, which would otherwise create an empty
    // entry that ChangeGlobalParameter then dereferences.
    LOGFKT("TDataBasis::InsertGlobalParameterDataIntoMap");
    if (pEintrag == nullptr)
        return;
    m_mapGlobalParameter[nId].reset(pEintrag);
}

void TDataBasis::InsertGlobalParameter(int nId)
{
    LOGFKT("TDataBasis::InsertGlobalParameter");
    auto pEintrag = std::make_unique<TGlobalParameter>();
    pEintrag->nId = nId;
    // Without this flag, SetGlobalParameterValue and ChangeParameter would treat the entry as
    // disabled.
    pEintrag->bFlag = true;
    InsertGlobalParameterDataIntoMap(nId, pEintrag.release());
}

// The pointer remains the property of the map; null means that the id is unknown.
TGlobalParameter* TDataBasis::GetGlobalParameter(int nId) const
{
    LOGFKT("TDataBasis::GetGlobalParameter");
    const auto it = m_mapGlobalParameter.find(nId);
    return it == m_mapGlobalParameter.end() ? nullptr : it->second.get();
}

void TDataBasis::WriteParameter(int& rFeld, int nWert, int nId) const
{
    LOGFKT("TDataBasis::WriteParameter");
    // The field keeps its old value unless the parameter is registered, enabled and set to
    // egpUebertragen. Callers can thus write all fields one after another without testing each
    // one. The overloads for bool and text follow the same rule.
    if (ChangeParameter(nId))
        rFeld = nWert;
}

void TDataBasis::WriteParameter(bool& rFeld, bool bWert, int nId) const
{
    LOGFKT("TDataBasis::WriteParameter");
    if (ChangeParameter(nId))
        rFeld = bWert;
}

void TDataBasis::WriteParameter(AnsiString& rFeld, const AnsiString& sWert, int nId) const
{
    LOGFKT("TDataBasis::WriteParameter");
    if (ChangeParameter(nId))
        rFeld = sWert;
}

// Returns the records whose parent is Ziel as a filtered table owned by the caller. An empty
// result is turned into null, so one null test covers both "no table" and "no children".
std::unique_ptr<TDatenManager<TDatenStruktur>> TDataBasis::KinderDesZiels(TDatenManager<TDatenStruktur>& Tabelle,
                                                                          const TDatenStruktur& Ziel)
{
    LOGFKT("TDataBasis::KinderDesZiels");
    std::unique_ptr<TDatenManager<TDatenStruktur>> pKinder(Tabelle.Filter<int>("Parent", Ziel.Handle));
    if (pKinder && pKinder->Count() == 0)
        pKinder.reset();
    return pKinder;
}

// --- Row builders -----------------------------------------------------------------------------------

int TDataBasis::ZielZeile(TDrawGridSE* pGrid, bool bAnhaengen) const
{
    LOGFKT("TDataBasis::ZielZeile");
    if (pGrid == nullptr)
        return -1;
    if (bAnhaengen)
        pGrid->SetRowCount(pGrid->RowCount() + 1);
    return pGrid->RowCount() - 1;
}

int TDataBasis::HelpIndex(int nHelpIndex, int nRowId) const
{
    LOGFKT("TDataBasis::HelpIndex");
    // A value below 1 means that no explicit help index was given. The row id is used instead,
    // moved by the class's offset, which is 0 by default: row id 12 gives 12.
    return nHelpIndex < 1 ? nRowId + GetQuickHelpIndexOffset() : nHelpIndex;
}

// Writes caption, value and, if needed, the marker for global parameters into one row. pGrid is
// not tested here; the builders have already excluded null through ZielZeile. Wert arrives by
// value, so the help index can be set on it without affecting the caller.
void TDataBasis::SetzeZeile(TDrawGridSE* pGrid, int nZeile, const AnsiString& sCaption, TCell Wert, int nHelpIndex)
{
    LOGFKT("TDataBasis::SetzeZeile");
    TCell Caption;
    Caption.eTyp = TCell::ctCaption;
    Caption.sText = sCaption;
    // All cells of a row share the row id of the value, and that id is also the key into the
    // global parameter map.
    Caption.nRowId = Wert.nRowId;
    Caption.nHelpIndex = HelpIndex(nHelpIndex, Wert.nRowId);
    Wert.nHelpIndex = Caption.nHelpIndex;
    pGrid->SetCell(0, nZeile, Caption);
    if (pGrid->ColCount() > 1)
        pGrid->SetCell(1, nZeile, Wert);
    const TGlobalParameter* pEintrag = GetGlobalParameter(Wert.nRowId);
    // The third column is filled only in global parameter mode, in a grid that has that column,
    // and for an enabled parameter. Otherwise that cell is not touched.
    if (m_bGlobalParameter && pGrid->ColCount() > 2 && pEintrag != nullptr && pEintrag->bFlag) {
        TCell Marke;
        Marke.eTyp = TCell::ctComboBox;
        Marke.nRowId = Wert.nRowId;
        Marke.nHelpIndex = Caption.nHelpIndex;
        // The entry values are the two that SetGlobalParameterValue accepts from a combo box, so
        // the selection can be passed straight back.
        Marke.lstComboWerte = {TComboWert(GetBasisText(btNein), egpBeibehalten, -1, -1, -1),
                               TComboWert(GetBasisText(btJa), egpUebertragen, -1, -1, -1)};
        Marke.SelectComboValue(pEintrag->eWert);
        pGrid->SetCell(2, nZeile, Marke);
    }
}

void TDataBasis::AddRowCaption(TDrawGridSE* pGrid, int nRowId, const AnsiString& sCaption, const AnsiString& sText,
                               TCell::TEnumGroupTitleState eState, bool bAnhaengen)
{
    // Title rows set their cells directly and not through SetzeZeile, so they get neither a
    // derived help index nor a marker for global parameters.
    LOGFKT("TDataBasis::AddRowCaption");
    const int nZeile = ZielZeile(pGrid, bAnhaengen);
    if (nZeile < 0)
        return;
    TCell Titel;
    Titel.eTyp = TCell::ctGroupTitle;
    Titel.sText = sCaption;
    Titel.nRowId = nRowId;
    Titel.eGroupTitleState = eState;
    pGrid->SetCell(0, nZeile, Titel);
    if (pGrid->ColCount() > 1) {
        TCell Text;
        Text.eTyp = TCell::ctText;
        Text.sText = "  " + sText;
        Text.nRowId = nRowId;
        Text.bReadOnly = true;
        pGrid->SetCell(1, nZeile, Text);
    }
}

void TDataBasis::AddRowComboBox(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId,
                                const std::list<TComboWert>& lstWerte, int nWert, int nHelpIndex, bool bAnhaengen)
{
    LOGFKT("TDataBasis::AddRowComboBox");
    const int nZeile = ZielZeile(pGrid, bAnhaengen);
    if (nZeile < 0)
        return;
    TCell Combo;
    Combo.eTyp = TCell::ctComboBox;
    Combo.nRowId = nRowId;
    // The cell gets its own copy of the entries, so the caller's list may be temporary, as it is
    // in AddRowZweiWerte.
    Combo.lstComboWerte.assign(lstWerte.begin(), lstWerte.end());
    Combo.SelectComboValue(nWert);
    SetzeZeile(pGrid, nZeile, sCaption, std::move(Combo), nHelpIndex);
}

void TDataBasis::AddRowZweiWerte(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, int nWert,
                                 int nHelpIndex, bool bAnhaengen, int nText0, int nText1)
{
    LOGFKT("TDataBasis::AddRowZweiWerte");
    // The entry values are 0 and 1, so nWert 0 selects the first text and 1 the second. The four
    // list variants below differ only in the pair of texts they pass.
    const std::list<TComboWert> lstWerte = {TComboWert(GetBasisText(nText0), 0, -1, -1, -1),
                                            TComboWert(GetBasisText(nText1), 1, -1, -1, -1)};
    AddRowComboBox(pGrid, sCaption, nRowId, lstWerte, nWert, nHelpIndex, bAnhaengen);
}

void TDataBasis::AddRowComboBoxYesList(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, int nWert,
                                       int nHelpIndex, bool bAnhaengen)
{
    LOGFKT("TDataBasis::AddRowComboBoxYesList");
    AddRowZweiWerte(pGrid, sCaption, nRowId, nWert, nHelpIndex, bAnhaengen, btNein, btJa);
}

void TDataBasis::AddRowComboBoxOnList(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, int nWert,
                                      int nHelpIndex, bool bAnhaengen)
{
    LOGFKT("TDataBasis::AddRowComboBoxOnList");
    AddRowZweiWerte(pGrid, sCaption, nRowId, nWert, nHelpIndex, bAnhaengen, btAus, btEin);
}

void TDataBasis::AddRowComboBoxEnableList(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, int nWert,
                                          int nHelpIndex, bool bAnhaengen)
{
    LOGFKT("TDataBasis::AddRowComboBoxEnableList");
    AddRowZweiWerte(pGrid, sCaption, nRowId, nWert, nHelpIndex, bAnhaengen, btGesperrt, btFreigegeben);
}

void TDataBasis::AddRowComboBoxTelegramList(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, int nWert,
                                            int nHelpIndex, bool bAnhaengen)
{
    LOGFKT("TDataBasis::AddRowComboBoxTelegramList");
    AddRowZweiWerte(pGrid, sCaption, nRowId, nWert, nHelpIndex, bAnhaengen, bt0Telegramm, bt1Telegramm);
}

void TDataBasis::AddRowEditFeld(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, const AnsiString& sText,
                                int nHelpIndex, bool bAnhaengen, int nMaxLength)
{
    LOGFKT("TDataBasis::AddRowEditFeld");
    const int nZeile = ZielZeile(pGrid, bAnhaengen);
    if (nZeile < 0)
        return;
    TCell Edit;
    Edit.eTyp = TCell::ctEdit;
    Edit.nRowId = nRowId;
    Edit.sText = sText;
    // A negative length is stored as 0.
    Edit.nMaxLength = nMaxLength < 0 ? 0 : nMaxLength;
    SetzeZeile(pGrid, nZeile, sCaption, std::move(Edit), nHelpIndex);
}

void TDataBasis::AddRowEllipse(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, const AnsiString& sText,
                               int nHelpIndex, bool bAnhaengen)
{
    LOGFKT("TDataBasis::AddRowEllipse");
    const int nZeile = ZielZeile(pGrid, bAnhaengen);
    if (nZeile < 0)
        return;
    TCell Ellipse;
    Ellipse.eTyp = TCell::ctEllipsis;
    Ellipse.nRowId = nRowId;
    Ellipse.sText = sText;
    SetzeZeile(pGrid, nZeile, sCaption, std::move(Ellipse), nHelpIndex);
}

void TDataBasis::AddRowTextFeld(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, const AnsiString& sText,
                                int nHelpIndex, bool bAnhaengen)
{
    LOGFKT("TDataBasis::AddRowTextFeld");
    const int nZeile = ZielZeile(pGrid, bAnhaengen);
    if (nZeile < 0)
        return;
    TCell Text;
    Text.eTyp = TCell::ctText;
    Text.nRowId = nRowId;
    Text.sText = sText;
    Text.bReadOnly = true;
    SetzeZeile(pGrid, nZeile, sCaption, std::move(Text), nHelpIndex);
}

void TDataBasis::AddRowSpinEdit(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, int nMaximum,
                                int nMinimum, int nSchritt, int nWert, int nHelpIndex, bool bAnhaengen)
{
    LOGFKT("TDataBasis::AddRowSpinEdit");
    const int nZeile = ZielZeile(pGrid, bAnhaengen);
    if (nZeile < 0)
        return;
    TCell Spin;
    Spin.eTyp = TCell::ctSpinEdit;
    Spin.nRowId = nRowId;
    Spin.nSpinMax = static_cast<std::int16_t>(nMaximum);
    Spin.nSpinMin = static_cast<std::int16_t>(nMinimum);
    Spin.nSpinWert = static_cast<std::int16_t>(nWert);
    Spin.nSpinStep = nSchritt;
    // The text is made from the value as stored in the 16-bit field, so that the display and the
    // number in the cell agree.
    Spin.sText = AnsiString(static_cast<int>(Spin.nSpinWert));
    SetzeZeile(pGrid, nZeile, sCaption, std::move(Spin), nHelpIndex);
}

void TDataBasis::AddRowSpinEditComma(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, double dMaximum,
                                     double dMinimum, int nSchritt, double dWert, int nNachkommastellen,
                                     int nHelpIndex, bool bAnhaengen)
{
    LOGFKT("TDataBasis::AddRowSpinEditComma");
    const int nZeile = ZielZeile(pGrid, bAnhaengen);
    if (nZeile < 0)
        return;
    TCell Spin;
    Spin.eTyp = TCell::ctSpinEditComma;
    Spin.nRowId = nRowId;
    Spin.dSpinMax = dMaximum;
    Spin.dSpinMin = dMinimum;
    Spin.dSpinWert = dWert;
    Spin.nSpinStep = nSchritt;
    Spin.nDecimals = nNachkommastellen < 0 ? 0 : nNachkommastellen;
    // Called after the decimals, limits and step are set, since SpinText works on this cell.
    Spin.sText = Spin.SpinText(dWert);
    SetzeZeile(pGrid, nZeile, sCaption, std::move(Spin), nHelpIndex);
}

} // namespace NobexBasic
