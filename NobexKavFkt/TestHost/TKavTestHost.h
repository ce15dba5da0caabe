// TKavTestHost: the host window of the panel's model objects in tests - the record store, handle
// manager and object list of an open device, its communication objects and registers, and the room
// panel's answers to the user-device codes - with a log of every message it receives.
//
// It does what the main window and the device instance do for these objects, so that a model object
// behaves under test as it does in the program (the real host must pass the same tests):
//   WM_USER_GETHANDLEMANAGER      the host's TEibHandle (null after OhneHandleManager)
//   WM_USER_GETNEBENDATENSATZ     record of (system = HIWORD, parent = LOWORD, 0xFFFF any parent,
//                                 handle = lParam), found or newly inserted
//   WM_USER_GETDATENSATZBYHANDLE  record of (system = wParam, any parent, handle), found or inserted
//                                 with parent -1
//   WM_USER_DELETENEXTDATENSATZ   the record (owner = LOWORD, system = HIWORD, handle = lParam) and
//                                 its Next chain, deleted from the end; their handles are given back
//   WM_USER_GETDATAPOINTER        the listed object of a handle, else 0
//   WM_USER_MODIFYE2IMEMORYDATA   the device's ModifyE2IMemoryData: drops creations of existing and
//                                 removals of missing objects, checks the limits (SetMaxKommObjekte,
//                                 SetMaxRegister) for the whole list, removes first (asking once
//                                 before a linked object with the confirm flag goes), creates after
//                                 (a register to remove is found by its function number, -1 as well:
//                                 the owner's first one; one that the owner lacks is dropped like a
//                                 missing object),
//                                 posts WM_USER_TREESORT (1, 0) and WM_USER_UPDATETREENAMES (-1, -1)
//                                 and answers 1. A scripted answer (SkriptModifyAntwort) 0 refuses the
//                                 next list without changing anything.
//   WM_USER_FINDOBJECT            the communication object (an opaque TKommObjekt*) of the owner
//                                 (lParam) with the identifier (low byte of wParam), else 0
//   WM_USER_USERDEVICEMESSAGE     the room panel's codes (StandardUserDevice), or a test's handler;
//                                 47 lets a menu item below the line give up its level-2 menu first,
//                                 62 removes an alarm message after its DeleteObjects. Codes 51 and 52
//                                 need the panel's folder and line classes: a test adds them.
//   WM_USER_DATENTRANSPORT        code 15 standard names, code 18 renames the sender's objects
//   WM_USER_GETHIGHACCESS         1
// Posted messages are logged when the test pumps them (Pump). A posted WM_USER_TREESORT or
// WM_USER_RESSOURCENCHANGED that carries an object pointer is resolved against the object list at
// that moment: the pointer is used only while it names a listed object; otherwise it is logged as
// stale and never touched.
//
// Ownership: the host owns the listed objects (code 0 and Uebernehme hand them over), the records,
// the communication objects and registers; code 1 destroys an object. Used on the test's thread.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "AnsiString.h"
#include "NobexHostMessages.h"
#include "TDataBasis.h"
#include "TDatenStruktur.h"
#include "TEibHandle.h"
#include "WinTypes.h"

namespace KavTestHost {

using NobexBasic::TDataBasis;
using NobexBasic::TDatenStruktur;
using NobexBasic::TEibHandle;
using NobexBasic::tagRecDatenTransport;
using NobexBasic::tagRecModifyE2iData;
using NobexBasic::tagWmUserDevice;

class TKavTestHost
{
public:
    struct TNachricht
    {
        UINT nMsg = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        bool bGepostet = false;
        // Posted WM_USER_TREESORT / WM_USER_RESSOURCENCHANGED with a pointer: the listed object it
        // named when the message was handled, or null with bVeraltet set when it named none.
        TDataBasis* pObjekt = nullptr;
        bool bVeraltet = false;
    };

    // A communication object of the device, as ModifyE2IMemoryData made it.
    struct TKommObjekt
    {
        int nOwner = 0;
        int nIdentifier = 0;         // compared as a byte
        std::uint8_t eObjektTyp = 0; // size type
        AnsiString sName;
        AnsiString sFunktionsName;
        int nObjektNr = 0;
        int nPosId = 0;              // object number + position offset
        bool fKommunikation = false;
        bool fLesen = false;
        bool fSchreiben = false;
        bool fUebertragen = false;
        bool fAktualisieren = false;
        bool fStatusabfrage = false;
        bool bVerknuepft = false;    // linked to group addresses (set by the test)
    };

    struct TRegister
    {
        int nOwner = 0;
        AnsiString sName;
        std::uint8_t eSizeType = 0;
        int nFunktionsNr = 0;        // as given (-1 too: the compiler numbers it)
        std::uint8_t ePrioritaet = 0;
        int nWert = 0;
        bool afFlags[5] = {false, false, false, false, false};
    };

    struct TUserDeviceAufruf
    {
        int nHandle = 0;
        std::uint8_t bCode = 0;
        TDataBasis* pObject = nullptr;
        void* pData = nullptr;
        int nValue1 = 0;
        std::uint8_t bValue = 0;
        AnsiString sText;
        LRESULT nAntwort = 0;
    };

    struct TModifyAufruf
    {
        std::vector<tagRecModifyE2iData> lstEintraege; // copies, as sent
        LRESULT nAntwort = 0;
    };

    using TUserDeviceHandler = std::function<LRESULT(tagWmUserDevice&)>;
    using TDatenTransportHandler = std::function<LRESULT(tagRecDatenTransport&)>;

    TKavTestHost();
    ~TKavTestHost();
    TKavTestHost(const TKavTestHost&) = delete;
    TKavTestHost& operator=(const TKavTestHost&) = delete;

    HWND Handle() const { return m_hWnd; }
    // The host window as the model constructors take it.
    void* Host() const { return m_hWnd; }

    // --- Device state.
    TEibHandle& HandleManager() { return *m_pHandleManager; }
    void OhneHandleManager() { m_pHandleManager.reset(); }
    // No open device: record, object and device requests answer 0.
    void OhneDevice() { m_bDevice = false; }

    // --- Records. They keep their address until deleted.
    std::list<TDatenStruktur>& Datensaetze() { return m_lstDaten; }
    // Found or inserted as the device's GetDatenSatz (parent -1: any parent).
    TDatenStruktur* GetDatenSatz(int nSystem, int nParent, int nHandle);
    // Found only; null when missing.
    TDatenStruktur* Finde(int nSystem, int nParent, int nHandle);
    TDatenStruktur* FindeHandle(int nHandle);
    int AnzahlDatensaetze(int nTyp) const;
    // The record (any parent) and the chain its Next names, deleted from the end; handles given back.
    void LoescheDatensatzMitKette(int nSystem, int nHandle);

    // --- Objects.
    // Lists the object (by its handle) and owns it from now on; answers it.
    TDataBasis* Uebernehme(std::unique_ptr<TDataBasis> pObjekt);
    template <class T>
    T* Uebernehme(std::unique_ptr<T> pObjekt)
    {
        T* p = pObjekt.get();
        Uebernehme(std::unique_ptr<TDataBasis>(std::move(pObjekt)));
        return p;
    }
    // Gets or creates the object's record (system, parent, handle) and writes the object into it.
    TDatenStruktur* SchreibeDatensatz(TDataBasis* pObjekt);
    TDataBasis* Objekt(int nHandle) const;
    // True while the pointer names a listed object (compared by address, never dereferenced).
    bool IstLebendig(const void* pObjekt) const;
    std::vector<TDataBasis*> KinderVon(int nParent) const;
    int AnzahlObjekte() const { return static_cast<int>(m_mapObjekte.size()); }

    // --- Communication objects and registers.
    const std::list<TKommObjekt>& KommObjekte() const { return m_lstKommObjekte; }
    const std::list<TRegister>& Register() const { return m_lstRegister; }
    std::vector<const TKommObjekt*> KommObjekteVon(int nOwner) const;
    std::vector<const TRegister*> RegisterVon(int nOwner) const;
    TKommObjekt* FindeKommObjekt(int nOwner, int nIdentifier);
    // Adds an object as if the device had created it (e.g. a linked one).
    TKommObjekt& NeuesKommObjekt(int nOwner, int nIdentifier, std::uint8_t eObjektTyp, bool bVerknuepft = false);
    // Removes the owner's object with that identifier; false when there is none.
    bool EntferneKommObjekt(int nOwner, int nIdentifier);
    // The device's ModifyE2IMemoryData as WM_USER_MODIFYE2IMEMORYDATA runs it (logged, scripted answers
    // applied), for handlers of other codes that create or remove objects.
    LRESULT ModifyE2IMemoryData(std::list<tagRecModifyE2iData>* pListe);
    // Limits of the resource check; -1 is no limit.
    void SetMaxKommObjekte(int nMax) { m_nMaxKommObjekte = nMax; }
    void SetMaxRegister(int nMax) { m_nMaxRegister = nMax; }
    // Queues the answer to the next modify list: 0 refuses it unchanged, anything else carries it out.
    void SkriptModifyAntwort(LRESULT nAntwort) { m_lstModifySkript.push_back(nAntwort); }
    const std::vector<TModifyAufruf>& ModifyAufrufe() const { return m_lstModifyAufrufe; }

    // --- User-device codes.
    // Replaces the answer to a code (null restores the standard one).
    void SetUserDeviceHandler(std::uint8_t bCode, TUserDeviceHandler fnHandler);
    // The room panel's answer, for handlers that add to it.
    LRESULT StandardUserDevice(tagWmUserDevice& Anfrage);
    const std::vector<TUserDeviceAufruf>& UserDeviceAufrufe() const { return m_lstUserDevice; }
    // The codes received, in order.
    std::vector<int> Codes() const;
    // Option "line text follows designation" (code 66): the language 1 or 2, 0 off.
    void SetTextFolgtBezeichnung(int nSprache) { m_nTextFolgtSprache = nSprache; }
    void SetDatenTransportHandler(std::uint8_t bCode, TDatenTransportHandler fnHandler);

    // --- Messages.
    // Own answer for a message number, checked before everything else (the message is logged).
    void SetAntwort(UINT nMsg, std::function<LRESULT(WPARAM, LPARAM)> fnAntwort);
    // Runs the posted messages of the host window.
    void Pump();
    const std::vector<TNachricht>& Nachrichten() const { return m_lstNachrichten; }
    std::vector<UINT> Nummern(bool bNurGepostet = false) const;
    int Anzahl(UINT nMsg, bool bNurGepostet = false) const;
    // The posted messages of one number, in order.
    std::vector<TNachricht> Gepostet(UINT nMsg) const;
    void ClearNachrichten() { m_lstNachrichten.clear(); }

private:
    LRESULT Prozedur(UINT nMsg, WPARAM wParam, LPARAM lParam);
    LRESULT UserDevice(tagWmUserDevice& Anfrage);
    LRESULT DatenTransport(tagRecDatenTransport& Anfrage);
    bool EntferneObjekt(TDataBasis* pObjekt);
    // Code 48 and code 64 (objects / registers below the owner).
    LRESULT EntferneKommObjekteVon(int nOwner);
    void EntferneRegisterVon(int nOwner);
    std::list<TRegister>::iterator FindeRegister(const NobexBasic::tagRecModifyRegister& r);
    // Code 47: 1, or the answer of the line's menu item giving up its level-2 menu.
    LRESULT DarfFunktionWechseln(int nZeile, const TDataBasis* pZeile);
    static int SenderTyp(const tagWmUserDevice& Anfrage);
    static bool FrageAssoziationen();

    HWND m_hWnd = nullptr;
    bool m_bDevice = true;
    bool m_bNaechsteGepostet = false;
    std::unique_ptr<TEibHandle> m_pHandleManager = std::make_unique<TEibHandle>();
    std::list<TDatenStruktur> m_lstDaten;
    std::map<int, std::unique_ptr<TDataBasis>> m_mapObjekte;
    std::list<TKommObjekt> m_lstKommObjekte;
    std::list<TRegister> m_lstRegister;
    int m_nNaechsteObjektNr = 0;
    int m_nMaxKommObjekte = -1;
    int m_nMaxRegister = -1;
    std::deque<LRESULT> m_lstModifySkript;
    std::vector<TModifyAufruf> m_lstModifyAufrufe;
    std::map<std::uint8_t, TUserDeviceHandler> m_mapUserDeviceHandler;
    std::map<std::uint8_t, TDatenTransportHandler> m_mapDatenTransportHandler;
    std::vector<TUserDeviceAufruf> m_lstUserDevice;
    int m_nTextFolgtSprache = 0;
    std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> m_mapAntworten;
    std::vector<TNachricht> m_lstNachrichten;
};

} // namespace KavTestHost
