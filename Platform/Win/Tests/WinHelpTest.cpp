#include "AnsiString.h"
#include "TScriptedDialogsGTest.h"
#include "WinHelp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace {

// A stand-in xdg-open first on PATH records its arguments and ends with the code the test gives.
class TWinHelpTest : public TScriptedDialogsTest
{
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() / ("kav-winhelp-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "Hilfe für Geräte");
        m_sPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", (m_dir.string() + ":" + m_sPath).c_str(), 1);
        Oeffner(0);
    }
    void TearDown() override
    {
        ::setenv("PATH", m_sPath.c_str(), 1);
        std::filesystem::remove_all(m_dir);
    }
    void Oeffner(int nCode)
    {
        const std::filesystem::path script = m_dir / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << Protokoll().string() << "'\nexit "
                              << nCode << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    std::filesystem::path Protokoll() const { return m_dir / "geoeffnet.txt"; }
    std::string Geoeffnet() const
    {
        std::ifstream in(Protokoll(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path m_dir;
    std::string m_sPath;
};

} // namespace

TEST_F(TWinHelpTest, TheFinderOpensTheFileAndSaysWhenItCannot)
{
    const std::filesystem::path Datei = m_dir / "Hilfe für Geräte" / "Pertano_de.hlp";
    const AnsiString sDatei = Utf8ToAnsi(Datei.string());

    // No such file: a box that names it, and the opener is not started.
    Dialogs->Expect(IDOK, "Help", "there is no such file.");
    EXPECT_FALSE(WinHelp(nullptr, sDatei, HELP_FINDER, 10));
    EXPECT_EQ(Dialogs->Shown().back().sText, "The help file \"" + sDatei + "\" cannot be opened: there is no such file.");
    EXPECT_EQ(Geoeffnet(), "");

    // The file: the opener gets its path of this machine, and nothing is said.
    std::ofstream(Datei) << "Hilfe";
    EXPECT_TRUE(WinHelp(nullptr, sDatei, HELP_FINDER, 10));
    EXPECT_EQ(Geoeffnet(), Datei.string() + "\n");
    EXPECT_EQ(Dialogs->Shown().size(), 1u);

    // Nothing opens it: the opener's failure is told.
    Oeffner(3);
    Dialogs->Expect(IDOK, "Help", "no program opened it (xdg-open ended with 3).");
    EXPECT_FALSE(WinHelp(nullptr, sDatei, HELP_FINDER, 10));

    // Another command is not the finder: nothing is started or shown.
    EXPECT_FALSE(WinHelp(nullptr, sDatei, HELP_CONTEXT, 10));
    EXPECT_EQ(Dialogs->Shown().size(), 2u);
    EXPECT_EQ(Geoeffnet(), Datei.string() + "\n" + Datei.string() + "\n");
}
