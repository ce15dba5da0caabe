// Two processes: "kav-ets2 serve --panel FILE" is the engineering tool with the simulated panel in
// its own process; the target-system core downloads a description over the link's socket into it,
// and the panel file then holds the images and the new project id. Every wait is bounded; a child
// still running when the test ends is killed.
#include "CrossProcessConnection.h"
#include "EZielsystem.h"
#include "Messages.h"
#include "TEts2Cdi.h"
#include "TEtsDevice.h"
#include "TPanelSimBus.h"
#include "TScriptedDialogsGTest.h"
#include "TSynthBeschreibung.h"
#include "TZielsystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace KavUlvoZielsystem;

namespace {

std::string Lies(const std::string& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// A child process; its standard output through a pipe, its standard error into a file.
class TKind
{
public:
    TKind(const std::vector<std::string>& argv, const std::string& sErr) : m_sErr(sErr)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        m_fd = fds[0];
        std::vector<char*> v;
        for (const std::string& s : argv)
            v.push_back(const_cast<char*>(s.c_str()));
        v.push_back(nullptr);
        posix_spawn_file_actions_t a;
        posix_spawn_file_actions_init(&a);
        posix_spawn_file_actions_adddup2(&a, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&a, STDERR_FILENO, sErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int n = ::posix_spawn(&m_pid, v[0], &a, nullptr, v.data(), environ);
        posix_spawn_file_actions_destroy(&a);
        ::close(fds[1]);
        if (n != 0)
            throw std::runtime_error("cannot start " + argv[0]);
    }
    ~TKind()
    {
        if (!m_bEnde)
        {
            ::kill(m_pid, SIGKILL);
            int n = 0;
            ::waitpid(m_pid, &n, 0);
        }
        ::close(m_fd);
    }
    TKind(const TKind&) = delete;
    TKind& operator=(const TKind&) = delete;

    // The first output line, "" after 20 s or at the end of the output.
    std::string ErsteZeile()
    {
        const auto tEnde = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::string s;
        while (std::chrono::steady_clock::now() < tEnde)
        {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0)
                continue;
            char c = 0;
            if (::read(m_fd, &c, 1) != 1)
                return "";
            if (c == '\n')
                return s;
            s += c;
        }
        return "";
    }
    // Ends the child with SIGTERM; its exit code, -1 when it did not end within 20 s.
    int Beenden()
    {
        ::kill(m_pid, SIGTERM);
        for (int i = 0; i < 2000; ++i)
        {
            int n = 0;
            if (::waitpid(m_pid, &n, WNOHANG) == m_pid)
            {
                m_bEnde = true;
                return WIFEXITED(n) ? WEXITSTATUS(n) : 128 + WTERMSIG(n);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    std::string Fehler() const { return Lies(m_sErr); }

private:
    std::string m_sErr;
    pid_t m_pid = -1;
    int m_fd = -1;
    bool m_bEnde = false;
};

int Lauf(const std::vector<std::string>& argv, const std::string& sErr)
{
    TKind k(argv, sErr);
    k.ErsteZeile();
    for (int i = 0; i < 2000; ++i)
    {
        int n = 0;
        if (::waitpid(-1, &n, WNOHANG) > 0)
            return WIFEXITED(n) ? WEXITSTATUS(n) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

TEST(DownloadZweiProzesse, StandInWithThePanelFileTakesTheDownload)
{
    TScriptedDialogsGuard dialogs;
    std::string sVorlage = (std::filesystem::temp_directory_path() / "zs2-XXXXXX").string();
    ASSERT_NE(mkdtemp(sVorlage.data()), nullptr);
    const std::filesystem::path ordner = sVorlage;
    const std::string sDb = (ordner / "ets2.db").string(), sPanel = (ordner / "panel.txt").string(),
                      sSocket = (ordner / "s.sock").string(), sWork = ordner.string();
    ASSERT_EQ(Lauf({KAV_ETS2_PROGRAM, "--db", sDb, "init", "Haus"}, (ordner / "init.err").string()), 0);
    ASSERT_EQ(Lauf({KAV_ETS2_PROGRAM, "panel", "new", sPanel, "--address", "1.1.5"}, (ordner / "new.err").string()),
              0);
    // The pauses after each page and error cost real time here.
    std::ofstream(ordner / "317_ID.ini") << "[Zielsystem]\r\nDelayAfter0x100Block=0\r\n";

    // The display processor's EEPROM (three clusters): every call crosses the socket with the link's
    // 10 ms polling, so a flash window of 222 clusters to check would cost half a minute.
    ZsTest::TSynthBeschreibung d;
    d.Fuelle("UserSoftwareRBGEEPROM", 0x0100, 0x0110, 0x90);
    d.Fuelle("UserSoftwareRBGEEPROM", 0x0250, 0x0260, 0xA0);
    std::uint32_t dwNeu = 0;
    {
        TKind standIn({KAV_ETS2_PROGRAM, "--db", sDb, "--work-dir", sWork, "--plugin-dir", sWork, "serve", "--socket",
                       sSocket, "--panel", sPanel},
                      (ordner / "serve.err").string());
        ASSERT_EQ(standIn.ErsteZeile(), "ready " + sSocket) << standIn.Fehler();
        ::setenv(KAV_ETS2_SOCKET_ENV, sSocket.c_str(), 1);
        {
            EtsBridge::TEts2Cdi link(nullptr, "317_ID");
            ::unsetenv(KAV_ETS2_SOCKET_ENV);
            for (int i = 0; i < 2000 && !link.IsInOrder(); ++i)
            {
                ProcessMessages();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ASSERT_TRUE(link.IsInOrder()) << standIn.Fehler();
            TZielsystem z(&link, false);
            z.SetMedium(mdEib);
            z.SetNewPhysAddr(0x1105);
            z.SetMode(2);
            const std::string s = d.Text();
            z.pDescription->WriteBuffer(s.data(), static_cast<int>(s.size()));
            try
            {
                z.pEtsDevice->Einlesen();
                z.Connect();
                z.ApplicationStop("");
                z.SelectDevice(1, "");
                z.ProjectIdRead("");
                EXPECT_FALSE(z.pEtsDevice->DatenReadFromFile(""));
                z.pEtsDevice->DatenErfassen();
                z.pEtsDevice->Download(dlmFast);
                z.ApplicationStart("");
                z.Disconnect();
                z.pEtsDevice->DatenWriteToFile("");
            }
            catch (const Exception& e)
            {
                ADD_FAILURE() << e.what() << "\n" << standIn.Fehler();
            }
            dwNeu = z.dwNewProjektId;
        }
        EXPECT_EQ(standIn.Beenden(), 0) << standIn.Fehler();
    }
    const PanelSim::RecPanelZustand p = PanelSim::TPanelSimBus(sPanel, 0x3D).GetZustand();
    EXPECT_EQ(p.speicher[4].At(0x0111), 0x00) << "the fill byte of the display processor's EEPROM";
    EXPECT_EQ(p.speicher[4].At(0x02F4), 0x00);
    for (auto [a, b] : d.Bytes("UserSoftwareRBGEEPROM"))
        EXPECT_EQ(p.speicher[4].At(a), b) << std::hex << a;
    // Device 1's project id at its EEPROM 2-5, least significant byte first.
    const std::uint32_t dwId = p.speicher[4].At(2) | (p.speicher[4].At(3) << 8) | (p.speicher[4].At(4) << 16) |
                               (std::uint32_t(p.speicher[4].At(5)) << 24);
    EXPECT_EQ(dwId, dwNeu);
    EXPECT_TRUE(std::filesystem::exists(ordner / ("X" + [&] {
                                                      char a[9];
                                                      std::snprintf(a, sizeof a, "%08X", dwNeu);
                                                      return std::string(a);
                                                  }() + ".lim")));
    std::filesystem::remove_all(ordner);
}

} // namespace
