/*
 * Turns each bootloader command into a byte string of start byte, command letter and parameters,
 * and sends it through Befehl, which writes it to one fixed address and reads an answer, if there
 * is one, from another. Schreiben and Lesen do the bus access with the retries, and all commands
 * and plain data transfers end in them. Kopf logs the call before anything goes out. Results and
 * the current selection are kept in the shared TZielsystem object, and they are stored only after
 * the access has succeeded. Failure leaves as an exception, so a method that returns has done its
 * transfer.
 */
#include "TBootloaderProtokollUlvo1Eib.h"

#include "EZielsystem.h"
#include "TEts2Cdi.h"
#include "TZielsystem.h"
#include "TZielsystemLog.h"
#include "TZielsystemProfile.h"
#include "ZielsystemTexte.h"

namespace KavUlvoZielsystem {

namespace {

// Stands for "no try made", so that Fehlschlag can tell a MaxRepeat of 0 from a real library
// result.
constexpr std::int32_t nKeinErgebnis = -1;

AnsiString Name(const char* sMethode) { return AnsiString("TBootloaderProtokollUlvo1Eib::") + sMethode; }

} // namespace

TBootloaderProtokollUlvo1Eib::TBootloaderProtokollUlvo1Eib(TZielsystem* pZ) : pZielsystem(pZ)
{
    // The profile must already exist when this object is built. sSection is usable here because
    // member initializers run before the constructor body.
    wMaxRepeat = pZielsystem->pProfile->ProfileRW<std::uint16_t>(sSection, "MaxRepeat", 3);
    dwDelayAfterEibError = pZielsystem->pProfile->ProfileRW<std::uint16_t>(sSection, "DelayAfterEibError", 1000);
}

// Writes the low 24 bits, high byte first, and drops the top byte: 0x01FFB00 gives 1F FB 00.
void TBootloaderProtokollUlvo1Eib::Put3Byte(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 16);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v);
}

void TBootloaderProtokollUlvo1Eib::Put4Byte(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 24);
    // Put3Byte leaves out the top byte, which is why it is written separately: 0x12345678 gives 12
    // 34 56 78.
    Put3Byte(p + 1, v);
}

void TBootloaderProtokollUlvo1Eib::Kopf(const char* sMethode, const AnsiString& sInfo, const AnsiString& sParameter)
{
    pZielsystem->pLog->Write("*** " + Name(sMethode));
    // An empty info text leaves the meter's text as it is.
    if (sInfo.Length() > 0)
        pZielsystem->MeterText2(sInfo);
    if (sParameter.Length() > 0)
        pZielsystem->pLog->WriteEingerueckt(sParameter);
}

void TBootloaderProtokollUlvo1Eib::Fehlschlag(const char* sMethode, bool bSchreiben, std::int32_t r)
{
    AnsiString sDetail = bSchreiben ? "ETS->EibWriteUserMemBlock()\n" : "ETS->EibReadUserMemBlock()\n";
    // With "MaxRepeat" 0 nothing was tried and there is no library result.
    sDetail += r == nKeinErgebnis ? AnsiString("MaxRepeat=0: nothing tried") : TEibLibResult::Text(r);
    ZS_THROW(ZsText(2263), ZsText(2233), sDetail, "BootloaderProtokollUlvo1Eib", Name(sMethode));
}

void TBootloaderProtokollUlvo1Eib::Schreiben(const char* sMethode, const std::uint8_t* pDaten, std::uint32_t dwStart,
                                             std::uint32_t dwEnd)
{
    // dwEnd is inclusive, hence the + 1; the range must hold at least one byte. The mask of 0xFF
    // covers each byte of it.
    std::vector<std::uint8_t> maske(dwEnd - dwStart + 1, 0xFF);
    std::int32_t r = nKeinErgebnis;
    for (unsigned i = 0; i < wMaxRepeat; ++i)
    {
        // Asked before each try, so an abort during the retries takes effect before the next
        // access.
        pZielsystem->ggfBenutzerAbbruch(Name(sMethode));
        pZielsystem->pLog->EibWriteUserMemBlock(pDaten, dwStart, dwStart, dwEnd, maske.data());
        r = pZielsystem->pEts2Cdi->EibWriteUserMemBlock(pDaten, dwStart, dwStart, dwEnd, maske.data());
        pZielsystem->pLog->EibLibResult(r);
        if (r == 0)
            return;
        // The user's break ends the loop at once, with no pause and no further try.
        if (r == 1)
            throw EBenutzerAbbruch(Name(sMethode));
        // The coupler may have restarted and cleared the bootloader's selection.
        pZielsystem->AuswahlUnbekannt();
        // Runs after the last failed try too: with 3 tries and 1000 ms a dead link costs about 3
        // seconds of pauses before the exception. The result of EibStartComm is not looked at; a
        // failed restart shows in the next access.
        pZielsystem->Delay(dwDelayAfterEibError);
        pZielsystem->pEts2Cdi->EibStartComm();
    }
    Fehlschlag(sMethode, true, r);
}

void TBootloaderProtokollUlvo1Eib::Lesen(const char* sMethode, std::uint8_t* pDaten, std::uint32_t dwStart,
                                         std::uint32_t dwEnd)
{
    std::int32_t r = nKeinErgebnis;
    for (unsigned i = 0; i < wMaxRepeat; ++i)
    {
        pZielsystem->ggfBenutzerAbbruch(Name(sMethode));
        // Logged after the call, unlike a write, because the buffer holds the bytes only then.
        r = pZielsystem->pEts2Cdi->EibReadUserMemBlock(pDaten, dwStart, dwStart, dwEnd);
        pZielsystem->pLog->EibReadUserMemBlock(pDaten, dwStart, dwStart, dwEnd);
        pZielsystem->pLog->EibLibResult(r);
        if (r == 0)
            return;
        if (r == 1)
            throw EBenutzerAbbruch(Name(sMethode));
        // The coupler may have restarted and cleared the bootloader's selection.
        pZielsystem->AuswahlUnbekannt();
        pZielsystem->Delay(dwDelayAfterEibError);
        pZielsystem->pEts2Cdi->EibStartComm();
    }
    Fehlschlag(sMethode, false, r);
}

// Both ranges are inclusive: a 2-byte command goes to 0xFFB00 to 0xFFB01, a 6-byte answer comes
// from 0xFFD00 to 0xFFD05. A failed read is repeated by itself without sending the command again.
// pAntwort may be null only when nAntwort is 0.
void TBootloaderProtokollUlvo1Eib::Befehl(const char* sMethode, const std::vector<std::uint8_t>& befehl,
                                          std::size_t nAntwort, std::uint8_t* pAntwort)
{
    Schreiben(sMethode, befehl.data(), dwAddrBefehl, dwAddrBefehl + static_cast<std::uint32_t>(befehl.size()) - 1);
    if (nAntwort > 0)
        Lesen(sMethode, pAntwort, dwAddrAntwort, dwAddrAntwort + static_cast<std::uint32_t>(nAntwort) - 1);
}

void TBootloaderProtokollUlvo1Eib::SystemInfo(const AnsiString& sInfo)
{
    Kopf("SystemInfo", sInfo, "");
    std::uint8_t a[6] = {};
    Befehl("SystemInfo", {bStartByte, '@'}, 6, a);
    // Three big-endian words: 0x01 and 0x20 give 0x0120. If Befehl throws, the fields keep their
    // former values.
    pZielsystem->wBootloader = static_cast<std::uint16_t>(a[0] * 256 + a[1]);
    pZielsystem->wHardware = static_cast<std::uint16_t>(a[2] * 256 + a[3]);
    pZielsystem->wFirmware = static_cast<std::uint16_t>(a[4] * 256 + a[5]);
    AnsiString s;
    s.printf("wBootloader=0x%04X, wHardware=0x%04X, wFirmware=0x%04X", pZielsystem->wBootloader,
             pZielsystem->wHardware, pZielsystem->wFirmware);
    pZielsystem->pLog->WriteEingerueckt(s);
}

void TBootloaderProtokollUlvo1Eib::ApplicationStop(const AnsiString& sInfo)
{
    Kopf("ApplicationStop", sInfo, "");
    Befehl("ApplicationStop", {bStartByte, 'A'}, 0, nullptr);
}

void TBootloaderProtokollUlvo1Eib::ApplicationStart(const AnsiString& sInfo)
{
    Kopf("ApplicationStart", sInfo, "");
    Befehl("ApplicationStart", {bStartByte, 'B'}, 0, nullptr);
}

void TBootloaderProtokollUlvo1Eib::WatchdogRetrigger(std::uint8_t bTimeout, const AnsiString& sInfo)
{
    AnsiString s;
    s.printf("bTimeout=0x%02X, sInfo=\"%s\"", bTimeout, sInfo.c_str());
    Kopf("WatchdogRetrigger", sInfo, s);
    Befehl("WatchdogRetrigger", {bStartByte, 'C', bTimeout}, 0, nullptr);
}

void TBootloaderProtokollUlvo1Eib::ChecksummeGet(std::uint16_t* pw, std::uint32_t dwAddr, std::uint32_t dwSize,
                                                 const AnsiString& sInfo)
{
    AnsiString s;
    s.printf("dwAddr=0x%06X, Size=0x%04X, sInfo=\"%s\"", dwAddr, dwSize, sInfo.c_str());
    Kopf("ChecksummeGet", sInfo, s);
    // Bytes 2 to 4 take the address and 5 to 7 the size, so both are cut to 24 bits. *pw is
    // written only once the answer is there.
    std::vector<std::uint8_t> b = {bStartByte, 'D', 0, 0, 0, 0, 0, 0};
    Put3Byte(&b[2], dwAddr);
    Put3Byte(&b[5], dwSize);
    std::uint8_t a[2] = {};
    Befehl("ChecksummeGet", b, 2, a);
    *pw = static_cast<std::uint16_t>(a[0] * 256 + a[1]);
    s.printf("wChecksumme=0x%04X", *pw);
    pZielsystem->pLog->WriteEingerueckt(s);
}

void TBootloaderProtokollUlvo1Eib::DownloadStart(std::uint32_t dwAddr, std::uint32_t dwSize, TEnumDownloadInit eInit,
                                                 std::uint8_t bInit, const AnsiString& sInfo)
{
    AnsiString s;
    s.printf("dwAddr=0x%06X, Size=0x%04X, eInit=0x%04X, bInit=0x%02X", dwAddr, dwSize, eInit, bInit);
    Kopf("DownloadStart", sInfo, s);
    // The same layout as in ChecksummeGet, followed by the two init bytes at positions 8 and 9.
    std::vector<std::uint8_t> b = {bStartByte, 'E', 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(eInit), bInit};
    Put3Byte(&b[2], dwAddr);
    Put3Byte(&b[5], dwSize);
    Befehl("DownloadStart", b, 0, nullptr);
}

void TBootloaderProtokollUlvo1Eib::DownloadStop(const AnsiString& sInfo)
{
    Kopf("DownloadStop", sInfo, "");
    Befehl("DownloadStop", {bStartByte, 'F'}, 0, nullptr);
}

void TBootloaderProtokollUlvo1Eib::SelectDevice(std::uint16_t wDevice, const AnsiString& sInfo)
{
    AnsiString s;
    s.printf("wDevice=0x%04X", wDevice);
    Kopf("SelectDevice", sInfo, s);
    pZielsystem->MeterText2(ZsText(2218));
    Befehl("SelectDevice",
           {bStartByte, 'I', static_cast<std::uint8_t>(wDevice >> 8), static_cast<std::uint8_t>(wDevice & 0xFF)}, 0,
           nullptr);
    // Set after the command has gone through: a failed try on the way calls AuswahlUnbekannt, and
    // that has to come before the new value, not after it.
    pZielsystem->wDevice = wDevice;
}

void TBootloaderProtokollUlvo1Eib::SelectMemory(TEnumMemoryTyp eTyp, const AnsiString& sInfo)
{
    AnsiString s;
    s.printf("TEnumMemoryTyp=0x%02X (", static_cast<unsigned>(eTyp));
    s += ProtokollMemoryName(eTyp) + ")";
    Kopf("SelectMemory", sInfo, s);
    pZielsystem->MeterText2(ZsText(2219));
    Befehl("SelectMemory", {bStartByte, 'J', static_cast<std::uint8_t>(eTyp)}, 0, nullptr);
    // Recorded after the command for the same reason as the device in SelectDevice.
    pZielsystem->eMemoryTyp = eTyp;
}

void TBootloaderProtokollUlvo1Eib::Restart(const AnsiString& sInfo)
{
    Kopf("Restart", sInfo, "");
    Befehl("Restart", {bStartByte, 'M'}, 0, nullptr);
    // A restart drops the selection, so device and memory have to be selected again before work
    // that depends on them.
    pZielsystem->AuswahlUnbekannt();
}

void TBootloaderProtokollUlvo1Eib::ProjectIdRead(const AnsiString& sInfo)
{
    Kopf("ProjectIdRead", sInfo, "");
    std::uint8_t a[4] = {};
    Befehl("ProjectIdRead", {bStartByte, 'N'}, 4, a);
    // The bytes are widened before the shift; as a plain int, a first byte of 0x80 or more would
    // be shifted into the sign bit.
    pZielsystem->dwProjektId =
        (std::uint32_t(a[0]) << 24) | (std::uint32_t(a[1]) << 16) | (std::uint32_t(a[2]) << 8) | a[3];
    AnsiString s;
    s.printf("dwProjektId=0x%08X", pZielsystem->dwProjektId);
    pZielsystem->pLog->WriteEingerueckt(s);
}

void TBootloaderProtokollUlvo1Eib::ProjectIdWrite(std::uint32_t dwProjektId, const AnsiString& sInfo)
{
    AnsiString s;
    s.printf("ProjektId=0x%08X", dwProjektId);
    Kopf("ProjectIdWrite", sInfo, s);
    std::vector<std::uint8_t> b = {bStartByte, 'O', 0, 0, 0, 0};
    Put4Byte(&b[2], dwProjektId);
    // Only the panel is written; the dwProjektId field of pZielsystem changes with the next
    // ProjectIdRead.
    Befehl("ProjectIdWrite", b, 0, nullptr);
}

void TBootloaderProtokollUlvo1Eib::DataRead(std::uint8_t* pDaten, std::uint32_t dwAddr, std::uint32_t dwSize,
                                            const AnsiString& sInfo)
{
    AnsiString s;
    s.printf("dwAddr=0x%06X, Size=0x%04X, Info=\"%s\"", dwAddr, dwSize, sInfo.c_str());
    Kopf("DataRead", sInfo, s);
    while (dwSize > 0)
    {
        // 25 bytes are read as 11, 11 and 3. Each piece has its own MaxRepeat tries, and if one
        // fails for good, the pieces before it are already in pDaten. A size of 0 reads nothing.
        const std::uint32_t n = dwSize < 11 ? dwSize : 11;
        Lesen("DataRead", pDaten, dwAddr, dwAddr + n - 1);
        dwAddr += n;
        pDaten += n;
        dwSize -= n;
    }
}

void TBootloaderProtokollUlvo1Eib::DataWrite(std::uint8_t* pDaten, std::uint32_t dwAddr, std::uint32_t dwSize,
                                             const AnsiString& sInfo)
{
    AnsiString s;
    s.printf("dwAddr=0x%06X, Size=0x%04X, Info=\"%s\"", dwAddr, dwSize, sInfo.c_str());
    Kopf("DataWrite", sInfo, s);
    // With size 0 the inclusive end would fall before the start, so nothing is sent. The block
    // goes out in a single call, unlike in DataRead, and a retry therefore writes all of it again.
    if (dwSize > 0)
        Schreiben("DataWrite", pDaten, dwAddr, dwAddr + dwSize - 1);
}

} // namespace KavUlvoZielsystem
