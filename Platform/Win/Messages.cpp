/*
 * Routes window messages to the thread that owns the window and pumps them there. A handle is
 * looked up in TWindowRegistry; a proxy passes the message on to its pTarget, while other windows
 * are reached through the TThreadQueue in pOwner, or called directly when the sender owns them.
 * The pump functions take messages from the calling thread's own queue, and DispatchMessage leads
 * them to a timer or window procedure. Registered message numbers stand apart from the queues, in
 * one table for the process with its own mutex.
 */
#include "Messages.h"

#include "AnsiString.h"
#include "TClock.h"
#include "TThreadQueue.h"
#include "Timers.h"

#include <map>
#include <mutex>

LRESULT SendMessage(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    TWindowRegistry& registry = TWindowRegistry::Instance();
    if (hWnd == HWND_BROADCAST)
    {
        // Each handle goes through the whole function again, so proxies, own windows and other
        // threads' windows each take their own path. The results are dropped, and an exception
        // from a procedure ends the round.
        for (const auto& pWindow : registry.All())
            SendMessage(pWindow->Handle(), nMsg, wParam, lParam);
        return 0;
    }
    std::shared_ptr<TWindow> pWindow = registry.Find(hWnd);
    if (!pWindow)
        return 0;
    if (pWindow->IsProxy())
        return pWindow->pTarget->IsAlive() ? pWindow->pTarget->Send(hWnd, nMsg, wParam, lParam) : 0;

    std::shared_ptr<TThreadQueue> pSelf = TThreadQueue::Current();
    // pWindow is held for the whole call, so the TWindow object stays valid even when its
    // procedure destroys the window.
    if (pWindow->pOwner == pSelf)
        return pSelf->IsAlive(*pWindow) ? pWindow->proc(hWnd, nMsg, wParam, lParam) : 0;

    // Sender and owner thread share this record: the sender reads nResult or pError from it after
    // WaitForReply. When QueueSent refuses it, no reply would come, so the wait is skipped.
    auto pSent = std::make_shared<TSentMessage>();
    pSent->pWindow = pWindow;
    pSent->nMsg = nMsg;
    pSent->wParam = wParam;
    pSent->lParam = lParam;
    pSent->pSender = pSelf;
    if (!pWindow->pOwner->QueueSent(pSent))
        return 0;
    pSelf->WaitForReply(pSent);
    if (pSent->pError)
        std::rethrow_exception(pSent->pError);
    return pSent->nResult;
}

BOOL SendMessageAsync(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, std::function<void(LRESULT)> fnDone)
{
    std::shared_ptr<TWindow> pWindow = TWindowRegistry::Instance().Find(hWnd);
    if (!pWindow || pWindow->IsProxy())
        return FALSE;
    std::shared_ptr<TThreadQueue> pSelf = TThreadQueue::Current();
    if (pWindow->pOwner == pSelf)
    {
        LRESULT nResult = 0;
        // The exception stops here so that fnDone still runs, with 0. fnDone itself stands outside
        // the try, so what it throws reaches the caller.
        try
        {
            nResult = pSelf->IsAlive(*pWindow) ? pWindow->proc(hWnd, nMsg, wParam, lParam) : 0;
        }
        catch (...)
        {
            nResult = 0;
        }
        if (fnDone)
            fnDone(nResult);
        return TRUE;
    }
    auto pSent = std::make_shared<TSentMessage>();
    pSent->pWindow = pWindow;
    pSent->nMsg = nMsg;
    pSent->wParam = wParam;
    pSent->lParam = lParam;
    pSent->fnDone = std::move(fnDone);
    return pWindow->pOwner->QueueSent(pSent) ? TRUE : FALSE;
}

BOOL PostMessage(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    TWindowRegistry& registry = TWindowRegistry::Instance();
    if (hWnd == nullptr)
        return TThreadQueue::Current()->PostThread(nMsg, wParam, lParam) ? TRUE : FALSE;
    if (hWnd == HWND_BROADCAST)
    {
        // Windows that refuse the post are passed over; the answer is TRUE even when none took it.
        for (const auto& pWindow : registry.All())
            PostMessage(pWindow->Handle(), nMsg, wParam, lParam);
        return TRUE;
    }
    std::shared_ptr<TWindow> pWindow = registry.Find(hWnd);
    if (!pWindow)
        return FALSE;
    if (pWindow->IsProxy())
        return pWindow->pTarget->IsAlive() && pWindow->pTarget->Post(hWnd, nMsg, wParam, lParam) ? TRUE : FALSE;
    return pWindow->pOwner->Post(pWindow, nMsg, wParam, lParam) ? TRUE : FALSE;
}

BOOL PostThreadMessage(DWORD dwThreadId, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<TThreadQueue> pQueue = TThreadQueue::Find(dwThreadId);
    return pQueue && pQueue->PostThread(nMsg, wParam, lParam) ? TRUE : FALSE;
}

void PostQuitMessage(int nExitCode)
{
    TThreadQueue::Current()->PostQuit(nExitCode);
}

DWORD GetCurrentThreadId()
{
    return TThreadQueue::Current()->ThreadId();
}

BOOL PeekMessage(MSG* pMsg, HWND hWnd, UINT nMin, UINT nMax, UINT nRemove)
{
    if (!pMsg)
        return FALSE;
    TMessageFilter filter{hWnd, nMin, nMax};
    return TThreadQueue::Current()->Take(*pMsg, filter, (nRemove & PM_REMOVE) != 0, false) ? TRUE : FALSE;
}

BOOL GetMessage(MSG* pMsg, HWND hWnd, UINT nMin, UINT nMax)
{
    if (!pMsg)
        return -1;
    // (HWND)-1 is a filter value and no window, so it must be let past the IsWindow test.
    if (hWnd != nullptr && hWnd != reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1)) && !IsWindow(hWnd))
        return -1;
    TMessageFilter filter{hWnd, nMin, nMax};
    if (!TThreadQueue::Current()->Take(*pMsg, filter, true, true))
    {
        // Only a queue that ended (a call from a thread's last destructors) gets here.
        *pMsg = MSG();
        pMsg->message = WM_QUIT;
        return 0;
    }
    return pMsg->message == WM_QUIT ? 0 : 1;
}

BOOL WaitMessage()
{
    TThreadQueue::Current()->WaitForAny();
    return TRUE;
}

void WaitMessageFor(DWORD dwMs)
{
    // A pending quit request would end every wait at once: the interval is slept out then.
    if (TClock::Current().IsManual() || TThreadQueue::Current()->QuitPending())
    {
        Sleep(dwMs);
        return;
    }
    // A thread timer bounds the wait; it is gone before any WM_TIMER of it could be taken.
    const UINT_PTR nTimer = SetTimer(nullptr, 0, dwMs);
    WaitMessage();
    KillTimer(nullptr, nTimer);
}

BOOL TranslateMessage(const MSG* /*pMsg*/)
{
    return FALSE;
}

LRESULT DispatchMessage(const MSG* pMsg)
{
    if (!pMsg)
        return 0;
    std::shared_ptr<TThreadQueue> pSelf = TThreadQueue::Current();
    if (pMsg->message == WM_TIMER && pMsg->lParam != 0)
    {
        // Only the procedure of a timer of this thread is called: a WM_TIMER that someone posted
        // (perhaps a peer process) must not make an lParam of its choice into a call.
        auto pProc = reinterpret_cast<TIMERPROC>(pMsg->lParam);
        if (!pSelf->HasTimerProc(pMsg->hwnd, pMsg->wParam, pProc))
            return 0;
        pProc(pMsg->hwnd, WM_TIMER, pMsg->wParam, GetTickCount());
        return 0;
    }
    std::shared_ptr<TWindow> pWindow = TWindowRegistry::Instance().Find(pMsg->hwnd);
    if (!pWindow || pWindow->IsProxy())
        return 0;
    // The message is a copy that may have been taken before its window was destroyed, so owner and
    // life are tested right before the call.
    if (pWindow->pOwner != pSelf || !pSelf->IsAlive(*pWindow))
        return 0;
    return pWindow->proc(pMsg->hwnd, pMsg->message, pMsg->wParam, pMsg->lParam);
}

bool ProcessMessages()
{
    std::shared_ptr<TThreadQueue> pSelf = TThreadQueue::Current();
    MSG msg;
    // The last false leaves a quit request in the queue for QuitPending below and for the outer
    // loop. Messages that procedures post meanwhile are taken too, so a procedure that keeps
    // posting keeps this loop running.
    while (pSelf->Take(msg, TMessageFilter(), true, false, false))
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return !pSelf->QuitPending();
}

int RunMessageLoop()
{
    MSG msg;
    BOOL bResult;
    // The test is > 0 because GetMessage can also answer -1, which a plain truth test would take
    // for a message. After PostQuitMessage(3), msg is WM_QUIT with wParam 3, and 3 is returned.
    while ((bResult = GetMessage(&msg, nullptr, 0, 0)) > 0)
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

void SetMessageNotifier(std::function<void()> fnNotify)
{
    TThreadQueue::Current()->SetNotifier(std::move(fnNotify));
}

DWORD GetNextTimerDelay()
{
    return TThreadQueue::Current()->NextTimerDelay();
}

// ---------------------------------------------------------------------------------------------
// Registered messages

namespace
{
struct TRegisteredMessages
{
    std::mutex mutex;
    std::map<AnsiString, UINT> byName;   // key: upper-case name
    std::map<UINT, AnsiString> byNumber; // the name as first registered
};

TRegisteredMessages& Registered()
{
    // Never deleted, so destructors that run at program end can still use the table.
    static TRegisteredMessages* pInstance = new TRegisteredMessages;
    return *pInstance;
}

constexpr UINT REGISTERED_COUNT = WM_REGISTERED_LAST - WM_REGISTERED_FIRST + 1;
} // namespace

UINT RegisterWindowMessage(const char* sName)
{
    if (!sName || !*sName)
        return 0;
    return RegisterWindowMessage(AnsiString(sName));
}

UINT RegisterWindowMessage(const AnsiString& sName)
{
    if (sName.IsEmpty())
        return 0;
    const AnsiString sKey = sName.UpperCase();
    TRegisteredMessages& reg = Registered();
    // One lock spans search and insertion; otherwise two threads could give the same name two
    // numbers.
    std::lock_guard lock(reg.mutex);
    auto it = reg.byName.find(sKey);
    if (it != reg.byName.end())
        return it->second;
    // FNV-1a of the upper-case name picks the first number tried.
    std::uint32_t nHash = 2166136261u;
    for (char c : sKey.str())
    {
        // Without the cast, a byte such as 0xE4 would widen to 0xFFFFFFE4 where char is signed,
        // and the number would depend on the platform.
        nHash ^= static_cast<unsigned char>(c);
        nHash *= 16777619u;
    }
    for (UINT nTry = 0; nTry < REGISTERED_COUNT; ++nTry)
    {
        // Taken numbers are stepped over and the range is a ring: with 0xC000..0xFFFF, a remainder
        // of 0x3FFF tries 0xFFFF first and then 0xC000. The loop visits each number once, and 0
        // comes back when all are in use.
        const UINT nMsg = WM_REGISTERED_FIRST + (nHash + nTry) % REGISTERED_COUNT;
        if (reg.byNumber.count(nMsg))
            continue;
        reg.byName.emplace(sKey, nMsg);
        reg.byNumber.emplace(nMsg, sName);
        return nMsg;
    }
    return 0;
}

AnsiString GetRegisteredMessageName(UINT nMsg)
{
    TRegisteredMessages& reg = Registered();
    std::lock_guard lock(reg.mutex);
    auto it = reg.byNumber.find(nMsg);
    return it == reg.byNumber.end() ? AnsiString() : it->second;
}
