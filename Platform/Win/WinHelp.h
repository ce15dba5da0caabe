// WinHelp: the help viewer of the original platform. Here the desktop's opener (xdg-open, as
// ShellExecute uses it) shows the help file; when there is no such file, or nothing opens it, the
// user is told in a box instead of seeing nothing happen.
#pragma once

#include "TNativePath.h"
#include "WinTypes.h"

// The commands of the original viewer that callers name.
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_FINDER = 0x000B;

// HELP_FINDER opens the help file at its contents (dwData is the viewer's and not used); TRUE when the
// opener took the file. A file that does not exist, an opener that cannot be started, or one that
// ends with a failure within its first two seconds (real time; the GUI waits that long at most, and
// only while the opener still decides): a box with the caption "Help" that names the file and the
// reason, owned by hWndMain, and FALSE. Any other command is not built here: FALSE without a box.
BOOL WinHelp(HWND hWndMain, const TSystemPathArg& sHelpFile, UINT uCommand, ULONG_PTR dwData);
