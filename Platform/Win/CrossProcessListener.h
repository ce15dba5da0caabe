// TCrossProcessListener: the listening end of the cross-process transport - a unix-domain socket
// that accepts the connections of the programs this process starts.
//
// The listener creates the socket at the path given (its folder must exist and should be private to
// the user; the socket itself gets mode 0600), offers the windows given to every connection it
// accepts, and keeps serving when a peer goes away or sends garbage. A process it starts finds the
// socket through the environment variable KAV_ETS2_SOCKET (CrossProcessConnection.h).
// Destruction stops accepting, closes every connection and removes the socket file.
#pragma once

#include "CrossProcessConnection.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TCrossProcessListener
{
public:
    // A socket file left at the path by an ended run is replaced. Throws ECrossProcess when the socket
    // cannot be made: path too long, a file that is no socket in the way, another server still
    // listening on the path ("another server is listening on it"), bind or listen failing.
    TCrossProcessListener(const TNativePath& sPath, const std::vector<HWND>& Offered);
    ~TCrossProcessListener();
    TCrossProcessListener(const TCrossProcessListener&) = delete;
    TCrossProcessListener& operator=(const TCrossProcessListener&) = delete;

    const std::string& Path() const { return m_sPath; }
    // The connections that are still open.
    std::vector<std::shared_ptr<TCrossProcessConnection>> Connections() const;
    // Waits (real time) until at least nCount connections were accepted since the start.
    bool WaitForConnections(std::size_t nCount, DWORD dwTimeoutMs);
    // Called on the accepting thread for each new connection.
    void SetOnConnected(std::function<void(const std::shared_ptr<TCrossProcessConnection>&)> fnConnected);
    // The last refused connection's reason, "" when none.
    std::string LastError() const;

private:
    void AcceptLoop();

    std::string m_sPath;
    std::vector<HWND> m_offered;
    int m_fd = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    std::vector<std::shared_ptr<TCrossProcessConnection>> m_connections;
    std::size_t m_nAccepted = 0;
    std::string m_sError;
    std::function<void(const std::shared_ptr<TCrossProcessConnection>&)> m_fnConnected;
};
