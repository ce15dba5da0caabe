// TDeviceInstanzKav: the room panel module - the panel with its display, temperature measurement,
// own push-button sensor, scene function and call system; its records, handler, adding and deleting
// of lines, and the named variables, registers and timers the panel's firmware needs.
#include "TDeviceInstanzKav.h"

#include "KavDatenTypen.h"
#include "KavTexte.h"
#include "MessageBox.h"
#include "Messages.h"
#include "NobexKavTexte.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDM.h"
#include "TDisplay.h"
#include "TDisplayEbene0.h"
#include "TDisplayEbene1.h"
#include "TDisplayEbene2.h"
#include "TEtsDeviceParam.h"
#include "THeizungsuhr.h"
#include "TKavAlarmMeldung.h"
#include "TKavFktAscii.h"
#include "TKavFktDatumUhrzeit.h"
#include "TKavFktHelligkeitswert.h"
#include "TKavFktJalousie.h"
#include "TKavFktLichtszene.h"
#include "TKavFktMenuepunkt.h"
#include "TKavFktSchalten.h"
#include "TKavFktWert.h"
#include "TKavFktZugangskontrolle.h"
#include "TKavFktZwangsfuehrung.h"
#include "TKavRaumbediengeraet.h"
#include "TOrdnerSoftwareModul.h"
#include "TRaumtemperaturMessung.h"
#include "TRufsystem.h"
#include "TRufsystemMeldung.h"
#include "TZeile.h"
#include "TZeileDisplayEbene0.h"

namespace KavConfig {

using namespace NobexBasic;
using namespace NobexKav;
using namespace NobexKavFkt;

namespace {

// Builds, loads and serves the room panel. A new panel is created in steps, from the object itself
// through its named resources and display to the call system, and the first step that fails ends
// the creation; stored records are turned back into objects by their Typ instead. Three tables
// describe the panel's variables, registers and timers, and Anforderungen turns each into requests
// that SpeicherDatenAnlegen hands on with the panel as owner. Device messages reach one handler,
// which picks the operation by sender type and code and reports through a flag whether the message
// was the panel's.
constexpr const char* ncUnit = "DevInstKav_Raumbediengeraet";
constexpr int ncKavRaumbediengeraet = 6331;
constexpr int ncKavHeizungsuhr = 6339;
// Serves as the number of messages a new call system is filled with and as the upper limit, so a
// new call system starts out full.
constexpr int ncMaxMeldungen = 5;
constexpr int ncMaxAlarmMeldungen = 12;
// Number of the device parameter from which the key count is read when the panel is created.
constexpr int ncTastenParameter = 61;

// One named item of the panel: number, name, size in bytes, memory class, five flag bytes, timer byte.
struct TSpeicherZeile
{
    // Not unique within a table: several entries may share one negative number, as the
    // free-call-text registers do.
    std::int32_t nNummer;
    const char* pszName;
    std::uint8_t eSize;
    // From here on the members have defaults, so the variable table gets by with number, name and
    // size.
    std::uint8_t emdMemory = 0;
    // Copied in this order to fSpeicherFlag1 to fSpeicherFlag5; a byte other than 0 sets the flag.
    std::uint8_t aFlags[5] = {0, 0, 0, 0, 0};
    // Taken over for timers only; Anforderungen ignores it for variables and registers.
    std::uint8_t bTimerArt = 0;
};

// Gives 21 entries: 0 to 11 for temperatures, call text buffers and states, then 256 to 264 for
// the keys.
std::vector<TSpeicherZeile> Variablen()
{
    std::vector<TSpeicherZeile> lst = {
        {0, "externe Temperatur", 2},
        {1, "interne Temperatur", 2},
        {2, "Temperaturmittelwert", 2},
        {3, "Abweichung bis zum Senden", 2},
        {4, "Zähler für Mittelwertbildung", 1},
        {5, "Zwischenspeicher freier Ruftext Zeile 1", 22},
        {6, "Zwischenspeicher freier Ruftext Zeile 2", 22},
        {7, "Zwischenspeicher freier Ruftext Zeile 3", 22},
        {8, "Zwischenspeicher freier Ruftext Zeile 4", 22},
        {9, "Lichtszenenstatus", 2},
        {10, "Schreibposition freier Text", 2},
        {11, "Merker RTR-Status", 2},
    };
    static const char* const aTasten[] = {"Variable Taste 1", "Variable Taste 2", "Variable Taste 3", "Variable Taste 4",
                                          "Variable Taste 5", "Variable Taste 6", "Variable Taste 7", "Variable Taste 8"};
    // Key 1 gets number 256 and key 8 gets 263, so the entry for the old key state follows
    // directly at 264.
    for (int i = 0; i < 8; ++i)
        lst.push_back({256 + i, aTasten[i], 2});
    lst.push_back({264, "Variable alter Tastenzustand", 6});
    return lst;
}

// Gives 63 entries: 0 to 45 with fixed names, twelve channel values, the download register and
// four free call texts. The argument order of Z is number, name, size, memory class and flag set.
std::vector<TSpeicherZeile> Register()
{
    constexpr std::uint8_t R[5] = {1, 0, 1, 0, 0};   // read back by the panel
    constexpr std::uint8_t RW[5] = {1, 0, 1, 1, 0};
    constexpr std::uint8_t W[5] = {1, 0, 0, 1, 0};
    // The flag set is taken as a reference to an array of exactly five bytes, so a set of another
    // length does not compile. An array member cannot be initialised from another array, hence the
    // copy.
    auto Z = [](std::int32_t n, const char* s, std::uint8_t eSize, std::uint8_t emd, const std::uint8_t (&a)[5]) {
        TSpeicherZeile z{n, s, eSize, emd};
        std::copy(std::begin(a), std::end(a), z.aFlags);
        return z;
    };
    std::vector<TSpeicherZeile> lst = {
        Z(0, "Modultypregister RBG", 8, 4, R),
        Z(1, "Slave-Adresse", 1, 0, RW),
        Z(2, "Statusregister", 2, 0, RW),
        Z(3, "Errorflagregister", 1, 0, R),
        Z(4, "Projektnummernregister", 4, 0, RW),
        Z(5, "Tastsensor Tasten-Ereignis", 4, 0, R),
        Z(6, "Tastsensor LEDs", 2, 0, W),
        Z(7, "Tastsensor AM Zustand", 2, 0, R),
        Z(8, "Tastsensor Kennung", 1, 0, R),
        Z(9, "Tastsensor AM-Kennung", 1, 0, W),
        Z(10, "Tastsensor Parameter Timer 1 Faktor", 8, 3, W),
        Z(11, "Tastsensor Parameter Timer 2 Faktor", 8, 3, W),
        Z(12, "Tastsensor Timer 1 Basis (0xC)", 2, 3, W),
        Z(13, "Tastsensor Timer 1 Basis (0xD)", 2, 3, W),
        Z(14, "Tastsensor Parameter Ereignis Wert (0xE)", 8, 3, W),
        Z(15, "Tastsensor Parameter Ereignis Wert (0xF)", 8, 3, W),
        Z(16, "Tastsensor Parameter Ereignis Wert (0x10)", 8, 3, W),
        Z(17, "Tastsensor Parameter Einschalttimer Faktor", 8, 3, W),
        Z(18, "Tastsensor Parameter Ausschalttimer Faktor", 8, 3, W),
        Z(19, "Tastsensor Parameter Ausschalttimer Basis", 1, 3, RW),
        Z(20, "Raumtemperatur", 2, 0, R),
        Z(21, "Status Display", 2, 0, W),
        Z(22, "Kontraststufe Display", 1, 0, W),
        Z(23, "Helligkeitsstufe Hgr.-Beleuchtung", 1, 0, W),
        Z(24, "Symbole Oben 1", 2, 0, W),
        Z(25, "Symbole Oben 2", 2, 0, W),
        Z(26, "Symbole Oben 3", 2, 0, W),
        Z(27, "Symbole Oben 4", 2, 0, W),
        Z(28, "Symbole Unten 1", 2, 0, W),
        Z(29, "Symbole Unten 2", 2, 0, W),
        Z(30, "7-Segment Anzeige", 1, 0, W),
        Z(31, "Bargraph Wert", 1, 0, W),
        Z(32, "Bargraph Funktion", 1, 0, W),
        Z(33, "Uhrzeit", 3, 0, W),
        Z(34, "Datum", 3, 0, W),
        Z(35, "Wochentagausgabe", 1, 0, W),
        Z(36, "Rufsystem Abruf", 1, 0, W),
        Z(37, "Freigabe Heizungsuhr", 1, 0, W),
        Z(38, "Schaltkanal Heizungsuhr", 1, 0, W),
        Z(39, "Revisionsstand UPC", 4, 0, W),
        Z(40, "Revisionsstand RBG", 4, 0, R),
        Z(41, "Navigationsregister", 3, 0, R),
        Z(42, "Passwortregister", 2, 0, W),
        Z(43, "Passwort-Statusregister", 2, 0, W),
        Z(44, "Datenpunkt-Reset Register", 1, 0, W),
        Z(45, "Funktion | Szenennummer", 1, 0, RW),
    };
    static const char* const aKanal[] = {"Wert Kanal 1", "Wert Kanal 2",  "Wert Kanal 3",  "Wert Kanal 4",
                                         "Wert Kanal 5", "Wert Kanal 6",  "Wert Kanal 7",  "Wert Kanal 8",
                                         "Wert Kanal 9", "Wert Kanal 10", "Wert Kanal 11", "Wert Kanal 12"};
    // Continues the numbering above without a gap: channel 1 gets 46 and channel 12 gets 57.
    for (int i = 0; i < 12; ++i)
        lst.push_back(Z(46 + i, aKanal[i], 1, 0, RW));
    lst.push_back(Z(254, "Applikationsregister Download", 24, 0, RW));
    // The four free-call-text registers all carry -3: the compiler numbers them.
    for (const char* s : {"Register Freier Ruftext A", "Register Freier Ruftext B", "Register Freier Ruftext C",
                          "Register Freier Ruftext D"})
        lst.push_back(Z(-3, s, 23, 0, RW));
    return lst;
}

// Gives 12 entries: 0 to 7 for the single keys, 8 for the general key function and 16 to 18 for
// the panel's own cycles and delays.
std::vector<TSpeicherZeile> Timer()
{
    std::vector<TSpeicherZeile> lst;
    static const char* const aTasten[] = {"Timer Taste 1", "Timer Taste 2", "Timer Taste 3", "Timer Taste 4",
                                          "Timer Taste 5", "Timer Taste 6", "Timer Taste 7", "Timer Taste 8"};
    // Each timer has size 2. The timer byte is set afterwards because it lies behind the memory
    // class and the flags, which keep their defaults.
    auto T = [&lst](std::int32_t n, const char* s, std::uint8_t bArt) {
        TSpeicherZeile z{n, s, 2};
        z.bTimerArt = bArt;
        lst.push_back(z);
    };
    for (int i = 0; i < 8; ++i)
        T(i, aTasten[i], 4);
    T(8, "Timer allgemeine Tastenfunktion", 4);
    T(16, "zyklisches Senden Raumtemperatur", 19);
    T(17, "zyklisches Abfragen ext. Temperaturfühler", 19);
    T(18, "Verzögerung Lichtszenen", 4);
    return lst;
}

// The requests of one table: kind, memory class, name, size, number, create, priority 3, value.
std::list<tagRecModifyE2iData> Anforderungen(std::uint8_t bArt, const std::vector<TSpeicherZeile>& lstZeilen,
                                             std::int32_t nWert)
{
    std::list<tagRecModifyE2iData> lst;
    for (const TSpeicherZeile& z : lstZeilen)
    {
        // emplace_back returns the new element, so the request is filled in place in the list.
        tagRecModifyE2iData& d = lst.emplace_back();
        d.bArt = bArt;
        d.emdMemory = z.emdMemory;
        // Variable, register and timer records are different types with the same member names; the
        // generic parameter lets one body fill whichever of them the kind calls for.
        auto Fuelle = [&z, nWert](auto& r) {
            r.sName = Ansi(z.pszName);
            r.eSizeType = z.eSize;
            r.nFunktionsNr = z.nNummer;
            r.fNeu = true;
            r.bReserve = 0;
            r.ePrioritaet = 3;
            r.nWert = nWert;
            r.fSpeicherFlag1 = z.aFlags[0] != 0;
            r.fSpeicherFlag2 = z.aFlags[1] != 0;
            r.fSpeicherFlag3 = z.aFlags[2] != 0;
            r.fSpeicherFlag4 = z.aFlags[3] != 0;
            r.fSpeicherFlag5 = z.aFlags[4] != 0;
        };
        if (bArt == ncModifyArtVariable)
            Fuelle(d.recVariable);
        else if (bArt == ncModifyArtRegister)
            Fuelle(d.recRegister);
        else
        {
            // Every kind other than variable and register ends up here as a timer, and only this
            // branch passes the timer byte on.
            Fuelle(d.recTimer);
            d.recTimer.bTimerArt = z.bTimerArt;
        }
    }
    return lst;
}

// The loader's classes by record Typ.
template <class T>
TDataBasis* Baue(HWND hMain, const TDatenStruktur& d)
{
    // System, parent, name and handle come from the stored record, so a loaded object keeps its
    // identity. The creation functions pass 0 as the handle instead.
    return new T(hMain, d.System, d.Parent, d.Name, d.Handle);
}

} // namespace

// --- Room panel --------------------------------------------------------------------------------------

bool TDeviceInstanzKav::CreateRaumbediengeraet(HWND hMain, TDataBasis* pSystem, bool bKnoten)
{
    LOGFKT("TDeviceInstanzKav::CreateRaumbediengeraet");
    // A system holds one panel at most; a second request is answered with false before anything is
    // made.
    if (pSystem == nullptr || HasChildOfTyp(pSystem, ncKavRaumbediengeraet))
        return false;
    auto* pPanel = new TKavRaumbediengeraet(hMain, pSystem->GetSystemHandle(), pSystem->GetHandle(),
                                            GetNobexKavText(ktRaumbediengeraet), 0);
    // On refusal pPanel is already freed, so nothing below may run with it.
    if (!NeuesObjektEintragen(pPanel, 2))
        return false;
    if (bKnoten && !KnotenAnlegen(pSystem, pPanel, "CreateRaumbediengeraet"))
        return false;
    pPanel->CreateObjects();
    // Runs only after the panel is registered, because the requests carry its handle and it was
    // constructed with 0. The order is variables, registers, timers, and the first failure leaves
    // out the rest.
    if (!CreateRaumbediengeraetVariablen(pPanel->GetHandle(), pPanel) ||
        !CreateRaumbediengeraetRegister(pPanel->GetHandle(), pPanel) ||
        !CreateRaumbediengeraetTimer(pPanel->GetHandle(), pPanel))
        return false;
    if (!CreateDisplay(hMain, pPanel, bKnoten))
        return false;
    // The panel's own push-button sensor has as many keys as the device parameter says.
    TEtsDeviceParam* pParam = GetEtsDeviceParam();
    long lTasten = 0;
    std::list<tagDAL_OBJECT_INFO> lstObjekte;
    // GetDeviceParamData reports success with 0 and puts the key count into lTasten. A count of 0
    // ends the creation too, as there would be no keys to build the sensor from. The object list
    // is passed because the call takes one; only the count is used.
    if (pParam == nullptr || pParam->GetDeviceParamData(ncTastenParameter, lTasten, lstObjekte) != 0 || lTasten == 0)
        return false;
    // This creation answers with a number instead of a bool, and 0 means that nothing was made.
    if (CreateModulTastsensorFunktion(hMain, pPanel, false, true, static_cast<int>(lTasten)) == 0)
        return false;
    // A failed temperature measurement ends the creation like every other step.
    if (!CreateRaumtemperaturMessung(hMain, pPanel, bKnoten))
        return false;
    if (!CreateSzenenFunktion(hMain, pPanel, bKnoten))
        return false;
    // The call system is the last step, so its result is the result of the whole creation.
    return CreateRufsystem(hMain, pPanel, bKnoten);
}

// Can be called for an existing panel as well as from the panel's creation; a panel that already
// has a measurement gets no second one.
bool TDeviceInstanzKav::CreateRaumtemperaturMessung(HWND hMain, TDataBasis* pPanel, bool bKnoten)
{
    LOGFKT("TDeviceInstanzKav::CreateRaumtemperaturMessung");
    if (pPanel == nullptr || HasChildOfTyp(pPanel, ncKavRaumtemperaturMessung))
        return false;
    auto* p = new TRaumtemperaturMessung(hMain, pPanel->GetSystemHandle(), pPanel->GetHandle(),
                                         GetNobexKavText(ktRaumtemperaturMessung), 0);
    if (!NeuesObjektEintragen(p, 3))
        return false;
    if (bKnoten && !KnotenAnlegen(pPanel, p, "CreateRaumtemperaturMessung"))
        return false;
    p->CreateObjects();
    return true;
}

// Makes the call system itself and fills it with messages through the overload below, which the
// compiler picks by the type of the second argument.
bool TDeviceInstanzKav::CreateRufsystem(HWND hMain, TKavRaumbediengeraet* pPanel, bool bKnoten)
{
    LOGFKT("TDeviceInstanzKav::CreateRufsystem");
    if (pPanel == nullptr || HasChildOfTyp(pPanel, ncKavRufsystem))
        return false;
    // The call system's two objects (1 byte, 14 bytes) must fit before anything is made.
    if (!DeviceRessourceCheckObjects({{8, 0}, {15, 0}}, {}))
        return false;
    auto* pRufsystem = new TRufsystem(hMain, pPanel->GetSystemHandle(), pPanel->GetHandle(),
                                      GetNobexKavText(ktRufsystem), 0);
    if (!NeuesObjektEintragen(pRufsystem, 6))
        return false;
    if (bKnoten && !KnotenAnlegen(pPanel, pRufsystem, "CreateRufsystem"))
        return false;
    pRufsystem->CreateObjects();
    // Each round finds the next free position by itself: the first sees no message and takes 1,
    // the fifth sees four and takes 5. One failed message makes the whole creation answer false.
    for (int i = 0; i < ncMaxMeldungen; ++i)
        if (!CreateRufsystem(hMain, pRufsystem, true))
            return false;
    return true;
}

// Adds one message to an existing call system. Gaps are filled first: if 2 is missing from 1 to 5,
// four messages are counted and the new one gets position 2.
bool TDeviceInstanzKav::CreateRufsystem(HWND hMain, TRufsystem* pRufsystem, bool bKnoten)
{
    LOGFKT("TDeviceInstanzKav::CreateRufsystem");
    if (pRufsystem == nullptr)
        return false;
    int nPos = 1;
    // The call delivers the count for the limit and the free position for the new message
    // together. With five messages present the user is told and nothing is created.
    if (GetTreePosMeldung(pRufsystem, &nPos) >= ncMaxMeldungen)
    {
        MessageBox(MainHandle(), GetNobexKavText(ktMaxMeldungen), GetKavText(9149), MB_OK);
        return false;
    }
    auto* pMeldung = new TRufsystemMeldung(hMain, pRufsystem->GetSystemHandle(), pRufsystem->GetHandle(),
                                           GetNobexKavText(ktMeldung), 0);
    if (!NeuesObjektEintragen(pMeldung, nPos))
        return false;
    // Without a wish for a node the message is complete once it is registered.
    return !bKnoten || KnotenAnlegen(pRufsystem, pMeldung, "CreateRufsystem");
}

// The count comes from the records below the call system, so a message counts as soon as its
// record exists.
int TDeviceInstanzKav::GetTreePosMeldung(TDataBasis* pRufsystem, int* pPos)
{
    LOGFKT("TDeviceInstanzKav::GetTreePosMeldung");
    return GetTreePosLowestFree(pRufsystem, ncKavRufsystemMeldung, pPos);
}

// --- Named resources ---------------------------------------------------------------------------------

bool TDeviceInstanzKav::CreateRaumbediengeraetVariablen(int nHandle, TKavRaumbediengeraet* pPanel)
{
    LOGFKT("TDeviceInstanzKav::CreateRaumbediengeraetVariablen");
    // The last argument is the start value written into each request: 1 here and for the timers, 3
    // for the registers.
    auto lst = Anforderungen(ncModifyArtVariable, Variablen(), 1);
    // Unit, line and method are given here, so that the box for a missing owner points to this
    // place and not to the shared helper.
    return SpeicherDatenAnlegen(nHandle, pPanel, lst, "Fehler beim Anlegen der Variablen.", ncUnit, __LINE__,
                                "CreateRaumbediengeraetVariablen");
}

bool TDeviceInstanzKav::CreateRaumbediengeraetRegister(int nHandle, TKavRaumbediengeraet* pPanel)
{
    LOGFKT("TDeviceInstanzKav::CreateRaumbediengeraetRegister");
    auto lst = Anforderungen(ncModifyArtRegister, Register(), 3);
    // False comes back for a missing panel as well as for a refused request list, and
    // CreateRaumbediengeraet then makes no timers.
    return SpeicherDatenAnlegen(nHandle, pPanel, lst, "Fehler beim Anlegen des Registers.", ncUnit, __LINE__,
                                "CreateRaumbediengeraetRegister");
}

bool TDeviceInstanzKav::CreateRaumbediengeraetTimer(int nHandle, TKavRaumbediengeraet* pPanel)
{
    LOGFKT("TDeviceInstanzKav::CreateRaumbediengeraetTimer");
    // Timer requests take the same way as variables; bTimerArt is the one value they carry in
    // addition.
    auto lst = Anforderungen(ncModifyArtTimer, Timer(), 1);
    return SpeicherDatenAnlegen(nHandle, pPanel, lst, "Fehler beim Anlegen der Variablen.", ncUnit, __LINE__,
                                "CreateRaumbediengeraetTimer");
}

// --- Records, adding, deleting -----------------------------------------------------------------------

bool TDeviceInstanzKav::InitDaten_Raumbediengeraet(TDatenStruktur& Datensatz)
{
    LOGFKT("TDeviceInstanzKav::InitDaten_Raumbediengeraet");
    TDatenStruktur& d = Datensatz;
    const HWND hMain = MainHandle();
    TDataBasis* p = nullptr;
    // Each case builds the class that belongs to the stored Typ. A new record type of this module
    // needs its own line here, or its records are turned down.
    switch (d.Typ)
    {
    case ncKavRaumbediengeraet: p = Baue<TKavRaumbediengeraet>(hMain, d); break;
    case ncKavDisplay: p = Baue<TDisplay>(hMain, d); break;
    case ncKavDisplayEbene0: p = Baue<TDisplayEbene0>(hMain, d); break;
    case ncKavZeileDisplayEbene0: p = Baue<TZeileDisplayEbene0>(hMain, d); break;
    case ncKavZeileDisplayEbene1: p = Baue<TZeile>(hMain, d); break;
    case ncKavRaumtemperaturMessung: p = Baue<TRaumtemperaturMessung>(hMain, d); break;
    case ncKavHeizungsuhr: p = Baue<THeizungsuhr>(hMain, d); break;
    case ncKavRufsystem: p = Baue<TRufsystem>(hMain, d); break;
    case ncKavRufsystemMeldung: p = Baue<TRufsystemMeldung>(hMain, d); break;
    case ncKavDisplayEbene1: p = Baue<TDisplayEbene1>(hMain, d); break;
    case ncKavFktDatumUhrzeit: p = Baue<TKavFktDatumUhrzeit>(hMain, d); break;
    case ncKavFktHelligkeitswert: p = Baue<TKavFktHelligkeitswert>(hMain, d); break;
    case ncKavFktSchalten: p = Baue<TKavFktSchalten>(hMain, d); break;
    case ncKavFktJalousie: p = Baue<TKavFktJalousie>(hMain, d); break;
    case ncKavFktZwangsfuehrung: p = Baue<TKavFktZwangsfuehrung>(hMain, d); break;
    case ncKavFktAscii: p = Baue<TKavFktAscii>(hMain, d); break;
    case ncKavFktLichtszene: p = Baue<TKavFktLichtszene>(hMain, d); break;
    case ncKavFktZugangskontrolle: p = Baue<TKavFktZugangskontrolle>(hMain, d); break;
    case ncKavFktMenuepunkt: p = Baue<TKavFktMenuepunkt>(hMain, d); break;
    case ncKavDisplayEbene2: p = Baue<TDisplayEbene2>(hMain, d); break;
    case ncKavFktWert: p = Baue<TKavFktWert>(hMain, d); break;
    case ncKavAlarmMeldung: p = Baue<TKavAlarmMeldung>(hMain, d); break;
    case ncKavOrdnerSoftwareModul: p = Baue<TOrdnerSoftwareModul>(hMain, d); break;
    // Returns before any object is built; false says that the record does not belong to this
    // module.
    default: return false;
    }
    // Loading runs the other way round from creating: the object is filled from its record before
    // it is registered, whereas a new object is registered first and then writes its record.
    p->InitFromDB(d);
    UebernimmObjekt(p); // a refused record was named in the box; the record is this module's all the same
    return true;
}

bool TDeviceInstanzKav::AddData_Raumbediengeraet(TDataBasis* pParent, short nTyp)
{
    LOGFKT("TDeviceInstanzKav::AddData_Raumbediengeraet");
    // Lines are the only type this module adds on request. False for everything else lets the
    // chain in AddData go on to the next module.
    if (pParent == nullptr || nTyp != ncKavZeileDisplayEbene1)
        return false;
    CreateZeile(pParent);
    PostRefresh(WM_USER_ABGLEICHFORMVERW, 0, 0);
    PostRefresh(WM_USER_RESSOURCENCHANGED, 0, reinterpret_cast<LPARAM>(pParent));
    return true;
}

bool TDeviceInstanzKav::DeleteData_Raumbediengeraet(TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanzKav::DeleteData_Raumbediengeraet");
    // The object's own type decides here, and false passes it on along the chain in DeleteData.
    if (pObjekt == nullptr || pObjekt->GetTyp() != ncKavZeileDisplayEbene1)
        return false;
    const bool bErgebnis = DeleteZeile(pObjekt, true, true);
    PostRefresh(WM_USER_ABGLEICHFORMVERW, 0, 0);
    PostRefresh(WM_USER_RESSOURCENCHANGED, 0, reinterpret_cast<LPARAM>(pObjekt));
    return bErgebnis;
}

// --- Handler -----------------------------------------------------------------------------------------

int TDeviceInstanzKav::UserDeviceMessage_Raumbediengeraet(HWND, tagWmUserDevice* pAnfrage, bool* pErgebnis)
{
    LOGFKT("TDeviceInstanzKav::UserDeviceMessage_Raumbediengeraet");
    bool bDummy = false;
    // Callers may leave out the flag; the reference then points to the local dummy, and the code
    // below can write to it without asking.
    bool& bBehandelt = pErgebnis != nullptr ? *pErgebnis : bDummy;
    // Cleared before the null check, so an empty request counts as not handled.
    bBehandelt = false;
    if (pAnfrage == nullptr)
        return 0;
    const int nTyp = GetModulSenderTyp(pAnfrage);
    // Set in advance for all cases; a sender type or code that is not served takes it back through
    // NichtMeins. A returned 0 alone therefore does not tell a failed operation from a foreign
    // message, only the flag does.
    bBehandelt = true;
    TDataBasis* pSender = pAnfrage->pObject;
    auto Antwort = [](bool b) { return b ? 1 : 0; };
    auto NichtMeins = [&bBehandelt] {
        bBehandelt = false;
        return 0;
    };
    switch (nTyp)
    {
    case ncKavDisplayEbene0:
        switch (pAnfrage->bCode)
        {
        case 12: return Antwort(ModifyBackgroundImage(static_cast<AnsiString*>(pAnfrage->pData)));
        case 46:
        {
            // Only the low byte of nValue1 goes in, so 0x0103 is passed as 3. The call may change
            // it, and on success it is written back through a signed byte, which leaves 0 to 127
            // as they are.
            auto bDarstellung = static_cast<std::uint8_t>(pAnfrage->nValue1 & 0xFF);
            if (!ModifyDarstellungDerZeilen(&bDarstellung, true))
                return 0;
            pAnfrage->nValue1 = static_cast<std::int8_t>(bDarstellung);
            return 1;
        }
        default: return NichtMeins();
        }
    case ncKavZeileDisplayEbene0:
        if (pAnfrage->bCode == 66)
            return Antwort(CheckAbgleichZeilenBezeichungZuSprache(static_cast<int*>(pAnfrage->pData)));
        return NichtMeins();
    case ncKavZeileDisplayEbene1:
        switch (pAnfrage->bCode)
        {
        case 0:
            // A message without an object has nothing to enter and is still answered with 1.
            if (auto* pNeu = static_cast<TDataBasis*>(pAnfrage->pData))
            {
                pNeu->Write(*GetDatenSatz(pNeu));
                // Refused: the line keeps its object and takes it back.
                if (!SetPointer2List(pNeu))
                    return 0;
            }
            return 1;
        case 1:
            if (auto* pAlt = static_cast<TDataBasis*>(pAnfrage->pData))
            {
                // The record is copied while the old object is still in the list. Once the pointer
                // is removed, the copy alone supplies system, parent and handle for deleting the
                // record and its followers.
                const TDatenStruktur d = *GetDatenSatz(pAlt);
                DeletePointerFromList(pAlt);
                DeleteDatenSatzAndNext(d.System, d.Parent, d.Handle);
            }
            return 1;
        case 17: return Antwort(DeleteDependendFunction(pSender));
        case 47: return Antwort(CheckCreateKeyFunction(pSender, pAnfrage->nValue1));
        case 48: return Antwort(DeleteAllEtsObjectsFromParent(pSender, true));
        case 49: return Antwort(GetParamAnwahlUeberDrehknopfMoeglich(pSender));
        case 50: return Antwort(IsZeileFromDisplayEbene1(pSender));
        case 51: return Antwort(CreateDisplayEbene2(pSender));
        case 52: return Antwort(DeleteDisplayEbene2(pSender, true));
        case 62: return Antwort(DeleteAlarmFunktion(pSender, pAnfrage->bValue));
        case 64: return Antwort(DeleteAllRegisterFromParent(pSender));
        case 66: return Antwort(CheckAbgleichZeilenBezeichungZuSprache(static_cast<int*>(pAnfrage->pData)));
        default: return NichtMeins();
        }
    case ncKavAlarmMeldung:
        if (pAnfrage->bCode == 62)
            return Antwort(DeleteAlarmFunktion(pSender, pAnfrage->bValue));
        return NichtMeins();
    default:
        // Every other type (0 included) is the room panel's for code 63; its other codes are
        // answered with 0, the flag staying set.
        if (pAnfrage->bCode == 63)
            return Antwort(CheckAnzahlAlarmMeldungen(pSender));
        return 0;
    }
}

int TDeviceInstanzKav::WmUserDatenTransport_Raumbediengeraet(HWND, tagRecDatenTransport*, bool* pErgebnis)
{
    LOGFKT("TDeviceInstanzKav::WmUserDatenTransport_Raumbediengeraet");
    // The panel serves no data transport messages, so the flag is cleared for every request.
    if (pErgebnis != nullptr)
        *pErgebnis = false;
    return 0;
}

// --- Operations of the handler -----------------------------------------------------------------------

bool TDeviceInstanzKav::DeleteAlarmFunktion(TDataBasis* pObjekt, std::uint8_t bAbfrage)
{
    LOGFKT("TDeviceInstanzKav::DeleteAlarmFunktion");
    auto* pAlarm = dynamic_cast<TKavAlarmMeldung*>(pObjekt);
    // The cast covers a null pointer and any other type alike. DeleteObjects has to succeed before
    // the alarm itself is removed; if it fails, the alarm stays and no refresh is posted.
    if (pAlarm == nullptr || !pAlarm->DeleteObjects(bAbfrage != 0))
        return false;
    EntferneObjekt(pAlarm);
    PostRefresh(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
    return true;
}

bool TDeviceInstanzKav::CheckAnzahlAlarmMeldungen(TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanzKav::CheckAnzahlAlarmMeldungen");
    // Counted in the record store instead of a copy of the whole record table (same answer).
    // A request without sender object (type 0) counts the device's alarm messages as well.
    int nAnzahl = ncMaxAlarmMeldungen;
    // The sender's system only decides whether there are records to count. If it is unknown or
    // empty, the preset maximum stays and the answer is no.
    const auto it = pObjekt != nullptr ? GetDatenSystemMap().find(pObjekt->GetSystemHandle()) : GetDatenSystemMap().begin();
    if (it != GetDatenSystemMap().end() && !it->second->empty())
    {
        nAnzahl = 0;
        // Counts across all systems, since the limit holds for the device: 7 alarms in one system
        // and 5 in another make 12.
        for (const auto& [nSys, pMap] : GetDatenSystemMap())
            for (const auto& [nParent, d] : *pMap)
                nAnzahl += d.Typ == ncKavAlarmMeldung ? 1 : 0;
    }
    // True means there is room for one more: 11 alarms still allow it, 12 do not.
    return nAnzahl < ncMaxAlarmMeldungen;
}

bool TDeviceInstanzKav::DeleteDependendFunction(TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanzKav::DeleteDependendFunction");
    if (pObjekt == nullptr)
        return false;
    // Other types have no dependent functions here, so there is nothing to do and that counts as
    // success.
    if (pObjekt->GetTyp() != ncKavZeileDisplayEbene1)
        return true;
    // A function's alarm message is a child of the line as well, and deleting it frees it: each
    // child is looked up again by its handle before it is used.
    std::vector<int> lstKinder;
    for (TDataBasis* pKind : GetChildObjects(pObjekt))
        lstKinder.push_back(pKind->GetHandle());
    // A handle whose object has gone in the meantime, or whose object is not a function, fails the
    // cast and is passed over.
    for (int nHandle : lstKinder)
        if (auto* pFunktion = dynamic_cast<TFunktionBasisKav*>(FindHandle(nHandle)))
            pFunktion->DeleteAlarmMeldung();
    return true;
}

bool TDeviceInstanzKav::CheckCreateKeyFunction(TDataBasis* pObjekt, int)
{
    LOGFKT("TDeviceInstanzKav::CheckCreateKeyFunction");
    auto* pZeile = dynamic_cast<TZeile*>(pObjekt);
    if (pZeile == nullptr)
        return false;
    // Only a menu item line has a second display level to adjust; every other line is fine as it
    // is.
    if (pZeile->GetFunktionsNr() != TZeile::efMenuepunkt)
        return true;
    auto* pMenue = dynamic_cast<TKavFktMenuepunkt*>(pZeile->GetFunktionObjekt());
    // A menu item line without its function object gives false, and ModifyDisplayEbene2 is then
    // not called.
    return pMenue != nullptr && pMenue->ModifyDisplayEbene2(T_DB_EnumFunktionBasisKav::efdKeineFunktion);
}

bool TDeviceInstanzKav::GetParamAnwahlUeberDrehknopfMoeglich(TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanzKav::GetParamAnwahlUeberDrehknopfMoeglich");
    auto* pZeile = dynamic_cast<TZeile*>(pObjekt);
    // An object that is no line answers no, the same as a line without this selection.
    return pZeile != nullptr && pZeile->GetAnwahlUeberDrehknopf();
}

bool TDeviceInstanzKav::IsZeileFromDisplayEbene1(TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanzKav::IsZeileFromDisplayEbene1");
    auto* pZeile = dynamic_cast<TZeile*>(pObjekt);
    // The question is answered by the line itself; a null pointer or another type gives false.
    return pZeile != nullptr && pZeile->IsZeileFromDisplayEbene1();
}

// Answers for both kinds of display line under code 66. On false *pSprache is left untouched, so
// the caller may read it only after true.
bool TDeviceInstanzKav::CheckAbgleichZeilenBezeichungZuSprache(int* pSprache)
{
    LOGFKT("TDeviceInstanzKav::CheckAbgleichZeilenBezeichungZuSprache");
    // The switch alone decides; the number goes out as the settings hold it, 0 included.
    if (!DM().GetEnableBezToSprache() || pSprache == nullptr)
        return false;
    *pSprache = DM().GetBezToSpracheNr();
    return true;
}

} // namespace KavConfig
