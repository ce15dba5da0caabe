// Golden display renders: the dot memory as a 133 x 48 one-bit PNG (dark dot black) with a readable
// test font (the compile's font is a synthetic pattern), byte-compared with Tests/data/*.png; a mismatch writes the actual picture
// to build/screenshots.
#include "PanelTestUmgebung.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <filesystem>
#include <fstream>

namespace RbgPreviewTest {
namespace {

QByteArray Png(const RbgPreviewEngine::TPanelEngine::TAnzeige& a)
{
    QImage Bild(133, 48, QImage::Format_Mono);
    Bild.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 133; ++x)
            Bild.setPixel(x, y, (a[std::size_t(y / 8)][std::size_t(x)] >> (7 - y % 8)) & 1);
    QByteArray ab;
    QBuffer Puffer(&ab);
    Puffer.open(QIODevice::WriteOnly);
    Bild.save(&Puffer, "PNG");
    return ab;
}

void VergleicheMitGolden(const RbgPreviewEngine::TPanelEngine::TAnzeige& a, const std::string& sName)
{
    const QByteArray abIst = Png(a);
    std::ifstream f(std::string(KAV_TEST_DATA_DIR) + "/" + sName, std::ios::binary);
    const std::string sSoll((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (sSoll == abIst.toStdString())
        return;
    std::filesystem::create_directories(KAV_SCREENSHOT_DIR);
    const std::string sIst = std::string(KAV_SCREENSHOT_DIR) + "/" + sName;
    std::ofstream(sIst, std::ios::binary).write(abIst.constData(), abIst.size());
    ADD_FAILURE() << sName << " differs from the golden picture; the actual one is " << sIst;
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
