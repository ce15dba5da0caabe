// TRecoKavZielsystem: the bootloader commands and the memory reads of the read-out.
#include "TRecoKavZielsystem.h"

#include "Exception.h"
#include "Messages.h"
#include "MessageBox.h"
#include "RecoFehler.h"
#include "TClock.h"
#include "TEts2Cdi.h"
#include "TUserDialog.h"

#include <algorithm>
#include <vector>

namespace NobexKavReco {

namespace {

// Every command block is written from this address on; ReadSystemInfo fetches its answer from
// dwAntwort.
constexpr std::uint32_t dwMailbox = 0xFFB00;
constexpr std::uint32_t dwAntwort = 0xFFD00;
// Memory is read in pieces of at most this many bytes (one telegram's user data).
constexpr std::uint16_t wStueck = 11;

constexpr const char* sAufrufBefehl = "Ets2Cdi->EibWriteUserMemBlock()";

} // namespace

// Common path of all bootloader commands. A return of 0 from the link counts as success; after any
// other value it waits five seconds, reopens the communication and tries again. The last failure
// waits too, so with three attempts an error is reported after at least 15 seconds.
void TRecoKavZielsystem::Befehl(const std::uint8_t* pBlock, std::uint32_t nLaenge, const char* sMethode,
                                const char* sAufruf)
{
    const std::vector<std::uint8_t> aMaske(nLaenge, 0xFF);
    for (unsigned n = 0; n < wMaxRepeat; ++n)
    {
        // The end address is inclusive: a four-byte command covers 0xFFB00 to 0xFFB03. The mask
        // needs one byte for each command byte.
        if (Ets2Cdi->EibWriteUserMemBlock(pBlock, dwMailbox, dwMailbox, dwMailbox + nLaenge - 1, aMaske.data()) == 0)
            return;
        WaitAfterCommError(5);
        Ets2Cdi->EibStartComm();
    }
    QuellortFehler(sMethode, sAufruf);
}

void TRecoKavZielsystem::SelectDevice(std::uint16_t wDevice)
{
    // The device number goes out high byte first: diRbg gives AA 49 00 01.
    const std::uint8_t ab[4] = {0xAA, 'I', static_cast<std::uint8_t>(wDevice >> 8),
                                static_cast<std::uint8_t>(wDevice & 0xFF)};
    Befehl(ab, sizeof ab, "TRecoKavZielsystem::SelectDevice", sAufrufBefehl);
}

void TRecoKavZielsystem::SelectMemory(TEnumMemoryTyp eTyp)
{
    // Only the low byte of the type is sent: mtFlash gives 03, while mtUndefined (-1) would go out
    // as FF.
    const std::uint8_t ab[3] = {0xAA, 'J', static_cast<std::uint8_t>(eTyp)};
    Befehl(ab, sizeof ab, "TRecoKavZielsystem::SelectMemory", sAufrufBefehl);
}

void TRecoKavZielsystem::WatchdogRetrigger(std::uint8_t bWert)
{
    const std::uint8_t ab[3] = {0xAA, 'C', bWert};
    Befehl(ab, sizeof ab, "TRecoKavZielsystem::WatchdogRetrigger", sAufrufBefehl);
}

void TRecoKavZielsystem::ApplicationStop()
{
    const std::uint8_t ab[2] = {0xAA, 'A'};
    m_bAnwendungGestoppt = true;   // even a failed write may have reached the panel
    Befehl(ab, sizeof ab, "TRecoKavZielsystem::ApplicationStop", sAufrufBefehl);
}

void TRecoKavZielsystem::ApplicationStart()
{
    const std::uint8_t ab[2] = {0xAA, 'B'};
    Befehl(ab, sizeof ab, "TRecoKavZielsystem::ApplicationStart", sAufrufBefehl);
    // Cleared only after the command went through; if Befehl throws, the flag stays set and the
    // clean-up still knows that a start is due.
    m_bAnwendungGestoppt = false;
}

void TRecoKavZielsystem::ReadSystemInfo(std::uint16_t& w1, std::uint16_t& w2, std::uint16_t& w3)
{
    const std::uint8_t ab[2] = {0xAA, 0x40};
    Befehl(ab, sizeof ab, "TRecoKavZielsystem::ReadSystemInfo", "pEts2Cdi->EibWriteUserMemBlock()\n");
    std::uint8_t abAntwort[6] = {};
    bool bGelesen = false;
    // Only the read of the answer is repeated; the command itself is not sent again.
    for (unsigned n = 0; n < wMaxRepeat && !bGelesen; ++n)
    {
        if (Ets2Cdi->EibReadUserMemBlock(abAntwort, dwAntwort, dwAntwort, dwAntwort + 5) == 0)
            bGelesen = true;
        else
        {
            WaitAfterCommError(5);
            Ets2Cdi->EibStartComm();
        }
    }
    if (!bGelesen)
        QuellortFehler("TRecoKavZielsystem::ReadSystemInfo", "ETS->EibReadUserMemBlock()\n");
    // First byte as the low byte; the caller swaps (the panel sends high byte first).
    w1 = static_cast<std::uint16_t>(abAntwort[0] | (abAntwort[1] << 8));
    // Bytes 12 34 become 0x3412 here and 0x1234 after SwapWord.
    w2 = static_cast<std::uint16_t>(abAntwort[2] | (abAntwort[3] << 8));
    w3 = static_cast<std::uint16_t>(abAntwort[4] | (abAntwort[5] << 8));
}

void TRecoKavZielsystem::GetMemoryData(TEnumMemoryTyp eTyp, TEnumDeviceId eDevice, std::uint32_t dwAddr,
                                       std::uint16_t wCount, std::uint8_t* pBuffer)
{
    // Stop, device and memory type are sent anew for each call, before any read. The application
    // remains stopped on return, so the caller must start it again when all areas are done.
    ApplicationStop();
    SelectDevice(eDevice);
    SelectMemory(eTyp);
    while (wCount > 0)
    {
        // 52 bytes are read as four pieces of 11 and one of 8.
        const std::uint16_t n = std::min(wCount, wStueck);
        bool bGelesen = false;
        for (unsigned k = 0; k < wMaxRepeat && !bGelesen; ++k)
        {
            // Buffer and address move on only after success, so a retry overwrites the same piece.
            if (Ets2Cdi->EibReadUserMemBlock(pBuffer, dwAddr, dwAddr, dwAddr + n - 1) == 0)
                bGelesen = true;
            else
                Ets2Cdi->EibStartComm();   // a failed piece is retried at once
        }
        if (!bGelesen)
        {
            MessageBox(nullptr, "EibReadUserMemBlock()", "TRecoKavZielsystem::GetMemoryData",
                       MB_ICONINFORMATION | MB_SETFOREGROUND);
            throw Exception("EibReadUserMemBlock()");
        }
        pBuffer += n;
        dwAddr += n;
        wCount = static_cast<std::uint16_t>(wCount - n);
    }
    // Sent once per call, after the last piece; if it fails, the call throws although the data has
    // been read.
    WatchdogRetrigger(0xFF);
}

// Waits the full time while keeping the windows alive. Messages are handled inside the loop, so
// fAbbruch may change during the wait, but it does not shorten it.
void TRecoKavZielsystem::WaitAfterCommError(std::uint32_t dwSekunden)
{
    // Widened before multiplying, so that a large number of seconds does not overflow 32 bits.
    const std::uint64_t nEnde = GetTickCount64() + std::uint64_t(dwSekunden) * 1000;
    while (GetTickCount64() < nEnde)
    {
        Sleep(10);
        ProcessMessages();
        // The open progress dialog repaints and takes its Cancel during the wait, as in the link's.
        UserDialogs().FortschrittBedienen();
    }
}

void TRecoKavZielsystem::SwapWord(std::uint16_t& w)
{
    // The shift works on an int; the cast drops the bits above 16. Swapping twice restores the
    // value.
    w = static_cast<std::uint16_t>((w >> 8) | (w << 8));
}

} // namespace NobexKavReco
