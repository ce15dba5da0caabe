// The bitmap editor offscreen: zoom, grid, strokes and their history, the dirty rules, paste, the
// clipboard and loading a picture file, and the messages of its failures.
#include "BmpMimeDaten.h"
#include "TCtrlBitmapEditor.h"
#include "Steuerelementsymbol.h"
#include "TDlgBitmapEditor.h"
#include "TDlgCharacterSet.h"
#include "TImagePreview.h"
#include "Punktbild.h"
#include "TQtTestApplication.h"
#include "TScriptedDialogsGTest.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <fstream>

namespace {

using RbgPreviewX::TCtrlBitmapEditor;
using RbgPreviewX::TDlgBitmapEditor;

// The common bench: a shown editor at zoom 1000 with scripted message boxes and settings kept in a
// temporary folder. The order of the members matters: App creates the application before the
// dialog, a widget, is built, and Dlg, declared last, is destroyed while the folder and the script
// still exist.
class TDlgBitmapEditorTest : public testing::Test
{
protected:
    TDlgBitmapEditorTest()
    {
        // Keeps the picture folder that the editor remembers out of the user's own settings;
        // LoadingAPictureFile reads it back from here.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Ordner.path());
        Dlg.resize(650, 350);
        Dlg.SetZoom(1000);
        Dlg.show();
    }
    TCtrlBitmapEditor& C() { return Dlg.Canvas(); }
    // The viewport point at the centre of dot (x, y) at zoom 1000 (20 pixels a dot, nothing scrolled).
    static QPoint Mitte(QPoint ptDot) { return ptDot * 20 + QPoint(10, 10); }
    // One stroke through the dots given.
    void Strich(std::initializer_list<QPoint> aDots)
    {
        // The press is on the first dot, the loop moves there once more before going on, and the
        // release is on the last dot, so the list must not be empty. {{1, 1}, {2, 1}} presses at
        // (30, 30), moves to (30, 30) and (50, 30) and releases at (50, 30).
        QWidget* v = C().viewport();
        QTest::mousePress(v, Qt::LeftButton, {}, Mitte(*aDots.begin()));
        for (QPoint pt : aDots)
            QTest::mouseMove(v, Mitte(pt));
        QTest::mouseRelease(v, Qt::LeftButton, {}, Mitte(*(aDots.end() - 1)));
    }
    // Reads the colour index, not the colour: 1 is a set dot, 0 a clear one.
    int Punkt(int x, int y) { return C().GetImage().pixelIndex(x, y); }

    struct TApp { TApp() { WinQt::TestApplication(); } } App;
    QTemporaryDir Ordner;
    TScriptedDialogsGuard Dialoge;
    TDlgBitmapEditor Dlg;
};

struct TZoomFall
{
    const char* pName;
    int nEingabe;
    int nErgebnis;
};
void PrintTo(const TZoomFall& f, std::ostream* os) { *os << f.pName << ": SetZoom(" << f.nEingabe << ") -> " << f.nErgebnis; }

// WithParamInterface instead of TestWithParam, because the fixture already derives from
// testing::Test and a second base of that type would be ambiguous.
class TZoomTest : public TDlgBitmapEditorTest, public testing::WithParamInterface<TZoomFall> {};

TEST_P(TZoomTest, FactorIsPercentOver50)
{
    // Set on the canvas but read from the dialog. The fixture leaves the zoom at 1000, which is
    // why the ignored inputs expect 1000. The others go down to a multiple of 50, at least 50: 99
    // / 50 is factor 1, so 50; 200 / 50 is factor 4, so 200 stays.
    Dlg.Canvas().SetZoom(GetParam().nEingabe);
    EXPECT_EQ(Dlg.GetZoom(), GetParam().nErgebnis);
}

INSTANTIATE_TEST_SUITE_P(Zoom, TZoomTest,
                         testing::Values(TZoomFall{"Below100", 75, 50}, TZoomFall{"Just99", 99, 50}, TZoomFall{"Zero", 0, 50},
                                         TZoomFall{"Above9999Ignored", 10000, 1000}, TZoomFall{"Negative", -1, 1000},
                                         TZoomFall{"Exact200", 200, 200}),
                         [](const auto& i) { return std::string(i.param.pName); });

TEST_F(TDlgBitmapEditorTest, ZoomBoxTextWithoutDigitsSelects50)
{
    // Only the digits of the text count: "15x00%" is taken as 1500, and with no digit at all the
    // zoom becomes 50.
    Dlg.findChild<QComboBox*>("m_pCmbZoom")->setEditText("x");
    EXPECT_EQ(Dlg.GetZoom(), 50);
    Dlg.findChild<QComboBox*>("m_pCmbZoom")->setEditText("15x00%");
    EXPECT_EQ(Dlg.GetZoom(), 1500);
}

TEST_F(TDlgBitmapEditorTest, GridFrom300Percent)
{
    // The line at dot column 1 lies on the picture's pixel column f; only from factor 6 it has the
    // background colour, below it shows the clear dot.
    for (auto [nZoom, bGitter] : {std::pair{200, false}, std::pair{300, true}})
    {
        Dlg.SetZoom(nZoom);
        // Screen pixels per dot: 4 at 200 percent, 6 at 300.
        const int f = nZoom / 50;
        const QImage img = C().viewport()->grab().toImage();
        // The first pixel column of dot column 1, but the second pixel row of dot row 1, so that a
        // horizontal grid line along the top of that row is not what gets measured. At 300 percent
        // this is (6, 7) from the picture's origin.
        const QPoint pt = C().BildUrsprung() + QPoint(f, f + 1);
        EXPECT_EQ(img.pixelColor(pt), bGitter ? C().GetBackgroundColor() : C().GetPixelOffColor()) << nZoom;
        // One pixel further right is inside the dot at both zooms, which shows that the line is a
        // single pixel wide.
        EXPECT_EQ(img.pixelColor(pt + QPoint(1, 0)), C().GetPixelOffColor()) << nZoom;
    }
}

TEST_F(TDlgBitmapEditorTest, CursorIsACrossOverThePictureOnly)
{
    Dlg.SetZoom(100); // 266 x 96 screen pixels, centred in the viewport
    QWidget* v = C().viewport();
    QTest::mouseMove(v, v->rect().center());
    EXPECT_EQ(v->cursor().shape(), Qt::CrossCursor);
    QTest::mouseMove(v, {1, 1}); // the margin around the picture
    EXPECT_EQ(v->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(TDlgBitmapEditorTest, BothEditorWindowsCarryTheControlsIcon)
{
    // The icons are compared by their rendered pixels, since QIcon has no comparison of its own.
    const QImage Symbol = RbgPreviewX::Steuerelementsymbol().pixmap(32, 32).toImage();
    // Missing icons would all give null images, which compare equal, so the symbol has to be there
    // first.
    ASSERT_FALSE(Symbol.isNull());
    EXPECT_EQ(Dlg.windowIcon().pixmap(32, 32).toImage(), Symbol);
    RbgPreviewX::TDlgCharacterSet Zeichensatz;
    EXPECT_EQ(Zeichensatz.windowIcon().pixmap(32, 32).toImage(), Symbol);
}

TEST_F(TDlgBitmapEditorTest, UndoAndRedoFollowTheStrokes)
{
    auto* pUndo = Dlg.findChild<QToolButton*>("m_pTbUndo");
    auto* pRedo = Dlg.findChild<QToolButton*>("m_pTbRedo");
    // Setting a picture starts a new history, so neither button has anything to offer yet.
    Dlg.SetImage(RbgPreviewX::ZweiFarbenBild(133, 48, QImage::Format_Mono));
    EXPECT_FALSE(pUndo->isEnabled());
    EXPECT_FALSE(pRedo->isEnabled());
    Strich({{1, 1}, {2, 1}});
    EXPECT_EQ(Punkt(2, 1), 1);
    EXPECT_TRUE(pUndo->isEnabled());
    pUndo->click();
    EXPECT_EQ(Punkt(2, 1), 0);
    EXPECT_TRUE(pRedo->isEnabled());
    pRedo->click();
    EXPECT_EQ(Punkt(2, 1), 1);
    pUndo->click();
    // A new stroke after an undo drops what could have been redone: the undone dot (2, 1) stays
    // clear and Redo is disabled.
    Strich({{5, 5}});
    EXPECT_FALSE(pRedo->isEnabled());
    EXPECT_EQ(Punkt(2, 1), 0);
    EXPECT_EQ(Punkt(5, 5), 1);
}

TEST_F(TDlgBitmapEditorTest, HistoryKeeps200Entries)
{
    Dlg.SetImage(RbgPreviewX::ZweiFarbenBild(133, 48, QImage::Format_Mono));
    // Each stroke hits a dot of its own and so changes the picture: i = 0 is (0, 1), i = 132 is
    // (132, 1) and i = 133 goes on at (0, 2). With the picture of SetImage this makes more than
    // 200 entries.
    for (int i = 0; i < 201; ++i)
        Strich({{i % 133, 1 + i / 133}});
    EXPECT_EQ(C().VerlaufAnzahl(), 200);
    while (C().CanUndo())
        C().Undo();
    // The oldest entry left is the first stroke's; the clear picture of SetImage is gone.
    EXPECT_EQ(Punkt(1, 1), 1);
    // Dot (2, 1) belongs to i = 2, whose stroke can still be undone, while (1, 1) belongs to i = 1
    // and is already part of the oldest picture kept.
    EXPECT_EQ(Punkt(2, 1), 0);
}

TEST_F(TDlgBitmapEditorTest, InvertStrokeChangesADotOncePerVisit)
{
    // Mode 2 inverts. Dot (3, 3) is entered twice and ends clear again, (4, 3) once and ends set.
    // The extra move onto the first dot that Strich makes does not count, because the pointer has
    // not left the dot since the press.
    C().SetPixelMode(2);
    Strich({{3, 3}, {4, 3}, {3, 3}});
    EXPECT_EQ(Punkt(3, 3), 0);
    EXPECT_EQ(Punkt(4, 3), 1);
    // Moving inside one dot counts as one visit.
    QWidget* v = C().viewport();
    QTest::mousePress(v, Qt::LeftButton, {}, Mitte({7, 7}));
    QTest::mouseMove(v, Mitte({7, 7}) + QPoint(3, 3));
    QTest::mouseMove(v, Mitte({7, 7}) - QPoint(3, 3));
    QTest::mouseRelease(v, Qt::LeftButton, {}, Mitte({7, 7}));
    EXPECT_EQ(Punkt(7, 7), 1);
}

TEST_F(TDlgBitmapEditorTest, StrokeJustOutsideThePictureChangesNothing)
{
    // At 20 pixels a dot the picture is 2660 x 960, so this window leaves a margin around it. The
    // point 5 pixels left of and above the origin matters because -5 / 20 is 0 in integer
    // division, which would make it dot (0, 0).
    Dlg.resize(3000, 1200);
    // Lets pending resize and layout events run before the origin is read.
    QApplication::processEvents();
    const QPoint pt = C().BildUrsprung() - QPoint(5, 5);
    QTest::mousePress(C().viewport(), Qt::LeftButton, {}, pt);
    QTest::mouseRelease(C().viewport(), Qt::LeftButton, {}, pt);
    EXPECT_EQ(Punkt(0, 0), 0);
    EXPECT_FALSE(Dlg.IsDirty());
}

TEST_F(TDlgBitmapEditorTest, DirtyOnlyForStrokesWhileShown)
{
    Dlg.SetImage(RbgPreviewX::ZweiFarbenBild(133, 48, QImage::Format_Mono));
    EXPECT_FALSE(Dlg.IsDirty());
    Strich({{1, 1}});
    EXPECT_TRUE(Dlg.IsDirty());
    // Hiding only masks the flag: it reads false while the window is hidden and true again once it
    // is shown.
    Dlg.hide();
    EXPECT_FALSE(Dlg.IsDirty());
    Dlg.show();
    EXPECT_TRUE(Dlg.IsDirty());
    // Clears the flag while the window is shown, so that the paste below would be the only thing
    // to set it again.
    Dlg.SetImage(RbgPreviewX::ZweiFarbenBild(133, 48, QImage::Format_Mono));
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::black);
    C().PasteImage(img);
    EXPECT_EQ(Punkt(9, 9), 1);
    EXPECT_FALSE(Dlg.IsDirty());
}

TEST_F(TDlgBitmapEditorTest, PasteKeepsTheSizeAndTakesTheTopLeft)
{
    // Larger than the canvas in both directions; only the top left 133 x 48 is taken.
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(0, 0, qRgb(0, 0, 0));
    // The last dot that still fits, in dark grey rather than black: it must count as set. The
    // black one beside it at column 133 is the first that is cut off.
    img.setPixel(132, 47, qRgb(40, 40, 40));
    img.setPixel(133, 47, qRgb(0, 0, 0));
    QApplication::clipboard()->setImage(img);
    Dlg.findChild<QToolButton*>("m_pTbPaste")->click();
    const QImage e = C().GetImage();
    EXPECT_EQ(e.size(), QSize(133, 48));
    EXPECT_EQ(e.format(), QImage::Format_Mono);
    EXPECT_EQ(e.pixelIndex(0, 0), 1);
    EXPECT_EQ(e.pixelIndex(132, 47), 1);
    EXPECT_EQ(e.pixelIndex(1, 0), 0);
    EXPECT_TRUE(C().CanUndo());
}

TEST_F(TDlgBitmapEditorTest, PasteTakesABitmapOfferedAsImageBmp)
{
    QImage img(133, 48, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(5, 7, qRgb(0, 0, 0));
    QApplication::clipboard()->setMimeData(RbgPreviewTest::BmpMimeDaten(img));
    ASSERT_FALSE(QApplication::clipboard()->mimeData()->hasImage()) << "no picture of Qt's own";
    Dlg.findChild<QToolButton*>("m_pTbPaste")->click();
    EXPECT_EQ(Punkt(5, 7), 1);
    EXPECT_EQ(Punkt(6, 7), 0);

    // A bitmap that does not decode is no picture.
    auto* pKaputt = new QMimeData;
    // The BMP signature is there but no valid header follows, so the format is offered and only
    // the decoding fails.
    pKaputt->setData("image/bmp", QByteArray("BM kaputt"));
    QApplication::clipboard()->setMimeData(pKaputt);
    // The expected box is announced before the click, because click() runs the slot at once and
    // the box opens inside it.
    Dialoge->Expect(IDOK, "Clipboard", "The clipboard is empty.");
    Dlg.findChild<QToolButton*>("m_pTbPaste")->click();
    EXPECT_EQ(Punkt(5, 7), 1) << "the canvas keeps its picture";
}

TEST_F(TDlgBitmapEditorTest, CopyThenPasteGivesThePictureBack)
{
    Strich({{2, 2}});
    Dlg.findChild<QToolButton*>("m_pTbCopy")->click();
    // Clears the canvas in between, so that the dot seen after the paste can only come from the
    // clipboard.
    Dlg.SetImage(RbgPreviewX::ZweiFarbenBild(133, 48, QImage::Format_Mono));
    Dlg.findChild<QToolButton*>("m_pTbPaste")->click();
    EXPECT_EQ(Punkt(2, 2), 1);
    EXPECT_EQ(Punkt(3, 2), 0);
}

TEST_F(TDlgBitmapEditorTest, FailuresAreReported)
{
    // Tool 3 is refused with a box and leaves tool 0 selected; tool 2 is taken over, with no box
    // expected.
    Dialoge->Expect(IDOK, "SetDrawingTool", "Not implemented.");
    C().SetDrawingTool(3);
    EXPECT_EQ(C().GetDrawingTool(), 0);
    C().SetDrawingTool(2);
    EXPECT_EQ(C().GetDrawingTool(), 2);

    QApplication::clipboard()->clear();
    Dialoge->Expect(IDOK, "Clipboard", "The clipboard is empty.");
    Dlg.findChild<QToolButton*>("m_pTbPaste")->click();
}

// Accepts the file dialog with a file once it is open.
void WaehleDatei(const QString& sDatei)
{
    // Has to be called before the click that opens the dialog: that click returns only after the
    // dialog is closed, and the zero timer fires in the event loop running meanwhile. The name is
    // captured by value because WaehleDatei has returned by then.
    QTimer::singleShot(0, [sDatei] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->objectName() == "OpenImageDialog")
            {
                // The preview is found as a child of the dialog and its slot called directly, so
                // the preview is exercised with the same file.
                auto* pVorschau = d->findChild<RbgPreviewX::TImagePreview*>();
                EXPECT_NE(pVorschau, nullptr);
                if (pVorschau)
                    pVorschau->previewUrl(sDatei);
                d->selectFile(sDatei);
                // Called by name through the meta-object, since accept is protected in
                // QFileDialog.
                QMetaObject::invokeMethod(d, "accept");
            }
    });
}

TEST_F(TDlgBitmapEditorTest, LoadingAPictureFile)
{
    const QString sKaputt = Ordner.filePath("kaputt.png");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the dialog reads it.
    std::ofstream(sKaputt.toStdString()) << "no picture";
    Strich({{1, 1}});
    const QImage imgVorher = C().GetImage();
    Dialoge->Expect(IDOK, "Load image", "Invalid image.");
    WaehleDatei(sKaputt);
    Dlg.findChild<QToolButton*>("m_pTbOpen")->click();
    EXPECT_EQ(C().GetImage(), imgVorher);
    // Read before any good file was loaded: the folder is remembered even when the chosen file
    // turns out to be no picture.
    const QSettings s(QSettings::IniFormat, QSettings::UserScope, "Vexa Diveroziri GmbH", "Bramwel");
    EXPECT_EQ(s.value(TDlgBitmapEditor::pSchluesselBildordner).toString(), Ordner.path());

    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::black);
    const QString sGut = Ordner.filePath("gut.png");
    ASSERT_TRUE(img.save(sGut));
    Dlg.SetImage(RbgPreviewX::ZweiFarbenBild(133, 48, QImage::Format_Mono));
    WaehleDatei(sGut);
    Dlg.findChild<QToolButton*>("m_pTbOpen")->click();
    // The 4 x 4 black picture covers dots 0 to 3, so (3, 3) is its last set dot and (4, 3) lies
    // beside it. The canvas keeps its own size.
    EXPECT_EQ(Punkt(3, 3), 1);
    EXPECT_EQ(Punkt(4, 3), 0);
    // Loading behaves like a paste: it can be undone but does not make the editor dirty.
    EXPECT_FALSE(Dlg.IsDirty());
    EXPECT_TRUE(C().CanUndo());
}

// A pipe or a file over 16 MiB at the chosen name: neither blocks nor loads; the huge one is the
// error box naming the file, the pipe one that holds no picture; the canvas keeps its picture and the
// preview shows none.
TEST_F(TDlgBitmapEditorTest, APipeOrAHugeFileIsNotLoaded)
{
    const QString sPipe = Ordner.filePath("pipe.png");
    // Nobody writes to this pipe, so an ordinary blocking open for reading would wait for ever and
    // hang the test.
    ASSERT_EQ(::mkfifo(sPipe.toLocal8Bit().constData(), 0600), 0);
    const QString sGross = Ordner.filePath("gross.png");
    std::ofstream(sGross.toStdString()).close();
    // Grows the empty file to 17 MiB, just above the 16 MiB limit, so the size alone is the reason
    // to refuse it.
    std::filesystem::resize_file(sGross.toStdString(), 17 * 1024 * 1024);
    Strich({{1, 1}});
    // Taken after the stroke, so a canvas that was emptied would differ from it as well.
    const QImage imgVorher = C().GetImage();
    struct TFall
    {
        QString sDatei;
        const char* pText;
    };
    for (const TFall& f : {TFall{sPipe, ""}, TFall{sGross, "gross.png"}})
    {
        RbgPreviewX::TImagePreview v;
        v.previewUrl(f.sDatei);
        EXPECT_EQ(v.Label()->text(), "This is not an image") << f.pText;
        Dialoge->Expect(IDOK, "Load image", f.pText);
        WaehleDatei(f.sDatei);
        Dlg.findChild<QToolButton*>("m_pTbOpen")->click();
        EXPECT_EQ(C().GetImage(), imgVorher) << f.pText;
        EXPECT_TRUE(Dialoge->Failures().empty()) << f.pText;
    }
}

// Picture files with a colour table are read by their grey value, whatever the order of their
// colours: the dark dot at (3, 2) is set, the light rest clear (read by index, the 256-colour BMP
// with black at 0 used to load empty and the PNG with black first inverted).
struct TPalettenFall
{
    const char* pName;
    const char* pEndung;
    QImage::Format eFormat;
    QList<QRgb> aFarben;
    int nHell, nDunkel; // the indexes of the background and of the dot
};
void PrintTo(const TPalettenFall& f, std::ostream* os) { *os << f.pName; }

class TPalettenTest : public TDlgBitmapEditorTest, public testing::WithParamInterface<TPalettenFall> {};

TEST_P(TPalettenTest, FileWithAColourTableReadsByGreyValue)
{
    const TPalettenFall& f = GetParam();
    QImage img(8, 6, f.eFormat);
    img.setColorTable(f.aFarben);
    // With a colour table, fill and setPixel take an index into the table, not a colour.
    img.fill(uint(f.nHell));
    img.setPixel(3, 2, uint(f.nDunkel));
    const QString sDatei = Ordner.filePath(QString("palette.") + f.pEndung);
    ASSERT_TRUE(img.save(sDatei));
    // A writer that dropped the table would turn this into a plain colour picture, and the test
    // would pass without covering its case.
    ASSERT_EQ(QImage(sDatei).colorCount(), f.aFarben.size()) << "the file keeps its colour table";
    Dlg.SetImage(RbgPreviewX::ZweiFarbenBild(133, 48, QImage::Format_Mono));
    WaehleDatei(sDatei);
    Dlg.findChild<QToolButton*>("m_pTbOpen")->click();
    EXPECT_EQ(Punkt(3, 2), 1);
    EXPECT_EQ(Punkt(4, 2), 0);
    EXPECT_EQ(Punkt(0, 0), 0);

    // The same picture pasted and set reads the same.
    C().PasteImage(img);
    EXPECT_EQ(Punkt(3, 2), 1);
    EXPECT_EQ(Punkt(4, 2), 0);
    // Third way in, after the file and the paste: SetImage has to turn the table's colours into
    // set and clear dots by the same rule.
    Dlg.SetImage(img);
    EXPECT_EQ(Punkt(3, 2), 1);
    EXPECT_EQ(Punkt(0, 0), 0);
}

// Index i is the grey i, so index 0 is black and index 255 white.
QList<QRgb> Grau256()
{
    QList<QRgb> a;
    for (int i = 0; i < 256; ++i)
        a.push_back(qRgb(i, i, i));
    return a;
}

// In the first two cases the dark dot has index 0, so reading by index would give the wrong
// result. In the third, white is 0 and black is 1, as on the canvas, and both readings agree.
INSTANTIATE_TEST_SUITE_P(
    Paletten, TPalettenTest,
    testing::Values(TPalettenFall{"Bmp256SchwarzBeiNull", "bmp", QImage::Format_Indexed8, Grau256(), 255, 0},
                    TPalettenFall{"Png1BitSchwarzZuerst", "png", QImage::Format_Mono, {qRgb(0, 0, 0), qRgb(255, 255, 255)}, 1, 0},
                    TPalettenFall{"Png1BitWeissZuerst", "png", QImage::Format_Mono, {qRgb(255, 255, 255), qRgb(0, 0, 0)}, 0, 1}),
    [](const auto& i) { return std::string(i.param.pName); });

TEST_F(TDlgBitmapEditorTest, PreviewSaysWhenAFileIsNoPicture)
{
    RbgPreviewX::TImagePreview v;
    // The file was never created. Whether reading throws a stream error or gives a null picture,
    // previewUrl ends with a null image and shows the text.
    v.previewUrl(Ordner.filePath("fehlt.png"));
    EXPECT_EQ(v.Label()->text(), "This is not an image");
}

// The shown editor has Apply focused; none of its buttons is a default button.
TEST_F(TDlgBitmapEditorTest, ApplyHasTheFocus)
{
    auto* pApply = Dlg.findChild<QPushButton*>("m_pPbApply");
    // focusWidget() names the child that holds the focus within this window, so the check does not
    // need the window to be the active one.
    EXPECT_EQ(Dlg.focusWidget(), pApply);
    for (const char* s : {"buttonOk", "buttonCancel", "m_pPbApply"})
    {
        EXPECT_FALSE(Dlg.findChild<QPushButton*>(s)->isDefault()) << s;
        // Checked as well as isDefault, because an auto-default button becomes the default as soon
        // as it gets the focus.
        EXPECT_FALSE(Dlg.findChild<QPushButton*>(s)->autoDefault()) << s;
    }
}

TEST_F(TDlgBitmapEditorTest, ApplyOkAndCancelHandThePictureBack)
{
    QSignalSpy Bilder(&Dlg, &TDlgBitmapEditor::ImageChanged);
    QSignalSpy Zu(&Dlg, &TDlgBitmapEditor::Closed);
    // An owner that answers Apply with SetImage keeps the history.
    QObject::connect(&Dlg, &TDlgBitmapEditor::ImageChanged, &Dlg, [this](const QImage& img) { Dlg.SetImage(img); });
    Strich({{1, 1}});
    Dlg.findChild<QPushButton*>("m_pPbApply")->click();
    EXPECT_EQ(Bilder.size(), 1);
    EXPECT_TRUE(C().CanUndo());
    EXPECT_TRUE(Dlg.isVisible());
    // OK hands the picture over a second time and closes the window. Here the history is gone
    // afterwards, whereas Apply kept it.
    Dlg.findChild<QPushButton*>("buttonOk")->click();
    EXPECT_EQ(Bilder.size(), 2);
    EXPECT_EQ(Zu.size(), 1);
    EXPECT_FALSE(Dlg.isVisible());
    EXPECT_FALSE(C().CanUndo());
    Dlg.show();
    Dlg.findChild<QPushButton*>("buttonCancel")->click();
    // Cancel reports the closing but no picture: the count of pictures stays at 2 while that of
    // Closed goes from 1 to 2.
    EXPECT_EQ(Bilder.size(), 2);
    EXPECT_EQ(Zu.size(), 2);
}

} // namespace
