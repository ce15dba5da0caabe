// TFakeEts2Server: scripted ETS2 server window for the link's tests.
#include "TFakeEts2Server.h"

#include "Messages.h"
#include "TWindowManager.h"

#include <chrono>
#include <thread>

namespace EtsBridgeTest
{

using namespace EtsBridge;

namespace
{
// The server's own message that sends the queued replies.
constexpr UINT WM_FAKE_SEND_REPLY = WM_USER + 77;
} // namespace

// The connect message number is looked up before the window is created, so Proc can already
// compare against it on the first message it gets. The window's handler holds this object's
// address, so the object must outlive the window.
TFakeEts2Server::TFakeEts2Server(const AnsiString& sModulName)
{
    m_nConnectMsg = DeclareEts2WindowMessages(sModulName);
    m_hWnd = CreateStandInWindow([this](HWND h, UINT m, WPARAM w, LPARAM l) { return Proc(h, m, w, l); },
                                 "FakeEts2Server");
}

TFakeEts2Server::~TFakeEts2Server()
{
    // Runs before the members are destroyed, so a message handled during DestroyWindow still finds
    // them alive.
    DestroyWindow(m_hWnd);
}

// A second script for the same function code replaces the first; replies already queued are still
// sent.
void TFakeEts2Server::Script(unsigned int nFkt, TScript script)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scripts[nFkt] = std::move(script);
}

LRESULT TFakeEts2Server::Proc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == m_nConnectMsg)
    {
        {
            // The lock ends with this block, before anything is posted.
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_nConnects;
            m_hLastClient = reinterpret_cast<HWND>(wParam);
        }
        PostMessage(reinterpret_cast<HWND>(wParam), WM_USER_SV_ALIVE, reinterpret_cast<WPARAM>(hWnd), 0);
        return 1;
    }
    switch (nMsg)
    {
    case WM_COPYDATA:
    {
        const auto* pCds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // The block is copied because the sender's memory is only valid while WM_COPYDATA is
        // handled. A null pointer gives an empty block, whatever cbData says.
        const auto* p = static_cast<const std::uint8_t*>(pCds->lpData);
        TRecordedCall call{static_cast<unsigned int>(pCds->dwData), TBytes(p, p + (p ? pCds->cbData : 0)),
                           reinterpret_cast<HWND>(wParam)};
        // The script is copied under the lock and run without it: the mutex is not recursive, so
        // an fnReply that calls Calls() or Script() would otherwise deadlock.
        TScript script;
        bool bScripted = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_calls.push_back(call);
            auto it = m_scripts.find(call.nFkt);
            if (it != m_scripts.end())
            {
                script = it->second;
                bScripted = true;
            }
        }
        // An unscripted call is recorded but gets neither acknowledgement nor reply, so the client
        // sees the same as after Silent().
        if (!bScripted)
            return 1;
        if (script.bAck)
            PostMessage(call.hSender, WM_USER_SV_ACK, reinterpret_cast<WPARAM>(hWnd), call.nFkt);
        if (script.fnReply)
        {
            // nullopt means no reply, while an empty vector is still sent, as a message without
            // data.
            if (std::optional<TBytes> reply = script.fnReply(call.Block))
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // Both lists grow under one lock, so the same index belongs to the same call.
                m_pendingReplies.emplace_back(call.hSender, *reply);
                m_pendingFkts.push_back(call.nFkt);
                PostMessage(hWnd, WM_FAKE_SEND_REPLY, 0, 0);
            }
        }
        return 1;
    }
    case WM_FAKE_SEND_REPLY:
    {
        std::vector<std::pair<HWND, TBytes>> replies;
        std::vector<unsigned int> fkts;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Takes everything queued so far. If two calls came in before this message, it sends
            // both replies and the second message finds nothing. The lock is released before
            // SendMessage, since the client may call back into Proc, which locks again.
            replies.swap(m_pendingReplies);
            fkts.swap(m_pendingFkts);
        }
        for (std::size_t i = 0; i < replies.size(); ++i)
        {
            COPYDATASTRUCT cds;
            cds.dwData = fkts[i];
            cds.cbData = static_cast<DWORD>(replies[i].second.size());
            // Points into the local list, which lives until the synchronous SendMessage returns.
            cds.lpData = replies[i].second.empty() ? nullptr : replies[i].second.data();
            SendMessage(replies[i].first, WM_COPYDATA, reinterpret_cast<WPARAM>(hWnd), reinterpret_cast<LPARAM>(&cds));
        }
        return 0;
    }
    case WM_USER_CL_RETURN:
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_returns.emplace_back(reinterpret_cast<HWND>(wParam), static_cast<int>(lParam));
        return 0;
    }
    case WM_USER_CL_STOP:
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_nStops;
        return 0;
    }
    default:
        return 0;
    }
}

LRESULT TFakeEts2Server::SendRequest(HWND hClient, unsigned int nFkt, const TBytes& block)
{
    COPYDATASTRUCT cds;
    cds.dwData = nFkt;
    cds.cbData = static_cast<DWORD>(block.size());
    // COPYDATASTRUCT takes a non-const pointer, hence the cast.
    cds.lpData = block.empty() ? nullptr : const_cast<std::uint8_t*>(block.data());
    return SendMessage(hClient, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&cds));
}

void TFakeEts2Server::SendStop(HWND hClient)
{
    // Posted, so this returns before the client has handled the stop.
    PostMessage(hClient, WM_USER_SV_STOP, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

std::vector<TRecordedCall> TFakeEts2Server::Calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

std::vector<std::pair<HWND, int>> TFakeEts2Server::Returns() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_returns;
}

std::vector<TRecordedCall> TFakeEts2Server::CopyDataFromClient(unsigned int nFkt) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<TRecordedCall> result;
    for (const auto& c : m_calls)
        if (c.nFkt == nFkt)
            result.push_back(c);
    return result;
}

int TFakeEts2Server::ConnectsSeen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nConnects;
}

int TFakeEts2Server::StopsSeen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nStops;
}

HWND TFakeEts2Server::LastClient() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hLastClient;
}

// fnDone is tested after each pump and before the deadline, so it runs at least once even with
// nMaxMs 0.
bool PumpUntil(const std::function<bool()>& fnDone, int nMaxMs)
{
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMaxMs);
    for (;;)
    {
        ProcessMessages();
        if (fnDone())
            return true;
        if (std::chrono::steady_clock::now() > tEnd)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace EtsBridgeTest
