// WindowPos: SetWindowPos - a window's place in the Z order, its position and its size. The call
// sends WM_WINDOWPOSCHANGING with the WINDOWPOS to the window's procedure, which carries it out
// (a stand-in window that stands for a toolkit window forwards it to the toolkit).
#pragma once

#include "WinTypes.h"

inline HWND const HWND_TOP = reinterpret_cast<HWND>(0);
inline HWND const HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);

constexpr UINT SWP_NOSIZE = 0x0001, SWP_NOMOVE = 0x0002, SWP_NOZORDER = 0x0004, SWP_NOACTIVATE = 0x0010;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;

struct WINDOWPOS
{
    HWND hwnd;
    HWND hwndInsertAfter;
    int x, y, cx, cy;
    UINT flags;
};

// FALSE for a handle that is no window.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags);
