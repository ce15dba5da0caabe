// Tests of the tree view model: index order, the data index, selection and expansion events, sorting,
// rows under a point, and what deletion does to the selection, the top item and the children mark.
#include "TTreeViewModel.h"

#include <gtest/gtest.h>

#include <string>

#include "Exception.h"

namespace {

std::string Reihe(const TTreeView& Tree)
{
    std::string s;
    for (TTreeNode* p = Tree.Items().GetFirstNode(); p != nullptr; p = p->GetNext())
        s += std::string(static_cast<std::size_t>(p->Level()), '-') + p->Text().str() + " ";
    return s;
}

TEST(TTreeViewModel, IndexOrderDataIndexAndDeletion)
{
    TTreeView Tree;
    int a = 0, b = 0;
    TTreeNode* pA = Tree.Items().AddChildObject(nullptr, "A", &a);
    TTreeNode* pA1 = Tree.Items().AddChild(pA, "A1");
    TTreeNode* pA2 = Tree.Items().AddChildObject(pA, "A2", &b);
    TTreeNode* pB = Tree.Items().Add("B");
    TTreeNode* pA11 = Tree.Items().AddChildObject(pA1, "A11", &b);

    EXPECT_EQ(Reihe(Tree), "A -A1 --A11 -A2 B ");
    EXPECT_EQ(Tree.Items().Count(), 5);
    EXPECT_EQ(Tree.Items().Item(2), pA11);
    EXPECT_EQ(pA2->AbsoluteIndex(), 3);
    EXPECT_TRUE(pA->HasChildren());
    EXPECT_FALSE(pB->HasChildren());
    // Two nodes of one object: the first in index order, though A2 was given the data first.
    EXPECT_EQ(Tree.Items().FindData(&b), pA11);
    EXPECT_EQ(Tree.Items().FindAllData(&b).size(), 2u);
    pA11->SetData(nullptr);
    EXPECT_EQ(Tree.Items().FindData(&b), pA2);
    EXPECT_THROW(Tree.Items().Item(5), ERangeError);

    int nChanges = 0;
    TTreeNode* pZuletzt = pA;
    Tree.OnChange = [&](TTreeView*, TTreeNode* p) {
        ++nChanges;
        pZuletzt = p;
    };
    Tree.SetSelected(pA11);
    EXPECT_EQ(nChanges, 1);
    // Deleting an ancestor of the selection: no selection, the event reports it; the data index
    // forgets the subtree; the last child gone clears the parent's mark.
    pA1->Delete();
    EXPECT_EQ(Tree.Selected(), nullptr);
    EXPECT_EQ(nChanges, 2);
    EXPECT_EQ(pZuletzt, nullptr);
    EXPECT_EQ(Tree.Items().Count(), 3);
    pA2->Delete();
    EXPECT_FALSE(pA->HasChildren());
    EXPECT_EQ(Tree.Items().FindData(&b), nullptr);
    EXPECT_EQ(Tree.Items().FindData(&a), pA);
    Tree.Items().Clear();
    EXPECT_EQ(Tree.Items().Count(), 0);
    EXPECT_EQ(Tree.Items().FindData(&a), nullptr);
}

TEST(TTreeViewModel, ExpansionAsksAndRowsFollowTheTopItem)
{
    TTreeView Tree;
    TTreeNode* pA = Tree.Items().Add("A");
    TTreeNode* pA1 = Tree.Items().AddChild(pA, "A1");
    Tree.Items().AddChild(pA, "A2");
    TTreeNode* pB = Tree.Items().Add("B");
    pB->SetHasChildren(true); // filled on demand

    bool bErlauben = false;
    int nExpanded = 0;
    Tree.OnExpanding = [&](TTreeView*, TTreeNode*, bool& bAllow) { bAllow = bErlauben; };
    Tree.OnExpanded = [&](TTreeView*, TTreeNode*) { ++nExpanded; };
    pB->Expand(false);
    EXPECT_FALSE(pB->Expanded());
    bErlauben = true;
    pB->Expand(false);
    EXPECT_TRUE(pB->Expanded());
    EXPECT_EQ(nExpanded, 1);

    EXPECT_FALSE(pA1->IsVisible());
    EXPECT_EQ(Tree.GetNodeAt(5, 18), pB); // rows: A, B
    Tree.nVisibleRows = 2;
    pA1->MakeVisible();
    EXPECT_TRUE(pA->Expanded());
    EXPECT_EQ(Tree.GetNodeAt(0, 0), pA);
    EXPECT_EQ(Tree.GetNodeAt(0, 19), pA1);
    Tree.SetTopItem(pA1);
    EXPECT_EQ(Tree.GetNodeAt(0, 0), pA1);
    EXPECT_EQ(Tree.GetNodeAt(0, 2 * 18), pB);
    EXPECT_EQ(Tree.GetNodeAt(0, 3 * 18), nullptr);

    // Collapsing over the selection moves it up to the collapsed node.
    Tree.SetSelected(pA1);
    pA->Collapse(false);
    EXPECT_EQ(Tree.Selected(), pA);
}

TEST(TTreeViewModel, AlphaSortUsesTheCompareAndRedrawsOnceAfterAnUpdate)
{
    TTreeView Tree;
    TTreeNode* pR = Tree.Items().Add("R");
    for (const char* s : {"c", "B", "a"})
        Tree.Items().AddChild(pR, s);
    TTreeNode* pC = pR->GetFirstChild();
    Tree.Items().AddChild(pC, "z");
    Tree.Items().AddChild(pC, "y");

    pR->AlphaSort(false); // no compare: text without regard to case
    EXPECT_EQ(Reihe(Tree), "R -a -B -c --z --y ");
    Tree.OnCompare = [](TTreeView*, TTreeNode* p1, TTreeNode* p2, int& n) { n = p2->Text().AnsiCompareIC(p1->Text()); };
    Tree.AlphaSort(true);
    EXPECT_EQ(Reihe(Tree), "R -c --z --y -B -a ");

    int nRedraws = 0;
    Tree.OnModelChanged = [&](TTreeView*) { ++nRedraws; };
    Tree.Items().BeginUpdate();
    Tree.Items().AddChild(pR, "d");
    pR->Expand(true);
    EXPECT_EQ(nRedraws, 0);
    Tree.Items().EndUpdate();
    EXPECT_EQ(nRedraws, 1);
}

} // namespace
