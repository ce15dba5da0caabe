// TThreadQueue: internal state of the message stand-in - one queue per thread, the window objects,
// and the registries of windows and threads. Not for callers outside Platform/Win.
//
// Locks: the registry mutex and a queue mutex are never held together, and a queue mutex is never
// held while a window procedure, a proxy target or a notifier runs. A waiting sender is woken
// through its own queue's mutex and condition.
#pragma once

#include "TWindowManager.h"
#include "Timers.h"
#include "WinTypes.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TThreadQueue;

class TWindow
{
public:
    std::uintptr_t nId = 0;
    std::string sName;
    TWindowProc proc;                           // local window
    std::shared_ptr<TThreadQueue> pOwner;       // local window
    std::shared_ptr<IWindowTarget> pTarget;     // proxy window
    bool bDestroyed = false;                    // local window: guarded by the owner's mutex
    bool bDestroying = false;                   // local window: owner thread only

    HWND Handle() const { return reinterpret_cast<HWND>(nId); }
    bool IsProxy() const { return pTarget != nullptr; }
};

// A message sent from another thread, waiting for the owner to run it.
struct TSentMessage
{
    std::shared_ptr<TWindow> pWindow;
    UINT nMsg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::shared_ptr<TThreadQueue> pSender;   // nullptr for a send that does not wait (fnDone)
    std::function<void(LRESULT)> fnDone;       // called with the result on the owner thread
    // Guarded by the sender's mutex.
    bool bDone = false;
    LRESULT nResult = 0;
    std::exception_ptr pError;
};

struct TTimer
{
    HWND hWnd = nullptr;
    UINT_PTR nIdEvent = 0;
    UINT nElapseMs = 0;
    TIMERPROC pProc = nullptr;
    std::uint64_t nDueMs = 0;
};

// Which posted messages a Peek/Get call takes.
struct TMessageFilter
{
    HWND hWnd = nullptr;        // nullptr: all; (HWND)-1: thread messages only; else that window
    UINT nMin = 0;
    UINT nMax = 0;              // both 0: all numbers
    bool Matches(HWND hMsgWnd, UINT nMsg) const;
};

class TThreadQueue : public std::enable_shared_from_this<TThreadQueue>
{
public:
    explicit TThreadQueue(DWORD dwThreadId) : m_dwThreadId(dwThreadId) {}

    // The calling thread's queue, created on first use; it ends with the thread.
    static std::shared_ptr<TThreadQueue> Current();
    // The queue of a living thread, nullptr when none.
    static std::shared_ptr<TThreadQueue> Find(DWORD dwThreadId);
    // Wakes every waiting thread and calls every notifier (the test clock moved).
    static void WakeAll();

    DWORD ThreadId() const { return m_dwThreadId; }

    // Any thread. FALSE when the thread has ended or (for a window) the window is destroyed.
    bool Post(const std::shared_ptr<TWindow>& pWindow, UINT nMsg, WPARAM wParam, LPARAM lParam);
    bool PostThread(UINT nMsg, WPARAM wParam, LPARAM lParam);
    // Any thread: queues a cross-thread send; false when the thread has ended.
    bool QueueSent(const std::shared_ptr<TSentMessage>& pSent);
    void PostQuit(int nExitCode);

    // Owner thread: runs the sends queued by other threads until none is left.
    void ServeSentMessages();
    // Owner thread: waits (serving incoming sends) until pSent, sent by this thread, is done.
    void WaitForReply(const std::shared_ptr<TSentMessage>& pSent);
    // Owner thread: takes the next message (posted, then quit, then a due timer); with bWait
    // blocks until one exists. Incoming sends are served meanwhile. False when none (bWait false).
    bool Take(MSG& msg, const TMessageFilter& filter, bool bRemove, bool bWait, bool bTakeQuit = true);
    // Owner thread: waits until a message is there or a send from another thread was served.
    void WaitForAny();
    // Owner thread: true when a quit request is pending.
    bool QuitPending();

    // Timers (any thread).
    void SetTimer(const TTimer& timer);
    bool KillTimer(HWND hWnd, UINT_PTR nIdEvent);
    // True when this queue has that timer with that procedure.
    bool HasTimerProc(HWND hWnd, UINT_PTR nIdEvent, TIMERPROC pProc);
    // Milliseconds until the earliest timer is due (0 when one is due), INFINITE without timers.
    DWORD NextTimerDelay();

    void SetNotifier(std::function<void()> fnNotify);

    // Drops everything queued for a destroyed window, its timers too (called with the window marked).
    void PurgeWindow(HWND hWnd);
    // Marks a local window destroyed under this queue's lock; false when it already was.
    bool MarkDestroyed(TWindow& window);
    // Checks under the lock whether a local window is alive.
    bool IsAlive(const TWindow& window);

    // Called when the thread ends: refuses further messages, answers pending sends with 0.
    void Shutdown();

private:
    bool TakeLocked(MSG& msg, const TMessageFilter& filter, bool bRemove, bool bTakeQuit);
    void WaitLocked(std::unique_lock<std::mutex>& lock);
    void Notify();
    static void Complete(TSentMessage& sent, LRESULT nResult, std::exception_ptr pError);
    void Run(TSentMessage& sent);

    const DWORD m_dwThreadId;
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::deque<MSG> m_posted;
    std::deque<std::shared_ptr<TSentMessage>> m_sent;
    std::vector<TTimer> m_timers;
    bool m_bQuit = false;
    int m_nQuitCode = 0;
    bool m_bAlive = true;
    std::function<void()> m_fnNotify;

    friend class TWindowRegistry;
};

// All windows and thread queues of the process.
class TWindowRegistry
{
public:
    static TWindowRegistry& Instance();

    HWND Add(std::shared_ptr<TWindow> pWindow);
    std::shared_ptr<TWindow> Find(HWND hWnd);                 // nullptr for no (living) window
    std::shared_ptr<TWindow> FindByName(const std::string& sName);
    void Remove(HWND hWnd);
    std::vector<std::shared_ptr<TWindow>> All();
    // Removes and returns every window owned by the queue (its thread ended).
    std::vector<std::shared_ptr<TWindow>> TakeWindowsOf(const TThreadQueue* pQueue);

    void AddQueue(const std::shared_ptr<TThreadQueue>& pQueue);
    void RemoveQueue(DWORD dwThreadId);
    std::shared_ptr<TThreadQueue> FindQueue(DWORD dwThreadId);
    std::vector<std::shared_ptr<TThreadQueue>> AllQueues();
    DWORD NextThreadId();

private:
    std::mutex m_mutex;
    std::uintptr_t m_nNextWindowId = 0x10000;
    DWORD m_dwNextThreadId = 1;
    std::map<std::uintptr_t, std::shared_ptr<TWindow>> m_windows;
    std::map<DWORD, std::shared_ptr<TThreadQueue>> m_queues;
};
