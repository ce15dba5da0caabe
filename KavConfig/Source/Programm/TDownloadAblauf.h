// TDownloadAblauf: the main program's half of a download - the request with its mode bits, the
// compile step shared with the preview, and the 8263 variant check - over two narrow seams.
//
// TDownloadHost is what the request needs of the main window and its current device; the main
// window implements it (TFormMain_Download.cpp), tests use a fake. TDownloadNachbarn holds the two
// neighbours: the factory of the target-system object and the compiler entry; Echt() gives the real
// TKavZielsystem and _KavCompiler, tests put recording stand-ins in their place.
//
// Order of a request: profile switch -> version check -> idle-close timer off -> log -> device ->
// its objects in the project -> group addresses -> variant -> target-system object with its setters -> by the mode bits
// ProgPhysAddress, Auslesen, compile, Download -> blob write -> answer, timers -> object deleted.
// Once the tool that asked is gone (the link's IsEts2Weg: it was killed) none of the steps from the
// read-out on starts any more, the blob write included; the answer is 0.
// Everything runs on the GUI thread.
#pragma once

#include "AnsiString.h"
#include "KavCompiler.h"

#include <cstdint>
#include <functional>
#include <memory>

class TEtsDeviceParam;
class TMemoryStream;

namespace EtsBridge {
class TEts2Cdi;
struct tagEIB_BASE_PROGRAMMING;
struct DAL_DEVICE_PARAM;
struct DAL_PARAMETER;
} // namespace EtsBridge

namespace KavConfig {

// The target-system object as the request uses it (the real one wraps TKavZielsystem).
class TDownloadZiel
{
public:
    virtual ~TDownloadZiel() = default;
    virtual void SetMedium(int nMedium) = 0;
    virtual void SetWndSupport(void* p) = 0;
    virtual void SetDeviceId(std::int32_t l) = 0;
    virtual void SetNewPhysAddr(std::uint16_t w) = 0;
    virtual void SetOldPhysAddr(std::uint16_t w) = 0;
    virtual void SetProg(const EtsBridge::tagEIB_BASE_PROGRAMMING* p) = 0;
    virtual void SetMode(std::int16_t w) = 0;
    virtual std::int16_t GetMode() const = 0;
    virtual bool ProgPhysAddress() = 0;
    virtual bool Auslesen() = 0;
    virtual bool Download() = 0;
    // The real object that the compiler fills; null in a stand-in.
    virtual KavZielsystem::TKavZielsystem* Kav() = 0;
};

using TDatenTabelle = NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>;

struct TDownloadNachbarn
{
    std::function<std::unique_ptr<TDownloadZiel>(EtsBridge::TEts2Cdi*, TEtsDeviceParam*, bool bApplication8263)>
        fnZielsystem;
    // The compiler entry's ten arguments, the target-system object as the request holds it.
    std::function<bool(TDownloadZiel*, TDatenTabelle*, TEtsDeviceParam*, KavCompiler::TObjectAssociations*,
                       TMemoryStream* pImage, int nRamSizeObjectFlags, int nRamSizeRegisterFlags,
                       TMemoryStream* pZeichensatz, TMemoryStream* pNewData, KavCompiler::TSimulationsDaten*)>
        fnCompiler;

    static TDownloadNachbarn Echt();
};

// What the request and the compile step need of the main window and its current device.
class TDownloadHost
{
public:
    virtual ~TDownloadHost() = default;

    // The main window.
    virtual AnsiString ProfileRead(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sDefault) = 0;
    virtual bool EtsVersionCheck() = 0;
    virtual void SetRequestDeviceId(long lDeviceId) = 0;
    virtual void TimerTimeoutCloseStop() = 0;
    virtual void TimerTimeoutCloseStart() = 0;
    virtual void SetTimerAutoSave(bool bStart) = 0;
    // The trace library for this request, when [Debug] LogStart is on.
    virtual void StartLog() = 0;
    virtual bool SetDevice(long lDeviceId) = 0;
    virtual bool IsApplication8263(long lEtsDeviceId) = 0;
    virtual EtsBridge::TEts2Cdi* GetEts2Cdi() = 0;
    // True once the tool that asked for the request is gone (the link's IsEts2Weg); GetEts2Cdi then
    // answers null, as for a link that is not in order. A host without a link of its own: false.
    virtual bool IsEts2Weg() { return false; }
    virtual void ClearDataChanged() = 0;
    // Shows a plain message box (OK only).
    virtual void MessageBoxOk(const AnsiString& sText, const AnsiString& sCaption) = 0;

    // The current device; the operations below are called only while HatGeraet() is true.
    virtual bool HatGeraet() = 0;
    virtual long GetEtsDeviceId() = 0;
    // False when the project does not deliver an object of the device; the device showed the box.
    virtual bool CheckEtsObjekteVorhanden() = 0;
    virtual bool UpdateGroupAddressFromId() = 0;
    virtual TEtsDeviceParam* GetEtsDeviceParam() = 0;
    // False without a device: the blob was not stored.
    virtual bool WriteBlob() = 0;
    virtual bool UpdateObjectAssociations(KavCompiler::TObjectAssociations& Map) = 0;
    // The resource manager's two RAM sizes; false when the device has no resource manager.
    virtual bool GetRamSizes(int& nObjectFlags, int& nRegisterFlags) = 0;
    virtual void CopyStrukturDatenToDB(TDatenTabelle* pTabelle) = 0;
    virtual TMemoryStream* GetZeichensatzStream() = 0;
    // The device's name as the ETS device record holds it (caption of the device's boxes).
    virtual AnsiString GetGeraeteName() = 0;
    virtual TMemoryStream* GetUsedImageStream() = 0;
    virtual TMemoryStream* GetNewDataStream() = 0;
};

// The download request (1501). Answers through bSendReturn and nResult.
void DoDownload2(TDownloadHost& Host, const TDownloadNachbarn& Nachbarn, bool& bSendReturn, int& nResult,
                 void* pWndSupport, long lDeviceId, std::uint16_t wNewPhysAddr, std::uint16_t wOldPhysAddr,
                 const EtsBridge::tagEIB_BASE_PROGRAMMING& Prog, std::uint16_t wMode);

// True when the current device has a character set to compile; otherwise shows the box naming the
// device and answers false.
bool HatZeichensatz(TDownloadHost& Host);

// Compiles the current device for pZiel; pSimulation null for a download, which a device without a
// character set does not get (HatZeichensatz); the preview's compile (a simulation record) goes on
// with blank glyphs.
bool Kompiliere(TDownloadHost& Host, const TDownloadNachbarn& Nachbarn, TDownloadZiel* pZiel,
                KavCompiler::TSimulationsDaten* pSimulation);

// True when the device's ETS parameter "Versionskennung" has the value 300.
bool IsApplication8263(EtsBridge::TEts2Cdi* pEts2Cdi, long lEtsDeviceId);

} // namespace KavConfig

namespace KavConfig {
// The variant check over its two reads (the link's DalGetDeviceParamData with mode, and
// DalGetParameterData with mode 3 for a parameter id); each answers the link's code, 0 for a record.
bool IsApplication8263(const std::function<int(int nMode, EtsBridge::DAL_DEVICE_PARAM& Rec)>& fnDeviceParam,
                       const std::function<int(long lParameterId, EtsBridge::DAL_PARAMETER& Rec)>& fnParameter);
} // namespace KavConfig
