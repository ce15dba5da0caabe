/*
 * Files timers in a thread queue, the window owner's or, without a window, the calling thread's;
 * both calls choose it alike, so a thread timer can be restarted or killed only from the thread
 * that set it.
 */
#include "Timers.h"

#include "TClock.h"
#include "TThreadQueue.h"

#include <algorithm>
#include <atomic>

namespace
{
constexpr UINT TIMER_MINIMUM_MS = 10;
constexpr UINT TIMER_MAXIMUM_MS = 0x7FFFFFFF;

// Atomic because threads share this counter, so two new thread timers never draw the same id.
std::atomic<UINT_PTR> g_nNextThreadTimerId{0x7FF0};
} // namespace

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIdEvent, UINT nElapseMs, TIMERPROC pProc)
{
    TTimer timer;
    timer.hWnd = hWnd;
    timer.nElapseMs = std::clamp(nElapseMs, TIMER_MINIMUM_MS, TIMER_MAXIMUM_MS);
    timer.pProc = pProc;
    timer.nDueMs = TClock::Current().NowMs() + timer.nElapseMs;

    std::shared_ptr<TThreadQueue> pQueue;
    if (hWnd)
    {
        std::shared_ptr<TWindow> pWindow = TWindowRegistry::Instance().Find(hWnd);
        if (!pWindow || pWindow->IsProxy() || !pWindow->pOwner->IsAlive(*pWindow))
            return 0;
        pQueue = pWindow->pOwner;
        timer.nIdEvent = nIdEvent;
    }
    else
    {
        pQueue = TThreadQueue::Current();
        timer.nIdEvent = nIdEvent;
        // A thread timer keeps its id only when it exists; KillTimer tells whether it does.
        if (nIdEvent == 0 || !pQueue->KillTimer(nullptr, nIdEvent))
            timer.nIdEvent = g_nNextThreadTimerId++;
    }
    pQueue->SetTimer(timer);
    // Window timer id 0 is reported as 1, since 0 means failure; the queue still holds it under 0,
    // so KillTimer must be given 0.
    return hWnd && timer.nIdEvent == 0 ? 1 : timer.nIdEvent;
}

BOOL KillTimer(HWND hWnd, UINT_PTR nIdEvent)
{
    std::shared_ptr<TThreadQueue> pQueue;
    if (hWnd)
    {
        std::shared_ptr<TWindow> pWindow = TWindowRegistry::Instance().Find(hWnd);
        if (!pWindow || pWindow->IsProxy())
            return FALSE;
        pQueue = pWindow->pOwner;
    }
    else
        pQueue = TThreadQueue::Current();
    return pQueue->KillTimer(hWnd, nIdEvent) ? TRUE : FALSE;
}
