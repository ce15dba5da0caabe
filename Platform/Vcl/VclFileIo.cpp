#include "VclFileIo.h"

#include "Exception.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>

namespace VclFileIo
{

TNativePath ResolveTarget(const TNativePath& sPath)
{
    struct stat st{};
    if (::lstat(sPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    {
        std::unique_ptr<char, decltype(&std::free)> pReal(::realpath(sPath.c_str(), nullptr), &std::free);
        if (pReal)
            return TNativePath(pReal.get());
    }
    return sPath;
}

void TFd::Reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

AnsiString FileErrorText(const char* pWhat, const AnsiString& sFileName, int nErrno)
{
    return AnsiString(pWhat) + " \"" + sFileName + "\". " +
           Utf8ToAnsi(std::error_code(nErrno, std::generic_category()).message());
}

std::string ReadWholeFile(const AnsiString& sFileName)
{
    const TNativePath sPath = NativePath(sFileName);
    TFd fd(::open(sPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0)
        throw EFOpenError(FileErrorText("Cannot open file", sFileName, errno));
    struct stat st{};
    if (::fstat(fd.Get(), &st) == 0 && S_ISDIR(st.st_mode))
        throw EFOpenError(FileErrorText("Cannot open file", sFileName, EISDIR));
    std::string sData;
    char aBuffer[65536];
    for (;;)
    {
        const ssize_t n = ::read(fd.Get(), aBuffer, sizeof aBuffer);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            throw EReadError(FileErrorText("Cannot read file", sFileName, errno));
        }
        if (n == 0)
            break;
        sData.append(aBuffer, static_cast<std::size_t>(n));
    }
    return sData;
}

void WriteWholeFile(const AnsiString& sFileName, std::string_view sData, TNameOf::TEnum eName)
{
    static std::atomic<unsigned> s_nCounter{0};
    if (sFileName.IsEmpty())
        throw EFCreateError(FileErrorText("Cannot create file", sFileName, ENOENT));
    // A name of the program's own is replaced itself, whatever stands at it; the new file goes
    // beside the name, so a link at it never leads the write elsewhere.
    const std::string sTarget =
        (eName == TNameOf::User ? ResolveTarget(NativePath(sFileName)) : NativePath(sFileName)).str();

    struct stat stOld{};
    const bool bExists = ::lstat(sTarget.c_str(), &stOld) == 0;
    if (bExists && S_ISDIR(stOld.st_mode))
        throw EFCreateError(FileErrorText("Cannot create file", sFileName, EISDIR));

    std::string sTemp;
    int fdRaw = -1;
    for (int nTry = 0; nTry < 100 && fdRaw < 0; ++nTry)
    {
        sTemp = sTarget + ".~" + std::to_string(::getpid()) + "-" + std::to_string(s_nCounter++) + ".tmp";
        // Only a new file: anything standing at the temporary name, a link too, is never opened.
        fdRaw = ::open(sTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fdRaw < 0 && errno != EEXIST)
            break;
    }
    if (fdRaw < 0)
        throw EFCreateError(FileErrorText("Cannot create file", sFileName, errno));
    TFd fd(fdRaw);

    auto fail = [&](int nErrno) {
        ::unlink(sTemp.c_str());
        throw EFCreateError(FileErrorText("Cannot create file", sFileName, nErrno));
    };
    if (bExists && S_ISREG(stOld.st_mode))
        ::fchmod(fd.Get(), stOld.st_mode & 07777); // keep the old file's permissions; best effort

    std::size_t nDone = 0;
    while (nDone < sData.size())
    {
        const ssize_t n = ::write(fd.Get(), sData.data() + nDone, sData.size() - nDone);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        nDone += static_cast<std::size_t>(n);
    }
    if (::fsync(fd.Get()) != 0)
        fail(errno);
    if (::close(fd.Release()) != 0)
        fail(errno);
    if (::rename(sTemp.c_str(), sTarget.c_str()) != 0)
        fail(errno);
}

TFd OpenOwnFile(const AnsiString& sFileName, int nAccess)
{
    const TNativePath sPath = NativePath(sFileName);
    // O_NONBLOCK: a FIFO at the name must not hold the open until a reader comes.
    TFd fd(::open(sPath.c_str(), nAccess | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    const int nErrno = errno;
    struct stat st{};
    const bool bStat = fd.Get() >= 0 ? ::fstat(fd.Get(), &st) == 0 : ::lstat(sPath.c_str(), &st) == 0;
    if (bStat && S_ISLNK(st.st_mode))
        throw EFOpenError("Cannot open file \"" + sFileName + "\". A symbolic link stands at its name");
    if (bStat && !S_ISREG(st.st_mode))
        throw EFOpenError("Cannot open file \"" + sFileName + "\". It is not a regular file");
    // A hard link is a link at the name too: what is written would change the file under its other name.
    if (bStat && st.st_nlink > 1)
        throw EFOpenError("Cannot open file \"" + sFileName + "\". Another name links to the same file (a hard link)");
    if (fd.Get() < 0)
        throw EFOpenError(FileErrorText("Cannot open file", sFileName, nErrno));
    if (::fcntl(fd.Get(), F_SETFL, nAccess & O_APPEND) != 0)
        throw EFOpenError(FileErrorText("Cannot open file", sFileName, errno));
    return fd;
}

} // namespace VclFileIo
