// Golden display renders: the dot memory as a 133 x 48 one-bit picture (dark dot black) with a
// readable test font (the compile's font is a synthetic pattern), compared by its pixels with
// Tests/data/*.png; a mismatch writes the actual picture to build/screenshots.
#include "GoldenBild.h"
#include "PanelTestUmgebung.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>

namespace RbgPreviewTest {
namespace {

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

} // namespace
} // namespace RbgPreviewTest
