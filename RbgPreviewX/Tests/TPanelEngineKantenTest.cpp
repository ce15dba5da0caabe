// Edge tables of the panel engine: fields, menu navigation and editing, alarms and scenes, each on
// the new panel with a few lines, data points and registers of its own.
#include "PanelTestUmgebung.h"

#include <gtest/gtest.h>

#include <array>

namespace RbgPreviewTest {
namespace {

using RbgPreviewEngine::BytesZuHex;
using RbgPreviewEngine::TBytes;
using RbgPreviewEngine::TPanelEngine;

// --- fields -------------------------------------------------------------------------------------------

struct RecFeld
{
    const char* sName;
    std::uint8_t nTyp;
    int nLaenge;
    TBytes abWert;
    std::uint8_t nStellen, b1, nBreite;
    std::string sSoll; // the field's cells on the inverted row
    TBytes abRest = {}; // data point bytes from 1 on
};

std::ostream& operator<<(std::ostream& os, const RecFeld& r)
{
    return os << r.sName;
}

class TFeldTest : public testing::TestWithParam<RecFeld>
{
};

TEST_P(TFeldTest, ShowsTheValueInItsField)
{
    const RecFeld& r = GetParam();
    TBank t;
    t.Datenpunkt(3, r.nTyp, r.nLaenge, r.nTyp == 0 ? TBytes{0x00, 0x61, 0x01, 3} : r.abRest);
    t.Zeile(4, {0x04, r.b1, 3, 0, 10, 0xFF, r.nBreite, r.nStellen});
    // Enumeration texts: the reserved pair, then "A/a", "B/b" and an empty text ending the list.
    TBytes abEnum;
    for (const char* s : {"-", "-", "A", "a", "B", "b", ""})
        abEnum.insert(abEnum.end(), s, s + std::strlen(s) + 1);
    abEnum.erase(abEnum.begin(), abEnum.begin() + 4); // the list itself starts at offset 0
    ASSERT_TRUE(t.Core.SetParametersHexString(24, BytesZuHex(abEnum)));
    EXPECT_EQ(t.Wert(3, r.abWert), "Success");
    t.Druck(0);
    EXPECT_EQ(t.Reihentext(0).substr(10, r.sSoll.size()), Invers(r.sSoll));
}

INSTANTIATE_TEST_SUITE_P(Felder, TFeldTest,
    testing::Values(RecFeld{"Width4With56789", 3, 2, {0xD5, 0xDD}, 0, 0x20, 4, "#####"},
                    RecFeld{"Minus5OneDecimalComma", 2, 1, {0xFB}, 1, 0x20, 6, "  -5,0"},
                    RecFeld{"Minus5OneDecimalPoint", 2, 1, {0xFB}, 1, 0xA0, 6, "  -5.0"},
                    RecFeld{"MinusHalfWithLeadingZero", 2, 1, {0xFB}, 1, 0x20, 5, " -0,5",
                            {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xCD, 0xCC, 0xCC, 0x3D}},
                    // Unsigned 8 bits 3 with the offset -10: the unsigned decimal of -7 in 32 bits,
                    // which a narrow field cannot hold.
                    RecFeld{"UnsignedMadeNegativeByItsOffset", 1, 1, {3}, 0, 0x20, 10, "4294967289",
                            {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x20, 0xC1}},
                    RecFeld{"UnsignedMadeNegativeInANarrowField", 1, 1, {3}, 0, 0x20, 4, "#####",
                            {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x20, 0xC1}},
                    RecFeld{"EnumValue1", 0, 1, {1}, 0, 0x20, 4, "   B"},
                    RecFeld{"EnumValuePastTheListsEnd", 0, 1, {2}, 0, 0x20, 4, "    "},
                    RecFeld{"EnumValuePastHighest", 0, 1, {4}, 0, 0x20, 4, "    "}),
    [](const testing::TestParamInfo<RecFeld>& i) { return std::string(i.param.sName); });

// Data point 163 shows register 20, the room temperature in hundredths, signed, with one digit
// after the line's separator. Blink phases of 60 s leave the bus write the only cause of a redraw.
TEST(TPanelEngineKantenTest, ARoomTemperatureWriteRedrawsItsRow)
{
    struct RecTemperatur
    {
        std::uint8_t b1;
        TBytes abWert;
        std::string sSoll;
    };
    // Tenths rounded half away from zero (21.25 and 0.15 up, -0.05 down), no sign on a zero.
    for (const RecTemperatur& r : {RecTemperatur{0x20, {0x66, 0x08}, " 21,5"}, RecTemperatur{0x20, {0xCE, 0xFF}, " -0,5"},
                                   RecTemperatur{0xA0, {0xCE, 0xFF}, " -0.5"}, RecTemperatur{0x20, {0x4D, 0x08}, " 21,3"},
                                   RecTemperatur{0x20, {0x0F, 0x00}, "  0,2"}, RecTemperatur{0x20, {0xFC, 0xFF}, "  0,0"},
                                   RecTemperatur{0x20, {0xFB, 0xFF}, " -0,1"}})
    {
        SCOPED_TRACE(r.sSoll);
        TBank t;
        TBytes abLicht = Hex(t.Core.GetParametersHexString(8));
        ASSERT_GE(abLicht.size(), 7U);
        abLicht[3] = abLicht[5] = 0x60, abLicht[4] = abLicht[6] = 0xEA; // 60000 ms on, 60000 ms off
        ASSERT_TRUE(t.Core.SetParametersHexString(8, BytesZuHex(abLicht)));
        t.Zeile(4, {0x04, r.b1, 163, 0, 10, 0xFF, 5, 1});
        t.Druck(0);
        ASSERT_EQ(t.Register(20).size(), 2U);
        const char cSep = r.b1 & 0x80 ? '.' : ',';
        EXPECT_EQ(t.Reihentext(0).substr(10, 5), Invers(std::string("  0") + cSep + "0")) << "before the write";
        ASSERT_EQ(t.SchreibeRegister(20, r.abWert), "Success");
        t.Schritte(1);
        EXPECT_EQ(t.Reihentext(0).substr(10, 5), Invers(r.sSoll));
    }
}

// A bus write of register 39 while the version screen stands shows the new versions at once (the
// blink clock's redraws pushed 60 s away).
TEST(TPanelEngineKantenTest, ARegister39WriteRedrawsTheVersionScreen)
{
    TBank t;
    TBytes abLicht = Hex(t.Core.GetParametersHexString(8));
    ASSERT_GE(abLicht.size(), 7U);
    abLicht[3] = abLicht[5] = 0x60, abLicht[4] = abLicht[6] = 0xEA;
    ASSERT_TRUE(t.Core.SetParametersHexString(8, BytesZuHex(abLicht)));
    t.Zeile(4, ZeilenEintrag(0));
    t.Druck(15000);
    ASSERT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stVersion);
    ASSERT_EQ(t.SchreibeRegister(39, {0x34, 0x12, 0x78, 0x56}), "Success");
    t.Schritte(1);
    EXPECT_EQ(t.Reihentext(0).substr(17, 5), "12.34");
    EXPECT_EQ(t.Reihentext(1).substr(17, 5), "56.78");
}

// --- the bar of the status row --------------------------------------------------------------------

// Time and date fields by DATE_TIME_FORMAT: byte 0 the date's order, separator and century, byte 1
// the time's 24 hours, ':' and AM/PM; a blank separator in odd seconds.
struct RecDatumZeit
{
    const char* sName;
    int nArt; // 2 time, 3 date
    std::uint8_t b0, b1, nBreite;
    TBytes abZeit; // register 33
    std::string sSoll;
};

std::ostream& operator<<(std::ostream& os, const RecDatumZeit& r)
{
    return os << r.sName;
}

class TDatumZeitTest : public testing::TestWithParam<RecDatumZeit>
{
};

TEST_P(TDatumZeitTest, ShowsTheClockInItsFormat)
{
    const RecDatumZeit& r = GetParam();
    TBank t;
    ASSERT_TRUE(t.Core.SetParametersHexString(9, BytesZuHex(TBytes{r.b0, r.b1})));
    t.Zeile(4, {static_cast<std::uint8_t>(r.nArt << 2), 0x20, 255, 0, 10, 0xFF, r.nBreite, 0});
    t.Druck(0);
    ASSERT_EQ(t.SchreibeRegister(33, r.abZeit), "Success");
    t.Schritte(1);
    EXPECT_EQ(t.Reihentext(0).substr(10, r.sSoll.size()), Invers(r.sSoll));
}

INSTANTIATE_TEST_SUITE_P(Formate, TDatumZeitTest,
    testing::Values(RecDatumZeit{"Time24HoursColon", 2, 0, 0x03, 8, {13, 5, 0}, "   13:05"},
                    RecDatumZeit{"Time12HoursPoint", 2, 0, 0x00, 8, {13, 5, 0}, "   01.05"},
                    RecDatumZeit{"MidnightIs12", 2, 0, 0x02, 8, {0, 5, 0}, "   12:05"},
                    RecDatumZeit{"TimeWithPm", 2, 0, 0x07, 8, {13, 5, 0}, "PM 13:05"},
                    RecDatumZeit{"TimeWithAm", 2, 0, 0x06, 8, {9, 5, 0}, "AM 09:05"},
                    RecDatumZeit{"OddSecondBlanksTheSeparator", 2, 0, 0x03, 8, {13, 5, 1}, "   13 05"},
                    RecDatumZeit{"TimeTooWideForItsField", 2, 0, 0x07, 6, {13, 5, 0}, "#######"},
                    RecDatumZeit{"DateYearMonthDayDash", 3, 0x00, 0, 8, {13, 5, 0}, "25-12-14"},
                    RecDatumZeit{"DateDayMonthYearPoint", 3, 0x09, 0, 8, {13, 5, 0}, "14.12.25"},
                    RecDatumZeit{"DateMonthDayYearSlash", 3, 0x12, 0, 8, {13, 5, 0}, "12/14/25"},
                    RecDatumZeit{"DateYearDayMonth", 3, 0x03, 0, 8, {13, 5, 0}, "25-14-12"},
                    RecDatumZeit{"DateDayYearMonth", 3, 0x04, 0, 8, {13, 5, 0}, "14-25-12"},
                    RecDatumZeit{"DateMonthYearDay", 3, 0x05, 0, 8, {13, 5, 0}, "12-25-14"},
                    RecDatumZeit{"DateWithTheCentury", 3, 0x29, 0, 10, {13, 5, 0}, "14.12.2025"},
                    RecDatumZeit{"DateWiderThanItsField", 3, 0x29, 0, 8, {13, 5, 0}, "#########"}),
    [](const testing::TestParamInfo<RecDatumZeit>& i) { return std::string(i.param.sName); });

// DATE_TIME_FORMAT byte 0 bit 6: while a date line is shown the status row holds the current
// weekday's box, filled or (SYMBOLS bit 1) framed. Level 0 of the new panel shows date and time
// lines; 14.12.25 is a Sunday, box 6 at columns 116-127.
TEST(TPanelEngineKantenTest, TheWeekdayBoxOfADateLine)
{
    struct RecWochentag
    {
        std::uint8_t bFormat, bSymbole;
        std::uint8_t bRand, bInnen; // columns 116 and 117 of page 5
    };
    for (const RecWochentag& r : {RecWochentag{0x09, 0x00, 0x00, 0x00}, RecWochentag{0x49, 0x00, 0x7E, 0x7E},
                                  RecWochentag{0x49, 0x02, 0x7E, 0x42}})
    {
        SCOPED_TRACE(testing::Message() << "format " << int(r.bFormat) << ", symbols " << int(r.bSymbole));
        TBank t;
        ASSERT_TRUE(t.Core.SetParametersHexString(9, BytesZuHex(TBytes{r.bFormat, 0x03})));
        ASSERT_TRUE(t.Core.SetParametersHexString(7, BytesZuHex(TBytes{r.bSymbole})));
        t.Schritte(1);
        ASSERT_EQ(t.Core.Engine().Wochentag(), 7);
        const auto& a = t.Anzeige()[5];
        EXPECT_EQ(a[116], r.bRand);
        EXPECT_EQ(a[117], r.bInnen);
        EXPECT_EQ(a[32 + 14 * 5 + 1], 0x00) << "no other weekday's box";
    }
}

// IMAGE byte 0 on level 0: bit 1 inverts pages 0-5 over the picture, bit 0 draws the picture only
// in the blink clock's on phase (the new panel's: 1000 ms on, 1000 ms off). Column 132 holds no text.
TEST(TPanelEngineKantenTest, TheStartImageInvertsAndBlinksByItsFlags)
{
    TBank t;
    TBytes abBild = Hex(t.Core.GetParametersHexString(28));
    abBild[132] = 0x5A;       // page 0, column 132
    abBild[133 + 132] = 0x00; // page 1
    ASSERT_TRUE(t.Core.SetParametersHexString(28, BytesZuHex(abBild)));
    const auto Flaggen = [&](std::uint8_t b) {
        TBytes a = Hex(t.Core.GetParametersHexString(5));
        a[0] = b;
        ASSERT_TRUE(t.Core.SetParametersHexString(5, BytesZuHex(a)));
        t.Schritte(1);
    };
    Flaggen(0);
    EXPECT_EQ(t.Anzeige()[0][132], 0x5A) << "the picture";
    EXPECT_EQ(t.Anzeige()[1][132], 0x00);
    Flaggen(2);
    EXPECT_EQ(t.Anzeige()[0][132], 0xA5) << "inverted";
    EXPECT_EQ(t.Anzeige()[1][132], 0xFF);
    Flaggen(1); // about 200 ms after the reset, which starts the blink clock in its on phase
    EXPECT_EQ(t.Anzeige()[0][132], 0x5A) << "on phase: drawn";
    bool bAus = false;
    int nSchritte = 0;
    for (; nSchritte < 60 && !bAus; ++nSchritte)
    {
        t.Schritte(1);
        bAus = t.Anzeige()[0][132] == 0x00;
    }
    EXPECT_TRUE(bAus) << "gone in the off phase";
    EXPECT_GT(nSchritte, 10) << "only after the on phase ran";
    t.Schritte(20);
    EXPECT_EQ(t.Anzeige()[0][132], 0x5A) << "back in the on phase";
}

struct RecBalken
{
    const char* sName;
    std::uint8_t bForm;          // the BARGRAPH byte
    std::uint8_t bWert;          // register 31's value, shown
    std::array<std::uint8_t, 4> abSoll; // page 5 (rows 40-47) at columns 35, 40 (a tick), 90, 132
};

std::ostream& operator<<(std::ostream& os, const RecBalken& r)
{
    return os << r.sName;
}

class TBalkenTest : public testing::TestWithParam<RecBalken>
{
};

// Outline rows 40 and 47 (0x81), the bar rows 42-45 (0x3C), a tick the whole height (0xFF).
TEST_P(TBalkenTest, DrawsTheRegisterBarInItsForm)
{
    const RecBalken& r = GetParam();
    TBank t;
    ASSERT_TRUE(t.Core.SetParametersHexString(6, BytesZuHex(TBytes{r.bForm})));
    t.Druck(0); // level 1: the start image leaves the status row
    ASSERT_EQ(t.SchreibeRegister(31, {r.bWert, 0x08}), "Success");
    t.Schritte(2);
    const auto& a = t.Anzeige()[5];
    EXPECT_EQ((std::array<std::uint8_t, 4>{a[35], a[40], a[90], a[132]}), r.abSoll);
}

INSTANTIATE_TEST_SUITE_P(Formen, TBalkenTest,
    testing::Values(RecBalken{"FramedFullWithTicks", 0x00, 255, {0xBD, 0xFF, 0xBD, 0xFF}},
                    RecBalken{"PlainHalf", 0x08, 128, {0x3C, 0x3C, 0x00, 0x00}},
                    RecBalken{"FramedFromTheCentreDown", 0x01, 0, {0xBD, 0xFF, 0x81, 0xFF}},
                    RecBalken{"PlainFullInverted", 0x0C, 255, {0xC3, 0xC3, 0xC3, 0xC3}}),
    [](const testing::TestParamInfo<RecBalken>& i) { return std::string(i.param.sName); });

TEST(TPanelEngineKantenTest, TheEditedValuesBarGoesFromTheCentre)
{
    TBank t;
    // Unsigned 8-bit, 0 to 10, factor 1; line 4 edits it with bar style 2 (framed, from the centre).
    TBytes abRest = {0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0};
    for (const TBytes& a : {Float(1), TBytes{0x10}, Float(1), Float(1)})
        abRest.insert(abRest.end(), a.begin(), a.end());
    t.Datenpunkt(3, 1, 1, abRest);
    t.Zeile(4, {0x04, 0x20, 3, 0, 10, 2, 4, 0});
    EXPECT_EQ(t.Wert(3, {0}), "Success");
    t.Druck(0);
    t.Druck(0); // edit: the minimum is the left end, -100 % from the centre
    const auto& a = t.Anzeige()[5];
    EXPECT_EQ((std::array<std::uint8_t, 4>{a[35], a[40], a[90], a[132]}), (std::array<std::uint8_t, 4>{0xBD, 0xFF, 0x81, 0xFF}));
}

TEST(TPanelEngineKantenTest, ABlinkingLineFollowsTheBlinkClock)
{
    TBank t;
    t.Zeile(0, {0x10, 0x2A, 0, 0, 14, 0xFF, 20, 0}); // line 0 blinks
    t.Schritte(1);
    const std::string sEin = t.Reihentext(0);
    EXPECT_EQ(sEin.substr(0, 2), "14");
    // The new panel's blink clock: 1000 ms on, 1000 ms off.
    bool bAus = false;
    int nSchritte = 0;
    for (; nSchritte < 60 && !bAus; ++nSchritte)
    {
        t.Schritte(1);
        bAus = t.Reihentext(0)[0] == 0;
    }
    EXPECT_TRUE(bAus);
    t.Schritte(20);
    EXPECT_EQ(t.Reihentext(0).substr(0, 2), "14") << "back after the off phase";
}

// --- menu ---------------------------------------------------------------------------------------------

TEST(TPanelEngineKantenTest, VisibilityTwoNeedsTheExtendedAccess)
{
    TBank t;
    t.Zeile(5, {0xFC, 0x40, 255, 0, 0, 0xFF, 0, 0});
    t.Zeile(6, {0xFC, 0x20, 255, 0, 0, 0xFF, 0, 0});
    t.Druck(0);
    t.Drehe(-1);
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 6);
    EXPECT_EQ(t.Anzeige()[6][3], 0x80) << "last line: SYMBOL_UP only";
    EXPECT_EQ(t.Anzeige()[6][2], 0x00);
    t.Drehe(-1);
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 6) << "no wrap at the page's end";
    t.Druck(600); // back to level 0
    t.Druck(15000); // extended access and the version screen
    t.Drehe(1);     // ends it on line 4
    ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 4);
    EXPECT_EQ(t.Anzeige()[6][2], 0x80) << "first line: SYMBOL_DOWN only";
    t.Drehe(-1);
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 5);
}

TEST(TPanelEngineKantenTest, PositionIndicatorCodesOfLevelOne)
{
    TBank t;
    // DISPLAY byte 7 bit 0 shows the indicator; lines 4-15 are visible text lines.
    TBytes abDisplay = Hex(t.Core.GetParametersHexString(4));
    abDisplay[7] |= 1;
    ASSERT_TRUE(t.Core.SetParametersHexString(4, BytesZuHex(abDisplay)));
    for (int n = 4; n <= 15; ++n)
        t.Zeile(n, {0x00, 0x20, 255, 0, 0, 0xFF, 0, 0});
    t.Druck(0);
    // Normal access (1), then the line in the page: tens 20 for 0, 11 for 1; units 10 + digit, 20 for 0.
    EXPECT_EQ(t.Reihentext(4).substr(0, 3), std::string("\x01\x14\x0B", 3)) << "line 1";
    for (int i = 0; i < 9; ++i)
        t.Drehe(-1), t.Schritte(20); // one line each, slower than the knob's acceleration
    ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 13);
    EXPECT_EQ(t.Reihentext(4).substr(0, 3), std::string("\x01\x0B\x14", 3)) << "line 10";
    t.Drehe(-1);
    EXPECT_EQ(t.Reihentext(4).substr(0, 3), std::string("\x01\x0B\x0B", 3)) << "line 11";
}

// The confirmed value in the type's width: rounded half away from zero, the 32-bit types saturated
// near their ends.
struct RecSpeichern
{
    const char* sName;
    std::uint8_t nTyp;
    int nLaenge;
    TBytes abMin, abMax;
    float fFaktor, fSchritt;
    TBytes abStart;
    int nDrehung;
    TBytes abSoll;
};

std::ostream& operator<<(std::ostream& os, const RecSpeichern& r)
{
    return os << r.sName;
}

class TSpeichernTest : public testing::TestWithParam<RecSpeichern>
{
};

TEST_P(TSpeichernTest, StoresTheConfirmedValue)
{
    const RecSpeichern& r = GetParam();
    TBank t;
    TBytes abRest = r.abMin;
    abRest.insert(abRest.end(), r.abMax.begin(), r.abMax.end());
    for (const TBytes& a : {Float(0), Float(r.fFaktor), TBytes{0x10}, Float(r.fSchritt), Float(r.fSchritt)})
        abRest.insert(abRest.end(), a.begin(), a.end());
    t.Datenpunkt(3, r.nTyp, r.nLaenge, abRest);
    t.Zeile(4, {0x04, 0x20, 3, 0, 10, 0xFF, 11, 0});
    ASSERT_EQ(t.Wert(3, r.abStart), "Success");
    t.Druck(0);
    t.Druck(0); // edit
    Langsam(t, r.nDrehung);
    t.Druck(0); // confirm
    EXPECT_EQ(t.DpWert(3), r.abSoll);
}

INSTANTIATE_TEST_SUITE_P(Breiten, TSpeichernTest,
    testing::Values(
        RecSpeichern{"HalfUpRoundsAwayFromZero", 2, 1, {0x80, 0xFF, 0xFF, 0xFF}, {0x7F, 0, 0, 0}, 2, 1, {2}, 1, {3}},
        RecSpeichern{"HalfDownRoundsAwayFromZero", 2, 1, {0x80, 0xFF, 0xFF, 0xFF}, {0x7F, 0, 0, 0}, 2, 1, {0xFF}, -1, {0xFE}},
        RecSpeichern{"Unsigned16BitsLowByteFirst", 3, 2, {0, 0, 0, 0}, {0xFF, 0xFF, 0, 0}, 1, 256, {0x34, 0x12}, 1, {0x34, 0x13}},
        RecSpeichern{"Unsigned32BitsNearTheTopSaturate", 5, 4, {0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF}, 1, 11000,
                     {0x70, 0xBC, 0xFF, 0xFF}, 1, {0xFF, 0xFF, 0xFF, 0xFF}},
        RecSpeichern{"Unsigned32BitsBelowTheLimitStayExact", 5, 4, {0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF}, 1, 8,
                     {0x70, 0xBC, 0xFF, 0xFF}, 1, {0x78, 0xBC, 0xFF, 0xFF}},
        RecSpeichern{"Signed32BitsNearTheTopSaturate", 6, 4, {0, 0, 0, 0x80}, {0xFF, 0xFF, 0xFF, 0x7F}, 1, 11000,
                     {0xB0, 0xCA, 0xFF, 0x7F}, 1, {0xFF, 0xFF, 0xFF, 0x7F}},
        RecSpeichern{"Signed32BitsNearTheBottomSaturate", 6, 4, {0, 0, 0, 0x80}, {0xFF, 0xFF, 0xFF, 0x7F}, 1, 11000,
                     {0x50, 0x35, 0x00, 0x80}, -1, {0x00, 0x00, 0x00, 0x80}}),
    [](const testing::TestParamInfo<RecSpeichern>& i) { return std::string(i.param.sName); });

// The arrows while a float is edited: the loaded value against its limits exactly, the value after a
// step with half a unit's tolerance.
struct RecEditPfeile
{
    const char* sName;
    float fWert;
    int nDrehung;
    bool bRunterStart, bHochStart; // SYMBOL_DOWN, SYMBOL_UP at the first press
    bool bRunterSchritt, bHochSchritt; // after the step
};

std::ostream& operator<<(std::ostream& os, const RecEditPfeile& r)
{
    return os << r.sName;
}

class TEditPfeileTest : public testing::TestWithParam<RecEditPfeile>
{
};

TEST_P(TEditPfeileTest, ShowTheLimitsOfTheEditedValue)
{
    const RecEditPfeile& r = GetParam();
    TBank t;
    // Float, 0 to 10, factor 1, behaviour 0x10, steps of 0.1.
    TBytes abRest = Float(0);
    for (const TBytes& a : {Float(10), Float(0), Float(1), TBytes{0x10}, Float(0.1f), Float(0.1f)})
        abRest.insert(abRest.end(), a.begin(), a.end());
    t.Datenpunkt(3, 7, 4, abRest);
    t.Zeile(4, {0x04, 0x20, 3, 0, 10, 0xFF, 4, 0});
    ASSERT_EQ(t.Wert(3, Float(r.fWert)), "Success");
    t.Druck(0);
    ASSERT_EQ(t.Anzeige()[6][3], 0x00) << "level 1's first line: no SYMBOL_UP";
    t.Druck(0); // edit
    EXPECT_EQ(t.Anzeige()[6][2], r.bRunterStart ? 0x80 : 0x00) << "first press: SYMBOL_DOWN";
    EXPECT_EQ(t.Anzeige()[6][3], r.bHochStart ? 0x80 : 0x00) << "first press: SYMBOL_UP";
    Langsam(t, r.nDrehung);
    EXPECT_EQ(t.Anzeige()[6][2], r.bRunterSchritt ? 0x80 : 0x00) << "after the step: SYMBOL_DOWN";
    EXPECT_EQ(t.Anzeige()[6][3], r.bHochSchritt ? 0x80 : 0x00) << "after the step: SYMBOL_UP";
    t.Druck(600); // cancel
    EXPECT_EQ(t.DpWert(3), Float(r.fWert));
}

INSTANTIATE_TEST_SUITE_P(Grenzen, TEditPfeileTest,
    testing::Values(
        RecEditPfeile{"NearTheMinimumIsTheMiddleUntilAStep", 0.3f, -1, true, true, true, false},
        RecEditPfeile{"NearTheMaximumIsTheMiddleUntilAStep", 9.7f, 1, true, true, false, true},
        RecEditPfeile{"AtTheMinimumIsTheStart", 0.0f, 1, true, false, true, false},
        RecEditPfeile{"AtTheMaximumIsTheEnd", 10.0f, -1, false, true, false, true},
        RecEditPfeile{"AwayFromTheLimitsBothArrows", 5.0f, 1, true, true, true, true}),
    [](const testing::TestParamInfo<RecEditPfeile>& i) { return std::string(i.param.sName); });

// Behaviour codes 2 and 3 store and send the value after every step; a long press then keeps what
// was stored.
TEST(TPanelEngineKantenTest, StoreAtOnceCodesWriteEveryStep)
{
    TBank t;
    // Unsigned 8-bit 0-10; positive direction 2 (increase, store), negative 3 (decrease, store).
    TBytes abRest = {0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0};
    for (const TBytes& a : {Float(1), TBytes{0x32}, Float(1), Float(1)})
        abRest.insert(abRest.end(), a.begin(), a.end());
    t.Datenpunkt(3, 1, 1, abRest);
    t.Zeile(4, {0x04, 0x20, 3, 0, 10, 0xFF, 4, 0});
    EXPECT_EQ(t.Wert(3, {5}), "Success");
    t.Druck(0);
    t.Druck(0); // edit
    t.Core.Engine().SendenQuittieren(60);
    Langsam(t, 1);
    EXPECT_EQ(t.DpWert(3), TBytes{6}) << "stored at once";
    EXPECT_TRUE(t.Core.Engine().IstZuSenden(60));
    t.Core.Engine().SendenQuittieren(60);
    Langsam(t, -2);
    EXPECT_EQ(t.DpWert(3), TBytes{4});
    EXPECT_TRUE(t.Core.Engine().IstZuSenden(60));
    t.Druck(600);
    EXPECT_EQ(t.DpWert(3), TBytes{4});
}

TEST(TPanelEngineKantenTest, EditingClampsWrapsAndALongPressKeepsTheValue)
{
    TBank t;
    // Unsigned 8-bit, minimum 0, maximum 10, factor 1, behaviour 0x10, decrement 1, increment 3.
    TBytes abRest = {0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0};
    for (const TBytes& a : {Float(1), TBytes{0x10}, Float(1), Float(3)})
        abRest.insert(abRest.end(), a.begin(), a.end());
    t.Datenpunkt(3, 1, 1, abRest);
    t.Datenpunkt(4, 0, 1, {0x00, 0x61, 0x01, 3});
    t.Zeile(4, {0x04, 0x20, 3, 0, 10, 0xFF, 4, 0});
    t.Zeile(5, {0x04, 0x20, 4, 0, 10, 0xFF, 4, 0});
    EXPECT_EQ(t.Wert(3, {9}), "Success");
    EXPECT_EQ(t.Wert(4, {3}), "Success");
    t.Druck(0);
    t.Druck(0); // edit
    t.Drehe(1);
    t.Druck(0); // confirm
    EXPECT_EQ(t.DpWert(3), TBytes{10}) << "9 + 3 stops at the maximum 10";
    EXPECT_EQ(t.Register(41), (TBytes{1, 4, 2}));
    EXPECT_TRUE(t.Core.Engine().IstZuSenden(60));
    t.Druck(0);
    t.Drehe(-1);
    t.Drehe(-1);
    t.Druck(600); // a long press cancels
    EXPECT_EQ(t.DpWert(3), TBytes{10});
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 4);

    t.Drehe(-1);
    ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 5);
    t.Druck(0);
    t.Drehe(1);
    t.Druck(0);
    EXPECT_EQ(t.DpWert(4), TBytes{0}) << "enumeration 3 wraps to 0";
}

TEST(TPanelEngineKantenTest, AWrongPasswordReturnsToLevelZero)
{
    TBank t;
    t.Zeile(0, {0x10, 0x32, 0, 0, 14, 0xFF, 20, 0}); // password protected
    t.Druck(0);
    EXPECT_EQ(t.Reihentext(0).substr(7, 8), "Passwort") << "the password page";
    for (int i = 0; i < 4; ++i)
        t.Druck(0); // 0000
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 0);
    EXPECT_EQ(t.Reihentext(0).substr(0, 8), "14.12.25");
    // 7395, the new panel's password, opens level 1.
    t.Druck(0);
    // One digit step per rotation; the negative direction counts up.
    for (const int nZiffer : {7, 3, 9, 5})
    {
        for (int i = 0; i < nZiffer; ++i)
            t.Drehe(-1);
        t.Druck(0);
    }
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 4);
}

// Register 21 bit 5 opens the help page over level 0 too; the long press returns there with level
// 0's own layout (a hidden line leaves its row empty) and keeps the back report.
TEST(TPanelEngineKantenTest, TheHelpPageOverLevelZeroReturnsToItsLayout)
{
    struct RecVersteckt
    {
        int nZeile; // the hidden level-0 line
        std::array<int, 4> anReihen;
    };
    for (const RecVersteckt& r : {RecVersteckt{1, {0, 255, 2, 3}}, RecVersteckt{0, {255, 1, 2, 3}}})
    {
        SCOPED_TRACE(testing::Message() << "line " << r.nZeile << " hidden");
        TBank t;
        t.Zeile(r.nZeile, {0x00, 0x00, 255, 0, 0, 0xFF, 0, 0});
        const auto Reihen = [&] {
            std::array<int, 4> a{};
            for (int i = 0; i < 4; ++i)
                a[std::size_t(i)] = t.Core.Engine().ZeileInReihe(i);
            return a;
        };
        t.Schritte(1);
        ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 0);
        ASSERT_EQ(Reihen(), r.anReihen);
        ASSERT_EQ(t.SchreibeRegister(21, {0x20, 0x20}), "Success");
        t.Schritte(1);
        ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 202);
        ASSERT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stHilfe);
        t.Druck(600);
        EXPECT_FALSE(t.Core.Engine().Zustand() & TPanelEngine::stHilfe);
        EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 0);
        EXPECT_EQ(Reihen(), r.anReihen);
        EXPECT_EQ(t.Reihentext(r.nZeile), std::string(22, '\0')) << "the hidden line is not drawn";
        EXPECT_EQ(t.Register(41), (TBytes{1, 202, 3})) << "the back report stays";
    }
}

// --- alarms and scenes --------------------------------------------------------------------------------

TBytes Alarm(std::uint8_t nPrio, std::uint8_t nDp, std::uint8_t b10, std::uint8_t nQuitt = 1, std::uint8_t nQuittDp = 0)
{
    TBytes a(22, 0);
    a[0] = nPrio, a[1] = nDp, a[2] = 10, a[6] = 20, a[10] = b10, a[11] = 1, a[18] = nQuitt, a[21] = nQuittDp;
    return a;
}

TEST(TPanelEngineKantenTest, OutsideTheBandWithHysteresisRuleThree)
{
    TBank t;
    t.Datenpunkt(3, 1, 1);
    ASSERT_TRUE(t.Core.SetParametersHexStringIndex(13, BytesZuHex(Alarm(0, 3, 0x03 | 2 << 2 | 3 << 5)), 0));
    const auto Ausgeloest = [&] { return ((t.Core.Engine().AlarmeNeu() | t.Core.Engine().AlarmeAktiv()) & 1) != 0; };
    for (const auto& [nWert, bSoll] : {std::pair{8, true}, {12, false}, {9, false}, {20, false}, {21, true}, {9, true}})
    {
        EXPECT_EQ(t.Wert(3, {std::uint8_t(nWert)}), "Success");
        t.Schritte(1);
        EXPECT_EQ(Ausgeloest(), bSoll) << nWert;
    }
    EXPECT_EQ(TPanelEngine::Zone(9, 10, 1, 3), 2);
    EXPECT_EQ(TPanelEngine::Zone(20, 20, 1, 3), 2);
}

TEST(TPanelEngineKantenTest, PriorityOrderAndAcknowledgementByKeyAndBus)
{
    TBank t;
    t.Datenpunkt(3, 1, 1);
    t.Datenpunkt(4, 1, 1);
    ASSERT_TRUE(t.Core.SetParametersHexStringIndex(13, BytesZuHex(Alarm(3, 3, 0x01, 4, 4)), 0));
    ASSERT_TRUE(t.Core.SetParametersHexStringIndex(13, BytesZuHex(Alarm(1, 3, 0x01)), 1));
    EXPECT_EQ(t.Wert(3, {5}), "Success");
    t.Schritte(2);
    EXPECT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stAlarmBild);
    EXPECT_EQ(t.Core.Engine().AlarmListe(), (std::vector<int>{1, 0, -1})) << "priority 1 before 3";
    EXPECT_EQ(t.Anzeige()[6][129], 0x80) << "SYMBOL_ATTENTION";
    t.Druck(0); // acknowledges alarm 1 (mode 1: key)
    EXPECT_EQ(t.Core.Engine().AlarmeAktiv(), 1);
    t.Druck(0); // alarm 0, mode 4: the key alone is not enough
    EXPECT_EQ(t.Core.Engine().AlarmeAktiv(), 1);
    EXPECT_EQ(t.Wert(4, {1}), "Success");
    t.Schritte(1);
    EXPECT_EQ(t.Core.Engine().AlarmeAktiv(), 0) << "the bus acknowledgement follows";
    EXPECT_EQ(t.Core.Engine().AlarmeQuittiert(), 3);
}

// Scene outputs are data points too: an alarm on output 1 (data point 149) is raised when the bus
// writes it and acknowledged by the bus through output 2 (150).
TEST(TPanelEngineKantenTest, AnAlarmOnASceneOutputIsEvaluatedAndAcknowledgedWhenReceived)
{
    TBank t;
    t.Datenpunkt(149, 1, 1);
    t.Datenpunkt(150, 1, 1);
    ASSERT_TRUE(t.Core.SetParametersHexStringIndex(13, BytesZuHex(Alarm(0, 149, 0x01, 2, 150)), 0));
    EXPECT_EQ(t.Wert(149, {5}), "Success");
    t.Schritte(2);
    EXPECT_EQ(t.Core.Engine().AlarmeAktiv(), 1) << "5 is below threshold 10";
    EXPECT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stAlarmBild);
    EXPECT_EQ(t.Wert(150, {1}), "Success");
    t.Schritte(1);
    EXPECT_EQ(t.Core.Engine().AlarmeAktiv(), 0);
    EXPECT_EQ(t.Core.Engine().AlarmeQuittiert(), 1);
    EXPECT_EQ(t.Wert(149, {15}), "Success");
    t.Schritte(1);
    EXPECT_EQ(t.Core.Engine().AlarmeQuittiert(), 0) << "15 clears it";
}

TEST(TPanelEngineKantenTest, AnEmptyAlarmListClosesAfter120Seconds)
{
    TBank t;
    t.Zeile(4, {0x1C, 0x20, 255, 0, 0, 0xFF, 0, 0}); // kind 7: the alarm list
    t.Druck(0);
    t.Druck(0);
    ASSERT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stAlarmBild);
    EXPECT_EQ(t.Core.Engine().AlarmListe(), (std::vector<int>{-2, -1}));
    EXPECT_EQ(t.Reihentext(0).substr(0, 11), std::string("Alarmliste") + '\0') << "the title";
    EXPECT_EQ(t.Reihentext(1).substr(0, 19), Invers("Alarmliste ist leer")) << "the empty list, selected";
    t.Schritte(2300);
    EXPECT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stAlarmBild);
    t.Schritte(110);
    EXPECT_FALSE(t.Core.Engine().Zustand() & TPanelEngine::stAlarmBild);
}

TEST(TPanelEngineKantenTest, ScenesSaveOnlyWhenInUseAndEightToTwelveTouchNoStorage)
{
    TBank t;
    t.Datenpunkt(149, 1, 1);
    TBytes abSzenen(408, 0);
    abSzenen[51 * 1] = 1, abSzenen[51 * 1 + 49] = 1; // scene 1 in use, output 1
    abSzenen[51 * 2 + 49] = 1;                       // scene 2 not in use
    ASSERT_TRUE(t.Core.SetParametersHexString(26, BytesZuHex(abSzenen)));
    EXPECT_EQ(t.Wert(149, {0x2A}), "Success");
    for (const std::uint8_t n : {0x81, 0x82, 0x89, 0x8C})
    {
        EXPECT_EQ(t.SchreibeRegister(45, {n}), "Success");
        t.Schritte(1);
        EXPECT_EQ(t.Register(45), TBytes{n}) << "echoed";
    }
    TBytes abSoll = abSzenen;
    abSoll[51 * 1 + 1] = 0x2A;
    EXPECT_EQ(Hex(t.Core.GetParametersHexString(26)), abSoll);
    EXPECT_EQ(t.Wert(149, {0}), "Success");
    EXPECT_EQ(t.SchreibeRegister(45, {0x01}), "Success"); // recall scene 1
    t.Schritte(1);
    EXPECT_EQ(t.DpWert(149), TBytes{0x2A});
}

} // namespace
} // namespace RbgPreviewTest
