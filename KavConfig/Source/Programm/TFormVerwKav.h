// TFormVerwKav: the data side of a project window: the tree, the list view and the property grid as
// models with their three controllers, the refresh of the right-hand view, the selection, the context
// actions, the group-address nodes and the quick-help pane. The Qt window shows these models and
// passes the user's clicks and keys to the handlers here; headless runs and tests call them directly.
//
// Window numbers come from a class-wide counter: the first window is 0. Messages go to the main
// window (the handle given to the constructor): WM_USER_FORMVERWCREATE is posted at creation,
// WM_USER_FORMVERWDESTROY sent at destruction, WM_USER_FORMVERWACTIVATE posted on activation,
// WM_USER_LADEGRUPPENADRESSEN sent for group-address nodes, WM_USER+119 posted after every refresh.
// WM_USER_TREESORT goes to the host window, which the window created at start gets with InitData.
//
// Settings (the program's settings file through the data module): [Window] placement, [Options]
// grid colours and sizes, TableAutoCellActivate, TabelAutoCellActivateRowNumber,
// EnableGlobalParameter, ShowQuickHelp, ShowQuickHelpIndex, [Debug] ShwInvTN. GUI thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "AnsiString.h"
#include "TFormVerw.h"
#include "TMenuItem.h"
#include "WinTypes.h"

class TCell;
class TDrawGridSE;
class TObject;
class TListViewModel;
class TTreeView;

namespace KavConfig {

class TCtrlGrid;
class TCtrlListView;
class TCtrlTree;
class TDMKav;
class TAction;

class TFormVerwKav : public TFormVerw
{
public:
    // The focused control: the commands take the selection of the list view while it has the focus.
    enum class TFokus
    {
        fkKeiner,
        fkTree,
        fkListView,
        fkGrid
    };
    // Where the tree scrolls while something is dragged over it.
    enum class TScrollModus
    {
        smKeiner,
        smRunter,
        smHoch
    };

    // hMain: the main window (data module's handle); bMitHost: the main window is also the host
    // window (every window but the one created at start).
    TFormVerwKav(TDMKav& DM, HWND hMain, bool bMitHost);
    ~TFormVerwKav() override;
    TFormVerwKav(const TFormVerwKav&) = delete;
    TFormVerwKav& operator=(const TFormVerwKav&) = delete;

    // --- TFormVerw.
    void DeleteGrpAdr() override {}
    void InitData(const MPointerList& mapObjekte, HWND hMain) override;
    void SetDeviceInstanz(TDeviceInstanz* pInstanz) override;
    void InitGrpAdr(HWND hMain, NobexUlvoEts::TGrpAdrOrdner* pOrdner, const MGrpAdr& mapMidSub,
                    const MGrpAdr& mapMain) override;
    TTreeNode* AddChildNode2Data(NobexBasic::TDataBasis* pParent, NobexBasic::TDataBasis* pObjekt,
                                 bool bSichtbar) override;
    TTreeNode* GetNodeFromData(NobexBasic::TDataBasis* pObjekt) override;
    void DeleteNode(TTreeNode* pNode, NobexBasic::TDataBasis* pObjekt) override;
    void UpdateTreeNamesAndIcon() override;
    void ClearTree() override { DeleteTreeViewNodes(); }

    // --- Operations of the main window and the device instance.
    void AktualisiereAnsicht(TTreeNode* pNode, int nCol, int nRow) override;
    void UpdateSystemNode(const MPointerList& mapObjekte) override;
    void UpdateTree(const MPointerList& mapObjekte);
    void UpdateIcon(NobexBasic::TDataBasis* pObjekt) override;
    void SelectNode(NobexBasic::TDataBasis* pObjekt) override;
    void TreeSort(TTreeNode* pNode, bool bRekursiv);
    void TreeSort(NobexBasic::TDataBasis* pObjekt, bool bRekursiv) override;
    void TreeBeginUpdate() override;
    void TreeEndUpdate() override;
    void TreeCollapseAll();
    void TreeExpandAll();
    void TreeExpand();
    void TreeCollapse();
    NobexBasic::TDataBasis* GetSelData(int nIndex);
    void DeleteTreeViewNodes();
    void LoadColor(int nCommon, int nTitle, int nCell, int nCellReadOnly, int nGitterlinien) override;
    void LoadSize(bool bAutoSize, int nColWidth) override;
    void DeactivateActiveGridCell();
    // This window takes over another window's tree (nothing for itself).
    void Abgleich(TFormVerw* pAnderes) override;
    // A new window opens as a further view of another one.
    void Assign(TFormVerwKav* pQuelle);
    void GetRegData();
    void SetRegData();
    // Own messages: WM_USER_DELETEZELLENKOMPONENTE, WM_USER_FOCUSCONTROL; false for any other.
    bool Dispatch(UINT nMsg, WPARAM wParam, LPARAM lParam);

    // --- Events of the form and its controls (the Qt window calls them).
    void FormActivate();
    void FormDeactivate() { bAktiv = false; }
    void TreeChange(TTreeNode* pNode);
    void TreeEnter();
    void TreeExit();
    // The list view gets the focus: only traced.
    void ListViewEnter();
    // Events that only trace: the tree collapsed or is about to, is drawn, the mouse moves over it,
    // a node's text was edited; the list's items changed; the window may and did change its size.
    void TreeCollapsed(TTreeNode* pNode);
    void TreeCollapsing(TTreeNode* pNode, bool& bAllowCollapse);
    void TreeCustomDraw();
    void TreeMouseMove(int nX, int nY);
    void TreeEdited(TTreeNode* pNode, AnsiString& sText);
    void ListViewChange(int nIndex);
    void FormCanResize(int& nNewWidth, int& nNewHeight, bool& bResize);
    void FormResize();
    // Whether FormResize is bound to the window's resize: as the form is made, and again when the main
    // window sets a device into the window; the close of the device removes it.
    bool bResizeHandler = true;
    // The width of a caption in the list's font, in pixels (the window's face measures it; without a
    // face an average character width of 7 pixels).
    std::function<int(const AnsiString&)> fnTextBreite;
    // Right button on the tree at a point: selects the node there; true when its context menu opens.
    bool TreeRechtsKlick(int nX, int nY);
    // Ctrl with C / V on the tree.
    void TreeKeyDown(char cTaste, bool bCtrl);
    void ListViewSelectItem(int nIndex, bool bSelected);
    // Right button on the list: true when its context menu opens.
    bool ListViewRechtsKlick();
    void ListViewDblClick(int nX, int nY);
    // Key on the form or the list: Tab, F1, F6 (VK codes).
    void FormKeyDown(WORD nTaste);
    // Drag and drop onto this window's tree or list at a model point (rows of nItemHeight from the
    // top item). pSource: the model control where the drag started (a tree or list of any project
    // window). The controllers decide; a drop asks again before the objects act and answers whether
    // it was carried out.
    bool TreeDragOver(TObject* pSource, int nX, int nY);
    bool TreeDragDrop(TObject* pSource, int nX, int nY);
    // A drag starts from or ends on this window's tree: no scroll, the scroll timer on / off.
    void TreeStartDrag();
    void TreeEndDrag();
    // One tick of the 50 ms scroll timer (it runs while bTimerTreeScroll is set): cursor height and the
    // tree's top and bottom edge on screen (0 when they cannot be read), the tree font's height
    // (negative for point sizes). Near the top edge the tree scrolls one line up, near the bottom one
    // line down (down wins); elsewhere the timer switches itself off. The answer is the scroll.
    TScrollModus TimerTreeScrollTimer(int nCursorY, int nTreeTop, int nTreeBottom, int nFontHeight);
    bool ListViewDragOver(TObject* pSource, int nX, int nY);
    bool ListViewDragDrop(TObject* pSource, int nX, int nY);
    // The splitter is dragged: a grid with the focus loses its in-place editor, the tree takes the
    // focus. The resize is always allowed.
    void Splitter1CanResize();
    // The splitter above the quick-help pane was moved: an enabled grid loses its in-place editor.
    void SplitterMeldMoved();
    // Sets the focus as the view's controls report it or as the window's own handling moves it; the
    // tree's enter and exit handlers run when the focus moves onto or off the tree. OnFokusGeaendert
    // follows every call.
    void SetFokus(TFokus eFokus);
    TFokus GetFokus() const { return m_eFokus; }

    // --- Context actions.
    // addItem / deleteItem null: the tree menu's MAdd / MDelete.
    void CheckActionList(NobexBasic::TDataBasis* pObjekt, TTreeNode* pNode, TMenuItem* pAdd = nullptr,
                         TMenuItem* pDelete = nullptr);
    void CheckListViewMenu(NobexBasic::TDataBasis* pObjekt, bool bSelected);
    // A click on a context-menu item: the bound action's handler, when the item is shown and enabled.
    void MenuKlick(const TMenuItem& Item);
    // The actions the context actions set, made in the data module when missing.
    static const std::vector<const char*>& KontextAktionen();

    // --- Group-address nodes.
    NobexUlvoEts::TGrpAdrOrdner* GetGrpAdrOrdner() const { return m_pGrpAdrOrdner; }
    void CheckForGA(TTreeNode* pNode);
    void TreeExpanding(TTreeNode* pNode, bool& bAllowExpansion);
    void TreeExpanded(TTreeNode* pNode);
    void CreateGrpAdrChildNodes(TTreeNode* pNode);
    void CreateGroupAddressNodes(NobexUlvoEts::TUlvoGrpAdrBasis* pMain, NobexUlvoEts::TUlvoGrpAdrBasis* pMiddle,
                                 NobexUlvoEts::TUlvoGrpAdrBasis* pSub, bool bSichtbar);

    // --- Quick help.
    void CreateMeldeFenster();
    void DockComponents();
    void ShowOnlineHilfe(int nIndex);
    void SetHelpIndex(int nIndex) { nHelpIndex = nIndex; }
    void GridEnterCell(TDrawGridSE* pGrid, TCell& Cell);
    // The message window closes: pane and splitter go, help index 0, panel hidden.
    void MeldeFensterGeschlossen();
    // The message window floats (panel and splitter hidden) or is docked again (shown).
    void MeldeFensterSchwebt(bool bSchwebt);
    bool HatMeldeFenster() const { return bRichEdit; }
    bool ZeigeMeldungsfenster() override;
    void VerbergeMeldungsfenster() override;

    // --- Models and controllers.
    TTreeView& GetTree() { return *m_pTree; }
    TListViewModel& GetListViewModel() { return *m_pListView; }
    TDrawGridSE& GetGridModel() { return *m_pGrid; }
    TDrawGridSE* GetGrid() override { return m_pGrid.get(); }
    TListView* GetListView() override { return m_pListView.get(); }
    TCtrlTree& GetCtrlTree() { return *m_pCtrlTree; }
    TCtrlListView& GetCtrlListView() { return *m_pCtrlListView; }
    TCtrlGrid& GetCtrlGrid() { return *m_pCtrlGrid; }
    int GetNummer() const { return m_nNummer; }
    AnsiString GetCaption() const { return m_sCaption; }
    void SetCaption(const AnsiString& sCaption) { m_sCaption = sCaption; }
    HWND GetHostWindow() const { return m_hHost; }
    TDeviceInstanz* GetDeviceInstanz() const { return m_pInstanz; }
    // The class-wide window counter back to 0 (tests).
    static void ResetZaehler();

    // Menu items of the two context menus.
    TMenuItem MAdd{"MAdd"};
    TMenuItem MDelete{"MDelete"};
    TMenuItem MLvDummyAdd{"MLvDummyAdd"};
    TMenuItem MLvDummyDelete{"MLvDummyDelete"};
    bool bMGlobalParamSeparatorVisible = false;

    // Placement, as the settings give it and the Qt window reports it.
    int nTop = 10, nLeft = 10, nHeight = 300, nWidth = 620, nTreeWidth = 200, nWindowState = 0;
    // Settings read at creation (colours and sizes again on the main window's messages).
    int nColorGridCommon = 0, nColorGridTitle = 0, nColorGridCell = 0, nColorGridCellReadOnly = 0, nGitterlinien = 1;
    bool bGridAutoSize = true;
    int nGridColDefSize = 150;
    bool bTableAutoCellActivate = true;
    int nTabelAutoCellActivateRowNumber = 0;
    bool bEnableGlobalParameter = false;

    // State.
    bool bAufbau = false; // building: a selection change does not refresh the view
    bool bAktiv = true;
    TScrollModus eScrollModus = TScrollModus::smKeiner;
    bool bTimerTreeScroll = false;
    int nHelpIndex = 0;
    AnsiString sQuickHelpFile;
    bool bShowQuickHelpIndex = false;
    // The quick-help pane: panel, splitter and rich edit (its lines, read-only state, visibility).
    bool bMeldPanel = false;
    bool bMeldPanelVisible = false;
    bool bSplitter = false;
    bool bRichEdit = false;
    bool bRichEditVisible = false;
    bool bRichEditReadOnly = true;
    // The rectangle the pane was last docked in (left, top, right, bottom), screen coordinates; set
    // when the pane is floated.
    int aMeldDockRect[4] = {0, 0, 0, 0};
    std::vector<AnsiString> lstQuickHelp;
    // The section of a rich-text file with its formatting, as Qt's rich-text widgets draw it (HTML,
    // Windows-1252); empty for a text file: the lines are the pane's text then.
    AnsiString sQuickHelpFormatiert;
    // Called when the pane was created, floated, docked or closed, so that the Qt window builds, moves
    // or removes its widgets.
    std::function<void()> OnMeldeFensterGeaendert;
    // Called after the right-hand view was refreshed (the Qt window shows the list or the grid).
    std::function<void()> OnAnsichtGeaendert;
    // Called after every SetFokus (the Qt window moves its keyboard focus to the control while it is
    // the active window).
    std::function<void()> OnFokusGeaendert;
    // Posts a Tab key to the grid (the Qt window posts it to the grid's view, which moves to the next
    // cell when the key arrives). FormKeyDown calls it for Tab while the grid is visible.
    std::function<void()> OnTabAnGrid;
    // Called when a grid cell was entered while the pane shows its help: the pane's host comes to the
    // front (the Qt window raises the floating pane; the keyboard focus stays where it is).
    std::function<void()> OnMeldeFensterNachVorn;

private:
    // Whether the tree takes a drop at the point (asks the tree controller).
    bool TreeNimmtAn(TObject* pSource, int nX, int nY);

    TDMKav& m_DM;
    HWND m_hMain;
    HWND m_hHost = nullptr;
    int m_nNummer;
    AnsiString m_sCaption;
    TFokus m_eFokus = TFokus::fkKeiner;
    TDeviceInstanz* m_pInstanz = nullptr;
    std::unique_ptr<TTreeView> m_pTree;
    std::unique_ptr<TListViewModel> m_pListView;
    std::unique_ptr<TDrawGridSE> m_pGrid;
    std::unique_ptr<TCtrlTree> m_pCtrlTree;
    std::unique_ptr<TCtrlListView> m_pCtrlListView;
    std::unique_ptr<TCtrlGrid> m_pCtrlGrid;
    NobexUlvoEts::TGrpAdrOrdner* m_pGrpAdrOrdner = nullptr;
    const MGrpAdr* m_pMapMain = nullptr;
    const MGrpAdr* m_pMapMidSub = nullptr;
};

} // namespace KavConfig
