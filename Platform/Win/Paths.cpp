/*
 * Converts paths of this machine to system text, answers where the program lies, and joins folders
 * with checked file names. The program's file name sits in one global under a mutex; the program
 * folder and the paths below it are derived from it on each call, so setting it moves them all.
 * The installation folder goes past that global to the running file itself.
 */
#include "Paths.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <mutex>

namespace
{
std::mutex g_programMutex;
std::string g_sProgramFileName; // "" until asked for or set

std::string RunningProgramFileName()
{
    char aBuffer[PATH_MAX];
    // readlink writes no terminating 0, so the string is built from the length it returns.
    const ssize_t n = ::readlink("/proc/self/exe", aBuffer, sizeof aBuffer - 1);
    if (n <= 0)
        return std::string();
    return std::string(aBuffer, static_cast<std::size_t>(n));
}

// The folder of a file, with a trailing '/'.
std::string FolderOf(const std::string& sFile)
{
    // "/opt/app/main" gives "/opt/app/"; a name without '/', the empty one included, gives "./".
    const std::size_t nSlash = sFile.rfind('/');
    return nSlash != std::string::npos ? sFile.substr(0, nSlash + 1) : std::string("./");
}
} // namespace

EPathNotSystemText::EPathNotSystemText(const std::string& sPath_, const std::string& sBad_)
    : Exception(Utf8ToAnsi("Path \"" + sPath_ + "\" holds " + sBad_ + "; it cannot be carried as system text")),
      sPath(sPath_), sBad(sBad_),
      m_sText("Path \"" + sPath_ + "\" holds " + sBad_ + "; it cannot be carried as system text")
{
}

AnsiString SystemPath(const std::filesystem::path& pNativePath)
{
    const std::string& sNativePath = pNativePath.native();
    // This needs its own test: Windows-1252 has a backslash, so the conversion below would let it
    // through.
    if (sNativePath.find('\\') != std::string::npos)
        throw EPathNotSystemText(sNativePath, "'\\', which system paths read as a folder separator");
    AnsiString s;
    std::string sBad;
    if (!TryUtf8ToAnsi(sNativePath, s, &sBad))
        throw EPathNotSystemText(sNativePath, sBad);
    return s;
}

AnsiString SystemPath(const TNativePath& sNativePath)
{
    return SystemPath(sNativePath.str());
}

TNativePath NativeProgramFileName()
{
    std::lock_guard lock(g_programMutex);
    // Empty means unknown, so a lookup that failed is tried again on the next call.
    if (g_sProgramFileName.empty())
        g_sProgramFileName = RunningProgramFileName();
    return TNativePath(g_sProgramFileName);
}

TNativePath NativeProgramFolder()
{
    // The mutex is taken inside NativeProgramFileName and is not recursive, so it must not be held
    // here.
    return TNativePath(FolderOf(NativeProgramFileName().str()));
}

TNativePath NativeInstallationFolder()
{
    return TNativePath(FolderOf(RunningProgramFileName()));
}

TNativePath NativeRunningProgramFileName()
{
    return TNativePath(RunningProgramFileName());
}

AnsiString ProgramFileName()
{
    return SystemPath(NativeProgramFileName());
}

AnsiString ProgramFolder()
{
    return SystemPath(NativeProgramFolder());
}

void SetProgramFileName(const TSystemPathArg& sFileName)
{
    std::lock_guard lock(g_programMutex);
    g_sProgramFileName = NativePath(sFileName).str();
}

void SetNativeProgramFileName(const TNativePath& sNativeFileName)
{
    std::lock_guard lock(g_programMutex);
    g_sProgramFileName = sNativeFileName.str();
}

AnsiString ShownPath(const TSystemPathArg& sPath)
{
    std::string s = sPath.str();
    std::replace(s.begin(), s.end(), '\\', '/');
    return AnsiString(std::move(s));
}

AnsiString ProgramPath(const TSystemPathArg& sRelative)
{
    return ProgramFolder() + sRelative;
}

bool IsSafeFileName(const TSystemPathArg& sName)
{
    if (sName.IsEmpty() || sName == "." || sName == "..")
        return false;
    for (char c : sName.str())
    {
        // A 0 byte would end the name early in a system call that takes a C string.
        if (c == '/' || c == '\\' || c == '\0')
            return false;
    }
    return true;
}

AnsiString SafeFileName(const TSystemPathArg& sDir, const TSystemPathArg& sName)
{
    if (!IsSafeFileName(sName))
        throw EUnsafeFileName(AnsiString("File name \"") + sName + "\" refused for folder \"" + sDir +
                              "\": only a bare file name without folder or \"..\" is allowed");
    if (sDir.IsEmpty())
        return sName;
    // AnsiString counts from 1, so Length() is the index of the last character; the folder is not
    // empty here.
    const char cLast = sDir[sDir.Length()];
    if (cLast == '/' || cLast == '\\')
        return sDir + sName;
    const int nSlash = sDir.LastDelimiter("/\\");
    // "C:\Data" is joined with '\', and "Data", which has no separator to copy, with '/'.
    const char cSeparator = nSlash > 0 ? sDir[nSlash] : '/';
    return sDir + cSeparator + sName;
}
