// The character table offscreen: glyph records in hex, the scale and cells, opening the editor by a
// click, the tool tip, and a glyph edited in the editor reaching the table and the window's signal.
#include "TCharacterToolTip.h"
#include "TCtrlBitmapEditor.h"
#include "TCtrlCharacterSet.h"
#include "TDlgBitmapEditor.h"
#include "TDlgCharacterSet.h"
#include "TQtTestApplication.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

namespace {

using RbgPreviewX::TCharacterToolTip;
using RbgPreviewX::TCtrlCharacterSet;
using RbgPreviewX::TDlgCharacterSet;

struct TSkalaFall
{
    const char* pName;
    int W, H, s;
};
void PrintTo(const TSkalaFall& f, std::ostream* os) { *os << f.pName << ": " << f.W << " x " << f.H << " -> " << f.s; }

class TSkalaTest : public testing::TestWithParam<TSkalaFall> {};

TEST_P(TSkalaTest, ScaleOfTheContents)
{
    EXPECT_EQ(TCtrlCharacterSet::Skalierung(GetParam().W, GetParam().H), GetParam().s);
}

INSTANTIATE_TEST_SUITE_P(Skala, TSkalaTest,
                         testing::Values(TSkalaFall{"Smallest", 160, 224, 1}, TSkalaFall{"Preferred", 324, 452, 2},
                                         TSkalaFall{"Large", 420, 624, 3}, TSkalaFall{"WidthDecides", 159, 624, 0}),
                         [](const auto& i) { return std::string(i.param.pName); });

class TCtrlCharacterSetTest : public testing::Test
{
protected:
    TCtrlCharacterSetTest()
    {
        // Contents 320 x 448: cells of 20 x 28 pixels, the frame line outside them.
        T.resize(322, 450);
        T.show();
    }
    QPoint Mitte(int c) { return T.Zellenrechteck(c).center(); }
    void Klick(int cDruck, int cLos)
    {
        QTest::mousePress(&T, Qt::LeftButton, {}, Mitte(cDruck));
        QTest::mouseRelease(&T, Qt::LeftButton, {}, Mitte(cLos));
    }

    struct TApp { TApp() { WinQt::TestApplication(); } } App;
    TCtrlCharacterSet T;
};

// Glyph 65 set in (column 0, row 0), (column 5, row 7), (column 0, row 8).
const QByteArray sRecord = "8000000000018000";

TEST_F(TCtrlCharacterSetTest, GlyphRecordsInHex)
{
    ASSERT_TRUE(T.SetCharacterImageHexString(65, sRecord));
    const QImage img = T.GetCharacterImage(65);
    ASSERT_EQ(img.size(), QSize(6, 10));
    std::vector<QPoint> aGesetzt;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 6; ++x)
            if (img.pixelIndex(x, y) == 1)
                aGesetzt.push_back({x, y});
    EXPECT_EQ(aGesetzt, (std::vector<QPoint>{{0, 0}, {5, 7}, {0, 8}}));
    EXPECT_EQ(img.color(1), T.GetPixelOnColor().rgb());
    EXPECT_EQ(T.GetCharacterImageHexString(65), sRecord);
    // Bits 3-0 of byte 7 are not read and written as 0; stray characters between the digits are skipped.
    ASSERT_TRUE(T.SetCharacterImageHexString(66, "80 00 00 00 00 01 80 0F"));
    EXPECT_EQ(T.GetCharacterImageHexString(66), sRecord);
    // Dots are read by their colour index: light dot colours do not turn set dots into clear ones.
    T.SetPixelOnColor(Qt::white);
    T.SetPixelOffColor(Qt::black);
    EXPECT_EQ(T.GetCharacterImageHexString(65), sRecord);
    // The window's glyph setter takes codes 0-255 only; 321 does not wrap round to glyph 65.
    TDlgCharacterSet Dlg;
    ASSERT_TRUE(Dlg.SetCharacterImageHexString(65, sRecord));
    Dlg.SetCharacterImage(321, QImage());
    EXPECT_EQ(Dlg.Tabelle().GetCharacterImageHexString(65), sRecord);
}

TEST_F(TCtrlCharacterSetTest, WrongIndexOrLengthChangesNothing)
{
    ASSERT_TRUE(T.SetCharacterImageHexString(65, sRecord));
    EXPECT_FALSE(T.SetCharacterImageHexString(-1, QByteArray(2047 * 2, '0')));
    EXPECT_FALSE(T.SetCharacterImageHexString(256, sRecord));
    EXPECT_FALSE(T.SetCharacterImageHexString(-2, sRecord));
    EXPECT_FALSE(T.SetCharacterImageHexString(3, "80000000000180"));
    EXPECT_EQ(T.GetCharacterImageHexString(65), sRecord);
    EXPECT_EQ(T.GetCharacterImageHexString(256), QByteArray());
    ASSERT_TRUE(T.SetCharacterImageHexString(-1, QByteArray(2048 * 2, 'F')));
    QByteArray sAlle;
    for (int c = 0; c < 256; ++c)
        sAlle += "FFFFFFFFFFFFFFF0";
    EXPECT_EQ(T.GetCharacterImageHexString(-1), sAlle);
}

TEST_F(TCtrlCharacterSetTest, CellsOfTheContents)
{
    EXPECT_EQ(T.Skalierung(), 2);
    EXPECT_EQ(T.Zellenrechteck(0), QRect(1, 1, 20, 28));
    EXPECT_EQ(T.Zellenrechteck(255), QRect(301, 421, 20, 28));
    EXPECT_EQ(T.ZelleAn({1, 1}), 0);
    EXPECT_EQ(T.ZelleAn({21, 29}), 17);
    // The frame line is no cell.
    EXPECT_EQ(T.ZelleAn({0, 5}), -1);
    EXPECT_EQ(T.ZelleAn({321, 5}), -1);
}

TEST_F(TCtrlCharacterSetTest, ReleaseOnAnotherCellOpensNothing)
{
    Klick(65, 66);
    EXPECT_FALSE(T.IsCharacterEditorVisible());
    EXPECT_EQ(T.EditierterCode(), 255);
}

TEST_F(TCtrlCharacterSetTest, ClickOpensTheEditorForTheGlyph)
{
    ASSERT_TRUE(T.SetCharacterImageHexString(65, sRecord));
    T.SetPixelOnColor(QColor(1, 2, 3));
    Klick(65, 65);
    ASSERT_TRUE(T.IsCharacterEditorVisible());
    EXPECT_EQ(T.EditierterCode(), 65);
    EXPECT_EQ(T.Editor().windowTitle(), "Edit character 65 (A)");
    EXPECT_EQ(T.Editor().GetPixelOnColor(), QColor(1, 2, 3));
    const QImage img = T.Editor().GetImage();
    EXPECT_EQ(img.size(), QSize(6, 10));
    EXPECT_EQ(img.pixelIndex(5, 7), 1);
    EXPECT_EQ(img.pixelIndex(4, 7), 0);
    EXPECT_FALSE(T.IsCharacterEditorDirty());
}

TEST_F(TCtrlCharacterSetTest, ToolTipOfACell)
{
    T.findChild<TCharacterToolTip*>()->maybeTip(Mitte(65));
    EXPECT_TRUE(QToolTip::text().contains("<td>Alt+065</td>")) << QToolTip::text().toStdString();
    EXPECT_TRUE(QToolTip::text().contains("<h2>&#65;</h2>"));
    EXPECT_TRUE(QToolTip::text().contains("<td>41</td>"));
    EXPECT_TRUE(TCharacterToolTip::Text(31).contains("<td>-</td>"));
}

TEST(TCharacterToolTipTest, NamesOfTheCodes)
{
    const std::vector<std::tuple<int, const char*, const char*>> aFaelle = {
        {0, "NUL", "NUL"}, {1, "1.", "1."}, {10, "0.", "0."}, {11, "1", "1"}, {20, "0", "0"}, {21, "NAK", "NAK"},
        {23, "EIB", "EIB"}, {26, "SIB", "SIB"}, {31, "US", "US"}, {32, "SPC", "SPC"}, {65, "A", "&#65;"},
        {128, "\xE2\x82\xAC", "&euro;"}, {228, "\xC3\xA4", "&#228;"}};
    for (const auto& [c, pSchlicht, pHtml] : aFaelle)
    {
        EXPECT_EQ(TCharacterToolTip::Name(c, false), QString::fromUtf8(pSchlicht)) << c;
        EXPECT_EQ(TCharacterToolTip::Name(c, true), QString::fromUtf8(pHtml)) << c;
    }
}

TEST_F(TCtrlCharacterSetTest, EditedGlyphReachesTableEditorAndWindow)
{
    TDlgCharacterSet Dlg;
    TCtrlCharacterSet& Tab = Dlg.Tabelle();
    Dlg.show();
    QSignalSpy Geaendert(&Dlg, &TDlgCharacterSet::CharacterImageChanged);
    ASSERT_TRUE(Dlg.SetCharacterImageHexString(-1, QByteArray(4096, '0')));
    QTest::mousePress(&Tab, Qt::LeftButton, {}, Tab.Zellenrechteck(65).center());
    QTest::mouseRelease(&Tab, Qt::LeftButton, {}, Tab.Zellenrechteck(65).center());
    ASSERT_TRUE(Tab.IsCharacterEditorVisible());

    // A glyph set from outside while it is edited reaches the editor.
    Dlg.SetCharacterImageHexString(65, sRecord);
    EXPECT_EQ(Tab.Editor().GetImage().pixelIndex(0, 8), 1);

    // A stroke on dot (1, 1), then OK: the table holds it, the window passes code and picture on.
    Tab.Editor().SetZoom(1000);
    QWidget* v = Tab.Editor().Canvas().viewport();
    const QPoint pt = Tab.Editor().Canvas().BildUrsprung() + QPoint(30, 30);
    QTest::mousePress(v, Qt::LeftButton, {}, pt);
    QTest::mouseRelease(v, Qt::LeftButton, {}, pt);
    EXPECT_TRUE(Dlg.IsCharacterEditorDirty());
    Tab.Editor().findChild<QPushButton*>("buttonOk")->click();
    EXPECT_EQ(Tab.GetCharacterImageHexString(65), "8040000000018000");
    ASSERT_EQ(Geaendert.size(), 1);
    EXPECT_EQ(Geaendert[0][0].toInt(), 65);
    EXPECT_EQ(qvariant_cast<QImage>(Geaendert[0][1]).pixelIndex(1, 1), 1);

    // Closed: the edited code is 255 again, so glyph 255 now goes to the hidden editor.
    EXPECT_EQ(Tab.EditierterCode(), 255);
    EXPECT_FALSE(Tab.IsCharacterEditorVisible());
    Dlg.SetCharacterImageHexString(65, "0000000000000000");
    EXPECT_EQ(Tab.Editor().GetImage().pixelIndex(0, 8), 1);
    Dlg.SetCharacterImageHexString(255, "0000000000000000");
    EXPECT_EQ(Tab.Editor().GetImage().pixelIndex(0, 8), 0);
}

} // namespace
