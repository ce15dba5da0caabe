#include "WinHelp.h"

#include "Exception.h"
#include "MessageBox.h"
#include "Process.h"

#include <filesystem>
#include <system_error>

namespace {

// How long the opener may take to say that it found no program for the file.
constexpr DWORD dwOeffnerEntscheidetMs = 2000;

BOOL Nicht(HWND hWndMain, const TSystemPathArg& sHelpFile, const AnsiString& sGrund)
{
    MessageBox(hWndMain, AnsiString("The help file \"") + sHelpFile + "\" cannot be opened: " + sGrund,
               AnsiString("Help"), MB_OK | MB_ICONWARNING);
    return FALSE;
}

} // namespace

BOOL WinHelp(HWND hWndMain, const TSystemPathArg& sHelpFile, UINT uCommand, ULONG_PTR /*dwData*/)
{
    if (uCommand != HELP_FINDER)
        return FALSE;
    std::error_code ec;
    if (sHelpFile.IsEmpty() || !std::filesystem::is_regular_file(NativePath(sHelpFile).str(), ec))
        return Nicht(hWndMain, sHelpFile, "there is no such file.");
    TProcess Oeffner;
    try
    {
        Oeffner = ShellOpen(sHelpFile, AnsiString());
    }
    catch (const Exception& e)
    {
        return Nicht(hWndMain, sHelpFile, e.Message);
    }
    // An opener that still runs shows the file itself; one that ended says whether it found a program.
    int nCode = 0;
    if (Oeffner.WaitFor(dwOeffnerEntscheidetMs, nCode) && nCode != 0)
        return Nicht(hWndMain, sHelpFile,
                     AnsiString("no program opened it (xdg-open ended with ") + AnsiString(nCode) + ").");
    return TRUE;
}
