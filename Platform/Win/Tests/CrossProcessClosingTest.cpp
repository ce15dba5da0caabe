// The end of a cross-process connection: answers that are under way must not be lost. The peer is a
// raw socket driven frame by frame, so that each case fixes the order of events.
#include "CrossProcessConnection.h"

#include "Messages.h"
#include "TWindowManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
constexpr UINT WM_TEST_CALL = WM_USER + 21;
constexpr UINT WM_TEST_HOLD = WM_USER + 22;
constexpr int kGuardMs = 10000; // only bounds a failing case; no case waits for it

std::uint32_t WindowId(HWND h)
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(h));
}

// The raw end of a socketpair whose other end a TCrossProcessConnection owns.
class TRawPeer
{
public:
    TRawPeer()
    {
        int fds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        nConnectionFd = fds[0];
        m_fd = fds[1];
    }
    ~TRawPeer() { Close(); }
    void Close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    void Write(const TCrossProcessFrame& frame)
    {
        const std::vector<std::uint8_t> bytes = EncodeCrossProcessFrame(frame);
        ASSERT_EQ(::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    // The next frame; nullopt at the end of the stream.
    std::optional<TCrossProcessFrame> Read()
    {
        std::uint8_t head[4];
        if (!ReadAll(head, 4))
            return std::nullopt;
        const std::uint32_t n = head[0] | (head[1] << 8) | (head[2] << 16) | (static_cast<std::uint32_t>(head[3]) << 24);
        std::vector<std::uint8_t> payload(n);
        if (!ReadAll(payload.data(), n))
            return std::nullopt;
        return DecodeCrossProcessFrame(payload.data(), n);
    }
    // Every frame up to the end of the stream.
    std::vector<TCrossProcessFrame> ReadToEnd()
    {
        std::vector<TCrossProcessFrame> frames;
        while (std::optional<TCrossProcessFrame> f = Read())
            frames.push_back(*f);
        return frames;
    }

    int nConnectionFd = -1;

private:
    bool ReadAll(std::uint8_t* p, std::size_t n)
    {
        std::size_t nGot = 0;
        while (nGot < n)
        {
            pollfd pfd{m_fd, POLLIN, 0};
            if (::poll(&pfd, 1, kGuardMs) <= 0)
            {
                ADD_FAILURE() << "the connection neither wrote nor ended";
                return false;
            }
            const ssize_t r = ::recv(m_fd, p + nGot, n - nGot, 0);
            if (r <= 0)
                return false;
            nGot += static_cast<std::size_t>(r);
        }
        return true;
    }
    int m_fd = -1;
};

TCrossProcessFrame Hello(std::uint32_t nId, const char* sName)
{
    TCrossProcessFrame f;
    f.eType = ECrossProcessFrame::Hello;
    f.Windows.push_back({nId, sName});
    return f;
}

bool WaitFor(const std::function<bool()>& fnDone, bool bPump)
{
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGuardMs);
    while (!fnDone())
    {
        if (std::chrono::steady_clock::now() > tEnd)
            return false;
        if (bPump)
            ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The peer's send reaches a window of this thread; before the thread runs it, the connection is
// closed or its last user lets go. The window's answer still reaches the peer, then the stream ends.
TEST(CrossProcessClosing, RunningSendsOfThePeerAreAnsweredBeforeTheConnectionEnds)
{
    for (const bool bExplicitClose : {true, false})
    {
        SCOPED_TRACE(bExplicitClose ? "Close()" : "last reference dropped");
        std::atomic<int> nCalls{0};
        HWND hWnd = CreateStandInWindow([&](HWND, UINT nMsg, WPARAM, LPARAM) -> LRESULT {
            if (nMsg != WM_TEST_CALL)
                return 0;
            ++nCalls;
            return 7;
        }, "CpClosingTarget");
        TRawPeer peer;
        std::shared_ptr<TCrossProcessConnection> pConnection = TCrossProcessConnection::Adopt(peer.nConnectionFd, {hWnd});

        TCrossProcessFrame send;
        send.eType = ECrossProcessFrame::Send;
        send.nCallId = 9;
        send.nTarget = WindowId(hWnd);
        send.nMsg = WM_TEST_CALL;
        peer.Write(send);
        // Frames are handled in order: once the peer's window exists here, the send is being run.
        peer.Write(Hello(5, "CpClosingPeer"));
        ASSERT_TRUE(WaitFor([&] { return pConnection->RemoteWindow("CpClosingPeer") != nullptr; }, false));
        EXPECT_EQ(nCalls.load(), 0);

        if (bExplicitClose)
        {
            pConnection->Close(); // runs the window's procedure while it waits
            EXPECT_EQ(nCalls.load(), 1);
            pConnection.reset();
        }
        else
        {
            pConnection.reset();
            EXPECT_TRUE(WaitFor([&] { return nCalls.load() == 1; }, true));
        }

        std::vector<TCrossProcessFrame> frames = peer.ReadToEnd();
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.front().eType, ECrossProcessFrame::Hello);
        int nReplies = 0;
        for (const TCrossProcessFrame& f : frames)
        {
            if (f.eType != ECrossProcessFrame::Reply)
                continue;
            ++nReplies;
            EXPECT_EQ(f.nCallId, 9u);
            EXPECT_EQ(f.nStatus, 0);
            EXPECT_EQ(f.nResult, 7);
        }
        EXPECT_EQ(nReplies, 1);
        DestroyWindow(hWnd);
    }
}

// A thread's call to the peer is answered, and the peer goes away before the thread has picked the
// answer up (it is busy with a message sent to it meanwhile). The call answers what the peer said.
TEST(CrossProcessClosing, AnAnswerThatCameSurvivesThePeerGoingAwayAtOnce)
{
    TRawPeer peer;
    std::promise<void> closed;
    std::shared_ptr<TCrossProcessConnection> pConnection = TCrossProcessConnection::Adopt(peer.nConnectionFd, {});
    pConnection->SetOnClosed([&] { closed.set_value(); });
    peer.Write(Hello(5, "CpClosingPeer"));
    ASSERT_TRUE(WaitFor([&] { return pConnection->RemoteWindow("CpClosingPeer") != nullptr; }, false));
    HWND hProxy = pConnection->RemoteWindow("CpClosingPeer");

    std::promise<HWND> callerWnd;
    std::promise<void> holding;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<LRESULT> nCallResult{-1};
    std::thread caller([&] {
        HWND hOwn = CreateStandInWindow([&](HWND, UINT nMsg, WPARAM, LPARAM) -> LRESULT {
            if (nMsg == WM_TEST_HOLD)
            {
                holding.set_value();
                released.wait();
            }
            return 0;
        }, "CpClosingCaller");
        callerWnd.set_value(hOwn);
        nCallResult = SendMessage(hProxy, WM_TEST_CALL, 0, 0);
        DestroyWindow(hOwn);
    });
    std::thread holder;
    struct TJoin
    {
        std::promise<void>& release;
        std::thread& caller;
        std::thread& holder;
        bool bReleased = false;
        void Release()
        {
            if (!bReleased)
                release.set_value();
            bReleased = true;
        }
        ~TJoin()
        {
            Release();
            if (caller.joinable())
                caller.join();
            if (holder.joinable())
                holder.join();
        }
    } join{release, caller, holder};

    std::optional<TCrossProcessFrame> f = peer.Read();
    ASSERT_TRUE(f && f->eType == ECrossProcessFrame::Hello);
    f = peer.Read();
    ASSERT_TRUE(f && f->eType == ECrossProcessFrame::Send);
    // The caller waits for the answer; keep it inside a window procedure while the answer comes and
    // the peer goes away.
    HWND hCaller = callerWnd.get_future().get();
    holder = std::thread([hCaller] { SendMessage(hCaller, WM_TEST_HOLD, 0, 0); });
    ASSERT_EQ(holding.get_future().wait_for(std::chrono::milliseconds(kGuardMs)), std::future_status::ready);

    TCrossProcessFrame reply;
    reply.eType = ECrossProcessFrame::Reply;
    reply.nCallId = f->nCallId;
    reply.nResult = 5;
    peer.Write(reply);
    peer.Close();
    ASSERT_EQ(closed.get_future().wait_for(std::chrono::milliseconds(kGuardMs)), std::future_status::ready);
    join.Release();
    caller.join();
    EXPECT_EQ(nCallResult.load(), 5);
    EXPECT_FALSE(IsWindow(hProxy));
}

} // namespace
