// VclFileIo: whole-file reads and replacing writes shared by the Vcl stand-in's file functions.
//
// Each function takes a system path (TSystemPathArg: Windows-1252 text with '/' or '\' as
// separators), which NativePath (TNativePath.h) turns, once, into the UTF-8 path with '/' that the
// system calls take, or a path of this machine (TNativePath), taken as it is. Messages name a
// system path as given, a native one as ShownPath shows it.
#pragma once

#include "AnsiString.h"
#include "Exception.h"
#include "TNativePath.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace VclFileIo
{

// A file descriptor closed at the end of its scope unless released (-1: none).
class TFd
{
public:
    explicit TFd(int fd = -1) : m_fd(fd) {}
    ~TFd() { Reset(-1); }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    TFd(TFd&& o) noexcept : m_fd(o.Release()) {}
    TFd& operator=(TFd&& o) noexcept
    {
        Reset(o.Release());
        return *this;
    }
    int Get() const { return m_fd; }
    int Release() { return std::exchange(m_fd, -1); }
    // Closes the descriptor held and takes fd.
    void Reset(int fd);

private:
    int m_fd;
};

// The file a write should replace: the target of a symbolic link (the whole chain followed), else
// the path itself.
TNativePath ResolveTarget(const TNativePath& sPath);

// Who formed a file's name; it decides what a write does with a symbolic link standing at the name,
// and what a whole-file read accepts there (ReadWholeFile).
class TNameOf
{
public:
    enum TEnum
    {
        // A name the program forms itself (its program, work, image and read-out folders, its
        // settings): never opened through a link. A link at the name is replaced by the new file
        // and the file it named keeps its bytes.
        Program,
        // A name the user gave (a command-line argument, a file dialog's choice), taken as given:
        // a link at it is followed and the file it names is replaced, the link kept. A write to
        // a name that leads to a pipe, a device or a socket is refused (WriteWholeFile).
        User,
    };
};

// Bounds of whole-file reads, in bytes; each caller names the one that fits its kind of file.
constexpr std::uint64_t KiB(std::uint64_t n) { return n * 1024; }
constexpr std::uint64_t MiB(std::uint64_t n) { return n * 1024 * 1024; }

// "16 MiB", "64 KiB" or "1000 bytes": a bound as a message names it.
AnsiString BoundText(std::uint64_t nBytes);

// The refusal of a file larger than the bound of its kind, naming the file and the bound. nSize is
// the file's size when it was known before reading (a regular file), else 0 (a device, a pipe).
class EFileTooLarge : public EReadError
{
public:
    EFileTooLarge(const AnsiString& sShownName, std::uint64_t nSizeKnown, std::uint64_t nMax);
    std::uint64_t nSize;
    std::uint64_t nMaxBytes;
};

// The whole file, read only while it stays within nMaxBytes: a larger file raises EFileTooLarge
// before it is loaded (a regular file) or as soon as its bytes pass the bound (a device).
// Failures to open raise EFOpenError, to read EReadError, each naming the file and the reason.
// eName says what may stand at the name (TNameOf): a name the program forms itself must lead to a
// regular file (a symbolic link to one is read through); anything else (a device, a pipe, a
// socket, a folder) raises EFOpenError naming the file. A user's name is taken as given, a folder
// excepted. The open never waits for a writer of a pipe.
std::string ReadWholeFile(const TSystemPathArg& sFileName, std::uint64_t nMaxBytes, TNameOf::TEnum eName);
std::string ReadWholeFile(const TNativePath& sPath, std::uint64_t nMaxBytes, TNameOf::TEnum eName);

// A failure of WriteWholeFile once its new file was made: the bytes could not be written into it (a
// full disk, a size limit). An EFCreateError, so every caller of WriteWholeFile catches it as one.
class EFileNotWritten : public EFCreateError
{
public:
    using EFCreateError::EFCreateError;
};

// Writes the bytes to a new file beside the file to replace and renames it over that file only once
// it is complete and flushed, so that a failed write leaves the old file as it was. An existing
// regular file keeps its permissions. eName says which file a symbolic link at the name leaves to
// be replaced (TNameOf). Failures raise EFCreateError naming the file and the reason: the new file
// could not be made or put at the name ("Cannot create file"; a folder at the name, or at a user's
// name a pipe, a device or a socket: "It is not a regular file"), or, as EFileNotWritten, its bytes
// could not be written ("Cannot write file"). Nothing standing at the name is ever opened, so a pipe
// never holds the write.
void WriteWholeFile(const TSystemPathArg& sFileName, std::string_view sData, TNameOf::TEnum eName);
void WriteWholeFile(const TNativePath& sPath, std::string_view sData, TNameOf::TEnum eName);

// Opens a file of the program's own (a name it forms itself) in place, created if missing: a log
// appended to (nAccess O_WRONLY | O_APPEND), a lock file (O_RDWR). Never through a symbolic link at
// the name, and only a regular file that has no other name (hard link): anything else raises
// EFOpenError naming the file and what stands at its name.
TFd OpenOwnFile(const TSystemPathArg& sFileName, int nAccess);
TFd OpenOwnFile(const TNativePath& sPath, int nAccess);

// "Cannot open file "x". reason", naming the file by sShownName (as a message shows it).
AnsiString FileErrorText(const char* pWhat, const AnsiString& sShownName, int nErrno);

} // namespace VclFileIo
