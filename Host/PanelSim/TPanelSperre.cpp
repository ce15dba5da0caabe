/*
 * Coordinates processes through two independent locks on one descriptor: a flock taken and
 * released in turns, and a record lock kept until close. The constructor opens the descriptor and
 * stores a failure as text instead of throwing. While m_fd is -1, the other operations do nothing.
 */
#include "TPanelSperre.h"

#include "EPanelSim.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace PanelSim
{

TPanelSperre::TPanelSperre(const TNativePath& sDatei)
{
    if (sDatei.empty())
        return;
    m_sPfad = (sDatei + ".lock").str();
    // O_EXCL joins the existence check and the creation, so m_bErzeugt marks only the object whose
    // open made the file.
    m_fd = ::open(m_sPfad.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd >= 0)
        m_bErzeugt = true;
    else if (errno == EEXIST)
        m_fd = ::open(m_sPfad.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (m_fd < 0)
        m_sFehler = "cannot open the lock file '" + m_sPfad + "': " + std::strerror(errno);
}

TPanelSperre::~TPanelSperre()
{
    if (m_fd >= 0)
    {
        Entsperren();
        ::close(m_fd);
    }
}

void TPanelSperre::Sperren(const std::function<void()>& fnWarten)
{
    if (m_fd >= 0 && !m_bGesperrt)
    {
        // Tried without blocking first, so that fnWarten runs only when there is a holder to wait
        // for.
        if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
        {
            if (errno == EWOULDBLOCK && fnWarten)
                fnWarten();
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR)
            {
            }
        }
        m_bGesperrt = true;
    }
}

void TPanelSperre::Entsperren()
{
    if (m_fd >= 0 && m_bGesperrt)
    {
        ::flock(m_fd, LOCK_UN);
        m_bGesperrt = false;
    }
}

void TPanelSperre::Verwerfen()
{
    if (m_fd < 0)
        return;
    if (m_bErzeugt)
        ::unlink(m_sPfad.c_str());
    Entsperren();
    ::close(m_fd);
    // Keeps the destructor from closing the descriptor a second time.
    m_fd = -1;
}

void TPanelSperre::Beanspruchen()
{
    if (m_fd < 0)
        return;
    // A record lock on the lock file: independent of the flock that the calls take in turns, and
    // released by the kernel when this process ends, however it ends.
    struct flock fl{};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    // l_start and l_len are 0, which covers the whole file; closing any descriptor of it in this
    // process drops the claim.
    if (::fcntl(m_fd, F_SETLK, &fl) == 0)
        return;
    struct flock wer{};
    wer.l_type = F_WRLCK;
    wer.l_whence = SEEK_SET;
    std::string sWer;
    if (::fcntl(m_fd, F_GETLK, &wer) == 0 && wer.l_type != F_UNLCK)
        sWer = " (process " + std::to_string(wer.l_pid) + ")";
    // Cuts the 5 characters of ".lock": "a.txt.lock" gives "a.txt".
    throw EPanelSim(AnsiString("panel file '" + m_sPfad.substr(0, m_sPfad.size() - 5) + "' is served by another face" + sWer
                               + "; stop it first"));
}

} // namespace PanelSim
