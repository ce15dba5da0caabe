// ETS2's requests: decoded fields reach the bound event on a worker thread of the request's kind,
// requests of one kind run one after the other, and the event's result reaches ETS2.
#include "TEts2Cdi_Extended1.h"
#include "TFakeEts2Server.h"

#include "IniFile.h"
#include "Messages.h"
#include "TClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

using namespace EtsBridge;
using namespace EtsBridgeTest;

namespace
{
const AnsiString kModul = "317_ID";

// Starts from nSize zero bytes and lays each patch over them at its offset, so a test names just
// the bytes that matter. Block(6, {{0, {0x03}}, {2, {0x21, 0x43}}}) gives 03 00 21 43 00 00. at()
// throws when a patch runs past nSize, which fails the test instead of writing beyond the block.
TBytes Block(std::size_t nSize, std::initializer_list<std::pair<std::size_t, TBytes>> patches)
{
    TBytes b(nSize, 0);
    for (const auto& [nOffset, bytes] : patches)
        for (std::size_t i = 0; i < bytes.size(); ++i)
            b.at(nOffset + i) = bytes[i];
    return b;
}

// Shared set-up of the request tests: the scripted server sends a request to the link's window,
// the bound event runs and leaves its trace through Seen(), and the answer arrives in
// Server.Returns() while the test thread pumps messages.
class TRequestTest : public ::testing::Test
{
protected:
    TRequestTest() : Server(kModul), Link(nullptr, kModul, false)
    {
        PumpUntil([this] { return Link.IsInOrder(); });
    }

    // What the bound event saw, as text, and on which thread.
    void Seen(const std::string& s)
    {
        // Events call this on a worker thread while the test thread reads the members, hence the
        // lock here and in both readers.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sSeen = s;
        m_worker = std::this_thread::get_id();
    }
    std::string SeenText()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sSeen;
    }
    std::thread::id SeenThread()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_worker;
    }
    // n is the total number of answers since the fixture was built, not the number of new ones,
    // because Returns() keeps the earlier ones.
    bool WaitReturns(std::size_t n)
    {
        return PumpUntil([&] { return Server.Returns().size() >= n; });
    }

    // The server is declared before the link, so it exists when the link is built and is still
    // there while the link is being destroyed.
    TFakeEts2Server Server;
    TEts2Cdi_Extended1 Link;
    std::mutex m_mutex;
    std::string m_sSeen;
    std::thread::id m_worker;
};

// Puts a space after each value, the last one included: Join(7) is "7 ". The expected texts below
// therefore end in a space, and a bool shows as 1 or 0.
template <class... T>
std::string Join(const T&... v)
{
    std::ostringstream os;
    ((os << v << ' '), ...);
    return os.str();
}

TEST_F(TRequestTest, EachRequestReachesItsEventWithTheDecodedFields)
{
    // Each event sets a different result, 11 to 21, so an answer that belongs to another request
    // is noticed.
    Link.OnCdiCreateDevice = [this](bool&, int& r, DWORD, long id, long mode, const AnsiString& s) {
        Seen(Join(id, mode, s.c_str()));
        r = 11;
    };
    Link.OnCdiDeleteDevice = [this](bool&, int& r, DWORD, long id) { Seen(Join(id)); r = 12; };
    Link.OnCdiImportDevice = [this](bool&, int& r, DWORD, long id) { Seen(Join(id)); r = 13; };
    Link.OnCdiEditParameters = [this](bool&, int& r, DWORD, long id) { Seen(Join(id)); r = 14; };
    Link.OnCdiEditObject = [this](bool&, int& r, DWORD, unsigned short w, long id) { Seen(Join(w, id)); r = 15; };
    Link.OnCdiLinkObjToSubGroup = [this](bool&, int& r, DWORD, unsigned short w0, long id, unsigned short w6, long g) {
        Seen(Join("link", w0, id, w6, g));
        r = 16;
    };
    Link.OnCdiUnlinkObjFromSubGroup = [this](bool&, int& r, DWORD, unsigned short w0, long id, unsigned short w6, long g) {
        Seen(Join("unlink", w0, id, w6, g));
        r = 17;
    };
    // The window pointer is printed as a number, and the two programming bytes are cast to int
    // because a stream would write a byte as a character. Indexes 0 and 11 are the first and last
    // byte of the field at offsets 10 to 21 of the block.
    Link.OnCdiDoDownload2 = [this](bool&, int& r, DWORD, void* pWnd, long id, unsigned short wNew, unsigned short wOld,
                                   tagEIB_BASE_PROGRAMMING prog, unsigned short wMode) {
        Seen(Join(reinterpret_cast<std::uintptr_t>(pWnd), id, wNew, wOld, int(prog.abData[0]), int(prog.abData[11]), wMode));
        r = 18;
    };
    Link.OnCdiCopyDevice = [this](bool&, int& r, DWORD, long lNew, long lSource, bool bFlag) {
        Seen(Join(lNew, lSource, bFlag));
        r = 19;
    };
    Link.OnCdiDoReconstruct = [this](bool&, int& r, DWORD, long id, long l8, long mode, const AnsiString& s) {
        Seen(Join(id, l8, mode, s.c_str()));
        r = 20;
    };
    Link.OnCdiDoPrint = [this](bool&, int& r, DWORD, unsigned short w, long id) { Seen(Join("print", w, id)); r = 21; };

    // The path is written from offset 20 without its terminating zero; the zeros Block() left
    // behind it end the string.
    TBytes reconstruct = Block(280, {{2, {0x05}}, {8, {0x08}}, {16, {0x02}}});
    const char* sPath = "/tmp/dev.x19";
    for (std::size_t i = 0; sPath[i]; ++i)
        reconstruct[20 + i] = static_cast<std::uint8_t>(sPath[i]);

    struct TCase
    {
        unsigned int nFkt;
        TBytes Block;
        std::string sSeen;
        int nResult;
    };
    // Numbers lie low byte first: 39 30 is 0x3039 = 12345, FE FF FF FF is -2 as a signed 32-bit
    // value, 21 43 is 0x4321 = 17185, and 05 11 is 0x1105 = 4357. The import case also fills
    // offset 0 with 9, yet the event must report 8, the id at offset 2.
    const TCase cases[] = {
        {FKT_CdiCreateDevice, Block(20, {{0, {0x39, 0x30}}, {12, {0xFE, 0xFF, 0xFF, 0xFF}}, {16, {'R', 'B', 'G'}}}),
         "12345 -2 RBG ", 11},
        {FKT_CdiDeleteDevice, Block(16, {{0, {0x07}}}), "7 ", 12},
        {FKT_CdiImportDevice, Block(6, {{0, {0x09}}, {2, {0x08}}}), "8 ", 13},
        {FKT_CdiEditParameters, Block(4, {{0, {0x10, 0x01}}}), "272 ", 14},
        {FKT_CdiEditObject, Block(6, {{0, {0x03}}, {2, {0x21, 0x43}}}), "3 17185 ", 15},
        {FKT_CdiLinkObjToSubGroup, Block(12, {{0, {1}}, {2, {2}}, {6, {3}}, {8, {4}}}), "link 1 2 3 4 ", 16},
        {FKT_CdiUnlinkObjFromSubGroup, Block(12, {{0, {5}}, {2, {6}}, {6, {7}}, {8, {8}}}), "unlink 5 6 7 8 ", 17},
        {FKT_CdiDoDownload2,
         Block(24, {{0, {0x42}}, {2, {0x0A}}, {6, {0x05, 0x11}}, {8, {0x04, 0x11}}, {10, {0xA0}}, {21, {0xAB}}, {22, {0x06}}}),
         "66 10 4357 4356 160 171 6 ", 18},
        {FKT_CdiCopyDevice, Block(12, {{2, {0x0B}}, {6, {0x0C}}, {10, {0x01}}}), "11 12 1 ", 19},
        {FKT_CdiDoReconstruct, reconstruct, "5 8 2 /tmp/dev.x19 ", 20},
        {FKT_CdiDoPrint, Block(6, {{0, {0x01}}, {2, {0x0D}}}), "print 1 13 ", 21},
    };
    std::size_t nReturns = 0;
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(FktName(c.nFkt).c_str());
        // Clears the text and records the test thread's own id, so if the event is not called,
        // both the text and the thread comparison below fail instead of matching the previous
        // case.
        Seen("");
        EXPECT_EQ(Server.SendRequest(Link.GetClientWnd(), c.nFkt, c.Block), ETS2_REQUEST_ACCEPTED);
        // The answer carries what the event put into r, so once it is here the event has run and
        // its text can be read.
        ASSERT_TRUE(WaitReturns(++nReturns));
        EXPECT_EQ(SeenText(), c.sSeen);
        EXPECT_NE(SeenThread(), std::this_thread::get_id());
        EXPECT_EQ(Server.Returns().back(), std::make_pair(Link.GetClientWnd(), c.nResult));
    }
}

TEST_F(TRequestTest, RequestsOfOneKindRunOneAfterTheOther)
{
    // The first delete event is held inside its handler until bRelease is set. Meanwhile the
    // import must be answered and the second delete must not start; after the release both deletes
    // finish in the order they were sent.
    std::mutex m;
    std::condition_variable cv;
    bool bRelease = false;
    std::atomic<int> nRunning{0}, nMaxRunning{0};
    std::vector<long> order;
    Link.OnCdiDeleteDevice = [&](bool&, int& r, DWORD, long id) {
        const int n = ++nRunning;
        nMaxRunning = std::max(nMaxRunning.load(), n);
        {
            std::unique_lock<std::mutex> lock(m);
            order.push_back(id);
            // bRelease stays true once set, so the second delete passes straight through although
            // the notification came before it began to wait.
            cv.wait(lock, [&] { return bRelease; });
        }
        r = static_cast<int>(id);
        --nRunning;
    };
    // A request of another kind is not held up by them.
    Link.OnCdiImportDevice = [&](bool&, int& r, DWORD, long) { r = 99; };

    // These calls return although the first handler is blocked: accepting a request does not wait
    // for its event.
    Server.SendRequest(Link.GetClientWnd(), FKT_CdiDeleteDevice, Block(16, {{0, {1}}}));
    Server.SendRequest(Link.GetClientWnd(), FKT_CdiDeleteDevice, Block(16, {{0, {2}}}));
    Server.SendRequest(Link.GetClientWnd(), FKT_CdiImportDevice, Block(6, {{2, {3}}}));
    // Both deletes are still unanswered at this point, so the first answer has to be the import's
    // 99.
    ASSERT_TRUE(WaitReturns(1));
    EXPECT_EQ(Server.Returns()[0].second, 99);
    // The import's answer does not tell whether the delete worker has started yet, so wait until
    // the first id is recorded before looking at the order.
    ASSERT_TRUE(PumpUntil([&] {
        std::lock_guard<std::mutex> lock(m);
        return !order.empty();
    }));
    {
        std::lock_guard<std::mutex> lock(m);
        EXPECT_EQ(order, (std::vector<long>{1})); // the second waits for the first
        bRelease = true;
    }
    // Called after the lock is released, so the woken handler can take the mutex at once.
    cv.notify_all();
    ASSERT_TRUE(WaitReturns(3));
    EXPECT_EQ(nMaxRunning.load(), 1);
    EXPECT_EQ(Server.Returns()[1].second, 1);
    EXPECT_EQ(Server.Returns()[2].second, 2);
}

TEST_F(TRequestTest, AnEventThatKeepsETS2WaitingIsAnsweredByReturnToEts)
{
    std::atomic<bool> bDone{false};
    Link.OnCdiEditParameters = [&](bool& bSend, int& r, DWORD, long) {
        r = 1;
        bSend = false;
        // Set last: when the test thread sees it, bSend and r already have their final values.
        bDone = true;
    };
    Server.SendRequest(Link.GetClientWnd(), FKT_CdiEditParameters, Block(4, {{0, {5}}}));
    ASSERT_TRUE(PumpUntil([&] { return bDone.load(); }));
    // Gives an answer sent in spite of bSend = false the chance to arrive before the list is
    // checked for being empty.
    ProcessMessages();
    EXPECT_TRUE(Server.Returns().empty());
    Link.ReturnToEts(1);
    ASSERT_TRUE(WaitReturns(1));
    EXPECT_EQ(Server.Returns()[0].second, 1);
}

TEST_F(TRequestTest, UnboundShortAndFailingRequests)
{
    // Unbound: accepted, no answer.
    EXPECT_EQ(Server.SendRequest(Link.GetClientWnd(), FKT_CdiCopyDevice, TBytes(12, 0)), ETS2_REQUEST_ACCEPTED);
    // This request has no bound event either, and even an empty block is accepted for it.
    EXPECT_EQ(Server.SendRequest(Link.GetClientWnd(), FKT_CdiCheckDevice, TBytes()), ETS2_REQUEST_ACCEPTED);
    // Shorter than its layout: refused, the event is not called.
    std::atomic<int> nCalls{0};
    Link.OnCdiDoDownload2 = [&](bool&, int&, DWORD, void*, long, unsigned short, unsigned short, tagEIB_BASE_PROGRAMMING,
                                unsigned short) { ++nCalls; };
    // One byte less than the 24-byte block the decoding test uses for this request. That the event
    // stayed uncalled is checked at the end, after the later requests have been through.
    EXPECT_EQ(Server.SendRequest(Link.GetClientWnd(), FKT_CdiDoDownload2, TBytes(23, 0)), ETS2_REQUEST_REFUSED);
    // An event that throws leaves its request unanswered; the next one of the kind runs.
    Link.OnCdiDeleteDevice = [&](bool&, int& r, DWORD, long id) {
        if (id == 1)
            throw Exception("OnCdiDoDownload2 ist ausgeschaltet!");
        r = 2;
    };
    Server.SendRequest(Link.GetClientWnd(), FKT_CdiDeleteDevice, Block(16, {{0, {1}}}));
    Server.SendRequest(Link.GetClientWnd(), FKT_CdiDeleteDevice, Block(16, {{0, {2}}}));
    // The first request throws and gives no answer, so the single answer expected is that of the
    // second, with result 2.
    ASSERT_TRUE(WaitReturns(1));
    // Pumps once more so that a late answer to the failed request would still be counted.
    ProcessMessages();
    EXPECT_EQ(Server.Returns().size(), 1u);
    EXPECT_EQ(Server.Returns()[0].second, 2);
    EXPECT_EQ(nCalls.load(), 0);
}

TEST_F(TRequestTest, ExportAnswersTheFileListThenTheResult)
{
    Link.OnCdiExportDevice = [](bool&, int& r, DWORD, long id, TStringList* pFiles) {
        pFiles->Add("/tmp/AutoSave/" + AnsiString(std::to_string(id)) + ".rbg");
        // Leaving out the name that is too long does not end the list: the shorter one added after
        // it still reaches ETS2.
        pFiles->Add(AnsiString::StringOfChar('x', 1100)); // does not fit: left out
        pFiles->Add("/tmp/b.rbg");
        r = 1;
    };
    Server.SendRequest(Link.GetClientWnd(), FKT_CdiExportDevice, Block(6, {{2, {0x2A}}}));
    ASSERT_TRUE(WaitReturns(1));
    // Read right after the result came in, without further pumping, so the list must have arrived
    // before it. The names are joined by a line feed with none at the end, and 0x2A in the request
    // shows up as 42.
    auto lists = Server.CopyDataFromClient(FKT_CdiExportDevice);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].hSender, Link.GetClientWnd());
    EXPECT_EQ(BLOCK_CDI_EXPORT_FILES::Decode(TBlockReader(lists[0].Block)).sFiles, "/tmp/AutoSave/42.rbg\n/tmp/b.rbg");
    EXPECT_EQ(Server.Returns()[0].second, 1);
}

TEST_F(TRequestTest, TheProfileWritesOfARequestReachTheFileOnceBeforeETS2HasTheResult)
{
    const std::filesystem::path Datei =
        std::filesystem::temp_directory_path() / ("kav-request-" + std::to_string(::getpid()) + ".ini");
    std::filesystem::remove(Datei);
    // Reads the file itself, past the profile functions, and in binary so that \r\n stays visible.
    // A file that does not exist reads as "".
    const auto Lesen = [&] {
        std::ifstream in(Datei, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Starts with a text that differs from "", so the check below cannot pass when the event did
    // not run.
    std::string sWaehrend = "?";
    Link.OnCdiDeleteDevice = [&](bool&, int& r, DWORD, long) {
        WritePrivateProfileString("Zielsystem", "Log", "1", Datei);
        WritePrivateProfileString("Zielsystem", "LogDatei", "Zielsystem.log", Datei);
        // Gives 1 when the pending write is visible to the request, and the default 0 when it is
        // not.
        r = static_cast<int>(GetPrivateProfileInt("Zielsystem", "Log", 0, Datei));
        sWaehrend = Lesen();
    };
    Server.SendRequest(Link.GetClientWnd(), FKT_CdiDeleteDevice, Block(16, {{0, {1}}}));
    ASSERT_TRUE(WaitReturns(1));
    EXPECT_EQ(Server.Returns()[0].second, 1) << "the request reads its own writes";
    EXPECT_EQ(sWaehrend, "") << "nothing is written while the request runs";
    // Checked as soon as the result is in: ETS2 may read the file once it has the answer, so the
    // writes must be on disk by then.
    EXPECT_EQ(Lesen(), "[Zielsystem]\r\nLog=1\r\nLogDatei=Zielsystem.log\r\n");
    std::filesystem::remove(Datei);
}

TEST_F(TRequestTest, StopMessageCallsItsEventOnTheWindowThread)
{
    std::thread::id stopThread;
    Link.OnWmUserSvStop = [&] { stopThread = std::this_thread::get_id(); };
    Server.SendStop(Link.GetClientWnd());
    // A default-constructed id stands for no thread, so the wait ends when the event has stored a
    // real one. No lock is needed, as the event runs on this same thread.
    ASSERT_TRUE(PumpUntil([&] { return stopThread != std::thread::id(); }));
    EXPECT_EQ(stopThread, std::this_thread::get_id());
}

TEST_F(TRequestTest, RunTimeCounterCountsSecondsOfTheClock)
{
    TTestClock clock;
    // A second link, built while the test clock is in place, so its run time starts on that clock;
    // the fixture's link was built before it. 3500 ms must be reported as 3: whole seconds, cut
    // off and not rounded.
    TEts2Cdi_Extended1 link(nullptr, "900_T", false);
    clock.Advance(3500);
    std::atomic<DWORD> dwSeen{~0u};
    link.OnCdiDeleteDevice = [&](bool&, int&, DWORD dwRun, long) { dwSeen = dwRun; };
    Server.SendRequest(link.GetClientWnd(), FKT_CdiDeleteDevice, TBytes(16, 0));
    ASSERT_TRUE(PumpUntil([&] { return dwSeen.load() != ~0u; }));
    EXPECT_EQ(dwSeen.load(), 3u);
}
} // namespace
