/*
 * Holds the description of the devices as a tree: TEtsDevice owns the devices, a TDevice its
 * segments, and a TSpeicher the old and new image of one segment in one memory. Einlesen builds
 * the tree from the description; settings and old data are then passed down and filtered by
 * device, segment and memory, and DatenErfassen fills the new images. Download sends them device
 * by device, and the stream methods store the new images and read them back as old data. Another
 * Einlesen discards the tree and with it all settings, so it has to come first.
 */
#include "TEtsDevice.h"

#include "EZielsystem.h"
#include "SysUtils.h"
#include "TDownloadEib.h"
#include "TDownloadEibBcu1.h"
#include "TFilehandling.h"
#include "THexFileData.h"
#include "TZielsystem.h"
#include "TZielsystemLog.h"
#include "TZielsystemProfile.h"
#include "ZielsystemTexte.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace KavUlvoZielsystem {

namespace {

// With start position 0, rfind can match only at index 0, so this tests the beginning without
// searching the rest. A text shorter than sAnfang gives false.
bool Beginnt(const AnsiString& s, const char* sAnfang)
{
    return s.str().rfind(sAnfang, 0) == 0;
}

bool Kommentar(const AnsiString& s) { return Beginnt(s, "#"); }

// Goes into the stored data above the Data line. The leading # makes DatenErfassen pass over it,
// and the field order has to agree with the sscanf in TSpeicher::Einlesen and the printf in
// WriteToStream.
const char* const sDatenKommentar = "#Data: dwStart dwEnd dwOffset eInit bInit dwPagePerCluster dwPageSize";

} // namespace

// ---------------------------------------------------------------------------------------------------
// TSpeicher

TSpeicher::TSpeicher(TZielsystem* pZ, const AnsiString& sListeArg, std::uint16_t wDeviceNrArg,
                     TEnumSegmentTyp eSegmentArg, TEnumMemoryTyp eMemoryArg)
    : sListe(sListeArg), pZielsystem(pZ), wDeviceNr(wDeviceNrArg), eSegment(eSegmentArg), eMemory(eMemoryArg)
{
}

TSpeicher::~TSpeicher() = default;

AnsiString TSpeicher::GetDeviceName() const
{
    AnsiString s;
    s.printf("CPU%d", wDeviceNr);
    return s;
}

AnsiString TSpeicher::GetSpeicherNamen() const
{
    return GetDeviceName() + " / " + GetSegmentName() + " / " + GetMemoryName();
}

// Loads the section named by sListe and evaluates only its Data lines, which define window, fill
// byte and page layout. The other lines stay in Liste for DatenErfassen, which therefore needs
// this call first.
void TSpeicher::Einlesen()
{
    auto& log = *pZielsystem->pLog;
    log.Write("*** TSpeicher::Einlesen");
    AnsiString s;
    s.printf("sListe=\"%s\" Segment=%s Typ=%s", sListe.c_str(), GetSegmentName().c_str(), GetMemoryName().c_str());
    log.WriteEingerueckt(s);
    Liste = std::make_unique<TStringList>();
    pZielsystem->GetMarkenInhalt(pZielsystem->pDescription.get(), Liste.get(), sListe);
    for (int i = 0; i < Liste->Count(); ++i)
    {
        const AnsiString& sZeile = Liste->Get(i);
        if (!Beginnt(sZeile, "Data: "))
            continue;
        unsigned long dwStart = 0, dwEnd = 0, dwOffset = 0, dwPagePerClusterW = 0, dwPageSizeW = 0;
        int nInit = 0;
        unsigned int nFill = 0;
        // %*s swallows the word "Data:" without being counted, so a complete line gives 7. All
        // numbers but eInit are hexadecimal: "Data: 8000 8FFF 0 1 FF 4 100" means window
        // 0x8000..0x8FFF, offset 0, eInit 1, fill byte 0xFF and clusters of 4 pages of 0x100
        // bytes.
        const int nScann = std::sscanf(sZeile.c_str(), "%*s %lx %lx %lx %d %x %lx %lx", &dwStart, &dwEnd, &dwOffset,
                                       &nInit, &nFill, &dwPagePerClusterW, &dwPageSizeW);
        if (nScann == EOF)
            ZS_THROW(ZsText(2260), "sscanf-Error", "", "EtsDevice", "TSpeicher::Einlesen");
        if (nScann != 7)
            ZS_THROW(ZsText(2260), "sscanf-Error: nScann != 7", "", "EtsDevice", "TSpeicher::Einlesen");
        // Values beyond what the fields hold are refused, not cut: a cut window would be another one.
        if (dwStart > 0xFFFFFFFFul || dwEnd > 0xFFFFFFFFul || dwOffset > 0xFFFFFFFFul || nFill > 0xFF ||
            dwPagePerClusterW == 0 || dwPageSizeW == 0 || dwPagePerClusterW > 0xFFFFFFFFul ||
            dwPageSizeW > 0xFFFFFFFFul)
            ZS_THROW(ZsText(2260), "sscanf-Error", sZeile, "EtsDevice", "TSpeicher::Einlesen");
        SetMemoryTyp(wDeviceNr, eSegment, eMemory, static_cast<std::uint32_t>(dwStart),
                     static_cast<std::uint32_t>(dwEnd), static_cast<std::uint32_t>(dwOffset),
                     static_cast<std::uint8_t>(nFill), 0, static_cast<TEnumDownloadInit>(nInit),
                     static_cast<std::uint32_t>(dwPagePerClusterW), static_cast<std::uint32_t>(dwPageSizeW));
    }
}

// Takes no memory type, so it excludes this segment in each memory of the device. Nothing here
// clears bDoNotHandle again; the import, collecting, reading and writing methods then pass the
// segment over.
void TSpeicher::DoNotHandleSegment(std::uint16_t wNr, TEnumSegmentTyp eSeg)
{
    if (wNr != wDeviceNr || eSeg != eSegment)
        return;
    pZielsystem->pLog->Write("*** TSpeicher::DoNotHandleSegment");
    AnsiString s;
    s.printf("wDeviceNr=%u Segment=%s", wDeviceNr, GetSegmentName().c_str());
    pZielsystem->pLog->WriteEingerueckt(s);
    bDoNotHandle = true;
}

void TSpeicher::SetIstProjectId(std::uint16_t wNr, std::uint32_t dwId)
{
    if (wNr != wDeviceNr)
        return;
    pZielsystem->pLog->Write("*** TSpeicher::SetIstProjectId");
    AnsiString s;
    s.printf("wDeviceNr=%u Segment=%s: dwIstProjectId=0x%8X", wDeviceNr, GetSegmentName().c_str(), dwId);
    pZielsystem->pLog->WriteEingerueckt(s);
    dwIstProjectId = dwId;
}

// Sets the download layout and replaces both images by new ones for the given window. Whatever was
// collected, imported or marked as secret before is lost, so the call belongs before
// DatenErfassen, SetGeheim and the old-data methods. A call for another device, segment or memory
// changes nothing.
void TSpeicher::SetMemoryTyp(std::uint16_t wNr, TEnumSegmentTyp eSeg, TEnumMemoryTyp eMem, std::uint32_t dwStart,
                             std::uint32_t dwEnd, std::uint32_t dwOffset, std::uint8_t bInit, std::uint8_t bChecksumme,
                             TEnumDownloadInit eInitArg, std::uint32_t dwPagePerClusterArg,
                             std::uint32_t dwPageSizeArg)
{
    if (!Passt(wNr, eSeg, eMem))
        return;
    auto& log = *pZielsystem->pLog;
    log.Write("*** TSpeicher::SetMemoryTyp");
    AnsiString s;
    s.printf("sListe=\"%s\" DeviceNr=%u Segment=%s Typ=%s", sListe.c_str(), wDeviceNr, GetSegmentName().c_str(),
             GetMemoryName().c_str());
    log.WriteEingerueckt(s);
    s.printf("dwStart=0x%06X dwEnde=0x%06X dwOffset=0x%06X", dwStart, dwEnd, dwOffset);
    log.WriteEingerueckt(s);
    s.printf("bInit=0x%02X bChecksumme=0x%02X TEnumDownloadInit=%s", bInit, bChecksumme,
             DownloadInitName(eInitArg).c_str());
    log.WriteEingerueckt(s);
    s.printf("dwPagePerClaster=0x%06X dwPageSize=0x%06X", dwPagePerClusterArg, dwPageSizeArg);
    log.WriteEingerueckt(s);
    eInit = eInitArg;
    dwPagePerCluster = dwPagePerClusterArg;
    dwPageSize = dwPageSizeArg;
    OldData.reset();
    NewData.reset();
    OldData = std::make_unique<THexFileData>(dwStart, dwEnd, dwOffset, bInit, bChecksumme);
    NewData = std::make_unique<THexFileData>(dwStart, dwEnd, dwOffset, bInit, bChecksumme);
    OldData->sName = "OldData: " + sListe + ": " + GetSpeicherNamen();
    NewData->sName = "NewData: " + sListe + ": " + GetSpeicherNamen();
    // The new OldData has not been read from anywhere yet, so it must not count as known content
    // of the device.
    bOldDataAusDatei = false;
}

// Fills OldData from a stream, unless the segment is excluded or SetOldData has already been
// called for it; data given directly takes precedence. A null stream leaves everything as it was,
// while a failed read only clears bOldDataAusDatei.
void TSpeicher::ImportOldData(std::uint16_t wNr, TEnumSegmentTyp eSeg, TEnumMemoryTyp eMem, TMemoryStream* pStream)
{
    if (!Passt(wNr, eSeg, eMem) || bDoNotHandle || bOldDataSet)
        return;
    auto& log = *pZielsystem->pLog;
    log.Write("*** TSpeicher::ImportOldData");
    AnsiString s;
    s.printf("sListe=\"%s\" DeviceNr=%u Segment=%s Typ=%s", sListe.c_str(), wDeviceNr, GetSegmentName().c_str(),
             GetMemoryName().c_str());
    log.WriteEingerueckt(s);
    if (!pStream)
        return;
    pZielsystem->MeterText2(ZsText(2247) + ": " + GetSpeicherNamen());
    try
    {
        if (!OldData)
            throw Exception("!OldData");
        // Rebuilt from the files of the versions the panel reports: trusted like the last image (a
        // sent cluster in which the panel differs fails its checksum and the segment falls back).
        // An empty rebuild (no drivers) describes nothing of the panel and is not trusted.
        bOldDataAusDatei = OldData->Read(pStream, "", "", pZielsystem) && OldData->PatchAnzahl() > 0;
    }
    catch (...)
    {
        // Every failure, the user's abort too: the caller goes on, and its next abort check stops it.
        bOldDataAusDatei = false;
        log.WriteEingerueckt("ImportData->Read: Fehler!");
    }
}

// Merges given data into OldData and leaves bOldDataAusDatei alone. Several calls accumulate,
// because each one adds to the same image.
void TSpeicher::SetOldData(std::uint16_t wNr, TEnumSegmentTyp eSeg, TEnumMemoryTyp eMem,
                           const THexFileData* hfdOldData)
{
    if (!Passt(wNr, eSeg, eMem) || bDoNotHandle)
        return;
    // Set before the null check, so that a call without data also keeps a later ImportOldData away
    // from this segment.
    bOldDataSet = true;
    auto& log = *pZielsystem->pLog;
    log.Write("*** TSpeicher::SetOldData");
    AnsiString s;
    s.printf("sListe=\"%s\" DeviceNr=%u Segment=%s Typ=%s", sListe.c_str(), wDeviceNr, GetSegmentName().c_str(),
             GetMemoryName().c_str());
    log.WriteEingerueckt(s);
    if (!hfdOldData)
        return;
    try
    {
        if (!OldData)
            throw Exception("!OldData");
        OldData->Add(*hfdOldData, "", pZielsystem);
    }
    catch (...)
    {
        // As in ImportOldData: every failure is logged, the caller goes on.
        log.WriteEingerueckt("OldData->Add(hfdOldData): SetOldData-Fehler!");
    }
}

// Hands each remaining line of the section to NewData, which reads the data it refers to out of
// the description. Lines are added in the order of the list. The segment must have been through
// Einlesen with a Data line, otherwise Liste or NewData is missing and an exception follows.
void TSpeicher::DatenErfassen()
{
    if (bDoNotHandle)
        return;
    auto& log = *pZielsystem->pLog;
    log.Write("*** TSpeicher::DatenErfassen");
    AnsiString s;
    s.printf("sListe=\"%s\" Segment=%s Typ=%s", sListe.c_str(), GetSegmentName().c_str(), GetMemoryName().c_str());
    log.WriteEingerueckt(s);
    if (!Liste)
        ZS_THROW(ZsText(2260), "internal error", "!Liste", "EtsDevice", "TSpeicher::DatenErfassen");
    if (!NewData)
        ZS_THROW(ZsText(2260), "internal error", "!NewData", "EtsDevice", "TSpeicher::DatenErfassen");
    const AnsiString sMeter = ZsText(2213) + ": " + GetSpeicherNamen();
    pZielsystem->MeterText2(sMeter);
    for (int i = 0; i < Liste->Count(); ++i)
    {
        const AnsiString& sZeile = Liste->Get(i);
        if (Kommentar(sZeile) || Beginnt(sZeile, "Data: "))
            continue;
        if (eSegment > smtParameter)
            ZS_THROW(ZsText(2260), "Segment unknown!", "", "EtsDevice", "TSpeicher::DatenErfassen");
        NewData->ReadAdd(pZielsystem->pDescription.get(), sZeile, sMeter, pZielsystem);
    }
}

// Has no segment parameter: the range is marked in each segment that this device keeps in the
// given memory. Both images get the mark, since old and new content can each hold the secret
// bytes. The marks go with the images, so SetMemoryTyp removes them.
void TSpeicher::SetGeheim(std::uint16_t wNr, TEnumMemoryTyp eMem, std::uint32_t dwVon, std::uint32_t dwBis)
{
    if (wNr != wDeviceNr || eMem != eMemory)
        return;
    if (NewData)
        NewData->SetGeheim(dwVon, dwBis);
    if (OldData)
        OldData->SetGeheim(dwVon, dwBis);
}

// Reads this segment's section of the stored file into OldData. An excluded segment reports
// success, so that it does not spoil the overall result; a missing stream or a failed read reports
// false.
bool TSpeicher::ReadFromStream(TMemoryStream* pStream)
{
    if (bDoNotHandle)
        return true;
    auto& log = *pZielsystem->pLog;
    log.Write("*** TSpeicher::ReadFromStream");
    AnsiString s;
    s.printf("sListe=\"%s\" Segment=%s Typ=%s", sListe.c_str(), GetSegmentName().c_str(), GetMemoryName().c_str());
    log.WriteEingerueckt(s);
    if (!OldData)
        ZS_THROW(ZsText(2260), "internal error", "!OldData", "EtsDevice", "TSpeicher::ReadFromStream");
    if (!pStream)
        return false;
    pZielsystem->MeterText2(ZsText(2247) + ": " + GetSpeicherNamen());
    AnsiString sSektion;
    // The section name must be built exactly as in WriteToStream, or stored data is not found
    // again.
    sSektion.printf("Device%u%s%s", wDeviceNr, GetSegmentName().c_str(), GetMemoryName().c_str());
    try
    {
        OldData->Read(pStream, sSektion, "", pZielsystem);
        bOldDataAusDatei = true;
        return true;
    }
    catch (...)
    {
        // The user's abort too: the other segments are still tried, and the flag stays set for the
        // next abort check.
        log.WriteEingerueckt("OldData->Read: Fehler!");
        return false;
    }
}

// Stores NewData with a Data line in the format that Einlesen parses. An excluded segment, or one
// without NewData, writes nothing, so the stream has no section for it.
void TSpeicher::WriteToStream(TMemoryStream* pStream)
{
    if (bDoNotHandle)
        return;
    auto& log = *pZielsystem->pLog;
    log.Write("*** TSpeicher::WriteToStream");
    AnsiString s;
    s.printf("sListe=\"%s\" Segment=%s Typ=%s", sListe.c_str(), GetSegmentName().c_str(), GetMemoryName().c_str());
    log.WriteEingerueckt(s);
    if (!NewData)
        return;
    s.printf("dwAddrStart=0x%06lX dwAddrEnd=0x%06lX ", static_cast<unsigned long>(NewData->dwAddrStart),
             static_cast<unsigned long>(NewData->dwAddrEnd));
    log.WriteEingerueckt(s);
    const AnsiString sMeter = ZsText(2256) + ": " + GetSpeicherNamen();
    pZielsystem->MeterText2(sMeter);
    AnsiString sSektion;
    sSektion.printf("Device%u%s%s", wDeviceNr, GetSegmentName().c_str(), GetMemoryName().c_str());
    AnsiString sDaten;
    // The same seven fields in the same order and number bases as the sscanf in Einlesen: eInit
    // decimal, the others hexadecimal.
    sDaten.printf("Data: %lX %lX %lX %d %X %lX %lX", static_cast<unsigned long>(NewData->dwAddrStart),
                  static_cast<unsigned long>(NewData->dwAddrEnd), static_cast<unsigned long>(NewData->dwOffset),
                  static_cast<int>(eInit), NewData->bInit, static_cast<unsigned long>(dwPagePerCluster),
                  static_cast<unsigned long>(dwPageSize));
    // Write answers false on any failure (the user's abort included): nothing half-written is stored.
    // The user's abort is raised as such, not as an internal error.
    if (!NewData->Write(pStream, sSektion, AnsiString(sDatenKommentar) + "\r\n" + sDaten, sMeter, pZielsystem))
    {
        pZielsystem->ggfBenutzerAbbruch("Benutzer-Abbruch");
        ZS_THROW(ZsText(2260), "internal error", "NewData->Write", "EtsDevice", "TSpeicher::WriteToStream");
    }
    pStream->WriteBuffer("\r\n", 2);
}

// ---------------------------------------------------------------------------------------------------
// TDevice

TDevice::TDevice(TZielsystem* pZ, const AnsiString& sPrefixArg, std::uint16_t wDeviceNrArg)
    : pZielsystem(pZ), sPrefix(sPrefixArg), wDeviceNr(wDeviceNrArg)
{
}

TDevice::~TDevice() { FreeListSpeicher(); }

void TDevice::FreeListSpeicher()
{
    pZielsystem->pLog->Write("*** TDevice::FreeListSpeicher");
    ListSpeicher.clear();
}

// Walks two levels of lists: the section named by sPrefix lists the segments, and each segment's
// section lists its memories. Each memory entry becomes a TSpeicher that reads its own section. An
// unknown name ends the whole reading with an exception instead of being skipped.
void TDevice::Einlesen()
{
    auto& log = *pZielsystem->pLog;
    log.Write("*** TDevice::Einlesen");
    AnsiString s;
    s.printf("%s-%u %s", ZsText(2234).c_str(), wDeviceNr, ZsText(2245).c_str());
    pZielsystem->MeterText2(s);
    FreeListSpeicher();
    TStringList Segmente;
    pZielsystem->GetMarkenInhalt(pZielsystem->pDescription.get(), &Segmente, sPrefix);
    for (int i = 0; i < Segmente.Count(); ++i)
    {
        const AnsiString sSegment = Segmente.Get(i);
        if (Kommentar(sSegment))
            continue;
        TEnumSegmentTyp eSeg = smtUndefined;
        // The entry must equal prefix plus segment name as a whole, so the enum value is found by
        // building each possible name and comparing. Segments outside smtBcu..smtParameter are not
        // recognised.
        for (int e = smtBcu; e <= smtParameter; ++e)
            if (sPrefix + SegmentName(e) == sSegment)
                eSeg = static_cast<TEnumSegmentTyp>(e);
        if (eSeg == smtUndefined)
            ZS_THROW(ZsText(2260), "internal error", "eSegment == smtUndefined", "EtsDevice", "TDevice::Einlesen");
        TStringList Speicher;
        pZielsystem->GetMarkenInhalt(pZielsystem->pDescription.get(), &Speicher, sSegment);
        for (int j = 0; j < Speicher.Count(); ++j)
        {
            const AnsiString sSpeicher = Speicher.Get(j);
            if (Kommentar(sSpeicher))
                continue;
            TEnumMemoryTyp eMem = mtUndefined;
            // Same method one level down: the segment's full entry is now the prefix for the
            // memory name.
            for (int e = mtDefault; e <= mtFlash; ++e)
                if (sSegment + MemoryName(e) == sSpeicher)
                    eMem = static_cast<TEnumMemoryTyp>(e);
            if (eMem == mtUndefined)
                ZS_THROW(ZsText(2260), "internal error", "eMemory == mtUndefined", "EtsDevice", "TDevice::Einlesen");
            s.printf("sPrefix=\"%s\" DeviceNr=%u", sPrefix.c_str(), wDeviceNr);
            log.WriteEingerueckt(s);
            auto p = std::make_unique<TSpeicher>(pZielsystem, sSpeicher, wDeviceNr, eSeg, eMem);
            // Read before it is added, so a segment whose Data line is refused never gets into
            // ListSpeicher.
            p->Einlesen();
            ListSpeicher.push_back(std::move(p));
        }
    }
}

// Filters by device here, then lets each TSpeicher compare the segment.
void TDevice::DoNotHandleSegment(std::uint16_t wNr, TEnumSegmentTyp eSeg)
{
    if (wNr != wDeviceNr)
        return;
    pZielsystem->pLog->Write("*** TDevice::DoNotHandleSegment");
    for (auto& p : ListSpeicher)
        p->DoNotHandleSegment(wDeviceNr, eSeg);
}

void TDevice::SetIstProjectId(std::uint16_t wNr, std::uint32_t dwId)
{
    if (wNr != wDeviceNr)
        return;
    pZielsystem->pLog->Write("*** TDevice::SetIstProjectId");
    for (auto& p : ListSpeicher)
        p->SetIstProjectId(wNr, dwId);
}

void TDevice::SetMemoryTyp(std::uint16_t wNr, TEnumSegmentTyp eSeg, TEnumMemoryTyp eMem, std::uint32_t dwStart,
                           std::uint32_t dwEnd, std::uint32_t dwOffset, std::uint8_t bInit, std::uint8_t bChecksumme,
                           TEnumDownloadInit eInit, std::uint32_t dwPagePerCluster, std::uint32_t dwPageSize)
{
    if (wNr != wDeviceNr)
        return;
    pZielsystem->pLog->Write("*** TDevice::SetMemoryTyp");
    for (auto& p : ListSpeicher)
        p->SetMemoryTyp(wNr, eSeg, eMem, dwStart, dwEnd, dwOffset, bInit, bChecksumme, eInit, dwPagePerCluster,
                        dwPageSize);
}

// Only records where the project ID lies; WriteProjectId then writes it as four plain data bytes
// to that address instead of using ProjectIdWrite.
void TDevice::SetProjektIdMemoryAccess(std::uint16_t wNr, TEnumMemoryTyp eMem, std::uint32_t dwAddr, bool bSwap)
{
    if (wNr != wDeviceNr)
        return;
    pZielsystem->pLog->Write("*** TDevice::SetProjektIdMemoryAccess");
    eProjektIdMemoryTyp = eMem;
    dwProjektIdAddr = dwAddr;
    bProjektIdSwap = bSwap;
    bProjektIdMemoryAccess = true;
}

// Offers the data to each segment without a device check, because TSpeicher compares all three
// keys itself.
void TDevice::ImportOldData(std::uint16_t wNr, TEnumSegmentTyp eSeg, TEnumMemoryTyp eMem, TMemoryStream* pStream)
{
    pZielsystem->pLog->Write("*** TDevice::ImportOldData");
    for (auto& p : ListSpeicher)
        p->ImportOldData(wNr, eSeg, eMem, pStream);
}

void TDevice::SetOldData(std::uint16_t wNr, TEnumSegmentTyp eSeg, TEnumMemoryTyp eMem, const THexFileData* hfd)
{
    pZielsystem->pLog->Write("*** TDevice::SetOldData");
    for (auto& p : ListSpeicher)
        p->SetOldData(wNr, eSeg, eMem, hfd);
}

void TDevice::DatenErfassen()
{
    pZielsystem->pLog->Write("*** TDevice::DatenErfassen");
    for (auto& p : ListSpeicher)
        p->DatenErfassen();
}

void TDevice::SetGeheim(std::uint16_t wNr, TEnumMemoryTyp eMem, std::uint32_t dwVon, std::uint32_t dwBis)
{
    for (auto& p : ListSpeicher)
        p->SetGeheim(wNr, eMem, dwVon, dwBis);
}

// Writes the ID into this device by the way chosen in SetProjektIdMemoryAccess, selecting device
// and memory only where they differ from the current ones.
void TDevice::WriteProjectId(std::uint32_t dwId, const AnsiString& sInfo)
{
    pZielsystem->pLog->Write("*** TDevice::WriteProjectId");
    if (pZielsystem->wDevice != wDeviceNr)
    {
        pZielsystem->SelectDevice(wDeviceNr, "");
        // A memory selected earlier belonged to the previous device. Forgetting it makes the
        // comparison below select the memory again.
        pZielsystem->eMemoryTyp = mtUndefined;
    }
    if (bProjektIdMemoryAccess)
    {
        if (pZielsystem->eMemoryTyp != eProjektIdMemoryTyp)
            pZielsystem->SelectMemory(eProjektIdMemoryTyp, "");
        std::uint8_t a[4];
        for (int i = 0; i < 4; ++i)
            a[i] = static_cast<std::uint8_t>(bProjektIdSwap ? dwId >> (24 - 8 * i) : dwId >> (8 * i));
        pZielsystem->DataWrite(a, dwProjektIdAddr, 4, sInfo);
    }
    else
        pZielsystem->ProjectIdWrite(dwId, sInfo);
}

// Brackets the segments between two writes of the project ID. The device carries 0xFFFFFFFF while
// its content changes and gets the new ID only after the last segment. If a segment throws, the
// closing write is not reached and the interrupted download stays recognisable by the ID.
void TDevice::Download(TEnumDownloadMode eMode)
{
    pZielsystem->pLog->Write("*** TDevice::Download");
    WriteProjectId(0xFFFFFFFFu, ZsText(2249));
    // Windows an everything-download has filled: a later segment of the same memory that overlaps one
    // is not trusted from the last image.
    struct RecFenster
    {
        TEnumMemoryTyp eMemory;
        std::uint32_t dwVon, dwBis;
    };
    std::vector<RecFenster> Gefuellt;
    for (auto& p : ListSpeicher)
    {
        if (p->NewData && p->eSegment != smtBcu)
            for (const auto& f : Gefuellt)
                if (f.eMemory == p->eMemory && f.dwVon <= p->NewData->dwAddrEnd && p->NewData->dwAddrStart <= f.dwBis)
                    p->bLeereClusterPruefen = true;
        p->Download(eMode);
        // Remembered only after the segment has been sent, so a segment is never compared with its
        // own window. The mode is taken from pZielsystem at this moment, not from the parameter.
        // BCU segments are left out on both sides of the comparison.
        if (!p->bDoNotHandle && p->NewData && p->eSegment != smtBcu && pZielsystem->eDownloadMode == dlmAlles)
            Gefuellt.push_back({p->eMemory, p->NewData->dwAddrStart, p->NewData->dwAddrEnd});
    }
    WriteProjectId(pZielsystem->dwNewProjektId, ZsText(2250));
}

bool TDevice::ReadFromStream(TMemoryStream* pStream)
{
    pZielsystem->pLog->Write("*** TDevice::ReadFromStream");
    for (auto& p : ListSpeicher)
        if (!p->ReadFromStream(pStream))
            return false;
    return true;
}

// Appends the segments one after another to the same stream, in the order of ListSpeicher. An
// exception from one of them passes through to DatenWriteToFile.
void TDevice::WriteToStream(TMemoryStream* pStream)
{
    pZielsystem->pLog->Write("*** TDevice::WriteToStream");
    for (auto& p : ListSpeicher)
        p->WriteToStream(pStream);
}

// ---------------------------------------------------------------------------------------------------
// TEtsDevice

TEtsDevice::~TEtsDevice() { FreeListDevice(); }

void TEtsDevice::FreeListDevice()
{
    pZielsystem->pLog->Write("*** TEtsDevice::FreeListDevice");
    ListDevice.clear();
}

// Creates a device for each entry of the section ListeDevice. The whole entry, such as "Device1",
// serves as prefix for the names of its segments, while the number behind it is the key by which
// later calls address it. Comment lines are passed over, and any other malformed entry throws.
void TEtsDevice::Einlesen()
{
    pZielsystem->pLog->Write("*** TEtsDevice::Einlesen");
    FreeListDevice();
    TStringList Geraete;
    pZielsystem->GetMarkenInhalt(pZielsystem->pDescription.get(), &Geraete, "ListeDevice");
    for (int i = 0; i < Geraete.Count(); ++i)
    {
        const AnsiString sDevice = Geraete.Get(i);
        if (Kommentar(sDevice))
            continue;
        if (!Beginnt(sDevice, "Device"))
            ZS_THROW(ZsText(2260), "internal error", "sDevice.SubString != \"Device\"", "EtsDevice", "TEtsDevice::Einlesen");
        // The rest of the line is the device's number, whole: "Device1x" names no device 1.
        const std::string sNummer = sDevice.str().substr(6);
        std::uint16_t n = 0;
        // from_chars skips no blanks, accepts no plus sign and reports values beyond 65535 as an
        // error. "Device12" gives 12. Comparing pEnde with the end of the text catches trailing
        // characters.
        const auto [pEnde, ec] = std::from_chars(sNummer.data(), sNummer.data() + sNummer.size(), n);
        if (sNummer.empty() || ec != std::errc() || pEnde != sNummer.data() + sNummer.size())
            ZS_THROW(ZsText(2260), "internal error", "No Device-Number found!", "EtsDevice", "TEtsDevice::Einlesen");
        auto p = std::make_unique<TDevice>(pZielsystem, sDevice, n);
        p->Einlesen();
        ListDevice.push_back(std::move(p));
    }
}

// Like the other setters of this class it offers the call to each device, and those whose number
// differs ignore it. A number that no device has therefore passes without an error.
void TEtsDevice::DoNotHandleSegment(std::uint16_t wNr, TEnumSegmentTyp eSeg)
{
    pZielsystem->pLog->Write("*** TEtsDevice::DoNotHandleSegment");
    for (auto& p : ListDevice)
        p->DoNotHandleSegment(wNr, eSeg);
}

void TEtsDevice::SetIstProjectId(std::uint16_t wNr, std::uint32_t dwId)
{
    pZielsystem->pLog->Write("*** TEtsDevice::SetIstProjectId");
    for (auto& p : ListDevice)
        p->SetIstProjectId(wNr, dwId);
}

void TEtsDevice::SetMemoryTyp(std::uint16_t wNr, TEnumSegmentTyp eSeg, TEnumMemoryTyp eMem, std::uint32_t dwStart,
                              std::uint32_t dwEnd, std::uint32_t dwOffset, std::uint8_t bInit, std::uint8_t bChecksumme,
                              TEnumDownloadInit eInit, std::uint32_t dwPagePerCluster, std::uint32_t dwPageSize)
{
    pZielsystem->pLog->Write("*** TEtsDevice::SetMemoryTyp");
    for (auto& p : ListDevice)
        p->SetMemoryTyp(wNr, eSeg, eMem, dwStart, dwEnd, dwOffset, bInit, bChecksumme, eInit, dwPagePerCluster,
                        dwPageSize);
}

void TEtsDevice::SetProjektIdMemoryAccess(std::uint16_t wNr, TEnumMemoryTyp eMem, std::uint32_t dwAddr, bool bSwap)
{
    pZielsystem->pLog->Write("*** TEtsDevice::SetProjektIdMemoryAccess");
    for (auto& p : ListDevice)
        p->SetProjektIdMemoryAccess(wNr, eMem, dwAddr, bSwap);
}

void TEtsDevice::ImportOldData(std::uint16_t wNr, TEnumSegmentTyp eSeg, TEnumMemoryTyp eMem, TMemoryStream* pStream)
{
    pZielsystem->pLog->Write("*** TEtsDevice::ImportOldData");
    for (auto& p : ListDevice)
        p->ImportOldData(wNr, eSeg, eMem, pStream);
}

// The caller keeps hfd; each matching segment adds its content to its own OldData.
void TEtsDevice::SetOldData(std::uint16_t wNr, TEnumSegmentTyp eSeg, TEnumMemoryTyp eMem, const THexFileData* hfd)
{
    pZielsystem->pLog->Write("*** TEtsDevice::SetOldData");
    for (auto& p : ListDevice)
        p->SetOldData(wNr, eSeg, eMem, hfd);
}

// Needs the images created by Einlesen or SetMemoryTyp. An exception from one segment ends the
// collecting for the devices after it as well.
void TEtsDevice::DatenErfassen()
{
    pZielsystem->pLog->Write("*** TEtsDevice::DatenErfassen");
    for (auto& p : ListDevice)
        p->DatenErfassen();
}

void TEtsDevice::SetGeheim(std::uint16_t wNr, TEnumMemoryTyp eMem, std::uint32_t dwVon, std::uint32_t dwBis)
{
    for (auto& p : ListDevice)
        p->SetGeheim(wNr, eMem, dwVon, dwBis);
}

// Handles the devices strictly one after another. A device is finished, its new project ID
// included, before the next one starts, and an exception leaves the following ones untouched.
void TEtsDevice::Download(TEnumDownloadMode eMode)
{
    pZielsystem->pLog->Write("*** TEtsDevice::Download");
    for (auto& p : ListDevice)
    {
        const AnsiString sKey = "Device" + AnsiString(static_cast<int>(p->wDeviceNr));
        // The default is false, so a device is left out only if the profile says so. Skipping
        // covers the whole device: its project ID is not written either.
        if (pZielsystem->pProfile->ProfileRW("Debug No Download for", sKey, false))
        {
            pZielsystem->pLog->WriteEingerueckt("DEBUG NODOWNLOAD: " + sKey);
            continue;
        }
        p->Download(eMode);
    }
}

// Fills the old images from the stored file and reports whether this worked for all devices.
// Errors become false instead of an exception, so the caller can go on without old data. Excluded
// segments do not count against the result.
bool TEtsDevice::DatenReadFromFile(const AnsiString&)
{
    pZielsystem->pLog->Write("*** TEtsDevice::DatenReadFromFile");
    try
    {
        TMemoryStream Stream;
        if (!pZielsystem->pFilehandling->ReadOldDataFromFile(&Stream))
            return false;
        bool bAlle = true;
        // No early exit: a device whose data cannot be read does not keep the next ones from being
        // read.
        for (auto& p : ListDevice)
            if (!p->ReadFromStream(&Stream))
                bAlle = false;
        return bAlle;
    }
    catch (...)
    {
        return false;
    }
}

// Collects the new images in memory and writes the file only when all segments are in the stream.
// An exception while collecting therefore leaves the stored file untouched.
void TEtsDevice::DatenWriteToFile(const AnsiString&)
{
    pZielsystem->pLog->Write("*** TEtsDevice::DatenWriteToFile");
    TMemoryStream Stream;
    for (auto& p : ListDevice)
        p->WriteToStream(&Stream);
    // The new file first: a failed write leaves the old one in place.
    pZielsystem->pFilehandling->WriteNewDataToFile(&Stream);
    // The old file is removed only when the project ID has changed; with an unchanged ID there is
    // nothing further to delete.
    if (pZielsystem->dwProjektId != pZielsystem->dwNewProjektId)
        pZielsystem->pFilehandling->DeleteOldDataFile();
}

} // namespace KavUlvoZielsystem
