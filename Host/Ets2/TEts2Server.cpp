/*
 * Serves one connected program through a window: its calls come in as messages, are run by the
 * dispatcher, and are acknowledged and answered later from a queue. Requests go the opposite way,
 * and the wait for their answer pumps the same messages, so WindowProc runs inside SendRequest and
 * WaitForClient and hands results back through members such as m_bAnswered and m_nAnswer. The
 * client handle, the queue and the answer fields carry no lock and rely on running on the window's
 * thread; only logging is locked, and an abort from another thread is posted to the window. Stale
 * socket files are cleaned up by static functions that need no server.
 */
#include "TEts2Server.h"

#include "CrossProcessListener.h"
#include "EEts2Fehler.h"
#include "Ets2Protocol.h"
#include "Messages.h"
#include "TClock.h"
#include "TEts2Fortschritt.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace Ets2
{

namespace P = EtsBridge;

namespace
{

// Posted by the server window to itself: acknowledge and answer the calls taken meanwhile.
constexpr UINT WM_ETS2_SEND_PENDING = WM_APP + 0x2E2;
// The abort of a meter (lParam), to be told to the client from the server's thread.
constexpr UINT WM_ETS2_METER_ABORT = WM_APP + 0x2E3;
// Upper bound of one wait in the pumping loops, so that a vanished client or a passed timeout is
// noticed even when no message arrives.
constexpr DWORD POLL_MS = 10;

// Shared by every server of the process and held while the sink runs: a sink that logs through a
// server again would deadlock, as the mutex is not recursive.
std::mutex g_logMutex;

// Whether a listener takes a connection on the socket file.
bool Antwortet(const std::string& sPath)
{
    sockaddr_un adr{};
    // The path needs room for its terminating zero, which the copy below includes, so a path
    // exactly as long as sun_path is turned down too.
    if (sPath.size() >= sizeof adr.sun_path)
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    adr.sun_family = AF_UNIX;
    std::memcpy(adr.sun_path, sPath.c_str(), sPath.size() + 1);
    const bool bVerbunden = ::connect(fd, reinterpret_cast<const sockaddr*>(&adr), sizeof adr) == 0;
    ::close(fd);
    return bVerbunden;
}

} // namespace

TEts2Server::TEts2Server(TEts2Datenbank& db, const RecEts2Einstellungen& settings, TEts2Fortschritt& meter,
                         TEts2BusInterface& bus)
    : m_verteiler(db, settings, meter, bus), m_settings(settings), m_meter(meter)
{
    // The connect message gets its number at run time, which is why WindowProc compares it with an
    // if before the switch.
    m_nConnectMsg = P::DeclareEts2WindowMessages(settings.sModulName);
    m_hServer = CreateStandInWindow([this](HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
        return WindowProc(hWnd, nMsg, wParam, lParam);
    }, "Ets2Server");
    // The user's abort reaches the program at once (the meter may be set from any thread).
    const HWND hServer = m_hServer;
    // The sink captures the window handle by value and not this, so a call from another thread
    // touches no member of the server.
    m_nAbortSink = m_meter.AddAbortSink([hServer](std::uint32_t hMeter) {
        PostMessage(hServer, WM_ETS2_METER_ABORT, 0, static_cast<LPARAM>(hMeter));
    });
}

TEts2Server::~TEts2Server()
{
    // The sink goes first, so that no abort is posted to a window that is gone; the listener was
    // given the window's handle and therefore ends before the window does.
    m_meter.RemoveAbortSink(m_nAbortSink);
    m_pListener.reset();
    DestroyWindow(m_hServer);
}

std::string TEts2Server::DefaultSocketFolder()
{
    const char* pszDir = std::getenv("XDG_RUNTIME_DIR");
    // A variable that is set but empty counts as not set.
    return pszDir && *pszDir ? pszDir : "/tmp";
}

std::string TEts2Server::DefaultSocketPath()
{
    return DefaultSocketFolder() + "/kav-ets2-" + std::to_string(::getpid()) + ".sock";
}

int TEts2Server::RemoveStaleSockets(const TNativePath& sFolder)
{
    int nRemoved = 0;
    std::error_code ec;
    // A folder that cannot be opened gives an empty iteration through ec, so the answer is 0 and
    // not an exception.
    for (const auto& e : std::filesystem::directory_iterator(sFolder, ec))
    {
        const std::string sName = e.path().filename().string();
        const std::string sHead = "kav-ets2-", sTail = ".sock";
        if (!sName.starts_with(sHead) || !sName.ends_with(sTail) || sName.size() <= sHead.size() + sTail.size())
            continue;
        // For "kav-ets2-4711.sock" the name has 18 characters, the head 9 and the tail 5, which
        // leaves the 4 characters "4711".
        const std::string sPid = sName.substr(sHead.size(), sName.size() - sHead.size() - sTail.size());
        long long nPid = 0;
        const auto [p, errc] = std::from_chars(sPid.data(), sPid.data() + sPid.size(), nPid);
        // The whole middle part must be a number: "12x" stops the parse early and is skipped.
        // Values below 1 would address process groups in kill, and the upper bound keeps the cast
        // to pid_t from changing the number.
        if (errc != std::errc() || p != sPid.data() + sPid.size() || nPid <= 1 || nPid > 0x7FFFFFFF)
            continue;
        // Only our own sockets, and only those whose process is gone (a live one answers kill 0).
        struct stat st{};
        if (::lstat(e.path().c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        // Only ESRCH proves that the process is gone; EPERM means that it exists under another
        // user.
        if (::kill(static_cast<pid_t>(nPid), 0) == 0 || errno != ESRCH)
            continue;
        // A process of another pid namespace may share the folder: a socket that still takes a
        // connection is kept.
        if (Antwortet(e.path().string()))
            continue;
        if (::unlink(e.path().c_str()) == 0)
            ++nRemoved;
    }
    return nRemoved;
}

void TEts2Server::Listen(const TNativePath& sPath)
{
    m_pListener = std::make_unique<TCrossProcessListener>(sPath, std::vector<HWND>{m_hServer});
}

const std::string& TEts2Server::GetSocketPath() const
{
    static const std::string sNone;
    return m_pListener ? m_pListener->Path() : sNone;
}

bool TEts2Server::HasClient() const
{
    // The handle can outlive its window, so a lost connection shows here although m_hClient is
    // still set.
    return m_hClient && IsWindow(m_hClient);
}

void TEts2Server::SetClient(HWND hClient)
{
    // A client that announces itself again keeps its dispatcher state; after its stop message
    // m_hClient is null, so the same window then counts as new.
    if (hClient == m_hClient)
        return;
    m_hClient = hClient;
    m_verteiler.ResetClient();
    Log("client connected");
}

bool TEts2Server::WaitForClient(DWORD dwTimeoutMs)
{
    const std::uint64_t nStart = GetTickCount64();
    for (;;)
    {
        // Pumped before the clock is looked at, so even a timeout of 0 handles what is already
        // queued.
        ProcessMessages();
        if (HasClient())
            return true;
        if (GetTickCount64() - nStart >= dwTimeoutMs)
            return false;
        WaitMessageFor(POLL_MS);
    }
}

LRESULT TEts2Server::WindowProc(HWND, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == m_nConnectMsg)
    {
        const HWND hClient = reinterpret_cast<HWND>(wParam);
        if (!hClient || !IsWindow(hClient) || hClient == m_hServer)
            return 0;
        SetClient(hClient);
        PostMessage(hClient, P::WM_USER_SV_ALIVE, reinterpret_cast<WPARAM>(m_hServer), 0);
        return 1;
    }
    switch (nMsg)
    {
    case WM_COPYDATA:
    {
        // A malformed block or a failing call may throw; caught here, it becomes a refusal that
        // the sender gets as its result.
        try
        {
            return OnCopyData(reinterpret_cast<HWND>(wParam), reinterpret_cast<const COPYDATASTRUCT*>(lParam))
                       ? P::ETS2_REQUEST_ACCEPTED
                       : P::ETS2_REQUEST_REFUSED;
        }
        catch (const std::exception& e)
        {
            ++m_nRefused;
            Log(AnsiString("refused: ") + Utf8ToAnsi(e.what()));
            return P::ETS2_REQUEST_REFUSED;
        }
    }
    case WM_ETS2_SEND_PENDING:
        SendPending();
        return 0;
    case WM_ETS2_METER_ABORT:
        // The notice waited in the queue: a meter closed meanwhile is not told.
        if (HasClient() && m_meter.IsOpen(static_cast<std::uint32_t>(lParam)))
            PostMessage(m_hClient, P::WM_USER_SV_METER_ABORT, reinterpret_cast<WPARAM>(m_hServer), lParam);
        return 0;
    case P::WM_USER_CL_RETURN:
        // One request waits at a time: its first answer counts, a further one (late, or a second
        // answer to the same request) must not overwrite it.
        if (m_bAwaiting && !m_bAnswered)
        {
            m_bAnswered = true;
            m_nAnswer = static_cast<int>(lParam);
        }
        else
            Log("answer " + AnsiString(static_cast<int>(lParam)) + " without request");
        return 1;
    case P::WM_USER_CL_STOP:
        // A stop from an earlier client must not disconnect the one that has taken its place.
        if (reinterpret_cast<HWND>(wParam) == m_hClient)
        {
            m_hClient = nullptr;
            Log("client stopped");
        }
        return 1;
    default:
        return 0;
    }
}

bool TEts2Server::OnCopyData(HWND hFrom, const COPYDATASTRUCT* pCds)
{
    if (!pCds)
    {
        ++m_nRefused;
        Fehlgeschlagen("WM_COPYDATA without data block");
        Log("refused: WM_COPYDATA without data block");
        return false;
    }
    const auto nFkt = static_cast<unsigned int>(pCds->dwData);
    const void* pData = pCds->lpData;
    // Without a data pointer the size is 0 whatever cbData says, so nothing is read through null.
    const std::size_t nSize = pData ? pCds->cbData : 0;

    if (nFkt == P::FKT_CdiExportDevice)
    {
        // The program's file list that answers our export request; nothing to acknowledge.
        const P::BLOCK_CDI_EXPORT_FILES files = P::BLOCK_CDI_EXPORT_FILES::Decode(P::TBlockReader(pData, nSize));
        m_sExportFiles = files.sFiles;
        return true;
    }
    // A program that calls without having sent the connect message becomes the client by its first
    // call.
    if (hFrom && IsWindow(hFrom) && hFrom != m_hClient && hFrom != m_hServer)
        SetClient(hFrom);

    RecEts2Antwort a = m_verteiler.Dispatch(nFkt, pData, nSize);
    if (!a.bAccepted)
    {
        ++m_nRefused;
        Fehlgeschlagen(a.sError);
        Log("refused " + P::FktName(nFkt) + ": " + a.sError);
        return false;
    }
    // Accepted but failed in the tool: counted and logged, yet still acknowledged and answered
    // like any other accepted call.
    if (!a.sError.IsEmpty())
    {
        Fehlgeschlagen(a.sError);
        Log(a.sError);
    }
    RecPending pending;
    pending.hClient = hFrom;
    pending.nFkt = nFkt;
    pending.bReply = a.bReply;
    pending.reply = std::move(a.reply);
    m_pending.push_back(std::move(pending));
    // One message is posted per call, but the first one handled empties the queue: after three
    // calls it sends all three, and the other two find nothing.
    PostMessage(m_hServer, WM_ETS2_SEND_PENDING, 0, 0);
    return true;
}

void TEts2Server::Fehlgeschlagen(const AnsiString& sWarum)
{
    ++m_nFailed;
    m_sLastFailure = sWarum;
}

void TEts2Server::SendPending()
{
    while (!m_pending.empty())
    {
        // Taken off the queue before anything is sent, so a nested run during SendMessage cannot
        // send the same entry twice.
        RecPending p = std::move(m_pending.front());
        m_pending.pop_front();
        // When the acknowledgement cannot be posted, the reply is dropped with it and the next
        // entry is tried.
        if (!PostMessage(p.hClient, P::WM_USER_SV_ACK, reinterpret_cast<WPARAM>(m_hServer), static_cast<LPARAM>(p.nFkt)))
        {
            Log("acknowledgement of " + P::FktName(p.nFkt) + " not delivered: the program went away");
            continue;
        }
        if (p.bReply)
        {
            COPYDATASTRUCT cds;
            cds.dwData = p.nFkt;
            cds.cbData = static_cast<DWORD>(p.reply.size());
            cds.lpData = p.reply.empty() ? nullptr : p.reply.data();
            if (SendMessage(p.hClient, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hServer), reinterpret_cast<LPARAM>(&cds)) == 0)
                Log("reply of " + P::FktName(p.nFkt) + " not taken");
        }
    }
}

bool TEts2Server::SendRequest(unsigned int nFkt, const std::vector<std::uint8_t>& block, DWORD dwTimeoutMs,
                              int& nResult, AnsiString& sError)
{
    if (!HasClient())
    {
        sError = "no program is connected";
        return false;
    }
    // Set before the request is sent: an answer that arrives while SendMessage is still running
    // would otherwise be logged as one without request.
    m_bAwaiting = true;
    m_bAnswered = false;
    // Emptied so that a list from an earlier export cannot pass for this one's.
    if (nFkt == P::FKT_CdiExportDevice)
        m_sExportFiles = AnsiString();
    COPYDATASTRUCT cds;
    cds.dwData = nFkt;
    cds.cbData = static_cast<DWORD>(block.size());
    cds.lpData = block.empty() ? nullptr : const_cast<std::uint8_t*>(block.data());
    Log("request " + P::FktName(nFkt));
    if (SendMessage(m_hClient, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hServer), reinterpret_cast<LPARAM>(&cds))
        != P::ETS2_REQUEST_ACCEPTED)
    {
        m_bAwaiting = false;
        sError = "the program refused " + P::FktName(nFkt);
        return false;
    }
    // The timeout runs from the acceptance of the request; the time spent in SendMessage is not
    // part of it.
    const std::uint64_t nStart = GetTickCount64();
    for (;;)
    {
        ProcessMessages();
        // Looked at before the client and the clock, so an answer still counts when the program
        // stops right after it or the time has just run out.
        if (m_bAnswered)
            break;
        if (!HasClient())
        {
            m_bAwaiting = false;
            sError = "the program went away before it answered " + P::FktName(nFkt);
            return false;
        }
        if (GetTickCount64() - nStart >= dwTimeoutMs)
        {
            m_bAwaiting = false;
            sError = "no answer to " + P::FktName(nFkt) + " within " + AnsiString(static_cast<unsigned long>(dwTimeoutMs))
                     + " ms";
            return false;
        }
        WaitMessageFor(POLL_MS);
    }
    m_bAwaiting = false;
    nResult = m_nAnswer;
    Log("answer " + AnsiString(nResult) + " to " + P::FktName(nFkt));
    return true;
}

bool TEts2Server::SendStop()
{
    if (!HasClient())
        return false;
    // True means that the message was posted, not that the program has ended.
    return PostMessage(m_hClient, P::WM_USER_SV_STOP, reinterpret_cast<WPARAM>(m_hServer), 0) != FALSE;
}

void TEts2Server::Log(const AnsiString& sLine)
{
    std::lock_guard lock(g_logMutex);
    if (m_fnLog)
        m_fnLog(sLine);
}

} // namespace Ets2
