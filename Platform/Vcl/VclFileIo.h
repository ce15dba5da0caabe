// VclFileIo: whole-file reads and replacing writes shared by the Vcl stand-in's file functions.
//
// Paths arrive as Windows-1252 text with '/' or '\' as separators (system paths); NativePath turns
// them into the UTF-8 path with '/' that the system calls take. Paths of this machine never pass
// through here (the rule is in Paths.h).
#pragma once

#include "AnsiString.h"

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
    int Get() const { return m_fd; }
    int Release() { return std::exchange(m_fd, -1); }
    // Closes the descriptor held and takes fd.
    void Reset(int fd);

private:
    int m_fd;
};

std::string NativePath(const AnsiString& sPath);

// The file a write should replace: the target of a symbolic link (the whole chain followed), else
// the path itself. A native path.
std::string ResolveTarget(const std::string& sPath);

// The whole file; EFOpenError (cannot open) or EReadError, each naming the file and the reason.
std::string ReadWholeFile(const AnsiString& sFileName);

// Writes the bytes to a new file beside the target and renames it over the target only once it is
// complete and flushed, so that a failed write leaves the old file as it was. An existing file
// keeps its permissions; a symbolic link keeps pointing at the file it names. Failures raise
// EFCreateError naming the file and the reason.
void WriteWholeFile(const AnsiString& sFileName, std::string_view sData);

// "Cannot open file "x". reason"
AnsiString FileErrorText(const char* pWhat, const AnsiString& sFileName, int nErrno);

} // namespace VclFileIo
