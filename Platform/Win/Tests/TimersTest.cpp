#include "Messages.h"
#include "TClock.h"
#include "TWindowManager.h"
#include "Timers.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
struct TTimerWindow
{
    std::vector<UINT_PTR> fired;
    std::vector<DWORD> times;
    HWND hWnd = CreateStandInWindow([this](HWND, UINT nMsg, WPARAM wParam, LPARAM) -> LRESULT {
        if (nMsg == WM_TIMER)
        {
            fired.push_back(wParam);
            times.push_back(GetTickCount());
        }
        return 0;
    });
    ~TTimerWindow() { DestroyWindow(hWnd); }
};
} // namespace

TEST(TestClock, SleepAdvancesTimeAtOnceAndTheScopeRestoresTheSystemClock)
{
    {
        TTestClock clock(5000);
        EXPECT_EQ(GetTickCount(), 5000u);
        Sleep(300000);
        EXPECT_EQ(GetTickCount(), 305000u);
        clock.Advance(7);
        EXPECT_EQ(GetTickCount64(), 305007u);
        EXPECT_EQ(clock.SleepCount(), 1);
        EXPECT_EQ(clock.SleptMs(), 300000u);
    }
    EXPECT_FALSE(TClock::Current().IsManual());
}

TEST(TestClock, TheTickCountWrapsAt32Bits)
{
    TTestClock clock(0xFFFFFF00u);
    const DWORD dwStart = GetTickCount();
    Sleep(0x200);
    EXPECT_EQ(GetTickCount(), 0x100u);
    EXPECT_EQ(GetTickCount() - dwStart, 0x200u); // elapsed time survives the wrap
}

TEST(Timers, FireThroughTheQueueWhenPumpedAndStopAfterKillTimer)
{
    TTestClock clock;
    TTimerWindow window;
    ASSERT_EQ(SetTimer(window.hWnd, 7, 1000), 7u);

    ProcessMessages();
    EXPECT_TRUE(window.fired.empty()) << "not due yet";

    // Five seconds pass at once. Nobody pumped meanwhile, so the timer fires once, as on the
    // original platform, and counts its next interval from then.
    const DWORD dwStart = GetTickCount();
    Sleep(5000);
    ProcessMessages();
    ASSERT_EQ(window.fired, std::vector<UINT_PTR>{7});
    EXPECT_EQ(window.times.back() - dwStart, 5000u);

    // Pumped every second, it fires every second; 999 ms are not enough.
    for (int i = 0; i < 4; ++i)
    {
        Sleep(999);
        ProcessMessages();
        EXPECT_EQ(window.fired.size(), static_cast<std::size_t>(1 + i));
        Sleep(1);
        ProcessMessages();
    }
    EXPECT_EQ(window.fired.size(), 5u);

    EXPECT_TRUE(KillTimer(window.hWnd, 7));
    Sleep(10000);
    ProcessMessages();
    EXPECT_EQ(window.fired.size(), 5u);
    EXPECT_FALSE(KillTimer(window.hWnd, 7));
}

TEST(Timers, PostedMessagesComeBeforeADueTimerAndSetTimerAgainRestartsIt)
{
    TTestClock clock;
    std::vector<UINT> order;
    HWND hWnd = CreateStandInWindow([&](HWND, UINT nMsg, WPARAM, LPARAM) -> LRESULT {
        order.push_back(nMsg);
        return 0;
    });
    SetTimer(hWnd, 1, 100);
    Sleep(60);
    SetTimer(hWnd, 1, 100); // restarts: due 100 ms from now
    Sleep(60);
    PostMessage(hWnd, WM_USER);
    ProcessMessages();
    EXPECT_EQ(order, std::vector<UINT>{WM_USER});
    Sleep(40);
    PostMessage(hWnd, WM_USER);
    ProcessMessages();
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_USER, WM_TIMER}));
    DestroyWindow(hWnd);
    EXPECT_FALSE(KillTimer(hWnd, 1)) << "timers end with their window";
}

TEST(Timers, AThreadWaitingInItsLoopIsWokenWhenTheTestClockMakesItsTimerDue)
{
    TTestClock clock;
    std::atomic<bool> bTimerSet{false};
    std::atomic<int> nFired{0};
    std::thread loop([&] {
        // A thread timer with a TIMERPROC; the loop ends on the third tick.
        static std::atomic<int>* s_pFired;
        s_pFired = &nFired;
        SetTimer(nullptr, 0, 500, [](HWND, UINT, UINT_PTR, DWORD) {
            if (++*s_pFired == 3)
                PostQuitMessage(0);
        });
        bTimerSet = true;
        RunMessageLoop();
    });
    while (!bTimerSet)
        std::this_thread::yield();
    // Each advance wakes the loop, which fires the due timer; wait for it before the next one.
    for (int i = 1; i <= 3; ++i)
    {
        clock.Advance(500);
        while (nFired.load() < i)
            std::this_thread::yield();
    }
    loop.join();
    EXPECT_EQ(nFired.load(), 3);
}

TEST(Timers, GetNextTimerDelayTellsAGuiLoopWhenToPumpAgain)
{
    TTestClock clock;
    EXPECT_EQ(GetNextTimerDelay(), INFINITE);
    const UINT_PTR nId = SetTimer(nullptr, 0, 250);
    ASSERT_NE(nId, 0u);
    clock.Advance(100);
    EXPECT_EQ(GetNextTimerDelay(), 150u);
    clock.Advance(200);
    EXPECT_EQ(GetNextTimerDelay(), 0u);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(msg.wParam, nId);
    EXPECT_EQ(GetNextTimerDelay(), 250u);
    EXPECT_TRUE(KillTimer(nullptr, nId));
}

TEST(Timers, APostedWmTimerCannotTurnItsLParamIntoACall)
{
    static int s_nCalls = 0;
    const TIMERPROC pProc = [](HWND, UINT, UINT_PTR, DWORD) { ++s_nCalls; };
    // No timer of this thread has that procedure: the message is dispatched as data only.
    PostMessage(nullptr, WM_TIMER, 5, reinterpret_cast<LPARAM>(pProc));
    ProcessMessages();
    EXPECT_EQ(s_nCalls, 0);

    TTestClock clock;
    const UINT_PTR nId = SetTimer(nullptr, 0, 100, pProc);
    Sleep(100);
    ProcessMessages();
    EXPECT_EQ(s_nCalls, 1);
    KillTimer(nullptr, nId);
}
