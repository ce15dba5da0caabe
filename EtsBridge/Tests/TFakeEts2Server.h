// TFakeEts2Server: a scripted ETS2 server window for the link's tests, on the thread that creates it.
//
// It answers the connect message with WM_USER_SV_ALIVE, records every call of the link (function
// code, block, sender) and answers it as scripted: acknowledge (or not) and, a message later, the
// reply block (or none). The reply is sent from the server's own queue, as ETS2 does, so it arrives
// while the link's wait pumps the messages. It also sends ETS2's requests to the link and records
// the link's answers (WM_USER_CL_RETURN, the export file list, WM_USER_CL_STOP).
#pragma once

#include "Ets2Protocol.h"

#include "WinTypes.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace EtsBridgeTest
{

using TBytes = std::vector<std::uint8_t>;

struct TRecordedCall
{
    unsigned int nFkt = 0;
    TBytes Block;
    HWND hSender = nullptr;
};

class TFakeEts2Server
{
public:
    explicit TFakeEts2Server(const AnsiString& sModulName);
    ~TFakeEts2Server();

    HWND Wnd() const { return m_hWnd; }

    // Script of one function: acknowledge it, and reply with fnReply(request) when that gives bytes.
    struct TScript
    {
        bool bAck = true;
        std::function<std::optional<TBytes>(const TBytes&)> fnReply;
    };
    void Script(unsigned int nFkt, TScript script);
    void Reply(unsigned int nFkt, TBytes reply) { Script(nFkt, {true, [reply](const TBytes&) { return reply; }}); }
    void AckOnly(unsigned int nFkt) { Script(nFkt, {true, nullptr}); }
    void Silent(unsigned int nFkt) { Script(nFkt, {false, nullptr}); }

    // ETS2's request to the client window; answers what the client's window answered.
    LRESULT SendRequest(HWND hClient, unsigned int nFkt, const TBytes& block);
    void SendStop(HWND hClient);

    std::vector<TRecordedCall> Calls() const;
    std::vector<std::pair<HWND, int>> Returns() const;       // (client, result) of WM_USER_CL_RETURN
    std::vector<TRecordedCall> CopyDataFromClient(unsigned int nFkt) const;
    int ConnectsSeen() const;
    int StopsSeen() const;
    HWND LastClient() const;

private:
    LRESULT Proc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    UINT m_nConnectMsg = 0;
    mutable std::mutex m_mutex;
    std::map<unsigned int, TScript> m_scripts;
    std::vector<TRecordedCall> m_calls;
    std::vector<std::pair<HWND, int>> m_returns;
    std::vector<std::pair<HWND, TBytes>> m_pendingReplies;   // (client, reply with fkt in front)
    std::vector<unsigned int> m_pendingFkts;
    int m_nConnects = 0;
    int m_nStops = 0;
    HWND m_hLastClient = nullptr;
};

// Pumps the calling thread's messages until fnDone or nMaxMs of real time.
bool PumpUntil(const std::function<bool()>& fnDone, int nMaxMs = 5000);

} // namespace EtsBridgeTest
