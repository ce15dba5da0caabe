#include "AnsiString.h"
#include "IniFile.h"
#include "Paths.h"
#include "TPipeWaechter.h"
#include "TTestDateiGrenze.h"
#include "VclFileIo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A settings file as the program and the user leave it: LF lines, a comment, blanks around '=',
// Windows-1252 bytes, and the last line without a line end.
const std::string INI_TEXT = "; Einstellungen\n"
                             "[Options]\n"
                             "AutoSave = 1\n"
                             "Number=12abc\n"
                             "Negative=-42\n"
                             "Plus=+7\n"
                             "Text=abc\n"
                             "Empty=\n"
                             "Quoted=\" padded \"\n"
                             "Umlaut=Gr\xE4"
                             "fin\n"
                             "\n"
                             "; Fenster\n"
                             "[Window]\n"
                             "MainTop=10";

class TIniFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A folder of its own (a parameterised test's name holds '/', which would make it two).
        std::string sVorlage = (std::filesystem::temp_directory_path() / "kav-ini-XXXXXX").string();
        ASSERT_NE(::mkdtemp(sVorlage.data()), nullptr);
        m_dir = sVorlage;
        m_sFile = (m_dir / "Kav.ini").string();
        WriteFile(INI_TEXT);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    void WriteFile(const std::string& sText) { std::ofstream(m_sFile, std::ios::binary) << sText; }
    std::string ReadFile() const
    {
        std::ifstream in(m_sFile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Read(const char* sSection, const char* sKey, const char* sDefault = "") const
    {
        char aBuffer[256];
        const DWORD n = GetPrivateProfileString(sSection, sKey, sDefault, aBuffer, sizeof aBuffer, TNativePath(m_sFile));
        EXPECT_EQ(n, std::strlen(aBuffer));
        return aBuffer;
    }

    std::filesystem::path m_dir;
    std::string m_sFile;
};

struct TReadCase
{
    const char* sName;
    const char* sSection;
    const char* sKey;
    const char* sDefault;
    int nDefault;
    std::string sExpected;
    int nExpected;
};

// One row per rule; the string and the integer read of the same key side by side.
const TReadCase READ_CASES[] = {
    {"CaseOfNamesDoesNotCount", "oPTIONS", "autosave", "x", 9, "1", 1},
    {"MissingKeyGivesDefault", "Options", "Missing", "def", 5, "def", 5},
    {"MissingSectionGivesDefault", "Nowhere", "AutoSave", "def", 5, "def", 5},
    {"TrailingBlanksOfTheDefaultAreDropped", "Options", "Missing", "def  ", 0, "def", 0},
    {"NullDefaultIsEmpty", "Options", "Missing", nullptr, 0, "", 0},
    {"LeadingDigitsCount", "Options", "Number", "", 5, "12abc", 12},
    {"NegativeNumber", "Options", "Negative", "", 5, "-42", -42},
    {"PlusSign", "Options", "Plus", "", 5, "+7", 7},
    {"NonNumberReadsZero", "Options", "Text", "", 5, "abc", 0},
    {"EmptyValueIsEmptyTextAndTheIntegerDefault", "Options", "Empty", "def", 5, "", 5},
    {"QuotesAreRemoved", "Options", "Quoted", "", 0, " padded ", 0},
    {"Windows1252BytesPassUnchanged", "Options", "Umlaut", "", 0, "Gr\xE4"
                                                               "fin",
     0},
    {"LastLineWithoutLineEnd", "Window", "MainTop", "", 0, "10", 10},
    {"CommentIsNoKey", "Options", "; Einstellungen", "none", 3, "none", 3},
};

class TIniReadTest : public TIniFileTest, public ::testing::WithParamInterface<TReadCase>
{
};
} // namespace

TEST_P(TIniReadTest, ReadsByTheRulesOfTheOriginal)
{
    const TReadCase& c = GetParam();
    EXPECT_EQ(Read(c.sSection, c.sKey, c.sDefault), c.sExpected);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt(c.sSection, c.sKey, c.nDefault, TNativePath(m_sFile))), c.nExpected);
    EXPECT_EQ(GetPrivateProfileString(AnsiString(c.sSection), c.sKey, c.sDefault, TNativePath(m_sFile)).str(), c.sExpected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TIniReadTest, ::testing::ValuesIn(READ_CASES),
                         [](const auto& info) { return std::string(info.param.sName); });

TEST_F(TIniFileTest, AMissingFileGivesTheDefaults)
{
    const std::string sMissing = (m_dir / "none.ini").string();
    char aBuffer[16];
    EXPECT_EQ(GetPrivateProfileString("A", "B", "dflt", aBuffer, sizeof aBuffer, TNativePath(sMissing)), 4u);
    EXPECT_STREQ(aBuffer, "dflt");
    EXPECT_EQ(GetPrivateProfileInt("A", "B", 77, TNativePath(sMissing)), 77u);
}

TEST_F(TIniFileTest, ValuesAreCutToTheBufferAndListsKeepTheirDoubleZero)
{
    char aBuffer[4];
    EXPECT_EQ(GetPrivateProfileString("Options", "Umlaut", "", aBuffer, sizeof aBuffer, TNativePath(m_sFile)), 3u);
    EXPECT_EQ(std::string(aBuffer), "Gr\xE4");

    char aList[64];
    DWORD n = GetPrivateProfileSectionNames(aList, sizeof aList, TNativePath(m_sFile));
    EXPECT_EQ(std::string(aList, n + 1), std::string("Options\0Window\0\0", 16));
    n = GetPrivateProfileString(nullptr, nullptr, nullptr, aList, 10, TNativePath(m_sFile));
    EXPECT_EQ(n, 8u);
    EXPECT_EQ(std::string(aList, 10), std::string("Options\0\0\0", 10));

    n = GetPrivateProfileString("window", nullptr, nullptr, aList, sizeof aList, TNativePath(m_sFile));
    EXPECT_EQ(std::string(aList, n + 1), std::string("MainTop\0\0", 9));

    n = GetPrivateProfileSection("Window", aList, sizeof aList, TNativePath(m_sFile));
    EXPECT_EQ(std::string(aList, n + 1), std::string("MainTop=10\0\0", 12));
}

struct TWriteCase
{
    const char* sName;
    const char* sSection;
    const char* sKey;
    const char* sValue;
    std::string sExpected; // the whole file afterwards
};

// Every write turns all lines into CR LF lines and keeps everything it does not touch.
const TWriteCase WRITE_CASES[] = {
    {"ChangesAKeyInPlaceAndKeepsItsSpelling", "OPTIONS", "autosave", "0",
     "; Einstellungen\r\n[Options]\r\nAutoSave=0\r\nNumber=12abc\r\nNegative=-42\r\nPlus=+7\r\nText=abc\r\n"
     "Empty=\r\nQuoted=\" padded \"\r\nUmlaut=Gr\xE4"
     "fin\r\n\r\n; Fenster\r\n[Window]\r\nMainTop=10\r\n"},
    {"AddsAKeyAfterTheLastEntryOfItsSection", "Options", "New", "\xFC",
     "; Einstellungen\r\n[Options]\r\nAutoSave = 1\r\nNumber=12abc\r\nNegative=-42\r\nPlus=+7\r\nText=abc\r\n"
     "Empty=\r\nQuoted=\" padded \"\r\nUmlaut=Gr\xE4"
     "fin\r\nNew=\xFC\r\n\r\n; Fenster\r\n[Window]\r\nMainTop=10\r\n"},
    {"AppendsANewSection", "Tools", "ToolFile1", "a b",
     "; Einstellungen\r\n[Options]\r\nAutoSave = 1\r\nNumber=12abc\r\nNegative=-42\r\nPlus=+7\r\nText=abc\r\n"
     "Empty=\r\nQuoted=\" padded \"\r\nUmlaut=Gr\xE4"
     "fin\r\n\r\n; Fenster\r\n[Window]\r\nMainTop=10\r\n[Tools]\r\nToolFile1=a b\r\n"},
    {"NullValueDeletesTheKey", "window", "MAINTOP", nullptr,
     "; Einstellungen\r\n[Options]\r\nAutoSave = 1\r\nNumber=12abc\r\nNegative=-42\r\nPlus=+7\r\nText=abc\r\n"
     "Empty=\r\nQuoted=\" padded \"\r\nUmlaut=Gr\xE4"
     "fin\r\n\r\n; Fenster\r\n[Window]\r\n"},
    {"NullKeyDeletesTheSectionWithItsLines", "Options", nullptr, nullptr, "; Einstellungen\r\n[Window]\r\nMainTop=10\r\n"},
};

class TIniWriteTest : public TIniFileTest, public ::testing::WithParamInterface<TWriteCase>
{
};

TEST_P(TIniWriteTest, ChangesOnlyItsOwnLine)
{
    const TWriteCase& c = GetParam();
    ASSERT_TRUE(WritePrivateProfileString(c.sSection, c.sKey, c.sValue, TNativePath(m_sFile)));
    EXPECT_EQ(ReadFile(), c.sExpected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TIniWriteTest, ::testing::ValuesIn(WRITE_CASES),
                         [](const auto& info) { return std::string(info.param.sName); });

TEST_F(TIniFileTest, AWriteCreatesAMissingFileAndReadsBackThroughTheAnsiStringForms)
{
    const AnsiString sFile = SystemPath((m_dir / "Neu.ini").string());
    ASSERT_TRUE(WritePrivateProfileString(AnsiString("Ets"), AnsiString("Level"), AnsiString("3"), sFile));
    EXPECT_EQ(VclFileIo::ReadWholeFile(sFile, VclFileIo::MiB(1), VclFileIo::TNameOf::Program), "[Ets]\r\nLevel=3\r\n");
    EXPECT_EQ(GetPrivateProfileInt(AnsiString("ETS"), AnsiString("level"), 0, sFile), 3u);
    // Deleting in a file that does not exist is no failure and creates nothing.
    const std::string sOther = (m_dir / "Other.ini").string();
    EXPECT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, TNativePath(sOther)));
    EXPECT_FALSE(std::filesystem::exists(sOther));
}

// The settings file and the module profile are named by the program: a link at the name is read
// through, and the write replaces the link, never the file it names.
TEST_F(TIniFileTest, AWriteReplacesALinkAtTheNameAndLeavesTheFileItNamed)
{
    const std::string sLink = (m_dir / "Link.ini").string();
    std::filesystem::create_symlink(m_sFile, sLink);
    ASSERT_TRUE(WritePrivateProfileString("Window", "MainTop", "20", TNativePath(sLink)));
    EXPECT_EQ(ReadFile(), INI_TEXT);
    EXPECT_FALSE(std::filesystem::is_symlink(sLink));
    EXPECT_EQ(GetPrivateProfileInt("Window", "MainTop", 0, TNativePath(sLink)), 20u);
    EXPECT_EQ(GetPrivateProfileInt("Window", "MainTop", 0, TNativePath(m_sFile)), 10u);
}

// What may stand at an INI file's name and read as no INI file: the error that names it (%s: the
// file), and how to tell afterwards that it was left as it was.
struct TFremdeIniFall
{
    const char* sName;
    std::function<void(const std::string&)> fnAnlegen;
    const char* sFehler;
    std::function<bool(const std::string&)> fnUnveraendert;
};

void PrintTo(const TFremdeIniFall& f, std::ostream* pOut) { *pOut << f.sName; }

class TIniFremdeDateiTest : public TIniFileTest, public ::testing::WithParamInterface<TFremdeIniFall>
{
};

// Mended: a link to /dev/zero at the settings' name made every read grow until the memory ran out;
// a pipe there held it for ever. Now such a file reads as empty at once, is never replaced, and the
// error names it.
TEST_P(TIniFremdeDateiTest, ReadsAsEmptyAtOnceIsNeverReplacedAndIsNamed)
{
    const TFremdeIniFall& f = GetParam();
    const std::string sFile = (m_dir / "Fremd.ini").string();
    f.fnAnlegen(sFile);
    std::string sWert;
    BOOL bGeschrieben = TRUE;
    {
        const TPipeWaechter Waechter(sFile);
        sWert = GetPrivateProfileString("Window", "MainTop", "vorgabe", TNativePath(sFile)).str();
        bGeschrieben = WritePrivateProfileString("Window", "MainTop", "20", TNativePath(sFile));
        EXPECT_FALSE(Waechter.Gewartet()) << "the read waited at the pipe";
    }
    EXPECT_EQ(sWert, "vorgabe");
    EXPECT_FALSE(bGeschrieben);
    EXPECT_TRUE(f.fnUnveraendert(sFile));
    char acFehler[512];
    std::snprintf(acFehler, sizeof acFehler, f.sFehler, sFile.c_str());
    EXPECT_EQ(ProfileFileError(TNativePath(sFile)).str(), acFehler);
    EXPECT_EQ(ProfileFileError(TNativePath(m_sFile)).str(), "") << "a file that reads";
    EXPECT_EQ(ProfileFileError(m_dir / "Fehlt.ini").str(), "") << "a missing file";
}

const TFremdeIniFall FREMDE_INI_FAELLE[] = {
    {"LinkToDevZero", [](const std::string& n) { std::filesystem::create_symlink("/dev/zero", n); },
     "Cannot open file \"%s\". It is not a regular file",
     [](const std::string& n) { return std::filesystem::read_symlink(n) == "/dev/zero"; }},
    {"Fifo", [](const std::string& n) { ASSERT_EQ(::mkfifo(n.c_str(), 0600), 0); },
     "Cannot open file \"%s\". It is not a regular file",
     [](const std::string& n) { return std::filesystem::is_fifo(n); }},
    {"PastTheBound",
     [](const std::string& n) {
         std::ofstream(n, std::ios::binary) << "[Window]\r\nMainTop=10\r\n";
         std::filesystem::resize_file(n, std::uintmax_t(4) * 1024 * 1024 + 1);
     },
     "Cannot read file \"%s\". It holds more than 4 MiB, the most this file may hold",
     [](const std::string& n) { return std::filesystem::file_size(n) == std::uintmax_t(4) * 1024 * 1024 + 1; }},
};

INSTANTIATE_TEST_SUITE_P(Namen, TIniFremdeDateiTest, ::testing::ValuesIn(FREMDE_INI_FAELLE),
                         [](const auto& info) { return std::string(info.param.sName); });

TEST_F(TIniFileTest, WritesThatWouldBreakTheLinesAreRefusedAndLeaveTheFile)
{
    const struct
    {
        const char* sSection;
        const char* sKey;
        const char* sValue;
    } refused[] = {
        {"Options", "AutoSave", "1\r\n[Evil]"}, {"Options", "A\nB", "1"}, {"Opt]ions", "A", "1"},
        {"Options", "A=B", "1"},               {"Options", "", "1"},      {"Options", ";A", "1"},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(WritePrivateProfileString(r.sSection, r.sKey, r.sValue, TNativePath(m_sFile))) << r.sKey;
    EXPECT_EQ(ReadFile(), INI_TEXT);
}

TEST_F(TIniFileTest, AFailedWriteAnswersFalseAndLeavesTheOldFile)
{
    // A "folder" that is a file.
    EXPECT_FALSE(WritePrivateProfileString("A", "B", "1", TNativePath(m_sFile + "/x.ini")));
    // The folder is read-only: the temporary file cannot be made, the old file stays as it was.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    std::filesystem::permissions(m_dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(WritePrivateProfileString("Options", "AutoSave", "0", TNativePath(m_sFile)));
    std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadFile(), INI_TEXT);
}

// What stands where a setting is written, in a request or not, and why the refused write says it
// failed ("%s" the file).
struct TSchreibFehlerFall
{
    const char* sName;
    std::function<std::string(const std::filesystem::path& Ordner)> fnAnlegen;   // answers the file
    bool bAnfrage;
    const char* sFehler;
};

void PrintTo(const TSchreibFehlerFall& f, std::ostream* pOut) { *pOut << f.sName; }

class TIniSchreibFehlerTest : public TIniFileTest, public ::testing::WithParamInterface<TSchreibFehlerFall>
{
};

// A refused write says why, naming the file; the file stays as it was and the next write that
// succeeds clears the reason.
TEST_P(TIniSchreibFehlerTest, ARefusedWriteSaysWhyNamingTheFile)
{
    const TSchreibFehlerFall& f = GetParam();
    const std::string sFile = f.fnAnlegen(m_dir);
    BOOL bGeschrieben = TRUE;
    AnsiString sFehler;
    {
        std::optional<TProfilAnfrage> Anfrage;
        if (f.bAnfrage)
            Anfrage.emplace();
        const TPipeWaechter Waechter(sFile);
        bGeschrieben = WritePrivateProfileString("Options", "AutoSave", "0", TNativePath(sFile));
        sFehler = LastProfileWriteError();
    }
    char acFehler[512];
    std::snprintf(acFehler, sizeof acFehler, f.sFehler, sFile.c_str());
    EXPECT_FALSE(bGeschrieben);
    EXPECT_EQ(sFehler.str(), acFehler);
    EXPECT_EQ(ReadFile(), INI_TEXT);
    ASSERT_TRUE(WritePrivateProfileString("Options", "AutoSave", "0", TNativePath(m_sFile)));
    EXPECT_EQ(LastProfileWriteError(), "");
}

std::string UnterEinerDatei(const std::filesystem::path& d) { return (d / "Kav.ini" / "x.ini").string(); }
std::string OhneOrdner(const std::filesystem::path& d) { return (d / "fehlt" / "x.ini").string(); }

const TSchreibFehlerFall SCHREIB_FEHLER_FAELLE[] = {
    {"BelowAFile", UnterEinerDatei, false, "Cannot open file \"%s\". Not a directory"},
    {"MissingFolder", OhneOrdner, false, "Cannot create file \"%s\". No such file or directory"},
    {"MissingFolderInARequest", OhneOrdner, true, "Cannot create file \"%s\". No such file or directory"},
    {"AFolderAtTheName",
     [](const std::filesystem::path& d) {
         std::filesystem::create_directory(d / "Ordner.ini");
         return (d / "Ordner.ini").string();
     },
     true, "Cannot open file \"%s\". Is a directory"},
    {"APipeAtTheName",
     [](const std::filesystem::path& d) {
         ::mkfifo((d / "Rohr.ini").c_str(), 0600);
         return (d / "Rohr.ini").string();
     },
     false, "Cannot open file \"%s\". It is not a regular file"},
};

INSTANTIATE_TEST_SUITE_P(Namen, TIniSchreibFehlerTest, ::testing::ValuesIn(SCHREIB_FEHLER_FAELLE),
                         [](const auto& info) { return std::string(info.param.sName); });

// A full disk: the write outside a request and the flush of a request's writes both say so.
TEST_F(TIniFileTest, AFullDiskSaysSoAtTheWriteAndAtTheFlush)
{
    {
        const TTestDateiGrenze Grenze(0);
        ASSERT_TRUE(Grenze.Gesetzt());
        EXPECT_FALSE(WritePrivateProfileString("Options", "AutoSave", "0", TNativePath(m_sFile)));
        EXPECT_EQ(LastProfileWriteError().str(), "Cannot write file \"" + m_sFile + "\". File too large");
        TProfilAnfrage Anfrage;
        EXPECT_TRUE(WritePrivateProfileString("Options", "AutoSave", "0", TNativePath(m_sFile)));
        EXPECT_FALSE(FlushPrivateProfiles());
        EXPECT_EQ(LastProfileWriteError().str(), "Cannot write file \"" + m_sFile + "\". File too large");
    }
    EXPECT_EQ(ReadFile(), INI_TEXT);
    // The request's change is kept; the next flush writes it.
    EXPECT_TRUE(FlushPrivateProfiles());
    EXPECT_NE(ReadFile().find("AutoSave=0\r\n"), std::string::npos);
}

namespace
{
// A file replaced through a temporary file gets a new inode.
ino_t Inode(const std::string& sFile)
{
    struct stat st{};
    return ::stat(sFile.c_str(), &st) == 0 ? st.st_ino : 0;
}
} // namespace

TEST_F(TIniFileTest, ARequestsWritesReachTheFileOnceWhenTheLastRequestEnds)
{
    const ino_t nVorher = Inode(m_sFile);
    {
        TProfilAnfrage Anfrage;
        {
            TProfilAnfrage Zweite; // a second request running at the same time
            ASSERT_TRUE(WritePrivateProfileString("Options", "AutoSave", "0", TNativePath(m_sFile)));
        }
        ASSERT_TRUE(WritePrivateProfileString("Tools", "ToolFile1", "a", TNativePath(m_sFile)));
        // Read back from memory; the file is as it was while the request runs.
        EXPECT_EQ(Read("options", "autosave"), "0");
        EXPECT_EQ(GetPrivateProfileInt("Tools", "ToolFile1", 7, TNativePath(m_sFile)), 0u);
        EXPECT_EQ(Read("Tools", "ToolFile1"), "a");
        EXPECT_EQ(ReadFile(), INI_TEXT);
        EXPECT_EQ(Inode(m_sFile), nVorher);
    }
    const std::string sErwartet = "; Einstellungen\r\n[Options]\r\nAutoSave=0\r\nNumber=12abc\r\nNegative=-42\r\n"
                                  "Plus=+7\r\nText=abc\r\nEmpty=\r\nQuoted=\" padded \"\r\nUmlaut=Gr\xE4"
                                  "fin\r\n\r\n; Fenster\r\n[Window]\r\nMainTop=10\r\n[Tools]\r\nToolFile1=a\r\n";
    EXPECT_EQ(ReadFile(), sErwartet);
    // Outside requests the file is read anew: a change by another writer shows at once.
    WriteFile("[Tools]\nToolFile1=b\n");
    EXPECT_EQ(Read("Tools", "ToolFile1"), "b");
}

TEST_F(TIniFileTest, InARequestAFileThisProcessChangedIsNotReloadedAnUnchangedOneIs)
{
    const std::string sOther = (m_dir / "Other.ini").string();
    std::ofstream(sOther, std::ios::binary) << "[A]\nB=1\n";
    TProfilAnfrage Anfrage;
    EXPECT_EQ(GetPrivateProfileInt("A", "B", 0, TNativePath(sOther)), 1u);
    ASSERT_TRUE(WritePrivateProfileString("Options", "AutoSave", "0", TNativePath(m_sFile)));
    // Another writer replaces both files (a longer text, so that even a coarse clock shows it).
    WriteFile("[Options]\nAutoSave=5\nText=other\n");
    std::ofstream(sOther, std::ios::binary) << "[A]\nB=22\n";
    EXPECT_EQ(GetPrivateProfileInt("A", "B", 0, TNativePath(sOther)), 22u);
    EXPECT_EQ(Read("Options", "AutoSave"), "0");
    EXPECT_EQ(Read("Options", "Text"), "abc");
    // An explicit flush of that file writes what this process holds; the other stays untouched.
    ASSERT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, TNativePath(m_sFile)));
    EXPECT_NE(ReadFile().find("AutoSave=0\r\n"), std::string::npos);
    EXPECT_EQ(ReadFile().find("other"), std::string::npos);
}

TEST_F(TIniFileTest, InARequestAWriteThatChangesNothingWritesNothingAndAnUnwritableFileIsRefusedAtOnce)
{
    const ino_t nVorher = Inode(m_sFile);
    {
        TProfilAnfrage Anfrage;
        // The key as it stands and a key deleted that does not exist.
        ASSERT_TRUE(WritePrivateProfileString("Window", "MainTop", "10", TNativePath(m_sFile)));
        ASSERT_TRUE(WritePrivateProfileString("Window", "Missing", nullptr, TNativePath(m_sFile)));
        EXPECT_FALSE(WritePrivateProfileString("A", "B", "1", TNativePath(m_sFile + "/x.ini")));
    }
    EXPECT_EQ(Inode(m_sFile), nVorher);
    EXPECT_EQ(ReadFile(), INI_TEXT);
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    std::filesystem::permissions(m_dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    {
        TProfilAnfrage Anfrage;
        EXPECT_FALSE(WritePrivateProfileString("Options", "AutoSave", "0", TNativePath(m_sFile)));
        EXPECT_EQ(Read("Options", "AutoSave"), "1");
    }
    std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadFile(), INI_TEXT);
}

// The file name says its kind: system text is converted once, a path of this machine is taken as it
// is (also in a folder whose letters Windows-1252 lacks); both names reach the same file, in a
// request too, and no file lands under another spelling of its folder.
TEST_F(TIniFileTest, ASystemPathIsConvertedOnceANativePathIsTakenAsItIs)
{
    const std::filesystem::path Umlaut = m_dir / "Prüf ü", Japan = m_dir / "日本";
    std::filesystem::create_directory(Umlaut);
    std::filesystem::create_directory(Japan);
    ASSERT_TRUE(WritePrivateProfileString("A", "B", "1", Umlaut / "x.ini"));
    EXPECT_EQ(GetPrivateProfileInt("A", "B", 0, SystemPath(Umlaut / "x.ini")), 1u);
    ASSERT_TRUE(WritePrivateProfileString("A", "B", "2", SystemPath(Umlaut / "y.ini")));
    EXPECT_EQ(GetPrivateProfileInt("A", "B", 0, Umlaut / "y.ini"), 2u);
    ASSERT_TRUE(WritePrivateProfileString("A", "B", "3", Japan / "z.ini"));
    EXPECT_EQ(GetPrivateProfileInt("A", "B", 0, Japan / "z.ini"), 3u);
    {
        TProfilAnfrage Anfrage;
        ASSERT_TRUE(WritePrivateProfileString("A", "B", "4", SystemPath(Umlaut / "x.ini")));
        EXPECT_EQ(GetPrivateProfileInt("A", "B", 0, Umlaut / "x.ini"), 4u) << "one kept content for both names";
    }
    EXPECT_EQ(GetPrivateProfileInt("A", "B", 0, Umlaut / "x.ini"), 4u);
    std::vector<std::string> vNamen;
    for (const auto& e : std::filesystem::recursive_directory_iterator(m_dir))
        vNamen.push_back(e.path().lexically_relative(m_dir).string());
    std::sort(vNamen.begin(), vNamen.end());
    EXPECT_EQ(vNamen, (std::vector<std::string>{"Kav.ini", "Prüf ü", "Prüf ü/x.ini", "Prüf ü/y.ini", "日本", "日本/z.ini"}));
}
