// TEmbeddedCore: the parts and registers of the host, their bad input, and the mended faults of the
// register table taken from outside.
#include "PanelTestUmgebung.h"

#include <gtest/gtest.h>

namespace RbgPreviewTest {
namespace {

using RbgPreviewEngine::BytesZuHex;
using RbgPreviewEngine::TBytes;
using RbgPreviewEngine::TEmbeddedCore;

// One write that the core must refuse. An nOff of -1 addresses the whole part, otherwise it is the
// entry's index. sName also becomes the end of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct RecTeilFall
{
    const char* sName;
    int nTeil;
    int nOff;
    std::string sHex;
};

// GoogleTest finds this by argument lookup and prints the name for a failed case instead of the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const RecTeilFall& r)
{
    return os << r.sName;
}

class TTeilVerweigertTest : public testing::TestWithParam<RecTeilFall>
{
};

TEST_P(TTeilVerweigertTest, IsRefusedWithFalseAndNothingChanges)
{
    TPanelTest t;
    const RecTeilFall& r = GetParam();
    // Part 0 contains the line entries as well, so a line write that was refused only after some
    // bytes were stored would show here.
    const std::string sVorher = t.Core.GetParametersHexString(0) + t.Core.GetParametersHexString(24);
    EXPECT_FALSE(t.Core.SetParametersHexStringIndex(r.nTeil, r.sHex, r.nOff));
    EXPECT_EQ(t.Core.GetParametersHexString(0) + t.Core.GetParametersHexString(24), sVorher);
}

// Most cases miss a limit by one: the lines take 1920 bytes, a line entry 8, the enumeration texts
// at most 32511. Dropping the odd digit of 3839 leaves 1919 bytes, so that text is too short as
// well.
INSTANTIATE_TEST_SUITE_P(Teile, TTeilVerweigertTest,
    testing::Values(RecTeilFall{"Lines1919Bytes", 10, -1, std::string(2 * 1919, 'A')},
                    RecTeilFall{"LinesOddDigits", 10, -1, std::string(2 * 1920 - 1, 'A')},
                    RecTeilFall{"LinesWithNonHexDigits", 10, -1, std::string(2 * 1919, 'A') + "GG"},
                    RecTeilFall{"AlarmEntry12", 13, 12, std::string(44, '0')},
                    RecTeilFall{"PartNumber31", 31, -1, "00"},
                    RecTeilFall{"EnumTexts32512Bytes", 24, -1, std::string(2 * 32512, '0')},
                    RecTeilFall{"LineEntryOf7Bytes", 10, 3, std::string(14, '0')}),
    [](const testing::TestParamInfo<RecTeilFall>& i) { return std::string(i.param.sName); });

TEST(TEmbeddedCoreTest, PartsAreReadAndWrittenWholeOrByEntryInCapitals)
{
    TPanelTest t;
    EXPECT_EQ(t.Core.GetParametersHexStringIndex(13, 12), "") << "alarm entries 0-11";
    EXPECT_EQ(t.Core.GetParametersHexStringIndex(13, 11).size(), 44u);
    // Spaces, the line end and small letters are accepted on input; reading gives capitals without
    // gaps.
    EXPECT_TRUE(t.Core.SetParametersHexStringIndex(10, "ab cd ef 01 23 45 67 89\r\n", 7));
    EXPECT_EQ(t.Core.GetParametersHexStringIndex(10, 7), "ABCDEF0123456789");
    // The lines start at byte 3038 of part 0; entry 7 is 7 * 8 = 56 bytes further on, and each
    // byte takes two digits.
    EXPECT_EQ(t.Core.GetParametersHexString(0).substr(2 * (3038 + 56), 16), "ABCDEF0123456789") << "inside part 0";
    // A lone last digit is dropped.
    EXPECT_TRUE(t.Core.SetParametersHexStringIndex(6, "7F8", -1));
    EXPECT_EQ(t.Core.GetParametersHexString(6), "7F");
    // Enumeration texts: 100 bytes write only those 100.
    const std::string sVorher = t.Core.GetParametersHexString(24);
    // Unlike the lines, this part accepts a text shorter than itself, so the tail has to be
    // compared with the state before the write.
    EXPECT_TRUE(t.Core.SetParametersHexString(24, std::string(200, 'E')));
    const std::string sNachher = t.Core.GetParametersHexString(24);
    EXPECT_EQ(sNachher.size(), 2u * 32511);
    EXPECT_EQ(sNachher.substr(0, 200), std::string(200, 'E'));
    EXPECT_EQ(sNachher.substr(200), sVorher.substr(200));
}

TEST(TEmbeddedCoreTest, RegisterWrites)
{
    TPanelTest t;
    // The bytes 0E 0C 19 are day 14, month 12 and year 25 in binary; the display follows with the
    // next step.
    EXPECT_EQ(t.Core.SimulateE2IWrite(34, "0E0C19", false), "Success");
    t.Schritte(1);
    EXPECT_EQ(t.Reihentext(0).substr(0, 8), "14.12.25");
    EXPECT_EQ(t.Core.SimulateE2IWrite(34, "0E0C", false), "Invalid length 2 (expected bytes: 3)");
    EXPECT_EQ(t.Core.SimulateE2IWrite(4, "00", false), "Invalid address");
    EXPECT_EQ(t.Core.SimulateE2IWrite(206, "00", false), "Invalid address");
    // A text register of 22 bytes takes a shorter text and pads it with zeros.
    ASSERT_TRUE(t.Core.SetParametersHexStringIndex(30, "160000100000", 70));
    // The descriptor above gives register 70 a size of 0x16 = 22 bytes at RAM address 0x1000. With
    // true as the last argument the text is taken as raw bytes, not hex. The explicit length 10
    // keeps the zero inside the string, and storing stops there, so "Welt" is not written.
    EXPECT_EQ(t.Core.SimulateE2IWrite(70, std::string("Hallo\0Welt", 10), true), "Success");
    EXPECT_EQ(t.Register(70), (TBytes{'H', 'a', 'l', 'l', 'o', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(t.Core.SimulateE2IWrite(70, std::string(23, 'x'), true), "Invalid length 23 (expected bytes: 22)");
}

TEST(TEmbeddedCoreTest, TwentyFiveDetentsInOneEventCountAsTen)
{
    TPanelTest t;
    t.Core.KnopfDrehen(25);
    EXPECT_EQ(t.Core.Engine().Drehung(), 10);
}

// Against the stored direction the accumulator starts anew with one detent, however many came; the
// acceleration counter takes the step.
TEST(TEmbeddedCoreTest, AReversalCountsAsOneDetent)
{
    TPanelTest t;
    t.Core.KnopfDrehen(-25);
    // 0x80 marks the negative direction and the low bits hold the count. The counter below takes
    // the step after the limit of ten, not the 25.
    EXPECT_EQ(t.Core.Engine().Drehung(), 0x80 + 1);
    EXPECT_EQ(t.Core.Engine().BeschleunigungsZaehler(), 10);
}

// A value line for data point n on level 1: line 4, kind 1, field of 4 at column 10.
void WertZeile(TPanelTest& t, int nDp, std::uint8_t nStellen = 0, std::uint8_t b1 = 0x20, std::uint8_t nBreite = 4)
{
    // ASSERT_TRUE leaves only this helper on failure, so the calling test goes on with the old
    // line.
    ASSERT_TRUE(t.Core.SetParametersHexStringIndex(
        10, BytesZuHex(TBytes{0x04, b1, static_cast<std::uint8_t>(nDp), 0, 10, 0xFF, nBreite, nStellen}), 4));
}

TEST(TEmbeddedCoreTest, RegisterEntryOutsideTheRamBecomesNoRegister)
{
    TPanelTest t;
    TBytes abTabelle = Hex(t.Core.GetParametersHexString(30));
    // 206 entries of six bytes: size, kind of memory, address low byte first, and two more bytes.
    ASSERT_EQ(abTabelle.size(), 1236u);
    // Register 58 (data point 1): four bytes at 0x1FFE would leave the RAM; register 59 names another
    // kind of memory. Both come from the host's text.
    const TBytes abSchlecht58{4, 0, 0xFE, 0x1F, 0, 0}, abSchlecht59{1, 1, 0x00, 0x01, 0, 0};
    std::copy(abSchlecht58.begin(), abSchlecht58.end(), abTabelle.begin() + 6 * 58);
    std::copy(abSchlecht59.begin(), abSchlecht59.end(), abTabelle.begin() + 6 * 59);
    // The copy is taken before the table is written, so the comparison covers both the table write
    // and the refused register writes.
    const TBytes abRamVorher = t.Core.Engine().abRam;
    ASSERT_TRUE(t.Core.SetParametersHexString(30, BytesZuHex(abTabelle))) << "the rest of the part is taken";
    EXPECT_EQ(t.Core.SimulateE2IWrite(58, "01020304", false), "Invalid address");
    EXPECT_EQ(t.Core.SimulateE2IWrite(59, "01", false), "Invalid address");
    EXPECT_EQ(t.Core.Engine().abRam, abRamVorher) << "nothing written";
    // A bad entry disables only its own register; 46 from the same table still works.
    EXPECT_EQ(t.Core.SimulateE2IWrite(46, "07", false), "Success");
    EXPECT_EQ(t.Register(46), TBytes{7});
    // Data point 1 shows '-'.
    ASSERT_TRUE(t.Core.SetParametersHexStringIndex(11, BytesZuHex(TBytes(26, 0)).replace(0, 2, "01"), 0));
    // Data points count from 1 and part 11 from 0, so entry 0 above is data point 1.
    WertZeile(t, 1);
    t.Druck(0);
    // This field reads back as complemented character codes. The operator ~ yields an int, hence
    // the cast back to char.
    EXPECT_EQ(t.Reihentext(0).substr(10, 4), std::string(4, static_cast<char>(~'-')));
    // The whole part reads back with 206 entries.
    EXPECT_EQ(t.Core.GetParametersHexString(30).size(), 2u * 1236);
}

TEST(TEmbeddedCoreTest, TheCompilersTableOf204EntriesLeavesTheLastTwoWithoutRegister)
{
    TPanelTest t;
    const auto m = KompilierteTeile();
    ASSERT_EQ(m.at("RegisterTabelle").size(), 2u * 1224);
    // The new panel's table: registers 0-61, then register 254's descriptor, then unwritten bytes
    // (0xFF: no RAM register).
    EXPECT_EQ(t.Core.SimulateE2IWrite(46, "00", false), "Success");
    EXPECT_EQ(t.Core.SimulateE2IWrite(63, "00", false), "Invalid address");
    // Registers 203-205 first get one valid byte each at 0x1800 to 0x1802, so that the refusals
    // further down can come only from loading the shorter table.
    ASSERT_TRUE(t.Core.SetParametersHexStringIndex(30, "010000180000", 203));
    ASSERT_TRUE(t.Core.SetParametersHexStringIndex(30, "010001180000", 204));
    ASSERT_TRUE(t.Core.SetParametersHexStringIndex(30, "010002180000", 205));
    EXPECT_EQ(t.Core.SimulateE2IWrite(204, "00", false), "Success");
    ASSERT_TRUE(t.Core.SetParametersHexString(30, m.at("RegisterTabelle")));
    EXPECT_EQ(t.Core.SimulateE2IWrite(204, "00", false), "Invalid address");
    EXPECT_EQ(t.Core.SimulateE2IWrite(205, "00", false), "Invalid address");
    // Entries past the 204 given are not left as they were: they become size 0 with memory kind
    // FF.
    EXPECT_EQ(t.Core.GetParametersHexStringIndex(30, 205), "00FF00000000");
    EXPECT_FALSE(t.Core.SetParametersHexString(30, m.at("RegisterTabelle") + "00")) << "1225 bytes";
}

TEST(TEmbeddedCoreTest, RegisterFortyFourClearsTheMarkOfRegistersUpTo205Only)
{
    TPanelTest t;
    ASSERT_TRUE(t.Core.SetParametersHexStringIndex(11, "01" + std::string(50, '0'), 148));
    // Entry 148 is data point 149, whose value comes from register 46.
    WertZeile(t, 149);
    EXPECT_EQ(t.Core.SimulateE2IWrite(46, "07", false), "Success");
    t.Druck(0);
    EXPECT_EQ(t.Reihentext(0).substr(10, 4), (std::string{char(~' '), char(~' '), char(~' '), char(~'7')}));
    // These numbers lie past the last entry, 205. The writes succeed, yet the 7 must stay on the
    // display.
    for (const std::uint8_t n : {206, 230, 255})
        EXPECT_EQ(t.SchreibeRegister(44, {n}), "Success");
    t.Schritte(2);
    EXPECT_EQ(t.Reihentext(0).substr(10, 4), (std::string{char(~' '), char(~' '), char(~' '), char(~'7')}));
    // With the mark cleared the register counts as not yet received, and the field shows dashes
    // again.
    EXPECT_EQ(t.SchreibeRegister(44, {46}), "Success");
    t.Schritte(2);
    EXPECT_EQ(t.Reihentext(0).substr(10, 4), std::string(4, static_cast<char>(~'-')));
}

TEST(TEmbeddedCoreTest, LineAtRowSymbolsAndDigitForTheWindow)
{
    TPanelTest t;
    // A text row is ten dots high, so y 39 is row 3 and y 40 is already below the four rows.
    for (const auto& [y, nSoll] : {std::pair{0, 0}, {9, 0}, {10, 1}, {39, 3}, {40, -1}, {-1, -1}})
        EXPECT_EQ(t.Core.LineAtRow(y), nSoll) << y;
    // Line 4 double on level 1: its row and the next; rows 2 and 3 are empty.
    ASSERT_TRUE(t.Core.SetParametersHexStringIndex(10, "FD22000000FF0000", 4));
    t.Druck(0);
    // The double line covers the dots 0-19, so y 5 and y 15 both answer 4.
    for (const auto& [y, nSoll] : {std::pair{5, 4}, {15, 4}, {25, -1}, {35, -1}})
        EXPECT_EQ(t.Core.LineAtRow(y), nSoll) << y;
    EXPECT_EQ(t.Core.Symbole(), 0) << "one visible line: no arrows";
    t.Druck(15000 - 600);
    t.Druck(600);
    // Register 30: digit 2 shown (state 1): engine segments 0x3B, the window's bits 0x5B.
    EXPECT_EQ(t.SchreibeRegister(30, {0x42}), "Success");
    t.Schritte(2);
    // The codes differ only in the middle bar: bit 5 in the engine, bit 6 for the window, which
    // uses the usual order with segment a in bit 0.
    EXPECT_EQ(t.Core.SiebenSegment(), 0x5B);
}

} // namespace
} // namespace RbgPreviewTest
