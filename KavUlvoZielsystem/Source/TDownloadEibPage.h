// TDownloadEibPage: one page of a cluster into the device - the page's marked bytes as ADM1 direct
// writes relative to the cluster start, then the verification word (0xAA and the page's 8-bit
// checksum) at 0xFFC00 + page number, executed by ETS2 with retries.
#pragma once

#include "AnsiString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace KavUlvoZielsystem {

class TZielsystem;
class THexFileData;
class TADM1;

class TDownloadEibPage
{
public:
    TDownloadEibPage(TZielsystem* pZielsystem, THexFileData* pData, std::uint32_t dwAddrStart, std::uint32_t dwPageSize,
                     std::uint8_t bPageNr);
    ~TDownloadEibPage();
    TDownloadEibPage(const TDownloadEibPage&) = delete;
    TDownloadEibPage& operator=(const TDownloadEibPage&) = delete;

    void Erstellung();
    void Uebertragung();

    TZielsystem* pZielsystem;
    THexFileData* pData;
    std::uint32_t dwAddrStart;
    std::uint32_t dwPageSize;
    std::uint8_t bPageNr;
    std::uint32_t dwDelayAfter0x100Block = 100;
    std::uint32_t dwDelayAfterEibError = 2500;
    std::vector<std::uint8_t> pDaten;
    std::uint32_t dwStart = 0;
    std::uint32_t dwEnd = 0;
    std::uint32_t dwSize = 0;
    std::uint32_t dwDataToWrite = 0;
    std::uint32_t dwPageMaske = 0;
    AnsiString sText;
    std::unique_ptr<TADM1> pADM1;
};

} // namespace KavUlvoZielsystem
