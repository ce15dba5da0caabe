#include "TClock.h"

#include "TThreadQueue.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace
{
class TSystemClock : public TClock
{
public:
    std::uint64_t NowMs() override
    {
        using namespace std::chrono;
        // Offset so that the count does not start near 0, where wrap-around code is rarely tested.
        return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count())
               + 1000000;
    }
    void SleepMs(DWORD dwMs) override { std::this_thread::sleep_for(std::chrono::milliseconds(dwMs)); }
};

TSystemClock& SystemClock()
{
    static TSystemClock clock;
    return clock;
}

std::atomic<TClock*>& CurrentClock()
{
    static std::atomic<TClock*> pClock{&SystemClock()};
    return pClock;
}
} // namespace

TClock& TClock::Current()
{
    return *CurrentClock().load();
}

TTestClock::TTestClock(std::uint64_t nStartMs) : m_nNowMs(nStartMs), m_pPrevious(CurrentClock().exchange(this))
{
}

TTestClock::~TTestClock()
{
    CurrentClock().store(m_pPrevious);
    // Waits that computed their deadline from this clock must look again.
    TThreadQueue::WakeAll();
}

std::uint64_t TTestClock::NowMs()
{
    return m_nNowMs.load();
}

void TTestClock::SleepMs(DWORD dwMs)
{
    ++m_nSleepCount;
    m_nSleptMs += dwMs;
    Advance(dwMs);
}

void TTestClock::Advance(std::uint64_t nMs)
{
    m_nNowMs += nMs;
    TThreadQueue::WakeAll();
}

DWORD GetTickCount()
{
    return static_cast<DWORD>(TClock::Current().NowMs());
}

std::uint64_t GetTickCount64()
{
    return TClock::Current().NowMs();
}

void Sleep(DWORD dwMs)
{
    // KAV_SLEEP_TRACE=FILE: every sleep under the system clock appends "SECONDS MS PROGRAM" (the
    // steady clock's seconds at its start, the milliseconds asked for), so that a benchmark can
    // tell the program's own pauses from the latency around it.
    static std::FILE* const pSpur = [] {
        const char* psz = std::getenv("KAV_SLEEP_TRACE");
        return psz && *psz ? std::fopen(psz, "a") : nullptr;
    }();
    if (pSpur && !TClock::Current().IsManual())
    {
        static std::mutex m;
        const double d = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        std::lock_guard<std::mutex> lock(m);
        std::fprintf(pSpur, "%.6f %u %s\n", d, static_cast<unsigned>(dwMs), program_invocation_short_name);
        std::fflush(pSpur);
    }
    TClock::Current().SleepMs(dwMs);
}
