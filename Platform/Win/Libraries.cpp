#include "Libraries.h"

#include "Paths.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

HMODULE LoadLibrary(const TPathArg& sFileName)
{
    if (sFileName.IsEmpty())
        return nullptr;
    TNativePath sDatei = sFileName.Native();
    if (sDatei.str().find('/') == std::string::npos)
    {
        // A bare name: the file in the program's folder when there is one (a file there that does
        // not load is not replaced by another of that name), else the system's search, which
        // never takes the working folder for a name without a folder. A program folder that is no
        // absolute path (a program file set by a bare name) would be the working folder: not taken.
        const TNativePath sImProgramm = NativeProgramFolder() + sDatei;
        std::error_code ec;
        if (std::filesystem::path(sImProgramm.str()).is_absolute() && std::filesystem::exists(sImProgramm.str(), ec))
            sDatei = sImProgramm;
    }
    void* pBibliothek = ::dlopen(sDatei.c_str(), RTLD_NOW | RTLD_LOCAL);
    return static_cast<HMODULE>(pBibliothek);
}

FARPROC GetProcAddress(HMODULE hModule, const char* pszName)
{
    if (!hModule || !pszName)
        return nullptr;
    return reinterpret_cast<FARPROC>(::dlsym(hModule, pszName));
}

BOOL FreeLibrary(HMODULE hModule)
{
    if (!hModule)
        return FALSE;
    return ::dlclose(hModule) == 0 ? TRUE : FALSE;
}
