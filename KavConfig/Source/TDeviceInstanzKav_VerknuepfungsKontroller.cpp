// TDeviceInstanzKav: the logic-gate module - the gate controller folder below the software-module
// folder with its four gate variables, and its record. The gates, inputs and outputs are not built
// here yet: their records are left to the loader's other modules.
#include "TDeviceInstanzKav.h"

#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDataBasis.h"
#include "TFormMain.h"
#include "TOrdnerVerknuepfungsKontroller.h"

namespace KavConfig {

using namespace NobexBasic;
using NobexModulVk::TOrdnerVerknuepfungsKontroller;

namespace {

// Goes with the line and the function name into SpeicherDatenAnlegen to name the place of the
// call.
constexpr const char* ncUnit = "DevInstKav_VerknuepfungsKontroller";
// The type number by which both the check for an existing folder and the loader recognise the
// controller.
constexpr int ncKavVerknuepfungsKontroller = 6346;

} // namespace

bool TDeviceInstanzKav::CreateVerknuepfungsKontroller(HWND, TDataBasis* pParent, bool bKnoten)
{
    LOGFKT("TDeviceInstanzKav::CreateVerknuepfungsKontroller");
    // A parent holds at most one controller: a second call returns false before anything is
    // created.
    if (pParent == nullptr || HasChildOfTyp(pParent, ncKavVerknuepfungsKontroller))
        return false;
    // The closing 0 stands where the loader passes the handle of a stored record, as a new folder
    // has none yet.
    auto* pOrdner = new TOrdnerVerknuepfungsKontroller(MainHandle(), pParent->GetSystemHandle(), pParent->GetHandle(),
                                                       Ansi("Verknüpfungs-Kontroller"), 0);
    // The folder is entered first, because its variables are created under its handle.
    NeuesObjektEintragen(pOrdner, 4);
    if (!CreateVerknuepfungsKontrollerVariablen(pOrdner->GetHandle(), pOrdner))
        return false;
    // The tree node comes last, so a folder whose variables failed gets none; without bKnoten only
    // the data is built.
    if (bKnoten)
        GetFormMain()->MakeNode(pParent, pOrdner, 1);
    return true;
}

bool TDeviceInstanzKav::CreateVerknuepfungsKontrollerVariablen(int nHandle, TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanzKav::CreateVerknuepfungsKontrollerVariablen");
    std::list<tagRecModifyE2iData> lst;
    // Counts from 1 because the number goes into both name and function number: "Gatter1" gets
    // 256, "Gatter4" 1024, so the gate number sits above a low byte of 0.
    for (int i = 1; i <= 4; ++i)
    {
        tagRecModifyE2iData& d = lst.emplace_back();
        d.bArt = ncModifyArtVariable;
        d.emdMemory = 0;
        d.recVariable.sName = "Gatter" + IntToStr(i);
        d.recVariable.nFunktionsNr = 256 * i;
        d.recVariable.eSizeType = 1;
        d.recVariable.fNeu = true;
        d.recVariable.bReserve = 0;
        d.recVariable.ePrioritaet = 3;
        d.recVariable.nWert = 1;
    }
    // All four variables go in one call, whose result decides whether
    // CreateVerknuepfungsKontroller goes on.
    return SpeicherDatenAnlegen(nHandle, pObjekt, lst, "Fehler beim Anlegen der Variablen.", ncUnit, __LINE__,
                                "CreateVerknuepfungsKontrollerVariablen");
}

bool TDeviceInstanzKav::InitDaten_VerknuepfungsKontroller(const TDatenStruktur& Datensatz)
{
    LOGFKT("TDeviceInstanzKav::InitDaten_VerknuepfungsKontroller");
    // Records of other types are refused, which leaves them to the other loaders.
    if (Datensatz.Typ != ncKavVerknuepfungsKontroller)
        return false;
    TDatenStruktur d = Datensatz;
    // The record's own handle is passed on, so the object keeps its stored identity; it is filled
    // by InitFromDB before it enters the list. The variables are not created again here.
    auto* p = new TOrdnerVerknuepfungsKontroller(MainHandle(), d.System, d.Parent, d.Name, d.Handle);
    p->InitFromDB(d);
    SetPointer2List(p);
    return true;
}

// Neither call acts on the folder or its gates; false reports that nothing was done.
bool TDeviceInstanzKav::AddData_VerknuepfungsKontroller(TDataBasis*, short) { return false; }
bool TDeviceInstanzKav::DeleteData_VerknuepfungsKontroller(TDataBasis*) { return false; }

// The logic gates answer no device message.
int TDeviceInstanzKav::UserDeviceMessage_VerknuepfungsKontroller(HWND, tagWmUserDevice*, bool* pErgebnis)
{
    if (pErgebnis != nullptr)
        *pErgebnis = false;
    return 0;
}
int TDeviceInstanzKav::WmUserDatenTransport_VerknuepfungsKontroller(HWND, tagRecDatenTransport*, bool* pErgebnis)
{
    // Null is allowed; otherwise the caller reads false, as with the device message.
    if (pErgebnis != nullptr)
        *pErgebnis = false;
    return 0;
}

} // namespace KavConfig
