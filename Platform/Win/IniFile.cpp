#include "IniFile.h"

#include "AnsiString.h"
#include "SysUtils.h"
#include "VclFileIo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace
{
// The most an INI file may hold (the settings, a module profile): far beyond any of ours, short of
// filling the memory; a larger one reads as unreadable.
constexpr std::uint64_t nMaxIniBytes = VclFileIo::MiB(4);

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

// A file's name as the messages show it: a system path as given, a native one as ShownPath shows it.
AnsiString GezeigterName(const TPathArg& Datei)
{
    if (Datei.IsEmpty())
        return AnsiString();
    if (const AnsiString* pSystem = Datei.System())
        return *pSystem;
    return ShownPath(Datei.Native());
}

class TIniText
{
public:
    // A missing or unreadable file reads as empty, as on the original platform. pbFailed tells a
    // file that exists but could not be read, which a write must not replace; psFehler then says why.
    static TIniText Load(const TPathArg& Datei, bool* pbFailed = nullptr, AnsiString* psFehler = nullptr)
    {
        TIniText ini;
        if (pbFailed)
            *pbFailed = false;
        if (Datei.IsEmpty())
            return ini;
        std::string sData;
        try
        {
            if (const AnsiString* pSystem = Datei.System())
                sData = VclFileIo::ReadWholeFile(*pSystem, nMaxIniBytes, VclFileIo::TNameOf::Program);
            else
                sData = VclFileIo::ReadWholeFile(Datei.Native(), nMaxIniBytes, VclFileIo::TNameOf::Program);
        }
        catch (const Exception& e)
        {
            struct stat st{};
            const bool bFailed = ::stat(Datei.Native().c_str(), &st) == 0 || errno != ENOENT;
            if (pbFailed)
                *pbFailed = bFailed;
            if (psFehler && bFailed)
                *psFehler = e.Message;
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

    // False when the file could not be written; psFehler then says why, naming the file.
    bool Save(const TPathArg& Datei, AnsiString* psFehler = nullptr) const
    {
        std::string sData;
        for (const TIniLine& line : m_lines)
        {
            sData += line.sText;
            sData += "\r\n";
        }
        try
        {
            if (const AnsiString* pSystem = Datei.System())
                VclFileIo::WriteWholeFile(*pSystem, sData, VclFileIo::TNameOf::Program);
            else
                VclFileIo::WriteWholeFile(Datei.Native(), sData, VclFileIo::TNameOf::Program);
            return true;
        }
        catch (const Exception& e)
        {
            if (psFehler)
                *psFehler = e.Message;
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

    // True when a line changed or was added.
    bool SetValue(const std::string& sSection, const std::string& sKey, const std::string& sValue)
    {
        auto nHeader = FindSection(sSection);
        if (!nHeader)
        {
            m_lines.push_back(Classify("[" + sSection + "]"));
            m_lines.push_back(Classify(sKey + "=" + sValue));
            return true;
        }
        const std::size_t nEnd = SectionEnd(*nHeader);
        std::size_t nInsert = *nHeader + 1;
        for (std::size_t i = *nHeader + 1; i < nEnd; ++i)
        {
            TIniLine& line = m_lines[i];
            if (line.eKind == TIniLine::Entry && SameName(line.sName, sKey))
            {
                // The key keeps its spelling and place.
                std::string sText = line.sName + "=" + sValue;
                if (sText == line.sText)
                    return false;
                line = Classify(std::move(sText));
                return true;
            }
            // A new key goes after the last entry, before blank lines and comments that lead into
            // the next section.
            if (line.eKind == TIniLine::Entry)
                nInsert = i + 1;
        }
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(nInsert), Classify(sKey + "=" + sValue));
        return true;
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

// What a file looked like when its content was taken: a file replaced through a temporary file
// gets a new inode, one written in place a new size or change time.
struct TDateiStand
{
    bool bDa = false;
    dev_t nGeraet = 0;
    ino_t nInode = 0;
    off_t nGroesse = 0;
    std::int64_t nMtimeNs = 0;
    std::int64_t nCtimeNs = 0;

    static TDateiStand Von(const TNativePath& sNativePath)
    {
        TDateiStand st;
        struct stat s{};
        if (::stat(sNativePath.c_str(), &s) != 0)
            return st;
        st.bDa = true;
        st.nGeraet = s.st_dev;
        st.nInode = s.st_ino;
        st.nGroesse = s.st_size;
        st.nMtimeNs = std::int64_t(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec;
        st.nCtimeNs = std::int64_t(s.st_ctim.tv_sec) * 1000000000 + s.st_ctim.tv_nsec;
        return st;
    }
    bool operator==(const TDateiStand&) const = default;
};

// The profile files' content kept in memory while a request runs (TProfilAnfrage). A read takes
// the kept content: a changed one always, an unchanged one while the file on disk is as it was
// read. A write changes the kept content; the file is written once, when the last request ends or
// a flush asks for it. Outside requests every read loads the file and every write replaces it.
// All members are used under m_mutex.
class TIniSpeicher
{
public:
    ~TIniSpeicher()
    {
        // A program that ends inside a request still writes what the request changed (unless a
        // thread is stuck inside a profile call at the end).
        std::unique_lock lock(m_mutex, std::try_to_lock);
        if (lock.owns_lock())
            Flush(nullptr);
    }

    std::mutex m_mutex;

    // The content to read; a file not kept is loaded into Ersatz.
    const TIniText& Text(const TPathArg& Datei, TIniText& Ersatz)
    {
        if (Datei.IsEmpty())
            return Ersatz;
        const TNativePath sNative = Datei.Native();
        const std::string sKey = Schluessel(sNative);
        auto it = m_map.find(sKey);
        if (it != m_map.end() && it->second.bGeaendert)
            return it->second.Text;
        if (m_nAnfragen == 0)
        {
            Ersatz = TIniText::Load(Datei);
            return Ersatz;
        }
        const TDateiStand Stand = TDateiStand::Von(sNative);
        if (it != m_map.end() && it->second.Stand == Stand)
            return it->second.Text;
        bool bFailed = false;
        TIniText ini = TIniText::Load(Datei, &bFailed);
        if (bFailed)
        {
            // Unreadable now: read as empty, as ever, and keep nothing.
            if (it != m_map.end())
                m_map.erase(it);
            Ersatz = std::move(ini);
            return Ersatz;
        }
        TEintrag& e = m_map[sKey];
        e = TEintrag{Datei, std::move(ini), Stand, false};
        return e.Text;
    }

    // fnAendern changes the text and answers whether a line changed. bAuchUnveraendert: outside a
    // request, the file is written even when nothing changed (a value written anew). FALSE: sFehler
    // says why, naming the file.
    BOOL Schreiben(const TPathArg& Datei, const std::function<bool(TIniText&)>& fnAendern, bool bAuchUnveraendert,
                   AnsiString& sFehler)
    {
        const TNativePath sNative = Datei.Native();
        const std::string sKey = Schluessel(sNative);
        auto it = m_map.find(sKey);
        TIniText ini;
        if (it != m_map.end() && (it->second.bGeaendert ||
                                  (m_nAnfragen > 0 && it->second.Stand == TDateiStand::Von(sNative))))
            ini = it->second.Text;
        else
        {
            const TDateiStand Stand = TDateiStand::Von(sNative);
            bool bFailed = false;
            ini = TIniText::Load(Datei, &bFailed, &sFehler);
            if (bFailed)
                return FALSE;
            if (m_nAnfragen > 0)
            {
                it = m_map.insert_or_assign(sKey, TEintrag{Datei, ini, Stand, false}).first;
            }
        }
        const bool bGeaendert = fnAendern(ini);
        if (m_nAnfragen > 0)
        {
            if (!bGeaendert)
                return TRUE;
            // A file that cannot be written is refused now, not only when the request ends.
            if (!it->second.bGeaendert)
                if (sFehler = SchreibFehler(sNative, GezeigterName(Datei)); !sFehler.IsEmpty())
                    return FALSE;
            it->second.Text = std::move(ini);
            it->second.bGeaendert = true;
            return TRUE;
        }
        if (!bGeaendert && !bAuchUnveraendert)
            return TRUE;
        if (!ini.Save(Datei, &sFehler))
            return FALSE;
        if (it != m_map.end())
            m_map.erase(it);
        return TRUE;
    }

    // Writes the changed files (only that one when Nur names one), each once; false when one could
    // not be written: it stays changed and the next flush tries again; psFehler says why of the first.
    bool Flush(const TPathArg& Nur, AnsiString* psFehler = nullptr)
    {
        const std::string sNur = Nur.IsNull() ? std::string() : Schluessel(Nur.Native());
        bool bOk = true;
        for (auto& [sKey, e] : m_map)
        {
            if (!e.bGeaendert || (!Nur.IsNull() && sKey != sNur))
                continue;
            AnsiString sFehler;
            if (!e.Text.Save(e.Datei, &sFehler))
            {
                if (bOk && psFehler)
                    *psFehler = sFehler;
                bOk = false;
                continue;
            }
            e.bGeaendert = false;
            e.Stand = TDateiStand::Von(e.Datei.Native());
        }
        return bOk;
    }

    void Beginn() { ++m_nAnfragen; }

    void Ende()
    {
        if (--m_nAnfragen > 0)
            return;
        Flush(nullptr);
        // Outside requests files are read anew; only what could not be written is kept.
        std::erase_if(m_map, [](const auto& p) { return !p.second.bGeaendert; });
    }

private:
    struct TEintrag
    {
        TPathArg Datei = nullptr; // as the caller named it
        TIniText Text;
        TDateiStand Stand;      // of the file on disk when read or last written
        bool bGeaendert = false;
    };

    // One entry per file, however its name is spelt (relative, through a symbolic link).
    static std::string Schluessel(const TNativePath& sNative)
    {
        std::error_code ec;
        std::filesystem::path p = std::filesystem::absolute(sNative, ec);
        if (ec)
            return sNative.str();
        std::filesystem::path c = std::filesystem::weakly_canonical(p, ec);
        return ec ? p.lexically_normal().string() : c.string();
    }

    // Why a replacing write cannot succeed, naming the file: the file (when it exists) or its folder
    // is not writable; empty when it can.
    static AnsiString SchreibFehler(const TNativePath& sNative, const AnsiString& sName)
    {
        std::error_code ec;
        std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(sNative, ec), ec);
        if (ec)
            p = sNative;
        struct stat s{};
        if (::stat(p.c_str(), &s) == 0)
        {
            if (S_ISDIR(s.st_mode))
                return VclFileIo::FileErrorText("Cannot create file", sName, EISDIR);
            if (::access(p.c_str(), W_OK) != 0)
                return VclFileIo::FileErrorText("Cannot create file", sName, errno);
        }
        std::filesystem::path dir = p.parent_path();
        if (dir.empty())
            dir = ".";
        struct stat d{};
        if (::stat(dir.c_str(), &d) != 0)
            return VclFileIo::FileErrorText("Cannot create file", sName, errno);
        if (!S_ISDIR(d.st_mode))
            return VclFileIo::FileErrorText("Cannot create file", sName, ENOTDIR);
        if (::access(dir.c_str(), W_OK | X_OK) != 0)
            return VclFileIo::FileErrorText("Cannot create file", sName, errno);
        return AnsiString();
    }

    std::map<std::string, TEintrag> m_map;
    int m_nAnfragen = 0;
};

// Why the calling thread's last write answered FALSE (LastProfileWriteError).
thread_local AnsiString t_sSchreibFehler;

TIniSpeicher& Speicher()
{
    static TIniSpeicher s_Speicher;
    return s_Speicher;
}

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
                              DWORD nSize, const TPathArg& aFileName)
{
    if (!pBuffer || nSize == 0)
        return 0;
    const char* sSection = aSection.Get();
    const char* sKey = aKey.Get();
    std::lock_guard lock(Speicher().m_mutex);
    TIniText Ersatz;
    const TIniText& ini = Speicher().Text(aFileName, Ersatz);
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

AnsiString GetPrivateProfileString(TProfileArg aSection, TProfileArg aKey, TProfileArg aDefault,
                                   const TPathArg& aFileName)
{
    if (!aSection.Get() || !aKey.Get())
        return AnsiString(DefaultText(aDefault.Get()));
    std::lock_guard lock(Speicher().m_mutex);
    TIniText Ersatz;
    const TIniText& ini = Speicher().Text(aFileName, Ersatz);
    const TIniLine* pEntry = ini.FindEntry(Trim(aSection.Get()), Trim(aKey.Get()));
    return AnsiString(pEntry ? Unquote(pEntry->sValue) : DefaultText(aDefault.Get()));
}

AnsiString ProfileFileError(const TPathArg& aFileName)
{
    bool bFailed = false;
    AnsiString sFehler;
    TIniText::Load(aFileName, &bFailed, &sFehler);
    return sFehler;
}

UINT GetPrivateProfileInt(TProfileArg aSection, TProfileArg aKey, int nDefault, const TPathArg& aFileName)
{
    if (!aSection.Get() || !aKey.Get())
        return static_cast<UINT>(nDefault);
    std::string sValue;
    {
        std::lock_guard lock(Speicher().m_mutex);
        TIniText Ersatz;
        const TIniText& ini = Speicher().Text(aFileName, Ersatz);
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

DWORD GetPrivateProfileSection(TProfileArg aSection, char* pBuffer, DWORD nSize, const TPathArg& aFileName)
{
    if (!pBuffer || nSize == 0)
        return 0;
    if (!aSection.Get())
        return CopyList({}, pBuffer, nSize);
    std::lock_guard lock(Speicher().m_mutex);
    TIniText Ersatz;
    const TIniText& ini = Speicher().Text(aFileName, Ersatz);
    std::vector<std::string> entries;
    for (const TIniLine* pEntry : ini.Entries(Trim(aSection.Get())))
        entries.push_back(pEntry->sName + "=" + pEntry->sValue);
    return CopyList(entries, pBuffer, nSize);
}

DWORD GetPrivateProfileSectionNames(char* pBuffer, DWORD nSize, const TPathArg& aFileName)
{
    if (!pBuffer || nSize == 0)
        return 0;
    std::lock_guard lock(Speicher().m_mutex);
    TIniText Ersatz;
    return CopyList(Speicher().Text(aFileName, Ersatz).SectionNames(), pBuffer, nSize);
}

BOOL WritePrivateProfileString(TProfileArg aSection, TProfileArg aKey, TProfileArg aValue,
                               const TPathArg& aFileName)
{
    const char* sSection = aSection.Get();
    const char* sKey = aKey.Get();
    const char* sValue = aValue.Get();
    AnsiString& sFehler = t_sSchreibFehler;
    sFehler = AnsiString();
    const AnsiString sDatei = GezeigterName(aFileName);
    if (!sSection)
    {
        if (sKey || sValue)
        {
            sFehler = "Cannot write file \"" + sDatei + "\". A key or a value without a section";
            return FALSE;
        }
        if (aFileName.IsEmpty())
            return TRUE;
        std::lock_guard lock(Speicher().m_mutex);
        return Speicher().Flush(aFileName, &sFehler) ? TRUE : FALSE;
    }
    if (aFileName.IsEmpty())
    {
        sFehler = "Cannot write a setting without a file name";
        return FALSE;
    }
    if (!WriteAllowed(sSection, sKey, sValue))
    {
        sFehler = "Cannot write file \"" + sDatei + "\". The section, key or value would break its lines";
        return FALSE;
    }
    const std::string sSectionName = Trim(sSection);
    std::lock_guard lock(Speicher().m_mutex);
    if (!sKey)
        return Speicher().Schreiben(
            aFileName, [&](TIniText& ini) { return ini.DeleteSection(sSectionName); }, false, sFehler);
    if (!sValue)
        return Speicher().Schreiben(
            aFileName, [&](TIniText& ini) { return ini.DeleteKey(sSectionName, Trim(sKey)); }, false, sFehler);
    return Speicher().Schreiben(
        aFileName, [&](TIniText& ini) { return ini.SetValue(sSectionName, Trim(sKey), sValue); }, true, sFehler);
}

BOOL FlushPrivateProfiles()
{
    t_sSchreibFehler = AnsiString();
    std::lock_guard lock(Speicher().m_mutex);
    return Speicher().Flush(nullptr, &t_sSchreibFehler) ? TRUE : FALSE;
}

AnsiString LastProfileWriteError() { return t_sSchreibFehler; }

TProfilAnfrage::TProfilAnfrage()
{
    std::lock_guard lock(Speicher().m_mutex);
    Speicher().Beginn();
}

TProfilAnfrage::~TProfilAnfrage()
{
    std::lock_guard lock(Speicher().m_mutex);
    Speicher().Ende();
}
