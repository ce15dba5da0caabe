// Timers: SetTimer/KillTimer - WM_TIMER through the owner thread's queue, driven by the one clock.
//
// A timer belongs to the queue of its window's owner thread (or, with hWnd nullptr, of the calling
// thread). When that thread pumps and has no posted message left, a due timer gives one WM_TIMER
// (wParam = the timer id, lParam = the TIMERPROC or 0); the next interval counts from then, so a
// timer that was due several times while nobody pumped fires once, as on the original platform.
// DispatchMessage calls the TIMERPROC when there is one, else the window procedure. Under a test
// clock, timers become due only when the clock is advanced (Sleep or TTestClock::Advance).
#pragma once

#include "WinTypes.h"

typedef void (*TIMERPROC)(HWND hWnd, UINT nMsg, UINT_PTR nIdEvent, DWORD dwTime);

// Intervals below 10 ms count as 10 ms. Setting an existing timer (same window and id) restarts it
// with the new interval. With a window: returns the id (1 for id 0), 0 when hWnd is no local window.
// Without a window: nIdEvent names an existing thread timer to restart, else a new id is returned.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIdEvent, UINT nElapseMs, TIMERPROC pProc = nullptr);
// FALSE when there is no such timer.
BOOL KillTimer(HWND hWnd, UINT_PTR nIdEvent);
