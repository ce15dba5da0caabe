// TMyRegistry: reads and writes of the program's settings file, one key at a time. Stateless: a
// caller makes one on the stack, calls it and lets it go. Every call names the file, the section and
// the key; a missing file, section or key reads as the default, never as an error.
#pragma once

#include "AnsiString.h"

namespace KavConfig {

class TMyRegistry
{
public:
    TMyRegistry() = default;
    ~TMyRegistry() = default;

    // At most 1024 characters of the value, or the default; true when the text read is not empty.
    bool ReadIniString(const AnsiString& sFile, const AnsiString& sSection, const AnsiString& sDefault,
                       AnsiString& sWert, const AnsiString& sKey) const;
    // The key read as an integer with the default (0 or 1); bWert = the value is not 0. Always true.
    bool ReadIniBool(const AnsiString& sFile, const AnsiString& sSection, int nDefault, bool& bWert,
                     const AnsiString& sKey) const;
    // The key read as an integer with the default (a value that is no number reads as 0). Always true.
    bool ReadIniInteger(const AnsiString& sFile, const AnsiString& sSection, int nDefault, int& nWert,
                        const AnsiString& sKey) const;
    // Each writes its value's text ("1"/"0" for a flag, signed decimal for a number); true when written.
    bool WriteIniString(const AnsiString& sFile, const AnsiString& sSection, const AnsiString& sWert,
                        const AnsiString& sKey) const;
    bool WriteIniInteger(const AnsiString& sFile, const AnsiString& sSection, int nWert, const AnsiString& sKey) const;
    bool WriteIniBool(const AnsiString& sFile, const AnsiString& sSection, bool bWert, const AnsiString& sKey) const;
    // True when the section holds the key (an empty value counts).
    bool IniKeyExists(const AnsiString& sFile, const AnsiString& sSection, const AnsiString& sKey) const;
    // True when the section holds at least one entry.
    bool ReadIniSection(const AnsiString& sFile, const AnsiString& sSection) const;
};

} // namespace KavConfig
