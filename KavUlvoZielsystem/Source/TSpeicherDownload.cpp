// The transfer of one segment (TSpeicher): the coupler image as a whole, every other segment by
// clusters with the fall-back fast -> normal -> everything.
#include "TEtsDevice.h"

#include "EZielsystem.h"
#include "TClock.h"
#include "TDownloadEib.h"
#include "TDownloadEibBcu1.h"
#include "THexFileData.h"
#include "TZielsystem.h"
#include "TZielsystemLog.h"
#include "ZielsystemTexte.h"

#include <memory>

namespace KavUlvoZielsystem {

void TSpeicher::Download(TEnumDownloadMode eMode)
{
    if (bDoNotHandle)
        return;
    auto& log = *pZielsystem->pLog;
    log.Write("*** TSpeicher::Download");
    AnsiString s;
    s.printf("sListe=\"%s\" Speicher=%s StartMode=%s", sListe.c_str(), GetSpeicherNamen().c_str(),
             GetDownloadModeName(eMode).c_str());
    log.WriteEingerueckt(s);
    if (eMode == dlmFast && dwIstProjectId != 0 && dwIstProjectId != pZielsystem->dwProjektId)
    {
        eMode = dlmNormal;
        log.WriteEingerueckt("Fast->Normal: ProjektId.dwIst != dwIstProjectId");
    }
    if (eSegment == smtBcu)
    {
        if (!DataForBcu())
            ZS_THROW(ZsText(2260), ZsText(2237), "", "EtsDevice", "TSpeicher::DataForBcu");
        return;
    }
    if (eSegment > smtParameter)
        ZS_THROW(ZsText(2260), "Segment unknown!", "", "EtsDevice", "TSpeicher::Download");
    DownloadUser(eMode);
}

bool TSpeicher::DataForBcu()
{
    pZielsystem->pLog->Write("*** TSpeicher::DataForBcu");
    pZielsystem->MeterText2(ZsText(2202));
    pZielsystem->ggfBenutzerAbbruch("Benutzer-Abbruch");
    if (!NewData)
        ZS_THROW(ZsText(2260), "internal error", "!NewData", "EtsDevice", "TSpeicher::DataForBcu");
    pZielsystem->pDownloadEibBcu1->Aufbereitung(NewData.get());
    pZielsystem->MeterText2(ZsText(2257));
    pZielsystem->ggfBenutzerAbbruch("Benutzer-Abbruch");
    return pZielsystem->pDownloadEibBcu1->Uebertragung();
}

bool TSpeicher::DownloadBcu()
{
    pZielsystem->pLog->Write("*** TSpeicher::DownloadBcu");
    return DataForBcu();
}

void TSpeicher::DownloadUser(TEnumDownloadMode eMode)
{
    auto& log = *pZielsystem->pLog;
    log.Write("*** TSpeicher::DownloadUser");
    AnsiString s;
    s.printf("sListe=\"%s\" Speicher=%s Mode=%s", sListe.c_str(), GetSpeicherNamen().c_str(),
             GetDownloadModeName(eMode).c_str());
    log.WriteEingerueckt(s);
    if (!NewData)
        ZS_THROW(ZsText(2260), "internal error", "!NewData", "EtsDevice", "TSpeicher::DownloadUser");
    if (!OldData)
        ZS_THROW(ZsText(2260), "internal error", "!OldData", "EtsDevice", "TSpeicher::DownloadUser");
    if (eMode == dlmNoDownload)
    {
        log.WriteEingerueckt("DownloadMode: NO");
        return;
    }
    if (eMode == dlmFast && OldData->PatchAnzahl() == 0)
    {
        eMode = dlmNormal;
        log.WriteEingerueckt("OldData->PatchAnzahl() == 0: wechsel DownloadMode: NORMAL");
    }
    // What the panel holds outside the marked bytes is not known when it reports the invalidated id
    // (a broken download), when the old image is neither this panel's last image nor rebuilt from the
    // files of the versions the panel reports, when the device holds
    // another id than the one the old image belongs to (a download that broke after this device took
    // its new id), or when an earlier segment filled this window: then start in normal mode and check
    // every unmarked cluster.
    const std::uint32_t dwIst = dwIstProjectId != 0 ? dwIstProjectId : pZielsystem->dwProjektId;
    const bool bPruefen = bLeereClusterPruefen || dwIst == 0xFFFFFFFFu || !bOldDataAusDatei ||
                          dwIst != pZielsystem->dwProjektId;
    if (bPruefen && eMode == dlmFast)
    {
        eMode = dlmNormal;
        log.WriteEingerueckt("Fast->Normal: Inhalt des Geraets unbekannt");
    }
    int eLeer = bPruefen ? TDownloadEib::lcPruefen : TDownloadEib::lcUeberspringen;

    pZielsystem->eDownloadMode = eMode;
    log.WriteEingerueckt("aktueller DownloadMode: " + GetDownloadModeName(eMode));
    for (;;)
    {
        pZielsystem->ggfBenutzerAbbruch("Benutzer-Abbruch");
        AnsiString sModus;
        switch (pZielsystem->eDownloadMode)
        {
        case dlmAlles: sModus = ZsText(2201); eInit = edmInit; break;
        case dlmFast: sModus = ZsText(2232); eInit = edmCopy; break;
        case dlmNormal: sModus = ZsText(2246); eInit = edmInit; break;
        default: ZS_THROW(ZsText(2260), "unbekannter DownloadMode", "", "EtsDevice", "TSpeicher::DownloadUser");
        }
        const AnsiString sMeter = ZsText(2220) + " " + sModus + ": " + GetSpeicherNamen();
        pZielsystem->MeterText1(sMeter);
        log.WriteEingerueckt(sMeter);

        std::unique_ptr<THexFileData> pWork;
        try
        {
            pWork.reset(NewData->Dup());
            switch (pZielsystem->eDownloadMode)
            {
            case dlmAlles: pWork->SetPatchAllData(); break;
            case dlmNormal: pWork->ClrPatchForData(NewData->bInit); break;
            default:
                if (!pWork->PatchAbgleich(OldData.get()))
                    throw Exception("PatchAbgleich");
                break;
            }
        }
        catch (...)
        {
            throw EErrorAbbruch("TSpeicher::DownloadUser");
        }
        pZielsystem->dwStartTick = GetTickCount();
        pZielsystem->dwBytesToWrite = pWork->PatchAnzahl();
        pZielsystem->dwBytesWritten = 0;
        try
        {
            pZielsystem->DownloadBlock(pWork.get(), dwPagePerCluster, dwPageSize, eInit, wDeviceNr, eSegment, eMemory,
                                       eLeer);
            return;
        }
        catch (const EBenutzerAbbruch&)
        {
            throw;
        }
        catch (const EErrorAbbruch&)
        {
            throw;
        }
        catch (...)
        {
        }
        switch (pZielsystem->eDownloadMode)
        {
        case dlmFast:
            log.Write("-->-->-->-->--> dlmFast => dlmNormal <--<--<--<--<--");
            pZielsystem->eDownloadMode = dlmNormal;
            break;
        case dlmNormal:
            log.Write("-->-->-->-->--> dlmNormal => dlmAlles <--<--<--<--<--");
            pZielsystem->eDownloadMode = dlmAlles;
            break;
        case dlmAlles: ZS_THROW(ZsText(2260), ZsText(2237), "", "EtsDevice", "TSpeicher::DownloadUser");
        default: ZS_THROW(ZsText(2260), "unbekannter DownloadMode", "", "EtsDevice", "TSpeicher::DownloadUser");
        }
        pZielsystem->wDevice = 0xFFFF;
        pZielsystem->eMemoryTyp = mtUndefined;
        // The broken attempt may have left a window half-written where the new image is empty: the
        // next attempt opens every cluster of the segment.
        eLeer = TDownloadEib::lcOeffnen;
    }
}

} // namespace KavUlvoZielsystem
