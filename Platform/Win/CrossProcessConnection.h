// TCrossProcessConnection: one connection of the cross-process window-message transport over a local
// (unix-domain) stream socket - windows of the peer appear here as proxy windows.
//
// What travels (CrossProcessFrame.h): posted messages with their two integers, sent messages with
// their result, WM_COPYDATA with dwData and its bytes, registered messages by their name. A window
// handle in wParam is turned into a handle of the receiving side for WM_COPYDATA and for the messages
// declared with CrossProcessDeclareWindowParam (the receiver gets a proxy window for a window of the
// sender); every other wParam and every lParam travels as a number.
//
// Life:
//   Connect(path) / Adopt(fd)   both sides send HELLO with the windows they offer; Connect waits for
//                               the peer's HELLO so that its windows exist as proxies on return
//   running                     a reader thread takes the frames: a post is queued for the target
//                               window, a send is queued for the target's owner thread without
//                               waiting, and that thread writes the REPLY right after the window
//                               procedure (no thread between). A send being run holds the connection
//                               until its REPLY is written, so letting go of the last reference
//                               meanwhile does not lose the answer.
//   SendMessage to a proxy      writes SEND and waits for the REPLY; while waiting the sending thread
//                               serves the messages other threads send to it, so calls that cross
//                               back and forth do not deadlock
//   closing (Close())           the peer's sends that are being run are answered first - Close()
//                               waits for them, serving the messages sent to the closing thread
//                               meanwhile; sends that arrive now are answered "not delivered"
//   closed                      the peer went away, a frame's length is out of range, or Close():
//                               pending sends answer 0, the proxies are destroyed (SendMessage 0,
//                               PostMessage FALSE), OnClosed is called once
// A frame that cannot be decoded (truncated fields, unknown type) is dropped with LastError() set and
// the connection keeps serving; a dropped SEND is answered "not delivered" (result 0). Only windows
// that this side offered (HELLO or a wParam it sent) can be addressed by the peer.
// Unix sockets from another user are refused (the peer's credentials are checked).
#pragma once

#include "CrossProcessFrame.h"
#include "TWindowManager.h"
#include "TNativePath.h"
#include "WinTypes.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The environment variable in which the engineering-tool stand-in tells the program it starts where
// its socket is.
inline constexpr const char* KAV_ETS2_SOCKET_ENV = "KAV_ETS2_SOCKET";

// Declares, process-wide, that wParam of message nMsg is the sender's window handle (WM_COPYDATA
// always is). Thread-safe; declaring twice is harmless.
void CrossProcessDeclareWindowParam(UINT nMsg);
bool CrossProcessIsWindowParam(UINT nMsg);

class TCrossProcessConnection : public std::enable_shared_from_this<TCrossProcessConnection>
{
public:
    // Connects to the socket at sPath, offers the windows, waits up to dwHelloTimeoutMs (real time)
    // for the peer's HELLO. Throws ECrossProcess naming the path and the reason.
    static std::shared_ptr<TCrossProcessConnection> Connect(const TNativePath& sPath,
                                                            const std::vector<HWND>& Offered = {},
                                                            DWORD dwHelloTimeoutMs = 5000);
    // Takes a connected stream socket (an accepted one, one end of a socketpair) and owns it.
    static std::shared_ptr<TCrossProcessConnection> Adopt(int fd, const std::vector<HWND>& Offered = {});
    ~TCrossProcessConnection();
    TCrossProcessConnection(const TCrossProcessConnection&) = delete;
    TCrossProcessConnection& operator=(const TCrossProcessConnection&) = delete;

    // Waits (real time) until the peer's HELLO arrived; false on time-out or when closed.
    bool WaitForHello(DWORD dwTimeoutMs);
    // The proxy of a window the peer offered under that name, nullptr when none.
    HWND RemoteWindow(const std::string& sName) const;
    bool IsConnected() const { return m_bAlive.load(); }
    // Ends the connection once the peer's running sends are answered (any thread but a window
    // procedure that runs a send of the peer, which would wait for itself).
    void Close();
    // The last error (a dropped frame, the reason the connection ended), "" when none.
    std::string LastError() const;
    // Called once when the connection ends, on the thread that noticed it.
    void SetOnClosed(std::function<void()> fnClosed);

    // Writes raw bytes to the peer (tests of malformed frames).
    bool SendRaw(const std::vector<std::uint8_t>& Bytes);

    // Used by the proxy windows.
    LRESULT SendTo(std::uint32_t nRemoteId, UINT nMsg, WPARAM wParam, LPARAM lParam);
    bool PostTo(std::uint32_t nRemoteId, UINT nMsg, WPARAM wParam, LPARAM lParam);

private:
    explicit TCrossProcessConnection(int fd);
    void Start(const std::vector<HWND>& Offered);
    // bZerstoert is set when the connection was destroyed on the reader thread itself (its last
    // holder let go inside a frame's handling): the loop then touches nothing of it any more.
    void ReaderLoop(const std::atomic<bool>& bZerstoert);
    void Handle(TCrossProcessFrame frame);
    void Dispatch(TCrossProcessFrame frame);
    bool Write(const TCrossProcessFrame& frame);
    bool WriteBytes(const std::vector<std::uint8_t>& Bytes);
    void Fail(const std::string& sError);
    void SetError(const std::string& sError);
    // Fills the message fields of a frame; false when the message cannot travel (posted WM_COPYDATA).
    bool FillMessage(TCrossProcessFrame& frame, UINT nMsg, WPARAM wParam, LPARAM lParam, bool bSend);
    // The local window a frame addresses, nullptr when it was not offered.
    HWND LocalWindow(std::uint32_t nId) const;
    HWND ProxyFor(std::uint32_t nRemoteId, const std::string& sName);
    bool TranslateWParam(const TCrossProcessFrame& frame, WPARAM& wParam);
    // Queues a SEND of the peer for the target's owner thread, or answers it "not delivered" when
    // closing.
    void StartDispatcher(HWND hTarget, UINT nMsg, WPARAM wParam, TCrossProcessFrame frame);
    void DispatcherEnded();
    // Waits until no send of the peer is being run any more (or the connection ended), serving the messages sent
    // to the calling thread meanwhile.
    void WaitForDispatchers();

    struct TPending
    {
        bool bDone = false;
        LRESULT nResult = 0;
    };
    int m_fd;
    std::atomic<bool> m_bAlive{true};
    std::thread m_reader;
    // Shared with the reader thread, so that it outlives a destruction on that thread.
    std::shared_ptr<std::atomic<bool>> m_pZerstoert = std::make_shared<std::atomic<bool>>(false);
    std::mutex m_writeMutex;
    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_bHello = false;
    std::map<std::uint32_t, HWND> m_offered;          // local windows the peer may address
    std::map<std::uint32_t, HWND> m_proxies;          // remote id -> proxy window
    std::map<HWND, std::uint32_t> m_proxyIds;         // proxy window -> remote id
    std::map<std::string, HWND> m_remoteNames;        // offered remote windows by name
    std::map<std::uint32_t, std::shared_ptr<TPending>> m_pending;
    std::uint32_t m_nNextCall = 1;
    bool m_bClosing = false;                          // Close() waits for the peer's sends being run
    std::size_t m_nDispatching = 0;                   // sends of the peer without their REPLY yet
    std::string m_sError;
    std::function<void()> m_fnClosed;
};

// The process's connection to the socket named by the environment variable: made on the first call
// (nullptr when the variable is not set), then shared while somebody holds it. Throws ECrossProcess
// when the variable names a socket that cannot be reached.
std::shared_ptr<TCrossProcessConnection> CrossProcessConnectFromEnvironment(const char* sEnvVar = KAV_ETS2_SOCKET_ENV);
