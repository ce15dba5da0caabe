/*
 * Stores text as Windows-1252 bytes and gives it 1-based editing, formatting, a language-like sort
 * order and conversion to and from UTF-8. All collating goes through CollationKey, which folds a
 * text into bytes that sort in the wanted order, so AnsiCompare, AnsiCompareIC and AnsiSortKey
 * agree with one another. Utf8Sequence is the single judge of what counts as UTF-8: DecodeUtf8
 * uses it for the lenient and the strict conversion, Utf8ErrorOffset for checking alone. The
 * formatting methods share VFormatInto, which appends to whatever string it is given.
 */
#include "AnsiString.h"

#include "Exception.h"
#include "SysUtils.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ostream>

namespace
{

// Code points of the bytes 0x80..0x9F. The five bytes Windows-1252 leaves undefined keep their C1 code.
constexpr std::array<char32_t, 32> c_aHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

char32_t CodePointOf(unsigned char b)
{
    // Outside 0x80..0x9F a Windows-1252 byte equals its code point, so 32 table entries are
    // enough: 0x80 reads entry 0 and gives 0x20AC.
    return (b >= 0x80 && b <= 0x9F) ? c_aHighTable[b - 0x80] : char32_t(b);
}

// The Windows-1252 byte of a code point, or '?' when it has none.
char ByteOf(char32_t c)
{
    // 0x80..0x9F must not pass straight through. U+0081 is found in the table at index 1 and gives
    // byte 0x81, while U+0080 is not there and ends as '?'.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < c_aHighTable.size(); ++i)
        if (c_aHighTable[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

// Three bytes are enough for what CodePointOf yields, at most 0x2122; a code point above 0xFFFF
// would not fit. 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& s, char32_t c)
{
    if (c < 0x80)
        s += static_cast<char>(c);
    else if (c < 0x800)
    {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Case mapping of Windows-1252 letters.
unsigned char UpperOf(unsigned char b)
{
    // In these ranges the two cases lie 0x20 apart (ä 0xE4, Ä 0xC4). 0xF7 is the division sign,
    // and ß (0xDF) lies outside and stays as it is.
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
        return b - 0x20;
    // These pairs have other distances, such as 0x10 for š and 0x60 for ÿ, so they are listed
    // singly.
    switch (b)
    {
    case 0x9A: return 0x8A; // š
    case 0x9C: return 0x8C; // œ
    case 0x9E: return 0x8E; // ž
    case 0xFF: return 0x9F; // ÿ
    default: return b;
    }
}

// Exact inverse of UpperOf. CollationKey also takes a byte changed here as the sign of an
// upper-case letter, so a wrong mapping would disturb sorting too.
unsigned char LowerOf(unsigned char b)
{
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7))
        return b + 0x20;
    switch (b)
    {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return b;
    }
}

// Collation: symbols and controls first (by byte), then digits, then letters in alphabetical
// order. Accents differ on a second level, case on a third (lower case first), as a word sort by
// the user's language does. Ligatures and ß expand to two letters.
struct TCollationUnit
{
    // Never 0, because two zero bytes end this level in the key.
    std::uint16_t wPrimary;
    std::uint8_t bAccent;
};

constexpr std::uint16_t c_wDigitBase = 0x200;
constexpr std::uint16_t c_wLetterBase = 0x300;

// Steps of 4 leave room between letters: z is 0x364, and þ takes 0x366 without a clash. Expects
// 'a'..'z'.
std::uint16_t LetterWeight(char cLower) { return c_wLetterBase + 4 * (cLower - 'a'); }

// Folds a lower-case byte into base letters and an accent code; answers the count of units (0: no letter).
int FoldLetter(unsigned char b, TCollationUnit aOut[2])
{
    // Accent codes: 1 grave, 2 acute, 3 circumflex, 4 tilde, 5 diaeresis, 6 ring, 7 cedilla,
    // 8 stroke, 9 caron, 10 ordinal/eth/hook, 11 ligature.
    struct TFold { unsigned char b; char cBase; std::uint8_t bAccent; };
    // Holds lower-case bytes and letters without a case partner only, since CollationKey lowers
    // each byte before folding it.
    static constexpr TFold c_aFolds[] = {
        {0xE0, 'a', 1}, {0xE1, 'a', 2}, {0xE2, 'a', 3}, {0xE3, 'a', 4}, {0xE4, 'a', 5}, {0xE5, 'a', 6},
        {0xE7, 'c', 7}, {0xE8, 'e', 1}, {0xE9, 'e', 2}, {0xEA, 'e', 3}, {0xEB, 'e', 5}, {0xEC, 'i', 1},
        {0xED, 'i', 2}, {0xEE, 'i', 3}, {0xEF, 'i', 5}, {0xF0, 'd', 10}, {0xF1, 'n', 4}, {0xF2, 'o', 1},
        {0xF3, 'o', 2}, {0xF4, 'o', 3}, {0xF5, 'o', 4}, {0xF6, 'o', 5}, {0xF8, 'o', 8}, {0xF9, 'u', 1},
        {0xFA, 'u', 2}, {0xFB, 'u', 3}, {0xFC, 'u', 5}, {0xFD, 'y', 2}, {0xFF, 'y', 5}, {0x9A, 's', 9},
        {0x9E, 'z', 9}, {0x83, 'f', 10}, {0xAA, 'a', 10}, {0xBA, 'o', 10},
    };
    if (b >= 'a' && b <= 'z')
    {
        aOut[0] = {LetterWeight(static_cast<char>(b)), 0};
        return 1;
    }
    switch (b)
    {
    case 0xE6: aOut[0] = {LetterWeight('a'), 11}; aOut[1] = {LetterWeight('e'), 11}; return 2; // æ
    case 0x9C: aOut[0] = {LetterWeight('o'), 11}; aOut[1] = {LetterWeight('e'), 11}; return 2; // œ
    // Same primaries as "ss" but a higher accent code, so ß sorts next to "ss" and after it.
    case 0xDF: aOut[0] = {LetterWeight('s'), 11}; aOut[1] = {LetterWeight('s'), 11}; return 2; // ß
    case 0xFE: aOut[0] = {static_cast<std::uint16_t>(LetterWeight('z') + 2), 0}; return 1;  // þ after z
    default: break;
    }
    for (const TFold& f : c_aFolds)
        if (f.b == b)
        {
            aOut[0] = {LetterWeight(f.cBase), f.bAccent};
            return 1;
        }
    // Tells CollationKey to weigh the byte itself, as a digit or a symbol.
    return 0;
}

// A byte string whose plain byte order is the collation order of s.
std::string CollationKey(const std::string& s, bool bIgnoreCase)
{
    // Each level is collected for the whole text before the next one counts. "äa" therefore sorts
    // before "ab": the second letters differ on the primary level, so the accent on ä is not
    // reached.
    std::string sPrimary, sAccent, sCase;
    for (char c : s)
    {
        const auto b = static_cast<unsigned char>(c);
        const unsigned char bLower = LowerOf(b);
        const bool bUpper = bLower != b;
        TCollationUnit aUnits[2];
        int nUnits = FoldLetter(bLower, aUnits);
        if (nUnits == 0)
        {
            // The + 1 keeps a zero byte from getting weight 0, which is kept for the terminator.
            // '7' gets 0x207.
            const std::uint16_t w = (b >= '0' && b <= '9') ? std::uint16_t(c_wDigitBase + (b - '0')) : std::uint16_t(b + 1);
            aUnits[0] = {w, 0};
            nUnits = 1;
        }
        // Every unit adds one accent and one case mark, even the two units of a ligature, so texts
        // with equal primaries have accent and case levels of equal length.
        for (int i = 0; i < nUnits; ++i)
        {
            // High byte first, so that comparing bytes gives the numeric order of the weights;
            // std::string compares chars as unsigned.
            sPrimary += static_cast<char>(aUnits[i].wPrimary >> 8);
            sPrimary += static_cast<char>(aUnits[i].wPrimary & 0xFF);
            // Shifted by one to keep 0 free as the separator.
            sAccent += static_cast<char>(aUnits[i].bAccent + 1);
            sCase += static_cast<char>(bUpper ? 2 : 1);
        }
    }
    std::string sKey = sPrimary;
    // Lower than any weight, so a prefix sorts first: after "a", 00 00 meets 03 04 of "ab". A
    // single zero could pass for the high byte of a symbol's weight.
    sKey.append(2, '\0');
    sKey += sAccent;
    // Without these levels "A" and "a" give the same key, while "a" and "ä" still differ by
    // accent.
    if (!bIgnoreCase)
    {
        sKey += '\0';
        sKey += sCase;
        sKey += '\0';
        sKey += s; // distinct texts never compare equal
    }
    return sKey;
}

// std::string::compare promises only the sign of its result; this narrows it to -1, 0 or 1.
int Sign(int n) { return (n > 0) - (n < 0); }

void VFormatInto(std::string& s, const char* fmt, va_list args)
{
    // The first vsnprintf uses up args, so a second pass needs its own copy, which must be ended
    // on every way out.
    va_list args2;
    va_copy(args2, args);
    char aBuffer[256];
    const int n = std::vsnprintf(aBuffer, sizeof aBuffer, fmt, args);
    // A formatting error leaves s as it was.
    if (n < 0)
    {
        va_end(args2);
        return;
    }
    // n excludes the terminator, so 255 characters still fit the buffer and 256 take the second
    // pass.
    if (static_cast<std::size_t>(n) < sizeof aBuffer)
        s.append(aBuffer, static_cast<std::size_t>(n));
    else
    {
        const std::size_t nOld = s.size();
        // One byte more than the text, for the terminator that vsnprintf writes; the second resize
        // drops it again.
        s.resize(nOld + static_cast<std::size_t>(n) + 1);
        std::vsnprintf(s.data() + nOld, static_cast<std::size_t>(n) + 1, fmt, args2);
        s.resize(nOld + static_cast<std::size_t>(n));
    }
    va_end(args2);
}

[[noreturn]] void ThrowIndex(int nIndex, int nLength)
{
    throw ERangeError(AnsiString("Range check error: index ") + AnsiString(nIndex) + " outside 1.." + AnsiString(nLength));
}

} // namespace

AnsiString::AnsiString(const char* s) : m_s(s ? s : "") {}

AnsiString::AnsiString(const char* s, int nLength)
{
    // Copies exactly nLength bytes, zero bytes included, so s must have that many.
    if (s && nLength > 0)
        m_s.assign(s, static_cast<std::size_t>(nLength));
}

AnsiString::AnsiString(int n) : m_s(std::to_string(n)) {}
AnsiString::AnsiString(unsigned int n) : m_s(std::to_string(n)) {}
AnsiString::AnsiString(long n) : m_s(std::to_string(n)) {}
AnsiString::AnsiString(unsigned long n) : m_s(std::to_string(n)) {}
AnsiString::AnsiString(long long n) : m_s(std::to_string(n)) {}
AnsiString::AnsiString(double d) : m_s(FloatToStr(d).str()) {}

char& AnsiString::operator[](int nIndex)
{
    // The returned reference holds only until the text is next changed in length or replaced.
    if (nIndex < 1 || nIndex > Length())
        ThrowIndex(nIndex, Length());
    return m_s[static_cast<std::size_t>(nIndex - 1)];
}

char AnsiString::operator[](int nIndex) const
{
    if (nIndex < 1 || nIndex > Length())
        ThrowIndex(nIndex, Length());
    return m_s[static_cast<std::size_t>(nIndex - 1)];
}

AnsiString AnsiString::SubString(int nStart, int nCount) const
{
    // The count is not shortened by the shift: SubString(-1, 3) gives the first three bytes.
    if (nStart < 1)
        nStart = 1;
    // substr throws for a start beyond the end, and a negative count would turn into a huge one.
    if (nCount < 1 || nStart > Length())
        return AnsiString();
    return AnsiString(m_s.substr(static_cast<std::size_t>(nStart - 1), static_cast<std::size_t>(nCount)));
}

int AnsiString::Pos(const AnsiString& sSub) const
{
    // find would report an empty needle at offset 0, which would come out as position 1.
    if (sSub.IsEmpty())
        return 0;
    const auto n = m_s.find(sSub.m_s);
    return n == std::string::npos ? 0 : static_cast<int>(n) + 1;
}

int AnsiString::LastDelimiter(const AnsiString& sDelimiters) const
{
    // Each byte of sDelimiters counts by itself: "./" on "a.b/c" answers 4.
    const auto n = m_s.find_last_of(sDelimiters.m_s);
    return n == std::string::npos ? 0 : static_cast<int>(n) + 1;
}

namespace
{
// Where char is signed, ä (0xE4) is negative and would count as a blank without the cast.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
} // namespace

AnsiString AnsiString::Trim() const { return TrimLeft().TrimRight(); }

AnsiString AnsiString::TrimLeft() const
{
    const auto it = std::find_if_not(m_s.begin(), m_s.end(), IsBlank);
    return AnsiString(std::string(it, m_s.end()));
}

AnsiString AnsiString::TrimRight() const
{
    // base() points just behind the last byte kept; for a text of blanks only it is begin(), which
    // gives "".
    const auto it = std::find_if_not(m_s.rbegin(), m_s.rend(), IsBlank);
    return AnsiString(std::string(m_s.begin(), it.base()));
}

AnsiString AnsiString::UpperCase() const
{
    std::string s(m_s);
    for (char& c : s)
        c = static_cast<char>(UpperOf(static_cast<unsigned char>(c)));
    return AnsiString(std::move(s));
}

AnsiString AnsiString::LowerCase() const
{
    std::string s(m_s);
    for (char& c : s)
        c = static_cast<char>(LowerOf(static_cast<unsigned char>(c)));
    return AnsiString(std::move(s));
}

AnsiString& AnsiString::Insert(const AnsiString& s, int nIndex)
{
    // An index below 1 inserts at the front. For an empty text both bounds are 1, so the range
    // stays valid.
    const int nAt = std::clamp(nIndex, 1, Length() + 1);
    m_s.insert(static_cast<std::size_t>(nAt - 1), s.m_s);
    return *this;
}

AnsiString& AnsiString::Delete(int nIndex, int nCount)
{
    // Unlike SubString, a start below 1 is not moved up but leaves the text alone. A count past
    // the end stops there.
    if (nIndex >= 1 && nIndex <= Length() && nCount > 0)
        m_s.erase(static_cast<std::size_t>(nIndex - 1), static_cast<std::size_t>(nCount));
    return *this;
}

// Growing appends zero bytes, which then count in Length(); a negative length empties the text.
void AnsiString::SetLength(int nLength) { m_s.resize(static_cast<std::size_t>(std::max(nLength, 0))); }

int AnsiString::ToInt() const { return StrToInt(*this); }
int AnsiString::ToIntDef(int nDefault) const { return StrToIntDef(*this, nDefault); }
double AnsiString::ToDouble() const { return StrToFloat(*this); }

AnsiString& AnsiString::printf(const char* fmt, ...)
{
    // Formatting into a separate string keeps the old text alive meanwhile, so its own c_str() may
    // be among the arguments.
    std::string s;
    va_list args;
    va_start(args, fmt);
    VFormatInto(s, fmt, args);
    va_end(args);
    m_s = std::move(s);
    return *this;
}

AnsiString& AnsiString::sprintf(const char* fmt, ...)
{
    std::string s;
    va_list args;
    va_start(args, fmt);
    VFormatInto(s, fmt, args);
    va_end(args);
    m_s = std::move(s);
    return *this;
}

AnsiString& AnsiString::cat_printf(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    VFormatInto(m_s, fmt, args);
    va_end(args);
    return *this;
}

AnsiString AnsiString::StringOfChar(char c, int nCount)
{
    return AnsiString(std::string(static_cast<std::size_t>(std::max(nCount, 0)), c));
}

int AnsiString::AnsiCompare(const AnsiString& s) const
{
    return Sign(CollationKey(m_s, false).compare(CollationKey(s.m_s, false)));
}

int AnsiString::AnsiCompareIC(const AnsiString& s) const
{
    // 0 does not imply operator==: "A" and "a" compare equal here.
    return Sign(CollationKey(m_s, true).compare(CollationKey(s.m_s, true)));
}

AnsiString& AnsiString::operator+=(const char* s)
{
    if (s)
        m_s += s;
    return *this;
}

std::ostream& operator<<(std::ostream& os, const AnsiString& s) { return os.write(s.data(), s.Length()); }

std::string AnsiSortKey(const AnsiString& s, bool bIgnoreCase) { return CollationKey(s.str(), bIgnoreCase); }

std::string AnsiToUtf8(const AnsiString& s)
{
    std::string sOut;
    sOut.reserve(s.str().size() + s.str().size() / 4);
    for (char c : s.str())
        AppendUtf8(sOut, CodePointOf(static_cast<unsigned char>(c)));
    return sOut;
}

namespace
{

// Where a strict decoding stopped: byte offset and length of the sequence, and its code point
// (0 when the bytes are no UTF-8).
struct RecUtf8Stop
{
    std::size_t nOffset = 0;
    std::size_t nLength = 0;
    // 0 can serve as the mark because U+0000 is ASCII and never stops a decoding.
    char32_t cCodePoint = 0;
};

// The UTF-8 sequence at offset i: its length k (of the longest valid prefix, at least 1) and its code
// point c. False when the bytes are no whole sequence (overlong forms, surrogates and code points
// above U+10FFFF are none).
bool Utf8Sequence(std::string_view sUtf8, std::size_t i, std::size_t& k, char32_t& c)
{
    const std::size_t n = sUtf8.size();
    auto at = [&](std::size_t j) { return static_cast<unsigned char>(sUtf8[j]); };
    const unsigned char b = at(i);
    // Set before any test, so callers that advance by k move on even after a bad byte. i must lie
    // inside the text.
    k = 1;
    if (b < 0x80)
    {
        c = b;
        return true;
    }
    // Length and the allowed range of the second byte.
    int nLength = 0;
    // Some lead bytes narrow this range: E0 and F0 to shut out overlong forms, ED surrogates, F4
    // code points above U+10FFFF.
    unsigned char bLow = 0x80, bHigh = 0xBF;
    c = 0;
    // C0 and C1 could only begin overlong forms. Like stray continuation bytes they match no
    // branch, so nLength stays 0 and the answer is false with k = 1.
    if (b >= 0xC2 && b <= 0xDF) { nLength = 2; c = b & 0x1F; }
    else if (b >= 0xE0 && b <= 0xEF)
    {
        nLength = 3;
        c = b & 0x0F;
        if (b == 0xE0) bLow = 0xA0;
        if (b == 0xED) bHigh = 0x9F;
    }
    else if (b >= 0xF0 && b <= 0xF4)
    {
        nLength = 4;
        c = b & 0x07;
        if (b == 0xF0) bLow = 0x90;
        if (b == 0xF4) bHigh = 0x8F;
    }
    // Take the longest valid prefix; an incomplete sequence counts as one unknown character.
    for (; nLength > 0 && k < static_cast<std::size_t>(nLength) && i + k < n; ++k)
    {
        const unsigned char t = at(i + k);
        const bool bOk = (k == 1) ? (t >= bLow && t <= bHigh) : (t >= 0x80 && t <= 0xBF);
        // The offending byte is not counted, so it is read again as a new start: E2 82 41 decodes
        // leniently to "?A".
        if (!bOk)
            break;
        // Each further byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        c = (c << 6) | (t & 0x3F);
    }
    return nLength > 0 && k == static_cast<std::size_t>(nLength);
}

// Decodes UTF-8 into Windows-1252. bStrict: stops at the first sequence that is no UTF-8 or names a
// character without a Windows-1252 byte and answers false; otherwise such a sequence becomes '?'.
bool DecodeUtf8(std::string_view sUtf8, bool bStrict, std::string& sOut, RecUtf8Stop& stop)
{
    // Each sequence takes at least one byte and yields exactly one, so the output never outgrows
    // this.
    sOut.reserve(sUtf8.size());
    std::size_t i = 0;
    while (i < sUtf8.size())
    {
        std::size_t k = 1;
        char32_t c = 0;
        const bool bWhole = Utf8Sequence(sUtf8, i, k, c);
        const char cByte = !bWhole ? '?' : c < 0x80 ? static_cast<char>(c) : ByteOf(c);
        // No UTF-8, or a character that Windows-1252 lacks ('?' itself is ASCII).
        if (bStrict && (!bWhole || (c >= 0x80 && cByte == '?')))
        {
            // For a broken sequence c holds only part of the bits, so 0 is reported instead.
            stop = {i, k, bWhole ? c : char32_t(0)};
            return false;
        }
        sOut += cByte;
        i += k;
    }
    return true;
}

} // namespace

std::size_t Utf8ErrorOffset(std::string_view sUtf8)
{
    // Judges the encoding only: 日 passes here, though TryUtf8ToAnsi refuses it.
    std::size_t i = 0;
    while (i < sUtf8.size())
    {
        std::size_t k = 1;
        char32_t c = 0;
        if (!Utf8Sequence(sUtf8, i, k, c))
            return i;
        i += k;
    }
    return std::string_view::npos;
}

AnsiString Utf8ToAnsi(std::string_view sUtf8)
{
    std::string sOut;
    RecUtf8Stop stop;
    // Lenient decoding never stops early, so neither the result nor stop needs a look.
    DecodeUtf8(sUtf8, false, sOut, stop);
    return AnsiString(std::move(sOut));
}

bool TryUtf8ToAnsi(std::string_view sUtf8, AnsiString& s, std::string* psBad)
{
    // Decoded apart from s, which is assigned only after the whole text has passed.
    std::string sOut;
    RecUtf8Stop stop;
    if (DecodeUtf8(sUtf8, true, sOut, stop))
    {
        s = AnsiString(std::move(sOut));
        return true;
    }
    if (psBad)
    {
        const std::string_view sSeq = sUtf8.substr(stop.nOffset, stop.nLength);
        char aBuffer[32];
        if (stop.cCodePoint != 0)
        {
            std::snprintf(aBuffer, sizeof aBuffer, "' (U+%04X)", static_cast<unsigned>(stop.cCodePoint));
            *psBad = "'" + std::string(sSeq) + aBuffer + ", which Windows-1252 lacks";
        }
        else
        {
            std::string sBytes;
            // unsigned char keeps the value in 0..255 for %02X; a negative char would print as
            // FFFFFFxx.
            for (unsigned char b : sSeq)
            {
                std::snprintf(aBuffer, sizeof aBuffer, "%s0x%02X", sBytes.empty() ? "" : " ", b);
                sBytes += aBuffer;
            }
            *psBad = sSeq.size() == 1 ? "the byte " + sBytes + ", which is no UTF-8"
                                      : "the bytes " + sBytes + ", which are no UTF-8";
        }
    }
    return false;
}
