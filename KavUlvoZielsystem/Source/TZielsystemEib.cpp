/*
 * Runs the facade's operations on the EIB and holds the RS232 counterparts, which refuse
 * programming and reading. Connect sets the address, starts communication through the ETS link,
 * checks the panel and adjusts its settings if the profile asks for it. The bootloader commands
 * first make sure that the BCU layer is connected, then go to the facade's pBootloader. Two flags
 * track the state: bBcuConnected for the layer alone, bConnected for a Connect that ran to its
 * end.
 */
#include "TZielsystemEib.h"

#include "EZielsystem.h"
#include "MessageBox.h"
#include "TBootloaderProtokollUlvo1Eib.h"
#include "TEts2Cdi.h"
#include "TZielsystem.h"
#include "TZielsystemLog.h"
#include "TZielsystemProfile.h"
#include "ZielsystemTexte.h"

namespace KavUlvoZielsystem {

TZielsystemEib::TZielsystemEib(TZielsystem* pZ, bool bApplication8263Arg)
    : TZielsystemEibBasis(pZ), bApplication8263(bApplication8263Arg)
{
    // Read once, when the medium object is created; the sync rate and configuration values are
    // read again on each Connect. The facade's constructor has already made pProfile by then.
    BCU.Soll.wMaskversion = pZielsystem->pProfile->ProfileRW<std::uint16_t>(sSectionEIB, "BCU.Soll.wMaskversion", 18);
}

void TZielsystemEib::Connect()
{
    auto& log = *pZielsystem->pLog;
    log.Write("*** TZielsystemEib::Connect");
    // Done before anything can fail: a selection remembered from an earlier connection would let
    // ggfSelectDeviceMemory skip a selection that the panel needs.
    pZielsystem->AuswahlUnbekannt();
    if (!bBcuConnected)
        BcuConnect();
    // The wanted values have to be in place before the manufacturer check and the comparisons
    // below.
    BCU.Soll.bHersteller = pZielsystem->MakeHerstellerCodeFromFileName();
    auto& prof = *pZielsystem->pProfile;
    BCU.Soll.bSyncRate = prof.ProfileRW<std::uint8_t>(sSectionEIB, "BCU.Soll.bSyncRate", 0);
    BCU.Soll.bConfigDes = prof.ProfileRW<std::uint8_t>(sSectionEIB, "BCU.Soll.bConfigDes", 0);
    BCU.Maske.bSyncRate = prof.ProfileRW<std::uint8_t>(sSectionEIB, "BCU.Maske.bSyncRate", 0);
    BCU.Maske.bConfigDes = prof.ProfileRW<std::uint8_t>(sSectionEIB, "BCU.Maske.bConfigDes", 0);

    // The link is called directly here: its result 1 is an ordinary failure.
    std::int32_t r = pZielsystem->pEts2Cdi->EibSetAddress(1, pZielsystem->wNewPhysAddr);
    if (r != 0)
    {
        AnsiString s;
        s.printf("Ets22Cdi->EibSetAddress() = %d", r);
        ZS_THROW(ZsText(2263), s, s, "ZielsystemEib", "TZielsystemEib::Connect");
    }
    r = pZielsystem->pEts2Cdi->EibStartComm();
    if (r != 0)
    {
        AnsiString s;
        s.printf("Ets22Cdi->EibStartComm() = %d", r);
        ZS_THROW(ZsText(2263), s, s, "ZielsystemEib", "TZielsystemEib::Connect");
    }
    // Checked on every connect: the panel may have restarted or been exchanged since the last one.
    CheckBcuMaskenVersion();
    CheckBcuHersteller();
    // A mask bit of 1 marks a bit that must match; with both masks 0 nothing is read or written.
    // With mask 0x0F and wanted value 0x05, a panel value of 0xA5 is left alone, while 0xA4 leads
    // to a write.
    if (BCU.Maske.bSyncRate != 0 || BCU.Maske.bConfigDes != 0)
    {
        bool bGeaendert = false;
        ReadBcuSyncRate();
        if ((BCU.Ist.bSyncRate & BCU.Maske.bSyncRate) != (BCU.Soll.bSyncRate & BCU.Maske.bSyncRate))
        {
            WriteBcuSyncRate();
            bGeaendert = true;
        }
        ReadBcuConfigDes();
        if ((BCU.Ist.bConfigDes & BCU.Maske.bConfigDes) != (BCU.Soll.bConfigDes & BCU.Maske.bConfigDes))
        {
            WriteBcuConfigDes();
            bGeaendert = true;
        }
        // One reset serves both writes, and a panel that already matched is not reset.
        if (bGeaendert)
            ResetBcu(pZielsystem->wNewPhysAddr);
    }
    // Reached only if no step above threw. bBcuConnected, by contrast, may already be true after a
    // Connect that failed.
    bConnected = true;
}

// Clears the flags and sends nothing itself. A later operation finds bBcuConnected false and
// connects the layer again.
void TZielsystemEib::Disconnect()
{
    pZielsystem->pLog->Write("*** TZielsystemEib::Disconnect");
    bBcuConnected = false;
    bConnected = false;
}

bool TZielsystemEib::BcuConnect()
{
    pZielsystem->pLog->Write("*** TZielsystemEib::BcuConnect");
    pZielsystem->ggfBenutzerAbbruch("TZielsystemEib::BcuConnect");
    if (bBcuConnected)
        BcuDisconnect();
    const bool b = WarteAufLayerumschaltung(pZielsystem->wNewPhysAddr);
    // Set only after the wait, so an exception from it leaves the flag false and the next
    // operation tries again.
    bBcuConnected = true;
    return b;
}

void TZielsystemEib::BcuDisconnect()
{
    pZielsystem->pLog->Write("*** TZielsystemEib::BcuDisconnect");
    bBcuConnected = false;
}

// Common start of the bootloader commands. It restores just the layer and does not call Connect,
// so the panel checks and setting changes made there are not repeated.
void TZielsystemEib::Vorbereiten(const char* sOperation)
{
    pZielsystem->pLog->Write(AnsiString("*** TZielsystemEib::") + sOperation);
    if (!bBcuConnected)
        BcuConnect();
}

void TZielsystemEib::SystemInfo(const AnsiString& sInfo)
{
    pZielsystem->pLog->Write("*** TZielsystemEib::SystemInfo");
    if (!bBcuConnected)
        BcuConnect();
    auto& prof = *pZielsystem->pProfile;
    for (int i = 0; i < 8; ++i)
        pZielsystem->SystemSoll[i].wBootloader =
            prof.ProfileRW<std::uint16_t>("Zielsystem", "System.Soll.wBootloader" + AnsiString(i), 0);
    for (int i = 0; i < 8; ++i)
        pZielsystem->SystemSoll[i].wHardware =
            prof.ProfileRW<std::uint16_t>("Zielsystem", "System.Soll.wHardware" + AnsiString(i), 0);
    for (int i = 0; i < 8; ++i)
        pZielsystem->SystemSoll[i].wFirmware = prof.ProfileRW<std::uint16_t>(
            "Zielsystem", AnsiString(bApplication8263 ? "System8263.Soll.wFirmware" : "System.Soll.wFirmware") + AnsiString(i),
            0);
    // Has to come before the checks, which compare the ids held in the facade's wBootloader and
    // wHardware.
    pZielsystem->pBootloader->SystemInfo(sInfo);

    // feld picks the member to compare, so one check serves both ids. A match in any slot is
    // enough. Otherwise the error shows the id found and the accepted ones, leaving out empty
    // slots: with 0x0102 and 0x0103 set and the rest 0, an id of 0x0200 throws and lists just
    // those two.
    auto Pruefen = [&](std::uint16_t wIst, auto feld, int nText) {
        bool bGefunden = false;
        for (const auto& e : pZielsystem->SystemSoll)
            if (e.*feld == wIst)
                bGefunden = true;
        if (bGefunden)
            return;
        AnsiString s;
        s.printf("%s = 0x%04X\n%s =", ZsText(2236).c_str(), wIst, ZsText(2255).c_str());
        for (const auto& e : pZielsystem->SystemSoll)
            if (e.*feld != 0)
                s.cat_printf(" 0x%04X", e.*feld);
        ZS_THROW(ZsText(2263), ZsText(nText), s, "ZielsystemEib", "TZielsystemEib::SystemInfo");
    };
    // The bootloader goes first, so its error is the one reported when both ids are wrong.
    Pruefen(pZielsystem->wBootloader, &tagSystemIds::wBootloader, 2223);
    Pruefen(pZielsystem->wHardware, &tagSystemIds::wHardware, 2226);
}

void TZielsystemEib::ApplicationStop(const AnsiString& sInfo)
{
    Vorbereiten("ApplicationStop");
    pZielsystem->pBootloader->ApplicationStop(sInfo);
}

void TZielsystemEib::ApplicationStart(const AnsiString& sInfo)
{
    Vorbereiten("ApplicationStart");
    pZielsystem->pBootloader->ApplicationStart(sInfo);
}

void TZielsystemEib::WatchdogRetrigger(std::uint8_t bTimeout, const AnsiString& sInfo)
{
    Vorbereiten("WatchdogRetrigger");
    pZielsystem->pBootloader->WatchdogRetrigger(bTimeout, sInfo);
}

void TZielsystemEib::ChecksummeGet(std::uint16_t* pw, std::uint32_t dwAddr, std::uint32_t dwSize,
                                   const AnsiString& sInfo)
{
    Vorbereiten("ChecksummeGet");
    pZielsystem->pBootloader->ChecksummeGet(pw, dwAddr, dwSize, sInfo);
}

void TZielsystemEib::DownloadStart(std::uint32_t dwAddr, std::uint32_t dwSize, TEnumDownloadInit eInit,
                                   std::uint8_t bInit, const AnsiString& sInfo)
{
    Vorbereiten("DownloadStart");
    pZielsystem->pBootloader->DownloadStart(dwAddr, dwSize, eInit, bInit, sInfo);
}

void TZielsystemEib::DownloadStop(const AnsiString& sInfo)
{
    Vorbereiten("DownloadStop");
    pZielsystem->pBootloader->DownloadStop(sInfo);
}

void TZielsystemEib::DataRead(std::uint8_t* pDaten, std::uint32_t dwAddr, std::uint32_t dwSize,
                              const AnsiString& sInfo)
{
    Vorbereiten("DataRead");
    pZielsystem->pBootloader->DataRead(pDaten, dwAddr, dwSize, sInfo);
}

void TZielsystemEib::DataWrite(std::uint8_t* pDaten, std::uint32_t dwAddr, std::uint32_t dwSize,
                               const AnsiString& sInfo)
{
    Vorbereiten("DataWrite");
    pZielsystem->pBootloader->DataWrite(pDaten, dwAddr, dwSize, sInfo);
}

// The parameter wDevice is the requested number, not the facade's field of the same name, which is
// not written here.
void TZielsystemEib::SelectDevice(std::uint16_t wDevice, const AnsiString& sInfo)
{
    Vorbereiten("SelectDevice");
    pZielsystem->pBootloader->SelectDevice(wDevice, sInfo);
}

void TZielsystemEib::SelectMemory(TEnumMemoryTyp eTyp, const AnsiString& sInfo)
{
    Vorbereiten("SelectMemory");
    pZielsystem->pBootloader->SelectMemory(eTyp, sInfo);
}

void TZielsystemEib::Restart(const AnsiString& sInfo)
{
    Vorbereiten("Restart");
    pZielsystem->pBootloader->Restart(sInfo);
}

void TZielsystemEib::ProjectIdRead(const AnsiString& sInfo)
{
    Vorbereiten("ProjectIdRead");
    pZielsystem->pBootloader->ProjectIdRead(sInfo);
}

void TZielsystemEib::ProjectIdWrite(std::uint32_t dwProjektId, const AnsiString& sInfo)
{
    Vorbereiten("ProjectIdWrite");
    pZielsystem->pBootloader->ProjectIdWrite(dwProjektId, sInfo);
}

bool TZielsystemEib::ProgPhysAddress()
{
    pZielsystem->pLog->Write("*** TZielsystemEib::ProgPhysAddress");
    pZielsystem->pLog->PhysAddr(pZielsystem->wNewPhysAddr);
    // Repeats the facade's test, so a direct call without bit 0 also succeeds without writing an
    // address.
    if ((pZielsystem->wMode & 1) == 0)
        return true;
    // ETS does the programming itself and gets the whole wMode, not just bit 0.
    const std::int32_t r = pZielsystem->pEts2Cdi->EibDbDoDownload2(
        pZielsystem->pWndSupport, pZielsystem->lDeviceId, pZielsystem->wNewPhysAddr, pZielsystem->wOldPhysAddr,
        pZielsystem->pProg, static_cast<WORD>(pZielsystem->wMode));
    if (r == 0)
        return true;
    // 42: ETS2 wrote the address but the manufacturer differs; the connect that follows refuses it.
    const AnsiString sText = "ETS: " + TEibResult::Text(r) + "\n\n" + ZsText(r == 42 ? 2229 : 2230);
    MessageBox(nullptr, sText, ZsText(2248), MB_ICONINFORMATION);
    // Any code other than 0 shows the message, but 42 still counts as success because the address
    // has been written; the others return false.
    return r == 42;
}

// The facade gets here on mdEib only when bit 1 of wMode is set, so a request with that bit ends
// in this exception.
bool TZielsystemEib::ProgApplication()
{
    pZielsystem->pLog->Write("*** TZielsystemEib::ProgApplication");
    const AnsiString s = "Programmierung der Applikation wird von EIB nicht unterstützt!"_ansi;
    ZS_THROW(ZsText(2263), s, s, "ZielsystemEib", "TZielsystemEib::ProgApplication");
}

void TZielsystemEib::Auslesen()
{
    pZielsystem->pLog->Write("*** TZielsystemEib::Auslesen");
    const AnsiString s = "TZielsystemEib::Auslesen wird von EIB nicht unterstützt!"_ansi;
    ZS_THROW(ZsText(2263), s, s, "ZielsystemEib", "TZielsystemEib::Auslesen");
}

// Handles only the connection state; an existing connection is ended through Disconnect before the
// flag is set again.
bool TZielsystemRS232Basis::Connect()
{
    if (bConnected)
        Disconnect();
    bConnected = true;
    return true;
}

// The facade does not reach this method: its ProgPhysAddress goes through Eib(), which already
// refuses mdRS232. ProgApplication below is reached when bit 1 of wMode is set.
bool TZielsystemRS232::ProgPhysAddress()
{
    ZS_THROW(ZsText(2264), ZsText(2254), "", "ZielsystemRS232", "TZielsystemRS232::ProgPhysAddress");
}

bool TZielsystemRS232::ProgApplication()
{
    ZS_THROW(ZsText(2264), "Programmierung der Applikation wird von RS232 nicht unterstützt!"_ansi, "",
             "ZielsystemRS232", "TZielsystemRS232::ProgApplication");
}

void TZielsystemRS232::Auslesen()
{
    ZS_THROW(ZsText(2264), "TZielsystemRS232::Auslesen wird von RS232 nicht unterstützt!"_ansi, "", "ZielsystemRS232",
             "TZielsystemRS232::Auslesen");
}

} // namespace KavUlvoZielsystem
