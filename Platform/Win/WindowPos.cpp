/*
 * Passes the request to the window procedure synchronously, so the WINDOWPOS can live on the
 * stack.
 */
#include "WindowPos.h"

#include "Messages.h"

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags)
{
    if (!IsWindow(hWnd))
        return FALSE;
    WINDOWPOS wp{hWnd, hWndInsertAfter, x, y, cx, cy, uFlags};
    SendMessage(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    return TRUE;
}
