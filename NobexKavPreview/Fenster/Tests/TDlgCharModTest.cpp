// The one-character dialog, offscreen: its outcomes as a user plays its handlers, and the captions.
#include "CharTabTexte.h"
#include "TDlgCharMod.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace NobexKavPreviewFenster;
using Worte = std::vector<unsigned long>;

// One word per column, bit n being row n: 0x007E sets rows 1 to 6 of column 0, 0x0009 rows 0 and
// 3.
const Worte vecA = {0x007E, 0x0009, 0x0009, 0x0009, 0x007E, 0x0000};

// Column 0, row 0 of the edit grid (offset 10, 20; dots 12 pixels apart at zoom 2).
constexpr int x0 = 15;
// With x0 this lies five pixels inside the first dot, so a click there flips bit 0 of the first
// word.
constexpr int y0 = 25;

// One played session: what is done to the open dialog, the code exec() must return and the words
// it must leave behind.
struct TFall
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* sName;
    std::function<void(TDlgCharMod&)> fnBedienung;
    // 1 for OK after a dot was clicked, 2 for OK with nothing changed or for closing the window, 3
    // for Abbrechen.
    int nErgebnis;
    Worte vecWorte;   // the edit character's words afterwards
};

// GoogleTest finds this by its name and prints the case's name in messages in place of the raw
// bytes of the struct.
void PrintTo(const TFall& f, std::ostream* os) { *os << f.sName; }

class TDlgCharModFall : public CharTabTest::TQtTest, public ::testing::WithParamInterface<TFall>
{
};

TEST_P(TDlgCharModFall, GivesItsResult)
{
    auto pTexte = CharTabTest::Texte();
    TDlgCharMod Dlg(nullptr, vecA, pTexte.get());
    // exec() blocks, so the handlers are queued first and run once its event loop turns. Each case
    // has to end the dialog, or exec() would not return.
    QTimer::singleShot(0, [&] { GetParam().fnBedienung(Dlg); });
    EXPECT_EQ(Dlg.exec(), GetParam().nErgebnis);
    EXPECT_EQ(Dlg.GetWorte(), GetParam().vecWorte);
    EXPECT_EQ(Dlg.VorschauZeichen().GetData(), GetParam().vecWorte) << "the preview follows";
}

// Takes its argument by value, so vecA stays as it is; the first word goes from 0x007E to 0x007F.
Worte MitBit0(Worte v)
{
    v[0] ^= 1u;
    return v;
}

// A real right-button press on the edit grid.
void RechtsKlick(TDlgCharMod& d)
{
    // Sent through Qt's event delivery instead of calling the handler, so the case also covers the
    // way from a right button to the dot.
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(x0, y0), QPointF(x0, y0), Qt::RightButton, Qt::RightButton,
                  Qt::NoModifier);
    QApplication::sendEvent(d.PaintBoxEdit, &e);
}

INSTANTIATE_TEST_SUITE_P(
    Bedienung, TDlgCharModFall,
    ::testing::Values(
        TFall{"OkOhneAenderung", [](TDlgCharMod& d) { d.BitBtn1->click(); }, 2, vecA},
        TFall{"EinPunkt",
              [](TDlgCharMod& d) {
                  d.PaintBoxEditMouseDown(x0, y0);
                  d.BitBtn1->click();
              },
              1, MitBit0(vecA)},
        TFall{"PunktUndZurueck",
              [](TDlgCharMod& d) {
                  // The second click restores the words, yet the result is still 1: a click counts
                  // as a change even if the character ends up equal.
                  d.PaintBoxEditMouseDown(x0, y0);
                  d.PaintBoxEditMouseDown(x0, y0);
                  d.BitBtn1->click();
              },
              1, vecA},
        TFall{"PunktDannVerwerfen",
              [](TDlgCharMod& d) {
                  d.PaintBoxEditMouseDown(x0, y0);
                  // Discarding restores the words and also takes back the change mark, so OK then
                  // gives 2.
                  d.ButtonVerwerfen->click();
                  d.BitBtn1->click();
              },
              2, vecA},
        TFall{"RechteTaste",
              [](TDlgCharMod& d) {
                  RechtsKlick(d);
                  d.BitBtn1->click();
              },
              1, MitBit0(vecA)},
        TFall{"ZwischenDenPunkten",
              [](TDlgCharMod& d) {
                  // Left of and above the grid's offset (10, 20), so no dot is hit and nothing
                  // counts as changed.
                  d.PaintBoxEditMouseDown(5, 5);
                  d.BitBtn1->click();
              },
              2, vecA},
        TFall{"Abbrechen",
              [](TDlgCharMod& d) {
                  // Abbrechen leaves the edited words in the dialog; only the result 3 tells a
                  // caller not to take them.
                  d.PaintBoxEditMouseDown(x0, y0);
                  d.BitBtn2->click();
              },
              3, MitBit0(vecA)},
        TFall{"Schliessen", [](TDlgCharMod& d) { d.close(); }, 2, vecA}),
    [](const auto& info) { return std::string(info.param.sName); });

class TDlgCharModTest : public CharTabTest::TQtTest
{
};

// The paint boxes fill their holders' client areas: Panel3's two bevels and GroupBox1's frame with
// its caption "Vorschau" (text 29) stay seen (a paint box over the whole holder used to hide them).
TEST_F(TDlgCharModTest, OneCharacterDialogShowsItsBevelsAndThePreviewsCaption)
{
    // Must come before the dialog is built, so that its texts are drawn in the fixed font the
    // golden picture was made with.
    CharTabTest::TFesteSchrift Schrift;
    auto pTexte = CharTabTest::Texte();
    TDlgCharMod Dlg(nullptr, vecA, pTexte.get());
    Dlg.show();
    QCoreApplication::processEvents();
    auto* pGruppe = Dlg.findChild<QGroupBox*>("GroupBox1");
    ASSERT_NE(pGruppe, nullptr);
    EXPECT_EQ(pGruppe->title(), "Vorschau");
    EXPECT_EQ(Dlg.PaintBoxShow->geometry(), pGruppe->contentsRect());
    EXPECT_GT(Dlg.PaintBoxShow->y(), 2) << "below the caption";
    EXPECT_EQ(Dlg.PaintBoxEdit->geometry(), QRect(2, 2, 96, 162)) << "inside both bevels";
    EXPECT_FALSE(Dlg.BitBtn1->icon().isNull()) << "the OK kind's glyph";
    EXPECT_FALSE(Dlg.BitBtn2->icon().isNull()) << "the abort kind's glyph";
    EXPECT_TRUE(Dlg.ButtonVerwerfen->icon().isNull()) << "a plain button";
    CharTabTest::VergleicheMitGolden(Dlg.grab().toImage(), "charmod.png");
}

TEST_F(TDlgCharModTest, CaptionsFromThirtyOneTextsOnly)
{
    auto pTexte = CharTabTest::Texte();
    TDlgCharMod Mit(nullptr, vecA, pTexte.get());
    EXPECT_EQ(Mit.windowTitle(), "Zeichen bearbeiten");
    EXPECT_EQ(Mit.BitBtn1->text(), "&Ok");
    EXPECT_EQ(Mit.BitBtn2->text(), "Abbre&chen");
    EXPECT_EQ(Mit.ButtonVerwerfen->text(), "&Verwerfen");
    // Texts 15, 28 and 29 are the title, the discard button and the preview's caption; changing
    // them shows that the captions come from the list.
    pTexte->Put(15, "Anders");
    pTexte->Put(28, "Weg");
    pTexte->Put(29, "Bild");
    TDlgCharMod Anders(nullptr, vecA, pTexte.get());
    EXPECT_EQ(Anders.windowTitle(), "Anders");
    EXPECT_EQ(Anders.GroupBox1->title(), "Bild");

    // Thirty texts still include indexes 15, 28 and 29, but the dialog then ignores the whole
    // list: the changed title is not shown, and "Verwerfen" without its ampersand is the built-in
    // caption.
    auto pKurz = CharTabTest::Texte(30);
    pKurz->Put(15, "Anders");
    TDlgCharMod Ohne(nullptr, vecA, pKurz.get());
    EXPECT_EQ(Ohne.windowTitle(), "Zeichen bearbeiten");
    EXPECT_EQ(Ohne.ButtonVerwerfen->text(), "Verwerfen");
    EXPECT_EQ(Ohne.GroupBox1->title(), "Vorschau");
}

TEST_F(TDlgCharModTest, EditGridDrawsSetDotsBlackAndOthersSilver)
{
    TDlgCharMod Dlg(nullptr, vecA, nullptr);
    Dlg.show();
    const QImage Bild = Dlg.PaintBoxEdit->grab().toImage();
    // Three pixels inside the cell that begins at (10, 20); row 1 is 12 pixels further down, and
    // bit 1 of 0x007E is set where bit 0 is not.
    EXPECT_EQ(Bild.pixelColor(13, 23), QColor(192, 192, 192)) << "column 0, row 0 is not set";
    EXPECT_EQ(Bild.pixelColor(13, 23 + 12), QColor(0, 0, 0)) << "column 0, row 1 is";
    EXPECT_EQ(Bild.pixelColor(11, 21), QColor(255, 255, 255)) << "the gap of the grid";
}

} // namespace
