// TEmbeddedWrapper on the test clock: its timers through the message queue, the active instance,
// pictures at the Qt edge and the beeper with a recording output.
#include "Messages.h"
#include "TClock.h"
#include "TEmbeddedWrapper.h"
#include "TQtTestApplication.h"
#include "TScriptedDialogsGTest.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using RbgPreviewEngine::TPanelEngine;
using RbgPreviewX::TEmbeddedWrapper;

struct TAufnahme : RbgPreviewX::IPiepserAusgabe
{
    int* pGespielt;
    int* pGestoppt;
    bool bGeht;
    TAufnahme(int* p, int* q, bool b) : pGespielt(p), pGestoppt(q), bGeht(b) {}
    bool Spielen(const QByteArray&) override { ++*pGespielt; return bGeht; }
    void Stoppen() override { ++*pGestoppt; }
};

class TEmbeddedWrapperTest : public testing::Test
{
protected:
    TEmbeddedWrapperTest() { WinQt::TestApplication(); }
    std::unique_ptr<TEmbeddedWrapper> Neu(bool bGeht = true)
    {
        return std::make_unique<TEmbeddedWrapper>(std::make_unique<TAufnahme>(&nGespielt, &nGestoppt, bGeht));
    }
    TTestClock Uhr;
    TScriptedDialogsGuard Dialoge;
    int nGespielt = 0, nGestoppt = 0;
};

TEST_F(TEmbeddedWrapperTest, KnobHeld600MsIsALongPressThroughTheTimer)
{
    auto p = Neu();
    p->KnopfDruecken();
    Uhr.Advance(599);
    ProcessMessages();
    EXPECT_EQ(p->Core().Engine().TastenZustand(), TPanelEngine::tsGedrueckt);
    Uhr.Advance(1);
    ProcessMessages();
    EXPECT_EQ(p->Core().Engine().TastenZustand(), TPanelEngine::tsLang);
    p->KnopfLoslassen();
    EXPECT_EQ(p->Core().Engine().TastenZustand(), TPanelEngine::tsLangLos);
    Uhr.Advance(5000);
    ProcessMessages(); // no knob timer left; the engine steps take the long press
    EXPECT_FALSE(p->Core().KnopfTimerFaellig());
}

// A clock that moves on by 1 ms at every read while it runs, so that the wrapper reads a later tick
// than the core did when it set the knob-push due time.
struct TLaufendeUhr : TTestClock
{
    std::atomic<bool> bLaeuft{false};
    std::atomic<std::uint64_t> nMehr{0};
    std::uint64_t NowMs() override { return TTestClock::NowMs() + (bLaeuft ? ++nMehr : nMehr.load()); }
};

TEST_F(TEmbeddedWrapperTest, AKnobDueTimeAlreadyPassedFiresAtOnce)
{
    TLaufendeUhr Laufend;
    auto p = Neu();
    std::string sKnopf = p->GetParametersHexStringIndex(1, -1);
    sKnopf.replace(4, 2, "00"); // KNOB byte 2: the long press is due at the press itself
    ASSERT_TRUE(p->SetParametersHexStringIndex(1, sKnopf, -1));
    Laufend.bLaeuft = true;
    p->KnopfDruecken();
    Laufend.bLaeuft = false;
    Laufend.Advance(10); // the stand-in timers' shortest period
    ProcessMessages();
    EXPECT_EQ(p->Core().Engine().TastenZustand(), TPanelEngine::tsLang);
}

TEST_F(TEmbeddedWrapperTest, OnlyTheFirstWrapperWorksOnTheSimulation)
{
    auto pErster = Neu();
    auto pZweiter = Neu();
    EXPECT_FALSE(pZweiter->GetParametersHexStringIndex(25, -1).size());
    EXPECT_FALSE(pZweiter->SetParametersHexStringIndex(25, "0102", -1));
    EXPECT_TRUE(pZweiter->GetBackgroundImage().isNull());
    EXPECT_TRUE(pErster->SetParametersHexStringIndex(25, "0102", -1));
    // What the window shows: the second answers for none, though its own idle engine has a line in
    // row 0 and a digit.
    for (auto* p : {pErster.get(), pZweiter.get()})
    {
        p->Core().SimulateE2IWrite(30, "42", false);   // digit 2
        p->Core().SimulateE2IWrite(24, "40C0", false); // symbol 0 on
        p->Core().OnTimerEmbedded();
    }
    ASSERT_EQ(pZweiter->Core().LineAtRow(0), 0);
    ASSERT_EQ(pZweiter->Core().SiebenSegment(), 0x5B);
    ASSERT_EQ(pZweiter->Core().Symbole() & 1, 1);
    EXPECT_EQ(pErster->LineAtRow(0), 0);
    EXPECT_EQ(pErster->SiebenSegment(), 0x5B);
    EXPECT_EQ(pErster->Symbole() & 1, 1);
    EXPECT_EQ(pZweiter->LineAtRow(0), -1);
    EXPECT_EQ(pZweiter->SiebenSegment(), 0);
    EXPECT_EQ(pZweiter->Symbole(), 0);
    pErster.reset();
    EXPECT_FALSE(pZweiter->IstAktiv()); // the pointer is cleared, not handed on
}

TEST_F(TEmbeddedWrapperTest, PicturesAtTheQtEdge)
{
    auto p = Neu();
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(0, 0, qRgb(0, 0, 0));
    img.setPixel(150, 0, qRgb(0, 0, 0)); // outside 133 x 48
    p->SetBackgroundImage(img);
    EXPECT_EQ(p->GetParametersHexStringIndex(28, -1).substr(0, 4), "8000");
    const QImage Zurueck = p->GetBackgroundImage();
    ASSERT_EQ(Zurueck.size(), QSize(133, 48));
    EXPECT_EQ(Zurueck.format(), QImage::Format_Indexed8);
    EXPECT_EQ(Zurueck.pixelIndex(0, 0), 1);
    EXPECT_EQ(Zurueck.pixelIndex(1, 0), 0);
    EXPECT_EQ(Zurueck.color(1), qRgb(0, 0, 0));

    // Brightness below half is dark: 11 R + 16 G + 5 B with bit 12 clear.
    img.fill(qRgb(128, 127, 128));
    p->SetBackgroundImage(img);
    EXPECT_EQ(p->GetBackgroundImage().pixelIndex(5, 5), 1);
    img.fill(qRgb(128, 128, 128));
    p->SetBackgroundImage(img);
    EXPECT_EQ(p->GetBackgroundImage().pixelIndex(5, 5), 0);

    ASSERT_TRUE(p->SetParametersHexStringIndex(29, "8000000000018000", 65));
    const QImage Glyph = p->GetCharacterImage(65);
    ASSERT_EQ(Glyph.size(), QSize(6, 10));
    EXPECT_EQ(Glyph.pixelIndex(0, 0) + Glyph.pixelIndex(5, 7) + Glyph.pixelIndex(0, 8), 3);
    p->SetCharacterImage(66, Glyph);
    EXPECT_EQ(p->GetParametersHexStringIndex(29, 66), "8000000000018000");

    QImage Anzeige(266, 96, QImage::Format_ARGB32);
    p->DisplayBild(Anzeige, 240, 3);
    const int a = qAlpha(Anzeige.pixel(0, 0)), b = qAlpha(Anzeige.pixel(1, 1));
    EXPECT_TRUE((a == 200 && b == 240) || (a == 2 && b == 3)) << a << " " << b;
    QImage Falsch(10, 10, QImage::Format_ARGB32);
    Falsch.fill(0);
    p->DisplayBild(Falsch, 240, 3);
    EXPECT_EQ(Falsch.pixel(0, 0), 0u);
}

TEST_F(TEmbeddedWrapperTest, RepeatedRequestForThePlayingConfigurationLeavesItRunning)
{
    auto p = Neu();
    ASSERT_TRUE(p->SetParametersHexStringIndex(2, "D007020A0A", 1));
    ASSERT_TRUE(p->SetParametersHexStringIndex(2, "E803010505", 0));
    for (int i = 0; i < 20; ++i)
        p->Core().Piepser(2); // the engine's request every step while an alarm shows
    EXPECT_EQ(nGespielt, 1);
    EXPECT_EQ(p->SpielendeKonfiguration(), 1);
    p->Core().Piepser(1); // another configuration restarts
    EXPECT_EQ(nGespielt, 2);
    p->Core().Piepser(0);
    EXPECT_EQ(p->SpielendeKonfiguration(), -1);
    EXPECT_GE(nGestoppt, 2);
}

TEST_F(TEmbeddedWrapperTest, BeeperThatCannotPlay)
{
    auto p = Neu(false);
    ASSERT_TRUE(p->SetParametersHexStringIndex(2, "D007020A0A", 0));
    Dialoge->Expect(IDOK, "What a pity", "Sound doesn't work!");
    EXPECT_FALSE(p->PlayBeeperConfig(0));
    EXPECT_EQ(p->SpielendeKonfiguration(), -1);
    // The engine's repeated request tells the user once, not every step.
    Dialoge->Expect(IDOK, "What a pity", "Sound doesn't work!");
    for (int i = 0; i < 20; ++i)
        p->Core().Piepser(1);
    EXPECT_EQ(nGespielt, 2);
    ASSERT_TRUE(p->SetParametersHexStringIndex(2, "D007040A0A", 0)); // step 4: nothing plays, no box
    EXPECT_FALSE(p->PlayBeeperConfig(0));
    EXPECT_FALSE(p->PlayBeeperConfig(4));
}

} // namespace
