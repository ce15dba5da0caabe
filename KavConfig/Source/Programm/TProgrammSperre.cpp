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
#include <sys/stat.h>
#include <unistd.h>

#include "Paths.h"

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
    const std::string sPfad = NativePath(sDatei);
    // Not inherited by programs this one starts: the hold ends with this process. The file is
    // written (the holder's id), so never through a link at its name: a symbolic link is not
    // followed, and a file with other names (hard links) is not taken.
    const int nFd = ::open(sPfad.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (nFd < 0)
    {
        m_sFehler = errno == ELOOP ? AnsiString("it is a symbolic link, through which the lock file is never written")
                                   : AnsiString(std::strerror(errno));
        return;
    }
    struct stat st{};
    if (::fstat(nFd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)
    {
        m_sFehler = S_ISREG(st.st_mode) ? "it has " + AnsiString(static_cast<int>(st.st_nlink))
                                              + " names (hard links), through which the lock file is never written"
                                        : AnsiString("it is no plain file");
        ::close(nFd);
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
