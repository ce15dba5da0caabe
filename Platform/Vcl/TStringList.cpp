/*
 * Keeps an ordered vector of texts and converts it to and from lines, comma text, files and
 * streams. Name=Value access scans the items at each call, so there is no index to keep in step.
 * The parsers fill a local vector and move it in at the end. File and stream loads pass through
 * SetText and saves through Text, so they share one line format. A reference from Get points into
 * the vector and may dangle once items are added, removed or replaced.
 */
#include "TStringList.h"

#include "Exception.h"
#include "SysUtils.h"
#include "TMemoryStream.h"
#include "VclFileIo.h"

#include <algorithm>
#include <numeric>

namespace
{

[[noreturn]] void ThrowIndex(int nIndex)
{
    throw EStringListError(AnsiString("List index out of bounds (") + AnsiString(nIndex) + ")");
}

bool NeedsQuotes(const std::string& s)
{
    // Compared as unsigned, so Windows-1252 letters above 127 do not pass for control characters.
    // An empty text needs no quotes.
    return std::any_of(s.begin(), s.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == ',';
    });
}

// NUL counts as a blank: stopping at it, as the original's C strings did, would never move on.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

} // namespace

int TStringList::Add(const AnsiString& s)
{
    m_aItems.push_back(s);
    return Count() - 1;
}

void TStringList::Insert(int nIndex, const AnsiString& s)
{
    // Count() itself is allowed here and appends, unlike in Delete and Get.
    if (nIndex < 0 || nIndex > Count())
        ThrowIndex(nIndex);
    m_aItems.insert(m_aItems.begin() + nIndex, s);
}

void TStringList::Delete(int nIndex)
{
    if (nIndex < 0 || nIndex >= Count())
        ThrowIndex(nIndex);
    m_aItems.erase(m_aItems.begin() + nIndex);
}

AnsiString& TStringList::Get(int nIndex)
{
    if (nIndex < 0 || nIndex >= Count())
        ThrowIndex(nIndex);
    return m_aItems[static_cast<std::size_t>(nIndex)];
}

const AnsiString& TStringList::Get(int nIndex) const
{
    if (nIndex < 0 || nIndex >= Count())
        ThrowIndex(nIndex);
    return m_aItems[static_cast<std::size_t>(nIndex)];
}

int TStringList::IndexOf(const AnsiString& s) const
{
    for (int i = 0; i < Count(); ++i)
        if (AnsiCompareText(m_aItems[static_cast<std::size_t>(i)], s) == 0)
            return i;
    return -1;
}

int TStringList::IndexOfName(const AnsiString& sName) const
{
    for (int i = 0; i < Count(); ++i)
    {
        const AnsiString& s = m_aItems[static_cast<std::size_t>(i)];
        const int nEqual = s.Pos("=");
        // A line without "=" is skipped. For "Key=a=b" Pos answers 4, so the name is the first 3
        // characters; "=x" has an empty name.
        if (nEqual > 0 && AnsiCompareText(s.SubString(1, nEqual - 1), sName) == 0)
            return i;
    }
    return -1;
}

AnsiString TStringList::GetValue(const AnsiString& sName) const
{
    const int i = IndexOfName(sName);
    if (i < 0)
        return AnsiString();
    const AnsiString& s = m_aItems[static_cast<std::size_t>(i)];
    // The whole length is more than is left, and SubString clamps it. "Key=a=b" gives "a=b", as
    // only the first "=" separates.
    return s.SubString(s.Pos("=") + 1, s.Length());
}

void TStringList::SetValue(const AnsiString& sName, const AnsiString& sValue)
{
    const int i = IndexOfName(sName);
    if (sValue.IsEmpty())
    {
        if (i >= 0)
            Delete(i);
        return;
    }
    // A found line is rewritten with its name too, so it takes the caller's spelling: "name=1" set
    // through "NAME" to "2" becomes "NAME=2".
    if (i < 0)
        Add(sName + "=" + sValue);
    else
        m_aItems[static_cast<std::size_t>(i)] = sName + "=" + sValue;
}

void TStringList::Sort()
{
    // One sort key per text instead of folding both texts at every comparison.
    std::vector<std::string> aKeys;
    aKeys.reserve(m_aItems.size());
    for (const AnsiString& s : m_aItems)
        aKeys.push_back(AnsiSortKey(s, true));
    // Positions are sorted instead of the texts, so each key stays matched to its item. For "b",
    // "a", "B" the order becomes 1, 0, 2, with "b" still before "B" because the sort is stable.
    std::vector<std::size_t> aOrder(m_aItems.size());
    std::iota(aOrder.begin(), aOrder.end(), std::size_t{0});
    std::stable_sort(aOrder.begin(), aOrder.end(), [&](std::size_t a, std::size_t b) { return aKeys[a] < aKeys[b]; });
    std::vector<AnsiString> aSorted;
    aSorted.reserve(m_aItems.size());
    // Each position occurs once in aOrder, so no item is moved from twice.
    for (std::size_t i : aOrder)
        aSorted.push_back(std::move(m_aItems[i]));
    m_aItems = std::move(aSorted);
}

AnsiString TStringList::Text() const
{
    std::string s;
    for (const AnsiString& item : m_aItems)
    {
        s += item.str();
        s += "\r\n";
    }
    return AnsiString(std::move(s));
}

void TStringList::SetText(const AnsiString& sText)
{
    // Filled apart from m_aItems, so sText may even be an item of this list.
    std::vector<AnsiString> aItems;
    const std::string& s = sText.str();
    std::size_t nStart = 0;
    // "a\r\n\r\nb" gives "a", "" and "b". A line end at the very end adds no empty text, because
    // nStart then equals the size and the loop stops; this lets Text() read back with the same
    // count.
    while (nStart < s.size())
    {
        const std::size_t nEnd = s.find_first_of("\r\n", nStart);
        if (nEnd == std::string::npos)
        {
            aItems.emplace_back(s.substr(nStart));
            break;
        }
        aItems.emplace_back(s.substr(nStart, nEnd - nStart));
        // CR LF is skipped as one line end; the bounds test comes first for a CR that is the last
        // byte.
        nStart = nEnd + ((s[nEnd] == '\r' && nEnd + 1 < s.size() && s[nEnd + 1] == '\n') ? 2 : 1);
    }
    m_aItems = std::move(aItems);
}

AnsiString TStringList::CommaText() const
{
    if (Count() == 1 && m_aItems[0].IsEmpty())
        return "\"\""; // else a single empty text would read back as no text at all
    std::string s;
    for (std::size_t i = 0; i < m_aItems.size(); ++i)
    {
        if (i > 0)
            s += ',';
        // Empty texts among several need no quotes, as the commas mark them: two of them give ",",
        // which SetCommaText reads as two.
        const std::string& item = m_aItems[i].str();
        if (!NeedsQuotes(item))
        {
            s += item;
            continue;
        }
        s += '"';
        // A text a"b is written as "a""b".
        for (char c : item)
        {
            if (c == '"')
                s += '"';
            s += c;
        }
        s += '"';
    }
    return AnsiString(std::move(s));
}

void TStringList::SetCommaText(const AnsiString& sText)
{
    std::vector<AnsiString> aItems;
    const std::string& s = sText.str();
    const std::size_t n = s.size();
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < n && IsBlank(s[i]))
            ++i;
    };
    skipBlanks();
    while (i < n)
    {
        std::string sItem;
        if (s[i] == '"')
        {
            // Up to the closing quote; a doubled quote stands for one.
            for (++i; i < n; ++i)
            {
                // At a doubled quote i steps to the second one, which is then added below. A
                // single quote ends the text and is passed over; without one, the text runs to the
                // end.
                if (s[i] == '"')
                {
                    if (i + 1 < n && s[i + 1] == '"')
                        ++i;
                    else
                    {
                        ++i;
                        break;
                    }
                }
                sItem += s[i];
            }
        }
        else
        {
            // Stops at a blank or a comma, so "x y,z" gives three texts. A quote inside such a
            // text is kept as it is. At a comma the text is empty, and the comma is consumed
            // below, so the loop moves on.
            while (i < n && static_cast<unsigned char>(s[i]) > ' ' && s[i] != ',')
                sItem += s[i++];
        }
        aItems.emplace_back(std::move(sItem));
        skipBlanks();
        if (i < n && s[i] == ',')
        {
            ++i;
            if (i == n)
                aItems.emplace_back(); // a trailing comma ends with an empty text
            skipBlanks();
        }
    }
    m_aItems = std::move(aItems);
}

void TStringList::LoadFromFile(const TSystemPathArg& sFileName, std::uint64_t nMaxBytes,
                               VclFileIo::TNameOf::TEnum eName)
{
    SetText(AnsiString(VclFileIo::ReadWholeFile(sFileName, nMaxBytes, eName)));
}

void TStringList::SaveToFile(const TSystemPathArg& sFileName, VclFileIo::TNameOf::TEnum eName) const
{
    VclFileIo::WriteWholeFile(sFileName, Text().str(), eName);
}

void TStringList::LoadFromStream(TStream* pStream)
{
    const long long nSize = pStream->Size() - pStream->Position();
    std::string s(static_cast<std::size_t>(std::max(nSize, 0LL)), '\0');
    // Cut to what Read delivered, so a short read leaves no NUL bytes at the end.
    s.resize(static_cast<std::size_t>(pStream->Read(s.data(), static_cast<int>(s.size()))));
    SetText(AnsiString(std::move(s)));
}

void TStringList::SaveToStream(TStream* pStream) const
{
    // Held in a local so that the bytes stay valid during the write.
    const AnsiString s = Text();
    pStream->WriteBuffer(s.data(), s.Length());
}
