// Tests of the function-entry trace: off writes nothing, on writes one well-formed line per call.
#include "NobexLogFkt.h"
#include "Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Gives each test its own folder and trace path. The trace is state of the whole process, so
// TearDown has to close it, or one test's trace would run on into the next.
class NobexLogFktTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("NobexLogFktTest-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an earlier run may have left: the trace appends, so old lines would spoil
        // the counts.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_sPath = (m_dir / "trace.log").string();
    }
    void TearDown() override
    {
        _CloseLogFkt();
        fs::remove_all(m_dir);
    }

    // The file's lines; every line must end with CR LF.
    std::vector<std::string> Lines() const
    {
        // Binary mode keeps the CR bytes as written. A file that does not exist gives an empty
        // text and thus no lines.
        std::ifstream in(m_sPath, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string s = ss.str();
        std::vector<std::string> lines;
        std::size_t nStart = 0;
        // nStart moves behind each CR LF: for "a\r\nb\r\n" it goes 0, 3, 6 and ends at the size 6.
        // An unfinished last line leaves it short of the size, which the check below reports.
        for (std::size_t nPos; (nPos = s.find("\r\n", nStart)) != std::string::npos; nStart = nPos + 2)
            lines.push_back(s.substr(nStart, nPos - nStart));
        EXPECT_EQ(nStart, s.size()) << "text after the last CR LF: " << s.substr(nStart);
        return lines;
    }

    // The trace file as the system names it.
    AnsiString Pfad() const { return SystemPath(m_sPath); }

    fs::path m_dir;
    std::string m_sPath;
};

// Keep this on one line directly above the constant: LOGFKT records the line on which it stands,
// and nTracedLine is computed as the line before its own.
void TracedMethod() { LOGFKT("TDataBasis::Write"); }
const int nTracedLine = __LINE__ - 1;

// The groups are time, thread id, method, source file and line. The text columns exclude tabs and
// the whole line has to match, so two lines run together would fail.
const std::regex reLineWithTime(R"((\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})\t(\d+)\t([^\t]*)\t([^\t]*)\t(\d+))");
} // namespace

// Must stay the first test: nothing has switched the trace on yet.
TEST_F(NobexLogFktTest, IsOffByDefault)
{
    EXPECT_FALSE(_LogFktAktiv());
    TracedMethod();
}

TEST_F(NobexLogFktTest, OffWritesNothingAndCreatesNoFile)
{
    // True here means that switching off succeeded, not that the trace is on.
    ASSERT_TRUE(_InitLogFkt(Pfad(), false));
    EXPECT_FALSE(_LogFktAktiv());
    TracedMethod();
    // Bypasses the macro's flag check, so it is the test for an open file under the mutex that
    // stops this line.
    _LogFktStart("TDirect::Call", __FILE__, 1); // also the unguarded entry writes nothing while off
    LOGTEXT(1536, AnsiString("!!Path:"));
    EXPECT_FALSE(fs::exists(m_sPath));
}

TEST_F(NobexLogFktTest, OnWritesOneLinePerCallWithTimeThreadMethodFileAndLine)
{
    ASSERT_TRUE(_InitLogFkt(Pfad(), true));
    EXPECT_TRUE(_LogFktAktiv());
    TracedMethod();
    TracedMethod();

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& sLine : lines)
    {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(sLine, m, reLineWithTime)) << sLine;
        EXPECT_EQ(m[2].str(), std::to_string(::gettid()));
        EXPECT_EQ(m[3].str(), "TDataBasis::Write");
        EXPECT_EQ(m[4].str(), "NobexLogFktTest.cpp"); // the unit, without the build's folders
        EXPECT_EQ(m[5].str(), std::to_string(nTracedLine));
    }
}

TEST_F(NobexLogFktTest, CloseStopsTheTraceAndAnotherStartAppends)
{
    ASSERT_TRUE(_InitLogFkt(Pfad(), true));
    TracedMethod();
    _CloseLogFkt();
    EXPECT_FALSE(_LogFktAktiv());
    TracedMethod();
    EXPECT_EQ(Lines().size(), 1u);

    // The file is opened for appending, so the line from before the close stays and the count
    // becomes 2.
    ASSERT_TRUE(_InitLogFkt(Pfad(), true));
    TracedMethod();
    EXPECT_EQ(Lines().size(), 2u);

    // Switching off keeps the file's lines and writes no more.
    ASSERT_TRUE(_InitLogFkt(Pfad(), false));
    TracedMethod();
    EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(NobexLogFktTest, AFileThatCannotBeOpenedLeavesTheTraceOff)
{
    const std::string sBad = (m_dir / "missing-folder" / "trace.log").string();
    // Opening for append can create a file but not its folder, so the start fails.
    EXPECT_FALSE(_InitLogFkt(SystemPath(sBad), true));
    EXPECT_FALSE(_LogFktAktiv());
    TracedMethod();
    EXPECT_FALSE(fs::exists(sBad));
}

TEST_F(NobexLogFktTest, RequestStartUsesTheNamedFileTheTimeFlagAndTheFirstText)
{
    // This call just leaves the file name behind; the request start below takes no path and opens
    // the file last named.
    ASSERT_TRUE(_InitLogFkt(Pfad(), false));
    ASSERT_TRUE(_InitLogFkt(nullptr, 1024, -1, false, AnsiString("Anfrage Bearbeiten")));
    TracedMethod();
    _LogFktText(1536, AnsiString("!!Saved to file: a.blob"));

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    const std::string sTid = std::to_string(::gettid());
    // Without the time column a line begins with the thread id. The first text is followed by no
    // method, file or line column, and _LogFktText puts its level in brackets.
    EXPECT_EQ(lines[0], sTid + "\tAnfrage Bearbeiten");
    EXPECT_EQ(lines[1], sTid + "\tTDataBasis::Write\tNobexLogFktTest.cpp\t" + std::to_string(nTracedLine));
    EXPECT_EQ(lines[2], sTid + "\t[1536]\t!!Saved to file: a.blob");
}

TEST_F(NobexLogFktTest, RequestStartWithoutANamedFileStaysOff)
{
    // Replaces the name left by an earlier test, since closing the trace keeps it. Otherwise the
    // start could be refused for that test's deleted folder instead of for a missing name.
    ASSERT_TRUE(_InitLogFkt(AnsiString(""), false));
    EXPECT_FALSE(_InitLogFkt(nullptr, 1024, -1, true, AnsiString("")));
    EXPECT_FALSE(_LogFktAktiv());
}

TEST_F(NobexLogFktTest, LinesOfManyThreadsStayWholeAndComplete)
{
    constexpr int nThreads = 8;
    constexpr int nCalls = 400;
    ASSERT_TRUE(_InitLogFkt(Pfad(), true));
    std::vector<std::thread> threads;
    for (int t = 0; t < nThreads; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < nCalls; ++i)
                LOGFKT("TWorker::Run");
        });
    // All workers must be finished before the file is read, or the count would miss lines still to
    // be written.
    for (auto& th : threads)
        th.join();

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(nThreads * nCalls));
    // Counts per thread, because the total of 8 * 400 = 3200 lines alone would not show how they
    // are spread over the threads.
    std::map<std::string, int> perThread;
    for (const auto& sLine : lines)
    {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(sLine, m, reLineWithTime)) << sLine;
        EXPECT_EQ(m[3].str(), "TWorker::Run");
        ++perThread[m[2].str()];
    }
    EXPECT_EQ(perThread.size(), static_cast<std::size_t>(nThreads));
    for (const auto& [sTid, n] : perThread)
        EXPECT_EQ(n, nCalls) << "thread " << sTid;
}
