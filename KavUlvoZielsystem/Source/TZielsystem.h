// TZielsystem: the target-system facade of one ETS request - the request's parameters, the medium,
// and the services every class of the core shares (log, profile, progress dialog, result texts,
// last-image file, device tree, the download description).
//
// Calling order: construct (no bus traffic; reads the log settings, makes the new project id), set
// the request fields and the medium, then the operations. The first medium operation creates the
// progress dialog, the bootloader protocol and the medium object. The compiler writes the download
// description into pDescription; the device tree (pEtsDevice) reads it. Everything runs on the
// calling thread; the waits poll the progress dialog's abort flag.
// Failures are exceptions (EZielsystem.h); the facade catches none of them.
#pragma once

#include "AnsiString.h"
#include "EZielsystem.h"
#include "TMemoryStream.h"
#include "TStringList.h"
#include "ZielsystemTypen.h"

#include <array>
#include <cstdint>
#include <memory>

class TEtsProgressDialog;

namespace EtsBridge {
class TEts2Cdi;
struct tagEIB_BASE_PROGRAMMING;
}

namespace KavUlvoZielsystem {

class TZielsystemLog;
class TEibResult;
class TEibLibResult;
class TZielsystemProfile;
class TFilehandling;
class TEtsDevice;
class TBootloaderProtokollUlvo1Eib;
class TZielsystemEib;
class TZielsystemRS232;
class TDownloadEib;
class TDownloadEibBcu1;
class THexFileData;

struct tagSystemIds
{
    std::uint16_t wBootloader = 0;
    std::uint16_t wHardware = 0;
    std::uint16_t wFirmware = 0;
};

class TZielsystem
{
public:
    TZielsystem(EtsBridge::TEts2Cdi* pEts2Cdi, bool bApplication8263);
    ~TZielsystem();
    TZielsystem(const TZielsystem&) = delete;
    TZielsystem& operator=(const TZielsystem&) = delete;

    // Request fields.
    void SetMedium(TEnumMedium e) { eMedium = e; }
    TEnumMedium GetMedium() const { return eMedium; }
    void SetWndSupport(void* p) { pWndSupport = p; }
    void* GetWndSupport() const { return pWndSupport; }
    void SetDeviceId(std::int32_t l) { lDeviceId = l; }
    std::int32_t GetDeviceId() const { return lDeviceId; }
    void SetNewPhysAddr(std::uint16_t w) { wNewPhysAddr = w; }
    std::uint16_t GetNewPhysAddr() const { return wNewPhysAddr; }
    void SetOldPhysAddr(std::uint16_t w) { wOldPhysAddr = w; }
    std::uint16_t GetOldPhysAddr() const { return wOldPhysAddr; }
    void SetProg(const EtsBridge::tagEIB_BASE_PROGRAMMING* p) { pProg = p; }
    const EtsBridge::tagEIB_BASE_PROGRAMMING* GetProg() const { return pProg; }
    void SetMode(std::int16_t w) { wMode = w; }
    std::int16_t GetMode() const { return wMode; }

    // Medium operations: on mdEib through TZielsystemEib and the bootloader protocol; mdRS232
    // refuses ("RS232 wird nicht unterstützt!"), mdUndefined and other values refuse as well.
    void Connect();
    void Disconnect();
    bool ProgPhysAddress();
    bool ProgApplication();
    void SystemInfo(const AnsiString& sInfo);
    void ApplicationStop(const AnsiString& sInfo);
    void ApplicationStart(const AnsiString& sInfo);
    void WatchdogRetrigger(std::uint8_t bTimeout, const AnsiString& sInfo);
    void ChecksummeGet(std::uint16_t* pw, std::uint32_t dwAddr, std::uint32_t dwSize, const AnsiString& sInfo);
    void DownloadStart(std::uint32_t dwAddr, std::uint32_t dwSize, TEnumDownloadInit eInit, std::uint8_t bInit,
                       const AnsiString& sInfo);
    void DownloadStop(const AnsiString& sInfo);
    void DataRead(std::uint8_t* pDaten, std::uint32_t dwAddr, std::uint32_t dwSize, const AnsiString& sInfo);
    void DataWrite(std::uint8_t* pDaten, std::uint32_t dwAddr, std::uint32_t dwSize, const AnsiString& sInfo);
    void SelectDevice(std::uint16_t wDev, const AnsiString& sInfo);
    void SelectMemory(TEnumMemoryTyp eTyp, const AnsiString& sInfo);
    void Restart(const AnsiString& sInfo);
    void ProjectIdRead(const AnsiString& sInfo);
    void ProjectIdWrite(std::uint32_t dwId, const AnsiString& sInfo);
    // Selects device and memory, each only when it is not the one selected last (a new device
    // selects its memory again).
    void ggfSelectDeviceMemory(std::uint16_t wDev, TEnumMemoryTyp eTyp, const AnsiString& sInfoDevice,
                               const AnsiString& sInfoMemory);
    // The panel's selection is no longer known (a new connection, a restart, a failed bus call):
    // the next ggfSelectDeviceMemory selects both again.
    void AuswahlUnbekannt();
    // One prepared image into one memory (cluster transfer). eLeer says what happens to clusters
    // without marked bytes (TDownloadEib.h).
    bool DownloadBlock(THexFileData* pImage, std::uint32_t dwPagePerCluster, std::uint32_t dwPageSize,
                       TEnumDownloadInit eInit, std::uint16_t wDev, TEnumSegmentTyp eSegment, TEnumMemoryTyp eMemory,
                       int eLeer = 0);

    // Services.
    void ggfInitEIB();
    void ggfInitRS232();
    void MeterText1(const AnsiString& s);
    void MeterText2(const AnsiString& s);
    // The user's abort: EBenutzerAbbruch(s) after the text "Abbruch durch Benutzer" when the
    // progress meter reports it. ggfBenutzerAbbruch asks ETS2; ggfBenutzerAbbruchGemeldet takes
    // ETS2's notice that the link keeps, without a call, for the checks of every line and byte.
    // Both end the request the same way (EBenutzerAbbruch, no meter text) once ETS2 is gone.
    void ggfBenutzerAbbruch(const AnsiString& s);
    void ggfBenutzerAbbruchGemeldet(const AnsiString& s);
    void Delay(std::uint32_t dwMs);
    // The id of this download from date and time; the next one that has no last-image file in the
    // project folder and is neither 0 nor 0xFFFFFFFF.
    std::uint32_t MakeProjektID();
    // The raw id of a date and time (day x year x month x 4096 + (hour+1)(min+1)(sec+1)).
    // From dwRoh on, the first id that is neither 0 nor 0xFFFFFFFF and has no last-image file.
    std::uint32_t FreieProjektId(std::uint32_t dwRoh);
    static std::uint32_t ProjektIdAusZeit(int nJahr, int nMonat, int nTag, int nStunde, int nMinute, int nSekunde);
    std::uint8_t MakeHerstellerCodeFromFileName();
    bool ReadZeile(TMemoryStream* pStream, AnsiString& sZeile);
    void GetMarkenInhalt(TMemoryStream* pStream, TStringList* pListe, const AnsiString& sName);

    // The request.
    void* pWndSupport = nullptr;
    std::int32_t lDeviceId = 0;
    std::uint16_t wNewPhysAddr = 0;
    std::uint16_t wOldPhysAddr = 0;
    const EtsBridge::tagEIB_BASE_PROGRAMMING* pProg = nullptr;
    std::int16_t wMode = 0;
    EtsBridge::TEts2Cdi* pEts2Cdi = nullptr;

    // Owned services (the log is released last).
    std::unique_ptr<TZielsystemLog> pLog;
    std::unique_ptr<TEtsProgressDialog> pProgressDialog;
    std::unique_ptr<TEibResult> pEibResult;
    std::unique_ptr<TEibLibResult> pEibLibResult;
    std::unique_ptr<TZielsystemProfile> pProfile;
    std::unique_ptr<TFilehandling> pFilehandling;
    std::unique_ptr<TMemoryStream> pDescription;
    std::unique_ptr<TEtsDevice> pEtsDevice;
    std::unique_ptr<TBootloaderProtokollUlvo1Eib> pBootloader;
    std::unique_ptr<TZielsystemEib> pMediumEib;
    std::unique_ptr<TZielsystemRS232> pMediumRS232;
    std::unique_ptr<TDownloadEib> pDownloadEib;
    std::unique_ptr<TDownloadEibBcu1> pDownloadEibBcu1;

    AnsiString sEtsWorkDir;
    TEnumMedium eMedium = mdUndefined;
    TEnumMemoryTyp eMemoryTyp = mtDefault;
    std::uint16_t wDevice = 0xFFFF;
    TEnumDownloadMode eDownloadMode = dlmUndefMode;
    std::array<tagSystemIds, 8> SystemSoll{};
    std::uint16_t wBootloader = 0;
    std::uint16_t wHardware = 0;
    std::uint16_t wFirmware = 0;
    std::uint32_t dwProjektId = 0;
    std::uint32_t dwNewProjektId = 0;
    std::uint32_t dwStartTick = 0;
    std::uint32_t dwTick = 0;
    std::uint32_t dwBytesToWrite = 0;
    std::uint32_t dwBytesWritten = 0;
    std::uint32_t dwCurrentAddr = 0;
    bool bApplication8263 = false;

private:
    [[noreturn]] void BenutzerAbbruch(const AnsiString& s);
    // EBenutzerAbbruch(s) once the engineering tool is gone (the link's IsEts2Weg).
    void EtsWegAbbruch(const AnsiString& s);
    [[noreturn]] void MediumFehler(const char* sOperation) const;
    // Readies the EIB medium or raises the medium's refusal for sOperation.
    TZielsystemEib& Eib(const char* sOperation);
};

// Byte order of the bootloader wire: a value whose bytes in memory are big-endian, to host order.
void SwapWord(std::uint16_t& w);
void SwapDWord(std::uint32_t& dw);

} // namespace KavUlvoZielsystem
