// TDeviceInstanz: object names written into ETS2, the update flags cleared on opening, and the
// associations of the device objects read back from ETS2 into the objects' links.
#include "TDeviceInstanz.h"

#include <algorithm>
#include <vector>

#include "DetailMessageBox.h"
#include "Ets2Protocol.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TCursorHourGlass.h"
#include "TEts2Cdi.h"
#include "TEtsObjekt.h"
#include "TObjektBasis.h"
#include "TUlvoObjekt.h"

namespace KavConfig {

using namespace NobexBasic;
using namespace NobexUlvoEts;

namespace {

constexpr const char* ncDatei = "TDeviceInstanz_Assoziationen.cpp";
constexpr const char* ncGruppenFehler = "Beim Laden der Gruppenadressen ist ein Fehler aufgetreten.";

} // namespace

std::vector<std::uint8_t> TDeviceInstanz::NamensBlock(const TEtsObjekt& Objekt)
{
    LOGFKT("TDeviceInstanz::NamensBlock");
    EtsBridge::BLOCK_CO_TEXT Block;
    Block.wValue = static_cast<WORD>(Objekt.nObjektNummer);
    Block.lId = static_cast<std::int32_t>(Objekt.GetDeviceObjectId());
    Block.Texts[2] = Objekt.GetName(true);
    return Block.Encode();
}

bool TDeviceInstanz::UpdateAllEtsObjectName()
{
    LOGFKT("TDeviceInstanz::UpdateAllEtsObjectName");
    TCursorHourGlass Sanduhr;
    std::vector<TEtsObjekt*> lstObjekte;
    for (const auto& [nHandle, pDaten] : m_mapObjekte)
        if (pDaten->GetTyp() == TEtsObjekt::ncTyp)
            if (auto* p = dynamic_cast<TEtsObjekt*>(pDaten.get()))
                lstObjekte.push_back(p);
    if (lstObjekte.empty())
        return true;
    // One question for the ETS2 information: its answer does not change during the walk.
    EtsBridge::TEts2Cdi* pLink = Link();
    if (pLink == nullptr)
        return false;
    EtsBridge::tagETSINFO Info;
    pLink->GetEtsInfo(Info);
    // A refused name is reported by the answer; the later objects are still renamed.
    bool bAlle = true;
    for (TEtsObjekt* p : lstObjekte)
        bAlle = SetObjectNameInETS3(p, Info) && bAlle;
    return bAlle;
}

void TDeviceInstanz::ResetAllObjectUpdateFlag()
{
    LOGFKT("TDeviceInstanz::ResetAllObjectUpdateFlag");
    TCursorHourGlass Sanduhr;
    std::vector<TEtsObjekt*> lstObjekte;
    for (const auto& [nHandle, pDaten] : m_mapObjekte)
        if (pDaten->GetTyp() == TEtsObjekt::ncTyp)
            if (auto* p = dynamic_cast<TEtsObjekt*>(pDaten.get()))
                lstObjekte.push_back(p);
    for (TEtsObjekt* p : lstObjekte)
    {
        bool bLesen = false, bSchreiben = false, bKommunikation = false, bUebertragen = false, bAktualisieren = false,
             bStatus = false;
        p->GetFlags(bLesen, bSchreiben, bKommunikation, bUebertragen, bAktualisieren, bStatus);
        if (p->SetFlags(bKommunikation, bLesen, bSchreiben, bUebertragen, false, bStatus, true))
            p->Write(*GetDatenSatz(p));
    }
}

bool TDeviceInstanz::GetEtsAssociationTable(long lDeviceObjectId, std::list<RecGroupAddress>& Tabelle,
                                            AnsiString& sFehler)
{
    LOGFKT("TDeviceInstanz::GetEtsAssociationTable");
    EtsBridge::TEts2Cdi* pLink = Link();
    if (pLink == nullptr)
        return false;
    // The records first: the address look-ups are calls of their own and would end the walk.
    std::vector<EtsBridge::DAL_SUB_TO_OBJECT> lstRecs;
    EtsBridge::DAL_SUB_TO_OBJECT Rec;
    int nEnde = 0;
    for (int nModus = 1; (nEnde = pLink->DalGetSubgroupToObjectData(nModus, -1, -1, lDeviceObjectId, &Rec)) == 0;
         nModus = 2)
        lstRecs.push_back(Rec);
    // Only "no further record" ends the walk whole: after an error the associations that follow are
    // not known, and a compile without them would give the panel a wrong table.
    bool bErgebnis = nEnde == EtsBridge::DAL_END;
    if (!bErgebnis)
        sFehler += "DeviceObjectId " + IntToStr(lDeviceObjectId) + ": " +
                   (nEnde == EtsBridge::DAL_ERR ? AnsiString("DAL_ERR: DalGetSubgroupToObjectData")
                                                : "unknown return value " + IntToStr(nEnde)) +
                   "\n";
    for (const EtsBridge::DAL_SUB_TO_OBJECT& r : lstRecs)
    {
        long lId = 0;
        std::uint16_t wAdresse = 0;
        if (!GetSubGroupAddressInfo(r.lSubGroupId, lId, wAdresse))
        {
            bErgebnis = false;
            sFehler += "SubGroupId " + IntToStr(r.lSubGroupId) + " / DeviceObjectId " + IntToStr(lDeviceObjectId) + "\n";
            continue;
        }
        const RecGroupAddress Eintrag{static_cast<std::int32_t>(lId), wAdresse};
        if (r.nSendFlag > 0)
            Tabelle.push_front(Eintrag);
        else
            Tabelle.push_back(Eintrag);
    }
    return bErgebnis;
}

bool TDeviceInstanz::UpdateObjectAssociations()
{
    LOGFKT("TDeviceInstanz::UpdateObjectAssociations");
    std::vector<TDataBasis*> lstObjekte;
    for (const auto& [nHandle, pDaten] : m_mapObjekte)
        lstObjekte.push_back(pDaten.get());
    AnsiString sFehler;
    bool bAlleGelesen = true;
    for (TDataBasis* pDaten : lstObjekte)
    {
        if (pDaten->GetTyp() == TUlvoObjekt::ncTyp)
        {
            _ShowDetailMessageBox(AnsiString(ncGruppenFehler), AnsiString("Pertano"),
                                  "internal objects (type = ncUlvoObjekt) cannot use the automatic association update "
                                  "function!!!\nObject: " +
                                      pDaten->GetName(true) + "\nHandle: " + IntToStr(pDaten->GetHandle()),
                                  AnsiString(ncDatei), IntToStr(__LINE__),
                                  AnsiString("TDeviceInstanz::UpdateObjectAssociations"), MB_ICONERROR);
            return false;
        }
        auto* pObjekt = pDaten->GetTyp() == TEtsObjekt::ncTyp ? dynamic_cast<TEtsObjekt*>(pDaten) : nullptr;
        if (pObjekt == nullptr)
            continue;
        std::list<RecGroupAddress> Tabelle;
        if (!GetEtsAssociationTable(pObjekt->GetDeviceObjectId(), Tabelle, sFehler))
            bAlleGelesen = false;
        // The links become the associations, the sending address staying of its kind: an internal
        // group sends on; otherwise the sending association does, unless the object sends on an
        // address that names no group of the project. ETS2 holds no association of such a link
        // (id 0), so it stays - until an association of its address is there, which takes its place.
        std::vector<TObjektBasis::RecGrpAdrId> lstNeu;
        for (const RecGroupAddress& Eintrag : Tabelle)
            lstNeu.push_back({Eintrag.lSubGroupId, Eintrag.wAdresse});
        const auto Gleiche = [&lstNeu](const TObjektBasis::RecGrpAdrId& Link) {
            return std::find_if(lstNeu.begin(), lstNeu.end(),
                                [&Link](const TObjektBasis::RecGrpAdrId& l) { return l.address == Link.address; });
        };
        const std::vector<TObjektBasis::RecGrpAdrId> lstAlt = pObjekt->vecGrpAdrId;
        for (std::size_t i = 0; i < lstAlt.size(); ++i)
        {
            if (lstAlt[i].id != 0)
                continue;
            const bool bSendend = i == 0 && !pObjekt->IsSendIntern();
            if (const auto it = Gleiche(lstAlt[i]); it != lstNeu.end())
            {
                if (bSendend)
                    std::rotate(lstNeu.begin(), it, it + 1);
            }
            else if (bSendend)
                lstNeu.insert(lstNeu.begin(), lstAlt[i]);
            else
                lstNeu.push_back(lstAlt[i]);
        }
        pObjekt->ReplaceSubGroupLinks(lstNeu);
        pObjekt->Write(*GetDatenSatz(pObjekt));
    }
    if (!bAlleGelesen)
        _ShowDetailMessageBox(AnsiString(ncGruppenFehler), AnsiString("Pertano"), sFehler, AnsiString(ncDatei),
                              IntToStr(__LINE__), AnsiString("TDeviceInstanz::UpdateObjectAssociations"), MB_ICONERROR);
    return bAlleGelesen;
}

} // namespace KavConfig
