// Downloads into a new panel through the real programs, each in its own process ("kav-ets2 send"
// starts KavConfig, the simulated panel in its file): KavConfig killed with SIGKILL in the middle of
// the first download, inside a download window of device 1 - the next download answers "result 1"
// at once, without the panel's watchdog or a read-out first; and a new panel put in after the
// project's first download (its id table erased, the one-time request to clear the ids used up) is
// downloaded without that request; and the stand-in killed in the middle of a download leaves no
// program running.
#include "TDemoTempProjekt.h"

#include "Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace {

using namespace KavDemo;

class TDownloadAbgebrochen : public ::testing::Test, protected TDemoTempProjekt
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Anlegen("kav-abbruch")); }

    // The keys of the panel file's <Panel> section (the file is replaced whole, so a read sees one
    // state).
    std::map<std::string, std::string> Panel() const
    {
        std::ifstream f(o.Panel());
        std::map<std::string, std::string> m;
        for (std::string s; std::getline(f, s) && s.rfind("</Panel>", 0) != 0;)
            if (const auto n = s.find('='); n != std::string::npos)
                m[s.substr(0, n)] = s.substr(n + 1, s.find_last_not_of("\r") - n);
        return m;
    }

    // The child processes of a process.
    static std::vector<pid_t> Kinder(pid_t nEltern)
    {
        std::vector<pid_t> v;
        for (const auto& e : std::filesystem::directory_iterator("/proc"))
        {
            const std::string sName = e.path().filename().string();
            if (sName.find_first_not_of("0123456789") != std::string::npos)
                continue;
            std::ifstream f(e.path() / "stat");
            const std::string sStat((std::istreambuf_iterator<char>(f)), {});
            const std::size_t nZu = sStat.rfind(')');
            if (nZu == std::string::npos)
                continue;
            std::istringstream in(sStat.substr(nZu + 2));
            char cZustand = 0;
            pid_t nPpid = 0;
            in >> cZustand >> nPpid;
            if (nPpid == nEltern)
                v.push_back(static_cast<pid_t>(std::stoi(sName)));
        }
        return v;
    }

    // Starts `send download` in its own process and waits until the panel has a window of device 1
    // open (with bNachFirmware also past the firmware): the point where the tests kill.
    TProcess StarteBisFenster(bool bNachFirmware)
    {
        TProcess Send = StarteSendDownload();
        bool bImFenster = false;
        for (int i = 0; i < 60000 && !bImFenster && Send.IsRunning(); ++i)
        {
            const auto m = Panel();
            bImFenster = m.count("Fenster") && m.at("Fenster") != "-" && m.at("Geraet") == "0x0001" &&
                         (!bNachFirmware || m.at("FirmwareId") != "0xFFFF");
            if (!bImFenster)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(bImFenster) << "the download never opened a window of device 1";
        return Send;
    }

};

TEST_F(TDownloadAbgebrochen, KilledInsideAWindowOfTheFirstDownloadTheNextSucceedsAtOnce)
{
    // Past the firmware (device 0), a window of device 1 open: the program is killed there.
    TProcess Send = StarteBisFenster(true);
    if (HasFailure())
        return;
    const std::vector<pid_t> vProgramm = Kinder(Send.Pid());
    ASSERT_EQ(vProgramm.size(), 1u);
    ASSERT_EQ(::kill(vProgramm[0], SIGKILL), 0);
    int nExit = 0;
    ASSERT_TRUE(Send.WaitFor(60000, nExit));
    EXPECT_NE(nExit, 0);
    EXPECT_EQ(Panel().at("Anwendung"), "0") << "the kill left the application running";

    EXPECT_EQ(pP->Sende("download", {"download", sId, "--mode", "2"}, {.nSekunden = 300}), "result 1");
    const auto m = Panel();
    EXPECT_EQ(m.at("Fenster"), "-");
    EXPECT_EQ(m.at("Anwendung"), "1");
}

// The stand-in killed in the middle of the download: the program, left without its link, ends by
// itself, and the program folder is free for the next request.
TEST_F(TDownloadAbgebrochen, StandInKilledInsideAWindowTheProgramEndsAndTheNextDownloadRuns)
{
    TProcess Send = StarteBisFenster(false);
    if (HasFailure())
        return;
    const std::vector<pid_t> vProgramm = Kinder(Send.Pid());
    ASSERT_EQ(vProgramm.size(), 1u);
    Send.Kill();
    int nExit = 0;
    ASSERT_TRUE(Send.WaitFor(10000, nExit));
    // Orphaned, the program ends by itself (gone, or a zombie nobody has reaped yet).
    const auto Laeuft = [](pid_t n) {
        std::ifstream f("/proc/" + std::to_string(n) + "/stat");
        const std::string sStat((std::istreambuf_iterator<char>(f)), {});
        const std::size_t nZu = sStat.rfind(')');
        return nZu != std::string::npos && nZu + 2 < sStat.size() && sStat[nZu + 2] != 'Z';
    };
    bool bLaeuft = true;
    for (int i = 0; i < 600 && bLaeuft; ++i)
    {
        bLaeuft = Laeuft(vProgramm[0]);
        if (bLaeuft)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (bLaeuft)
        ::kill(vProgramm[0], SIGKILL);
    ASSERT_FALSE(bLaeuft) << "the orphaned program still ran 60 s after the stand-in was killed";
    EXPECT_EQ(pP->Sende("download", {"download", sId, "--mode", "2"}, {.nSekunden = 300}), "result 1");
}

TEST_F(TDownloadAbgebrochen, ANewPanelAfterTheFirstDownloadIsDownloadedWithoutTheRequestToClearIds)
{
    ASSERT_EQ(pP->Sende("download", {"download", sId, "--mode", "2"}, {.nSekunden = 300}), "result 1");
    // The panel exchanged for a new one at the same address.
    std::filesystem::remove(o.Panel());
    pP->Ets2("new panel", {"panel", "new", o.Panel().string(), "--module", o.sModul, "--address", "1.1.5"});
    EXPECT_EQ(pP->Sende("download", {"download", sId, "--mode", "2"}, {.nSekunden = 300}), "result 1");
    std::ifstream f(pP->Log());
    const std::string sLog((std::istreambuf_iterator<char>(f)), {});
    EXPECT_EQ(sLog.find("Unique-Ids konnten nicht"), std::string::npos);
}

} // namespace
