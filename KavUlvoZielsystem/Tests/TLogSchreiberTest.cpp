// The log writer: every entry opened, appended and closed (no handle held between entries, a process
// that dies keeps every line), and one run's log in one file.
#include "TLogSchreiber.h"
#include "TScriptedDialogsGTest.h"
#include "TTestDateiGrenze.h"
#include "TZielsystemLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace KavUlvoZielsystem;

namespace {

class TLogSchreiberTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string s = (std::filesystem::temp_directory_path() / "logschreiber-XXXXXX").string();
        ASSERT_NE(mkdtemp(s.data()), nullptr);
        m_Ordner = s;
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(m_Ordner, ec);
    }
    std::string Pfad(const char* sName = "Zielsystem.log") const { return (m_Ordner / sName).string(); }
    static std::string Lies(const std::string& sPfad)
    {
        std::ifstream f(sPfad, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // The descriptors of this process open on the file.
    static int OffeneHandles(const std::string& sPfad)
    {
        int n = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd", ec))
        {
            std::error_code ec2;
            if (std::filesystem::read_symlink(e.path(), ec2) == std::filesystem::path(sPfad))
                ++n;
        }
        return n;
    }

    std::filesystem::path m_Ordner;
};

TEST_F(TLogSchreiberTest, EveryEntryIsInTheFileAndNoHandleIsHeldBetweenEntries)
{
    TLogSchreiber Log(AnsiString(Pfad()), true);
    EXPECT_EQ(OffeneHandles(Pfad()), 0) << "the new file's header is written and closed";
    Log.Write("eins");
    EXPECT_EQ(OffeneHandles(Pfad()), 0) << "the entry's file is closed again";
    Log.Write("zwei");
    EXPECT_EQ(OffeneHandles(Pfad()), 0);
    const std::string s = Lies(Pfad());
    EXPECT_NE(s.find("\tgenerated...\n"), std::string::npos);
    EXPECT_NE(s.find(": eins\n"), std::string::npos);
    EXPECT_NE(s.find(": zwei\n"), std::string::npos);
}

// The file deleted (or moved away) while the log runs: the next entry starts a fresh file with
// its header at the name.
TEST_F(TLogSchreiberTest, AFileDeletedOrMovedWhileRunningStartsAfreshWithItsHeader)
{
    TLogSchreiber Log(AnsiString(Pfad()), true);
    Log.Write("vorher");
    ASSERT_TRUE(std::filesystem::remove(Pfad()));
    Log.Write("danach");
    std::string s = Lies(Pfad());
    EXPECT_EQ(s.find("\tgenerated...\n"), s.find('\t')) << s;
    EXPECT_NE(s.find(": danach\n"), std::string::npos) << s;
    EXPECT_EQ(s.find("vorher"), std::string::npos) << s;

    std::filesystem::rename(Pfad(), Pfad("Alt.log"));
    Log.Write("dritte");
    s = Lies(Pfad());
    EXPECT_TRUE(s.substr(0, s.find('\n') + 1).ends_with("\tgenerated...\n")) << s;
    EXPECT_NE(s.find(": dritte\n"), std::string::npos) << s;
    EXPECT_EQ(Lies(Pfad("Alt.log")).find("dritte"), std::string::npos);
}

// The log's name is the program's own: a link at it when the writer is made is replaced by the new
// log; one planted while the log runs is refused with a box naming the file. The file the link
// names keeps its bytes either way.
TEST_F(TLogSchreiberTest, ALinkAtTheNameIsNeverWrittenThrough)
{
    std::ofstream(Pfad("ets2.db"), std::ios::binary) << "kostbar";
    std::filesystem::create_symlink(Pfad("ets2.db"), Pfad());
    {
        TLogSchreiber Log(AnsiString(Pfad()), true);
        Log.Write("eins");
        EXPECT_FALSE(std::filesystem::is_symlink(Pfad()));
        EXPECT_NE(Lies(Pfad()).find(": eins\n"), std::string::npos);

        ASSERT_TRUE(std::filesystem::remove(Pfad()));
        std::filesystem::create_symlink(Pfad("ets2.db"), Pfad());
        TScriptedDialogsGuard Dialogs;
        Dialogs->Expect(IDOK, "Zielsystem.log::LogWrite()",
                        AnsiString("fopen('" + Pfad() + "')\nCannot open file \"" + Pfad() +
                                   "\". A symbolic link stands at its name"));
        Log.Write("zwei");
        Dialogs.Check();
        ASSERT_TRUE(std::filesystem::remove(Pfad()));
    }
    EXPECT_EQ(Lies(Pfad("ets2.db")), "kostbar");
}

// A file step that is refused: the box names the step ("fopen" the file, "fputs" its header or its
// line) and the file, LogNew's the file layer's reason after it; the log stays usable afterwards.
TEST_F(TLogSchreiberTest, ARefusedStepIsNamedInItsBox)
{
    TScriptedDialogsGuard Dialogs;
    std::size_t nGesehen = 0;
    // The one box shown since the last call: caption and text.
    auto Box = [&]() -> std::pair<std::string, std::string> {
        const auto shown = Dialogs->Shown();
        Dialogs.Check();
        const std::size_t nNeu = shown.size() - nGesehen;
        nGesehen = shown.size();
        if (nNeu != 1)
            return {"new boxes: " + std::to_string(nNeu), ""};
        return {shown.back().sCaption.str(), shown.back().sText.str()};
    };
    const std::string sPfad = Pfad();
    const std::string sNeu = "ZielsystemLog::LogNew()";
    const std::string sZeile = "Zielsystem.log::LogWrite()";

    // LogNew: the file cannot be made (its folder is missing). The name as the system forms it (the
    // work folder, '\\', the profile's name) is shown with one kind of separator, in the step and in
    // the file layer's reason alike.
    {
        const std::string sFehlt = (m_Ordner / "fehlt" / "Zielsystem.log").string();
        Dialogs->Expect(IDOK);
        TZielsystemLog Log(AnsiString(m_Ordner.string() + "\\fehlt\\Zielsystem.log"), true);
        EXPECT_EQ(Box(), std::make_pair(sNeu, "fopen('" + sFehlt + "')\nCannot create file \"" + sFehlt +
                                                  "\". No such file or directory"));
        Log.bLog = false;   // no "ENDE" into the missing folder
    }
    // LogNew: the file is made, its header refused (no byte may be written); the old file stays.
    std::ofstream(sPfad, std::ios::binary) << "alt\n";
    {
        Dialogs->Expect(IDOK);
        std::unique_ptr<TZielsystemLog> pLog;
        {
            TTestDateiGrenze Grenze(0);
            ASSERT_TRUE(Grenze.Gesetzt());
            pLog = std::make_unique<TZielsystemLog>(AnsiString(sPfad), true);
        }
        EXPECT_EQ(Box(), std::make_pair(sNeu, "fputs('" + sPfad + " generated...')\nCannot write file \"" + sPfad +
                                                  "\". File too large"));
        EXPECT_EQ(Lies(sPfad), "alt\n");
        pLog->Write("danach");
        EXPECT_TRUE(Lies(sPfad).ends_with(": danach\n")) << Lies(sPfad);
        EXPECT_EQ(Dialogs->Shown().size(), nGesehen);
    }
    // LogWrite: an empty file's header refused, then the line.
    {
        TZielsystemLog Log(AnsiString(sPfad), true);
        std::filesystem::resize_file(sPfad, 0);
        Dialogs->Expect(IDOK);
        {
            TTestDateiGrenze Grenze(0);
            Log.Write("eins");
        }
        EXPECT_EQ(Box(), std::make_pair(sZeile, "fputs('" + sPfad + " generated...')"));
        Log.Write("zwei");
        const std::uint64_t nGroesse = std::filesystem::file_size(sPfad);
        Dialogs->Expect(IDOK);
        {
            TTestDateiGrenze Grenze(nGroesse);
            Log.Write("drei");
        }
        const auto [sCaption, sText] = Box();
        EXPECT_EQ(sCaption, sZeile);
        EXPECT_TRUE(sText.starts_with("fputs('" + sPfad + "')\nInfo=") && sText.ends_with(": drei")) << sText;
        EXPECT_EQ(sText.size(), ("fputs('" + sPfad + "')\nInfo=").size() + Log.MakeZeit().Length() + 6) << sText;
        Log.Write("vier");
        const std::string s = Lies(sPfad);
        EXPECT_NE(s.find(": zwei\n"), std::string::npos) << s;
        EXPECT_EQ(s.find("drei"), std::string::npos) << s;
        EXPECT_TRUE(s.ends_with(": vier\n")) << s;
    }
}

TEST_F(TLogSchreiberTest, AProcessThatDiesKeepsEveryLine)
{
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        TLogSchreiber Log(AnsiString(Pfad()), true);
        for (int i = 0; i < 3; ++i)
            Log.Write("Zeile " + AnsiString(i));
        std::_Exit(0); // no destructor, no flush of the C library at exit
    }
    int nStatus = 0;
    ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
    const std::string s = Lies(Pfad());
    for (const char* sZeile : {": Zeile 0\n", ": Zeile 1\n", ": Zeile 2\n"})
        EXPECT_NE(s.find(sZeile), std::string::npos) << sZeile << " in\n" << s;
    EXPECT_EQ(s.find("ENDE"), std::string::npos);
}

// One run's log stays one file, also past 4 MiB.
TEST_F(TLogSchreiberTest, TargetSystemLogStaysOneFilePastFourMegabytes)
{
    TZielsystemLog Log(AnsiString(Pfad()), true);
    const std::uint64_t nGrenze = 4u * 1024u * 1024u;
    Log.Write("vorher");
    const std::uint64_t nJetzt = std::filesystem::file_size(Pfad());
    {
        std::ofstream f(Pfad(), std::ios::binary | std::ios::app);
        f << std::string(nGrenze - nJetzt - 20, 'x');
    }
    Log.Write("a"); // stamp, ": ", "a" and LF: 26 bytes, past 4 MiB
    EXPECT_FALSE(std::filesystem::exists(Pfad("Zielsystem.log.1")));
    EXPECT_EQ(std::filesystem::file_size(Pfad()), nGrenze + 6);
    const std::string s = Lies(Pfad());
    EXPECT_NE(s.find("vorher"), std::string::npos);
    EXPECT_TRUE(s.ends_with(": a\n"));
}

} // namespace
