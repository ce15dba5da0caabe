// The download request's mode table, the compile step's arguments and boxes, and the 8263 check,
// against a fake main window and recording stand-ins of the target-system object and the compiler.
#include "TDownloadAblauf.h"

#include "Ets2Protocol.h"
#include "Exception.h"
#include "MessageBox.h"
#include "TDatenManager.h"
#include "TDatenStruktur.h"
#include "TMemoryStream.h"
#include "TScriptedDialogsGTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace KavConfig {
namespace {

using TLog = std::vector<std::string>;

// The target-system object: records each operation, answers what the test set.
struct TZielAntworten
{
    std::optional<std::int16_t> wGetMode; // GetMode's answer; what SetMode got when empty
    bool bPhysAdr = true;
    bool bAuslesen = true;
    bool bDownload = true;
    bool bDownloadWirft = false;
};

// Writes into the log shared with the host and the compiler, so one list shows the order of calls
// across all three. The answers are copied on construction, so a test has to set them before the
// request builds this object.
class TZielStandIn : public TDownloadZiel
{
public:
    TZielStandIn(TLog& Log, const TZielAntworten& A) : m_Log(Log), m_A(A) {}
    // Logging the destruction makes the moment of release visible; in the expected lists it comes
    // after the blob write.
    ~TZielStandIn() override { m_Log.push_back("~Ziel"); }
    void SetMedium(int n) override { m_Log.push_back("SetMedium " + std::to_string(n)); }
    // The pointer is logged as a number, so a test can pass a made-up value such as 3 and find
    // "SetWndSupport 3"; it is never dereferenced here.
    void SetWndSupport(void* p) override { m_Log.push_back("SetWndSupport " + std::to_string(reinterpret_cast<std::uintptr_t>(p))); }
    void SetDeviceId(std::int32_t l) override { m_Log.push_back("SetDeviceId " + std::to_string(l)); }
    void SetNewPhysAddr(std::uint16_t w) override { m_Log.push_back("SetNewPhysAddr " + std::to_string(w)); }
    void SetOldPhysAddr(std::uint16_t w) override { m_Log.push_back("SetOldPhysAddr " + std::to_string(w)); }
    void SetProg(const EtsBridge::tagEIB_BASE_PROGRAMMING* p) override
    {
        // Only the first byte identifies the record: the fixture sets it to 0xA5, which appears as
        // 165.
        m_Log.push_back("SetProg " + std::to_string(p->abData[0]));
    }
    void SetMode(std::int16_t w) override
    {
        m_wMode = w;
        m_Log.push_back("SetMode " + std::to_string(w));
    }
    std::int16_t GetMode() const override
    {
        // This entry is the marker at which NachGetMode cuts the log, so its text must stay the
        // same in both places.
        m_Log.push_back("GetMode");
        return m_A.wGetMode.value_or(m_wMode);
    }
    bool ProgPhysAddress() override { return Melde("ProgPhysAddress", m_A.bPhysAdr); }
    bool Auslesen() override { return Melde("Auslesen", m_A.bAuslesen); }
    bool Download() override
    {
        // Throws before anything is logged, so a download that raises leaves no "Download" entry.
        if (m_A.bDownloadWirft)
            throw std::runtime_error("bus lost");
        return Melde("Download", m_A.bDownload);
    }
    KavZielsystem::TKavZielsystem* Kav() override { return nullptr; }

private:
    bool Melde(const char* s, bool b)
    {
        // Logs before answering, so an operation that fails still appears in the expected lists.
        m_Log.push_back(s);
        return b;
    }
    TLog& m_Log;
    TZielAntworten m_A;
    std::int16_t m_wMode = 0;
};

// The compiler: records its ten arguments.
struct TCompilerAufruf
{
    TDownloadZiel* pZiel = nullptr;
    TDatenTabelle* pDaten = nullptr;
    TEtsDeviceParam* pParam = nullptr;
    KavCompiler::TObjectAssociations Map;
    TMemoryStream* pImage = nullptr;
    int nObj = 0;
    int nReg = 0;
    // The character set is kept as a size read during the call, not as a pointer, while the
    // association map above is a full copy. Both can therefore be checked after the compile step
    // has returned.
    std::size_t nZeichensatzGroesse = 0;
    TMemoryStream* pNewData = nullptr;
    KavCompiler::TSimulationsDaten* pSim = nullptr;
};

// The main window and its device, with the answers the test sets.
class TFakeHost : public TDownloadHost
{
public:
    // Loads a real character set file, so each test starts with a device that can be downloaded.
    // Tests of a missing or broken character set clear the stream first.
    explicit TFakeHost(TLog& Log) : m_Log(Log)
    {
        Zeichensatz.LoadFromFile(Utf8ToAnsi(KAV_CHARSET_FILE), VclFileIo::MiB(16), VclFileIo::TNameOf::User);
    }

    AnsiString sSchalter = "1";
    bool bVersion = true;
    bool bSetDevice = true;
    bool bGeraet = true;
    bool bObjekte = true;
    bool bGruppen = true;
    bool b8263 = false;
    bool bBlob = true;
    bool bAssoziationen = true;
    bool bRessourcen = true;
    long lEtsDeviceId = 77;
    // Holds the boxes that go through the host, each as "text / caption". Boxes shown through the
    // scripted dialogs do not land here, so an empty list says nothing about those.
    std::vector<std::string> Boxen;
    bool bTimerCloseLaeuft = true;
    // Empty until SetTimerAutoSave is called, which keeps "never called" apart from "called with
    // false".
    std::optional<bool> bAutoSave;
    bool bDataChanged = true;
    bool bLogGestartet = false;
    // Starts at a value other than the -1 that a finished request leaves, so a test can tell
    // whether the request touched it.
    long lRequestDeviceId = 5;
    TMemoryStream Zeichensatz;
    TMemoryStream Bild;
    TMemoryStream NewData;
    TEtsDeviceParam* pParam = reinterpret_cast<TEtsDeviceParam*>(0x1234);

    AnsiString ProfileRead(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sDefault) override
    {
        m_Log.push_back("ProfileRead " + std::string(sSection.c_str()) + " " + sKey.c_str() + " " + sDefault.c_str());
        return sSchalter;
    }
    bool EtsVersionCheck() override
    {
        m_Log.push_back("EtsVersionCheck");
        return bVersion;
    }
    // This setter and the timer, auto-save and log methods below it keep only their last state and
    // write no log entry, so the call lists prove nothing about when they ran.
    void SetRequestDeviceId(long l) override { lRequestDeviceId = l; }
    void TimerTimeoutCloseStop() override { bTimerCloseLaeuft = false; }
    void TimerTimeoutCloseStart() override { bTimerCloseLaeuft = true; }
    void SetTimerAutoSave(bool b) override { bAutoSave = b; }
    void StartLog() override { bLogGestartet = true; }
    bool SetDevice(long lId) override
    {
        m_Log.push_back("SetDevice " + std::to_string(lId));
        return bSetDevice;
    }
    bool IsApplication8263(long lId) override
    {
        m_Log.push_back("IsApplication8263 " + std::to_string(lId));
        return b8263;
    }
    // The link: a token the stand-in factory compares; null once the tool is gone, as the real one.
    EtsBridge::TEts2Cdi* pCdi = reinterpret_cast<EtsBridge::TEts2Cdi*>(0x4321);
    bool bEtsWeg = false;
    EtsBridge::TEts2Cdi* GetEts2Cdi() override { return pCdi; }
    bool IsEts2Weg() override { return bEtsWeg; }
    void ClearDataChanged() override { bDataChanged = false; }
    void MessageBoxOk(const AnsiString& sText, const AnsiString& sCaption) override
    {
        Boxen.push_back(std::string(sText.c_str()) + " / " + sCaption.c_str());
    }
    bool HatGeraet() override { return bGeraet; }
    long GetEtsDeviceId() override { return lEtsDeviceId; }
    bool CheckEtsObjekteVorhanden() override
    {
        m_Log.push_back("CheckEtsObjekteVorhanden");
        return bObjekte;
    }
    bool UpdateGroupAddressFromId() override
    {
        m_Log.push_back("UpdateGroupAddressFromId");
        return bGruppen;
    }
    TEtsDeviceParam* GetEtsDeviceParam() override { return pParam; }
    bool WriteBlob() override
    {
        m_Log.push_back("WriteBlob");
        return bBlob;
    }
    bool UpdateObjectAssociations(KavCompiler::TObjectAssociations& Map) override
    {
        // The entry is put in whatever the answer is, so a failing call still leaves a filled map
        // behind. The compile step has to go by the return value.
        Map[806] = 0x0901;
        return bAssoziationen;
    }
    bool GetRamSizes(int& nObj, int& nReg) override
    {
        // Both sizes are set even when the answer is false; 11 and 22 differ so that swapped
        // arguments would be noticed.
        nObj = 11;
        nReg = 22;
        return bRessourcen;
    }
    // Keeps the pointer without filling the table, so a test can check that the compiler receives
    // the very table the host was given. The table may be gone after the compile step, so compare
    // the address only.
    void CopyStrukturDatenToDB(TDatenTabelle* pTabelle) override { pKopie = pTabelle; }
    TMemoryStream* GetZeichensatzStream() override { return &Zeichensatz; }
    AnsiString GetGeraeteName() override { return "Raumbediengeraet 3"; }
    TMemoryStream* GetUsedImageStream() override { return &Bild; }
    TMemoryStream* GetNewDataStream() override { return &NewData; }

    TDatenTabelle* pKopie = nullptr;

private:
    TLog& m_Log;
};

// Runs the download code with both of its neighbours, the target-system factory and the compiler,
// replaced by functions that write to the common log. Log is declared before Host because Host
// keeps a reference to it and must not outlive it.
class TDownloadTest : public TScriptedDialogsTest
{
protected:
    TDownloadTest() : Host(Log)
    {
        Nachbarn.fnZielsystem = [this](EtsBridge::TEts2Cdi* pCdi, TEtsDeviceParam* pParam, bool b8263) {
            EXPECT_EQ(pCdi, Host.pCdi) << "the target system is built on the host's link";
            // A foreign parameter pointer shows as "Ziel ?" in the log, and the 8263 variant adds
            // a suffix, so the call lists check both arguments along with the order.
            Log.push_back(std::string("Ziel ") + (pParam == Host.pParam ? "param" : "?") + (b8263 ? " 8263" : ""));
            return std::make_unique<TZielStandIn>(Log, Ziel);
        };
        Nachbarn.fnCompiler = [this](TDownloadZiel* pZiel, TDatenTabelle* pDaten, TEtsDeviceParam* pParam,
                                     KavCompiler::TObjectAssociations* pMap, TMemoryStream* pImage, int nObj,
                                     int nReg, TMemoryStream* pZeichensatz, TMemoryStream* pNewData,
                                     KavCompiler::TSimulationsDaten* pSim) {
            Log.push_back("Compiler");
            // Filled by position, so the order here must match the members of TCompilerAufruf. It
            // is recorded before either throw below, so the arguments are available for failing
            // compiles too.
            Aufruf = {pZiel, pDaten, pParam, *pMap, pImage, nObj, nReg,
                      static_cast<std::size_t>(pZeichensatz->Size()), pNewData, pSim};
            if (bCompilerWirftException)
                throw Exception("Tabelle voll");
            // An int is not derived from any exception class, so it reaches the compile step's
            // handling of unknown exceptions and not the one for Exception.
            if (bCompilerWirftAnderes)
                throw 42;
            return bCompiler;
        };
        Prog.abData[0] = 0xA5;
    }

    // Sends one request with fixed arguments, of which only the mode varies. They return in the
    // log in decimal: 0x1105 as 4357 for the new address and 0x1101 as 4353 for the old one.
    // Answers must be set in Ziel and Host before this call.
    void Anfrage(std::uint16_t wMode)
    {
        DoDownload2(Host, Nachbarn, bSendReturn, nResult, reinterpret_cast<void*>(3), 4711, 0x1105, 0x1101, Prog,
                    wMode);
    }
    // The log from GetMode on: what the mode bits made happen.
    TLog NachGetMode() const
    {
        auto it = std::find(Log.begin(), Log.end(), "GetMode");
        // The marker itself is left out. A request that stops before GetMode gives an empty list,
        // which no row of the mode table expects, since each ends with "~Ziel".
        return it == Log.end() ? TLog{} : TLog(it + 1, Log.end());
    }

    TLog Log;
    TFakeHost Host;
    TZielAntworten Ziel;
    TDownloadNachbarn Nachbarn;
    bool bCompiler = true;
    bool bCompilerWirftException = false;
    bool bCompilerWirftAnderes = false;
    TCompilerAufruf Aufruf;
    EtsBridge::tagEIB_BASE_PROGRAMMING Prog;
    bool bSendReturn = false;
    int nResult = -1;
};

TEST_F(TDownloadTest, FullRequestCallsInOrderAndLeavesTimers)
{
    Anfrage(2);
    // The whole log is compared, so an added, missing or moved call fails the test. The device is
    // loaded before the group addresses are updated and the variant is asked for, and SetMode
    // comes last among the setters, right before GetMode.
    EXPECT_EQ(Log, (TLog{"ProfileRead DEBUG DoOnCdiDoDownload2 1", "EtsVersionCheck", "SetDevice 4711",
                         "UpdateGroupAddressFromId", "IsApplication8263 77", "Ziel param", "SetMedium 1",
                         "SetWndSupport 3", "SetDeviceId 4711", "SetNewPhysAddr 4357", "SetOldPhysAddr 4353",
                         "SetProg 165", "SetMode 2", "GetMode", "CheckEtsObjekteVorhanden", "Auslesen", "Compiler",
                         "Download", "WriteBlob", "~Ziel"}));
    EXPECT_EQ(nResult, 1);
    EXPECT_TRUE(bSendReturn);
    EXPECT_EQ(Host.lRequestDeviceId, -1);
    EXPECT_TRUE(Host.bTimerCloseLaeuft);
    // An empty optional does not equal false, so this also fails if the auto-save timer was never
    // set.
    EXPECT_EQ(Host.bAutoSave, false);
    EXPECT_FALSE(Host.bDataChanged);
    EXPECT_TRUE(Host.bLogGestartet);
    EXPECT_TRUE(Host.Boxen.empty());
    EXPECT_EQ(Aufruf.pSim, nullptr); // a download passes no simulation record
}

// One row of the mode table: the requested mode, the answers of the four steps, and the calls and
// result that must follow.
struct TModusFall
{
    const char* sName;
    std::uint16_t wMode;
    bool bPhysAdr, bAuslesen, bCompiler, bDownload;
    TLog Erwartet; // from GetMode on
    int nResult;
    // Stands last with a default, so only the rows about missing objects need to give it.
    bool bObjekte = true; // the project delivers every object of the device
};

// Lets the test framework print the case name in its messages instead of the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& os, const TModusFall& F) { return os << F.sName; }

class TModusTabelle : public TDownloadTest, public ::testing::WithParamInterface<TModusFall>
{
};

// Sets the row's answers, sends one request and checks the calls after GetMode. The flag, timer
// and data-changed checks are the same for every row, so even a failed step has to leave the
// window in the same state as a successful one.
TEST_P(TModusTabelle, CallsAndAnswer)
{
    const TModusFall& F = GetParam();
    Ziel.bPhysAdr = F.bPhysAdr;
    Ziel.bAuslesen = F.bAuslesen;
    Ziel.bDownload = F.bDownload;
    bCompiler = F.bCompiler;
    Host.bObjekte = F.bObjekte;
    Anfrage(F.wMode);
    EXPECT_EQ(NachGetMode(), F.Erwartet);
    const auto Pruefungen = [](const TLog& L) { return std::count(L.begin(), L.end(), "CheckEtsObjekteVorhanden"); };
    // Compares the count over the whole log with that of the expected part after GetMode. An
    // object check made before the mode was known would be missing from NachGetMode, but would
    // raise the first count and fail here.
    EXPECT_EQ(Pruefungen(Log), Pruefungen(F.Erwartet)) << "the objects are checked once the mode is known, or never";
    EXPECT_EQ(nResult, F.nResult);
    EXPECT_TRUE(bSendReturn);
    EXPECT_TRUE(Host.bTimerCloseLaeuft);
    EXPECT_EQ(Host.bAutoSave, false);
    EXPECT_FALSE(Host.bDataChanged);
    EXPECT_TRUE(Host.Boxen.empty()); // a missing object's box is the device's own
}

// The calls of a download without address programming. DownloadFails expects them too, because the
// blob is written even after a failed download and only the result changes to 0.
const TLog lstVoll{"CheckEtsObjekteVorhanden", "Auslesen", "Compiler", "Download", "WriteBlob", "~Ziel"};
const TLog lstObjekteFehlen{"CheckEtsObjekteVorhanden", "~Ziel"};

// Mode 1 programs the address only, mode 2 downloads only and mode 3 does both, address first.
// Modes 4 and 5 download without the address, so an odd mode alone does not mean that the address
// is programmed. In mode 3 a failed address ends the request before the read-out and the blob,
// whereas a failed read-out, compile or download still leads to the blob write.
INSTANTIATE_TEST_SUITE_P(
    Modi, TModusTabelle,
    ::testing::Values(
        TModusFall{"Mode0NothingNoBlob", 0, true, true, true, true, {"~Ziel"}, 0},
        TModusFall{"Mode1PhysAddressOnly", 1, true, true, true, true, {"ProgPhysAddress", "~Ziel"}, 1},
        TModusFall{"Mode1PhysAddressFails", 1, false, true, true, true, {"ProgPhysAddress", "~Ziel"}, 0},
        TModusFall{"Mode2Download", 2, true, true, true, true, lstVoll, 1},
        TModusFall{"Mode3PhysAddressThenDownload", 3, true, true, true, true,
                   {"CheckEtsObjekteVorhanden", "ProgPhysAddress", "Auslesen", "Compiler", "Download", "WriteBlob",
                    "~Ziel"},
                   1},
        TModusFall{"Mode3PhysAddressFailsNothingElse", 3, false, true, true, true,
                   {"CheckEtsObjekteVorhanden", "ProgPhysAddress", "~Ziel"}, 0},
        TModusFall{"Mode4NoPhysAddress", 4, true, true, true, true, lstVoll, 1},
        TModusFall{"Mode5NoPhysAddress", 5, true, true, true, true, lstVoll, 1},
        TModusFall{"ReadOutFailsBlobStillWritten", 2, true, false, true, true,
                   {"CheckEtsObjekteVorhanden", "Auslesen", "WriteBlob", "~Ziel"}, 0},
        TModusFall{"CompileFailsBlobStillWritten", 2, true, true, false, true,
                   {"CheckEtsObjekteVorhanden", "Auslesen", "Compiler", "WriteBlob", "~Ziel"}, 0},
        TModusFall{"DownloadFails", 2, true, true, true, false, lstVoll, 0},
        // Mended: a device whose objects the project did not deliver was compiled with flags made up
        // by the failed checks, downloaded and answered 1. A request that downloads stops before the
        // panel, the compile and the blob, one that also programs the address before the address;
        // the device has shown its box. Programming the address alone reads no object and goes on.
        TModusFall{"ObjectsMissingMode0Nothing", 0, true, true, true, true, {"~Ziel"}, 0, false},
        TModusFall{"ObjectsMissingMode1PhysAddressStillProgrammed", 1, true, true, true, true,
                   {"ProgPhysAddress", "~Ziel"}, 1, false},
        TModusFall{"ObjectsMissingMode2StopsBeforeTheReadOut", 2, true, true, true, true, lstObjekteFehlen, 0, false},
        TModusFall{"ObjectsMissingMode3StopsBeforeThePhysAddress", 3, true, true, true, true, lstObjekteFehlen, 0,
                   false},
        TModusFall{"ObjectsMissingMode4StopsBeforeTheReadOut", 4, true, true, true, true, lstObjekteFehlen, 0, false}),
    [](const ::testing::TestParamInfo<TModusFall>& I) { return std::string(I.param.sName); });

TEST_F(TDownloadTest, ModeIsTakenFromTheTargetSystem)
{
    // The bits come from GetMode, not from the request.
    Ziel.wGetMode = 1;
    Anfrage(2);
    EXPECT_EQ(NachGetMode(), (TLog{"ProgPhysAddress", "~Ziel"}));
}

TEST_F(TDownloadTest, SwitchedOffRaisesTheErrorAndTouchesNothing)
{
    // The request queue shows the error and answers the tool with 0 (TFormMainLinkTest).
    Host.sSchalter = "0";
    // Written out with try and catch because the message text is checked as well as the type.
    try
    {
        Anfrage(2);
        ADD_FAILURE() << "no error raised";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message, "OnCdiDoDownload2 ist ausgeschaltet!");
    }
    EXPECT_FALSE(bSendReturn) << "the send-return flag is not touched";
    EXPECT_EQ(nResult, -1) << "the result is not touched";
    // Reading the switch is the only call allowed. The default passed along is 1, the same value
    // with which the other tests let the request run.
    EXPECT_EQ(Log, (TLog{"ProfileRead DEBUG DoOnCdiDoDownload2 1"}));
    EXPECT_TRUE(Host.Boxen.empty());
    EXPECT_EQ(Host.lRequestDeviceId, 5);
}

TEST_F(TDownloadTest, FailedBlobWriteAnswersZero)
{
    // Mended: a download whose project data were not stored used to answer 1.
    Host.bBlob = false;
    Anfrage(2);
    // The blob write is the last step, so the panel has already been downloaded when it fails;
    // only the result tells the tool about it.
    EXPECT_EQ(NachGetMode(), lstVoll);
    EXPECT_EQ(nResult, 0);
    EXPECT_TRUE(bSendReturn);
}

TEST_F(TDownloadTest, VersionCheckFailsLeavesTimerAndAnswersZero)
{
    Host.bVersion = false;
    // Starting from true shows that the early exit does not reset the flag, while the fixture's
    // default of false shows in other tests that the request sets it.
    bSendReturn = true; // the link's default
    Anfrage(2);
    EXPECT_EQ(Log.back(), "EtsVersionCheck");
    EXPECT_EQ(nResult, 0);
    EXPECT_TRUE(bSendReturn);
    EXPECT_TRUE(Host.bTimerCloseLaeuft);
    // This exit comes before the request touches the auto-save timer. The later failures, from
    // SetDevice on, do leave it set to false.
    EXPECT_FALSE(Host.bAutoSave.has_value());
}

TEST_F(TDownloadTest, DeviceNotLoadedShowsBoxAndAnswersZero)
{
    Host.bSetDevice = false;
    Anfrage(2);
    // Nothing may be asked of the device once loading has failed, so the group addresses are not
    // updated and no target system is built.
    EXPECT_EQ(Log.back(), "SetDevice 4711");
    EXPECT_EQ(Host.Boxen, (std::vector<std::string>{"TFormMain::OnCdiDoDownload2, SetDevice / Fehler"}));
    EXPECT_EQ(nResult, 0);
    EXPECT_TRUE(bSendReturn);
    EXPECT_TRUE(Host.bTimerCloseLaeuft);
    EXPECT_EQ(Host.bAutoSave, false);
}

TEST_F(TDownloadTest, GroupAddressesFailAnswerZero)
{
    Host.bGruppen = false;
    Anfrage(2);
    // The exit lies before the variant check and the factory. A target system built by then would
    // have left "~Ziel" as the last entry.
    EXPECT_EQ(Log.back(), "UpdateGroupAddressFromId");
    EXPECT_EQ(nResult, 0);
    EXPECT_TRUE(bSendReturn);
    EXPECT_TRUE(Host.bTimerCloseLaeuft);
    EXPECT_EQ(Host.bAutoSave, false);
}

// Mended: with the tool gone the link answers null and the target system read its working folder
// through it (a crash). Gone, or a link that is not in order: no target system, answer 0, timers
// as after any request.
TEST_F(TDownloadTest, WithoutTheLinkNoTargetSystemIsBuilt)
{
    // Each condition is tested alone: first the tool is reported gone while the pointer is still
    // set, then the pointer is null while the tool counts as present. Either one must be enough to
    // stop.
    for (const bool bWeg : {true, false})
    {
        SCOPED_TRACE(bWeg ? "gone" : "null link");
        Log.clear();
        Host.bEtsWeg = bWeg;
        Host.pCdi = bWeg ? reinterpret_cast<EtsBridge::TEts2Cdi*>(0x4321) : nullptr;
        // This and the following lines set the opposite of what is expected afterwards, so the
        // second pass cannot succeed on values left by the first.
        Host.bTimerCloseLaeuft = false;
        Host.bAutoSave.reset();
        Host.bDataChanged = true;
        bSendReturn = false;
        nResult = -1;
        Anfrage(3);
        // The link is judged after the variant check and before the factory, which would have
        // logged a "Ziel" entry.
        EXPECT_EQ(Log.back(), "IsApplication8263 77");
        EXPECT_EQ(std::count(Log.begin(), Log.end(), "WriteBlob"), 0);
        EXPECT_EQ(nResult, 0);
        EXPECT_TRUE(bSendReturn);
        EXPECT_TRUE(Host.bTimerCloseLaeuft);
        EXPECT_EQ(Host.bAutoSave, false);
        EXPECT_FALSE(Host.bDataChanged);
        EXPECT_TRUE(Host.Boxen.empty());
    }
}

TEST_F(TDownloadTest, VariantGoesToTheTargetSystem)
{
    Host.b8263 = true;
    // Mode 0 is enough here, because the target system is built before the mode decides on any
    // operation.
    Anfrage(0);
    EXPECT_NE(std::find(Log.begin(), Log.end(), "Ziel param 8263"), Log.end());
}

TEST_F(TDownloadTest, TargetSystemDeletedWhenAnErrorPassesThrough)
{
    Ziel.bDownloadWirft = true;
    // The error is not swallowed by the request but reaches the caller. The target system must
    // still be released on the way, and nothing may be called after that.
    EXPECT_THROW(Anfrage(2), std::runtime_error);
    EXPECT_EQ(Log.back(), "~Ziel");
}

// --- The compile step.

TEST_F(TDownloadTest, CompilerGetsItsTenArgumentsInOrder)
{
    // Kompiliere is called directly, without a request around it, so this object belongs to the
    // test and outlives the pointer checks below.
    TZielStandIn Z(Log, Ziel);
    KavCompiler::TSimulationsDaten Sim;
    ASSERT_TRUE(Kompiliere(Host, Nachbarn, &Z, &Sim));
    EXPECT_EQ(Aufruf.pZiel, &Z);
    // Needed besides the next check, since two null pointers would also compare equal.
    EXPECT_NE(Aufruf.pDaten, nullptr);
    EXPECT_EQ(Aufruf.pDaten, Host.pKopie);
    EXPECT_EQ(Aufruf.pParam, Host.pParam);
    EXPECT_EQ(Aufruf.Map, (KavCompiler::TObjectAssociations{{806, 0x0901}}));
    EXPECT_EQ(Aufruf.pImage, &Host.Bild);
    EXPECT_EQ(Aufruf.nObj, 11);
    EXPECT_EQ(Aufruf.nReg, 22);
    EXPECT_EQ(Aufruf.nZeichensatzGroesse, 2048u); // 256 glyphs of 8 bytes
    EXPECT_EQ(Aufruf.pNewData, &Host.NewData);
    EXPECT_EQ(Aufruf.pSim, &Sim);
}

TEST_F(TDownloadTest, CompileStopsWithoutDeviceAssociationsOrResources)
{
    // Each pass makes exactly one of the three host answers fail: 0 the device, 1 the
    // associations, 2 the memory sizes. The step must then return false silently, without a box
    // and before the compiler.
    for (int nFall = 0; nFall < 3; ++nFall)
    {
        SCOPED_TRACE(nFall);
        Host.bGeraet = nFall != 0;
        Host.bAssoziationen = nFall != 1;
        Host.bRessourcen = nFall != 2;
        Log.clear();
        EXPECT_FALSE(Kompiliere(Host, Nachbarn, nullptr, nullptr));
        EXPECT_TRUE(Log.empty());
        EXPECT_TRUE(Host.Boxen.empty());
    }
}

TEST_F(TDownloadTest, FontConversionFailureShowsDetailBox)
{
    Host.Zeichensatz.Clear();
    // ZZ is not a pair of hex digits, so the conversion itself fails. The stream is not empty,
    // which keeps this case apart from the missing character set tested below.
    const std::string sKaputt = "S1230000ZZ\r\n";
    Host.Zeichensatz.Write(sKaputt.data(), static_cast<int>(sKaputt.size()));
    // The expected box has to be registered before the call that shows it.
    Dialogs->Expect(IDOK, "Fehler", "Beim Laden des Zeichensatzes ist ein Fehler aufgetreten.");
    EXPECT_FALSE(Kompiliere(Host, Nachbarn, nullptr, nullptr));
    const auto Shown = Dialogs->Shown();
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_FALSE(Shown[0].sDetail.IsEmpty());
    // The mask 0xF0 cuts the icon out of the message box flags, so the button bits do not affect
    // the check.
    EXPECT_EQ(Shown[0].nFlags & 0xF0u, static_cast<unsigned>(MB_ICONWARNING));
    EXPECT_TRUE(Log.empty()); // the compiler is not called
}

TEST_F(TDownloadTest, DeviceWithoutCharacterSetIsNotDownloaded)
{
    // Mended: an empty character set passed the font conversion and the panel got a font of blank
    // bytes, answered with 1. Now nothing reaches the panel, the physical address neither.
    for (std::uint16_t wMode : {2, 3})
    {
        // Mode 3 is included because it would program the physical address first; the expected
        // calls show that it stops before that as well.
        SCOPED_TRACE(wMode);
        Log.clear();
        Host.Zeichensatz.Clear();
        // The caption is the name the fake host gives its device, so the box tells the user which
        // device is affected.
        Dialogs->Expect(IDOK, "Raumbediengeraet 3", "Der Zeichensatz konnte nicht geladen werden.");
        Anfrage(wMode);
        // The objects are there; the character set is looked at after them.
        EXPECT_EQ(NachGetMode(), (TLog{"CheckEtsObjekteVorhanden", "~Ziel"}));
        EXPECT_EQ(nResult, 0);
        EXPECT_TRUE(bSendReturn);
        EXPECT_TRUE(Host.bTimerCloseLaeuft);
        const auto Shown = Dialogs->Shown();
        ASSERT_FALSE(Shown.empty());
        EXPECT_NE(std::string(Shown.back().sDetail.c_str()).find("Kein Zeichensatz"), std::string::npos);
    }
    // The compile step of a download alone refuses it as well, before the compiler.
    Log.clear();
    // The null simulation record in the next call is what marks this as a real download; the
    // preview test below passes one and is let through.
    Dialogs->Expect(IDOK, "Raumbediengeraet 3", "Der Zeichensatz konnte nicht geladen werden.");
    EXPECT_FALSE(Kompiliere(Host, Nachbarn, nullptr, nullptr));
    EXPECT_TRUE(Log.empty());
}

// The preview's compile (a simulation record) of a device without a character set goes on, without
// a box: the compiler gets the blank glyphs of an empty font text, 256 of 8 bytes.
TEST_F(TDownloadTest, PreviewCompilesADeviceWithoutCharacterSet)
{
    Host.Zeichensatz.Clear();
    KavCompiler::TSimulationsDaten Sim;
    EXPECT_TRUE(Kompiliere(Host, Nachbarn, nullptr, &Sim));
    // Nothing but the compiler is logged, and no dialog was registered in advance, as the preview
    // must go on without asking.
    EXPECT_EQ(Log, (TLog{"Compiler"}));
    EXPECT_EQ(Aufruf.nZeichensatzGroesse, 2048u);
    EXPECT_EQ(Aufruf.pSim, &Sim);
}

TEST_F(TDownloadTest, CompilerErrorsShowTheirBoxes)
{
    bCompilerWirftException = true;
    EXPECT_FALSE(Kompiliere(Host, Nachbarn, nullptr, nullptr));
    bCompilerWirftException = false;
    bCompilerWirftAnderes = true;
    EXPECT_FALSE(Kompiliere(Host, Nachbarn, nullptr, nullptr));
    // Both failures return false and leave one box each. The text of an Exception follows the
    // heading on a new line, while the unknown error has no text to add.
    EXPECT_EQ(Host.Boxen, (std::vector<std::string>{"Exception from Server:\r\nTabelle voll / Compiler",
                                                    "Unknown Exception from Server / Compiler"}));
}

// --- The variant check.

struct T8263Fall
{
    const char* sName;
    std::vector<std::pair<long, long>> Records; // parameter id, value
    // What the device function answers once the records are used up. The cases use 1 for a normal
    // end and 5 for a walk that broke off.
    int nEndCode;
    int nParameterCode;
    bool bErwartet;
};

std::ostream& operator<<(std::ostream& os, const T8263Fall& F) { return os << F.sName; }

class TVariante : public ::testing::TestWithParam<T8263Fall>
{
};

// Feeds the check with two functions: one hands out the device's parameter records one at a time,
// the other gives the name belonging to a parameter id. The modes passed to the first are
// recorded, because the walk must start with 1 and continue with 2.
TEST_P(TVariante, Versionskennung)
{
    const T8263Fall& F = GetParam();
    std::size_t nNaechster = 0;
    std::vector<int> Modi;
    auto fnDevice = [&](int nMode, EtsBridge::DAL_DEVICE_PARAM& Rec) {
        Modi.push_back(nMode);
        // Checked before the access below, so asking again after the last record keeps returning
        // the end code and never reads past the list.
        if (nNaechster == F.Records.size())
            return F.nEndCode;
        Rec.lParameterId = F.Records[nNaechster].first;
        Rec.lValue = F.Records[nNaechster].second;
        ++nNaechster;
        return 0;
    };
    auto fnParameter = [&](long lId, EtsBridge::DAL_PARAMETER& Rec) {
        // Only id 2 carries the name looked for. The name is filled in even when the code reports
        // a failure, so ParameterReadFails can only come out false through the code.
        Rec.sName = lId == 2 ? "Versionskennung" : "Andere";
        return F.nParameterCode;
    };
    EXPECT_EQ(IsApplication8263(fnDevice, fnParameter), F.bErwartet);
    ASSERT_FALSE(Modi.empty());
    EXPECT_EQ(Modi[0], 1);
    for (std::size_t i = 1; i < Modi.size(); ++i)
        EXPECT_EQ(Modi[i], 2);
}

// In Value300 the first record has another name and is passed over, and the second matches with
// exactly 300. Value301 has 300 under the wrong name, so name and value must belong to the same
// record. WalkEndsWithCode5 holds a match and is still false, so a match counts only when the walk
// ends with code 1.
INSTANTIATE_TEST_SUITE_P(Tabelle, TVariante,
                         ::testing::Values(T8263Fall{"Value300", {{1, 7}, {2, 300}}, 1, 0, true},
                                           T8263Fall{"Value299", {{2, 299}}, 1, 0, false},
                                           T8263Fall{"Value301", {{1, 300}, {2, 301}}, 1, 0, false},
                                           T8263Fall{"Missing", {{1, 300}}, 1, 0, false},
                                           T8263Fall{"WalkEndsWithCode5", {{2, 300}}, 5, 0, false},
                                           T8263Fall{"ParameterReadFails", {{2, 300}}, 1, 3, false}),
                         [](const ::testing::TestParamInfo<T8263Fall>& I) { return std::string(I.param.sName); });

} // namespace
} // namespace KavConfig
