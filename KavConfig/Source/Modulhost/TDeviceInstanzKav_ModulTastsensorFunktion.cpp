// TDeviceInstanzKav: the push-button module - the panel's own sensor and plugged-on modules with their
// lock behaviour, actuation, keys, rockers and rocker status; their records, handler, adding and
// deleting; the pair and rocker-count changes; the named items a plugged-on module needs.
#include "TDeviceInstanzKav.h"

#include <algorithm>
#include <vector>

#include "DetailMessageBox.h"
#include "MessageBox.h"
#include "Messages.h"
#include "NobexHostMessages.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDataBasis.h"
#include "TEtsObjekt.h"
#include "TFormMain.h"
#include "TKavRaumbediengeraet.h"
#include "TRegister.h"
#include "TTastenFunktionAnalogWertgeber.h"
#include "TTastenFunktionDimmen.h"
#include "TTastenFunktionJalousie.h"
#include "TTastenFunktionKeineFkt.h"
#include "TTastenFunktionLichtszenennebenstelle.h"
#include "TTastenFunktionReglerBedienung.h"
#include "TTastenFunktionSchalten.h"
#include "TTastenFunktionWertgeber.h"
#include "TTastsensorFunktion.h"
#include "TTsBetaetigung.h"
#include "TTsSperrverhalten.h"
#include "TTsTaste.h"
#include "TTsWippe.h"
#include "TTsWippeStatus.h"
#include "TUpdateGuard.h"
#include "TWippenFunktionDimmen.h"
#include "TWippenFunktionJalousie.h"
#include "TWippenFunktionKeineFkt.h"
#include "TWippenFunktionReglerBedienung.h"
#include "TWippenFunktionSchalten.h"
#include "TWippenFunktionUniversalwertgeber.h"

namespace KavConfig {

using namespace NobexBasic;
using namespace NobexModulTs;
using NobexUlvoEts::TEtsObjekt;
using NobexUlvoEts::TRegister;

namespace {

// Builds, loads, changes and removes the push-button sensor of a device as a tree of model
// objects: a sensor with a lock object and an actuation object below it, then keys or rockers, and
// their functions. Keys are handled in pairs: pair n is either keys 2n-1 and 2n, or rocker n, or
// has no function. Objects are found again by type number or by key and rocker number among the
// children, so this code keeps no list of its own. Requests come in through the message handler
// and the add and delete entry points; stored records come in through the loader. Parents have to
// exist before their children, because constructors take the parent's handle and some take its key
// count.
constexpr const char* ncUnit = "DevInstKav_ModulTastsensorFunktion";
// These numbers are compared with the type field of stored records when a project is loaded.
// Changing one would leave existing records of that type unrecognised, so they are part of the
// stored data and not just local names.
constexpr int ncKavTastsensorFunktion = 6352;
constexpr int ncKavExternTastsensorFunktion = 6353;
constexpr int ncKavTsSperrverhalten = 6354;
constexpr int ncKavTsBetaetigung = 6355;
constexpr int ncKavTsTaste = 6356;
constexpr int ncKavTsWippe = 6366;
constexpr int ncTs2WippeStatus = 6373;
constexpr int ncKavTastenFunktionReglerBedienung = 6365;
// FillListNodeObjects uses this type to tell a communication object, which it collects, from other
// nodes, which it descends into.
constexpr int ncEtsObjekt = 806;
constexpr int ncRegister = 900;
// CheckCountModule accepts a further module while fewer than this many exist: with five present a
// sixth is allowed, with six present the next is refused.
constexpr int ncMaxModule = 6;

// The texts are local statics behind functions, so each is built on first use and does not depend
// on the order in which globals of different units are initialised. The returned reference stays
// valid until the program ends.
const AnsiString& TextSensorIntern() { static const AnsiString s = Ansi("Bedienwippen Raumbediengerät"); return s; }
const AnsiString& TextSensorExtern() { static const AnsiString s = Ansi("Modul Bedienwippen"); return s; }
const AnsiString& TextSperren() { static const AnsiString s = Ansi("Sperren"); return s; }
const AnsiString& TextBetaetigung() { static const AnsiString s = Ansi("Betätigung"); return s; }
const AnsiString& TextStatusWippe() { static const AnsiString s = Ansi("Status Wippe"); return s; }
const AnsiString& TextHinweis() { static const AnsiString s = Ansi("Hinweis"); return s; }
const AnsiString& TextWenigerWippen()
{
    static const AnsiString s = Ansi("Der folgende Vorgang entfernt Tasten bzw. Wippen und damit verbundene\nObjekt-"
                                     "Assoziationen aus der bestehenden Projektierung.\n\nFortfahren?");
    return s;
}
const AnsiString& TextNichtAlleWippen()
{
    static const AnsiString s = Ansi("Auf Grund unzureichenden Gerätespeichers konnten nicht alle\nWippen erstellt "
                                     "werden.\nUm alle von Ihnen gewünschte Wippen erstellen zu können,\nmüssen Sie an "
                                     "einer anderen Stelle Speicher freigeben.\n\nEs wurde die maximale Anzahl an "
                                     "Wippen hinzugefügt. ");
    return s;
}

// One named item of a plugged-on module: number, name, size, memory class, five flag bytes.
struct TTsSpeicherZeile
{
    // The number identifies a row within its kind. Timers and registers both start at 0, so a
    // number means something only together with the kind passed to TsAnforderungen.
    std::int32_t nNummer;
    AnsiString sName;
    std::uint8_t eSize;
    // The defaults matter: the timer and variable tables give only number, name and size, and so
    // leave the memory class and all five flags at zero.
    std::uint8_t emdMemory = 0;
    std::uint8_t aFlags[5] = {0, 0, 0, 0, 0};
};

std::vector<TTsSpeicherZeile> TsRegister()
{
    // The three patterns differ only in the third and fourth flag: R sets the third, W the fourth,
    // and RW both. TsAnforderungen hands them on by position, so the order of the bytes must match
    // the numbered flags there.
    constexpr std::uint8_t R[5] = {1, 0, 1, 0, 0};
    constexpr std::uint8_t RW[5] = {1, 0, 1, 1, 0};
    constexpr std::uint8_t W[5] = {1, 0, 0, 1, 0};
    // An array cannot be passed as an initialiser for an array member, so the row is first built
    // without flags and the five bytes are copied in afterwards.
    auto Z = [](std::int32_t n, const char* s, std::uint8_t eSize, std::uint8_t emd, const std::uint8_t (&a)[5]) {
        TTsSpeicherZeile z{n, Ansi(s), eSize, emd};
        std::copy(std::begin(a), std::end(a), z.aFlags);
        return z;
    };
    // Names are not unique here, since rows 14, 15 and 16 carry the same text. The number is what
    // keeps the rows apart, so it must not be reused within this table.
    return {
        Z(0, "Modultypregister Tastsensor", 8, 4, R),
        Z(1, "Slave-Adresse", 1, 0, W),
        Z(2, "Statusregister", 2, 0, RW),
        Z(3, "Error Flag-Register", 1, 0, R),
        Z(4, "Projektnummernregister", 4, 0, RW),
        Z(5, "Tasten-Ereignis", 4, 0, R),
        Z(6, "LEDs", 2, 0, W),
        Z(7, "AM-Zustand", 2, 0, RW),
        Z(8, "Tastsensor Kennung", 1, 0, RW),
        Z(9, "AM-Kennung", 1, 0, W),
        Z(10, "Parameter Timer1 Faktor", 8, 3, W),
        Z(11, "Parameter Timer2 Faktor", 8, 3, W),
        Z(12, "Parameter Timer1 Basis", 2, 3, W),
        Z(13, "Parameter Timer2 Basis", 2, 3, W),
        Z(14, "Parameter Ereignis Wert", 8, 3, W),
        Z(15, "Parameter Ereignis Wert", 8, 3, W),
        Z(16, "Parameter Ereignis Wert", 8, 3, W),
        Z(17, "Parameter Einschalttimer Faktor", 8, 3, W),
        Z(18, "Parameter Ausschalttimer Faktor", 8, 3, W),
        Z(19, "Parameter Ausschalttimer Basis", 1, 3, W),
    };
}

std::vector<TTsSpeicherZeile> TsTimer()
{
    std::vector<TTsSpeicherZeile> lst;
    // Numbers count from 0 but the names count from 1: i = 2 gives timer number 2 with the name
    // "Timer Taste 3". Number 8 follows directly as the one timer that belongs to no single key.
    for (int i = 0; i < 8; ++i)
        lst.push_back({i, "Timer Taste " + IntToStr(i + 1), 2});
    lst.push_back({8, Ansi("Timer allgemeine Tastenfunktion"), 2});
    return lst;
}

std::vector<TTsSpeicherZeile> TsVariablen()
{
    std::vector<TTsSpeicherZeile> lst;
    // The variables start at 256: key 1 gets 256, key 3 gets 258 and key 8 gets 263. The next free
    // number, 264, is then taken by the old key state, so more keys would run into it.
    for (int i = 0; i < 8; ++i)
        lst.push_back({256 + i, "Variable Taste " + IntToStr(i + 1), 2});
    lst.push_back({264, Ansi("Variable alter Tastenzustand"), 6});
    return lst;
}

// The requests of one table: kind, memory class, name, size, number, create, priority 3, value 1.
std::list<tagRecModifyE2iData> TsAnforderungen(std::uint8_t bArt, const std::vector<TTsSpeicherZeile>& lstZeilen)
{
    // Requests keep the order of the table. An empty table gives an empty list.
    std::list<tagRecModifyE2iData> lst;
    for (const TTsSpeicherZeile& z : lstZeilen)
    {
        tagRecModifyE2iData& d = lst.emplace_back();
        d.bArt = bArt;
        d.emdMemory = z.emdMemory;
        // The three record types share these field names but are separate types, hence a generic
        // lambda that is instantiated for each of them. A field added here must exist in all
        // three.
        auto Fuelle = [&z](auto& r) {
            r.sName = z.sName;
            r.eSizeType = z.eSize;
            r.nFunktionsNr = z.nNummer;
            r.fNeu = true;
            r.bReserve = 0;
            r.ePrioritaet = 3;
            r.nWert = 1;
            r.fSpeicherFlag1 = z.aFlags[0] != 0;
            r.fSpeicherFlag2 = z.aFlags[1] != 0;
            r.fSpeicherFlag3 = z.aFlags[2] != 0;
            r.fSpeicherFlag4 = z.aFlags[3] != 0;
            r.fSpeicherFlag5 = z.aFlags[4] != 0;
        };
        // Just the sub-record that matches the kind is filled. Anything that is neither variable
        // nor register is treated as a timer, so a new kind needs its own branch here.
        if (bArt == ncModifyArtVariable)
            Fuelle(d.recVariable);
        else if (bArt == ncModifyArtRegister)
            Fuelle(d.recRegister);
        else
        {
            Fuelle(d.recTimer);
            // This field belongs to the timer record alone, so it cannot be set in the shared
            // lambda.
            d.recTimer.bTimerArt = 4;
        }
    }
    return lst;
}

template <class T>
TDataBasis* BaueFunktion(HWND hMain, const TDatenStruktur& d)
{
    // Covers the function classes whose constructors take just these five values. Keys, rockers,
    // lock, actuation and status need a further argument and are therefore built directly in the
    // loader.
    return new T(hMain, d.System, d.Parent, d.Name, d.Handle);
}

} // namespace

// --- Creation ----------------------------------------------------------------------------------------

std::uint8_t TDeviceInstanzKav::CreateModulTastsensorFunktion(HWND hMain, TDataBasis* pParent, bool bExtern,
                                                              bool bKnoten, int nTasten)
{
    LOGFKT("TDeviceInstanzKav::CreateModulTastsensorFunktion");
    // The answer has three values: 0 for failure, 1 for created, and 2 when a plugged-on module is
    // asked for but the parent already holds a sensor of the panel's own type. In the last case
    // nothing has been created.
    if (pParent == nullptr || GetFormMain()->GetEts2Cdi() == nullptr)
        return 0;
    // The panel's own sensor keeps this fixed position. A plugged-on module replaces it below with
    // the lowest position that is free under its parent.
    int nPos = 2;
    if (bExtern)
    {
        if (!CheckCountModule(pParent, true))
            return 0;
        GetTreePosModul(pParent, &nPos);
        if (HasChildOfTyp(pParent, ncKavTastsensorFunktion))
            return 2;
    }
    auto* pSensor = new TTastsensorFunktion(MainHandle(), pParent->GetSystemHandle(), pParent->GetHandle(),
                                            bExtern ? TextSensorExtern() : TextSensorIntern(), 0, bExtern);
    pSensor->SetPosId(nPos);
    pSensor->SetAnzahlTasten(nTasten);
    // Registered before its record is written: a refused one is freed without having written one.
    if (!UebernimmObjekt(pSensor))
        return 0;
    pSensor->Write(*GetDatenSatz(pSensor));
    if (bKnoten && !KnotenAnlegen(pParent, pSensor, "CreateModulTastsensorFunktion"))
    {
        DeleteData_ModulTastsensorFunktion(pSensor);
        return 0;
    }
    pSensor->CreateObjects();
    bool bOk = true;
    // The steps are chained with &&, so the first failure skips the rest and leads to the common
    // removal below. The named items come before lock and actuation, and just a plugged-on module
    // gets them.
    if (bExtern)
        bOk = CreateTastsensorRegister(pSensor->GetHandle(), pSensor) &&
              CreateTastsensorTimer(pSensor->GetHandle(), pSensor) &&
              CreateTastsensorVariablen(pSensor->GetHandle(), pSensor);
    // Both calls read the key count from the sensor, which is why SetAnzahlTasten has to run
    // before this point. With a count of 0 both of them refuse.
    bOk = bOk && CreateTsSperrverhalten(hMain, pSensor, bKnoten) && CreateTsBetaetigung(hMain, pSensor, bKnoten);
    if (!bOk)
    {
        DeleteData_ModulTastsensorFunktion(pSensor);
        return 0;
    }
    return 1;
}

// Unlike a key or a rocker, a lock object that already exists counts as failure here, so this must
// be called once per sensor. A sensor without keys is refused as well, because the key count goes
// into the constructor.
bool TDeviceInstanzKav::CreateTsSperrverhalten(HWND, TDataBasis* pSensor, bool bKnoten)
{
    LOGFKT("TDeviceInstanzKav::CreateTsSperrverhalten");
    auto* pTs = dynamic_cast<TTastsensorFunktion*>(pSensor);
    if (pTs == nullptr || HasChildOfTyp(pTs, ncKavTsSperrverhalten) || pTs->GetAnzahlTasten() <= 0)
        return false;
    auto* p = new TTsSperrverhalten(MainHandle(), pTs->GetSystemHandle(), pTs->GetHandle(), TextSperren(),
                                    pTs->GetAnzahlTasten(), 0);
    if (!NeuesObjektEintragen(p, 1))
        return false;
    if (bKnoten && !KnotenAnlegen(pTs, p, "CreateTsSperrverhalten"))
        return false;
    p->CreateObjects();
    return true;
}

// Creates the actuation object and then fills it pair by pair with whatever its own GetPaar
// reports. An actuation object that already exists makes the call fail, and so does a single key,
// because 1 / 2 gives no pair.
bool TDeviceInstanzKav::CreateTsBetaetigung(HWND hMain, TDataBasis* pSensor, bool bKnoten)
{
    LOGFKT("TDeviceInstanzKav::CreateTsBetaetigung");
    auto* pTs = dynamic_cast<TTastsensorFunktion*>(pSensor);
    if (pTs == nullptr || HasChildOfTyp(pTs, ncKavTsBetaetigung))
        return false;
    const int nTasten = pTs->GetAnzahlTasten();
    if (nTasten < 1 || nTasten / 2 < 1)
        return false;
    auto* p = new TTsBetaetigung(MainHandle(), pTs->GetSystemHandle(), pTs->GetHandle(), TextBetaetigung(), nTasten, 0);
    if (!NeuesObjektEintragen(p, 2))
        return false;
    if (bKnoten && !KnotenAnlegen(pTs, p, "CreateTsBetaetigung"))
        return false;
    // The integer division drops an odd key, and the count is capped at four pairs: 8 keys give
    // pairs 1 to 4, 7 keys give pairs 1 to 3.
    for (int nPaar = 1; nPaar <= std::min(nTasten / 2, 4); ++nPaar)
    {
        bool bOk = true;
        switch (p->GetPaar(nPaar))
        {
        case T_DB_EnumTsBetaetigung::ewtfTasten:
            // Pair 3 becomes keys 5 and 6 here, or rocker 3 in the other case. If the first key
            // fails, the second is not attempted.
            bOk = CreateTsTaste(hMain, p, bKnoten, 1, 2 * nPaar - 1) && CreateTsTaste(hMain, p, bKnoten, 1, 2 * nPaar);
            break;
        case T_DB_EnumTsBetaetigung::ewtfWippe:
            bOk = CreateTsWippe(hMain, p, bKnoten, 1, nPaar);
            break;
        // A pair without a function gets no child object and is not an error.
        default:
            break;
        }
        if (!bOk)
            return false;
    }
    return true;
}

// Searches just the direct children and matches on class and number together, since keys and
// rockers are siblings with overlapping numbers. Returns null when no such key exists, which
// callers use as the test for presence.
TTsTaste* TDeviceInstanzKav::GetTsTaste(TDataBasis* pBetaetigung, int nTaste)
{
    LOGFKT("TDeviceInstanzKav::GetTsTaste");
    for (TDataBasis* p : GetChildObjects(pBetaetigung))
        if (auto* pTaste = dynamic_cast<TTsTaste*>(p); pTaste != nullptr && pTaste->GetTastenNummer() == nTaste)
            return pTaste;
    return nullptr;
}

TTsWippe* TDeviceInstanzKav::GetTsWippe(TDataBasis* pBetaetigung, int nWippe)
{
    LOGFKT("TDeviceInstanzKav::GetTsWippe");
    for (TDataBasis* p : GetChildObjects(pBetaetigung))
        if (auto* pWippe = dynamic_cast<TTsWippe*>(p); pWippe != nullptr && pWippe->GetWippenNummer() == nWippe)
            return pWippe;
    return nullptr;
}

// An existing key with this number is reported as success and left untouched, including its
// function. That lets the pair change call this without checking first, but it also means
// nFunktion has no effect on an existing key.
bool TDeviceInstanzKav::CreateTsTaste(HWND, TDataBasis* pBetaetigung, bool bKnoten, int nFunktion, int nTaste)
{
    LOGFKT("TDeviceInstanzKav::CreateTsTaste");
    if (pBetaetigung == nullptr)
        return false;
    if (GetTsTaste(pBetaetigung, nTaste) != nullptr)
        return true;
    auto* p = new TTsTaste(MainHandle(), pBetaetigung->GetSystemHandle(), pBetaetigung->GetHandle(),
                           Ansi("Taste") + " " + IntToStr(nTaste), nTaste, 0);
    // The key number doubles as the position, so keys sort by number. Rockers use the matching
    // scale in CreateTsWippe.
    p->SetPosId(nTaste);
    if (!UebernimmObjekt(p))
        return false;
    if (bKnoten && !KnotenAnlegen(pBetaetigung, p, "CreateTsTaste"))
        return false;
    if (!p->CreateFunction(nFunktion))
        return false;
    // Written after CreateFunction, so the stored record reflects the key with its function
    // already in place.
    p->Write(*GetDatenSatz(p));
    return true;
}

// Follows the same path as CreateTsTaste and likewise answers true for a rocker that is already
// there. In addition it puts a status object below the new rocker.
bool TDeviceInstanzKav::CreateTsWippe(HWND hMain, TDataBasis* pBetaetigung, bool bKnoten, int nFunktion, int nWippe)
{
    LOGFKT("TDeviceInstanzKav::CreateTsWippe");
    if (pBetaetigung == nullptr)
        return false;
    if (GetTsWippe(pBetaetigung, nWippe) != nullptr)
        return true;
    auto* p = new TTsWippe(MainHandle(), pBetaetigung->GetSystemHandle(), pBetaetigung->GetHandle(),
                           Ansi("Wippe") + " " + IntToStr(nWippe), nWippe, 0);
    // A rocker takes the position of the first key of its pair: rocker 3 sits at 5, where key 5
    // would be. Rockers and keys of other pairs therefore stay in one common order.
    p->SetPosId(2 * nWippe - 1);
    if (!UebernimmObjekt(p))
        return false;
    if (bKnoten && !KnotenAnlegen(pBetaetigung, p, "CreateTsWippe"))
        return false;
    if (!p->CreateFunction(nFunktion))
        return false;
    p->Write(*GetDatenSatz(p));
    CreateTsWippeStatus(hMain, p, bKnoten, nWippe);
    return true;
}

bool TDeviceInstanzKav::CreateTsWippeStatus(HWND, TDataBasis* pWippe, bool bKnoten, int nWippe)
{
    LOGFKT("TDeviceInstanzKav::CreateTsWippeStatus");
    if (pWippe == nullptr)
        return false;
    // One status object per rocker: when it is already there the call succeeds without creating a
    // second.
    if (HasChildOfTyp(pWippe, ncTs2WippeStatus))
        return true;
    auto* p = new TTsWippeStatus(MainHandle(), pWippe->GetSystemHandle(), pWippe->GetHandle(), TextStatusWippe(),
                                 nWippe, 0);
    if (!NeuesObjektEintragen(p, 1))
        return false;
    if (bKnoten && !KnotenAnlegen(pWippe, p, "CreateTsWippeStatus"))
        return false;
    p->CreateObjects();
    return true;
}

// --- Named items of a plugged-on module --------------------------------------------------------------

bool TDeviceInstanzKav::CreateTastsensorRegister(int nHandle, TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanzKav::CreateTastsensorRegister");
    // All three of these methods turn a fixed table into requests and hand them over in one call.
    // They differ in the kind and the table; the caller stops at the first one that fails.
    auto lst = TsAnforderungen(ncModifyArtRegister, TsRegister());
    return SpeicherDatenAnlegen(nHandle, pObjekt, lst, "Fehler beim Anlegen des Registers.", ncUnit, __LINE__,
                                "CreateTastsensorRegister");
}

bool TDeviceInstanzKav::CreateTastsensorTimer(int nHandle, TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanzKav::CreateTastsensorTimer");
    auto lst = TsAnforderungen(ncModifyArtTimer, TsTimer());
    return SpeicherDatenAnlegen(nHandle, pObjekt, lst, "Fehler beim Anlegen der Variablen.", ncUnit, __LINE__,
                                "CreateTastsensorTimer");
}

bool TDeviceInstanzKav::CreateTastsensorVariablen(int nHandle, TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanzKav::CreateTastsensorVariablen");
    auto lst = TsAnforderungen(ncModifyArtVariable, TsVariablen());
    return SpeicherDatenAnlegen(nHandle, pObjekt, lst, "Fehler beim Anlegen der Variablen.", ncUnit, __LINE__,
                                "CreateTastsensorVariablen");
}

// --- Lookups ------------------------------------------------------------------------------------------

bool TDeviceInstanzKav::CheckCountModule(TDataBasis* pParent, bool bAnzeigen)
{
    LOGFKT("TDeviceInstanzKav::CheckCountModule");
    // Counts model objects below the parent, without going deeper, and shows a box on refusal only
    // if bAnzeigen is set. A null parent is refused silently.
    if (pParent == nullptr)
        return false;
    // The folder's modules: its children with a model object (a stray record is no module).
    std::list<TDataBasis*> lstModule;
    GetAllPointerFromParent(&lstModule, pParent, false);
    const auto nAnzahl = static_cast<int>(lstModule.size());
    if (nAnzahl < ncMaxModule)
        return true;
    if (bAnzeigen)
        _ShowDetailMessageBox(
            Ansi("Die Maximale Anzahl von e2i-Modulen ist erreicht.\nEs können keine weiteren Module eingefügt werden."),
            Ansi("e2i Modul hinzufügen"),
            Ansi("In dem Gerät sind schon e2i-Module vorhanden. Weitere Module können nicht verwaltet werden. Um neue "
                 "Module einzufügen, müssen erst bestehende Module gelöscht werden. Anzahl vorhandene Module:") +
                IntToStr(nAnzahl),
            AnsiString(ncUnit), IntToStr(__LINE__), AnsiString("TDeviceInstanzKav::CheckCountModule"), MB_ICONINFORMATION);
    return false;
}

// Returns the number of child records and, if asked, the lowest position none of them uses. It
// walks records, not model objects, so its count can differ from the one in CheckCountModule.
int TDeviceInstanzKav::GetTreePosModul(TDataBasis* pParent, int* pPos)
{
    LOGFKT("TDeviceInstanzKav::GetTreePosModul");
    std::vector<int> lstIds;
    if (pParent != nullptr)
    {
        TIteratorPair Paar;
        GetChildIteratorPair(pParent, Paar);
        for (auto it = Paar.first; it != Paar.second; ++it)
            lstIds.push_back(it->second.Param1);
    }
    // pPos is optional. With a null parent the list of used positions is simply empty and the
    // returned count is 0.
    if (pPos != nullptr)
        *pPos = GetLowestFreePos(lstIds);
    return static_cast<int>(lstIds.size());
}

// Looks for the panel's own sensor type alone, so the keys of plugged-on modules are not counted.
// Without such a sensor the answer is 0.
int TDeviceInstanzKav::GetAnzahlTastenFromInternalTsModul()
{
    LOGFKT("TDeviceInstanzKav::GetAnzahlTastenFromInternalTsModul");
    auto* p = dynamic_cast<TTastsensorFunktion*>(GetPointerFromDatenTyp(GetDevice(), ncKavTastsensorFunktion));
    return p != nullptr ? p->GetAnzahlTasten() : 0;
}

// Translates a key of the preview into the model object behind it. The actuation object decides
// whether that key is at present a key or part of a rocker, and delivers the number to search for;
// a pair without function gives null.
TDataBasis* TDeviceInstanzKav::GetPointerFromPreviewTaste(int nTaste)
{
    LOGFKT("TDeviceInstanzKav::GetPointerFromPreviewTaste");
    TDataBasis* pSensor = GetPointerFromDatenTyp(GetDevice(), ncKavTastsensorFunktion);
    auto* pBetaetigung = dynamic_cast<TTsBetaetigung*>(GetPointerFromDatenTyp(pSensor, ncKavTsBetaetigung));
    if (pSensor == nullptr || pBetaetigung == nullptr)
        return nullptr;
    T_DB_EnumTsBetaetigung::TEnumTsWippenOderTastenFkt eModus = T_DB_EnumTsBetaetigung::ewtfOhneFunktion;
    int nNummer = 0;
    if (!pBetaetigung->GetTastenWippenNummer(nTaste, eModus, nNummer))
        return nullptr;
    if (eModus == T_DB_EnumTsBetaetigung::ewtfTasten)
        return GetTsTaste(pBetaetigung, nNummer);
    if (eModus == T_DB_EnumTsBetaetigung::ewtfWippe)
        return GetTsWippe(pBetaetigung, nNummer);
    return nullptr;
}

// --- Loading, adding, deleting -----------------------------------------------------------------------

bool TDeviceInstanzKav::InitDaten_ModulTastsensorFunktion(TDatenStruktur& Datensatz)
{
    LOGFKT("TDeviceInstanzKav::InitDaten_ModulTastsensorFunktion");
    TDatenStruktur& d = Datensatz;
    const HWND hMain = MainHandle();
    // The parent is looked up among the objects already loaded, so parent records have to come
    // before their children. For lock and actuation a missing parent means refusal.
    TDataBasis* pParent = FindHandle(d.Parent);
    TDataBasis* p = nullptr;
    switch (d.Typ)
    {
    case ncKavTastsensorFunktion:
    case ncKavExternTastsensorFunktion:
        // Whether a sensor is plugged on is taken from its parent and not from the type number:
        // anything not directly below the room control unit counts as plugged on.
        p = new TTastsensorFunktion(hMain, d.System, d.Parent, d.Name, d.Handle,
                                    dynamic_cast<NobexKav::TKavRaumbediengeraet*>(pParent) == nullptr);
        break;
    case ncKavTsSperrverhalten:
    case ncKavTsBetaetigung:
    {
        auto* pSensor = dynamic_cast<TTastsensorFunktion*>(pParent);
        // The key count goes into both constructors, so the sensor must already have been filled
        // from its own record when these children arrive.
        if (pSensor == nullptr || pSensor->GetAnzahlTasten() <= 0)
            return false;
        if (d.Typ == ncKavTsSperrverhalten)
            p = new TTsSperrverhalten(hMain, d.System, d.Parent, d.Name, pSensor->GetAnzahlTasten(), d.Handle);
        else
            p = new TTsBetaetigung(hMain, d.System, d.Parent, d.Name, pSensor->GetAnzahlTasten(), d.Handle);
        break;
    }
    // The number is passed as 0 because it is not known at this point; the object receives its
    // record through InitFromDB after the switch.
    case ncKavTsTaste: p = new TTsTaste(hMain, d.System, d.Parent, d.Name, 0, d.Handle); break;
    case ncKavTsWippe: p = new TTsWippe(hMain, d.System, d.Parent, d.Name, 0, d.Handle); break;
    case ncTs2WippeStatus: p = new TTsWippeStatus(hMain, d.System, d.Parent, d.Name, 0, d.Handle); break;
    // 6358 to 6365 are the functions of a key and 6367 to 6372 those of a rocker. 6366 in between
    // is the rocker itself. A new function class needs an entry here, otherwise its stored records
    // are answered with false.
    case 6358: p = BaueFunktion<TTastenFunktionKeineFkt>(hMain, d); break;
    case 6359: p = BaueFunktion<TTastenFunktionSchalten>(hMain, d); break;
    case 6360: p = BaueFunktion<TTastenFunktionDimmen>(hMain, d); break;
    case 6361: p = BaueFunktion<TTastenFunktionJalousie>(hMain, d); break;
    case 6362: p = BaueFunktion<TTastenFunktionLichtszenennebenstelle>(hMain, d); break;
    case 6363: p = BaueFunktion<TTastenFunktionWertgeber>(hMain, d); break;
    case 6364: p = BaueFunktion<TTastenFunktionAnalogWertgeber>(hMain, d); break;
    case 6365: p = BaueFunktion<TTastenFunktionReglerBedienung>(hMain, d); break;
    case 6367: p = BaueFunktion<TWippenFunktionKeineFkt>(hMain, d); break;
    case 6368: p = BaueFunktion<TWippenFunktionSchalten>(hMain, d); break;
    case 6369: p = BaueFunktion<TWippenFunktionDimmen>(hMain, d); break;
    case 6370: p = BaueFunktion<TWippenFunktionJalousie>(hMain, d); break;
    case 6371: p = BaueFunktion<TWippenFunktionReglerBedienung>(hMain, d); break;
    case 6372: p = BaueFunktion<TWippenFunktionUniversalwertgeber>(hMain, d); break;
    default: return false;
    }
    p->InitFromDB(d);
    UebernimmObjekt(p); // a refused record was named in the box; the record is this module's all the same
    return true;
}

// Accepts just the plugged-on type and creates it with eight keys, which allows four pairs. The
// views are refreshed whatever the outcome.
bool TDeviceInstanzKav::AddData_ModulTastsensorFunktion(TDataBasis* pParent, short nTyp)
{
    LOGFKT("TDeviceInstanzKav::AddData_ModulTastsensorFunktion");
    if (pParent == nullptr || nTyp != ncKavExternTastsensorFunktion)
        return false;
    const std::uint8_t bErgebnis = CreateModulTastsensorFunktion(MainHandle(), pParent, true, true, 8);
    PostRefresh(WM_USER_ABGLEICHFORMVERW, 0, 0);
    PostRefresh(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(-1), -1);
    GetFormMain()->UpdateStatusBar();
    // Only 0 counts as failure, so the answer 2 from the creation also comes back as true.
    return bErgebnis != 0;
}

bool TDeviceInstanzKav::DeleteData_ModulTastsensorFunktion(TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanzKav::DeleteData_ModulTastsensorFunktion");
    if (pObjekt == nullptr || pObjekt->GetTyp() != ncKavExternTastsensorFunktion)
        return false;
    const bool bErgebnis = DeleteModulTastsensorFunktion(pObjekt, 1);
    PostRefresh(WM_USER_ABGLEICHFORMVERW, 0, 0);
    GetFormMain()->UpdateStatusBar();
    return bErgebnis;
}

// Removes a module in three stages: ask, release the communication objects, then drop the model
// objects. A refusal in the first stage leaves the module as it was. The second parameter is not
// used.
bool TDeviceInstanzKav::DeleteModulTastsensorFunktion(TDataBasis* pObjekt, int)
{
    LOGFKT("TDeviceInstanzKav::DeleteModulTastsensorFunktion");
    if (dynamic_cast<TTastsensorFunktion*>(pObjekt) == nullptr)
        return false;
    if (!CheckUlvoObjectsForDelete(pObjekt, true))
        return false;
    // The communication objects below the module leave through the resource manager first.
    if (!DeleteAllObjectsFromParent(pObjekt, true))
        return false;
    // Then every model object below it, each before its own children, and the module itself - also a
    // module with nothing below it, since the answer true says that it went.
    std::list<TDataBasis*> lstObjekte;
    // The list is collected before anything is removed, because the search depends on the tree
    // that the loop then takes apart. The module goes last.
    GetAllPointerFromParent(&lstObjekte, pObjekt, true);
    lstObjekte.push_back(pObjekt);
    for (TDataBasis* p : lstObjekte)
        EntferneObjekt(p);
    PostRefresh(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
    PostRefresh(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(-1), -1);
    PostRefresh(WM_USER_UPDATETREENAMES, static_cast<WPARAM>(-1), -1);
    return true;
}

// Exchanges the memory position, that is address and bit, of the registers that the two objects
// hold under number 0. Names and other settings stay where they are. Both registers must exist
// before either is touched, so a failure changes nothing.
bool TDeviceInstanzKav::SwapUIDRegister(TDataBasis* pObjekt1, TDataBasis* pObjekt2)
{
    LOGFKT("TDeviceInstanzKav::SwapUIDRegister");
    if (pObjekt1 == nullptr || pObjekt2 == nullptr)
        return false;
    TRegister* pRegister1 = GetRegister(pObjekt1->GetHandle(), 0);
    TRegister* pRegister2 = GetRegister(pObjekt2->GetHandle(), 0);
    if (pRegister1 == nullptr || pRegister2 == nullptr)
        return false;
    // The first register's position has to be saved before it is overwritten, otherwise the second
    // would get its own position back.
    const unsigned long dwAdresse1 = pRegister1->GetAdresse();
    const unsigned char bBit1 = pRegister1->GetBit();
    pRegister1->SetMemoryPos(pRegister2->GetAdresse(), pRegister2->GetBit());
    pRegister2->SetMemoryPos(dwAdresse1, bBit1);
    // Both records are written, since a single one would leave two registers stored at the same
    // position.
    pRegister1->Write(*GetDatenSatz(pRegister1));
    pRegister2->Write(*GetDatenSatz(pRegister2));
    return true;
}

// --- Keys, pairs and rockers --------------------------------------------------------------------------

bool TDeviceInstanzKav::CheckCreateKeyFunction(int)
{
    LOGFKT("TDeviceInstanzKav::CheckCreateKeyFunction");
    return true;
}

bool TDeviceInstanzKav::DeleteTsTaste(TDataBasis* pBetaetigung, int nTaste)
{
    LOGFKT("TDeviceInstanzKav::DeleteTsTaste");
    TTsTaste* p = GetTsTaste(pBetaetigung, nTaste);
    // The function is deleted before the key that carries it. If the function refuses, the key
    // stays and the answer is false, which is also the answer when there is no such key.
    if (p == nullptr || !p->DeleteFunction(false))
        return false;
    EntferneDatensatzZuerst(p);
    return true;
}

// A rocker without a status object is a success, as there is nothing to delete. When one exists,
// its communication objects have to go first; if they cannot, the status object is kept.
bool TDeviceInstanzKav::DeleteTsWippeStatus(TDataBasis* pWippe)
{
    LOGFKT("TDeviceInstanzKav::DeleteTsWippeStatus");
    TTsWippeStatus* pStatus = nullptr;
    // The assignment sits in the condition, so a child of another class sets the pointer back to
    // null. After the loop it is set only if the search stopped at a match.
    for (TDataBasis* p : GetChildObjects(pWippe))
        if ((pStatus = dynamic_cast<TTsWippeStatus*>(p)) != nullptr)
            break;
    if (pStatus == nullptr)
        return true;
    if (dynamic_cast<TTsWippe*>(FindHandle(pStatus->GetParentHandle())) == nullptr)
        return false;
    if (!pStatus->DeleteObjects())
        return false;
    EntferneDatensatzZuerst(pStatus);
    return true;
}

// Answers 1 for deleted, 2 when the user declined, and 0 when the rocker is missing or could not
// be deleted. Callers rely on the difference between 2 and 0, because 2 must stop a change while 0
// may lead to another attempt.
std::uint8_t TDeviceInstanzKav::DeleteTsWippe(TDataBasis* pBetaetigung, int nWippe, bool bAbfrage)
{
    LOGFKT("TDeviceInstanzKav::DeleteTsWippe");
    TTsWippe* p = GetTsWippe(pBetaetigung, nWippe);
    if (p == nullptr)
        return 0;
    if (bAbfrage && !CheckChildObjVerbunden(p, nullptr))
        return 2;
    // Status and function are children of the rocker and go before it.
    if (!DeleteTsWippeStatus(p) || !p->DeleteFunction(false))
        return 0;
    EntferneDatensatzZuerst(p);
    return 1;
}

// Uses the same answers as DeleteTsWippe: 1 only if both keys were deleted, 2 if the user
// declined, 0 otherwise. A pair with just one key present therefore gives 0 even though that key
// may have been deleted.
std::uint8_t TDeviceInstanzKav::DeleteTastenPaar(TDataBasis* pBetaetigung, int nTaste1, bool bAbfrage, int nTaste2)
{
    LOGFKT("TDeviceInstanzKav::DeleteTastenPaar");
    if (pBetaetigung == nullptr || nTaste1 <= 0 || nTaste2 <= 0 || nTaste1 == nTaste2)
        return 0;
    TTsTaste* p1 = GetTsTaste(pBetaetigung, nTaste1);
    TTsTaste* p2 = GetTsTaste(pBetaetigung, nTaste2);
    // The question covers both keys at once and comes before the first deletion, so declining
    // leaves the pair complete. It is put only when both keys exist.
    if (bAbfrage && p1 != nullptr && p2 != nullptr && !CheckChildObjVerbunden(p1, p2))
        return 2;
    // Both deletions run before the results are combined. Putting them into one && expression
    // would leave the second key standing whenever the first fails.
    const bool b1 = DeleteTsTaste(pBetaetigung, nTaste1);
    const bool b2 = DeleteTsTaste(pBetaetigung, nTaste2);
    return b1 && b2 ? 1 : 0;
}

// Collects communication objects at any depth below the node, without descending into those it has
// found. Entries are appended, and the answer says whether the list holds anything at all,
// including what was in it before the call.
bool TDeviceInstanzKav::FillListNodeObjects(std::list<TEtsObjekt*>* pListe, TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanzKav::FillListNodeObjects");
    if (pListe == nullptr || pObjekt == nullptr)
        return false;
    for (TDataBasis* p : GetChildObjects(pObjekt))
    {
        if (p->GetTyp() == ncEtsObjekt)
        {
            if (auto* pEts = dynamic_cast<TEtsObjekt*>(p))
                pListe->push_back(pEts);
        }
        else
            FillListNodeObjects(pListe, p);
    }
    return !pListe->empty();
}

// Asks the user about the communication objects below one or two nodes and answers whether the
// deletion may go on. One of the nodes may be null, but not both. Without any communication object
// there is nothing to ask and the answer is true.
bool TDeviceInstanzKav::CheckChildObjVerbunden(TDataBasis* pObjekt1, TDataBasis* pObjekt2)
{
    LOGFKT("TDeviceInstanzKav::CheckChildObjVerbunden");
    if (pObjekt1 == nullptr && pObjekt2 == nullptr)
        return false;
    std::list<TEtsObjekt*> lstObjekte;
    FillListNodeObjects(&lstObjekte, pObjekt1);
    FillListNodeObjects(&lstObjekte, pObjekt2);
    for (TEtsObjekt* p : lstObjekte)
    {
        // Answer 1 ends the questions and agrees to the rest, answer 2 calls the change off, and
        // any other answer moves on to the next object.
        const int nAntwort = CheckObjVerbundenMessageBox(p);
        if (nAntwort == 1)
            return true;
        if (nAntwort == 2)
            return false;
    }
    return true;
}

// Switches one pair between keys, rocker and no function. Old objects are removed before new ones
// are created, and true is returned only when the wanted state was reached. The mode stored for
// the pair is not set here; ModifyTastsensorFunktion does that after a successful call.
bool TDeviceInstanzKav::ModifyTsBetaetigung(HWND hMain, TDataBasis* pObjekt, bool bAbfrage, std::uint8_t bModus,
                                            int nPaar)
{
    LOGFKT("TDeviceInstanzKav::ModifyTsBetaetigung");
    auto* pBetaetigung = dynamic_cast<TTsBetaetigung*>(pObjekt);
    if (pBetaetigung == nullptr)
        return false;
    const int nTasten = pBetaetigung->GetAnzahlTasten();
    // The pair must lie within the key count of the actuation object: with 6 keys pairs 1 to 3 are
    // accepted and 4 is refused. Whoever adds pairs has to raise that count first.
    if (nTasten < 1 || nTasten / 2 < 1 || nPaar > nTasten / 2 || nPaar < 1 || GetPointerRessourcenManager() == nullptr)
        return false;
    // The tree repaints once for the whole change, also when it stops half-way.
    const TUpdateGuard<TFormVerw> Update(GetFormVerw());
    const int nTaste1 = 2 * nPaar - 1;
    const int nTaste2 = 2 * nPaar;
    // Gathers the types of the communication objects that will become free. A null source adds
    // nothing, so a missing rocker or key needs no special case.
    auto ObjektTypen = [this](TDataBasis* pQuelle, std::list<tagRecObjectType>& lst) {
        std::list<TEtsObjekt*> lstObjekte;
        FillListNodeObjects(&lstObjekte, pQuelle);
        for (TEtsObjekt* p : lstObjekte)
            lst.push_back({static_cast<std::uint8_t>(p->GetObjektTyp()), 0});
    };
    if (bModus == T_DB_EnumTsBetaetigung::ewtfTasten)
    {
        TTsWippe* pWippe = GetTsWippe(pBetaetigung, nPaar);
        std::list<tagRecObjectType> lstAlt;
        ObjektTypen(pWippe, lstAlt);
        // The resource manager reports a shortage itself.
        if (!GetPointerRessourcenManager()->CheckSystemRessourcen({{1, 0}, {1, 0}}, lstAlt, {}, {}, {}, {}))
            return false;
        // A present rocker that could not be deleted stops the change: no keys beside it.
        if (pWippe != nullptr && DeleteTsWippe(pBetaetigung, nPaar, bAbfrage) != 1)
            return false;
        if (!CreateTsTaste(hMain, pBetaetigung, true, 1, nTaste1) || !CreateTsTaste(hMain, pBetaetigung, true, 1, nTaste2))
            return false;
    }
    else if (bModus == T_DB_EnumTsBetaetigung::ewtfWippe)
    {
        TTsTaste* p1 = GetTsTaste(pBetaetigung, nTaste1);
        TTsTaste* p2 = GetTsTaste(pBetaetigung, nTaste2);
        std::list<tagRecObjectType> lstAlt;
        ObjektTypen(p1, lstAlt);
        ObjektTypen(p2, lstAlt);
        // The resource manager reports a shortage itself.
        if (!GetPointerRessourcenManager()->CheckSystemRessourcen({{1, 0}, {1, 0}}, lstAlt, {}, {}, {}, {}))
            return false;
        // Present keys that could not be deleted stop the change: no rocker beside them.
        if (p1 != nullptr || p2 != nullptr)
        {
            // Only 2 is tested here, because 0 also comes back when just one of the two keys
            // existed. Whether the way is clear is decided by looking both keys up again.
            if (DeleteTastenPaar(pBetaetigung, nTaste1, bAbfrage, nTaste2) == 2)
                return false;
            if (GetTsTaste(pBetaetigung, nTaste1) != nullptr || GetTsTaste(pBetaetigung, nTaste2) != nullptr)
                return false;
        }
        if (!CreateTsWippe(hMain, pBetaetigung, true, 1, nPaar))
            return false;
    }
    else
    {
        // The present mode of the pair is not known here, so keys are tried first. If they do not
        // go as a pair, answer 0, the rocker with the pair's number must go instead; a declined
        // question ends the change at once.
        const std::uint8_t bPaar = DeleteTastenPaar(pBetaetigung, nTaste1, bAbfrage, nTaste2);
        if (bPaar == 2)
            return false;
        if (bPaar == 0 && DeleteTsWippe(pBetaetigung, nPaar, bAbfrage) != 1)
            return false;
    }
    PostRefresh(WM_USER_TREESORT, 0, reinterpret_cast<LPARAM>(pBetaetigung));
    return true;
}

// Brings the number of pairs to nPaare and keeps actuation and lock in step with it. c follows the
// count actually reached, which can end below the wish when objects cannot be created. An
// unchanged count is answered with false before anything is touched.
bool TDeviceInstanzKav::ModifyTastsensorFunktion(HWND hMain, TDataBasis* pObjekt, int nPaare)
{
    LOGFKT("TDeviceInstanzKav::ModifyTastsensorFunktion");
    auto* pSensor = dynamic_cast<TTastsensorFunktion*>(pObjekt);
    if (pSensor == nullptr)
        return false;
    int c = pSensor->GetAnzahlTasten() / 2;
    // Kept so that the end of the method can tell a partly successful change from one that
    // achieved nothing.
    const int c0 = c;
    if (c == nPaare)
        return false;
    auto* pBetaetigung = dynamic_cast<TTsBetaetigung*>(GetPointerFromDatenTyp(pSensor, ncKavTsBetaetigung));
    auto* pSperre = dynamic_cast<TTsSperrverhalten*>(GetPointerFromDatenTyp(pSensor, ncKavTsSperrverhalten));
    if (pBetaetigung == nullptr || pSperre == nullptr)
        return false;
    // Removes a pair without asking again, then clears its mode and its lock flag. The two
    // settings are changed only after the objects are gone, so a failed removal leaves them
    // matching what is still there.
    auto PaarEntfernen = [&](int nPaar) {
        if (!ModifyTsBetaetigung(hMain, pBetaetigung, false, T_DB_EnumTsBetaetigung::ewtfOhneFunktion, nPaar))
            return false;
        pBetaetigung->SetPaar(nPaar, T_DB_EnumTsBetaetigung::ewtfOhneFunktion);
        pSperre->SetWippeGesperrt(nPaar, false);
        return true;
    };
    bool bEntfernt = false;
    if (nPaare < c)
    {
        if (MessageBox(MainHandle(), TextWenigerWippen(), TextHinweis(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        // Removes from the highest pair down. From 4 to 2: pair 4 goes and c becomes 3, pair 3
        // goes and c becomes 2, then pair 2 is skipped because the target is reached. The loop
        // ends at 2, so pair 1 is never removed here.
        for (int nPaar = 4; nPaar >= 2; --nPaar)
        {
            if (nPaar != c || nPaare >= c)
                continue;
            if (!PaarEntfernen(nPaar))
                return false;
            bEntfernt = true;
            --c;
        }
    }
    else
    {
        // Has to come before the loop, since ModifyTsBetaetigung refuses pairs beyond the current
        // count. The value is provisional and is set again to the reached count further down.
        pBetaetigung->SetAnzahlTasten(2 * nPaare);
        if (c == 0 && nPaare > 0)
            c = 1;
        while (c < nPaare)
        {
            // A failure ends the loop without undoing the pairs already added. Going from 1 to 4
            // with pair 4 failing leaves c at 3.
            if (!ModifyTsBetaetigung(hMain, pBetaetigung, true, T_DB_EnumTsBetaetigung::ewtfTasten, c + 1))
                break;
            pBetaetigung->SetPaar(c + 1, T_DB_EnumTsBetaetigung::ewtfTasten);
            ++c;
        }
        // If the fourth pair failed and the sensor reports no third rocker, three pairs are not
        // kept: pair 3 is taken out again and the count falls back to 2.
        if (c == 3 && nPaare == 4 && !pSensor->Wippe3IsPresent())
        {
            if (!PaarEntfernen(3))
                return false;
            c = 2;
        }
    }
    // From here on the reached count is what gets stored. With c = 3 and a wish of 4, actuation
    // and lock are both set to 6 keys.
    pBetaetigung->SetAnzahlTasten(2 * c);
    pBetaetigung->Write(*GetDatenSatz(pBetaetigung));
    pSperre->SetTastenanzahl(2 * c);
    // Applies only after a removal, because the mode follows a rocker and that rocker may be among
    // those removed.
    if (bEntfernt && pSperre->GetSperrverhalten() == T_DB_EnumTsSperrverhalten::esvWieWippe)
    {
        pSperre->SetSperrverhalten(T_DB_EnumTsSperrverhalten::esvNichtGesperrt);
        // Without locking the lock object has no use: it goes with the mode (the user confirmed the removals).
        // When the host keeps the object, the mode stays too, so that the record says what is there.
        if (!pSperre->ModifySperrObjekt(true, false))
            pSperre->SetSperrverhalten(T_DB_EnumTsSperrverhalten::esvWieWippe);
    }
    // Pair 1 survives every reduction, so rocker 1 is a reference that still exists afterwards.
    if (bEntfernt && pSperre->GetVerhaltenWieWippe() != T_DB_EnumTsSperrverhalten::evwWippe1)
        pSperre->SetVerhaltenWieWippe(T_DB_EnumTsSperrverhalten::evwWippe1);
    pSperre->Write(*GetDatenSatz(pSperre));
    if (c != nPaare)
    {
        // The hint is shown only if the count moved at all. When it did not, the user is not told
        // that the maximum was added.
        if (c != c0)
            MessageBox(MainHandle(), TextNichtAlleWippen(), TextHinweis(), MB_OK | MB_ICONINFORMATION);
        // The sensor is corrected only when the wish was not met. When c equals nPaare, this
        // method leaves the sensor's own key count as it is.
        pSensor->SetWippenFromAnzahlTasten(2 * c);
        pSensor->SetAnzahlTasten(2 * c);
    }
    return true;
}

// --- Handlers -----------------------------------------------------------------------------------------

int TDeviceInstanzKav::UserDeviceMessage_ModulTastsensorFunktion(HWND hMain, tagWmUserDevice* pAnfrage, bool* pErgebnis)
{
    LOGFKT("TDeviceInstanzKav::UserDeviceMessage_ModulTastsensorFunktion");
    // Two separate answers: pErgebnis says whether the message belonged to this module, the return
    // value carries the result. A caller must not read a returned 0 as "not handled".
    if (pErgebnis != nullptr)
        *pErgebnis = false;
    if (pAnfrage == nullptr)
        return 0;
    const int nTyp = GetModulSenderTyp(pAnfrage);
    auto Antwort = [](bool b) { return b ? 1 : 0; };
    // Meaningful only for codes 0 and 1. For code 54 the same field carries a list, so this
    // pointer must not be used there.
    auto* pData = static_cast<TDataBasis*>(pAnfrage->pData);
    switch (nTyp)
    {
    case ncKavTastsensorFunktion:
    case ncKavExternTastsensorFunktion:
    case ncKavTsBetaetigung:
    case ncKavTsTaste:
    case ncKavTsWippe:
        break;
    // Messages from this key function are claimed, so that they count as handled, but nothing is
    // done and the answer is 0.
    case ncKavTastenFunktionReglerBedienung:
        if (pErgebnis != nullptr)
            *pErgebnis = true;
        return 0;
    default:
        return 0;
    }
    if (pErgebnis != nullptr)
        *pErgebnis = true;
    // Both sensor types share the codes below. They are tested before the switch because their
    // meaning depends on the sender as well as on the code.
    const bool bSensor = nTyp == ncKavTastsensorFunktion || nTyp == ncKavExternTastsensorFunktion;
    if (bSensor && pAnfrage->bCode == 65)
        return Antwort(ModifyTastsensorFunktion(hMain, pAnfrage->pObject, pAnfrage->nValue1));
    // nValue1 is the pair and the low byte of nValue2 the mode; higher bits are cut off, so 0x0102
    // is read as mode 2. The user is asked here before connected objects are deleted.
    if ((bSensor || nTyp == ncKavTsBetaetigung) && pAnfrage->bCode == 41)
        return Antwort(ModifyTsBetaetigung(hMain, pAnfrage->pObject, true,
                                           static_cast<std::uint8_t>(pAnfrage->nValue2 & 0xFF), pAnfrage->nValue1));
    switch (pAnfrage->bCode)
    {
    case 0:
        if (pData != nullptr)
        {
            pData->Write(*GetDatenSatz(pData));
            // Refused: the sender keeps its object and takes it back.
            if (!SetPointer2List(pData))
                return 0;
        }
        return 1;
    case 1:
        if (pData != nullptr)
        {
            // A copy and not a reference, because system, parent and handle are still needed after
            // the object has left the list and while the record is being deleted.
            const TDatenStruktur d = *GetDatenSatz(pData);
            DeletePointerFromList(pData);
            DeleteDatenSatzAndNext(d.System, d.Parent, d.Handle);
        }
        return 1;
    case 5:
        return Antwort(CheckCreateKeyFunction(pAnfrage->nValue1));
    case 54:
    {
        if (pAnfrage->pData == nullptr)
            return 0;
        auto* pListe = static_cast<std::list<tagRecModifyObject>*>(pAnfrage->pData);
        // A rocker as sender expects a rocker object; any other accepted sender is treated as a
        // key. If the object is of a different class, the cast gives null and the answer is 0.
        if (nTyp == ncKavTsWippe)
        {
            auto* pWippe = dynamic_cast<TTsWippe*>(pAnfrage->pObject);
            return pWippe != nullptr ? Antwort(DoDonRessourcenCheck(pWippe, pListe)) : 0;
        }
        auto* pTaste = dynamic_cast<TTsTaste*>(pAnfrage->pObject);
        return pTaste != nullptr ? Antwort(DoDonRessourcenCheck(pTaste, pListe)) : 0;
    }
    default:
        return 0;
    }
}

int TDeviceInstanzKav::WmUserDatenTransport_ModulTastsensorFunktion(HWND, tagRecDatenTransport*, bool* pErgebnis)
{
    LOGFKT("TDeviceInstanzKav::WmUserDatenTransport_ModulTastsensorFunktion");
    // This module takes part in no data transport, so it reports the message as not handled and
    // leaves it to others.
    if (pErgebnis != nullptr)
        *pErgebnis = false;
    return 0;
}

} // namespace KavConfig
