// The settings file's reads and writes through the private-profile functions.
#include "TMyRegistry.h"
#include "NobexLogFkt.h"

#include "IniFile.h"

#include <vector>

namespace KavConfig {

namespace {

// The default that no stored value can be: what a key that is not there reads as.
const char* const sKeinEintrag = "##kein Eintrag gefunden##";

} // namespace

bool TMyRegistry::ReadIniString(const AnsiString& sFile, const AnsiString& sSection, const AnsiString& sDefault,
                                AnsiString& sWert, const AnsiString& sKey) const
{
    LOGFKT("TMyRegistry::ReadIniString");
    // At most 1023 characters and the terminator, as the private-profile read gives them.
    char aPuffer[1024];
    // The count leaves out the terminator, so an empty stored value gives n = 0 and the result
    // false, although sWert has been set. A missing key copies sDefault, so with a non-empty
    // default the result is true and does not prove that the key exists; IniKeyExists answers
    // that.
    const DWORD n = GetPrivateProfileString(sSection, sKey, sDefault, aPuffer, sizeof aPuffer, sFile);
    sWert = AnsiString(std::string(aPuffer, n));
    return n > 0;
}

bool TMyRegistry::ReadIniBool(const AnsiString& sFile, const AnsiString& sSection, int nDefault, bool& bWert,
                              const AnsiString& sKey) const
{
    LOGFKT("TMyRegistry::ReadIniBool");
    // Every number other than 0 counts as set: a stored 2 gives true just like the "1" that
    // WriteIniBool writes.
    bWert = GetPrivateProfileInt(sSection, sKey, nDefault, sFile) != 0;
    return true;
}

bool TMyRegistry::ReadIniInteger(const AnsiString& sFile, const AnsiString& sSection, int nDefault, int& nWert,
                                 const AnsiString& sKey) const
{
    LOGFKT("TMyRegistry::ReadIniInteger");
    // The read gives an unsigned number and the cast brings the sign back: a stored -5 arrives as
    // 4294967291 and becomes -5.
    nWert = static_cast<int>(GetPrivateProfileInt(sSection, sKey, nDefault, sFile));
    return true;
}

bool TMyRegistry::WriteIniString(const AnsiString& sFile, const AnsiString& sSection, const AnsiString& sWert,
                                 const AnsiString& sKey) const
{
    LOGFKT("TMyRegistry::WriteIniString");
    return WritePrivateProfileString(sSection, sKey, sWert, sFile) != FALSE;
}

bool TMyRegistry::WriteIniInteger(const AnsiString& sFile, const AnsiString& sSection, int nWert,
                                  const AnsiString& sKey) const
{
    LOGFKT("TMyRegistry::WriteIniInteger");
    return WriteIniString(sFile, sSection, AnsiString(nWert), sKey);
}

bool TMyRegistry::WriteIniBool(const AnsiString& sFile, const AnsiString& sSection, bool bWert,
                               const AnsiString& sKey) const
{
    LOGFKT("TMyRegistry::WriteIniBool");
    return WriteIniString(sFile, sSection, bWert ? "1" : "0", sKey);
}

bool TMyRegistry::IniKeyExists(const AnsiString& sFile, const AnsiString& sSection, const AnsiString& sKey) const
{
    LOGFKT("TMyRegistry::IniKeyExists");
    // With the marker as default, a missing key gives the marker back, while an empty value gives
    // "" and so differs from it.
    return GetPrivateProfileString(sSection, sKey, sKeinEintrag, sFile) != sKeinEintrag;
}

bool TMyRegistry::ReadIniSection(const AnsiString& sFile, const AnsiString& sSection) const
{
    LOGFKT("TMyRegistry::ReadIniSection");
    std::vector<char> aPuffer(32000);
    // Only the count matters; the entries go away with the buffer. A section too long for the
    // 32000 bytes is cut off but still counts above 0.
    return GetPrivateProfileSection(sSection, aPuffer.data(), static_cast<DWORD>(aPuffer.size()), sFile) > 0;
}

} // namespace KavConfig
