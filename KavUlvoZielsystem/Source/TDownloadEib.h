// TDownloadEib, TDownloadEibClusterPool, TDownloadEibCluster: one prepared image into one memory of
// one device over the bootloader - the window cut into clusters of whole pages; per cluster with
// bytes to write: 'E' (open the window), the pages, 'F' (close), then the device's 16-bit sum of the
// cluster window against the host's ('D', 0xAA44 = not ready yet, asked at most 12 times).
//
// Clusters without marked bytes are skipped, unless eLeereCluster says otherwise: lcOeffnen opens
// each of them (a later attempt after a broken one, so that no half-written window stays), lcPruefen
// asks the device's sum first and opens (edmInit, no page) only those that differ.
#pragma once

#include "AnsiString.h"
#include "ZielsystemTypen.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace KavUlvoZielsystem {

class TZielsystem;
class THexFileData;
class TDownloadEibPage;

class TDownloadEibCluster
{
public:
    TDownloadEibCluster(TZielsystem* pZielsystem, THexFileData* pData, std::uint32_t dwAddr,
                        std::uint32_t dwPageAnzahl, std::uint32_t dwPageSize, TEnumDownloadInit eInit);
    ~TDownloadEibCluster();
    TDownloadEibCluster(const TDownloadEibCluster&) = delete;
    TDownloadEibCluster& operator=(const TDownloadEibCluster&) = delete;

    void Erstellung();
    void DownloadStart();
    void DownloadStop();
    void ChecksummenPruefung();
    void Uebertragung(int eLeereCluster);
    void FreeListPage();

    TZielsystem* pZielsystem;
    THexFileData* pData;
    std::uint32_t dwAddr;
    std::uint32_t dwPageAnzahl;
    std::uint32_t dwPageSize;
    TEnumDownloadInit eInit;
    std::uint32_t dwStart = 0;
    std::uint32_t dwEnd = 0;
    std::uint32_t dwSize = 0;
    std::uint32_t dwDataToWrite = 0;
    AnsiString sText;
    std::vector<std::unique_ptr<TDownloadEibPage>> ListPage;

private:
    std::uint32_t ClusterSize() const { return dwPageAnzahl * dwPageSize; }
    // The device's sum of the window, repeated while it answers 0xAA44; false when it stays busy.
    bool GeraeteSumme(std::uint16_t& wDevice, bool bLogFehler, std::uint16_t wHost);
};

class TDownloadEibClusterPool
{
public:
    TDownloadEibClusterPool(TZielsystem* pZielsystem, THexFileData* pData, std::uint32_t dwPageAnzahl,
                            std::uint32_t dwPageSize, TEnumDownloadInit eInit);
    ~TDownloadEibClusterPool();
    TDownloadEibClusterPool(const TDownloadEibClusterPool&) = delete;
    TDownloadEibClusterPool& operator=(const TDownloadEibClusterPool&) = delete;

    void Erstellen();
    void Uebertragung(int eLeereCluster);
    void FreeListCluster();

    AnsiString sText;
    std::vector<std::unique_ptr<TDownloadEibCluster>> ListCluster;
    TZielsystem* pZielsystem;
    THexFileData* pData;
    std::uint32_t dwPageAnzahl;
    std::uint32_t dwPageSize;
    TEnumDownloadInit eInit;
    std::uint32_t dwStart = 0;
    std::uint32_t dwEnd = 0;
    std::uint32_t dwDataToWrite = 0;
};

class TDownloadEib
{
public:
    enum TEnumLeereCluster
    {
        lcUeberspringen = 0,
        lcOeffnen = 1,
        lcPruefen = 2,
    };

    explicit TDownloadEib(TZielsystem* pZielsystem) : pZielsystem(pZielsystem) {}
    ~TDownloadEib();
    TDownloadEib(const TDownloadEib&) = delete;
    TDownloadEib& operator=(const TDownloadEib&) = delete;

    bool Download(THexFileData* pImage, std::uint32_t dwPagePerCluster, std::uint32_t dwPageSize,
                  TEnumDownloadInit eInit, std::uint16_t wDeviceNr, TEnumSegmentTyp eSegment, TEnumMemoryTyp eMemory);
    void Anzeige();

    TZielsystem* pZielsystem;
    TEnumLeereCluster eLeereCluster = lcUeberspringen;
};

} // namespace KavUlvoZielsystem
