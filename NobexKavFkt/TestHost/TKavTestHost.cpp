/*
 * Plays the host for line functions under test: a window answers their messages from records,
 * objects, communication objects and registers held in memory. Prozedur logs what arrives, lets an
 * answer set by the test win, and otherwise passes requests on to UserDevice, DatenTransport or
 * ModifyE2IMemoryData. Objects belong to the host once they are in its map; their records are
 * separate and tied to them only by system, parent and handle. Posted messages wait in the queue
 * until Pump runs, and the log tells them from sent ones.
 */
#include "TKavTestHost.h"

#include <algorithm>

#include "DetailMessageBox.h"
#include "KavDatenTypen.h"
#include "MessageBox.h"
#include "Messages.h"
#include "SysUtils.h"
#include "TFunktionBasisKav.h"
#include "TKavAlarmMeldung.h"
#include "TKavFktMenuepunkt.h"
#include "TWindowManager.h"

namespace KavTestHost {

using namespace NobexBasic;
using namespace NobexKavFkt;

// The window procedure captures this, so the host must stay at its address for as long as the
// window exists; the destructor ends both together.
TKavTestHost::TKavTestHost()
{
    m_hWnd = CreateStandInWindow(
        [this](HWND, UINT nMsg, WPARAM wParam, LPARAM lParam) { return Prozedur(nMsg, wParam, lParam); },
        "TKavTestHost");
}

TKavTestHost::~TKavTestHost()
{
    // Messages still queued are delivered while their objects exist, so the log can resolve the
    // pointers they carry.
    Pump();
    // The objects go first: their destructors may still ask the host.
    while (!m_mapObjekte.empty()) {
        // Each object leaves the map before its destructor runs: a request for its own handle then
        // finds nothing, and begin() is taken afresh each round because a destructor may have
        // removed further entries.
        auto it = m_mapObjekte.begin();
        std::unique_ptr<TDataBasis> pObjekt = std::move(it->second);
        m_mapObjekte.erase(it);
        pObjekt.reset();
    }
    DestroyWindow(m_hWnd);
}

// --- Records ----------------------------------------------------------------------------------------

TDatenStruktur* TKavTestHost::Finde(int nSystem, int nParent, int nHandle)
{
    // A parent of -1 matches every parent. The first match in list order wins.
    for (auto& Datensatz : m_lstDaten)
        if (Datensatz.System == nSystem && Datensatz.Handle == nHandle && (nParent == -1 || Datensatz.Parent == nParent))
            return &Datensatz;
    return nullptr;
}

TDatenStruktur* TKavTestHost::FindeHandle(int nHandle)
{
    for (auto& Datensatz : m_lstDaten)
        if (Datensatz.Handle == nHandle)
            return &Datensatz;
    return nullptr;
}

// Finds or creates, so the result is not null. A miss with nParent -1 creates a record whose
// Parent is -1; a later search under a definite parent will not find that one. The pointer holds
// until the record is deleted, since adding others to the list does not move it.
TDatenStruktur* TKavTestHost::GetDatenSatz(int nSystem, int nParent, int nHandle)
{
    if (TDatenStruktur* pGefunden = Finde(nSystem, nParent, nHandle))
        return pGefunden;
    TDatenStruktur& Neu = m_lstDaten.emplace_back();
    Neu.System = nSystem;
    Neu.Parent = nParent;
    Neu.Handle = nHandle;
    // A record inserted under a handle of its own holds that handle from now on.
    if (m_pHandleManager && nHandle > 0)
        m_pHandleManager->SetUsed(nHandle);
    return &Neu;
}

int TKavTestHost::AnzahlDatensaetze(int nTyp) const
{
    return static_cast<int>(
        std::count_if(m_lstDaten.begin(), m_lstDaten.end(), [&](const TDatenStruktur& d) { return d.Typ == nTyp; }));
}

void TKavTestHost::LoescheDatensatzMitKette(int nSystem, int nHandle)
{
    TDatenStruktur* pErster = Finde(nSystem, -1, nHandle);
    if (pErster == nullptr)
        return;
    // The chain is followed by Next within the system, as far as it leads (and not round in a circle).
    std::vector<const TDatenStruktur*> lstKette{pErster};
    // With Next leading 40, 41, 42 and back to 41, the chain becomes 40, 41, 42: the second 41 is
    // already in it and ends the loop. A Next that names no record of the system ends it too.
    for (int h = pErster->Next; h != 0 && lstKette.size() <= m_lstDaten.size();) {
        const TDatenStruktur* p = Finde(nSystem, -1, h);
        if (p == nullptr || std::find(lstKette.begin(), lstKette.end(), p) != lstKette.end())
            break;
        lstKette.push_back(p);
        h = p->Next;
    }
    // From the end back to the first record, compared by address because another system may use
    // the same handle. The handle is read before the removal, as the record is gone afterwards.
    for (auto it = lstKette.rbegin(); it != lstKette.rend(); ++it) {
        const int nGeloescht = (*it)->Handle;
        m_lstDaten.remove_if([&](const TDatenStruktur& d) { return &d == *it; });
        if (m_pHandleManager)
            m_pHandleManager->FreeHandle(nGeloescht);
    }
}

// --- Objects ----------------------------------------------------------------------------------------

TDataBasis* TKavTestHost::Uebernehme(std::unique_ptr<TDataBasis> pObjekt)
{
    if (!pObjekt)
        return nullptr;
    // The plain pointer is taken before the move empties pObjekt. If the map already holds an
    // object under this handle, the assignment destroys that one.
    TDataBasis* p = pObjekt.get();
    m_mapObjekte[p->GetHandle()] = std::move(pObjekt);
    return p;
}

TDatenStruktur* TKavTestHost::SchreibeDatensatz(TDataBasis* pObjekt)
{
    if (pObjekt == nullptr)
        return nullptr;
    // Writing again updates the same record. The parent is part of the search, so an object that
    // reports a different parent than before gets a new record.
    TDatenStruktur* pDatensatz =
        GetDatenSatz(pObjekt->GetSystemHandle(), pObjekt->GetParentHandle(), pObjekt->GetHandle());
    pObjekt->Write(*pDatensatz);
    return pDatensatz;
}

TDataBasis* TKavTestHost::Objekt(int nHandle) const
{
    const auto it = m_mapObjekte.find(nHandle);
    return it == m_mapObjekte.end() ? nullptr : it->second.get();
}

bool TKavTestHost::IstLebendig(const void* pObjekt) const
{
    // Only addresses are compared and nothing is read through pObjekt, so the question may be
    // asked about an object that is already gone.
    if (pObjekt == nullptr)
        return false;
    return std::any_of(m_mapObjekte.begin(), m_mapObjekte.end(),
                       [&](const auto& Eintrag) { return Eintrag.second.get() == pObjekt; });
}

std::vector<TDataBasis*> TKavTestHost::KinderVon(int nParent) const
{
    // A snapshot of plain pointers: the map may change while a caller walks it, but a child
    // removed meanwhile leaves a dangling entry. Callers whose calls can remove objects check each
    // one with IstLebendig first.
    std::vector<TDataBasis*> lstKinder;
    for (const auto& [nHandle, pObjekt] : m_mapObjekte)
        if (pObjekt->GetParentHandle() == nParent)
            lstKinder.push_back(pObjekt.get());
    return lstKinder;
}

bool TKavTestHost::EntferneObjekt(TDataBasis* pObjekt)
{
    if (!IstLebendig(pObjekt))
        return false;
    // Handle and system are read while the object exists. Its record chain goes first, then its
    // map entry, and its destructor runs last, when the host no longer lists it. The object must
    // still report the handle it was stored under, since find relies on it.
    const int nHandle = pObjekt->GetHandle();
    LoescheDatensatzMitKette(pObjekt->GetSystemHandle(), nHandle);
    auto it = m_mapObjekte.find(nHandle);
    std::unique_ptr<TDataBasis> pWeg = std::move(it->second);
    m_mapObjekte.erase(it);
    pWeg.reset();
    return true;
}

// --- Communication objects and registers ------------------------------------------------------------

std::vector<const TKavTestHost::TKommObjekt*> TKavTestHost::KommObjekteVon(int nOwner) const
{
    std::vector<const TKommObjekt*> lst;
    for (const auto& Objekt : m_lstKommObjekte)
        if (Objekt.nOwner == nOwner)
            lst.push_back(&Objekt);
    return lst;
}

std::vector<const TKavTestHost::TRegister*> TKavTestHost::RegisterVon(int nOwner) const
{
    std::vector<const TRegister*> lst;
    for (const auto& Reg : m_lstRegister)
        if (Reg.nOwner == nOwner)
            lst.push_back(&Reg);
    return lst;
}

TKavTestHost::TKommObjekt* TKavTestHost::FindeKommObjekt(int nOwner, int nIdentifier)
{
    // Only the low bytes of the identifiers are compared: 267 (256 + 11) and 11 name the same
    // object of an owner.
    for (auto& Objekt : m_lstKommObjekte)
        if (Objekt.nOwner == nOwner && LOBYTE(Objekt.nIdentifier) == LOBYTE(nIdentifier))
            return &Objekt;
    return nullptr;
}

TKavTestHost::TKommObjekt& TKavTestHost::NeuesKommObjekt(int nOwner, int nIdentifier, std::uint8_t eObjektTyp,
                                                         bool bVerknuepft)
{
    TKommObjekt& Neu = m_lstKommObjekte.emplace_back();
    Neu.nOwner = nOwner;
    Neu.nIdentifier = nIdentifier;
    Neu.eObjektTyp = eObjektTyp;
    // Numbers only count up here; removing an object does not give its number back, so a later one
    // cannot be mistaken for it.
    Neu.nObjektNr = m_nNaechsteObjektNr++;
    Neu.bVerknuepft = bVerknuepft;
    return Neu;
}

bool TKavTestHost::EntferneKommObjekt(int nOwner, int nIdentifier)
{
    TKommObjekt* pDa = FindeKommObjekt(nOwner, nIdentifier);
    if (pDa == nullptr)
        return false;
    // Compared by address, so just the entry found goes, even if another one of the owner shares
    // the low byte.
    m_lstKommObjekte.remove_if([&](const TKommObjekt& k) { return &k == pDa; });
    return true;
}

bool TKavTestHost::FrageAssoziationen()
{
    return MessageBox(nullptr, Ansi("Dieser Vorgang wird Assoziationen löschen.\nFortfahren?"), Ansi("Bestätigen"),
                      MB_YESNO | MB_ICONQUESTION) == IDYES;
}

LRESULT TKavTestHost::EntferneKommObjekteVon(int nOwner)
{
    // One question covers all linked objects of the owner. A refusal answers 0 and leaves every
    // object in place; an owner without linked objects is cleared without a question, and one
    // without objects also gets 1.
    const bool bVerknuepft = std::any_of(m_lstKommObjekte.begin(), m_lstKommObjekte.end(), [&](const TKommObjekt& o) {
        return o.nOwner == nOwner && o.bVerknuepft;
    });
    if (bVerknuepft && !FrageAssoziationen())
        return 0;
    m_lstKommObjekte.remove_if([&](const TKommObjekt& o) { return o.nOwner == nOwner; });
    return 1;
}

std::list<TKavTestHost::TRegister>::iterator TKavTestHost::FindeRegister(const tagRecModifyRegister& r)
{
    // By the function number as the register was created with it, -1 included: the device stores
    // -1 as it stands (the compiler numbers such registers) and removes the first entry of it.
    return std::find_if(m_lstRegister.begin(), m_lstRegister.end(), [&](const TRegister& Reg) {
        return Reg.nOwner == r.nParentHandle && Reg.nFunktionsNr == r.nFunktionsNr;
    });
}

void TKavTestHost::EntferneRegisterVon(int nOwner)
{
    m_lstRegister.remove_if([&](const TRegister& r) { return r.nOwner == nOwner; });
}

LRESULT TKavTestHost::ModifyE2IMemoryData(std::list<tagRecModifyE2iData>* pListe)
{
    // Logged before any check, so refused calls and calls without a list appear too. Each return
    // assigns nAntwort in the same expression, which keeps the log and the answer equal.
    TModifyAufruf& Aufruf = m_lstModifyAufrufe.emplace_back();
    if (pListe == nullptr)
        return Aufruf.nAntwort = 0;
    // The entries are copied, since the sender's list may be a local that ends with the call.
    Aufruf.lstEintraege.assign(pListe->begin(), pListe->end());
    // Each call with a list uses up one scripted value. 0 refuses before anything changes; any
    // other value only lets the normal run go on, which may still answer 0. With a script of 1, 0
    // the first call runs, the second is refused and the third runs again.
    if (!m_lstModifySkript.empty()) {
        const LRESULT nSkript = m_lstModifySkript.front();
        m_lstModifySkript.pop_front();
        if (nSkript == 0)
            return Aufruf.nAntwort = 0;
    }

    // 1. Sort: creations of existing and removals of missing objects are dropped. An object that the
    //    same list removes does not count as existing, so a list that removes an object and creates it
    //    again (same identifier and type) keeps both entries and the object survives.
    std::vector<const tagRecModifyE2iData*> lstObjNeu, lstObjWeg, lstRegNeu, lstRegWeg;
    std::vector<const TKommObjekt*> lstEntfernt;
    // Removals get a pass of their own, so that a creation sees them wherever they stand in the
    // list. The collected pointers lead into pListe, which must stay unchanged until the end.
    for (const auto& Eintrag : *pListe) {
        if (Eintrag.bArt != ncModifyArtObjekt || Eintrag.recObjekt.fNeu)
            continue;
        const auto& o = Eintrag.recObjekt;
        if (TKommObjekt* pDa = FindeKommObjekt(o.nParentHandle, o.eIdentifier)) {
            lstObjWeg.push_back(&Eintrag);
            lstEntfernt.push_back(pDa);
        }
    }
    for (const auto& Eintrag : *pListe) {
        if (Eintrag.bArt == ncModifyArtObjekt && Eintrag.recObjekt.fNeu) {
            const auto& o = Eintrag.recObjekt;
            TKommObjekt* pDa = FindeKommObjekt(o.nParentHandle, o.eIdentifier);
            const bool bWirdEntfernt = std::find(lstEntfernt.begin(), lstEntfernt.end(), pDa) != lstEntfernt.end();
            // Judged by what exists before the list runs. If the owner has identifier 11 with type
            // 1, a creation of 11 with type 1 is dropped and one with type 2 is kept. A dropped
            // creation is no failure: the call can still answer 1.
            if (pDa == nullptr || pDa->eObjektTyp != o.eObjektTyp || bWirdEntfernt)
                lstObjNeu.push_back(&Eintrag);
        } else if (Eintrag.bArt == ncModifyArtRegister) {
            // As the device: a removal of a register that the owner does not have is dropped.
            if (Eintrag.recRegister.fNeu)
                lstRegNeu.push_back(&Eintrag);
            else if (FindeRegister(Eintrag.recRegister) != m_lstRegister.end())
                lstRegWeg.push_back(&Eintrag);
        }
    }

    // 2. Resources for the whole list at once.
    const auto nObjekte = static_cast<int>(m_lstKommObjekte.size() - lstObjWeg.size() + lstObjNeu.size());
    // Register creations are all counted, since no existing register makes one superfluous.
    const auto nRegister = static_cast<int>(m_lstRegister.size() - lstRegWeg.size() + lstRegNeu.size());
    // Checked before the first change, so a list that does not fit leaves everything as it was.
    // With 10 objects, 2 removals and 3 creations the count is 11: refused at a limit of 10,
    // accepted at 11. A negative limit means no limit.
    if ((m_nMaxKommObjekte >= 0 && nObjekte > m_nMaxKommObjekte) || (m_nMaxRegister >= 0 && nRegister > m_nMaxRegister))
        return Aufruf.nAntwort = 0;

    // 3. Removals first, creations after; what was done before a failure stays done.
    bool bGefragt = false;
    for (const auto* pEintrag : lstObjWeg) {
        const auto& o = pEintrag->recObjekt;
        // Searched again because an earlier entry may have removed the same object. Such a repeat
        // is skipped, while for registers it is an error.
        TKommObjekt* pDa = FindeKommObjekt(o.nParentHandle, o.eIdentifier);
        if (pDa == nullptr)
            continue;
        // At most one question per list, and only for a linked object whose entry wants it
        // (fAbfrage). After a Yes, further linked objects go without asking; after a No, the rest
        // of the list is not carried out.
        if (pDa->bVerknuepft && o.fAbfrage && !bGefragt) {
            bGefragt = true;
            if (!FrageAssoziationen())
                return Aufruf.nAntwort = 0;
        }
        m_lstKommObjekte.remove_if([&](const TKommObjekt& k) { return &k == pDa; });
    }
    for (const auto* pEintrag : lstRegWeg) {
        const auto& r = pEintrag->recRegister;
        // Found when the list was sorted; gone now only when an earlier entry removed it.
        const auto it = FindeRegister(r);
        // Reached when the owner has one register with number -1 and the list removes -1 twice:
        // both entries pass the sorting, the first erases the register and the second finds none.
        if (it == m_lstRegister.end()) {
            _ShowDetailMessageBox(Ansi("Fehler beim Löschen der Register."), AnsiString("Fehler"),
                                  Format("Funktions-Nummer Register: %d, Registername: %s", r.nFunktionsNr, r.sName),
                                  AnsiString("TKavTestHost"), AnsiString("0"),
                                  AnsiString("TKavTestHost::ModifyE2IMemoryData"), MB_ICONWARNING);
            return Aufruf.nAntwort = 0;
        }
        m_lstRegister.erase(it);
    }
    // An owner counts as present if the entry brings a parent pointer or the handle is listed
    // here. The pointer is only compared with null, not followed.
    auto OwnerDa = [&](TDataBasis* pParent, int nParentHandle) {
        if (pParent != nullptr || Objekt(nParentHandle) != nullptr)
            return true;
        _ShowDetailMessageBox(AnsiString("Parent not found"), AnsiString("Fehler"),
                              "Parent not found. Handle: " + IntToStr(nParentHandle), AnsiString("TKavTestHost"),
                              AnsiString("0"), AnsiString("TKavTestHost::ModifyE2IMemoryData"), MB_ICONWARNING);
        return false;
    };
    for (const auto* pEintrag : lstObjNeu) {
        const auto& o = pEintrag->recObjekt;
        if (!OwnerDa(o.pParent, o.nParentHandle))
            return Aufruf.nAntwort = 0;
        TKommObjekt& Neu = NeuesKommObjekt(o.nParentHandle, o.eIdentifier, o.eObjektTyp);
        Neu.sName = o.sName;
        Neu.sFunktionsName = o.sFunktionsName;
        // Based on the number that NeuesKommObjekt has just given out: number 7 with offset 2
        // gives position 9.
        Neu.nPosId = Neu.nObjektNr + o.nPosOffset;
        Neu.fKommunikation = o.fKommunikation;
        Neu.fLesen = o.fLesen;
        Neu.fSchreiben = o.fSchreiben;
        Neu.fUebertragen = o.fUebertragen;
        Neu.fAktualisieren = o.fAktualisieren;
        Neu.fStatusabfrage = o.fStatusabfrage;
    }
    for (const auto* pEintrag : lstRegNeu) {
        const auto& r = pEintrag->recRegister;
        if (!OwnerDa(r.pParent, r.nParentHandle))
            return Aufruf.nAntwort = 0;
        TRegister& Neu = m_lstRegister.emplace_back();
        Neu.nOwner = r.nParentHandle;
        Neu.sName = r.sName;
        Neu.eSizeType = r.eSizeType;
        Neu.nFunktionsNr = r.nFunktionsNr;
        Neu.ePrioritaet = r.ePrioritaet;
        Neu.nWert = r.nWert;
        // fSpeicherFlag1 lands at index 0 and fSpeicherFlag5 at index 4; afFlags of the register
        // needs room for all five.
        const bool afFlags[5] = {r.fSpeicherFlag1, r.fSpeicherFlag2, r.fSpeicherFlag3, r.fSpeicherFlag4, r.fSpeicherFlag5};
        std::copy(std::begin(afFlags), std::end(afFlags), Neu.afFlags);
    }

    // 4. Done.
    PostMessage(m_hWnd, WM_USER_TREESORT, 1, 0);
    // Both messages are posted, so the sender has its answer before they are handled, and a failed
    // call posts neither. The 0 and -1 in lParam are no objects: Prozedur resolves a pointer only
    // for certain messages and only when it is not 0.
    PostMessage(m_hWnd, WM_USER_UPDATETREENAMES, static_cast<WPARAM>(-1), -1);
    return Aufruf.nAntwort = 1;
}

// --- User-device codes ------------------------------------------------------------------------------

void TKavTestHost::SetUserDeviceHandler(std::uint8_t bCode, TUserDeviceHandler fnHandler)
{
    // A handler replaces the standard answer for its code completely. An empty one is erased
    // instead of stored, because calling it would throw; the code then gets its standard answer
    // again.
    if (fnHandler)
        m_mapUserDeviceHandler[bCode] = std::move(fnHandler);
    else
        m_mapUserDeviceHandler.erase(bCode);
}

void TKavTestHost::SetDatenTransportHandler(std::uint8_t bCode, TDatenTransportHandler fnHandler)
{
    // As for the user-device codes: without a handler, codes 15 and 18 get the built-in answers
    // and all others 0.
    if (fnHandler)
        m_mapDatenTransportHandler[bCode] = std::move(fnHandler);
    else
        m_mapDatenTransportHandler.erase(bCode);
}

std::vector<int> TKavTestHost::Codes() const
{
    std::vector<int> lst;
    for (const auto& Aufruf : m_lstUserDevice)
        lst.push_back(Aufruf.bCode);
    return lst;
}

int TKavTestHost::SenderTyp(const tagWmUserDevice& Anfrage)
{
    // The object's own type comes before that of the record; with neither the type is 0, and
    // requests reserved for a line are refused.
    if (Anfrage.pObject != nullptr)
        return Anfrage.pObject->GetTyp();
    return Anfrage.pDatensatz != nullptr ? Anfrage.pDatensatz->Typ : 0;
}

LRESULT TKavTestHost::UserDevice(tagWmUserDevice& Anfrage)
{
    // Logged before it runs, so that the order of nested requests is the order in which they came.
    const std::size_t nIndex = m_lstUserDevice.size();
    m_lstUserDevice.push_back({Anfrage.nHandle, Anfrage.bCode, Anfrage.pObject, Anfrage.pData, Anfrage.nValue1,
                               Anfrage.bValue, Anfrage.sText, 0});
    const auto it = m_mapUserDeviceHandler.find(Anfrage.bCode);
    const LRESULT nAntwort = it != m_mapUserDeviceHandler.end() ? it->second(Anfrage) : StandardUserDevice(Anfrage);
    // Found again by index, since nested requests may have appended to the log and moved its
    // entries. Until then the entry shows 0.
    m_lstUserDevice[nIndex].nAntwort = nAntwort;
    return nAntwort;
}

LRESULT TKavTestHost::StandardUserDevice(tagWmUserDevice& Anfrage)
{
    const int nTyp = SenderTyp(Anfrage);
    const bool bZeile = nTyp == ncKavZeileDisplayEbene1;
    TDataBasis* pSender = Anfrage.pObject;
    switch (Anfrage.bCode) {
    case 0: { // register a new object below the sender
        // pData is a void pointer, so the sender must have put in a TDataBasis pointer, not one to
        // a derived class.
        auto* pNeu = static_cast<TDataBasis*>(Anfrage.pData);
        if (pNeu == nullptr)
            return 0;
        // An object already listed only has its record written again. A new one passes into the
        // host's ownership with the answer 1; with 0, because its handle is taken, it stays with
        // the sender.
        if (!IstLebendig(pNeu)) {
            if (Objekt(pNeu->GetHandle()) != nullptr)
                return 0; // another object holds that handle
            m_mapObjekte[pNeu->GetHandle()].reset(pNeu);
        }
        SchreibeDatensatz(pNeu);
        return 1;
    }
    case 1: // remove an object: only one that the device lists
        return EntferneObjekt(static_cast<TDataBasis*>(Anfrage.pData)) ? 1 : 0;
    case 17: { // every line function below the line removes its alarm messages
        if (!bZeile)
            return 0;
        // The list of children was taken beforehand, and removing one child's alarm may remove
        // others, so each is checked right before it is used.
        for (TDataBasis* pKind : KinderVon(Anfrage.nHandle))
            if (IstLebendig(pKind))
                if (auto* pFunktion = dynamic_cast<TFunktionBasisKav*>(pKind))
                    pFunktion->DeleteAlarmMeldung();
        return 1;
    }
    case 47: // may the line replace its function: a menu item first gives up its level-2 menu
        return bZeile ? DarfFunktionWechseln(Anfrage.nHandle, pSender) : 0;
    case 48:
        return bZeile ? EntferneKommObjekteVon(Anfrage.nHandle) : 0;
    case 49:
    case 50: {
        if (!bZeile || pSender == nullptr)
            return 0;
        // Both codes read the stored record and not the object, so a change counts only once it
        // has been written. Code 50 looks at the low byte alone: Param12 of 256 answers 1, 257
        // answers 0.
        const TDatenStruktur* pDatensatz = Finde(pSender->GetSystemHandle(), -1, pSender->GetHandle());
        if (pDatensatz == nullptr)
            return 0;
        return Anfrage.bCode == 49 ? (pDatensatz->Bool4 ? 1 : 0) : (LOBYTE(pDatensatz->Param12) == 0 ? 1 : 0);
    }
    case 62: { // remove an alarm message: its objects first, then the object with its records
        auto* pAlarm = dynamic_cast<TKavAlarmMeldung*>(pSender);
        if (nTyp != ncKavAlarmMeldung || pAlarm == nullptr || !IstLebendig(pAlarm))
            return 0;
        // If the objects cannot be removed, the alarm message and its records stay and nothing is
        // posted.
        if (!pAlarm->DeleteObjects(Anfrage.bValue != 0))
            return 0;
        EntferneObjekt(pAlarm);
        PostMessage(m_hWnd, WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
        return 1;
    }
    case 63: { // another alarm message allowed while the system holds fewer than 12
        const int nSystem = pSender != nullptr ? pSender->GetSystemHandle()
                                               : (Anfrage.pDatensatz != nullptr ? Anfrage.pDatensatz->System : 0);
        // Records are counted, not objects, so an alarm message that exists only as a record takes
        // a place as well. With 11 in the system the answer is 1, with 12 it is 0.
        const auto nAlarme = std::count_if(m_lstDaten.begin(), m_lstDaten.end(), [&](const TDatenStruktur& d) {
            return d.Typ == ncKavAlarmMeldung && d.System == nSystem;
        });
        return nAlarme < 12 ? 1 : 0;
    }
    case 64:
        if (!bZeile || pSender == nullptr)
            return 0;
        EntferneRegisterVon(Anfrage.nHandle);
        return 1;
    case 66:
        if ((nTyp != ncKavZeileDisplayEbene1 && nTyp != ncKavZeileDisplayEbene0) || m_nTextFolgtSprache == 0)
            return 0;
        // pData is optional; a sender that only wants the yes or no leaves it null.
        if (Anfrage.pData != nullptr)
            *static_cast<int*>(Anfrage.pData) = m_nTextFolgtSprache;
        return 1;
    default: // 13 and 29 are answered by no module handler; the others are not the room panel's
        return 0;
    }
}

LRESULT TKavTestHost::DarfFunktionWechseln(int nZeile, const TDataBasis* pZeile)
{
    // The first menu item found decides alone, and its refusal becomes the answer; the record is
    // consulted only if there is none.
    for (TDataBasis* pKind : KinderVon(nZeile))
        if (auto* pMenue = dynamic_cast<TKavFktMenuepunkt*>(pKind))
            return pMenue->ModifyDisplayEbene2(TKavFktMenuepunkt::efdKeineFunktion) ? 1 : 0;
    // A line whose record names a menu item (line function 12) that the device does not hold may not
    // change.
    constexpr int nFunktionMenuepunkt = 12;
    const TDatenStruktur* pDatensatz =
        pZeile != nullptr ? Finde(pZeile->GetSystemHandle(), -1, pZeile->GetHandle()) : nullptr;
    // Without a line or a record the change is allowed. With no menu item below the line, Param4
    // of 12 answers 0 and any other value 1.
    return pDatensatz != nullptr && pDatensatz->Param4 == nFunktionMenuepunkt ? 0 : 1;
}

LRESULT TKavTestHost::DatenTransport(tagRecDatenTransport& Anfrage)
{
    const auto it = m_mapDatenTransportHandler.find(Anfrage.bCode);
    if (it != m_mapDatenTransportHandler.end())
        return it->second(Anfrage);
    if (Anfrage.bCode == 15) {
        static const std::map<int, const char*> mapNamen = {
            {ncKavDisplay, "Display"},
            {ncKavDisplayEbene0, "Display-Ebene 0"},
            {ncKavRaumtemperaturMessung, "Raumtemperaturmessung"},
            {ncKavRufsystem, "Rufsystem"},
            {ncKavRufsystemMeldung, "Meldung"},
            {ncKavDisplayEbene1, "Display-Ebene 1"},
            {ncKavOrdnerSoftwareModul, "Software-Module"},
            {ncKavOrdnerHardwareModul, "e2i-Module"},
        };
        // The object's type comes before the record's. A type not in the table answers 0 and
        // leaves the sender's text untouched; with pData null the answer only says whether a name
        // exists.
        const int nTyp = Anfrage.pObject != nullptr ? Anfrage.pObject->GetTyp()
                                                    : (Anfrage.pDatensatz != nullptr ? Anfrage.pDatensatz->Typ : 0);
        const auto itName = mapNamen.find(nTyp);
        if (itName == mapNamen.end())
            return 0;
        if (Anfrage.pData != nullptr)
            *static_cast<AnsiString*>(Anfrage.pData) = AnsiString(itName->second);
        return 1;
    }
    if (Anfrage.bCode == 18) {
        // Renames every communication object of the owner and answers 1 even if it has none.
        // Registers keep their names.
        for (auto& Objekt : m_lstKommObjekte)
            if (Objekt.nOwner == Anfrage.nHandle)
                Objekt.sName = Anfrage.sText;
        return 1;
    }
    return 0;
}

// --- Messages ---------------------------------------------------------------------------------------

void TKavTestHost::SetAntwort(UINT nMsg, std::function<LRESULT(WPARAM, LPARAM)> fnAntwort)
{
    // A set answer comes before the built-in one, but the message is still logged. It must not
    // replace or clear itself while it runs, as it is called where it is stored.
    if (fnAntwort)
        m_mapAntworten[nMsg] = std::move(fnAntwort);
    else
        m_mapAntworten.erase(nMsg);
}

void TKavTestHost::Pump()
{
    MSG Msg;
    // Takes only messages for this window and goes on until none is left, so those posted during a
    // dispatch are handled in the same run.
    while (PeekMessage(&Msg, m_hWnd, 0, 0, PM_REMOVE)) {
        if (Msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(Msg.wParam)); // not ours: leave it for the outer loop
            break;
        }
        // Tells Prozedur that the next message was posted. It is cleared again after the dispatch
        // because Prozedur leaves it set on WM_DESTROY.
        m_bNaechsteGepostet = true;
        DispatchMessage(&Msg);
        m_bNaechsteGepostet = false;
    }
}

std::vector<UINT> TKavTestHost::Nummern(bool bNurGepostet) const
{
    std::vector<UINT> lst;
    for (const auto& Nachricht : m_lstNachrichten)
        if (!bNurGepostet || Nachricht.bGepostet)
            lst.push_back(Nachricht.nMsg);
    return lst;
}

int TKavTestHost::Anzahl(UINT nMsg, bool bNurGepostet) const
{
    return static_cast<int>(std::count_if(m_lstNachrichten.begin(), m_lstNachrichten.end(), [&](const TNachricht& n) {
        return n.nMsg == nMsg && (!bNurGepostet || n.bGepostet);
    }));
}

std::vector<TKavTestHost::TNachricht> TKavTestHost::Gepostet(UINT nMsg) const
{
    std::vector<TNachricht> lst;
    for (const auto& Nachricht : m_lstNachrichten)
        if (Nachricht.bGepostet && Nachricht.nMsg == nMsg)
            lst.push_back(Nachricht);
    return lst;
}

LRESULT TKavTestHost::Prozedur(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Comes from the destructor's DestroyWindow, when the objects are gone; it is neither logged
    // nor answered by a test.
    if (nMsg == WM_DESTROY)
        return 0;
    const bool bGepostet = m_bNaechsteGepostet;
    m_bNaechsteGepostet = false; // messages sent while this one runs are sent ones
    TNachricht Nachricht{nMsg, wParam, lParam, bGepostet};
    // Only these two messages are treated as carrying an object in lParam. For sent ones pObjekt
    // stays unset, and the log keeps the raw lParam.
    if (bGepostet && lParam != 0 && (nMsg == WM_USER_TREESORT || nMsg == WM_USER_RESSOURCENCHANGED)) {
        // The object may have gone since the message was posted: only a listed object is used.
        if (IstLebendig(reinterpret_cast<const void*>(lParam)))
            Nachricht.pObjekt = reinterpret_cast<TDataBasis*>(lParam);
        else
            Nachricht.bVeraltet = true;
    }
    // Logged before the answer is worked out, so a message sent from within the handling stands
    // after the one that caused it.
    m_lstNachrichten.push_back(Nachricht);

    if (const auto it = m_mapAntworten.find(nMsg); it != m_mapAntworten.end())
        return it->second(wParam, lParam);
    // With the device switched off the handle manager is null and high access is still granted;
    // everything below answers 0.
    if (nMsg == WM_USER_GETHANDLEMANAGER)
        return reinterpret_cast<LRESULT>(m_bDevice ? m_pHandleManager.get() : nullptr);
    if (nMsg == WM_USER_GETHIGHACCESS)
        return 1;
    if (!m_bDevice)
        return 0;
    switch (nMsg) {
    case WM_USER_GETNEBENDATENSATZ: {
        // wParam packs the system into the high word and the parent into the low one. 0x0003FFFF
        // means system 3 and any parent, 0x00030010 system 3 and parent 16. The low word is
        // unsigned, so 0xFFFF has to be turned into -1 by hand.
        const int nParent = LOWORD(wParam) == 0xFFFF ? -1 : LOWORD(wParam);
        return reinterpret_cast<LRESULT>(GetDatenSatz(HIWORD(wParam), nParent, static_cast<int>(lParam)));
    }
    case WM_USER_GETDATENSATZBYHANDLE:
        // Here wParam is the system as a whole, not packed, and the parent does not matter. An
        // unknown handle creates a record, as above.
        return reinterpret_cast<LRESULT>(GetDatenSatz(static_cast<int>(wParam), -1, static_cast<int>(lParam)));
    case WM_USER_DELETENEXTDATENSATZ: {
        // Looked up under the owner as GetDatenSatz does; the chain goes from its end back to it.
        const int nSystem = HIWORD(wParam);
        const int nOwner = LOWORD(wParam) == 0xFFFF ? -1 : LOWORD(wParam);
        std::vector<const TDatenStruktur*> lstKette;
        // Starts with the handle in lParam itself; 0 deletes nothing. Unlike
        // LoescheDatensatzMitKette, each link must belong to the given owner, so a Next that leads
        // to a record of another parent ends the chain and that record stays.
        for (int h = static_cast<int>(lParam); h != 0 && lstKette.size() < m_lstDaten.size();) {
            const TDatenStruktur* p = Finde(nSystem, nOwner, h);
            if (p == nullptr || std::find(lstKette.begin(), lstKette.end(), p) != lstKette.end())
                break;
            lstKette.push_back(p);
            h = p->Next;
        }
        for (auto it = lstKette.rbegin(); it != lstKette.rend(); ++it) {
            const int nGeloescht = (*it)->Handle;
            m_lstDaten.remove_if([&](const TDatenStruktur& d) { return &d == *it; });
            if (m_pHandleManager)
                m_pHandleManager->FreeHandle(nGeloescht);
        }
        return 0;
    }
    case WM_USER_GETDATAPOINTER:
        return reinterpret_cast<LRESULT>(Objekt(static_cast<int>(wParam)));
    case WM_USER_USERDEVICEMESSAGE:
        return lParam != 0 ? UserDevice(*reinterpret_cast<tagWmUserDevice*>(lParam)) : 0;
    case WM_USER_DATENTRANSPORT:
        return lParam != 0 ? DatenTransport(*reinterpret_cast<tagRecDatenTransport*>(lParam)) : 0;
    case WM_USER_MODIFYE2IMEMORYDATA:
        return ModifyE2IMemoryData(reinterpret_cast<std::list<tagRecModifyE2iData>*>(lParam));
    case WM_USER_FINDOBJECT:
        // The owner is in lParam and the identifier in the low byte of wParam. The answer is the
        // address of the list entry or null, and it holds only until that object is removed.
        return reinterpret_cast<LRESULT>(FindeKommObjekt(static_cast<int>(lParam), LOBYTE(wParam)));
    default:
        return 0;
    }
}

} // namespace KavTestHost
