// TEmbeddedCore: the start image and glyph bit rules, and the beeper's sound image.
#include "PanelTestUmgebung.h"

#include <gtest/gtest.h>

namespace RbgPreviewTest {
namespace {

using RbgPreviewEngine::TBytes;
using RbgPreviewEngine::TEmbeddedCore;

TEST(TEmbeddedCoreBildTest, StartImageDotsInPart28)
{
    TTestClock Uhr;
    TEmbeddedCore Kern;
    Kern.StartbildSetzen(133, 48, [](int x, int y) { return x == 0 && y == 0; });
    // Only dot (0, 0) is set, and it lands in bit 7 of the first byte: 80, then an empty byte.
    EXPECT_EQ(Kern.GetParametersHexString(28).substr(0, 4), "8000");
    EXPECT_TRUE(Kern.StartbildPunkt(0, 0));
    EXPECT_FALSE(Kern.StartbildPunkt(1, 0));

    // A larger picture gives its top-left corner; dots outside a smaller one are clear.
    Kern.StartbildSetzen(200, 100, [](int x, int y) { return (x == 132 && y == 47) || x > 140 || y > 50; });
    // (132, 47) is the last dot of the 133 x 48 picture; the dots the callback sets beyond x 140
    // or y 50 all lie outside it.
    EXPECT_TRUE(Kern.StartbildPunkt(132, 47));
    EXPECT_FALSE(Kern.StartbildPunkt(131, 47));
    Kern.StartbildSetzen(10, 5, [](int, int) { return true; });
    EXPECT_TRUE(Kern.StartbildPunkt(9, 4));
    EXPECT_FALSE(Kern.StartbildPunkt(10, 4));
    EXPECT_FALSE(Kern.StartbildPunkt(9, 5));
}

TEST(TEmbeddedCoreBildTest, GlyphRecordReadsAndWritesTheSameDots)
{
    // Bytes 0-5 are the columns 0-5 with row 0 in bit 7 and row 7 in bit 0, so 01 in byte 5 is dot
    // (5, 7). Rows 8 and 9 follow from bit 7 of byte 6, so 80 there is dot (0, 8). The 60 dots
    // leave four of the 64 bits over.
    const TBytes abRecord = RbgPreviewEngine::HexZuBytes("8000000000018000");
    std::vector<std::pair<int, int>> aPunkte;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 6; ++x)
            if (TEmbeddedCore::GlyphPunkt(abRecord.data(), x, y))
                aPunkte.emplace_back(x, y);
    // The order of the pairs comes from the loops, which go row by row.
    EXPECT_EQ(aPunkte, (std::vector<std::pair<int, int>>{{0, 0}, {5, 7}, {0, 8}}));
    const auto a = TEmbeddedCore::GlyphAusPunkten(6, 10, [&](int x, int y) { return TEmbeddedCore::GlyphPunkt(abRecord.data(), x, y); });
    EXPECT_EQ(TBytes(a.begin(), a.end()), abRecord);

    // Bits 3-0 of byte 7 are no dots.
    const TBytes abRest = RbgPreviewEngine::HexZuBytes("000000000000000F");
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_FALSE(TEmbeddedCore::GlyphPunkt(abRest.data(), x, y)) << x << "," << y;

    TTestClock Uhr;
    TEmbeddedCore Kern;
    Kern.GlyphSetzen(65, 6, 10, [&](int x, int y) { return TEmbeddedCore::GlyphPunkt(abRecord.data(), x, y); });
    EXPECT_EQ(Kern.GetParametersHexStringIndex(29, 65), "8000000000018000");
    EXPECT_TRUE(Kern.GlyphPunkt(65, 0, 8));
}

TEST(TEmbeddedCoreBildTest, BeeperSoundOfConfiguration0)
{
    TTestClock Uhr;
    TEmbeddedCore Kern;
    // 2000 Hz, step 2, 1.0 s on, 1.0 s off.
    ASSERT_TRUE(Kern.SetParametersHexStringIndex(2, "D007020A0A", 0));
    // The entry holds the frequency low byte first (D007 is 0x07D0 = 2000), the step, then the on
    // and off times in tenths of a second (0A = 10).
    const TBytes a = Kern.PiepserWelle(0);
    // 44 header bytes and 44101 samples of two bytes.
    ASSERT_EQ(a.size(), 88246u);
    EXPECT_EQ(RbgPreviewEngine::BytesZuHex(a.data(), 44),
              "52494646AE58010057415645666D742010000000010001002256000044AC0000020010006461746188580100");
    // At the header's 22050 samples per second a 2000 Hz period takes about 11 samples, so the
    // sign turns after about 5.5: the sixth sample is still 0x0743, the seventh is 0xF917, which
    // is -1769.
    EXPECT_EQ(RbgPreviewEngine::BytesZuHex(a.data() + 44, 14), "00002C0E581C9C2370154307" "17F9");
    const auto Probe = [&](std::size_t i) { return std::int16_t(a[44 + 2 * i] | a[45 + 2 * i] << 8); };
    // One second on takes 22050 samples; the rest of the two seconds must be silent.
    for (std::size_t i = 22051; i < 44100; ++i)
        ASSERT_EQ(Probe(i), 0) << i;

    // Where there is nothing to play the answer is no bytes at all, not a header without samples.
    EXPECT_TRUE(TEmbeddedCore::PiepserWelle(2000, 4, 1000, 1000).empty());
    EXPECT_TRUE(TEmbeddedCore::PiepserWelle(0, 2, 1000, 1000).empty());
    EXPECT_TRUE(Kern.PiepserWelle(4).empty());
}

} // namespace
} // namespace RbgPreviewTest
