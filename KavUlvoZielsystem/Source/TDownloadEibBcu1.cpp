/*
 * Turns the BCU1 image into a single ADM1 procedure and runs it. Aufbereitung changes marks and
 * one byte in the caller's image, copies the marked bytes into a segment and queues the commands.
 * Uebertragung only executes what was queued, so it must come second.
 */
#include "TDownloadEibBcu1.h"

#include "EZielsystem.h"
#include "TADM1.h"
#include "THexFileData.h"
#include "TZielsystem.h"
#include "TZielsystemLog.h"
#include "ZielsystemTexte.h"

namespace KavUlvoZielsystem {

TDownloadEibBcu1::TDownloadEibBcu1(TZielsystem* pZ) : pZielsystem(pZ) {}

// Defined here because destroying the unique_ptr needs the complete TADM1, which the header only
// declares.
TDownloadEibBcu1::~TDownloadEibBcu1() = default;

void TDownloadEibBcu1::Aufbereitung(THexFileData* pImage)
{
    auto& log = *pZielsystem->pLog;
    log.Write("*** Aufbereitung()");
    pZielsystem->MeterText2(ZsText(2206));
    pZielsystem->ggfBenutzerAbbruch("Benutzer-Abbruch");

    for (std::uint32_t a : {0x104u, 0x101u, 0x102u, 0x103u, 0x117u, 0x118u, 0x1FFu})
        pImage->ClrPatch(a);
    // The later WriteVerify of 0x10D is given no value of its own, so the byte must be set and
    // marked before the segment is filled.
    pImage->SetData(0x10D, 0x00);
    pImage->SetPatch(0x10D);
    // 0x116 keeps the image's group-table length, which the window write carries; the early 01 goes
    // by a direct write of its own (below), not through the image.

    AnsiString s;
    s.printf("BCU: dwStart=0x%06X dwSize=0x%06X dwDataToWrite=0x%06X", pImage->dwAddrStart, pImage->Size(),
             pImage->PatchAnzahl());
    log.WriteEingerueckt(s);
    log.Dump(pImage);

    pADM1 = std::make_unique<TADM1>(100);
    auto pSegment = std::make_unique<TADM1_Segment>(2, pImage->dwAddrStart, pImage->dwAddrEnd);
    for (std::uint64_t a = pImage->dwAddrStart; a <= pImage->dwAddrEnd; ++a)
        if (pImage->GetPatch(static_cast<std::uint32_t>(a)))
            pSegment->Add(static_cast<std::uint32_t>(a), pImage->GetData(static_cast<std::uint32_t>(a)));
    pADM1->AddSegment(std::move(pSegment));
    pADM1->Connect();
    pADM1->WriteVerify(0x10D, 1);
    pADM1->WriteDirect(0x116, static_cast<std::uint8_t>(0x01));
    pADM1->WriteVerify(pImage->dwAddrStart, pImage->dwAddrEnd - pImage->dwAddrStart + 1);
    // Has to follow the window write, which carries 00 at 0x10D when the window covers that
    // address.
    pADM1->WriteDirect(0x10D, static_cast<std::uint8_t>(0xFF));
    pADM1->Ende();
}

bool TDownloadEibBcu1::Uebertragung()
{
    pZielsystem->pLog->Write("*** TDownloadEibBcu1::Uebertragung()");
    if (!pADM1)
        ZS_THROW(ZsText(2263), "internal error", "!pADM1", "DownloadEibBcu1", "TDownloadEibBcu1::Uebertragung");
    return pADM1->Ausfuehrung(pZielsystem);
}

} // namespace KavUlvoZielsystem
