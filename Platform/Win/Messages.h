// Messages: sending, posting and pumping window messages, thread queues and registered messages.
//
// Every thread that uses these calls has one queue (made on first use, ended with the thread).
//
//   SendMessage(h)   owner thread: calls the procedure directly (re-entrant).
//                    other thread: queues the call for the owner and waits until the owner has run
//                    it; the result (or the exception the procedure threw) comes back to the sender.
//                    While waiting, the sender runs the calls other threads send to it, so two
//                    threads sending to each other do not deadlock. The owner runs queued calls when
//                    it pumps (PeekMessage, GetMessage, ProcessMessages, RunMessageLoop) or waits in
//                    a SendMessage of its own.
//   PostMessage(h)   appends to the owner's queue: first in, first out, nothing merged.
//   pump             PeekMessage/GetMessage return posted messages in order, then WM_QUIT, then
//                    WM_TIMER of due timers; DispatchMessage calls the procedure.
//
// A GUI loop (Qt) drives a thread's queue by installing a notifier (SetMessageNotifier): it is
// called - from whichever thread queued something - after a message was posted or sent to the
// thread, a quit was requested, a timer was set, or the test clock moved. The GUI loop then calls
// ProcessMessages on its own thread, and arms its own timer with GetNextTimerDelay() after each
// ProcessMessages so that timers fire in time under the system clock.
//
// A window whose owner thread has ended or that was destroyed takes nothing: SendMessage answers 0,
// PostMessage FALSE.
#pragma once

#include "TWindowManager.h"
#include "WinTypes.h"

#include <functional>

class AnsiString;

// Addresses every window at once (SendMessage answers 0; PostMessage answers TRUE).
inline HWND const HWND_BROADCAST = reinterpret_cast<HWND>(0xFFFF);

LRESULT SendMessage(HWND hWnd, UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0);
// A send to a local window that does not wait: queued for the window's owner thread (run at once on
// that thread), it returns TRUE at once; fnDone(result) runs on the owner thread right after the
// procedure - with 0 when the window is destroyed meanwhile, its thread ends first, or the procedure
// throws. FALSE, and fnDone is not called, for no local window or one whose thread has ended. The
// cross-process transport answers the peer's sends this way without a thread that waits.
BOOL SendMessageAsync(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, std::function<void(LRESULT)> fnDone);
// hWnd nullptr posts a thread message to the calling thread, as on the original platform.
BOOL PostMessage(HWND hWnd, UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0);
// FALSE when no living thread has that id (a thread has an id once it used GetCurrentThreadId or any
// message call).
BOOL PostThreadMessage(DWORD dwThreadId, UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0);
// The calling thread's loop gets WM_QUIT (wParam = exit code) once its posted messages are done.
void PostQuitMessage(int nExitCode);
// The calling thread's id; the thread gets its queue here if it has none yet.
DWORD GetCurrentThreadId();

// hWnd filter: nullptr all messages of the thread, a window only that window's, (HWND)-1 only thread
// messages. nMin/nMax 0/0: every number. WM_QUIT passes every filter.
BOOL PeekMessage(MSG* pMsg, HWND hWnd, UINT nMin, UINT nMax, UINT nRemove);
// Waits for a message: > 0 a message, 0 WM_QUIT, -1 an hWnd filter that is no window.
BOOL GetMessage(MSG* pMsg, HWND hWnd, UINT nMin, UINT nMax);
// Waits until the calling thread has a message, or until it served a send from another thread.
BOOL WaitMessage();
// As WaitMessage, but at most dwMs of the one clock; under a test clock it is Sleep(dwMs), so that
// a polling wait still moves time on. For waits that poll a flag set by a message: they wake as soon
// as the message is there instead of sleeping out the interval.
void WaitMessageFor(DWORD dwMs);
// No keyboard translation in the stand-in; answers FALSE.
BOOL TranslateMessage(const MSG* pMsg);
// Calls the procedure of a window of the calling thread, or for a WM_TIMER with a TIMERPROC that
// procedure - only when it is the procedure of that timer of this thread; 0 else.
LRESULT DispatchMessage(const MSG* pMsg);

// Pump helpers for headless programs and tests.
// Runs every message the calling thread has now or gets while running, including due timers;
// leaves a quit request pending for the outer loop. False when a quit request is pending.
bool ProcessMessages();
// GetMessage/DispatchMessage until WM_QUIT; returns its exit code.
int RunMessageLoop();

// The calling thread's notifier (nullptr removes it). It runs on the thread that queued something,
// holds no lock of the queue, must be quick and must not wait for the thread it wakes. A call may
// still be running on another thread right after the notifier was replaced.
void SetMessageNotifier(std::function<void()> fnNotify);
// Milliseconds until the calling thread's next timer is due (0 when one is due), INFINITE without.
DWORD GetNextTimerDelay();

// Same name (without regard to case) gives the same number in 0xC000..0xFFFF; nullptr or "" gives 0.
// The number is derived from the name, so processes that register the same names agree on the
// numbers; two names that meet on one number are told apart in the order of registration.
UINT RegisterWindowMessage(const char* sName);
UINT RegisterWindowMessage(const AnsiString& sName);
// The name registered for a number ("" when the number was not registered), for transports that
// carry registered messages to another process by name.
AnsiString GetRegisteredMessageName(UINT nMsg);
