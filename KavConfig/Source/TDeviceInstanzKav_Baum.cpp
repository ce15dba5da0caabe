// Tree editing of the panel: moving a node among its siblings and the model objects behind the
// events of the preview control.
#include "TDeviceInstanzKav.h"

#include <cstdio>
#include <iterator>
#include <map>

#include "NobexHostMessages.h"
#include "NobexLogFkt.h"
#include "TDataBasis.h"

namespace KavConfig {

namespace {

constexpr int ncTypZeile = 6335;

// The system's default signal at either end of a row.
void Signalton()
{
    std::fputc('\a', stderr);
    std::fflush(stderr);
}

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
    auto it = mapReihe.find(pObjekt->GetPosId());
    if (it == mapReihe.end())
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
    return true;
}

TDeviceInstanzKav::TDataBasis* TDeviceInstanzKav::GetEventData(unsigned int nArt, int nWert)
{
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

} // namespace KavConfig
