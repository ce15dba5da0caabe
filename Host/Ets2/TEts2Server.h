// TEts2Server: the stand-in's server window and socket: serves the program's calls, sends requests.
//
// Calling order
//   construct (thread T)       creates the server window on T; T must pump its messages
//                              (ProcessMessages / RunMessageLoop, or WaitForClient / SendRequest,
//                              which pump while they wait). Everything below runs on T.
//   Listen(path)               opens the local socket (TCrossProcessListener); every connection
//                              is offered the server window. The program finds the socket through
//                              KAV_ETS2_SOCKET. A stale socket file is replaced; one on which
//                              another server still answers is refused.
//   the program connects       its connect message (registered "sWmEts2CdiConnect" + module name)
//                              makes it the client; the server posts WM_USER_SV_ALIVE back
//   calls of the program       WM_COPYDATA: TEts2Verteiler answers; an accepted call is
//                              acknowledged (WM_USER_SV_ACK) and, when it has one, its reply sent,
//                              after the program's SendMessage returned (never inside it)
//   SendRequest(fkt, block)    sends one request of ETS2 and waits for WM_USER_CL_RETURN while the
//                              program's calls go on being served
//   SendStop()                 posts WM_USER_SV_STOP
//   the meter's abort          posts WM_USER_SV_METER_ABORT with each meter the abort reaches
//   destroy                    stops accepting, closes the connections, removes the socket file
//
// Client states: none --connect message / first call--> connected --WM_USER_CL_STOP, connection
// lost--> none. A refused call (TEts2Verteiler) gets no acknowledgement; the server goes on.
// Events (calls refused, requests, answers, clients) go to the log sink, one line each.
#pragma once

#include "AnsiString.h"
#include "TNativePath.h"
#include "TEts2Verteiler.h"
#include "WinTypes.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TCrossProcessListener;

namespace Ets2
{

class TEts2Server
{
public:
    TEts2Server(TEts2Datenbank& db, const RecEts2Einstellungen& settings, TEts2Fortschritt& meter,
                TEts2BusInterface& bus);
    ~TEts2Server();
    TEts2Server(const TEts2Server&) = delete;
    TEts2Server& operator=(const TEts2Server&) = delete;

    // Opens the socket at sPath (a socket file left by an earlier run is replaced; any other file is
    // not) and starts accepting. Throws ECrossProcess naming the path and the reason.
    void Listen(const TNativePath& sPath);
    // "" before Listen.
    const std::string& GetSocketPath() const;
    // The default socket path: DefaultSocketFolder() / kav-ets2-<pid>.sock; the folder is
    // $XDG_RUNTIME_DIR, or /tmp without it.
    static std::string DefaultSocketPath();
    static std::string DefaultSocketFolder();
    // Removes the default-named sockets in sFolder that a stand-in killed before it could remove
    // them left behind: ours, named kav-ets2-<pid>.sock, of a process that no longer exists. Answers
    // how many it removed.
    static int RemoveStaleSockets(const TNativePath& sFolder);

    HWND GetServerWnd() const { return m_hServer; }
    HWND GetClientWnd() const { return m_hClient; }
    bool HasClient() const;
    // Pumps until a client is connected or dwTimeoutMs passed; true when one is.
    bool WaitForClient(DWORD dwTimeoutMs);

    // Sends a request of ETS2 to the client and waits for its answer (WM_USER_CL_RETURN), pumping.
    // True with nResult when it came; false with sError when the client refused the request, no
    // client is there, the client went away or dwTimeoutMs passed.
    bool SendRequest(unsigned int nFkt, const std::vector<std::uint8_t>& block, DWORD dwTimeoutMs, int& nResult,
                     AnsiString& sError);
    // The file list of the last export answer (BLOCK_CDI_EXPORT_FILES), "" before one came.
    AnsiString GetExportFiles() const { return m_sExportFiles; }
    // Posts ETS2's stop message to the client; false without client.
    bool SendStop();

    void SetLogSink(std::function<void(const AnsiString&)> fnLog) { m_fnLog = std::move(fnLog); }
    // Calls refused so far (malformed or unknown).
    int GetRefusedCount() const { return m_nRefused; }
    // Calls that failed in the tool so far: refused, or answered as failed (a full disk, an unknown
    // device), and the reason of the last one ("" before one). The program is told no reason.
    int GetFailedCount() const { return m_nFailed; }
    const AnsiString& GetLastFailure() const { return m_sLastFailure; }

private:
    struct RecPending
    {
        HWND hClient = nullptr;
        unsigned int nFkt = 0;
        bool bReply = false;
        std::vector<std::uint8_t> reply;
    };

    LRESULT WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    // true: accepted (and queued for acknowledgement), false: refused.
    bool OnCopyData(HWND hFrom, const COPYDATASTRUCT* pCds);
    void SendPending();
    void Fehlgeschlagen(const AnsiString& sWarum);
    void SetClient(HWND hClient);
    void Log(const AnsiString& sLine);

    TEts2Verteiler m_verteiler;
    const RecEts2Einstellungen& m_settings;
    TEts2Fortschritt& m_meter;
    int m_nAbortSink = 0;
    HWND m_hServer = nullptr;
    HWND m_hClient = nullptr;
    UINT m_nConnectMsg = 0;
    UINT m_nSendPendingMsg = 0;
    std::deque<RecPending> m_pending;
    int m_nRefused = 0;
    int m_nFailed = 0;
    AnsiString m_sLastFailure;

    // Answer of the request in flight.
    bool m_bAwaiting = false;
    bool m_bAnswered = false;
    int m_nAnswer = 0;
    AnsiString m_sExportFiles;

    std::unique_ptr<TCrossProcessListener> m_pListener;

    std::function<void(const AnsiString&)> m_fnLog;
};

} // namespace Ets2
