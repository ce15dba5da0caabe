// Tests of the tree controller: the natural-order split and the sibling order as tables, building
// from an object map (empty map, no system object, invisible objects, records in a circle), the
// rebuilds that keep states, taking over another window's tree, drops from the list, and the tree
// outline of a new panel on the real device instance.
#include "TCtrlTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <list>
#include <memory>
#include <ostream>
#include <string>

#include "E_Basis.h"
#include "IniFile.h"
#include "KavConfigTestUmgebung.h"
#include "Paths.h"
#include "TEtsDeviceParam.h"
#include "TDMKav.h"
#include "TDataBasis.h"
#include "TFormVerwKav.h"
#include "TListViewModel.h"
#include "TTreeViewModel.h"

namespace {

using KavConfig::TCtrlTree;
using NobexBasic::TDataBasis;

// A model object whose type, icon, position, visibility and drop answer the test sets.
class TTestObjekt : public TDataBasis
{
public:
    TTestObjekt(int nHandle, int nParent, int nTyp, const char* sName, int nIcon = 1)
        : TDataBasis(nullptr, 1, nParent, sName, nHandle), nTyp(nTyp), nIcon(nIcon)
    {
    }
    int GetTyp() const override { return nTyp; }
    int ListStyle() const override { return nListStyle; }
    int GetIcon() const override
    {
        Wirf();
        return nIcon;
    }
    bool IsVisible() const override { return bSichtbar; }
    bool AllowDrop(TDataBasis* p) override
    {
        Wirf();
        return p != nullptr && bDropErlaubt;
    }
    void Drop(TDataBasis* p) override
    {
        Wirf();
        lstDrops.push_back(p);
    }
    int HasMember(bool) const override { return pMember ? 1 : 0; }
    TDataBasis* GetMember(int nIndex, bool) const override { return nIndex == 0 ? pMember.get() : nullptr; }
    void BuildInfoWindow(TDrawGridSE*, TListView*, bool, int nCol, int nRow) override
    {
        nBuildCol = nCol;
        nBuildRow = nRow;
        ++nBuilds;
    }

    // With bWirft its icon, drop answer and drop raise the model's exception.
    void Wirf() const
    {
        if (bWirft)
            throw NobexBasic::E_Basis(7, "E_Test", "", 0, "", "Ziel kaputt");
    }

    int nTyp;
    int nIcon;
    bool bWirft = false;
    int nListStyle = 0;
    bool bSichtbar = true;
    bool bDropErlaubt = true;
    std::unique_ptr<TTestObjekt> pMember;
    std::list<TDataBasis*> lstDrops;
    int nBuilds = 0, nBuildCol = -2, nBuildRow = -2;
};

TTestObjekt* Neu(KavConfig::TFormVerw::MPointerList& M, int nHandle, int nParent, int nTyp, const char* sName, int nIcon = 1)
{
    auto p = std::make_unique<TTestObjekt>(nHandle, nParent, nTyp, sName, nIcon);
    TTestObjekt* pRoh = p.get();
    M[nHandle] = std::move(p);
    return pRoh;
}

// The tree as indented text: "[2] Name (icon)" per line, two blanks per level.
std::string Umriss(const TTreeView& Tree)
{
    std::string s;
    for (TTreeNode* p = Tree.Items().GetFirstNode(); p != nullptr; p = p->GetNext())
        s += std::string(2 * static_cast<std::size_t>(p->Level()), ' ') + AnsiToUtf8(p->Text()) + " (" +
             std::to_string(p->ImageIndex) + ")\n";
    return s;
}

// --- Natural order ------------------------------------------------------------------------------------

struct TTrennFall
{
    const char* sText;
    bool bErgebnis;
    const char* sTeil;
    int nZahl;
};

void PrintTo(const TTrennFall& f, std::ostream* os) { *os << '"' << f.sText << '"'; }

class TTrenneZahlenUndStringTest : public ::testing::TestWithParam<TTrennFall>
{
};

TEST_P(TTrenneZahlenUndStringTest, SplitsTextAndNumber)
{
    const TTrennFall& f = GetParam();
    AnsiString sTeil = "unberuehrt";
    int nZahl = 4711;
    ASSERT_EQ(TCtrlTree::TrenneZahlenUndString(f.sText, sTeil, nZahl), f.bErgebnis);
    if (f.bErgebnis)
    {
        EXPECT_EQ(sTeil, f.sTeil);
        EXPECT_EQ(nZahl, f.nZahl);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, TTrenneZahlenUndStringTest,
    ::testing::Values(TTrennFall{"Taste 12", true, "Taste ", 12}, TTrennFall{"Gatter1", true, "Gatter", 1},
                      TTrennFall{"Zeile", false, "", 0}, TTrennFall{"K[1,3] Licht", true, "", 3},
                      TTrennFall{"K[13] Licht", true, "", -1}, TTrennFall{"E[3]", false, "", 0},
                      TTrennFall{"Taste 1,2", true, "Taste ", -1}, TTrennFall{"42", true, "", 42},
                      TTrennFall{"", false, "", 0}),
    [](const ::testing::TestParamInfo<TTrennFall>& info) {
        std::string s;
        for (const char* p = info.param.sText; *p != '\0'; ++p)
            s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return "Nr" + std::to_string(info.index) + "_" + s;
    });

struct TVergleichFall
{
    const char* sName;
    const char* sText1;
    int nPos1;
    const char* sText2;
    int nPos2;
    int nVorzeichen; // -1 first before second, 0 equal, 1 after
};

void PrintTo(const TVergleichFall& f, std::ostream* os) { *os << f.sName; }

class TCompareTest : public ::testing::TestWithParam<TVergleichFall>
{
};

TEST_P(TCompareTest, OrdersSiblings)
{
    const TVergleichFall& f = GetParam();
    TTestObjekt o1(10, 1, 6335, f.sText1), o2(11, 1, 6335, f.sText2);
    o1.SetPosId(f.nPos1);
    o2.SetPosId(f.nPos2);
    TTreeView Tree;
    TTreeNode* p1 = Tree.Items().AddChildObject(nullptr, f.sText1, &o1);
    TTreeNode* p2 = Tree.Items().AddChildObject(nullptr, f.sText2, &o2);
    int n = 99;
    TCtrlTree::Compare(p1, p2, n);
    EXPECT_EQ((n > 0) - (n < 0), f.nVorzeichen);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, TCompareTest,
    ::testing::Values(TVergleichFall{"NumbersNaturally", "Taste 2", 0, "Taste 10", 0, -1},
                      TVergleichFall{"CaseIgnored", "taste 2", 0, "Taste 2", 0, 0},
                      TVergleichFall{"UnsplitTextFirst", "Gatter", 0, "Gatter1", 0, -1},
                      TVergleichFall{"PositionFirst", "A", 2, "B", 1, 1},
                      TVergleichFall{"BracketNumbers", "K[1,10] x", 0, "K[1,9] y", 0, 1}),
    [](const ::testing::TestParamInfo<TVergleichFall>& info) { return std::string(info.param.sName); });

TEST(TCtrlTreeCompare, NodeWithoutObjectIsEqual)
{
    TTestObjekt o(10, 1, 6335, "Zeile 1");
    TTreeView Tree;
    TTreeNode* p1 = Tree.Items().AddChildObject(nullptr, "Zeile 1", &o);
    TTreeNode* p2 = Tree.Items().Add("A");
    int n = 99;
    TCtrlTree::Compare(p1, p2, n);
    EXPECT_EQ(n, 0);
}

// --- Building from an object map ----------------------------------------------------------------------

class TCtrlTreeTest : public ::testing::Test
{
protected:
    TTreeView Tree;
    TCtrlTree Ctrl{&Tree};
    KavConfig::TFormVerw::MPointerList M;
};

TEST_F(TCtrlTreeTest, EmptyMapKeepsTheTreeAndMapWithoutSystemEmptiesIt)
{
    Tree.Items().Add("alt");
    Ctrl.InitTree(M);
    EXPECT_EQ(Tree.Items().Count(), 1);
    Neu(M, 5, 0, 6331, "Panel");
    Ctrl.InitTree(M);
    EXPECT_EQ(Tree.Items().Count(), 0);
}

TEST_F(TCtrlTreeTest, InvisibleObjectsAndTheirIconsWithShwInvTN)
{
    Neu(M, 1, 0, 109, "System");
    Neu(M, 2, 1, 6331, "Panel");
    for (auto [nHandle, nTyp] : {std::pair{3, 900}, {4, 901}, {5, 902}, {6, 6335}})
    {
        TTestObjekt* p = Neu(M, nHandle, 2, nTyp, ("T" + std::to_string(nTyp)).c_str(), -1);
        p->bSichtbar = false;
    }
    Neu(M, 7, 2, 6332, "ohne Icon", -1);
    Neu(M, 8, 0, 204, "intern");
    Neu(M, 9, 8, 5006, "int 1");
    Ctrl.InitTree(M);
    EXPECT_EQ(Umriss(Tree), "System (1)\n  Panel (1)\n    ohne Icon (-1)\nintern (1)\n  int 1 (1)\n");
    EXPECT_EQ(AnsiToUtf8(Tree.Selected()->Text()), "System");
    EXPECT_TRUE(Tree.Selected()->Expanded());

    Ctrl.bShwInvTN = true;
    Ctrl.InitTree(M);
    EXPECT_EQ(Umriss(Tree), "System (1)\n  Panel (1)\n    T900 (23)\n    T901 (25)\n    T902 (24)\n    T6335 (0)\n"
                            "    ohne Icon (0)\nintern (1)\n  int 1 (1)\n");
}

TEST_F(TCtrlTreeTest, MembersAndRecordsInACircle)
{
    Neu(M, 1, 0, 109, "System");
    TTestObjekt* pTaste = Neu(M, 2, 1, 6356, "Taste 1");
    pTaste->pMember = std::make_unique<TTestObjekt>(0x7000, 2, 6359, "Schalten");
    // Two records that name each other as parent: no root reaches them, a walk from one of them
    // shows each once.
    Neu(M, 3, 4, 6335, "A");
    Neu(M, 4, 3, 6335, "B");
    Ctrl.InitTree(M);
    EXPECT_EQ(Umriss(Tree), "System (1)\n  Taste 1 (1)\n    Schalten (1)\n");
    Ctrl.InitChildNode(3, M, Tree.Items().GetFirstNode());
    EXPECT_EQ(Umriss(Tree), "System (1)\n  Taste 1 (1)\n    Schalten (1)\n  B (1)\n    A (1)\n");
    Ctrl.InitChildNode(3, M, nullptr); // no node: nothing
}

TEST_F(TCtrlTreeTest, UpdateTreeKeepsExpansionAndSelectionByHandle)
{
    Neu(M, 1, 0, 109, "System");
    Neu(M, 2, 1, 6331, "Panel");
    Neu(M, 3, 2, 6332, "Display");
    Neu(M, 4, 3, 6333, "Ebene 0");
    Ctrl.InitTree(M);
    Ctrl.GetNodeFromData(M[3].get())->MakeVisible();
    Ctrl.SelectNode(M[3].get());
    // The same handles with new objects, as after reading the records again.
    KavConfig::TFormVerw::MPointerList M2;
    Neu(M2, 1, 0, 109, "System");
    Neu(M2, 2, 1, 6331, "Panel");
    Neu(M2, 3, 2, 6332, "Display neu");
    Neu(M2, 4, 3, 6333, "Ebene 0");
    Ctrl.UpdateTree(M2);
    EXPECT_EQ(AnsiToUtf8(Tree.Selected()->Text()), "Display neu");
    EXPECT_TRUE(Ctrl.GetNodeFromData(M2[2].get())->Expanded());
    EXPECT_FALSE(Ctrl.GetNodeFromData(M2[3].get())->Expanded());
}

TEST_F(TCtrlTreeTest, AbgleichKeepsTheOwnGroupFolderAndCopiesNoMiddleOrSubGroups)
{
    Neu(M, 1, 0, 109, "System");
    Neu(M, 2, 1, 6331, "Panel");
    TTestObjekt Ordner(1, 0, 203, "Gruppenadressen"), Main(1, 0, 5001, "0 Licht"), Middle(1, 0, 5002, "0/1 EG"),
        Fremd(1, 0, 203, "anderer Ordner");
    Ordner.SetPosId(100);
    Fremd.SetPosId(100);

    auto Ordnung = [](TTreeView*, TTreeNode* p1, TTreeNode* p2, int& n) { TCtrlTree::Compare(p1, p2, n); };
    Tree.OnCompare = Ordnung;
    TTreeView Anderer;
    TCtrlTree CtrlAnderer(&Anderer);
    CtrlAnderer.InitTree(M);
    CtrlAnderer.MakeNode(CtrlAnderer.MakeNode(nullptr, &Fremd), &Main);
    Anderer.Items().AddChildObject(CtrlAnderer.GetNodeFromData(&Main), "0/1 EG", &Middle);
    CtrlAnderer.SelectNode(M[2].get());

    // The own tree: an old copy of the system subtree and its own folder with an opened group.
    Tree.Items().AddChildObject(nullptr, "alt", M[1].get());
    TTreeNode* pOrdner = Tree.Items().AddChildObject(nullptr, "Gruppenadressen", &Ordner);
    TTreeNode* pMain = Tree.Items().AddChildObject(pOrdner, "0 Licht", &Main);
    Tree.Items().AddChildObject(pMain, "0/1 EG", &Middle);
    int nChanges = 0;
    Tree.OnChange = [&](TTreeView*, TTreeNode*) { ++nChanges; };
    Ctrl.Abgleich(&Anderer, true);
    EXPECT_EQ(nChanges, 0);
    EXPECT_TRUE(static_cast<bool>(Tree.OnChange));
    EXPECT_EQ(Umriss(Tree), "System (1)\n  Panel (1)\nGruppenadressen (-1)\n  0 Licht (-1)\n    0/1 EG (-1)\n");
    EXPECT_EQ(Tree.Selected()->Data(), M[2].get());

    // Into a tree without folder: the other's folder comes, its middle group does not.
    TTreeView Dritter;
    Dritter.OnCompare = Ordnung;
    TCtrlTree CtrlDritter(&Dritter);
    CtrlDritter.Abgleich(&Anderer, true);
    EXPECT_EQ(Umriss(Dritter), "System (1)\n  Panel (1)\n[100] anderer Ordner (1)\n  0 Licht (1)\n");
}

TEST_F(TCtrlTreeTest, DropOfSeveralListItemsGoesToTheTargetOncePerItemInListOrder)
{
    TTestObjekt* pSystem = Neu(M, 1, 0, 109, "System");
    TTestObjekt* pZiel = Neu(M, 2, 1, 5003, "1/2/3");
    Ctrl.InitTree(M);
    TTestObjekt a(20, 1, 806, "a"), b(21, 1, 806, "b"), c(22, 1, 806, "c");
    TListViewModel Liste;
    for (TTestObjekt* p : {&a, &b, &c})
    {
        TListItem* pItem = Liste.Add();
        pItem->pData = p;
        pItem->bSelected = p != &b;
    }
    bool bAccept = false;
    const int nY = Tree.nItemHeight + 1; // the second row: the target
    Ctrl.DragOver(&Tree, &Liste, 0, nY, 0, bAccept);
    EXPECT_TRUE(bAccept);
    Ctrl.DragDrop(&Tree, &Liste, 0, nY);
    EXPECT_EQ(pZiel->lstDrops, (std::list<TDataBasis*>{&a, &c}));
    EXPECT_TRUE(pSystem->lstDrops.empty());
    // From the tree onto itself: the selected node's object is dropped.
    pZiel->bDropErlaubt = false;
    Ctrl.DragOver(&Tree, &Tree, 0, nY, 0, bAccept);
    EXPECT_FALSE(bAccept);
    Ctrl.DragDrop(&Tree, &Tree, 0, nY);
    EXPECT_EQ(pZiel->lstDrops.back(), pSystem);
}

// A renamed object with a new icon: the refresh gives every node its text and icon again (by type
// with ShwInvTN where the object has none) and redraws the tree; an object that raises stops the
// refresh, and nothing escapes.
TEST_F(TCtrlTreeTest, UpdateNamesAndIconTakesTheNewNameAndIcon)
{
    Neu(M, 1, 0, 109, "System");
    TTestObjekt* pPanel = Neu(M, 2, 1, 6331, "Panel");
    TTestObjekt* pRegister = Neu(M, 3, 2, 900, "Register", 4);
    TTestObjekt* pZeile = Neu(M, 4, 2, 6335, "Zeile");
    Ctrl.InitTree(M);
    int nNeuGezeichnet = 0;
    Tree.OnModelChanged = [&](TTreeView*) { ++nNeuGezeichnet; };
    pPanel->SetName("Flurpanel");
    pPanel->nIcon = 7;
    pRegister->nIcon = -1;
    Ctrl.bShwInvTN = true;
    Ctrl.UpdateNamesAndIcon();
    EXPECT_EQ(Umriss(Tree), "System (1)\n  Flurpanel (7)\n    Register (23)\n    Zeile (1)\n");
    const TTreeNode* pNode = Ctrl.GetNodeFromData(pPanel);
    EXPECT_EQ(pNode->StateIndex, 7);
    EXPECT_EQ(pNode->SelectedIndex, 7);
    EXPECT_GT(nNeuGezeichnet, 0);

    pPanel->SetName("Panel");
    pRegister->bWirft = true;
    pZeile->SetName("Zeile neu");
    EXPECT_NO_THROW(Ctrl.UpdateNamesAndIcon());
    EXPECT_EQ(AnsiToUtf8(pNode->Text()), "Panel") << "the nodes before it are refreshed";
    EXPECT_EQ(AnsiToUtf8(Ctrl.GetNodeFromData(pZeile)->Text()), "Zeile") << "the refresh stopped there";
}

class TCtrlTreeBoxTest : public TCtrlTreeTest
{
protected:
    TScriptedDialogsGuard Dialogs;
};

// A target that raises while the drag is over it or at the drop: the box with the controller's
// caption and the model's text, the drop neither accepted nor done, nothing escapes; from the list
// the first item's failure ends the drop.
TEST_F(TCtrlTreeBoxTest, ARaisingTargetShowsTheBoxAndTakesNoDrop)
{
    TTestObjekt* pSystem = Neu(M, 1, 0, 109, "System");
    TTestObjekt* pZiel = Neu(M, 2, 1, 5003, "1/2/3");
    Ctrl.InitTree(M);
    TTestObjekt a(20, 1, 806, "a"), b(21, 1, 806, "b");
    TListViewModel Liste;
    for (TTestObjekt* p : {&a, &b})
    {
        TListItem* pItem = Liste.Add();
        pItem->pData = p;
        pItem->bSelected = true;
    }
    pZiel->bWirft = true;
    const int nY = Tree.nItemHeight + 1; // the second row: the target
    for (TObject* pQuelle : std::initializer_list<TObject*>{&Tree, &Liste})
    {
        SCOPED_TRACE(pQuelle == &Tree ? "from the tree" : "from the list");
        const std::size_t nVorher = Dialogs->Shown().size();
        Dialogs->Expect(IDOK, "TCtrlTree::DragOver", "Ziel kaputt");
        Dialogs->Expect(IDOK, "TCtrlTree::DragDrop", "Ziel kaputt");
        bool bAccept = true;
        EXPECT_NO_THROW(Ctrl.DragOver(&Tree, pQuelle, 0, nY, 0, bAccept));
        EXPECT_FALSE(bAccept);
        EXPECT_NO_THROW(Ctrl.DragDrop(&Tree, pQuelle, 0, nY));
        EXPECT_EQ(Dialogs->Shown().size(), nVorher + 2) << "one box each";
        EXPECT_EQ(Dialogs->Shown().back().nFlags & 0x0Fu, static_cast<UINT>(MB_OK)) << "an OK button";
        Dialogs.Check();
    }
    EXPECT_TRUE(pZiel->lstDrops.empty());
    EXPECT_TRUE(pSystem->lstDrops.empty());
}

// The view commands, each in one update bracket (one redraw): collapse all and select the first
// root; expand all with the selection on top; the selected node opened or closed with its subtree;
// the selected node's object for index 0 only.
TEST_F(TCtrlTreeTest, ViewCommandsCollapseExpandAndTheSelectedObject)
{
    Neu(M, 1, 0, 109, "System");
    TTestObjekt* pPanel = Neu(M, 2, 1, 6331, "Panel");
    TTestObjekt* pDisplay = Neu(M, 3, 2, 6332, "Display");
    Neu(M, 4, 3, 6333, "Ebene 0");
    Neu(M, 5, 0, 204, "intern");
    Neu(M, 6, 5, 5006, "int 1");
    Ctrl.InitTree(M);
    TTreeNode* pSystemNode = Ctrl.GetNodeFromData(M[1].get());
    TTreeNode* pPanelNode = Ctrl.GetNodeFromData(pPanel);
    TTreeNode* pDisplayNode = Ctrl.GetNodeFromData(pDisplay);
    TTreeNode* pIntern = Ctrl.GetNodeFromData(M[5].get());
    const auto Offen = [&] {
        std::string s;
        for (TTreeNode* p = Tree.Items().GetFirstNode(); p != nullptr; p = p->GetNext())
            s += p->GetFirstChild() != nullptr ? (p->Expanded() ? "+" : "-") : ".";
        return s;
    };
    int nNeuGezeichnet = 0;
    Tree.OnModelChanged = [&](TTreeView*) { ++nNeuGezeichnet; };
    const auto Befehl = [&](const std::function<void()>& fn) {
        nNeuGezeichnet = 0;
        fn();
        EXPECT_EQ(nNeuGezeichnet, 1) << "one redraw at the end of the bracket";
        EXPECT_FALSE(Tree.Items().IsUpdating());
    };

    Ctrl.SelectNode(pDisplay);
    Befehl([&] { Ctrl.ExpandAll(); });
    EXPECT_EQ(Offen(), "+++.+.");
    EXPECT_EQ(Tree.TopItem(), pDisplayNode) << "the selection on top";
    EXPECT_EQ(Tree.Selected(), pDisplayNode);

    Befehl([&] { Ctrl.CollapseAll(); });
    EXPECT_EQ(Offen(), "---.-.");
    EXPECT_EQ(Tree.Selected(), pSystemNode) << "the first root";

    Ctrl.SelectNode(pPanel);
    Befehl([&] { Ctrl.Expand(); });
    EXPECT_EQ(Offen(), "-++.-.") << "the panel with its subtree";
    pSystemNode->Expand(false);
    pIntern->Expand(false);
    Befehl([&] { Ctrl.Collapse(); });
    EXPECT_EQ(Offen(), "+--.+.") << "the panel with its subtree, the rest as it was";

    EXPECT_EQ(Ctrl.GetSelData(0), pPanel);
    EXPECT_EQ(Ctrl.GetSelData(-1), pPanel);
    EXPECT_EQ(Ctrl.GetSelData(1), nullptr);
    Tree.SetSelected(nullptr);
    EXPECT_EQ(Ctrl.GetSelData(0), nullptr);
    Ctrl.Expand();   // no selection: nothing
    Ctrl.Collapse();
    EXPECT_EQ(Offen(), "+--.+.");
    EXPECT_FALSE(pPanelNode->Expanded());
}

// --- The tree of a new panel on the real device instance -----------------------------------------------

class TNeuesPanelBaumTest : public KavConfigTest::TEts2Test
{
protected:
    void SetUp() override
    {
        TEts2Test::SetUp();
        SetNativeProgramFileName(Ordner.Pfad() / "KavConfig");
        std::list<tagDAL_OBJECT_INFO> lst;
        ASSERT_EQ(pInstanz->GetEtsDeviceParam()->SetDeviceParamData(61, 4, lst), 0);
        ASSERT_TRUE(pInstanz->CreateNewDevice(Main.GetHandle()));
    }
    void TearDown() override
    {
        SetNativeProgramFileName(TNativePath());
        TEts2Test::TearDown();
    }
};

TEST_F(TNeuesPanelBaumTest, OutlineEqualsTheGolden)
{
    KavConfig::TDMKav DM;
    KavConfig::TFormVerwKav Verw(DM, nullptr, false);
    Verw.InitData(pInstanz->GetPointerList(), Main.GetHandle());
    const std::string sUmriss = Umriss(Verw.GetTree());
    const std::filesystem::path Golden = std::filesystem::path(KAV_TEST_DATA_DIR) / "NeuesPanelBaum.txt";
    if (std::getenv("KAV_GOLDEN_SCHREIBEN") != nullptr)
        KavConfigTest::Schreibe(Golden, sUmriss);
    EXPECT_EQ(KavConfigTest::ErsteAbweichung(sUmriss, KavConfigTest::Lies(Golden)), "");
}

// A change of the system subtree rebuilds it from the records: the nodes shown before and the selection
// come back; a tree without the system's node stays as it is, its update bracket closed.
TEST_F(TNeuesPanelBaumTest, UpdateSystemNodeKeepsWhatWasShownAndSelected)
{
    KavConfig::TDMKav DM;
    KavConfig::TFormVerwKav Verw(DM, nullptr, false);
    TTreeView& T = Verw.GetTree();
    Verw.InitData(pInstanz->GetPointerList(), Main.GetHandle());
    Verw.SetDeviceInstanz(pInstanz.get());
    TTreeNode* pTief = T.Items().GetFirstNode();
    for (TTreeNode* p = pTief; p != nullptr; p = p->GetNext())
        if (p->Level() > pTief->Level())
            pTief = p;
    ASSERT_GE(pTief->Level(), 2);
    const void* pObjekt = pTief->Data();
    pTief->MakeVisible();
    T.SetSelected(pTief);
    const std::string sVorher = Umriss(T);

    Verw.UpdateSystemNode(pInstanz->GetPointerList());
    T.AlphaSort(true);   // the sort the device asks for after the rebuild
    EXPECT_EQ(Umriss(T), sVorher);
    ASSERT_NE(T.Selected(), nullptr);
    EXPECT_EQ(T.Selected()->Data(), pObjekt);
    EXPECT_TRUE(T.Selected()->IsVisible());
    EXPECT_FALSE(T.Items().IsUpdating());

    T.Items().Clear();
    T.Items().Add("fremd");
    Verw.UpdateSystemNode(pInstanz->GetPointerList());
    EXPECT_EQ(Umriss(T), "fremd (-1)\n");
    EXPECT_FALSE(T.Items().IsUpdating());
}

// With ShwInvTN the objects that hide themselves (the key functions) get nodes too; the memory items
// are shown anyway and keep their own icons (70, 71, 72), so the icons by type stay for objects
// without an icon of their own.
TEST_F(TNeuesPanelBaumTest, ShwInvTNShowsTheHiddenObjects)
{
    KavConfig::TDMKav DM;
    std::map<int, std::set<int>> mapIcons;
    auto Zaehle = [&] {
        mapIcons.clear();
        KavConfig::TFormVerwKav Verw(DM, nullptr, false);
        Verw.InitData(pInstanz->GetPointerList(), Main.GetHandle());
        int n = 0;
        for (TTreeNode* p = Verw.GetTree().Items().GetFirstNode(); p != nullptr; p = p->GetNext(), ++n)
            if (const auto* pObjekt = static_cast<const TDataBasis*>(p->Data()))
                mapIcons[pObjekt->GetTyp()].insert(p->ImageIndex);
        return n;
    };
    const int nOhne = Zaehle();
    EXPECT_EQ(mapIcons.count(6359), 0u); // the keys' switching functions
    WritePrivateProfileString("Debug", "ShwInvTN", "1", DM.sIniFileName);
    EXPECT_GT(Zaehle(), nOhne);
    EXPECT_EQ(mapIcons[6359], std::set<int>{0});
    EXPECT_EQ(mapIcons[900], std::set<int>{70});
    EXPECT_EQ(mapIcons[901], std::set<int>{71});
    EXPECT_EQ(mapIcons[902], std::set<int>{72});
}

} // namespace
