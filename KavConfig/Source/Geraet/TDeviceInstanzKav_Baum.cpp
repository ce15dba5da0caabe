// Tree editing of the panel: moving a node among its siblings and the model objects behind the
// events of the preview control.
#include "TDeviceInstanzKav.h"

#include <iterator>
#include <map>

#include "MessageBox.h"
#include "NobexHostMessages.h"
#include "NobexLogFkt.h"
#include "TDataBasis.h"
#include "TFormMain.h"
#include "TOrdnerHardwareModul.h"
#include "TStringList.h"
#include "TTastsensorFunktion.h"

namespace KavConfig {

namespace {

constexpr int ncTypZeile = 6335;

// The system's default signal at either end of a row.
void Signalton() { MessageBeep(MB_OK); }

} // namespace

bool TDeviceInstanzKav::MoveNodeUpDown(TDataBasis* pObjekt, std::uint8_t bRichtung)
{
    LOGFKT("TDeviceInstanzKav::MoveNodeUpDown");
    if (pObjekt == nullptr)
        return false;
    TDataBasis* pParent = FindHandle(pObjekt->GetParentHandle());
    if (pParent == nullptr)
        return false;
    std::list<TDataBasis*> lstGeschwister;
    GetAllPointerFromDatentyp(static_cast<short>(pObjekt->GetTyp()), lstGeschwister, pParent);
    std::multimap<int, TDataBasis*> mapReihe;
    for (TDataBasis* p : lstGeschwister)
        mapReihe.emplace(p->GetPosId(), p);
    // The first entry of the object's position id (siblings may share one).
    auto it = mapReihe.lower_bound(pObjekt->GetPosId());
    if (it == mapReihe.end() || it->first != pObjekt->GetPosId())
        return false;
    if (bRichtung == 1)
    {
        ++it;
        if (it == mapReihe.end())
        {
            Signalton();
            return false;
        }
    }
    else
    {
        if (it == mapReihe.begin())
        {
            Signalton();
            return false;
        }
        --it;
    }
    TDataBasis* pNachbar = it->second;
    pObjekt->SetPosId(pNachbar);
    pNachbar->Write(*GetDatenSatz(pNachbar));
    pObjekt->Write(*GetDatenSatz(pObjekt));
    PostRefresh(NobexBasic::WM_USER_UPDATETREENAMES, static_cast<WPARAM>(-1), static_cast<LPARAM>(-1));
    PostRefresh(NobexBasic::WM_USER_TREESORT, 0, reinterpret_cast<LPARAM>(pParent));
    if (pObjekt->GetTyp() == ncTypZeile)
        PostRefresh(NobexBasic::WM_USER_RESSOURCENCHANGED, 0, reinterpret_cast<LPARAM>(pObjekt));
    // Two plugged-on push-button modules take each other's register places with their positions.
    if (pObjekt->GetTyp() == NobexModulTs::TTastsensorFunktion::ncTypExtern)
        SwapUIDRegister(pObjekt, pNachbar);
    return true;
}

TDeviceInstanzKav::TDataBasis* TDeviceInstanzKav::GetEventData(unsigned int nArt, int nWert)
{
    LOGFKT("TDeviceInstanzKav::GetEventData");
    switch (nArt)
    {
    case 1:  // key
    case 2:  // LED
        return GetPointerFromPreviewTaste(nWert);
    case 3:  // display line, by its flat index
        return GetPointerZeileFromIndex(nWert);
    default:  // picture changes and anything else have no model object
        return nullptr;
    }
}

bool TDeviceInstanzKav::DeleteInstanz(TDataBasis* pObjekt, bool bAbfrage)
{
    LOGFKT("TDeviceInstanzKav::DeleteInstanz");
    if (pObjekt == nullptr)
        return false;
    // A refused association question leaves the object, its node and its record untouched.
    if (!DeleteAllEtsObjectsFromParent(pObjekt, bAbfrage))
        return false;
    EntferneObjekt(pObjekt);
    PostRefresh(NobexBasic::WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), static_cast<LPARAM>(-1));
    PostRefresh(NobexBasic::WM_USER_UPDATETREENAMES, static_cast<WPARAM>(-1), static_cast<LPARAM>(-1));
    return true;
}

bool TDeviceInstanzKav::DeleteAllChildsFromDatentyp(TDataBasis* pParent, short nTyp, bool bAbfrage)
{
    LOGFKT("TDeviceInstanzKav::DeleteAllChildsFromDatentyp");
    if (pParent == nullptr)
        return false;
    std::list<TDataBasis*> lstKinder;
    GetAllPointerFromDatentyp(nTyp, lstKinder, pParent);
    for (TDataBasis* p : lstKinder)
        if (!DeleteInstanz(p, bAbfrage))
            return false;
    return true;
}

bool TDeviceInstanzKav::CreateHardwareModulOrdner(bool bKnoten)
{
    LOGFKT("TDeviceInstanzKav::CreateHardwareModulOrdner");
    TDataBasis* pSystem = GetDevice();
    if (pSystem == nullptr)
        return false;
    auto* pOrdner = new NobexKav::TOrdnerHardwareModul(MainHandle(), pSystem->GetSystemHandle(), pSystem->GetHandle(),
                                                       "e2i-Module", 0);
    pOrdner->SetPosId(45);
    pOrdner->Write(*GetDatenSatz(pOrdner));
    if (!UebernimmObjekt(pOrdner))
        return false;
    if (bKnoten && GetFormMain() != nullptr)
        GetFormMain()->MakeNode(pSystem, pOrdner, 1);
    return true;
}

bool TDeviceInstanzKav::GetRessourceData(NobexBasic::TDatenManager<TDatenStruktur>*)
{
    LOGFKT("TDeviceInstanzKav::GetRessourceData");
    return true;
}

// No object type of the panel can be copied or pasted.
bool TDeviceInstanzKav::GetCopyData(TDataBasis*, TStringList*)
{
    LOGFKT("TDeviceInstanzKav::GetCopyData");
    return false;
}
bool TDeviceInstanzKav::Einfuegen(TDataBasis*, TStringList*)
{
    LOGFKT("TDeviceInstanzKav::Einfuegen");
    return false;
}

} // namespace KavConfig
