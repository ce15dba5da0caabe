// TCrossProcessListener: accepting thread of the cross-process transport.
#include "CrossProcessListener.h"

#include "AnsiString.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
ECrossProcess Error(const std::string& sPath, const std::string& sWhat, int nErr)
{
    return ECrossProcess(AnsiString("cross-process socket '" + sPath + "': " + sWhat
                                    + (nErr ? " (" + std::string(std::strerror(nErr)) + ")" : std::string())));
}

// A socket file at sPath that a server still listens on may not be taken over; one left by an ended
// run (nobody accepts: ECONNREFUSED) may be. Throws for anything that is no stale socket.
void CheckSocketFileIsStale(const std::string& sPath, const sockaddr_un& addr)
{
    struct stat st{};
    if (::lstat(sPath.c_str(), &st) != 0)
    {
        if (errno == ENOENT)
            return;
        throw Error(sPath, "cannot inspect the path", errno);
    }
    if (!S_ISSOCK(st.st_mode))
        throw Error(sPath, "a file that is no socket is in the way", 0);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        throw Error(sPath, "no socket", errno);
    const int nResult = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    const int nErr = nResult == 0 ? 0 : errno;
    ::close(fd);
    if (nResult == 0 || nErr == EAGAIN)
        throw Error(sPath, "another server is listening on it", 0);
    if (nErr != ECONNREFUSED && nErr != ENOENT)
        throw Error(sPath, "cannot tell whether another server is listening on it", nErr);
}
} // namespace

TCrossProcessListener::TCrossProcessListener(const TNativePath& Pfad, const std::vector<HWND>& Offered)
    : m_sPath(Pfad.str()), m_offered(Offered)
{
    const std::string& sPath = m_sPath;
    // The socket is made under a temporary name and linked into place once it listens, so that a
    // client that sees the path can connect at once.
    const std::string sTemp = sPath + "." + std::to_string(::getpid()) + ".tmp";
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (sPath.empty() || sTemp.size() >= sizeof addr.sun_path)
        throw Error(sPath, "path is empty or too long", 0);
    sockaddr_un target = addr;
    std::memcpy(addr.sun_path, sTemp.c_str(), sTemp.size() + 1);
    std::memcpy(target.sun_path, sPath.c_str(), sPath.size() + 1);

    // A socket left over by an earlier run is replaced; a live one (another server answers on it) and
    // anything that is no socket are not touched.
    CheckSocketFileIsStale(sPath, target);
    ::unlink(sTemp.c_str());
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        throw Error(sPath, "no socket", errno);
    auto Fail = [&](const std::string& sWhat, int nErr) {
        ::close(m_fd);
        ::unlink(sTemp.c_str());
        return Error(sPath, sWhat, nErr);
    };
    if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::chmod(sTemp.c_str(), 0600) != 0
        || ::listen(m_fd, 8) != 0)
        throw Fail("cannot listen", errno);
    // link() never replaces: a socket that another server put in place since the check stays its own.
    // Only a stale one is removed before the next attempt.
    for (int nAttempt = 0;; ++nAttempt)
    {
        if (::link(sTemp.c_str(), sPath.c_str()) == 0)
            break;
        const int nErr = errno;
        if (nErr != EEXIST || nAttempt == 2)
            throw Fail("cannot listen", nErr);
        try
        {
            CheckSocketFileIsStale(sPath, target);
        }
        catch (const ECrossProcess&)
        {
            ::close(m_fd);
            ::unlink(sTemp.c_str());
            throw;
        }
        ::unlink(sPath.c_str());
    }
    ::unlink(sTemp.c_str());
    if (::pipe2(m_wake, O_CLOEXEC) != 0)
    {
        const int nErr = errno;
        ::close(m_fd);
        ::unlink(sPath.c_str());
        throw Error(sPath, "no wake-up pipe", nErr);
    }
    m_thread = std::thread([this] { AcceptLoop(); });
}

TCrossProcessListener::~TCrossProcessListener()
{
    const char c = 0;
    [[maybe_unused]] ssize_t r = ::write(m_wake[1], &c, 1);
    m_thread.join();
    std::vector<std::shared_ptr<TCrossProcessConnection>> connections;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        connections.swap(m_connections);
    }
    for (auto& p : connections)
        p->Close();
    connections.clear();
    ::close(m_fd);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
    ::unlink(m_sPath.c_str());
}

void TCrossProcessListener::AcceptLoop()
{
    for (;;)
    {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::shared_ptr<TCrossProcessConnection> p;
        try
        {
            p = TCrossProcessConnection::Adopt(fd, m_offered);
        }
        catch (const ECrossProcess& e)
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_sError = AnsiToUtf8(e.Message);
            continue;
        }
        std::function<void(const std::shared_ptr<TCrossProcessConnection>&)> fnConnected;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Connections whose peer went away are forgotten.
            m_connections.erase(std::remove_if(m_connections.begin(), m_connections.end(),
                                               [](const auto& q) { return !q->IsConnected(); }),
                                m_connections.end());
            m_connections.push_back(p);
            ++m_nAccepted;
            fnConnected = m_fnConnected;
        }
        m_cond.notify_all();
        if (fnConnected)
            fnConnected(p);
    }
}

std::vector<std::shared_ptr<TCrossProcessConnection>> TCrossProcessListener::Connections() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::shared_ptr<TCrossProcessConnection>> result;
    for (const auto& p : m_connections)
        if (p->IsConnected())
            result.push_back(p);
    return result;
}

bool TCrossProcessListener::WaitForConnections(std::size_t nCount, DWORD dwTimeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cond.wait_for(lock, std::chrono::milliseconds(dwTimeoutMs), [&] { return m_nAccepted >= nCount; });
}

void TCrossProcessListener::SetOnConnected(std::function<void(const std::shared_ptr<TCrossProcessConnection>&)> fnConnected)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fnConnected = std::move(fnConnected);
}

std::string TCrossProcessListener::LastError() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sError;
}
