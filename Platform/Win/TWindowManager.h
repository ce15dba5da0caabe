// TWindowManager: window handles of the message stand-in - local windows with a procedure, proxies.
//
// A window handle names a receiver. Two kinds exist:
//
//   local window   CreateStandInWindow(proc): the procedure runs on the thread that created the
//                  window (its owner). SendMessage from the owner calls it directly (re-entrant);
//                  from another thread it waits until the owner has run it. PostMessage appends to
//                  the owner's queue (Messages.h).
//   proxy window   CreateProxyWindow(target): stands for a receiver elsewhere, e.g. a window of
//                  another process. SendMessage and PostMessage call target->Send / target->Post on
//                  the calling thread; the target does the transport. The cross-process transport
//                  creates one proxy per remote window and delivers what arrives from the peer to the
//                  local window with SendMessage/PostMessage from its reader thread.
//
// Life: a window lives until DestroyWindow or until its owner thread ends. Afterwards IsWindow is
// FALSE, SendMessage answers 0, PostMessage answers FALSE, and messages still queued for it are
// dropped. Handles are never reused.
#pragma once

#include "WinTypes.h"

#include <functional>
#include <memory>
#include <string>

// A window procedure. Called on the owner thread only.
using TWindowProc = std::function<LRESULT(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)>;

// The receiver behind a proxy window. The proxy holds the target until DestroyWindow.
class IWindowTarget
{
public:
    virtual ~IWindowTarget() = default;
    // Called by SendMessage on the sending thread; returns the receiver's result, 0 when it could
    // not be delivered. It may block until the answer arrives. Data that wParam/lParam point to
    // (e.g. the COPYDATASTRUCT of WM_COPYDATA) is valid only during this call.
    virtual LRESULT Send(HWND hProxy, UINT nMsg, WPARAM wParam, LPARAM lParam) = 0;
    // Called by PostMessage on the posting thread; must not wait for the receiver. FALSE when the
    // message cannot be queued.
    virtual bool Post(HWND hProxy, UINT nMsg, WPARAM wParam, LPARAM lParam) = 0;
    // Asked by IsWindow, SendMessage and PostMessage from any thread; false once the receiver is gone
    // (e.g. the connection to the peer was lost). A dead proxy behaves like a destroyed window.
    virtual bool IsAlive() const { return true; }
    // Called once by DestroyWindow, after the handle stopped accepting messages.
    virtual void Detached(HWND /*hProxy*/) {}
};

// Creates a window owned by the calling thread. The name is for diagnostics and FindStandInWindow.
HWND CreateStandInWindow(TWindowProc proc, const char* sName = "");
// Creates a proxy window for a receiver elsewhere (see above). A null target gives nullptr.
HWND CreateProxyWindow(std::shared_ptr<IWindowTarget> pTarget, const char* sName = "");

// Destroys a window. A local window is destroyed by its owner thread only (FALSE from another
// thread, as on the original platform); its procedure gets WM_DESTROY first. A proxy may be
// destroyed from any thread. FALSE for a handle that is no window (any more).
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);

// Thread id of a local window's owner (GetCurrentThreadId of that thread); 0 for a proxy or no window.
// The process id is that of this process for a local window.
DWORD GetWindowThreadProcessId(HWND hWnd, DWORD* pdwProcessId = nullptr);
// The name given at creation, "" for no window.
std::string GetStandInWindowName(HWND hWnd);
// The first window (local or proxy, not destroyed) created with this name, nullptr when none.
HWND FindStandInWindow(const char* sName);
// True for a proxy window.
bool IsProxyWindow(HWND hWnd);
