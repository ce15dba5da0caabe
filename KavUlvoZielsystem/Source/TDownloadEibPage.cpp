/*
 * Prepares and sends one page of a cluster. The constructor clips the page to the image window and
 * counts its marked bytes; Erstellung turns these into a queued ADM1 procedure that ends with the
 * page's checksum word, and Uebertragung runs that procedure until it succeeds or the attempts are
 * used up. Both methods return at once for a page without marked bytes, which therefore never gets
 * a pADM1. Erstellung has to run first for the others.
 */
#include "TDownloadEibPage.h"

#include "EZielsystem.h"
#include "FaultReport.h"
#include "TADM1.h"
#include "TBootloaderProtokollUlvo1Eib.h"
#include "TDownloadEib.h"
#include "THexFileData.h"
#include "TZielsystem.h"
#include "TZielsystemLog.h"
#include "TZielsystemProfile.h"

#include <algorithm>

namespace KavUlvoZielsystem {

TDownloadEibPage::TDownloadEibPage(TZielsystem* pZ, THexFileData* pImage, std::uint32_t dwAddrStartArg,
                                   std::uint32_t dwPageSizeArg, std::uint8_t bPageNrArg)
    : pZielsystem(pZ), pData(pImage), dwAddrStart(dwAddrStartArg), dwPageSize(dwPageSizeArg), bPageNr(bPageNrArg)
{
    auto& profil = *pZielsystem->pProfile;
    dwDelayAfter0x100Block = profil.ProfileRW<std::uint32_t>("Zielsystem", "DelayAfter0x100Block", 100);
    dwDelayAfterEibError = profil.ProfileRW<std::uint32_t>("Zielsystem", "DelayAfterEibError", 2500);
    pDaten.resize(dwPageSize);
    dwStart = std::max(dwAddrStart, pData->dwAddrStart);
    dwEnd = std::min(dwAddrStart + dwPageSize - 1, pData->dwAddrEnd);
    // For a page 0x8000..0x80FF and an image starting at 0x8120, dwStart is 0x8120 and dwEnd
    // 0x80FF; the comparison yields 0 where the unsigned difference would wrap.
    dwSize = dwEnd >= dwStart ? dwEnd - dwStart + 1 : 0;
    // A page outside the image window, just or further, has nothing to write: a cluster's pages cover
    // the whole cluster, also where the window starts or ends inside it.
    dwDataToWrite = dwSize == 0 ? 0 : pData->PatchAnzahl(dwStart, dwSize);
    dwPageMaske = dwPageSize - 1;
}

TDownloadEibPage::~TDownloadEibPage()
{
    pZielsystem->pLog->Write("*** TDownloadEibPage::~TDownloadEibPage");
}

void TDownloadEibPage::Erstellung()
{
    if (dwDataToWrite == 0)
        return;
    auto& log = *pZielsystem->pLog;
    log.Write("*** TDownloadEibPage::Erstellung");
    sText.printf("theroretisch: dwAddrStart=0x%06X dwPageSize=0x%06X dwPageMaske=0x%06X", dwAddrStart, dwPageSize,
                 dwPageMaske);
    log.WriteEingerueckt(sText);
    sText.printf("aktuell: dwStart=0x%06X dwSize=0x%06X dwDataToWrite=0x%06X bPageNr=0x%02X ", dwStart, dwSize,
                 dwDataToWrite, bPageNr);
    log.WriteEingerueckt(sText);
    try
    {
        log.Dump(pData, dwStart, static_cast<std::uint16_t>(dwSize));
    }
    catch (const Exception& e)
    {
        sText.printf("Fehler in LOG_Dump(%s) = '%s'", pData->sName.c_str(), e.Message.c_str());
        log.WriteEingerueckt(sText);
        _ShowDetailMessageBox("DOWNLOAD", sText, sText, AnsiString(__FILE__), AnsiString(__LINE__),
                              "TDownloadEibPage::Erstellung", 16);
        throw E_DetailMsgBox("DOWNLOAD");
    }
    catch (...)
    {
        sText.printf("Fehler in LOG_Dump(%s)", pData->sName.c_str());
        log.WriteEingerueckt(sText);
        throw Exception(sText);
    }

    pADM1 = std::make_unique<TADM1>(4000);
    pADM1->Connect();
    pDaten.assign(dwSize, 0);
    // Collects runs of adjacent marked bytes, at most 11 to a write; a gap ends a run early. 25
    // marked bytes in a row become writes of 11, 11 and 3. Unmarked bytes are stepped over and
    // produce no write.
    for (std::uint64_t a = dwStart; a <= dwEnd;)
    {
        if (!pData->GetPatch(static_cast<std::uint32_t>(a)))
        {
            ++a;
            continue;
        }
        const auto r = static_cast<std::uint32_t>(a);
        std::uint32_t n = 0;
        AnsiString sZeile;
        while (a <= dwEnd && n < 11 && pData->GetPatch(static_cast<std::uint32_t>(a)))
        {
            const auto a32 = static_cast<std::uint32_t>(a);
            pDaten[n] = pData->GetData(a32);
            // Secret bytes are masked in this log line only; the real value is already in pDaten.
            if (pData->IsGeheim(a32))
                sZeile += " **";
            else
                sZeile.cat_printf(" %02X", pDaten[n]);
            ++n;
            ++a;
        }
        // The target is relative to the start of the cluster, not an image address. Byte 0x8210 in
        // page 2, which starts at 0x8200 with size 0x100, goes to 0x10 + 2 * 0x100 = 0x210.
        const std::uint32_t dwZiel = r - dwAddrStart + std::uint32_t(bPageNr) * dwPageSize;
        pADM1->WriteDirectUserMem(dwZiel, n, pDaten.data());
        sText.printf("ADM1_WriteDirectUserMem 0x%05lX:", static_cast<unsigned long>(dwZiel));
        log.WriteEingerueckt(sText + sZeile);
    }
    // Covers the clipped page including its unmarked bytes, not just the bytes queued above.
    const std::uint8_t bChecksumme = pData->Checksumme8Bit(dwStart, dwSize, 0xFF);
    sText.printf("Checksummen-Berechung dwStart=0x%06X dwSize=0x%06X bChecksumme=0x%02X", dwStart, dwSize, bChecksumme);
    log.WriteEingerueckt(sText);
    // Each page has its own address for the check word, the base plus its number in the cluster.
    // It is queued after the data writes, because the checksum describes the page as they leave
    // it.
    const std::uint32_t v = pZielsystem->pBootloader->dwAddrChecksumme + bPageNr;
    auto pSegment = std::make_unique<TADM1_Segment>(3, v, v + 1);
    const std::uint8_t aWort[2] = {0xAA, bChecksumme};
    pSegment->Add(v, 2, aWort, nullptr);
    pADM1->AddSegment(std::move(pSegment));
    pADM1->WriteVerifyUserMem(v, 2);
    sText.printf("ADM1_WriteVerifyUserMem 0x%05lX: %02X %02X <-- Checksumme (8-Bit)", static_cast<unsigned long>(v),
                 0xAA, bChecksumme);
    log.WriteEingerueckt(sText);
    pADM1->Ende();
}

// Repeats the whole procedure, not single writes, up to wMaxRepeat times. The delay also follows
// the last failed attempt, before the exception is thrown.
void TDownloadEibPage::Uebertragung()
{
    if (dwDataToWrite == 0)
        return;
    pZielsystem->pLog->Write("*** TDownloadEibPage::Uebertragung");
    auto Anzeige = [&] {
        pZielsystem->dwCurrentAddr = dwStart;
        if (pZielsystem->pDownloadEib)
            pZielsystem->pDownloadEib->Anzeige();
    };
    Anzeige();
    bool bOk = false;
    const std::uint16_t wMaxRepeat = pZielsystem->pBootloader ? pZielsystem->pBootloader->wMaxRepeat : 3;
    for (unsigned i = 0; i < wMaxRepeat && !bOk; ++i)
    {
        pZielsystem->ggfBenutzerAbbruch("Benutzer-Abbruch");
        bOk = pADM1->Ausfuehrung(pZielsystem);
        if (!bOk)
            pZielsystem->Delay(dwDelayAfterEibError);
    }
    if (!bOk)
        throw EPageChkSum("TDownloadEibPage::Uebertragung");
    // Counted only after success, so repeated attempts do not push the progress beyond the total.
    pZielsystem->dwBytesWritten += dwDataToWrite;
    Anzeige();
    pZielsystem->Delay(dwDelayAfter0x100Block);
}

} // namespace KavUlvoZielsystem
