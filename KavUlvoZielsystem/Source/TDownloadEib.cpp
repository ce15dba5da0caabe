/*
 * Sends one prepared image into one memory of a device by cutting the image window into aligned
 * clusters and each cluster into pages. Download builds the whole pool first, so that the page
 * procedures and byte counts exist before the device is selected, and then sends cluster after
 * cluster. A cluster with marked bytes is opened, filled page by page, closed and compared by
 * checksum; one without marked bytes is treated as eLeereCluster says. Failed transfers leave as
 * exceptions. Clusters and pages hold the system object and the image as raw pointers, so both
 * must outlive the pool.
 */
#include "TDownloadEib.h"

#include "EZielsystem.h"
#include "TClock.h"
#include "TDownloadEibPage.h"
#include "THexFileData.h"
#include "TZielsystem.h"
#include "TZielsystemEib.h"
#include "TZielsystemLog.h"
#include "ZielsystemTexte.h"

#include <algorithm>

namespace KavUlvoZielsystem {

// Clips the cluster to the image window, because clusters start at multiples of their size and the
// window need not. With 4 pages of 0x100 at 0x8000 and an image 0x8120..0x8A10, dwStart is 0x8120,
// dwEnd 0x83FF and dwSize 0x2E0. The cluster has to overlap the window, otherwise the unsigned
// dwSize would wrap; the rounding in the pool's Erstellen provides for that.
TDownloadEibCluster::TDownloadEibCluster(TZielsystem* pZ, THexFileData* pImage, std::uint32_t dwAddrArg,
                                         std::uint32_t dwPageAnzahlArg, std::uint32_t dwPageSizeArg,
                                         TEnumDownloadInit eInitArg)
    : pZielsystem(pZ), pData(pImage), dwAddr(dwAddrArg), dwPageAnzahl(dwPageAnzahlArg), dwPageSize(dwPageSizeArg),
      eInit(eInitArg)
{
    dwStart = std::max(dwAddr, pData->dwAddrStart);
    dwEnd = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(std::uint64_t(dwAddr) + ClusterSize() - 1, pData->dwAddrEnd));
    dwSize = dwEnd - dwStart + 1;
    dwDataToWrite = pData->PatchAnzahl(dwStart, dwSize);
}

TDownloadEibCluster::~TDownloadEibCluster()
{
    pZielsystem->pLog->Write("*** TDownloadEibCluster::~TDownloadEibCluster");
    ListPage.clear();
}

void TDownloadEibCluster::FreeListPage()
{
    pZielsystem->pLog->Write("*** TDownloadEibCluster::FreeListPage");
    ListPage.clear();
}

// Creates pages over the full cluster, not only over the clipped window, so that a page's number
// follows from its offset to dwAddr. The constructor's count is replaced by the sum of the pages'
// counts. It must run before Uebertragung, which walks ListPage.
void TDownloadEibCluster::Erstellung()
{
    auto& log = *pZielsystem->pLog;
    log.Write("*** TDownloadEibCluster::Erstellung");
    FreeListPage();
    std::uint32_t n = 0;
    // The 64-bit counter ends the loop even for a cluster that reaches 0xFFFFFFFF, where a 32-bit
    // address would wrap to 0.
    for (std::uint64_t a = dwAddr; a <= std::uint64_t(dwAddr) + ClusterSize() - 1; a += dwPageSize, ++n)
    {
        sText.printf("new TDownloadEibPage: dwAddr=0x%06X dwPageSize=0x%06X bPageNr=0x%02X",
                     static_cast<std::uint32_t>(a), dwPageSize, n & 0xFF);
        log.WriteEingerueckt(sText);
        ListPage.push_back(std::make_unique<TDownloadEibPage>(pZielsystem, pData, static_cast<std::uint32_t>(a),
                                                              dwPageSize, static_cast<std::uint8_t>(n)));
    }
    dwDataToWrite = 0;
    for (auto& p : ListPage)
    {
        p->Erstellung();
        dwDataToWrite += p->dwDataToWrite;
    }
    sText.printf("dwAddrStart=0x%06X dwAddrEnd=0x%06X dwClusterSize=0x%06X dwDataToWrite=0x%06X", dwAddr,
                 dwAddr + ClusterSize() - 1, ClusterSize(), dwDataToWrite);
    log.WriteEingerueckt(sText);
}

void TDownloadEibCluster::DownloadStart()
{
    pZielsystem->pLog->Write("*** TDownloadEibCluster::DownloadStart");
    pZielsystem->DownloadStart(dwStart, dwSize, eInit, pData->bInit, "");
}

void TDownloadEibCluster::DownloadStop()
{
    pZielsystem->pLog->Write("*** TDownloadEibCluster::DownloadStop");
    if (pZielsystem->pMediumEib)
        pZielsystem->pMediumEib->EibStartComm();
    pZielsystem->DownloadStop("");
}

// Asks for the device's sum until it matches or is something other than 0xAA44. The match is
// tested first, so a host sum that happens to be 0xAA44 counts as equal. True only means that a
// final answer arrived, possibly a wrong one, so callers compare wDevice with wHost themselves.
bool TDownloadEibCluster::GeraeteSumme(std::uint16_t& wDevice, bool bLogFehler, std::uint16_t wHost)
{
    for (int k = 0;; ++k)
    {
        pZielsystem->ChecksummeGet(&wDevice, dwStart, dwSize, "");
        if (wDevice == wHost)
            return true;
        if (bLogFehler)
        {
            sText.printf("16-Bit-Checksummen: ETS=0x%04X  Device=0x%04X", wHost, wDevice);
            pZielsystem->pLog->Write("ERROR: " + sText);
        }
        if (wDevice != 0xAA44)
            return true;
        // k is 0 at the first request, so this limit is reached at k = 11, after the twelfth
        // answer.
        if (k > 10)
        {
            pZielsystem->pLog->Write("ERROR: e2i-Wiederholungs-Abbruch!");
            return false;
        }
    }
}

void TDownloadEibCluster::ChecksummenPruefung()
{
    pZielsystem->ggfBenutzerAbbruch("Benutzer-Abbruch");
    pZielsystem->MeterText2(ZsText(2210));
    const std::uint16_t h = pData->Checksumme16Bit(dwStart, dwSize, 0xFFFF);
    std::uint16_t d = 0;
    // The return value is not needed: a device that stays busy leaves 0xAA44 in d, which differs
    // from h and ends in the exception below.
    GeraeteSumme(d, true, h);
    if (d != h)
    {
        sText.printf("16-Bit-Checksummen: ETS=0x%04X  Device=0x%04X", h, d);
        ZS_THROW(ZsText(2260), ZsText(2221), sText, "DownloadEib", "TDownloadEibCluster::ChecksummenPruefung");
    }
}

void TDownloadEibCluster::Uebertragung(int eLeereCluster)
{
    if (dwDataToWrite == 0)
    {
        if (eLeereCluster == TDownloadEib::lcUeberspringen)
            return;
        if (eLeereCluster == TDownloadEib::lcPruefen)
        {
            // The panel's content is not known: a window that already holds the image stays closed.
            const std::uint16_t h = pData->Checksumme16Bit(dwStart, dwSize, 0xFFFF);
            std::uint16_t d = 0;
            // Logging is off because a difference is an expected answer here; it only means that
            // the cluster has to be opened.
            GeraeteSumme(d, false, h);
            if (d == h)
                return;
        }
        // Opened with the fill byte and no page: the unmarked bytes take the fill byte.
        pZielsystem->pLog->Write("*** TDownloadEibCluster::Uebertragung");
        // Uses edmInit in place of the cluster's eInit, since no page follows that could write
        // anything. The host's sum also covers unmarked bytes, so it matches only if the image
        // holds the fill byte there too.
        pZielsystem->DownloadStart(dwStart, dwSize, edmInit, pData->bInit, "");
        DownloadStop();
        ChecksummenPruefung();
        return;
    }
    pZielsystem->pLog->Write("*** TDownloadEibCluster::Uebertragung");
    DownloadStart();
    for (auto& p : ListPage)
        p->Uebertragung();
    DownloadStop();
    ChecksummenPruefung();
}

TDownloadEibClusterPool::TDownloadEibClusterPool(TZielsystem* pZ, THexFileData* pImage, std::uint32_t dwPageAnzahlArg,
                                                 std::uint32_t dwPageSizeArg, TEnumDownloadInit eInitArg)
    : pZielsystem(pZ), pData(pImage), dwPageAnzahl(dwPageAnzahlArg), dwPageSize(dwPageSizeArg), eInit(eInitArg)
{
}

TDownloadEibClusterPool::~TDownloadEibClusterPool()
{
    pZielsystem->pLog->Write("*** TDownloadEibClusterPool::~TDownloadEibClusterPool");
    ListCluster.clear();
}

void TDownloadEibClusterPool::FreeListCluster()
{
    pZielsystem->pLog->Write("*** TDownloadEibClusterPool::FreeListCluster");
    ListCluster.clear();
}

// Rounds the image window outwards to cluster boundaries. With c = 0x400 and data 0x8120..0x8A10,
// dwStart becomes 0x8000 and dwEnd 0x8BFF, which gives three clusters at 0x8000, 0x8400 and
// 0x8800.
void TDownloadEibClusterPool::Erstellen()
{
    auto& log = *pZielsystem->pLog;
    log.Write("*** TDownloadEibClusterPool::Erstellen");
    // Formed in 64 bits so that an oversized product is seen here instead of wrapping. Zero must
    // be refused because c is the divisor below, and the upper limit keeps the clusters' 32-bit
    // ClusterSize from overflowing.
    const std::uint64_t c = std::uint64_t(dwPageSize) * dwPageAnzahl;
    if (c == 0 || c > 0x1000000)
    {
        sText.printf("dwPageSize=0x%06X dwPageAnzahl=0x%06X", dwPageSize, dwPageAnzahl);
        ZS_THROW(ZsText(2260), "internal error", sText, "DownloadEib", "TDownloadEibClusterPool::Erstellen");
    }
    dwStart = static_cast<std::uint32_t>((pData->dwAddrStart / c) * c);
    dwEnd = static_cast<std::uint32_t>(std::min<std::uint64_t>((pData->dwAddrEnd / c) * c + c - 1, 0xFFFFFFFFu));
    sText.printf("Data: dwAddrStart=0x%06X dwAddrEnd=0x%06X ", pData->dwAddrStart, pData->dwAddrEnd);
    log.WriteEingerueckt(sText);
    sText.printf("dwClusterSize=0x%06X dwPageAnzahl=0x%06X dwPageSize=0x%06X dwStart=0x%06X dwEnd=0x%06X",
                 static_cast<std::uint32_t>(c), dwPageAnzahl, dwPageSize, dwStart, dwEnd);
    log.WriteEingerueckt(sText);
    FreeListCluster();
    for (std::uint64_t a = dwStart; a <= dwEnd; a += c)
    {
        sText.printf("new TDownloadEibCluster: dwAddr=0x%06X dwPageAnzahl=0x%06X  dwPageSize=0x%06X",
                     static_cast<std::uint32_t>(a), dwPageAnzahl, dwPageSize);
        log.WriteEingerueckt(sText);
        ListCluster.push_back(std::make_unique<TDownloadEibCluster>(pZielsystem, pData, static_cast<std::uint32_t>(a),
                                                                    dwPageAnzahl, dwPageSize, eInit));
    }
    dwDataToWrite = 0;
    for (auto& p : ListCluster)
    {
        p->Erstellung();
        dwDataToWrite += p->dwDataToWrite;
        // Checked after each cluster, so that the user can stop the building of a large image
        // before the first cluster is opened.
        pZielsystem->ggfBenutzerAbbruch("TDownloadEibClusterPool::Erstellen");
        sText.printf("%s 0x%06X..0x%06X", ZsText(2211).c_str(), p->dwAddr,
                     static_cast<std::uint32_t>(p->dwAddr + c - 1));
        pZielsystem->MeterText2(sText);
    }
}

// Sends in ascending address order; an exception from one cluster leaves the later ones unsent.
void TDownloadEibClusterPool::Uebertragung(int eLeereCluster)
{
    pZielsystem->pLog->Write("*** TDownloadEibClusterPool::Uebertragung");
    for (auto& p : ListCluster)
        p->Uebertragung(eLeereCluster);
}

TDownloadEib::~TDownloadEib()
{
    pZielsystem->pLog->Write("*** TDownloadEib::~TDownloadEib");
}

// Returns true whenever it returns at all, since a failed page or checksum arrives as an
// exception. The pool is local, so its procedures are gone afterwards and another attempt builds
// them again.
bool TDownloadEib::Download(THexFileData* pImage, std::uint32_t dwPagePerCluster, std::uint32_t dwPageSize,
                            TEnumDownloadInit eInit, std::uint16_t wDeviceNr, TEnumSegmentTyp, TEnumMemoryTyp eMemory)
{
    pZielsystem->pLog->Write("*** TDownloadEib::Download(THexFileData)");
    TDownloadEibClusterPool Pool(pZielsystem, pImage, dwPagePerCluster, dwPageSize, eInit);
    pZielsystem->ggfBenutzerAbbruch("Benutzer-Abbruch");
    pZielsystem->WatchdogRetrigger(255, "Watchdog retrigger");
    pZielsystem->ggfBenutzerAbbruch("Benutzer-Abbruch");
    Pool.Erstellen();
    pZielsystem->ggfBenutzerAbbruch("Benutzer-Abbruch");
    pZielsystem->SelectDevice(wDeviceNr, "");
    pZielsystem->ggfBenutzerAbbruch("Benutzer-Abbruch");
    pZielsystem->SelectMemory(eMemory, "");
    pZielsystem->ggfBenutzerAbbruch("Benutzer-Abbruch");
    Pool.Uebertragung(eLeereCluster);
    return true;
}

// A page calls this before and after its transfer. The page sets dwCurrentAddr and advances
// dwBytesWritten; here they are only shown and logged.
void TDownloadEib::Anzeige()
{
    pZielsystem->dwTick = GetTickCount();
    // Avoids a division by zero when nothing is to be written. 0x1000 of 0x4000 bytes gives 25.0
    // %.
    const double p = pZielsystem->dwBytesToWrite == 0
                         ? 0.0
                         : pZielsystem->dwBytesWritten * 100.0 / pZielsystem->dwBytesToWrite;
    AnsiString t;
    t.printf("%s=0x%05lX: %s=%lu/%lu  - %5.1f%%", ZsText(2200).c_str(),
             static_cast<unsigned long>(pZielsystem->dwCurrentAddr), ZsText(2212).c_str(),
             static_cast<unsigned long>(pZielsystem->dwBytesWritten),
             static_cast<unsigned long>(pZielsystem->dwBytesToWrite), p);
    pZielsystem->ggfBenutzerAbbruch("Benutzer-Abbruch");
    pZielsystem->MeterText2(t);
    pZielsystem->pLog->Write("ANZEIGE: " + t);
    AnsiString s;
    s.printf("Addr=0x%06X ToWrite=0x%06X Written=0x%06X Runtime= %.3fs Start=%lu Now=%lu", pZielsystem->dwCurrentAddr,
             pZielsystem->dwBytesToWrite, pZielsystem->dwBytesWritten,
             (pZielsystem->dwTick - pZielsystem->dwStartTick) * 0.001,
             static_cast<unsigned long>(pZielsystem->dwStartTick), static_cast<unsigned long>(pZielsystem->dwTick));
    pZielsystem->pLog->WriteEingerueckt(s);
}

} // namespace KavUlvoZielsystem
