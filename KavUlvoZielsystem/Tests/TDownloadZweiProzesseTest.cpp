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
#include "TTestProcess.h"
#include "TZielsystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace KavUlvoZielsystem;

namespace {

// Runs a command of the stand-in, its standard error into the file sErr: its exit code, -1 when it
// did not end within 20 s.
int Lauf(const std::vector<std::string>& argv, const std::string& sErr)
{
    TTestProcess kind(argv, {}, {.bStdoutPipe = true, .sStderrFile = sErr});
    kind.WaitForLine("", 20000);
    return kind.WaitForExit(20000);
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
        TTestProcess standIn({KAV_ETS2_PROGRAM, "--db", sDb, "--work-dir", sWork, "--plugin-dir", sWork, "serve",
                              "--socket", sSocket, "--panel", sPanel},
                             {}, {.bStdoutPipe = true, .sStderrFile = (ordner / "serve.err").string()});
        ASSERT_EQ(standIn.WaitForLine("", 20000), "ready " + sSocket) << standIn.Errors();
        ::setenv(KAV_ETS2_SOCKET_ENV, sSocket.c_str(), 1);
        {
            EtsBridge::TEts2Cdi link(nullptr, "317_ID");
            ::unsetenv(KAV_ETS2_SOCKET_ENV);
            for (int i = 0; i < 2000 && !link.IsInOrder(); ++i)
            {
                ProcessMessages();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ASSERT_TRUE(link.IsInOrder()) << standIn.Errors();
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
                ADD_FAILURE() << e.what() << "\n" << standIn.Errors();
            }
            dwNeu = z.dwNewProjektId;
        }
        standIn.Terminate();
        EXPECT_EQ(standIn.WaitForExit(20000), 0) << standIn.Errors();
    }
    const PanelSim::RecPanelZustand p = PanelSim::TPanelSimBus(TNativePath(sPanel), 0x3D).GetZustand();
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
