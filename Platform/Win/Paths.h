// Paths: the system's paths (backslashes, Windows-1252, program-relative folders) as native paths,
// and the check for file names that come from files or the project database.
#pragma once

#include "AnsiString.h"
#include "Exception.h"

#include <string>

// A file name from outside that would leave its folder.
class EUnsafeFileName : public Exception
{
public:
    using Exception::Exception;
};

// The native path of a system path: '\' becomes '/', the Windows-1252 text becomes UTF-8.
std::string NativePath(const AnsiString& sPath);

// The running program's file and folder (the folder with a trailing '/'), as system text.
AnsiString ProgramFileName();
AnsiString ProgramFolder();
// Makes the program folder another one, for tests and for programs started from a temporary folder
// (the main program's settings INI and data folders lie in the program folder). "" goes back to
// the running program's own file.
void SetProgramFileName(const AnsiString& sFileName);
// A path below the program folder: ProgramPath("Pertano\\Blob\\") is ProgramFolder() + that.
AnsiString ProgramPath(const AnsiString& sRelative);

// Joins a folder and a file name that came from a file or the project database. Only a bare file
// name is taken; a name that is empty, "." or "..", or holds '/', '\' or a 0 byte raises
// EUnsafeFileName naming the name and the folder. The result uses the folder's separator.
AnsiString SafeFileName(const AnsiString& sDir, const AnsiString& sName);
// The check alone.
bool IsSafeFileName(const AnsiString& sName);
