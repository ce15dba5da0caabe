// TDeviceInstanzKav: the frame of the module half - what every module's creations, handlers and
// named resources share. The modules themselves lie in TDeviceInstanzKav_<Module>.cpp.
#include "TDeviceInstanzKav.h"

#include <algorithm>

#include "DetailMessageBox.h"
#include "KavTexte.h"
#include "MessageBox.h"
#include "Messages.h"
#include "NobexHostMessages.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDataBasis.h"
#include "TFormMain.h"
#include "TFormVerw.h"
#include "TRegister.h"
#include "TUserDialog.h"

namespace KavConfig {

using namespace NobexBasic;

// Holds what the device's modules have in common: finding children and free positions, entering
// and removing objects, and handing add and delete requests to the modules in turn. The model is
// kept twice, as records walked by parent and as live objects found by handle, so entering and
// removing have to serve both. Window updates are posted and not done on the spot. The sender type
// comes from the live object first, then from the record, and 0 means neither was given.
int TDeviceInstanzKav::GetModulSenderTyp(const tagRecHostAnfrage* pAnfrage)
{
    LOGFKT("TDeviceInstanzKav::GetModulSenderTyp");
    if (pAnfrage == nullptr)
        return 0;
    if (pAnfrage->pObject != nullptr)
        return pAnfrage->pObject->GetTyp();
    if (pAnfrage->pDatensatz != nullptr)
        return pAnfrage->pDatensatz->Typ;
    return 0;
}

std::list<TDataBasis*> TDeviceInstanzKav::GetChildObjects(const TDataBasis* pParent)
{
    LOGFKT("TDeviceInstanzKav::GetChildObjects");
    std::list<TDataBasis*> lstKinder;
    GetAllPointerFromParent(&lstKinder, pParent, false);
    return lstKinder;
}

bool TDeviceInstanzKav::HasChildOfTyp(const TDataBasis* pParent, int nTyp)
{
    LOGFKT("TDeviceInstanzKav::HasChildOfTyp");
    for (TDataBasis* p : GetChildObjects(pParent))
        if (p->GetTyp() == nTyp)
            return true;
    return false;
}

// The list comes by value because it is sorted here. Positions count from 1: {2, 3} gives 1, {1,
// 2, 4} gives 3 and {1, 2, 3} gives 4.
int TDeviceInstanzKav::GetLowestFreePos(std::vector<int> lstIds)
{
    LOGFKT("TDeviceInstanzKav::GetLowestFreePos");
    if (lstIds.empty())
        return 1;
    std::sort(lstIds.begin(), lstIds.end());
    if (lstIds.front() > 1)
        return 1;
    // Equal neighbours are stepped over, so {1, 1, 2} shows no gap and ends in 3 below.
    for (std::size_t i = 0; i + 1 < lstIds.size(); ++i)
        if (lstIds[i + 1] != lstIds[i] && lstIds[i + 1] != lstIds[i] + 1)
            return lstIds[i] + 1;
    return lstIds.back() + 1;
}

// One walk answers two questions: the return value is the number of child records of that type,
// *pPos the lowest position none of them holds. With 1 and 3 taken it returns 2 and sets 2;
// without a parent it returns 0 and sets 1.
int TDeviceInstanzKav::GetTreePosLowestFree(const TDataBasis* pParent, int nTyp, int* pPos)
{
    LOGFKT("TDeviceInstanzKav::GetTreePosLowestFree");
    std::vector<int> lstIds;
    if (pParent != nullptr)
    {
        TIteratorPair Paar;
        GetChildIteratorPair(pParent, Paar);
        for (auto it = Paar.first; it != Paar.second; ++it)
            if (it->second.Typ == nTyp)
                lstIds.push_back(it->second.Param1);
    }
    if (pPos != nullptr)
        *pPos = GetLowestFreePos(lstIds);
    return static_cast<int>(lstIds.size());
}

// After a false result the caller must drop its pointer, because the refused object is already
// gone.
bool TDeviceInstanzKav::NeuesObjektEintragen(TDataBasis* pObjekt, int nPosId)
{
    LOGFKT("TDeviceInstanzKav::NeuesObjektEintragen");
    pObjekt->SetPosId(nPosId);
    // Registered first: a refused object is freed at once and never writes into the records; they
    // stay as the object registered under that handle has them.
    if (!UebernimmObjekt(pObjekt))
        return false;
    pObjekt->Write(*GetDatenSatz(pObjekt));
    return true;
}

// sMethode serves the message only, so that the box names the creation that failed and not this
// helper.
bool TDeviceInstanzKav::KnotenAnlegen(TDataBasis* pParent, TDataBasis* pObjekt, const char* sMethode)
{
    LOGFKT("TDeviceInstanzKav::KnotenAnlegen");
    if (GetFormMain()->MakeNode(pParent, pObjekt, 1))
        return true;
    MessageBox(MainHandle(), AnsiString("Creating Treenode"),
               AnsiString("error (") + AnsiString("TDeviceInstanzKav") + "::" + AnsiString(sMethode) + ")", MB_OK);
    return false;
}

bool TDeviceInstanzKav::SpeicherDatenAnlegen(int nHandle, TDataBasis* pObjekt, std::list<tagRecModifyE2iData>& lstListe,
                                            const AnsiString& sFehler, const char* sDatei, int nZeile,
                                            const char* sMethode)
{
    LOGFKT("TDeviceInstanzKav::SpeicherDatenAnlegen");
    if (pObjekt == nullptr)
    {
        _ShowDetailMessageBox(sFehler, AnsiString("Fehler"), "Parent not found. Handle: " + IntToStr(nHandle),
                              AnsiString(sDatei), IntToStr(nZeile), AnsiString("TDeviceInstanzKav::") + sMethode, 48);
        return false;
    }
    for (tagRecModifyE2iData& d : lstListe)
    {
        // Each request carries a variable, a register and a timer record. The owner goes into all
        // three, so bArt need not be looked at here.
        d.recRegister.nParentHandle = d.recVariable.nParentHandle = d.recTimer.nParentHandle = nHandle;
        d.recRegister.pParent = d.recVariable.pParent = d.recTimer.pParent = pObjekt;
    }
    return ModifyE2IMemoryData(&lstListe);
}

bool TDeviceInstanzKav::AddData(TDataBasis* pParent, short nTyp)
{
    LOGFKT("TDeviceInstanzKav::AddData");
    if (pParent == nullptr)
        return false;
    // The chain stops at the first module that answers true, so a module has to return false for a
    // type that is not its own. The chain's result is dropped: true from AddData says only that
    // there was a parent.
    AddData_System(pParent, nTyp) || AddData_Raumbediengeraet(pParent, nTyp) ||
        AddData_ModulTastsensorFunktion(pParent, nTyp) || AddData_VerknuepfungsKontroller(pParent, nTyp) ||
        AddData_ModulReglerFunktion(pParent, nTyp) || AddData_ModulSzenenFunktion(pParent, nTyp);
    PostRefresh(WM_USER_ABGLEICHFORMVERW, 0, 0);
    return true;
}

bool TDeviceInstanzKav::DeleteData(TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanzKav::DeleteData");
    if (pObjekt == nullptr)
        return false;
    DeleteData_System(pObjekt) || DeleteData_Raumbediengeraet(pObjekt) || DeleteData_ModulTastsensorFunktion(pObjekt) ||
        DeleteData_VerknuepfungsKontroller(pObjekt) || DeleteData_ModulReglerFunktion(pObjekt) ||
        DeleteData_ModulSzenenFunktion(pObjekt);
    PostRefresh(WM_USER_ABGLEICHFORMVERW, 0, 0);
    return true;
}

bool TDeviceInstanzKav::DeviceRessourceCheckObjects(std::list<tagRecObjectType> lstNeu, std::list<tagRecObjectType> lstAlt)
{
    LOGFKT("TDeviceInstanzKav::DeviceRessourceCheckObjects");
    TRessourcenManager* pManager = GetPointerRessourcenManager();
    // A missing resource manager counts as no room and gives no message; only a refused check
    // opens the box.
    if (pManager == nullptr)
        return false;
    if (pManager->CheckSystemRessourcen(std::move(lstNeu), std::move(lstAlt), {}, {}, {}, {}))
        return true;
    _ShowDetailMessageBox(GetKavText(9230), AnsiString("Fehler"), AnsiString(), AnsiString(__FILE__),
                          IntToStr(__LINE__), AnsiString("TDeviceInstanzKav::DeviceRessourceCheckObjects"), MB_ICONWARNING);
    return false;
}

bool TDeviceInstanzKav::DeleteAllRegisterFromParent(TDataBasis* pParent)
{
    LOGFKT("TDeviceInstanzKav::DeleteAllRegisterFromParent");
    if (pParent == nullptr)
        return false;
    constexpr int ncRegister = 900;
    // The owner's registers are its children of that type with a register behind them; a record
    // without one is no register of the model and stays for the record check.
    std::vector<TDatenStruktur> lstRegister;
    TIteratorPair Paar;
    GetChildIteratorPair(pParent, Paar);
    // Matching records are copied out first, because the deletion below changes the store these
    // iterators run over.
    for (auto it = Paar.first; it != Paar.second; ++it)
        if (it->second.Typ == ncRegister && dynamic_cast<NobexUlvoEts::TRegister*>(FindHandle(it->second.Handle)))
            lstRegister.push_back(it->second);
    for (const TDatenStruktur& d : lstRegister)
    {
        // The object goes first; the copied record still supplies the key for its own deletion
        // afterwards.
        DeletePointerFromList(FindHandle(d.Handle));
        // A register owns no side records: its Next is not followed.
        DeleteDatensatz(d);
    }
    return true;
}

// PostMessage only queues the message, so the caller goes on without waiting for the window to
// handle it.
void TDeviceInstanzKav::PostRefresh(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    LOGFKT("TDeviceInstanzKav::PostRefresh");
    PostMessage(MainHandle(), nMsg, wParam, lParam);
}

void TDeviceInstanzKav::EntferneDatensatzZuerst(TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanzKav::EntferneDatensatzZuerst");
    // Record, tree node, list entry: the object leaves the list last because both earlier steps
    // still work with its pointer. Without the form the node step is skipped.
    DeleteDatenSatzAndNext(pObjekt);
    if (TFormVerw* pFormVerw = GetFormVerw())
        pFormVerw->DeleteNode(nullptr, pObjekt);
    DeletePointerFromList(pObjekt);
}

} // namespace KavConfig
