// The project window on Qt, offscreen: the tree view shows the tree model and passes a selection on,
// the right-hand side shows the list or the grid, and a grid edit in the view reaches the model
// object's handler through the grid's own input calls.
#include "TFormVerwFenster.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeView>

#include <filesystem>
#include <memory>

#include "Paths.h"
#include "TCell.h"
#include "TDMKav.h"
#include "TDataBasis.h"
#include "TDrawGridSE.h"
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

} // namespace
