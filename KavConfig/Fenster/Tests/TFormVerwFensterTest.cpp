// The project window on Qt, offscreen: the tree view shows the tree model and passes a selection on,
// the right-hand side shows the list or the grid, and a grid edit in the view reaches the model
// object's handler through the grid's own input calls. The quick-help pane floats off the right-hand
// side, docks again and, closed from its window, goes for good.
#include "TFormVerwFenster.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeView>

#include <filesystem>
#include <memory>

#include "IniFile.h"
#include "Paths.h"
#include "TCell.h"
#include "TDMKav.h"
#include "TDataBasis.h"
#include "TDrawGridSE.h"
#include "TFDockMeld.h"
#include "TFormVerwKav.h"
#include "TTreeViewModel.h"

namespace {

QApplication& App()
{
    static int argc = 1;
    static char sName[] = "KavConfigFensterTests";
    static char* argv[] = {sName, nullptr};
    static QApplication* p = new QApplication(argc, argv);
    return *p;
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
        TCell Caption;
        Caption.eTyp = TCell::ctCaption;
        Caption.sText = "Bezeichnung";
        pGrid->SetCell(0, 0, Caption);
        TCell Wert;
        Wert.eTyp = TCell::ctEdit;
        Wert.sText = GetName(false);
        pGrid->SetCell(1, 0, Wert);
        pGrid->OnExitCell = [this](TDrawGridSE*, TObject*, TCell& c, int, int) { sGeschrieben = c.sText; };
    }
    AnsiString sGeschrieben;

private:
    int m_nTyp;
    int m_nStil;
};

TEST(TFormVerwFenster, TreeListAndGridFollowTheModels)
{
    App();
    const auto Ordner = std::filesystem::temp_directory_path() / "kav-formverw-qt";
    std::filesystem::create_directories(Ordner);
    SetNativeProgramFileName((Ordner / "KavConfig").string());
    KavConfig::TFormVerwKav::ResetZaehler();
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
    SetNativeProgramFileName("");
    std::filesystem::remove_all(Ordner);
}

TEST(TFormVerwFenster, QuickHelpFloatsDocksAndClosesForGood)
{
    App();
    const auto Ordner = std::filesystem::temp_directory_path() / "kav-formverw-qt-hilfe";
    std::filesystem::remove_all(Ordner);
    std::filesystem::create_directories(Ordner);
    SetNativeProgramFileName((Ordner / "KavConfig").string());
    KavConfig::TFormVerwKav::ResetZaehler();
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
        const int* r = Fenster.DockMeld()->aDockRect;
        EXPECT_EQ(std::vector<int>(r, r + 4), (std::vector<int>{Gedockt.left(), Gedockt.top(),
                                                                 Gedockt.left() + Gedockt.width(),
                                                                 Gedockt.top() + Gedockt.height()}));

        // Docked again: the panel is back under the list and the grid.
        pDock->setFloating(false);
        QApplication::processEvents();
        EXPECT_TRUE(D.bMeldPanelVisible);
        EXPECT_FALSE(pDock->isFloating());
        EXPECT_LT(pStapel->height(), pInfo->height());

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
        EXPECT_EQ(GetPrivateProfileString("Options", "ShowQuickHelp", "##", AnsiString((Ordner / "KavConfig.ini").string())), "0");
    }
    SetNativeProgramFileName("");
    std::filesystem::remove_all(Ordner);
}

} // namespace
