#include "RecEts2Einstellungen.h"

#include "EEts2Fehler.h"
#include "Paths.h"

#include <array>
#include <filesystem>

namespace Ets2
{

namespace
{

constexpr std::size_t nPathField = 260;

// "a.b.c.d" with four numbers 0..65535; false for anything else.
bool ParseVersion4(const AnsiString& s, std::array<std::uint32_t, 4>& aPart)
{
    const std::string& t = s.str();
    std::size_t nPos = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (nPos >= t.size() || t[nPos] < '0' || t[nPos] > '9')
            return false;
        std::uint32_t n = 0;
        while (nPos < t.size() && t[nPos] >= '0' && t[nPos] <= '9')
        {
            n = n * 10 + static_cast<std::uint32_t>(t[nPos] - '0');
            // Tested after every digit, so n cannot overflow: at most 65535 * 10 + 9 is computed
            // before the refusal.
            if (n > 0xFFFF)
                return false;
            ++nPos;
        }
        // Parts are stored as they are read, so a refused text can leave the first ones filled.
        aPart[static_cast<std::size_t>(i)] = n;
        if (i < 3)
        {
            if (nPos >= t.size() || t[nPos] != '.')
                return false;
            ++nPos;
        }
    }
    // Refuses trailing text, such as a fifth part in "1.2.0.101.5".
    return nPos == t.size();
}

void CheckFolder(const char* pszSetting, const AnsiString& sFolder)
{
    if (static_cast<std::size_t>(sFolder.Length()) >= nPathField)
    {
        AnsiString s;
        s.printf("%s '%s' is %d bytes long; at most %zu fit the identification record", pszSetting, sFolder.c_str(),
                 sFolder.Length(), nPathField - 1);
        throw EEts2Einstellungen(s);
    }
}

// The folder made absolute; the identification carries it as system text, so a current folder that
// Windows-1252 cannot write is refused (SystemPath) instead of turned into another folder.
AnsiString Absolute(const char* pszSetting, const AnsiString& sFolder)
{
    std::error_code ec;
    const auto p = sFolder.IsEmpty() ? std::filesystem::current_path(ec)
                                     : std::filesystem::absolute(std::filesystem::path(NativePath(sFolder).str()), ec);
    if (ec)
        return sFolder;
    try
    {
        // Resolves "." and ".." by text alone, so "/a/b/../c" becomes "/a/c" and the folder need
        // not exist.
        return SystemPath(p.lexically_normal().string());
    }
    catch (const EPathNotSystemText& e)
    {
        throw EEts2Einstellungen(Utf8ToAnsi(std::string(pszSetting) + " '" + e.sPath + "' holds " + e.sBad
                                            + "; the identification carries folders in Windows-1252"));
    }
}

} // namespace

void RecEts2Einstellungen::Complete()
{
    sWorkFolder = Absolute("work folder", sWorkFolder);
    // Needs the work folder resolved above, since an empty plug-in folder takes over its absolute
    // path.
    sPluginFolder = sPluginFolder.IsEmpty() ? sWorkFolder : Absolute("plug-in folder", sPluginFolder);
    // Lengths are checked on the absolute paths, as a short relative folder can grow past the
    // limit: 259 bytes pass, 260 do not.
    CheckFolder("work folder", sWorkFolder);
    CheckFolder("plug-in folder", sPluginFolder);
    if (!IsSafeFileName(sModulName) || static_cast<std::size_t>(sModulName.Length()) >= nPathField)
        throw EEts2Einstellungen("module name '" + sModulName + "' is no bare file name (no '/', '\\' or '..')");
    std::array<std::uint32_t, 4> a{};
    if (!ParseVersion4(sVersion4, a))
        throw EEts2Einstellungen("version '" + sVersion4 + "' is not four numbers 0..65535 as in 1.2.0.101");
    if (sDatabase.IsEmpty())
        throw EEts2Einstellungen("database file name is empty");
}

std::uint32_t RecEts2Einstellungen::VersionMS() const
{
    std::array<std::uint32_t, 4> a{};
    ParseVersion4(sVersion4, a);
    return (a[0] << 16) | a[1];
}

std::uint32_t RecEts2Einstellungen::VersionLS() const
{
    std::array<std::uint32_t, 4> a{};
    ParseVersion4(sVersion4, a);
    return (a[2] << 16) | a[3];
}

} // namespace Ets2
