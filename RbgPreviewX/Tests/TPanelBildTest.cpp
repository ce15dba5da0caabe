// Golden display renders: the dot memory as a 133 x 48 one-bit picture (dark dot black) with a
// readable test font (the compile's font is a synthetic pattern), compared by its pixels with
// Tests/data/*.png; a mismatch writes the actual picture to build/screenshots.
#include "GoldenBild.h"
#include "PanelTestUmgebung.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace RbgPreviewTest {
namespace {

using RbgPreviewEngine::TBytes;

// The dot memory as a picture; fill first, so that no byte of a row is left as the memory held it.
QImage Bild(const RbgPreviewEngine::TPanelEngine::TAnzeige& a)
{
    QImage Bild(133, 48, QImage::Format_Mono);
    Bild.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    Bild.fill(0);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 133; ++x)
            Bild.setPixel(x, y, (a[std::size_t(y / 8)][std::size_t(x)] >> (7 - y % 8)) & 1);
    return Bild;
}

void VergleicheMitGolden(const RbgPreviewEngine::TPanelEngine::TAnzeige& a, const std::string& sName)
{
    RbgPreviewTest::VergleicheMitGolden(Bild(a), sName);
}

TEST(TPanelBildTest, FirstPageOfANewPanel)
{
    TPanelTest t(false);
    VergleicheMitGolden(t.Anzeige(), "preview-first-page.png");
}

// The built-in demonstration panel in the display's default font, as a preview opened without a
// device shows it; "Restore Zarn test" brings it back whole, font included, over a device's parts.
TEST(TPanelBildTest, DemonstrationPanel)
{
    {
        TTestClock Uhr;
        RbgPreviewEngine::TEmbeddedCore Core([] { return RbgPreviewEngine::TEmbeddedCore::TDatumZeit{14, 12, 2025, 12, 34, 56}; });
        Uhr.Advance(50);
        Core.OnTimerEmbedded();
        VergleicheMitGolden(Core.Engine().Anzeige(), "preview-demonstration.png");
    }
    TPanelTest t(false);
    t.Core.Demonstrationsdaten();
    t.Schritte(1);
    VergleicheMitGolden(t.Anzeige(), "preview-demonstration.png");
}

TEST(TPanelBildTest, PageAfterAShortKnobPress)
{
    TPanelTest t(false);
    t.Druck(0);
    VergleicheMitGolden(t.Anzeige(), "preview-level1.png");
}

TEST(TPanelBildTest, VersionScreen)
{
    TPanelTest t(false);
    t.Druck(15000);
    ASSERT_TRUE(t.Core.Engine().Zustand() & RbgPreviewEngine::TPanelEngine::stVersion);
    VergleicheMitGolden(t.Anzeige(), "preview-version.png");
}

// The block page while time point 0's hour is edited: the day code, the points and values from the
// block's copy, the edited row not inverted, hour 7 shown with the copy's minute.
TEST(TPanelBildTest, HeatingClockBlockWhileAnHourIsEdited)
{
    THeizBank t(false);
    // Day code 7 reads "1-5" in the readable font.
    TBytes abEnum = Texte({"--", "--", "0", "0", "1", "1", "2", "2", "3", "3", "4", "4", "5", "5", "6", "6", "1-5", "1-5", ""});
    ASSERT_TRUE(t.Core.SetParametersHexString(24, RbgPreviewEngine::BytesZuHex(abEnum)));
    t.Druck(0);
    Langsam(t, -1);
    t.Druck(0);
    Langsam(t, -1);
    t.Druck(0);
    ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 191);
    Langsam(t, -1);
    ASSERT_EQ(t.Core.Engine().AktuelleZeile(), 192);
    t.Druck(0);
    Langsam(t, -1);
    VergleicheMitGolden(t.Anzeige(), "preview-heating-block-hour.png");
}

// The alarm list with its title row and four alarms, scrolled to the selected fourth entry.
TEST(TPanelBildTest, AlarmListScrolledUnderItsTitle)
{
    TBank t(false);
    t.Datenpunkt(3, 1, 1);
    for (std::uint8_t a = 0; a < 4; ++a)
    {
        TBytes e(22, 0);
        e[0] = a, e[1] = 3, e[2] = 10, e[10] = 0x01, e[18] = 1;
        ASSERT_TRUE(t.Core.SetParametersHexStringIndex(13, RbgPreviewEngine::BytesZuHex(e), a));
        TBytes abText(22, 0);
        abText[0] = 'P', abText[1] = static_cast<std::uint8_t>('1' + a);
        ASSERT_TRUE(t.Core.SetParametersHexStringIndex(20, RbgPreviewEngine::BytesZuHex(abText), a));
    }
    EXPECT_EQ(t.Wert(3, {5}), "Success");
    t.Schritte(2);
    Langsam(t, -3);
    VergleicheMitGolden(t.Anzeige(), "preview-alarm-list-scrolled.png");
}

// Level 1 with a double line on row 2: it takes rows 2 and 3; a large line after it is not drawn.
TEST(TPanelBildTest, DoubleLineOnRowTwo)
{
    TBank t(false);
    const std::pair<int, const char*> aTexte[] = {{5, "Zeile 5"}, {6, "Zeile 6"}, {7, "Zeile 7"}};
    for (const auto& [n, s] : aTexte)
    {
        TBytes abText(22, 0);
        std::copy(s, s + std::strlen(s), abText.begin());
        ASSERT_TRUE(t.Core.SetParametersHexStringIndex(18, RbgPreviewEngine::BytesZuHex(abText), n));
    }
    t.Zeile(5, ZeilenEintrag(0));
    TBytes z = ZeilenEintrag(0);
    z[0] |= 1;
    t.Zeile(6, z);
    z[0] = 2;
    t.Zeile(7, z);
    t.Druck(0);
    VergleicheMitGolden(t.Anzeige(), "preview-double-line-row-2.png");
}

} // namespace
} // namespace RbgPreviewTest
