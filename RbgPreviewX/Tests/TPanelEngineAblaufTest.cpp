// The panel engine's roads through TPanelEngine: register writes, knob input and time steps on the
// new panel, then the dot memory and the registers - temporary items, the heating-clock block page,
// editing limits, the bus lock, calibration, password digits, the scene settings page, alarms and
// calls, backlight and display time-outs, rows by line size.
#include "PanelTestUmgebung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace RbgPreviewTest {
namespace {

using RbgPreviewEngine::BytesZuHex;
using RbgPreviewEngine::TBytes;
using RbgPreviewEngine::TPanelEngine;

// Columns of page 6.
constexpr int nSymbolAb = 2, nSymbolAuf = 3;

// One byte of a part changed, the rest kept.
void SetzeByte(TPanelTest& t, int nTeil, std::size_t i, std::uint8_t b)
{
    TBytes a = Hex(t.Core.GetParametersHexString(nTeil));
    ASSERT_LT(i, a.size());
    a[i] = b;
    ASSERT_TRUE(t.Core.SetParametersHexString(nTeil, BytesZuHex(a)));
}

bool Segment(const TPanelTest& t, int nSpalte)
{
    return t.Anzeige()[6][std::size_t(nSpalte)] == 0x80;
}

// --- temporary items --------------------------------------------------------------------------------

// DISPLAY byte 6 of the new panel: 100 x 100 ms. Symbol 0 is SYMBOL_MAN_OUTSIDE (column 13), symbol
// 1 SYMBOL_MAN_INSIDE (14); mark 0 is the box at column 32; the digit's segment a is column 107.
TEST(TPanelEngineAblaufTest, EachTemporaryItemGoesOffAfterItsOwnTimeAndStaysOff)
{
    TBank t;
    t.Druck(0);
    ASSERT_EQ(t.SchreibeRegister(24, {0x80, 0xC0}), "Success"); // symbol 0 temporary
    ASSERT_EQ(t.SchreibeRegister(29, {0x80, 0xC0}), "Success"); // mark 0 temporary
    t.Schritte(1);
    EXPECT_TRUE(Segment(t, 13));
    EXPECT_EQ(t.Anzeige()[5][32], 0x7E);
    t.Schritte(120); // 6 s on: symbol 1 and the digit temporary, and writes that touch neither
    ASSERT_EQ(t.SchreibeRegister(24, {0x20, 0x30}), "Success");
    ASSERT_EQ(t.SchreibeRegister(30, {0x80 | 5}), "Success");
    ASSERT_EQ(t.SchreibeRegister(25, {0x00, 0x00}), "Success");
    ASSERT_EQ(t.SchreibeRegister(6, {0x00, 0x00}), "Success");
    t.Schritte(1);
    EXPECT_TRUE(Segment(t, 13) && Segment(t, 14) && Segment(t, 107));
    t.Schritte(90); // 10.6 s after the first writes
    EXPECT_FALSE(Segment(t, 13)) << "symbol 0's own time is over; later writes did not restart it";
    EXPECT_EQ(t.Anzeige()[5][32], 0x00) << "mark 0 too";
    EXPECT_TRUE(Segment(t, 14) && Segment(t, 107)) << "symbol 1 and the digit still run";
    t.Schritte(120);
    EXPECT_FALSE(Segment(t, 14) || Segment(t, 107));
    // Writes of the other registers leave them off.
    for (int n : {24, 25, 26, 27, 28, 29, 6})
        ASSERT_EQ(t.SchreibeRegister(n, {0x00, 0x00}), "Success");
    ASSERT_EQ(t.SchreibeRegister(31, {255, 0x10}), "Success"); // a bar for the temporary time
    t.Schritte(2);
    EXPECT_FALSE(Segment(t, 13) || Segment(t, 14) || Segment(t, 107));
    EXPECT_EQ(t.Anzeige()[5][90], 0x3C) << "the bar shows (the new panel's plain form)";
    t.Schritte(200);
    EXPECT_EQ(t.Anzeige()[5][90], 0x00) << "and goes after its own time";
    EXPECT_EQ(t.Anzeige()[5][32], 0x00);
}

// --- symbol and mark registers ----------------------------------------------------------------------

struct RecSymbol
{
    const char* sName;
    int nRegister;
    TBytes ab;
    int nSeite, nSpalte; // page and column of the dot byte
    std::uint8_t bSoll;
    std::uint8_t bSymbole = 0; // the SYMBOLS part
};

std::ostream& operator<<(std::ostream& os, const RecSymbol& r)
{
    return os << r.sName;
}

class TSymbolTest : public testing::TestWithParam<RecSymbol>
{
};

TEST_P(TSymbolTest, RegisterSetsItsSymbolOrMarkWhereTheMaskAllows)
{
    const RecSymbol& r = GetParam();
    TBank t;
    ASSERT_TRUE(t.Core.SetParametersHexString(7, BytesZuHex(TBytes{r.bSymbole})));
    t.Druck(0);
    ASSERT_EQ(t.SchreibeRegister(r.nRegister, r.ab), "Success");
    t.Schritte(1);
    EXPECT_EQ(t.Anzeige()[std::size_t(r.nSeite)][std::size_t(r.nSpalte)], r.bSoll);
}

INSTANTIATE_TEST_SUITE_P(Register, TSymbolTest,
    testing::Values(RecSymbol{"Register24Symbol0On", 24, {0x40, 0xC0}, 6, 13, 0x80},
                    RecSymbol{"Register24HalfAMaskChangesNothing", 24, {0x40, 0x40}, 6, 13, 0x00},
                    RecSymbol{"Register24Symbol2On", 24, {0x04, 0x0C}, 6, 15, 0x80},
                    RecSymbol{"Register25Symbol4IsSymbolHeat", 25, {0x40, 0xC0}, 6, 36, 0x80},
                    RecSymbol{"Register26Symbol11IsSymbolLock", 26, {0x01, 0x03}, 6, 88, 0x80},
                    RecSymbol{"Register27Symbol12IsSymbolFan", 27, {0x40, 0xC0}, 6, 96, 0x80},
                    RecSymbol{"Register27Symbol14IsSymbolHand", 27, {0x10, 0x30}, 6, 121, 0x80},
                    RecSymbol{"Register24BlinkingInItsOnPhase", 24, {0xC0, 0xC0}, 6, 13, 0x80},
                    RecSymbol{"Register29Mark0Filled", 29, {0x40, 0xC0}, 5, 33, 0x7E},
                    RecSymbol{"Register29Mark3Filled", 29, {0x01, 0x03}, 5, 32 + 42 + 1, 0x7E},
                    RecSymbol{"Register28Mark4Filled", 28, {0x40, 0xC0}, 5, 32 + 56 + 1, 0x7E},
                    RecSymbol{"Register28Mark6Filled", 28, {0x04, 0x0C}, 5, 32 + 84 + 1, 0x7E},
                    RecSymbol{"Register29Mark0Framed", 29, {0x40, 0xC0}, 5, 33, 0x42, 0x02},
                    RecSymbol{"Register29InvertedMarkOffIsFilled", 29, {0x00, 0xC0}, 5, 33, 0x7E, 0x01},
                    RecSymbol{"Register29InvertedMarkOnIsEmpty", 29, {0x40, 0xC0}, 5, 33, 0x00, 0x01}),
    [](const testing::TestParamInfo<RecSymbol>& i) { return std::string(i.param.sName); });

// --- heating-clock block page -----------------------------------------------------------------------

TEST(TPanelEngineAblaufTest, HeatingClockBlockEditsItsCopyAndTheSaveLineStoresIt)
{
    THeizBank t;
    const TBytes abTimerVorher = Hex(t.Core.GetParametersHexString(27));
    t.Druck(0);
    Langsam(t, -1);
    t.Druck(0);
    ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 183);
    EXPECT_EQ(t.Register(41), (TBytes{1, 5, 1}));
    Langsam(t, -1);
    t.Druck(0);
    ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 191);
    EXPECT_EQ(t.Register(41), (TBytes{1, 184, 1})) << "the report names the pressed line";
    EXPECT_EQ(t.Feld(0), Invers("Mo-Fr"));
    EXPECT_EQ(t.Feld(1), "06:00");
    EXPECT_EQ(t.Feld(2), "   20");
    EXPECT_EQ(t.Feld(3), "22:30");

    // Time point 0: the hour first, then the minute; the field shows the part in edit.
    Langsam(t, -1);
    t.Druck(0);
    EXPECT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stStunden);
    EXPECT_TRUE(Segment(t, nSymbolAb) && Segment(t, nSymbolAuf)) << "hour 6 lies between 0 and 24";
    Langsam(t, -1); // data point 240: the negative direction increases
    EXPECT_EQ(t.Feld(0), "07:00");
    t.Druck(0);
    EXPECT_FALSE(t.Core.Engine().Zustand() & TPanelEngine::stStunden);
    EXPECT_TRUE(Segment(t, nSymbolAb) && !Segment(t, nSymbolAuf)) << "minute 0: at the start";
    Langsam(t, 1); // below 0 the minute wraps to 59
    EXPECT_EQ(t.Feld(0), "07:59");
    EXPECT_TRUE(!Segment(t, nSymbolAb) && Segment(t, nSymbolAuf)) << "minute 59: at the end";
    t.Druck(0);
    EXPECT_EQ(t.Register(41), (TBytes{1, 192, 2}));
    EXPECT_EQ(t.Feld(0), Invers("07:59"));
    EXPECT_EQ(Hex(t.Core.GetParametersHexString(27)), abTimerVorher) << "only the copy changed";

    // Its value, then the day code.
    Langsam(t, -1);
    t.Druck(0);
    Langsam(t, 1); // data point 162: the positive direction increases
    t.Druck(0);
    EXPECT_EQ(t.Feld(0), Invers("   21"));
    Langsam(t, 2);
    ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 191);
    t.Druck(0);
    Langsam(t, 1);
    t.Druck(0);
    EXPECT_EQ(t.Feld(0), Invers("Sa-So"));

    // The save line writes the copy back.
    t.Core.Engine().EepromGeaendertQuittieren();
    Langsam(t, -5);
    ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 196);
    t.Druck(0);
    t.Druck(0);
    TBytes abSoll = abTimerVorher;
    for (const auto& [i, b] : {std::pair{0, 8}, {1, 7}, {2, 59}, {3, 21}})
        abSoll[std::size_t(i)] = std::uint8_t(b);
    EXPECT_EQ(Hex(t.Core.GetParametersHexString(27)), abSoll);
    EXPECT_TRUE(t.Core.Engine().EepromGeaendert());

    // Hour 24 is "not active": the reserved text; the arrows stand at the end.
    Langsam(t, 2);
    ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 194);
    t.Druck(0);
    Langsam(t, -2);
    EXPECT_EQ(t.Feld(0), "   --");
    EXPECT_TRUE(!Segment(t, nSymbolAb) && Segment(t, nSymbolAuf));
    Langsam(t, -1);
    EXPECT_EQ(t.Feld(0), "00:30") << "past 24 the hour wraps to 0";
}

// --- the bus lock -----------------------------------------------------------------------------------

struct RecSperre
{
    const char* sName;
    int nArt;   // kind of level-1 line 5
    int nSeite; // the page it opens
};

std::ostream& operator<<(std::ostream& os, const RecSperre& r)
{
    return os << r.sName;
}

class TSperreTest : public testing::TestWithParam<RecSperre>
{
};

TEST_P(TSperreTest, Register43LockGoesToLevelZeroAndWithdrawsTheReport)
{
    const RecSperre& r = GetParam();
    TBank t;
    t.Zeile(5, ZeilenEintrag(r.nArt));
    t.Zeile(r.nSeite, ZeilenEintrag(0));
    t.Druck(0);
    Langsam(t, -1);
    t.Druck(0);
    ASSERT_EQ(t.Core.Engine().AktuelleZeile(), r.nSeite);
    ASSERT_EQ(t.SchreibeRegister(43, {0, 0, 0, 1}), "Success"); // valid, locked
    t.Schritte(1);
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 0);
    EXPECT_EQ(t.Core.Engine().Zustand(), 0);
    EXPECT_FALSE(t.Core.Engine().IstZuSenden(41)) << "no menu position report left to send";
    EXPECT_EQ(t.Reihentext(0).substr(0, 8), "14.12.25") << "level 0 drawn";
    t.Schritte(4);
    EXPECT_FALSE(t.Core.Engine().IstZuSenden(41));
}

INSTANTIATE_TEST_SUITE_P(Seiten, TSperreTest,
    testing::Values(RecSperre{"FromTheHelpPage", 17, 202}, RecSperre{"FromTheSceneSelection", 5, 160},
                    RecSperre{"FromTheHeatingList", 6, 183}, RecSperre{"FromALevelTwoPage", 0, 28}),
    [](const testing::TestParamInfo<RecSperre>& i) { return std::string(i.param.sName); });

TEST(TPanelEngineAblaufTest, Register43UnlocksProtectedLevelZeroLinesAndLocksThemAgain)
{
    TBank t;
    t.Zeile(0, {0x10, 0x32, 0, 0, 14, 0xFF, 20, 0}); // password protected
    ASSERT_EQ(t.SchreibeRegister(43, {0, 0, 1, 1}), "Success");
    t.Schritte(1);
    t.Druck(0);
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 4) << "no password page";
    ASSERT_EQ(t.SchreibeRegister(43, {0, 0, 0, 0}), "Success"); // byte 3 bit 0 clear: not valid
    t.Schritte(1);
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 4);
    ASSERT_EQ(t.SchreibeRegister(43, {0, 0, 0, 1}), "Success");
    t.Schritte(1);
    ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 0);
    t.Druck(0);
    EXPECT_EQ(t.Reihentext(0).substr(7, 8), "Passwort");
    // The lock also takes back an unlock by the password, on level 1 and on level 0; each round
    // starts on the password page that the last press opened.
    for (const bool bEbene1 : {true, false})
    {
        SCOPED_TRACE(bEbene1 ? "locked on level 1" : "locked on level 0");
        ASSERT_EQ(t.Reihentext(0).substr(7, 8), "Passwort");
        for (const int nZiffer : {7, 3, 9, 5}) // the new panel's password
        {
            for (int i = 0; i < nZiffer; ++i)
                t.Drehe(-1);
            t.Druck(0);
        }
        ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 4);
        if (!bEbene1)
        {
            t.Druck(600); // back to level 0, still unlocked
            t.Druck(0);
            ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 4) << "no password page while unlocked";
            t.Druck(600);
        }
        ASSERT_EQ(t.SchreibeRegister(43, {0, 0, 0, 1}), "Success");
        t.Schritte(1);
        ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 0);
        t.Druck(0);
        EXPECT_EQ(t.Reihentext(0).substr(7, 8), "Passwort");
    }
}

// --- kind 18 and password digits --------------------------------------------------------------------

TEST(TPanelEngineAblaufTest, Kind18ShowsEditsAndStoresTheCalibration)
{
    TBank t;
    t.Datenpunkt(3, 2, 1, Zahl(-50, 50));
    t.Zeile(4, ZeilenEintrag(18, 3, 10, 4));
    t.Druck(0);
    EXPECT_EQ(t.Reihentext(0).substr(10, 4), Invers("   0")) << "the stored calibration, not '-'";
    t.Druck(0);
    Langsam(t, -2);
    t.Druck(0);
    EXPECT_EQ(t.Core.Engine().Temperaturabgleich(), -2);
    EXPECT_TRUE(t.Core.Engine().EepromGeaendert());
    EXPECT_EQ(t.DpWert(3), TBytes{0xFE}) << "and the data point, as any value line";
    EXPECT_EQ(t.Register(41), (TBytes{1, 4, 2}));
    EXPECT_EQ(t.Wert(3, {7}), "Success");
    t.Schritte(2);
    EXPECT_EQ(t.Reihentext(0).substr(10, 4), Invers("  -2")) << "the line shows the calibration";
    t.Druck(0);
    Langsam(t, 1);
    t.Druck(600); // cancelled
    EXPECT_EQ(t.Core.Engine().Temperaturabgleich(), -2);
    t.Core.Reset(); // the default EEPROM copies: no calibration
    EXPECT_EQ(t.Core.Engine().Temperaturabgleich(), 0);
    EXPECT_FALSE(t.Core.Engine().EepromGeaendert());
}

struct RecZiffer
{
    const char* sName;
    bool bStop; // DISPLAY byte 7 bit 1
    int nDrehung;
    char cSoll;
};

std::ostream& operator<<(std::ostream& os, const RecZiffer& r)
{
    return os << r.sName;
}

class TZifferTest : public testing::TestWithParam<RecZiffer>
{
};

TEST_P(TZifferTest, PasswordDigitWrapsOrStopsAtTheEnds)
{
    const RecZiffer& r = GetParam();
    TBank t;
    SetzeByte(t, 4, 7, r.bStop ? 0x03 : 0x01);
    t.Zeile(0, {0x10, 0x32, 0, 0, 14, 0xFF, 20, 0});
    t.Druck(0);
    ASSERT_EQ(t.Reihentext(0).substr(7, 8), "Passwort");
    Langsam(t, r.nDrehung);
    // The digit row is a double line: its last cell (normal columns 20-21) read through font G.
    const auto& a = t.Anzeige();
    std::uint8_t c = 0;
    for (int k = 0; k < 8; ++k)
    {
        const int y = 10 + 2 * k;
        c = static_cast<std::uint8_t>(c << 1 | ((a[std::size_t(y / 8)][120] >> (7 - y % 8)) & 1));
    }
    EXPECT_EQ(static_cast<char>(c), r.cSoll);
}

INSTANTIATE_TEST_SUITE_P(Enden, TZifferTest,
    testing::Values(RecZiffer{"WrapsBelowZero", false, 1, '9'}, RecZiffer{"StopsAtZero", true, 1, '0'},
                    RecZiffer{"WrapsAboveNine", false, -10, '0'}, RecZiffer{"StopsAtNine", true, -10, '9'}),
    [](const testing::TestParamInfo<RecZiffer>& i) { return std::string(i.param.sName); });

// --- scene settings page ----------------------------------------------------------------------------

// Level-1 line 5 opens the scene selection, its line 161 scene 1 (entry 0). The new panel's settings
// page: 169 back, 170 the save line (data point 180), 171-182 outputs 1-12 in columns 15-20.
TEST(TPanelEngineAblaufTest, SceneSettingsKeepOutputsOutsideTheMaskAndTheSaveLineStores)
{
    TBank t;
    t.Zeile(5, ZeilenEintrag(5));
    t.Zeile(161, ZeilenEintrag(9));
    t.Zeile(173, ZeilenEintrag(9)); // a scene line on the settings page
    t.Datenpunkt(149, 1, 1, Zahl(0, 100));
    t.Datenpunkt(150, 1, 1, Zahl(0, 100));
    TBytes abSzenen(408, 0);
    abSzenen[0] = 1, abSzenen[1] = 5, abSzenen[49] = 0x01; // output 1 = 5
    ASSERT_TRUE(t.Core.SetParametersHexString(26, BytesZuHex(abSzenen)));
    t.Druck(0);
    Langsam(t, -1);
    t.Druck(0);
    Langsam(t, -1);
    t.Druck(0);
    ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 169);
    EXPECT_EQ(t.Register(41), (TBytes{1, 161, 1})) << "the pressed scene line opened the page";
    EXPECT_EQ(t.Register(45), TBytes{0}) << "recalled";
    EXPECT_EQ(t.DpWert(149), TBytes{5});
    const auto Feld = [&](int r) { return t.Reihentext(r).substr(15, 6); };
    EXPECT_EQ(Feld(2), "     5");
    EXPECT_EQ(Feld(3), "------") << "output 2 is outside the scene";

    // Output 2: a decrease keeps it outside; confirming writes and sends nothing.
    Langsam(t, -3);
    t.Druck(0);
    EXPECT_TRUE(Segment(t, nSymbolAb) && !Segment(t, nSymbolAuf)) << "outside: at the start";
    Langsam(t, -1);
    t.Druck(0);
    EXPECT_FALSE(t.Core.Engine().IstZuSenden(47));
    // An increase takes it in with its value, the next one counts.
    t.Druck(0);
    Langsam(t, 2);
    EXPECT_EQ(Feld(0), "     1");
    t.Druck(0);
    EXPECT_EQ(t.DpWert(150), TBytes{1});
    EXPECT_TRUE(t.Core.Engine().IstZuSenden(47));

    // Output 1: past its minimum it leaves the scene.
    Langsam(t, 1);
    t.Core.Engine().SendenQuittieren(46);
    t.Druck(0);
    Langsam(t, -6);
    EXPECT_EQ(Feld(0), "------");
    t.Druck(0);
    EXPECT_EQ(t.DpWert(149), TBytes{5});
    EXPECT_FALSE(t.Core.Engine().IstZuSenden(46));

    // A scene line here does not reopen the settings.
    Langsam(t, -2);
    ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 173);
    t.Druck(0);
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 173);

    // The save line stores the changed mask and the outputs in it.
    Langsam(t, 3);
    ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 170);
    t.Druck(0);
    t.Druck(0);
    EXPECT_EQ(t.Register(45), TBytes{0x80});
    TBytes abSoll = abSzenen;
    abSoll[5] = 1, abSoll[49] = 0x02;
    EXPECT_EQ(Hex(t.Core.GetParametersHexString(26)), abSoll);
    EXPECT_TRUE(t.Core.Engine().EepromGeaendert());
}

// Scene 0's settings page is open with its mask (output 1) when the bus saves scene 1 (output 2):
// scene 1 keeps its own mask and stores its own output; saving scene 0 takes the page's mask.
TEST(TPanelEngineAblaufTest, ABusSaveOfAnotherSceneKeepsThatScenesMask)
{
    TBank t;
    t.Zeile(5, ZeilenEintrag(5));
    t.Zeile(161, ZeilenEintrag(9));
    t.Datenpunkt(149, 1, 1, Zahl(0, 100));
    t.Datenpunkt(150, 1, 1, Zahl(0, 100));
    TBytes abSzenen(408, 0);
    abSzenen[0] = 1, abSzenen[1] = 5, abSzenen[49] = 0x01;                // scene 0: output 1 = 5
    abSzenen[51] = 1, abSzenen[51 + 5] = 3, abSzenen[51 + 49] = 0x02;     // scene 1: output 2 = 3
    ASSERT_TRUE(t.Core.SetParametersHexString(26, BytesZuHex(abSzenen)));
    t.Druck(0);
    Langsam(t, -1);
    t.Druck(0);
    Langsam(t, -1);
    t.Druck(0);
    ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 169);
    ASSERT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stSzenenEinstellung);
    EXPECT_EQ(t.Wert(149, {7}), "Success");
    EXPECT_EQ(t.Wert(150, {9}), "Success");
    EXPECT_EQ(t.SchreibeRegister(45, {0x81}), "Success");
    t.Schritte(1);
    TBytes abSoll = abSzenen;
    abSoll[51 + 5] = 9;
    EXPECT_EQ(Hex(t.Core.GetParametersHexString(26)), abSoll) << "scene 1: its mask and output 2 only";
    EXPECT_EQ(t.SchreibeRegister(45, {0x80}), "Success");
    t.Schritte(1);
    abSoll[1] = 7;
    EXPECT_EQ(Hex(t.Core.GetParametersHexString(26)), abSoll) << "scene 0: the page's mask";
}

// --- alarms and calls ---------------------------------------------------------------------------------

TBytes Alarm(std::uint8_t nPrio, std::uint8_t b17 = 0)
{
    TBytes a(22, 0);
    // Data point 3, threshold 1 = 10 enabled, kind 0 (raised below it), acknowledged by key.
    a[0] = nPrio, a[1] = 3, a[2] = 10, a[10] = 0x01, a[17] = b17, a[18] = 1;
    return a;
}

TEST(TPanelEngineAblaufTest, AVeryLongPressAcknowledgesTheSelectedAlarm)
{
    TBank t;
    t.Datenpunkt(3, 1, 1);
    ASSERT_TRUE(t.Core.SetParametersHexStringIndex(13, BytesZuHex(Alarm(0)), 0));
    EXPECT_EQ(t.Wert(3, {5}), "Success");
    t.Schritte(2);
    ASSERT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stAlarmBild);
    t.Core.Engine().TastenZustand() = TPanelEngine::tsSehrLang;
    t.Schritte(2);
    EXPECT_EQ(t.Core.Engine().AlarmeAktiv(), 0);
    EXPECT_EQ(t.Core.Engine().AlarmeQuittiert(), 1);
    EXPECT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stAlarmBild) << "the screen stays";
}

struct RecAlarmLicht
{
    const char* sName;
    std::uint8_t b17;
    bool bEin, bBlinkt;
};

std::ostream& operator<<(std::ostream& os, const RecAlarmLicht& r)
{
    return os << r.sName;
}

class TAlarmLichtTest : public testing::TestWithParam<RecAlarmLicht>
{
};

TEST_P(TAlarmLichtTest, BacklightFollowsTheFirstAlarmAndIsOnWithoutActiveAlarms)
{
    const RecAlarmLicht& r = GetParam();
    TBank t;
    t.Schritte(3 * 60 * 20 + 20); // the new panel's backlight goes off after 3 minutes
    ASSERT_FALSE(t.Core.Engine().Beleuchtung());
    t.Datenpunkt(3, 1, 1);
    ASSERT_TRUE(t.Core.SetParametersHexStringIndex(13, BytesZuHex(Alarm(0, r.b17)), 0));
    EXPECT_EQ(t.Wert(3, {5}), "Success");
    t.Schritte(2);
    ASSERT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stAlarmBild);
    EXPECT_EQ(t.Core.Engine().BeleuchtungBlinkt(), r.bBlinkt);
    bool bEin = false, bAus = false;
    for (int i = 0; i < 50; ++i, t.Schritte(1))
        (t.Core.Engine().Beleuchtung() ? bEin : bAus) = true;
    EXPECT_EQ(bEin, r.bEin || r.bBlinkt);
    EXPECT_EQ(bAus, !r.bEin || r.bBlinkt);
    t.Druck(0); // acknowledged: no active alarm is left
    ASSERT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stAlarmBild);
    EXPECT_FALSE(t.Core.Engine().BeleuchtungBlinkt());
    t.Schritte(25);
    EXPECT_TRUE(t.Core.Engine().Beleuchtung());
}

INSTANTIATE_TEST_SUITE_P(Licht, TAlarmLichtTest,
    testing::Values(RecAlarmLicht{"OffWhileShown", 0x20, false, false}, RecAlarmLicht{"Blinking", 0x40, false, true},
                    RecAlarmLicht{"OnOtherwise", 0x60, true, false}, RecAlarmLicht{"OnByDefault", 0x00, true, false}),
    [](const testing::TestParamInfo<RecAlarmLicht>& i) { return std::string(i.param.sName); });

TEST(TPanelEngineAblaufTest, WithTheTitleRowTheFourthEntryScrollsIntoView)
{
    TBank t;
    t.Datenpunkt(3, 1, 1);
    for (std::uint8_t a = 0; a < 4; ++a)
        ASSERT_TRUE(t.Core.SetParametersHexStringIndex(13, BytesZuHex(Alarm(a)), a));
    EXPECT_EQ(t.Wert(3, {5}), "Success");
    t.Schritte(2);
    ASSERT_EQ(t.Core.Engine().AlarmListe(), (std::vector<int>{0, 1, 2, 3, -1}));
    EXPECT_EQ(t.Reihentext(0).substr(0, 10), "Alarmliste") << "the title row";
    const auto Invertiert = [&](int r) { return t.Reihentext(r)[21] == '\xFF'; };
    EXPECT_TRUE(Invertiert(1));
    Langsam(t, -3);
    EXPECT_EQ(t.Reihentext(0).substr(0, 10), "Alarmliste");
    EXPECT_FALSE(Invertiert(1) || Invertiert(2));
    EXPECT_TRUE(Invertiert(3)) << "the selected 4th entry is the last row";
    Langsam(t, -1);
    EXPECT_TRUE(Invertiert(3)) << "the back entry";
    EXPECT_EQ(t.Reihentext(3).substr(0, 3), Invers("Zur"));
}

TEST(TPanelEngineAblaufTest, CallDisplayShowsTheCallBlinksAndIsAcknowledged)
{
    TBank t;
    TBytes abRufe = Hex(t.Core.GetParametersHexString(14));
    abRufe[0] = 0x41 | 0x10;  // call 0: beeper 1, backlight blinking, text flashing
    abRufe[6 + 1] = 2;        // call 1: acknowledged by the bus
    ASSERT_TRUE(t.Core.SetParametersHexString(14, BytesZuHex(abRufe)));
    TBytes abTexte(88, 0);
    for (int r = 0; r < 4; ++r)
        abTexte[std::size_t(22 * r)] = static_cast<std::uint8_t>('A' + r);
    ASSERT_TRUE(t.Core.SetParametersHexStringIndex(22, BytesZuHex(abTexte), 0));
    ASSERT_EQ(t.SchreibeRegister(36, {0}), "Success");
    t.Schritte(1);
    ASSERT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stRuf);
    EXPECT_EQ(t.Core.PiepserAnfrage(), 1);
    EXPECT_TRUE(t.Core.Engine().BeleuchtungBlinkt());
    std::string sZeilen;
    for (int r = 0; r < 4; ++r)
        sZeilen += t.Reihentext(r)[0];
    EXPECT_TRUE(sZeilen == "ABCD" || sZeilen == Invers("ABCD")) << "flashing inverted with the blink clock";
    bool bEin = false, bAus = false, bInvers = false;
    for (int i = 0; i < 50; ++i, t.Schritte(1))
    {
        (t.Core.Engine().Beleuchtung() ? bEin : bAus) = true;
        bInvers |= t.Reihentext(0)[0] == Invers("A")[0];
    }
    EXPECT_TRUE(bEin && bAus && bInvers);
    t.Druck(0); // by key
    EXPECT_FALSE(t.Core.Engine().Zustand() & TPanelEngine::stRuf);
    EXPECT_FALSE(t.Core.Engine().BeleuchtungBlinkt());
    EXPECT_TRUE(t.Core.Engine().Beleuchtung());
    EXPECT_EQ(t.Core.PiepserAnfrage(), 0);
    EXPECT_EQ(t.Reihentext(0).substr(0, 8), "14.12.25");

    // Call 1 takes only the bus: register 36 bit 3; 6 and 7 show nothing.
    ASSERT_EQ(t.SchreibeRegister(36, {1}), "Success");
    t.Schritte(1);
    t.Druck(0);
    EXPECT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stRuf) << "the key does not acknowledge";
    ASSERT_EQ(t.SchreibeRegister(36, {0x08}), "Success");
    t.Schritte(1);
    EXPECT_FALSE(t.Core.Engine().Zustand() & TPanelEngine::stRuf);
    ASSERT_EQ(t.SchreibeRegister(36, {6}), "Success");
    t.Schritte(1);
    EXPECT_FALSE(t.Core.Engine().Zustand() & TPanelEngine::stRuf);
}

// An edit of line 4 (codes 0x32: both directions store at once, bar style 0) waits hidden while
// the alarm screen or a call is shown: the rotation goes to that screen, the edit bar is gone, and
// the edit goes on when the screen is left.
TEST(TPanelEngineAblaufTest, OverAnOpenEditTheRotationActsOnTheAlarmScreenOrTheCall)
{
    struct RecUeber
    {
        const char* sName;
        bool bAlarm;
    };
    for (const RecUeber& r : {RecUeber{"alarm screen", true}, RecUeber{"call", false}})
    {
        SCOPED_TRACE(r.sName);
        TBank t;
        t.Datenpunkt(3, 1, 1);
        ASSERT_TRUE(t.Core.SetParametersHexStringIndex(13, BytesZuHex(Alarm(0)), 0));
        TBytes abRest = {0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0};
        for (const TBytes& a : {Float(1), TBytes{0x32}, Float(1), Float(1)})
            abRest.insert(abRest.end(), a.begin(), a.end());
        t.Datenpunkt(4, 1, 1, abRest);
        t.Zeile(4, {0x04, 0x20, 4, 0, 10, 0, 4, 0});
        ASSERT_EQ(t.Wert(4, {5}), "Success");
        t.Druck(0);
        t.Druck(0); // edit
        const auto Balken = [&] {
            const auto& a = t.Anzeige()[5];
            return std::any_of(a.begin() + 30, a.end(), [](std::uint8_t b) { return b != 0; });
        };
        ASSERT_TRUE(Balken()) << "the edit bar";
        t.Core.Engine().SendenQuittieren(61);
        if (r.bAlarm)
            ASSERT_EQ(t.Wert(3, {5}), "Success");
        else
            ASSERT_EQ(t.SchreibeRegister(36, {0}), "Success");
        t.Schritte(2);
        const std::uint16_t wBild = r.bAlarm ? TPanelEngine::stAlarmBild : TPanelEngine::stRuf;
        ASSERT_TRUE(t.Core.Engine().Zustand() & wBild);
        EXPECT_FALSE(Balken()) << "no edit bar over the screen";
        Langsam(t, -1);
        EXPECT_EQ(t.DpWert(4), TBytes{5}) << "the hidden value is not changed";
        EXPECT_FALSE(t.Core.Engine().IstZuSenden(61));
        EXPECT_TRUE(t.Core.Engine().Zustand() & wBild);
        if (r.bAlarm)
        {
            EXPECT_EQ(t.Core.Engine().AlarmAuswahl(), 1) << "the selection moved to the back entry";
            t.Druck(600); // leaves the screen
        }
        else
            t.Druck(0); // acknowledges the call
        ASSERT_FALSE(t.Core.Engine().Zustand() & wBild);
        EXPECT_TRUE(Balken()) << "the edit is back";
        Langsam(t, -1);
        EXPECT_EQ(t.DpWert(4), TBytes{4}) << "and takes the knob again";
        EXPECT_TRUE(t.Core.Engine().IstZuSenden(61));
    }
}

TEST(TPanelEngineAblaufTest, CallListShowsTheTextsOfItsReceivedDataPoints)
{
    TBank t;
    SetzeByte(t, 14, 30 + 1, 0x09); // entry 5: the list enabled, acknowledged by key
    t.Datenpunkt(2, 8, 4);           // the list's data points are 1-4; 2 shows in row 1
    ASSERT_EQ(t.SchreibeRegister(36, {5}), "Success");
    t.Schritte(1);
    EXPECT_FALSE(t.Core.Engine().Zustand() & TPanelEngine::stRuf) << "the list shows by its data points";
    EXPECT_EQ(t.Wert(2, {'R', 'u', 'f', 0}), "Success");
    t.Schritte(1);
    ASSERT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stRuf);
    EXPECT_EQ(t.Reihentext(1).substr(0, 4), std::string("Ruf") + '\0');
    EXPECT_EQ(t.Reihentext(0), std::string(22, '\0')) << "data point 1 was never received";
    t.Druck(0);
    EXPECT_FALSE(t.Core.Engine().Zustand() & TPanelEngine::stRuf);
}

// A list that is not enabled does not show by its data points; number 5 of register 36 shows it.
TEST(TPanelEngineAblaufTest, ADisabledCallListShowsByRegister36)
{
    TBank t;
    SetzeByte(t, 14, 30 + 1, 0x01); // entry 5: acknowledged by key, the list not enabled
    t.Datenpunkt(2, 8, 4);
    EXPECT_EQ(t.Wert(2, {'R', 'u', 'f', 0}), "Success");
    t.Schritte(1);
    EXPECT_FALSE(t.Core.Engine().Zustand() & TPanelEngine::stRuf);
    ASSERT_EQ(t.SchreibeRegister(36, {5}), "Success");
    t.Schritte(1);
    ASSERT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stRuf);
    EXPECT_EQ(t.Reihentext(1).substr(0, 4), std::string("Ruf") + '\0');
    t.Druck(0);
    EXPECT_FALSE(t.Core.Engine().Zustand() & TPanelEngine::stRuf);
}

// --- registers the engine stores or sends -----------------------------------------------------------

TEST(TPanelEngineAblaufTest, Register42StoresThePanelPassword)
{
    TBank t;
    ASSERT_EQ(t.SchreibeRegister(42, {0x39, 0x30}), "Success"); // 12345
    t.Schritte(1);
    EXPECT_EQ(t.Core.GetParametersHexString(25), "3930");
    // The password page then takes the new password, not the new panel's 7395.
    ASSERT_EQ(t.SchreibeRegister(42, {0xD2, 0x04}), "Success"); // 1234
    t.Schritte(1);
    t.Zeile(0, {0x10, 0x32, 0, 0, 14, 0xFF, 20, 0}); // password protected
    t.Druck(0);
    ASSERT_EQ(t.Reihentext(0).substr(7, 8), "Passwort");
    for (int nZiffer : {1, 2, 3, 4})
    {
        Langsam(t, -nZiffer);
        t.Druck(0);
    }
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 4) << "1234 opened level 1";
}

// TEMPERATURE bytes 4-5: the room temperature is re-sent at that period; the weekday goes out when
// the date changes it.
TEST(TPanelEngineAblaufTest, RoomTemperatureAndWeekdayAreMarkedToBeSent)
{
    TBank t;
    SetzeByte(t, 3, 4, 10); // 1 s
    SetzeByte(t, 3, 5, 0);
    t.Schritte(25);
    t.Core.Engine().SendenQuittieren(20);
    t.Schritte(5);
    EXPECT_FALSE(t.Core.Engine().IstZuSenden(20));
    t.Schritte(20);
    EXPECT_TRUE(t.Core.Engine().IstZuSenden(20));
    t.Core.Engine().SendenQuittieren(35);
    ASSERT_EQ(t.SchreibeRegister(34, {15, 12, 25}), "Success"); // a Monday
    t.Schritte(25);
    EXPECT_EQ(t.Register(35), TBytes{1});
    EXPECT_TRUE(t.Core.Engine().IstZuSenden(35));
}

// PARAMETERS_PASSWORDS 1: the very long press on level 0 asks for the password first.
TEST(TPanelEngineAblaufTest, AVeryLongPressAsksForThePasswordWhenThePanelSaysSo)
{
    TBank t;
    SetzeByte(t, 15, 0, 1);
    t.Druck(15000);
    EXPECT_EQ(t.Reihentext(0).substr(7, 8), "Passwort");
    EXPECT_FALSE(t.Core.Engine().Zustand() & TPanelEngine::stErweitert);
    for (const int nZiffer : {7, 3, 9, 5}) // the new panel's password
    {
        for (int i = 0; i < nZiffer; ++i)
            t.Drehe(-1);
        t.Druck(0);
    }
    EXPECT_EQ(t.Core.Engine().Zustand() & (TPanelEngine::stErweitert | TPanelEngine::stVersion),
              TPanelEngine::stErweitert | TPanelEngine::stVersion);
    EXPECT_EQ(t.Register(41), (TBytes{0, 0, 4}));
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 4);
}

// After the very long press the version screen stands over line 4: a short press ends the screen,
// keeps the extended access and does line 4's own action.
TEST(TPanelEngineAblaufTest, AShortPressOnTheVersionScreenDoesLineFoursActionWithTheExtendedAccess)
{
    TBank t;
    t.Zeile(4, ZeilenEintrag(0));
    t.Druck(15000);
    ASSERT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stVersion);
    ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 4);
    t.Druck(0);
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 16) << "the level-2 page of line 4";
    EXPECT_EQ(t.Register(41), (TBytes{2, 4, 1}));
    EXPECT_EQ(t.Core.Engine().Zustand() & (TPanelEngine::stVersion | TPanelEngine::stErweitert), TPanelEngine::stErweitert);
    EXPECT_TRUE(Segment(t, 113)) << "SYMBOL_WRENCH";
    EXPECT_NE(t.Reihentext(0).substr(0, 5), "UP RC") << "the version screen is gone";
}

// A protected level-1 value line asks for the password; the right one goes on with the edit at
// once, a wrong one ends the extended access and stays on the line. Both reached from the version
// screen, so that the extended access is on.
struct RecPasswortZeile
{
    const char* sName;
    std::array<int, 4> anZiffern;
    bool bRichtig;
};

std::ostream& operator<<(std::ostream& os, const RecPasswortZeile& r)
{
    return os << r.sName;
}

class TPasswortZeileTest : public testing::TestWithParam<RecPasswortZeile>
{
};

TEST_P(TPasswortZeileTest, AProtectedLevelOneLineGoesOnOrStaysLocked)
{
    const RecPasswortZeile& r = GetParam();
    TBank t;
    t.Datenpunkt(3, 1, 1, Zahl(0, 10));
    t.Zeile(4, {0x04, 0x30, 3, 0, 10, 0xFF, 4, 0}); // protected
    ASSERT_EQ(t.Wert(3, {5}), "Success");
    t.Druck(15000);
    t.Druck(0);
    ASSERT_EQ(t.Reihentext(0).substr(7, 8), "Passwort");
    ASSERT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stErweitert);
    for (const int nZiffer : r.anZiffern)
    {
        for (int i = 0; i < nZiffer; ++i)
            t.Drehe(-1);
        t.Druck(0);
    }
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 4);
    EXPECT_NE(t.Reihentext(0).substr(7, 8), "Passwort");
    if (!r.bRichtig)
    {
        EXPECT_FALSE(t.Core.Engine().Zustand() & TPanelEngine::stErweitert);
        EXPECT_FALSE(Segment(t, 121)) << "SYMBOL_HAND";
        EXPECT_EQ(t.Reihentext(0).substr(10, 4), Invers("   5")) << "the line current, not edited";
        return;
    }
    EXPECT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stErweitert);
    EXPECT_TRUE(Segment(t, 121)) << "SYMBOL_HAND";
    EXPECT_EQ(t.Reihentext(0).substr(10, 4), "   5") << "edited at once: the row not inverted";
    t.Schritte(20); // the acceleration window of the fast digit turns runs out
    Langsam(t, -1);
    t.Druck(0); // confirm
    EXPECT_EQ(t.DpWert(3), TBytes{4});
    EXPECT_FALSE(Segment(t, 121)) << "locked again";
    t.Druck(0);
    EXPECT_EQ(t.Reihentext(0).substr(7, 8), "Passwort") << "the next press asks again";
}

INSTANTIATE_TEST_SUITE_P(Passwort, TPasswortZeileTest,
    testing::Values(RecPasswortZeile{"RightPasswordEditsAtOnce", {7, 3, 9, 5}, true},
                    RecPasswortZeile{"WrongPasswordEndsTheExtendedAccess", {0, 0, 0, 0}, false}),
    [](const testing::TestParamInfo<RecPasswortZeile>& i) { return std::string(i.param.sName); });

// --- backlight ----------------------------------------------------------------------------------------

struct RecLicht
{
    const char* sName;
    std::uint8_t nModus;
    int nEreignis; // 0 none, 1 knob press, 2 a received register, 3 register 23, 4 register 21 on, 5 off
    bool bSoll;
    TBytes ab21 = {}; // register 21 written first
};

std::ostream& operator<<(std::ostream& os, const RecLicht& r)
{
    return os << r.sName;
}

class TLichtTest : public testing::TestWithParam<RecLicht>
{
};

// BACKLIGHT byte 1 = 1 minute; after the reset the backlight had its minute and went off.
TEST_P(TLichtTest, BacklightModeAndRegistersSwitchIt)
{
    const RecLicht& r = GetParam();
    TBank t;
    SetzeByte(t, 8, 0, r.nModus);
    SetzeByte(t, 8, 1, 1);
    t.Core.Reset();
    t.Schritte(61 * 20);
    ASSERT_EQ(t.Core.Engine().Beleuchtung(), r.nModus == 1);
    if (!r.ab21.empty())
    {
        ASSERT_EQ(t.SchreibeRegister(21, r.ab21), "Success");
        t.Schritte(1);
    }
    switch (r.nEreignis)
    {
    case 1: t.Druck(0); break;
    case 2: ASSERT_EQ(t.SchreibeRegister(22, {1}), "Success"); break;
    case 3: ASSERT_EQ(t.SchreibeRegister(23, {1}), "Success"); break;
    case 4: ASSERT_EQ(t.SchreibeRegister(21, {0x08, 0x08}), "Success"); break;
    case 5: ASSERT_EQ(t.SchreibeRegister(21, {0x00, 0x08}), "Success"); break;
    default: break;
    }
    t.Schritte(2);
    EXPECT_EQ(t.Core.Engine().Beleuchtung(), r.bSoll);
    if (r.bSoll && r.nModus != 1)
    {
        t.Schritte(61 * 20);
        EXPECT_FALSE(t.Core.Engine().Beleuchtung()) << "off again after its minute";
    }
}

INSTANTIATE_TEST_SUITE_P(Modi, TLichtTest,
    testing::Values(RecLicht{"Mode0StaysOffOnRegister23", 0, 3, false}, RecLicht{"Mode1StaysOn", 1, 0, true},
                    RecLicht{"Mode1OffByRegister21", 1, 5, false}, RecLicht{"Mode2OnByTheKnob", 2, 1, true},
                    RecLicht{"Mode2NotByATelegram", 2, 2, false}, RecLicht{"Mode3NotByTheKnob", 3, 1, false},
                    RecLicht{"Mode3OnByATelegram", 3, 2, true}, RecLicht{"Mode4OnByTheKnob", 4, 1, true},
                    RecLicht{"Mode4OnByATelegram", 4, 2, true}, RecLicht{"Mode5OnByTheKnob", 5, 1, true},
                    RecLicht{"Mode5KnobStoppedByRegister21Bit2", 5, 1, false, {0x00, 0x04}},
                    RecLicht{"Mode2OnByRegister23", 2, 3, true}, RecLicht{"Mode2OnByRegister21", 2, 4, true},
                    RecLicht{"Register21HoldsItOffAgainstRegister23", 2, 3, false, {0x00, 0x08}},
                    RecLicht{"Register21HoldsItOffAgainstTheKnob", 4, 1, false, {0x00, 0x08}}),
    [](const testing::TestParamInfo<RecLicht>& i) { return std::string(i.param.sName); });

// --- pages opened by line kinds ---------------------------------------------------------------------

struct RecSeite
{
    const char* sName;
    int nArt;                // kind of level-1 line 5
    int nSeite;              // line current after the short press
    std::uint16_t wZustand;  // page state bit set there
    TBytes abOeffnen;        // menu position report of the press
    TBytes abZurueck;        // and of the long press back
};

std::ostream& operator<<(std::ostream& os, const RecSeite& r)
{
    return os << r.sName;
}

class TSeitenTest : public testing::TestWithParam<RecSeite>
{
};

// Level-1 line 5 opens its page with a short press; a long press there, and a short press on a
// back line (kind 8) in the page, return to line 5.
TEST_P(TSeitenTest, AShortPressOpensThePageAndTheBackLineOrALongPressReturns)
{
    const RecSeite& r = GetParam();
    for (const bool bZurueckZeile : {false, true})
    {
        SCOPED_TRACE(bZurueckZeile ? "back line" : "long press");
        TBank t;
        t.Zeile(5, ZeilenEintrag(r.nArt));
        if (r.nSeite >= 4)
        {
            t.Zeile(r.nSeite, ZeilenEintrag(0));
            t.Zeile(r.nSeite + 1, ZeilenEintrag(8));
        }
        t.Druck(0);
        Langsam(t, -1);
        ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 5);
        t.Druck(0);
        EXPECT_EQ(t.Register(41), r.abOeffnen);
        if (r.nSeite >= 4)
        {
            EXPECT_EQ(t.Core.Engine().AktuelleZeile(), r.nSeite);
        }
        EXPECT_EQ(t.Core.Engine().Zustand() & r.wZustand, r.wZustand);
        if (bZurueckZeile && r.nSeite >= 4)
        {
            Langsam(t, -1);
            ASSERT_EQ(t.Core.Engine().AktuelleZeile(), r.nSeite + 1);
            t.Druck(0);
        }
        else
            t.Druck(600);
        EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 5);
        EXPECT_EQ(t.Core.Engine().Zustand() & r.wZustand, 0);
        if (!bZurueckZeile || r.nSeite < 4)
        {
            EXPECT_EQ(t.Register(41), r.abZurueck);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Arten, TSeitenTest,
    testing::Values(RecSeite{"TextOpensItsLevelTwoPage", 0, 28, 0, {1, 5, 1}, {1, 28, 3}},
                    RecSeite{"Kind5OpensTheSceneSelection", 5, 160, TPanelEngine::stSzenenAuswahl, {1, 5, 1}, {1, 160, 3}},
                    RecSeite{"Kind6OpensTheHeatingList", 6, 183, TPanelEngine::stHeizListe, {1, 5, 1}, {1, 183, 3}},
                    RecSeite{"Kind17OpensTheHelpPage", 17, 202, TPanelEngine::stHilfe, {1, 5, 1}, {1, 202, 3}},
                    RecSeite{"Kind7OpensTheAlarmScreen", 7, -1, TPanelEngine::stAlarmBild | TPanelEngine::stAlarmListe,
                             {1, 238, 1}, {1, 238, 3}}),
    [](const testing::TestParamInfo<RecSeite>& i) { return std::string(i.param.sName); });

// On the help page only a back line answers a short press.
TEST(TPanelEngineAblaufTest, TheHelpPageTakesOnlyItsBackLine)
{
    TBank t;
    t.Zeile(5, ZeilenEintrag(17));
    t.Zeile(202, ZeilenEintrag(0));
    t.Zeile(203, ZeilenEintrag(5));
    t.Zeile(204, ZeilenEintrag(8));
    t.Druck(0);
    Langsam(t, -1);
    t.Druck(0);
    ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 202);
    for (int nZeile : {202, 203})
    {
        t.Druck(0);
        EXPECT_EQ(t.Core.Engine().AktuelleZeile(), nZeile) << "a text or a scene link does nothing here";
        EXPECT_EQ(t.Core.Engine().Zustand(), TPanelEngine::stHilfe);
        Langsam(t, -1);
    }
    ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 204);
    t.Druck(0);
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 5);
    EXPECT_EQ(t.Core.Engine().Zustand(), 0);
}

// --- register 21 and the display time-outs ----------------------------------------------------------

TEST(TPanelEngineAblaufTest, Register21ChoosesTheLanguageAndOpensTheHelpPage)
{
    TBank t;
    TBytes abText(22, 0);
    abText[0] = 'L', abText[1] = 'i';
    ASSERT_TRUE(t.Core.SetParametersHexStringIndex(19, BytesZuHex(abText), 4));
    t.Druck(0);
    EXPECT_EQ(t.Reihentext(0).substr(0, 2), Invers("Ze"));
    ASSERT_EQ(t.SchreibeRegister(21, {0x01, 0x01}), "Success");
    t.Schritte(1);
    EXPECT_EQ(t.Reihentext(0).substr(0, 2), Invers("Li")) << "language 2";
    ASSERT_EQ(t.SchreibeRegister(21, {0x20, 0x21}), "Success"); // language 1 again, help page
    t.Schritte(1);
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 202);
    EXPECT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stHilfe);
    t.Druck(600);
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 4) << "back to the calling line";
}

// DISPLAY byte 4 of the new panel: 5 minutes to level 0.
TEST(TPanelEngineAblaufTest, MenuTimeoutFromASpecialPageGoesToLevelZeroAtOnce)
{
    TBank t;
    t.Zeile(5, ZeilenEintrag(17));
    t.Druck(0);
    Langsam(t, -1);
    t.Druck(0);
    ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 202);
    int nSchritte = 0;
    while (t.Core.Engine().AktuelleZeile() == 202 && nSchritte < 7000)
        t.Schritte(1), ++nSchritte;
    EXPECT_GE(nSchritte, 5 * 60 * 20 - 20);
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 0) << "in one step, not by the help page's caller";
    EXPECT_EQ(t.Core.Engine().Zustand(), 0);
    EXPECT_EQ(t.Register(41), (TBytes{0, 0, 6}));
}

struct RecLeer
{
    const char* sName;
    TBytes ab21;   // register 21 written first (empty: none)
    bool bRuf;     // a call shown
    bool bSoll;    // blank after 61 seconds
};

std::ostream& operator<<(std::ostream& os, const RecLeer& r)
{
    return os << r.sName;
}

class TLeerTest : public testing::TestWithParam<RecLeer>
{
};

TEST_P(TLeerTest, BlankDisplayAfterItsMinutes)
{
    const RecLeer& r = GetParam();
    TBank t;
    SetzeByte(t, 4, 5, 1); // blank after one minute
    t.Druck(0);
    if (!r.ab21.empty())
    {
        ASSERT_EQ(t.SchreibeRegister(21, r.ab21), "Success");
    }
    if (r.bRuf)
    {
        ASSERT_EQ(t.SchreibeRegister(36, {0}), "Success");
    }
    t.Schritte(61 * 20);
    EXPECT_EQ(static_cast<bool>(t.Core.Engine().Zustand() & TPanelEngine::stLeer), r.bSoll);
    if (!r.bSoll)
        return;
    EXPECT_FALSE(t.Core.Engine().Beleuchtung());
    EXPECT_EQ(t.Anzeige(), TPanelEngine::TAnzeige{});
    t.Druck(0); // ends the blank display: level 0, nothing else
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 0);
    EXPECT_EQ(t.Reihentext(0).substr(0, 8), "14.12.25");
    EXPECT_TRUE(t.Core.Engine().Beleuchtung());
}

INSTANTIATE_TEST_SUITE_P(Leer, TLeerTest,
    testing::Values(RecLeer{"AfterItsMinutes", {}, false, true},
                    RecLeer{"SuppressedByRegister21Bit1", {0x00, 0x02}, false, false},
                    RecLeer{"NotWhileACallIsShown", {}, true, false}),
    [](const testing::TestParamInfo<RecLeer>& i) { return std::string(i.param.sName); });

// The knob input that ends the blank display has no effect of its own on the backlight: the light
// comes on as knob input brings it in the mode (2, 4, and 5 unless register 21 bit 2 is held at 0),
// or back in mode 1; never in modes 0 and 3, nor while register 21 bit 3 holds it off. A press and a
// rotation alike.
struct RecWecken
{
    const char* sName;
    std::uint8_t nModus; // BACKLIGHT byte 0
    TBytes ab21;         // register 21 written first (empty: none)
    bool bLicht;         // the backlight after the input
};

std::ostream& operator<<(std::ostream& os, const RecWecken& r)
{
    return os << r.sName;
}

class TWeckenTest : public testing::TestWithParam<RecWecken>
{
};

TEST_P(TWeckenTest, TheInputEndingTheBlankDisplayLightsOnlyAsTheModeSays)
{
    const RecWecken& r = GetParam();
    for (const bool bDrehung : {false, true})
    {
        TBank t;
        SetzeByte(t, 8, 0, r.nModus);
        SetzeByte(t, 8, 1, 0); // the light stays on once on
        SetzeByte(t, 4, 5, 1); // blank after one minute
        if (!r.ab21.empty())
        {
            ASSERT_EQ(t.SchreibeRegister(21, r.ab21), "Success");
        }
        t.Druck(0);
        t.Schritte(61 * 20);
        ASSERT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stLeer);
        ASSERT_FALSE(t.Core.Engine().Beleuchtung());
        if (bDrehung)
            t.Drehe(-1);
        else
            t.Druck(0);
        const char* sEingabe = bDrehung ? "rotation" : "press";
        EXPECT_FALSE(t.Core.Engine().Zustand() & TPanelEngine::stLeer) << sEingabe;
        EXPECT_EQ(t.Core.Engine().Beleuchtung(), r.bLicht) << sEingabe;
    }
}

INSTANTIATE_TEST_SUITE_P(Modi, TWeckenTest,
    testing::Values(RecWecken{"Mode0AlwaysOff", 0, {}, false},
                    RecWecken{"Mode1AlwaysOn", 1, {}, true},
                    RecWecken{"Mode2OnWithKnobInput", 2, {}, true},
                    RecWecken{"Mode3OnWithTelegramsOnly", 3, {}, false},
                    RecWecken{"Mode4OnWithBoth", 4, {}, true},
                    RecWecken{"Mode5OnWithKnobInput", 5, {}, true},
                    RecWecken{"Mode5Register21Bit2Set", 5, {0x04, 0x04}, true},
                    RecWecken{"Mode5HeldByRegister21Bit2", 5, {0x00, 0x04}, false},
                    RecWecken{"Mode2HeldOffByRegister21Bit3", 2, {0x00, 0x08}, false}),
    [](const testing::TestParamInfo<RecWecken>& i) { return std::string(i.param.sName); });

// On level 0 a rotation acts as a short press; while the display is blank, as a long press, which
// on level 0 also opens line 4.
TEST(TPanelEngineAblaufTest, ARotationOnLevelZeroOpensLevelOne)
{
    TBank t;
    t.Druck(600);
    ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 0);
    t.Drehe(1);
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 4);
    EXPECT_EQ(t.Register(41), (TBytes{0, 0, 1}));

    SetzeByte(t, 4, 5, 1); // blank after one minute
    t.Druck(600);
    t.Schritte(61 * 20);
    ASSERT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stLeer);
    t.Drehe(-1);
    EXPECT_FALSE(t.Core.Engine().Zustand() & TPanelEngine::stLeer);
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 4);
    EXPECT_EQ(t.Register(41), (TBytes{0, 0, 3}));
    EXPECT_TRUE(t.Core.Engine().Beleuchtung());
}

TEST(TPanelEngineAblaufTest, BlankDisplayDuringThePasswordPageLeavesLevelZeroBehind)
{
    TBank t;
    SetzeByte(t, 4, 4, 0); // no menu timeout
    SetzeByte(t, 4, 5, 1); // blank after one minute
    t.Zeile(5, ZeilenEintrag(0, 255, 0, 0, 0x30)); // password protected
    t.Druck(0);
    Langsam(t, -1);
    t.Druck(0);
    ASSERT_EQ(t.Reihentext(0).substr(7, 8), "Passwort");
    t.Schritte(61 * 20);
    ASSERT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stLeer);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(t.Core.Engine().ZeileInReihe(r), r) << "the rows of level 0";
    t.Drehe(-1); // a rotation: as a long press on level 0
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 4);
    EXPECT_EQ(t.Register(41), (TBytes{0, 0, 3}));
    EXPECT_EQ(t.Reihentext(0).substr(0, 2), Invers("Ze")) << "no password page";
}

// --- rows by line size and kind 4 -------------------------------------------------------------------

struct RecReihen
{
    const char* sName;
    std::array<std::uint8_t, 4> abGroesse; // size codes of lines 4-7 (1 double, 2 large)
    std::array<int, 4> anSoll;             // the lines in rows 0-3
};

std::ostream& operator<<(std::ostream& os, const RecReihen& r)
{
    return os << r.sName;
}

class TReihenTest : public testing::TestWithParam<RecReihen>
{
};

TEST_P(TReihenTest, LargeLinesOnlyAtRowZeroDoubleLinesNotOnRowThree)
{
    const RecReihen& r = GetParam();
    TBank t;
    for (int i = 0; i < 4; ++i)
    {
        TBytes z = ZeilenEintrag(0);
        z[0] |= r.abGroesse[std::size_t(i)];
        t.Zeile(4 + i, z);
    }
    t.Druck(0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t.Core.Engine().ZeileInReihe(i), r.anSoll[std::size_t(i)]) << "row " << i;
}

INSTANTIATE_TEST_SUITE_P(Groessen, TReihenTest,
    testing::Values(RecReihen{"LargeLineOnRowZero", {2, 0, 0, 0}, {4, 255, 255, 255}},
                    RecReihen{"LargeLineBelowRowZero", {0, 2, 0, 0}, {4, 255, 255, 255}},
                    RecReihen{"DoubleLineOnRowTwo", {0, 0, 1, 0}, {4, 5, 6, 255}},
                    RecReihen{"DoubleLineOnRowThree", {0, 0, 0, 1}, {4, 5, 6, 255}}),
    [](const testing::TestParamInfo<RecReihen>& i) { return std::string(i.param.sName); });

TEST(TPanelEngineAblaufTest, LevelZeroLeavesTheRowOfALargeLineBelowRowZeroEmpty)
{
    TBank t;
    t.Zeile(1, {0x12, 0x22, 0, 0, 14, 0xFF, 20, 0}); // large
    t.Druck(600);
    EXPECT_EQ(t.Core.Engine().ZeileInReihe(0), 0);
    EXPECT_EQ(t.Core.Engine().ZeileInReihe(1), 255);
    EXPECT_EQ(t.Core.Engine().ZeileInReihe(2), 2);
    EXPECT_EQ(t.Reihentext(1), std::string(22, '\0'));
}

TEST(TPanelEngineAblaufTest, Kind4FillsATooNarrowTimeFieldWithHashes)
{
    TBank t;
    t.Zeile(0, {0x10, 0x22, 0, 0, 14, 0xFF, 3, 0}); // date and time, field width 3
    t.Schritte(20);
    EXPECT_EQ(t.Reihentext(0).substr(0, 8), "14.12.25");
    EXPECT_EQ(t.Reihentext(0).substr(14, 4), "####");
}

// --- the reset's key and LED timing -----------------------------------------------------------------

TEST(TPanelEngineAblaufTest, TheResetGivesTheKeyAndLedTimingItsDefaultsAndTheLedsFlashInItsPhases)
{
    TBank t;
    ASSERT_TRUE(t.Core.SetParametersHexString(1, BytesZuHex(TBytes{25, 0, 7, 40, 0, 5, 3, 5})));          // KNOB
    ASSERT_TRUE(t.Core.SetParametersHexString(8, BytesZuHex(TBytes{1, 0, 0, 200, 0, 0x2C, 0x01})));        // BACKLIGHT
    TPanelEngine::TTastenLedTiming& b = t.Core.Engine().TastenLedTiming();
    b = {1, 2, 3, 4, 5}; // changed since the last reset
    t.Core.Reset();
    EXPECT_EQ((std::array<std::uint32_t, 5>{b.dwEntprellMs, b.dwLangMs, b.dwSehrLangMs, b.dwLedEinMs, b.dwLedAusMs}),
              (std::array<std::uint32_t, 5>{25, 700, 4000, 200, 300}));
    // Lit for 200 ms, dark for 300 ms, from the reset on.
    std::string sPhasen;
    for (int i = 0; i < 12; ++i)
    {
        t.Schritte(1);
        sPhasen += t.Core.Engine().LedBlinkEin() ? '1' : '0';
    }
    EXPECT_EQ(sPhasen, "111000000111");
}

// The millisecond base wraps after about 49.7 days of one run: the LEDs go on flashing across it.
TEST(TPanelEngineAblaufTest, TheLedsFlashOnWhenTheMillisecondBaseWraps)
{
    TBank t;
    t.Core.Reset();
    t.Core.Engine().Millisekunden() = 0xFFFFFFFFu - 1000;
    std::string sPhasen;
    for (int i = 0; i < 60; ++i)
    {
        t.Schritte(1);
        sPhasen += t.Core.Engine().LedBlinkEin() ? '1' : '0';
    }
    EXPECT_NE(sPhasen.substr(30).find('1'), std::string::npos) << sPhasen;
    EXPECT_NE(sPhasen.substr(30).find('0'), std::string::npos) << sPhasen;
}

// --- register 21's help page over other pages -------------------------------------------------------

struct RecHilfeGesperrt
{
    const char* sName;
    void (*fnSeite)(TBank&); // opens the page over which the help page must not open
};

std::ostream& operator<<(std::ostream& os, const RecHilfeGesperrt& r)
{
    return os << r.sName;
}

class THilfeGesperrtTest : public testing::TestWithParam<RecHilfeGesperrt>
{
};

TEST_P(THilfeGesperrtTest, Register21OpensNoHelpPageOverIt)
{
    TBank t;
    GetParam().fnSeite(t);
    const int nZeile = t.Core.Engine().AktuelleZeile();
    const std::uint16_t wZustand = t.Core.Engine().Zustand();
    ASSERT_EQ(t.SchreibeRegister(21, {0x20, 0x20}), "Success");
    t.Schritte(1);
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), nZeile);
    EXPECT_EQ(t.Core.Engine().Zustand(), wZustand);
}

INSTANTIATE_TEST_SUITE_P(Hilfe, THilfeGesperrtTest,
    testing::Values(RecHilfeGesperrt{"AnEditOfLineFour",
                                     [](TBank& t) {
                                         t.Datenpunkt(3, 1, 1);
                                         t.Zeile(4, {0x04, 0x20, 3, 0, 10, 0xFF, 4, 0});
                                         t.Druck(0);
                                         t.Druck(0); // edit
                                         ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 4);
                                     }},
                    RecHilfeGesperrt{"ThePasswordPage",
                                     [](TBank& t) {
                                         t.Zeile(5, ZeilenEintrag(0, 255, 0, 0, 0x30)); // password protected
                                         t.Druck(0);
                                         Langsam(t, -1);
                                         t.Druck(0);
                                         ASSERT_EQ(t.Reihentext(0).substr(7, 8), "Passwort");
                                     }},
                    RecHilfeGesperrt{"TheBlankDisplay",
                                     [](TBank& t) {
                                         SetzeByte(t, 4, 4, 0); // no menu timeout
                                         SetzeByte(t, 4, 5, 1); // blank after one minute
                                         t.Druck(0);
                                         t.Schritte(61 * 20);
                                         ASSERT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stLeer);
                                     }}),
    [](const testing::TestParamInfo<RecHilfeGesperrt>& i) { return std::string(i.param.sName); });

// --- level 0's rows after the alarm screen ----------------------------------------------------------

struct RecAlarmVerlassen
{
    const char* sName;
    void (*fnVerlassen)(TBank&);
};

std::ostream& operator<<(std::ostream& os, const RecAlarmVerlassen& r)
{
    return os << r.sName;
}

class TAlarmVerlassenTest : public testing::TestWithParam<RecAlarmVerlassen>
{
};

TEST_P(TAlarmVerlassenTest, LevelZeroKeepsTheEmptyRowOfItsHiddenLine)
{
    TBank t;
    t.Zeile(1, {0x00, 0x00, 255, 0, 0, 0xFF, 0, 0}); // hidden
    const auto Reihen = [&] {
        std::array<int, 4> a{};
        for (int r = 0; r < 4; ++r)
            a[std::size_t(r)] = t.Core.Engine().ZeileInReihe(r);
        return a;
    };
    ASSERT_EQ(Reihen(), (std::array<int, 4>{0, 255, 2, 3}));
    t.Datenpunkt(3, 1, 1);
    ASSERT_TRUE(t.Core.SetParametersHexStringIndex(13, BytesZuHex(Alarm(0)), 0));
    ASSERT_EQ(t.Wert(3, {5}), "Success");
    t.Schritte(2);
    ASSERT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stAlarmBild);
    GetParam().fnVerlassen(t);
    ASSERT_FALSE(t.Core.Engine().Zustand() & TPanelEngine::stAlarmBild);
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 0);
    EXPECT_EQ(Reihen(), (std::array<int, 4>{0, 255, 2, 3}));
    EXPECT_EQ(t.Reihentext(1), std::string(22, '\0'));
}

INSTANTIATE_TEST_SUITE_P(Alarm, TAlarmVerlassenTest,
    testing::Values(RecAlarmVerlassen{"ByALongPress", [](TBank& t) { t.Druck(600); }},
                    RecAlarmVerlassen{"ByTheBackEntry",
                                      [](TBank& t) {
                                          Langsam(t, -1);
                                          t.Druck(0);
                                      }},
                    RecAlarmVerlassen{"ByItselfWhenTheEmptyListTimesOut",
                                      [](TBank& t) {
                                          ASSERT_EQ(t.Wert(3, {15}), "Success"); // cleared: the list is empty
                                          t.Schritte(2);
                                          ASSERT_TRUE(t.Core.Engine().Zustand() & TPanelEngine::stAlarmBild);
                                          t.Schritte(2410); // 120 s and a little
                                      }}),
    [](const testing::TestParamInfo<RecAlarmVerlassen>& i) { return std::string(i.param.sName); });

// KNOB byte 4 detents make one step; the rest is kept for the next turn. Single detents, slower than
// the acceleration window, on level 1 from line 4.
TEST(TPanelEngineAblaufTest, TheKnobMakesAStepPerDivisorOfDetentsAndKeepsTheRest)
{
    TBank t;
    SetzeByte(t, 1, 4, 4);
    for (int n : {4, 5, 6, 7})
        t.Zeile(n, ZeilenEintrag(0));
    t.Druck(0);
    ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 4);
    std::vector<int> lstZeilen;
    for (int i = 0; i < 9; ++i)
    {
        Langsam(t, -1);
        lstZeilen.push_back(t.Core.Engine().AktuelleZeile());
    }
    EXPECT_EQ(lstZeilen, (std::vector<int>{4, 4, 4, 5, 5, 5, 5, 6, 6}));
}

// A turn of several detents at once that leaves a rest below the divisor: one step, the rest kept
// (the limit of 8 is not reached, so the window running out saturates nothing); two slow detents more
// make the next step.
TEST(TPanelEngineAblaufTest, AMultiDetentTurnMakesItsStepsAndKeepsTheRestBelowTheDivisor)
{
    TBank t;
    SetzeByte(t, 1, 4, 4);
    SetzeByte(t, 1, 6, 2);
    for (int n : {4, 5, 6, 7})
        t.Zeile(n, ZeilenEintrag(0));
    t.Druck(0);
    Langsam(t, -4); // the direction set, no rest
    ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 5);
    ASSERT_EQ(t.Core.Engine().Drehung() & 0x7F, 0);
    t.Core.KnopfDrehen(-6);
    t.Schritte(2);
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 6);
    EXPECT_EQ(t.Core.Engine().Drehung() & 0x7F, 2);
    t.Schritte(20); // the window runs out
    EXPECT_EQ(t.Core.Engine().Drehung() & 0x7F, 2) << "not saturated";
    Langsam(t, -1);
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 6);
    Langsam(t, -1);
    EXPECT_EQ(t.Core.Engine().AktuelleZeile(), 7);
}

// One turn of five detents while no window runs (KNOB byte 4 = 1, window 5 x 100 ms, byte 7 = 10
// steps): the handler moves the edited value by the five; when the window runs out with the five
// counted, the rotation saturates if they reach KNOB byte 6 x byte 4 and the next handler run moves
// the value by ten more. A limit of 9 is not reached.
TEST(TPanelEngineAblaufTest, TheAccelerationWindowRunningOutWithEnoughDetentsSaturatesTheRotation)
{
    for (const std::uint8_t nGrenze : {3, 9})
    {
        SCOPED_TRACE(int(nGrenze));
        TBank t;
        ASSERT_TRUE(t.Core.SetParametersHexString(1, BytesZuHex(TBytes{25, 0, 7, 40, 1, 5, nGrenze, 10})));   // KNOB
        t.Datenpunkt(3, 1, 1, Zahl(0, 100));
        ASSERT_EQ(t.Wert(3, {50}), "Success");
        t.Zeile(4, {0x04, 0x20, 3, 0, 10, 0xFF, 4, 0});
        t.Druck(0);
        t.Druck(0); // edit
        // The value's digits on line 4's row, plain or inverted (the edit blinks).
        const auto Wert = [&] {
            std::string s = t.Reihentext(0).substr(12, 2);
            for (char& c : s)
                if (c & 0x80)
                    c = static_cast<char>(~c);
            return s;
        };
        ASSERT_EQ(Wert(), "50");
        ASSERT_FALSE(t.Core.Engine().BeschleunigungLaeuft());
        t.Core.KnopfDrehen(5);
        t.Schritte(2);
        EXPECT_EQ(Wert(), "55");
        EXPECT_EQ(t.Core.Engine().Drehung() & 0x7F, 0) << "the handler took the five";
        // The main step that finds the window over saturates the rotation, and its handler run takes
        // it: the value moves by ten then, not before.
        int nSchritte = 2;
        while (nSchritte < 30 && Wert() == "55")
        {
            t.Schritte(1);
            ++nSchritte;
        }
        if (nGrenze == 3)
        {
            EXPECT_EQ(Wert(), "65");
            // The window counts whole tenths of the base: over after 450 ms here.
            EXPECT_EQ(nSchritte, 9) << "in the step that finds the window over, not before";
            EXPECT_EQ(t.Core.Engine().Drehung(), 0) << "taken";
        }
        else
            EXPECT_EQ(Wert(), "55") << "never saturated";
        t.Druck(0); // confirm
        EXPECT_EQ(t.DpWert(3), TBytes{std::uint8_t(nGrenze == 3 ? 65 : 55)});
    }
}

// Turned fast, KNOB byte 6 x byte 4 detents inside the window saturate the rotation: the handler then
// moves an edited value by KNOB byte 7 steps at once; as many detents turned slowly move it by one each.
TEST(TPanelEngineAblaufTest, ASaturatedRotationMovesTheEditedValueByTheKnobsStepCount)
{
    for (const bool bSchnell : {false, true})
    {
        TBank t;
        ASSERT_TRUE(t.Core.SetParametersHexString(1, BytesZuHex(TBytes{25, 0, 7, 40, 1, 5, 3, 10})));   // KNOB
        t.Datenpunkt(3, 1, 1, Zahl(0, 100));
        ASSERT_EQ(t.Wert(3, {50}), "Success");
        t.Zeile(4, {0x04, 0x20, 3, 0, 10, 0xFF, 4, 0});
        t.Druck(0);
        t.Druck(0); // edit
        if (bSchnell)
        {
            for (int i = 0; i < 3; ++i)
                t.Core.KnopfDrehen(1);
            EXPECT_EQ(t.Core.Engine().Drehung(), 0x7F);
            t.Schritte(2);
        }
        else
            Langsam(t, 3);
        t.Druck(0); // confirm
        EXPECT_EQ(t.DpWert(3), TBytes{std::uint8_t(bSchnell ? 60 : 53)}) << (bSchnell ? "fast" : "slow");
    }
}

} // namespace
} // namespace RbgPreviewTest
