// The device instance's part of a download: link addresses refreshed from their ETS ids, the
// associations collected for the compiler, and the start picture of display level 0.
#include "TDeviceInstanz.h"

#include "DetailMessageBox.h"
#include "Ets2Protocol.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TEts2Cdi.h"
#include "TEtsObjekt.h"
#include "TObjektBasis.h"
#include "TUlvoObjekt.h"

#include <vector>

namespace KavConfig {

using namespace NobexBasic;
using namespace NobexUlvoEts;

namespace {
const char* const ncDatei = "TDeviceInstanz_Download.cpp";
const char* const ncGruppenFehler = "Beim Laden der Gruppenadressen ist ein Fehler aufgetreten.";
} // namespace

bool TDeviceInstanz::UpdateGroupAddressFromId()
{
    LOGFKT("TDeviceInstanz::UpdateGroupAddressFromId");
    AnsiString sFehler;
    bool bOk = true;
    std::vector<int> lstHandles;
    for (const auto& [nHandle, pObjekt] : m_mapObjekte)
        lstHandles.push_back(nHandle);
    for (int nHandle : lstHandles)
    {
        TDataBasis* p = FindHandle(nHandle);
        auto* pObjekt = dynamic_cast<TObjektBasis*>(p);
        if (pObjekt == nullptr || (p->GetTyp() != TEtsObjekt::ncTyp && p->GetTyp() != TUlvoObjekt::ncTyp))
            continue;
        if (!pObjekt->UpdateAssociatedAddress(sFehler))
            bOk = false;
        p->Write(*GetDatenSatz(p));
    }
    if (!bOk)
        _ShowDetailMessageBox(AnsiString(ncGruppenFehler), AnsiString("Pertano"), sFehler, AnsiString(ncDatei),
                              IntToStr(__LINE__), AnsiString("TDeviceInstanz::UpdateGroupAddressFromId"), MB_ICONERROR);
    return bOk;
}

bool TDeviceInstanz::UpdateObjectAssociations(std::map<std::uint32_t, std::uint16_t>& mapAdressen)
{
    LOGFKT("TDeviceInstanz::UpdateObjectAssociations");
    // Without the engineering tool there is no table to read: the compile goes on without addresses.
    if (Link() == nullptr)
        return true;
    AnsiString sFehler;
    bool bOk = true;
    for (const auto& [nHandle, pDaten] : m_mapObjekte)
    {
        if (pDaten->GetTyp() != TEtsObjekt::ncTyp)
            continue;
        auto* pObjekt = dynamic_cast<TEtsObjekt*>(pDaten.get());
        if (pObjekt == nullptr)
            continue;
        // The same table as the editing reads: the records first, then the addresses, the sending
        // address in front; an id already present keeps its first address.
        std::list<RecGroupAddress> Tabelle;
        if (!GetEtsAssociationTable(pObjekt->GetDeviceObjectId(), Tabelle, sFehler))
            bOk = false;
        for (const RecGroupAddress& Eintrag : Tabelle)
            mapAdressen.insert({static_cast<std::uint32_t>(Eintrag.lSubGroupId), Eintrag.wAdresse});
    }
    if (!bOk)
        _ShowDetailMessageBox(AnsiString(ncGruppenFehler), AnsiString("Pertano"), sFehler, AnsiString(ncDatei),
                              IntToStr(__LINE__), AnsiString("TDeviceInstanz::GetAssociationTable"), MB_ICONERROR);
    return bOk;
}

// A device without display level 0 has no start picture; the panel's instance looks its picture up.
TMemoryStream* TDeviceInstanz::GetUsedImageStream()
{
    LOGFKT("TDeviceInstanz::GetUsedImageStream");
    return nullptr;
}

} // namespace KavConfig
