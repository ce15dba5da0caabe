// VclFileIo: whole-file reads and replacing writes shared by the Vcl stand-in's file functions.
//
// Paths arrive as Windows-1252 text with '/' or '\' as separators (system paths); NativePath
// (TNativePath.h) turns them, once, into the UTF-8 path with '/' that the system calls take. Paths
// of this machine never pass through here (the rule is in Paths.h).
#pragma once

#include "AnsiString.h"
#include "TNativePath.h"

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

// The whole file; EFOpenError (cannot open) or EReadError, each naming the file and the reason.
std::string ReadWholeFile(const AnsiString& sFileName);

// Who formed a file's name; it decides what a write does with a symbolic link standing at the name.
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
        // a link at it is followed and the file it names is replaced, the link kept.
        User,
    };
};

// Writes the bytes to a new file beside the file to replace and renames it over that file only once
// it is complete and flushed, so that a failed write leaves the old file as it was. An existing
// regular file keeps its permissions. eName says which file a symbolic link at the name leaves to
// be replaced (TNameOf). Failures raise EFCreateError naming the file and the reason.
void WriteWholeFile(const AnsiString& sFileName, std::string_view sData, TNameOf::TEnum eName);

// Opens a file of the program's own (a name it forms itself) in place, created if missing: a log
// appended to (nAccess O_WRONLY | O_APPEND), a lock file (O_RDWR). Never through a symbolic link at
// the name, and only a regular file that has no other name (hard link): anything else raises
// EFOpenError naming the file and what stands at its name.
TFd OpenOwnFile(const AnsiString& sFileName, int nAccess);

// "Cannot open file "x". reason"
AnsiString FileErrorText(const char* pWhat, const AnsiString& sFileName, int nErrno);

} // namespace VclFileIo
