// Clipboard: the clipboard calls of the original platform - movable global memory blocks, registered
// formats, open/set/get/close - and the last system error that their failures leave.
//
// Calling order (writer): GlobalAlloc(GMEM_MOVEABLE, n) -> GlobalLock -> fill -> GlobalUnlock ->
// OpenClipboard(hWnd) -> SetClipboardData(format, block) -> CloseClipboard. The clipboard takes the
// block: the writer must not free it. (Reader): OpenClipboard -> GetClipboardData(format) ->
// GlobalLock -> read -> GlobalUnlock -> CloseClipboard; the block read belongs to the clipboard and
// is valid until CloseClipboard.
//
// Where the data lives: by default in the process (tests, headless runs); the GUI installs a store on
// its own clipboard (SetClipboardStore), so that the data is seen by other programs too. A format is
// carried by its registered name, so processes that register the same name meet on the same data.
// The clipboard is opened by one window at a time in the process; the calls are thread-safe.
//
// Failures answer FALSE or null and set the calling thread's last error (GetLastError).
#pragma once

#include "AnsiString.h"
#include "WinTypes.h"

#include <cstddef>
#include <memory>
#include <string>

typedef void* HANDLE;
typedef HANDLE HGLOBAL;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Last-error codes the stand-ins set.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_NOT_LOCKED = 158;
constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;

DWORD GetLastError();
void SetLastError(DWORD dwError);
// The system's text of an error code ("" for 0); unknown codes give "Fehler <code>".
AnsiString SystemErrorText(DWORD dwError);

// nBytes 0 or a block the process cannot get: null with ERROR_NOT_ENOUGH_MEMORY.
HGLOBAL GlobalAlloc(UINT nFlags, std::size_t nBytes);
// The block's bytes; null for a handle that is no block (ERROR_INVALID_HANDLE).
void* GlobalLock(HGLOBAL hMem);
// TRUE while the block stays locked by an earlier lock; FALSE with ERROR_SUCCESS when the last lock
// ended (as on the original platform), FALSE with ERROR_NOT_LOCKED when it was not locked.
BOOL GlobalUnlock(HGLOBAL hMem);
std::size_t GlobalSize(HGLOBAL hMem);
// Null when freed; the handle back when it is no block.
HGLOBAL GlobalFree(HGLOBAL hMem);

// The number of a named format: the same name (without regard to case) gives the same number, in the
// range of registered window messages; "" gives 0.
UINT RegisterClipboardFormat(const char* sName);
UINT RegisterClipboardFormat(const AnsiString& sName);

// FALSE with ERROR_ACCESS_DENIED while another window holds it open.
BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
// Removes the data of every format; FALSE when the clipboard is not open.
BOOL EmptyClipboard();
// Puts the block under the format (other formats stay); the block is taken. Null when the clipboard
// is not open, the format is not registered or the handle is no block.
HANDLE SetClipboardData(UINT nFormat, HANDLE hMem);
// Null when there is no data of the format (last error ERROR_SUCCESS) or the clipboard is not open.
HANDLE GetClipboardData(UINT nFormat);
BOOL IsClipboardFormatAvailable(UINT nFormat);

// Where the clipboard's data lives: one byte string per format name.
class IClipboardStore
{
public:
    virtual ~IClipboardStore() = default;
    virtual void Set(const AnsiString& sFormat, const std::string& sBytes) = 0;
    virtual bool Get(const AnsiString& sFormat, std::string& sBytes) = 0;
    virtual void Clear() = 0;
};

// Installs a store (nullptr: the process's own) and returns the one that was in effect.
std::shared_ptr<IClipboardStore> SetClipboardStore(std::shared_ptr<IClipboardStore> pStore);
