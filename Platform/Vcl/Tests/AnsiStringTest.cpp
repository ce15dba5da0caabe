/*
 * Pins down how AnsiString and its helpers behave at their edges: 1-based positions, clamping,
 * range errors, case mapping, formatting and language order. Several tests walk a table of inputs
 * and expected results and stream the inputs into the failure message, so a failing row can be
 * told from the others. The tests share no state. Literals with accented letters pass through
 * Ansi, so that they are compared as Windows-1252 bytes.
 */
#include "AnsiString.h"
#include "Exception.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <type_traits>

namespace
{

struct SubStringCase
{
    int nStart;
    int nCount;
    const char* pExpected;
};

TEST(AnsiStringTest, SubStringIsOneBasedAndClampsAtTheEdges)
{
    const AnsiString s("abcdef");
    // A start below 1 counts as 1 and does not shorten the count: (-5, 3) still gives "abc". The
    // last row has a start and count whose sum exceeds int, so the clamping must not depend on
    // that sum.
    const SubStringCase aCases[] = {
        {1, 2, "ab"},  {0, 2, "ab"},     {-5, 3, "abc"}, {6, 1, "f"},   {6, 5, "f"},  {7, 1, ""},
        {1, 0, ""},    {1, -1, ""},      {3, 100, "cdef"}, {1, 6, "abcdef"}, {2, 2147483647, "bcdef"},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(s.SubString(c.nStart, c.nCount), c.pExpected) << "SubString(" << c.nStart << ", " << c.nCount << ")";
    EXPECT_EQ(AnsiString().SubString(1, 1), "");
}

TEST(AnsiStringTest, PosAnswersOneBasedPositionOrZero)
{
    struct Case { const char* pHay; const char* pNeedle; int nExpected; };
    // An empty needle is never found, not even in an empty text.
    const Case aCases[] = {
        {"abcabc", "bc", 2}, {"abc", "abc", 1}, {"abc", "c", 3}, {"abc", "abcd", 0},
        {"abc", "", 0},      {"", "a", 0},      {"", "", 0},     {"abc", "x", 0},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(AnsiString(c.pHay).Pos(c.pNeedle), c.nExpected) << "'" << c.pHay << "'.Pos('" << c.pNeedle << "')";
    // The argument is a set of characters, not a text: "/" stands at 2 and "." at 4, and the later
    // one counts.
    EXPECT_EQ(AnsiString("a/b.c d").LastDelimiter("/."), 4);
    EXPECT_EQ(AnsiString("abc").LastDelimiter("/."), 0);
}

TEST(AnsiStringTest, IndexIsOneBasedAndChecked)
{
    AnsiString s("abc");
    EXPECT_EQ(s[1], 'a');
    EXPECT_EQ(s[3], 'c');
    // The index of a non-const text gives a reference that can be written through.
    s[2] = 'X';
    EXPECT_EQ(s, "aXc");
    // Both neighbours of the valid range 1 to 3 must raise, and an empty text has no valid index
    // at all.
    EXPECT_THROW(s[0], ERangeError);
    EXPECT_THROW(s[4], ERangeError);
    const AnsiString sEmpty;
    EXPECT_THROW(sEmpty[1], ERangeError);
}

// The bytes of a temporary come by value, so that a loop or a reference over them does not outlive
// the text; a named text still hands out a reference to its own bytes.
TEST(AnsiStringTest, BytesOfATemporaryOutliveIt)
{
    // Checked by the compiler: str() on a temporary gives a string by value, on a named text a
    // reference.
    static_assert(std::is_same_v<decltype(AnsiString(" a ").Trim().str()), std::string>);
    AnsiString s("ab");
    static_assert(std::is_same_v<decltype(s.str()), std::string&>);
    std::string sGelesen;
    // Before C++23 the temporaries in a range expression die before the loop body runs. The string
    // returned by value is kept alive by the loop itself; a reference into the trimmed text would
    // dangle.
    for (char c : AnsiString("  Gruppe 1/2/3  ").Trim().str())
        sGelesen += c;
    EXPECT_EQ(sGelesen, "Gruppe 1/2/3");
    s.str() += "c";
    EXPECT_EQ(s, "abc");
}

TEST(AnsiStringTest, TrimRemovesControlsAndBlanksButKeepsHighBytes)
{
    // High bytes are negative as plain char; they must not count as blanks.
    const AnsiString s = AnsiString("\t \x01") + Ansi("äx ö") + "\r\n ";
    // The blank between the letters stays; only the two ends are cut.
    EXPECT_EQ(s.Trim(), Ansi("äx ö"));
    EXPECT_EQ(s.TrimLeft(), Ansi("äx ö") + "\r\n ");
    EXPECT_EQ(s.TrimRight(), AnsiString("\t \x01") + Ansi("äx ö"));
    EXPECT_EQ(AnsiString(" \t ").Trim(), "");
}

TEST(AnsiStringTest, CaseMappingCoversWindows1252Letters)
{
    // ÿ and Ÿ do not lie the usual 32 apart in Windows-1252, ß has no capital there, and × and ÷
    // sit among the letters but must stay unchanged.
    EXPECT_EQ(Ansi("abz äöü àÿ šžœ ß × ÷ 1!").UpperCase(), Ansi("ABZ ÄÖÜ ÀŸ ŠŽŒ ß × ÷ 1!"));
    EXPECT_EQ(Ansi("ABZ ÄÖÜ ÀŸ ŠŽŒ ß × ÷ 1!").LowerCase(), Ansi("abz äöü àÿ šžœ ß × ÷ 1!"));
}

TEST(AnsiStringTest, InsertAndDeleteAtTheEdges)
{
    struct InsertCase { int nIndex; const char* pExpected; };
    // Insert clamps its index: 1 and below put the text in front, anything past the end appends
    // it.
    for (const auto& c : {InsertCase{1, "Xabc"}, {0, "Xabc"}, {-3, "Xabc"}, {2, "aXbc"}, {4, "abcX"}, {99, "abcX"}})
    {
        AnsiString s("abc");
        EXPECT_EQ(s.Insert("X", c.nIndex), c.pExpected) << "Insert at " << c.nIndex;
    }
    struct DeleteCase { int nIndex; int nCount; const char* pExpected; };
    // Delete does not clamp its start: 0 and 4 lie outside "abc" and change nothing. A count that
    // is too large is cut, so (3, 5) removes just the "c".
    for (const auto& c : {DeleteCase{1, 1, "bc"}, {3, 5, "ab"}, {2, 1, "ac"}, {0, 1, "abc"}, {4, 1, "abc"},
                          {2, 0, "abc"}, {2, -1, "abc"}, {1, 3, ""}})
    {
        AnsiString s("abc");
        EXPECT_EQ(s.Delete(c.nIndex, c.nCount), c.pExpected) << "Delete(" << c.nIndex << ", " << c.nCount << ")";
    }
    AnsiString s("abc");
    s.SetLength(5);
    EXPECT_EQ(s.Length(), 5);
    // The length is given because a string built from the bare literal would stop at the first
    // NUL.
    EXPECT_EQ(s.str(), std::string("abc\0\0", 5));
    s.SetLength(-1);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(AnsiStringTest, PrintfReplacesAndCatPrintfAppends)
{
    AnsiString s("old");
    s.printf("%d-%s", 42, "x");
    EXPECT_EQ(s, "42-x");
    s.cat_printf("/%04X", 0xBEEFu);
    EXPECT_EQ(s, "42-x/BEEF");
    // Longer than any small buffer inside.
    s.sprintf("%s|%600d|", "a", 7);
    // "a", two bars and a number padded to 600 make 603.
    EXPECT_EQ(s.Length(), 603);
    // The last six characters start at 598: four blanks of padding, the 7 at 602 and the bar at
    // 603.
    EXPECT_EQ(s.SubString(598, 6), "    7|");
}

TEST(AnsiStringTest, ConstructionConcatenationAndComparison)
{
    // The cast selects the const char* constructor, for which null means an empty text; += below
    // treats it alike.
    EXPECT_EQ(AnsiString(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(AnsiString("abcdef", 3), "abc");
    EXPECT_EQ(AnsiString("abc", -1), "");
    EXPECT_EQ(AnsiString(-42), "-42");
    // This value does not fit a signed int and the next one needs more than 32 bits, so each must
    // keep its own type on the way to text.
    EXPECT_EQ(AnsiString(4294967295u), "4294967295");
    EXPECT_EQ(AnsiString(-9000000000LL), "-9000000000");
    EXPECT_EQ(AnsiString::StringOfChar('-', 3), "---");
    EXPECT_EQ(AnsiString::StringOfChar('-', -1), "");
    EXPECT_EQ(AnsiString("a") + "b" + AnsiString("c") + 'd', "abcd");
    EXPECT_EQ("x" + AnsiString("y"), "xy");
    AnsiString s;
    s += static_cast<const char*>(nullptr);
    s += "a";
    EXPECT_EQ(s, "a");
    EXPECT_LT(AnsiString("a"), AnsiString("b"));
    // The plain operators respect case, unlike AnsiCompareIC.
    EXPECT_NE(AnsiString("a"), "A");
    std::ostringstream os;
    os << Ansi("ä");
    // The stream receives the raw Windows-1252 byte, not UTF-8.
    EXPECT_EQ(os.str(), "\xE4");
}

// Collation: symbols < digits < letters; accents second, case (lower first) third.
TEST(AnsiStringTest, AnsiCompareFollowsLanguageOrderNotBytes)
{
    struct Case { AnsiString s1, s2; int nCase, nIgnoreCase; };
    // The expected results are exactly -1, 0 or 1. "10" comes before "9" because digits are
    // compared one by one, not as numbers. "Strassf" comes after "Straße" because f against e
    // decides before the ß matters.
    const Case aCases[] = {
        {"a", "B", -1, -1},                 // bytes would say 'a' > 'B'
        {Ansi("Äpfel"), "Birne", -1, -1},   // bytes would put Ä after B
        {"apfel", Ansi("Äpfel"), -1, -1},   // accent decides after the letters
        {Ansi("äb"), "ac", -1, -1},         // letters decide before the accent
        {"a", "A", -1, 0},
        {"ABC", "abc", 1, 0},
        {Ansi("Straße"), "Strasse", 1, 1},  // ß sorts as ss but is not the same
        {Ansi("Strasse"), Ansi("Straße"), -1, -1},
        {"Strassf", Ansi("Straße"), 1, 1},
        {"10", "9", -1, -1},
        {"_x", "0", -1, -1},
        {"z", "0", 1, 1},
        {"abc", "ab", 1, 1},
        {"", "a", -1, -1},
        {"", "", 0, 0},
        {Ansi("É"), Ansi("é"), 1, 0},
    };
    for (const auto& c : aCases)
    {
        EXPECT_EQ(c.s1.AnsiCompare(c.s2), c.nCase) << AnsiToUtf8(c.s1) << " vs " << AnsiToUtf8(c.s2);
        // Swapping the operands must negate the result, so each row also checks the opposite
        // order.
        EXPECT_EQ(c.s2.AnsiCompare(c.s1), -c.nCase) << AnsiToUtf8(c.s2) << " vs " << AnsiToUtf8(c.s1);
        EXPECT_EQ(c.s1.AnsiCompareIC(c.s2), c.nIgnoreCase) << AnsiToUtf8(c.s1) << " vs " << AnsiToUtf8(c.s2);
    }
}

} // namespace
