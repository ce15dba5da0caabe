// The panel engine on a new panel's compiled parts: the first page's dot memory, the knob's road
// through the menu, the clock, fields, menus, alarms, scenes, and the parts and registers of the host.
#include "PanelTestUmgebung.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace RbgPreviewTest {
namespace {

using RbgPreviewEngine::TBytes;
using RbgPreviewEngine::TPanelEngine;

// The dot columns of a text row as the test font G draws them: column x of a cell with code c is c.
std::array<std::uint8_t, 133> Zellen(const std::string& s22)
{
    std::array<std::uint8_t, 133> a{};
    for (int x = 0; x < 132; ++x)
        a[std::size_t(x)] = static_cast<std::uint8_t>(s22[std::size_t(x / 6)]);
    return a;
}

// The first page: four rows of the same line, each "14.12.25" in cells 0-7, nothing in 8-13,
// "12:34" in 14-18 and blanks in 19-21; the status row shows the indicator code 1.
TPanelEngine::TAnzeige ErsteSeite(char cTrenner)
{
    const auto c = Zellen(std::string("14.12.25") + std::string(6, '\0') + "12" + cTrenner + "34   ");
    TPanelEngine::TAnzeige a{};
    for (std::size_t x = 0; x < 133; ++x)
    {
        a[0][x] = c[x];
        a[1][x] = static_cast<std::uint8_t>(c[x] >> 2);
        a[2][x] = static_cast<std::uint8_t>((c[x] & 3) << 6 | c[x] >> 4);
        a[3][x] = static_cast<std::uint8_t>((c[x] & 15) << 4 | c[x] >> 6);
        a[4][x] = static_cast<std::uint8_t>((c[x] & 63) << 2);
        a[5][x] = x < 6 ? 1 : 0;
    }
    return a;
}

TEST(TPanelEngineTest, FirstPageOfANewPanelMatchesTheDotMemoryComputedByHand)
{
    TPanelTest t;
    EXPECT_EQ(Hex(t.Core.GetParametersHexStringIndex(10, 0)), (TBytes{0x10, 0x22, 0, 0, 0x0E, 0xFF, 0x14, 0}));
    const auto& a = t.Anzeige();
    EXPECT_EQ(a, ErsteSeite(':')) << Bild(a);
    // Spot columns, pages 0-6.
    const auto Spalte = [&](int x) {
        TBytes b;
        for (std::size_t p = 0; p < 7; ++p)
            b.push_back(a[p][std::size_t(x)]);
        return b;
    };
    EXPECT_EQ(Spalte(0), (TBytes{0x31, 0x0C, 0x43, 0x10, 0xC4, 0x01, 0x00}));
    EXPECT_EQ(Spalte(48), TBytes(7, 0));
    EXPECT_EQ(Spalte(96), (TBytes{0x3A, 0x0E, 0x83, 0xA0, 0xE8, 0x00, 0x00}));
    EXPECT_EQ(Spalte(126), (TBytes{0x20, 0x08, 0x02, 0x00, 0x80, 0x00, 0x00}));
    EXPECT_EQ(t.Register(35), TBytes{7}) << "14.12.2025 is a Sunday";
    // One second on, the separator blinks: column 96 reads like the blank of column 126.
    t.Schritte(20);
    EXPECT_EQ(t.Core.Engine().Uhr().nSekunde, 57);
    EXPECT_EQ(t.Anzeige(), ErsteSeite(' '));
}

TEST(TPanelEngineTest, KnobTraceShortPressLongPressAndVersionScreen)
{
    TPanelTest t;
    t.Druck(0);
    EXPECT_EQ(t.Register(41), (TBytes{0, 0, 1}));
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 4);
    // Row 0 inverted over 22 cells: the dots of "Zeile" and its zero cells, inverted.
    const auto& a = t.Anzeige();
    EXPECT_EQ(a[0][0], static_cast<std::uint8_t>(~'Z'));
    EXPECT_EQ(a[0][131], 0xFF) << "cell 21: glyph 0 inverted";
    EXPECT_EQ(a[1][131] & 0xC0, 0xC0) << "dot rows 8-9 belong to the row";
    EXPECT_EQ(a[0][132], 0x00);
    EXPECT_EQ(a[1][0] & 0x3F, 0x00) << "row 1 empty";
    // Indicator codes 1, 20, 11 in cells 0-2 of the status row.
    EXPECT_EQ((TBytes{a[5][0], a[5][6], a[5][12], a[5][18]}), (TBytes{1, 20, 11, 0}));

    t.Core.KnopfDrehen(-1);
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 4) << "the only visible line of level 1";
    t.Schritte(2);
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 4);
    EXPECT_EQ(t.Anzeige()[6][2] | t.Anzeige()[6][3], 0) << "one visible line: no arrow";

    t.Druck(600);
    EXPECT_EQ(t.Register(41), (TBytes{0, 0, 6})) << "long press: level 0 drawn";
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 0);

    t.Druck(15000);
    EXPECT_EQ(t.Register(41), (TBytes{0, 0, 4}));
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 4);
    EXPECT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stVersion);
    EXPECT_EQ(t.Anzeige()[6][113], 0x80) << "SYMBOL_WRENCH";
    EXPECT_EQ(t.Reihentext(0), "UP RC   HW-REV   01.00");
    EXPECT_EQ(t.Reihentext(1), "UP RC   SW-REV   05.00");
    EXPECT_EQ(t.Reihentext(2), "RBG     HW-REV   00.00");
    EXPECT_EQ(t.Reihentext(3), "RBG     SW-REV   00.30");

    t.Core.KnopfDrehen(1);
    t.Schritte(2);
    EXPECT_FALSE(t.Core.Engine().Zustand() & TPanelEngine::stVersion);
    EXPECT_EQ(t.Reihentext(0).substr(0, 2), (std::string{static_cast<char>(~'Z'), static_cast<char>(~'e')}))
        << "line 4 again, inverted";
}

TEST(TPanelEngineTest, ClockEdges)
{
    using E = TPanelEngine;
    EXPECT_EQ(E::TageImMonat(2, 0), 29) << "00 is 2000, a leap year";
    EXPECT_EQ(E::TageImMonat(2, 23), 28);
    EXPECT_EQ(E::TageImMonat(2, 24), 29);
    struct R { int d, m, y, dn, mn; };
    for (const R& r : {R{28, 2, 23, 1, 3}, R{28, 2, 24, 29, 2}, R{31, 12, 99, 1, 1}})
    {
        TPanelTest t;
        t.SchreibeRegister(34, {std::uint8_t(r.d), std::uint8_t(r.m), std::uint8_t(r.y)});
        t.SchreibeRegister(33, {23, 59, 59});
        t.Schritte(1);
        t.Schritte(20);
        EXPECT_EQ(t.Core.Engine().Uhr().nTag, r.dn) << r.d << "." << r.m << "." << r.y;
        EXPECT_EQ(t.Core.Engine().Uhr().nMonat, r.mn);
    }
    TPanelTest t;
    t.SchreibeRegister(34, {31, 2, 25});
    t.Schritte(1);
    EXPECT_EQ(t.Reihentext(0).substr(0, 8), "31.02.25") << "stored and shown as it came";
    t.SchreibeRegister(33, {23, 59, 59});
    t.Schritte(21);
    EXPECT_EQ(t.Reihentext(0).substr(0, 8), "01.03.25");
    EXPECT_EQ(E::BerechneWochentag(15, 12, 25), 1);
    EXPECT_EQ(E::BerechneWochentag(1, 1, 0), 6) << "1.1.2000 was a Saturday";
}

TEST(TPanelEngineTest, HeatingClockDayCodeSevenFiresMondayToFriday)
{
    for (int nTag = 1; nTag <= 7; ++nTag)
        EXPECT_EQ((TPanelEngine::TagesSatz(7) >> nTag) & 1, nTag <= 5 ? 1 : 0) << "weekday " << nTag;
    // 15.12.2025 is a Monday, 20.12.2025 a Saturday; block 0 switches at 6:00.
    for (const auto& [nTag, nSoll] : {std::pair{15, 1}, {20, 0}})
    {
        TPanelTest t;
        TBytes abTimer(91, 0xFF);
        abTimer[0] = 7, abTimer[1] = 6, abTimer[2] = 0;
        ASSERT_TRUE(t.Core.SetParametersHexString(27, RbgPreviewEngine::BytesZuHex(abTimer)));
        t.SchreibeRegister(34, {std::uint8_t(nTag), 12, 25});
        t.SchreibeRegister(33, {5, 59, 59});
        t.Schritte(60);
        EXPECT_EQ(t.Core.Engine().GefeuerteSchaltpunkte(), nSoll) << nTag;
    }
}

} // namespace
} // namespace RbgPreviewTest
