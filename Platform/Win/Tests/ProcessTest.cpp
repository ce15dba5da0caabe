/*
 * Starts real child processes and checks what reaches them and what comes back: arguments,
 * environment, working folder, redirected streams, exit codes and ending signals. The fixture
 * gives a test an empty folder; children write their results there, and the test reads them after
 * waiting for the child, since before that a file may be missing or half written. The plain tests
 * at the end need no folder and check the error codes of ShellExecute and the splitting of a
 * command line.
 */
#include "AnsiString.h"
#include "Exception.h"
#include "Process.h"
#include "TTestProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <signal.h>
#include <unistd.h>

namespace
{
class TProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id in the name keeps test programs running at the same time out of each
        // other's folder; the removal below clears what an earlier process with the same id left
        // behind.
        m_dir = std::filesystem::temp_directory_path() / ("kav-process-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string ReadFile(const std::filesystem::path& path) const
    {
        // A file that cannot be opened reads as an empty string, so a missing output shows up as a
        // failed comparison, not as an exception.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path m_dir;
};
} // namespace

TEST_F(TProcessTest, PassesArgumentsLiterallyAddsEnvironmentAndReturnsTheExitCode)
{
    const std::string sOut = (m_dir / "out.txt").string();
    // The argument would do harm if a shell ever saw it.
    const std::string sNasty = "a b; $(touch pwned) `id` \"q\"";
    // After -c and the script, "sh" becomes $0, so sNasty is $1 and sOut is $2.
    TProcess process = TProcess::Start({"sh", "-c", "printf '%s|%s' \"$1\" \"$PWD\" > \"$2\"; exit \"$KAV_CODE\"", "sh",
                                        sNasty, sOut},
                                       {{"KAV_CODE", "7"}}, m_dir.string());
    EXPECT_GT(process.Pid(), 0);
    EXPECT_EQ(process.Wait(), 7);
    EXPECT_FALSE(process.IsRunning());
    EXPECT_EQ(ReadFile(sOut), sNasty + "|" + m_dir.string());
    // A shell evaluating the argument would have made this file in the child's working folder,
    // which is m_dir.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "pwned"));
}

TEST_F(TProcessTest, AProgramThatCannotStartRaisesAnExceptionNamingIt)
{
    try
    {
        TProcess::Start({"kav-no-such-program"});
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message, "Cannot start \"kav-no-such-program\": No such file or directory");
    }
    // Without even a program name there is nothing to start; that raises an exception as well.
    EXPECT_THROW(TProcess::Start({}), Exception);
    try
    {
        // The program itself exists here; Start fails on the redirection because the folder of the
        // error file is missing, and the message names both.
        TProcess::Start({"true"}, {}, {}, {.sStderrFile = (m_dir / "no-folder" / "err.txt").string()});
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message, "Cannot start \"true\": standard error file \"" + (m_dir / "no-folder" / "err.txt").string() +
                                 "\": No such file or directory");
    }
}

TEST_F(TProcessTest, RedirectsTheStandardStreamsAndLeavesOutEnvironmentEntries)
{
    const std::string sErr = (m_dir / "err.txt").string();
    // Old content goes in first, so the later comparison can show that the file was emptied and
    // not appended to.
    std::ofstream(sErr) << "old\n";
    ::setenv("KAV_PROCESS_GONE", "here", 1);
    // cat would wait for input that never comes if standard input were not /dev/null.
    const std::string sScript = "echo ready; echo err >&2; cat; echo \"${KAV_PROCESS_GONE-unset} $KAV_CODE\"; exit 3";
    const RecProcessOptions options{.bStdinNull = true, .bStdoutPipe = true, .sStderrFile = sErr,
                                    .vUnsetEnv = {"KAV_PROCESS_GONE"}};
    TProcess process = TProcess::Start({"/bin/sh", "-c", sScript}, {{"KAV_CODE", "7"}}, {}, options);
    std::string sLine;
    ASSERT_TRUE(process.ReadLine(sLine, 20000));
    EXPECT_EQ(sLine, "ready");
    EXPECT_TRUE(process.ReadToEnd(20000));
    // Output() keeps lines that ReadLine has already handed out. The shell's ${NAME-unset} gives
    // "unset" only for an absent variable, so the entry was removed, not merely blanked.
    EXPECT_EQ(process.Output(), "ready\nunset 7\n");
    EXPECT_TRUE(process.ReadLine(sLine, 20000)) << "a line read to the end is still there";
    EXPECT_EQ(sLine, "unset 7");
    EXPECT_FALSE(process.ReadLine(sLine, 20000)) << "the end of the output";
    // No exit code is negative, so -1 cannot pass for a result of the child.
    int nExit = -1;
    EXPECT_TRUE(process.WaitFor(20000, nExit));
    EXPECT_EQ(nExit, 3);
    EXPECT_EQ(ReadFile(sErr), "err\n") << "the file is emptied first";

    RecProcessOptions toFiles;
    toFiles.sStdoutFile = (m_dir / "out.txt").string();
    toFiles.sStderrFile = sErr;
    // The file still holds "err" from the first child; appending must leave that line in front of
    // "more".
    toFiles.bStderrAppend = true;
    EXPECT_EQ(TProcess::Start({"/bin/sh", "-c", "echo more >&2; echo out"}, {}, {}, toFiles).Wait(), 0);
    EXPECT_EQ(ReadFile(sErr), "err\nmore\n");
    EXPECT_EQ(ReadFile(m_dir / "out.txt"), "out\n");
    ::unsetenv("KAV_PROCESS_GONE");
}

TEST_F(TProcessTest, TestProcessWaitsForALineBoundedAndKillsTheChildAtItsEnd)
{
    pid_t pid = -1;
    {
        // exec turns the shell into sleep under the same pid, so killing that one process leaves
        // no sleeping grandchild behind.
        TTestProcess child({"/bin/sh", "-c", "echo one; echo two; exec sleep 30"}, {},
                           {.bStdoutPipe = true, .sStderrFile = (m_dir / "err.txt").string()});
        pid = child.Pid();
        EXPECT_EQ(child.WaitForLine("tw", 20000), "two") << "the line before is passed over";
        int nIdle = 0;
        EXPECT_EQ(child.WaitForLine("", 50, [&] { ++nIdle; }), "") << "nothing more within the time";
        EXPECT_GT(nIdle, 0);
        // -1 means that the child was still running when the time ran out.
        EXPECT_EQ(child.WaitForExit(50), -1);
        EXPECT_TRUE(child.IsRunning());
        EXPECT_EQ(child.Transcript(), "--- stdout:\none\ntwo\n--- stderr:\n");
    }
    // Signal 0 only asks whether the pid exists. A killed child that nobody has waited for still
    // exists as a zombie, so ESRCH proves the reaping too.
    EXPECT_EQ(::kill(pid, 0), -1) << "killed and reaped";
    EXPECT_EQ(errno, ESRCH);
}

TEST_F(TProcessTest, TerminateEndsAChildAndTheExitCodeTellsTheSignal)
{
    TProcess process = TProcess::Start({"sleep", "30"});
    EXPECT_TRUE(process.IsRunning());
    EXPECT_EQ(process.EndSignal(), 0) << "running";
    process.Terminate();
    // Wait() reports a signal as 128 plus its number, here 143, while EndSignal() gives the bare
    // 15.
    EXPECT_EQ(process.Wait(), 128 + 15);
    EXPECT_EQ(process.EndSignal(), SIGTERM);
}

// Mended: the exit code 137 could not be told from SIGKILL (both 128 + 9 in Wait()).
TEST_F(TProcessTest, TheEndSignalTellsAnExitCodeFromASignal)
{
    const struct
    {
        const char* pszSkript;
        // 0 stands for a child that exited by itself.
        int nSignal;
    } aFaelle[] = {{"exit 137", 0}, {"kill -9 $$", SIGKILL}};
    for (const auto& c : aFaelle)
    {
        TProcess process = TProcess::Start({"sh", "-c", c.pszSkript});
        EXPECT_EQ(process.Wait(), 137) << c.pszSkript;
        EXPECT_EQ(process.EndSignal(), c.nSignal) << c.pszSkript;
        // A moved object knows it too.
        const TProcess moved = std::move(process);
        EXPECT_EQ(moved.EndSignal(), c.nSignal) << c.pszSkript;
    }
}

TEST_F(TProcessTest, ShellOpenStartsXdgOpenWithTheNativePathAsOneArgument)
{
    // A stand-in xdg-open first on PATH records its arguments.
    const std::filesystem::path record = m_dir / "args.txt";
    const std::filesystem::path script = m_dir / "xdg-open";
    // The script writes the argument count first, then one argument per line; the leading 1 shows
    // that blanks and the semicolon split nothing.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // The environment belongs to the whole test program, so the old PATH is put back at the end
    // for the tests that follow.
    const std::string sOldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (m_dir.string() + ":" + sOldPath).c_str(), 1);

    TProcess opener = ShellOpen(Ansi("Bilder\\Bild ä; $(x).bmp"), AnsiString());
    EXPECT_EQ(opener.Wait(), 0);
    EXPECT_EQ(ReadFile(record), "1\nBilder/Bild ä; $(x).bmp\n");

    opener = ShellOpen("https://example.org/a\\b", AnsiString());
    EXPECT_EQ(opener.Wait(), 0);
    EXPECT_EQ(ReadFile(record), "1\nhttps://example.org/a\\b\n") << "a URL stays as it is";
    ::setenv("PATH", sOldPath.c_str(), 1);
}

TEST(ShellExecute, AnswersTheOriginalErrorCodes)
{
    EXPECT_EQ(ShellExecute(nullptr, "print", "x.txt", nullptr, nullptr, SW_SHOW), 31);
    EXPECT_EQ(ShellExecute(nullptr, "open", "", nullptr, nullptr, SW_SHOW), 2);
    EXPECT_EQ(ShellExecute(nullptr, "open", "kav-no-such-tool", "-a", nullptr, SW_SHOWNORMAL), 2);
    // As on Windows, results above 32 mean success and the others are error codes.
    EXPECT_GT(ShellExecute(nullptr, "open", "true", "-a \"b c\"", nullptr, SW_SHOWNORMAL), 32);
}

TEST(SplitCommandLine, FollowsTheWindowsRules)
{
    const struct
    {
        const char* sLine;
        // A quote inside a word only switches quoting on or off, so a"b c"d stays one argument, ab
        // cd. A quoted nothing is an empty argument, an empty line has none.
        std::vector<std::string> args;
    } cases[] = {
        {"", {}},
        {"  a   b ", {"a", "b"}},
        {"\"a b\" c", {"a b", "c"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"a\\\\b", {"a\\\\b"}},          // backslashes before no quote are literal
        {"a\\\"b", {"a\"b"}},            // \" is a quote
        {"\"a\\\\\" b", {"a\\", "b"}},   // \\" is a backslash and the closing quote
        {"C:\\Pfad\\Datei.txt", {"C:\\Pfad\\Datei.txt"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommandLine(c.sLine), c.args) << c.sLine;
}
