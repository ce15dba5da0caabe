// Libraries: loading a library by its file name and calling it by the names it exports
// (LoadLibrary, GetProcAddress, FreeLibrary), over the system's dynamic loader.
//
// Where a library is looked for. A bare file name ("Quillex.dll": no folder in it) is looked for
// as the Windows loader looks first: in the program's own folder (ProgramFolder, Paths.h; a program
// moved by SetProgramFileName looks in its new folder); a file there that does not load is not
// replaced by another. When no file of that name is there, the system's own search for libraries
// takes the name (its library path, never the working folder). A name with a
// folder is that file, relative to the working folder when it is relative. The file name is
// converted once, here, as the file functions convert theirs (TPathArg, TNativePath.h); the name
// keeps its ending, so "Quillex.dll" is a file of that very name.
#pragma once

#include "TNativePath.h"
#include "WinTypes.h"

struct HINSTANCE__;
typedef HINSTANCE__* HMODULE;
// An exported function, to be cast to its own type.
typedef void (*FARPROC)();

// Loads the library (its exports are resolved at once and kept to it); nullptr when the name is
// empty or no file of that name loads. Each load is undone by one FreeLibrary.
HMODULE LoadLibrary(const TPathArg& sFileName);
// The library's export of that name; nullptr for a null library or a name it does not export.
FARPROC GetProcAddress(HMODULE hModule, const char* pszName);
// Undoes one LoadLibrary: the library leaves the process with its last load. FALSE for a null
// library or when the loader refuses.
BOOL FreeLibrary(HMODULE hModule);
