// TCrossProcessConnection: frames over a unix stream socket, proxies for the peer's windows.
#include "CrossProcessConnection.h"

#include "AnsiString.h"
#include "Messages.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
// Messages whose wParam is a window handle, shared by all connections of the process. Only the
// sending side consults the set; the receiver goes by the kind of wParam written in the frame.
std::mutex g_declaredMutex;
std::set<UINT> g_declared;

AnsiString Text(const std::string& s)
{
    return AnsiString(s);
}

std::string ErrnoText(int nErr)
{
    return std::strerror(nErr);
}

// The receiver behind a proxy window: a window of the peer.
class TCrossProcessProxy : public IWindowTarget
{
public:
    // The reference is weak because proxy windows last until Fail destroys them: a strong one
    // would let them keep their own connection alive.
    TCrossProcessProxy(std::weak_ptr<TCrossProcessConnection> pConnection, std::uint32_t nRemoteId)
        : m_pConnection(std::move(pConnection)), m_nRemoteId(nRemoteId)
    {
    }
    LRESULT Send(HWND, UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        // The locked pointer keeps the connection alive for the whole call. Once the connection is
        // gone, a send answers 0 and a post false.
        auto p = m_pConnection.lock();
        return p ? p->SendTo(m_nRemoteId, nMsg, wParam, lParam) : 0;
    }
    bool Post(HWND, UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        auto p = m_pConnection.lock();
        return p && p->PostTo(m_nRemoteId, nMsg, wParam, lParam);
    }
    bool IsAlive() const override
    {
        auto p = m_pConnection.lock();
        return p && p->IsConnected();
    }

private:
    std::weak_ptr<TCrossProcessConnection> m_pConnection;
    std::uint32_t m_nRemoteId;
};

std::uint32_t WindowId(HWND h)
{
    // The id on the wire is the low 32 bits of the handle's value. The way back is a lookup in
    // m_offered (LocalWindow), not a cast.
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(h));
}

// Reads exactly n bytes; answers the bytes read before the stream ended or failed.
std::size_t ReadAll(int fd, std::uint8_t* p, std::size_t n)
{
    std::size_t nGot = 0;
    while (nGot < n)
    {
        // A stream may deliver a frame in pieces: of 4 bytes wanted, one call may bring 3 and the
        // next 1. An interrupted call is repeated, while end of stream or an error ends the loop
        // with a short count.
        const ssize_t r = ::recv(fd, p + nGot, n - nGot, 0);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        nGot += static_cast<std::size_t>(r);
    }
    return nGot;
}
} // namespace

void CrossProcessDeclareWindowParam(UINT nMsg)
{
    std::lock_guard<std::mutex> lock(g_declaredMutex);
    g_declared.insert(nMsg);
}

bool CrossProcessIsWindowParam(UINT nMsg)
{
    // WM_COPYDATA needs no declaration, as its wParam is by definition the sending window.
    if (nMsg == WM_COPYDATA)
        return true;
    std::lock_guard<std::mutex> lock(g_declaredMutex);
    return g_declared.count(nMsg) != 0;
}

// ---------------------------------------------------------------------------------------------------
// Making and ending

TCrossProcessConnection::TCrossProcessConnection(int fd) : m_fd(fd) {}

// Takes over the descriptor: each refusal below closes it before throwing, so the caller must not
// close it again.
std::shared_ptr<TCrossProcessConnection> TCrossProcessConnection::Adopt(int fd, const std::vector<HWND>& Offered)
{
    if (fd < 0)
        throw ECrossProcess("cross-process connection: no socket");
    ucred cred{};
    socklen_t nLen = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &nLen) != 0)
    {
        // Saved first, because close may overwrite errno.
        const int nErr = errno;
        ::close(fd);
        throw ECrossProcess(Text("cross-process connection: no local stream socket (" + ErrnoText(nErr) + ")"));
    }
    // The kernel supplies the peer's user id, so the peer cannot simply claim another one in a
    // frame.
    if (cred.uid != ::geteuid())
    {
        ::close(fd);
        throw ECrossProcess(Text("cross-process connection: the peer runs as user " + std::to_string(cred.uid)
                                 + ", not as this user"));
    }
    // The object must be held by a shared_ptr before Start runs, since proxies and dispatched
    // sends reach it through weak_from_this, which would otherwise be empty.
    std::shared_ptr<TCrossProcessConnection> p(new TCrossProcessConnection(fd));
    p->Start(Offered);
    return p;
}

std::shared_ptr<TCrossProcessConnection> TCrossProcessConnection::Connect(const TNativePath& sNativePath,
                                                                          const std::vector<HWND>& Offered,
                                                                          DWORD dwHelloTimeoutMs)
{
    const std::string& sPath = sNativePath.str();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path and its terminating zero must both fit into sun_path. With the 108 bytes Linux
    // gives it, 107 characters pass and 108 are refused.
    if (sPath.empty() || sPath.size() >= sizeof addr.sun_path)
        throw ECrossProcess(Text("cross-process connection: socket path '" + sPath + "' is empty or too long"));
    std::memcpy(addr.sun_path, sPath.c_str(), sPath.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw ECrossProcess(Text("cross-process connection: no socket (" + ErrnoText(errno) + ")"));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0)
    {
        const int nErr = errno;
        ::close(fd);
        throw ECrossProcess(Text("cross-process connection: cannot connect to '" + sPath + "' (" + ErrnoText(nErr) + ")"));
    }
    std::shared_ptr<TCrossProcessConnection> p = Adopt(fd, Offered);
    if (!p->WaitForHello(dwHelloTimeoutMs))
    {
        // Read before Close, which would replace the reason with "connection closed" if the
        // connection is still alive, as after a timeout.
        const std::string sError = p->LastError();
        p->Close();
        throw ECrossProcess(Text("cross-process connection: no hello from '" + sPath + "'"
                                 + (sError.empty() ? std::string() : " (" + sError + ")")));
    }
    return p;
}

void TCrossProcessConnection::Start(const std::vector<HWND>& Offered)
{
    TCrossProcessFrame hello;
    hello.eType = ECrossProcessFrame::Hello;
    {
        // The windows are entered in m_offered before the hello leaves, because the peer may
        // address them as soon as it has read it.
        std::lock_guard<std::mutex> lock(m_mutex);
        for (HWND h : Offered)
        {
            // A proxy stands for a window of another process, so it is not offered as one of this
            // process's own.
            if (!h || IsProxyWindow(h))
                continue;
            m_offered[WindowId(h)] = h;
            hello.Windows.push_back({WindowId(h), GetStandInWindowName(h)});
        }
    }
    // Sent before the reader starts and before anyone else holds the connection, so the hello is
    // the first frame the peer gets.
    Write(hello);
    // The thread holds its own reference to the flag, so ReaderLoop can still read it after this
    // object is gone.
    m_reader = std::thread([this, pZerstoert = m_pZerstoert] { ReaderLoop(*pZerstoert); });
}

TCrossProcessConnection::~TCrossProcessConnection()
{
    Close();
    // The reader has to be finished with the socket before the descriptor is closed below, or it
    // might read from a reused number. The shutdown in Fail wakes it from a blocking recv.
    if (m_reader.joinable())
    {
        if (m_reader.get_id() == std::this_thread::get_id())
        {
            // Destroyed on the reader thread (from OnClosed, or a frame's handling let the last
            // holder go): the reader ends right after it, touching nothing of this object.
            m_pZerstoert->store(true);
            m_reader.detach();
        }
        else
            m_reader.join();
    }
    ::close(m_fd);
}

void TCrossProcessConnection::Close()
{
    if (!m_bAlive.load())
        return;
    // The peer's sends that are being run have been or are being answered by their window; those
    // answers go out before the connection ends. New sends are refused from now on.
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bClosing = true;
    }
    WaitForDispatchers();
    Fail("connection closed");
}

// Returns when no dispatched send is left or the connection has failed. There is no time limit, so
// a window procedure that does not return holds up Close.
void TCrossProcessConnection::WaitForDispatchers()
{
    // The reader has to go on reading while they run: their window procedures may call the peer.
    if (std::this_thread::get_id() == m_reader.get_id())
        return;
    for (;;)
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The wait is cut into 1 ms slices because the condition variable does not signal
            // window messages. The lock is released before PeekMessage, since a procedure run
            // there may call into this connection and need m_mutex.
            if (m_cond.wait_for(lock, std::chrono::milliseconds(1),
                                [this] { return m_nDispatching == 0 || !m_bAlive.load(); }))
                return;
        }
        // A dispatcher may be waiting for a window procedure of this thread.
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
}

// The one way a connection ends, on whichever thread notices first. Callers must not hold m_mutex.
// The shutdown ends the reader's recv, and the notification wakes waiting sends, WaitForHello and
// WaitForDispatchers.
void TCrossProcessConnection::Fail(const std::string& sError)
{
    // Windows and callback are collected under the lock and used after it, because the code they
    // run may call back into this connection.
    std::vector<HWND> proxies;
    std::function<void()> fnClosed;
    {
        // The reason is there before the connection reads as closed: whoever sees it closed can
        // ask why. Only the first failure counts.
        std::lock_guard<std::mutex> lock(m_mutex);
        // Tested under the lock, so when reader and writer fail together only one of them does the
        // teardown and calls fnClosed.
        if (!m_bAlive.load())
            return;
        m_sError = sError;
        m_bAlive = false;
        // Calls still waiting answer 0; a call whose REPLY came keeps its result even when its sender
        // has not picked it up yet.
        for (auto& [nId, pPending] : m_pending)
        {
            if (pPending->bDone)
                continue;
            pPending->bDone = true;
            pPending->nResult = 0;
        }
        for (auto& [nId, h] : m_proxies)
            proxies.push_back(h);
        m_proxies.clear();
        m_proxyIds.clear();
        m_remoteNames.clear();
        fnClosed = std::move(m_fnClosed);
    }
    ::shutdown(m_fd, SHUT_RDWR);
    m_cond.notify_all();
    for (HWND h : proxies)
        DestroyWindow(h);
    if (fnClosed)
        fnClosed(); // last: it may drop the last reference to this connection
}

// Records a problem without ending the connection; a later one overwrites it.
void TCrossProcessConnection::SetError(const std::string& sError)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sError = sError;
}

std::string TCrossProcessConnection::LastError() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sError;
}

void TCrossProcessConnection::SetOnClosed(std::function<void()> fnClosed)
{
    // Has to be set while the connection lives: Fail takes the callback once, and one installed
    // afterwards is not called. It runs on the thread that ended the connection, which may be the
    // reader.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fnClosed = std::move(fnClosed);
}

bool TCrossProcessConnection::WaitForHello(DWORD dwTimeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cond.wait_for(lock, std::chrono::milliseconds(dwTimeoutMs), [this] { return m_bHello || !m_bAlive.load(); });
    // Both are tested again, so a timeout gives false, and so does a connection that ended after
    // its hello.
    return m_bHello && m_bAlive.load();
}

HWND TCrossProcessConnection::RemoteWindow(const std::string& sName) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Names come from the peer's hello, so this finds nothing before WaitForHello has succeeded.
    // If two windows share a name, the one listed last is found.
    auto it = m_remoteNames.find(sName);
    return it == m_remoteNames.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------------------------------
// Writing

bool TCrossProcessConnection::WriteBytes(const std::vector<std::uint8_t>& Bytes)
{
    // Held for the whole frame, so frames of different threads do not mix in the stream. It is
    // separate from m_mutex, so a writer stuck on a full socket buffer does not block the reader's
    // bookkeeping.
    std::lock_guard<std::mutex> lock(m_writeMutex);
    std::size_t nDone = 0;
    while (nDone < Bytes.size())
    {
        // Without MSG_NOSIGNAL, writing to a peer that has gone would raise SIGPIPE, which ends
        // the process by default. With it, send fails and the caller can react.
        const ssize_t r = ::send(m_fd, Bytes.data() + nDone, Bytes.size() - nDone, MSG_NOSIGNAL);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        nDone += static_cast<std::size_t>(r);
    }
    return true;
}

bool TCrossProcessConnection::Write(const TCrossProcessFrame& frame)
{
    if (!m_bAlive.load())
        return false;
    std::vector<std::uint8_t> Bytes;
    try
    {
        Bytes = EncodeCrossProcessFrame(frame);
    }
    catch (const ECrossProcess& e)
    {
        // A frame that cannot be encoded has put nothing on the wire, so only this frame is lost
        // and the connection goes on.
        SetError(AnsiToUtf8(e.Message));
        return false;
    }
    if (WriteBytes(Bytes))
        return true;
    // A failed write may have left part of a frame in the stream, after which the peer could not
    // find the next one; hence the connection ends.
    Fail("the peer went away (" + ErrnoText(errno) + ")");
    return false;
}

bool TCrossProcessConnection::SendRaw(const std::vector<std::uint8_t>& Bytes)
{
    // The bytes go out as given, with no encoding or length added, and a failure here does not end
    // the connection.
    return m_bAlive.load() && WriteBytes(Bytes);
}

bool TCrossProcessConnection::FillMessage(TCrossProcessFrame& f, UINT nMsg, WPARAM wParam, LPARAM lParam, bool bSend)
{
    f.nMsg = nMsg;
    // Each process numbers its registered messages itself, so the name travels too and Handle
    // turns it into the receiver's own number.
    if (nMsg >= WM_REGISTERED_FIRST && nMsg <= WM_REGISTERED_LAST)
        f.sMsgName = GetRegisteredMessageName(nMsg).str();
    if (nMsg == WM_COPYDATA)
    {
        // The block exists only during the send; a posted WM_COPYDATA has nothing to carry.
        const auto* pCds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (!bSend || !pCds)
            return false;
        f.bCopyData = true;
        f.dwData = pCds->dwData;
        // A null pointer or a zero length travels as no data and arrives as a null lpData.
        if (pCds->lpData && pCds->cbData)
        {
            const auto* p = static_cast<const std::uint8_t*>(pCds->lpData);
            f.Data.assign(p, p + pCds->cbData);
        }
        f.lParam = 0;
    }
    else
        f.lParam = lParam;

    f.eWParam = ECrossProcessParam::Value;
    f.wParam = wParam;
    // A null wParam, or a handle that is neither a proxy of this connection nor a local window,
    // travels as its plain value.
    if (CrossProcessIsWindowParam(nMsg) && wParam)
    {
        HWND h = reinterpret_cast<HWND>(wParam);
        const bool bLocal = IsWindow(h) && !IsProxyWindow(h);
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_proxyIds.find(h);
        // A proxy goes back under the peer's own id, so the peer gets its real window and not a
        // proxy of a proxy.
        if (it != m_proxyIds.end())
        {
            f.eWParam = ECrossProcessParam::ReceiverWindow;
            f.wParam = it->second;
        }
        else if (bLocal)
        {
            // The peer may address this window from now on.
            m_offered[WindowId(h)] = h;
            f.eWParam = ECrossProcessParam::SenderWindow;
            f.wParam = WindowId(h);
        }
    }
    return true;
}

LRESULT TCrossProcessConnection::SendTo(std::uint32_t nRemoteId, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (!m_bAlive.load())
        return 0;
    TCrossProcessFrame f;
    f.eType = ECrossProcessFrame::Send;
    f.nTarget = nRemoteId;
    if (!FillMessage(f, nMsg, wParam, lParam, true))
        return 0;
    // Shared by this call and m_pending: Handle or Fail fills it in on another thread, and this
    // thread reads the result.
    auto pPending = std::make_shared<TPending>();
    {
        // Entered before the frame is written, because the reply may reach the reader before Write
        // returns. It also closes the gap to Fail: either Fail finds this entry and completes it,
        // or Write sees the dead connection and returns false.
        std::lock_guard<std::mutex> lock(m_mutex);
        f.nCallId = m_nNextCall++;
        m_pending[f.nCallId] = pPending;
    }
    const std::uint32_t nCallId = f.nCallId;
    if (Write(f))
    {
        // Wait for the reply; meanwhile serve what other threads send to this one (a window procedure
        // of this thread may be the one the peer's answer needs).
        for (;;)
        {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                // Fail sets bDone as well, so a lost connection ends this wait with 0.
                if (m_cond.wait_for(lock, std::chrono::milliseconds(1), [&] { return pPending->bDone; }))
                    break;
            }
            MSG msg;
            PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.erase(nCallId);
    return pPending->nResult;
}

bool TCrossProcessConnection::PostTo(std::uint32_t nRemoteId, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (!m_bAlive.load())
        return false;
    TCrossProcessFrame f;
    f.eType = ECrossProcessFrame::Post;
    f.nTarget = nRemoteId;
    if (!FillMessage(f, nMsg, wParam, lParam, false))
        return false;
    // True means only that the frame was written. If the peer does not know the target window it
    // drops the post, and no answer comes back.
    return Write(f);
}

// ---------------------------------------------------------------------------------------------------
// Reading

void TCrossProcessConnection::ReaderLoop(const std::atomic<bool>& bZerstoert)
{
    std::vector<std::uint8_t> Buffer;
    for (;;)
    {
        std::uint8_t head[4];
        const std::size_t nHead = ReadAll(m_fd, head, 4);
        if (nHead < 4)
        {
            // An end between two frames (0 bytes read) is an ordinary close; 1 to 3 bytes mean the
            // stream broke inside the length.
            Fail(nHead == 0 ? "the peer closed the connection"
                            : "truncated frame: the peer went away inside a frame's length");
            return;
        }
        // The length is sent low byte first: 2C 01 00 00 gives 44 + 256 = 300. The top byte is
        // cast before the shift so that it cannot run into the sign bit of an int.
        const std::uint32_t n = head[0] | (head[1] << 8) | (head[2] << 16) | (static_cast<std::uint32_t>(head[3]) << 24);
        // Checked before the buffer grows, so a nonsensical length does not lead to a huge
        // allocation.
        if (n == 0 || n > CROSS_PROCESS_MAX_FRAME)
        {
            // The stream cannot be followed any further.
            Fail("frame length " + std::to_string(n) + " out of range");
            return;
        }
        Buffer.resize(n);
        const std::size_t nGot = ReadAll(m_fd, Buffer.data(), n);
        if (nGot < n)
        {
            Fail("truncated frame: " + std::to_string(nGot) + " of " + std::to_string(n)
                 + " bytes, then the peer went away");
            return;
        }
        TCrossProcessFrame frame;
        try
        {
            frame = DecodeCrossProcessFrame(Buffer.data(), n);
        }
        catch (const ECrossProcess& e)
        {
            // The frame was read to its end, so the stream is still in step and the loop can go on
            // with the next one.
            SetError(AnsiToUtf8(e.Message));
            // A send that cannot be read is answered, so that its sender does not wait for ever.
            if (Buffer[0] == static_cast<std::uint8_t>(ECrossProcessFrame::Send) && n >= 5)
            {
                TCrossProcessFrame reply;
                reply.eType = ECrossProcessFrame::Reply;
                // The call id follows the type byte, in bytes 1 to 4 with the low byte first; the
                // test for n >= 5 ensures that they exist.
                reply.nCallId = Buffer[1] | (Buffer[2] << 8) | (Buffer[3] << 16) | (static_cast<std::uint32_t>(Buffer[4]) << 24);
                reply.nStatus = 1;
                Write(reply);
            }
            continue;
        }
        Handle(std::move(frame));
        // Handle may have dropped the last reference and destroyed this object. No member may be
        // touched before this test, which reads only the flag held by the thread.
        if (bZerstoert.load())
            return;
    }
}

HWND TCrossProcessConnection::LocalWindow(std::uint32_t nId) const
{
    HWND h = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only ids of windows named to the peer are found, in the hello or later as a wParam. An
        // entry outlives its window, which is why IsWindow is asked below.
        auto it = m_offered.find(nId);
        if (it != m_offered.end())
            h = it->second;
    }
    return h && IsWindow(h) ? h : nullptr;
}

HWND TCrossProcessConnection::ProxyFor(std::uint32_t nRemoteId, const std::string& sName)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_proxies.find(nRemoteId);
        if (it != m_proxies.end())
        {
            // A proxy first made without a name, for a window seen as a wParam, can be given one
            // for RemoteWindow here; no second window is created.
            if (!sName.empty())
                m_remoteNames[sName] = it->second;
            return it->second;
        }
    }
    // Created without holding m_mutex. The calls come from the reader thread through Handle, so
    // two of them do not race to make a proxy for the same id.
    HWND h = CreateProxyWindow(std::make_shared<TCrossProcessProxy>(weak_from_this(), nRemoteId), sName.c_str());
    std::lock_guard<std::mutex> lock(m_mutex);
    m_proxies[nRemoteId] = h;
    m_proxyIds[h] = nRemoteId;
    if (!sName.empty())
        m_remoteNames[sName] = h;
    return h;
}

bool TCrossProcessConnection::TranslateWParam(const TCrossProcessFrame& f, WPARAM& wParam)
{
    // The kinds are named from the sender's side: a SenderWindow is the peer's and becomes a proxy
    // here, a ReceiverWindow is one of this process's own and becomes its real handle. False means
    // that the window cannot be resolved and the message must not be delivered.
    switch (f.eWParam)
    {
    case ECrossProcessParam::Value:
        wParam = static_cast<WPARAM>(f.wParam);
        return true;
    case ECrossProcessParam::SenderWindow:
        if (f.wParam > 0xFFFFFFFFu)
            return false;
        wParam = reinterpret_cast<WPARAM>(ProxyFor(static_cast<std::uint32_t>(f.wParam), std::string()));
        return true;
    case ECrossProcessParam::ReceiverWindow:
    {
        HWND h = f.wParam <= 0xFFFFFFFFu ? LocalWindow(static_cast<std::uint32_t>(f.wParam)) : nullptr;
        wParam = reinterpret_cast<WPARAM>(h);
        return h != nullptr;
    }
    }
    return false;
}

// Runs on the reader thread, so nothing here may wait for a window procedure: while it waited, no
// reply could be read.
void TCrossProcessConnection::Handle(TCrossProcessFrame frame)
{
    switch (frame.eType)
    {
    case ECrossProcessFrame::Hello:
        for (const TCrossProcessWindowInfo& win : frame.Windows)
            ProxyFor(win.nId, win.sName);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Set after all proxies exist, so RemoteWindow finds every named window as soon as
            // WaitForHello returns.
            m_bHello = true;
        }
        m_cond.notify_all();
        return;
    case ECrossProcessFrame::Reply:
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_pending.find(frame.nCallId);
            if (it == m_pending.end())
            {
                // A stray reply is only noted; the connection goes on.
                m_sError = "reply to unknown call " + std::to_string(frame.nCallId);
                return;
            }
            it->second->bDone = true;
            // A non-zero status means that the peer could not deliver the send; the caller sees 0,
            // the same as for a lost connection. The entry itself is removed by SendTo.
            it->second->nResult = frame.nStatus == 0 ? static_cast<LRESULT>(frame.nResult) : 0;
        }
        m_cond.notify_all();
        return;
    }
    case ECrossProcessFrame::Post:
    case ECrossProcessFrame::Send:
        break;
    }

    const bool bSend = frame.eType == ECrossProcessFrame::Send;
    HWND hTarget = LocalWindow(frame.nTarget);
    UINT nMsg = frame.nMsg;
    if (!frame.sMsgName.empty())
        nMsg = RegisterWindowMessage(frame.sMsgName.c_str());
    WPARAM wParam = 0;
    std::string sError;
    if (!hTarget)
        sError = "message " + std::to_string(frame.nMsg) + " to window " + std::to_string(frame.nTarget)
                 + ", which is not offered to the peer";
    else if (!TranslateWParam(frame, wParam))
        sError = "message " + std::to_string(frame.nMsg) + " names window " + std::to_string(frame.wParam)
                 + ", which is not offered to the peer";
    else if (!bSend && frame.bCopyData)
        sError = "posted WM_COPYDATA";
    if (!sError.empty())
    {
        SetError(sError);
        // A refused send is still answered, otherwise its sender would wait until the connection
        // ends. A refused post is dropped.
        if (bSend)
        {
            TCrossProcessFrame reply;
            reply.eType = ECrossProcessFrame::Reply;
            reply.nCallId = frame.nCallId;
            reply.nStatus = 1;
            Write(reply);
        }
        return;
    }
    if (!bSend)
    {
        PostMessage(hTarget, nMsg, wParam, static_cast<LPARAM>(frame.lParam));
        return;
    }

    StartDispatcher(hTarget, nMsg, wParam, std::move(frame));
}

void TCrossProcessConnection::StartDispatcher(HWND hTarget, UINT nMsg, WPARAM wParam, TCrossProcessFrame frame)
{
    // A send is queued for the target's owner thread without waiting, so that the reader goes on
    // reading (the answer of a call the owner thread makes meanwhile comes through here); the owner
    // thread writes the REPLY right after the procedure, with no thread between. The completion holds
    // the connection until its REPLY is written: the window's answer must reach the peer even when
    // the connection's last user lets go meanwhile.
    struct TLaufend
    {
        // Frame and cds live together on the heap because lParam points to cds and cds.lpData into
        // the frame's Data. Both must stay in place until the window procedure has returned.
        TCrossProcessFrame frame;
        COPYDATASTRUCT cds{};
    };
    // Copied now, because the frame is moved away below while the refusal still needs the id.
    const std::uint32_t nCallId = frame.nCallId;
    // Empty while the connection is being destroyed (the reader may still be inside a frame).
    std::shared_ptr<TCrossProcessConnection> pSelf = weak_from_this().lock();
    bool bStarted = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The test and the count share one lock with Close's setting of m_bClosing: either Close
        // sees this send and waits for it, or the send sees the closing and is refused.
        if (pSelf && !m_bClosing)
        {
            ++m_nDispatching;
            bStarted = true;
        }
        else
            m_sError = "send of call " + std::to_string(nCallId) + " while the connection closes";
    }
    if (bStarted)
    {
        auto pLaufend = std::make_shared<TLaufend>();
        pLaufend->frame = std::move(frame);
        LPARAM lParam = static_cast<LPARAM>(pLaufend->frame.lParam);
        if (pLaufend->frame.bCopyData)
        {
            TCrossProcessFrame& f = pLaufend->frame;
            pLaufend->cds.dwData = static_cast<ULONG_PTR>(f.dwData);
            pLaufend->cds.cbData = static_cast<DWORD>(f.Data.size());
            pLaufend->cds.lpData = f.Data.empty() ? nullptr : f.Data.data();
            nMsg = WM_COPYDATA;
            lParam = reinterpret_cast<LPARAM>(&pLaufend->cds);
        }
        // Holds the connection and the message data until the answer is out. DispatcherEnded comes
        // after Write, so Close, which waits for the count, cannot cut off the reply.
        const auto Antworten = [pSelf, pLaufend](LRESULT nResult) {
            TCrossProcessFrame reply;
            reply.eType = ECrossProcessFrame::Reply;
            reply.nCallId = pLaufend->frame.nCallId;
            reply.nResult = nResult;
            pSelf->Write(reply);
            pSelf->DispatcherEnded();
        };
        if (SendMessageAsync(hTarget, nMsg, wParam, lParam, Antworten))
            return;
        // The target's thread has ended: the send is answered as it would have been, with 0.
        Antworten(0);
        return;
    }
    m_cond.notify_all();
    TCrossProcessFrame reply;
    reply.eType = ECrossProcessFrame::Reply;
    reply.nCallId = nCallId;
    // Status 1 lets the peer's waiting SendTo end with 0.
    reply.nStatus = 1;
    Write(reply);
}

void TCrossProcessConnection::DispatcherEnded()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Undoes the count of StartDispatcher, exactly once for each send started there, even if
        // writing its reply failed.
        --m_nDispatching;
    }
    m_cond.notify_all();
}

// ---------------------------------------------------------------------------------------------------

std::shared_ptr<TCrossProcessConnection> CrossProcessConnectFromEnvironment(const char* sEnvVar)
{
    // Held through the whole connect, including the wait for the hello, so threads that call at
    // the same time get one connection instead of opening several.
    static std::mutex s_mutex;
    // Weak, so the callers own the connection: when the last of them lets go it ends, and the next
    // call connects anew.
    static std::weak_ptr<TCrossProcessConnection> s_pConnection;
    std::lock_guard<std::mutex> lock(s_mutex);
    // While a connection lives it is returned without looking at sEnvVar.
    if (auto p = s_pConnection.lock(); p && p->IsConnected())
        return p;
    const char* sPath = sEnvVar ? std::getenv(sEnvVar) : nullptr;
    // An unset or empty variable gives null, whereas a path that cannot be connected to makes
    // Connect throw ECrossProcess.
    if (!sPath || !*sPath)
        return nullptr;
    std::shared_ptr<TCrossProcessConnection> p = TCrossProcessConnection::Connect(TNativePath(sPath));
    s_pConnection = p;
    return p;
}
