// TDeviceInstanz: construction, record store, registry of model objects, consistency check of the
// records, identity and file names.
#include "TDeviceInstanz.h"

#include "GeraeteAnzeige.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <tuple>
#include <utility>

#include "E_InstVerw.h"
#include "KavKonstanten.h"
#include "TCursorHourGlass.h"
#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "Paths.h"
#include "SysUtils.h"
#include "TDM.h"
#include "TDataBasis.h"
#include "TEibHandle.h"
#include "TEts2Cdi.h"
#include "TEtsDeviceParam.h"
#include "TEtsGruppenAdressen.h"
#include "TFormMain.h"
#include "TGrpAdrOrdner.h"
#include "TMemoryStream.h"
#include "TUlvoEtsDevice.h"
#include "TUlvoGrpAdrBasis.h"

namespace KavConfig {

using namespace NobexBasic;
using namespace KavKonstanten;

namespace {

// The record check's box: its heading, and one line of its report for each record it names.
AnsiString PruefTextKopf()
{
    return Ansi("Beim Pürfen der Datensaetze ist folgender Fehler aufgetreten:");
}
AnsiString BerichtsZeile(int nHandle, const AnsiString& sName)
{
    return "\nHandle: " + IntToStr(nHandle) + " / Name: " + sName;
}

} // namespace

// Builds the streams and file names of one device instance. pFormMain must not be null here: DM()
// and ProgrammOrdner() both go through it. The two reconstruction files and the autosave file
// share the device id as their base name.
TDeviceInstanz::TDeviceInstanz(TFormMain* pFormMain, const EtsBridge::DAL_DEVICE& Device, TFormVerw* pFormVerw)
    : m_pFormMain(pFormMain), m_pFormVerw(pFormVerw), m_Device(Device), m_lEtsDeviceId(Device.lDeviceId)
{
    LOGFKT("TDeviceInstanz::TDeviceInstanz");
    m_pBlob = std::make_unique<TMemoryStream>();
    m_pZeichensatz = std::make_unique<TMemoryStream>();
    m_pCompilerDaten = std::make_unique<TMemoryStream>();
    m_pCompiler = std::make_unique<TMemoryStream>();
    DM().SetBlobExtern(false);
    const AnsiString sId = IntToStr(static_cast<long>(m_lEtsDeviceId));
    const AnsiString sRecoBasis = ProgrammOrdner() + sProduktOrdner + "\\" + sOrdnerReconstruction + "\\" + sId + ".";
    m_sRecoFileVtr = sRecoBasis + sExtVtr;
    m_sRecoFileX19 = sRecoBasis + sExtX19;
    m_sAutoSaveOrdner = ProgrammOrdner() + sProduktOrdner + "\\" + sOrdnerAutoSave + "\\";
    m_sAutoSaveFile = m_sAutoSaveOrdner + sId + "." + sExtKvq;
    if (!DirectoryExists(m_sAutoSaveOrdner))
        ForceDirectories(m_sAutoSaveOrdner);
}

TDeviceInstanz::~TDeviceInstanz()
{
    LOGFKT("TDeviceInstanz::~TDeviceInstanz");
    if (m_pFormMain != nullptr)
        m_pFormMain->ObjekteGehen(*this, nullptr);
    m_pBlob.reset();
    m_pHandleManager.reset();
    m_pCompilerDaten.reset();
    m_pCompiler.reset();
    m_pZeichensatz.reset();
    DeleteRegistry();
    // The index and the list of records without handle hold iterators into these maps, so all
    // three are emptied together and no entry is followed in between.
    m_mapSysteme.clear();
    m_mapIndex.clear();
    m_lstOhneHandle.clear();
    m_pEtsGruppenAdressen.reset();
    m_mapMainGrp.clear();
    m_mapMidSubGrp.clear();
    m_pGrpAdrOrdner.reset();
    m_pEtsDeviceParam.reset();
}

// Objects leave the registry before they are destroyed: a destructor may still ask the host.
void TDeviceInstanz::DeleteRegistry()
{
    LOGFKT("TDeviceInstanz::DeleteRegistry");
    if (m_pFormMain != nullptr && !m_mapObjekte.empty())
        m_pFormMain->ObjekteGehen(*this, nullptr);
    while (!m_mapObjekte.empty())
    {
        // The first entry is fetched anew in each round, so no iterator is held across a
        // destructor. The object is already out of the registry when it is destroyed, and
        // FindHandle no longer returns it.
        auto it = m_mapObjekte.begin();
        std::unique_ptr<TDataBasis> pObjekt = std::move(it->second);
        m_mapObjekte.erase(it);
        pObjekt.reset();
    }
    m_pDevice = nullptr;
    m_pGrpAdrOrdnerIntern = nullptr;
}

bool TDeviceInstanz::GetImage(const AnsiString&, TMemoryStream*&)
{
    LOGFKT("TDeviceInstanz::GetImage");
    return false;
}
bool TDeviceInstanz::DeviceCommand(int, int)
{
    LOGFKT("TDeviceInstanz::DeviceCommand");
    return false;
}
bool TDeviceInstanz::ConvertDataVersion(TMemoryStream*, const AnsiString&)
{
    LOGFKT("TDeviceInstanz::ConvertDataVersion");
    return false;
}
int TDeviceInstanz::CreateDsRegisterVariablenAndTimerAfterReco()
{
    LOGFKT("TDeviceInstanz::CreateDsRegisterVariablenAndTimerAfterReco");
    return 0;
}
int TDeviceInstanz::OptimizeMemory()
{
    LOGFKT("TDeviceInstanz::OptimizeMemory");
    return 0;
}

TDM& TDeviceInstanz::DM() const
{
    LOGFKT("TDeviceInstanz::DM");
    return m_pFormMain->GetDM();
}
EtsBridge::TEts2Cdi* TDeviceInstanz::Link() const
{
    LOGFKT("TDeviceInstanz::Link");
    return m_pFormMain->GetEts2Cdi();
}
HWND TDeviceInstanz::MainHandle() const
{
    LOGFKT("TDeviceInstanz::MainHandle");
    return m_pFormMain->GetHandle();
}

AnsiString TDeviceInstanz::ProgrammOrdner() const
{
    LOGFKT("TDeviceInstanz::ProgrammOrdner");
    return ExtractFilePath(DM().GetExeFileName());
}

// --- Record store ------------------------------------------------------------------------------------

void TDeviceInstanz::Einfuegen(int nSystem, MMDaten&, MMDaten::iterator it)
{
    LOGFKT("TDeviceInstanz::Einfuegen");
    const int nHandle = it->second.Handle;
    // The record already lies in its map; this makes it findable by handle. The running number
    // m_nFolge lets Suche tell which of two records with the same handle and parent key came
    // first.
    m_mapIndex.Einfuegen(nHandle, TOrt{nSystem, it, ++m_nFolge});
    // A record without handle is indexed under 0 and also noted here, with the same running
    // number, so that IndexNachtragen can move it later without losing its place in the order.
    if (nHandle == 0)
        m_lstOhneHandle.push_back(TOrt{nSystem, it, m_nFolge});
    if (m_pHandleManager && nHandle > 0)
        m_pHandleManager->SetUsed(nHandle);
}

// Records handed out with handle 0 get their handle from their owner afterwards: index them under it.
void TDeviceInstanz::IndexNachtragen()
{
    LOGFKT("TDeviceInstanz::IndexNachtragen");
    if (m_lstOhneHandle.empty())
        return;
    std::vector<TOrt> lstBleibt;
    for (const TOrt& Ort : m_lstOhneHandle)
    {
        const int nHandle = Ort.it->second.Handle;
        if (nHandle == 0)
        {
            lstBleibt.push_back(Ort);
            continue;
        }
        // The entry under 0 is found by its iterator and taken out, then entered under the handle
        // the record has received since. The same TOrt is used, so its running number stays.
        m_mapIndex.Durchlaufen(0, [&](const TOrt& o) { return o.it == Ort.it; });
        m_mapIndex.Einfuegen(nHandle, Ort);
    }
    m_lstOhneHandle = std::move(lstBleibt);
}

// Finds the store entry for a system, parent key and handle, or nullptr. Late handles are indexed
// first, or a record that got its handle after creation would be missed. A negative nParent
// matches every parent. The pointer leads into the index, so callers use it before they change the
// index.
TDeviceInstanz::TOrt* TDeviceInstanz::Suche(int nSystem, int nParent, int nHandle)
{
    LOGFKT("TDeviceInstanz::Suche");
    IndexNachtragen();
    // The first match in the store's order: the lowest parent key, then the earliest insertion.
    TOrt* pBester = nullptr;
    m_mapIndex.Durchlaufen(nHandle, [&](TOrt& Ort) {
        if (Ort.nSystem == nSystem && (nParent < 0 || Ort.it->first == nParent) &&
            (pBester == nullptr || Ort.it->first < pBester->it->first ||
             (Ort.it->first == pBester->it->first && Ort.nFolge < pBester->nFolge)))
            pBester = &Ort;
        return false;
    });
    return pBester;
}

// Takes one record out of index, list and map, in that order: the entries hold iterators to the
// node and must not outlive it. The index entry is looked up under the record's current handle, so
// DeleteDatensatz brings late handles into the index beforehand.
void TDeviceInstanz::Entfernen(int nSystem, MMDaten& Map, MMDaten::iterator it)
{
    LOGFKT("TDeviceInstanz::Entfernen");
    const int nHandle = it->second.Handle;
    m_mapIndex.Durchlaufen(nHandle, [&](const TOrt& o) { return o.nSystem == nSystem && o.it == it; });
    m_lstOhneHandle.erase(std::remove_if(m_lstOhneHandle.begin(), m_lstOhneHandle.end(),
                                         [&](const TOrt& o) { return o.it == it; }),
                          m_lstOhneHandle.end());
    Map.erase(it);
    // The handle becomes free when neither a registered object nor another record carries it; an
    // object that still lives keeps its number.
    if (m_pHandleManager && nHandle > 0 && !HandleGehalten(nHandle))
        m_pHandleManager->FreeHandle(nHandle);
}

bool TDeviceInstanz::HandleGehalten(int nHandle) const
{
    LOGFKT("TDeviceInstanz::HandleGehalten");
    return m_mapObjekte.count(nHandle) != 0 || m_mapIndex.Enthaelt(nHandle);
}

int TDeviceInstanz::GetAnzahlDatensaetze() const
{
    LOGFKT("TDeviceInstanz::GetAnzahlDatensaetze");
    std::size_t n = 0;
    for (const auto& [nSystem, pMap] : m_mapSysteme)
        n += pMap->size();
    return static_cast<int>(n);
}

TDatenStruktur* TDeviceInstanz::GetDatenSatz(const TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanz::GetDatenSatz");
    return GetDatenSatz(pObjekt->GetSystemHandle(), pObjekt->GetParentHandle(), pObjekt->GetHandle());
}

// Returns the record, creating it when the store has none, so a mere question changes the store;
// FindDatenSatz asks without creating. With handle 0 it returns a record of that parent still
// waiting for its handle before it makes a new one.
TDatenStruktur* TDeviceInstanz::GetDatenSatz(int nSystem, int nParent, int nHandle)
{
    LOGFKT("TDeviceInstanz::GetDatenSatz");
    auto itSystem = m_mapSysteme.find(nSystem);
    if (itSystem == m_mapSysteme.end())
        itSystem = m_mapSysteme.emplace(nSystem, std::make_unique<MMDaten>()).first;
    if (TOrt* pOrt = Suche(nSystem, nParent, nHandle))
        return &pOrt->it->second;
    TDatenStruktur Neu;
    Neu.System = nSystem;
    Neu.Parent = nParent;
    Neu.Handle = nHandle;
    MMDaten& Map = *itSystem->second;
    const auto it = Map.emplace(nParent, Neu);
    Einfuegen(nSystem, Map, it);
    return &it->second;
}

TDatenStruktur* TDeviceInstanz::FindDatenSatz(int nSystem, int nParent, int nHandle)
{
    LOGFKT("TDeviceInstanz::FindDatenSatz");
    if (m_mapSysteme.count(nSystem) == 0)
        return nullptr;
    TOrt* pOrt = Suche(nSystem, nParent, nHandle);
    return pOrt ? &pOrt->it->second : nullptr;
}

bool TDeviceInstanz::GetDataPointer(int nHandle, TDataBasis*& pObjekt) const
{
    LOGFKT("TDeviceInstanz::GetDataPointer");
    pObjekt = FindHandle(nHandle);
    return pObjekt != nullptr;
}

TDataBasis* TDeviceInstanz::FindHandle(int nHandle) const
{
    LOGFKT("TDeviceInstanz::FindHandle");
    const auto it = m_mapObjekte.find(nHandle);
    return it == m_mapObjekte.end() ? nullptr : it->second.get();
}

// The children are the records filed under the parent's handle as key, within the parent's own
// system. No children gives an empty range, an unknown system an exception.
TDeviceInstanz::TIteratorPair TDeviceInstanz::GetChildIteratorPair(const TDataBasis* pParent, TIteratorPair& Paar)
{
    LOGFKT("TDeviceInstanz::GetChildIteratorPair");
    if (pParent == nullptr)
        throw E_InstVerw(5, __FILE__, __LINE__, m_sErrorLogKey, "GetGeschwisterIteratorPair: No Data Pointer");
    const auto it = m_mapSysteme.find(pParent->GetSystemHandle());
    if (it == m_mapSysteme.end())
        throw E_InstVerw(4, __FILE__, __LINE__, m_sErrorLogKey,
                         "GetGeschwisterIteratorPair: unknown systemhandle: " + IntToStr(pParent->GetSystemHandle()));
    Paar = it->second->equal_range(pParent->GetHandle());
    return Paar;
}

// Appends the child objects of one type to the list without emptying it first. Child records with
// no registered object are passed over.
bool TDeviceInstanz::GetAllPointerFromDatentyp(short nTyp, std::list<TDataBasis*>& lstObjekte, const TDataBasis* pParent)
{
    LOGFKT("TDeviceInstanz::GetAllPointerFromDatentyp");
    TIteratorPair Paar;
    GetChildIteratorPair(pParent, Paar);
    for (auto it = Paar.first; it != Paar.second; ++it)
        if (TDataBasis* p = FindHandle(it->second.Handle); p != nullptr && p->GetTyp() == nTyp)
            lstObjekte.push_back(p);
    return true;
}

// Puts an object into the registry, which owns it from then on when the result is true. False
// means that another object holds the handle already, and the refused one stays with the caller.
bool TDeviceInstanz::SetPointer2List(TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanz::SetPointer2List");
    if (pObjekt == nullptr)
        throw E_InstVerw(6, __FILE__, __LINE__, m_sErrorLogKey, "Pointer2List: invalid Pointer: ");
    // try_emplace makes an empty slot just for a free handle, so a taken one keeps its object.
    // Registering the same object twice ends in true without a second owner.
    const auto [it, bNeu] = m_mapObjekte.try_emplace(pObjekt->GetHandle());
    if (bNeu)
    {
        it->second.reset(pObjekt);
        return true;
    }
    TDataBasis* pRegistriert = it->second.get();
    if (pRegistriert == pObjekt)
        return true;
    MessageBox(MainHandle(),
               PruefTextKopf() + "\n\n" + Ansi("Für folgende Datensätze ist der Handle schon vergeben:\n") +
                   BerichtsZeile(pObjekt->GetHandle(), pObjekt->GetName(false)),
               AnsiString("Fehler"), MB_OK | MB_ICONWARNING);
    // The refused object may have written its record already: as a record of its own, which goes, or
    // over the registered object's (the same system and parent). Then every side record below the
    // handle goes - chained from the record or left behind when one of the two writes reset the chain -
    // and the record is emptied, so that the registered object writes it whole as into a new one.
    if (pObjekt->GetSystemHandle() != pRegistriert->GetSystemHandle() ||
        pObjekt->GetParentHandle() != pRegistriert->GetParentHandle())
        DeleteDatenSatzAndNext(pObjekt);
    else
    {
        TIteratorPair Paar;
        GetChildIteratorPair(pRegistriert, Paar);
        // The handles are collected first, because a deletion erases a node that the range is
        // walking over.
        std::vector<int> lstSeiten;
        for (auto itKind = Paar.first; itKind != Paar.second; ++itKind)
            if (itKind->second.Typ == 2)
                lstSeiten.push_back(itKind->second.Handle);
        for (int nSeite : lstSeiten)
            DeleteDatensatz(*GetDatenSatz(pRegistriert->GetSystemHandle(), pRegistriert->GetHandle(), nSeite));
        TDatenStruktur& rDatensatz = *GetDatenSatz(pRegistriert);
        TDatenStruktur Leer;
        Leer.Handle = rDatensatz.Handle;
        Leer.Parent = rDatensatz.Parent;
        Leer.System = rDatensatz.System;
        rDatensatz = Leer;
    }
    pRegistriert->Write(*GetDatenSatz(pRegistriert));
    return false;
}

// Takes over a new object for good: it ends in the registry or is destroyed here. The caller must
// not use the pointer after a false.
bool TDeviceInstanz::UebernimmObjekt(TDataBasis* pNeu)
{
    LOGFKT("TDeviceInstanz::UebernimmObjekt");
    std::unique_ptr<TDataBasis> pBesitz(pNeu);
    if (!SetPointer2List(pNeu))
    {
        // A node the caller made for it goes with it.
        if (m_pFormVerw != nullptr)
            m_pFormVerw->DeleteNode(nullptr, pNeu);
        // The object dies on leaving, after its node was taken away with the pointer still valid.
        return false;
    }
    pBesitz.release();
    return true;
}

// Takes an object out of the registry and destroys it; its records stay in the store and are
// removed separately, as CheckDatensaetze does.
bool TDeviceInstanz::DeletePointerFromList(TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanz::DeletePointerFromList");
    if (pObjekt == nullptr)
        return false;
    const int nHandle = pObjekt->GetHandle();
    auto it = m_mapObjekte.find(nHandle);
    // Only the registered object itself: another object of the same handle stays with its caller
    // and the registered one stays registered.
    if (it == m_mapObjekte.end() || it->second.get() != pObjekt)
        return false;
    // The object is unregistered but still alive while the host is told, and the raw pointers to
    // it are cleared before it is destroyed.
    std::unique_ptr<TDataBasis> pWeg = std::move(it->second);
    m_mapObjekte.erase(it);
    if (m_pFormMain != nullptr)
        m_pFormMain->ObjekteGehen(*this, pWeg.get());
    if (pWeg.get() == m_pDevice)
        m_pDevice = nullptr;
    if (static_cast<void*>(pWeg.get()) == static_cast<void*>(m_pGrpAdrOrdnerIntern))
        m_pGrpAdrOrdnerIntern = nullptr;
    pWeg.reset();
    // Records with this handle keep it in use; Entfernen frees it when the last of them goes.
    if (m_pHandleManager && !HandleGehalten(nHandle))
        m_pHandleManager->FreeHandle(nHandle);
    return true;
}

void TDeviceInstanz::DeleteDatenSatzAndNext(const TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanz::DeleteDatenSatzAndNext");
    if (pObjekt != nullptr)
        DeleteDatenSatzAndNext(pObjekt->GetSystemHandle(), pObjekt->GetParentHandle(), pObjekt->GetHandle());
}

void TDeviceInstanz::DeleteDatenSatzAndNext(int nSystem, int nParent, int nHandle)
{
    LOGFKT("TDeviceInstanz::DeleteDatenSatzAndNext");
    // GetDatenSatz does not return null; a missing record is created here and removed again below.
    TDatenStruktur* p = GetDatenSatz(nSystem, nParent, nHandle);
    if (p->Next != 0)
        DeleteNextDatenSatz(nSystem, p->Handle, p->Next);
    DeleteDatensatz(*GetDatenSatz(nSystem, nParent, nHandle));
}

// Deletes the chain of records linked by Next, all under the same parent. A chain 5, 6, 5 is noted
// as 5 and 6 and ends at the repeat; then 6 goes before 5.
void TDeviceInstanz::DeleteNextDatenSatz(int nSystem, int nParent, int nHandle)
{
    LOGFKT("TDeviceInstanz::DeleteNextDatenSatz");
    // The chain is followed iteratively and at most once round: a chain that names a record twice
    // (or itself) ends there instead of recursing for ever.
    std::vector<int> lstKette;
    for (int h = nHandle; h != 0 && std::find(lstKette.begin(), lstKette.end(), h) == lstKette.end();)
    {
        lstKette.push_back(h);
        h = GetDatenSatz(nSystem, nParent, h)->Next;
    }
    for (auto it = lstKette.rbegin(); it != lstKette.rend(); ++it)
        DeleteDatensatz(*GetDatenSatz(nSystem, nParent, *it));
}

// Deletes the record passed in or, when that is a copy, the one in the store that matches its
// system, parent and handle. An unknown system throws, a record that is not found is ignored.
void TDeviceInstanz::DeleteDatensatz(const TDatenStruktur& Datensatz)
{
    LOGFKT("TDeviceInstanz::DeleteDatensatz");
    const int nSystem = Datensatz.System;
    const int nParent = Datensatz.Parent;
    const int nHandle = Datensatz.Handle;
    const auto itSystem = m_mapSysteme.find(nSystem);
    if (itSystem == m_mapSysteme.end())
        throw E_InstVerw(4, __FILE__, __LINE__, m_sErrorLogKey, "DeleteIterator: unknown systemhandle: " + IntToStr(nSystem));
    MMDaten& Map = *itSystem->second;
    if (Map.empty())
        return;
    // The record itself when it is one of the store's (its Parent field may differ from the key it
    // was filed under); else the first of its handle under its parent.
    IndexNachtragen();
    // A copy of the entry, not a pointer to it, because Entfernen changes the index the entry lies
    // in.
    std::optional<TOrt> Eigener;
    m_mapIndex.Durchlaufen(nHandle, [&](const TOrt& Ort) {
        if (!Eigener && &Ort.it->second == &Datensatz)
            Eigener = Ort;
        return false;
    });
    if (Eigener)
    {
        Entfernen(Eigener->nSystem, *m_mapSysteme.at(Eigener->nSystem), Eigener->it);
        return;
    }
    if (TOrt* pOrt = Suche(nSystem, nParent, nHandle))
        Entfernen(nSystem, Map, pOrt->it);
}

// Lets the registered objects write their records and returns true when at least one did.
// GetDatenSatz creates what is missing, so the store can be rebuilt from the objects alone.
bool TDeviceInstanz::WriteAll()
{
    LOGFKT("TDeviceInstanz::WriteAll");
    bool bGeschrieben = false;
    // A Write may register nothing, but may send requests: walk a copy of the handles.
    std::vector<int> lstHandles;
    for (const auto& [nHandle, pObjekt] : m_mapObjekte)
        lstHandles.push_back(nHandle);
    for (int nHandle : lstHandles)
        if (TDataBasis* p = FindHandle(nHandle))
        {
            p->Write(*GetDatenSatz(p));
            bGeschrieben = true;
        }
    return bGeschrieben;
}

// Empties the store while the objects stay registered. The records go one by one through Entfernen
// so that handles without an object are given back; those of living objects remain in use.
void TDeviceInstanz::DeleteAll()
{
    LOGFKT("TDeviceInstanz::DeleteAll");
    for (auto& [nSystem, pMap] : m_mapSysteme)
        while (!pMap->empty())
            Entfernen(nSystem, *pMap, pMap->begin());
    m_mapSysteme.clear();
    m_mapIndex.clear();
    m_lstOhneHandle.clear();
}

bool TDeviceInstanz::CleanUpBlob(bool bAusfuehren)
{
    LOGFKT("TDeviceInstanz::CleanUpBlob");
    return bAusfuehren && CleanUpBlobDataDB();
}

bool TDeviceInstanz::CleanUpBlobDataDB()
{
    LOGFKT("TDeviceInstanz::CleanUpBlobDataDB");
    // The order matters: the store is emptied first and then written anew from the objects, so
    // records that no object writes do not come back.
    DeleteAll();
    return WriteAll();
}

// Prepares for a load: objects go, record nodes are set aside for reuse, index and load marks
// start empty. Unlike DeleteAll it gives no handle back to the handle manager. nErwartet is the
// number of entries the index makes room for.
void TDeviceInstanz::ClearDataMaps(std::size_t nErwartet)
{
    LOGFKT("TDeviceInstanz::ClearDataMaps");
    m_lstLadeTyp.clear();
    m_aGeladen.assign(0x10000, false);
    m_setGeladenSonst.clear();
    DeleteRegistry();
    // The records of the store go aside as they are (no node freed): the next load takes its nodes
    // from them. What a load before left there is freed now.
    m_lstKnotenVorrat.clear();
    for (auto& [nSystem, pMap] : m_mapSysteme)
        if (!pMap->empty())
            m_lstKnotenVorrat.push_back(std::move(pMap));
    m_mapSysteme.clear();
    m_mapIndex.clear();
    m_lstOhneHandle.clear();
    m_mapIndex.reserve(nErwartet);
}

// Supplies an empty node for one record, from the stock of the last load while it lasts. Key 0 is
// a placeholder; FillDataMaps sets the parent as key before the node goes into a map.
TDeviceInstanz::MMDaten::node_type TDeviceInstanz::NeuerKnoten()
{
    LOGFKT("TDeviceInstanz::NeuerKnoten");
    while (!m_lstKnotenVorrat.empty())
    {
        MMDaten& Vorrat = *m_lstKnotenVorrat.back();
        if (Vorrat.empty())
        {
            m_lstKnotenVorrat.pop_back();
            continue;
        }
        // extract takes the node out without freeing it, so its memory serves again. Key and
        // record are reset because they still hold the old contents.
        MMDaten::node_type Knoten = Vorrat.extract(Vorrat.begin());
        Knoten.key() = 0;
        Knoten.mapped().Leeren();
        return Knoten;
    }
    // A node cannot be made by itself, so it is made in a temporary map and taken out; it outlives
    // the map.
    MMDaten Neu;
    return Neu.extract(Neu.emplace(std::piecewise_construct, std::forward_as_tuple(0), std::forward_as_tuple()));
}

void TDeviceInstanz::LadeDatenVerwerfen()
{
    LOGFKT("TDeviceInstanz::LadeDatenVerwerfen");
    m_lstLadeTyp.clear();
    m_lstLadeTyp.shrink_to_fit();
    // The bit table (8 KiB) keeps its room for the next load.
    m_aGeladen.clear();
    m_setGeladenSonst.clear();
}

// Tells whether this handle comes up for the first time in the load, and marks it in the same
// step; a second call with the same handle gives false.
bool TDeviceInstanz::ErsterGeladener(int nHandle)
{
    LOGFKT("TDeviceInstanz::ErsterGeladener");
    if (nHandle >= 0 && nHandle <= 0xFFFF)
    {
        // LadeDatenVerwerfen leaves the table empty, so it is set up again on first use.
        if (m_aGeladen.empty())
            m_aGeladen.assign(0x10000, false);
        if (m_aGeladen[static_cast<std::size_t>(nHandle)])
            return false;
        m_aGeladen[static_cast<std::size_t>(nHandle)] = true;
        return true;
    }
    return m_setGeladenSonst.insert(nHandle).second;
}

// Adds a single record through the same path as a full load, so it too is dropped when its handle
// was loaded before. The collected handles are not passed on, and the record counts as one that
// gets an object.
void TDeviceInstanz::FillDataMaps(const TDatenStruktur& Datensatz)
{
    LOGFKT("TDeviceInstanz::FillDataMaps");
    MMDaten Vorrat;
    std::vector<MMDaten::node_type> lstKnoten;
    lstKnoten.push_back(Vorrat.extract(Vorrat.emplace(0, Datensatz)));
    std::vector<int> lstHandles;
    FillDataMaps(lstKnoten, lstHandles, [](const TDatenStruktur&) { return true; });
}

namespace {

// Sorts the positions stably by their keys (lstSchluessel[position]): a radix sort by bytes, the
// lowest first, passing over a byte in which every key agrees. The counts of all four bytes come
// from one pass (they do not depend on the order).
void NachSchluesselSortieren(std::vector<std::uint32_t>& lstPos, const std::vector<std::uint32_t>& lstSchluessel)
{
    std::array<std::array<std::uint32_t, 256>, 4> aAnzahl{};
    for (const std::uint32_t nPos : lstPos)
    {
        const std::uint32_t nSchluessel = lstSchluessel[nPos];
        for (int nByte = 0; nByte < 4; ++nByte)
            ++aAnzahl[nByte][(nSchluessel >> (8 * nByte)) & 0xFF];
    }
    std::vector<std::uint32_t> lstHilf;
    for (int nByte = 0; nByte < 4; ++nByte)
    {
        // One bucket that holds all positions means the byte sorts nothing. An empty list is
        // skipped the same way, as every count is 0.
        std::array<std::uint32_t, 256>& aAnfang = aAnzahl[nByte];
        if (std::find(aAnfang.begin(), aAnfang.end(), lstPos.size()) != aAnfang.end())
            continue;
        // Turns counts into start positions: counts 2, 0, 3 become 0, 2, 2. exchange stores the
        // sum so far and returns the old count to be added.
        std::uint32_t nSumme = 0;
        for (std::uint32_t& n : aAnfang)
            nSumme += std::exchange(n, nSumme);
        lstHilf.resize(lstPos.size());
        // Going forward and raising the start after each entry keeps equal keys in their former
        // order; the sorts by parent and system depend on that.
        for (const std::uint32_t nPos : lstPos)
            lstHilf[aAnfang[(lstSchluessel[nPos] >> (8 * nByte)) & 0xFF]++] = nPos;
        lstPos.swap(lstHilf);
    }
}

// A signed number as a key in the order of the numbers.
std::uint32_t Schluessel(int n) { return static_cast<std::uint32_t>(n) ^ 0x80000000u; }
// The number of such a key.
int ZahlVon(std::uint32_t nSchluessel) { return static_cast<int>(nSchluessel ^ 0x80000000u); }

} // namespace

// Files a batch of loaded nodes in the store. It sorts positions, not nodes: by type to choose
// which record of a handle stays, then by parent and system to insert in map order. lstHandles
// receives the handles of all records, dropped ones too, in type order; lstKnoten is empty
// afterwards.
void TDeviceInstanz::FillDataMaps(std::vector<MMDaten::node_type>& lstKnoten, std::vector<int>& lstHandles,
                                  bool (*pfFuerObjekte)(const TDatenStruktur&))
{
    LOGFKT("TDeviceInstanz::FillDataMaps");
    const std::size_t n = lstKnoten.size();
    // What the steps below need of each record, read in one pass over the nodes: the records are
    // large and lie apart, a pass in another order would fetch each anew.
    std::vector<std::uint32_t> lstTyp(n), lstParent(n), lstSystem(n), lstPos(n);
    std::vector<int> lstHandle(n);
    std::vector<bool> lstFuerObjekt(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const TDatenStruktur& d = lstKnoten[i].mapped();
        lstTyp[i] = Schluessel(d.Typ);
        lstParent[i] = Schluessel(d.Parent);
        lstSystem[i] = Schluessel(d.System);
        lstHandle[i] = d.Handle;
        lstFuerObjekt[i] = pfFuerObjekte(d);
        lstPos[i] = static_cast<std::uint32_t>(i);
    }
    // In the order of the types: the first of each handle stays, the others are dropped.
    NachSchluesselSortieren(lstPos, lstTyp);
    lstHandles.reserve(lstHandles.size() + n);
    std::size_t nBleiben = 0;
    std::size_t nFuerObjekte = 0;
    for (const std::uint32_t nPos : lstPos)
    {
        lstHandles.push_back(lstHandle[nPos]);
        if (!ErsterGeladener(lstHandle[nPos]))
        {
            // An empty node handle in its place frees the dropped record at once.
            lstKnoten[nPos] = MMDaten::node_type();
            continue;
        }
        nFuerObjekte += lstFuerObjekt[nPos] ? 1 : 0;
        // The kept positions are moved to the front of the same list; nBleiben does not pass the
        // place being read, so nothing unread is overwritten.
        lstPos[nBleiben++] = nPos;
    }
    lstPos.resize(nBleiben);
    // Room for the copies of exactly the records that get an object.
    m_lstLadeTyp.reserve(m_lstLadeTyp.size() + nFuerObjekte);
    // Copied while lstPos is still in type order and before the nodes move into the maps, so
    // m_lstLadeTyp gets this batch sorted by type.
    for (const std::uint32_t nPos : lstPos)
        if (lstFuerObjekt[nPos])
            m_lstLadeTyp.push_back(lstKnoten[nPos].mapped());
    // Each behind the records of the same parent, as an insertion without a position puts it. Sorted
    // by system and parent (stable), every record goes to the end of its system's map.
    NachSchluesselSortieren(lstPos, lstParent);
    // The lesser key was sorted first. (System, parent) pairs (1,5), (0,7), (1,3) became (1,3),
    // (1,5), (0,7) by parent and now become (0,7), (1,3), (1,5) by system.
    NachSchluesselSortieren(lstPos, lstSystem);
    MMDaten* pMap = nullptr;
    int nSystem = 0;
    for (const std::uint32_t nPos : lstPos)
    {
        MMDaten::node_type& Knoten = lstKnoten[nPos];
        const int nSystemHier = ZahlVon(lstSystem[nPos]);
        // 0 can be a real system number, so the null pointer marks the first round.
        if (pMap == nullptr || nSystemHier != nSystem)
        {
            nSystem = nSystemHier;
            auto itSystem = m_mapSysteme.find(nSystem);
            if (itSystem == m_mapSysteme.end())
                itSystem = m_mapSysteme.emplace(nSystem, std::make_unique<MMDaten>()).first;
            pMap = itSystem->second.get();
        }
        Knoten.key() = ZahlVon(lstParent[nPos]);
        // end() is a hint: the node goes as near to it as its key allows, thus behind records with
        // the same parent from earlier loads, and at constant cost when it belongs at the end.
        Einfuegen(nSystem, *pMap, pMap->insert(pMap->end(), std::move(Knoten)));
    }
    lstKnoten.clear();
}

// Orphans are the records whose parent is neither 0 nor the handle of a record in the table,
// whatever system that record belongs to. The result holds copies, since the table ends with this
// method.
std::vector<NobexBasic::TDatenStruktur> TDeviceInstanz::Waisen()
{
    LOGFKT("TDeviceInstanz::Waisen");
    TMemoryStream Leer;
    TDatenManager<TDatenStruktur> Tabelle(&Leer);
    CopyStrukturDatenToDB(&Tabelle, nullptr);
    std::unordered_set<int> setHandles;
    for (const auto& [nKey, d] : Tabelle.GetDaten())
        setHandles.insert(d.Handle);
    std::vector<TDatenStruktur> lstWaisen;
    for (TDatenStruktur* p = Tabelle.GetFirst(); p != nullptr; p = Tabelle.GetNext())
        if (p->Parent != 0 && setHandles.count(p->Parent) == 0)
            lstWaisen.push_back(*p);
    return lstWaisen;
}

// True means that no orphan was found, in which case sBericht is left as it was. False comes back
// both after a refusal, with the report in sBericht, and after the deletion, with the closing text
// in it.
bool TDeviceInstanz::CheckDatensaetze(AnsiString& sBericht, bool bFragen)
{
    LOGFKT("TDeviceInstanz::CheckDatensaetze");
    TCursorHourGlass Sanduhr;
    const std::vector<TDatenStruktur> lstWaisen = Waisen();
    if (lstWaisen.empty())
        return true;
    sBericht = AnsiString();
    for (const TDatenStruktur& d : lstWaisen)
        sBericht += BerichtsZeile(d.Handle, d.Name);
    if (bFragen)
    {
        sBericht = AnsiString("F\xFC" "r folgende Datens\xE4" "tze k\xF6" "nnen keine Parent-Datens\xE4" "tze gefunden werden:\n") +
                   sBericht;
        const int nAntwort = MessageBox(MainHandle(),
                                        PruefTextKopf() + "\n\n" + sBericht + "\n\nSollen die Datens\xE4" "tze gel\xF6" "scht werden?",
                                        AnsiString("Fehler"), MB_YESNO | MB_ICONWARNING);
        if (nAntwort != IDYES)
            return false;
    }
    // Every orphan goes, with its model object when it has one: "corrected" must hold.
    for (const TDatenStruktur& d : lstWaisen)
    {
        // An object with the same handle in another system belongs to a different record and
        // stays.
        if (TDataBasis* p = FindHandle(d.Handle); p != nullptr && p->GetSystemHandle() == d.System)
            DeletePointerFromList(p);
        // Deletes the chained records too. An orphan that went earlier as part of another's chain
        // is created and removed again by this call, which leaves no trace in the store.
        DeleteDatenSatzAndNext(d.System, d.Parent, d.Handle);
    }
    sBericht = "Die Daten wurden korrigiert";
    return false;
}

// --- Identity and file names ------------------------------------------------------------------------

long TDeviceInstanz::DeviceNummer() const
{
    LOGFKT("TDeviceInstanz::DeviceNummer");
    // The cast also gives null when there is no device object or it is of another class;
    // m_lEtsDeviceId serves then.
    if (const auto* pSystem = dynamic_cast<const NobexUlvoEts::TUlvoEtsDevice*>(m_pDevice))
        return pSystem->GetDeviceNr();
    return m_lEtsDeviceId;
}

// Finds a file name not yet taken in sOrdner, which must end with a backslash because the name is
// joined to it directly. For device 17 and ending "abc" the name ends in 17.abc, then 17_1.abc,
// then 17_2.abc. No file is created, so the name stays open until one is written.
AnsiString TDeviceInstanz::NeuerDateiName(const AnsiString& sOrdner, const AnsiString& sEndung) const
{
    LOGFKT("TDeviceInstanz::NeuerDateiName");
    const AnsiString sBasis = AnsiString(sProduktOrdner) + IntToStr(DeviceNummer());
    AnsiString sName = sBasis + "." + sEndung;
    for (int n = 1; FileExists(sOrdner + sName); ++n)
        sName = sBasis + "_" + IntToStr(n) + "." + sEndung;
    return sName;
}

AnsiString TDeviceInstanz::GetCompilerFileName(bool bNurName)
{
    LOGFKT("TDeviceInstanz::GetCompilerFileName");
    const AnsiString sOrdner = DM().GetCompilerFolder();
    // The name is chosen once and kept, so later calls give the same one even after the file
    // exists.
    if (m_sCompilerFileName.IsEmpty())
        m_sCompilerFileName = NeuerDateiName(sOrdner, sExtCmp);
    return bNurName ? m_sCompilerFileName : sOrdner + m_sCompilerFileName;
}

AnsiString TDeviceInstanz::GetBlobFileName(bool bNurName)
{
    LOGFKT("TDeviceInstanz::GetBlobFileName");
    const AnsiString sOrdner = DM().GetBlobFolder();
    if (!DirectoryExists(sOrdner))
        ForceDirectories(sOrdner);
    if (m_sBlobFileName.IsEmpty())
        m_sBlobFileName = NeuerDateiName(sOrdner, DM().GetBlobExtension());
    return bNurName ? m_sBlobFileName : sOrdner + m_sBlobFileName;
}

AnsiString TDeviceInstanz::GetPhysAdr(long lDeviceId)
{
    LOGFKT("TDeviceInstanz::GetPhysAdr");
    EtsBridge::TEts2Cdi* pLink = Link();
    EtsBridge::DAL_DEVICE Device;
    EtsBridge::DAL_LINE Linie;
    EtsBridge::DAL_AREA Bereich;
    // The calls must run in this order: the device names its line and the line its area. A result
    // other than 0, or no link, ends in an empty text.
    if (pLink == nullptr || pLink->DalGetDeviceData(3, lDeviceId, -1, -1, -1, -1, &Device) != 0 ||
        pLink->DalGetLineData(3, Device.lLineId, -1, &Linie) != 0 ||
        pLink->DalGetAreaData(3, Linie.lAreaId, -1, &Bereich) != 0)
        return AnsiString();
    return PhysAdrText(Bereich.wAreaNumber, Linie.wLineNumber, static_cast<int>(Device.dwDeviceAddress));
}

std::uint16_t TDeviceInstanz::GetPhysAdrValue(long lDeviceId)
{
    LOGFKT("TDeviceInstanz::GetPhysAdrValue");
    EtsBridge::TEts2Cdi* pLink = Link();
    EtsBridge::DAL_DEVICE Device;
    EtsBridge::DAL_LINE Linie;
    EtsBridge::DAL_AREA Bereich;
    if (pLink == nullptr || pLink->DalGetDeviceData(3, lDeviceId, -1, -1, -1, -1, &Device) != 0 ||
        pLink->DalGetLineData(3, Device.lLineId, -1, &Linie) != 0 ||
        pLink->DalGetAreaData(3, Linie.lAreaId, -1, &Bereich) != 0)
        return 0;
    return static_cast<std::uint16_t>((Bereich.wAreaNumber << 12) | (Linie.wLineNumber << 8) | Device.dwDeviceAddress);
}

// Collects what the link can tell and leaves the rest at its defaults: without a link the address
// text is empty and its value 0, while the device id is filled in either way.
tagRecDeviceEtsInfo TDeviceInstanz::GetDeviceEtsInfo()
{
    LOGFKT("TDeviceInstanz::GetDeviceEtsInfo");
    tagRecDeviceEtsInfo Info;
    if (EtsBridge::TEts2Cdi* pLink = Link())
    {
        EtsBridge::DAL_DEVICE Device;
        if (pLink->DalGetDeviceData(3, m_lEtsDeviceId, -1, -1, -1, -1, &Device) == 0)
        {
            Info.sGeraeteName = Device.sName;
            Info.sBeschreibung = Device.sDescription;
            EtsBridge::DAL_PROJECT Projekt;
            if (pLink->DalGetProjectData(3, Device.lProjectId, &Projekt) == 0)
                Info.sProjektName = Projekt.sProjectName;
        }
    }
    Info.sPhysAdr = GetPhysAdr(m_lEtsDeviceId);
    Info.wPhysAdr = GetPhysAdrValue(m_lEtsDeviceId);
    Info.nEtsDeviceId = static_cast<std::int32_t>(m_lEtsDeviceId);
    return Info;
}

} // namespace KavConfig
