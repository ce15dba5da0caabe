// TEts2Profil: the module profile, the INI file <module>.ini in the stand-in's plug-in folder.
//
// Reads and writes go through the private-profile functions of the platform stand-in, so section
// and key names match without regard to case and a missing file, section or key gives the default,
// exactly as the program's own profile access (through the identification record) sees the file.
// A section named with its brackets ("[Switches]") is the section of that name.
#pragma once

#include "AnsiString.h"
#include "TNativePath.h"

namespace Ets2
{

class TEts2Profil
{
public:
    // sModulName must be a bare file name (throws EEts2Einstellungen otherwise).
    TEts2Profil(const TSystemPathArg& sPluginFolder, const AnsiString& sModulName);

    // Full path of the file.
    const AnsiString& GetFileName() const { return m_sFile; }
    // The stored value, or sDefault when the key is missing; at most 255 bytes, as ProfileRead.
    AnsiString Read(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sDefault) const;
    // false when the file cannot be written or a name or value would break its lines.
    bool Write(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sValue) const;

private:
    AnsiString m_sFile;
};

} // namespace Ets2
