// kav gui through the real programs: a new folder (with a non-ASCII name) gets the demo's set-up
// and a picture of the main window with the panel device open; the same folder is reused with its
// changes; without a display nothing is touched and the message says how to get one; a folder of
// other files is refused. Ten runs on one folder give the same picture. The demo's files in a non-ASCII folder are where the folder says.
#include "IniFile.h"
#include "Paths.h"
#include "RecDemoOrdner.h"
#include "TDemoDateien.h"
#include "TTestProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct RecLauf
{
    int nRc = -1;
    std::string sOut, sErr;
};

class TFensterStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string sVorlage = (fs::temp_directory_path() / "kav-guitest-XXXXXX").string();
        ASSERT_NE(::mkdtemp(sVorlage.data()), nullptr);
        m_Basis = sVorlage;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(m_Basis, ec);
    }

    // kav-gui with the arguments; vOhne: environment names left out.
    RecLauf Gui(const std::vector<std::string>& args, const std::vector<std::string>& vOhne = {})
    {
        std::vector<std::string> a = {KAV_GUI_PROGRAM};
        a.insert(a.end(), args.begin(), args.end());
        const fs::path Fehler = m_Basis / "gui.err";
        TTestProcess p(a, {}, {.bStdinNull = true, .bStdoutPipe = true, .sStderrFile = Fehler.string(), .vUnsetEnv = vOhne});
        p.ReadToEnd(600000);
        RecLauf r;
        r.nRc = p.Wait();
        r.sOut = p.Output();
        r.sErr = p.Errors();
        return r;
    }

    static std::string Lies(const fs::path& p)
    {
        std::ifstream f(p, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }

    // The stand-in on the folder's database.
    static std::string Ets2(const fs::path& Db, const std::vector<std::string>& args)
    {
        std::vector<std::string> a = {(fs::path(KAV_GUI_PROGRAM).parent_path() / "kav-ets2").string(), "--db", Db.string()};
        a.insert(a.end(), args.begin(), args.end());
        TTestProcess p(a, {}, {.bStdinNull = true, .bStdoutPipe = true});
        p.ReadToEnd(60000);
        EXPECT_EQ(p.Wait(), 0) << a.back();
        return p.Output();
    }

    fs::path m_Basis;
};

TEST_F(TFensterStartTest, NewFolderGetsTheDemosSetUpAndAPictureThenIsReused)
{
    const fs::path Ordner = m_Basis / "Projekt ü 1";
    const fs::path Bild = fs::path(KAV_SCREENSHOT_DIR) / "kav-gui.png";
    // The screenshots' folder is made by whichever test writes first; this one may run alone.
    fs::create_directories(Bild.parent_path());
    RecLauf r = Gui({"--dir", Ordner.string(), "--screenshot", Bild.string()});
    ASSERT_EQ(r.nRc, 0) << r.sOut << r.sErr << Lies(Ordner / "demo.log");
    EXPECT_NE(r.sOut.find("setup: project database, line 1.1, panel device 1 at 1.1.5"), std::string::npos) << r.sOut;
    EXPECT_NE(r.sOut.find("create: result 1"), std::string::npos) << r.sOut;
    EXPECT_NE(r.sOut.find("edit: result 1"), std::string::npos) << r.sOut;
    EXPECT_NE(r.sOut.find("send download 1 --mode 2"), std::string::npos) << "names the next step:\n" << r.sOut;
    const std::string sBild = Lies(Bild);
    ASSERT_GT(sBild.size(), 8u);
    EXPECT_EQ(sBild.substr(0, 8), "\x89PNG\r\n\x1a\n") << "a PNG file";
    EXPECT_GT(sBild.size(), 10000u) << "more than an empty window";
    // The golden picture: the project window at its first size, the display's node in view, texts
    // that do not fit cut with "…", the grid's active row whole in view.
    EXPECT_TRUE(sBild == Lies(fs::path(KAV_DEMO_TEST_DATA) / "kav-gui.png"))
        << "the picture differs from " << KAV_DEMO_TEST_DATA << "/kav-gui.png; the actual picture is " << Bild.lexically_normal().string();
    const std::string sBlob = Ets2(Ordner / "ets2.db", {"blob", "1"});
    EXPECT_FALSE(sBlob.empty()) << "the created device was saved";

    // A change between the runs stays: the folder is reused, not set up again.
    Ets2(Ordner / "ets2.db", {"add-group", "1/2/3", "Licht"});
    const fs::path Bild2 = m_Basis / "zwei.png";
    r = Gui({"--dir", Ordner.string(), "--screenshot", Bild2.string()});
    ASSERT_EQ(r.nRc, 0) << r.sOut << r.sErr << Lies(Ordner / "demo.log");
    EXPECT_NE(r.sOut.find("reusing the project in " + Ordner.string() + " (panel device 1 at 1.1.5)"), std::string::npos)
        << r.sOut;
    EXPECT_EQ(r.sOut.find("setup:"), std::string::npos) << r.sOut;
    EXPECT_TRUE(fs::exists(Bild2));
    const std::string sListe = Ets2(Ordner / "ets2.db", {"list"});
    EXPECT_NE(sListe.find("group 1/2/3 (id 1) \"Licht\""), std::string::npos) << sListe;
    EXPECT_EQ(sListe.find("project 2"), std::string::npos) << sListe;
}

// The project window keeps its place, size and colours from run to run: ten pictures of one folder
// are the same, and the stored size is the first one's.
TEST_F(TFensterStartTest, TenRunsOnOneFolderGiveTheSamePicture)
{
    const fs::path Ordner = m_Basis / "zehn";
    std::string sErstes;
    for (int i = 1; i <= 10; ++i)
    {
        const fs::path Bild = m_Basis / ("bild-" + std::to_string(i) + ".png");
        const RecLauf r = Gui({"--dir", Ordner.string(), "--screenshot", Bild.string()});
        ASSERT_EQ(r.nRc, 0) << "run " << i << "\n" << r.sOut << r.sErr << Lies(Ordner / "demo.log");
        const std::string sBild = Lies(Bild);
        ASSERT_GT(sBild.size(), 10000u) << "run " << i;
        if (i == 1)
            sErstes = sBild;
        else
            EXPECT_TRUE(sBild == sErstes) << "run " << i << ": " << Bild.string() << " differs from the first";
        const std::string sIni = (Ordner / "program" / "KavConfig.ini").string();
        EXPECT_EQ(GetPrivateProfileInt("Window", "VerwHeight", 0, TNativePath(sIni)), 300) << "run " << i;
        EXPECT_EQ(GetPrivateProfileInt("Window", "VerwWidth", 0, TNativePath(sIni)), 620) << "run " << i;
    }
}

TEST_F(TFensterStartTest, WithoutADisplaySaysHowToGetOneAndTouchesNothing)
{
    const fs::path Ordner = m_Basis / "neu";
    const RecLauf r = Gui({"--dir", Ordner.string()}, {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(r.nRc, 1);
    EXPECT_NE(r.sErr.find("there is no display"), std::string::npos) << r.sErr;
    EXPECT_NE(r.sErr.find("xvfb-run -a ./kav gui"), std::string::npos) << r.sErr;
    EXPECT_NE(r.sErr.find("--screenshot FILE"), std::string::npos) << r.sErr;
    EXPECT_FALSE(fs::exists(Ordner));
}

TEST_F(TFensterStartTest, AFolderOfOtherFilesIsRefusedAndKept)
{
    const fs::path Ordner = m_Basis / "andere";
    fs::create_directories(Ordner);
    std::ofstream(Ordner / "notes.txt") << "mine\n";
    const RecLauf r = Gui({"--dir", Ordner.string(), "--screenshot", (m_Basis / "x.png").string()});
    EXPECT_EQ(r.nRc, 2);
    EXPECT_NE(r.sErr.find("is neither empty nor a project folder of kav gui or kav demo"), std::string::npos) << r.sErr;
    EXPECT_EQ(Lies(Ordner / "notes.txt"), "mine\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(Ordner), fs::directory_iterator()), 1);
}

// Mended: a folder the programs cannot carry was made half and printed garbled, a folder as the
// picture failed with the reason only in the log, and a picture in a missing folder made folders
// at the root. Each is refused before anything is made, naming what is wrong.
TEST_F(TFensterStartTest, PathsThatCannotBeUsedAreRefusedBeforeAnythingIsMade)
{
    fs::create_directories(m_Basis / "bilder");
    std::ofstream(m_Basis / "bilder" / "alt.png") << "x";
    const std::string sFremd = "/kav-gui-test-" + std::to_string(::getpid());
    struct
    {
        const char* pszName;
        std::string sOrdner, sBild, sFehler;
    } const aFaelle[] = {
        {"AFolderBeyondWindows1252", "日本proj", "x.png",
         "kav gui: the folder " + (m_Basis / "日本proj").string() + " holds '日' (U+65E5), which Windows-1252 lacks; the "
         "programs carry their folders and files as Windows-1252 system paths: name another one\n"},
        {"AFolderWithABackslash", "a\\b", "x.png",
         "kav gui: the folder " + (m_Basis / "a\\b").string() + " holds '\\', which system paths read as a folder "
         "separator; the programs carry their folders and files as Windows-1252 system paths: name another one\n"},
        {"APictureThatIsAFolder", "p1", "bilder",
         "kav gui: --screenshot " + (m_Basis / "bilder").string() + " is a folder; name the PNG file to write\n"},
        {"APictureInAMissingFolderOutsideTheCurrentOne", "p2", sFremd + "/x.png",
         "kav gui: the picture's folder " + sFremd + " does not exist (kav gui makes missing folders only below the "
         "current folder)\n"},
    };
    for (const auto& f : aFaelle)
    {
        const RecLauf r = Gui({"--dir", (m_Basis / f.sOrdner).string(), "--screenshot", (m_Basis / f.sBild).string()});
        EXPECT_EQ(r.nRc, 2) << f.pszName << "\n" << r.sOut << r.sErr;
        EXPECT_EQ(r.sErr, f.sFehler) << f.pszName;
        EXPECT_EQ(r.sOut, "") << f.pszName;
        EXPECT_FALSE(fs::exists(m_Basis / f.sOrdner)) << f.pszName;
    }
    EXPECT_FALSE(fs::exists(sFremd));
    EXPECT_EQ(Lies(m_Basis / "bilder" / "alt.png"), "x");
}

// A device left not closed (a discard, a failed save, a killed program) makes its next opening ask
// whether the automatic save copy shall be restored; kav gui answers No for the picture and says so.
TEST_F(TFensterStartTest, TheRecoveryQuestionOfADeviceLeftNotClosedIsAnsweredAndNamed)
{
    const fs::path Ordner = m_Basis / "offen";
    RecLauf r = Gui({"--dir", Ordner.string(), "--screenshot", (m_Basis / "eins.png").string()});
    ASSERT_EQ(r.nRc, 0) << r.sOut << r.sErr << Lies(Ordner / "demo.log");
    const AnsiString sIni = SystemPath((Ordner / "program" / "KavConfig.ini").string());
    ASSERT_TRUE(WritePrivateProfileString("Options", "NotClosed", "1", sIni));
    r = Gui({"--dir", Ordner.string(), "--screenshot", (m_Basis / "zwei.png").string()});
    ASSERT_EQ(r.nRc, 0) << r.sOut << r.sErr << Lies(Ordner / "demo.log");
    EXPECT_NE(r.sOut.find("edit: panel device 1 was not closed properly the last time; the question whether its "
                          "automatic save copy shall be restored is answered No"),
              std::string::npos)
        << r.sOut;
    EXPECT_TRUE(fs::exists(m_Basis / "zwei.png"));
}

// The module profile of a folder whose name Windows-1252 can write but ASCII cannot lies in that
// folder (the folder's bytes converted once), and reads back through the profile functions.
TEST(TDemoDateienTest, ProfileOfANonAsciiFolderLiesInThatFolder)
{
    std::string sVorlage = (fs::temp_directory_path() / "kav-dateien-XXXXXX").string();
    ASSERT_NE(::mkdtemp(sVorlage.data()), nullptr);
    KavDemo::RecDemoOrdner o{fs::path(sVorlage) / "FOLDER ü 1"};
    ASSERT_NO_THROW(KavDemo::TDemoDateien::Schreiben(o));
    EXPECT_TRUE(fs::is_regular_file(o.Profil())) << o.Profil().string();
    char acWert[64] = {};
    GetPrivateProfileString("Compiler", "LogDatei", "", acWert, sizeof acWert, SystemPath(o.Profil().string()));
    EXPECT_STREQ(acWert, "Compiler.log");
    std::vector<std::string> vOben;
    for (const auto& e : fs::directory_iterator(sVorlage))
        vOben.push_back(e.path().filename().string());
    EXPECT_EQ(vOben, std::vector<std::string>{"FOLDER ü 1"}) << "no folder of another spelling beside it";
    fs::remove_all(sVorlage);
}

} // namespace
