// AnsiString: the text type of the system: a byte string in Windows-1252, 1-based like the original.
//
// Content is always Windows-1252 bytes (a 22-character display text is 22 bytes). Source files are
// UTF-8: write a German literal through Ansi("Zurück") (or the _ansi literal), never as a plain
// char literal. Conversion to and from UTF-8 happens only at the edges (Qt, console, tests).
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

class AnsiString
{
public:
    AnsiString() = default;
    AnsiString(const char* s);                 // bytes taken as they are (nullptr gives "")
    AnsiString(const char* s, int nLength);
    AnsiString(std::string s) : m_s(std::move(s)) {}
    AnsiString(std::string_view s) : m_s(s) {}
    explicit AnsiString(char c) : m_s(1, c) {}
    explicit AnsiString(int n);
    explicit AnsiString(unsigned int n);
    explicit AnsiString(long n);
    explicit AnsiString(unsigned long n);
    explicit AnsiString(long long n);
    explicit AnsiString(double d);             // as FloatToStr

    // Access
    int Length() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    const char* c_str() const { return m_s.c_str(); }
    const char* data() const { return m_s.data(); }
    // The bytes; a temporary hands them over by value, so that "for (char c : s.Trim().str())" and
    // "const std::string& r = s.UpperCase().str();" do not outlive the text they come from.
    const std::string& str() const& { return m_s; }
    std::string& str() & { return m_s; }
    std::string str() && { return std::move(m_s); }
    // 1-based; an index outside 1..Length() throws ERangeError.
    char& operator[](int nIndex);
    char operator[](int nIndex) const;

    // 1-based substring; a start below 1 counts from 1, a count past the end stops at the end,
    // a start past the end or a count below 1 gives "".
    AnsiString SubString(int nStart, int nCount) const;
    // 1-based position of the first occurrence, 0 when absent (an empty needle gives 0).
    int Pos(const AnsiString& sSub) const;
    int LastDelimiter(const AnsiString& sDelimiters) const;

    AnsiString Trim() const;        // removes bytes <= ' ' at both ends, as the original
    AnsiString TrimLeft() const;
    AnsiString TrimRight() const;
    AnsiString UpperCase() const;   // ASCII letters and the Windows-1252 letters (ä -> Ä ...)
    AnsiString LowerCase() const;

    // Inserts at 1-based index (past the end appends); Delete removes nCount bytes from index.
    AnsiString& Insert(const AnsiString& s, int nIndex);
    AnsiString& Delete(int nIndex, int nCount);
    void SetLength(int nLength);

    int ToInt() const;              // throws EConvertError as StrToInt
    int ToIntDef(int nDefault) const;
    double ToDouble() const;        // throws EConvertError as StrToFloat

    // printf-style formatting into this string; printf replaces, cat_printf appends.
    AnsiString& printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    AnsiString& sprintf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    AnsiString& cat_printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    static AnsiString StringOfChar(char c, int nCount);

    // Case-sensitive and case-insensitive comparison by Windows-1252 collation: <0, 0, >0.
    // Symbols sort before digits, digits before letters; letters alphabetically with accents
    // (ä after a, ß as ss) deciding next and case (lower first) last.
    int AnsiCompare(const AnsiString& s) const;
    int AnsiCompareIC(const AnsiString& s) const;

    AnsiString& operator+=(const AnsiString& s) { m_s += s.m_s; return *this; }
    AnsiString& operator+=(const char* s);
    AnsiString& operator+=(char c) { m_s += c; return *this; }

    friend AnsiString operator+(const AnsiString& a, const AnsiString& b) { return AnsiString(a.m_s + b.m_s); }
    friend AnsiString operator+(const AnsiString& a, const char* b) { AnsiString r(a); r += b; return r; }
    friend AnsiString operator+(const char* a, const AnsiString& b) { AnsiString r(a); r += b; return r; }
    friend AnsiString operator+(const AnsiString& a, char c) { AnsiString r(a); r += c; return r; }

    friend bool operator==(const AnsiString& a, const AnsiString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const AnsiString& a, const char* b) { return a.m_s == (b ? b : ""); }
    friend std::strong_ordering operator<=>(const AnsiString& a, const AnsiString& b) { return a.m_s <=> b.m_s; }

private:
    std::string m_s;
};

std::ostream& operator<<(std::ostream& os, const AnsiString& s); // writes the bytes as they are

template <>
struct std::hash<AnsiString>
{
    std::size_t operator()(const AnsiString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};

// Windows-1252 <-> UTF-8. The five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the C1 control code points U+0081 ... U+009D, as Windows' own converter does,
// so that every byte survives a round trip. A UTF-8 character without a Windows-1252 byte becomes '?'.
std::string AnsiToUtf8(const AnsiString& s);
AnsiString Utf8ToAnsi(std::string_view sUtf8);
// Utf8ToAnsi for text that must arrive unchanged: false, and s untouched, when sUtf8 holds bytes that
// are no UTF-8 or a character that Windows-1252 lacks; *psBad then names the first one for a
// message (UTF-8: "'日' (U+65E5), which Windows-1252 lacks", "the byte 0xFF, which is no UTF-8").
bool TryUtf8ToAnsi(std::string_view sUtf8, AnsiString& s, std::string* psBad = nullptr);
// The offset of the first byte that starts no whole UTF-8 sequence (a malformed, cut or overlong
// sequence, a surrogate, a code point above U+10FFFF), npos for UTF-8 text.
std::size_t Utf8ErrorOffset(std::string_view sUtf8);

// A byte string whose plain byte order is the order of AnsiCompare (bIgnoreCase false) or
// AnsiCompareIC (true); for sorting many texts without folding them at every comparison.
std::string AnsiSortKey(const AnsiString& s, bool bIgnoreCase);

// The one helper for German literals in the source: Ansi("Zurück") is 6 bytes.
inline AnsiString Ansi(std::string_view sUtf8) { return Utf8ToAnsi(sUtf8); }
inline AnsiString operator""_ansi(const char* s, std::size_t n) { return Utf8ToAnsi(std::string_view(s, n)); }
