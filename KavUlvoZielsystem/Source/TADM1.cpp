/*
 * Builds a procedure as a list of 16-byte records plus a chain of image segments and hands both to
 * the EIB link in one call. Each command method starts a fresh record through NextBefehl and then
 * fills it through pBefehl, so the address helpers write into the record begun last. Segments are
 * filled on their own and then hung on the chain, which is linked twice: by owning pointers and by
 * the raw pointers the link follows. Ausfuehrung needs at least one segment and turns the link's
 * result into true, false or an exception.
 */
#include "TADM1.h"

#include "EZielsystem.h"
#include "MessageBox.h"
#include "TClock.h"
#include "TEts2Cdi.h"
#include "TZielsystem.h"
#include "TZielsystemLog.h"
#include "ZielsystemTexte.h"

#include <algorithm>

namespace KavUlvoZielsystem {

namespace {

constexpr std::uint8_t aKopf[16] = {0xE0, 0xAD, 0x08, 0xA7, 0x6F, 0xC7, 0xD3, 0x11,
                                    0xB2, 0x61, 0x00, 0x10, 0x4B, 0x09, 0x1E, 0x6B};

AnsiString Fmt(const char* fmt, auto... args)
{
    AnsiString s;
    s.printf(fmt, args...);
    return s;
}

} // namespace

// n counts the commands without the header, Connect and Ende included: n = 3 makes four records,
// record 0 for the header and 1 to 3 for commands.
TADM1_Programm::TADM1_Programm(std::int32_t n) : nBefehle(n + 1), pProc(static_cast<std::size_t>(n + 1))
{
    std::copy(std::begin(aKopf), std::end(aKopf), pProc[0].abRecord.begin());
    pBefehl = pProc[0].abRecord.data();
}

void TADM1_Programm::Fehler(const char* sMethode, const AnsiString& sText)
{
    // The text stays readable in sFehler after the throw. The line in the exception is that of
    // this helper, so sMethode is what tells the failing place.
    sFehler = sText;
    ZS_THROW(ZsText(2263), sFehler, sFehler, "ADM1", AnsiString("TADM1_Programm::") + sMethode);
}

void TADM1_Programm::NextBefehl()
{
    // The index moves before the check. With n = 3 the fourth command brings nIndex to 4 and is
    // refused, and Anzahl caps its count at nBefehle for this case.
    ++nIndex;
    if (nIndex >= nBefehle)
        Fehler("NextBefehl", "Programm-Array Overrrun");
    // Bytes that a command does not set go out as zero.
    pProc[static_cast<std::size_t>(nIndex)].abRecord.fill(0);
    pBefehl = pProc[static_cast<std::size_t>(nIndex)].abRecord.data();
}

// Stores the first and the last address, both inclusive and high byte first, in bytes 1 to 4:
// 0x4000 with 16 bytes gives 40 00 40 0F. cbData must be at least 1.
void TADM1_Programm::SetAddr16(std::uint32_t dwAddress, std::uint32_t cbData)
{
    if (dwAddress > 0xFFFF)
        Fehler("SetAddr16", Fmt("dwAddress: 0x%08lX > 0x0000FFFF", static_cast<unsigned long>(dwAddress)));
    pBefehl[1] = static_cast<std::uint8_t>(dwAddress >> 8);
    pBefehl[2] = static_cast<std::uint8_t>(dwAddress);
    const std::uint32_t dwEnd = dwAddress + cbData - 1;
    if (dwEnd > 0xFFFF)
        Fehler("SetAddr16", Fmt("dwAddress: 0x%08lX > 0x0000FFFF", static_cast<unsigned long>(dwEnd)));
    pBefehl[3] = static_cast<std::uint8_t>(dwEnd >> 8);
    pBefehl[4] = static_cast<std::uint8_t>(dwEnd);
}

void TADM1_Programm::SetAddr16Direct(std::uint32_t dwAddress, std::uint32_t cbData)
{
    // The opcode and two 16-bit addresses take 5 of the 16 bytes, which leaves 11 for data in the
    // record itself.
    if (cbData > 11)
        Fehler("SetAddr16Direct", Fmt("cbData: %ld > 11", static_cast<long>(cbData)));
    SetAddr16(dwAddress, cbData);
}

void TADM1_Programm::SetAddr20(std::uint32_t dwAddress, std::uint32_t cbData)
{
    if (dwAddress > 0xFFFFF)
        Fehler("SetAddr20", Fmt("START dwAddress: 0x%08lX > 0x000FFFFF", static_cast<unsigned long>(dwAddress)));
    pBefehl[1] = static_cast<std::uint8_t>(dwAddress >> 8);
    pBefehl[2] = static_cast<std::uint8_t>(dwAddress);
    const std::uint32_t dwEnd = dwAddress + cbData - 1;
    if (dwEnd > 0xFFFFF)
        Fehler("SetAddr20", Fmt("END dwAddress: 0x%08lX > 0x000FFFFF", static_cast<unsigned long>(dwEnd)));
    pBefehl[3] = static_cast<std::uint8_t>(dwEnd >> 8);
    pBefehl[4] = static_cast<std::uint8_t>(dwEnd);
    // Byte 5 holds bits 16 to 19 of both addresses, the start in the high half. For 0x1FFF0 with
    // 0x20 bytes the end is 0x2000F, so bytes 1 to 5 are FF F0 00 0F 12.
    pBefehl[5] = static_cast<std::uint8_t>(((dwAddress >> 16) & 0x0F) * 16 + ((dwEnd >> 16) & 0x0F));
}

void TADM1_Programm::Connect()
{
    NextBefehl();
    pBefehl[0] = cConnect;
}

void TADM1_Programm::Ende()
{
    NextBefehl();
    pBefehl[0] = cEnde;
}

void TADM1_Programm::WriteVerify(std::uint32_t dwAddress, std::uint32_t cbData)
{
    NextBefehl();
    pBefehl[0] = cWriteVerify;
    SetAddr16(dwAddress, cbData);
}

void TADM1_Programm::WriteVerifyUserMem(std::uint32_t dwAddress, std::uint32_t cbData)
{
    NextBefehl();
    pBefehl[0] = cWriteVerifyUserMem;
    SetAddr20(dwAddress, cbData);
}

void TADM1_Programm::WriteDirect(std::uint32_t dwAddress, std::uint32_t cbData, const std::uint8_t* pData)
{
    // Checked before NextBefehl, so a write that is too long uses up no record.
    if (cbData > 11)
        Fehler("WriteDirect", Fmt("cbData: %ld > 11", static_cast<long>(cbData)));
    NextBefehl();
    pBefehl[0] = cWriteDirect;
    SetAddr16Direct(dwAddress, cbData);
    std::copy(pData, pData + cbData, pBefehl + 5);
}

void TADM1_Programm::WriteDirect(std::uint32_t dwAddress, std::uint8_t b) { WriteDirect(dwAddress, 1, &b); }

// Takes 16-bit addresses, unlike WriteVerifyUserMem: the data starts at byte 5, where SetAddr20
// would put the upper address bits.
void TADM1_Programm::WriteDirectUserMem(std::uint32_t dwAddress, std::uint32_t cbData, const std::uint8_t* pData)
{
    if (cbData > 11)
        Fehler("WriteDirectUserMem", Fmt("cbData: %ld > 11", static_cast<long>(cbData)));
    NextBefehl();
    pBefehl[0] = cWriteDirectUserMem;
    SetAddr16Direct(dwAddress, cbData);
    std::copy(pData, pData + cbData, pBefehl + 5);
}

TADM1_Segment::TADM1_Segment(std::uint16_t wKind, std::uint32_t dwStartAddr, std::uint32_t dwEndAddr)
{
    Segment.wKind = wKind;
    Segment.dwStart = dwStartAddr;
    Segment.dwEnd = dwEndAddr;
    if (dwStartAddr > dwEndAddr)
        Fehler("TADM1_Segment", Fmt("dwStartAddr: 0x%08lX  > dwEndAddr: 0x%08lX", static_cast<unsigned long>(dwStartAddr),
                                    static_cast<unsigned long>(dwEndAddr)));
    if (dwStartAddr > 0xFFFFF)
        Fehler("TADM1_Segment", Fmt("dwStartAddr: 0x%08lX > 0x000FFFFF", static_cast<unsigned long>(dwStartAddr)));
    if (dwEndAddr > 0xFFFFF)
        Fehler("TADM1_Segment", Fmt("dwEndAddr: 0x%08lX > 0x000FFFFF", static_cast<unsigned long>(dwEndAddr)));
    // Both ends belong to the segment: 0x100 to 0x10F is 16 bytes. The checks above keep the size
    // between 1 and 0x100000.
    dwSize = dwEndAddr - dwStartAddr + 1;
    Data.assign(dwSize, 0xFF);
    // A mask of 0 marks bytes that no Add has touched; Add sets 0xFF or the caller's patch mask.
    Mask.assign(dwSize, 0x00);
    // Raw pointers into the two vectors, so neither may be resized or reassigned from here on.
    Segment.pData = Data.data();
    Segment.pMask = Mask.data();
}

void TADM1_Segment::Fehler(const char* sMethode, const AnsiString& sText)
{
    sFehler = sText;
    ZS_THROW(ZsText(2263), sFehler, sFehler, "ADM1", AnsiString("TADM1_Segment::") + sMethode);
}

std::uint32_t TADM1_Segment::Add(std::uint32_t dwAddress, std::uint32_t cbData, const std::uint8_t* pData,
                                 const std::uint8_t* pPatch)
{
    if (cbData == 0)
        Fehler("Add", "no Data, cbData == 0");
    if (dwAddress < Segment.dwStart)
        Fehler("Add", Fmt("dwAddress: 0x%08lX > dwStartAddr: 0x%08lX", static_cast<unsigned long>(dwAddress),
                          static_cast<unsigned long>(Segment.dwStart)));
    // Computed in 64 bits, since a 32-bit sum could wrap and pass the check: 0xFFFFFFFF with 2
    // bytes would end at 0.
    const std::uint64_t nLetzte = std::uint64_t(dwAddress) + cbData - 1;
    if (nLetzte > Segment.dwEnd)
        Fehler("Add", Fmt("dwAddress: 0x%08lX > dwEndAddr: 0x%08lX", static_cast<unsigned long>(nLetzte),
                          static_cast<unsigned long>(Segment.dwEnd)));
    for (std::uint32_t i = 0; i < cbData; ++i)
    {
        // A later Add over the same addresses replaces both data and mask.
        Mask[dwAddress - Segment.dwStart + i] = pPatch ? pPatch[i] : 0xFF;
        Data[dwAddress - Segment.dwStart + i] = pData[i];
    }
    // The address after the last byte written, ready as the start of a following Add.
    return dwAddress + cbData;
}

std::uint32_t TADM1_Segment::Add(std::uint32_t dwAddress, std::uint8_t b) { return Add(dwAddress, 1, &b, nullptr); }

void TADM1_Segment::Append(std::unique_ptr<TADM1_Segment> pNeu)
{
    TADM1_Segment* p = this;
    while (p->pNext)
        p = p->pNext.get();
    // Must come before the move, which empties pNeu. The address stays valid because the move
    // hands over ownership and leaves the segment where it is.
    p->Segment.pNext = &pNeu->Segment;
    p->pNext = std::move(pNeu);
}

void TADM1::AddSegment(std::unique_ptr<TADM1_Segment> pNeu)
{
    if (!pSegment)
        pSegment = std::move(pNeu);
    else
        pSegment->Append(std::move(pNeu));
}

bool TADM1::Ausfuehrung(TZielsystem* pZielsystem)
{
    if (!pSegment)
    {
        sFehler = "no Segment defined";
        ZS_THROW(ZsText(2263), sFehler, sFehler, "ADM1", "TADM1::Ausfuehrung");
    }
    pZielsystem->ggfBenutzerAbbruch("TADM1::Ausfuehrung");
    pZielsystem->pLog->EibExecuteProcedure(pZielsystem->GetWndSupport(), pZielsystem->GetNewPhysAddr(), 0,
                                           pProc.data(), &pSegment->Segment);
    // The link takes the records up to the end record and reads none past those appended: a program
    // without Ende (or without any command) is refused there, not read beyond its end.
    const std::int32_t r = pZielsystem->pEts2Cdi->EibExecuteProcedure(
        pZielsystem->GetWndSupport(), pZielsystem->GetNewPhysAddr(), 0, pProc.data(),
        static_cast<std::size_t>(Anzahl()), &pSegment->Segment);
    pZielsystem->pLog->EibResult(r);
    // Every nonzero result goes through the wait and restart first, those that end in false as
    // well. If the restart fails, E_ADM1 leaves here and the result is not evaluated.
    if (r != 0)
        AfterEibErrorProcedure(pZielsystem);
    if (r == 0)
        return true;
    // These four results are reported as false and leave the decision to the caller; any other
    // nonzero result throws.
    if (r == 3 || r == 5 || r == 10 || r == 71)
        return false;
    sFehler = Fmt("Ets2Cdi->EibExecuteProcedure() = %d", r);
    ZS_THROW(ZsText(2263), sFehler, sFehler, "ADM1", "TADM1::Ausfuehrung");
}

void TADM1::AfterEibErrorProcedure(TZielsystem* pZielsystem)
{
    // This wait neither polls the abort flag nor processes messages.
    const std::uint64_t nStart = GetTickCount64();
    while (GetTickCount64() - nStart < dwWaitAfterError)
        ::Sleep(10);
    if (pZielsystem->pEts2Cdi->EibStartComm() == 0)
        return;
    const AnsiString sText = "ETS2-Treiber-Fehler!\n\nEts2Cdi->EibStartComm()\n";
    MessageBox(nullptr, sText, "TADM1::AfterEibErrorProcedure", MB_ICONINFORMATION | MB_SETFOREGROUND);
    // E_ADM1 does not derive from Exception, so a handler for Exception does not catch it.
    throw E_ADM1(sText);
}

} // namespace KavUlvoZielsystem
