// Tests of the project window's data side: the context actions as a table over the object types, the
// refresh of the list and the grid, the group-address nodes filled on demand, and the quick help from
// a text and a rich-text file.
#include "TFormVerwKav.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "IniFile.h"
#include "KavConfigTestUmgebung.h"
#include "Messages.h"
#include "NobexHostMessages.h"
#include "Paths.h"
#include "TCell.h"
#include "TCtrlTree.h"
#include "TDMKav.h"
#include "TDataBasis.h"
#include "TDrawGridSE.h"
#include "TEtsMainGroup.h"
#include "TEtsMiddleGroup.h"
#include "TEtsSubGroup.h"
#include "TGrpAdrOrdner.h"
#include "TListViewModel.h"
#include "TPipeWaechter.h"
#include "TRtfText.h"
#include "TTreeViewModel.h"
#include "TUlvoGrpAdrMain.h"
#include "TUlvoGrpAdrMiddle.h"
#include "TUlvoGrpAdrSub.h"
#include "TWindowManager.h"

namespace {

using KavConfig::TFormVerwKav;
using NobexBasic::TDataBasis;

class TObjekt : public TDataBasis
{
public:
    TObjekt(int nHandle, int nParent, int nTyp, const char* sName) : TDataBasis(nullptr, 1, nParent, sName, nHandle), nTyp(nTyp) {}
    int GetTyp() const override { return nTyp; }
    int ListStyle() const override { return nListStyle; }
    int GetIcon() const override { return 3; }
    bool GlobalParameterEnabled() const override { return bGlobal; }
    bool AllowDrop(TDataBasis* p) override { return p != nullptr && p->GetTyp() == nNimmt; }
    void Drop(TDataBasis* p) override { lstAbgelegt.push_back(p); }
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView*, bool, int nCol, int nRow) override
    {
        lstBuilds.push_back({nCol, nRow});
        TCell c;
        c.nHelpIndex = 12;
        pGrid->SetCell(1, 0, c);
    }
    int nTyp;
    int nListStyle = 0;
    bool bGlobal = false;
    int nNimmt = -1; // the type it takes in a drop
    std::vector<TDataBasis*> lstAbgelegt;
    std::vector<std::pair<int, int>> lstBuilds;
};

// A data module over a temporary program folder, and a main window that records what it is sent and
// answers the group-address load with nLadeAntwort.
class TFormVerwKavTest : public TScriptedDialogsTest
{
protected:
    TFormVerwKavTest()
    {
        SetNativeProgramFileName(Ordner.Pfad() / "KavConfig");
        hMain = CreateStandInWindow(
            [this](HWND, UINT nMsg, WPARAM wParam, LPARAM lParam) -> LRESULT {
                lstNachrichten.push_back({nMsg, wParam, lParam});
                return nMsg == NobexBasic::WM_USER_LADEGRUPPENADRESSEN ? nLadeAntwort : 0;
            },
            "TestMain");
        TFormVerwKav::ResetZaehler();
    }
    ~TFormVerwKavTest() override
    {
        pVerw.reset();
        pDM.reset();
        DestroyWindow(hMain);
        SetNativeProgramFileName(TNativePath());
    }
    void Oeffne()
    {
        pDM = std::make_unique<KavConfig::TDMKav>();
        pVerw = std::make_unique<TFormVerwKav>(*pDM, hMain, true);
    }
    // The window's grid with an edit cell at (1, 0) being edited.
    TDrawGridSE& GridMitEditor()
    {
        TDrawGridSE& Grid = pVerw->GetGridModel();
        if (Grid.ColCount() < 2)
            Grid.SetColCount(2);
        TCell c;
        c.eTyp = TCell::ctEdit;
        Grid.SetCell(1, 0, c);
        Grid.UserSelectCell(1, 0);
        return Grid;
    }
    void Pump()
    {
        MSG Msg;
        while (PeekMessage(&Msg, hMain, 0, 0, PM_REMOVE))
            DispatchMessage(&Msg);
    }
    std::vector<LPARAM> Gesendet(UINT nMsg) const
    {
        std::vector<LPARAM> l;
        for (const auto& m : lstNachrichten)
            if (m.nMsg == nMsg)
                l.push_back(m.lParam);
        return l;
    }
    TObjekt* Neu(int nHandle, int nParent, int nTyp, const char* sName)
    {
        auto p = std::make_unique<TObjekt>(nHandle, nParent, nTyp, sName);
        TObjekt* pRoh = p.get();
        M[nHandle] = std::move(p);
        return pRoh;
    }

    KavConfigTest::TTempOrdner Ordner;
    HWND hMain = nullptr;
    LRESULT nLadeAntwort = 1;
    std::vector<KavConfigTest::TFakeFormMain::TNachricht> lstNachrichten;
    std::unique_ptr<KavConfig::TDMKav> pDM;
    std::unique_ptr<TFormVerwKav> pVerw;
    KavConfig::TFormVerw::MPointerList M;
};

// --- Context actions ------------------------------------------------------------------------------------

struct TAktionsFall
{
    int nTyp;
    const char* sAdd;      // the action bound to the add entry, "" for none
    const char* sDelete;
    std::set<std::string> setEnabled; // besides the bound actions
};

void PrintTo(const TAktionsFall& f, std::ostream* os) { *os << "type " << f.nTyp; }

class TCheckActionListTest : public TFormVerwKavTest, public ::testing::WithParamInterface<TAktionsFall>
{
};

const std::vector<std::string> g_lstTabelle = {
    "ACopy", "ALinkObjToGrpAdr", "ALinkObjToInternAdr", "AMoveNodeUp", "AMoveNodeDown", "ALogikgatterAdd",
    "ALogikgatterEingangAdd", "ALogikgatterDelete", "ALogikgatterEingangDelete", "AZeileAdd", "AZeileDelete",
    "ASzeneAdd", "ASzeneDelete", "ATastsensorDelete", "ATastsensorAdd", "ARename", "AGlobalParameter"};

TEST_P(TCheckActionListTest, EnablesAndBindsTheFittingActions)
{
    const TAktionsFall& f = GetParam();
    Oeffne();
    for (const std::string& s : g_lstTabelle)
        pDM->Aktion(s).bEnabled = true; // the reset must switch them off
    TObjekt o(10, 1, f.nTyp, "x");
    TTreeNode* pNode = pVerw->GetTree().Items().AddChildObject(nullptr, "x", &o);
    pVerw->CheckActionList(&o, pNode);

    std::set<std::string> setErwartet = f.setEnabled;
    for (const char* s : {f.sAdd, f.sDelete})
        if (*s != '\0')
            setErwartet.insert(s);
    for (const std::string& s : g_lstTabelle)
        EXPECT_EQ(pDM->Aktion(s).bEnabled, setErwartet.count(s) == 1) << s;
    EXPECT_EQ(pVerw->MAdd.bVisible, *f.sAdd != '\0');
    EXPECT_EQ(pVerw->MDelete.bVisible, *f.sDelete != '\0');
    EXPECT_EQ(pDM->Aktion("AMenueAdd").bVisible, *f.sAdd != '\0');
    EXPECT_EQ(pDM->Aktion("AMenueDelete").bVisible, *f.sDelete != '\0');
    if (*f.sAdd != '\0')
    {
        EXPECT_EQ(pVerw->MAdd.sAktion, f.sAdd);
        // The internal-group row gives no short-cut: the action keeps its own.
        EXPECT_EQ(pVerw->MAdd.sShortCut, f.nTyp == 204 ? pDM->Aktion(f.sAdd).sShortCut : AnsiString("Strg+H"));
        EXPECT_EQ(pDM->Aktion("AMenueAdd").sShortCut, pVerw->MAdd.sShortCut);
        // The main menu's entry runs the bound action.
        int nLaeufe = 0;
        pDM->Aktion(f.sAdd).fnHandler = [&] { ++nLaeufe; };
        pVerw->CheckActionList(&o, pNode);
        pDM->Aktion("AMenueAdd").fnHandler();
        pVerw->MenuKlick(pVerw->MAdd);
        EXPECT_EQ(nLaeufe, 2);
    }
    if (*f.sDelete != '\0')
    {
        EXPECT_EQ(pVerw->MDelete.sAktion, f.sDelete);
        EXPECT_EQ(pVerw->MDelete.sShortCut, f.nTyp == 5006 ? pDM->Aktion(f.sDelete).sShortCut : AnsiString("Strg+L"));
        EXPECT_EQ(pDM->Aktion("AMenueDelete").sCaption, pDM->Aktion(f.sDelete).sCaption);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Typen, TCheckActionListTest,
    ::testing::Values(TAktionsFall{204, "ACreateInternGrp", "", {}},
                      TAktionsFall{806, "", "", {"ALinkObjToGrpAdr", "ALinkObjToInternAdr"}},
                      TAktionsFall{807, "", "", {"ALinkObjToGrpAdr", "ALinkObjToInternAdr"}},
                      TAktionsFall{5006, "", "ADeleteInternGrp", {"ARename"}},
                      TAktionsFall{6335, "", "AZeileDelete", {"AMoveNodeUp", "AMoveNodeDown"}},
                      TAktionsFall{6346, "ALogikgatterAdd", "", {}},
                      TAktionsFall{6347, "ALogikgatterEingangAdd", "ALogikgatterDelete", {"AMoveNodeUp", "AMoveNodeDown"}},
                      TAktionsFall{6349, "", "ALogikgatterEingangDelete", {"AMoveNodeUp", "AMoveNodeDown"}},
                      TAktionsFall{6353, "", "ATastsensorDelete", {"AMoveNodeUp", "AMoveNodeDown"}},
                      TAktionsFall{6374, "AZeileAdd", "", {}}, TAktionsFall{6384, "AZeileAdd", "", {}},
                      TAktionsFall{6385, "ASzeneAdd", "", {}}, TAktionsFall{6386, "", "ASzeneDelete", {}},
                      TAktionsFall{6391, "ATastsensorAdd", "", {}}, TAktionsFall{6331, "", "", {}}),
    [](const ::testing::TestParamInfo<TAktionsFall>& info) { return "Typ" + std::to_string(info.param.nTyp); });

TEST_F(TFormVerwKavTest, NoObjectHidesBothEntriesAndSharedParametersEnableTheirAction)
{
    Oeffne();
    TObjekt o(10, 1, 6347, "Gatter");
    pVerw->CheckActionList(&o, nullptr);
    ASSERT_TRUE(pVerw->MAdd.bVisible);
    pVerw->CheckActionList(nullptr, nullptr);
    EXPECT_FALSE(pVerw->MAdd.bVisible);
    EXPECT_FALSE(pVerw->MDelete.bVisible);
    // A node without object: the collapse actions follow its children; the entries stay hidden.
    TTreeNode* pNode = pVerw->GetTree().Items().Add("ohne");
    pVerw->CheckActionList(nullptr, pNode);
    EXPECT_FALSE(pDM->Aktion("AExpand").bEnabled);
    EXPECT_FALSE(pDM->Aktion("AMenueAdd").bVisible);

    TObjekt g(11, 1, 6331, "Panel");
    g.bGlobal = true;
    pVerw->CheckActionList(&g, nullptr);
    EXPECT_TRUE(pDM->Aktion("AGlobalParameter").bEnabled);
}

TEST_F(TFormVerwKavTest, ListRightClickBindsTheListEntries)
{
    Oeffne();
    TObjekt o(10, 1, 6347, "Gatter");
    TListItem* pItem = pVerw->GetListViewModel().Add();
    pItem->pData = &o;
    pItem->bSelected = true;
    ASSERT_TRUE(pVerw->ListViewRechtsKlick());
    EXPECT_EQ(pVerw->MLvDummyAdd.sAktion, "ALogikgatterEingangAdd");
    EXPECT_EQ(pVerw->MLvDummyDelete.sAktion, "ALogikgatterDelete");
    EXPECT_EQ(pVerw->MAdd.sAktion, "AAdd");
    // Deselecting disables the list entries and the rename.
    pVerw->ListViewSelectItem(0, false);
    EXPECT_FALSE(pVerw->MLvDummyAdd.bEnabled);
    EXPECT_FALSE(pDM->Aktion("ARename").bEnabled);
}

// --- The right-hand view ---------------------------------------------------------------------------------

TEST_F(TFormVerwKavTest, SelectionFillsTheListOrTheGrid)
{
    Oeffne();
    Neu(1, 0, 109, "System");
    TObjekt* pPanel = Neu(2, 1, 6331, "Panel");
    pPanel->nListStyle = 1;
    Neu(3, 1, 6390, "Software-Module");
    pVerw->InitData(M, hMain);
    Pump();
    lstNachrichten.clear();

    // The system object lists its two children; the column fits the longest caption.
    TTreeNode* pSystem = pVerw->GetTree().Items().GetFirstNode();
    pVerw->AktualisiereAnsicht(pSystem, -1, -1);
    ASSERT_EQ(pVerw->GetListViewModel().Count(), 2);
    EXPECT_TRUE(pVerw->GetListViewModel().bVisible);
    EXPECT_FALSE(pVerw->GetGridModel().bVisible);
    EXPECT_EQ(pVerw->GetListViewModel().nColumnWidth, 7 * 15 + 50);
    Pump();
    EXPECT_EQ(Gesendet(WM_USER + 119), std::vector<LPARAM>{reinterpret_cast<LPARAM>(M[3].get())});

    // Selecting the panel (TableAutoCellActivate on, row 0): its grid with column 1, row 0.
    pVerw->SelectNode(pPanel);
    EXPECT_EQ(pPanel->lstBuilds.back(), (std::pair<int, int>{1, 0}));
    EXPECT_TRUE(pVerw->GetGridModel().bVisible);
    EXPECT_FALSE(pVerw->GetListViewModel().bVisible);
    EXPECT_EQ(pVerw->GetFokus(), TFormVerwKav::TFokus::fkGrid);

    // A folder without children: empty list, 60 + 50; a node marked but not yet filled: no message.
    TTreeNode* pOrdner = pVerw->GetNodeFromData(M[3].get());
    pVerw->AktualisiereAnsicht(pOrdner, -1, -1);
    EXPECT_EQ(pVerw->GetListViewModel().Count(), 0);
    EXPECT_EQ(pVerw->GetListViewModel().nColumnWidth, 110);
    Pump();
    lstNachrichten.clear();
    pOrdner->SetHasChildren(true);
    pVerw->AktualisiereAnsicht(pOrdner, -1, -1);
    Pump();
    EXPECT_TRUE(Gesendet(WM_USER + 119).empty());
}

TEST_F(TFormVerwKavTest, WindowNumbersPlacementAndF6)
{
    WritePrivateProfileString("Window", "VerwTop", "40", Ordner.Pfad() / "KavConfig.ini");
    Oeffne();
    TFormVerwKav Zweites(*pDM, hMain, true);
    EXPECT_EQ(pVerw->GetNummer(), 0);
    EXPECT_EQ(Zweites.GetNummer(), 1);
    EXPECT_EQ(AnsiToUtf8(Zweites.GetCaption()), "Projektierung:1");
    EXPECT_EQ(Zweites.nTop, 50);
    EXPECT_EQ(Zweites.nLeft, 20);

    // F6 while a cell is edited: the editor goes, then the focus moves to the tree.
    TDrawGridSE& Grid = GridMitEditor();
    ASSERT_NE(Grid.GetZellenKomponente(), nullptr);
    pVerw->SetFokus(TFormVerwKav::TFokus::fkGrid);
    pVerw->FormKeyDown(0x75);
    EXPECT_EQ(Grid.GetZellenKomponente(), nullptr);
    EXPECT_EQ(pVerw->GetFokus(), TFormVerwKav::TFokus::fkTree);
}

// Tab goes on as ever and posts a Tab of its own to the grid while the grid is visible; a grid that
// has the focus has its own Tab already.
TEST_F(TFormVerwKavTest, TabIsPostedToTheVisibleGrid)
{
    Oeffne();
    int nGepostet = 0;
    pVerw->OnTabAnGrid = [&] { ++nGepostet; };
    TDrawGridSE& Grid = pVerw->GetGridModel();
    const struct
    {
        const char* sName;
        bool bSichtbar;
        TFormVerwKav::TFokus eFokus;
        int nPost;
    } aFaelle[] = {{"grid shown, tree focused", true, TFormVerwKav::TFokus::fkTree, 1},
                   {"grid shown, list focused", true, TFormVerwKav::TFokus::fkListView, 1},
                   {"grid shown and focused", true, TFormVerwKav::TFokus::fkGrid, 0},
                   {"grid hidden", false, TFormVerwKav::TFokus::fkTree, 0}};
    for (const auto& f : aFaelle)
    {
        nGepostet = 0;
        Grid.bVisible = f.bSichtbar;
        pVerw->SetFokus(f.eFokus);
        pVerw->FormKeyDown(0x09);
        EXPECT_EQ(nGepostet, f.nPost) << f.sName;
        EXPECT_EQ(pVerw->GetFokus(), f.eFokus) << f.sName << ": the key is not taken";
    }
}

TEST_F(TFormVerwKavTest, CtrlVInTheTreeEndsTheGridEditAndRefreshesBeforeThePaste)
{
    Oeffne();
    Neu(1, 0, 109, "System");
    TObjekt* pPanel = Neu(2, 1, 6331, "Panel");
    pPanel->nListStyle = 1;
    pVerw->InitData(M, hMain);
    pVerw->SelectNode(pPanel);
    TDrawGridSE& Grid = GridMitEditor();
    ASSERT_NE(Grid.GetZellenKomponente(), nullptr);
    std::vector<std::string> lstLauf;
    pDM->Aktion("APaste").fnHandler = [&] {
        lstLauf.push_back(Grid.GetZellenKomponente() == nullptr ? "paste after the edit" : "paste during the edit");
        lstLauf.push_back("builds " + std::to_string(pPanel->lstBuilds.size()));
    };
    pDM->Aktion("ACopy").fnHandler = [&] { lstLauf.push_back("copy"); };
    const std::size_t nBuilds = pPanel->lstBuilds.size();

    pVerw->TreeKeyDown('v', false);   // without Ctrl: nothing
    EXPECT_TRUE(lstLauf.empty());
    pVerw->TreeKeyDown('v', true);
    EXPECT_EQ(lstLauf, (std::vector<std::string>{"paste after the edit", "builds " + std::to_string(nBuilds + 1)}));
    EXPECT_EQ(pPanel->lstBuilds.back(), (std::pair<int, int>{0, 0}));
    lstLauf.clear();
    pVerw->TreeKeyDown('C', true);
    EXPECT_EQ(lstLauf, std::vector<std::string>{"copy"});
}

TEST_F(TFormVerwKavTest, FocusOnAndOffTheTreeChecksItsActionsAndTheSplitterEndsAGridEdit)
{
    Oeffne();
    Neu(1, 0, 109, "System");
    TObjekt* pGatter = Neu(2, 1, 6347, "Gatter");
    pVerw->InitData(M, hMain);
    pVerw->SelectNode(pGatter);
    pVerw->SetFokus(TFormVerwKav::TFokus::fkTree);

    // Leaving the tree and entering it again binds the gate's actions each time.
    for (const auto eWohin : {TFormVerwKav::TFokus::fkListView, TFormVerwKav::TFokus::fkTree})
    {
        pDM->Aktion("AMoveNodeUp").bEnabled = false;
        pVerw->MDelete.sAktion = "ADelete";
        pVerw->SetFokus(eWohin);
        EXPECT_TRUE(pDM->Aktion("AMoveNodeUp").bEnabled);
        EXPECT_EQ(pVerw->MDelete.sAktion, "ALogikgatterDelete");
    }
    // Moving the focus within the tree runs nothing.
    pDM->Aktion("AMoveNodeUp").bEnabled = false;
    pVerw->SetFokus(TFormVerwKav::TFokus::fkTree);
    EXPECT_FALSE(pDM->Aktion("AMoveNodeUp").bEnabled);

    // The splitter: a grid edit ends and the tree takes the focus; with the list focused nothing.
    TDrawGridSE& Grid = GridMitEditor();
    pVerw->SetFokus(TFormVerwKav::TFokus::fkListView);
    pVerw->Splitter1CanResize();
    EXPECT_NE(Grid.GetZellenKomponente(), nullptr);
    EXPECT_EQ(pVerw->GetFokus(), TFormVerwKav::TFokus::fkListView);
    pVerw->SetFokus(TFormVerwKav::TFokus::fkGrid);
    pDM->Aktion("AMoveNodeUp").bEnabled = false;
    pVerw->Splitter1CanResize();
    EXPECT_EQ(Grid.GetZellenKomponente(), nullptr);
    EXPECT_EQ(pVerw->GetFokus(), TFormVerwKav::TFokus::fkTree);
    EXPECT_TRUE(pDM->Aktion("AMoveNodeUp").bEnabled);
}

TEST_F(TFormVerwKavTest, DropsOnTheTreeAndTheListAskTheTargetFirst)
{
    Oeffne();
    Neu(1, 0, 109, "System");
    TObjekt* pGruppe = Neu(2, 1, 5003, "Gruppe");
    TObjekt* pObjekt = Neu(3, 1, 807, "Objekt");
    pGruppe->nNimmt = 807;
    pVerw->InitData(M, hMain);
    TTreeView& Tree = pVerw->GetTree();
    TListViewModel& Liste = pVerw->GetListViewModel();
    const int h = Tree.nItemHeight;
    // The rows: System, Gruppe, Objekt; the list shows the system's children.
    ASSERT_EQ(Tree.GetNodeAt(0, h + 1)->Data(), pGruppe);
    ASSERT_EQ(Liste.Count(), 2);

    // From the tree (the object selected) onto the group's node and onto its list item.
    pVerw->SelectNode(pObjekt);
    pVerw->AktualisiereAnsicht(Tree.Items().GetFirstNode(), -1, -1);
    EXPECT_TRUE(pVerw->TreeDragOver(&Tree, 0, h + 1));
    EXPECT_TRUE(pVerw->TreeDragDrop(&Tree, 0, h + 1));
    EXPECT_TRUE(pVerw->ListViewDragOver(&Tree, 0, 1));
    EXPECT_TRUE(pVerw->ListViewDragDrop(&Tree, 0, 1));
    EXPECT_EQ(pGruppe->lstAbgelegt, (std::vector<TDataBasis*>{pObjekt, pObjekt}));
    // The list onto itself is refused.
    Liste.Item(1)->bSelected = true;
    EXPECT_FALSE(pVerw->ListViewDragOver(&Liste, 0, 1));

    // A target that refuses gets no drop, even when the drop comes without a move before it.
    pVerw->SelectNode(pGruppe);
    EXPECT_FALSE(pVerw->TreeDragOver(&Tree, 0, 2 * h + 1));
    EXPECT_FALSE(pVerw->TreeDragDrop(&Tree, 0, 2 * h + 1));
    EXPECT_TRUE(pObjekt->lstAbgelegt.empty());
}

// The scroll timer during a drag: tree from 100 to 300 on screen. A point-size font of height -11
// makes zones 16 deep: up for 89 < y < 105 (half a line inside, the rest above the tree), down for
// 295 < y < 311. A pixel height (positive) makes no zone at all.
struct TScrollFall
{
    const char* sName;
    int nY;
    int nFontHeight;
    TFormVerwKav::TScrollModus eModus;
};

class TScrollZoneTest : public TFormVerwKavTest, public ::testing::WithParamInterface<TScrollFall>
{
};

TEST_P(TScrollZoneTest, ScrollsNearAnEdgeElseTheTimerStops)
{
    Oeffne();
    pVerw->TreeStartDrag();
    ASSERT_TRUE(pVerw->bTimerTreeScroll);
    const TScrollFall& f = GetParam();
    EXPECT_EQ(pVerw->TimerTreeScrollTimer(f.nY, 100, 300, f.nFontHeight), f.eModus);
    EXPECT_EQ(pVerw->eScrollModus, f.eModus);
    EXPECT_EQ(pVerw->bTimerTreeScroll, f.eModus != TFormVerwKav::TScrollModus::smKeiner);
}

using SM = TFormVerwKav::TScrollModus;
INSTANTIATE_TEST_SUITE_P(
    Zonen, TScrollZoneTest,
    ::testing::Values(TScrollFall{"AboveTheUpZone", 89, -11, SM::smKeiner}, TScrollFall{"UpZoneOutside", 90, -11, SM::smHoch},
                      TScrollFall{"UpZoneInside", 104, -11, SM::smHoch}, TScrollFall{"BelowTheUpZone", 105, -11, SM::smKeiner},
                      TScrollFall{"Middle", 200, -11, SM::smKeiner}, TScrollFall{"AboveTheDownZone", 295, -11, SM::smKeiner},
                      TScrollFall{"DownZoneInside", 296, -11, SM::smRunter},
                      TScrollFall{"DownZoneOutside", 310, -11, SM::smRunter},
                      TScrollFall{"BelowTheDownZone", 311, -11, SM::smKeiner},
                      TScrollFall{"LargerFontWidensTheZone", 105, -13, SM::smHoch},
                      TScrollFall{"PixelHeightNeverScrolls", 99, 13, SM::smKeiner}),
    [](const auto& Info) { return std::string(Info.param.sName); });

TEST_F(TFormVerwKavTest, DragSwitchesTheScrollTimerOnAndItsEndOff)
{
    Oeffne();
    Neu(1, 0, 109, "System");
    pVerw->InitData(M, hMain);
    TTreeView& Tree = pVerw->GetTree();
    // A drag over the tree turns the timer on, also where nothing is accepted; the drop does not.
    EXPECT_FALSE(pVerw->TreeDragOver(&Tree, 0, 1));
    EXPECT_TRUE(pVerw->bTimerTreeScroll);
    pVerw->TreeEndDrag();
    EXPECT_FALSE(pVerw->bTimerTreeScroll);
    EXPECT_FALSE(pVerw->TreeDragDrop(&Tree, 0, 1));
    EXPECT_FALSE(pVerw->bTimerTreeScroll);
    EXPECT_EQ(pVerw->eScrollModus, SM::smKeiner);
}

TEST_F(TFormVerwKavTest, QuickHelpSplitterEndsTheEditOfAnEnabledGrid)
{
    Oeffne();
    TDrawGridSE& Grid = GridMitEditor();
    Grid.bEnabled = false;
    pVerw->SplitterMeldMoved();
    EXPECT_NE(Grid.GetZellenKomponente(), nullptr);
    Grid.bEnabled = true;
    pVerw->SplitterMeldMoved();
    EXPECT_EQ(Grid.GetZellenKomponente(), nullptr);
}

// --- Group-address nodes ----------------------------------------------------------------------------------

class TGruppenKnotenTest : public TFormVerwKavTest
{
protected:
    TGruppenKnotenTest()
    {
        pMainEts = std::make_unique<TEtsMainGroup>(nullptr, 100, 1, "Licht");
        pMiddleEts = std::make_unique<TEtsMiddleGroup>(nullptr, 110, 100, 2, "EG");
        pMiddleFehlt = std::make_unique<TEtsMiddleGroup>(nullptr, 120, 100, 3, "OG");
        pSubEts = std::make_unique<TEtsSubGroup>(nullptr, 111, 110, 3, 0x0A03, "Bad");
        pMainEts->AddMiddleGroup(pMiddleEts.get());
        pMainEts->AddMiddleGroup(pMiddleFehlt.get());
        pMiddleEts->AddSubGroup(pSubEts.get());
        pOrdner = std::make_unique<NobexUlvoEts::TGrpAdrOrdner>(nullptr, 0, 0, "Gruppenadressen", 1);
        mapMain[100] = std::make_unique<NobexUlvoEts::TUlvoGrpAdrMain>(nullptr, 0, 0, AnsiString(), 1, pMainEts.get());
        mapMidSub[110] =
            std::make_unique<NobexUlvoEts::TUlvoGrpAdrMiddle>(nullptr, 0, 0, AnsiString(), 1, pMiddleEts.get());
        mapMidSub[111] = std::make_unique<NobexUlvoEts::TUlvoGrpAdrSub>(nullptr, 0, 0, AnsiString(), 1, pSubEts.get());
        Oeffne();
        pVerw->InitGrpAdr(hMain, pOrdner.get(), mapMidSub, mapMain);
    }
    TTreeNode* Knoten(int nId)
    {
        TDataBasis* p = mapMain.count(nId) ? mapMain[nId].get() : mapMidSub[nId].get();
        return pVerw->GetNodeFromData(p);
    }

    std::unique_ptr<TEtsMainGroup> pMainEts;
    std::unique_ptr<TEtsMiddleGroup> pMiddleEts, pMiddleFehlt;
    std::unique_ptr<TEtsSubGroup> pSubEts;
    std::unique_ptr<NobexUlvoEts::TGrpAdrOrdner> pOrdner;
    KavConfig::TFormVerw::MGrpAdr mapMain, mapMidSub;
};

TEST_F(TGruppenKnotenTest, LoadShowsMainGroupsAndExpandingFillsTheMissingOnes)
{
    TTreeNode* pOrdnerNode = pVerw->GetNodeFromData(pOrdner.get());
    ASSERT_NE(pOrdnerNode, nullptr);
    EXPECT_EQ(pVerw->GetTree().Items().Count(), 2);
    EXPECT_TRUE(Knoten(100)->HasChildren());

    // The folder asks with LParam 0 and adds nothing.
    pOrdnerNode->Expand(false);
    EXPECT_EQ(Gesendet(NobexBasic::WM_USER_LADEGRUPPENADRESSEN), std::vector<LPARAM>{0});
    EXPECT_EQ(pVerw->GetTree().Items().Count(), 2);

    // The main group: its middle groups; OG is missing in the device: one box with its name.
    Dialogs->Expect(IDOK, "Fehler", Ansi("Gruppenadresse nicht gefunden.\n\nOG"));
    Knoten(100)->Expand(false);
    ASSERT_NE(Knoten(110), nullptr);
    EXPECT_TRUE(Knoten(110)->HasChildren());
    EXPECT_EQ(Knoten(100)->Count(), 1);
    // Again: the present one is skipped, the missing one reported again.
    Dialogs->Expect(IDOK, "Fehler", "OG");
    pVerw->CreateGrpAdrChildNodes(Knoten(100));
    EXPECT_EQ(Knoten(100)->Count(), 1);

    // The middle group gets its sub group; a refused load refuses the expansion.
    Knoten(110)->Expand(false);
    ASSERT_NE(Knoten(111), nullptr);
    EXPECT_TRUE(Knoten(110)->Expanded());
    nLadeAntwort = 0;
    Knoten(110)->Collapse(false);
    Knoten(110)->Expand(false);
    EXPECT_FALSE(Knoten(110)->Expanded());
}

TEST_F(TGruppenKnotenTest, GroupWithNothingBelowLosesItsMarkAndTwoLevelsListSubGroupsDirectly)
{
    // OG is in the device but has no sub groups.
    mapMidSub[120] = std::make_unique<NobexUlvoEts::TUlvoGrpAdrMiddle>(nullptr, 0, 0, AnsiString(), 1, pMiddleFehlt.get());
    Knoten(100)->Expand(false);
    Knoten(120)->Expand(false);
    EXPECT_FALSE(Knoten(120)->HasChildren());
    EXPECT_FALSE(Knoten(120)->Expanded());

    // Two levels: a fresh window lists Bad directly below the main group.
    pDM->nGrpAdrStufen = 2;
    TFormVerwKav Zweites(*pDM, hMain, true);
    Zweites.InitGrpAdr(hMain, pOrdner.get(), mapMidSub, mapMain);
    TTreeNode* pMain = Zweites.GetNodeFromData(mapMain[100].get());
    pMain->Expand(false);
    ASSERT_EQ(pMain->Count(), 1);
    EXPECT_EQ(pMain->GetFirstChild()->Data(), mapMidSub[111].get());
}

TEST_F(TGruppenKnotenTest, NewGroupAddressAddsTheChainAndAsksTheHostToSort)
{
    lstNachrichten.clear();
    TFormVerwKav Leer(*pDM, hMain, true);
    // Making the new middle group visible opens the main group, which fills its other middle groups.
    Dialogs->Expect(IDOK, "Fehler", "OG");
    pVerw->CreateGroupAddressNodes(static_cast<NobexUlvoEts::TUlvoGrpAdrBasis*>(mapMain[100].get()),
                                   static_cast<NobexUlvoEts::TUlvoGrpAdrBasis*>(mapMidSub[110].get()),
                                   static_cast<NobexUlvoEts::TUlvoGrpAdrBasis*>(mapMidSub[111].get()), true);
    ASSERT_NE(Knoten(111), nullptr);
    EXPECT_EQ(Knoten(111)->Parent(), Knoten(110));
    EXPECT_EQ(Knoten(110)->Parent(), Knoten(100));
    Pump();
    std::vector<std::pair<WPARAM, LPARAM>> lstSort;
    for (const auto& m : lstNachrichten)
        if (m.nMsg == NobexBasic::WM_USER_TREESORT)
            lstSort.emplace_back(m.wParam, m.lParam);
    // The main group had its node: the first level that was missing is below it.
    ASSERT_EQ(lstSort.size(), 1u);
    EXPECT_EQ(lstSort[0], (std::pair<WPARAM, LPARAM>{1, reinterpret_cast<LPARAM>(mapMain[100].get())}));

    // A window without folder reports it and adds nothing.
    Dialogs->Expect(IDOK, "error (TDeviceInstanz::InsertGrpAdr)", "Can't find Groupaddress folder.");
    Leer.CreateGroupAddressNodes(nullptr, nullptr, nullptr, false);
    EXPECT_EQ(Leer.GetTree().Items().Count(), 0);
}

// --- Quick help ---------------------------------------------------------------------------------------

TEST(TRtfText, PlainTextOfControlWordsGroupsAndEscapes)
{
    const AnsiString s = KavConfig::TRtfText::PlainText(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}{\\*\\generator x;}"
        "\\pard\\f0\\fs20 #id12\\par Gr\\'fc\\'dfe {\\b fett}\\par\r\nA\\{b\\}\\\\c\\tab d\\u8364?e\\par}");
    EXPECT_EQ(s, Ansi("#id12\r\nGrüße fett\r\nA{b}\\c\td€e\r\n"));
    // Cut off: the text so far.
    EXPECT_EQ(KavConfig::TRtfText::PlainText("{\\rtf1 ab\\'f"), "ab");
}

// Runs: the formatting a group began with comes back at its end; \plain, \b0 and \ulnone end it;
// \par and \line are runs of their own.
TEST(TRtfText, RunsCarryBoldItalicUnderlineSizeAndBreaks)
{
    using KavConfig::TRtfText;
    struct TSoll
    {
        const char* pszText;
        TRtfText::TArt eArt;
        bool bFett, bKursiv, bUnterstrichen;
        int nHalbpunkte;
    };
    const std::vector<TSoll> lstSoll = {
        {"a", TRtfText::raText, false, false, false, 20},
        {"b", TRtfText::raText, true, false, false, 20},
        {"c", TRtfText::raText, true, true, false, 20},
        {"d", TRtfText::raText, false, false, false, 20},
        {"\r\n", TRtfText::raZeilenumbruch, false, false, false, 20},
        {"e", TRtfText::raText, false, false, true, 20},
        {"f", TRtfText::raText, false, false, false, 21},
        {"\r\n", TRtfText::raAbsatzende, false, false, false, 21},
        {"g", TRtfText::raText, false, false, true, 0},
        {"h", TRtfText::raText, false, false, false, 0},
    };
    const auto lst = TRtfText::Laeufe("{\\rtf1{\\fonttbl{\\f0\\b Arial;}}\\fs20 a{\\b b{\\i c}}d\\line\\ul e\\ul0\\fs21 f\\par "
                                      "\\plain\\uldb g\\ulnone h}");
    ASSERT_EQ(lst.size(), lstSoll.size());
    for (std::size_t i = 0; i < lst.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(lst[i].sText, lstSoll[i].pszText);
        EXPECT_EQ(lst[i].eArt, lstSoll[i].eArt);
        EXPECT_EQ(lst[i].bFett, lstSoll[i].bFett);
        EXPECT_EQ(lst[i].bKursiv, lstSoll[i].bKursiv);
        EXPECT_EQ(lst[i].bUnterstrichen, lstSoll[i].bUnterstrichen);
        EXPECT_EQ(lst[i].nHalbpunkte, lstSoll[i].nHalbpunkte);
    }
    // The runs of a range: text cut, a break where it starts.
    const auto lstTeil = TRtfText::Ausschnitt(lst, 2, 7);
    EXPECT_EQ(TRtfText::Text(lstTeil), "cd\r\ne");
    EXPECT_EQ(TRtfText::Text(TRtfText::Ausschnitt(lst, 5, 9)), "ef\r\n");
    EXPECT_EQ(TRtfText::Text(TRtfText::Ausschnitt(lst, 5, 8)), "ef") << "the break starts at 8";
    EXPECT_EQ(TRtfText::Text(TRtfText::Ausschnitt(lst, 9, 10)), "") << "its second half is no break";
}

class TQuickHelpTest : public TFormVerwKavTest
{
protected:
    void Datei(const char* sName, const std::string& sInhalt)
    {
        const std::filesystem::path p = Ordner.Pfad() / "Pertano" / "Help" / sName;
        KavConfigTest::Schreibe(p, sInhalt);
        pVerw->sQuickHelpFile = SystemPath(p.string());
    }
    std::string Pane() const
    {
        std::string s;
        for (const AnsiString& z : pVerw->lstQuickHelp)
            s += AnsiToUtf8(z) + "|";
        return s;
    }
};

TEST_F(TQuickHelpTest, TextFileSections)
{
    Oeffne();
    pVerw->CreateMeldeFenster();
    Datei("Hilfe.txt", "vorher\r\n#ID12\r\nZeile A\r\nZeile B\r\n#id13\r\nDreizehn\r\n#id-1\r\nAllgemein\r\n");
    pVerw->ShowOnlineHilfe(12);
    EXPECT_EQ(Pane(), "Zeile A|Zeile B|");
    pVerw->ShowOnlineHilfe(-1);
    EXPECT_EQ(Pane(), "Allgemein|");
    pVerw->ShowOnlineHilfe(99);
    EXPECT_EQ(Pane(), "");
    EXPECT_TRUE(pVerw->bRichEditReadOnly);
}

TEST_F(TQuickHelpTest, RichTextSectionsIndexLineAndTheGridCell)
{
    Oeffne();
    pVerw->CreateMeldeFenster();
    Datei("Pertano_deu.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 #id12\\par Taste \\'e4ndern\\par "
                             "#id13\\par Dreizehn\\par Ende}");
    pVerw->ShowOnlineHilfe(12);
    EXPECT_EQ(Pane(), "Taste \xC3\xA4ndern|");
    pVerw->ShowOnlineHilfe(13); // the last section runs to the end
    EXPECT_EQ(Pane(), "Dreizehn|Ende|");
    pVerw->ShowOnlineHilfe(7); // no section: the pane is emptied
    EXPECT_EQ(Pane(), "");
    pVerw->bShowQuickHelpIndex = true;
    pVerw->ShowOnlineHilfe(12);
    EXPECT_EQ(Pane(), "Index: #id12|Taste \xC3\xA4ndern|");

    // Entering a cell shows its section once; a tree selection shows #id-1 and resets the index, so
    // that the same cell shows its section again.
    pVerw->bShowQuickHelpIndex = false;
    TCell c;
    c.nHelpIndex = 13;
    pVerw->GridEnterCell(&pVerw->GetGridModel(), c);
    EXPECT_EQ(pVerw->nHelpIndex, 13);
    EXPECT_EQ(Pane(), "Dreizehn|Ende|");
    pVerw->lstQuickHelp.clear();
    pVerw->GridEnterCell(&pVerw->GetGridModel(), c);
    EXPECT_EQ(Pane(), "");
    pVerw->TreeChange(nullptr);
    EXPECT_EQ(pVerw->nHelpIndex, 0);
    pVerw->GridEnterCell(&pVerw->GetGridModel(), c);
    EXPECT_EQ(Pane(), "Dreizehn|Ende|");

    // Closed from its floating window: index 0, pane gone; the setting says so at the end.
    pVerw->MeldeFensterGeschlossen();
    EXPECT_FALSE(pVerw->HatMeldeFenster());
    EXPECT_EQ(pVerw->nHelpIndex, 0);
    pVerw.reset();
    EXPECT_EQ(GetPrivateProfileString("Options", "ShowQuickHelp", "x", Ordner.Pfad() / "KavConfig.ini"),
              "0");
}

// A quick-help file that is missing, or whose extension is neither ".txt" nor ".rtf" (the case
// counts), shows nothing new: a section shown and a tree selection leave the pane as it was,
// read-only again, without a box.
TEST_F(TQuickHelpTest, AMissingFileOrAnotherExtensionLeavesThePaneAsItWas)
{
    Oeffne();
    pVerw->CreateMeldeFenster();
    const std::string sAbschnitte = "#id12\r\nZwoelf\r\n#id-1\r\nAllgemein\r\n";
    for (const char* sName : {"fehlt.txt", "Hilfe.doc", "Hilfe.TXT"})
    {
        SCOPED_TRACE(sName);
        Datei("Hilfe.txt", "#id5\r\nFuenf\r\n");
        pVerw->ShowOnlineHilfe(5);
        ASSERT_EQ(Pane(), "Fuenf|");
        const AnsiString sFormatVorher = pVerw->sQuickHelpFormatiert;
        if (std::string(sName) == "fehlt.txt")
            pVerw->sQuickHelpFile = SystemPath((Ordner.Pfad() / "Pertano" / "Help" / sName).string());
        else
            Datei(sName, sAbschnitte);
        const std::size_t nBoxen = Dialogs->Shown().size();
        int nGeaendert = 0;
        bool bSchreibbar = false;
        pVerw->OnMeldeFensterGeaendert = [&] {
            ++nGeaendert;
            bSchreibbar = bSchreibbar || !pVerw->bRichEditReadOnly;
        };
        pVerw->ShowOnlineHilfe(12);
        pVerw->TreeChange(nullptr);
        EXPECT_EQ(nGeaendert, 2) << "both ran to their end";
        EXPECT_FALSE(bSchreibbar) << "read-only again before the pane is drawn";
        EXPECT_EQ(Pane(), "Fuenf|");
        EXPECT_EQ(pVerw->sQuickHelpFormatiert, sFormatVorher);
        EXPECT_TRUE(pVerw->bRichEditReadOnly);
        EXPECT_TRUE(pVerw->HatMeldeFenster());
        EXPECT_EQ(Dialogs->Shown().size(), nBoxen) << "no box";
        pVerw->OnMeldeFensterGeaendert = nullptr;
    }
}

// A help file that exists but cannot be read: selecting a node and entering a grid cell each show the
// box that names the file and why; the pane keeps what it showed, read-only and shown again; once the
// file reads, its section shows.
TEST_F(TQuickHelpTest, AHelpFileThatCannotBeReadIsNamedInTheBoxAndThePaneStays)
{
    Oeffne();
    pVerw->CreateMeldeFenster();
    const std::string sGut = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 #id12\\par {\\b Taste}\\par #id13\\par Dreizehn\\par}";
    struct TFall
    {
        const char* sName;
        void (*fnAnlegen)(const std::filesystem::path& p);
        const char* sMeldung;   // after the file's name
    };
    const TFall aFaelle[] = {
        {"Pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "Cannot open file \"%s\". It is not a regular file"},
        {"PastTheBound",
         [](const std::filesystem::path& p) {
             KavConfigTest::Schreibe(p, "{\\rtf1 #id12\\par x\\par}");
             std::filesystem::resize_file(p, 16 * 1024 * 1024 + 1);
         },
         "Cannot read file \"%s\". It holds more than 16 MiB, the most this file may hold"},
    };
    TCell c;
    c.nHelpIndex = 13;
    const std::pair<const char*, std::function<void()>> aWege[] = {
        {"tree selection", [&] { pVerw->TreeChange(nullptr); }},
        {"grid cell", [&] { pVerw->GridEnterCell(&pVerw->GetGridModel(), c); }},
    };
    for (const TFall& f : aFaelle)
        for (const auto& [sWeg, fnWeg] : aWege)
        {
            SCOPED_TRACE(std::string(f.sName) + ", " + sWeg);
            Datei("Pertano_deu.rtf", sGut);
            pVerw->ShowOnlineHilfe(12);
            const std::string sVorher = Pane();
            const AnsiString sFormatVorher = pVerw->sQuickHelpFormatiert;
            ASSERT_EQ(sVorher, "Taste|");
            const std::filesystem::path p = NativePath(pVerw->sQuickHelpFile);
            std::filesystem::remove(p);
            f.fnAnlegen(p);
            pVerw->SetHelpIndex(0);
            AnsiString sMeldung;
            sMeldung.printf(f.sMeldung, pVerw->sQuickHelpFile.c_str());
            Dialogs->Expect(IDOK, "Parameter Hilfe", sMeldung);
            {
                const TPipeWaechter Waechter(p.string());
                fnWeg();
                EXPECT_FALSE(Waechter.Gewartet()) << "the read waited at the pipe";
            }
            EXPECT_EQ(Pane(), sVorher);
            EXPECT_EQ(pVerw->sQuickHelpFormatiert, sFormatVorher);
            EXPECT_TRUE(pVerw->bRichEditReadOnly);
            EXPECT_TRUE(pVerw->bRichEditVisible);
            EXPECT_TRUE(pVerw->HatMeldeFenster());
            Dialogs.Check();
            std::filesystem::remove(p);
        }
    Datei("Pertano_deu.rtf", sGut);
    pVerw->SetHelpIndex(0);
    pVerw->GridEnterCell(&pVerw->GetGridModel(), c);
    EXPECT_EQ(Pane(), "Dreizehn|");
}

} // namespace
