/*
 * Exercises the message layer that stands in for Win32 windows: sends, posts, the message loop,
 * proxy windows, registered message numbers and the word and byte helpers. The window tests give a
 * lambda as the window procedure, drive it from this or another thread and check what came back or
 * was recorded. A send from another thread is answered once the window's own thread pumps or
 * itself waits in a send, so the order of starting threads, pumping and joining decides whether a
 * test ends at all. The tests share the thread they run on, so queued messages, a quit request or
 * a notifier must not be left over for the next one.
 */
#include "AnsiString.h"
#include "Messages.h"
#include "TWindowManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace
{
// Destroys the window at the end of a test, on the thread that owns it.
struct TWindowGuard
{
    HWND hWnd;
    // Destroying a window calls its procedure with WM_DESTROY, so a guard must be declared after
    // the locals the procedure uses by reference; it then runs while they still exist.
    ~TWindowGuard() { DestroyWindow(hWnd); }
};

// The procedures below compare with this number so that WM_DESTROY, which the guard causes, is not
// taken for test traffic.
constexpr UINT WM_TEST = WM_USER + 1;
} // namespace

TEST(SendMessage, OnOwnThreadIsADirectReentrantCall)
{
    std::vector<int> trace;
    HWND hWnd = nullptr;
    hWnd = CreateStandInWindow([&](HWND h, UINT nMsg, WPARAM wParam, LPARAM) -> LRESULT {
        // Without this filter the WM_DESTROY from the guard would add entries to the trace.
        if (nMsg != WM_TEST)
            return 0;
        trace.push_back(static_cast<int>(wParam));
        // The procedure sends to its own window again: depth 3, 2, 1 nest inside each other.
        const LRESULT nInner = wParam > 1 ? SendMessage(h, WM_TEST, wParam - 1, 0) : 0;
        // Pushed only after the nested send has returned, so a queued send instead of a direct
        // call would give another order than 3, 2, 1, -1, -2, -3.
        trace.push_back(-static_cast<int>(wParam));
        // Each level adds its own wParam to the inner result: 1, then 1 + 2 = 3, then 3 + 3 = 6.
        return nInner + static_cast<LRESULT>(wParam);
    });
    TWindowGuard guard{hWnd};
    EXPECT_EQ(SendMessage(hWnd, WM_TEST, 3, 0), 6);
    EXPECT_EQ(trace, (std::vector<int>{3, 2, 1, -1, -2, -3}));
}

TEST(SendMessage, FromAnotherThreadBlocksUntilTheOwnerRanItAndReturnsTheResult)
{
    const std::thread::id mainId = std::this_thread::get_id();
    std::atomic<bool> bRanOnOwner{false};
    HWND hWnd = CreateStandInWindow([&](HWND, UINT nMsg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (nMsg != WM_TEST)
            return 0;
        bRanOnOwner = std::this_thread::get_id() == mainId;
        // With wParam 7 and lParam -3 this gives 7000 - 3 = 6997, which shows that both parameters
        // arrive and that the sign of lParam survives.
        return static_cast<LRESULT>(wParam) * 1000 + lParam;
    });
    TWindowGuard guard{hWnd};

    // The notifier tells when the send has been queued for this thread.
    std::promise<void> queued;
    // Setting a promise a second time throws, so the exchange lets just the first notification
    // through.
    std::atomic<bool> bQueued{false};
    // Installed before the sender starts; otherwise the send could be queued unnoticed and the
    // wait below would never end.
    SetMessageNotifier([&] {
        if (!bQueued.exchange(true))
            queued.set_value();
    });
    std::atomic<bool> bReturned{false};
    auto result = std::async(std::launch::async, [&] {
        const LRESULT n = SendMessage(hWnd, WM_TEST, 7, -3);
        bReturned = true;
        return n;
    });
    queued.get_future().wait();
    // The notifier refers to locals of this test and must be gone before they are.
    SetMessageNotifier(nullptr);
    // The sender cannot return before the owner pumps.
    EXPECT_EQ(result.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    EXPECT_FALSE(bReturned.load());
    EXPECT_FALSE(bRanOnOwner.load());
    // Runs the waiting send on this thread. It has to come before result.get(), which blocks
    // without pumping.
    ProcessMessages();
    EXPECT_EQ(result.get(), 6997);
    EXPECT_TRUE(bRanOnOwner.load());
}

TEST(SendMessage, TwoThreadsSendingToEachOtherDoNotDeadlock)
{
    // Each thread's window answers by asking the other thread's window first.
    std::promise<HWND> otherWindow;
    // Set before this thread first serves a message, so the procedure of hMain never sends to the
    // null start value.
    std::atomic<HWND> hOther{nullptr};
    std::atomic<bool> bStop{false};
    HWND hMain = CreateStandInWindow([&](HWND, UINT nMsg, WPARAM wParam, LPARAM) -> LRESULT {
        // Every hop adds 1 and the hop at 0 answers 1, so a send of n returns n + 1 after bouncing
        // between the two threads: 5 gives 6, 6 gives 7.
        if (nMsg == WM_TEST)
            return wParam == 0 ? 1 : SendMessage(hOther.load(), WM_TEST, wParam - 1, 0) + 1;
        return 0;
    });
    TWindowGuard guard{hMain};

    std::thread worker([&] {
        HWND hWorker = CreateStandInWindow([&](HWND, UINT nMsg, WPARAM wParam, LPARAM) -> LRESULT {
            if (nMsg == WM_TEST)
                return wParam == 0 ? 1 : SendMessage(hMain, WM_TEST, wParam - 1, 0) + 1;
            return 0;
        });
        // Must come before the send below: the main thread waits for this handle without pumping,
        // so a send made first would leave both threads waiting for ever.
        otherWindow.set_value(hWorker);
        // Both threads send at the same time; each serves the other while it waits.
        EXPECT_EQ(SendMessage(hMain, WM_TEST, 5, 0), 6);
        while (!bStop)
        {
            // Sleeps until something is queued. A change of bStop alone does not wake it, hence
            // the WM_NULL posted after bStop is set.
            WaitMessage();
            ProcessMessages();
        }
        // Done here because a local window can be destroyed only by the thread that owns it; its
        // end also tells the main thread to stop pumping.
        DestroyWindow(hWorker);
    });
    hOther = otherWindow.get_future().get();
    EXPECT_EQ(SendMessage(hOther.load(), WM_TEST, 6, 0), 7);
    bStop = true;
    PostThreadMessage(GetWindowThreadProcessId(hOther.load()), WM_NULL);
    // The worker's own send may still wait for this thread.
    while (IsWindow(hOther.load()))
        ProcessMessages();
    // Joining is possible now: the worker destroys its window after its last send, so it no longer
    // needs this thread to serve it.
    worker.join();
}

TEST(SendMessage, AnExceptionOfTheProcedureReachesTheSenderOnAnotherThread)
{
    HWND hWnd = CreateStandInWindow([](HWND, UINT nMsg, WPARAM, LPARAM) -> LRESULT {
        // Only WM_TEST throws. An exception on WM_DESTROY could leave the guard's destructor and
        // end the process.
        if (nMsg == WM_TEST)
            throw std::runtime_error("procedure failed");
        return 0;
    });
    TWindowGuard guard{hWnd};
    auto result = std::async(std::launch::async, [&] { return SendMessage(hWnd, WM_TEST); });
    while (result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        ProcessMessages();
    // The exception passed through SendMessage into the future, which throws it again here, while
    // ProcessMessages above returned normally on the owner thread.
    EXPECT_THROW(result.get(), std::runtime_error);
}

TEST(PostMessage, KeepsOrderAcrossManyMessagesAndThreadsAndMergesNothing)
{
    std::vector<std::pair<WPARAM, LPARAM>> received;
    HWND hWnd = CreateStandInWindow([&](HWND, UINT nMsg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (nMsg == WM_TEST)
            received.emplace_back(wParam, lParam);
        return 0;
    });
    TWindowGuard guard{hWnd};
    constexpr int COUNT = 5000;
    std::thread poster([&] {
        for (int i = 0; i < COUNT; ++i)
            ASSERT_TRUE(PostMessage(hWnd, WM_TEST, static_cast<WPARAM>(i), 1));
    });
    // Nothing is pumped before the join, so all 5000 messages are in the queue together, where
    // merging or reordering would show.
    poster.join();
    // The same message twice stays twice.
    PostMessage(hWnd, WM_TEST, COUNT, 2);
    PostMessage(hWnd, WM_TEST, COUNT, 2);
    ProcessMessages();
    // An assertion rather than an expectation, since the checks below index up to COUNT + 1.
    ASSERT_EQ(received.size(), static_cast<std::size_t>(COUNT + 2));
    for (int i = 0; i < COUNT; ++i)
        ASSERT_EQ(received[static_cast<std::size_t>(i)], std::make_pair(static_cast<WPARAM>(i), LPARAM(1))) << i;
    EXPECT_EQ(received[COUNT], received[COUNT + 1]);
}

TEST(Windows, ADestroyedWindowTakesNothingAndItsQueuedMessagesAreDropped)
{
    int nCalls = 0;
    std::vector<UINT> seen;
    HWND hWnd = CreateStandInWindow([&](HWND, UINT nMsg, WPARAM, LPARAM) -> LRESULT {
        seen.push_back(nMsg);
        ++nCalls;
        return 5;
    });
    ASSERT_TRUE(PostMessage(hWnd, WM_TEST));
    EXPECT_TRUE(IsWindow(hWnd));
    EXPECT_TRUE(DestroyWindow(hWnd));
    // WM_DESTROY arrives directly, within DestroyWindow, and the WM_TEST posted earlier is not
    // delivered ahead of it.
    EXPECT_EQ(seen, std::vector<UINT>{WM_DESTROY});

    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_FALSE(PostMessage(hWnd, WM_TEST));
    // The procedure answers 5 to everything, so 0 shows that it was not called.
    EXPECT_EQ(SendMessage(hWnd, WM_TEST), 0);
    EXPECT_FALSE(DestroyWindow(hWnd));
    ProcessMessages();
    EXPECT_EQ(nCalls, 1);
}

TEST(Windows, WindowsOfAThreadThatEndedFailCleanly)
{
    HWND hWnd = nullptr;
    std::thread([&] { hWnd = CreateStandInWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 1; }); }).join();
    EXPECT_FALSE(IsWindow(hWnd));
    // The procedure would have answered 1; 0 means the send found no window to run it.
    EXPECT_EQ(SendMessage(hWnd, WM_TEST), 0);
    EXPECT_FALSE(PostMessage(hWnd, WM_TEST));
}

TEST(Windows, ASenderWaitingForAThreadThatEndsGetsZero)
{
    std::promise<HWND> created;
    std::promise<void> release;
    std::thread owner([&] {
        created.set_value(CreateStandInWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 1; }));
        // Ends without pumping, while a send waits for it.
        release.get_future().wait();
    });
    HWND hWnd = created.get_future().get();
    auto result = std::async(std::launch::async, [&] { return SendMessage(hWnd, WM_TEST); });
    // Give the send a moment to queue before the owner ends; either order must answer 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    release.set_value();
    owner.join();
    // 0 instead of the procedure's 1: the end of the owner thread releases the sender without the
    // message having run.
    EXPECT_EQ(result.get(), 0);
}

TEST(Windows, OnlyTheOwnerThreadDestroysALocalWindow)
{
    HWND hWnd = CreateStandInWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    TWindowGuard guard{hWnd};
    // Starts as TRUE so that the FALSE checked below can come only from the refused call.
    BOOL bDestroyed = TRUE;
    std::thread([&] { bDestroyed = DestroyWindow(hWnd); }).join();
    EXPECT_FALSE(bDestroyed);
    EXPECT_TRUE(IsWindow(hWnd));
}

TEST(MessageLoop, RunsPostedMessagesThenEndsWithTheQuitCode)
{
    std::vector<WPARAM> received;
    HWND hWnd = CreateStandInWindow([&](HWND, UINT nMsg, WPARAM wParam, LPARAM) -> LRESULT {
        if (nMsg == WM_TEST)
        {
            received.push_back(wParam);
            if (wParam == 1)
            {
                PostQuitMessage(3);
                // Posted after the quit request, but posted messages come first.
                PostMessage(nullptr, WM_TEST + 1, 0, 0);
                PostMessage(hWnd, WM_TEST, 2, 0);
            }
        }
        return 0;
    });
    TWindowGuard guard{hWnd};
    PostMessage(hWnd, WM_TEST, 1, 0);
    EXPECT_EQ(RunMessageLoop(), 3);
    EXPECT_EQ(received, (std::vector<WPARAM>{1, 2}));
    MSG msg;
    // The loop has consumed the quit request along with the posted messages, so the queue is empty
    // for the next test.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessageLoop, ProcessMessagesLeavesTheQuitRequestForTheOuterLoop)
{
    PostQuitMessage(9);
    EXPECT_FALSE(ProcessMessages());
    MSG msg;
    // GetMessage answers 0 for WM_QUIT and takes it off the queue; that is why ProcessMessages
    // below returns true again.
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 9u);
    EXPECT_TRUE(ProcessMessages());
}

TEST(MessageLoop, PeekMessageFiltersByWindowAndRange)
{
    HWND hA = CreateStandInWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    HWND hB = CreateStandInWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    TWindowGuard guardA{hA};
    TWindowGuard guardB{hB};
    PostMessage(hA, WM_USER + 1);
    PostMessage(hB, WM_USER + 2);
    PostMessage(nullptr, WM_USER + 3);

    MSG msg;
    // PM_NOREMOVE leaves the message queued, so the next call can find the same one by its number
    // range.
    ASSERT_TRUE(PeekMessage(&msg, hB, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 2, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2);
    // A window handle of -1 selects messages posted to the thread itself, so the older one for hA
    // is passed over.
    ASSERT_TRUE(PeekMessage(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 3);
    EXPECT_EQ(msg.hwnd, nullptr);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, hA);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessageLoop, TheNotifierIsCalledWhenAnotherThreadQueuesForThisThread)
{
    std::atomic<int> nNotified{0};
    SetMessageNotifier([&] { ++nNotified; });
    HWND hWnd = CreateStandInWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    TWindowGuard guard{hWnd};
    std::thread([&] { PostMessage(hWnd, WM_TEST); }).join();
    // Just the post from the other thread counts; creating the window on this thread after the
    // notifier was set added nothing.
    EXPECT_EQ(nNotified.load(), 1);
    std::thread([&] { PostThreadMessage(GetWindowThreadProcessId(hWnd), WM_TEST); }).join();
    EXPECT_EQ(nNotified.load(), 2);
    SetMessageNotifier(nullptr);
    std::thread([&] { PostMessage(hWnd, WM_TEST); }).join();
    EXPECT_EQ(nNotified.load(), 2);
    // Empties the queue: the thread message belongs to no window, so destroying hWnd would not
    // remove it.
    ProcessMessages();
}

namespace
{
// A receiver elsewhere, as the cross-process transport provides one.
class TRecordingTarget : public IWindowTarget
{
public:
    LRESULT Send(HWND, UINT nMsg, WPARAM wParam, LPARAM) override
    {
        sent.push_back(nMsg);
        // Answers wParam + 1, so the 42 for a sent 41 can have come only from this target.
        return static_cast<LRESULT>(wParam) + 1;
    }
    bool Post(HWND, UINT nMsg, WPARAM, LPARAM) override
    {
        posted.push_back(nMsg);
        return true;
    }
    bool IsAlive() const override { return bAlive; }
    void Detached(HWND) override { ++nDetached; }

    std::vector<UINT> sent;
    std::vector<UINT> posted;
    bool bAlive = true;
    int nDetached = 0;
};
} // namespace

TEST(ProxyWindow, ForwardsSendAndPostToItsTargetUntilTheTargetDiesOrTheProxyIsDestroyed)
{
    auto pTarget = std::make_shared<TRecordingTarget>();
    HWND hProxy = CreateProxyWindow(pTarget, "remote");
    ASSERT_NE(hProxy, nullptr);
    EXPECT_TRUE(IsProxyWindow(hProxy));
    EXPECT_EQ(FindStandInWindow("remote"), hProxy);
    EXPECT_EQ(SendMessage(hProxy, WM_COPYDATA, 41, 0), 42);
    EXPECT_TRUE(PostMessage(hProxy, WM_TEST));
    EXPECT_EQ(pTarget->sent, std::vector<UINT>{WM_COPYDATA});
    EXPECT_EQ(pTarget->posted, std::vector<UINT>{WM_TEST});

    pTarget->bAlive = false;
    EXPECT_FALSE(IsWindow(hProxy));
    EXPECT_EQ(SendMessage(hProxy, WM_TEST, 1, 0), 0);
    EXPECT_FALSE(PostMessage(hProxy, WM_TEST));
    // Alive again, so that the failing send after the destruction is due to the destroyed proxy
    // and not to a dead target.
    pTarget->bAlive = true;

    // A proxy may be destroyed from any thread.
    BOOL bDestroyed = FALSE;
    std::thread([&] { bDestroyed = DestroyWindow(hProxy); }).join();
    EXPECT_TRUE(bDestroyed);
    EXPECT_EQ(pTarget->nDetached, 1);
    EXPECT_EQ(SendMessage(hProxy, WM_TEST, 1, 0), 0);
    // Still the one WM_COPYDATA: neither the send to the dead target nor the one to the destroyed
    // proxy was forwarded.
    EXPECT_EQ(pTarget->sent.size(), 1u);
}

TEST(RegisterWindowMessage, SameNameWithoutRegardToCaseGivesTheSameNumberInTheRegisteredRange)
{
    const UINT nA = RegisterWindowMessage("sWmUserPreviewKav");
    EXPECT_GE(nA, 0xC000u);
    EXPECT_LE(nA, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessage("SWMUSERPREVIEWKAV"), nA);
    EXPECT_EQ(RegisterWindowMessage(AnsiString("swmuserpreviewkav")), nA);
    // The name keeps the spelling of its first registration, although two other spellings have
    // been looked up since.
    EXPECT_EQ(GetRegisteredMessageName(nA), "sWmUserPreviewKav");
    const UINT nB = RegisterWindowMessage("sWmUserPreviewRtr");
    EXPECT_NE(nB, nA);
    EXPECT_GE(nB, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    // The cast picks the const char* form, since a plain nullptr could also fit another overload;
    // like the empty name, null gives 0, which lies outside the registered range.
    EXPECT_EQ(RegisterWindowMessage(static_cast<const char*>(nullptr)), 0u);
}

TEST(WinTypes, WordAndByteHelpersMatchTheOriginalLayout)
{
    static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*) && sizeof(LRESULT) == sizeof(void*));
    static_assert(sizeof(DWORD) == 4 && sizeof(WORD) == 2 && sizeof(BYTE) == 1);
    EXPECT_EQ(MAKELPARAM(0x1234, 0xABCD), LPARAM(0xABCD1234));
    EXPECT_EQ(MAKELPARAM(0xFFFF, 0xFFFF), LPARAM(0xFFFFFFFF)); // zero-extended, not -1
    // The first argument is cut to 16 bits, 0x10001 to 0x0001, so its surplus bit does not spill
    // into the high word 2.
    EXPECT_EQ(MAKEWPARAM(0x10001, 2), WPARAM(0x00020001));
    EXPECT_EQ(LOWORD(0xABCD1234), 0x1234);
    EXPECT_EQ(HIWORD(0xABCD1234), 0xABCD);
    EXPECT_EQ(LOBYTE(0x1234), 0x34);
    EXPECT_EQ(HIBYTE(0x1234), 0x12);
    // HIWORD takes bits 16 to 31 only, so the wider all-ones value still gives 0xFFFF.
    EXPECT_EQ(HIWORD(static_cast<LPARAM>(-1)), 0xFFFF);
}
