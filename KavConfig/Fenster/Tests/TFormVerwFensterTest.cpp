// The project window on Qt, offscreen: the tree view shows the tree model and passes a selection on,
// the right-hand side shows the list or the grid, and a grid edit in the view reaches the model
// object's handler through the grid's own input calls. The quick-help pane floats off the right-hand
// side, docks again and, closed from its window, goes for good. Drags onto the tree and the list
// reach the objects under the cursor as the core decides; a group title opens and closes its rows;
// the list's right click shows its own entries; the splitter ends a grid edit. The core's focus moves
// Qt's focus while the window is active; entering a grid cell raises a floating quick help.
#include "TFormVerwFenster.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include "TComboBox.h"

#include <QWheelEvent>
#include <chrono>
#include <ostream>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "IniFile.h"
#include "NobexLogFkt.h"
#include "Paths.h"
#include "TCell.h"
#include "TDMKav.h"
#include "TDataBasis.h"
#include "TDrawGridSE.h"
#include "TFDockMeld.h"
#include "TFormVerwKav.h"
#include "TListViewModel.h"
#include "TQtTestApplication.h"
#include "TTreeViewModel.h"

namespace {

// The window tests' surroundings: a Qt application, the program folder (the settings go there;
// emptied first), window numbers counted from 0.
std::filesystem::path FensterUmgebung(const std::filesystem::path& Ordner)
{
    WinQt::TestApplication();
    std::filesystem::remove_all(Ordner);
    std::filesystem::create_directories(Ordner);
    SetNativeProgramFileName(Ordner / "KavConfig");
    KavConfig::TFormVerwKav::ResetZaehler();
    return Ordner;
}

class TObjekt : public NobexBasic::TDataBasis
{
public:
    TObjekt(int nHandle, int nParent, int nTyp, const AnsiString& sName, int nStil)
        : TDataBasis(nullptr, 1, nParent, sName, nHandle), m_nTyp(nTyp), m_nStil(nStil)
    {
    }
    int GetTyp() const override { return m_nTyp; }
    int ListStyle() const override { return m_nStil; }
    int GetIcon() const override { return 30; }
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView*, bool, int, int) override
    {
        if (nZeilen > pGrid->RowCount())
            pGrid->SetRowCount(nZeilen);
        for (int nZeile = 0; nZeile < nZeilen; ++nZeile)
        {
            TCell Caption;
            Caption.eTyp = TCell::ctCaption;
            Caption.sText = sBeschriftung;
            pGrid->SetCell(0, nZeile, Caption);
            TCell Wert;
            Wert.eTyp = TCell::ctEdit;
            Wert.sText = GetName(false);
            Wert.nHelpIndex = nHilfe;
            pGrid->SetCell(1, nZeile, Wert);
        }
        pGrid->OnExitCell = [this](TDrawGridSE*, TObject*, TCell& c, int, int) { sGeschrieben = c.sText; };
    }
    // Takes objects of the type nNimmt in a drop and keeps what was dropped.
    bool AllowDrop(NobexBasic::TDataBasis* p) override { return p != nullptr && p->GetTyp() == nNimmt; }
    void Drop(NobexBasic::TDataBasis* p) override
    {
        lstAbgelegt.push_back(p);
        // What the screen shows while the drop runs.
        const QCursor* pZeiger = QGuiApplication::overrideCursor();
        lstZeiger.push_back(pZeiger != nullptr ? static_cast<int>(pZeiger->shape()) : -1);
    }
    AnsiString sGeschrieben;
    AnsiString sBeschriftung = "Bezeichnung";   // the caption of every row
    int nZeilen = 1;
    int nNimmt = -1;
    int nHilfe = 0;   // the quick-help section of the value cell
    std::vector<NobexBasic::TDataBasis*> lstAbgelegt;
    std::vector<int> lstZeiger;   // the override cursor's shape at each drop, -1 for none

private:
    int m_nTyp;
    int m_nStil;
};

TEST(TFormVerwFenster, TreeListAndGridFollowTheModels)
{
    const auto Ordner = FensterUmgebung(std::filesystem::temp_directory_path() / "kav-formverw-qt");
    {
        KavConfig::TDMKav DM;
        KavFenster::TFormVerwFenster Fenster(DM, nullptr, false);
        KavConfig::TFormVerw::MPointerList M;
        M[1] = std::make_unique<TObjekt>(1, 0, 109, "Panel", 0);
        M[2] = std::make_unique<TObjekt>(2, 1, 6331, Ansi("Raumbediengerät"), 1);
        auto* pPanel = static_cast<TObjekt*>(M[2].get());
        Fenster.Daten().InitData(M, nullptr);
        Fenster.show();
        QApplication::processEvents();

        // The tree: one root with its child, the root selected and open; the list shows the child.
        QAbstractItemModel* pModell = Fenster.Baum()->model();
        ASSERT_EQ(pModell->rowCount(), 1);
        const QModelIndex Wurzel = pModell->index(0, 0);
        EXPECT_EQ(pModell->data(Wurzel).toString(), "Panel");
        EXPECT_EQ(pModell->rowCount(Wurzel), 1);
        EXPECT_TRUE(Fenster.Baum()->isExpanded(Wurzel));
        EXPECT_EQ(Fenster.Baum()->currentIndex(), Wurzel);
        ASSERT_EQ(Fenster.Liste()->count(), 1);
        EXPECT_EQ(Fenster.Liste()->item(0)->text(), QString::fromUtf8("Raumbediengerät"));

        // Choosing the child in the view selects its node: the grid comes with its rows.
        Fenster.Baum()->setCurrentIndex(pModell->index(0, 0, Wurzel));
        QApplication::processEvents();
        EXPECT_EQ(Fenster.Daten().GetTree().Selected()->Data(), pPanel);
        EXPECT_TRUE(Fenster.Tabelle()->isVisible());
        QAbstractItemModel* pGrid = Fenster.Tabelle()->model();
        ASSERT_EQ(pGrid->rowCount(), 1);
        EXPECT_EQ(pGrid->data(pGrid->index(0, 0)).toString(), "Bezeichnung");
        // The grid's colours are system colours by default, the program's settings' defaults: the
        // caption on the button face, the value on the tool tips' background of the palette.
        EXPECT_EQ(pGrid->data(pGrid->index(0, 0), Qt::BackgroundRole).value<QColor>(),
                  QGuiApplication::palette().color(QPalette::Button));
        EXPECT_EQ(pGrid->data(pGrid->index(0, 1), Qt::BackgroundRole).value<QColor>(),
                  QGuiApplication::palette().color(QPalette::ToolTipBase));

        // An edit through the view's editor: typed into the grid, the object sees it on leaving.
        const QModelIndex Wert = pGrid->index(0, 1);
        ASSERT_TRUE(pGrid->flags(Wert) & Qt::ItemIsEditable);
        QStyleOptionViewItem Option;
        QWidget* pEditor = Fenster.Delegate()->createEditor(Fenster.Tabelle()->viewport(), Option, Wert);
        auto* pEdit = qobject_cast<QLineEdit*>(pEditor);
        ASSERT_NE(pEdit, nullptr);
        EXPECT_EQ(pEdit->text(), QString::fromUtf8("Raumbediengerät"));
        pEdit->setText("Flur");
        Fenster.Delegate()->setModelData(pEditor, pGrid, Wert);
        Fenster.Delegate()->destroyEditor(pEditor, Wert);
        QApplication::processEvents();
        EXPECT_EQ(pPanel->sGeschrieben, "Flur");
        EXPECT_EQ(pGrid->data(Wert).toString(), "Flur");
    }
    SetNativeProgramFileName(TNativePath());
    std::filesystem::remove_all(Ordner);
}

struct TAnteilFall
{
    const char* sName;
    int nZuwachs, nBaumFehlt, nRechtsFehlt, nAnteil;
};

void PrintTo(const TAnteilFall& f, std::ostream* os)
{
    *os << f.sName << ": +" << f.nZuwachs << ", tree lacks " << f.nBaumFehlt << ", right side lacks " << f.nRechtsFehlt;
}

class TBaumAnteil : public ::testing::TestWithParam<TAnteilFall>
{
};

TEST_P(TBaumAnteil, TreeTakesWhatItLacksOrItsProportionalPart)
{
    const TAnteilFall& f = GetParam();
    EXPECT_EQ(KavFenster::TSeitenSplitter::BaumAnteil(f.nZuwachs, f.nBaumFehlt, f.nRechtsFehlt), f.nAnteil);
}

INSTANTIATE_TEST_SUITE_P(Faelle, TBaumAnteil,
                         ::testing::Values(TAnteilFall{"nothing_lacking", 100, 0, 0, 0},
                                           TAnteilFall{"tree_lacks_less", 100, 40, 0, 40},
                                           TAnteilFall{"tree_lacks_more", 100, 150, 0, 100},
                                           TAnteilFall{"both_covered", 100, 30, 50, 30},
                                           TAnteilFall{"both_lack_equally", 100, 80, 80, 50},
                                           TAnteilFall{"right_side_lacks_more", 90, 30, 60, 30},
                                           TAnteilFall{"right_side_covered_already", 100, 40, -20, 40},
                                           TAnteilFall{"only_the_right_side_lacks", 100, 0, 80, 0},
                                           TAnteilFall{"tree_wider_than_needed", 100, -30, 0, 0},
                                           TAnteilFall{"narrowing", -50, 100, 0, 0}),
                         [](const ::testing::TestParamInfo<TAnteilFall>& i) { return std::string(i.param.sName); });

// Whether every shown text of a view fits its cell: the cell is as wide as the delegate wants it.
template <class TAnsicht>
void TexteGanz(TAnsicht& Ansicht, const QModelIndex& Index)
{
    QStyleOptionViewItem Option;
    Option.initFrom(&Ansicht);
    Option.decorationSize = Ansicht.iconSize().isValid() ? Ansicht.iconSize() : QSize(16, 16);
    Option.features |= QStyleOptionViewItem::HasDisplay;
    const int nSoll = Ansicht.itemDelegate()->sizeHint(Option, Index).width();
    EXPECT_GE(Ansicht.visualRect(Index).width(), nSoll) << Index.data().toString().toStdString();
}

TEST(TFormVerwFenster, WideningGivesTheTreeAndTheGridValuesTheWidthTheirTextsNeed)
{
    const auto Ordner = FensterUmgebung(std::filesystem::temp_directory_path() / "kav-formverw-breite");
    int nBaumBreite = 0;
    {
        KavConfig::TDMKav DM;
        KavFenster::TFormVerwFenster Fenster(DM, nullptr, false);
        KavConfig::TFormVerw::MPointerList M;
        M[1] = std::make_unique<TObjekt>(1, 0, 109, "Panel", 0);
        M[2] = std::make_unique<TObjekt>(2, 1, 6331, Ansi("Raumbediengerät im Erdgeschoss, Flur links neben der Treppe"), 1);
        M[3] = std::make_unique<TObjekt>(3, 2, 6332, "Nachtbetrieb am Wochenende", 1);
        static_cast<TObjekt*>(M[3].get())->sBeschriftung = "Aktiviert ohne Bedienung in der Nacht und am Wochenende";
        Fenster.Daten().InitData(M, nullptr);
        Fenster.show();
        QApplication::processEvents();
        // The stored sizes of a first start: 620 x 300, the tree 200 wide, the splitter 4.
        EXPECT_EQ(Fenster.size(), QSize(620, 300));
        EXPECT_EQ(Fenster.Splitter()->sizes().front(), 200);
        EXPECT_EQ(Fenster.Splitter()->handleWidth(), 4);
        // The node below the long one selected: its grid shows a long caption and its name as the value.
        QAbstractItemModel* pModell = Fenster.Baum()->model();
        const QModelIndex Raum = pModell->index(0, 0, pModell->index(0, 0));
        Fenster.Baum()->setExpanded(Raum, true);
        Fenster.Baum()->setCurrentIndex(pModell->index(0, 0, Raum));
        QApplication::processEvents();
        ASSERT_TRUE(Fenster.Tabelle()->isVisible());
        QAbstractItemModel* pGrid = Fenster.Tabelle()->model();
        const QModelIndex Wert = pGrid->index(0, 1);
        ASSERT_EQ(pGrid->data(Wert).toString(), "Nachtbetrieb am Wochenende");
        // At this size the long texts are cut within the views, ending in "…" (no sideways scrolling),
        // and the tool tips hold them whole.
        EXPECT_FALSE(Fenster.Baum()->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(Fenster.Tabelle()->horizontalScrollBar()->isVisible());
        EXPECT_EQ(Fenster.Baum()->textElideMode(), Qt::ElideRight);
        EXPECT_EQ(Fenster.Tabelle()->textElideMode(), Qt::ElideRight);
        EXPECT_LE(Fenster.Baum()->visualRect(Raum).right(), Fenster.Baum()->viewport()->width());
        const QModelIndex Titel = pGrid->index(0, 0);
        EXPECT_LE(Fenster.Tabelle()->columnWidth(0) + Fenster.Tabelle()->columnWidth(1),
                  Fenster.Tabelle()->viewport()->width());
        EXPECT_GE(Fenster.Tabelle()->columnWidth(1), Fenster.Tabelle()->viewport()->width() / 3 - 1)
            << "the value keeps a third of the view";
        EXPECT_EQ(pModell->data(Raum, Qt::ToolTipRole).toString(), pModell->data(Raum).toString());
        EXPECT_EQ(pGrid->data(Titel, Qt::ToolTipRole).toString(), pGrid->data(Titel).toString());
        EXPECT_EQ(pGrid->data(Wert, Qt::ToolTipRole).toString(), "Nachtbetrieb am Wochenende");

        // Narrowing keeps the tree; widening gives both what their texts need, the rest to the grid.
        Fenster.resize(560, 300);
        QApplication::processEvents();
        EXPECT_EQ(Fenster.Splitter()->sizes().front(), 200);
        Fenster.resize(1100, 300);
        QApplication::processEvents();
        for (QModelIndex i = pModell->index(0, 0); i.isValid(); i = Fenster.Baum()->indexBelow(i))
            TexteGanz(*Fenster.Baum(), i);
        TexteGanz(*Fenster.Tabelle(), pGrid->index(0, 0));
        TexteGanz(*Fenster.Tabelle(), Wert);
        nBaumBreite = Fenster.Splitter()->sizes().front();
        EXPECT_LT(nBaumBreite, 600) << "the tree takes what it needs, the grid the rest";
        EXPECT_GT(nBaumBreite, 200);
    }
    // The tree's width is remembered for the next window.
    {
        KavConfig::TDMKav DM;
        EXPECT_EQ(DM.ReadNumber("Window", "TreeWidth", 0), nBaumBreite);
        KavFenster::TFormVerwFenster Fenster(DM, nullptr, false);
        EXPECT_EQ(Fenster.Splitter()->sizes().front(), nBaumBreite);
    }
    SetNativeProgramFileName(TNativePath());
    std::filesystem::remove_all(Ordner);
}

// The tree and the right-hand side are each at least 100 x 100: a drag of the splitter stops there,
// and a stored tree width below it opens at 100.
TEST(TFormVerwFenster, SplitterStopsTheTreeAndTheRightHandSideAtTheirMinimum)
{
    const auto Ordner = FensterUmgebung(std::filesystem::temp_directory_path() / "kav-formverw-mindest");
    {
        KavConfig::TDMKav DM;
        DM.WriteNumber("Window", "TreeWidth", 30);
        KavFenster::TFormVerwFenster Fenster(DM, nullptr, false);
        Fenster.show();
        QApplication::processEvents();
        EXPECT_EQ(Fenster.Baum()->minimumSize(), QSize(100, 100));
        EXPECT_EQ(Fenster.Splitter()->widget(1)->minimumSize(), QSize(100, 100));
        EXPECT_EQ(Fenster.Splitter()->sizes().front(), 100);
        QSplitterHandle* pGriff = Fenster.Splitter()->handle(1);
        const auto Ziehe = [&](int nUm) {
            const QPoint Mitte = pGriff->rect().center();
            QTest::mousePress(pGriff, Qt::LeftButton, Qt::NoModifier, Mitte);
            QTest::mouseMove(pGriff, Mitte + QPoint(nUm, 0));
            QTest::mouseRelease(pGriff, Qt::LeftButton, Qt::NoModifier, Mitte + QPoint(nUm, 0));
            QApplication::processEvents();
        };
        Ziehe(200);
        ASSERT_EQ(Fenster.Splitter()->sizes().front(), 300) << "the drag reaches the splitter";
        Ziehe(-1000);
        EXPECT_EQ(Fenster.Splitter()->sizes().front(), 100);
        Ziehe(1000);
        EXPECT_EQ(Fenster.Splitter()->sizes().back(), 100);
    }
    SetNativeProgramFileName(TNativePath());
    std::filesystem::remove_all(Ordner);
}

TEST(TFormVerwFenster, OneWheelMessageScrollsTheGridOneLine)
{
    const auto Ordner = FensterUmgebung(std::filesystem::temp_directory_path() / "kav-formverw-rad");
    {
        KavConfig::TDMKav DM;
        KavFenster::TFormVerwFenster Fenster(DM, nullptr, false);
        KavConfig::TFormVerw::MPointerList M;
        M[1] = std::make_unique<TObjekt>(1, 0, 109, "Panel", 0);
        M[2] = std::make_unique<TObjekt>(2, 1, 6331, "Display", 1);
        static_cast<TObjekt*>(M[2].get())->nZeilen = 40;
        Fenster.Daten().InitData(M, nullptr);
        Fenster.show();
        QApplication::processEvents();
        QAbstractItemModel* pModell = Fenster.Baum()->model();
        Fenster.Baum()->setCurrentIndex(pModell->index(0, 0, pModell->index(0, 0)));
        QApplication::processEvents();
        ASSERT_EQ(Fenster.Tabelle()->model()->rowCount(), 40);
        QScrollBar* pLeiste = Fenster.Tabelle()->verticalScrollBar();
        pLeiste->setValue(0);
        QWidget* pViewport = Fenster.Tabelle()->viewport();
        const auto Rad = [&](int nDelta) {
            const QPointF Pos(10, 10);
            QWheelEvent e(Pos, pViewport->mapToGlobal(Pos), QPoint(), QPoint(0, nDelta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(pViewport, &e);
            return e.isAccepted();
        };
        // Three notches at once: one line; up again: back.
        Rad(-360);
        EXPECT_EQ(pLeiste->value(), 1);
        Rad(-120);
        EXPECT_EQ(pLeiste->value(), 2);
        Rad(360);
        EXPECT_EQ(pLeiste->value(), 1);
    }
    SetNativeProgramFileName(TNativePath());
    std::filesystem::remove_all(Ordner);
}

// The grid-line width of the grid is the width the user sees between two cells, across and down; 0
// draws no lines.
TEST(TFormVerwFenster, GridLinesAreAsWideAsTheGridSays)
{
    WinQt::TestApplication();
    TDrawGridSE Grid;
    Grid.Reset(2);
    Grid.SetRowCount(3);
    Grid.nColor = Grid.nCellColor = Grid.nFixedColor = 0xFFFFFF;
    TCell Leer;
    Leer.eTyp = TCell::ctText;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            Grid.SetCell(c, r, Leer);
    QTableView Ansicht;
    KavFenster::TGridModell Modell(Grid);
    KavFenster::TGridDelegate Delegate(Grid);
    Ansicht.setModel(&Modell);
    Ansicht.setItemDelegate(&Delegate);
    Modell.Neu();
    Ansicht.resize(300, 200);
    Ansicht.show();
    for (const int nBreite : {1, 3, 0})
    {
        Grid.nGridLineWidth = nBreite;
        KavFenster::GridAussehen(Ansicht, Grid);
        QApplication::processEvents();
        const QImage Bild = Ansicht.viewport()->grab().toImage();
        const QColor Weiss(Qt::white);
        // From the middle of one cell to the middle of the next: every pixel that is not the cell's.
        const auto Linie = [&](QPoint Von, QPoint Bis) {
            int n = 0;
            for (QPoint p = Von; p != Bis; p += QPoint(Bis.x() > Von.x(), Bis.y() > Von.y()))
                n += QColor(Bild.pixel(p)) != Weiss;
            return n;
        };
        const auto Mitte = [&](int r, int c) {
            return QPoint(Ansicht.columnViewportPosition(c) + Ansicht.columnWidth(c) / 2,
                          Ansicht.rowViewportPosition(r) + Ansicht.rowHeight(r) / 2);
        };
        EXPECT_EQ(Linie(Mitte(1, 1), Mitte(2, 1)), nBreite) << "between two rows, width " << nBreite;
        EXPECT_EQ(Linie(Mitte(1, 0), Mitte(1, 1)), nBreite) << "between two columns, width " << nBreite;
    }
}

// A group-title row's value cell belongs to its title: drawn in the title's colour, never selected
// (no empty highlighted value beside the title).
TEST(TFormVerwFenster, GroupTitleRowsValueCellIsPartOfTheTitle)
{
    WinQt::TestApplication();
    TDrawGridSE Grid;
    Grid.Reset(2);
    Grid.nFixedColor = 0xC0C0C0;
    Grid.nCellReadOnlyColor = 0xF0F0F0;
    Grid.nCellColor = 0xFFFFFF;
    TCell Titel;   // as a model object's caption row gives it
    Titel.eTyp = TCell::ctGroupTitle;
    Titel.sText = "LCD";
    Titel.eGroupTitleState = TCell::gtsOffen;
    Grid.SetCell(0, 0, Titel);
    TCell Leer;
    Leer.eTyp = TCell::ctText;
    Leer.sText = "  ";
    Leer.bReadOnly = true;
    Grid.SetCell(1, 0, Leer);
    TCell Caption;
    Caption.eTyp = TCell::ctCaption;
    Caption.sText = "Kontrast";
    Grid.SetRowCount(2);
    Grid.SetCell(0, 1, Caption);
    TCell Wert;
    Wert.eTyp = TCell::ctEdit;
    Wert.sText = "Mittel";
    Grid.SetCell(1, 1, Wert);
    KavFenster::TGridModell Modell(Grid);
    Modell.Neu();
    EXPECT_EQ(Modell.flags(Modell.index(0, 1)), Qt::ItemIsEnabled);
    EXPECT_EQ(Modell.data(Modell.index(0, 1), Qt::BackgroundRole), Modell.data(Modell.index(0, 0), Qt::BackgroundRole));
    EXPECT_TRUE(Modell.flags(Modell.index(1, 1)) & Qt::ItemIsSelectable);
    EXPECT_NE(Modell.data(Modell.index(1, 1), Qt::BackgroundRole), Modell.data(Modell.index(1, 0), Qt::BackgroundRole));
}

TEST(TFormVerwFenster, QuickHelpFloatsDocksAndClosesForGood)
{
    const auto Ordner = FensterUmgebung(std::filesystem::temp_directory_path() / "kav-formverw-qt-hilfe");
    {
        KavConfig::TDMKav DM;
        auto pFenster = std::make_unique<KavFenster::TFormVerwFenster>(DM, nullptr, false);
        KavFenster::TFormVerwFenster& Fenster = *pFenster;
        KavConfig::TFormVerwKav& D = Fenster.Daten();
        Fenster.resize(700, 500);
        Fenster.show();
        QApplication::processEvents();
        ASSERT_EQ(Fenster.MeldeFenster(), nullptr);

        // Quick help on request: the pane docks below the list and the grid, captioned as its window.
        D.CreateMeldeFenster();
        D.SetHelpIndex(12);
        D.lstQuickHelp = {"Zeile A"};
        D.ZeigeMeldungsfenster();
        QApplication::processEvents();
        QDockWidget* pDock = Fenster.MeldeFenster();
        ASSERT_NE(pDock, nullptr);
        auto* pInfo = qobject_cast<QMainWindow*>(pDock->parentWidget());
        ASSERT_NE(pInfo, nullptr);
        QWidget* pStapel = pInfo->centralWidget();
        EXPECT_EQ(pDock->windowTitle(), "Parameter Hilfe");
        EXPECT_EQ(Fenster.Hilfe()->toPlainText(), "Zeile A\n");
        EXPECT_FALSE(pDock->isFloating());
        EXPECT_TRUE(pDock->isVisible());
        EXPECT_GE(pDock->geometry().top(), pStapel->geometry().bottom());
        EXPECT_TRUE(D.bMeldPanelVisible);
        ASSERT_NE(Fenster.DockMeld(), nullptr);
        const QScreen* pBildschirm = QGuiApplication::primaryScreen();
        ASSERT_NE(pBildschirm, nullptr);
        EXPECT_EQ(Fenster.DockMeld()->Left, pBildschirm->geometry().width() + 10);
        const QRect Gedockt(pDock->mapToGlobal(QPoint(0, 0)), pDock->size());

        // Floating: the panel goes in the core and in the view (the list and the grid take the whole
        // side), the pane stays in its own window, the docked rectangle is kept.
        pDock->setFloating(true);
        QApplication::processEvents();
        EXPECT_FALSE(D.bMeldPanelVisible);
        EXPECT_TRUE(pDock->isFloating());
        EXPECT_TRUE(pDock->isVisible());
        EXPECT_EQ(pStapel->height(), pInfo->height());
        const int* r = D.aMeldDockRect;
        EXPECT_EQ(std::vector<int>(r, r + 4), (std::vector<int>{Gedockt.left(), Gedockt.top(),
                                                                 Gedockt.left() + Gedockt.width(),
                                                                 Gedockt.top() + Gedockt.height()}));

        // Docked again: the panel is back under the list and the grid.
        pDock->setFloating(false);
        QApplication::processEvents();
        EXPECT_TRUE(D.bMeldPanelVisible);
        EXPECT_FALSE(pDock->isFloating());
        EXPECT_LT(pStapel->height(), pInfo->height());

        // Deactivating the window: its handler runs (one trace line) while the pane floats, not while
        // it is docked.
        {
            const std::filesystem::path Spur = Ordner / "spur.log";
            const auto Zeilen = [&] {
                std::ifstream f(Spur);
                int n = 0;
                for (std::string s; std::getline(f, s);)
                    n += s.find("\tTFDockMeld::FormDeactivate\t") != std::string::npos ? 1 : 0;
                return n;
            };
            ASSERT_TRUE(_InitLogFkt(SystemPath(Spur.string()), true));
            pDock->setFloating(true);
            QApplication::processEvents();
            QEvent Weg(QEvent::WindowDeactivate);
            const int nVorher = Zeilen();
            QCoreApplication::sendEvent(pDock, &Weg);
            const int nSchwebend = Zeilen() - nVorher;
            // Docking may deactivate the floating window on its way; count from there.
            pDock->setFloating(false);
            QApplication::processEvents();
            const int nGedockt = Zeilen();
            QCoreApplication::sendEvent(pDock, &Weg);
            _CloseLogFkt();
            EXPECT_EQ(nSchwebend, 1) << "floating: one line";
            EXPECT_EQ(Zeilen(), nGedockt) << "docked: no new line";
        }

        // Closing the floating window: no pane, help index 0, panel hidden, the widgets go.
        pDock->setFloating(true);
        QApplication::processEvents();
        pDock->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Fenster.MeldeFenster(), nullptr);
        EXPECT_EQ(Fenster.DockMeld(), nullptr);
        EXPECT_FALSE(D.HatMeldeFenster());
        EXPECT_EQ(D.nHelpIndex, 0);
        EXPECT_FALSE(D.bMeldPanelVisible);
        EXPECT_TRUE(Fenster.findChildren<QDockWidget*>().isEmpty());
        EXPECT_EQ(pStapel->height(), pInfo->height());

        // Quick help again builds a new pane, docked.
        D.CreateMeldeFenster();
        QApplication::processEvents();
        ASSERT_NE(Fenster.MeldeFenster(), nullptr);
        EXPECT_FALSE(Fenster.MeldeFenster()->isFloating());
        EXPECT_TRUE(Fenster.MeldeFenster()->isVisible());
        EXPECT_TRUE(D.bMeldPanelVisible);

        // Closed again (here docked), the window stores that it has no quick help when it goes.
        Fenster.MeldeFenster()->close();
        EXPECT_FALSE(D.HatMeldeFenster());
        pFenster.reset();
        EXPECT_EQ(GetPrivateProfileString("Options", "ShowQuickHelp", "##", SystemPath((Ordner / "KavConfig.ini").string())), "0");
    }
    SetNativeProgramFileName(TNativePath());
    std::filesystem::remove_all(Ordner);
}

// A group title with two rows below while it is open; a click toggles it (on every other call of the
// grid's event, as the model objects do) and asks for the refresh the main window makes.
class TGruppe : public TObjekt
{
public:
    TGruppe(int nHandle, int nParent) : TObjekt(nHandle, nParent, 6332, "Display", 1) {}
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView*, bool, int, int) override
    {
        pGrid->OnGroupTitleClick = [this](TObject*, TCell& c, int nCol, int nRow, int) {
            m_bZweiter = !m_bZweiter;
            if (m_bZweiter && c.nRowId == 1 && ChangeGroupTitleState(eZustand) && fnAktualisieren)
                fnAktualisieren(nCol, nRow);
        };
        AddRowCaption(pGrid, 1, "LCD", "", eZustand, false);
        if (eZustand == TCell::gtsOffen)
        {
            AddRowEditFeld(pGrid, "Helligkeit", 2, "5", 0, true);
            AddRowEditFeld(pGrid, "Kontrast", 3, "7", 0, true);
        }
    }
    TCell::TEnumGroupTitleState eZustand = TCell::gtsOffen;
    std::function<void(int, int)> fnAktualisieren;

private:
    bool m_bZweiter = false;
};

// A window over a system with the communication objects "Objekt 1" to "Objekt 30" between the groups
// "Gruppe" and "Ziel" that take them, in a window too small for all rows.
class TProjektFensterZiehenTest : public ::testing::Test
{
protected:
    TProjektFensterZiehenTest()
    {
        FensterUmgebung(Ordner);
        pDM = std::make_unique<KavConfig::TDMKav>();
        pFenster = std::make_unique<KavFenster::TFormVerwFenster>(*pDM, nullptr, false);
    }
    ~TProjektFensterZiehenTest() override
    {
        KavFenster::TFormVerwFenster::SetErsatzQuelle(nullptr);
        pFenster.reset();
        pDM.reset();
        SetNativeProgramFileName(TNativePath());
        std::filesystem::remove_all(Ordner);
    }
    TObjekt* Neu(int nHandle, int nParent, int nTyp, const AnsiString& sName, int nStil = 0)
    {
        auto p = std::make_unique<TObjekt>(nHandle, nParent, nTyp, sName, nStil);
        TObjekt* pRoh = p.get();
        M[nHandle] = std::move(p);
        return pRoh;
    }
    void BaueObjekte()
    {
        Neu(1, 0, 109, "System");
        for (int n = 1; n <= 30; ++n)
            lstObjekte.push_back(Neu(1 + n, 1, 807, AnsiString("Objekt ") + AnsiString(n)));
        pZiel = Neu(40, 1, 5003, "Ziel");
        pZiel->nNimmt = 807;
        pGruppe = Neu(41, 1, 5003, "Gruppe");
        pGruppe->nNimmt = 807;
        Zeige();
    }
    void Zeige()
    {
        D().InitData(M, nullptr);
        pFenster->resize(400, 200);
        pFenster->show();
        QApplication::processEvents();
    }
    KavConfig::TFormVerwKav& D() { return pFenster->Daten(); }
    // The tree row of an object, scrolled into the view.
    QRect Zeile(KavFenster::TFormVerwFenster& F, NobexBasic::TDataBasis* p)
    {
        const QModelIndex i =
            static_cast<KavFenster::TBaumModell*>(F.Baum()->model())->IndexVon(F.Daten().GetNodeFromData(p));
        F.Baum()->scrollTo(i);
        QApplication::processEvents();
        return F.Baum()->visualRect(i);
    }
    // A drag from pQuelle entering the view and moving to the point: true when the move is accepted.
    // With bAblegen it is dropped there (also after a refused move): true when the drop is accepted.
    // Qt hands the move and the drop to the widget that took the drag's entry.
    static bool Ziehen(QAbstractItemView* pZiel, QObject* pQuelle, const QPoint& Pos, bool bAblegen = false)
    {
        KavFenster::TFormVerwFenster::SetErsatzQuelle(pQuelle);
        QMimeData Daten;
        QDragEnterEvent Enter(Pos, Qt::LinkAction, &Daten, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pZiel->viewport(), &Enter);
        if (!Enter.isAccepted())
            return false;
        QDragMoveEvent Move(Pos, Qt::LinkAction, &Daten, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pZiel->viewport(), &Move);
        if (bAblegen)
        {
            QDropEvent Drop(QPointF(Pos), Qt::LinkAction, &Daten, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(pZiel->viewport(), &Drop);
            return Drop.isAccepted();
        }
        QDragLeaveEvent Leave;
        QApplication::sendEvent(pZiel->viewport(), &Leave);
        return Move.isAccepted();
    }
    static void Klick(QWidget* pWidget, const QPoint& Pos, Qt::MouseButton eTaste)
    {
        const QPointF Global = pWidget->mapToGlobal(QPointF(Pos));
        QMouseEvent Druck(QEvent::MouseButtonPress, QPointF(Pos), Global, eTaste, eTaste, Qt::NoModifier);
        QApplication::sendEvent(pWidget, &Druck);
        QMouseEvent Los(QEvent::MouseButtonRelease, QPointF(Pos), Global, eTaste, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pWidget, &Los);
    }

    // One folder per test: ctest runs the tests of this fixture side by side.
    const std::filesystem::path Ordner =
        std::filesystem::temp_directory_path() /
        (std::string("kav-formverw-qt-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<KavConfig::TDMKav> pDM;
    std::unique_ptr<KavFenster::TFormVerwFenster> pFenster;
    KavConfig::TFormVerw::MPointerList M;
    std::vector<TObjekt*> lstObjekte;
    TObjekt* pZiel = nullptr;
    TObjekt* pGruppe = nullptr;
};

TEST_F(TProjektFensterZiehenTest, TreeDropsReachTheObjectUnderTheCursorAsTheCoreDecides)
{
    BaueObjekte();
    QTreeView* pBaum = pFenster->Baum();
    // The press on "Objekt 1" selects it and keeps the view's indexes, so that Qt can start the drag
    // from the pressed row.
    const QRect Erstes = Zeile(*pFenster, lstObjekte[0]);
    const QPersistentModelIndex Gedrueckt = pBaum->indexAt(Erstes.center());
    Klick(pBaum->viewport(), Erstes.center(), Qt::LeftButton);
    EXPECT_EQ(D().GetTree().Selected()->Data(), lstObjekte[0]);
    EXPECT_TRUE(Gedrueckt.isValid());
    // Dragged onto the group in the tree scrolled to its end: the model finds the row the user points
    // at although the view no longer starts at the first row.
    const QRect Ziel = Zeile(*pFenster, pZiel);
    ASSERT_NE(pBaum->indexAt(QPoint(0, 0)), pBaum->model()->index(0, 0));
    EXPECT_TRUE(Ziehen(pBaum, pBaum, Ziel.center()));
    EXPECT_TRUE(Ziehen(pBaum, pBaum, Ziel.center(), true));
    EXPECT_EQ(pZiel->lstAbgelegt, (std::vector<NobexBasic::TDataBasis*>{lstObjekte[0]}));
    // The drop ran under the hourglass, which the screen showed then and not after.
    EXPECT_EQ(pZiel->lstZeiger, std::vector<int>{Qt::WaitCursor});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Expanding all brings the selected "Objekt 30" as near the top as the rows below it allow; the
    // user scrolls up and drags it onto the group above: the model's rows follow the view's.
    D().SelectNode(lstObjekte[29]);
    D().TreeExpandAll();
    ASSERT_EQ(D().GetTree().TopItem(), KavFenster::TBaumModell::NodeVon(pBaum->indexAt(QPoint(0, 0))));
    const QRect Oben = Zeile(*pFenster, pGruppe);
    EXPECT_TRUE(Ziehen(pBaum, pBaum, Oben.center(), true));
    EXPECT_EQ(pGruppe->lstAbgelegt, (std::vector<NobexBasic::TDataBasis*>{lstObjekte[29]}));

    // An object takes nothing: neither the move nor the drop is accepted, its Drop does not run.
    const QRect Objekt29 = Zeile(*pFenster, lstObjekte[28]);
    EXPECT_FALSE(Ziehen(pBaum, pBaum, Objekt29.center()));
    EXPECT_FALSE(Ziehen(pBaum, pBaum, Objekt29.center(), true));
    EXPECT_TRUE(lstObjekte[28]->lstAbgelegt.empty());
    // A view of no project window is no source.
    QTreeView Fremd;
    const QRect Ziel2 = Zeile(*pFenster, pZiel);
    EXPECT_FALSE(Ziehen(pBaum, &Fremd, Ziel2.center()));

    // From a second window's tree, with its own selection, onto this tree and onto this list.
    {
        KavFenster::TFormVerwFenster Zweites(*pDM, nullptr, false);
        Zweites.Daten().Assign(&D());
        Zweites.Daten().SelectNode(lstObjekte[1]);
        EXPECT_TRUE(Ziehen(pBaum, Zweites.Baum(), Ziel2.center()));
        EXPECT_TRUE(Ziehen(pBaum, Zweites.Baum(), Ziel2.center(), true));

        D().SelectNode(M[1].get());
        QApplication::processEvents();
        QListWidget* pListe = pFenster->Liste();
        ASSERT_EQ(pListe->count(), 32);
        QListWidgetItem* pZielEintrag = pListe->item(31);
        ASSERT_EQ(pZielEintrag->text(), "Ziel");
        pListe->scrollToItem(pZielEintrag);
        QApplication::processEvents();
        const QPoint Eintrag = pListe->visualItemRect(pZielEintrag).center();
        EXPECT_TRUE(Ziehen(pListe, Zweites.Baum(), Eintrag));
        EXPECT_TRUE(Ziehen(pListe, Zweites.Baum(), Eintrag, true));
        // The list onto itself is refused.
        pZielEintrag->setSelected(true);
        EXPECT_FALSE(Ziehen(pListe, pListe, pListe->visualItemRect(pListe->item(30)).center()));
    }
    EXPECT_EQ(pZiel->lstAbgelegt,
              (std::vector<NobexBasic::TDataBasis*>{lstObjekte[0], lstObjekte[1], lstObjekte[1]}));
    // No row of the views went with a drag.
    EXPECT_EQ(pBaum->model()->rowCount(pBaum->model()->index(0, 0)), 32);
    EXPECT_EQ(pFenster->Liste()->count(), 32);
}

// Expanding all makes the selected node the first row the user sees, as the model's top item says;
// a later change of the model leaves the rows the user scrolled to; a node near the end comes as far
// up as the rows below it allow, and the model's top item is the row shown.
TEST_F(TProjektFensterZiehenTest, ExpandingAllShowsTheSelectedNodeAsTheFirstRow)
{
    BaueObjekte();
    QTreeView* pBaum = pFenster->Baum();
    const auto Oben = [pBaum] { return KavFenster::TBaumModell::NodeVon(pBaum->indexAt(QPoint(0, 0))); };
    TTreeView& T = D().GetTree();
    ASSERT_NE(Oben(), nullptr);
    ASSERT_EQ(Oben()->Data(), M[1].get());
    D().SelectNode(lstObjekte[4]);
    QApplication::processEvents();
    ASSERT_EQ(Oben()->Data(), M[1].get()) << "in view already: the selection alone does not scroll";

    D().TreeExpandAll();
    QApplication::processEvents();
    EXPECT_EQ(Oben()->Data(), lstObjekte[4]);
    EXPECT_EQ(T.TopItem(), Oben());

    // One row up, the selection still in view.
    pBaum->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QApplication::processEvents();
    TTreeNode* pGescrollt = Oben();
    ASSERT_EQ(pGescrollt->Data(), lstObjekte[3]);
    EXPECT_EQ(T.TopItem(), pGescrollt) << "the model's top item follows the user's scrolling";
    D().UpdateTreeNamesAndIcon();
    QApplication::processEvents();
    EXPECT_EQ(Oben(), pGescrollt) << "a change of the model leaves the rows the user scrolled to";

    pBaum->scrollToBottom();
    QApplication::processEvents();
    TTreeNode* pUnten = Oben();
    pBaum->scrollToTop();
    D().SelectNode(lstObjekte[28]);
    D().TreeExpandAll();
    QApplication::processEvents();
    EXPECT_EQ(Oben(), pUnten) << "the last rows, Objekt 29 among them";
    EXPECT_EQ(T.TopItem(), pUnten);
    EXPECT_TRUE(pBaum->viewport()->rect().contains(pBaum->visualRect(pBaum->currentIndex())));
}

// The selection is the first row already when expanding all opens a node above it: the rows that
// come above do not push it down.
TEST_F(TProjektFensterZiehenTest, ExpandingAllKeepsTheSelectedFirstRowAtTheTopWhenRowsOpenAboveIt)
{
    Neu(1, 0, 109, "System");
    Neu(2, 1, 5003, "A");
    for (int n = 1; n <= 10; ++n)
        Neu(100 + n, 2, 807, AnsiString("Kind ") + AnsiString(n));
    for (int n = 1; n <= 30; ++n)
        lstObjekte.push_back(Neu(2 + n, 1, 807, AnsiString("Objekt ") + AnsiString(n)));
    Zeige();
    QTreeView* pBaum = pFenster->Baum();
    const auto Oben = [pBaum] { return KavFenster::TBaumModell::NodeVon(pBaum->indexAt(QPoint(0, 0))); };
    TTreeView& T = D().GetTree();
    ASSERT_FALSE(D().GetNodeFromData(M[2].get())->Expanded());
    D().SelectNode(lstObjekte[9]);
    QApplication::processEvents();
    pBaum->scrollTo(pBaum->currentIndex(), QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
    ASSERT_EQ(Oben()->Data(), lstObjekte[9]);
    ASSERT_EQ(T.TopItem(), Oben());

    D().TreeExpandAll();
    QApplication::processEvents();
    ASSERT_TRUE(D().GetNodeFromData(M[2].get())->Expanded());
    EXPECT_EQ(Oben()->Data(), lstObjekte[9]) << Oben()->Text().c_str();
    EXPECT_EQ(T.TopItem(), Oben());
}

TEST_F(TProjektFensterZiehenTest, ListDropOnTheTreeHandsEverySelectedItemInListOrder)
{
    BaueObjekte();
    QListWidget* pListe = pFenster->Liste();
    ASSERT_EQ(pListe->count(), 32);
    // Chosen in another order than the list's ("Objekt 5", then "Objekt 2"): the drop follows the list.
    for (const char* sText : {"Objekt 5", "Objekt 2"})
        pListe->findItems(sText, Qt::MatchExactly).at(0)->setSelected(true);
    const QRect Ziel = Zeile(*pFenster, pZiel);
    EXPECT_TRUE(Ziehen(pFenster->Baum(), pListe, Ziel.center()));
    EXPECT_TRUE(Ziehen(pFenster->Baum(), pListe, Ziel.center(), true));
    EXPECT_EQ(pZiel->lstAbgelegt, (std::vector<NobexBasic::TDataBasis*>{lstObjekte[1], lstObjekte[4]}));
}

TEST_F(TProjektFensterZiehenTest, GroupTitleClickClosesAndReopensItsRows)
{
    Neu(1, 0, 109, "System");
    auto p = std::make_unique<TGruppe>(2, 1);
    TGruppe* pDisplay = p.get();
    M[2] = std::move(p);
    pDisplay->fnAktualisieren = [this](int nCol, int nRow) { D().AktualisiereAnsicht(nullptr, nCol, nRow); };
    Zeige();
    D().SelectNode(pDisplay);
    QApplication::processEvents();
    QTableView* pTabelle = pFenster->Tabelle();
    ASSERT_EQ(pTabelle->model()->rowCount(), 3);
    for (const int nZeilen : {1, 3})
    {
        Klick(pTabelle->viewport(), pTabelle->visualRect(pTabelle->model()->index(0, 0)).center(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(pTabelle->model()->rowCount(), nZeilen);
        EXPECT_EQ(pTabelle->model()->data(pTabelle->model()->index(0, 0)).toString(), "LCD");
    }
    EXPECT_EQ(pDisplay->eZustand, TCell::gtsOffen);
    // A click on a row of the group is no title click.
    Klick(pTabelle->viewport(), pTabelle->visualRect(pTabelle->model()->index(1, 0)).center(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(pTabelle->model()->rowCount(), 3);
}

TEST_F(TProjektFensterZiehenTest, ListRightClickShowsTheListEntriesOfTheItemsObject)
{
    Neu(1, 0, 109, "System");
    Neu(2, 1, 6347, "Gatter");
    Zeige();
    int nGeloescht = 0;
    pDM->Aktion("ALogikgatterDelete").fnHandler = [&nGeloescht] { ++nGeloescht; };
    QListWidget* pListe = pFenster->Liste();
    ASSERT_EQ(pListe->count(), 1);
    const QPoint Pos = pListe->visualItemRect(pListe->item(0)).center();
    // The right press selects the item, the context menu follows.
    Klick(pListe->viewport(), Pos, Qt::RightButton);
    QContextMenuEvent Menue(QContextMenuEvent::Mouse, Pos, pListe->viewport()->mapToGlobal(Pos));
    QApplication::sendEvent(pListe->viewport(), &Menue);
    QMenu* pMenue = pFenster->ListenMenue();
    ASSERT_NE(pMenue, nullptr);
    EXPECT_TRUE(pMenue->isVisible());
    QStringList lstTexte;
    for (QAction* a : pMenue->actions())
        lstTexte << a->text();
    // The captions of the bound actions with their shortcuts.
    const auto Text = [this](const char* sAktion, const char* sTaste) {
        return QString::fromStdString(AnsiToUtf8(pDM->Aktion(sAktion).sCaption)) + "\t" + sTaste;
    };
    EXPECT_EQ(lstTexte, (QStringList{Text("ALogikgatterEingangAdd", "Ctrl+H"), Text("ALogikgatterDelete", "Ctrl+L")}));
    EXPECT_EQ(D().MLvDummyDelete.sAktion, "ALogikgatterDelete");
    EXPECT_EQ(D().MDelete.sAktion, "ADelete");
    pMenue->actions().at(1)->trigger();
    EXPECT_EQ(nGeloescht, 1);
    pMenue->close();
}

// Leaving the grid by the splitter or by F6 keeps what was typed into its open editor.
class TGridVerlassenTest : public TProjektFensterZiehenTest
{
protected:
    void Verlasse(bool bF6)
    {
        Neu(1, 0, 109, "System");
        TObjekt* pPanel = Neu(2, 1, 6331, "Panel", 1);
        Zeige();
        D().SelectNode(pPanel);
        QApplication::processEvents();
        QTableView* pTabelle = pFenster->Tabelle();
        const QModelIndex Wert = pTabelle->model()->index(0, 1);
        pTabelle->edit(Wert);
        auto* pEdit = qobject_cast<QLineEdit*>(pTabelle->indexWidget(Wert));
        ASSERT_NE(pEdit, nullptr);
        pEdit->setText("Flur");
        D().SetFokus(KavConfig::TFormVerwKav::TFokus::fkGrid);
        if (bF6)
        {
            QKeyEvent Taste(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
            QApplication::sendEvent(pTabelle, &Taste);
        }
        else
            emit pFenster->Splitter()->splitterMoved(150, 1);
        QApplication::processEvents();
        // The typed value reached the object, the editors are gone, the tree has the focus.
        EXPECT_EQ(pPanel->sGeschrieben, "Flur");
        EXPECT_EQ(pTabelle->indexWidget(Wert), nullptr);
        EXPECT_EQ(D().GetGridModel().GetZellenKomponente(), nullptr);
        EXPECT_EQ(D().GetFokus(), KavConfig::TFormVerwKav::TFokus::fkTree);
    }
};

TEST_F(TGridVerlassenTest, SplitterDragEndsTheGridEditAndFocusesTheTree) { Verlasse(false); }

TEST_F(TGridVerlassenTest, F6EndsTheGridEditAndFocusesTheTree) { Verlasse(true); }

// The core moves its focus (a refresh, F6, a message); Qt's keyboard focus follows while the window
// is the active one.
class TFokusTest : public TProjektFensterZiehenTest
{
protected:
    using F = KavConfig::TFormVerwKav::TFokus;
    static bool Aktiviere(QWidget& Fenster)
    {
        Fenster.activateWindow();
        for (int i = 0; i < 500 && !Fenster.isActiveWindow(); ++i)
        {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return Fenster.isActiveWindow();
    }
    // Qt's focus is on the view or inside it (an open editor of the grid).
    static bool HatFokus(const QWidget* pAnsicht)
    {
        const QWidget* p = QApplication::focusWidget();
        return p != nullptr && (p == pAnsicht || pAnsicht->isAncestorOf(p));
    }
};

TEST_F(TFokusTest, TheCoresFocusMovesQtsFocusOnlyWhileTheWindowIsActive)
{
    Neu(1, 0, 109, "System");
    TObjekt* pPanel = Neu(2, 1, 6331, "Panel", 1);
    Zeige();
    ASSERT_TRUE(Aktiviere(*pFenster));
    pFenster->Baum()->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(D().GetFokus(), F::fkTree);
    ASSERT_TRUE(pFenster->Liste()->isVisible()) << "the system's list";

    struct TFall
    {
        const char* sName;
        F eFokus;
        QWidget* pAnsicht;
    };
    for (const TFall& Fall : {TFall{"list", F::fkListView, pFenster->Liste()}, TFall{"tree", F::fkTree, pFenster->Baum()},
                              TFall{"list again", F::fkListView, pFenster->Liste()}})
    {
        SCOPED_TRACE(Fall.sName);
        D().SetFokus(Fall.eFokus);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), Fall.pAnsicht);
        EXPECT_EQ(D().GetFokus(), Fall.eFokus);
    }

    // Choosing the panel activates a cell of its grid (TableAutoCellActivate): keys go to the grid.
    D().SetFokus(F::fkTree);
    QApplication::processEvents();
    D().SelectNode(pPanel);
    QApplication::processEvents();
    EXPECT_EQ(D().GetFokus(), F::fkGrid);
    EXPECT_TRUE(HatFokus(pFenster->Tabelle()));
    // F6 out of the grid: the core chooses the tree, Qt follows.
    QKeyEvent Taste(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
    QApplication::sendEvent(pFenster->Tabelle(), &Taste);
    QApplication::processEvents();
    EXPECT_EQ(D().GetFokus(), F::fkTree);
    EXPECT_EQ(QApplication::focusWidget(), pFenster->Baum());

    // Another window in front: the core keeps its choice, the focus stays in the other window.
    QWidget Anderes;
    auto* pEingabe = new QLineEdit(&Anderes);
    Anderes.show();
    ASSERT_TRUE(Aktiviere(Anderes));
    pEingabe->setFocus();
    QApplication::processEvents();
    D().SetFokus(F::fkGrid);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), pEingabe);
    EXPECT_TRUE(Anderes.isActiveWindow());
    EXPECT_EQ(D().GetFokus(), F::fkGrid);
}

// Tab on the tree while the grid is shown: Qt moves the focus on as ever (into the table, which stands
// on its first cell), and when the Tab posted to the grid arrives the grid moves to its next cell,
// the value cell, and opens it.
TEST_F(TFokusTest, TabOnTheTreeMovesTheShownGridToItsNextCell)
{
    Neu(1, 0, 109, "System");
    TObjekt* pPanel = Neu(2, 1, 6331, "Panel", 1);
    pPanel->nZeilen = 4;
    Zeige();
    ASSERT_TRUE(Aktiviere(*pFenster));
    D().SelectNode(pPanel);
    QApplication::processEvents();
    QTableView* pTabelle = pFenster->Tabelle();
    ASSERT_TRUE(pTabelle->isVisible());
    const auto Zelle = [pTabelle] {
        const QModelIndex i = pTabelle->currentIndex();
        return std::pair<int, int>{i.row(), i.column()};
    };
    D().SetFokus(F::fkTree);
    QApplication::processEvents();
    ASSERT_TRUE(HatFokus(pFenster->Baum()));
    QTest::keyClick(pFenster->Baum(), Qt::Key_Tab);
    EXPECT_TRUE(HatFokus(pTabelle)) << "the key went on to Qt";
    EXPECT_EQ(Zelle(), (std::pair<int, int>{0, 0})) << "posted: the grid moves when the key arrives";
    QApplication::processEvents();
    EXPECT_EQ(Zelle(), (std::pair<int, int>{0, 1}));
    int nCol = -1, nRow = -1;
    ASSERT_TRUE(D().GetGridModel().GetActiveCell(nCol, nRow));
    EXPECT_EQ(nCol, 1);
    EXPECT_EQ(nRow, 0);
    EXPECT_NE(pTabelle->indexWidget(pTabelle->model()->index(0, 1)), nullptr) << "the value cell is open";
}

TEST_F(TFokusTest, AGridCellEnterRaisesTheFloatingQuickHelpAndTheGridKeepsTheFocus)
{
    Neu(1, 0, 109, "System");
    TObjekt* pSystem = static_cast<TObjekt*>(M[1].get());
    TObjekt* pPanel = Neu(2, 1, 6331, "Panel", 1);
    pPanel->nHilfe = 7;
    const auto Datei = Ordner / "Hilfe.txt";
    {
        std::ofstream(Datei) << "#id7\nName des Panels\n#id8\nanderes\n";
    }
    Zeige();
    D().sQuickHelpFile = SystemPath(Datei.string());
    D().CreateMeldeFenster();
    QApplication::processEvents();
    QDockWidget* pDock = pFenster->MeldeFenster();
    ASSERT_NE(pDock, nullptr);
    std::vector<QWidget*> lstNachVorn;
    pFenster->NachVorn = [&](QWidget& Fenster) {
        lstNachVorn.push_back(&Fenster);
        Fenster.raise();
    };
    QTableView* pTabelle = pFenster->Tabelle();
    const auto BetreteZelle = [&] {
        // The cell's section is shown again after another node was chosen.
        D().SelectNode(pSystem);
        QApplication::processEvents();
        D().SelectNode(pPanel);
        QApplication::processEvents();
        pTabelle->edit(pTabelle->model()->index(0, 1));
        QApplication::processEvents();
    };

    // Docked, the pane is in the window already: the help shows, nothing is raised.
    ASSERT_TRUE(Aktiviere(*pFenster));
    BetreteZelle();
    EXPECT_EQ(pFenster->Hilfe()->toPlainText(), "Name des Panels\n");
    EXPECT_TRUE(lstNachVorn.empty());
    EXPECT_NE(pTabelle->indexWidget(pTabelle->model()->index(0, 1)), nullptr) << "the cell is being edited";

    // Floating: the pane's window comes to the front; the project window stays active and the
    // grid's editor keeps the keyboard focus.
    pDock->setFloating(true);
    QApplication::processEvents();
    ASSERT_TRUE(Aktiviere(*pFenster));
    BetreteZelle();
    EXPECT_EQ(lstNachVorn, std::vector<QWidget*>{pDock});
    EXPECT_EQ(pFenster->Hilfe()->toPlainText(), "Name des Panels\n");
    EXPECT_TRUE(pFenster->isActiveWindow());
    EXPECT_FALSE(pDock->isActiveWindow());
    EXPECT_TRUE(HatFokus(pTabelle));
    EXPECT_NE(pTabelle->indexWidget(pTabelle->model()->index(0, 1)), nullptr) << "the cell is being edited";
}

} // namespace

namespace {

// An object whose grid has a spin row, a text row, an editable combo and a pick-only combo; its
// handlers note each change as the grid hands it over, and the cell it left.
class TEingabeObjekt : public NobexBasic::TDataBasis
{
public:
    TEingabeObjekt() : TDataBasis(nullptr, 1, 1, "Eingaben", 2) {}
    int GetTyp() const override { return 6331; }
    int GetIcon() const override { return 30; }
    int ListStyle() const override { return 1; }
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView*, bool, int, int) override
    {
        pGrid->SetColCount(2);
        pGrid->SetRowCount(4);
        const char* apszCaptions[] = {"X-Position", "Text", "Einheit", "Funktion"};
        for (int n = 0; n < 4; ++n)
        {
            TCell Caption;
            Caption.eTyp = TCell::ctCaption;
            Caption.sText = apszCaptions[n];
            pGrid->SetCell(0, n, Caption);
        }
        TCell Spin;
        Spin.eTyp = TCell::ctSpinEdit;
        Spin.nSpinMin = 0;
        Spin.nSpinMax = 6;
        Spin.nSpinWert = 5;
        Spin.sText = "5";
        pGrid->SetCell(1, 0, Spin);
        TCell Text;
        Text.eTyp = TCell::ctEdit;
        Text.sText = "Flur";
        pGrid->SetCell(1, 1, Text);
        TCell Combo;
        Combo.eTyp = TCell::ctComboBox;
        Combo.lstComboWerte = {TComboWert(Utf8ToAnsi("°C"), 0), TComboWert("%", 1)};
        Combo.nComboIndex = 0;
        Combo.sText = Utf8ToAnsi("°C");
        Combo.eComboStyle = csDropDown;
        pGrid->SetCell(1, 2, Combo);
        Combo.eComboStyle = csDropDownList;
        pGrid->SetCell(1, 3, Combo);
        pGrid->OnSpinChange = [this](TObject*, TCell& c, int, int) { lstAenderungen.push_back("spin " + c.sText); };
        pGrid->OnSpinOverflow = [this](TDrawGridSE*, TObject*, TCell&, int, int, double) {
            lstAenderungen.push_back("overflow");
        };
        pGrid->OnEditChange = [this](TObject*, TCell& c, int, int) { lstAenderungen.push_back("edit " + c.sText); };
        pGrid->OnComboChange = [this](TObject*, TCell& c, int, int nRow) {
            lstAenderungen.push_back("combo " + AnsiString(nRow) + " " + c.sText);
        };
        pGrid->OnExitCell = [this](TDrawGridSE*, TObject*, TCell& c, int, int) { lstAenderungen.push_back("exit " + c.sText); };
    }
    std::vector<AnsiString> lstAenderungen;
};

} // namespace

// The grid's binding plays the user's hands: a spin button press, typing and a pick reach the
// object's change handler while the cell's editor is still open (the preview's refresh comes from
// there), a press beyond the limit reaches the overflow handler, an editable combo takes typed text;
// leaving the cell comes only when the user leaves it.
TEST_F(TFokusTest, EverySpinTypeAndPickReachesTheObjectBeforeTheCellIsLeft)
{
    Neu(1, 0, 109, "System");
    auto pEigen = std::make_unique<TEingabeObjekt>();
    TEingabeObjekt* pObjekt = pEigen.get();
    M[2] = std::move(pEigen);
    Zeige();
    ASSERT_TRUE(Aktiviere(*pFenster));
    D().SelectNode(pObjekt);
    QApplication::processEvents();
    QTableView* pTabelle = pFenster->Tabelle();
    QAbstractItemModel* pModell = pTabelle->model();
    const auto Oeffne = [&](int nZeile) -> QWidget* {
        pTabelle->setFocus();
        pTabelle->setCurrentIndex(pModell->index(nZeile, 1));
        pTabelle->edit(pModell->index(nZeile, 1));
        QApplication::processEvents();
        return pTabelle->indexWidget(pModell->index(nZeile, 1));
    };

    auto* pSpin = qobject_cast<QDoubleSpinBox*>(Oeffne(0));
    ASSERT_NE(pSpin, nullptr);
    QTest::keyClick(pSpin, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(pObjekt->lstAenderungen, (std::vector<AnsiString>{"spin 6"}));
    EXPECT_EQ(pTabelle->indexWidget(pModell->index(0, 1)), pSpin) << "the editor stays open";
    EXPECT_EQ(pModell->data(pModell->index(0, 1)).toString(), "6");
    // At the limit the press is the grid's: the overflow handler hears it, the value stays.
    QTest::keyClick(pSpin, Qt::Key_Up);
    EXPECT_EQ(pObjekt->lstAenderungen.back(), "overflow");
    EXPECT_EQ(pSpin->value(), 6);

    pObjekt->lstAenderungen.clear();
    auto* pText = qobject_cast<QLineEdit*>(Oeffne(1));
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(pObjekt->lstAenderungen, (std::vector<AnsiString>{"exit 6"})) << "the spin cell was left";
    pText->end(false);
    QTest::keyClicks(pText, "ab");
    QApplication::processEvents();
    EXPECT_EQ(pObjekt->lstAenderungen, (std::vector<AnsiString>{"exit 6", "edit Flura", "edit Flurab"}));
    EXPECT_EQ(pTabelle->indexWidget(pModell->index(1, 1)), pText);

    pObjekt->lstAenderungen.clear();
    auto* pEinheit = qobject_cast<QComboBox*>(Oeffne(2));
    ASSERT_NE(pEinheit, nullptr);
    EXPECT_TRUE(pEinheit->isEditable()) << "the cell's style takes typed text";
    QTest::keyClicks(pEinheit->lineEdit(), "K");
    EXPECT_EQ(pObjekt->lstAenderungen.back(), Utf8ToAnsi("combo 2 °CK"));
    auto* pFunktion = qobject_cast<QComboBox*>(Oeffne(3));
    ASSERT_NE(pFunktion, nullptr);
    EXPECT_FALSE(pFunktion->isEditable());
    QTest::keyClick(pFunktion, Qt::Key_Down);
    EXPECT_EQ(pObjekt->lstAenderungen.back(), "combo 3 %");
    EXPECT_EQ(pTabelle->indexWidget(pModell->index(3, 1)), pFunktion);
}

// The quick help of a rich-text file shows its section with the formatting: bold, italic,
// underlined and sized runs; the pane's picture in a fixed font without antialiasing matches the
// golden one (a mismatch leaves the actual picture in build/screenshots).
TEST_F(TFokusTest, QuickHelpShowsARichTextSectionFormatted)
{
    const QFont Vorher = QApplication::font();
    QFont Schrift("DejaVu Sans", 9);
    Schrift.setStyleStrategy(QFont::NoAntialias);
    QApplication::setFont(Schrift);
    Neu(1, 0, 109, "System");
    const auto Datei = Ordner / "Hilfe.rtf";
    std::ofstream(Datei, std::ios::binary)
        << "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fswiss Arial;}}\\pard #id7\\par\r\n"
           "Name des {\\b Panels}: {\\i frei}, {\\ul h\\'f6chstens} {\\fs28 22} Zeichen.\\par\r\n#id8\\par\r\n"
           "anderes\\par}";
    Zeige();
    D().sQuickHelpFile = SystemPath(Datei.string());
    D().CreateMeldeFenster();
    D().ShowOnlineHilfe(7);
    QApplication::processEvents();
    QTextEdit* pHilfe = pFenster->Hilfe();
    ASSERT_NE(pHilfe, nullptr);
    EXPECT_EQ(pHilfe->toPlainText().toStdString(), "Name des Panels: frei, h\xc3\xb6" "chstens 22 Zeichen.");
    bool bFett = false, bKursiv = false, bUnterstrichen = false, bGross = false;
    for (QTextBlock Block = pHilfe->document()->begin(); Block.isValid(); Block = Block.next())
        for (auto it = Block.begin(); !it.atEnd(); ++it)
        {
            const QTextFragment f = it.fragment();
            const QTextCharFormat c = f.charFormat();
            bFett = bFett || (f.text() == "Panels" && c.fontWeight() == QFont::Bold);
            bKursiv = bKursiv || (f.text() == "frei" && c.fontItalic());
            bUnterstrichen = bUnterstrichen || (f.text().startsWith("h") && c.fontUnderline());
            bGross = bGross || (f.text() == "22" && c.fontPointSize() == 14);
        }
    EXPECT_TRUE(bFett);
    EXPECT_TRUE(bKursiv);
    EXPECT_TRUE(bUnterstrichen);
    EXPECT_TRUE(bGross);

    pHilfe->setFixedSize(300, 60);
    pHilfe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QApplication::processEvents();
    const QImage Bild = pHilfe->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QApplication::setFont(Vorher);
    const QString sGolden = KAV_TEST_DATA_DIR "/QuickHelp-rtf.png";
    if (Bild != QImage(sGolden).convertToFormat(QImage::Format_RGB32))
    {
        std::filesystem::create_directories(KAV_SCREENSHOT_DIR);
        const QString sIst = KAV_SCREENSHOT_DIR "/QuickHelp-rtf.png";
        Bild.save(sIst, "PNG");
        ADD_FAILURE() << "the quick help differs from " << sGolden.toStdString() << "; the actual picture is "
                      << sIst.toStdString();
    }
}

// Closed and opened again, the quick-help pane is a new, empty one: nothing of the formatted section
// it showed before, until a section is asked for.
TEST_F(TFokusTest, AReopenedQuickHelpPaneShowsNothingOfTheSectionBefore)
{
    Neu(1, 0, 109, "System");
    const auto Datei = Ordner / "Hilfe.rtf";
    std::ofstream(Datei, std::ios::binary) << "{\\rtf1\\ansi\\pard #id7\\par {\\b Panel} Name\\par #id8\\par anderes\\par}";
    Zeige();
    D().sQuickHelpFile = SystemPath(Datei.string());
    D().CreateMeldeFenster();
    D().ShowOnlineHilfe(7);
    QApplication::processEvents();
    ASSERT_NE(pFenster->Hilfe(), nullptr);
    EXPECT_EQ(pFenster->Hilfe()->toPlainText().toStdString(), "Panel Name");
    pFenster->MeldeFenster()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(pFenster->MeldeFenster(), nullptr);

    D().CreateMeldeFenster();
    QApplication::processEvents();
    ASSERT_NE(pFenster->Hilfe(), nullptr);
    EXPECT_EQ(pFenster->Hilfe()->toPlainText().toStdString(), "");
    D().ShowOnlineHilfe(8);
    QApplication::processEvents();
    EXPECT_EQ(pFenster->Hilfe()->toPlainText().toStdString(), "anderes");
}

// The list of children: its column as wide as the widest caption in the list's own font and 50
// pixels more, the items in columns from top to bottom that wrap where the view ends.
TEST_F(TFokusTest, ListColumnsFitTheCaptionsInTheListsFontAndFlowInColumns)
{
    Neu(1, 0, 109, "System");
    for (int n = 1; n <= 30; ++n)
        Neu(1 + n, 1, 807, n == 7 ? AnsiString("Ein recht langer Name eines Objekts") : AnsiString("Objekt ") + AnsiString(n));
    Zeige();
    QListWidget* pListe = pFenster->Liste();
    ASSERT_TRUE(pListe->isVisible());
    ASSERT_EQ(pListe->count(), 30);
    const int nBreit = pListe->fontMetrics().horizontalAdvance("Ein recht langer Name eines Objekts");
    EXPECT_EQ(D().GetListViewModel().nColumnWidth, nBreit + 50);
    EXPECT_EQ(pListe->gridSize().width(), nBreit + 50);
    EXPECT_EQ(pListe->flow(), QListView::TopToBottom);
    EXPECT_TRUE(pListe->isWrapping());
    // The second item stands below the first, a later one in the next column.
    const QRect r0 = pListe->visualItemRect(pListe->item(0));
    const QRect r1 = pListe->visualItemRect(pListe->item(1));
    const QRect rLetzt = pListe->visualItemRect(pListe->item(29));
    EXPECT_EQ(r1.left(), r0.left());
    EXPECT_GT(r1.top(), r0.top());
    EXPECT_GT(rLetzt.left(), r0.left()) << "the items wrap into a further column";
}
