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
} // namespace

TCrossProcessListener::TCrossProcessListener(const std::string& sPath, const std::vector<HWND>& Offered)
    : m_sPath(sPath), m_offered(Offered)
{
    // The socket is made under a temporary name and renamed into place once it listens, so that a
    // client that sees the path can connect at once.
    const std::string sTemp = sPath + "." + std::to_string(::getpid()) + ".tmp";
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (sPath.empty() || sTemp.size() >= sizeof addr.sun_path)
        throw Error(sPath, "path is empty or too long", 0);
    std::memcpy(addr.sun_path, sTemp.c_str(), sTemp.size() + 1);

    // A socket left over by an earlier run is replaced; anything else at the path is not touched.
    struct stat st{};
    if (::lstat(sPath.c_str(), &st) == 0 && !S_ISSOCK(st.st_mode))
        throw Error(sPath, "a file that is no socket is in the way", 0);
    ::unlink(sTemp.c_str());
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        throw Error(sPath, "no socket", errno);
    if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::chmod(sTemp.c_str(), 0600) != 0
        || ::listen(m_fd, 8) != 0 || ::rename(sTemp.c_str(), sPath.c_str()) != 0)
    {
        const int nErr = errno;
        ::close(m_fd);
        ::unlink(sTemp.c_str());
        throw Error(sPath, "cannot listen", nErr);
    }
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
