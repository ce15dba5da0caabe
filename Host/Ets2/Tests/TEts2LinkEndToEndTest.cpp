// The link end to end, in two processes: the program's client (TEts2Cdi_Extended1) in this test
// process, the stand-in in a child process on a temporary folder - the real kav-ets2 program for the
// calls of the program, and this test program started a second time around the stand-in's server
// (TEts2Server) for the requests of the stand-in, which kav-ets2 sends only to a program it starts
// itself. A child is waited for through its "ready" line on standard output and killed when its
// test ends; every wait is bounded.
#include "Ets2Protocol.h"
#include "Ets2TestFolder.h"
#include "Messages.h"
#include "RecEts2Einstellungen.h"
#include "TClock.h"
#include "TEts2BusInterface.h"
#include "TEts2Cdi_Extended1.h"
#include "TEts2Datenbank.h"
#include "TEts2Fortschritt.h"
#include "TEts2Server.h"

#include "CrossProcessConnection.h"
#include "TTestProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Ets2;
namespace P = EtsBridge;

namespace
{

constexpr int kStartMs = 20000;   // bound for a child to get ready and for every answer across it
const AnsiString kModul = "317_ID";

bool PumpUntil(const std::function<bool()>& fnDone, int nMaxMs = kStartMs)
{
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMaxMs);
    for (;;)
    {
        ProcessMessages();
        if (fnDone())
            return true;
        if (std::chrono::steady_clock::now() > tEnd)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A child whose standard output is read line by line through a pipe and whose standard error goes
// to the file sErrFile; destroying it kills a child that still runs, so a failed test leaves none.
RecProcessOptions ChildStreams(const std::string& sErrFile)
{
    return {.bStdoutPipe = true, .sStderrFile = sErrFile};
}

// The client link; records when the client window took a request (on the window's thread).
class TRecordingLink : public P::TEts2Cdi_Extended1
{
public:
    using TEts2Cdi_Extended1::TEts2Cdi_Extended1;
    std::atomic<int> nEditsTaken{0};

protected:
    void OnCdiRequest(WORD nFkt, std::vector<std::uint8_t> Block, HWND hServer) override
    {
        TEts2Cdi_Extended1::OnCdiRequest(nFkt, std::move(Block), hServer);
        if (nFkt == P::FKT_CdiEditParameters)
            ++nEditsTaken;
    }
};

// A temporary folder with the project database, the work and plug-in folders and the socket path;
// the client link in this process connects to the stand-in through KAV_ETS2_SOCKET.
class Ets2LinkEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(workDir);
        std::filesystem::create_directory(pluginDir);
        TEts2Datenbank db{TNativePath(sDb)};
        nProject = db.CreateProject("Haus");
        nArea1 = db.CreateArea(nProject, 1, "Erdgeschoss");
        nArea2 = db.CreateArea(nProject, 2, "");
        nLine11 = db.CreateLine(nArea1, 1, "");
        nLine12 = db.CreateLine(nArea1, 2, "");
        nLine21 = db.CreateLine(nArea2, 1, "");
        nDev5 = db.CreateDevice(nLine11, 5, 317, "Panel A", "Flur");
        nDev6 = db.CreateDevice(nLine11, 6, 42, "Aktor", "");
        nDev7 = db.CreateDevice(nLine12, 7, 317, "Panel B", "");
        nDev8 = db.CreateDevice(nLine21, 8, 317, "Panel C", "");
        auto Object = [&](std::int32_t nDevice, int nNumber, int nSizeCode) {
            RecDeviceObject o;
            o.nDeviceId = nDevice;
            o.nNumber = nNumber;
            o.nSizeCode = nSizeCode;
            return db.AddDeviceObject(o);
        };
        nObj1 = Object(nDev5, 0, 7);
        nObj2 = Object(nDev5, 1, 7);
        nObj3 = Object(nDev5, 2, 0);
        nObj4 = Object(nDev7, 0, 7);
        nSub123 = db.GetOrCreateGroupAddress(nProject, 1, 2, 3, "Licht");
        nSub124 = db.GetOrCreateGroupAddress(nProject, 1, 2, 4, "Dimmen");
        nSub201 = db.GetOrCreateGroupAddress(nProject, 2, 0, 1, "Jalousie");
        RecSubGroup sub;
        db.FindSubGroup(RecDalFilter{nSub123, {-1, -1, -1, -1}}, -1, sub);
        nMiddle12 = sub.nMiddleGroupId;
        RecMiddleGroup middle;
        db.FindMiddleGroup(RecDalFilter{nMiddle12, {-1, -1, -1, -1}}, -1, middle);
        nMain1 = middle.nMainGroupId;
        db.FindSubGroup(RecDalFilter{nSub201, {-1, -1, -1, -1}}, -1, sub);
        db.FindMiddleGroup(RecDalFilter{sub.nMiddleGroupId, {-1, -1, -1, -1}}, -1, middle);
        nMain2 = middle.nMainGroupId;
    }

    void TearDown() override
    {
        pLink.reset();
        pStandIn.reset();
    }

    // Starts "kav-ets2 serve" on the folder and waits for its ready line.
    void StartStandIn()
    {
        pStandIn = std::make_unique<TTestProcess>(
            std::vector<std::string>{KAV_ETS2_PROGRAM, "--db", sDb, "--work-dir", workDir.string(), "--plugin-dir",
                                     pluginDir.string(), "--verbose", "serve", "--socket", sSocket},
            std::map<std::string, std::string>{}, ChildStreams(folder.File("stand-in.err")));
        ASSERT_EQ(pStandIn->WaitForLine("ready ", kStartMs, ProcessMessages), "ready " + sSocket) << pStandIn->Transcript();
    }

    void Connect()
    {
        ::setenv(KAV_ETS2_SOCKET_ENV, sSocket.c_str(), 1);
        pLink = std::make_unique<TRecordingLink>(nullptr, kModul);
        ::unsetenv(KAV_ETS2_SOCKET_ENV);
        ASSERT_TRUE(PumpUntil([&] { return pLink->IsInOrder(); })) << pStandIn->Transcript();
    }

    std::string StandInErrors() const { return ReadFile(folder.File("stand-in.err")); }

    Ets2Test::TTestFolder folder;
    const std::filesystem::path workDir = folder.Path() / "work";
    const std::filesystem::path pluginDir = folder.Path() / "Plug-ins \xC3\xA4";   // UTF-8 on the command line
    const std::string sDb = folder.File("ets2.db");
    const std::string sSocket = folder.File("s.sock");
    std::int32_t nProject = 0, nArea1 = 0, nArea2 = 0, nLine11 = 0, nLine12 = 0, nLine21 = 0;
    std::int32_t nDev5 = 0, nDev6 = 0, nDev7 = 0, nDev8 = 0;
    std::int32_t nObj1 = 0, nObj2 = 0, nObj3 = 0, nObj4 = 0;
    std::int32_t nMain1 = 0, nMain2 = 0, nMiddle12 = 0, nSub123 = 0, nSub124 = 0, nSub201 = 0;
    std::unique_ptr<TTestProcess> pStandIn;
    std::unique_ptr<TRecordingLink> pLink;
};

// Identification, a 1 MB blob both ways (and as stored, read by a second kav-ets2), the module
// profile without regard to case, a second stand-in refused on the live socket, and the stand-in's
// stop reaching the program.
TEST_F(Ets2LinkEndToEnd, IdentificationBlobAndProfileAcrossTheProcesses)
{
    ASSERT_NO_FATAL_FAILURE(StartStandIn());
    ASSERT_NO_FATAL_FAILURE(Connect());

    P::tagETSINFO info;
    ASSERT_TRUE(pLink->GetEtsInfo(info));
    EXPECT_EQ(info.dwEtsVersion, 1299u);
    EXPECT_EQ(info.dwVersionMS, 0x00010002u);
    EXPECT_EQ(info.dwVersionLS, 0x00000065u);
    EXPECT_EQ(info.sEtsWorkDir, Utf8ToAnsi(workDir.string()));
    EXPECT_EQ(info.sDllWorkDir, Utf8ToAnsi(pluginDir.string())) << "Windows-1252 in the record";
    EXPECT_EQ(info.sModulName, kModul);

    std::vector<BYTE> blob(1024 * 1024);
    for (std::size_t i = 0; i < blob.size(); ++i)
        blob[i] = static_cast<BYTE>(i * 7 + (i >> 11));
    ASSERT_TRUE(pLink->BlobWrite(blob.data(), static_cast<DWORD>(blob.size()), nDev5));
    BYTE* pData = nullptr;
    DWORD dwSize = 0;
    ASSERT_TRUE(pLink->BlobRead(&pData, &dwSize, nDev5));
    ASSERT_EQ(dwSize, blob.size());
    EXPECT_TRUE(std::equal(blob.begin(), blob.end(), pData));
    // What the stand-in stored, read from the database by another process while it serves.
    {
        TTestProcess reader(
            {KAV_ETS2_PROGRAM, "--db", sDb, "blob", std::to_string(nDev5), "--out", folder.File("blob.bin")}, {},
            ChildStreams(folder.File("reader.err")));
        int nExit = -1;
        ASSERT_TRUE(reader.WaitFor(kStartMs, nExit, ProcessMessages));
        EXPECT_EQ(nExit, 0) << reader.Transcript();
        const std::string sStored = ReadFile(folder.Path() / "blob.bin");
        EXPECT_TRUE(std::vector<BYTE>(sStored.begin(), sStored.end()) == blob) << sStored.size() << " bytes stored";
    }
    ASSERT_TRUE(pLink->BlobRead(&pData, &dwSize, nDev6));
    EXPECT_EQ(dwSize, 0u) << "a device without blob";
    EXPECT_EQ(pData, nullptr);

    // The profile lies in the plug-in folder the identification named; section and key names are
    // matched without regard to case, so the second write replaces the first value.
    ASSERT_TRUE(pLink->ProfileWrite("Download", "MaxRepeat", "4"));
    AnsiString sValue;
    ASSERT_TRUE(pLink->ProfileRead("DOWNLOAD", "maxrepeat", "3", sValue));
    EXPECT_EQ(sValue, "4");
    ASSERT_TRUE(pLink->ProfileWrite("dOwNlOaD", "MAXREPEAT", "5"));
    ASSERT_TRUE(pLink->ProfileRead("download", "MaxRepeat", "3", sValue));
    EXPECT_EQ(sValue, "5");
    ASSERT_TRUE(pLink->ProfileRead("Download", "Missing", "7", sValue));
    EXPECT_EQ(sValue, "7");
    std::string sIni = ReadFile(pluginDir / "317_ID.ini");
    std::transform(sIni.begin(), sIni.end(), sIni.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(sIni, "[download]\r\nmaxrepeat=5\r\n");

    // A second stand-in on the socket of a live one is refused; the first goes on serving.
    {
        TTestProcess second({KAV_ETS2_PROGRAM, "--db", sDb, "serve", "--socket", sSocket}, {},
                            ChildStreams(folder.File("second.err")));
        int nExit = -1;
        ASSERT_TRUE(second.WaitFor(kStartMs, nExit, ProcessMessages));
        EXPECT_EQ(nExit, 1);
        EXPECT_EQ(ReadFile(folder.File("second.err")),
                  "kav-ets2: cross-process socket '" + sSocket + "': another server is listening on it\n");
        EXPECT_TRUE(pLink->GetEtsInfo(info));
    }

    // SIGTERM: the stand-in tells the program it stops, ends cleanly and removes its socket.
    std::atomic<bool> bStopped{false};
    pLink->OnWmUserSvStop = [&] { bStopped = true; };
    pStandIn->Terminate();
    EXPECT_TRUE(PumpUntil([&] { return bStopped.load(); })) << pStandIn->Transcript();
    int nExit = -1;
    ASSERT_TRUE(pStandIn->WaitFor(kStartMs, nExit, ProcessMessages));
    EXPECT_EQ(nExit, 0) << pStandIn->Transcript();
    EXPECT_FALSE(std::filesystem::exists(sSocket));
    EXPECT_TRUE(PumpUntil([&] { return !pLink->IsInOrder(); }));
}

// One row: a walk of a table with its filters; fnRead reads in the mode given and names the record.
struct RecWalkCase
{
    const char* pszName;
    std::function<int(int nMode, std::int32_t& nId)> fnRead;
    std::vector<std::int32_t> expected;
};

TEST_F(Ets2LinkEndToEnd, RecordWalksWithFiltersEndWithDalEnd)
{
    ASSERT_NO_FATAL_FAILURE(StartStandIn());
    ASSERT_NO_FATAL_FAILURE(Connect());
    P::TEts2Cdi& link = *pLink;

    auto Project = [&](int nMode, std::int32_t& nId) {
        P::DAL_PROJECT r;
        const int n = link.DalGetProjectData(nMode, -1, &r);
        nId = r.lProjectId;
        return n;
    };
    auto Areas = [&](std::int32_t nProjectFilter) {
        return [&, nProjectFilter](int nMode, std::int32_t& nId) {
            P::DAL_AREA r;
            const int n = link.DalGetAreaData(nMode, -1, nProjectFilter, &r);
            nId = r.lAreaId;
            return n;
        };
    };
    auto Lines = [&](std::int32_t nAreaFilter) {
        return [&, nAreaFilter](int nMode, std::int32_t& nId) {
            P::DAL_LINE r;
            const int n = link.DalGetLineData(nMode, -1, nAreaFilter, &r);
            nId = r.lLineId;
            return n;
        };
    };
    auto Devices = [&](long lLine, long lArea, long lProduct, long lProject) {
        return [=, &link](int nMode, std::int32_t& nId) {
            P::DAL_DEVICE r;
            const int n = link.DalGetDeviceData(nMode, -1, lLine, lArea, lProduct, lProject, &r);
            nId = r.lDeviceId;
            return n;
        };
    };
    auto Objects = [&](std::int32_t nDevice) {
        return [&, nDevice](int nMode, std::int32_t& nId) {
            P::DAL_DEVICE_OBJECT r;
            const int n = link.DalGetDeviceObjectData(nMode, -1, nDevice, &r);
            nId = r.lDeviceObjectId;
            return n;
        };
    };
    auto MainGroups = [&](int nMode, std::int32_t& nId) {
        P::DAL_MAINGROUP r;
        const int n = link.DalGetMaingroupData(nMode, -1, nProject, &r);
        nId = r.lMainGroupId;
        return n;
    };
    auto SubGroups = [&](std::int32_t nMiddle) {
        return [&, nMiddle](int nMode, std::int32_t& nId) {
            P::DAL_SUBGROUP r;
            const int n = link.DalGetSubgroupData(nMode, -1, nMiddle, &r);
            nId = r.lSubGroupId;
            return n;
        };
    };

    const RecWalkCase aCases[] = {
        {"projects", Project, {nProject}},
        {"areas of the project", Areas(nProject), {nArea1, nArea2}},
        {"lines of area 1", Lines(nArea1), {nLine11, nLine12}},
        {"devices of line 1.1", Devices(nLine11, -1, -1, -1), {nDev5, nDev6}},
        {"devices of area 1", Devices(-1, nArea1, -1, -1), {nDev5, nDev6, nDev7}},
        {"devices of product 317", Devices(-1, -1, 317, -1), {nDev5, nDev7, nDev8}},
        {"devices of product 317 in area 1", Devices(-1, nArea1, 317, nProject), {nDev5, nDev7}},
        {"devices of an unknown line", Devices(9999, -1, -1, -1), {}},
        {"objects of device 1.1.5", Objects(nDev5), {nObj1, nObj2, nObj3}},
        {"objects of a device without", Objects(nDev6), {}},
        {"main groups of the project", MainGroups, {nMain1, nMain2}},
        {"sub groups of 1/2", SubGroups(nMiddle12), {nSub123, nSub124}},
    };
    for (const RecWalkCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        std::vector<std::int32_t> ids;
        std::int32_t nId = 0;
        int nResult = c.fnRead(P::DAL_MODE_FIRST, nId);
        while (nResult == P::DAL_OK && ids.size() < 100)
        {
            ids.push_back(nId);
            nResult = c.fnRead(P::DAL_MODE_NEXT, nId);
        }
        EXPECT_EQ(nResult, P::DAL_END);
        EXPECT_EQ(ids, c.expected);
        EXPECT_EQ(c.fnRead(P::DAL_MODE_NEXT, nId), P::DAL_ERR) << "mode 2 after the walk's end";
    }

    // Walks of two tables interleaved, as the program walks devices and each device's objects.
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    P::DAL_DEVICE d;
    for (int n = link.DalGetDeviceData(P::DAL_MODE_FIRST, -1, -1, -1, -1, nProject, &d); n == P::DAL_OK && pairs.size() < 100;
         n = link.DalGetDeviceData(P::DAL_MODE_NEXT, -1, -1, -1, -1, nProject, &d))
    {
        P::DAL_DEVICE_OBJECT o;
        for (int m = link.DalGetDeviceObjectData(P::DAL_MODE_FIRST, -1, d.lDeviceId, &o); m == P::DAL_OK;
             m = link.DalGetDeviceObjectData(P::DAL_MODE_NEXT, -1, d.lDeviceId, &o))
            pairs.emplace_back(d.lDeviceId, o.lDeviceObjectId);
    }
    const std::vector<std::pair<std::int32_t, std::int32_t>> expectedPairs = {
        {nDev5, nObj1}, {nDev5, nObj2}, {nDev5, nObj3}, {nDev7, nObj4}};
    EXPECT_EQ(pairs, expectedPairs);

    // Mode 3: one record by its id, the filters still applying.
    P::DAL_DEVICE dev;
    ASSERT_EQ(link.DalGetDeviceData(P::DAL_MODE_BY_ID, nDev7, -1, -1, -1, -1, &dev), P::DAL_OK);
    EXPECT_EQ(dev.lDeviceId, nDev7);
    EXPECT_EQ(dev.lLineId, nLine12);
    EXPECT_EQ(dev.lProjectId, nProject);
    EXPECT_EQ(dev.lProductId, 317);
    EXPECT_EQ(dev.dwDeviceAddress, 7u);
    EXPECT_EQ(dev.sName, "Panel B");
    P::DAL_DEVICE untouched = dev;
    EXPECT_EQ(link.DalGetDeviceData(P::DAL_MODE_BY_ID, nDev7, nLine11, -1, -1, -1, &untouched), P::DAL_END)
        << "another line's filter";
    EXPECT_EQ(untouched.lDeviceId, nDev7) << "no record is delivered with DAL_END";
    EXPECT_EQ(link.DalGetDeviceData(P::DAL_MODE_BY_ID, 9999, -1, -1, -1, -1, &untouched), P::DAL_END);
    EXPECT_EQ(link.DalGetDeviceData(P::DAL_MODE_BY_ID, -1, -1, -1, -1, -1, &untouched), P::DAL_ERR) << "no id";
    EXPECT_EQ(link.DalGetDeviceData(7, -1, -1, -1, -1, -1, &untouched), P::DAL_ERR) << "unknown mode";
    P::DAL_DEVICE_OBJECT obj;
    ASSERT_EQ(link.DalGetDeviceObjectData(P::DAL_MODE_BY_ID, nObj3, -1, &obj), P::DAL_OK);
    EXPECT_EQ(obj.lDeviceId, nDev5);
    EXPECT_EQ(obj.wObjectNumber, 2);
    EXPECT_EQ(obj.wSizeCode, 0);
}

// Associations made through the link are read back through the link; flags set with Sql... are in
// the database after the stand-in was killed and started again on the socket it left behind.
TEST_F(Ets2LinkEndToEnd, AssociationsAndFlagsOutliveARestartOfTheStandIn)
{
    ASSERT_NO_FATAL_FAILURE(StartStandIn());
    ASSERT_NO_FATAL_FAILURE(Connect());

    struct RecLinkCase
    {
        const char* pszName;
        std::int32_t nObject;
        std::int32_t nSub;
        short nPosition;
        short nExpected;
    };
    const RecLinkCase aLinks[] = {
        {"first group of an object", nObj1, nSub123, -1, 1},
        {"second group of it", nObj1, nSub124, -1, 1},
        {"the same pair again", nObj1, nSub124, -1, 1},
        {"object of another size", nObj3, nSub123, -1, -2},
        {"unknown object", 9999, nSub123, -1, -1},
        {"unknown group", nObj1, 9999, -1, -1},
        {"appended to an object", nObj2, nSub124, -1, 1},
        {"position 1 takes the sending mark", nObj2, nSub201, 1, 1},
    };
    for (const RecLinkCase& c : aLinks)
        EXPECT_EQ(pLink->CoLinkObjectToSubGroup(c.nObject, c.nSub, c.nPosition, false, true, true), c.nExpected)
            << c.pszName;

    // The associations of an object, in the order made: sub group, sending mark.
    auto Associations = [&](std::int32_t nObject) {
        std::vector<std::pair<std::int32_t, bool>> v;
        P::DAL_SUB_TO_OBJECT a;
        for (int n = pLink->DalGetSubgroupToObjectData(P::DAL_MODE_FIRST, -1, -1, nObject, &a);
             n == P::DAL_OK && v.size() < 100; n = pLink->DalGetSubgroupToObjectData(P::DAL_MODE_NEXT, -1, -1, nObject, &a))
            v.emplace_back(a.lSubGroupId, a.nSendFlag > 0);
        return v;
    };
    using TAssociations = std::vector<std::pair<std::int32_t, bool>>;
    EXPECT_EQ(Associations(nObj1), (TAssociations{{nSub123, true}, {nSub124, false}}));
    EXPECT_EQ(Associations(nObj2), (TAssociations{{nSub124, false}, {nSub201, true}}));
    EXPECT_EQ(Associations(nObj3), TAssociations{});
    P::DAL_DEVICE_OBJECT o;
    ASSERT_EQ(pLink->DalGetDeviceObjectData(P::DAL_MODE_BY_ID, nObj2, -1, &o), P::DAL_OK);
    EXPECT_EQ(o.sGroupAddress3, "2/0/1 1/2/4") << "sending address first";
    EXPECT_EQ(o.sGroupAddress2, "2/1 1/516");

    // Every flag of object 1 turned from its default; the sending mark of object 1 moved to 1/2/4.
    EXPECT_EQ(pLink->SqlSetDeviceObjectCommFlag(nObj1, false), 1);
    EXPECT_EQ(pLink->SqlSetDeviceObjectReadFlag(nObj1, true), 1);
    EXPECT_EQ(pLink->SqlSetDeviceObjectWriteFlag(nObj1, false), 1);
    EXPECT_EQ(pLink->SqlSetDeviceObjectTransFlag(nObj1, false), 1);
    EXPECT_EQ(pLink->SqlSetDeviceObjectUpdateFlag(nObj1, true), 1);
    EXPECT_EQ(pLink->SqlSetDeviceObjectReadFlag(9999, true), 0) << "unknown object";
    P::DAL_SUB_TO_OBJECT a;
    ASSERT_EQ(pLink->DalGetSubgroupToObjectData(P::DAL_MODE_FIRST, -1, nSub124, nObj1, &a), P::DAL_OK);
    EXPECT_EQ(pLink->SqlSetSubGroupToObjectSendFlag(a.lLinkId, true), 1);
    EXPECT_EQ(pLink->SqlSetSubGroupToObjectSendFlag(9999, true), 0) << "unknown association";

    // Killed without a chance to clean up: the next stand-in finds the stale socket and replaces it.
    pLink.reset();
    pStandIn->Kill();
    int nExit = 0;
    ASSERT_TRUE(pStandIn->WaitFor(kStartMs, nExit, ProcessMessages));
    ASSERT_TRUE(std::filesystem::is_socket(sSocket)) << "the killed stand-in left no socket";
    ASSERT_NO_FATAL_FAILURE(StartStandIn());
    ASSERT_NO_FATAL_FAILURE(Connect());

    ASSERT_EQ(pLink->DalGetDeviceObjectData(P::DAL_MODE_BY_ID, nObj1, -1, &o), P::DAL_OK);
    EXPECT_EQ(o.wCommFlag, 0);
    EXPECT_EQ(o.wReadFlag, 1);
    EXPECT_EQ(o.wWriteFlag, 0);
    EXPECT_EQ(o.wTransFlag, 0);
    EXPECT_EQ(o.wUpdateFlag, 1);
    EXPECT_EQ(o.sGroupAddress3, "1/2/4 1/2/3");
    ASSERT_EQ(pLink->DalGetDeviceObjectData(P::DAL_MODE_BY_ID, nObj2, -1, &o), P::DAL_OK);
    EXPECT_EQ((std::vector<int>{o.wCommFlag, o.wReadFlag, o.wWriteFlag, o.wTransFlag, o.wUpdateFlag}),
              (std::vector<int>{1, 0, 1, 1, 0}))
        << "the neighbour keeps its defaults";
    EXPECT_EQ(Associations(nObj1), (TAssociations{{nSub123, false}, {nSub124, true}}));
}

// The blob of an unknown device: the stand-in answers at once with a reply that is no blob, so the
// link fails at once instead of after the acknowledgement's time-out; the stand-in goes on serving.
TEST_F(Ets2LinkEndToEnd, BlobReadOfAnUnknownDeviceFailsAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartStandIn());
    ASSERT_NO_FATAL_FAILURE(Connect());
    {
        // The real clock: the answer must come before the acknowledgement's time-out, and a clock
        // that jumps ahead while the test waits would end that wait before the stand-in answered.
        const std::uint64_t t0 = GetTickCount64();
        BYTE* pData = nullptr;
        DWORD dwSize = 0;
        try
        {
            pLink->BlobRead(&pData, &dwSize, 9999);
            ADD_FAILURE() << "no error";
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.Message, "cbDaten < sizeof(BLOCK_BLOB)");
        }
        EXPECT_LT(GetTickCount64() - t0, P::ETS2_ACK_TIMEOUT_MS);
    }
    EXPECT_NE(StandInErrors().find("no device with id 9999"), std::string::npos) << pStandIn->Transcript();
    P::tagETSINFO info;
    EXPECT_TRUE(pLink->GetEtsInfo(info));
}

// The second process of RequestsOfTheStandInReachTheEvents: the stand-in's server on the database,
// folders and socket named in the environment. It sends a create request through SendRequest, then
// two edit requests back to back, and prints what came back, one line each. The edits go out
// directly: SendRequest waits for the answer of one request, and an answer that comes while nobody
// waits is logged by the server ("answer N without request"), in the order of arrival.
constexpr const char* kChildSocketEnv = "KAV_ETS2_E2E_CHILD_SOCKET";
constexpr const char* kChildDbEnv = "KAV_ETS2_E2E_CHILD_DB";
constexpr const char* kChildWorkEnv = "KAV_ETS2_E2E_CHILD_WORK";

void Say(const std::string& sLine)
{
    std::cout << sLine << std::endl;
}

TEST(Ets2LinkEndToEndChild, StandInSendingRequests)
{
    const char* pszSocket = std::getenv(kChildSocketEnv);
    if (!pszSocket)
        GTEST_SKIP() << "runs only as the second process of Ets2LinkEndToEnd.RequestsOfTheStandInReachTheEvents";
    RecEts2Einstellungen settings;
    settings.sWorkFolder = Utf8ToAnsi(std::getenv(kChildWorkEnv));
    settings.Complete();
    TEts2Datenbank db(TNativePath(std::getenv(kChildDbEnv)));
    RecDevice first, second;
    ASSERT_TRUE(db.FindDevice(RecDalFilter{}, -1, first));
    ASSERT_TRUE(db.FindDevice(RecDalFilter{}, first.nId, second));
    TEts2Fortschritt meter;
    TEts2BusOhneVerbindung bus;
    TEts2Server server(db, settings, meter, bus);
    std::vector<AnsiString> vLog;
    server.SetLogSink([&](const AnsiString& s) { vLog.push_back(s); });
    server.Listen(TNativePath(pszSocket));
    Say("ready " + server.GetSocketPath());
    ASSERT_TRUE(server.WaitForClient(kStartMs));

    auto Request = [&](unsigned int nFkt, const std::vector<std::uint8_t>& block) {
        int nResult = 0;
        AnsiString sError;
        if (server.SendRequest(nFkt, block, kStartMs, nResult, sError))
            Say("result " + std::to_string(nFkt) + " " + std::to_string(nResult));
        else
            Say("error " + std::to_string(nFkt) + " " + AnsiToUtf8(sError));
    };
    P::BLOCK_CDI_CREATEDEVICE create;
    create.lDeviceId = first.nId;
    create.lMode = -2;
    create.sText = "Gerät 1.1.5"_ansi;
    Request(P::FKT_CdiCreateDevice, create.Encode());

    for (const std::int32_t nDevice : {first.nId, second.nId})
    {
        P::BLOCK_CDI_DEVICE edit;
        edit.lDeviceId = nDevice;
        std::vector<std::uint8_t> block = edit.Encode(P::BLOCK_CDI_EDITPARAMETERS_SIZE);
        COPYDATASTRUCT cds;
        cds.dwData = P::FKT_CdiEditParameters;
        cds.cbData = static_cast<DWORD>(block.size());
        cds.lpData = block.data();
        const LRESULT nAccepted = SendMessage(server.GetClientWnd(), WM_COPYDATA,
                                              reinterpret_cast<WPARAM>(server.GetServerWnd()), reinterpret_cast<LPARAM>(&cds));
        Say("accepted 1201 " + std::to_string(nDevice) + " " + std::to_string(nAccepted));
    }
    auto Answers = [&] {
        std::vector<std::string> v;
        for (const AnsiString& s : vLog)
            if (s.Pos("without request") != 0)
                v.push_back(AnsiToUtf8(s));
        return v;
    };
    const std::uint64_t nStart = GetTickCount64();
    while (Answers().size() < 2 && GetTickCount64() - nStart < kStartMs)
    {
        ProcessMessages();
        Sleep(5);
    }
    for (const std::string& s : Answers())
        Say("answer to 1201: " + s);

    EXPECT_TRUE(server.SendStop());
    const std::uint64_t nStop = GetTickCount64();
    while (server.HasClient() && GetTickCount64() - nStop < kStartMs)
    {
        ProcessMessages();
        Sleep(5);
    }
    EXPECT_FALSE(server.HasClient()) << "the program did not stop";
}

// Requests of the stand-in reach the bound events on worker threads with their decoded fields; two
// requests of one kind run one after the other; each event's result reaches the stand-in.
TEST_F(Ets2LinkEndToEnd, RequestsOfTheStandInReachTheEvents)
{
    TTestProcess standIn({"/proc/self/exe", "--gtest_filter=Ets2LinkEndToEndChild.StandInSendingRequests"},
                         {{kChildSocketEnv, sSocket}, {kChildDbEnv, sDb}, {kChildWorkEnv, workDir.string()}},
                         ChildStreams(folder.File("child.err")));
    ASSERT_EQ(standIn.WaitForLine("ready ", kStartMs, ProcessMessages), "ready " + sSocket) << standIn.Transcript();

    ::setenv(KAV_ETS2_SOCKET_ENV, sSocket.c_str(), 1);
    pLink = std::make_unique<TRecordingLink>(nullptr, kModul);
    ::unsetenv(KAV_ETS2_SOCKET_ENV);
    const std::thread::id mainThread = std::this_thread::get_id();

    std::mutex mutex;
    std::vector<std::string> vTrace;               // what the events did, in order
    std::vector<std::thread::id> vEditThreads;
    std::thread::id createThread;
    auto Trace = [&](const std::string& s) {
        std::lock_guard lock(mutex);
        vTrace.push_back(s);
    };
    pLink->OnCdiCreateDevice = [&](bool&, int& nResult, DWORD, long lDeviceId, long lMode, const AnsiString& sText) {
        {
            std::lock_guard lock(mutex);
            createThread = std::this_thread::get_id();
        }
        Trace("create " + std::to_string(lDeviceId) + " " + std::to_string(lMode) + " " + AnsiToUtf8(sText));
        nResult = 1;
    };
    pLink->OnCdiEditParameters = [&](bool&, int& nResult, DWORD, long lDeviceId) {
        {
            std::lock_guard lock(mutex);
            vEditThreads.push_back(std::this_thread::get_id());
        }
        Trace("begin edit " + std::to_string(lDeviceId));
        // The first edit lasts until the second has reached the program: a worker that did not wait
        // for it would start the second meanwhile.
        const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMs);
        while (lDeviceId == nDev5 && pLink->nEditsTaken < 2 && std::chrono::steady_clock::now() < tEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Trace("end edit " + std::to_string(lDeviceId));
        nResult = 2000 + static_cast<int>(lDeviceId);
    };
    std::atomic<bool> bStopped{false};
    pLink->OnWmUserSvStop = [&] { bStopped = true; };

    EXPECT_EQ(standIn.WaitForLine("result 1100", kStartMs, ProcessMessages), "result 1100 1") << standIn.Transcript();
    for (const std::int32_t nDevice : {nDev5, nDev6})
        EXPECT_EQ(standIn.WaitForLine("accepted 1201", kStartMs, ProcessMessages), "accepted 1201 " + std::to_string(nDevice) + " 1")
            << standIn.Transcript();
    for (const std::int32_t nDevice : {nDev5, nDev6})
        EXPECT_EQ(standIn.WaitForLine("answer to 1201", kStartMs, ProcessMessages),
                  "answer to 1201: answer " + std::to_string(2000 + nDevice) + " without request")
            << standIn.Transcript();
    EXPECT_TRUE(PumpUntil([&] { return bStopped.load(); }));
    pLink.reset();
    int nExit = -1;
    ASSERT_TRUE(standIn.WaitFor(kStartMs, nExit, ProcessMessages)) << standIn.Transcript();
    EXPECT_EQ(nExit, 0) << standIn.Transcript();

    std::lock_guard lock(mutex);
    const std::vector<std::string> expectedTrace = {
        "create " + std::to_string(nDev5) + " -2 Gerät 1.1.5",
        "begin edit " + std::to_string(nDev5), "end edit " + std::to_string(nDev5),
        "begin edit " + std::to_string(nDev6), "end edit " + std::to_string(nDev6)};
    EXPECT_EQ(vTrace, expectedTrace);
    EXPECT_NE(createThread, mainThread);
    ASSERT_EQ(vEditThreads.size(), 2u);
    EXPECT_NE(vEditThreads[0], mainThread);
    EXPECT_EQ(vEditThreads[0], vEditThreads[1]) << "one worker for the requests of a kind";
}

} // namespace
