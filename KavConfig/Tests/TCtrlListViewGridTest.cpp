// Tests of the list-view and grid controllers of a project window: the item of a deleted object, the
// boxes of a failed drag-over and drop (their captions), the colours and sizes given to the grid.
#include "TCtrlGrid.h"
#include "TCtrlListView.h"

#include <gtest/gtest.h>

#include "Exception.h"
#include "MessageBox.h"
#include "TDataBasis.h"
#include "TDrawGridSE.h"
#include "TListViewModel.h"
#include "TScriptedDialogsGTest.h"
#include "TTreeViewModel.h"

namespace {

using KavConfig::TCtrlGrid;
using KavConfig::TCtrlListView;
using NobexBasic::TDataBasis;

// A model object whose drag answers throw when the test asks.
class TWurfObjekt : public TDataBasis
{
public:
    explicit TWurfObjekt(int nHandle) : TDataBasis(nullptr, 1, 0, "Objekt", nHandle) {}
    int GetTyp() const override { return 1; }
    int ListStyle() const override { return 0; }
    int GetIcon() const override { return 1; }
    bool AllowDrop(TDataBasis*) override
    {
        if (bWerfen)
            throw Exception("Ziel gesperrt");
        return true;
    }
    void Drop(TDataBasis*) override
    {
        if (bWerfen)
            throw Exception("Ablegen misslungen");
        ++nDrops;
    }
    bool bWerfen = false;
    int nDrops = 0;
};

TListItem* Item(TListViewModel& Liste, TDataBasis* p)
{
    TListItem* pItem = Liste.Add();
    pItem->pData = p;
    return pItem;
}

// DeleteItem: only while the list is shown, only the first item of the object, nothing for no
// object or an object no item holds.
TEST(TCtrlListView, DeleteItemRemovesTheObjectsFirstItemWhileTheListIsShown)
{
    TWurfObjekt a(1), b(2), c(3);
    TListViewModel Liste;
    Item(Liste, &a);
    Item(Liste, &b);
    Item(Liste, &a);
    TCtrlListView Ctrl(&Liste);

    Liste.bVisible = false;
    Ctrl.DeleteItem(&a);
    EXPECT_EQ(Liste.Count(), 3) << "the grid is shown: the list stays";
    Liste.bVisible = true;
    Ctrl.DeleteItem(nullptr);
    Ctrl.DeleteItem(&c);
    EXPECT_EQ(Liste.Count(), 3);
    Ctrl.DeleteItem(&a);
    ASSERT_EQ(Liste.Count(), 2);
    EXPECT_EQ(Liste.Item(0)->pData, &b);
    EXPECT_EQ(Liste.Item(1)->pData, &a) << "only the first item of the object goes";
}

// A drag-over or drop whose object throws shows the exception's message in a box with the
// operation's caption (the drag-over's without the T, as the original names it), and the drop is
// neither accepted nor done.
TEST(TCtrlListView, FailedDragOverAndDropShowTheMessageUnderTheirCaptions)
{
    TScriptedDialogsGuard Dialogs;
    TWurfObjekt Gezogen(1), Ziel(2);
    TTreeView Baum;
    Baum.SetSelected(Baum.Items().AddChildObject(nullptr, "Gezogen", &Gezogen));
    TListViewModel Liste;
    Item(Liste, &Ziel);
    TCtrlListView Ctrl(&Liste);

    bool bAccept = false;
    Ctrl.DragOver(&Liste, &Baum, 1, 1, 0, bAccept);
    EXPECT_TRUE(bAccept);
    Ctrl.DragDrop(&Liste, &Baum, 1, 1);
    EXPECT_EQ(Ziel.nDrops, 1);

    Ziel.bWerfen = true;
    Dialogs->Expect(IDOK, "CtrlListView::DragOver", "Ziel gesperrt");
    Ctrl.DragOver(&Liste, &Baum, 1, 1, 0, bAccept);
    EXPECT_FALSE(bAccept);
    Dialogs->Expect(IDOK, "TCtrlListView::DragDrop", "Ablegen misslungen");
    Ctrl.DragDrop(&Liste, &Baum, 1, 1);
    EXPECT_EQ(Ziel.nDrops, 1);
    const auto Boxen = Dialogs->Shown();
    ASSERT_EQ(Boxen.size(), 2u);
    EXPECT_EQ(Boxen[0].sCaption, AnsiString("CtrlListView::DragOver"));
    EXPECT_EQ(Boxen[1].sCaption, AnsiString("TCtrlListView::DragDrop"));
    EXPECT_EQ(Boxen[1].nFlags & 0xF, static_cast<UINT>(MB_OK));
}

// LoadColor: the five settings reach the grid in their places and the view is told once.
TEST(TCtrlGrid, LoadColorGivesTheGridItsColoursAndLines)
{
    TDrawGridSE Grid;
    TCtrlGrid Ctrl(&Grid);
    int nNeu = 0;
    Grid.OnModelChanged = [&](TDrawGridSE*) { ++nNeu; };
    Ctrl.LoadColor(0x111111, 0x222222, 0x333333, 0x444444, 0);
    EXPECT_EQ(Grid.nColor, 0x111111);
    EXPECT_EQ(Grid.nCellColor, 0x222222);
    EXPECT_EQ(Grid.nFixedColor, 0x333333);
    EXPECT_EQ(Grid.nCellReadOnlyColor, 0x444444);
    EXPECT_EQ(Grid.nGridLineWidth, 0);
    EXPECT_EQ(nNeu, 1);
}

// LoadSize: the default column width is 1 with automatic width and the given width without; the
// same automatic-width value keeps the active cell (its editor refitted), another moves it to (0, 0).
TEST(TCtrlGrid, LoadSizeKeepsOrResetsTheActiveCellByTheAutoSizeChange)
{
    TDrawGridSE Grid;
    TCtrlGrid Ctrl(&Grid);
    Grid.SetColCount(3);
    Grid.SetRowCount(3);
    ASSERT_TRUE(Grid.SetActiveCell(2, 2));
    int nNeu = 0;
    Grid.OnModelChanged = [&](TDrawGridSE*) { ++nNeu; };
    int nCol = -1, nRow = -1;

    Grid.bAutoSize = false;
    Ctrl.LoadSize(false, 180);
    EXPECT_EQ(Grid.nDefaultColWidth, 180);
    ASSERT_TRUE(Grid.GetActiveCell(nCol, nRow));
    EXPECT_EQ(nCol * 10 + nRow, 22) << "unchanged: the active cell stays";
    EXPECT_GE(nNeu, 1) << "the editor is fitted again";

    Ctrl.LoadSize(true, 180);
    EXPECT_TRUE(Grid.bAutoSize);
    EXPECT_EQ(Grid.nDefaultColWidth, 1);
    ASSERT_TRUE(Grid.GetActiveCell(nCol, nRow));
    EXPECT_EQ(nCol * 10 + nRow, 0) << "changed: cell (0, 0) becomes active";
}

} // namespace
