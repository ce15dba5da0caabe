// TProgrammSperre: the exclusive hold on the program folder through flock on a lock file.
#include "TProgrammSperre.h"
#include "NobexLogFkt.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "Exception.h"
#include "Paths.h"
#include "VclFileIo.h"

namespace KavConfig {

namespace {

// The process id written in the lock file, 0 when there is none (yet).
long HalterLesen(int nFd)
{
    char a[32] = {};
    const ssize_t n = ::pread(nFd, a, sizeof a - 1, 0);
    if (n <= 0)
        return 0;
    try
    {
        return std::stol(std::string(a, static_cast<std::size_t>(n)));
    }
    catch (const std::exception&)
    {
        return 0;
    }
}

} // namespace

TProgrammSperre::TProgrammSperre(const AnsiString& sDatei) : m_sDatei(sDatei)
{
    LOGFKT("TProgrammSperre::TProgrammSperre");
    // Not inherited by programs this one starts: the hold ends with this process. The file at the
    // name itself, never one a link there names (the id written below would overwrite it).
    int nFd = -1;
    try
    {
        nFd = VclFileIo::OpenOwnFile(sDatei, O_RDWR).Release();
    }
    catch (const Exception& e)
    {
        m_sFehler = e.Message;
        return;
    }
    if (::flock(nFd, LOCK_EX | LOCK_NB) != 0)
    {
        const int nFehler = errno;
        if (nFehler == EWOULDBLOCK)
        {
            // The holder writes its id right after it took the lock: give it a moment.
            for (int i = 0; i < 50 && m_lHalter == 0; ++i)
            {
                m_lHalter = HalterLesen(nFd);
                if (m_lHalter == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            m_sFehler = "Prozess " + AnsiString(m_lHalter);
        }
        else
            m_sFehler = AnsiString(std::strerror(nFehler));
        ::close(nFd);
        return;
    }
    const std::string sPid = std::to_string(static_cast<long>(::getpid())) + "\n";
    // Held also when the id cannot be written; a second start then names no process.
    [[maybe_unused]] const bool bIdGeschrieben =
        ::ftruncate(nFd, 0) == 0 && ::pwrite(nFd, sPid.data(), sPid.size(), 0) == static_cast<ssize_t>(sPid.size());
    m_nFd = nFd;
}

TProgrammSperre::~TProgrammSperre()
{
    LOGFKT("TProgrammSperre::~TProgrammSperre");
    if (m_nFd >= 0)
        ::close(m_nFd);   // releases the lock
}

} // namespace KavConfig
