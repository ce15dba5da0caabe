// TEts2Cdi_Extended1: decoding of ETS2's requests and their events on one worker thread per kind.
#include "TEts2Cdi_Extended1.h"

#include "TEts2CdiWorker.h"

#include "IniFile.h"
#include "Messages.h"

namespace EtsBridge
{

namespace
{
// The native file system has no separate short names; a name's short form is the name itself.
AnsiString ShortPathName(const AnsiString& sPath)
{
    return sPath;
}
} // namespace

TEts2Cdi_Extended1::TEts2Cdi_Extended1(void* pOwner, const AnsiString& sModulName, bool bShowStatusWindow)
    : TEts2Cdi(pOwner, sModulName, bShowStatusWindow)
{
}

TEts2Cdi_Extended1::~TEts2Cdi_Extended1()
{
    // The workers end before the link they answer through.
    std::map<WORD, std::unique_ptr<TEts2CdiWorker>> workers;
    {
        // The map is emptied under the lock, but the workers are joined outside it. The joining
        // thread goes on serving sent messages, and one that led to RunRequest() would lock this
        // mutex a second time on the same thread.
        std::lock_guard<std::mutex> lock(m_workersMutex);
        workers.swap(m_workers);
    }
    workers.clear();
}

void TEts2Cdi_Extended1::OnSvStop()
{
    if (OnWmUserSvStop)
        OnWmUserSvStop();
}

void TEts2Cdi_Extended1::RunRequest(WORD nFkt, HWND hServer, std::function<void(bool&, int&, DWORD)> fnEvent)
{
    TEts2CdiWorker* pWorker;
    {
        std::lock_guard<std::mutex> lock(m_workersMutex);
        // operator[] inserts an empty pointer for a kind not seen before, which the next lines
        // fill. The raw pointer stays valid after the unlock because entries leave the map only
        // when the link is destroyed.
        std::unique_ptr<TEts2CdiWorker>& p = m_workers[nFkt];
        if (!p)
            p = std::make_unique<TEts2CdiWorker>();
        pWorker = p.get();
    }
    // Read on the calling thread when the request arrives, so a request that waits behind an
    // earlier one of its kind still reports its arrival time and not its start.
    const DWORD dwRunTime = GetRunTime();
    // The job owns everything it needs by value except the link itself. Capturing this relies on
    // the destructor ending the workers before the link's other parts go away.
    pWorker->Post([this, hServer, dwRunTime, fnEvent = std::move(fnEvent)] {
        bool bSendReturn = true;
        int nResult = 0;
        {
            // The request's profile writes stay in memory while it runs and reach their files once.
            TProfilAnfrage Anfrage;
            try
            {
                fnEvent(bSendReturn, nResult, dwRunTime);
            }
            catch (...)
            {
                // Leaving here skips PostReturn but still destroys Anfrage, so the held profile
                // writes do not outlive the failed request.
                return; // the request stays unanswered
            }
        }
        // Anfrage is already gone at this point, so the profile writes are out before ETS2 learns
        // the result and goes on.
        if (bSendReturn)
            PostReturn(hServer, nResult);
    });
}

// Joins the names into one text and hands it to ETS2 with WM_COPYDATA. The event that made the
// files runs inside RunRequest's Anfrage scope, where profile writes are held in memory, so they
// are flushed before the message goes out and not just when the scope ends.
void TEts2Cdi_Extended1::AnswerExport(HWND hServer, const TStringList& files)
{
    AnsiString sFiles;
    for (int i = 0; i < files.Count(); ++i)
    {
        const AnsiString sName = ShortPathName(files[i]);
        // Counts the separator only when a name is already there: 10 characters gathered plus a
        // name of 5 give 16. One byte of kSize is kept back from the names. With the header's
        // limit of 1023, a name of 30 after 1000 characters (1031) is skipped, yet a later one of
        // 20 (1021) still goes in.
        const int nLength = sFiles.Length() + (sFiles.IsEmpty() ? 0 : 1) + sName.Length();
        if (sName.IsEmpty() || nLength > static_cast<int>(BLOCK_CDI_EXPORT_FILES::kSize) - 1)
            continue; // a name that does not fit whole is left out rather than cut
        if (!sFiles.IsEmpty())
            sFiles += BLOCK_CDI_EXPORT_FILES::kSeparator;
        sFiles += sName;
    }
    // ETS2 takes the files now.
    FlushPrivateProfiles();
    BLOCK_CDI_EXPORT_FILES b;
    b.sFiles = sFiles;
    // Block has to live until SendMessage returns, which it does because that call waits for the
    // receiver. The const_cast merely suits the type of lpData; the receiver of WM_COPYDATA must
    // treat the data as read-only.
    const std::vector<std::uint8_t> Block = b.Encode();
    COPYDATASTRUCT cds;
    cds.dwData = FKT_CdiExportDevice;
    cds.cbData = static_cast<DWORD>(Block.size());
    cds.lpData = const_cast<std::uint8_t*>(Block.data());
    SendMessage(hServer, WM_COPYDATA, reinterpret_cast<WPARAM>(GetClientWnd()), reinterpret_cast<LPARAM>(&cds));
}

// Decoding happens here on the calling thread and before RunRequest, so a malformed block throws
// to the caller and no job is queued. The jobs capture decoded values, never the reader or Block.
void TEts2Cdi_Extended1::OnCdiRequest(WORD nFkt, std::vector<std::uint8_t> Block, HWND hServer)
{
    const AnsiString sBlock = FktName(nFkt);
    const TBlockReader r(Block, sBlock.c_str());
    switch (nFkt)
    {
    case FKT_CdiCreateDevice:
        // fn is a copy of the event, here and in the cases below: binding another handler later
        // does not change a request already queued. An unbound event tests false, and its block is
        // not even decoded.
        if (auto fn = OnCdiCreateDevice)
        {
            const BLOCK_CDI_CREATEDEVICE b = BLOCK_CDI_CREATEDEVICE::Decode(r);
            RunRequest(nFkt, hServer, [fn, b](bool& bSend, int& nResult, DWORD dwRun) {
                fn(bSend, nResult, dwRun, b.lDeviceId, b.lMode, b.sText);
            });
        }
        break;
    case FKT_CdiDeleteDevice:
        if (auto fn = OnCdiDeleteDevice)
        {
            const long lDeviceId = BLOCK_CDI_DEVICE::Decode(r, BLOCK_CDI_DELETEDEVICE_SIZE).lDeviceId;
            RunRequest(nFkt, hServer, [fn, lDeviceId](bool& bSend, int& nResult, DWORD dwRun) {
                fn(bSend, nResult, dwRun, lDeviceId);
            });
        }
        break;
    case FKT_CdiExportDevice:
        if (auto fn = OnCdiExportDevice)
        {
            const long lDeviceId = BLOCK_CDI_WORD_ID::Decode(r).lId;
            RunRequest(nFkt, hServer, [this, fn, lDeviceId, hServer](bool& bSend, int& nResult, DWORD dwRun) {
                TStringList files;
                fn(bSend, nResult, dwRun, lDeviceId, &files);
                // The list goes out whatever nResult holds, even when it is empty. SendMessage has
                // returned before RunRequest posts the result, so ETS2 gets the names first.
                if (bSend)
                    AnswerExport(hServer, files);
            });
        }
        break;
    case FKT_CdiImportDevice:
        if (auto fn = OnCdiImportDevice)
        {
            const long lDeviceId = BLOCK_CDI_WORD_ID::Decode(r).lId;
            RunRequest(nFkt, hServer, [fn, lDeviceId](bool& bSend, int& nResult, DWORD dwRun) {
                fn(bSend, nResult, dwRun, lDeviceId);
            });
        }
        break;
    case FKT_CdiEditParameters:
        if (auto fn = OnCdiEditParameters)
        {
            const long lDeviceId = BLOCK_CDI_DEVICE::Decode(r, BLOCK_CDI_EDITPARAMETERS_SIZE).lDeviceId;
            RunRequest(nFkt, hServer, [fn, lDeviceId](bool& bSend, int& nResult, DWORD dwRun) {
                fn(bSend, nResult, dwRun, lDeviceId);
            });
        }
        break;
    case FKT_CdiEditObject:
        if (auto fn = OnCdiEditObject)
        {
            const BLOCK_CDI_WORD_ID b = BLOCK_CDI_WORD_ID::Decode(r);
            RunRequest(nFkt, hServer, [fn, b](bool& bSend, int& nResult, DWORD dwRun) {
                fn(bSend, nResult, dwRun, b.wValue, b.lId);
            });
        }
        break;
    case FKT_CdiLinkObjToSubGroup:
    case FKT_CdiUnlinkObjFromSubGroup:
        // Both kinds share one block layout and one signature. nFkt is still passed on, so linking
        // and unlinking have separate workers and can overlap.
        if (auto fn = nFkt == FKT_CdiLinkObjToSubGroup ? OnCdiLinkObjToSubGroup : OnCdiUnlinkObjFromSubGroup)
        {
            const BLOCK_CDI_LINK b = BLOCK_CDI_LINK::Decode(r);
            RunRequest(nFkt, hServer, [fn, b](bool& bSend, int& nResult, DWORD dwRun) {
                fn(bSend, nResult, dwRun, b.wValue0, b.lDeviceId, b.wValue6, b.lSubGroupId);
            });
        }
        break;
    case FKT_CdiDoDownload2:
        if (auto fn = OnCdiDoDownload2)
        {
            const BLOCK_CDI_DOWNLOAD2 b = BLOCK_CDI_DOWNLOAD2::Decode(r);
            RunRequest(nFkt, hServer, [fn, b](bool& bSend, int& nResult, DWORD dwRun) {
                // The 16-bit value is widened through uintptr_t to pointer size without sign
                // extension: 0xBEEF stays 0xBEEF with zeros above it.
                fn(bSend, nResult, dwRun, reinterpret_cast<void*>(static_cast<std::uintptr_t>(b.wWndSupport)),
                   b.lDeviceId, b.wNewPhysAddr, b.wOldPhysAddr, b.Prog, b.wMode);
            });
        }
        break;
    case FKT_CdiCopyDevice:
        if (auto fn = OnCdiCopyDevice)
        {
            const BLOCK_CDI_COPYDEVICE b = BLOCK_CDI_COPYDEVICE::Decode(r);
            RunRequest(nFkt, hServer, [fn, b](bool& bSend, int& nResult, DWORD dwRun) {
                fn(bSend, nResult, dwRun, b.lNewDeviceId, b.lSourceDeviceId, b.wFlag != 0);
            });
        }
        break;
    case FKT_CdiDoReconstruct:
        if (auto fn = OnCdiDoReconstruct)
        {
            const BLOCK_CDI_DORECONSTRUCT b = BLOCK_CDI_DORECONSTRUCT::Decode(r);
            RunRequest(nFkt, hServer, [fn, b](bool& bSend, int& nResult, DWORD dwRun) {
                fn(bSend, nResult, dwRun, b.lDeviceId, b.lValue8, b.lMode, b.sPath);
            });
        }
        break;
    case FKT_CdiDoPrint:
        if (auto fn = OnCdiDoPrint)
        {
            const BLOCK_CDI_WORD_ID b = BLOCK_CDI_WORD_ID::Decode(r);
            RunRequest(nFkt, hServer, [fn, b](bool& bSend, int& nResult, DWORD dwRun) {
                fn(bSend, nResult, dwRun, b.wValue, b.lId);
            });
        }
        break;
    default:
        break; // known kinds without event: accepted, no answer
    }
}

} // namespace EtsBridge
