// kav-demo's --dir: a folder name the programs cannot carry (a backslash, a letter Windows-1252
// lacks) is refused, naming what in it does not fit, before anything is made or written there.
#include "TTestProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(TDemoOrdnerTest, AFolderNameTheProgramsCannotCarryIsRefusedBeforeAnythingIsWritten)
{
    // mkdtemp replaces the XXXXXX in place, so it needs a writable string; Basis is taken from it
    // only afterwards.
    std::string sVorlage = (fs::temp_directory_path() / "kav-demoordner-XXXXXX").string();
    ASSERT_NE(::mkdtemp(sVorlage.data()), nullptr);
    const fs::path Basis = sVorlage;
    // Standard error is compared as a whole, so this shared ending includes the line end.
    const std::string sEnde = "; the programs carry their folders and files as Windows-1252 system paths: name another one\n";
    const struct
    {
        const char* pszName;
        fs::path Ordner;
        std::string sGrund;
    } aFaelle[] = {
        {"Backslash", Basis / "Projekt\\1", "'\\', which system paths read as a folder separator"},
        {"BeyondWindows1252", Basis / "日本" / "Projekt", "'日' (U+65E5), which Windows-1252 lacks"},
    };
    // Both cases share Basis, which works because a refused run leaves it empty for the next.
    for (const auto& f : aFaelle)
    {
        // The error file lies beside Basis, not in it: inside, it would itself break the check
        // that the folder is still empty.
        TTestProcess p({KAV_DEMO_PROGRAM, "--bin", fs::path(KAV_DEMO_PROGRAM).parent_path().string(), "--dir",
                        f.Ordner.string()},
                       {}, {.bStdinNull = true, .bStdoutPipe = true, .sStderrFile = (Basis.parent_path() /
                                                                                   (Basis.filename().string() + ".err")).string()});
        // The pipe is drained before the wait, since a child blocked on a full pipe would not
        // exit.
        p.ReadToEnd(60000);
        EXPECT_EQ(p.Wait(), 2) << f.pszName;
        EXPECT_EQ(p.Errors(), "kav demo: the folder " + f.Ordner.string() + " holds " + f.sGrund + sEnde) << f.pszName;
        EXPECT_EQ(p.Output(), "") << f.pszName;
        EXPECT_TRUE(fs::is_empty(Basis)) << f.pszName << ": something was made";
    }
    // Both runs wrote to the same error file, so one removal is enough.
    fs::remove(Basis.parent_path() / (Basis.filename().string() + ".err"));
    fs::remove_all(Basis);
}

} // namespace
