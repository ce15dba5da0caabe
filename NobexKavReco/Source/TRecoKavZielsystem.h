// TRecoKavZielsystem: the read-out of one room panel over the bus into a read-out file.
//
// Calling order: construct (link, physical address, owner window, ask flag, file name by
// reference, communication-image flag) -> ReadoutDeviceImage() once -> delete. The host keeps a
// pointer while it runs and sets fAbbruch when the progress dialog's cancel posts
// WM_USER_PROGRESSSTOPEX to hWnd; the read-out acts on it at its next check point.
//
//   ReadoutDeviceImage
//     CheckTargetDevice   SetAddress, StartComm, mask version, sync rate, ConfigDes, bootloader /
//                         hardware / firmware id (the module profile's [Reconstruction] wants),
//                         in communication-image mode the physical address
//     ReadDeviceParam     five areas (BCU software, configuration table, user software, panel
//                         flash, panel EEPROM) -> hex text -> ReadoutStream -> file; then
//                         watchdog 5, application start, StopComm
//
// Every exit restores the panel: once the application was stopped ('A') it is given the watchdog
// 5 and started ('B'); once the communication was opened it is closed. Those calls on a path that
// already failed show nothing and do not change its result. Nothing leaves ReadoutDeviceImage as
// an exception. The file is replaced only when it was written whole.
#pragma once

#include "AnsiString.h"
#include "TAsmBlock.h"
#include "TAsmKlasse.h"
#include "TAssembler.h"
#include "TMemoryStream.h"
#include "WinTypes.h"

#include <cstdint>
#include <list>
#include <memory>

namespace EtsBridge {
class TEts2Cdi;
}

namespace NobexKavReco {

// The memory types of the bootloader's select-memory command (one byte on the bus).
enum TEnumMemoryTyp : int
{
    mtUndefined = -1,
    mtDefault = 0,
    mtRam = 1,
    mtEeprom = 2,
    mtFlash = 3
};

// A panel's identification: wanted (module profile) or read (device).
struct TDeviceInfo
{
    std::uint16_t wBootloaderId = 0;
    std::uint8_t bSyncRate = 0;
    std::uint8_t bConfigDes = 0;
    std::uint16_t wHardwareId = 0;
    std::uint16_t wBcuMaskVersion = 0;
    std::list<std::uint16_t> FirmwareIds;

    void Clear() { *this = TDeviceInfo(); }
};

// One memory area of the read-out: its assembler image and the hex text made of it.
struct TRecoBereich
{
    std::unique_ptr<TAssembler> pAssembler = std::make_unique<TAssembler>("0");
    TAsmKlasse* pKlasse = nullptr;
    TAsmBlock* pBlock = nullptr;
    std::unique_ptr<TMemoryStream> pHexText = std::make_unique<TMemoryStream>();
};

class TRecoKavZielsystem
{
public:
    // The processor the bootloader serves (the 16-bit device number of 'I').
    enum TEnumDeviceId : std::uint16_t
    {
        diUpc = 0,   // the bus-side processor
        diRbg = 1    // the display processor
    };

    // bAskFileName: sFileName is the user's choice in a file dialog (a link there is followed when the
    // image is saved); otherwise the program formed it (a link there is replaced).
    TRecoKavZielsystem(EtsBridge::TEts2Cdi* pEts2Cdi, std::uint16_t wPhysAddr, HWND hOwner, bool bAskFileName,
                       AnsiString& sFileName, bool bCommunicationImage);
    virtual ~TRecoKavZielsystem();
    TRecoKavZielsystem(const TRecoKavZielsystem&) = delete;
    TRecoKavZielsystem& operator=(const TRecoKavZielsystem&) = delete;

    // The whole read-out; true only when the file was written. Never throws.
    bool ReadoutDeviceImage();
    bool CheckTargetDevice();
    bool ReadDeviceParam();
    // The wanted identification from the module profile; throws on a profile error.
    void GetDeviceInfoSoll();

    // Areas (read: false after a reported error or a cancel; write: append the section).
    bool BcuSoftwareRead();
    bool KonfigTabelleRead();
    bool UserSoftwareRead();
    bool ReadMemoryRaumbediengeraetFlash();
    bool ReadMemoryRaumbediengeraetEeprom();
    void BcuSoftwareWrite();
    void KonfigTabelleWrite();
    void UserSoftwareWrite();
    void MemoryRaumbediengeraetFlashWrite();
    void MemoryRaumbediengeraetEepromWrite();
    // Checks the folder, names the file in communication-image mode and saves ReadoutStream.
    bool SaveDeviceDataToX19File();

    // Bus access through the bootloader (throw E_ErrorStr or Exception after their box).
    void GetMemoryData(TEnumMemoryTyp eTyp, TEnumDeviceId eDevice, std::uint32_t dwAddr, std::uint16_t wCount,
                       std::uint8_t* pBuffer);
    void SelectDevice(std::uint16_t wDevice);
    void SelectMemory(TEnumMemoryTyp eTyp);
    void WatchdogRetrigger(std::uint8_t bWert);
    void ReadSystemInfo(std::uint16_t& w1, std::uint16_t& w2, std::uint16_t& w3);
    void ApplicationStop();
    void ApplicationStart();
    void WaitAfterCommError(std::uint32_t dwSekunden);
    static void SwapWord(std::uint16_t& w);

    EtsBridge::TEts2Cdi* Ets2Cdi;
    HWND hWnd;
    std::uint16_t wPhysAddr;
    bool fAskFileName;
    bool fAbbruch = false;
    AnsiString& FileName;
    std::uint16_t wMaxRepeat = 3;
    bool fCommunicationImage;
    TDeviceInfo DeviceInfoSoll;
    TDeviceInfo DeviceInfoIst;
    TRecoBereich BcuSoftware;
    TRecoBereich KonfigTabelle;
    TRecoBereich UserSoftware;
    TRecoBereich MemoryRaumbediengeraetFlash;
    TRecoBereich MemoryRaumbediengeraetEeprom;
    std::unique_ptr<TMemoryStream> ReadoutStream = std::make_unique<TMemoryStream>();

private:
    struct RecBereichsDaten;
    // The chunked read of an area (user software, panel flash, panel EEPROM, BCU software).
    bool BereichLesen(TRecoBereich& b, const RecBereichsDaten& d);
    void BereichSchreiben(TRecoBereich& b, const char* sSektion);
    // One command block to the mailbox with the retry rule; the box names sMethode and sAufruf.
    void Befehl(const std::uint8_t* pBlock, std::uint32_t nLaenge, const char* sMethode, const char* sAufruf);
    // A bus-coupler read with the retry rule (wait, StartComm); true when one attempt succeeded.
    bool KopplerLesen(std::uint8_t* pZiel, std::uint16_t wVon, std::uint16_t wBis, bool bStartCommVorher = false);
    // Lets the window messages run once; true when the user cancelled (the dialog is then closed).
    bool Pruefpunkt();
    void Fortschritt(const AnsiString& sSchritt);
    // Restores the panel on every exit: watchdog 5 and start after a stop, StopComm after StartComm.
    bool Aufraeumen(bool bErgebnis);
    [[noreturn]] void Wiederholfehler(const char* sDetail, int nZeile);
    [[noreturn]] void Abweichung(int nTextId, const AnsiString& sFormat, unsigned nSoll, unsigned nIst, int nZeile);

    bool m_bKommOffen = false;        // StartComm was sent and StopComm not yet
    bool m_bAnwendungGestoppt = false; // 'A' was sent and 'B' not yet
};

} // namespace NobexKavReco
