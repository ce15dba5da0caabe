/*
 * Checks the conversion between Windows-1252 and UTF-8 in both directions, and how bad input is
 * reported. Valid bytes are compared with a written-out table and a formula, and iconv confirms
 * both, so an error in the expectations would show as well. For bad input there are three views of
 * the same text: Utf8ToAnsi replaces what it cannot convert, TryUtf8ToAnsi refuses and describes
 * it, and Utf8ErrorOffset only locates malformed UTF-8. Most results are compared as hex, which
 * keeps control and high bytes readable in a failure message.
 */
#include "AnsiString.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <array>
#include <string>

namespace
{

// 0xFC becomes "FC": the high half 15 and the low half 12 each pick a digit. The loop variable is
// unsigned because a negative char would index before the digits.
std::string Hex(const std::string& s)
{
    static const char* c_pDigits = "0123456789ABCDEF";
    std::string sOut;
    for (unsigned char b : s)
    {
        if (!sOut.empty())
            sOut += ' ';
        sOut += c_pDigits[b >> 4];
        sOut += c_pDigits[b & 15];
    }
    return sOut;
}

// The system's iconv as an independent converter; empty when it refuses the input.
std::string Iconv(const char* pFrom, const char* pTo, const std::string& sIn)
{
    // iconv_open takes the target encoding first, the reverse of this function's parameters.
    iconv_t cd = ::iconv_open(pTo, pFrom);
    // This text matches no expected result, so a missing converter fails the test instead of
    // passing unnoticed.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return "<no iconv>";
    // iconv needs a writable input pointer, hence the copy. Sixteen bytes are ample, as the
    // callers convert one character at a time.
    std::string sIn2(sIn), sOut(16, '\0');
    char* pIn = sIn2.data();
    char* pOut = sOut.data();
    std::size_t nIn = sIn2.size(), nOut = sOut.size();
    const std::size_t r = ::iconv(cd, &pIn, &nIn, &pOut, &nOut);
    ::iconv_close(cd);
    if (r == static_cast<std::size_t>(-1))
        return std::string();
    // nOut now holds the unused space: the euro sign leaves 13 of 16, so three bytes remain.
    sOut.resize(sOut.size() - nOut);
    return sOut;
}

// The UTF-8 of the bytes 0x80..0x9F, written out; the undefined five keep their C1 code point.
const std::array<const char*, 32> c_aHighUtf8 = {
    "\xE2\x82\xAC", "\xC2\x81",     "\xE2\x80\x9A", "\xC6\x92",     "\xE2\x80\x9E", "\xE2\x80\xA6", "\xE2\x80\xA0", "\xE2\x80\xA1",
    "\xCB\x86",     "\xE2\x80\xB0", "\xC5\xA0",     "\xE2\x80\xB9", "\xC5\x92",     "\xC2\x8D",     "\xC5\xBD",     "\xC2\x8F",
    "\xC2\x90",     "\xE2\x80\x98", "\xE2\x80\x99", "\xE2\x80\x9C", "\xE2\x80\x9D", "\xE2\x80\xA2", "\xE2\x80\x93", "\xE2\x80\x94",
    "\xCB\x9C",     "\xE2\x84\xA2", "\xC5\xA1",     "\xE2\x80\xBA", "\xC5\x93",     "\xC2\x9D",     "\xC5\xBE",     "\xC5\xB8",
};

// From 0xA0 on the byte equals its code point, so two UTF-8 bytes follow by shifting: 0xFC gives
// 0xC0 | 3 = 0xC3 and 0x80 | 0x3C = 0xBC.
std::string ExpectedUtf8(unsigned b)
{
    if (b < 0x80)
        return std::string(1, static_cast<char>(b));
    if (b < 0xA0)
        return c_aHighUtf8[b - 0x80];
    return {static_cast<char>(0xC0 | (b >> 6)), static_cast<char>(0x80 | (b & 0x3F))};
}

bool IsUndefined(unsigned b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

TEST(Utf8ConversionTest, GermanLiteralBecomesWindows1252)
{
    const AnsiString s = Ansi("Zurück");
    EXPECT_EQ(s.Length(), 6);
    EXPECT_EQ(s.str(), "Zur\xFC" "ck");
    EXPECT_EQ(AnsiToUtf8(s), "Zur\xC3\xBC" "ck");
    EXPECT_EQ("Zurück"_ansi, s);
    EXPECT_EQ(Ansi("€ – „x“").str(), "\x80 \x96 \x84x\x93");
}

TEST(Utf8ConversionTest, EveryByteConvertsBothWays)
{
    for (unsigned b = 0; b < 256; ++b)
    {
        // Built with a count, so that byte 0 gives a string of length one.
        const std::string sByte(1, static_cast<char>(b));
        const std::string sUtf8 = ExpectedUtf8(b);
        EXPECT_EQ(Hex(AnsiToUtf8(AnsiString(sByte))), Hex(sUtf8)) << "byte " << Hex(sByte);
        EXPECT_EQ(Hex(Utf8ToAnsi(sUtf8).str()), Hex(sByte)) << "from " << Hex(sUtf8);
        // iconv knows every byte but the undefined five and must agree in both directions.
        if (!IsUndefined(b))
        {
            EXPECT_EQ(Hex(Iconv("CP1252", "UTF-8", sByte)), Hex(sUtf8)) << "iconv of byte " << Hex(sByte);
            EXPECT_EQ(Hex(Iconv("UTF-8", "CP1252", sUtf8)), Hex(sByte)) << "iconv of " << Hex(sUtf8);
        }
    }
}

TEST(Utf8ConversionTest, InvalidOrUnmappableUtf8GivesQuestionMarks)
{
    // A cut sequence gives one '?' for its valid beginning, so E2 82 before "x" becomes "?x".
    // Bytes that cannot begin or continue a sequence count singly, which makes the surrogate
    // three. A well-formed character without a counterpart gives one '?', however many bytes it
    // has.
    struct Case { const char* pName; std::string sUtf8; std::string sExpected; };
    const Case aCases[] = {
        {"lone continuation", "a\x80" "b", "a?b"},
        {"truncated two-byte at end", "a\xC3", "a?"},
        {"truncated three-byte", "\xE2\x82" "x", "?x"},
        {"bad continuation", "\xC3\x28", "?("},
        {"overlong slash", "\xC0\xAF", "??"},
        {"overlong three-byte", "\xE0\x80\xAF", "???"},
        {"surrogate", "\xED\xA0\x80", "???"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"invalid lead bytes", "\xFF\xFE", "??"},
        {"emoji without a byte", "\xF0\x9F\x98\x80!", "?!"},
        {"U+0080 has no byte", "\xC2\x80", "?"},
        {"greek alpha has no byte", "\xCE\xB1", "?"},
        {"euro then truncated", "\xE2\x82\xAC" "x\xE2", "\x80x?"},
        {"nul survives", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(Hex(Utf8ToAnsi(c.sUtf8).str()), Hex(c.sExpected)) << c.pName;
}

// The strict conversion takes what Utf8ToAnsi takes without a '?' and names the first sequence
// that it would have turned into one.
TEST(Utf8ConversionTest, TryUtf8ToAnsiRefusesWhereUtf8ToAnsiWritesQuestionMarks)
{
    // A null pBad means the text is taken. The first case holds a real '?', so looking for one in
    // the lenient result would not be enough. In E0 BF the bits read so far equal the code of '?',
    // yet the sequence is incomplete and must be refused.
    struct Case { const char* pName; std::string sUtf8; const char* pBad; };
    const Case aCases[] = {
        {"plain and German", "Zurück? €", nullptr},
        {"nul survives", std::string("a\0b", 3), nullptr},
        {"undefined byte's C1 code point", "\xC2\x81", nullptr},
        {"japanese", "ab日本", "'日' (U+65E5), which Windows-1252 lacks"},
        {"emoji", "\xF0\x9F\x98\x80", "'\xF0\x9F\x98\x80' (U+1F600), which Windows-1252 lacks"},
        {"U+0080", "\xC2\x80", "'\xC2\x80' (U+0080), which Windows-1252 lacks"},
        {"invalid lead byte", "a\xFF", "the byte 0xFF, which is no UTF-8"},
        {"truncated at end", "x\xE2\x82", "the bytes 0xE2 0x82, which are no UTF-8"},
        {"surrogate", "\xED\xA0\x80", "the byte 0xED, which is no UTF-8"},
        {"overlong slash", "\xC0\xAF", "the byte 0xC0, which is no UTF-8"},
        {"cut after a continuation worth '?'", "\xE0\xBF", "the bytes 0xE0 0xBF, which are no UTF-8"},
    };
    for (const auto& c : aCases)
    {
        // Preset so that a refusal which still wrote to the output would be noticed.
        AnsiString s = "unchanged";
        std::string sBad;
        const bool bTaken = TryUtf8ToAnsi(c.sUtf8, s, &sBad);
        EXPECT_EQ(bTaken, c.pBad == nullptr) << c.pName;
        if (bTaken)
            EXPECT_EQ(Hex(s.str()), Hex(Utf8ToAnsi(c.sUtf8).str())) << c.pName;
        else
        {
            EXPECT_EQ(sBad, c.pBad) << c.pName;
            EXPECT_EQ(s, "unchanged") << c.pName;
        }
    }
}

// Where text stops being UTF-8, whatever Windows-1252 can hold of it.
TEST(Utf8ConversionTest, Utf8ErrorOffsetNamesTheFirstByteOfNoWholeSequence)
{
    // Offsets count bytes and point at the start of the broken sequence: "x\xE2\x82" gives 1, not
    // the end. Japanese text passes here although the strict conversion refuses it.
    struct Case { const char* pName; std::string sUtf8; std::size_t nOffset; };
    const Case aCases[] = {
        {"plain, German and japanese", "Zurück 日本", std::string_view::npos},
        {"nul is text", std::string("a\0b", 3), std::string_view::npos},
        {"lone continuation", "ab\x80", 2},
        {"utf-16 byte order mark", "\xFF\xFE" "a", 0},
        {"cut at end", "x\xE2\x82", 1},
        {"surrogate", "a\xED\xA0\x80", 1},
        {"overlong", "\xC0\xAF", 0},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(Utf8ErrorOffset(c.sUtf8), c.nOffset) << c.pName;
}

} // namespace
