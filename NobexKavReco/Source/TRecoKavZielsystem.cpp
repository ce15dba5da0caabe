// TRecoKavZielsystem: construction, identification of the target and the read-out's frame.
#include "TRecoKavZielsystem.h"

#include "DetailMessageBox.h"
#include "E_DetailMsgBox.h"
#include "Exception.h"
#include "RecoTexte.h"
#include "Messages.h"
#include "MessageBox.h"
#include "RecoFehler.h"
#include "DlgProgressEx.h"
#include "TEts2Cdi.h"

#include <algorithm>
#include <cstdlib>

namespace NobexKavReco {

using NobexRecoBase::GetRecoText;

namespace {

// The progress dialog's caption, shown as Windows-1252 text like every text of the system.
constexpr const char* sCaptionFortschritt = "Pertano für Rekonstruktion auslesen";
constexpr const char* sCheckTargetDevice = "TRecoKavZielsystem::CheckTargetDevice";
constexpr const char* sReadDeviceParam = "TRecoKavZielsystem::ReadDeviceParam";

// "v" high "." low " [" word "]", the firmware texts of the mismatch report.
AnsiString FirmwareText(std::uint16_t w)
{
    // For example 0x0105 is shown as v1.5 [261].
    AnsiString s;
    s.sprintf("v%u.%u [%u]", unsigned(w >> 8), unsigned(w & 0xFF), unsigned(w));
    return s;
}

} // namespace

// Only stores its arguments. No bus access happens until ReadoutDeviceImage, and pEts2Cdi must
// outlive that call.
TRecoKavZielsystem::TRecoKavZielsystem(EtsBridge::TEts2Cdi* pEts2Cdi, std::uint16_t wPhysAddr_, HWND hOwner,
                                       bool bAskFileName, AnsiString& sFileName, bool bCommunicationImage)
    : Ets2Cdi(pEts2Cdi), hWnd(hOwner), wPhysAddr(wPhysAddr_), fAskFileName(bAskFileName), FileName(sFileName),
      fCommunicationImage(bCommunicationImage)
{
}

TRecoKavZielsystem::~TRecoKavZielsystem()
{
    DeviceInfoSoll.FirmwareIds.clear();
    DeviceInfoIst.FirmwareIds.clear();
}

bool TRecoKavZielsystem::ReadoutDeviceImage()
{
    bool bErgebnis = false;
    try
    {
        // The short-circuit keeps the memory from being read when identification failed or was
        // cancelled. Aufraeumen still runs on each of these paths, also after an exception.
        bErgebnis = CheckTargetDevice() && ReadDeviceParam();
    }
    catch (...)
    {
        bErgebnis = false;
    }
    return Aufraeumen(bErgebnis);
}

void TRecoKavZielsystem::GetDeviceInfoSoll()
{
    // Clear must come first, because the fields' values after it are handed to the profile as
    // defaults below.
    DeviceInfoSoll.Clear();
    // Reads a key with the current value as default and writes it back, so a missing key appears.
    auto lesen = [this](const AnsiString& sKey, unsigned long nAktuell) -> unsigned long {
        AnsiString sWert;
        if (!Ets2Cdi || !Ets2Cdi->ProfileRead("Reconstruction", sKey, AnsiString(nAktuell), sWert))
            throw Exception("TZielsystem.GetDeviceInfoSoll(): ProfileRead()");
        if (!Ets2Cdi->ProfileWrite("Reconstruction", sKey, sWert))
            throw Exception("TZielsystem.GetDeviceInfoSoll(): ProfileWrite()");
        // atol gives 0 for text that isn't a number. For the firmware keys this has the same
        // effect as the end of the list.
        return static_cast<unsigned long>(std::atol(sWert.c_str()));
    };
    DeviceInfoSoll.wBootloaderId = static_cast<std::uint16_t>(lesen("BootloaderId", DeviceInfoSoll.wBootloaderId));
    DeviceInfoSoll.wHardwareId = static_cast<std::uint16_t>(lesen("HardwareId", DeviceInfoSoll.wHardwareId));
    DeviceInfoSoll.bSyncRate = static_cast<std::uint8_t>(lesen("SyncRate", DeviceInfoSoll.bSyncRate));
    DeviceInfoSoll.bConfigDes = static_cast<std::uint8_t>(lesen("ConfigDes", DeviceInfoSoll.bConfigDes));
    DeviceInfoSoll.wBcuMaskVersion = static_cast<std::uint16_t>(lesen("BcuMaskVersion", DeviceInfoSoll.wBcuMaskVersion));
    for (unsigned n = 0;; ++n)
    {
        // Reads numbered keys until one is 0. Because lesen writes each value back, the closing
        // key appears in the profile too: with two firmwares, key 2 is written as 0. The cast to
        // 16 bits also makes 65536 end the list.
        const auto w = static_cast<std::uint16_t>(lesen("wRecoFirmwareId" + AnsiString(n), 0));
        if (w == 0)
            break;
        DeviceInfoSoll.FirmwareIds.push_back(w);
    }
    // Sorted in ascending order, as CheckTargetDevice takes the last element as the newest
    // firmware.
    DeviceInfoSoll.FirmwareIds.sort();
}

void TRecoKavZielsystem::Fortschritt(const AnsiString& sSchritt)
{
    RecDlgProgressEx rec;
    rec.sCaption = Ansi(sCaptionFortschritt);
    rec.sText = GetRecoText(24214) + ": " + sSchritt;
    rec.hOwner = hWnd;
    rec.bFlag1 = true;
    rec.bFlag2 = true;
    _SetDlgProgressEx(0, rec);
}

bool TRecoKavZielsystem::Pruefpunkt()
{
    // The message loop has to run before the flag is looked at, since the read-out otherwise
    // blocks the thread and a click on cancel would wait unprocessed.
    ProcessMessages();
    if (!fAbbruch)
        return false;
    // Closes the dialog here because a caller that gets true returns at once and doesn't reach its
    // own call.
    _StopDlgProgressEx();
    return true;
}

// Shows the report and always throws, so code after a call may assume that the read succeeded.
// nZeile is the caller's __LINE__, not a line of this method.
void TRecoKavZielsystem::Wiederholfehler(const char* sDetail, int nZeile)
{
    const AnsiString sMeldung = GetRecoText(24256) + "\n\n" + GetRecoText(24257);
    const AnsiString sDetailText = AnsiString(sDetail) + "possible causes: heightened bus traffic, activated ets-logging";
    _ShowDetailMessageBox(sMeldung, GetRecoText(24248), sDetailText, sQuelleRecoKavZielsystem, AnsiString(nZeile),
                          sCheckTargetDevice, MB_ICONERROR);
    throw E_DetailMsgBox(sMeldung);
}

// The format has to take its arguments in exactly this order: text, text, number, text, number. A
// format that differs would make sprintf read the wrong arguments. Like Wiederholfehler, this
// method doesn't return.
void TRecoKavZielsystem::Abweichung(int nTextId, const AnsiString& sFormat, unsigned nSoll, unsigned nIst, int nZeile)
{
    AnsiString sDetail;
    sDetail.sprintf(sFormat.c_str(), GetRecoText(nTextId).c_str(), GetRecoText(24228).c_str(), nSoll,
                    GetRecoText(24229).c_str(), nIst);
    const AnsiString& sMeldung = GetRecoText(24218);
    _ShowDetailMessageBox(sMeldung, "Pertano", sDetail, sQuelleRecoKavZielsystem, AnsiString(nZeile),
                          sCheckTargetDevice, MB_ICONERROR);
    throw E_DetailMsgBox(sMeldung);
}

bool TRecoKavZielsystem::KopplerLesen(std::uint8_t* pZiel, std::uint16_t wVon, std::uint16_t wBis,
                                      bool bStartCommVorher)
{
    // Reads the bytes wVon to wBis, both included, so pZiel needs room for wBis - wVon + 1 bytes.
    // After a failed attempt it waits and starts the communication anew before trying again; false
    // comes only after wMaxRepeat failures.
    for (unsigned n = 0; n < wMaxRepeat; ++n)
    {
        if (bStartCommVorher)
            Ets2Cdi->EibStartComm();
        if (Ets2Cdi->EibReadMemBlock(pZiel, wVon, wVon, wBis) == 0)
            return true;
        WaitAfterCommError(5);
        Ets2Cdi->EibStartComm();
    }
    return false;
}

bool TRecoKavZielsystem::CheckTargetDevice()
{
    // Compares the device with the wanted values step by step: mask version, sync rate,
    // configuration byte, bootloader, hardware, firmware. The first difference is reported and
    // thrown, and the catch at the end turns it into false, so no exception leaves this method.
    bool bErgebnis = true;
    try
    {
        GetDeviceInfoSoll();
        DeviceInfoIst.Clear();

        RecDlgProgressEx rec;
        rec.sCaption = Ansi(sCaptionFortschritt);
        rec.sText = GetRecoText(24214);
        rec.hOwner = hWnd;
        rec.bFlag1 = true;
        rec.bFlag2 = true;
        _StartDlgProgressEx(rec);
        fAbbruch = false;
        Fortschritt(GetRecoText(24237));

        if (!Ets2Cdi || Ets2Cdi->EibSetAddress(1, wPhysAddr) != 0)
            QuellortFehler(sCheckTargetDevice, "Ets2Cdi->EibSetAddress()");

        // Set before the start is tried, so that Aufraeumen also stops the communication after a
        // start that failed.
        m_bKommOffen = true;
        if (Ets2Cdi->EibStartComm() != 0)
        {
            const AnsiString sText =
                "Beim Auslesen des Pertano ist ein Fehler aufgetreten.\n\r\n\r Dies kann die folgenden Ursachen "
                "haben:\n\r- Das Plug-In wurde nicht in der Inbetriebnahme gestartet.\n\r- Die Verbindung zum EIB ist "
                "gestört.\n\r- Das Gerät ist am EIB nicht vorhanden."_ansi;
            MessageBox(nullptr, sText.c_str(), GetRecoText(24218).c_str(), MB_ICONWARNING);
            throw Exception(sText);
        }

        // Mask version of the bus coupler.
        Fortschritt(GetRecoText(24225));
        {
            bool bGelesen = false;
            // The same wait and restart as in KopplerLesen, written out here because the mask has
            // its own call and isn't read from a memory address.
            for (unsigned n = 0; n < wMaxRepeat && !bGelesen; ++n)
            {
                WORD wMaske = 0;
                if (Ets2Cdi->EibGetRomMask(&wMaske) == 0)
                {
                    DeviceInfoIst.wBcuMaskVersion = wMaske;
                    bGelesen = true;
                }
                else
                {
                    WaitAfterCommError(5);
                    Ets2Cdi->EibStartComm();
                }
            }
            if (!bGelesen)
                Wiederholfehler("Error reading mask version: reached max repeat.", __LINE__);
            if (DeviceInfoIst.wBcuMaskVersion != DeviceInfoSoll.wBcuMaskVersion)
                Abweichung(24234, "%s\n%s = 0x%04X\n%s = 0x%04X", DeviceInfoSoll.wBcuMaskVersion,
                           DeviceInfoIst.wBcuMaskVersion, __LINE__);
        }
        // Leaving without the _StopDlgProgressEx below is right here, as Pruefpunkt has already
        // closed the dialog.
        if (Pruefpunkt())
            return false;

        Fortschritt(GetRecoText(24235));
        if (!KopplerLesen(&DeviceInfoIst.bSyncRate, 0x10A, 0x10A))
            Wiederholfehler("Error reading Syncrate: reached max repeat.", __LINE__);
        if (DeviceInfoIst.bSyncRate != DeviceInfoSoll.bSyncRate)
            Abweichung(24236, "%s\n%s = 0x%02X\n%s = 0x%02X", DeviceInfoSoll.bSyncRate, DeviceInfoIst.bSyncRate,
                       __LINE__);
        if (Pruefpunkt())
            return false;
        WatchdogRetrigger(0xFF);

        Fortschritt(GetRecoText(24237));
        // Unlike the other reads, this one starts the communication before each attempt, the first
        // included.
        if (!KopplerLesen(&DeviceInfoIst.bConfigDes, 0x110, 0x110, true))
            Wiederholfehler("Error reading ConfigDes / configuration byte: reached max repeat.", __LINE__);
        if (DeviceInfoIst.bConfigDes != DeviceInfoSoll.bConfigDes)
            Abweichung(24238, "%s\n%s = 0x%02X\n%s = 0x%02X", DeviceInfoSoll.bConfigDes, DeviceInfoIst.bConfigDes,
                       __LINE__);
        if (Pruefpunkt())
            return false;

        Fortschritt(GetRecoText(24239));
        std::uint16_t wBootloader = 0, wHardware = 0, wFirmware = 0;
        ReadSystemInfo(wBootloader, wHardware, wFirmware);
        // The three words arrive with their bytes the other way round. They must be swapped before
        // any comparison or display: 0x0501 becomes 0x0105, version 1.5.
        SwapWord(wBootloader);
        SwapWord(wHardware);
        SwapWord(wFirmware);
        DeviceInfoIst.wBootloaderId = wBootloader;
        DeviceInfoIst.wHardwareId = wHardware;
        DeviceInfoIst.FirmwareIds.push_back(wFirmware);

        if (wBootloader != DeviceInfoSoll.wBootloaderId)
        {
            AnsiString sDetail;
            sDetail.sprintf("Gerät: Bootloader-Version = %uv%u [%u]"_ansi.c_str(), unsigned(wBootloader >> 8),
                            unsigned(wBootloader & 0xFF), unsigned(wBootloader));
            // Any other bootloader is refused, but the text depends on the side: below 0x105 the
            // device can't be reconstructed, from 0x105 on the plug-in is named as the part that
            // doesn't fit.
            const AnsiString sMeldung =
                wBootloader < 0x105
                    ? "Die Rekonstruktion wird vom Gerät nicht unterstützt.\r\nDer Vorhgang wird abgebrochen."_ansi
                    : "Die installierte Plugin Software unterstützt das vorhandene Gerät nicht.\r\nInstallieren Sie "
                      "die neueste Plugin Software."_ansi;
            _ShowDetailMessageBox(sMeldung, "Pertano", sDetail, sQuelleRecoKavZielsystem, AnsiString(__LINE__),
                                  sCheckTargetDevice, MB_ICONERROR);
            throw E_DetailMsgBox(sMeldung);
        }
        if (wHardware != DeviceInfoSoll.wHardwareId)
        {
            // Both whole words: a difference in the high byte alone shows.
            AnsiString sText;
            sText.sprintf("%s\n%s = 0x%04X\n%s = 0x%04X", GetRecoText(24242).c_str(), GetRecoText(24228).c_str(),
                          unsigned(DeviceInfoSoll.wHardwareId), GetRecoText(24229).c_str(), unsigned(wHardware));
            MessageBox(nullptr, sText.c_str(), "Pertano", MB_ICONINFORMATION | MB_SETFOREGROUND);
            throw Exception(sText);
        }
        const auto& soll = DeviceInfoSoll.FirmwareIds;
        // The firmware may match any entry of the wanted list, not only the newest. An empty list
        // therefore refuses every device.
        if (std::find(soll.begin(), soll.end(), wFirmware) == soll.end())
        {
            // The newest wanted firmware stands for the list; an empty list shows v0.0 [0].
            const std::uint16_t wSoll = soll.empty() ? 0 : soll.back();
            AnsiString sText;
            sText.sprintf("%s\n%s = %s\n%s = %s", GetRecoText(24244).c_str(), GetRecoText(24228).c_str(),
                          FirmwareText(wSoll).c_str(), GetRecoText(24229).c_str(), FirmwareText(wFirmware).c_str());
            MessageBox(nullptr, sText.c_str(), "Pertano", MB_ICONINFORMATION | MB_SETFOREGROUND);
            throw Exception(sText);
        }

        if (fCommunicationImage)
        {
            // The address stands high byte first at 0x117-0x118; a panel whose address cannot be read
            // is a failure, not the address 0.
            std::uint8_t ab[2] = {0, 0};
            if (!KopplerLesen(ab, 0x117, 0x118))
                Wiederholfehler("Error reading physical address: reached max repeat.", __LINE__);
            // Replaces the address given to the constructor with the one in the device: the bytes
            // 0x11 and 0x05 give 0x1105.
            wPhysAddr = static_cast<std::uint16_t>((ab[0] << 8) | ab[1]);
        }
        // A cancel pressed while the identification's last steps ran the bus is taken here: the
        // first area's start clears the flag.
        if (Pruefpunkt())
            return false;
    }
    catch (...)
    {
        bErgebnis = false;
    }
    // Reached after success and after an exception alike, so the dialog is closed on both paths.
    _StopDlgProgressEx();
    return bErgebnis;
}

bool TRecoKavZielsystem::ReadDeviceParam()
{
    bool bErgebnis = true;
    try
    {
        // One row per memory area: how to read it, where it is held, how to write it, and which
        // hex format it gets. The loop treats all rows alike, so a further area needs only a row
        // here.
        struct RecSchritt
        {
            bool (TRecoKavZielsystem::*pLesen)();
            TRecoBereich TRecoKavZielsystem::*pBereich;
            void (TRecoKavZielsystem::*pSchreiben)();
            bool bS19;
        };
        static constexpr RecSchritt aSchritte[] = {
            {&TRecoKavZielsystem::BcuSoftwareRead, &TRecoKavZielsystem::BcuSoftware,
             &TRecoKavZielsystem::BcuSoftwareWrite, true},
            {&TRecoKavZielsystem::KonfigTabelleRead, &TRecoKavZielsystem::KonfigTabelle,
             &TRecoKavZielsystem::KonfigTabelleWrite, false},
            {&TRecoKavZielsystem::UserSoftwareRead, &TRecoKavZielsystem::UserSoftware,
             &TRecoKavZielsystem::UserSoftwareWrite, false},
            {&TRecoKavZielsystem::ReadMemoryRaumbediengeraetFlash, &TRecoKavZielsystem::MemoryRaumbediengeraetFlash,
             &TRecoKavZielsystem::MemoryRaumbediengeraetFlashWrite, false},
            {&TRecoKavZielsystem::ReadMemoryRaumbediengeraetEeprom, &TRecoKavZielsystem::MemoryRaumbediengeraetEeprom,
             &TRecoKavZielsystem::MemoryRaumbediengeraetEepromWrite, false},
        };
        for (const RecSchritt& s : aSchritte)
        {
            // Leaves with the communication still open; Aufraeumen closes it because m_bKommOffen
            // is still true.
            if (!(this->*s.pLesen)())
                return false;
            TRecoBereich& b = this->*s.pBereich;
            // Linking comes before the hex text is made, and the text before the area is written,
            // as each step works on the result of the one before.
            b.pAssembler->Linken();
            if (s.bS19)
                b.pAssembler->MakeS19(b.pHexText.get());
            else
                b.pAssembler->MakeIntelHex(b.pHexText.get());
            (this->*s.pSchreiben)();
        }
        // A failed save only lowers the result. The steps below must still run, so that the
        // application is started again and the bus is released.
        if (!SaveDeviceDataToX19File())
            bErgebnis = false;
        WatchdogRetrigger(5);
        ApplicationStart();
        // Cleared before the call, so a failing stop isn't tried a second time in Aufraeumen.
        m_bKommOffen = false;
        if (Ets2Cdi->EibStopComm() != 0)
            QuellortFehler(sReadDeviceParam, "Ets2Cdi->EibStopComm()");
    }
    catch (...)
    {
        bErgebnis = false;
    }
    return bErgebnis;
}

bool TRecoKavZielsystem::Aufraeumen(bool bErgebnis)
{
    // Quiet: one attempt each, no box; the first report of the failed path stands.
    if (m_bAnwendungGestoppt && Ets2Cdi)
    {
        // The same two steps as at the end of ReadDeviceParam, watchdog value 5 and then the
        // start, but written directly and without repeats.
        const std::uint8_t abWatchdog[3] = {0xAA, 'C', 5};
        const std::uint8_t abStart[2] = {0xAA, 'B'};
        const std::uint8_t abMaske[3] = {0xFF, 0xFF, 0xFF};
        Ets2Cdi->EibWriteUserMemBlock(abWatchdog, 0xFFB00, 0xFFB00, 0xFFB02, abMaske);
        // The flag falls only when the start command was accepted; the result of the watchdog
        // write before it is not looked at.
        if (Ets2Cdi->EibWriteUserMemBlock(abStart, 0xFFB00, 0xFFB00, 0xFFB01, abMaske) == 0)
            m_bAnwendungGestoppt = false;
    }
    if (m_bKommOffen && Ets2Cdi)
    {
        // Has to come after the start command above, which still needs the open communication.
        // After a complete read-out the flag is already false and nothing is done here.
        Ets2Cdi->EibStopComm();
        m_bKommOffen = false;
    }
    return bErgebnis;
}

} // namespace NobexKavReco
