#include "TPanelTpuartPty.h"

#include "TPanelTpuart.h"
#include "VclFileIo.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace PanelSim
{

namespace
{

using VclFileIo::TFd;

std::string Fehler(const std::string& s) { return s + ": " + std::strerror(errno); }

bool AllesSchreiben(int fd, const std::vector<std::uint8_t>& v)
{
    std::size_t n = 0;
    while (n < v.size())
    {
        const ssize_t k = ::write(fd, v.data() + n, v.size() - n);
        if (k < 0 && errno == EINTR)
            continue;
        if (k < 0 && errno == EAGAIN)
        {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 100);
            continue;
        }
        if (k <= 0)
            return false;
        n += static_cast<std::size_t>(k);
    }
    return true;
}

// The line's pace needs microseconds: a frame lasts 19 ms to 42 ms, and a millisecond of rounding
// at each of its steps would add several percent.
std::uint64_t JetztUs()
{
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// The link file, made whole and exclusively: the text goes into a new temporary file beside it,
// which is then linked to sLink (refused when anything is at sLink, so that nothing there is
// overwritten) and its temporary name removed. A reader never sees a half-written link. Answers
// the file open (-1 with sFehler when it could not be made): while the face holds it, no other file
// can have its device and inode number, so that at the end a file at sLink with them is provably
// the face's own.
int LinkAnlegen(const std::string& sLink, const std::string& sText, std::string& sFehler)
{
    struct stat st{};
    if (::lstat(sLink.c_str(), &st) == 0)
    {
        sFehler = "--link '" + sLink + "' exists; name a path where nothing is (the face makes the file and removes it when it ends)";
        return -1;
    }
    std::string sTmp = sLink + ".XXXXXX";
    TFd fd(::mkostemp(sTmp.data(), O_CLOEXEC));
    if (fd.Get() < 0)
    {
        sFehler = Fehler("cannot write the link file '" + sLink + "'");
        return -1;
    }
    if (!AllesSchreiben(fd.Get(), std::vector<std::uint8_t>(sText.begin(), sText.end())) || ::fsync(fd.Get()) != 0)
    {
        sFehler = Fehler("cannot write the link file '" + sLink + "'");
        ::unlink(sTmp.c_str());
        return -1;
    }
    ::fchmod(fd.Get(), 0644);
    if (::link(sTmp.c_str(), sLink.c_str()) != 0)
    {
        sFehler = errno == EEXIST ? "--link '" + sLink + "' exists; name a path where nothing is (the face makes the file and "
                                                          "removes it when it ends)"
                                  : Fehler("cannot make the link file '" + sLink + "'");
        ::unlink(sTmp.c_str());
        return -1;
    }
    ::unlink(sTmp.c_str());
    return fd.Release();
}

// Removes sLink when it is still the file held open as fdLink; whatever replaced it stays.
void LinkEntfernen(const std::string& sLink, int fdLink)
{
    struct stat stEigen{}, st{};
    if (::fstat(fdLink, &stEigen) == 0 && ::lstat(sLink.c_str(), &st) == 0 && st.st_dev == stEigen.st_dev &&
        st.st_ino == stEigen.st_ino)
        ::unlink(sLink.c_str());
}

} // namespace

int TPanelTpuartPty::Dienen(const TNativePath& sDatei, const TNativePath& Link, bool bBusTiming, bool bSpur,
                            std::ostream& err)
{
    const std::string& sLink = Link.str();
    // The signals arrive through a descriptor from now on, so that none is lost before the loop.
    sigset_t signale;
    sigemptyset(&signale);
    sigaddset(&signale, SIGTERM);
    sigaddset(&signale, SIGINT);
    if (::sigprocmask(SIG_BLOCK, &signale, nullptr) != 0)
    {
        err << "kav-ets2: " << Fehler("cannot block SIGTERM and SIGINT") << "\n";
        return 1;
    }
    TFd sig(::signalfd(-1, &signale, SFD_CLOEXEC));
    TFd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (sig.Get() < 0 || master.Get() < 0 || ::grantpt(master.Get()) != 0 || ::unlockpt(master.Get()) != 0)
    {
        err << "kav-ets2: " << Fehler("cannot open a pseudo terminal") << "\n";
        return 1;
    }
    char szPfad[256];
    if (::ptsname_r(master.Get(), szPfad, sizeof szPfad) != 0)
    {
        err << "kav-ets2: " << Fehler("cannot name the pseudo terminal") << "\n";
        return 1;
    }
    TFd fern(::open(szPfad, O_RDWR | O_NOCTTY | O_CLOEXEC));
    termios tio{};
    if (fern.Get() < 0 || ::tcgetattr(fern.Get(), &tio) != 0)
    {
        err << "kav-ets2: " << Fehler(std::string("cannot open ") + szPfad) << "\n";
        return 1;
    }
    ::cfmakeraw(&tio);
    ::tcsetattr(fern.Get(), TCSANOW, &tio);
    ::fcntl(master.Get(), F_SETFL, ::fcntl(master.Get(), F_GETFL) | O_NONBLOCK);

    std::unique_ptr<TPanelTpuart> pFlaeche;
    try
    {
        pFlaeche = std::make_unique<TPanelTpuart>(sDatei, bBusTiming);
    }
    catch (const std::exception& e)
    {
        err << "kav-ets2: " << e.what() << "\n";
        return 1;
    }
    pFlaeche->SetLog([&err](const std::string& s) { err << "kav-ets2: " << s << std::endl; });
    if (bSpur)
        pFlaeche->SetSpur([&err](const std::string& s) {
            // Seconds of the steady clock before each line, so that a reader can time the line.
            char sz[32];
            std::snprintf(sz, sizeof sz, "%.6f ", static_cast<double>(JetztUs()) / 1e6);
            err << sz << s << std::endl;
        });

    std::string sFehler;
    const TFd link(LinkAnlegen(sLink, std::string(szPfad) + "\n", sFehler));
    if (link.Get() < 0)
    {
        err << "kav-ets2: " << sFehler << "\n";
        return 1;
    }

    std::uint64_t qwLetzteEingabeUs = JetztUs();
    bool bLeerGesichert = true;
    int nErgebnis = 0;
    for (;;)
    {
        const std::uint64_t qwJetzt = JetztUs();
        std::optional<std::uint64_t> qwBis = pFlaeche->NaechsteFaelligkeit();
        if (!bLeerGesichert)
        {
            const std::uint64_t qwLeer = qwLetzteEingabeUs + nLeerlaufMs * 1000ULL;
            qwBis = qwBis ? std::min(*qwBis, qwLeer) : qwLeer;
        }
        timespec ts{};
        if (qwBis && *qwBis > qwJetzt)
        {
            ts.tv_sec = static_cast<time_t>((*qwBis - qwJetzt) / 1000000);
            ts.tv_nsec = static_cast<long>((*qwBis - qwJetzt) % 1000000 * 1000);
        }
        pollfd p[2] = {{master.Get(), POLLIN, 0}, {sig.Get(), POLLIN, 0}};
        const int n = ::ppoll(p, 2, qwBis ? &ts : nullptr, nullptr);
        if (n < 0 && errno != EINTR)
        {
            err << "kav-ets2: " << Fehler("poll") << "\n";
            nErgebnis = 1;
            break;
        }
        if (p[1].revents & POLLIN)
            break;
        const std::uint64_t qwNun = JetztUs();
        if (p[0].revents & POLLIN)
        {
            std::uint8_t ab[512];
            const ssize_t k = ::read(master.Get(), ab, sizeof ab);
            if (k > 0)
            {
                pFlaeche->Empfangen(std::span<const std::uint8_t>(ab, static_cast<std::size_t>(k)), qwNun);
                qwLetzteEingabeUs = qwNun;
                bLeerGesichert = false;
            }
        }
        const std::vector<std::uint8_t> v = pFlaeche->Faellig(JetztUs());
        if (!v.empty() && !AllesSchreiben(master.Get(), v))
        {
            err << "kav-ets2: " << Fehler("cannot write to the pseudo terminal") << "\n";
            nErgebnis = 1;
            break;
        }
        if (!bLeerGesichert && JetztUs() >= qwLetzteEingabeUs + nLeerlaufMs * 1000ULL)
        {
            pFlaeche->Leerlauf();
            bLeerGesichert = true;
        }
    }
    pFlaeche->Leerlauf();
    LinkEntfernen(sLink, link.Get());
    return nErgebnis;
}

} // namespace PanelSim
