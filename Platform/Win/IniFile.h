// IniFile: the private-profile (INI file) functions with the rules of the original platform.
//
// File layout: "[Section]" lines, "key=value" lines, comment lines starting with ';' and other
// lines, which are kept but never read. Rules the callers rely on:
//   - section and key names match without regard to case; blanks around names and values do not
//     count; a value enclosed in matching quotes ('...' or "...") is read without them;
//   - a missing file, section or key gives the default (a NULL default is ""; trailing blanks of the
//     default are dropped);
//   - the first section of a name and its first key of a name are the ones read;
//   - text is Windows-1252 bytes, read and written unchanged; lines end in CR LF when written and
//     may end in LF when read;
//   - a write changes only its own line and keeps everything else (comments, order, other keys);
//     it replaces the file as a whole through a temporary file, so a failed write leaves the old
//     file. A NULL key deletes the section, a NULL value the key;
//   - every INI file is one the program names itself: a symbolic link at its name is read through
//     but replaced by the written file, the file it named keeping its bytes.
// The file name (TPathArg) is system text (an AnsiString or a literal, '\' or '/' between
// folders), converted once when the file is opened, or a path of this machine (TNativePath), taken
// as it is; no char pointer or std::string, whose kind the call would not say. All functions may
// be called from any thread; calls of one process are serialised.
//
// Requests: while a TProfilAnfrage exists in the process, the files' content is kept in memory.
//   read     takes the kept content; a file this process changed is never loaded again, another
//            one only when it changed on disk
//   write    changes the kept content (a write that changes nothing writes nothing); a file that
//            cannot be replaced is refused at once
//   flush    when the last TProfilAnfrage ends, at FlushPrivateProfiles(), at
//            WritePrivateProfileString(NULL, NULL, NULL, file) and when the process ends: each
//            changed file is written once, through a temporary file
// So a crash loses at most the changes of the requests running. Outside requests every read loads
// the file and every write replaces it at once.
#pragma once

#include "AnsiString.h"
#include "TNativePath.h"
#include "WinTypes.h"

// A section, key or value of the profile functions: a char pointer (NULL stays NULL) or an
// AnsiString, so that the system's code calls with either and a NULL is never taken for "".
class TProfileArg
{
public:
    TProfileArg(const char* s) : m_p(s) {}
    TProfileArg(const AnsiString& s) : m_p(s.c_str()) {}
    const char* Get() const { return m_p; }

private:
    const char* m_p;
};

// Copies the value (or the default) into the buffer, cut to nSize - 1 bytes, and answers the bytes
// copied without the terminating 0. A NULL section lists the section names, a NULL key the key
// names of the section, each 0-terminated with one more 0 at the end (cut lists answer nSize - 2).
DWORD GetPrivateProfileString(TProfileArg sSection, TProfileArg sKey, TProfileArg sDefault, char* pBuffer,
                              DWORD nSize, const TPathArg& sFileName);
// The same without a length limit; a NULL section or key gives the default.
AnsiString GetPrivateProfileString(TProfileArg sSection, TProfileArg sKey, TProfileArg sDefault,
                                   const TPathArg& sFileName);

// Why a file that exists cannot be read, naming it (not a regular file, larger than the bound of
// an INI file, no access); empty when it reads or is missing. The functions here read such a file
// as empty and never replace it; a program says so to its user with this text.
AnsiString ProfileFileError(const TPathArg& sFileName);

// The value as an integer: blanks, an optional sign and the leading decimal digits count ("12abc"
// is 12, "-5" is -5 as UINT, "abc" is 0); a missing key or an empty value gives the default.
UINT GetPrivateProfileInt(TProfileArg sSection, TProfileArg sKey, int nDefault, const TPathArg& sFileName);

// The entries of a section as "key=value" strings, each 0-terminated, one more 0 at the end;
// answers the bytes copied without the last 0 (nSize - 2 when cut). Comments are left out.
DWORD GetPrivateProfileSection(TProfileArg sSection, char* pBuffer, DWORD nSize, const TPathArg& sFileName);
DWORD GetPrivateProfileSectionNames(char* pBuffer, DWORD nSize, const TPathArg& sFileName);

// Writes, or deletes with a NULL key (the whole section) or a NULL value (the key). FALSE when the
// file cannot be written, and for names or values that would break the file's lines: a line break
// anywhere, an empty key, a key with '=' or starting with '[' or ';', a section with ']'.
// A NULL section with NULL key and value writes that file now if a request changed it (TRUE when
// there was nothing to write or the write succeeded; a NULL file name does nothing).
BOOL WritePrivateProfileString(TProfileArg sSection, TProfileArg sKey, TProfileArg sValue, const TPathArg& sFileName);

// Writes every file changed in memory, each once; FALSE when one could not be written (its changes
// stay in memory and the next flush tries again). Called before another process gets to read them.
BOOL FlushPrivateProfiles();

// Why the calling thread's last WritePrivateProfileString or FlushPrivateProfiles answered FALSE,
// naming the file ("Cannot create file "x". Permission denied"); empty after one that answered TRUE.
// A program tells its user with it that a setting was not stored.
AnsiString LastProfileWriteError();

// One request of the program: the profile writes made while it runs reach their files when the
// last request running ends (see "Requests" above).
class TProfilAnfrage
{
public:
    TProfilAnfrage();
    ~TProfilAnfrage();
    TProfilAnfrage(const TProfilAnfrage&) = delete;
    TProfilAnfrage& operator=(const TProfilAnfrage&) = delete;
};
