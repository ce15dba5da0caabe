// TEts2Cdi: the client end of the ETS2 link - window, waits and the calls into ETS2.
#include "TEts2Cdi.h"

#include "CrossProcessConnection.h"
#include "IniFile.h"
#include "MessageBox.h"
#include "Messages.h"
#include "TClock.h"
#include "TUserDialog.h"
#include "TWindowManager.h"

#include "Exception.h"

#include <algorithm>
#include <cstring>

namespace EtsBridge
{

namespace
{
// Longest sleep between two looks at a mark in WaitMark. A message wakes the wait earlier, so this
// bounds how late a timeout or a vanished ETS2 is noticed, not how fast an answer is seen.
constexpr DWORD POLL_INTERVAL_MS = 10;
// Buffer for one profile value with its closing zero: ProfileRead delivers at most 255 characters
// and cuts off the rest.
constexpr std::size_t PROFILE_VALUE_SIZE = 256;

// Builds the path from the work directory and module name ETS2 reports. AnsiString counts from 1,
// so sDir[sDir.Length()] is the last character. "C:\ETS2" and "Abc" give "C:\ETS2\Abc.ini"; a
// directory already ending in a slash or backslash gets no second one, and an empty one gets none
// either, which leaves the bare file name.
AnsiString ProfileFileName(const tagETSINFO& info)
{
    AnsiString sDir = info.sDllWorkDir;
    if (!sDir.IsEmpty() && sDir[sDir.Length()] != '\\' && sDir[sDir.Length()] != '/')
        sDir += "\\";
    return sDir + info.sModulName + ".ini";
}
} // namespace

// Order matters here: the client window exists first because the transport's end and the connect
// message both name it, the transport comes next, and the broadcast goes last. The constructor
// does not wait for ETS2; the link is in order only once SetServer has received a window, from the
// alive message or from a request.
TEts2Cdi::TEts2Cdi(void* pOwner, const AnsiString& sModulName, bool bShowStatusWindow)
    : m_pOwner(pOwner), m_sModulName(sModulName), m_bShowStatusWindow(bShowStatusWindow)
{
    m_nStartMs = GetTickCount64();
    // The window procedure captures this, so the window must not outlive the object; the
    // destructor destroys it.
    m_hClient = CreateStandInWindow([this](HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
        return WindowProc(hWnd, nMsg, wParam, lParam);
    }, "TEts2Cdi");

    // The messages of the protocol carry the sender's window in wParam; a transport between processes
    // has to turn it into a window of the receiving side.
    m_nConnectMsg = DeclareEts2WindowMessages(m_sModulName);
    // ETS2 started this program with the place of its socket in the environment: connect before the
    // connect message goes out, so that it reaches ETS2's window. Without it the link stays not in
    // order, which every call reports.
    // A socket named that cannot be reached (refused, missing, no answer to the greeting): ETS2 was
    // ended after it started this program and before the link stood. Nobody will send a request or
    // the stop: that counts as the stop message too, or the program would wait for good.
    bool bEts2Weg = false;
    try
    {
        // May leave the pointer empty when the environment names no socket. That is not taken as
        // ETS2 having gone: no stop is posted and IsEts2Weg stays false.
        m_pTransport = CrossProcessConnectFromEnvironment();
    }
    catch (const Exception&)
    {
        bEts2Weg = true;
    }
    if (bEts2Weg)
    {
        // The mark is set before the message is posted, so a handler of the stop already finds
        // IsEts2Weg true. Posting leaves OnSvStop to the message loop instead of running it inside
        // the constructor.
        m_pEts2Weg->store(true);
        PostMessage(m_hClient, WM_USER_SV_STOP, 0, 0);
    }
    // ETS2's process gone without its stop message (killed, crashed) leaves nobody to send a request
    // or the stop: the end of the connection counts as the stop message, carried out on the client
    // window's thread like the message itself. The mark is set at once, on the thread that noticed
    // the end, so that a request under way stops at its next step without waiting for the message.
    if (m_pTransport)
    {
        // The callback takes copies of the handle and of the shared mark, not this, because it
        // runs on the thread that noticed the end. The shared pointer keeps the mark alive as long
        // as the callback holds it.
        HWND hClient = m_hClient;
        std::shared_ptr<std::atomic<bool>> pWeg = m_pEts2Weg;
        m_pTransport->SetOnClosed([hClient, pWeg] {
            pWeg->store(true);
            PostMessage(hClient, WM_USER_SV_STOP, 0, 0);
        });
        // The connection may have ended before the callback was set, and then the callback might
        // not be called. Asking afterwards closes that gap. If the end falls between the two steps
        // the stop can be posted twice, so OnSvStop has to bear a repeat.
        if (!m_pTransport->IsConnected())
        {
            m_pEts2Weg->store(true);
            PostMessage(m_hClient, WM_USER_SV_STOP, 0, 0);
        }
    }
    // Carries our window in wParam, which is where ETS2 learns whom to answer. The broadcast comes
    // back to our own window too and ends in the default branch of WindowProc.
    PostMessage(HWND_BROADCAST, m_nConnectMsg, reinterpret_cast<WPARAM>(m_hClient), 0);
}

// Taking down runs in a fixed order: profile files written, ETS2 told, callback removed, window
// destroyed, transport released. The farewell needs the transport, and the callback posts to the
// window, so neither may go earlier.
TEts2Cdi::~TEts2Cdi()
{
    HWND hServer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // After ReturnToEts m_hServer is null although ETS2 still runs; the last known window is
        // used then, so that it still hears of the end.
        hServer = m_hServer ? m_hServer : m_hLastServer;
    }
    FlushPrivateProfiles();
    if (hServer && IsWindow(hServer))
        PostMessage(hServer, WM_USER_CL_STOP, reinterpret_cast<WPARAM>(m_hClient), 0);
    if (m_pTransport)
        m_pTransport->SetOnClosed(nullptr);
    DestroyWindow(m_hClient);
    m_pTransport.reset();
}

bool TEts2Cdi::IsEts2Weg() const
{
    return m_pEts2Weg->load();
}

// True only while both windows exist. ReturnToEts clears the server, so the link is out of order
// after a finished request until an alive message or a new request sets it again.
bool TEts2Cdi::IsInOrder() const
{
    HWND hServer = GetServerWnd();
    return m_hClient && IsWindow(m_hClient) && hServer && IsWindow(hServer);
}

// Returns a copy taken under the lock. The window may vanish right after, which is why IsInOrder
// checks it with IsWindow as well.
HWND TEts2Cdi::GetServerWnd() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hServer;
}

// A null or dead handle is ignored and leaves the server known so far in place.
void TEts2Cdi::SetServer(HWND hServer)
{
    if (!hServer || !IsWindow(hServer))
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Another ETS2 numbers its meters afresh: the notices of the one before name none of its meters.
    if (hServer != m_hLastServer)
        m_setMeterAbgebrochen.clear();
    // Both are set together, but ReturnToEts clears only m_hServer. The comparison above uses
    // m_hLastServer for that reason: the same ETS2 coming back with its next request keeps its
    // abort notices.
    m_hServer = hServer;
    m_hLastServer = hServer;
}

// Whole seconds since construction, rounded down: 2999 ms give 2. The 64-bit tick count does not
// wrap after 49.7 days as the 32-bit one does.
DWORD TEts2Cdi::GetRunTime() const
{
    return static_cast<DWORD>((GetTickCount64() - m_nStartMs) / 1000);
}

// Receives what ETS2 sends and turns it into state: the server window, the two marks WaitMark
// polls, the reply buffer and the set of aborted meters. It takes m_mutex itself, so code that
// dispatches messages must not hold that lock.
LRESULT TEts2Cdi::WindowProc(HWND, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg)
    {
    case WM_USER_SV_ALIVE:
        SetServer(reinterpret_cast<HWND>(wParam));
        return 1;
    case WM_USER_SV_ACK:
        // The low word of lParam is the number of the function acknowledged. It lies between 0 and
        // 65535 and so cannot be mistaken for -1, the value for "nothing arrived".
        m_nAckFkt = static_cast<int>(lParam & 0xFFFF);
        return 1;
    case WM_USER_SV_STOP:
        OnSvStop();
        return 1;
    case WM_USER_SV_METER_ABORT:
    {
        // Only the current ETS2 names our meters; a notice of another (or of one before) is not ours.
        std::lock_guard<std::mutex> lock(m_mutex);
        // After ReturnToEts m_hServer is null, so a notice that carries a window is dropped until
        // ETS2 has made itself known again.
        if (reinterpret_cast<HWND>(wParam) == m_hServer)
            m_setMeterAbgebrochen.insert(static_cast<long>(lParam));
        return 1;
    }
    case WM_COPYDATA:
    {
        // WM_COPYDATA brings two things, told apart by the function number: a request ETS2 makes
        // of this program, or the reply to a call this program made.
        const auto* pCds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (!pCds)
            return ETS2_REQUEST_REFUSED;
        const auto nFkt = static_cast<unsigned int>(pCds->dwData);
        const auto* p = static_cast<const std::uint8_t*>(pCds->lpData);
        // Without a data pointer the length counts as 0, whatever cbData says, so the copies below
        // read nothing.
        const std::size_t n = p ? pCds->cbData : 0;
        if (IsCdiRequest(nFkt))
        {
            // A request of ETS2: refused when its block is shorter than its layout.
            if (n < CdiRequestMinSize(nFkt))
                return ETS2_REQUEST_REFUSED;
            HWND hServer = reinterpret_cast<HWND>(wParam);
            // Set before the request is handed on, because the handler may call back into ETS2 and
            // Call refuses while no server is known.
            SetServer(hServer);
            try
            {
                // The handler gets its own copy of the bytes, since the sender's data is valid
                // only while this message is being processed.
                OnCdiRequest(static_cast<WORD>(nFkt), std::vector<std::uint8_t>(p, p + n), hServer);
            }
            catch (const std::exception&)
            {
                // An exception must not leave through the window procedure; the sender gets a
                // refusal instead.
                return ETS2_REQUEST_REFUSED;
            }
            return ETS2_REQUEST_ACCEPTED;
        }
        // A reply to one of the link's calls: kept until the next call.
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The bytes are copied for the same reason as a request's. m_bCdsRx tells a reply
            // without a data pointer from one with an empty block, which the size alone could not.
            m_CdsRx.assign(p, p + n);
            m_bCdsRx = p != nullptr;
        }
        // Set after the buffer is filled: whoever sees this mark may read m_CdsRx at once.
        m_nCopyDataFkt = static_cast<int>(nFkt & 0xFFFF);
        return ETS2_REQUEST_ACCEPTED;
    }
    default:
        return 0; // also our own connect message, which the broadcast brings back

    }
}

// This default leaves the request undone, and WindowProc still answers it as accepted. No return
// message follows from here; a handler that does work has to report the end itself through
// PostReturn or ReturnToEts.
void TEts2Cdi::OnCdiRequest(WORD, std::vector<std::uint8_t>, HWND)
{
}

// Reports the end of a request to the window given and leaves m_hServer as it is. With a null
// window only the profile files are written.
void TEts2Cdi::PostReturn(HWND hServer, int nResult)
{
    // ETS2 goes on when it hears of the end: what another request running keeps of the profile
    // files is written before.
    FlushPrivateProfiles();
    if (hServer)
        PostMessage(hServer, WM_USER_CL_RETURN, reinterpret_cast<WPARAM>(m_hClient), nResult);
}

// Ends the current request towards ETS2. The window is taken and cleared under one lock, so a
// second call finds none and posts nothing, yet returns true as well. Calls into ETS2 throw "not
// in order" from then on until SetServer has a window again.
bool TEts2Cdi::ReturnToEts(int nValue)
{
    HWND hServer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        hServer = m_hServer;
        m_hServer = nullptr;
    }
    if (hServer)
        PostReturn(hServer, nValue);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Waits and the call machinery

bool TEts2Cdi::WaitMark(std::atomic<int>& mark, unsigned short nFkt, unsigned long dwTimeoutMs)
{
    // One wait serves the acknowledgement and the reply; only the mark differs. The clock starts
    // here, after the sending, and the mark is looked at once even with a timeout of 0.
    const std::uint64_t nStart = GetTickCount64();
    for (;;)
    {
        // Dispatches the messages that carry the acknowledgement and the reply, so WindowProc sets
        // the mark from inside this loop. Other messages are handled here too, which means a
        // request or a stop can arrive in the middle of a call; callers must not hold m_mutex.
        ProcessMessages();
        // An open progress dialog repaints and takes its Cancel while the bus works.
        UserDialogs().FortschrittBedienen();
        // Reads and clears in one step. A mark for another function is used up as well and ends
        // the wait with false, without waiting on for the right one.
        const int nMark = mark.exchange(-1);
        if (nMark != -1)
            return nMark == nFkt;
        // A call under way when ETS2 went gets no answer any more: not waited for.
        if (IsEts2Weg() || GetTickCount64() - nStart >= dwTimeoutMs)
            return false;
        // The ack and the reply arrive as messages: wake for them, at the latest after the interval.
        WaitMessageFor(POLL_INTERVAL_MS);
    }
}

bool TEts2Cdi::WaitSvAck(unsigned short nFkt, unsigned long dwTimeoutMs)
{
    return WaitMark(m_nAckFkt, nFkt, dwTimeoutMs);
}

bool TEts2Cdi::WaitSvCopyData(unsigned short nFkt, unsigned long dwTimeoutMs)
{
    return WaitMark(m_nCopyDataFkt, nFkt, dwTimeoutMs);
}

// Path of the calls into ETS2: drop the old reply, send the block, wait for the acknowledgement
// and, with bReply, for the reply. It returns nothing; the reply then lies in m_CdsRx, to be
// checked and decoded before the next call. Failures leave as Exception, and BlobWrite relies on
// the wording of the acknowledgement text.
void TEts2Cdi::Call(WORD nFkt, const std::vector<std::uint8_t>& Block, bool bReply)
{
    if (!IsInOrder())
        throw Exception("not in order");
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The previous reply is dropped first, so that CheckReply cannot take it for the answer to
        // this call. Pointers BlobRead handed out end their life here.
        m_CdsRx.clear();
        m_bCdsRx = false;
    }
    // Cleared before the sending, not after: ETS2 may answer while SendMessage is still under way,
    // and a later reset would wipe that answer. Two separate marks also keep a reply that arrives
    // before the acknowledgement has been looked at.
    m_nAckFkt = -1;
    m_nCopyDataFkt = -1;

    COPYDATASTRUCT cds;
    cds.dwData = nFkt;
    cds.cbData = static_cast<DWORD>(Block.size());
    cds.lpData = Block.empty() ? nullptr : const_cast<std::uint8_t*>(Block.data());
    // SendMessage returns only when the receiver is done, so cds and Block stay valid for as long
    // as they are being read.
    SendMessage(GetServerWnd(), WM_COPYDATA, reinterpret_cast<WPARAM>(m_hClient), reinterpret_cast<LPARAM>(&cds));

    if (!WaitSvAck(nFkt, ETS2_ACK_TIMEOUT_MS))
        throw Exception("WaitSvAck(" + FktName(nFkt) + ")");
    if (bReply && !WaitSvCopyData(nFkt, Ets2ReplyTimeoutMs(nFkt)))
        throw Exception("WaitSvCopyData(" + FktName(nFkt) + ")");
}

// Throws unless a reply with data of exactly nSize bytes arrived. sBlock and sPrefix only shape
// the text: "BLOCK_CO_RETURN" with "Thread->" gives "Thread->CdsRx->GetcbData() !=
// sizeof(BLOCK_CO_RETURN)". It locks m_mutex, which is not recursive, so callers take the lock
// only afterwards.
void TEts2Cdi::CheckReply(std::size_t nSize, const char* sBlock, const char* sPrefix)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bCdsRx)
        throw Exception(AnsiString(sPrefix) + "CdsRx");
    if (m_CdsRx.size() != nSize)
        throw Exception(AnsiString(sPrefix) + "CdsRx->GetcbData() != sizeof(" + sBlock + ")");
}

// For replies with a fixed head and data of varying length. Only the head is assured here; the
// caller still has to compare the data with what it asked for.
void TEts2Cdi::CheckReplyAtLeast(std::size_t nSize, const char* sBlock)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bCdsRx)
        throw Exception("CdsRx");
    if (m_CdsRx.size() < nSize)
        throw Exception(AnsiString("CdsRx->GetcbData() < sizeof(") + sBlock + ")");
}

std::int16_t TEts2Cdi::CallForReturn(WORD nFkt, const std::vector<std::uint8_t>& Block, const char* sBlock,
                                     const char* sPrefix)
{
    // The lock is taken only after Call and CheckReply. Held across Call, it would block
    // WindowProc, which needs it to store the reply this call waits for.
    Call(nFkt, Block, true);
    CheckReply(BLOCK_CO_RETURN::kSize, sBlock, sPrefix);
    std::lock_guard<std::mutex> lock(m_mutex);
    return BLOCK_CO_RETURN::Decode(TBlockReader(m_CdsRx, sBlock)).nReturn;
}

// ---------------------------------------------------------------------------------------------------
// Identification and blob

bool TEts2Cdi::GetEtsInfo(tagETSINFO& info)
{
    // info is assigned only after the reply has passed the size check; a failed call throws and
    // leaves it as it was.
    Call(FKT_GetEtsInfo, {}, true);
    CheckReply(BLOCK_ETSINFO::kSize, "BLOCK_ETSINFO");
    std::lock_guard<std::mutex> lock(m_mutex);
    info = BLOCK_ETSINFO::Decode(TBlockReader(m_CdsRx, "BLOCK_ETSINFO"));
    return true;
}

// Hands out a pointer into m_CdsRx, not a copy. It is valid only until the next call or reply, and
// profile reads and writes make such a call too, so the caller must copy the bytes first. An empty
// blob gives a null pointer and size 0; both output pointers may be null.
bool TEts2Cdi::BlobRead(BYTE** ppData, DWORD* pdwSize, long lDeviceId)
{
    if (!IsInOrder())
        throw Exception("not in order");
    if (lDeviceId == 0)
        throw Exception("no _lDeviceId");
    BLOCK_DEVICE_ID req;
    req.lDeviceId = static_cast<std::int32_t>(lDeviceId);
    Call(FKT_ClBlobRead, req.Encode(), true);

    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bCdsRx)
        throw Exception("CdsRx");
    // Must come before the subtraction below: with unsigned sizes a reply shorter than the head
    // would wrap to a huge number.
    if (m_CdsRx.size() < BLOCK_BLOB::kHeadSize)
        throw Exception("cbDaten < sizeof(BLOCK_BLOB)");
    TBlockReader r(m_CdsRx, "BLOCK_BLOB");
    const DWORD dwSize = r.U32(4);
    // The size field must match the bytes that came; a short transfer is no blob.
    if (m_CdsRx.size() - BLOCK_BLOB::kHeadSize != dwSize)
        throw Exception("cbDaten != sizeof(BLOCK_BLOB) + dwSize");
    if (ppData)
        *ppData = dwSize ? m_CdsRx.data() + BLOCK_BLOB::kHeadSize : nullptr;
    if (pdwSize)
        *pdwSize = dwSize;
    return true;
}

// Returns false only when the acknowledgement fails to come; a link not in order or an id of 0
// throws. A null pointer or a size of 0 sends a blob without data.
bool TEts2Cdi::BlobWrite(const BYTE* pData, DWORD dwSize, long lDeviceId)
{
    if (!IsInOrder())
        throw Exception("not in order");
    if (lDeviceId == 0)
        throw Exception("no _lDeviceId");
    BLOCK_BLOB b;
    b.lDeviceId = static_cast<std::int32_t>(lDeviceId);
    if (pData && dwSize)
        b.Data.assign(pData, pData + dwSize);
    // The two cases are told apart by the exception's text: Pos counts from 1, so 1 means the
    // message begins with "WaitSvAck(". That text is made in Call, and changing it there would
    // turn the false into an exception.
    try
    {
        Call(FKT_ClBlobWrite, b.Encode(), false);
    }
    catch (const Exception& e)
    {
        // The acknowledgement is the answer: none in time means not stored.
        if (e.Message.Pos("WaitSvAck(") == 1)
            return false;
        throw;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Record reads

template <class TRecord>
int TEts2Cdi::DalCall(WORD nFkt, int nMode, long lId, long lFilter1, long lFilter2, long lFilter3, long lFilter4,
                      TRecord* pRec)
{
    // Shared by the record reads below. TRecord supplies the record's size on the wire and the
    // name for errors; the return value is the result code of ETS2, while trouble with the link
    // throws.
    BLOCK_DAL_REQUEST req;
    req.wMode = static_cast<WORD>(nMode);
    req.lId = static_cast<std::int32_t>(lId);
    req.lFilter1 = static_cast<std::int32_t>(lFilter1);
    req.lFilter2 = static_cast<std::int32_t>(lFilter2);
    req.lFilter3 = static_cast<std::int32_t>(lFilter3);
    req.lFilter4 = static_cast<std::int32_t>(lFilter4);
    // Announces the size the caller put in its record, so wSize has to be filled in before the
    // call. Without a record the size of the layout is sent, and the call serves for its result
    // code alone.
    req.wRecordSize = pRec ? pRec->wSize : static_cast<WORD>(TRecord::kSize);
    Call(nFkt, req.Encode(), true);
    // The reply is the result in two bytes plus a whole record. That size is demanded for results
    // other than DAL_OK too, so a reply without a record is an error of the link.
    CheckReply(2 + TRecord::kSize, TRecord::kReplyName);
    std::lock_guard<std::mutex> lock(m_mutex);
    TRecord rec;
    const int nResult = DecodeDalReply(TBlockReader(m_CdsRx, TRecord::kReplyName), rec);
    // The record is delivered only with DAL_OK; otherwise the caller's record stays as it was.
    if (pRec && nResult == DAL_OK)
        *pRec = rec;
    return nResult;
}

int TEts2Cdi::DalGetProjectData(int nMode, long lId, DAL_PROJECT* pRec)
{
    // Filters a read does not offer go out as -1, here and in the reads below; those offered are
    // passed on unchanged, and only the device read fills the four of them.
    return DalCall(FKT_DalGetProjectData, nMode, lId, -1, -1, -1, -1, pRec);
}

int TEts2Cdi::DalGetAreaData(int nMode, long lId, long lFilter, DAL_AREA* pRec)
{
    return DalCall(FKT_DalGetAreaData, nMode, lId, lFilter, -1, -1, -1, pRec);
}

int TEts2Cdi::DalGetLineData(int nMode, long lId, long lFilter, DAL_LINE* pRec)
{
    return DalCall(FKT_DalGetLineData, nMode, lId, lFilter, -1, -1, -1, pRec);
}

int TEts2Cdi::DalGetDeviceData(int nMode, long lId, long lFilter1, long lFilter2, long lFilter3, long lFilter4,
                               DAL_DEVICE* pRec)
{
    return DalCall(FKT_DalGetDeviceData, nMode, lId, lFilter1, lFilter2, lFilter3, lFilter4, pRec);
}

int TEts2Cdi::DalGetDeviceObjectData(int nMode, long lId, long lDeviceFilter, DAL_DEVICE_OBJECT* pRec)
{
    return DalCall(FKT_DalGetDeviceObjectData, nMode, lId, lDeviceFilter, -1, -1, -1, pRec);
}

int TEts2Cdi::DalGetDeviceParamData(int nMode, long lId, long lDeviceFilter, DAL_DEVICE_PARAM* pRec)
{
    return DalCall(FKT_DalGetDeviceParamData, nMode, lId, lDeviceFilter, -1, -1, -1, pRec);
}

int TEts2Cdi::DalGetParameterData(int nMode, long lId, long lFilter1, long lFilter2, DAL_PARAMETER* pRec)
{
    return DalCall(FKT_DalGetParameterData, nMode, lId, lFilter1, lFilter2, -1, -1, pRec);
}

int TEts2Cdi::DalGetCommunicationObjectData(int nMode, long lId, long lParamRefFilter, long lFilter2,
                                            DAL_COMM_OBJECT* pRec)
{
    return DalCall(FKT_DalGetCommunicationObjectData, nMode, lId, lParamRefFilter, lFilter2, -1, -1, pRec);
}

int TEts2Cdi::DalGetSubgroupToObjectData(int nMode, long lId, long lSubGroupFilter, long lDeviceObjectFilter,
                                         DAL_SUB_TO_OBJECT* pRec)
{
    return DalCall(FKT_DalGetSubgroupToObjectData, nMode, lId, lSubGroupFilter, lDeviceObjectFilter, -1, -1, pRec);
}

int TEts2Cdi::DalGetMaingroupData(int nMode, long lId, long lFilter, DAL_MAINGROUP* pRec)
{
    return DalCall(FKT_DalGetMaingroupData, nMode, lId, lFilter, -1, -1, -1, pRec);
}

int TEts2Cdi::DalGetMiddlegroupData(int nMode, long lId, long lFilter, DAL_MIDDLEGROUP* pRec)
{
    return DalCall(FKT_DalGetMiddlegroupData, nMode, lId, lFilter, -1, -1, -1, pRec);
}

int TEts2Cdi::DalGetSubgroupData(int nMode, long lId, long lFilter, DAL_SUBGROUP* pRec)
{
    return DalCall(FKT_DalGetSubgroupData, nMode, lId, lFilter, -1, -1, -1, pRec);
}

// ---------------------------------------------------------------------------------------------------
// Co... and Sql...

short TEts2Cdi::CoLinkObjectToSubGroup(long lDeviceObjectId, long lSubGroupId, short nPosition, bool bFlag1,
                                       bool bFlag2, bool bFlag3)
{
    // The Co calls follow one pattern: fill the block, send it, and return the number that comes
    // back. Trouble with the link throws with the prefix "Thread->", so a returned value always
    // stems from ETS2.
    BLOCK_CO_LINK b;
    b.lDeviceObjectId = static_cast<std::int32_t>(lDeviceObjectId);
    b.lSubGroupId = static_cast<std::int32_t>(lSubGroupId);
    b.nPosition = nPosition;
    b.bFlag1 = bFlag1;
    b.bFlag2 = bFlag2;
    b.bFlag3 = bFlag3;
    return CallForReturn(FKT_CoLinkObjectToSubGroup, b.Encode(), "BLOCK_CO_RETURN", "Thread->");
}

bool TEts2Cdi::CoUnlinkObjectFromSubGroup(long lDeviceObjectId, long lSubGroupId, bool bFlag)
{
    BLOCK_CO_UNLINK b;
    b.lDeviceObjectId = static_cast<std::int32_t>(lDeviceObjectId);
    b.lSubGroupId = static_cast<std::int32_t>(lSubGroupId);
    b.bFlag = bFlag;
    // The number returned becomes a flag here: any value but 0 is true. CoLinkObjectToSubGroup
    // hands its number on unchanged.
    return CallForReturn(FKT_CoUnlinkObjectFromSubGroup, b.Encode(), "BLOCK_CO_RETURN", "Thread->") != 0;
}

int TEts2Cdi::CoSetDeviceParameterValueLong(long lDeviceParamId, long lValue, bool bFlag1, bool bFlag2)
{
    BLOCK_CO_SETPARAM b;
    b.lDeviceParamId = static_cast<std::int32_t>(lDeviceParamId);
    b.lValue = static_cast<std::int32_t>(lValue);
    b.bFlag1 = bFlag1;
    b.bFlag2 = bFlag2;
    return CallForReturn(FKT_CoSetDeviceParameterValueLong, b.Encode(), "BLOCK_CO_RETURN", "Thread->");
}

long TEts2Cdi::CoCreateGroupAddress(short nMain, short nMiddle, short nSub, const AnsiString& sName, long lDeviceId)
{
    BLOCK_CO_CREATEGROUPADDRESS b;
    b.lDeviceId = static_cast<std::int32_t>(lDeviceId);
    b.nMain = nMain;
    b.nMiddle = nMiddle;
    b.nSub = nSub;
    b.sName = sName;
    // The answer is an id in a block of its own, not the usual return block, so the three steps of
    // CallForReturn are written out here.
    Call(FKT_CoCreateGroupAddress, b.Encode(), true);
    CheckReply(BLOCK_CO_SUBGROUP::kSize, "BLOCK_CO_SUBGROUP", "Thread->");
    std::lock_guard<std::mutex> lock(m_mutex);
    return BLOCK_CO_SUBGROUP::Decode(TBlockReader(m_CdsRx, "BLOCK_CO_SUBGROUP")).lSubGroupId;
}

long TEts2Cdi::CoMeterDlgOpen(HWND hParent, int nKind)
{
    BLOCK_CO_METER_OPEN b;
    // The block has 32 bits for the parent window; only the low half of a 64-bit handle is sent.
    b.dwParent = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(hParent));
    b.lKind = nKind;
    Call(FKT_CoMeterDlgOpen, b.Encode(), true);
    CheckReply(BLOCK_CO_METER::kSize, "BLOCK_CO_METER", "Thread->");
    std::lock_guard<std::mutex> lock(m_mutex);
    // This number names the meter in the other CoMeter calls and in the abort notices, and is the
    // key in m_setMeterAbgebrochen.
    return BLOCK_CO_METER::Decode(TBlockReader(m_CdsRx, "BLOCK_CO_METER")).lMeter;
}

bool TEts2Cdi::CoMeterSetCaption(long lMeter, const AnsiString& sCaption)
{
    BLOCK_CO_TEXT b;
    // Caption and text lines share one block. wValue holds the line in CoMeterSetText and is 0
    // here; the function number tells the two apart.
    b.wValue = 0;
    b.lId = static_cast<std::int32_t>(lMeter);
    b.Texts[0] = sCaption;
    return CallForReturn(FKT_CoMeterSetCaption, b.Encode(), "BLOCK_CO_RETURN", "Thread->") != 0;
}

bool TEts2Cdi::CoMeterSetText(long lMeter, int nLine, const AnsiString& sText)
{
    BLOCK_CO_TEXT b;
    b.wValue = static_cast<WORD>(nLine);
    b.lId = static_cast<std::int32_t>(lMeter);
    b.Texts[0] = sText;
    return CallForReturn(FKT_CoMeterSetText, b.Encode(), "BLOCK_CO_RETURN", "Thread->") != 0;
}

bool TEts2Cdi::CoMeterSetPosition(long lMeter, unsigned short wPosition)
{
    BLOCK_CO_METER_CALL b;
    b.lMeter = static_cast<std::int32_t>(lMeter);
    b.lValue = wPosition;
    return CallForReturn(FKT_CoMeterSetPosition, b.Encode(), "BLOCK_CO_RETURN", "Thread->") != 0;
}

bool TEts2Cdi::CoMeterGetAbortFlag(long lMeter)
{
    // Asks ETS2 itself and waits for the answer. CoMeterAbortNotified looks only at the notices
    // that have arrived and makes no call.
    BLOCK_CO_METER_CALL b;
    b.lMeter = static_cast<std::int32_t>(lMeter);
    return CallForReturn(FKT_CoMeterGetAbortFlag, b.Encode(), "BLOCK_CO_RETURN", "Thread->") != 0;
}

bool TEts2Cdi::CoMeterDlgClose(long lMeter)
{
    // Forgotten before the call and again after it: a notice dispatched while the call waits must
    // not mark the closed meter aborted again.
    const auto Vergessen = [&] {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_setMeterAbgebrochen.erase(lMeter);
    };
    Vergessen();
    // The destructor does the second forgetting, so it also happens when the call throws. It runs
    // after CallForReturn has given back the lock; a lock still held there would block the lambda.
    // The reference stays valid because the lambda is declared before this object and so outlives
    // it.
    struct TDanach
    {
        const decltype(Vergessen)& f;
        ~TDanach() { f(); }
    } Danach{Vergessen};
    BLOCK_CO_METER_CALL b;
    b.lMeter = static_cast<std::int32_t>(lMeter);
    return CallForReturn(FKT_CoMeterDlgClose, b.Encode(), "BLOCK_CO_RETURN", "Thread->") != 0;
}

// Cheap enough to ask often during long work: it fetches the abort notices waiting in the queue
// and looks into the set. PeekMessage sees only windows of the calling thread, so it must be
// called on the thread that made the client window.
bool TEts2Cdi::CoMeterAbortNotified(long lMeter)
{
    MSG msg;
    // The filter takes out abort notices alone; posted messages of other kinds, such as a stop,
    // stay queued for the normal loop. The lock follows after the loop because DispatchMessage
    // leads to WindowProc, which takes it itself.
    while (PeekMessage(&msg, m_hClient, WM_USER_SV_METER_ABORT, WM_USER_SV_METER_ABORT, PM_REMOVE))
        DispatchMessage(&msg);
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_setMeterAbgebrochen.count(lMeter) != 0;
}

namespace
{
// Block shared by the Sql calls below: an id and a flag. The id is that of a device object, except
// in SqlSetSubGroupToObjectSendFlag, where it is that of a link.
std::vector<std::uint8_t> SqlFlag(long lId, bool bValue)
{
    BLOCK_SQL_FLAG b;
    b.lId = static_cast<std::int32_t>(lId);
    b.bValue = bValue;
    return b.Encode();
}
} // namespace

int TEts2Cdi::SqlSetDeviceObjectCommFlag(long lDeviceObjectId, bool bValue)
{
    // The reply is checked and decoded as the same return block the Co calls use; only the name in
    // the error text differs, and the prefix is empty.
    return CallForReturn(FKT_SqlSetDeviceObjectCommFlag, SqlFlag(lDeviceObjectId, bValue), "BLOCK_SQL_RETURN", "");
}

int TEts2Cdi::SqlSetDeviceObjectReadFlag(long lDeviceObjectId, bool bValue)
{
    return CallForReturn(FKT_SqlSetDeviceObjectReadFlag, SqlFlag(lDeviceObjectId, bValue), "BLOCK_SQL_RETURN", "");
}

int TEts2Cdi::SqlSetDeviceObjectWriteFlag(long lDeviceObjectId, bool bValue)
{
    return CallForReturn(FKT_SqlSetDeviceObjectWriteFlag, SqlFlag(lDeviceObjectId, bValue), "BLOCK_SQL_RETURN", "");
}

int TEts2Cdi::SqlSetDeviceObjectTransFlag(long lDeviceObjectId, bool bValue)
{
    return CallForReturn(FKT_SqlSetDeviceObjectTransFlag, SqlFlag(lDeviceObjectId, bValue), "BLOCK_SQL_RETURN", "");
}

int TEts2Cdi::SqlSetDeviceObjectUpdateFlag(long lDeviceObjectId, bool bValue)
{
    return CallForReturn(FKT_SqlSetDeviceObjectUpdateFlag, SqlFlag(lDeviceObjectId, bValue), "BLOCK_SQL_RETURN", "");
}

int TEts2Cdi::SqlSetSubGroupToObjectSendFlag(long lLinkId, bool bValue)
{
    return CallForReturn(FKT_SqlSetSubGroupToObjectSendFlag, SqlFlag(lLinkId, bValue), "BLOCK_SQL_RETURN", "");
}

// ---------------------------------------------------------------------------------------------------
// Module profile

AnsiString TEts2Cdi::GetProfileFileName()
{
    // The path is asked of ETS2 anew on each use and not kept. Every profile access therefore
    // costs a call, replaces the reply buffer and fails while the link is not in order.
    tagETSINFO info;
    GetEtsInfo(info);
    return ProfileFileName(info);
}

// Accepts a section name with or without its brackets: "[Bus]" has length 5, so SubString(2, 3)
// gives "Bus". "[]" becomes an empty name, and a lone "[" is too short and stays as it is.
AnsiString TEts2Cdi::ProfileSection(const AnsiString& sSection)
{
    const int n = sSection.Length();
    if (n >= 2 && sSection[1] == '[' && sSection[n] == ']')
        return sSection.SubString(2, n - 2);
    return sSection;
}

// False means the file name could not be obtained or reading threw; sValue is then unchanged. A
// missing key is no failure: the default is delivered with true.
bool TEts2Cdi::ProfileRead(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sDefault,
                           AnsiString& sValue)
{
    try
    {
        const AnsiString sFile = GetProfileFileName();
        char buf[PROFILE_VALUE_SIZE];
        const DWORD n = GetPrivateProfileString(ProfileSection(sSection).c_str(), sKey.c_str(), sDefault.c_str(), buf,
                                                sizeof buf, sFile);
        // Built from the length returned, not up to a closing zero.
        sValue = AnsiString(buf, static_cast<int>(n));
        return true;
    }
    catch (...)
    {
        return false;
    }
}

bool TEts2Cdi::ProfileWrite(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sValue)
{
    // The module profile is ETS2's: a program whose ETS2 is gone changes nothing of it any more (a
    // request cut off leaves its settings asking for the work it did not finish).
    if (IsEts2Weg())
        return false;
    // Exceptions end here: a link not in order, a missing answer and a failed write look the same
    // to the caller, false.
    try
    {
        const AnsiString sFile = GetProfileFileName();
        return WritePrivateProfileString(ProfileSection(sSection), sKey, sValue, sFile) != FALSE;
    }
    catch (...)
    {
        return false;
    }
}

// ---------------------------------------------------------------------------------------------------
// Bus access

std::int32_t TEts2Cdi::EibRangeError(const char* sText)
{
    // For ranges the caller got wrong, found before anything is sent. The box waits for the user;
    // the code returned afterwards is the one a failed link gives, so only the box tells the two
    // apart.
    MessageBox(m_hClient, sText, "EtsBridge-Error", MB_OK | MB_ICONERROR);
    return EIB_LINK_ERROR;
}

// Base of the bus calls that bring back just a number. Where the Co and Sql calls let the
// exceptions of Call and CheckReply through, these become EIB_LINK_ERROR, so callers check one
// return value. sBlock only names the block in errors.
std::int32_t TEts2Cdi::EibCallForResult(WORD nFkt, const std::vector<std::uint8_t>& Block, const char* sBlock)
{
    try
    {
        Call(nFkt, Block, true);
        CheckReply(BLOCK_EIB_RETURN::kSize, sBlock);
        std::lock_guard<std::mutex> lock(m_mutex);
        return BLOCK_EIB_RETURN::Decode(TBlockReader(m_CdsRx, sBlock)).nResult;
    }
    catch (const Exception&)
    {
        return EIB_LINK_ERROR;
    }
}

std::int32_t TEts2Cdi::EibStartComm()
{
    return EibCallForResult(FKT_EibStartComm, {}, "BLOCK_EIBLIB_RETURN");
}

std::int32_t TEts2Cdi::EibStopComm()
{
    return EibCallForResult(FKT_EibStopComm, {}, "BLOCK_EIBLIB_RETURN");
}

std::int32_t TEts2Cdi::EibSetAddress(WORD wFirst, WORD wAddress)
{
    // The bus calls with plain numbers share one block; the values are told apart by position
    // alone, so their order must match what the function expects.
    BLOCK_EIB_ARGS b;
    b.dwValue1 = wFirst;
    b.dwValue2 = wAddress;
    return EibCallForResult(FKT_EibSetAddress, b.Encode(), "BLOCK_EIBLIB_RETURN");
}

std::int32_t TEts2Cdi::EibResetEibBcu(WORD wAddress)
{
    BLOCK_EIB_ARGS b;
    b.dwValue1 = wAddress;
    return EibCallForResult(FKT_EibResetEibBcu, b.Encode(), "BLOCK_EIBLIB_RETURN");
}

std::int32_t TEts2Cdi::EibGetRomMask(WORD* pwMaskVersion)
{
    try
    {
        Call(FKT_EibGetRomMask, BLOCK_EIB_ARGS().Encode(), true);
        CheckReply(BLOCK_EIBGETROMMASK::kSize, "BLOCK_EIBGETROMMASK");
        std::lock_guard<std::mutex> lock(m_mutex);
        BLOCK_EIBGETROMMASK r = BLOCK_EIBGETROMMASK::Decode(TBlockReader(m_CdsRx, "BLOCK_EIBGETROMMASK"));
        // Filled whatever nResult says, so the caller has to check the result first. If the call
        // itself fails, the variable keeps its value.
        if (pwMaskVersion)
            *pwMaskVersion = r.wMaskVersion;
        return r.nResult;
    }
    catch (const Exception&)
    {
        return EIB_LINK_ERROR;
    }
}

// Reads the bytes from wMemStart to wMemEnd, both included, into a buffer whose first byte stands
// for address wBufferStart. On any error pBuffer is left untouched; it may be null, and then only
// the result counts.
std::int32_t TEts2Cdi::EibReadMemBlock(BYTE* pBuffer, WORD wBufferStart, WORD wMemStart, WORD wMemEnd)
{
    if (wMemEnd < wMemStart)
        return EibRangeError("wMemEnd < wMemStart");
    if (wMemStart < wBufferStart)
        return EibRangeError("wMemStart < wBufferStart");
    try
    {
        BLOCK_EIB_ARGS b;
        b.dwValue1 = wBufferStart;
        b.dwValue2 = wMemStart;
        b.dwValue3 = wMemEnd;
        Call(FKT_EibReadMemBlock, b.Encode(), true);
        CheckReplyAtLeast(BLOCK_EIB_READMEMBLOCK::kHeadSize, "BLOCK_EIB_READMEMBLOCK");
        std::lock_guard<std::mutex> lock(m_mutex);
        BLOCK_EIB_READMEMBLOCK r = BLOCK_EIB_READMEMBLOCK::Decode(TBlockReader(m_CdsRx, "BLOCK_EIB_READMEMBLOCK"));
        if (r.nResult == 0)
        {
            // Both ends count: 0x0110 to 0x011F are 16 bytes. With wBufferStart 0x0100 they go to
            // pBuffer + 16, so the buffer must hold at least 32. The whole range has 65536 bytes,
            // one more than a WORD can hold, hence the wider type.
            const std::size_t n = static_cast<std::size_t>(wMemEnd) - wMemStart + 1;
            // A reply that carries fewer bytes than asked for is a failed transfer, not a short copy.
            if (r.Data.size() < n)
                return EIB_LINK_ERROR;
            if (pBuffer)
                std::memcpy(pBuffer + (wMemStart - wBufferStart), r.Data.data(), n);
        }
        return r.nResult;
    }
    catch (const Exception&)
    {
        return EIB_LINK_ERROR;
    }
}

// Data and mask are both laid out from wBufferStart, and the same stretch is cut from each. Both
// arrays must reach up to wMemEnd: for a buffer start of 0x4000 and the range 0x4004 to 0x4007,
// bytes 4 to 7 are sent and each array needs 8.
std::int32_t TEts2Cdi::EibWriteMemBlock(const BYTE* pData, WORD wBufferStart, WORD wMemStart, WORD wMemEnd,
                                        const BYTE* pMask)
{
    if (wMemEnd < wMemStart)
        return EibRangeError("wMemEnd < wMemStart");
    if (wMemStart < wBufferStart)
        return EibRangeError("wMemStart < wBufferStart");
    // Unlike in the read, the pointers are needed here. This check stands after the ranges, so a
    // wrong range is reported in a box even when a pointer is null.
    if (!pData || !pMask)
        return EIB_LINK_ERROR;
    const std::size_t n = static_cast<std::size_t>(wMemEnd) - wMemStart + 1;
    BLOCK_EIB_WRITEMEM b;
    b.dwMemStart = wMemStart;
    b.dwMemEnd = wMemEnd;
    b.Data.assign(pData + (wMemStart - wBufferStart), pData + (wMemStart - wBufferStart) + n);
    b.Mask.assign(pMask + (wMemStart - wBufferStart), pMask + (wMemStart - wBufferStart) + n);
    return EibCallForResult(FKT_EibWriteMemBlock, b.Encode(), "BLOCK_EIBLIB_RETURN");
}

// The same cut as in EibWriteMemBlock with 32-bit addresses: pImage and pMask both start at
// dwImageBase and must reach up to dwMemEnd.
std::int32_t TEts2Cdi::EibWriteUserMemBlock(const BYTE* pImage, DWORD dwImageBase, DWORD dwMemStart, DWORD dwMemEnd,
                                            const BYTE* pMask)
{
    if (dwMemEnd < dwMemStart)
        return EibRangeError("dwMemEnd < dwMemStart");
    if (dwMemStart < dwImageBase)
        return EibRangeError("dwMemStart < dwImageBase");
    if (!pImage || !pMask)
        return EIB_LINK_ERROR;
    const std::size_t n = static_cast<std::size_t>(dwMemEnd) - dwMemStart + 1;
    const std::size_t nAt = static_cast<std::size_t>(dwMemStart - dwImageBase);
    BLOCK_EIB_WRITEMEM b;
    // Marks the block as the one with wide addresses; EibWriteMemBlock leaves this flag at its
    // default.
    b.bWide = true;
    b.dwMemStart = dwMemStart;
    b.dwMemEnd = dwMemEnd;
    b.Data.assign(pImage + nAt, pImage + nAt + n);
    b.Mask.assign(pMask + nAt, pMask + nAt + n);
    return EibCallForResult(FKT_EibWriteUserMemBlock, b.Encode(), "BLOCK_EIBLIB_RETURN");
}

std::int32_t TEts2Cdi::EibReadUserMemBlock(BYTE* pImage, DWORD dwImageBase, DWORD dwMemStart, DWORD dwMemEnd)
{
    if (dwMemEnd < dwMemStart)
        return EibRangeError("dwMemEnd < dwMemStart");
    try
    {
        BLOCK_EIB_ARGS b;
        b.bWide = true;
        b.dwValue1 = dwImageBase;
        b.dwValue2 = dwMemStart;
        b.dwValue3 = dwMemEnd;
        Call(FKT_EibReadUserMemBlock, b.Encode(), true);
        CheckReplyAtLeast(BLOCK_EIB_READUSERMEMBLOCK::kHeadSize, "BLOCK_EIB_READUSERMEMBLOCK");
        std::lock_guard<std::mutex> lock(m_mutex);
        BLOCK_EIB_READUSERMEMBLOCK r =
            BLOCK_EIB_READUSERMEMBLOCK::Decode(TBlockReader(m_CdsRx, "BLOCK_EIB_READUSERMEMBLOCK"));
        if (r.nResult == 0)
        {
            const std::size_t n = static_cast<std::size_t>(dwMemEnd) - dwMemStart + 1;
            if (r.Data.size() < n)
                return EIB_LINK_ERROR;
            // The bytes go to the start of pImage, so pImage[0] is the byte at dwMemStart.
            // EibReadMemBlock instead adds the distance from the buffer's start address.
            // dwImageBase is only sent along in the request.
            if (pImage)
                std::memcpy(pImage, r.Data.data(), n);
        }
        return r.nResult;
    }
    catch (const Exception&)
    {
        return EIB_LINK_ERROR;
    }
}

std::int32_t TEts2Cdi::EibExecuteProcedure(void* pWndSupport, WORD wPa, std::int32_t bLocal, const EIB_PROCEDURE* pProc,
                                           std::size_t nRecords, const _EIB_DOWNLOAD_IMAGE_SEGMENT* pSegment)
{
    // A procedure without connect command, or without end record among its records, is the caller's
    // fault and leaves as the link's exception; no record past the caller's count is read.
    std::vector<std::uint8_t> Block;
    // The block is built outside EibCallForResult, whose catch would turn the caller's fault into
    // EIB_LINK_ERROR. Failures of the link after this point do come back as that code.
    try
    {
        // Window and bLocal are cut to their low 16 bits, the width the block gives them.
        Block = BLOCK_EIB_EXECUTEPROCEDURE::Encode(static_cast<WORD>(reinterpret_cast<std::uintptr_t>(pWndSupport)),
                                                   wPa, static_cast<WORD>(bLocal), pProc, nRecords, pSegment);
    }
    catch (const E_Ets2Block& e)
    {
        // Thrown again as Exception, so that callers need to catch only the type the link's other
        // calls throw.
        throw Exception(e.Message);
    }
    return EibCallForResult(FKT_EibExecuteProcedure, Block, "BLOCK_EIB_RETURN");
}

std::int32_t TEts2Cdi::EibDbDoDownload2(void* pWndSupport, std::int32_t lDeviceId, WORD wNewPhysAddr, WORD wOldPhysAddr,
                                        const tagEIB_BASE_PROGRAMMING* pProg, WORD wMode)
{
    BLOCK_CDI_DOWNLOAD2 b;
    b.wWndSupport = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(pWndSupport));
    b.lDeviceId = lDeviceId;
    b.wNewPhysAddr = wNewPhysAddr;
    b.wOldPhysAddr = wOldPhysAddr;
    // Without programming data the block goes out with Prog as its constructor left it; the call
    // is not refused.
    if (pProg)
        b.Prog = *pProg;
    b.wMode = wMode;
    return EibCallForResult(FKT_EibDbDoDownload2, b.Encode(), "BLOCK_EIB_RETURN");
}

} // namespace EtsBridge
