// The main window under a real X server (xvfb-run): the stand-in creates a panel, the program opens
// it for editing with windows, and the user script selects the display, takes the screenshot,
// prints the device into a PDF (its tree with the windows' icons) and closes; a second run grabs
// the options dialog and confirms it; a third opens the preview of the demo's panel. CTest runs
// these suites under xvfb-run only (the suite names end in Child, so the offscreen run of the other
// tests leaves them out); the pictures go to KAV_SCREENSHOT_FILE and beside it.
#include "IniFile.h"
#include "Paths.h"
#include "TBenutzerSkript.h"
#include "TDemoDateien.h"
#include "TEts2Datenbank.h"
#include "TEts2PanelProdukt.h"
#include "TTestProcess.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs a program with extra environment, its standard error appended to Fehler; its standard
// output without the line ends at its end, and the exit code in nRc.
std::string Lauf(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env, int& nRc,
                 const fs::path& Fehler)
{
    TTestProcess Prozess(argv, env, {.bStdoutPipe = true, .sStderrFile = Fehler.string(), .bStderrAppend = true});
    Prozess.ReadToEnd(INFINITE);
    nRc = Prozess.Wait();
    std::string s = Prozess.Output();
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return s;
}

std::string Lies(const fs::path& p)
{
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What the program says once it has carried out every step of sSkript (each of its lines a step):
// the picture and the answer alone do not show that the run got to the script's close.
std::string AlleSchritte(const std::string& sSkript)
{
    return KavConfig::TBenutzerSkript::AlleSchritteZeile(
        static_cast<int>(std::count(sSkript.begin(), sSkript.end(), '\n')));
}

// A panel device in a project of the stand-in, created by the program (headless), in a temporary
// folder; Edit opens it with windows under the user script.
class TBildschirmfotoChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* s = std::getenv("KAV_SCREENSHOT_FILE");
        ASSERT_NE(s, nullptr) << "KAV_SCREENSHOT_FILE names the picture";
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under xvfb-run";
        sBild = s;
        fs::create_directories(Ordner / "Pertano" / "CharacterSet");
        fs::copy_file(KAV_CHARSET_FILE, Ordner / "Pertano" / "CharacterSet" / "CharSetPertano.nft");
        fs::create_directories(fs::path(sBild).parent_path());
        fs::create_directories(Plugin);
        {
            Ets2::TEts2Datenbank Datenbank(Db, Ets2::TEts2Datenbank::TEnumOpen::CreateOrOpen);
            Ets2::AddPanelProdukt(Datenbank);
            const auto nProjekt = Datenbank.CreateProject("Haus");
            const auto nLinie = Datenbank.CreateLine(Datenbank.CreateArea(nProjekt, 1, "Haus"), 1, "Erdgeschoss");
            nDevice = Datenbank.CreateDevice(nLinie, 5, Ets2::ncPanelProduktId, "Panel A", "Flur");
        }
        int nRc = 0;
        EXPECT_EQ(Lauf(Befehl("create"), {{"KAV_PROGRAM_FILE", sProgramm}, {"KAV_WINDOWS", "0"}}, nRc, Fehler), "result 1")
            << Lies(Fehler);
        // The preview (which compiles the panel on firmware files this folder lacks) is not part
        // of these pictures.
        WritePrivateProfileString("Window", "ShowPreview", "0", SystemPath((Ordner / "KavConfig.ini").string()));
    }
    void TearDown() override { fs::remove_all(Ordner); }

    std::vector<std::string> Befehl(const char* sAnfrage) const
    {
        return {KAV_ETS2_PROGRAM, "--db", Db.string(), "--work-dir", Ordner.string(), "--plugin-dir", Plugin.string(),
                "send", sAnfrage, std::to_string(nDevice), "--program", KAV_CONFIG_PROGRAM};
    }
    // `send edit` with windows and the user script; what it prints.
    std::string Edit(const std::string& sSkript)
    {
        const fs::path Skript = Ordner / "edit.script";
        std::ofstream(Skript) << sSkript;
        int nRc = 0;
        const std::string sOut = Lauf(Befehl("edit"),
                                      {{"KAV_PROGRAM_FILE", sProgramm},
                                       {"KAV_WINDOWS", "1"},
                                       {"QT_QPA_PLATFORM", "xcb"},
                                       {"KAV_USER_SCRIPT", Skript.string()}},
                                      nRc, Fehler);
        EXPECT_NE(Lies(Fehler).find(AlleSchritte(sSkript)), std::string::npos)
            << "the program did not get to the user script's last step:\n" << Lies(Fehler);
        return sOut;
    }

    std::string sBild;
    const fs::path Ordner = fs::temp_directory_path() / ("kav-screenshot-" + std::to_string(::getpid()));
    const fs::path Db = Ordner / "ets2.db";
    const fs::path Plugin = Ordner / "plugin";
    const fs::path Fehler = Ordner / "stderr.txt";
    const std::string sProgramm = (Ordner / "KavConfig").string();
    std::int32_t nDevice = 0;
};

TEST_F(TBildschirmfotoChild, MainWindowWithTheProjectWindowOpenAtTheDisplay)
{
    fs::remove(sBild);
    // Then the print of the open device into a PDF: its tree with the windows' icons.
    const fs::path Pdf = Ordner / "doku.pdf";
    std::ostringstream Skript;
    Skript << "select 6332 \"Display\"\nscreenshot \"" << sBild << "\"\nsave \"" << Pdf.string()
           << "\"\naction APrint\naction ABeenden\n";
    EXPECT_EQ(Edit(Skript.str()), "result 1") << Lies(Fehler);

    QImage Bild(QString::fromStdString(sBild));
    ASSERT_FALSE(Bild.isNull()) << Lies(Fehler);
    EXPECT_GE(Bild.width(), 400);
    EXPECT_GE(Bild.height(), 300);
    std::set<QRgb> farben;
    for (int y = 0; y < Bild.height(); y += 7)
        for (int x = 0; x < Bild.width(); x += 7)
            farben.insert(Bild.pixel(x, y));
    EXPECT_GT(farben.size(), 8u) << "the picture shows more than a blank window";

    // pdfimages lists one line per image drawn after two header lines; pdftotext gives the text.
    const fs::path Liste = Ordner / "bilder.txt";
    ASSERT_EQ(std::system(("pdfimages -list '" + Pdf.string() + "' > '" + Liste.string() + "'").c_str()), 0)
        << Lies(Fehler);
    std::ifstream in(Liste);
    int nBilder = -2;
    for (std::string z; std::getline(in, z);)
        ++nBilder;
    EXPECT_GT(nBilder, 10) << "every node of the tree with its icon";
    const fs::path Text = Ordner / "doku.txt";
    ASSERT_EQ(std::system(("pdftotext '" + Pdf.string() + "' '" + Text.string() + "'").c_str()), 0);
    const std::string sText = Lies(Text);
    for (const char* sTeil : {"Projekt: Haus", "Panel A", "Display"})
        EXPECT_NE(sText.find(sTeil), std::string::npos) << sTeil << " in\n" << sText;
}

// The options dialog through the programs: the script grabs it on its first opening (closed as
// Cancel), answers OK on the second; OK writes the dialog's defaults into the module profile and
// the program's settings. The picture is options.png beside the main window's.
TEST_F(TBildschirmfotoChild, OptionsDialogGrabbedThenOkWritesTheProfile)
{
    const fs::path Foto = fs::path(sBild).parent_path() / "options.png";
    fs::remove(Foto);
    std::ostringstream Skript;
    Skript << "screenshot-dialog TDlgOptionen \"" << Foto.string()
           << "\"\naction AOption\nanswer OK\naction AOption\naction ABeenden\n";
    EXPECT_EQ(Edit(Skript.str()), "result 1") << Lies(Fehler);

    QImage Bild(QString::fromStdString(Foto.string()));
    ASSERT_FALSE(Bild.isNull()) << Lies(Fehler);
    EXPECT_GE(Bild.width(), 300);
    EXPECT_GE(Bild.height(), 200);

    const auto Wert = [](const fs::path& Ini, const char* sAbschnitt, const char* sSchluessel) {
        return GetPrivateProfileString(sAbschnitt, sSchluessel, "(missing)", SystemPath(Ini.string())).str();
    };
    const fs::path Profil = Plugin / "317_ID.ini";
    for (const auto& [sSchluessel, sWert] : std::initializer_list<std::pair<const char*, const char*>>{
             {"CleanModuleIds", "0"}, {"MaxRepeat", "3"}, {"UserMemAlles", "0"}, {"ForceFirmware", "0"}, {"ForceModules", "0"}})
        EXPECT_EQ(Wert(Profil, "Download", sSchluessel), sWert) << sSchluessel << " in\n" << Lies(Profil);
    EXPECT_EQ(Wert(Ordner / "KavConfig.ini", "Options", "DlgOptregKarte"), "0") << Lies(Ordner / "KavConfig.ini");
}

// The preview of the demo's new 4-key panel (its firmware and profile files, so that the preview's
// compile runs), opened by the user's command; the picture goes beside the main window's.
TEST(TVorschauFotoChild, PreviewOfANewPanel)
{
    const char* sHaupt = std::getenv("KAV_SCREENSHOT_FILE");
    ASSERT_NE(sHaupt, nullptr) << "KAV_SCREENSHOT_FILE names the main window's picture";
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under xvfb-run";
    const fs::path Bild = fs::path(sHaupt).parent_path() / "preview.png";
    KavDemo::RecDemoOrdner o;
    o.Basis = fs::temp_directory_path() / ("kav-preview-" + std::to_string(::getpid()));
    fs::remove(Bild);
    KavDemo::TDemoDateien::Schreiben(o);
    std::int32_t nDevice = 0;
    {
        Ets2::TEts2Datenbank Datenbank(o.Datenbank(), Ets2::TEts2Datenbank::TEnumOpen::CreateOrOpen);
        KavDemo::TDemoDateien::PanelProdukt(Datenbank);
        const auto nProjekt = Datenbank.CreateProject("Haus");
        const auto nLinie = Datenbank.CreateLine(Datenbank.CreateArea(nProjekt, 1, "Haus"), 1, "Erdgeschoss");
        nDevice = Datenbank.CreateDevice(nLinie, 5, Ets2::ncPanelProduktId, "Panel A", "Flur");
        KavDemo::TDemoDateien::SetzeTasten(Datenbank, nDevice);
    }
    const fs::path Fehler = o.Basis / "stderr.txt";
    const std::vector<std::string> basis = {KAV_ETS2_PROGRAM, "--db", o.Datenbank().string(), "--work-dir",
                                            o.Ets().string(), "--plugin-dir", o.Plugin().string()};
    const std::string sProgramm = o.ProgrammDatei().string();
    int nRc = 0;
    auto a = basis;
    a.insert(a.end(), {"send", "create", std::to_string(nDevice), "--program", KAV_CONFIG_PROGRAM});
    EXPECT_EQ(Lauf(a, {{"KAV_PROGRAM_FILE", sProgramm}, {"KAV_WINDOWS", "0"}}, nRc, Fehler), "result 1") << Lies(Fehler);
    // The preview is not opened with the device, so that the command opens it.
    WritePrivateProfileString("Window", "ShowPreview", "0", SystemPath((o.Programm() / "KavConfig.ini").string()));

    const fs::path Skript = o.Basis / "edit.script";
    const std::string sSkript = "action APreview\nscreenshot \"" + Bild.string() + "\" TDlgKavPreview\naction ABeenden\n";
    std::ofstream(Skript) << sSkript;
    a = basis;
    a.insert(a.end(), {"send", "edit", std::to_string(nDevice), "--program", KAV_CONFIG_PROGRAM});
    EXPECT_EQ(Lauf(a,
                   {{"KAV_PROGRAM_FILE", sProgramm},
                    {"KAV_WINDOWS", "1"},
                    {"QT_QPA_PLATFORM", "xcb"},
                    {"KAV_USER_SCRIPT", Skript.string()}},
                   nRc, Fehler),
              "result 1")
        << Lies(Fehler);
    EXPECT_NE(Lies(Fehler).find(AlleSchritte(sSkript)), std::string::npos) << Lies(Fehler);
    QImage Vorschau(QString::fromStdString(Bild.string()));
    ASSERT_FALSE(Vorschau.isNull()) << Lies(Fehler);
    EXPECT_GE(Vorschau.width(), 200);
    std::set<QRgb> farben;
    for (int y = 0; y < Vorschau.height(); y += 5)
        for (int x = 0; x < Vorschau.width(); x += 5)
            farben.insert(Vorschau.pixel(x, y));
    EXPECT_GT(farben.size(), 8u) << "the picture shows the panel, not a blank window";
    // Closing the device wrote that the preview showed: the next opening brings it along.
    EXPECT_NE(Lies(o.Programm() / "KavConfig.ini").find("ShowPreview=1"), std::string::npos);
    fs::remove_all(o.Basis);
}

} // namespace
