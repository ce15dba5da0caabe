// Paths: the system's paths (backslashes, Windows-1252, program-relative folders) as native paths,
// and the check for file names that come from files or the project database.
//
// One rule for paths. A path of this machine (a command-line argument, an environment value, the
// running program's file, what a system call answers) is a TNativePath of the machine's own bytes:
// it reaches the system as it is and never passes through Windows-1252, which lacks most of the
// world's characters (a folder "日本" would become "??"). A system path (AnsiString, from an INI
// file, the project database or a record of the link) is Windows-1252 text; the file functions
// take it as it is and convert it once, at the system call, and NativePath (TNativePath.h) turns
// it into a path of this machine where a system call is made here. Every file function says in
// its parameter's type which kind it takes (TNativePath.h); no AnsiString can be made of a
// TNativePath, and no std::string is taken for either, so that a converted path is never
// converted again. Where a path of this machine must travel as system text (a record field, an
// INI value), SystemPath converts it and refuses what would not come back unchanged.
#pragma once

#include "AnsiString.h"
#include "Exception.h"
#include "TNativePath.h"

#include <filesystem>
#include <string>

// A file name from outside that would leave its folder.
class EUnsafeFileName : public Exception
{
public:
    using Exception::Exception;
};

// A path of this machine that Windows-1252 cannot carry unchanged. sPath is the path as given,
// sBad names the first character that does not fit and why (both UTF-8, for messages at the
// console): "'日' (U+65E5), which Windows-1252 lacks".
class EPathNotSystemText : public Exception
{
public:
    EPathNotSystemText(const std::string& sPath, const std::string& sBad);
    // The message in UTF-8 with the path as given (Message, system text, cannot hold the character
    // it names).
    const char* what() const noexcept override { return m_sText.c_str(); }
    std::string sPath;
    std::string sBad;

private:
    std::string m_sText;
};

// The system text of a path of this machine, such that NativePath gives it back byte for byte.
// A path that holds bytes that are no UTF-8, a character that Windows-1252 lacks, or '\' (which
// NativePath would turn into a folder separator) raises EPathNotSystemText. It takes a path of
// this machine as either type: a std::filesystem::path (a std::string becomes one, as its bytes)
// or a TNativePath.
AnsiString SystemPath(const std::filesystem::path& sNativePath);
AnsiString SystemPath(const TNativePath& sNativePath);

// A system path as a message shows it: with the native separator ('/' for '\\'), as system text.
// (A native path: ShownPath of TNativePath.h.)
AnsiString ShownPath(const TSystemPathArg& sPath);

// The running program's file and folder (the folder with a trailing '/'), as paths of this machine.
TNativePath NativeProgramFileName();
TNativePath NativeProgramFolder();
// The same as system text (SystemPath): a program in a folder that Windows-1252 cannot write
// raises EPathNotSystemText instead of answering a folder that does not exist.
AnsiString ProgramFileName();
AnsiString ProgramFolder();
// Makes the program folder another one, for tests and for programs started from a temporary folder
// (the main program's settings INI and data folders lie in the program folder). "" goes back to
// the running program's own file. SetNativeProgramFileName takes a path of this machine.
void SetProgramFileName(const TSystemPathArg& sFileName);
void SetNativeProgramFileName(const TNativePath& sNativeFileName);
// The folder of the running program's own file, whatever SetProgramFileName made the program folder:
// where its installation (plug-ins, their registry) lies.
TNativePath NativeInstallationFolder();
// That file itself (the program's version block lies in it); "" when it cannot be found.
TNativePath NativeRunningProgramFileName();
// A path below the program folder: ProgramPath("Pertano\\Blob\\") is ProgramFolder() + that.
AnsiString ProgramPath(const TSystemPathArg& sRelative);

// Joins a folder and a file name that came from a file or the project database. Only a bare file
// name is taken; a name that is empty, "." or "..", or holds '/', '\' or a 0 byte raises
// EUnsafeFileName naming the name and the folder. The result uses the folder's separator.
AnsiString SafeFileName(const TSystemPathArg& sDir, const TSystemPathArg& sName);
// The check alone.
bool IsSafeFileName(const TSystemPathArg& sName);
