#include "Paths.h"

#include "VclFileIo.h"

#include <unistd.h>

#include <climits>
#include <mutex>

namespace
{
std::mutex g_programMutex;
AnsiString g_sProgramFileName; // "" until asked for or set

AnsiString RunningProgramFileName()
{
    char aBuffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", aBuffer, sizeof aBuffer - 1);
    if (n <= 0)
        return AnsiString();
    return Utf8ToAnsi(std::string_view(aBuffer, static_cast<std::size_t>(n)));
}
} // namespace

std::string NativePath(const AnsiString& sPath)
{
    return VclFileIo::NativePath(sPath);
}

AnsiString ProgramFileName()
{
    std::lock_guard lock(g_programMutex);
    if (g_sProgramFileName.IsEmpty())
        g_sProgramFileName = RunningProgramFileName();
    return g_sProgramFileName;
}

AnsiString ProgramFolder()
{
    const AnsiString sFile = ProgramFileName();
    const int nSlash = sFile.LastDelimiter("/\\");
    return nSlash > 0 ? sFile.SubString(1, nSlash - 1) + "/" : AnsiString("./");
}

void SetProgramFileName(const AnsiString& sFileName)
{
    std::lock_guard lock(g_programMutex);
    g_sProgramFileName = sFileName;
}

AnsiString ProgramPath(const AnsiString& sRelative)
{
    return ProgramFolder() + sRelative;
}

bool IsSafeFileName(const AnsiString& sName)
{
    if (sName.IsEmpty() || sName == "." || sName == "..")
        return false;
    for (char c : sName.str())
    {
        if (c == '/' || c == '\\' || c == '\0')
            return false;
    }
    return true;
}

AnsiString SafeFileName(const AnsiString& sDir, const AnsiString& sName)
{
    if (!IsSafeFileName(sName))
        throw EUnsafeFileName(AnsiString("File name \"") + sName + "\" refused for folder \"" + sDir +
                              "\": only a bare file name without folder or \"..\" is allowed");
    if (sDir.IsEmpty())
        return sName;
    const char cLast = sDir[sDir.Length()];
    if (cLast == '/' || cLast == '\\')
        return sDir + sName;
    const int nSlash = sDir.LastDelimiter("/\\");
    const char cSeparator = nSlash > 0 ? sDir[nSlash] : '/';
    return sDir + cSeparator + sName;
}
