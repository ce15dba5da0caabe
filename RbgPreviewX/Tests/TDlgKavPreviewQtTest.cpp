// TDlgKavPreview offscreen, through its proxy: zoom, key layout, 7-segment digit, knob wheel, the
// posted click events, the language warning, and golden renders of the display area at zoom 1000.
#include "ApplicationException.h"
#include "BmpMimeDaten.h"
#include "GoldenBild.h"
#include "Messages.h"
#include "WindowPos.h"
#include "PanelTestUmgebung.h"
#include "TCtrlBitmapEditor.h"
#include "TCtrlCharacterSet.h"
#include "TDlgBitmapEditor.h"
#include "TDlgCharacterSet.h"
#include "TDlgKavPreviewProxy.h"
#include "Punktbild.h"
#include "TQtAnwendung.h"
#include "TQtTestApplication.h"
#include "TScriptedDialogsGTest.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QMainWindow>
#include <QPushButton>
#include <QWindow>
#include <QToolButton>
#include <QFile>
#include <QTest>

#include <cmath>
#include <stdexcept>
#include <filesystem>
#include <unistd.h>

namespace {

using RbgPreviewX::TDlgKavPreview;
using RbgPreviewX::TDlgKavPreviewProxy;

class TDlgKavPreviewTest : public testing::Test
{
protected:
    TDlgKavPreviewTest()
    {
        WinQt::TestApplication();
        m_hZiel = CreateStandInWindow([this](HWND, UINT nMsg, WPARAM w, LPARAM l) -> LRESULT {
            aPost.push_back({int(nMsg), int(w), int(l)});
            return 0;
        }, "Ziel");
        pProxy = std::make_unique<TDlgKavPreviewProxy>();
        pProxy->SetEventTargetHWND(int(reinterpret_cast<std::intptr_t>(m_hZiel)));
    }
    ~TDlgKavPreviewTest() override
    {
        pProxy.reset();
        DestroyWindow(m_hZiel);
    }
    TDlgKavPreview& F() { return pProxy->Fenster(); }
    // A left click at an unzoomed point (the window at zoom 1000).
    void Klick(QPoint pt)
    {
        pProxy->SetPreviewSize(1000);
        QTest::mouseClick(&F(), Qt::LeftButton, {}, pt);
        ProcessMessages();
    }
    void Schritte(int n)
    {
        for (int i = 0; i < n; ++i)
            Uhr.Advance(50), ProcessMessages();
    }

    TTestClock Uhr;
    TScriptedDialogsGuard Dialoge;
    HWND m_hZiel = nullptr;
    std::vector<std::array<int, 3>> aPost;
    std::unique_ptr<TDlgKavPreviewProxy> pProxy;
};

TEST_F(TDlgKavPreviewTest, ZoomIsClampedAndSnapped)
{
    EXPECT_EQ(pProxy->GetPreviewSize(), 501);
    pProxy->SetPreviewSize(100);
    EXPECT_EQ(pProxy->GetPreviewSize(), 250);
    pProxy->SetPreviewSize(100000); // a zoom from the settings file
    EXPECT_EQ(pProxy->GetPreviewSize(), 4000);
    EXPECT_EQ(pProxy->GetPreviewSizeX(), 4 * TDlgKavPreview::nBreite);
    pProxy->SetPreviewSize(1000);
    EXPECT_EQ(pProxy->GetPreviewSizeY(), TDlgKavPreview::nHoehe);
    EXPECT_EQ(TDlgKavPreview::ZoomEinrasten(1030), 1000);
    EXPECT_EQ(TDlgKavPreview::ZoomEinrasten(1060), 1060);
    EXPECT_EQ(TDlgKavPreview::ZoomEinrasten(545), 501);
}

TEST_F(TDlgKavPreviewTest, PlacedOnTheDesktopAndKeptInsideOnZoom)
{
    const QRect rcFrei = F().screen()->availableGeometry();
    pProxy->SetPreviewSize(250);
    pProxy->ShowPreview(true); // first show without a position: right edge, vertically centred
    EXPECT_TRUE(pProxy->IsPreviewVisible());
    EXPECT_EQ(F().geometry().right(), rcFrei.right());
    EXPECT_EQ(F().geometry().center().y(), rcFrei.center().y());
    pProxy->SetPreviewSize(501); // the right edge stays on the desktop's
    EXPECT_EQ(F().geometry().right(), rcFrei.right());

    pProxy->SetPreviewPos(rcFrei.right() - 5, rcFrei.top() + 10); // 6 pixels inside
    pProxy->ShowPreview(false);
    pProxy->ShowPreview(true);
    EXPECT_EQ(F().geometry().right(), rcFrei.right());
    pProxy->SetPreviewPos(rcFrei.left() + 20, rcFrei.top() + 20);
    pProxy->ShowPreview(true);
    EXPECT_EQ(pProxy->GetPreviewPosX(), rcFrei.left() + 20);
    pProxy->ShowPreview(false);
    EXPECT_FALSE(pProxy->IsPreviewVisible());
}

TEST_F(TDlgKavPreviewTest, WindowCallsOnThePreviewHandleReachTheWindow)
{
    pProxy->SetPreviewPos(40, 50);
    pProxy->ShowPreview(true);
    const HWND h = reinterpret_cast<HWND>(static_cast<std::intptr_t>(pProxy->GetPreviewHWND()));
    ASSERT_TRUE(IsWindow(h));
    EXPECT_TRUE(SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE));
    EXPECT_TRUE(F().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(F().isVisible());
    EXPECT_EQ(pProxy->GetPreviewPosX(), 40);
    EXPECT_TRUE(SetWindowPos(h, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE));
    EXPECT_FALSE(F().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(SetWindowPos(h, HWND_TOP, 60, 70, 0, 0, SWP_NOSIZE));
    EXPECT_EQ(pProxy->GetPreviewPosY(), 70);
    EXPECT_FALSE(SetWindowPos(nullptr, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE));
}

TEST_F(TDlgKavPreviewTest, WindowIsShapedByTheMaskAtEveryZoom)
{
    const auto Pruefe = [this](int nHoehe) {
        const QRegion r = F().mask();
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(r.boundingRect(), QRect(0, 0, F().width(), nHoehe * F().GetPreviewSize() / 1000));
        EXPECT_FALSE(r.contains(QPoint(0, 0))) << "the rounded corner is cut off";
        EXPECT_TRUE(r.contains(F().rect().center() / 2));
    };
    Pruefe(TDlgKavPreview::nHoehe);
    pProxy->SetPreviewSize(1000);
    Pruefe(TDlgKavPreview::nHoehe);
    const QImage m = F().Maskenbild();
    EXPECT_EQ(m.size(), QSize(TDlgKavPreview::nBreite, TDlgKavPreview::nHoehe));
    EXPECT_EQ(m.pixelIndex(0, 0), 0);
    EXPECT_EQ(m.pixelIndex(210, 340), 1);
    // The broken-off form keeps the upper part only.
    pProxy->ShowBroken(true);
    Pruefe(TDlgKavPreview::rcTasten.top() - 20);
    EXPECT_FALSE(F().mask().contains(QPoint(210, 500)));
    pProxy->ShowBroken(false);
    // A corner drag reshapes it too: the lower right corner from 1000 to 1500.
    QTest::mousePress(&F(), Qt::LeftButton, {}, {TDlgKavPreview::nBreite - 3, TDlgKavPreview::nHoehe - 3});
    QMouseEvent Zug(QEvent::MouseMove, QPointF(TDlgKavPreview::nBreite * 3 / 2 - 3, TDlgKavPreview::nHoehe * 3 / 2 - 3),
                    F().mapToGlobal(QPointF(TDlgKavPreview::nBreite * 3 / 2 - 3, TDlgKavPreview::nHoehe * 3 / 2 - 3)), Qt::NoButton,
                    Qt::LeftButton, {});
    QApplication::sendEvent(&F(), &Zug);
    QTest::mouseRelease(&F(), Qt::LeftButton, {}, {TDlgKavPreview::nBreite * 3 / 2 - 3, TDlgKavPreview::nHoehe * 3 / 2 - 3});
    EXPECT_EQ(F().GetPreviewSize(), 1500);
    Pruefe(TDlgKavPreview::nHoehe);
}

TEST_F(TDlgKavPreviewTest, MainWindowIsTheTransientParent)
{
    QMainWindow Haupt;
    Haupt.setWindowTitle("Hauptfenster");
    Haupt.show();
    pProxy->ShowPreview(true);
    ASSERT_NE(F().windowHandle(), nullptr);
    EXPECT_EQ(F().windowHandle()->transientParent(), Haupt.windowHandle());
    // Top-most re-creates the native window: it is bound again.
    const HWND h = reinterpret_cast<HWND>(static_cast<std::intptr_t>(pProxy->GetPreviewHWND()));
    EXPECT_TRUE(SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE));
    ASSERT_NE(F().windowHandle(), nullptr);
    EXPECT_EQ(F().windowHandle()->transientParent(), Haupt.windowHandle());
    pProxy->ShowPreview(false);
}

TEST_F(TDlgKavPreviewTest, KeyLayoutReadBackAndLogicalKeyNumbers)
{
    for (const auto& [n, nSoll] : std::vector<std::pair<int, int>>{{1111, 1111}, {13, 3100}, {0, 4000}, {22, 2200}, {211, 1120}})
    {
        pProxy->SetButtonConfig(n);
        EXPECT_EQ(pProxy->GetButtonConfig(), nSoll) << n;
    }
    pProxy->SetButtonConfig(22);
    EXPECT_EQ(F().TasteAn({205, 372 + 2 * 68 + 30}), 3);
    Klick({205, 372 + 2 * 68 + 30}); // row 2: the lower plate's left key
    ASSERT_EQ(aPost.size(), 1u);
    EXPECT_EQ(aPost[0], (std::array<int, 3>{17969, 1, 3}));
    Klick({220, 372 + 30}); // the LED part of the first key
    ASSERT_EQ(aPost.size(), 2u);
    EXPECT_EQ(aPost[1], (std::array<int, 3>{17969, 2, 1}));
    pProxy->SetLogicalButtonAdressing(false);
    Klick({205, 372 + 2 * 68 + 30});
    EXPECT_EQ(aPost.back(), (std::array<int, 3>{17969, 1, 5}));
}

TEST_F(TDlgKavPreviewTest, CursorFollowsTheElementUnderTheMouse)
{
    pProxy->SetPreviewSize(1000);
    const std::pair<QPoint, Qt::CursorShape> aFaelle[] = {
        {{205, 406}, Qt::PointingHandCursor}, // a key
        {{220, 406}, Qt::ArrowCursor},        // its LED part
        {{200, 100}, Qt::ArrowCursor},        // the display
        {{109, 287}, Qt::PointingHandCursor}, // the knob's push area
        {{159, 287}, Qt::BitmapCursor},       // the knob ring: the rotate cursor
        {{3, 3}, Qt::SizeFDiagCursor},
        {{TDlgKavPreview::nBreite - 3, TDlgKavPreview::nHoehe - 3}, Qt::SizeFDiagCursor},
        {{TDlgKavPreview::nBreite - 3, 3}, Qt::SizeBDiagCursor},
        {{3, TDlgKavPreview::nHoehe - 3}, Qt::SizeBDiagCursor},
        {{3, 340}, Qt::SizeAllCursor},   // the margin between the corners
        {{100, 500}, Qt::SizeAllCursor}, // the body
    };
    for (const auto& [pt, eSoll] : aFaelle)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(pt), F().mapToGlobal(QPointF(pt)), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(&F(), &e);
        EXPECT_EQ(F().cursor().shape(), eSoll) << pt.x() << "," << pt.y();
    }
}

TEST_F(TDlgKavPreviewTest, APressOnTheLEDPartPressesThatPartAlone)
{
    pProxy->SetPreviewSize(1000);
    const QColor clrGedrueckt(200, 200, 196);
    QTest::mousePress(&F(), Qt::LeftButton, {}, {220, 406});
    QImage a = F().Fensterbild();
    EXPECT_EQ(QColor(a.pixel(220, 390)), clrGedrueckt);
    EXPECT_NE(QColor(a.pixel(205, 390)), clrGedrueckt) << "the key's body stays up";
    QTest::mouseRelease(&F(), Qt::LeftButton, {}, {220, 406});
    QTest::mousePress(&F(), Qt::LeftButton, {}, {205, 406});
    a = F().Fensterbild();
    EXPECT_EQ(QColor(a.pixel(205, 390)), clrGedrueckt);
    EXPECT_EQ(QColor(a.pixel(220, 390)), clrGedrueckt) << "the whole key, its LED part too";
    QTest::mouseRelease(&F(), Qt::LeftButton, {}, {205, 406});
    ProcessMessages();
}

TEST_F(TDlgKavPreviewTest, TheKnobIsDrawnPressedWhileItsPushIsHeld)
{
    pProxy->SetPreviewSize(1000);
    const QColor clrGedrueckt(170, 170, 170);
    for (const auto& [eKnopf, pt] : {std::pair{Qt::LeftButton, QPoint(109, 287)}, std::pair{Qt::MiddleButton, QPoint(300, 500)}})
    {
        QTest::mousePress(&F(), eKnopf, {}, pt);
        EXPECT_EQ(QColor(F().Fensterbild().pixel(109, 287)), clrGedrueckt) << eKnopf;
        QTest::mouseRelease(&F(), eKnopf, {}, pt);
        EXPECT_NE(QColor(F().Fensterbild().pixel(109, 287)), clrGedrueckt) << eKnopf;
    }
    ProcessMessages();
}

// Dragging the knob's ring turns it by the detents the angle passes (30 to the turn, counter-
// clockwise positive), a turn back reverses the direction; the window stays where it is.
TEST_F(TDlgKavPreviewTest, TheKnobDraggedByItsRingTurnsByDetents)
{
    pProxy->SetPreviewSize(1000);
    Schritte(2);
    const QPoint ptVorher = F().pos();
    const auto AmRing = [](double dDetents) {
        const double a = dDetents * 2 * 3.14159265358979 / 30;
        return TDlgKavPreview::ptKnopf + QPoint(int(std::lround(50 * std::cos(a))), -int(std::lround(50 * std::sin(a))));
    };
    auto& Engine = F().Wrapper().Core().Engine();
    QTest::mousePress(&F(), Qt::LeftButton, {}, AmRing(0));
    for (int i = 1; i <= 3; ++i)
        QTest::mouseMove(&F(), AmRing(i));
    EXPECT_EQ(Engine.Drehung(), 3) << "three detents in the positive direction";
    EXPECT_NEAR(F().KnopfWinkel(), 3 * 2 * 3.14159265358979 / 30, 0.02);
    QTest::mouseMove(&F(), AmRing(1));
    EXPECT_EQ(Engine.Drehung() & 0x80, 0x80) << "turned back: the negative direction";
    QTest::mouseRelease(&F(), Qt::LeftButton, {}, AmRing(1));
    EXPECT_EQ(F().pos(), ptVorher);
    Schritte(2);
    EXPECT_EQ(Engine.Drehung() & 0x7F, 0) << "the engine took the rotation";
}

TEST_F(TDlgKavPreviewTest, SevenSegmentDigitAndWheelDetents)
{
    EXPECT_EQ(TDlgKavPreview::SiebenSegmentMuster(10), 0x77);
    EXPECT_EQ(TDlgKavPreview::SiebenSegmentMuster(2), 0x5B);
    EXPECT_EQ(TDlgKavPreview::SiebenSegmentMuster(16), 0);
    pProxy->SetOverrideFlags(TDlgKavPreview::OVERRIDE_7SEGMENT);
    pProxy->Set7Segment(10);
    // Segment d (bottom) is off in "A", g (middle) on.
    const QImage a = F().Fensterbild();
    EXPECT_GT(qGray(a.pixel(290 + 20, 236 + 74)), 150);
    EXPECT_LT(qGray(a.pixel(290 + 20, 236 + 38)), 100);
    pProxy->Set7Segment(16);
    EXPECT_GT(qGray(F().Fensterbild().pixel(290 + 20, 236 + 38)), 150);

    QWheelEvent e1(QPointF(109, 287), QPointF(109, 287), {}, {0, 60}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&F(), &e1);
    EXPECT_EQ(F().KnopfWinkel(), 0.0);
    QWheelEvent e2(QPointF(109, 287), QPointF(109, 287), {}, {0, 60}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&F(), &e2);
    EXPECT_NEAR(F().KnopfWinkel(), 2 * 3.14159265358979 / 30, 1e-9);
}

TEST_F(TDlgKavPreviewTest, DisplayClickPostsTheLineOfTheDotRow)
{
    Schritte(2);
    const QRect r = TDlgKavPreview::rcPunkte;
    Klick({r.left() + 40, r.top() + 2 * 25});
    Klick({r.left() + 40, r.top() + 2 * 45});
    ASSERT_EQ(aPost.size(), 2u);
    EXPECT_EQ(aPost[0], (std::array<int, 3>{17969, 3, 2}));
    EXPECT_EQ(aPost[1], (std::array<int, 3>{17969, 3, -1}));
}

// A second preview in the process has no simulation: its display click names no line and its
// digit stays dark, though its own idle engine has line 0 in row 0 and shows digit 2.
TEST_F(TDlgKavPreviewTest, ASecondPreviewShowsAndReportsNothingOfItsIdleEngine)
{
    auto pZweiter = std::make_unique<TDlgKavPreviewProxy>();
    pZweiter->SetEventTargetHWND(int(reinterpret_cast<std::intptr_t>(m_hZiel)));
    pZweiter->SetPreviewSize(1000);
    for (auto* p : {pProxy.get(), pZweiter.get()})
    {
        p->Core().SimulateE2IWrite(30, "42", false);
        p->Core().OnTimerEmbedded();
    }
    const QPoint ptSegmentA(290 + 20, 236 + 3);
    EXPECT_LT(qGray(F().Fensterbild().pixel(ptSegmentA)), 100) << "the active preview: segment a on";
    EXPECT_GT(qGray(pZweiter->Fenster().Fensterbild().pixel(ptSegmentA)), 150);
    const QRect r = TDlgKavPreview::rcPunkte;
    QTest::mouseClick(&pZweiter->Fenster(), Qt::LeftButton, {}, {r.left() + 40, r.top() + 2});
    ProcessMessages();
    ASSERT_EQ(aPost.size(), 1u);
    EXPECT_EQ(aPost[0], (std::array<int, 3>{17969, 3, -1}));
}

// The window's texts after a language change: the caption, a right-click menu entry, the character-set
// window (retranslated on the language change) and a message box of the bitmap editor.
struct TTexte
{
    QString sTitel, sMenue, sZeichensatz, sSchliessen;
};

TTexte Texte(TDlgKavPreview& F)
{
    // The application passes the change on to the windows, they to their children.
    QCoreApplication::sendPostedEvents(), QCoreApplication::sendPostedEvents();
    const auto pMenue = F.KontextMenue({205, 372 + 30}, false);
    const auto* pSchliessen = F.Zeichensatz().findChild<QPushButton*>("buttonCancel");
    return {F.windowTitle(), pMenue->actions().value(0)->text(), F.Zeichensatz().windowTitle(), pSchliessen ? pSchliessen->text() : QString()};
}

TEST_F(TDlgKavPreviewTest, GermanAndFrenchAreBuiltIn)
{
    EXPECT_EQ(Texte(F()).sMenue, "Configure button") << "English before a language is set";
    pProxy->SetLanguage({}, 0); // no folder of translations beside the program: the built-in one
    const TTexte De = Texte(F());
    EXPECT_EQ(De.sTitel, "Vorschau");
    EXPECT_EQ(De.sMenue, "Taste konfigurieren");
    EXPECT_EQ(De.sZeichensatz, "Zeichensatz");
    EXPECT_EQ(De.sSchliessen, QString::fromUtf8("&Schließen"));
    EXPECT_EQ(F().BildEditor().GetZoom(), 200) << "the zoom box is rebuilt, the zoom kept";
    Dialoge->Expect(IDOK, "SetDrawingTool", "Nicht implementiert.");
    F().BildEditor().Canvas().SetDrawingTool(3);
    QApplication::clipboard()->clear();
    Dialoge->Expect(IDOK, "Zwischenablage", "Die Zwischenablage ist leer.");
    F().BildEditor().findChild<QToolButton*>("m_pTbPaste")->click();

    EXPECT_TRUE(F().SetLanguage({}, "de")) << "Qt's own German file and ours both load";

    // French from the built-in translation as well, with Qt's own French file.
    EXPECT_TRUE(F().SetLanguage({}, "fr"));
    const TTexte Fr = Texte(F());
    EXPECT_EQ(Fr.sTitel, QString::fromUtf8("Aperçu"));
    EXPECT_EQ(Fr.sMenue, "Configurer la touche");
    EXPECT_EQ(Fr.sZeichensatz, QString::fromUtf8("Jeu de caractères"));
    EXPECT_EQ(Fr.sSchliessen, "&Fermer");
    // English: no translation.
    EXPECT_FALSE(F().SetLanguage({}, "en"));
    EXPECT_EQ(Texte(F()).sMenue, "Configure button");
    pProxy->SetLanguage({}, 1000);
    EXPECT_EQ(Texte(F()).sTitel, "Preview");
}

TEST_F(TDlgKavPreviewTest, TranslationFromTheFolderComesFirst)
{
    // A folder with a "French" file (here the German one): it is taken before the built-in choice.
    const std::filesystem::path Ordner = std::filesystem::temp_directory_path() / ("KavUebersetzung" + std::to_string(::getpid()));
    std::filesystem::create_directories(Ordner);
    ASSERT_TRUE(QFile::copy(":/RbgPreviewX/vexaRBG_de.qm", QString::fromStdString((Ordner / "vexaRBG_fr.qm").string())));
    F().SetLanguage(QString::fromStdString(Ordner.string()), "fr");
    EXPECT_EQ(Texte(F()).sMenue, "Taste konfigurieren");
    std::filesystem::remove_all(Ordner);
}

TEST_F(TDlgKavPreviewTest, UnknownLanguageIsReportedAndGermanUsed)
{
    Dialoge->Expect(IDOK, "Preview warning", "Unknown language code 7");
    pProxy->SetLanguage({}, 7);
    EXPECT_EQ(Texte(F()).sTitel, "Vorschau");
    EXPECT_EQ(Texte(F()).sMenue, "Taste konfigurieren");
    // The warning itself now speaks German.
    Dialoge->Expect(IDOK, "Vorschau-Warnung", "Unbekannter Sprachcode 8");
    pProxy->SetLanguage({}, 8);
}

class TUebersetzungTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(TUebersetzungTest, SourceHasNoUnfinishedEntry)
{
    QFile f(QString(KAV_TRANSLATION_FOLDER "/vexaRBG_") + GetParam() + ".ts");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray s = f.readAll();
    EXPECT_GT(s.count("<message>"), 40);
    EXPECT_FALSE(s.contains("unfinished"));
    EXPECT_FALSE(s.contains("<translation></translation>"));
}

INSTANTIATE_TEST_SUITE_P(Sprachen, TUebersetzungTest, ::testing::Values("de", "fr"),
                         [](const auto& i) { return std::string(i.param); });

TEST_F(TDlgKavPreviewTest, StartImageEditorWritesTheStartImage)
{
    QImage img(133, 48, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(4, 2, qRgb(0, 0, 0));
    pProxy->SetBackgroundImage(img);
    pProxy->ShowImageEditor(true);
    ASSERT_TRUE(pProxy->IsImageEditorVisible());
    RbgPreviewX::TDlgBitmapEditor& E = F().BildEditor();
    EXPECT_EQ(E.windowTitle(), "Edit background");
    EXPECT_EQ(E.GetZoom(), 200);
    EXPECT_EQ(E.GetImage().pixelIndex(4, 2), 1);
    // A start image written as part 28 reaches the open editor.
    const QByteArray sTeil = pProxy->GetParametersHexString(28);
    pProxy->SetBackgroundImage(RbgPreviewX::ZweiFarbenBild(133, 48, QImage::Format_Mono));
    EXPECT_EQ(E.GetImage().pixelIndex(4, 2), 1);
    ASSERT_TRUE(pProxy->SetParametersHexString(28, QByteArray(sTeil.size(), '0')));
    EXPECT_EQ(E.GetImage().pixelIndex(4, 2), 0);

    E.Canvas().SetImage(img);
    E.findChild<QPushButton*>("m_pPbApply")->click();
    ProcessMessages();
    EXPECT_EQ(pProxy->GetBackgroundImage().pixelIndex(4, 2), 1);
    ASSERT_EQ(aPost.size(), 1u);
    EXPECT_EQ(aPost[0], (std::array<int, 3>{17969, 4, 0}));
    EXPECT_FALSE(pProxy->IsImageEditorDirty());
    pProxy->ShowImageEditor(false);
    EXPECT_FALSE(pProxy->IsImageEditorVisible());
}

TEST_F(TDlgKavPreviewTest, CharacterSetWindowEditsTheFont)
{
    pProxy->SetEditorPixelOnColor(QColor(1, 2, 3));
    EXPECT_EQ(pProxy->GetEditorPixelOnColor(), QColor(1, 2, 3));
    EXPECT_EQ(F().Zeichensatz().Tabelle().GetPixelOnColor(), QColor(1, 2, 3));
    ASSERT_TRUE(pProxy->SetParametersHexStringIndex(29, "8000000000018000", 65));
    pProxy->ShowCharacterSet(true);
    ASSERT_TRUE(pProxy->IsCharacterSetVisible());
    RbgPreviewX::TCtrlCharacterSet& T = F().Zeichensatz().Tabelle();
    EXPECT_EQ(T.GetCharacterImageHexString(65), "8000000000018000");
    // One glyph written as part 29 reaches the window.
    ASSERT_TRUE(pProxy->SetParametersHexStringIndex(29, "4000000000000000", 66));
    EXPECT_EQ(T.GetCharacterImageHexString(66), "4000000000000000");

    QTest::mouseClick(&T, Qt::LeftButton, {}, T.Zellenrechteck(65).center());
    ASSERT_TRUE(T.IsCharacterEditorVisible());
    T.Editor().Canvas().SetImage(RbgPreviewX::ZweiFarbenBild(6, 10, QImage::Format_Mono));
    T.Editor().findChild<QPushButton*>("buttonOk")->click();
    ProcessMessages();
    EXPECT_EQ(pProxy->GetParametersHexStringIndex(29, 65), "0000000000000000");
    ASSERT_EQ(aPost.size(), 1u);
    EXPECT_EQ(aPost[0], (std::array<int, 3>{17969, 5, 65}));
}

// The three editor windows (the start image's bitmap editor, the glyph's and the window "Character
// set") have a normal border with caption, the system menu with its close box, minimise and maximise
// buttons, and are not modal; closing one by its close box rejects it, the bitmap editors report
// Closed, and the glyph's editor gives up its code.
TEST_F(TDlgKavPreviewTest, EditorWindowsCarryTheCloseBoxAndClosingRejects)
{
    RbgPreviewX::TCtrlCharacterSet& T = F().Zeichensatz().Tabelle();
    struct RecFenster
    {
        const char* sName;
        QDialog* pFenster;
        RbgPreviewX::TDlgBitmapEditor* pEditor;
    };
    const RecFenster aFenster[] = {{"start image", &F().BildEditor(), &F().BildEditor()},
                                   {"glyph", &T.Editor(), &T.Editor()},
                                   {"Character set", &F().Zeichensatz(), nullptr}};
    pProxy->ShowCharacterSet(true);
    QTest::mouseClick(&T, Qt::LeftButton, {}, T.Zellenrechteck(65).center());
    ASSERT_TRUE(T.IsCharacterEditorVisible());
    ASSERT_EQ(T.EditierterCode(), 65);
    for (const RecFenster& r : aFenster)
    {
        const Qt::WindowFlags fl = r.pFenster->windowFlags();
        for (const Qt::WindowType w : {Qt::Window, Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                       Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
            EXPECT_TRUE(fl.testFlag(w)) << r.sName << ": flag " << std::hex << int(w);
        EXPECT_FALSE(r.pFenster->isModal()) << r.sName;
        int nClosed = 0;
        if (r.pEditor)
            QObject::connect(r.pEditor, &RbgPreviewX::TDlgBitmapEditor::Closed, [&nClosed] { ++nClosed; });
        r.pFenster->show();
        r.pFenster->setResult(QDialog::Accepted);
        EXPECT_TRUE(r.pFenster->close()) << r.sName; // the close event its close box sends
        EXPECT_FALSE(r.pFenster->isVisible()) << r.sName;
        EXPECT_EQ(r.pFenster->result(), QDialog::Rejected) << r.sName;
        EXPECT_EQ(nClosed, r.pEditor ? 1 : 0) << r.sName;
    }
    EXPECT_EQ(T.EditierterCode(), 255);
    EXPECT_FALSE(pProxy->IsCharacterSetVisible());
}

// Golden renders of the display area (and once of the whole window): the new 4-key panel's compile,
// and after a short knob press.
using RbgPreviewTest::VergleicheMitGolden;

TEST_F(TDlgKavPreviewTest, GoldenDisplayOfANewPanel)
{
    const auto m = RbgPreviewTest::KompilierteTeile();
    for (const auto& [nTeil, sTag] : std::vector<std::pair<int, const char*>>{{0, "Parameter"}, {16, "Texte1"}, {17, "Texte2"},
                                                                             {24, "TexteEnum"}, {30, "RegisterTabelle"}, {25, "Passwort"},
                                                                             {26, "Szenen"}, {27, "Timer"}})
        ASSERT_TRUE(pProxy->SetParametersHexString(nTeil, QByteArray::fromStdString(m.at(sTag)))) << sTag;
    ASSERT_TRUE(pProxy->SetParametersHexString(29, QByteArray::fromStdString(RbgPreviewTest::SchriftLesbar())));
    EXPECT_EQ(pProxy->SimulateE2IWrite(34, "0E0C19", false), "Success");
    EXPECT_EQ(pProxy->SimulateE2IWrite(33, "0C2238", false), "Success");
    pProxy->SetPreviewSize(1000);
    Schritte(2);
    VergleicheMitGolden(F().Anzeigebild(), "preview-window-display.png");
    // The whole window at zoom 1000, as README.md shows the preview of a new panel.
    VergleicheMitGolden(F().Fensterbild(), "preview-window.png");

    F().Wrapper().KnopfDruecken();
    Schritte(2);
    F().Wrapper().KnopfLoslassen();
    Schritte(2);
    VergleicheMitGolden(F().Anzeigebild(), "preview-window-level1.png");

    // Back on level 0 with a start image under the lines: a frame and a dark disc.
    F().Wrapper().Reset();
    EXPECT_EQ(pProxy->SimulateE2IWrite(34, "0E0C19", false), "Success");
    EXPECT_EQ(pProxy->SimulateE2IWrite(33, "0C2238", false), "Success");
    QImage Bild(133, 48, QImage::Format_RGB32);
    Bild.fill(Qt::white);
    {
        QPainter p(&Bild);
        p.setPen(Qt::black);
        p.drawRect(0, 0, 132, 47);
        p.setBrush(Qt::black);
        p.drawEllipse(QPoint(81, 24), 12, 12);
    }
    pProxy->SetBackgroundImage(Bild);
    Schritte(2);
    VergleicheMitGolden(F().Anzeigebild(), "preview-window-start-image.png");
}

} // namespace

namespace {

QStringList Eintraege(QMenu* p)
{
    QStringList a;
    for (QAction* pA : p->actions())
        a << (pA->isSeparator() ? QString("-") : pA->text());
    return a;
}

TEST_F(TDlgKavPreviewTest, ContextMenuEntriesByElementAndSwitch)
{
    auto p = F().KontextMenue({205, 400}, false);
    ASSERT_TRUE(p);
    EXPECT_EQ(Eintraege(p.get()), (QStringList{"Configure button", "Configure LED", "-", "Copy display snapshot", "Copy preview snapshot",
                                               "-", "Copy background image", "Paste background image"}));
    p->actions()[1]->trigger();
    ProcessMessages();
    EXPECT_EQ(aPost.back(), (std::array<int, 3>{17969, 2, 1}));
    p = F().KontextMenue(TDlgKavPreview::ptKnopf, false);
    p->actions()[0]->trigger();
    ProcessMessages();
    EXPECT_EQ(aPost.back(), (std::array<int, 3>{17969, 1, 0}));

    QApplication::clipboard()->setImage(QImage(200, 100, QImage::Format_RGB32));
    EXPECT_TRUE(F().KontextMenue({300, 20}, false)->actions().last()->isEnabled());

    pProxy->EnableContextMenu(false);
    EXPECT_FALSE(F().KontextMenue({205, 400}, false));
    EXPECT_EQ(Eintraege(F().KontextMenue({205, 400}, true).get()).last(), "Show Qt version");
    pProxy->EnableContextMenu(true);

    // "Restore Zarn test" brings the demonstration panel back, its default font too, and the
    // character-set window shows that font.
    ASSERT_TRUE(pProxy->SetParametersHexStringIndex(16, QByteArray(44, '0'), -1) == false);
    ASSERT_TRUE(pProxy->SetParametersHexString(16, QByteArray(2 * 5984, '0')));
    ASSERT_TRUE(pProxy->SetParametersHexString(29, QByteArray::fromStdString(RbgPreviewTest::SchriftG())));
    RbgPreviewX::TCtrlCharacterSet& T = F().Zeichensatz().Tabelle();
    ASSERT_EQ(T.GetCharacterImageHexString(65), "4141414141410000");
    p = F().KontextMenue({300, 20}, true);
    ASSERT_EQ(p->actions()[p->actions().size() - 2]->text(), "Restore Zarn test");
    p->actions()[p->actions().size() - 2]->trigger();
    EXPECT_TRUE(pProxy->GetParametersHexString(16).startsWith(QByteArray("Ebene 0").toHex().toUpper()));
    EXPECT_EQ(pProxy->GetParametersHexStringIndex(4, -1).mid(16, 34), QByteArray("LCDFont 1.0").toHex().toUpper() + "00000108060A");
    EXPECT_EQ(pProxy->GetParametersHexStringIndex(29, 65), "3F4444443F000000");
    EXPECT_EQ(T.GetCharacterImageHexString(65), "3F4444443F000000");
}

// Other programs offer a picture as "image/bmp" only: the menu pastes it as the start image.
TEST_F(TDlgKavPreviewTest, PasteBackgroundImageTakesImageBmp)
{
    QApplication::clipboard()->clear();
    EXPECT_FALSE(F().KontextMenue({300, 20}, false)->actions().last()->isEnabled()) << "nothing to paste";

    QImage img(133, 48, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(5, 7, qRgb(0, 0, 0));
    QApplication::clipboard()->setMimeData(RbgPreviewTest::BmpMimeDaten(img));
    auto p = F().KontextMenue({300, 20}, false);
    QAction* pEinfuegen = p->actions().last();
    ASSERT_EQ(pEinfuegen->text(), "Paste background image");
    ASSERT_TRUE(pEinfuegen->isEnabled());
    pEinfuegen->trigger();
    const QImage Bild = pProxy->GetBackgroundImage();
    EXPECT_TRUE(RbgPreviewX::PunktGesetzt(Bild, 5, 7));
    EXPECT_FALSE(RbgPreviewX::PunktGesetzt(Bild, 6, 7));
}

// A handler of the preview's that throws (here a listener of its display click): the guard of the
// mouse event stops the exception, the application's handler gets it, nothing passes through Qt, and
// the window goes on (the click was reported, the next click is taken).
TEST_F(TDlgKavPreviewTest, AThrowingHandlerIsStoppedByTheGuardAndTheWindowGoesOn)
{
    std::vector<std::string> lstAusnahmen;
    const TApplicationExceptionScope Ausnahmen(
        [&](std::exception_ptr p) { lstAusnahmen.push_back(AnsiToUtf8(ApplicationExceptionText(p))); });
    const int nDurchQt = WinQt::TQtAnwendung::DurchQt();
    int nAufrufe = 0;
    const auto Verbindung = QObject::connect(&F(), &TDlgKavPreview::LineClicked, [&] {
        if (++nAufrufe == 1)
            throw std::runtime_error("Zeile kaputt");
    });
    Schritte(2);
    const QRect r = TDlgKavPreview::rcPunkte;
    Klick({r.left() + 40, r.top() + 2 * 25});
    EXPECT_EQ(lstAusnahmen, std::vector<std::string>{"Zeile kaputt"});
    EXPECT_EQ(WinQt::TQtAnwendung::DurchQt(), nDurchQt) << "an exception passed through Qt's code";
    Klick({r.left() + 40, r.top() + 2 * 45});
    EXPECT_EQ(nAufrufe, 2);
    EXPECT_EQ(lstAusnahmen.size(), 1u);
    ASSERT_EQ(aPost.size(), 2u) << "both clicks reported";
    EXPECT_EQ(aPost[1], (std::array<int, 3>{17969, 3, -1}));
    QObject::disconnect(Verbindung);
}

// Golden renders of the editors: the character table at its preferred size with the readable font
// (only its letters, digits and signs have glyphs), and the start image's canvas at 300% with its grid.
TEST_F(TDlgKavPreviewTest, GoldenEditors)
{
    ASSERT_TRUE(pProxy->SetParametersHexString(29, QByteArray::fromStdString(RbgPreviewTest::SchriftLesbar())));
    pProxy->ShowCharacterSet(true);
    RbgPreviewX::TCtrlCharacterSet& T = F().Zeichensatz().Tabelle();
    T.setFixedSize(324, 452);
    VergleicheMitGolden(T.grab().toImage(), "character-set.png");

    QImage img(133, 48, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int i = 0; i < 48; ++i)
        img.setPixel(i, i, qRgb(0, 0, 0)), img.setPixel(132 - i, i, qRgb(0, 0, 0));
    pProxy->SetBackgroundImage(img);
    pProxy->ShowImageEditor(true);
    RbgPreviewX::TDlgBitmapEditor& E = F().BildEditor();
    E.SetZoom(300);
    E.Canvas().setFixedSize(420, 160);
    ProcessMessages();
    VergleicheMitGolden(E.Canvas().viewport()->grab().toImage(), "bitmap-editor.png");
}

} // namespace
