// The link with ETS2 in another process: this test program started a second time plays a scripted
// ETS2 behind the cross-process transport; the link finds it through KAV_ETS2_SOCKET.
#include "TEts2Cdi_Extended1.h"
#include "TFakeEts2Server.h"

#include "CrossProcessConnection.h"
#include "CrossProcessListener.h"
#include "Messages.h"
#include "Process.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

using namespace EtsBridge;
using namespace EtsBridgeTest;

namespace
{
const AnsiString kModul = "317_ID";
constexpr const char* kChildEnv = "KAV_ETS2BRIDGE_TEST_CHILD";

// The second process: a scripted ETS2 that answers the identification, then sends a delete request
// for device 41 and expects the result 42, then waits for the client to stop.
TEST(TEts2CdiChild, ScriptedEts2)
{
    const char* sPath = std::getenv(kChildEnv);
    if (!sPath)
        GTEST_SKIP() << "runs only as the second process of TEts2CdiCrossProcess";
    TFakeEts2Server server(kModul);
    tagETSINFO info;
    info.dwEtsVersion = 1299;
    info.sModulName = kModul;
    server.Reply(FKT_GetEtsInfo, BLOCK_ETSINFO::Encode(info));
    TCrossProcessListener listener(TNativePath(sPath), {server.Wnd()});

    ASSERT_TRUE(PumpUntil([&] { return !server.CopyDataFromClient(FKT_GetEtsInfo).empty(); }, 20000));
    ASSERT_TRUE(server.LastClient());
    EXPECT_TRUE(IsProxyWindow(server.LastClient()));
    BLOCK_CDI_DEVICE del;
    del.lDeviceId = 41;
    EXPECT_EQ(server.SendRequest(server.LastClient(), FKT_CdiDeleteDevice, del.Encode(BLOCK_CDI_DELETEDEVICE_SIZE)),
              ETS2_REQUEST_ACCEPTED);
    ASSERT_TRUE(PumpUntil([&] { return !server.Returns().empty(); }, 20000));
    EXPECT_EQ(server.Returns()[0].second, 42);
    EXPECT_TRUE(PumpUntil([&] { return server.StopsSeen() == 1; }, 20000));
}

TEST(TEts2CdiCrossProcess, CallsAndRequestsTravelBetweenTheProcesses)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kavbridge-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string sPath = (dir / "ets2.sock").string();
    TProcess child = TProcess::Start({"/proc/self/exe", "--gtest_filter=TEts2CdiChild.ScriptedEts2"}, {{kChildEnv, sPath}});
    struct TKillGuard
    {
        TProcess& p;
        ~TKillGuard()
        {
            if (p.IsRunning())
                p.Kill();
        }
    } guard{child};
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(sPath); }, 10000));

    ::setenv(KAV_ETS2_SOCKET_ENV, sPath.c_str(), 1);
    {
        TEts2Cdi_Extended1 link(nullptr, kModul, false);
        ::unsetenv(KAV_ETS2_SOCKET_ENV);
        std::atomic<long> lDeleted{0};
        link.OnCdiDeleteDevice = [&](bool&, int& nResult, DWORD, long lDeviceId) {
            nResult = static_cast<int>(lDeviceId + 1);
            lDeleted = lDeviceId;
        };
        ASSERT_TRUE(PumpUntil([&] { return link.IsInOrder(); }));
        EXPECT_TRUE(IsProxyWindow(link.GetServerWnd()));
        tagETSINFO info;
        ASSERT_TRUE(link.GetEtsInfo(info));
        EXPECT_EQ(info.dwEtsVersion, 1299u);
        EXPECT_EQ(info.sModulName, kModul);
        ASSERT_TRUE(PumpUntil([&] { return lDeleted.load() == 41; }, 20000));
        // Destroying the link lets the worker post its answer before the link tells ETS2 it stops.
    }
    int nExit = -1;
    ASSERT_TRUE(child.WaitFor(20000, nExit));
    EXPECT_EQ(nExit, 0);
    std::filesystem::remove_all(dir);
}
} // namespace
