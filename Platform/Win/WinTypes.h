// WinTypes: the basic types, message numbers and word/byte helpers of the window-message stand-in.
//
// Pointer-sized message parameters and results are intptr_t (WPARAM uintptr_t, LPARAM and LRESULT
// intptr_t); DWORD is 32 bits as on the original platform, so tick counts wrap the same way.
#pragma once

#include <cstdint>

// A window handle names an entry in the window registry (TWindowManager.h). It is never dereferenced:
// a handle of a destroyed window stays a harmless number that no call accepts any more. Its value
// fits into 32 bits, so code that passes a handle as an integer keeps it intact.
struct HWND__;
typedef HWND__* HWND;

typedef int BOOL;
typedef unsigned int UINT;
typedef std::uint32_t DWORD;
typedef std::uint16_t WORD;
typedef std::uint8_t BYTE;
typedef std::int32_t LONG;
typedef std::uintptr_t UINT_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

constexpr DWORD INFINITE = 0xFFFFFFFFu;

// Message numbers the system and the stand-ins use.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_QUERYOPEN = 0x0013;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_COPYDATA = 0x004A;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;
// RegisterWindowMessage hands out numbers in this range.
constexpr UINT WM_REGISTERED_FIRST = 0xC000;
constexpr UINT WM_REGISTERED_LAST = 0xFFFF;

// PeekMessage removal flags.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

struct POINT
{
    LONG x = 0;
    LONG y = 0;
};

struct MSG
{
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;     // GetTickCount() when the message was queued
    POINT pt;
};
typedef MSG* LPMSG;

// The block of WM_COPYDATA: lParam points to it for the duration of the SendMessage call only.
struct COPYDATASTRUCT
{
    ULONG_PTR dwData = 0;       // the caller's function code
    DWORD cbData = 0;           // number of bytes at lpData
    void* lpData = nullptr;
};
typedef COPYDATASTRUCT* PCOPYDATASTRUCT;

constexpr WORD MAKEWORD(std::uintptr_t nLow, std::uintptr_t nHigh)
{
    return static_cast<WORD>((nLow & 0xFF) | ((nHigh & 0xFF) << 8));
}
constexpr DWORD MAKELONG(std::uintptr_t nLow, std::uintptr_t nHigh)
{
    return static_cast<DWORD>((nLow & 0xFFFF) | ((nHigh & 0xFFFF) << 16));
}
constexpr WPARAM MAKEWPARAM(std::uintptr_t nLow, std::uintptr_t nHigh) { return MAKELONG(nLow, nHigh); }
// Zero-extended as on the original platform: MAKELPARAM(0xFFFF, 0xFFFF) is 0xFFFFFFFF, not -1.
constexpr LPARAM MAKELPARAM(std::uintptr_t nLow, std::uintptr_t nHigh) { return static_cast<LPARAM>(MAKELONG(nLow, nHigh)); }
constexpr LRESULT MAKELRESULT(std::uintptr_t nLow, std::uintptr_t nHigh) { return static_cast<LRESULT>(MAKELONG(nLow, nHigh)); }
constexpr WORD LOWORD(std::uintptr_t n) { return static_cast<WORD>(n & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t n) { return static_cast<WORD>((n >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(std::uintptr_t n) { return static_cast<BYTE>(n & 0xFF); }
constexpr BYTE HIBYTE(std::uintptr_t n) { return static_cast<BYTE>((n >> 8) & 0xFF); }
