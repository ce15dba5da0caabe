#include "TEts2Profil.h"

#include "EEts2Fehler.h"
#include "IniFile.h"
#include "Paths.h"

namespace Ets2
{

namespace
{

// A section that a caller names with its brackets ("[Switches]", as a section line shows it) is
// that section of the file: the brackets are no part of a section's name in an INI file.
AnsiString Abschnitt(const AnsiString& sSection)
{
    const int n = sSection.Length();
    if (n >= 2 && sSection[1] == '[' && sSection[n] == ']')
        return sSection.SubString(2, n - 2);
    return sSection;
}

} // namespace

TEts2Profil::TEts2Profil(const TSystemPathArg& sPluginFolder, const AnsiString& sModulName)
{
    if (!IsSafeFileName(sModulName))
        throw EEts2Einstellungen("module name '" + sModulName + "' is no bare file name");
    m_sFile = sPluginFolder;
    if (!m_sFile.IsEmpty() && m_sFile[m_sFile.Length()] != '/')
        m_sFile += '/';
    m_sFile += sModulName + ".ini";
}

AnsiString TEts2Profil::Read(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sDefault) const
{
    char acBuffer[256] = {};
    const DWORD n = GetPrivateProfileString(Abschnitt(sSection).c_str(), sKey.c_str(), sDefault.c_str(), acBuffer,
                                            sizeof acBuffer, m_sFile);
    return AnsiString(acBuffer, static_cast<int>(n));
}

bool TEts2Profil::Write(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sValue) const
{
    return WritePrivateProfileString(Abschnitt(sSection), sKey, sValue, m_sFile) != FALSE;
}

} // namespace Ets2
