/*
 * Keeps the process's memory blocks and its clipboard behind two mutexes, one for the table of
 * blocks and one for the clipboard's state. Block handles are plain addresses that count only
 * while they are in the table. Writing copies a block's bytes into the current store under the
 * format's registered name and deletes the block. Reading goes the other way: it makes a new block
 * from the stored bytes and remembers it until CloseClipboard frees it. Where both mutexes are
 * needed, the clipboard's is taken first.
 */
#include "Clipboard.h"

#include "Messages.h"

#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <vector>

namespace {

thread_local DWORD tLastError = ERROR_SUCCESS;

struct TBlock
{
    // Its length is fixed before the handle leaves this file, so a pointer from GlobalLock stays
    // valid until the block is freed or given to the clipboard.
    std::vector<unsigned char> bytes;
    int nLocks = 0;
};

// Blocks are named by their own address; only addresses in this set are blocks.
struct TBlocks
{
    std::mutex mutex;
    std::set<TBlock*> all;

    // The caller holds the mutex. The handle is only compared, not dereferenced, so a stale or
    // foreign one simply finds nothing.
    TBlock* Find(HGLOBAL h)
    {
        auto it = all.find(static_cast<TBlock*>(h));
        return it == all.end() ? nullptr : *it;
    }
};

TBlocks& Blocks()
{
    // Never deleted, so code that runs during static destruction can still use its blocks.
    static TBlocks* p = new TBlocks;
    return *p;
}

class TProcessStore : public IClipboardStore
{
public:
    // Both Set and Get upper-case the name, so "Text" and "TEXT" share one entry.
    void Set(const AnsiString& sFormat, const std::string& sBytes) override { m_map[sFormat.UpperCase()] = sBytes; }
    bool Get(const AnsiString& sFormat, std::string& sBytes) override
    {
        auto it = m_map.find(sFormat.UpperCase());
        if (it == m_map.end())
            return false;
        sBytes = it->second;
        return true;
    }
    void Clear() override { m_map.clear(); }

private:
    std::map<AnsiString, std::string> m_map;
};

struct TClipboard
{
    std::mutex mutex;
    bool bOpen = false;
    HWND hOwner = nullptr;
    std::shared_ptr<IClipboardStore> pStore = std::make_shared<TProcessStore>();
    // Blocks handed out by GetClipboardData, freed when the clipboard closes.
    std::vector<HGLOBAL> gelesen;
};

TClipboard& Clipboard()
{
    static TClipboard* p = new TClipboard;
    return *p;
}

// The registered name of a format; "" for a number nobody registered.
AnsiString FormatName(UINT nFormat) { return nFormat >= WM_REGISTERED_FIRST ? GetRegisteredMessageName(nFormat) : AnsiString(); }

// GlobalAlloc refuses 0 bytes, so empty data becomes a block of one zero byte and its reader sees
// GlobalSize 1.
HGLOBAL NewBlock(const std::string& sBytes)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, sBytes.size() ? sBytes.size() : 1);
    if (h)
    {
        TBlocks& b = Blocks();
        std::lock_guard lock(b.mutex);
        TBlock* p = b.Find(h);
        std::memcpy(p->bytes.data(), sBytes.data(), sBytes.size());
        p->bytes.resize(sBytes.size() ? sBytes.size() : 1);
    }
    return h;
}

} // namespace

DWORD GetLastError() { return tLastError; }
void SetLastError(DWORD dwError) { tLastError = dwError; }

AnsiString SystemErrorText(DWORD dwError)
{
    switch (dwError)
    {
    case ERROR_SUCCESS: return "";
    case ERROR_ACCESS_DENIED: return "Zugriff verweigert.";
    case ERROR_INVALID_HANDLE: return "Das Handle ist ung\xFCltig.";
    case ERROR_NOT_ENOUGH_MEMORY: return "Nicht gen\xFCgend Speicher verf\xFCgbar, um diesen Befehl zu verarbeiten.";
    case ERROR_NOT_LOCKED: return "Das Segment ist bereits entsperrt.";
    // The literal is split because a hex escape takes every hex digit after it: the "ff" of the
    // word would otherwise become part of \xF6.
    case ERROR_CLIPBOARD_NOT_OPEN: return "Die Zwischenablage ist nicht ge\xF6" "ffnet.";
    }
    return "Fehler " + AnsiString(static_cast<int>(dwError));
}

HGLOBAL GlobalAlloc(UINT /*nFlags*/, std::size_t nBytes)
{
    if (nBytes == 0)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    TBlock* p = new (std::nothrow) TBlock;
    if (p)
    {
        try
        {
            // The bytes are zeroed whatever flags the caller passes.
            p->bytes.assign(nBytes, 0);
        }
        catch (const std::bad_alloc&)
        {
            delete p;
            p = nullptr;
        }
    }
    if (!p)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    TBlocks& b = Blocks();
    std::lock_guard lock(b.mutex);
    b.all.insert(p);
    return p;
}

void* GlobalLock(HGLOBAL hMem)
{
    TBlocks& b = Blocks();
    std::lock_guard lock(b.mutex);
    TBlock* p = b.Find(hMem);
    if (!p)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ++p->nLocks;
    return p->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL hMem)
{
    TBlocks& b = Blocks();
    std::lock_guard lock(b.mutex);
    TBlock* p = b.Find(hMem);
    if (!p)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (p->nLocks == 0)
    {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    // After two locks, the first unlock (2 to 1) gives TRUE, the second (1 to 0) FALSE with
    // ERROR_SUCCESS, and a third FALSE with ERROR_NOT_LOCKED.
    if (--p->nLocks > 0)
        return TRUE;
    SetLastError(ERROR_SUCCESS);
    return FALSE;
}

std::size_t GlobalSize(HGLOBAL hMem)
{
    TBlocks& b = Blocks();
    std::lock_guard lock(b.mutex);
    TBlock* p = b.Find(hMem);
    return p ? p->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    TBlocks& b = Blocks();
    std::lock_guard lock(b.mutex);
    TBlock* p = b.Find(hMem);
    if (!p)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return hMem;
    }
    // The lock count is not consulted: pointers from GlobalLock end here even while the block is
    // locked.
    b.all.erase(p);
    delete p;
    return nullptr;
}

UINT RegisterClipboardFormat(const char* sName) { return RegisterWindowMessage(sName); }
UINT RegisterClipboardFormat(const AnsiString& sName) { return RegisterWindowMessage(sName); }

BOOL OpenClipboard(HWND hWndNewOwner)
{
    TClipboard& c = Clipboard();
    std::lock_guard lock(c.mutex);
    // A second open is refused at once, without waiting, even when it comes from the same window.
    if (c.bOpen)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    c.bOpen = true;
    c.hOwner = hWndNewOwner;
    return TRUE;
}

BOOL CloseClipboard()
{
    std::vector<HGLOBAL> gelesen;
    {
        TClipboard& c = Clipboard();
        std::lock_guard lock(c.mutex);
        if (!c.bOpen)
        {
            SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
            return FALSE;
        }
        c.bOpen = false;
        c.hOwner = nullptr;
        // Taken out under the clipboard's mutex and freed after it is released; from then on every
        // handle read in this session is invalid.
        gelesen.swap(c.gelesen);
    }
    for (HGLOBAL h : gelesen)
        GlobalFree(h);
    return TRUE;
}

BOOL EmptyClipboard()
{
    TClipboard& c = Clipboard();
    std::lock_guard lock(c.mutex);
    if (!c.bOpen)
    {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    c.pStore->Clear();
    return TRUE;
}

HANDLE SetClipboardData(UINT nFormat, HANDLE hMem)
{
    const AnsiString sName = FormatName(nFormat);
    TClipboard& c = Clipboard();
    std::lock_guard lock(c.mutex);
    if (!c.bOpen)
    {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    std::string sBytes;
    {
        TBlocks& b = Blocks();
        std::lock_guard lockBlocks(b.mutex);
        TBlock* p = b.Find(hMem);
        // On this failure the block stays in the table and still belongs to the caller.
        if (!p || sName.IsEmpty())
        {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        // The whole block is stored, since nothing records how much of it the writer filled.
        sBytes.assign(p->bytes.begin(), p->bytes.end());
        // The clipboard owns the block from here; its bytes live in the store.
        b.all.erase(p);
        delete p;
    }
    c.pStore->Set(sName, sBytes);
    return hMem;
}

HANDLE GetClipboardData(UINT nFormat)
{
    const AnsiString sName = FormatName(nFormat);
    TClipboard& c = Clipboard();
    std::lock_guard lock(c.mutex);
    if (!c.bOpen)
    {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    std::string sBytes;
    if (sName.IsEmpty() || !c.pStore->Get(sName, sBytes))
    {
        // ERROR_SUCCESS lets the caller tell missing data from a failure such as a closed
        // clipboard.
        SetLastError(ERROR_SUCCESS);
        return nullptr;
    }
    // Each call makes a block of its own, so reading a format twice gives two handles.
    HGLOBAL h = NewBlock(sBytes);
    if (h)
        c.gelesen.push_back(h);
    return h;
}

BOOL IsClipboardFormatAvailable(UINT nFormat)
{
    const AnsiString sName = FormatName(nFormat);
    TClipboard& c = Clipboard();
    std::lock_guard lock(c.mutex);
    std::string sBytes;
    // Works without OpenClipboard, and asks the store for the bytes only to learn whether they
    // exist.
    return !sName.IsEmpty() && c.pStore->Get(sName, sBytes) ? TRUE : FALSE;
}

std::shared_ptr<IClipboardStore> SetClipboardStore(std::shared_ptr<IClipboardStore> pStore)
{
    TClipboard& c = Clipboard();
    std::lock_guard lock(c.mutex);
    std::shared_ptr<IClipboardStore> pAlt = std::move(c.pStore);
    // Null installs a new, empty process store. To get earlier data back, pass in the pointer that
    // was returned when its store was replaced.
    c.pStore = pStore ? std::move(pStore) : std::make_shared<TProcessStore>();
    return pAlt;
}
