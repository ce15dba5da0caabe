/*
 * Keeps local windows and proxies behind one kind of handle, resolved through the process-wide
 * registry. Creation fills the TWindow before Add gives out its handle, and later calls look the
 * window up again and hold it by shared_ptr, so the object outlasts a removal during the call. A
 * proxy has a target but no owner queue, a local window the reverse, so IsProxy must be asked
 * before either is used.
 */
#include "TWindowManager.h"

#include "TThreadQueue.h"

#include <unistd.h>

HWND CreateStandInWindow(TWindowProc proc, const char* sName)
{
    if (!proc)
        return nullptr;
    auto pWindow = std::make_shared<TWindow>();
    pWindow->sName = sName ? sName : "";
    pWindow->proc = std::move(proc);
    pWindow->pOwner = TThreadQueue::Current();
    return TWindowRegistry::Instance().Add(std::move(pWindow));
}

HWND CreateProxyWindow(std::shared_ptr<IWindowTarget> pTarget, const char* sName)
{
    if (!pTarget)
        return nullptr;
    auto pWindow = std::make_shared<TWindow>();
    pWindow->sName = sName ? sName : "";
    pWindow->pTarget = std::move(pTarget);
    return TWindowRegistry::Instance().Add(std::move(pWindow));
}

BOOL DestroyWindow(HWND hWnd)
{
    TWindowRegistry& registry = TWindowRegistry::Instance();
    std::shared_ptr<TWindow> pWindow = registry.Find(hWnd);
    if (!pWindow)
        return FALSE;
    if (pWindow->IsProxy())
    {
        registry.Remove(hWnd);
        pWindow->pTarget->Detached(hWnd);
        return TRUE;
    }
    std::shared_ptr<TThreadQueue> pSelf = TThreadQueue::Current();
    // The flag stops a procedure that calls DestroyWindow again while handling WM_DESTROY: the
    // nested call answers FALSE instead of recursing.
    if (pWindow->pOwner != pSelf || pWindow->bDestroying)
        return FALSE;
    pWindow->bDestroying = true;
    std::exception_ptr pError;
    try
    {
        pWindow->proc(hWnd, WM_DESTROY, 0, 0);
    }
    catch (...)
    {
        // The window goes in any case; the caller still learns of the fault.
        pError = std::current_exception();
    }
    pSelf->MarkDestroyed(*pWindow);
    registry.Remove(hWnd);
    // Purging after the removal also drops what was queued while WM_DESTROY ran.
    pSelf->PurgeWindow(hWnd);
    // By now the handle is gone, so a caller that catches the fault must not destroy the window
    // again.
    if (pError)
        std::rethrow_exception(pError);
    return TRUE;
}

BOOL IsWindow(HWND hWnd)
{
    std::shared_ptr<TWindow> pWindow = TWindowRegistry::Instance().Find(hWnd);
    if (!pWindow)
        return FALSE;
    return (pWindow->IsProxy() ? pWindow->pTarget->IsAlive() : pWindow->pOwner->IsAlive(*pWindow)) ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND hWnd, DWORD* pdwProcessId)
{
    std::shared_ptr<TWindow> pWindow = TWindowRegistry::Instance().Find(hWnd);
    if (!pWindow || pWindow->IsProxy())
    {
        if (pdwProcessId)
            *pdwProcessId = 0;
        return 0;
    }
    if (pdwProcessId)
        *pdwProcessId = static_cast<DWORD>(::getpid());
    return pWindow->pOwner->ThreadId();
}

std::string GetStandInWindowName(HWND hWnd)
{
    std::shared_ptr<TWindow> pWindow = TWindowRegistry::Instance().Find(hWnd);
    return pWindow ? pWindow->sName : std::string();
}

HWND FindStandInWindow(const char* sName)
{
    // A null name is searched as "", which is also the name of windows created without one.
    std::shared_ptr<TWindow> pWindow = TWindowRegistry::Instance().FindByName(sName ? sName : "");
    return pWindow ? pWindow->Handle() : nullptr;
}

bool IsProxyWindow(HWND hWnd)
{
    std::shared_ptr<TWindow> pWindow = TWindowRegistry::Instance().Find(hWnd);
    return pWindow && pWindow->IsProxy();
}
