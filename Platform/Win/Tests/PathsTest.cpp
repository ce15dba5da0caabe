#include "FileVersion.h"
#include "IniFile.h"
#include "Paths.h"
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>
#include <vector>

// Which kinds of path a file function takes is said by its parameter's type: a native path, or
// bytes whose kind the call does not say (a std::string, a char pointer), handed to a function that
// reads system text does not compile; nor is a system path taken for a native one.
namespace
{
template <typename T>
concept NimmtSystemtext = requires(const T& s) {
    NativePath(s);
    ExtractFilePath(s);
};
template <typename T>
concept NimmtProfildatei = requires(const T& s) {
    GetPrivateProfileInt("A", "B", 0, s);
    GetFileVersionInfo(s, 0, 0, nullptr);
};
template <typename T>
concept NimmtNativ = requires(const T& s) { SetNativeProgramFileName(s); };

static_assert(NimmtSystemtext<AnsiString> && NimmtSystemtext<char[8]>);
static_assert(!NimmtSystemtext<std::string> && !NimmtSystemtext<const char*> && !NimmtSystemtext<TNativePath> &&
              !NimmtSystemtext<std::filesystem::path>);
static_assert(NimmtProfildatei<AnsiString> && NimmtProfildatei<char[8]> && NimmtProfildatei<TNativePath> &&
              NimmtProfildatei<std::filesystem::path>);
static_assert(!NimmtProfildatei<std::string> && !NimmtProfildatei<const char*>);
static_assert(NimmtNativ<TNativePath> && NimmtNativ<std::filesystem::path>);
static_assert(!NimmtNativ<std::string> && !NimmtNativ<AnsiString> && !NimmtNativ<const char*>);
static_assert(!std::is_constructible_v<AnsiString, TNativePath> && !std::is_convertible_v<std::string, TNativePath>);
} // namespace

TEST(SafeFileName, TakesABareNameAndRefusesEverythingThatCouldLeaveTheFolder)
{
    EXPECT_EQ(SafeFileName("/data/Blob", "Dev.blob"), "/data/Blob/Dev.blob");
    EXPECT_EQ(SafeFileName("C:\\Pertano\\Blob\\", "Dev.blob"), "C:\\Pertano\\Blob\\Dev.blob");
    EXPECT_EQ(SafeFileName("Pertano\\Blob", Ansi("Gerät..blob")), Ansi("Pertano\\Blob\\Gerät..blob"));

    for (const char* sBad : {"..\\x", "a/b", "/etc/passwd", "..", ".", "", "x\\"})
    {
        try
        {
            SafeFileName("/data/Blob", AnsiString(sBad));
            ADD_FAILURE() << "taken: " << sBad;
        }
        catch (const EUnsafeFileName& e)
        {
            EXPECT_EQ(e.Message, AnsiString("File name \"") + sBad +
                                     "\" refused for folder \"/data/Blob\": only a bare file name without folder or "
                                     "\"..\" is allowed");
        }
    }
    EXPECT_FALSE(IsSafeFileName(AnsiString(std::string("a\0b", 3))));
}

TEST(NativePath, TurnsBackslashesAndWindows1252IntoTheNativePath)
{
    EXPECT_EQ(NativePath(Ansi("Pertano\\Blob\\Gerät.blob")).str(), "Pertano/Blob/Gerät.blob");
}

// A native path is converted already: no AnsiString is made of it, which the file functions would
// convert a second time ("Büro" would become "BÃ¼ro"). SystemPath is the one way back.
static_assert(!std::is_constructible_v<AnsiString, TNativePath>);
static_assert(!std::is_convertible_v<TNativePath, AnsiString>);
static_assert(!std::is_convertible_v<TNativePath, std::string>);
static_assert(!std::is_convertible_v<TNativePath, const char*>);

TEST(ProgramFolder, IsTheRunningProgramsFolderUnlessSetOtherwise)
{
    EXPECT_EQ(ProgramFileName().SubString(1, ProgramFolder().Length()), ProgramFolder());
    EXPECT_EQ(ProgramFileName().SubString(ProgramFolder().Length() + 1, 100), "WinTests");
    SetProgramFileName("/tmp/kav/NobexKav");
    EXPECT_EQ(ProgramFolder(), "/tmp/kav/");
    EXPECT_EQ(ProgramPath("Pertano\\Blob\\"), "/tmp/kav/Pertano\\Blob\\");
    SetProgramFileName("");
    EXPECT_NE(ProgramFolder(), "/tmp/kav/");
}

// Paths of this machine go to the system unconverted; only system text passes NativePath, and
// SystemPath takes a machine path only when NativePath gives it back byte for byte.
TEST(SystemPath, TakesWhatComesBackUnchangedAndRefusesTheRest)
{
    for (const std::string& s : {std::string("/tmp/kav/Gerät – €/x.ini"), std::string("rel/ä"), std::string("/")})
        EXPECT_EQ(NativePath(SystemPath(s)).str(), s);
    EXPECT_EQ(SystemPath("/tmp/Gerät"), Ansi("/tmp/Gerät"));

    struct Case { std::string sPath; const char* pBad; };
    const Case aCases[] = {
        {"/tmp/日本/p.db", "'日' (U+65E5), which Windows-1252 lacks"},
        {"/tmp/\xFF", "the byte 0xFF, which is no UTF-8"},
        {"/tmp/a\\b", "'\\', which system paths read as a folder separator"},
    };
    for (const Case& c : aCases)
    {
        try
        {
            SystemPath(c.sPath);
            ADD_FAILURE() << "taken: " << c.sPath;
        }
        catch (const EPathNotSystemText& e)
        {
            EXPECT_EQ(e.sPath, c.sPath);
            EXPECT_EQ(e.sBad, c.pBad);
            // A console message shows the path as given, not with '?' for what system text lacks.
            EXPECT_EQ(std::string(e.what()),
                      "Path \"" + c.sPath + "\" holds " + c.pBad + "; it cannot be carried as system text");
        }
    }
}

// A program in a non-ASCII folder: the machine path is the folder itself; the system text is the
// same folder where Windows-1252 can write it and refused where it cannot, never "??".
TEST(ProgramFolder, InANonAsciiFolderIsThatFolderOrRefused)
{
    std::string sTemplate = (std::filesystem::temp_directory_path() / "paths-XXXXXX").string();
    ASSERT_NE(mkdtemp(sTemplate.data()), nullptr);
    const std::filesystem::path root = sTemplate;
    for (const char* pszFolder : {"Gerät", "日本"})
    {
        std::filesystem::create_directory(root / pszFolder);
        SetNativeProgramFileName(root / pszFolder / "NobexKav");
        EXPECT_EQ(NativeProgramFolder().str(), (root / pszFolder).string() + "/");
        if (std::string(pszFolder) == "Gerät")
        {
            EXPECT_EQ(ProgramFolder(), SystemPath((root / pszFolder).string() + "/"));
            // A file below the program folder lands in that very folder.
            std::ofstream(NativePath(ProgramPath("Kav.ini")).str()) << "[x]\n";
            EXPECT_TRUE(std::filesystem::exists(root / "Gerät" / "Kav.ini"));
        }
        else
            EXPECT_THROW(ProgramFolder(), EPathNotSystemText);
    }
    SetProgramFileName("");
    std::vector<std::string> vNames;
    for (const auto& e : std::filesystem::directory_iterator(root))
        vNames.push_back(e.path().filename().string());
    std::sort(vNames.begin(), vNames.end());
    EXPECT_EQ(vNames, (std::vector<std::string>{"Gerät", "日本"})) << "no folder made under another name";
    std::filesystem::remove_all(root);
}
