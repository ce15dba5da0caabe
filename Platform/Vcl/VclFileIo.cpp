#include "VclFileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

AnsiString FileErrorText(const char* pWhat, const AnsiString& sShownName, int nErrno)
{
    return AnsiString(pWhat) + " \"" + sShownName + "\". " +
           Utf8ToAnsi(std::error_code(nErrno, std::generic_category()).message());
}

AnsiString BoundText(std::uint64_t nBytes)
{
    if (nBytes > 0 && nBytes % MiB(1) == 0)
        return AnsiString(std::to_string(nBytes / MiB(1)).c_str()) + " MiB";
    if (nBytes > 0 && nBytes % KiB(1) == 0)
        return AnsiString(std::to_string(nBytes / KiB(1)).c_str()) + " KiB";
    return AnsiString(std::to_string(nBytes).c_str()) + " bytes";
}

EFileTooLarge::EFileTooLarge(const AnsiString& sShownName, std::uint64_t nSizeKnown, std::uint64_t nMax)
    : EReadError("Cannot read file \"" + sShownName + "\". It holds more than " + BoundText(nMax) +
                 ", the most this file may hold"),
      nSize(nSizeKnown), nMaxBytes(nMax)
{
}

namespace
{

// The file functions on the path of this machine; sFileName names the file in messages.
std::string ReadWhole(const TNativePath& sPath, const AnsiString& sFileName, std::uint64_t nMaxBytes,
                      TNameOf::TEnum eName)
{
    // O_NONBLOCK: a pipe at the name must not hold the open until a writer comes.
    TFd fd(::open(sPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0)
        throw EFOpenError(FileErrorText("Cannot open file", sFileName, errno));
    struct stat st{};
    if (::fstat(fd.Get(), &st) != 0)
        throw EFOpenError(FileErrorText("Cannot open file", sFileName, errno));
    if (S_ISDIR(st.st_mode))
        throw EFOpenError(FileErrorText("Cannot open file", sFileName, EISDIR));
    const bool bRegular = S_ISREG(st.st_mode);
    if (!bRegular && eName == TNameOf::Program)
        throw EFOpenError("Cannot open file \"" + sFileName + "\". It is not a regular file");
    if (bRegular && static_cast<std::uint64_t>(st.st_size) > nMaxBytes)
        throw EFileTooLarge(sFileName, static_cast<std::uint64_t>(st.st_size), nMaxBytes);
    // A user's pipe is read as given: its reads wait for its writer (one without a writer reads empty).
    if (::fcntl(fd.Get(), F_SETFL, 0) != 0)
        throw EFOpenError(FileErrorText("Cannot open file", sFileName, errno));

    // A file that grows while it is read, or a device without a size, stops one byte past the bound.
    std::string sData;
    char aBuffer[65536];
    for (;;)
    {
        const std::uint64_t nRest = nMaxBytes + 1 - sData.size();
        const auto nWant = static_cast<std::size_t>(std::min<std::uint64_t>(nRest, sizeof aBuffer));
        const ssize_t n = ::read(fd.Get(), aBuffer, nWant);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            throw EReadError(FileErrorText("Cannot read file", sFileName, errno));
        }
        if (n == 0)
            break;
        sData.append(aBuffer, static_cast<std::size_t>(n));
        if (sData.size() > nMaxBytes)
            throw EFileTooLarge(sFileName, bRegular ? sData.size() : 0, nMaxBytes);
    }
    return sData;
}

void WriteWhole(const TNativePath& sPath, const AnsiString& sFileName, std::string_view sData, TNameOf::TEnum eName)
{
    static std::atomic<unsigned> s_nCounter{0};
    if (sPath.empty())
        throw EFCreateError(FileErrorText("Cannot create file", sFileName, ENOENT));
    // A name of the program's own is replaced itself, whatever stands at it; the new file goes
    // beside the name, so a link at it never leads the write elsewhere.
    const std::string sTarget = (eName == TNameOf::User ? ResolveTarget(sPath) : sPath).str();

    struct stat stOld{};
    const bool bExists = ::lstat(sTarget.c_str(), &stOld) == 0;
    if (bExists && S_ISDIR(stOld.st_mode))
        throw EFCreateError(FileErrorText("Cannot create file", sFileName, EISDIR));
    // A user's name that leads to a pipe, a device or a socket is no file to replace: the new file
    // would take the place of the user's pipe or device node.
    if (bExists && eName == TNameOf::User && !S_ISREG(stOld.st_mode) && !S_ISLNK(stOld.st_mode))
        throw EFCreateError("Cannot create file \"" + sFileName + "\". It is not a regular file");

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
    auto failWrite = [&](int nErrno) {
        ::unlink(sTemp.c_str());
        throw EFileNotWritten(FileErrorText("Cannot write file", sFileName, nErrno));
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
            failWrite(errno);
        }
        nDone += static_cast<std::size_t>(n);
    }
    if (::fsync(fd.Get()) != 0)
        failWrite(errno);
    if (::close(fd.Release()) != 0)
        failWrite(errno);
    if (::rename(sTemp.c_str(), sTarget.c_str()) != 0)
        fail(errno);
}

TFd OpenOwn(const TNativePath& sPath, const AnsiString& sFileName, int nAccess)
{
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

} // namespace

std::string ReadWholeFile(const TSystemPathArg& sFileName, std::uint64_t nMaxBytes, TNameOf::TEnum eName)
{
    return ReadWhole(NativePath(sFileName), sFileName, nMaxBytes, eName);
}

std::string ReadWholeFile(const TNativePath& sPath, std::uint64_t nMaxBytes, TNameOf::TEnum eName)
{
    return ReadWhole(sPath, ShownPath(sPath), nMaxBytes, eName);
}

void WriteWholeFile(const TSystemPathArg& sFileName, std::string_view sData, TNameOf::TEnum eName)
{
    WriteWhole(NativePath(sFileName), sFileName, sData, eName);
}

void WriteWholeFile(const TNativePath& sPath, std::string_view sData, TNameOf::TEnum eName)
{
    WriteWhole(sPath, ShownPath(sPath), sData, eName);
}

TFd OpenOwnFile(const TSystemPathArg& sFileName, int nAccess)
{
    return OpenOwn(NativePath(sFileName), sFileName, nAccess);
}

TFd OpenOwnFile(const TNativePath& sPath, int nAccess)
{
    return OpenOwn(sPath, ShownPath(sPath), nAccess);
}

} // namespace VclFileIo
