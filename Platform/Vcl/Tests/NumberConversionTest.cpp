/*
 * Checks the conversions between numbers and text, together with Format, AnsiCompareText and the
 * lookup of the decimal separator. The float functions read the global DecimalSeparator at each
 * call, so the float tests share a fixture that puts it back and set it themselves before
 * converting. Most tests run a table of cases through the free function and, where there is one,
 * the matching AnsiString member, so both must agree. Refused text has to raise EConvertError with
 * the exact message that quotes the input.
 */
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <random>
#include <vector>

namespace
{

// Sets the separator for one test and restores the one the library started with.
class NumberConversionTest : public ::testing::Test
{
protected:
    ~NumberConversionTest() override { DecimalSeparator = m_cSaved; }
    // The initializer runs when the fixture is built, before the test body can change the
    // separator; the destructor also runs after a failed ASSERT.
    char m_cSaved = DecimalSeparator;
};

struct FloatCase
{
    double d;
    const char* pPoint; // with '.' as separator
    const char* pComma; // with ','
};

// The exponent form is chosen after rounding to 15 digits: 999999999999999.9 rounds up to 1E15 and
// is written so, while 123456789012345 still fits in plain digits. At the small end 1E-4 stays
// plain and 1E-5 does not. Negative zero loses its sign.
TEST_F(NumberConversionTest, FloatToStrGivesShortestFormWithFifteenDigits)
{
    const double dInf = std::numeric_limits<double>::infinity();
    const FloatCase aCases[] = {
        {0.0, "0", "0"},
        {-0.0, "0", "0"},
        {-0.5, "-0.5", "-0,5"},
        {100.0, "100", "100"},
        {0.1 + 0.2, "0.3", "0,3"},
        {1.0 / 3.0, "0.333333333333333", "0,333333333333333"},
        {2.0 / 3.0, "0.666666666666667", "0,666666666666667"},
        {1e-4, "0.0001", "0,0001"},
        {1.25e-4, "0.000125", "0,000125"},
        {1e-5, "1E-5", "1E-5"},
        {-1.5e-20, "-1.5E-20", "-1,5E-20"},
        {123456789012345.0, "123456789012345", "123456789012345"},
        {12345678901234.5, "12345678901234.5", "12345678901234,5"},
        {1e15, "1E15", "1E15"},
        {1234567890123456.0, "1.23456789012346E15", "1,23456789012346E15"},
        {999999999999999.9, "1E15", "1E15"},
        {1.5e20, "1.5E20", "1,5E20"},
        {-671088.64, "-671088.64", "-671088,64"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN", "NAN"},
        {dInf, "INF", "INF"},
        {-dInf, "-INF", "-INF"},
    };
    for (const auto& c : aCases)
    {
        DecimalSeparator = '.';
        EXPECT_EQ(FloatToStr(c.d), c.pPoint);
        DecimalSeparator = ',';
        EXPECT_EQ(FloatToStr(c.d), c.pComma);
        // The AnsiString constructor follows the same global, which is still the comma here.
        EXPECT_EQ(AnsiString(c.d), c.pComma);
    }
}

// Every finite double that FloatToStr writes reads back with StrToFloat, within the rounding to
// 15 significant digits (one unit of the 15th digit: values near the largest double are cut
// instead of rounded up past it), and writing the value read back gives the same text.
TEST_F(NumberConversionTest, FloatToStrOfEveryFiniteDoubleReadsBack)
{
    using L = std::numeric_limits<double>;
    // The list holds the edges: the largest doubles, where rounding the 15th digit up would pass
    // the range, the border between normal and subnormal numbers, and the points where the
    // exponent form begins.
    std::vector<double> vValues = {L::max(), std::nextafter(L::max(), 0.0), 1.7976931348623150e308,
                                   1.797693134862315e308, 1.7976931348623149e308, L::min(),
                                   std::nextafter(L::min(), 0.0), L::denorm_min(), 2 * L::denorm_min(), -0.0,
                                   1e-4, 9.99999999999999e-5, 1e15, 999999999999999.4, 0.1, 1.0 / 3.0};
    // Random bit patterns from a fixed seed cover every exponent, subnormals included.
    std::mt19937_64 gen(20261217);
    while (vValues.size() < 20000)
    {
        double d = 0;
        const std::uint64_t nBits = gen();
        // Copying the bytes turns the random bits into a double without breaking the aliasing
        // rules; patterns that make an infinity or NaN are dropped below.
        std::memcpy(&d, &nBits, sizeof d);
        if (std::isfinite(d))
            vValues.push_back(d);
    }
    for (char cSeparator : {'.', ','})
    {
        DecimalSeparator = cSeparator;
        for (double x : vValues)
        {
            for (double v : {x, -x})
            {
                const AnsiString sText = FloatToStr(v);
                double dBack = 0;
                try
                {
                    dBack = StrToFloat(sText);
                }
                catch (const EConvertError& e)
                {
                    ADD_FAILURE() << std::hexfloat << v << " gave \"" << sText << "\", refused: " << e.Message;
                    // Without a value read back the checks below mean nothing, so the loop goes on
                    // with the next one.
                    continue;
                }
                ASSERT_TRUE(std::isfinite(dBack)) << sText;
                if (v != 0)
                {
                    // One unit of the 15th significant digit: for 123.4 the floor of the logarithm
                    // is 2, so the unit is 10 to the power 2 - 14 = -12. For the smallest
                    // subnormal the power is -338, which a double would flush to zero, hence long
                    // double. Zero has no logarithm and takes the other branch.
                    const long double ldUnit = std::pow(10.0L, std::floor(std::log10(std::fabs(static_cast<long double>(v)))) - 14);
                    EXPECT_LE(std::fabs(static_cast<long double>(dBack) - v), ldUnit)
                        << std::hexfloat << v << " gave \"" << sText << "\"";
                }
                else
                    EXPECT_EQ(dBack, 0.0) << sText;
                EXPECT_EQ(FloatToStr(dBack), sText) << std::hexfloat << v;
            }
        }
    }
    DecimalSeparator = '.';
    // The largest double is about 1.7976931348623157E308. Rounding it to 15 digits would give
    // 1.79769313486232E308, which is too large to read back, so the last digit is cut to 1.
    EXPECT_EQ(FloatToStr(L::max()), "1.79769313486231E308");
    EXPECT_EQ(FloatToStr(-L::max()), "-1.79769313486231E308");
    EXPECT_EQ(FloatToStr(1.7976931348623096e308), "1.79769313486231E308") << "below the cut it still rounds";
    EXPECT_EQ(FloatToStr(L::denorm_min()), "4.94065645841247E-324");
}

// Blanks on both sides are skipped, and digits may be missing on one side of the separator. A
// value too small for a double reads as 0, whereas one too large, such as 1e999, is refused in the
// next test.
TEST_F(NumberConversionTest, StrToFloatReadsTheSeparatorAndExponent)
{
    struct Case { char cSeparator; const char* pText; double d; };
    const Case aCases[] = {
        {',', "1,5", 1.5},        {',', " 2,25 ", 2.25},  {',', "-3", -3.0},       {',', "+7", 7.0},
        {',', ",5", 0.5},         {',', "5,", 5.0},       {',', "1e3", 1000.0},    {',', "1,5E-2", 0.015},
        {',', "-671088,64", -671088.64}, {',', "1E-400", 0.0},
        {'.', "1.5", 1.5},        {'.', "0.3", 0.3},      {'.', "1.5E20", 1.5e20}, {'.', "123456789012345", 123456789012345.0},
    };
    for (const auto& c : aCases)
    {
        DecimalSeparator = c.cSeparator;
        EXPECT_EQ(StrToFloat(c.pText), c.d) << c.pText;
        EXPECT_EQ(AnsiString(c.pText).ToDouble(), c.d) << c.pText;
    }
}

// Only the current separator counts: "1.5" fails under the comma and "1,5" under the point. Words
// and forms that the C library's strtod would take, such as inf, nan and 0x10, are refused too.
TEST_F(NumberConversionTest, StrToFloatRefusesNonNumbersWithTheUsersMessage)
{
    struct Case { char cSeparator; const char* pText; };
    const Case aCases[] = {
        {',', "1.5"}, {',', "abc"}, {',', ""},    {',', " "},    {',', "1,5,3"}, {',', "1e"},  {',', "e5"},
        {',', ","},   {',', "-"},   {',', "inf"}, {',', "nan"},  {',', "0x10"},  {',', "1 5"}, {',', "1e999"},
        {',', "1,5x"}, {'.', "1,5"},
    };
    for (const auto& c : aCases)
    {
        DecimalSeparator = c.cSeparator;
        try
        {
            StrToFloat(c.pText);
            ADD_FAILURE() << "no error for '" << c.pText << "'";
        }
        catch (const EConvertError& e)
        {
            EXPECT_EQ(e.Message, AnsiString("'") + c.pText + "' is not a valid floating point value");
        }
    }
}

TEST(IntegerConversionTest, StrToIntReadsDecimalAndHex)
{
    struct Case { const char* pText; int n; };
    // Hex digits fill the 32-bit pattern, so $FFFFFFFF gives -1, while the decimal 2147483648 is
    // out of range. Leading blanks are accepted, but a trailing one is refused, unlike in
    // StrToFloat.
    const Case aCases[] = {
        {"0", 0},           {"42", 42},          {"-42", -42},   {"+7", 7},   {"  12", 12}, {"007", 7},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"$1F", 31},        {"0x1f", 31},        {"0X10", 16},   {"-$10", -16}, {"$FFFFFFFF", -1},
    };
    for (const auto& c : aCases)
    {
        EXPECT_EQ(StrToInt(c.pText), c.n) << c.pText;
        // The default 99 is no expected value in the table, so a wrongly refused text shows up
        // here.
        EXPECT_EQ(StrToIntDef(c.pText, 99), c.n) << c.pText;
        EXPECT_EQ(AnsiString(c.pText).ToInt(), c.n) << c.pText;
    }
}

TEST(IntegerConversionTest, StrToIntRefusesNonNumbersWithTheUsersMessage)
{
    for (const char* pText : {"", "abc", "12 ", "1a", "1.5", "--1", "$", "0x", "$G", "2147483648", "-2147483649",
                              "$100000000", " "})
    {
        try
        {
            StrToInt(pText);
            ADD_FAILURE() << "no error for '" << pText << "'";
        }
        catch (const EConvertError& e)
        {
            EXPECT_EQ(e.Message, AnsiString("'") + pText + "' is not a valid integer value");
        }
        // The same text that makes StrToInt throw must give the default, without an exception.
        EXPECT_EQ(StrToIntDef(pText, -5), -5) << pText;
        EXPECT_EQ(AnsiString(pText).ToIntDef(-5), -5) << pText;
    }
    EXPECT_STREQ(EConvertError(AnsiString("'abc' is not a valid integer value")).what(), "'abc' is not a valid integer value");
}

TEST(IntegerConversionTest, SixtyFourBitConversions)
{
    EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<long long>::max());
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<long long>::min());
    EXPECT_EQ(StrToInt64("4294967296"), 4294967296LL);
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    EXPECT_EQ(StrToInt64Def("x", 3), 3);
    // Written as a subtraction because 2147483648 does not fit in an int, so a direct literal
    // would have a wider type and not test the int argument.
    EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(IntToStr(std::numeric_limits<long long>::min()), "-9223372036854775808");
    EXPECT_EQ(IntToStr(std::numeric_limits<unsigned long long>::max()), "18446744073709551615");
    EXPECT_EQ(IntToStr(sizeof(int)), "4");
    EXPECT_EQ(IntToStr(static_cast<short>(-3)), "-3");
}

TEST(FormatTest, FormatsLikePrintfAndTakesTexts)
{
    const AnsiString sName = Ansi("Höhe");
    EXPECT_EQ(Format("%s=%d", sName, 5), Ansi("Höhe=5"));
    EXPECT_EQ(Format("%s|%-4s|%c", std::string("std"), "lit", 'x'), "std|lit |x");
    // 2.25 is exactly representable and lies halfway, so printf rounds to the even digit and gives
    // 2.2, padded to five columns.
    EXPECT_EQ(Format("%04X %5.1f %%", 0xABu, 2.25), "00AB   2.2 %");
    // 300 letters and one digit make 301, so long output must not be cut.
    EXPECT_EQ(Format(AnsiString::StringOfChar('x', 300) + "%d", 1).Length(), 301);
    EXPECT_EQ(Format("plain"), "plain");
    EXPECT_EQ(Format(""), "");
}

TEST(CompareTextTest, AnsiCompareTextIgnoresCase)
{
    EXPECT_EQ(AnsiCompareText(Ansi("ÄPFEL"), Ansi("äpfel")), 0);
    // By byte value Ä (0xC4) would come after b (0x62); the comparison has to sort it with the
    // letter a.
    EXPECT_LT(AnsiCompareText(Ansi("Äpfel"), "birne"), 0);
    EXPECT_GT(AnsiCompareText("b", "A"), 0);
}

// The separator comes from LC_NUMERIC of the environment, and reading it changes no locale.
TEST(DecimalSeparatorTest, ReadFromTheEnvironmentWithoutChangingTheLocale)
{
    const char* pOld = std::getenv("LC_ALL");
    // Copied at once, since the setenv calls below may invalidate the pointer that getenv
    // returned.
    const std::string sOld = pOld ? pOld : "";
    // With a null locale, setlocale only reports the current setting. LC_ALL is the variable
    // changed below because it overrides LC_NUMERIC and LANG.
    const std::string sLocaleBefore = std::setlocale(LC_NUMERIC, nullptr);

    ::setenv("LC_ALL", "C", 1);
    EXPECT_EQ(LocaleDecimalSeparator(), '.');
    ::setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    // A locale that cannot be found falls back to the point.
    EXPECT_EQ(LocaleDecimalSeparator(), '.');
    // A comma locale exists only where the locale data is installed.
    for (const char* pLocale : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
    {
        // Probes whether the locale is installed; a system with none of the three names skips the
        // comma check without failing.
        locale_t loc = ::newlocale(LC_NUMERIC_MASK, pLocale, static_cast<locale_t>(nullptr));
        if (loc == static_cast<locale_t>(nullptr))
            continue;
        ::freelocale(loc);
        ::setenv("LC_ALL", pLocale, 1);
        EXPECT_EQ(LocaleDecimalSeparator(), ',') << pLocale;
        break;
    }
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), sLocaleBefore);
    EXPECT_EQ(std::localeconv()->decimal_point, std::string("."));

    // The pointer serves only to tell an unset variable from an empty one; the value comes from
    // the copy. The checks above are EXPECTs, so a failing one does not skip this restore.
    if (pOld)
        ::setenv("LC_ALL", sOld.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

} // namespace
