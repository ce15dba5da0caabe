// TDeviceInstanzKav: the controller module - the controller function with its set points,
// functionality and outputs, its named variables and timers, its records and handler, and the
// updates of the set points and outputs after a change of the circuits or of the operating mode.
#include "TDeviceInstanzKav.h"

#include "Messages.h"
#include "NobexHostMessages.h"
#include "NobexKavTexte.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDataBasis.h"
#include "TReglerFunktion.h"
#include "TReglerFunktionalitaet.h"
#include "TReglerSollwerte.h"
#include "TReglerStellgroessenStatusAusgabe.h"

namespace KavConfig {

using namespace NobexBasic;
using namespace NobexKav;
using namespace NobexModulRtr;

namespace {

// Builds, reloads and updates the controller branch of the device: a controller function with
// children for set points, functionality and outputs. Creation runs from the top down, because
// variables, timers and children are entered with the handle of the controller registered before
// them. Loading makes one object per stored record, picked by the record's type number. The
// objects' requests reach UserDeviceMessage_ModulReglerFunktion as numbered codes and go on to a
// PrepareResCheck method, which collects planned changes in a list, or to an UpdateTable method,
// which carries them out, writes the record and posts the refreshes.
constexpr const char* ncUnit = "DevInstKav_ModulReglerFunktion";
// The four type numbers must stay consecutive and in this order: the message handler accepts a
// sender by testing the range from 6342 to 6345. They are also compared with the type of stored
// records on loading.
constexpr int ncKavReglerFunktion = 6342;
constexpr int ncKavReglerSollwerte = 6343;
constexpr int ncKavReglerFunktionalitaet = 6344;
constexpr int ncKavReglerStellgroessenStatusAusgabe = 6345;

// One named item of the controller: number, name, size, memory class, timer byte.
struct TReglerSpeicherZeile
{
    // Passed on as the function number of the request. Variables and timers count separately, both
    // from 0, so a number is unique only within its own table.
    std::int32_t nNummer;
    const char* pszName;
    std::uint8_t eSize;
    std::uint8_t emdMemory;
    // The default lets the variable rows leave this field out; ReglerAnforderungen copies it for
    // timers only.
    std::uint8_t bTimerArt = 0;
};

// The table is built on the first call and kept until the program ends, so the returned reference
// stays valid. A row reads number, name, size, memory class: {4, "Basis-Sollwert RK1", 2, 3} is
// number 4 with size 2 in memory class 3. Rows 4, 5, 10 to 13, 24 and 25 use class 3, the others
// class 0.
const std::vector<TReglerSpeicherZeile>& ReglerVariablen()
{
    static const std::vector<TReglerSpeicherZeile> lst = {
        {0, "Aktuelle Regler Betriebsart", 1, 0},
        {1, "Alte Regler Betriebsart", 1, 0},
        {2, "Regler Token", 1, 0},
        {3, "Regler Modus", 1, 0},
        {4, "Basis-Sollwert RK1", 2, 3},
        {5, "Basis-Sollwert RK2", 1, 3},
        {6, "Regler-Werte Heizen", 33, 0},
        {7, "Regler-Werte Kühlen", 33, 0},
        {8, "Regler-Werte Zusatzheizen", 33, 0},
        {9, "Regler-Werte Zusatzkühlen", 33, 0},
        {10, "Regler-Werte Heizen RK2", 1, 3},
        {11, "Regler-Werte Kühlen RK2", 1, 3},
        {12, "Regler-Werte Zusatzheizen RK2", 1, 3},
        {13, "Regler-Werte Zusatzkühlen RK2", 1, 3},
        {14, "Temperatursturzerkennung", 4, 0},
        {15, "Externe Temperatur", 4, 0},
        {16, "Sollwert Verschiebung", 4, 0},
        {17, "Versendeter Sollwert", 4, 0},
        {18, "temporaerer Basis-Sollwert für Berechnung", 4, 0},
        {19, "Regler-Flags", 1, 0},
        {20, "Flags 1", 1, 0},
        {21, "Flags 2", 1, 0},
        {22, "Allgemeine Parameter", 8, 0},
        {23, "temporäre Raumtemperatur für Berechnung", 4, 0},
        {24, "Heizen Kühlen nach Reset", 1, 3},
        {25, "Regler-Betriebsart nach Reset", 1, 3},
    };
    return lst;
}

// Kept like the variable table, with numbering that starts again at 0. Size 2 and memory class 0
// are the same in all rows; the last value, the timer byte, is what differs: 12 for rows 0, 7 and
// 11, 4 for row 10, 19 for the rest.
const std::vector<TReglerSpeicherZeile>& ReglerTimer()
{
    static const std::vector<TReglerSpeicherZeile> lst = {
        {0, "Abtast-Timer", 2, 0, 12},
        {1, "zyklisches Senden IST-Temperatur", 2, 0, 19},
        {2, "Komfort-Verlängerung", 2, 0, 19},
        {3, "zyklisches Senden Stellgrößen", 2, 0, 19},
        {4, "zyklisches Senden Soll-Temperatur", 2, 0, 19},
        {5, "Verzögerung Fensterstatus", 2, 0, 19},
        {6, "Abfragezeit externer Fühler", 2, 0, 19},
        {7, "Temperatursturzdauer", 2, 0, 12},
        {8, "zyklisches Senden Heizen/ Kühlen Umschaltung", 2, 0, 19},
        {9, "Ventilschutz", 2, 0, 19},
        {10, "freier Timer", 2, 0, 4},
        {11, "PWM-Timer", 2, 0, 12},
    };
    return lst;
}

// The requests of one table: kind, memory class, name, size, number, create, priority 3, value 1,
// flag bytes 0.
std::list<tagRecModifyE2iData> ReglerAnforderungen(std::uint8_t bArt, const std::vector<TReglerSpeicherZeile>& lstZeilen)
{
    std::list<tagRecModifyE2iData> lst;
    for (const TReglerSpeicherZeile& z : lstZeilen)
    {
        // The reference points at the element inside the list, so everything set below lands in
        // the request itself and not in a copy.
        tagRecModifyE2iData& d = lst.emplace_back();
        d.bArt = bArt;
        d.emdMemory = z.emdMemory;
        // The generic parameter lets one body fill either recVariable or recTimer, which share
        // these field names. The row is captured by reference, which holds because the lambda is
        // used within the same pass of the loop.
        auto Fuelle = [&z](auto& r) {
            r.sName = Ansi(z.pszName);
            r.eSizeType = z.eSize;
            r.nFunktionsNr = z.nNummer;
            r.fNeu = true;
            r.bReserve = 0;
            r.ePrioritaet = 3;
            r.nWert = 1;
        };
        // One of the two sub-records is filled, matching bArt; any kind other than the variable
        // kind is treated as a timer. The timer row {2, "Komfort-Verlängerung", 2, 0, 19} thus
        // becomes a recTimer with number 2, size 2 and timer byte 19, while memory class 0 sits in
        // the request itself.
        if (bArt == ncModifyArtVariable)
            Fuelle(d.recVariable);
        else
        {
            Fuelle(d.recTimer);
            d.recTimer.bTimerArt = z.bTimerArt;
        }
    }
    return lst;
}

// The creation steps of a child of the controller function: at most one of its type below the
// controller; the object with its position id, record and registration, its tree node when asked
// (the "Creating Treenode" box on failure), then its communication objects. Null when it stopped.
template <class T>
T* ReglerKindAnlegen(TDeviceInstanzKav& Instanz, HWND hMain, TDataBasis* pRegler, int nTyp, int nPos,
                     const AnsiString& sName, bool bKnoten, const char* sMethode)
{
    // Both tests come before the object is made, so a missing controller or a second child of the
    // same type changes nothing.
    if (pRegler == nullptr || Instanz.HasChildOfTyp(pRegler, nTyp))
        return nullptr;
    // Handle 0 marks an object that has no stored record yet; on loading, the handle from the
    // record is passed instead.
    auto* p = new T(hMain, pRegler->GetSystemHandle(), pRegler->GetHandle(), sName, 0);
    if (!Instanz.NeuesObjektEintragen(p, nPos))
        return nullptr;
    // Without bKnoten no node is made, and that is no failure. A node that was asked for and
    // failed ends the creation here, before any communication object exists.
    if (bKnoten && !Instanz.KnotenAnlegen(pRegler, p, sMethode))
        return nullptr;
    p->CreateObjects();
    return p;
}

} // namespace

// --- Creation ----------------------------------------------------------------------------------------

bool TDeviceInstanzKav::CreateReglerFunktion(HWND hMain, TDataBasis* pOrdner, bool bKnoten)
{
    LOGFKT("TDeviceInstanzKav::CreateReglerFunktion");
    // A folder holds at most one controller; a second call for the same folder returns false
    // before anything is made.
    if (pOrdner == nullptr || HasChildOfTyp(pOrdner, ncKavReglerFunktion))
        return false;
    auto* pRegler = new TReglerFunktion(MainHandle(), pOrdner->GetSystemHandle(), pOrdner->GetHandle(),
                                        GetNobexKavText(ktRaumtemperaturreglerFunktion), 0);
    // The controller must be registered before the steps below, which use its handle as the parent
    // of the variables, timers and children.
    if (!NeuesObjektEintragen(pRegler, 3))
        return false;
    if (bKnoten && !KnotenAnlegen(pOrdner, pRegler, "CreateReglerFunktion"))
        return false;
    pRegler->CreateObjects();
    // The timers are tried only after the variables have succeeded, and the children only after
    // both.
    if (!CreateReglerVariablen(pRegler->GetHandle(), pRegler) || !CreateReglerTimer(pRegler->GetHandle(), pRegler))
        return false;
    // The chain stops at the first false, so a refused set points object also means no
    // functionality and no output object. The children take the positions 1, 2 and 3 in this
    // order.
    return CreateReglerSollwerte(hMain, pRegler, bKnoten) && CreateReglerFunktionalitaet(hMain, pRegler, bKnoten) &&
           CreateReglerStellgroessenStatusAusgabe(hMain, pRegler, bKnoten);
}

// The window parameter is not used; MainHandle() is passed to the new object instead. False also
// comes back when the controller already has a set points child.
bool TDeviceInstanzKav::CreateReglerSollwerte(HWND, TDataBasis* pRegler, bool bKnoten)
{
    LOGFKT("TDeviceInstanzKav::CreateReglerSollwerte");
    return ReglerKindAnlegen<TReglerSollwerte>(*this, MainHandle(), pRegler, ncKavReglerSollwerte, 1,
                                               GetNobexKavText(ktSollwerte), bKnoten, "CreateReglerSollwerte") != nullptr;
}

// Follows the same steps as the set points, at position 2 and with its own type number. The method
// name given as text goes to the message box shown when the tree node fails.
bool TDeviceInstanzKav::CreateReglerFunktionalitaet(HWND, TDataBasis* pRegler, bool bKnoten)
{
    LOGFKT("TDeviceInstanzKav::CreateReglerFunktionalitaet");
    return ReglerKindAnlegen<TReglerFunktionalitaet>(*this, MainHandle(), pRegler, ncKavReglerFunktionalitaet, 2,
                                                     GetNobexKavText(ktFunktionalitaet), bKnoten,
                                                     "CreateReglerFunktionalitaet") != nullptr;
}

// Unlike the other two children, this one gets a value set after its creation, so the pointer is
// kept and tested here instead of being turned straight into the result.
bool TDeviceInstanzKav::CreateReglerStellgroessenStatusAusgabe(HWND, TDataBasis* pRegler, bool bKnoten)
{
    LOGFKT("TDeviceInstanzKav::CreateReglerStellgroessenStatusAusgabe");
    auto* p = ReglerKindAnlegen<TReglerStellgroessenStatusAusgabe>(
        *this, MainHandle(), pRegler, ncKavReglerStellgroessenStatusAusgabe, 3,
        GetNobexKavText(ktStellgroessenUndStatusAusgabe), bKnoten, "CreateReglerStellgroessenStatusAusgabe");
    if (p == nullptr)
        return false;
    // A new controller reports heating.
    p->ModifyValueMeldungHeizen(T_DB_EnumDataBasis::ebTrue, false);
    // The heating message was changed after the object had been registered, so the record has to
    // be written once more to hold it.
    p->Write(*GetDatenSatz(p));
    return true;
}

// Turns the variable table into a list of requests and hands it over in one call together with the
// error text. Unit, line and method name go along to tell where a failure arose.
// CreateReglerFunktion passes the controller both as handle and as object.
bool TDeviceInstanzKav::CreateReglerVariablen(int nHandle, TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanzKav::CreateReglerVariablen");
    auto lst = ReglerAnforderungen(ncModifyArtVariable, ReglerVariablen());
    return SpeicherDatenAnlegen(nHandle, pObjekt, lst, "Fehler beim Anlegen der Variablen.", ncUnit, __LINE__,
                                "CreateReglerVariablen");
}

// Works like CreateReglerVariablen but with the timer kind, which makes ReglerAnforderungen fill
// recTimer and the timer byte. The kind and the table must match, since the kind alone decides
// which sub-record is filled.
bool TDeviceInstanzKav::CreateReglerTimer(int nHandle, TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanzKav::CreateReglerTimer");
    auto lst = ReglerAnforderungen(ncModifyArtTimer, ReglerTimer());
    return SpeicherDatenAnlegen(nHandle, pObjekt, lst, "Fehler beim Anlegen der Variablen.", ncUnit, __LINE__,
                                "CreateReglerTimer");
}

// --- Updates after a change of the controller function -----------------------------------------------

bool TDeviceInstanzKav::UpdateTableSollwerte(TDataBasis* pObjekt, bool bAbfrage)
{
    LOGFKT("TDeviceInstanzKav::UpdateTableSollwerte");
    // The cast gives null for a null pointer as well as for an object of another class, so one
    // test covers both.
    auto* pRegler = dynamic_cast<TReglerFunktion*>(pObjekt);
    if (pRegler == nullptr)
        return false;
    // The set points are looked up by type number in the whole device, not among the children of
    // pRegler.
    auto* pSollwerte = dynamic_cast<TReglerSollwerte*>(GetPointerFromDatenTyp(GetDevice(), ncKavReglerSollwerte));
    if (pSollwerte == nullptr)
        return false;
    // Only the value 0 calls for a change. Any other value is a success with nothing to do: no
    // record is written and no refresh posted.
    if (pRegler->GetValueOfRegelkreise() != 0)
        return true;
    // With the value 0 the own set points of RK2 are switched off. A refusal leaves before the
    // write, so the stored record stays as it was.
    if (!pSollwerte->ModifyValueEigeneSollwerteRk2(T_DB_EnumDataBasis::ebFalse, bAbfrage))
        return false;
    pSollwerte->Write(*GetDatenSatz(pSollwerte));
    PostRefresh(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
    PostRefresh(WM_USER_AKTUALISIEREANDERE, 0, 0);
    return true;
}

// Counterpart of UpdateTableSollwerte that goes through the same tests but puts the planned change
// into pListe, without writing or refreshing. The conditions of the two must stay alike, or the
// check would cover something other than what the update does.
bool TDeviceInstanzKav::PrepareResCheckTableSollwerte(TDataBasis* pObjekt, std::list<tagRecModifyObject>* pListe,
                                                      bool bAbfrage)
{
    LOGFKT("TDeviceInstanzKav::PrepareResCheckTableSollwerte");
    auto* pRegler = dynamic_cast<TReglerFunktion*>(pObjekt);
    if (pRegler == nullptr || pListe == nullptr)
        return false;
    auto* pSollwerte = dynamic_cast<TReglerSollwerte*>(GetPointerFromDatenTyp(GetDevice(), ncKavReglerSollwerte));
    if (pSollwerte == nullptr)
        return false;
    // The list stays untouched here, and true means that nothing stands in the way.
    if (pRegler->GetValueOfRegelkreise() != 0)
        return true;
    return pSollwerte->PrepareResCheckValueEigeneSollwerteRk2(T_DB_EnumDataBasis::ebFalse, pListe, bAbfrage);
}

bool TDeviceInstanzKav::UpdateTableStellgroessenStatusAusgabe(TDataBasis* pObjekt, bool bAbfrage)
{
    LOGFKT("TDeviceInstanzKav::UpdateTableStellgroessenStatusAusgabe");
    auto* pRegler = dynamic_cast<TReglerFunktion*>(pObjekt);
    if (pRegler == nullptr)
        return false;
    const int nModus = pRegler->GetValueOfReglerBetriebsart();
    auto* pAusgabe = dynamic_cast<TReglerStellgroessenStatusAusgabe*>(
        GetPointerFromDatenTyp(GetDevice(), ncKavReglerStellgroessenStatusAusgabe));
    if (pAusgabe == nullptr)
        return false;
    // The update is one unit: when switching a message off fails, the directions already set to
    // "Normal" go back too, so that the next write of the object does not store half of it. The
    // message's object is the last thing that changes; a failure leaves it in place.
    const auto StandVorher = pAusgabe->HoleAusgabeStand();
    // The directions are set in every operating mode; the mode matters only for the messages
    // below.
    bool bOk = pAusgabe->ModifyValueAusgabeStellgroessen();
    // Modes 0 and 3 switch the cooling message off, modes 1 and 4 the heating message, so one call
    // changes at most one of them. In mode 3 the cooling step runs, the heating step is skipped,
    // and bOk keeps the result of the cooling step. Any other mode, such as 2, leaves both
    // messages alone.
    if (bOk && (nModus == 0 || nModus == 3))
        bOk = pAusgabe->ModifyValueMeldungKuehlen(T_DB_EnumDataBasis::ebFalse, bAbfrage);
    if (bOk && (nModus == 1 || nModus == 4))
        bOk = pAusgabe->ModifyValueMeldungHeizen(T_DB_EnumDataBasis::ebFalse, bAbfrage);
    // Nothing has been written up to this point, so restoring the object's state is enough to keep
    // it in line with its record.
    if (!bOk)
    {
        pAusgabe->SetzeAusgabeStand(StandVorher);
        return false;
    }
    pAusgabe->Write(*GetDatenSatz(pAusgabe));
    PostRefresh(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
    PostRefresh(WM_USER_AKTUALISIEREANDERE, 0, 0);
    return true;
}

// Collects the message changes that UpdateTableStellgroessenStatusAusgabe would make, by the same
// mode pairs. The step that sets the directions has no entry in the list. A mode outside 0, 1, 3
// and 4 adds nothing and still gives true.
bool TDeviceInstanzKav::PrepareResCheckTableStellgroessenStatusAusgabe(TDataBasis* pObjekt,
                                                                       std::list<tagRecModifyObject>* pListe,
                                                                       bool bAbfrage)
{
    LOGFKT("TDeviceInstanzKav::PrepareResCheckTableStellgroessenStatusAusgabe");
    auto* pRegler = dynamic_cast<TReglerFunktion*>(pObjekt);
    if (pRegler == nullptr || pListe == nullptr)
        return false;
    const int nModus = pRegler->GetValueOfReglerBetriebsart();
    auto* pAusgabe = dynamic_cast<TReglerStellgroessenStatusAusgabe*>(
        GetPointerFromDatenTyp(GetDevice(), ncKavReglerStellgroessenStatusAusgabe));
    if (pAusgabe == nullptr)
        return false;
    if ((nModus == 0 || nModus == 3) &&
        !pAusgabe->PrepareResCheckValueMeldungKuehlen(T_DB_EnumDataBasis::ebFalse, pListe, bAbfrage))
        return false;
    if ((nModus == 1 || nModus == 4) &&
        !pAusgabe->PrepareResCheckValueMeldungHeizen(T_DB_EnumDataBasis::ebFalse, pListe, bAbfrage))
        return false;
    return true;
}

// --- Loading, adding, deleting -----------------------------------------------------------------------

bool TDeviceInstanzKav::InitDaten_ModulReglerFunktion(TDatenStruktur& Datensatz)
{
    LOGFKT("TDeviceInstanzKav::InitDaten_ModulReglerFunktion");
    TDatenStruktur& d = Datensatz;
    const HWND hMain = MainHandle();
    TDataBasis* p = nullptr;
    // The type number alone picks the class. An unknown type returns false before any object is
    // made, which tells the caller that the record does not belong to this module.
    switch (d.Typ)
    {
    case ncKavReglerFunktion: p = new TReglerFunktion(hMain, d.System, d.Parent, d.Name, d.Handle); break;
    case ncKavReglerSollwerte: p = new TReglerSollwerte(hMain, d.System, d.Parent, d.Name, d.Handle); break;
    case ncKavReglerFunktionalitaet: p = new TReglerFunktionalitaet(hMain, d.System, d.Parent, d.Name, d.Handle); break;
    case ncKavReglerStellgroessenStatusAusgabe:
        p = new TReglerStellgroessenStatusAusgabe(hMain, d.System, d.Parent, d.Name, d.Handle);
        break;
    default: return false;
    }
    // The values are read before the object is handed to the device, so that it is already filled
    // when it is registered.
    p->InitFromDB(d);
    UebernimmObjekt(p); // a refused record was named in the box; the record is this module's all the same
    return true;
}

// The controller is neither added nor deleted through the project window.
bool TDeviceInstanzKav::AddData_ModulReglerFunktion(TDataBasis*, short)
{
    LOGFKT("TDeviceInstanzKav::AddData_ModulReglerFunktion");
    return false;
}
bool TDeviceInstanzKav::DeleteData_ModulReglerFunktion(TDataBasis*)
{
    LOGFKT("TDeviceInstanzKav::DeleteData_ModulReglerFunktion");
    return false;
}

// --- Handlers -----------------------------------------------------------------------------------------

int TDeviceInstanzKav::UserDeviceMessage_ModulReglerFunktion(HWND, tagWmUserDevice* pAnfrage, bool* pErgebnis)
{
    LOGFKT("TDeviceInstanzKav::UserDeviceMessage_ModulReglerFunktion");
    // Two results leave this method: *pErgebnis tells whether the request belonged to this module,
    // the return value is the answer itself, 1 or 0. Presetting false covers the early exits
    // below.
    if (pErgebnis != nullptr)
        *pErgebnis = false;
    if (pAnfrage == nullptr)
        return 0;
    const int nTyp = GetModulSenderTyp(pAnfrage);
    if (nTyp < ncKavReglerFunktion || nTyp > ncKavReglerStellgroessenStatusAusgabe)
        return 0;
    // Set as soon as the sender's type fits and before the code is looked at, so an unknown code
    // from a controller object counts as taken, with the answer 0.
    if (pErgebnis != nullptr)
        *pErgebnis = true;
    auto Antwort = [](bool b) { return b ? 1 : 0; };
    TDataBasis* pSender = pAnfrage->pObject;
    // The cast cannot check what pData points to. Senders of codes 54, 57 and 58 must pass a list
    // of tagRecModifyObject; codes 42 and 44 do not use it.
    auto* pListe = static_cast<std::list<tagRecModifyObject>*>(pAnfrage->pData);
    const bool bWert = pAnfrage->bValue != 0;
    if (nTyp == ncKavReglerFunktion)
    {
        auto* pRegler = dynamic_cast<TReglerFunktion*>(pSender);
        switch (pAnfrage->bCode)
        {
        // Codes 42 and 44 test only for a sender, because the called methods cast it themselves;
        // an object of the wrong class gives 0 as well.
        case 42: return pSender != nullptr ? Antwort(UpdateTableSollwerte(pSender, bWert)) : 0;
        case 44: return pSender != nullptr ? Antwort(UpdateTableStellgroessenStatusAusgabe(pSender, bWert)) : 0;
        case 54: return pListe != nullptr && pRegler != nullptr ? Antwort(DoDonRessourcenCheck(pRegler, pListe)) : 0;
        case 57:
            return pListe != nullptr && pRegler != nullptr ? Antwort(PrepareResCheckTableSollwerte(pRegler, pListe, bWert))
                                                           : 0;
        case 58:
            return pListe != nullptr && pRegler != nullptr
                       ? Antwort(PrepareResCheckTableStellgroessenStatusAusgabe(pRegler, pListe, bWert))
                       : 0;
        default: return 0;
        }
    }
    // The three child types take part in the resource check only; any other code is answered with
    // 0.
    if (pAnfrage->bCode != 54 || pListe == nullptr)
        return 0;
    // Type number and real class have to agree. A request of type 6343 whose object is a
    // TReglerFunktionalitaet fails in all three pairs and gets 0.
    const bool bKlasse = (nTyp == ncKavReglerSollwerte && dynamic_cast<TReglerSollwerte*>(pSender) != nullptr) ||
                         (nTyp == ncKavReglerFunktionalitaet && dynamic_cast<TReglerFunktionalitaet*>(pSender) != nullptr) ||
                         (nTyp == ncKavReglerStellgroessenStatusAusgabe &&
                          dynamic_cast<TReglerStellgroessenStatusAusgabe*>(pSender) != nullptr);
    return bKlasse ? Antwort(DoDonRessourcenCheck(pSender, pListe)) : 0;
}

// The controller takes no part in the data transport: the request is reported as not handled,
// whatever it holds.
int TDeviceInstanzKav::WmUserDatenTransport_ModulReglerFunktion(HWND, tagRecDatenTransport*, bool* pErgebnis)
{
    LOGFKT("TDeviceInstanzKav::WmUserDatenTransport_ModulReglerFunktion");
    if (pErgebnis != nullptr)
        *pErgebnis = false;
    return 0;
}

} // namespace KavConfig
