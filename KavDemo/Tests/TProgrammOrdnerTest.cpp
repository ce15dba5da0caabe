// The programs installed in a folder whose name holds a blank and an "ü", as a German user keeps
// them: the stand-in and the main program are copied there (with the plug-ins' registry beside
// them, the plug-ins' folder lib/ linked), so that what the programs find beside their own file -
// the preview's registry and plug-in, their version - is found through that folder's name. kav gui
// runs them through a windowed edit that opens the preview and takes the screenshot.
#include "TTestProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string Lies(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// What a program printed on standard output; its standard error is appended to Fehler.
std::string Lauf(const std::vector<std::string>& args, const fs::path& Fehler, int& nRc)
{
    TTestProcess p(args, {{"QT_QPA_PLATFORM", "offscreen"}},
                   {.bStdinNull = true, .bStdoutPipe = true, .sStderrFile = Fehler.string(), .bStderrAppend = true});
    p.ReadToEnd(600000);
    nRc = p.Wait();
    return p.Output();
}

// The test's temporary folder, removed however the test ends.
struct TTempBasis
{
    TTempBasis()
    {
        std::string sVorlage = (fs::temp_directory_path() / "kav-programmordner-XXXXXX").string();
        if (::mkdtemp(sVorlage.data()))
            Pfad = sVorlage;
    }
    ~TTempBasis()
    {
        std::error_code ec;
        if (!Pfad.empty())
            fs::remove_all(Pfad, ec);
    }
    fs::path Pfad;
};

TEST(TProgrammOrdnerTest, ProgramsInAFolderWithABlankAndAnUmlautOpenThePreviewReadTheirVersionAndTakeThePicture)
{
    const TTempBasis Temp;
    ASSERT_FALSE(Temp.Pfad.empty());
    const fs::path& Basis = Temp.Pfad;
    const fs::path Gebaut = fs::path(KAV_CONFIG_PROGRAM).parent_path();
    const fs::path Installiert = Basis / "Prüf ordner ü";
    fs::create_directories(Installiert / "bin");
    // Copies, not links: a program finds its own file through /proc/self/exe, which names a link's
    // target. The shared libraries are found through the programs' run path.
    for (const char* pszDatei : {"KavConfig", "kav-ets2", "ComRegistry.ini"})
        fs::copy_file(Gebaut / pszDatei, Installiert / "bin" / pszDatei);
    fs::create_directory_symlink(fs::canonical(Gebaut / ".." / "lib"), Installiert / "lib");

    const fs::path Ordner = Basis / "Projekt";
    const fs::path Bild = Basis / "bild.png";
    const fs::path Fehler = Basis / "gui.err";
    int nRc = -1;
    const std::string sOut = Lauf({KAV_GUI_PROGRAM, "--bin", (Installiert / "bin").string(), "--dir", Ordner.string(),
                                   "--screenshot", Bild.string()},
                                  Fehler, nRc);
    ASSERT_EQ(nRc, 0) << sOut << Lies(Fehler) << Lies(Ordner / "demo.log");
    EXPECT_NE(sOut.find("create: result 1"), std::string::npos) << sOut;
    EXPECT_NE(sOut.find("edit: result 1"), std::string::npos) << sOut;

    // The settings held no [Window] ShowPreview: the opening showed the preview, and the closing
    // at the script's last step wrote that it was shown.
    EXPECT_NE(Lies(Ordner / "program" / "KavConfig.ini").find("ShowPreview=1\r\n"), std::string::npos)
        << Lies(Ordner / "program" / "KavConfig.ini");
    const std::string sBild = Lies(Bild);
    ASSERT_GT(sBild.size(), 8u) << Lies(Ordner / "demo.log");
    EXPECT_EQ(sBild.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_GT(sBild.size(), 10000u) << "more than an empty window";

    // The device carries the version the main program read from its own file.
    const std::string sBlob = Lauf({(Installiert / "bin" / "kav-ets2").string(), "--db", (Ordner / "ets2.db").string(),
                                    "blob", "1"},
                                   Fehler, nRc);
    EXPECT_EQ(nRc, 0) << Lies(Fehler);
    EXPECT_NE(sBlob.find("SW-Created-Version=" KAV_PROGRAM_VERSION "\r\n"), std::string::npos) << sBlob.substr(0, 400);
    EXPECT_NE(sBlob.find("SW-Version=" KAV_PROGRAM_VERSION "\r\n"), std::string::npos) << sBlob.substr(0, 400);
}

} // namespace
