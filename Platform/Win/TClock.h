// TClock: the one clock of the program (GetTickCount, Sleep, timers, waits and time-outs).
//
// By default the system clock (a monotonic millisecond counter) is in effect. A test installs a
// TTestClock for its scope: time then stands still until the test advances it, and Sleep(ms)
// advances it by ms at once, so a five-second retry wait costs nothing. Advancing the clock wakes
// every thread waiting for messages, so timers that became due fire through their owner's queue the
// next time its loop or pump runs (Timers.h).
//
// One clock is in effect at a time. A test installs a TTestClock before it starts threads that use
// the clock and destroys it after they ended; TTestClocks nest like scopes.
#pragma once

#include "WinTypes.h"

#include <atomic>
#include <cstdint>

class TClock
{
public:
    virtual ~TClock() = default;
    // Milliseconds since an arbitrary start; never decreases. Called from any thread.
    virtual std::uint64_t NowMs() = 0;
    // Called by Sleep on the sleeping thread.
    virtual void SleepMs(DWORD dwMs) = 0;
    // True when time only moves on request (waits must then not block on the clock).
    virtual bool IsManual() const { return false; }

    // The clock in effect.
    static TClock& Current();
};

// A clock that advances only when told to. Construction installs it, destruction restores the clock
// that was in effect before.
class TTestClock : public TClock
{
public:
    explicit TTestClock(std::uint64_t nStartMs = 1000000);
    ~TTestClock() override;
    TTestClock(const TTestClock&) = delete;
    TTestClock& operator=(const TTestClock&) = delete;

    std::uint64_t NowMs() override;
    void SleepMs(DWORD dwMs) override;   // advances by dwMs
    bool IsManual() const override { return true; }

    // Moves time forward and wakes every thread waiting for messages.
    void Advance(std::uint64_t nMs);
    // How often Sleep was called and how much time it consumed, for tests of waits and retries.
    int SleepCount() const { return m_nSleepCount.load(); }
    std::uint64_t SleptMs() const { return m_nSleptMs.load(); }

private:
    std::atomic<std::uint64_t> m_nNowMs;
    std::atomic<int> m_nSleepCount{0};
    std::atomic<std::uint64_t> m_nSleptMs{0};
    TClock* m_pPrevious;
};

// Milliseconds of the clock in effect; the 32-bit form wraps after 49.7 days as on the original.
DWORD GetTickCount();
std::uint64_t GetTickCount64();
// Suspends the calling thread for dwMs under the system clock; under a test clock advances time.
void Sleep(DWORD dwMs);
