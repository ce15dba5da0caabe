/*
 * Fixes the path of a module's INI file in the constructor and hands it to the private-profile
 * functions for each read and write; both directions pass the section through ProfileSection, so
 * they address the same one.
 */
#include "TEts2Profil.h"

#include "EEts2Fehler.h"
#include "IniFile.h"
#include "Paths.h"
#include "TEts2Cdi.h"

namespace Ets2
{

TEts2Profil::TEts2Profil(const TSystemPathArg& sPluginFolder, const AnsiString& sModulName)
{
    if (!IsSafeFileName(sModulName))
        throw EEts2Einstellungen("module name '" + sModulName + "' is no bare file name");
    m_sFile = sPluginFolder;
    // AnsiString counts from 1, so [Length()] is the last character. An empty folder gets no
    // slash, as "/X.ini" would lie in the root.
    if (!m_sFile.IsEmpty() && m_sFile[m_sFile.Length()] != '/')
        m_sFile += '/';
    m_sFile += sModulName + ".ini";
}

AnsiString TEts2Profil::Read(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sDefault) const
{
    char acBuffer[256] = {};
    const DWORD n = GetPrivateProfileString(EtsBridge::TEts2Cdi::ProfileSection(sSection).c_str(), sKey.c_str(), sDefault.c_str(), acBuffer,
                                            sizeof acBuffer, m_sFile);
    return AnsiString(acBuffer, static_cast<int>(n));
}

bool TEts2Profil::Write(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sValue) const
{
    return WritePrivateProfileString(EtsBridge::TEts2Cdi::ProfileSection(sSection), sKey, sValue, m_sFile) != FALSE;
}

} // namespace Ets2
