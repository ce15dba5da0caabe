// A download through KNXnet/IP with nothing listening at the interface's port (a loopback port
// nobody holds): the kernel refuses the port, the tunnel hears it at once, and the request answers
// "result 0" within seconds instead of waiting out the time-outs; the stand-in's line says what
// happened.
#include "TDemoProgramme.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace KavDemo;

// A UDP port on the loopback that nothing holds once this returns.
std::uint16_t FreierPort()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    return ntohs(a.sin_port);
}

TEST(DownloadOhneSchnittstelle, NothingListeningAtALoopbackPortAnswersZeroWithinThreeSeconds)
{
    ::setenv("KAV_WINDOWS", "0", 1);
    std::string sVorlage = (std::filesystem::temp_directory_path() / "kav-ohne-XXXXXX").string();
    ASSERT_NE(::mkdtemp(sVorlage.data()), nullptr);
    RecDemoOrdner o;
    o.Basis = sVorlage;
    TDemoProgramme p(o, std::filesystem::path(KAV_CONFIG_PROGRAM).parent_path());
    std::ostringstream out;
    const std::string sId = std::to_string(p.Einrichten(out));
    ASSERT_EQ(p.Sende("create", {"create", sId}, {.nSekunden = 120}), "result 1");

    const std::string sZiel = "127.0.0.1:" + std::to_string(FreierPort());
    p.SetBus("knxnetip://" + sZiel);
    const auto t = std::chrono::steady_clock::now();
    EXPECT_EQ(p.Sende("download", {"download", sId, "--mode", "2"}, {.nSekunden = 60, .sErgebnis = "result 0"}), "result 0");
    const double dSekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    EXPECT_LT(dSekunden, 3.0);
    std::ifstream f(p.Log());
    const std::string sLog((std::istreambuf_iterator<char>(f)), {});
    EXPECT_NE(sLog.find("kav-ets2: nothing listens at " + sZiel + ": the port was refused"), std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("no KNXnet/IP interface answered"), std::string::npos) << sLog;
    std::error_code ec;
    std::filesystem::remove_all(o.Basis, ec);
}

} // namespace
