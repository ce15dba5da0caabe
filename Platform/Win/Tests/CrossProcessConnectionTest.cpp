// The cross-process transport: two endpoints over a socketpair, a listener with clients over a unix
// socket, and a second process started from this test program.
#include "CrossProcessConnection.h"
#include "CrossProcessListener.h"

#include "Messages.h"
#include "Process.h"
#include "TWindowManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace
{
using TBytes = std::vector<std::uint8_t>;
// These numbers mean something just to the windows of this test. Window A throws on WM_TEST_THROW,
// window B answers WM_TEST_BACK with 77, and the echo window of the second process ends its loop
// on WM_TEST_QUIT.
constexpr UINT WM_TEST_POST = WM_USER + 1;
constexpr UINT WM_TEST_BACK = WM_USER + 5;
constexpr UINT WM_TEST_QUIT = WM_USER + 9;
constexpr UINT WM_TEST_THROW = WM_USER + 11;
// Carries the socket path to the second process. In an ordinary run it is unset, and EchoServer
// skips itself.
constexpr const char* kChildEnv = "KAV_CROSS_PROCESS_TEST_CHILD";

// Runs the calling thread's messages until the condition holds. Window procedures of this thread
// get their turn inside this loop, so a plain sleep would wait in vain. A timeout returns false,
// which leaves it to the caller whether the test stops or goes on.
bool PumpUntil(const std::function<bool()>& fnDone, int nMaxMs = 5000)
{
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMaxMs);
    for (;;)
    {
        ProcessMessages();
        // Checked before the deadline, so the condition gets at least one look after a pump, even
        // with nMaxMs 0.
        if (fnDone())
            return true;
        if (std::chrono::steady_clock::now() > tEnd)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A window on the test thread that records what reaches it.
struct TRecorder
{
    // One message as it arrived. For WM_COPYDATA the bytes are copied into Data, because the
    // structure behind lParam belongs to the sender and is valid during the call alone; the stored
    // lParam must not be followed later.
    struct TSeen
    {
        UINT nMsg;
        WPARAM wParam;
        LPARAM lParam;
        ULONG_PTR dwData;
        TBytes Data;
    };
    explicit TRecorder(const char* sName, std::function<LRESULT(UINT, WPARAM, LPARAM)> fnAnswer = nullptr)
        : m_fnAnswer(std::move(fnAnswer))
    {
        // Done in the body, after the members are initialized, since the procedure uses the mutex
        // and the list. The lambda holds this, so a recorder has to stay at its address.
        hWnd = CreateStandInWindow([this](HWND, UINT m, WPARAM w, LPARAM l) { return Proc(m, w, l); }, sName);
    }
    // The window goes before the members do, so no message can reach a recorder whose list is
    // already destroyed.
    ~TRecorder() { DestroyWindow(hWnd); }
    // Records first and answers second, so a message is on record even if the answer throws.
    LRESULT Proc(UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        TSeen seen{nMsg, wParam, lParam, 0, {}};
        if (nMsg == WM_COPYDATA)
        {
            const auto* pCds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            seen.dwData = pCds->dwData;
            const auto* p = static_cast<const std::uint8_t*>(pCds->lpData);
            // With cbData 0 the range is empty and so is Data.
            seen.Data.assign(p, p + pCds->cbData);
        }
        {
            // The lock ends before m_fnAnswer runs. An answer may itself send, which can bring
            // another message into Proc on this thread, and std::mutex cannot be locked twice by
            // one thread.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_seen.push_back(seen);
        }
        return m_fnAnswer ? m_fnAnswer(nMsg, wParam, lParam) : 0;
    }
    // Returns a copy made under the lock, so a caller can walk through it while further messages
    // are recorded.
    std::vector<TSeen> Seen()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }
    // Filters a copy from Seen() and keeps the order of arrival, which the order checks of the
    // tests rely on.
    std::vector<TSeen> Seen(UINT nMsg)
    {
        std::vector<TSeen> r;
        for (const auto& s : Seen())
            if (s.nMsg == nMsg)
                r.push_back(s);
        return r;
    }
    HWND hWnd = nullptr;

private:
    std::function<LRESULT(UINT, WPARAM, LPARAM)> m_fnAnswer;
    std::mutex m_mutex;
    std::vector<TSeen> m_seen;
};

// Sends the bytes and returns the receiver's answer. The structure and the by-value data live on
// this stack frame; that is enough because SendMessage comes back only after the call is over.
LRESULT SendCopyData(HWND hTo, HWND hFrom, ULONG_PTR dwData, TBytes data)
{
    COPYDATASTRUCT cds;
    cds.dwData = dwData;
    cds.cbData = static_cast<DWORD>(data.size());
    cds.lpData = data.data();
    return SendMessage(hTo, WM_COPYDATA, reinterpret_cast<WPARAM>(hFrom), reinterpret_cast<LPARAM>(&cds));
}

// Side A offers window A; side B offers window B; both over one socketpair in this process.
class TCrossProcessPair : public ::testing::Test
{
protected:
    // The order matters: the windows must exist before they are offered, and both hellos must be
    // in before RemoteWindow is asked, because the hello brings the names of the peer's windows.
    TCrossProcessPair()
        : WinA("CpWinA", [this](UINT m, WPARAM w, LPARAM l) { return AnswerA(m, w, l); }),
          WinB("CpWinB", [](UINT m, WPARAM, LPARAM) -> LRESULT { return m == WM_TEST_BACK ? 77 : 0; })
    {
        int fds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        A = TCrossProcessConnection::Adopt(fds[0], {WinA.hWnd});
        B = TCrossProcessConnection::Adopt(fds[1], {WinB.hWnd});
        EXPECT_TRUE(A->WaitForHello(5000));
        EXPECT_TRUE(B->WaitForHello(5000));
        // A proxy is named after the window it stands for, and it is fetched from the other side:
        // B knows window A through ProxyOfA, A knows window B through ProxyOfB.
        ProxyOfA = B->RemoteWindow("CpWinA");
        ProxyOfB = A->RemoteWindow("CpWinB");
    }

    // Window A answers a WM_COPYDATA with its size + 1000, after calling back the sender's window.
    LRESULT AnswerA(UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        // Leaves the procedure by an exception while the peer waits for its answer.
        if (nMsg == WM_TEST_THROW)
            throw std::runtime_error("window A fails");
        if (nMsg != WM_COPYDATA)
            return 0;
        SenderSeenByA = reinterpret_cast<HWND>(wParam);
        // Calls back while the sender is still inside its own SendMessage. This can finish only if
        // the waiting side goes on serving incoming calls; otherwise both would wait for each
        // other.
        CallBackResult = SendMessage(SenderSeenByA, WM_TEST_BACK, 0, 0);
        return static_cast<LRESULT>(reinterpret_cast<const COPYDATASTRUCT*>(lParam)->cbData) + 1000;
    }

    // Members are destroyed in reverse order, so the fixture lets go of both connections before
    // the windows they offer are destroyed.
    TRecorder WinA;
    TRecorder WinB;
    std::shared_ptr<TCrossProcessConnection> A;
    std::shared_ptr<TCrossProcessConnection> B;
    HWND ProxyOfA = nullptr;
    HWND ProxyOfB = nullptr;
    // Set by AnswerA at a WM_COPYDATA and read by the tests once their send has returned.
    HWND SenderSeenByA = nullptr;
    LRESULT CallBackResult = 0;
};

TEST_F(TCrossProcessPair, PostsArriveInOrderAndCopyDataIsAnsweredAcrossACallBack)
{
    ASSERT_TRUE(ProxyOfA);
    EXPECT_TRUE(IsProxyWindow(ProxyOfA));
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(PostMessage(ProxyOfA, WM_TEST_POST, i, -i));
    // The receiver calls back the sender's window (through its own proxy) before it answers.
    EXPECT_EQ(SendCopyData(ProxyOfA, WinB.hWnd, 1000, {1, 2, 3}), 1003);
    // 77 is window B's answer to WM_TEST_BACK, so the nested call went to the right window and its
    // result came back.
    EXPECT_EQ(CallBackResult, 77);
    EXPECT_EQ(SenderSeenByA, ProxyOfB); // wParam became window B's proxy on A's side

    ASSERT_TRUE(PumpUntil([&] { return WinA.Seen(WM_TEST_POST).size() == 100; }));
    auto posts = WinA.Seen(WM_TEST_POST);
    for (int i = 0; i < 100; ++i)
    {
        // wParam counts up and lParam counts down: post 5 must hold 5 and -5. A swapped or lost
        // post shows at its index, and the negative values show that the sign survives the
        // transport.
        EXPECT_EQ(posts[i].wParam, static_cast<WPARAM>(i));
        EXPECT_EQ(posts[i].lParam, -i);
    }
    auto copies = WinA.Seen(WM_COPYDATA);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].dwData, 1000u);
    EXPECT_EQ(copies[0].Data, (TBytes{1, 2, 3}));
    // A posted WM_COPYDATA cannot travel.
    EXPECT_FALSE(PostMessage(ProxyOfA, WM_COPYDATA, 0, 0));
}

// Mended: a procedure that threw while it ran a send of the peer ended the process. The peer's
// call answers 0 and the connection goes on serving; sends from several threads at once are
// each answered with their own result.
TEST_F(TCrossProcessPair, AThrowingProcedureAnswersZeroAndSendsFromManyThreadsGetTheirOwnResults)
{
    ASSERT_TRUE(ProxyOfA);
    EXPECT_EQ(SendMessage(ProxyOfA, WM_TEST_THROW, 0, 0), 0);
    EXPECT_TRUE(A->IsConnected());
    // Starts at -1 so that a missing result differs from the 0 of a failed call.
    std::vector<LRESULT> Ergebnisse(8, -1);
    std::vector<std::thread> Threads;
    // Thread i sends i bytes and so expects 1000 + i, which tells mixed-up answers apart. The
    // index is captured by value because the loop changes it; each thread writes its own element
    // of a vector that no longer grows.
    for (std::size_t i = 0; i < Ergebnisse.size(); ++i)
        Threads.emplace_back([&, i] { Ergebnisse[i] = SendCopyData(ProxyOfA, nullptr, 7, TBytes(i, 0)); });
    // Window A belongs to this thread: it runs the sends while the threads wait.
    ASSERT_TRUE(PumpUntil([&] { return WinA.Seen(WM_COPYDATA).size() == Ergebnisse.size(); }));
    // Joined after the pumping: a join beforehand would block the thread that has to run window
    // A's procedure, and the senders would get no answer.
    for (std::thread& t : Threads)
        t.join();
    for (std::size_t i = 0; i < Ergebnisse.size(); ++i)
        EXPECT_EQ(Ergebnisse[i], static_cast<LRESULT>(1000 + i)) << i;
}

TEST_F(TCrossProcessPair, BroadcastReachesTheOfferedWindowsOfThePeer)
{
    const UINT nMsg = RegisterWindowMessage("CrossProcessTestBroadcast");
    // Marks wParam of this message as a window handle, so that the transport turns it into a proxy
    // on the receiving side instead of passing on a bare number.
    CrossProcessDeclareWindowParam(nMsg);
    PostMessage(HWND_BROADCAST, nMsg, reinterpret_cast<WPARAM>(WinB.hWnd), 5);
    // Window A gets it twice: directly (same process) and through the transport, where wParam is
    // window B's proxy.
    ASSERT_TRUE(PumpUntil([&] { return WinA.Seen(nMsg).size() == 2; }));
    // The direct and the transported copy may arrive in either order, so the proxy is searched for
    // in both.
    std::vector<WPARAM> wParams;
    for (const auto& s : WinA.Seen(nMsg))
        wParams.push_back(s.wParam);
    EXPECT_NE(std::find(wParams.begin(), wParams.end(), reinterpret_cast<WPARAM>(ProxyOfB)), wParams.end());
}

TEST_F(TCrossProcessPair, MalformedFramesAreDroppedAndTheConnectionKeepsServing)
{
    // A send whose fields end too early: dropped, answered "not delivered".
    TBytes bad = {0x07, 0, 0, 0, 0x03, 0x39, 0x30, 0, 0, 0x01, 0x00};
    // The length says 7: one byte of type, four of call id (0x3039 is 12345) and two of the
    // target. The target takes four bytes, so the decoder needs 5 + 4 = 9, the numbers in A's
    // error text.
    ASSERT_TRUE(B->SendRaw(bad));
    // B made no call 12345. Its error therefore shows that A read the id from the cut frame and
    // answered it, so that a real caller would not be left waiting.
    ASSERT_TRUE(PumpUntil([&] { return B->LastError() == "reply to unknown call 12345"; }));
    EXPECT_EQ(A->LastError(), "truncated frame: 7 bytes, a field needs 9");
    // An unknown frame type.
    ASSERT_TRUE(B->SendRaw({0x01, 0, 0, 0, 0x63}));
    // 0x63 is 99. The length prefix was right, so A can skip the frame and find the next one.
    ASSERT_TRUE(PumpUntil([&] { return A->LastError() == "cross-process frame: unknown type 99"; }));
    // A post to a window that A never offered.
    TCrossProcessFrame f;
    // Built by hand and sent raw to name a target of the test's choice. Window B is a live window
    // of this very process, so nothing but A's list of offered windows keeps the post from
    // reaching it.
    f.eType = ECrossProcessFrame::Post;
    f.nTarget = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(WinB.hWnd));
    f.nMsg = WM_TEST_POST;
    ASSERT_TRUE(B->SendRaw(EncodeCrossProcessFrame(f)));
    ASSERT_TRUE(PumpUntil([&] { return A->LastError().find("not offered") != std::string::npos; }));

    // A refused frame sets LastError but does not end the connection; the post that follows must
    // still arrive.
    EXPECT_TRUE(A->IsConnected());
    ASSERT_TRUE(PostMessage(ProxyOfA, WM_TEST_POST, 1, 2));
    EXPECT_TRUE(PumpUntil([&] { return WinA.Seen(WM_TEST_POST).size() == 1; }));
    EXPECT_TRUE(WinB.Seen(WM_TEST_POST).empty());
}

TEST_F(TCrossProcessPair, PeerGoneMakesItsWindowsDeadAndCallsAnswerZero)
{
    // Atomic, so the test does not depend on which thread runs the callback.
    std::atomic<bool> bClosed{false};
    A->SetOnClosed([&] { bClosed = true; });
    // Drops the fixture's hold on side B; A learns of it from the socket.
    B.reset();
    ASSERT_TRUE(PumpUntil([&] { return bClosed.load(); }));
    EXPECT_FALSE(A->IsConnected());
    EXPECT_EQ(A->LastError(), "the peer closed the connection");
    // The handle value stays in ProxyOfB but no longer names a window, so a later send returns 0
    // and a post returns false instead of waiting for a peer that is gone.
    EXPECT_FALSE(IsWindow(ProxyOfB));
    EXPECT_EQ(SendCopyData(ProxyOfB, WinA.hWnd, 1, {1}), 0);
    EXPECT_FALSE(PostMessage(ProxyOfB, WM_TEST_POST, 0, 0));
}

TEST_F(TCrossProcessPair, LengthOutOfRangeEndsTheConnectionCleanly)
{
    // Read as a little-endian length this is 4294967295. Unlike a bad payload, a bad length leaves
    // no way to tell where the next frame starts, so A gives up the connection and B then sees it
    // end.
    ASSERT_TRUE(B->SendRaw({0xFF, 0xFF, 0xFF, 0xFF}));
    ASSERT_TRUE(PumpUntil([&] { return !A->IsConnected(); }));
    EXPECT_EQ(A->LastError(), "frame length 4294967295 out of range");
    ASSERT_TRUE(PumpUntil([&] { return !B->IsConnected(); }));
    EXPECT_EQ(SendCopyData(ProxyOfA, WinB.hWnd, 1, {1}), 0);
}

class TCrossProcessSocket : public ::testing::Test
{
protected:
    TCrossProcessSocket()
    {
        // Short: a socket path has little room (108 bytes).
        static int s_nIndex = 0;
        // The process id separates test programs running at the same time, the counter separates
        // the tests within one of them.
        Dir = std::filesystem::temp_directory_path() / ("kcp" + std::to_string(::getpid()) + "_" + std::to_string(++s_nIndex));
        std::filesystem::create_directories(Dir);
        Path = (Dir / "ets2.sock").string();
    }
    ~TCrossProcessSocket() override { std::filesystem::remove_all(Dir); }
    std::filesystem::path Dir;
    std::string Path;
};

TEST_F(TCrossProcessSocket, ListenerKeepsServingWhenAClientGoesAway)
{
    TRecorder server("CpServer", [](UINT m, WPARAM, LPARAM l) -> LRESULT {
        return m == WM_COPYDATA ? static_cast<LRESULT>(reinterpret_cast<const COPYDATASTRUCT*>(l)->dwData) : 0;
    });
    TCrossProcessListener listener(TNativePath(Path), {server.hWnd});
    // The mask leaves the nine permission bits; exactly read and write for the owner must remain,
    // so other users cannot connect.
    EXPECT_EQ(std::filesystem::status(Path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    TRecorder client("CpClient");
    for (int i = 1; i <= 2; ++i)
    {
        SCOPED_TRACE(i);
        // The connection lives for one round, so the second client comes after the first has gone.
        // RemoteWindow is asked without a wait, which requires Connect to return with the server's
        // window names already known.
        auto conn = TCrossProcessConnection::Connect(TNativePath(Path));
        HWND hServer = conn->RemoteWindow("CpServer");
        ASSERT_TRUE(hServer);
        EXPECT_EQ(SendCopyData(hServer, client.hWnd, 4000 + i, {}), 4000 + i);
    }
    // Both clients have left by now, so the count has to include connections that have already
    // ended, while Connections() must become empty.
    EXPECT_TRUE(listener.WaitForConnections(2, 5000));
    ASSERT_TRUE(PumpUntil([&] { return listener.Connections().empty(); }));
}

TEST_F(TCrossProcessSocket, PathErrorsAreClear)
{
    {
        std::ofstream(Dir / "file") << "x";
    }
    try
    {
        // An ordinary file at the path must make the constructor throw; deleting it to make room
        // could destroy someone's data.
        TCrossProcessListener listener(Dir / "file", {});
        FAIL() << "no error";
    }
    catch (const ECrossProcess& e)
    {
        // Pos counts from 1 and gives 0 when the text is not found.
        EXPECT_NE(e.Message.Pos("a file that is no socket is in the way"), 0);
    }
    try
    {
        TCrossProcessConnection::Connect(Dir / "nobody.sock");
        FAIL() << "no error";
    }
    catch (const ECrossProcess& e)
    {
        EXPECT_NE(e.Message.Pos("cannot connect to"), 0);
    }
    // A socket left over by an earlier run is replaced.
    {
        TCrossProcessListener first(TNativePath(Path), {});
    }
    {
        TCrossProcessListener second(TNativePath(Path), {});
        EXPECT_EQ(second.Path(), Path);
    }
}

// The second process: started by the test below with the socket path in the environment. It offers
// the window "CpEcho": a WM_COPYDATA is sent back reversed to the sender's window before it is
// answered with its size; the registered "CpPing" is answered by posting "CpPong" with lParam + 1;
// WM_TEST_QUIT ends it.
TEST(CrossProcessChild, EchoServer)
{
    const char* sPath = std::getenv(kChildEnv);
    if (!sPath)
        GTEST_SKIP() << "runs only as the second process of CrossProcessTwoProcesses";
    // A registered message is known by its name; its number may differ between two processes, so
    // both sides register the same names.
    const UINT nPing = RegisterWindowMessage("CpPing");
    const UINT nPong = RegisterWindowMessage("CpPong");
    CrossProcessDeclareWindowParam(nPing);
    CrossProcessDeclareWindowParam(nPong);
    HWND hEcho = CreateStandInWindow(
        [&](HWND hSelf, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_COPYDATA)
            {
                const auto* pCds = reinterpret_cast<const COPYDATASTRUCT*>(l);
                const auto* p = static_cast<const std::uint8_t*>(pCds->lpData);
                TBytes back(p, p + pCds->cbData);
                std::reverse(back.begin(), back.end());
                // Sent before this procedure returns, so the parent receives it while its own send
                // is still open.
                SendCopyData(reinterpret_cast<HWND>(w), hSelf, pCds->dwData, back);
                return pCds->cbData;
            }
            if (m == nPing)
                PostMessage(reinterpret_cast<HWND>(w), nPong, reinterpret_cast<WPARAM>(hSelf), l + 1);
            if (m == WM_TEST_QUIT)
                PostQuitMessage(0);
            return 0;
        },
        "CpEcho");
    TCrossProcessListener listener(TNativePath(sPath), {hEcho});
    // The parent going away ends this process too.
    listener.SetOnConnected([hEcho](const std::shared_ptr<TCrossProcessConnection>& p) {
        // The quit is posted to the window rather than carried out here, because PostQuitMessage
        // acts on the thread that calls it and the loop to end is the one that serves hEcho.
        p->SetOnClosed([hEcho] { PostMessage(hEcho, WM_TEST_QUIT, 0, 0); });
    });
    EXPECT_EQ(RunMessageLoop(), 0);
    DestroyWindow(hEcho);
}

TEST_F(TCrossProcessSocket, TwoProcessesExchangeSendsPostsAndBroadcasts)
{
    const UINT nPing = RegisterWindowMessage("CpPing");
    const UINT nPong = RegisterWindowMessage("CpPong");
    CrossProcessDeclareWindowParam(nPing);
    CrossProcessDeclareWindowParam(nPong);
    // Starts this same program again through /proc/self/exe and limits it to the one test that
    // plays the server.
    TProcess child = TProcess::Start({"/proc/self/exe", "--gtest_filter=CrossProcessChild.EchoServer"}, {{kChildEnv, Path}});
    // A failed ASSERT leaves the test at once; the guard then kills a child that would otherwise
    // keep running. It is declared after child and so is destroyed before it.
    struct TKillGuard
    {
        TProcess& p;
        ~TKillGuard()
        {
            if (p.IsRunning())
                p.Kill();
        }
    } guard{child};
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(Path); }, 10000));
    auto conn = TCrossProcessConnection::Connect(TNativePath(Path));
    HWND hEcho = conn->RemoteWindow("CpEcho");
    ASSERT_TRUE(hEcho);

    // Created after Connect and offered to nobody. Naming it as the sender is enough for the child
    // to send and post back to it.
    TRecorder me("CpParent");
    EXPECT_EQ(SendCopyData(hEcho, me.hWnd, 1234, {'a', 'b', 'c'}), 3);
    auto copies = me.Seen(WM_COPYDATA);
    ASSERT_EQ(copies.size(), 1u); // sent back while the parent waited for its answer
    EXPECT_EQ(copies[0].dwData, 1234u);
    EXPECT_EQ(copies[0].Data, (TBytes{'c', 'b', 'a'}));
    // The child's window comes back as the same proxy that RemoteWindow gave, so handles can be
    // compared.
    EXPECT_EQ(copies[0].wParam, reinterpret_cast<WPARAM>(hEcho));

    PostMessage(HWND_BROADCAST, nPing, reinterpret_cast<WPARAM>(me.hWnd), 41);
    ASSERT_TRUE(PumpUntil([&] { return !me.Seen(nPong).empty(); }));
    EXPECT_EQ(me.Seen(nPong)[0].lParam, 42);
    EXPECT_EQ(me.Seen(nPong)[0].wParam, reinterpret_cast<WPARAM>(hEcho));

    PostMessage(hEcho, WM_TEST_QUIT, 0, 0);
    int nExit = -1;
    // The exit code starts at -1, so the 0 checked below must come from the child.
    ASSERT_TRUE(child.WaitFor(10000, nExit));
    EXPECT_EQ(nExit, 0);
    ASSERT_TRUE(PumpUntil([&] { return !conn->IsConnected(); }));
    EXPECT_EQ(SendCopyData(hEcho, me.hWnd, 1, {}), 0);
}
} // namespace
