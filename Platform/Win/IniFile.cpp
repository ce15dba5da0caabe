#include "IniFile.h"

#include "AnsiString.h"
#include "SysUtils.h"
#include "VclFileIo.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace
{
std::mutex g_iniMutex;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string Trim(const std::string& s)
{
    std::size_t nBegin = 0;
    std::size_t nEnd = s.size();
    while (nBegin < nEnd && IsBlank(s[nBegin]))
        ++nBegin;
    while (nEnd > nBegin && IsBlank(s[nEnd - 1]))
        --nEnd;
    return s.substr(nBegin, nEnd - nBegin);
}

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && AnsiString(a).UpperCase() == AnsiString(b).UpperCase();
}

// One line of the file, classified once when the file is read.
struct TIniLine
{
    enum TKind { Other, Section, Entry };
    std::string sText;   // the line as it stands, without its line end
    TKind eKind = Other;
    std::string sName;   // section or key name, trimmed
    std::string sValue;  // value of an entry, trimmed
};

class TIniText
{
public:
    // A missing or unreadable file reads as empty, as on the original platform. pbFailed tells a
    // file that exists but could not be read, which a write must not replace.
    static TIniText Load(const char* sFileName, bool* pbFailed = nullptr)
    {
        TIniText ini;
        if (pbFailed)
            *pbFailed = false;
        if (!sFileName || !*sFileName)
            return ini;
        std::string sData;
        try
        {
            sData = VclFileIo::ReadWholeFile(AnsiString(sFileName));
        }
        catch (const Exception&)
        {
            struct stat st{};
            if (pbFailed)
                *pbFailed = ::stat(VclFileIo::NativePath(AnsiString(sFileName)).c_str(), &st) == 0 || errno != ENOENT;
            return ini;
        }
        std::size_t nPos = 0;
        while (nPos < sData.size())
        {
            std::size_t nEnd = sData.find('\n', nPos);
            if (nEnd == std::string::npos)
                nEnd = sData.size();
            std::string sLine = sData.substr(nPos, nEnd - nPos);
            if (!sLine.empty() && sLine.back() == '\r')
                sLine.pop_back();
            ini.m_lines.push_back(Classify(std::move(sLine)));
            nPos = nEnd + 1;
        }
        return ini;
    }

    bool Save(const char* sFileName) const
    {
        std::string sData;
        for (const TIniLine& line : m_lines)
        {
            sData += line.sText;
            sData += "\r\n";
        }
        try
        {
            VclFileIo::WriteWholeFile(AnsiString(sFileName), sData);
            return true;
        }
        catch (const Exception&)
        {
            return false;
        }
    }

    // Index of the header of the first section of that name.
    std::optional<std::size_t> FindSection(const std::string& sSection) const
    {
        for (std::size_t i = 0; i < m_lines.size(); ++i)
        {
            if (m_lines[i].eKind == TIniLine::Section && SameName(m_lines[i].sName, sSection))
                return i;
        }
        return std::nullopt;
    }

    // Lines of a section: from the line after its header to before the next header.
    std::size_t SectionEnd(std::size_t nHeader) const
    {
        std::size_t i = nHeader + 1;
        while (i < m_lines.size() && m_lines[i].eKind != TIniLine::Section)
            ++i;
        return i;
    }

    const TIniLine* FindEntry(const std::string& sSection, const std::string& sKey) const
    {
        auto nHeader = FindSection(sSection);
        if (!nHeader)
            return nullptr;
        for (std::size_t i = *nHeader + 1, nEnd = SectionEnd(*nHeader); i < nEnd; ++i)
        {
            if (m_lines[i].eKind == TIniLine::Entry && SameName(m_lines[i].sName, sKey))
                return &m_lines[i];
        }
        return nullptr;
    }

    std::vector<std::string> SectionNames() const
    {
        std::vector<std::string> names;
        for (const TIniLine& line : m_lines)
        {
            if (line.eKind == TIniLine::Section &&
                std::none_of(names.begin(), names.end(), [&](const std::string& s) { return SameName(s, line.sName); }))
                names.push_back(line.sName);
        }
        return names;
    }

    std::vector<const TIniLine*> Entries(const std::string& sSection) const
    {
        std::vector<const TIniLine*> entries;
        if (auto nHeader = FindSection(sSection))
        {
            for (std::size_t i = *nHeader + 1, nEnd = SectionEnd(*nHeader); i < nEnd; ++i)
            {
                if (m_lines[i].eKind == TIniLine::Entry)
                    entries.push_back(&m_lines[i]);
            }
        }
        return entries;
    }

    // Every section of that name goes, with all its lines.
    bool DeleteSection(const std::string& sSection)
    {
        bool bChanged = false;
        while (auto nHeader = FindSection(sSection))
        {
            m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*nHeader),
                          m_lines.begin() + static_cast<std::ptrdiff_t>(SectionEnd(*nHeader)));
            bChanged = true;
        }
        return bChanged;
    }

    // Every line of that key goes, in every section of that name, so that a read then gives the default.
    bool DeleteKey(const std::string& sSection, const std::string& sKey)
    {
        bool bChanged = false;
        bool bInSection = false;
        for (auto it = m_lines.begin(); it != m_lines.end();)
        {
            if (it->eKind == TIniLine::Section)
                bInSection = SameName(it->sName, sSection);
            else if (bInSection && it->eKind == TIniLine::Entry && SameName(it->sName, sKey))
            {
                it = m_lines.erase(it);
                bChanged = true;
                continue;
            }
            ++it;
        }
        return bChanged;
    }

    void SetValue(const std::string& sSection, const std::string& sKey, const std::string& sValue)
    {
        auto nHeader = FindSection(sSection);
        if (!nHeader)
        {
            m_lines.push_back(Classify("[" + sSection + "]"));
            m_lines.push_back(Classify(sKey + "=" + sValue));
            return;
        }
        const std::size_t nEnd = SectionEnd(*nHeader);
        std::size_t nInsert = *nHeader + 1;
        for (std::size_t i = *nHeader + 1; i < nEnd; ++i)
        {
            TIniLine& line = m_lines[i];
            if (line.eKind == TIniLine::Entry && SameName(line.sName, sKey))
            {
                // The key keeps its spelling and place.
                line = Classify(line.sName + "=" + sValue);
                return;
            }
            // A new key goes after the last entry, before blank lines and comments that lead into
            // the next section.
            if (line.eKind == TIniLine::Entry)
                nInsert = i + 1;
        }
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(nInsert), Classify(sKey + "=" + sValue));
    }

private:
    static TIniLine Classify(std::string sText)
    {
        TIniLine line;
        const std::string sTrimmed = Trim(sText);
        if (!sTrimmed.empty() && sTrimmed[0] == '[')
        {
            line.eKind = TIniLine::Section;
            const std::size_t nClose = sTrimmed.find(']');
            line.sName = Trim(sTrimmed.substr(1, nClose == std::string::npos ? std::string::npos : nClose - 1));
        }
        else if (!sTrimmed.empty() && sTrimmed[0] != ';')
        {
            const std::size_t nEq = sTrimmed.find('=');
            if (nEq != std::string::npos)
            {
                line.eKind = TIniLine::Entry;
                line.sName = Trim(sTrimmed.substr(0, nEq));
                line.sValue = Trim(sTrimmed.substr(nEq + 1));
            }
        }
        line.sText = std::move(sText);
        return line;
    }

    std::vector<TIniLine> m_lines;
};

std::string Unquote(const std::string& sValue)
{
    if (sValue.size() >= 2 && (sValue.front() == '"' || sValue.front() == '\'') && sValue.back() == sValue.front())
        return sValue.substr(1, sValue.size() - 2);
    return sValue;
}

std::string DefaultText(const char* sDefault)
{
    std::string s = sDefault ? sDefault : "";
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

DWORD CopyText(const std::string& s, char* pBuffer, DWORD nSize)
{
    if (!pBuffer || nSize == 0)
        return 0;
    const std::size_t n = std::min<std::size_t>(s.size(), nSize - 1);
    std::memcpy(pBuffer, s.data(), n);
    pBuffer[n] = '\0';
    return static_cast<DWORD>(n);
}

// Strings each ended by 0, one more 0 at the end; a cut list keeps its double 0 and answers nSize - 2.
DWORD CopyList(const std::vector<std::string>& items, char* pBuffer, DWORD nSize)
{
    if (!pBuffer || nSize == 0)
        return 0;
    std::string sList;
    for (const std::string& s : items)
    {
        sList += s;
        sList += '\0';
    }
    if (sList.size() + 1 <= nSize)
    {
        std::memcpy(pBuffer, sList.data(), sList.size());
        pBuffer[sList.size()] = '\0';
        if (sList.empty() && nSize > 1)
            pBuffer[1] = '\0';
        return static_cast<DWORD>(sList.size());
    }
    if (nSize < 2)
    {
        pBuffer[0] = '\0';
        return 0;
    }
    std::memcpy(pBuffer, sList.data(), nSize - 2);
    pBuffer[nSize - 2] = '\0';
    pBuffer[nSize - 1] = '\0';
    return nSize - 2;
}

bool HasLineBreak(const char* s)
{
    return s && (std::strchr(s, '\r') || std::strchr(s, '\n'));
}

// Names and values that a write would turn into other lines than the one meant.
bool WriteAllowed(const char* sSection, const char* sKey, const char* sValue)
{
    if (HasLineBreak(sSection) || HasLineBreak(sKey) || HasLineBreak(sValue))
        return false;
    if (std::strchr(sSection, ']'))
        return false;
    if (sKey)
    {
        const std::string sName = Trim(sKey);
        if (sName.empty() || sName.find('=') != std::string::npos || sName[0] == '[' || sName[0] == ';')
            return false;
    }
    return true;
}
} // namespace

DWORD GetPrivateProfileString(TProfileArg aSection, TProfileArg aKey, TProfileArg aDefault, char* pBuffer,
                              DWORD nSize, TProfileArg aFileName)
{
    if (!pBuffer || nSize == 0)
        return 0;
    const char* sSection = aSection.Get();
    const char* sKey = aKey.Get();
    std::lock_guard lock(g_iniMutex);
    const TIniText ini = TIniText::Load(aFileName.Get());
    if (!sSection)
        return CopyList(ini.SectionNames(), pBuffer, nSize);
    if (!sKey)
    {
        std::vector<std::string> keys;
        for (const TIniLine* pEntry : ini.Entries(Trim(sSection)))
        {
            if (std::none_of(keys.begin(), keys.end(), [&](const std::string& s) { return SameName(s, pEntry->sName); }))
                keys.push_back(pEntry->sName);
        }
        return CopyList(keys, pBuffer, nSize);
    }
    const TIniLine* pEntry = ini.FindEntry(Trim(sSection), Trim(sKey));
    return CopyText(pEntry ? Unquote(pEntry->sValue) : DefaultText(aDefault.Get()), pBuffer, nSize);
}

AnsiString GetPrivateProfileString(TProfileArg aSection, TProfileArg aKey, TProfileArg aDefault, TProfileArg aFileName)
{
    if (!aSection.Get() || !aKey.Get())
        return AnsiString(DefaultText(aDefault.Get()));
    std::lock_guard lock(g_iniMutex);
    const TIniText ini = TIniText::Load(aFileName.Get());
    const TIniLine* pEntry = ini.FindEntry(Trim(aSection.Get()), Trim(aKey.Get()));
    return AnsiString(pEntry ? Unquote(pEntry->sValue) : DefaultText(aDefault.Get()));
}

UINT GetPrivateProfileInt(TProfileArg aSection, TProfileArg aKey, int nDefault, TProfileArg aFileName)
{
    if (!aSection.Get() || !aKey.Get())
        return static_cast<UINT>(nDefault);
    std::string sValue;
    {
        std::lock_guard lock(g_iniMutex);
        const TIniText ini = TIniText::Load(aFileName.Get());
        const TIniLine* pEntry = ini.FindEntry(Trim(aSection.Get()), Trim(aKey.Get()));
        if (!pEntry)
            return static_cast<UINT>(nDefault);
        sValue = Unquote(pEntry->sValue);
    }
    if (sValue.empty())
        return static_cast<UINT>(nDefault);
    std::size_t i = 0;
    while (i < sValue.size() && IsBlank(sValue[i]))
        ++i;
    bool bNegative = false;
    if (i < sValue.size() && (sValue[i] == '-' || sValue[i] == '+'))
        bNegative = sValue[i++] == '-';
    UINT nValue = 0;
    // Unsigned arithmetic: a number beyond 32 bits wraps instead of overflowing.
    for (; i < sValue.size() && sValue[i] >= '0' && sValue[i] <= '9'; ++i)
        nValue = nValue * 10u + static_cast<UINT>(sValue[i] - '0');
    return bNegative ? 0u - nValue : nValue;
}

DWORD GetPrivateProfileSection(TProfileArg aSection, char* pBuffer, DWORD nSize, TProfileArg aFileName)
{
    if (!pBuffer || nSize == 0)
        return 0;
    if (!aSection.Get())
        return CopyList({}, pBuffer, nSize);
    std::lock_guard lock(g_iniMutex);
    const TIniText ini = TIniText::Load(aFileName.Get());
    std::vector<std::string> entries;
    for (const TIniLine* pEntry : ini.Entries(Trim(aSection.Get())))
        entries.push_back(pEntry->sName + "=" + pEntry->sValue);
    return CopyList(entries, pBuffer, nSize);
}

DWORD GetPrivateProfileSectionNames(char* pBuffer, DWORD nSize, TProfileArg aFileName)
{
    if (!pBuffer || nSize == 0)
        return 0;
    std::lock_guard lock(g_iniMutex);
    return CopyList(TIniText::Load(aFileName.Get()).SectionNames(), pBuffer, nSize);
}

BOOL WritePrivateProfileString(TProfileArg aSection, TProfileArg aKey, TProfileArg aValue, TProfileArg aFileName)
{
    const char* sSection = aSection.Get();
    const char* sKey = aKey.Get();
    const char* sValue = aValue.Get();
    const char* sFileName = aFileName.Get();
    if (!sSection)
        return sKey || sValue ? FALSE : TRUE;
    if (!sFileName || !*sFileName || !WriteAllowed(sSection, sKey, sValue))
        return FALSE;
    const std::string sSectionName = Trim(sSection);
    std::lock_guard lock(g_iniMutex);
    bool bFailed = false;
    TIniText ini = TIniText::Load(sFileName, &bFailed);
    if (bFailed)
        return FALSE;
    if (!sKey)
        return !ini.DeleteSection(sSectionName) || ini.Save(sFileName) ? TRUE : FALSE;
    if (!sValue)
        return !ini.DeleteKey(sSectionName, Trim(sKey)) || ini.Save(sFileName) ? TRUE : FALSE;
    ini.SetValue(sSectionName, Trim(sKey), sValue);
    return ini.Save(sFileName) ? TRUE : FALSE;
}
