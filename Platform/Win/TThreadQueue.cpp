/*
 * Gives each thread a message queue in the Windows style and keeps process-wide tables of windows
 * and queues. Posts, timers and cross-thread sends are stored under the target queue's mutex, then
 * Notify wakes the owner, which picks them up in Take or WaitForAny. A send travels through
 * QueueSent to Run on the owner thread, and Complete hands the result back under the sender's
 * mutex, where WaitForReply looks for it. Locks are released before foreign code runs or another
 * mutex is taken, so procedures and callbacks may call back into the queue. When a thread ends,
 * Shutdown refuses new work, answers waiting senders and unregisters its windows and queue.
 */
#include "TThreadQueue.h"

#include "TClock.h"

#include <algorithm>
#include <chrono>

namespace
{
// Ends the calling thread's queue when the thread ends.
struct TQueueHolder
{
    std::shared_ptr<TThreadQueue> pQueue;
    ~TQueueHolder();
};

thread_local TQueueHolder t_holder;
// Stays readable after t_holder is gone (trivially destructible), for calls from later destructors.
thread_local bool t_bQueueEnded = false;

TQueueHolder::~TQueueHolder()
{
    // Set before Shutdown, because completions run there may call Current(), which must no longer
    // hand out or create a live queue.
    t_bQueueEnded = true;
    if (pQueue)
        pQueue->Shutdown();
}

// Window numbers are counted up from 0x10000, so this marker does not collide with a real handle
// in practice.
const HWND THREAD_MESSAGES_ONLY = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
} // namespace

bool TMessageFilter::Matches(HWND hMsgWnd, UINT nMsg) const
{
    if (hWnd == THREAD_MESSAGES_ONLY)
    {
        if (hMsgWnd != nullptr)
            return false;
    }
    else if (hWnd != nullptr && hWnd != hMsgWnd)
        return false;
    // Only both limits at 0 switch the number check off. With nMin 0x200 and nMax 0 the range is
    // empty and nothing matches.
    if (nMin == 0 && nMax == 0)
        return true;
    return nMsg >= nMin && nMsg <= nMax;
}

// ---------------------------------------------------------------------------------------------
// TThreadQueue

std::shared_ptr<TThreadQueue> TThreadQueue::Current()
{
    if (t_bQueueEnded)
    {
        // Called from a destructor after the thread's queue ended: a queue that accepts nothing.
        auto pDead = std::make_shared<TThreadQueue>(0);
        // Needs no lock: the object was just made and no other thread knows it. It is not
        // registered either, and its id 0 lies below the registry's first id, 1.
        pDead->m_bAlive = false;
        return pDead;
    }
    if (!t_holder.pQueue)
    {
        TWindowRegistry& registry = TWindowRegistry::Instance();
        t_holder.pQueue = std::make_shared<TThreadQueue>(registry.NextThreadId());
        // The registry holds a second reference, through which other threads find this queue until
        // Shutdown removes it.
        registry.AddQueue(t_holder.pQueue);
    }
    return t_holder.pQueue;
}

std::shared_ptr<TThreadQueue> TThreadQueue::Find(DWORD dwThreadId)
{
    return TWindowRegistry::Instance().FindQueue(dwThreadId);
}

void TThreadQueue::WakeAll()
{
    // Walks a copy of the list, so the registry mutex is free again when Notify takes each queue's
    // mutex and calls its notifier.
    for (const auto& pQueue : TWindowRegistry::Instance().AllQueues())
        pQueue->Notify();
}

bool TThreadQueue::Post(const std::shared_ptr<TWindow>& pWindow, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    MSG msg;
    msg.hwnd = pWindow->Handle();
    msg.message = nMsg;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    {
        std::lock_guard lock(m_mutex);
        // Must run on the queue that owns the window, since bDestroyed is guarded by that queue's
        // mutex. Checking and appending under one lock means no message can slip in once
        // MarkDestroyed has set the flag.
        if (!m_bAlive || pWindow->bDestroyed)
            return false;
        m_posted.push_back(msg);
    }
    // Called after the lock's scope has ended: Notify locks the same non-recursive mutex.
    Notify();
    return true;
}

bool TThreadQueue::PostThread(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    MSG msg;
    msg.message = nMsg;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    {
        std::lock_guard lock(m_mutex);
        if (!m_bAlive)
            return false;
        m_posted.push_back(msg);
    }
    Notify();
    return true;
}

bool TThreadQueue::QueueSent(const std::shared_ptr<TSentMessage>& pSent)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_bAlive)
            return false;
        m_sent.push_back(pSent);
    }
    Notify();
    return true;
}

// The quit request is a flag, not a queue entry, so TakeLocked can hand it out after the posted
// messages. Calls with 1 and then 2 before it is taken give a single WM_QUIT with code 2.
void TThreadQueue::PostQuit(int nExitCode)
{
    {
        std::lock_guard lock(m_mutex);
        m_bQuit = true;
        m_nQuitCode = nExitCode;
    }
    Notify();
}

void TThreadQueue::Complete(TSentMessage& sent, LRESULT nResult, std::exception_ptr pError)
{
    if (!sent.pSender)
    {
        // Nobody waits: the completion takes the result (what the procedure threw ends here).
        std::function<void(LRESULT)> fnDone = std::move(sent.fnDone);
        // A moved-from std::function has an unspecified value, so it is cleared explicitly.
        sent.fnDone = nullptr;
        if (fnDone)
            fnDone(pError ? 0 : nResult);
        return;
    }
    TThreadQueue& sender = *sent.pSender;
    {
        std::lock_guard lock(sender.m_mutex);
        sent.nResult = nResult;
        sent.pError = std::move(pError);
        // Written under the mutex that WaitForReply holds while it tests bDone, so the wake-up
        // cannot fall between its test and its wait.
        sent.bDone = true;
    }
    sender.m_cond.notify_all();
}

void TThreadQueue::Run(TSentMessage& sent)
{
    LRESULT nResult = 0;
    std::exception_ptr pError;
    TWindow& window = *sent.pWindow;
    // A window destroyed after the send was queued is not called; the sender still gets an answer,
    // 0, and does not hang.
    if (IsAlive(window))
    {
        try
        {
            nResult = window.proc(window.Handle(), sent.nMsg, sent.wParam, sent.lParam);
        }
        catch (...)
        {
            // The sender gets the exception, as it would on its own thread.
            pError = std::current_exception();
        }
    }
    Complete(sent, nResult, pError);
}

// Takes one entry at a time and runs it unlocked, so sends that arrive while a procedure runs are
// served in the same loop, in order of arrival.
void TThreadQueue::ServeSentMessages()
{
    for (;;)
    {
        std::shared_ptr<TSentMessage> pSent;
        {
            std::lock_guard lock(m_mutex);
            if (m_sent.empty())
                return;
            pSent = std::move(m_sent.front());
            m_sent.pop_front();
        }
        Run(*pSent);
    }
}

void TThreadQueue::WaitForReply(const std::shared_ptr<TSentMessage>& pSent)
{
    // The sender is this queue, so this is the same mutex under which Complete stores the reply.
    std::unique_lock lock(m_mutex);
    // bDone is tested again after each served send; once the reply is there, remaining sends stay
    // queued for a later call.
    while (!pSent->bDone)
    {
        if (!m_sent.empty())
        {
            // Serve what others send to this thread meanwhile, so that two threads sending to each
            // other do not wait for ever.
            std::shared_ptr<TSentMessage> pIncoming = std::move(m_sent.front());
            m_sent.pop_front();
            lock.unlock();
            Run(*pIncoming);
            lock.lock();
            continue;
        }
        m_cond.wait(lock);
    }
}

bool TThreadQueue::Take(MSG& msg, const TMessageFilter& filter, bool bRemove, bool bWait, bool bTakeQuit)
{
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        // Sends go before everything else, even for a call that does not wait. After each one the
        // search starts afresh, because the procedure may have posted messages or changed timers
        // while the lock was open.
        if (!m_sent.empty())
        {
            std::shared_ptr<TSentMessage> pIncoming = std::move(m_sent.front());
            m_sent.pop_front();
            lock.unlock();
            Run(*pIncoming);
            lock.lock();
            continue;
        }
        if (TakeLocked(msg, filter, bRemove, bTakeQuit))
            return true;
        // A queue that was shut down returns false even with bWait, since nothing can arrive any
        // more.
        if (!bWait || !m_bAlive)
            return false;
        WaitLocked(lock);
    }
}

void TThreadQueue::WaitForAny()
{
    std::unique_lock lock(m_mutex);
    MSG msg;
    for (;;)
    {
        if (!m_sent.empty())
        {
            lock.unlock();
            ServeSentMessages();
            return;
        }
        // Looks without removing, so the message found stays for the Take that follows.
        if (TakeLocked(msg, TMessageFilter(), false, true) || !m_bAlive)
            return;
        WaitLocked(lock);
    }
}

// The caller must hold m_mutex. With bRemove false nothing changes, and the same call would find
// the same message again.
bool TThreadQueue::TakeLocked(MSG& msg, const TMessageFilter& filter, bool bRemove, bool bTakeQuit)
{
    // Order as on the original platform: posted messages, then the quit request, then timers.
    for (auto it = m_posted.begin(); it != m_posted.end(); ++it)
    {
        if (!filter.Matches(it->hwnd, it->message))
            continue;
        msg = *it;
        if (bRemove)
            m_posted.erase(it);
        return true;
    }
    // The quit request ignores the filter. With bTakeQuit false it stays pending and the timers
    // get their turn.
    if (m_bQuit && bTakeQuit)
    {
        msg = MSG();
        msg.message = WM_QUIT;
        msg.wParam = static_cast<WPARAM>(m_nQuitCode);
        msg.time = GetTickCount();
        if (bRemove)
            m_bQuit = false;
        return true;
    }
    if (m_timers.empty())
        return false;
    const std::uint64_t nNow = TClock::Current().NowMs();
    // The longest overdue timer wins. With timers due at 1000 and 1200 and the clock at 1350, the
    // first is taken; if its interval is 100 it is next due at 1450, so the other one follows.
    TTimer* pDue = nullptr;
    for (TTimer& timer : m_timers)
    {
        if (timer.nDueMs <= nNow && filter.Matches(timer.hWnd, WM_TIMER) && (!pDue || timer.nDueMs < pDue->nDueMs))
            pDue = &timer;
    }
    if (!pDue)
        return false;
    msg = MSG();
    msg.hwnd = pDue->hWnd;
    msg.message = WM_TIMER;
    msg.wParam = pDue->nIdEvent;
    msg.lParam = reinterpret_cast<LPARAM>(pDue->pProc);
    msg.time = static_cast<DWORD>(nNow);
    // A timer that was due several times gives one WM_TIMER, and counts its interval from now.
    if (bRemove)
        pDue->nDueMs = nNow + pDue->nElapseMs;
    return true;
}

// May return with nothing to take (spurious wake-up, changed timers), so callers loop and check
// again. The lock is released during the wait and held again on return.
void TThreadQueue::WaitLocked(std::unique_lock<std::mutex>& lock)
{
    TClock& clock = TClock::Current();
    if (m_timers.empty() || clock.IsManual())
    {
        // A test clock wakes every queue when it moves (WakeAll).
        m_cond.wait(lock);
        return;
    }
    std::uint64_t nNext = m_timers.front().nDueMs;
    for (const TTimer& timer : m_timers)
        nNext = std::min(nNext, timer.nDueMs);
    const std::uint64_t nNow = clock.NowMs();
    if (nNext <= nNow)
        return;
    // With deadlines at 1000 and 1400 and the clock at 850, this waits at most 150 ms.
    m_cond.wait_for(lock, std::chrono::milliseconds(nNext - nNow));
}

bool TThreadQueue::QuitPending()
{
    std::lock_guard lock(m_mutex);
    return m_bQuit;
}

void TThreadQueue::SetTimer(const TTimer& timer)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_bAlive)
            return;
        // Window and id together identify a timer: setting the same pair again replaces interval,
        // procedure and deadline instead of adding a second timer.
        auto it = std::find_if(m_timers.begin(), m_timers.end(), [&](const TTimer& t) {
            return t.hWnd == timer.hWnd && t.nIdEvent == timer.nIdEvent;
        });
        if (it != m_timers.end())
            *it = timer;
        else
            m_timers.push_back(timer);
    }
    // A waiting loop must take the new deadline into account.
    Notify();
}

bool TThreadQueue::KillTimer(HWND hWnd, UINT_PTR nIdEvent)
{
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_timers.begin(), m_timers.end(),
                           [&](const TTimer& t) { return t.hWnd == hWnd && t.nIdEvent == nIdEvent; });
    if (it == m_timers.end())
        return false;
    // TakeLocked makes WM_TIMER messages on demand, so removing the entry leaves none of them
    // behind in m_posted.
    m_timers.erase(it);
    return true;
}

bool TThreadQueue::HasTimerProc(HWND hWnd, UINT_PTR nIdEvent, TIMERPROC pProc)
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_timers.begin(), m_timers.end(), [&](const TTimer& t) {
        return t.hWnd == hWnd && t.nIdEvent == nIdEvent && t.pProc == pProc;
    });
}

DWORD TThreadQueue::NextTimerDelay()
{
    std::lock_guard lock(m_mutex);
    if (m_timers.empty())
        return INFINITE;
    std::uint64_t nNext = m_timers.front().nDueMs;
    for (const TTimer& timer : m_timers)
        nNext = std::min(nNext, timer.nDueMs);
    const std::uint64_t nNow = TClock::Current().NowMs();
    if (nNext <= nNow)
        return 0;
    // Capped one below INFINITE, so that a very distant deadline is not mistaken for having no
    // timers.
    return static_cast<DWORD>(std::min<std::uint64_t>(nNext - nNow, INFINITE - 1));
}

void TThreadQueue::SetNotifier(std::function<void()> fnNotify)
{
    std::lock_guard lock(m_mutex);
    m_fnNotify = std::move(fnNotify);
}

void TThreadQueue::Notify()
{
    std::function<void()> fnNotify;
    {
        std::lock_guard lock(m_mutex);
        // Copied so that it can run unlocked. A notifier that was just replaced may therefore
        // still be called once.
        fnNotify = m_fnNotify;
    }
    m_cond.notify_all();
    if (fnNotify)
        fnNotify();
}

// Sends in m_sent are left alone: their senders wait for an answer, and Run gives them 0 once the
// window is marked.
void TThreadQueue::PurgeWindow(HWND hWnd)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_posted, [&](const MSG& msg) { return msg.hwnd == hWnd; });
    std::erase_if(m_timers, [&](const TTimer& timer) { return timer.hWnd == hWnd; });
}

// Test and set under one lock, so only one of several callers gets true.
bool TThreadQueue::MarkDestroyed(TWindow& window)
{
    std::lock_guard lock(m_mutex);
    if (window.bDestroyed)
        return false;
    window.bDestroyed = true;
    return true;
}

bool TThreadQueue::IsAlive(const TWindow& window)
{
    std::lock_guard lock(m_mutex);
    return m_bAlive && !window.bDestroyed;
}

void TThreadQueue::Shutdown()
{
    std::deque<std::shared_ptr<TSentMessage>> pending;
    {
        std::lock_guard lock(m_mutex);
        m_bAlive = false;
        // Emptied in the same locked step that clears m_bAlive: a send is either in this list and
        // gets its answer below, or QueueSent refuses it. No sender is left waiting.
        pending.swap(m_sent);
        m_posted.clear();
        m_timers.clear();
        m_fnNotify = nullptr;
    }
    // Runs unlocked, because Complete takes the sender's mutex or calls fnDone.
    for (const auto& pSent : pending)
        Complete(*pSent, 0, nullptr);
    TWindowRegistry& registry = TWindowRegistry::Instance();
    // TakeWindowsOf has released the registry mutex before MarkDestroyed locks this queue, so the
    // two are not nested.
    for (const auto& pWindow : registry.TakeWindowsOf(this))
        MarkDestroyed(*pWindow);
    registry.RemoveQueue(m_dwThreadId);
}

// ---------------------------------------------------------------------------------------------
// TWindowRegistry

TWindowRegistry& TWindowRegistry::Instance()
{
    // Never destroyed: threads may still end (and unregister) while static objects are destroyed.
    static TWindowRegistry* pInstance = new TWindowRegistry;
    return *pInstance;
}

HWND TWindowRegistry::Add(std::shared_ptr<TWindow> pWindow)
{
    std::lock_guard lock(m_mutex);
    pWindow->nId = m_nNextWindowId++;
    // Read before pWindow is moved into the map, after which it is empty.
    HWND hWnd = pWindow->Handle();
    m_windows.emplace(pWindow->nId, std::move(pWindow));
    return hWnd;
}

// The returned reference keeps the object alive even if another thread removes the window; whether
// it is still usable is for IsAlive to tell.
std::shared_ptr<TWindow> TWindowRegistry::Find(HWND hWnd)
{
    std::lock_guard lock(m_mutex);
    auto it = m_windows.find(reinterpret_cast<std::uintptr_t>(hWnd));
    return it == m_windows.end() ? nullptr : it->second;
}

std::shared_ptr<TWindow> TWindowRegistry::FindByName(const std::string& sName)
{
    std::lock_guard lock(m_mutex);
    // The map is ordered by number, so of several windows with the same name the one added first
    // is found.
    for (const auto& [nId, pWindow] : m_windows)
    {
        if (pWindow->sName == sName)
            return pWindow;
    }
    return nullptr;
}

void TWindowRegistry::Remove(HWND hWnd)
{
    std::lock_guard lock(m_mutex);
    m_windows.erase(reinterpret_cast<std::uintptr_t>(hWnd));
}

std::vector<std::shared_ptr<TWindow>> TWindowRegistry::All()
{
    std::lock_guard lock(m_mutex);
    std::vector<std::shared_ptr<TWindow>> windows;
    windows.reserve(m_windows.size());
    for (const auto& [nId, pWindow] : m_windows)
        windows.push_back(pWindow);
    return windows;
}

std::vector<std::shared_ptr<TWindow>> TWindowRegistry::TakeWindowsOf(const TThreadQueue* pQueue)
{
    std::lock_guard lock(m_mutex);
    std::vector<std::shared_ptr<TWindow>> windows;
    for (auto it = m_windows.begin(); it != m_windows.end();)
    {
        // Proxy windows without an owner do not match and stay registered.
        if (it->second->pOwner.get() == pQueue)
        {
            windows.push_back(std::move(it->second));
            it = m_windows.erase(it);
        }
        else
            ++it;
    }
    return windows;
}

void TWindowRegistry::AddQueue(const std::shared_ptr<TThreadQueue>& pQueue)
{
    std::lock_guard lock(m_mutex);
    m_queues[pQueue->ThreadId()] = pQueue;
}

void TWindowRegistry::RemoveQueue(DWORD dwThreadId)
{
    std::lock_guard lock(m_mutex);
    m_queues.erase(dwThreadId);
}

std::shared_ptr<TThreadQueue> TWindowRegistry::FindQueue(DWORD dwThreadId)
{
    std::lock_guard lock(m_mutex);
    auto it = m_queues.find(dwThreadId);
    return it == m_queues.end() ? nullptr : it->second;
}

// Returns a copy that also keeps the queues alive, so callers can lock each one without holding
// the registry mutex.
std::vector<std::shared_ptr<TThreadQueue>> TWindowRegistry::AllQueues()
{
    std::lock_guard lock(m_mutex);
    std::vector<std::shared_ptr<TThreadQueue>> queues;
    queues.reserve(m_queues.size());
    for (const auto& [dwId, pQueue] : m_queues)
        queues.push_back(pQueue);
    return queues;
}

DWORD TWindowRegistry::NextThreadId()
{
    std::lock_guard lock(m_mutex);
    return m_dwNextThreadId++;
}
