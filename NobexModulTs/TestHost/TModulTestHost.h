// TModulTestHost: the host window of the module libraries' model objects in tests (push-button sensor
// and room temperature controller): the panel's test host (KavTestHost::TKavTestHost, with its record
// store, handle manager, object list, communication objects and message log) plus what the module
// editing host and the device instance answer for these modules:
//
//   WM_USER_USERDEVICEMESSAGE
//     0   register a new function object (pointer): record written, object owned by the host   (Kav)
//     1   remove a function object (pointer) with its record and Next chain                     (Kav)
//     3   set the variant (integer 1) of a DON number (integer 2) for the sender (handle field):
//         the table's rows of that DON, the variant's marked to exist, all others not; with the
//         flag set, the host's one question ("Dieser Vorgang wird Assoziationen löschen.") at the
//         first linked object the owner holds under the DON ("no": 0, nothing done); then carried
//         out as WM_USER_MODIFYE2IMEMORYDATA. A DON without rows answers 0.
//     5   may this function number be created: 1
//     54  resource check of the list (pointer, std::list<tagRecModifyObject>*) for the sender
//         object: the rows of each entry's DON with the entry's variant marked; 0 when no row at
//         all, else whether the owner's objects after the change stay within SetMaxKommObjekte
//     41, 42, 44, 57, 58, 65   the module host's codes that change other model objects: 1, nothing
//         done (a test installs a handler with SetUserDeviceHandler for what it needs)
//     any other code           the panel's answer (KavTestHost::StandardUserDevice)
//   WM_USER_DATENTRANSPORT
//     15  default name of the sender's type (6342 to 6345, 6354, 6355, 6385, and SetStandardName),
//         else 0
//     17  may the objects of these DON numbers (pointer, std::list<int>*) be deleted: the same
//         question when an existing object of the sender under them is linked; 1 go on, 0 stop
//     18  the sender's objects get the text as name; 1, also when it has none
//   WM_USER_GETHIGHACCESS   SetHighAccess (default 1)
//   everything else         as KavTestHost (records, objects, WM_USER_FINDOBJECT, modify lists)
//
// Every user-device and data-transport request is logged (Aufrufe) with all its fields and copies of
// the lists it carried, before it runs, so nested requests keep their order. A scripted answer
// (SkriptUserDevice, SkriptDatenTransport) 0 refuses the next request of that code without doing
// anything; another value lets it run and answers that value.
//
// The communication-object table is a small copy of the module's: keys 1 to 8 (DON 100 x key, variants
// 1 to 10), rockers 1 to 4 (2000 + 100 x rocker, variants 1 to 9), rocker status (1690 + 10 x rocker),
// the lock object (1810) and the controller (3000 to 3290). Identifiers are unique within a DON, so
// the communication objects of the test host (owner, identifier) tell the variants apart.
//
// Ownership and thread: as KavTestHost; used on the test's thread.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <vector>

#include "AnsiString.h"
#include "NobexHostMessages.h"
#include "TKavTestHost.h"
#include "WinTypes.h"

namespace ModulTestHost {

using NobexBasic::TDataBasis;
using NobexBasic::tagRecDatenTransport;
using NobexBasic::tagRecModifyE2iData;
using NobexBasic::tagRecModifyObject;
using NobexBasic::tagWmUserDevice;

class TModulTestHost
{
public:
    struct TAufruf
    {
        bool bDatenTransport = false;  // WM_USER_DATENTRANSPORT, else WM_USER_USERDEVICEMESSAGE
        std::uint8_t bCode = 0;
        int nHandle = 0;
        TDataBasis* pObject = nullptr;
        int nHandle2 = 0;
        AnsiString sText;
        void* pData = nullptr;
        int nValue1 = 0;
        int nValue2 = 0;
        int nValue3 = 0;
        int nValue4 = 0;  // code 3: the ask flag in its low byte
        std::uint8_t bValue = 0;
        std::vector<tagRecModifyObject> lstObjekte;  // code 54 and 57/58: the list, as it was when sent
        std::vector<int> lstDons;                    // data-transport code 17: the DON numbers
        LRESULT nAntwort = 0;
    };

    using TUserDeviceHandler = std::function<LRESULT(tagWmUserDevice&)>;
    using TDatenTransportHandler = std::function<LRESULT(tagRecDatenTransport&)>;

    TModulTestHost();
    ~TModulTestHost();
    TModulTestHost(const TModulTestHost&) = delete;
    TModulTestHost& operator=(const TModulTestHost&) = delete;

    // The panel's test host underneath: records, objects, communication objects, posted messages.
    KavTestHost::TKavTestHost& Kav() { return m_Kav; }
    const KavTestHost::TKavTestHost& Kav() const { return m_Kav; }
    // The host window as the model constructors take it.
    void* Host() const { return m_Kav.Host(); }
    HWND Handle() const { return m_Kav.Handle(); }
    void Pump() { m_Kav.Pump(); }

    // --- Communication-object table.
    // Adds a row under its DON number (wEtsObjektNr) and variant (nFunktion).
    void AddDonZeile(const tagRecModifyObject& Zeile);
    // The rows of a DON for an owner, the variant's rows marked to exist (fNeu), all with the ask
    // flag; empty for a DON without rows.
    std::list<tagRecModifyE2iData> GetObjectList(int nOwner, TDataBasis* pOwner, int nDon, int nVariante,
                                                 bool bAbfrage) const;
    // The variant of the DON whose rows the owner has as communication objects: 0 when it has none
    // of the DON's objects, -1 when what it has matches no single variant.
    int VarianteVon(int nOwner, int nDon) const;
    // Limit of the resource check (code 54) and of the modify lists; -1 is no limit.
    void SetMaxKommObjekte(int nMax);

    // --- Answers.
    void SkriptUserDevice(std::uint8_t bCode, LRESULT nAntwort) { m_mapSkriptUser[bCode].push_back(nAntwort); }
    void SkriptDatenTransport(std::uint8_t bCode, LRESULT nAntwort) { m_mapSkriptDaten[bCode].push_back(nAntwort); }
    // Own answer for a code (null restores the standard one); logged and scripted like every request.
    void SetUserDeviceHandler(std::uint8_t bCode, TUserDeviceHandler fnHandler);
    void SetDatenTransportHandler(std::uint8_t bCode, TDatenTransportHandler fnHandler);
    // The standard answers, for handlers that add to them.
    LRESULT StandardUserDevice(tagWmUserDevice& Anfrage);
    LRESULT StandardDatenTransport(tagRecDatenTransport& Anfrage);
    void SetStandardName(int nTyp, const AnsiString& sName) { m_mapNamen[nTyp] = sName; }
    void SetHighAccess(bool bHighAccess) { m_bHighAccess = bHighAccess; }

    // --- Log.
    const std::vector<TAufruf>& Aufrufe() const { return m_lstAufrufe; }
    // The user-device requests of one code, in order.
    std::vector<TAufruf> Aufrufe(std::uint8_t bCode) const;
    // The user-device codes received, in order.
    std::vector<int> Codes() const;
    void ClearAufrufe() { m_lstAufrufe.clear(); }

private:
    LRESULT UserDevice(tagWmUserDevice& Anfrage);
    LRESULT DatenTransport(tagRecDatenTransport& Anfrage);
    LRESULT SetzeVariante(tagWmUserDevice& Anfrage);
    LRESULT RessourcenCheck(tagWmUserDevice& Anfrage);
    LRESULT LoeschenErlaubt(tagRecDatenTransport& Anfrage);
    static bool FrageAssoziationen();
    void BaueTabelle();
    static int SenderHandle(const NobexBasic::tagRecHostAnfrage& Anfrage);
    static bool Skript(std::map<std::uint8_t, std::deque<LRESULT>>& mapSkript, std::uint8_t bCode, LRESULT& nAntwort);

    // DON -> (variant -> rows), rows of one variant in the order added.
    std::map<int, std::multimap<int, tagRecModifyE2iData>> m_mapTabelle;
    int m_nMaxKommObjekte = -1;
    bool m_bHighAccess = true;
    std::map<int, AnsiString> m_mapNamen;
    std::map<std::uint8_t, std::deque<LRESULT>> m_mapSkriptUser;
    std::map<std::uint8_t, std::deque<LRESULT>> m_mapSkriptDaten;
    std::map<std::uint8_t, TUserDeviceHandler> m_mapUserHandler;
    std::map<std::uint8_t, TDatenTransportHandler> m_mapDatenHandler;
    std::vector<TAufruf> m_lstAufrufe;
    // Last, so that it goes first: the objects it destroys may still send requests to the handlers.
    KavTestHost::TKavTestHost m_Kav;
};

} // namespace ModulTestHost
