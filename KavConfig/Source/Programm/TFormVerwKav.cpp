// TFormVerwKav: the data side of a project window - construction and settings, the tree operations,
// the refresh of the right-hand view, selection, keys and the context menus.
#include "TFormVerwKav.h"

#include <algorithm>

#include "KavTexte.h"
#include "Messages.h"
#include "NobexHostMessages.h"
#include "NobexKavTexte.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TCtrlGrid.h"
#include "TCtrlListView.h"
#include "TCtrlTree.h"
#include "TCursorHourGlass.h"
#include "TDMKav.h"
#include "TDataBasis.h"
#include "TDeviceInstanz.h"
#include "TDrawGridSE.h"
#include "TListViewModel.h"
#include "TTreeViewModel.h"
#include "TUpdateGuard.h"
#include "TWertGuard.h"
#include "KavKonstanten.h"

namespace KavConfig {

using namespace KavKonstanten;

namespace {

// Number for the next window, counted up by each construction and not lowered when a window
// closes. It appears in the caption and shifts the window's position.
int g_nZaehler = 0;

// Posted to the main window at the end of AktualisiereAnsicht with an object in lParam; the
// receiver has to use the same number.
constexpr UINT ncWmAnsichtAktualisiert = WM_USER + 119;
constexpr WORD ncVkTab = 0x09;
constexpr WORD ncVkF1 = 0x70;
constexpr WORD ncVkF6 = 0x75;
constexpr int ncTextProjektierung = 9095;

// The cast is not checked at run time. Whatever is stored as a node's data must therefore be a
// TDataBasis pointer or null, and a pointer to a derived class has to be converted before it is
// stored.
NobexBasic::TDataBasis* ObjektVon(const TTreeNode* pNode)
{
    return pNode != nullptr ? static_cast<NobexBasic::TDataBasis*>(pNode->Data()) : nullptr;
}


} // namespace

// The names of the actions that the context menus switch. The constructor registers those the data
// module does not have yet, so a name newly used in CheckActionList belongs in this list too.
const std::vector<const char*>& TFormVerwKav::KontextAktionen()
{
    LOGFKT("TFormVerw::KontextAktionen");
    static const std::vector<const char*> lst = {
        "ACollapse", "AExpand", "ACopy", "ALinkObjToGrpAdr", "ALinkObjToInternAdr", "ACreateInternGrp",
        "ADeleteInternGrp", "AMoveNodeUp", "AMoveNodeDown", "ALogikgatterAdd", "ALogikgatterEingangAdd",
        "ALogikgatterDelete", "ALogikgatterEingangDelete", "AZeileAdd", "AZeileDelete", "ASzeneAdd", "ASzeneDelete",
        "ATastsensorAdd", "ATastsensorDelete", "ARename", "AGlobalParameter", "AMenueAdd", "AMenueDelete", "AAdd",
        "ADelete"};
    return lst;
}

// Affects only windows created afterwards; open ones keep the number they took at construction.
void TFormVerwKav::ResetZaehler()
{
    LOGFKT("TFormVerw::ResetZaehler");
    g_nZaehler = 0;
}

// --- Construction ------------------------------------------------------------------------------------

TFormVerwKav::TFormVerwKav(TDMKav& DM, HWND hMain, bool bMitHost)
    : m_DM(DM), m_hMain(hMain), m_hHost(bMitHost ? hMain : nullptr), m_nNummer(g_nZaehler++)
{
    LOGFKT("TFormVerw::FormCreate");
    // The actions live in the data module and are shared by all windows. An existing one is left
    // alone with its caption and handler; a missing one is added as a placeholder that has its
    // name as caption.
    for (const char* sName : KontextAktionen())
        if (m_DM.FindeAktion(sName) == nullptr)
        {
            TAction a;
            a.sName = sName;
            a.sCaption = sName;
            m_DM.Aktionen.push_back(std::move(a));
        }
    // Starting values only: CheckActionList binds the items to whichever action fits the selected
    // object.
    MAdd.sAktion = "AAdd";
    MDelete.sAktion = "ADelete";
    MLvDummyAdd.sAktion = "AAdd";
    MLvDummyDelete.sAktion = "ADelete";

    // Init: the list view, the tree, the grid and their controllers.
    m_pListView = std::make_unique<TListViewModel>();
    m_pTree = std::make_unique<TTreeView>();
    m_pGrid = std::make_unique<TDrawGridSE>(nullptr);
    // The controllers receive plain pointers to the models, so each model has to exist before its
    // controller and must outlast it.
    m_pCtrlListView = std::make_unique<TCtrlListView>(m_pListView.get());
    m_pCtrlTree = std::make_unique<TCtrlTree>(m_pTree.get());
    m_pGrid->OnEnterCell = [this](TDrawGridSE* pGrid, TCell& Cell) { GridEnterCell(pGrid, Cell); };
    m_pCtrlGrid = std::make_unique<TCtrlGrid>(m_pGrid.get());
    // These handlers capture this window. The destructor therefore detaches them before it takes
    // the controllers apart; OnCompare captures nothing and can stay.
    m_pTree->OnChange = [this](TTreeView*, TTreeNode* pNode) { TreeChange(pNode); };
    m_pTree->OnCompare = [](TTreeView*, TTreeNode* p1, TTreeNode* p2, int& n) { TCtrlTree::Compare(p1, p2, n); };
    m_pTree->OnExpanding = [this](TTreeView*, TTreeNode* pNode, bool& bAllow) { TreeExpanding(pNode, bAllow); };
    m_pTree->OnExpanded = [this](TTreeView*, TTreeNode* pNode) { TreeExpanded(pNode); };
    m_pCtrlTree->bShwInvTN = m_DM.ReadBool(sIniDebug, "ShwInvTN", false);

    // InitTexte.
    m_sCaption = GetKavText(ncTextProjektierung) + ":" + AnsiString(m_nNummer);
    sQuickHelpFile = m_DM.sHelpOrdner + NobexKav::GetNobexKavText(NobexKav::ktQuickHelpDatei);
    // Has to run before the next line and before the global parameter setting is used below,
    // because it fills the fields they read. LoadColor in turn needs the grid controller created
    // above.
    GetRegData();
    LoadColor(nColorGridCommon, nColorGridTitle, nColorGridCell, nColorGridCellReadOnly, nGitterlinien);
    nHelpIndex = 0;
    // Posted, not sent, so the main window handles it only after the construction is over. The
    // pointer is converted to TFormVerw first, because the receiver can only turn lParam back into
    // the very type that was put in.
    if (m_hMain != nullptr)
        PostMessage(m_hMain, NobexBasic::WM_USER_FORMVERWCREATE, 0, reinterpret_cast<LPARAM>(static_cast<TFormVerw*>(this)));
    m_pGrid->bDoubleBuffered = true;
    m_pTree->bDoubleBuffered = true;
    bMGlobalParamSeparatorVisible = bEnableGlobalParameter;
    // The action is shared, so the window created last decides whether it is visible.
    if (TAction* p = m_DM.FindeAktion("AGlobalParameter"))
        p->bVisible = bEnableGlobalParameter;
}

TFormVerwKav::~TFormVerwKav()
{
    LOGFKT("TFormVerw::FormDestroy");
    // Settings are saved first, while all fields and controls are still complete.
    SetRegData();
    // No selection events while the controls go.
    m_pTree->OnChange = nullptr;
    m_pTree->OnExpanding = nullptr;
    m_pTree->OnExpanded = nullptr;
    // Controllers go before their models, which the member pointers release only after this body
    // has ended.
    m_pCtrlTree.reset();
    m_pCtrlGrid.reset();
    m_pCtrlListView.reset();
    // Sent, not posted: the call returns only when the main window has dealt with it, while this
    // object still exists. The controllers are already gone, so the handler must not call methods
    // that work through them.
    if (m_hMain != nullptr)
        SendMessage(m_hMain, NobexBasic::WM_USER_FORMVERWDESTROY, 0, reinterpret_cast<LPARAM>(static_cast<TFormVerw*>(this)));
}

void TFormVerwKav::GetRegData()
{
    LOGFKT("TFormVerw::GetRegData");
    TDMKav& D = m_DM;
    // Each further window is shifted by 10 so that it does not hide the one before. With a stored
    // value of 10, window number 2 opens at 10 + 10 * 2 = 30.
    nTop = D.ReadNumber(sIniWindow, sIniVerwTop, 10) + 10 * m_nNummer;
    nLeft = D.ReadNumber(sIniWindow, sIniVerwLeft, 10) + 10 * m_nNummer;
    nHeight = D.ReadNumber(sIniWindow, sIniVerwHeight, 300);
    nWidth = D.ReadNumber(sIniWindow, sIniVerwWidth, 620);
    nTreeWidth = D.ReadNumber(sIniWindow, sIniTreeWidth, 200);
    nWindowState = D.ReadNumber(sIniWindow, sIniVerwState, 0);
    // The grid's colours with the defaults the main window reads and writes them with (the data
    // module's), so that a stored colour reads back as the one written.
    nColorGridCommon = D.ReadNumber(sIniOptions, sIniColorGridCommmon, D.nColorGridCommmon);
    nColorGridTitle = D.ReadNumber(sIniOptions, sIniColorGridTitle, D.nColorGridTitle);
    nColorGridCell = D.ReadNumber(sIniOptions, sIniColorGridCell, D.nColorGridCell);
    nColorGridCellReadOnly = D.ReadNumber(sIniOptions, sIniColorGridCellReadOnly, D.nColorGridCellReadOnly);
    nGitterlinien = D.ReadNumber(sIniOptions, sIniGitternetzlinien, D.nGitternetzlinien);
    bGridAutoSize = D.ReadBool(sIniOptions, sIniGridAutoSize, true);
    nGridColDefSize = D.ReadNumber(sIniOptions, sIniGridColDefSize, 150);
    bTableAutoCellActivate = D.ReadBool(sIniOptions, sIniTableAutoCellActivate, true);
    // The row that TreeChange activates when the automatic cell activation above is on.
    nTabelAutoCellActivateRowNumber = D.ReadNumber(sIniOptions, sIniTabelAutoCellActivateRowNumber, 0);
    bEnableGlobalParameter = D.ReadBool(sIniOptions, sIniEnableGlobalParameter, false);
    bShowQuickHelpIndex = D.ReadBool(sIniOptions, sIniShowQuickHelpIndex, false);
    // SetRegData stores bRichEdit under this same key, which is how the quick help's state carries
    // over to the next window.
    if (D.ReadBool(sIniOptions, sIniShowQuickHelp, false))
        CreateMeldeFenster();
}

void TFormVerwKav::SetRegData()
{
    LOGFKT("TFormVerw::SetRegData");
    TDMKav& D = m_DM;
    // In any state other than 0 the current bounds are not written, so the last ones from state 0
    // remain stored and can be used again later.
    if (nWindowState == 0)
    {
        D.WriteNumber(sIniWindow, sIniVerwTop, nTop);
        D.WriteNumber(sIniWindow, sIniVerwLeft, nLeft);
        D.WriteNumber(sIniWindow, sIniVerwHeight, nHeight);
        D.WriteNumber(sIniWindow, sIniVerwWidth, nWidth);
    }
    D.WriteNumber(sIniWindow, sIniVerwState, nWindowState);
    D.WriteNumber(sIniWindow, sIniTreeWidth, nTreeWidth);
    // Only the two quick help options are written back from here; the colours, sizes and other
    // options are merely read by this window.
    D.WriteBool(sIniOptions, sIniShowQuickHelpIndex, bShowQuickHelpIndex);
    D.WriteBool(sIniOptions, sIniShowQuickHelp, bRichEdit);
}

// --- Tree operations ---------------------------------------------------------------------------------

void TFormVerwKav::SetDeviceInstanz(TDeviceInstanz* pInstanz)
{
    LOGFKT("TFormVerw::SetDeviceInstanz");
    // The window and the tree controller each keep the pointer, so a change of device has to pass
    // through this method to keep them equal.
    m_pInstanz = pInstanz;
    m_pCtrlTree->SetDeviceInstanz(pInstanz);
}

void TFormVerwKav::InitData(const MPointerList& mapObjekte, HWND hMain)
{
    LOGFKT("TFormVerw::InitData");
    m_hHost = hMain;
    {
        // While bAufbau is true, TreeChange does not rebuild the right-hand view. Otherwise each
        // selection change during the build would refresh it from a half-finished tree. The block
        // ends before the one refresh that is wanted.
        const TWertGuard Aufbau(bAufbau, true, false);
        m_pCtrlTree->InitTree(mapObjekte);
    }
    // Negative coordinates mean that no cell is activated and the grid does not take the focus.
    AktualisiereAnsicht(nullptr, -1, -1);
    m_pTree->AlphaSort(true);
}

void TFormVerwKav::UpdateSystemNode(const MPointerList& mapObjekte)
{
    LOGFKT("TFormVerw::UpdateSystemNode");
    {
        const TWertGuard Aufbau(bAufbau, true, false);
        m_pCtrlTree->UpdateSystemNode(mapObjekte);
    }
    // Here column 1 and row 0 are passed, so a grid view takes the focus again after the update,
    // unlike after InitData.
    AktualisiereAnsicht(nullptr, 1, 0);
}

void TFormVerwKav::UpdateTree(const MPointerList& mapObjekte)
{
    LOGFKT("TFormVerw::UpdateTree");
    {
        const TWertGuard Aufbau(bAufbau, true, false);
        m_pCtrlTree->UpdateTree(mapObjekte);
    }
    AktualisiereAnsicht(nullptr, 1, 0);
}

void TFormVerwKav::UpdateTreeNamesAndIcon()
{
    LOGFKT("TFormVerw::UpdateTreeNamesAndIcon");
    m_pCtrlTree->UpdateNamesAndIcon();
}

void TFormVerwKav::UpdateIcon(NobexBasic::TDataBasis* pObjekt)
{
    LOGFKT("TFormVerw::UpdateIcon");
    // An object without a node in this window is skipped.
    if (TTreeNode* pNode = m_pCtrlTree->GetNodeFromData(pObjekt))
        m_pCtrlTree->UpdateIcon(pNode, pObjekt);
}

// The object is removed from both sides, because a list view item keeps the same object pointer as
// the tree node and would otherwise go on pointing at it.
void TFormVerwKav::DeleteNode(TTreeNode* pNode, NobexBasic::TDataBasis* pObjekt)
{
    LOGFKT("TFormVerw::DeleteNode");
    m_pCtrlTree->DeleteNode(pNode, pObjekt);
    m_pCtrlListView->DeleteItem(pObjekt);
}

// Returns the new node, or null if the controller made none. With bSichtbar the node is brought
// into view, which opens its parents.
TTreeNode* TFormVerwKav::AddChildNode2Data(NobexBasic::TDataBasis* pParent, NobexBasic::TDataBasis* pObjekt,
                                           bool bSichtbar)
{
    LOGFKT("TFormVerw::AddChildNode2Data");
    TTreeNode* pNeu = m_pCtrlTree->AddChildNode2Data(pParent, pObjekt);
    if (bSichtbar && pNeu != nullptr)
    {
        // MakeVisible may scroll the tree, so the topmost line is remembered and shown again
        // afterwards: the branch is open, yet the user's place in the tree is kept.
        TTreeNode* pTop = m_pTree->TopItem();
        pNeu->MakeVisible();
        if (pTop != nullptr)
            pTop->MakeVisible();
    }
    return pNeu;
}

TTreeNode* TFormVerwKav::GetNodeFromData(NobexBasic::TDataBasis* pObjekt)
{
    LOGFKT("TFormVerw::GetNodeFromData");
    return m_pCtrlTree->GetNodeFromData(pObjekt);
}

void TFormVerwKav::SelectNode(NobexBasic::TDataBasis* pObjekt)
{
    LOGFKT("TFormVerw::SelectNode");
    m_pCtrlTree->SelectNode(pObjekt);
}

// A null node sorts nothing, whereas a null object in the overload below stands for the first node
// of the tree.
void TFormVerwKav::TreeSort(TTreeNode* pNode, bool bRekursiv)
{
    LOGFKT("TFormVerw::TreeSort");
    if (pNode != nullptr)
        pNode->AlphaSort(bRekursiv);
}

void TFormVerwKav::TreeSort(NobexBasic::TDataBasis* pObjekt, bool bRekursiv)
{
    LOGFKT("TFormVerw::TreeSort");
    // An object without a node, or an empty tree, gives a null node here and so ends without
    // sorting.
    TreeSort(pObjekt != nullptr ? m_pCtrlTree->GetNodeFromData(pObjekt) : m_pTree->Items().GetFirstNode(), bRekursiv);
}

// Needs a matching TreeEndUpdate on every path, or the tree stays without painting.
void TFormVerwKav::TreeBeginUpdate()
{
    LOGFKT("TFormVerw::TreeBeginUpdate");
    m_pTree->Items().BeginUpdate();
}
void TFormVerwKav::TreeEndUpdate()
{
    LOGFKT("TFormVerw::TreeEndUpdate");
    m_pTree->Items().EndUpdate();
}

void TFormVerwKav::TreeCollapseAll()
{
    LOGFKT("TFormVerw::TreeCollapseAll");
    m_pCtrlTree->CollapseAll();
}
void TFormVerwKav::TreeExpandAll()
{
    LOGFKT("TFormVerw::TreeExpandAll");
    m_pCtrlTree->ExpandAll();
}
void TFormVerwKav::TreeExpand()
{
    LOGFKT("TFormVerw::TreeExpand");
    m_pCtrlTree->Expand();
}
void TFormVerwKav::TreeCollapse()
{
    LOGFKT("TFormVerw::TreeCollapse");
    m_pCtrlTree->Collapse();
}

// The focus decides whose selection counts. With the grid focused it is still the tree's, since
// the grid shows the object selected there.
NobexBasic::TDataBasis* TFormVerwKav::GetSelData(int nIndex)
{
    LOGFKT("TFormVerw::GetSelData");
    return m_eFokus == TFokus::fkListView ? m_pCtrlListView->GetSelData(nIndex) : m_pCtrlTree->GetSelData(nIndex);
}

void TFormVerwKav::DeleteTreeViewNodes()
{
    LOGFKT("TFormVerw::DeleteTreeViewNodes");
    {
        // Keeps TreeChange from rebuilding the view for nodes that are just being removed. The
        // view is not refreshed here afterwards either.
        const TWertGuard Aufbau(bAufbau, true, false);
        m_pTree->Items().Clear();
    }
}

void TFormVerwKav::LoadColor(int nCommon, int nTitle, int nCell, int nCellReadOnly, int nLinien)
{
    LOGFKT("TFormVerw::LoadColor");
    nColorGridCommon = nCommon;
    nColorGridCell = nCell;
    nColorGridTitle = nTitle;
    nColorGridCellReadOnly = nCellReadOnly;
    nGitterlinien = nLinien;
    // Mind the order: this method takes title before cell, the controller takes cell before title.
    // All are plain ints, so a swap would compile and simply exchange the two colours.
    m_pCtrlGrid->LoadColor(nCommon, nCell, nTitle, nCellReadOnly, nLinien);
}

void TFormVerwKav::LoadSize(bool bAutoSize, int nColWidth)
{
    LOGFKT("TFormVerw::LoadSize");
    bGridAutoSize = bAutoSize;
    nGridColDefSize = nColWidth;
    m_pCtrlGrid->LoadSize(bAutoSize, nColWidth);
}

void TFormVerwKav::DeactivateActiveGridCell()
{
    LOGFKT("TFormVerw::DeactivateActiveGridCell");
    m_pCtrlGrid->DeactivateActiveGridCell();
}

void TFormVerwKav::Abgleich(TFormVerw* pQuelle)
{
    LOGFKT("TFormVerw::Abgleich");
    auto* pAnderes = dynamic_cast<TFormVerwKav*>(pQuelle);
    // Nothing is done for a source that is null, of another window class or this window itself.
    if (pAnderes == nullptr || pAnderes == this)
        return;
    m_pCtrlTree->Abgleich(&pAnderes->GetTree(), false);
    AktualisiereAnsicht(nullptr, -1, -1);
}

void TFormVerwKav::Assign(TFormVerwKav* pQuelle)
{
    LOGFKT("TFormVerw::Assign");
    if (pQuelle == nullptr || pQuelle == this)
        return;
    // Only the pointers are taken over, so both windows then refer to the same group address data.
    // This and the true passed below are what sets Assign apart from Abgleich.
    m_pGrpAdrOrdner = pQuelle->m_pGrpAdrOrdner;
    m_pMapMain = pQuelle->m_pMapMain;
    m_pMapMidSub = pQuelle->m_pMapMidSub;
    m_pCtrlTree->Abgleich(&pQuelle->GetTree(), true);
    AktualisiereAnsicht(nullptr, 0, 0);
}

// Returns true for the two messages it knows, even if no control matched or the matching one was
// hidden; false leaves the message to the caller.
bool TFormVerwKav::Dispatch(UINT nMsg, WPARAM, LPARAM lParam)
{
    LOGFKT("TFormVerw::Dispatch");
    switch (nMsg)
    {
    case NobexBasic::WM_USER_DELETEZELLENKOMPONENTE:
        // Lets other parts close the cell editor by message without knowing the grid.
        m_pGrid->DeleteZellenKomponente();
        return true;
    case NobexBasic::WM_USER_FOCUSCONTROL:
        // The control is named by its model; a hidden one keeps the focus where it is.
        if (lParam == reinterpret_cast<LPARAM>(m_pGrid.get()) && m_pGrid->bVisible)
            SetFokus(TFokus::fkGrid);
        else if (lParam == reinterpret_cast<LPARAM>(m_pTree.get()) && m_pTree->bVisible)
            SetFokus(TFokus::fkTree);
        else if (lParam == reinterpret_cast<LPARAM>(m_pListView.get()) && m_pListView->bVisible)
            SetFokus(TFokus::fkListView);
        return true;
    }
    return false;
}

// --- The right-hand view -----------------------------------------------------------------------------

void TFormVerwKav::SetFokus(TFokus eFokus)
{
    LOGFKT("TFormVerw::SetFokus");
    // The old focus is kept because m_eFokus is changed before the exit and enter handlers run, so
    // they already see the new state.
    const TFokus eAlt = m_eFokus;
    m_eFokus = eFokus;
    m_pTree->bFocused = eFokus == TFokus::fkTree;
    m_pListView->bFocused = eFokus == TFokus::fkListView;
    m_pGrid->bFocused = eFokus == TFokus::fkGrid;
    // Leaving and entering the tree are reported only on a real change. OnFokusGeaendert below is
    // called even when the focus stays where it was.
    if (eAlt != eFokus)
    {
        if (eAlt == TFokus::fkTree)
            TreeExit();
        if (eFokus == TFokus::fkTree)
            TreeEnter();
    }
    if (OnFokusGeaendert)
        OnFokusGeaendert();
}

// Rebuilds the right-hand side for a node, or for the selected one when pNode is null; without
// either it changes nothing. The object's list style decides: 0 lists the node's children, 1 lets
// the object fill the grid. For another style the grid is merely emptied. nCol and nRow name the
// cell to activate, negative values none.
void TFormVerwKav::AktualisiereAnsicht(TTreeNode* pNode, int nCol, int nRow)
{
    LOGFKT("TFormVerw::AktualisiereAnsicht");
    if (pNode == nullptr)
        pNode = m_pTree->Selected();
    if (pNode == nullptr)
        return;
    TCursorHourGlass Sanduhr;
    if (m_pGrid->bVisible && m_pGrid->bEnabled && nCol >= 0 && nRow >= 0)
        SetFokus(TFokus::fkGrid);
    m_pGrid->Clear();
    // The handlers were set for the object shown before and must not fire for the next one.
    m_pGrid->ClearEventHandlers();

    NobexBasic::TDataBasis* pObjekt = ObjektVon(pNode);
    // Goes out with the message at the end: the node's own object, or in the list view the last
    // child that has one.
    NobexBasic::TDataBasis* pZuletzt = pObjekt;
    // A node without an object counts as style 0. That is why the grid branch can use pObjekt
    // without a test.
    const int nStyle = pObjekt != nullptr ? pObjekt->ListStyle() : 0;
    if (nStyle == 0)
    {
        const TUpdateGuard UpdateListe(m_pListView.get());
        // The 60 is a lower limit and keeps the list from being empty for max_element below. With
        // no children the column becomes 60 + 50 = 110 wide.
        std::vector<int> lstBreiten{60};
        // Only an active window moves the focus to its tree, so refreshing one in the background
        // does not disturb the user.
        if (bAktiv && m_pTree->bVisible)
            SetFokus(TFokus::fkTree);
        m_pListView->Clear();
        m_pListView->bVisible = true;
        m_pGrid->bVisible = false;
        m_pListView->bDragAutomatic = true;
        if (pNode->HasChildren())
        {
            TTreeNode* pKind = pNode->GetFirstChild();
            // The node reports children but has no first one to show. The method ends here with an
            // empty list and without the message to the main window; the update guard is released
            // by the return.
            if (pKind == nullptr)
            {
                if (OnAnsichtGeaendert)
                    OnAnsichtGeaendert();
                return;
            }
            for (; pKind != nullptr; pKind = pKind->GetNextSibling())
            {
                TListItem* pItem = m_pListView->Add();
                pItem->nImageIndex = pKind->ImageIndex;
                // Shared with the tree node, not copied. Double click and context menu use this
                // pointer to get back to the object.
                pItem->pData = pKind->Data();
                pItem->sCaption = pKind->Text();
                // Measured in the list's font by the face; without one at 7 pixels a character.
                lstBreiten.push_back(fnTextBreite ? fnTextBreite(pKind->Text()) : 7 * pKind->Text().Length());
                if (pKind->Data() != nullptr)
                    pZuletzt = ObjektVon(pKind);
            }
        }
        // Widest entry plus 50. Without fnTextBreite a caption of 20 characters counts 7 * 20 =
        // 140 and gives 190; one of 5 characters counts 35, so the 60 wins and gives 110.
        m_pListView->nColumnWidth = *std::max_element(lstBreiten.begin(), lstBreiten.end()) + 50;
    }
    else if (nStyle == 1)
    {
        // Both models are held during the switch from list to grid, and the guards release them at
        // the end of the block, also if the object raises an error.
        const TUpdateGuard UpdateGrid(m_pGrid.get());
        const TUpdateGuard UpdateListe(m_pListView.get());
        m_pGrid->Clear();
        m_pGrid->bAutoSize = bGridAutoSize;
        m_pGrid->nDefaultColWidth = bGridAutoSize ? 1 : nGridColDefSize;
        m_pGrid->bDoubleBuffered = true;
        m_pGrid->bVisible = true;
        m_pListView->bVisible = false;
        m_pListView->bDragAutomatic = false;
        m_pGrid->Clear();
        m_pGrid->SetRowCount(0);
        m_pGrid->SetColCount(2);
        m_pGrid->nFixedCols = 0;
        // Done only once the grid is visible and has its columns, and before the object fills it.
        if (nCol >= 0 && nRow >= 0)
            SetFokus(TFokus::fkGrid);
        pObjekt->BuildInfoWindow(m_pGrid.get(), m_pListView.get(), false, nCol, nRow);
        // Set a second time because the object had the grid in its hands and may have changed the
        // value.
        m_pGrid->nFixedCols = 0;
    }
    // Posted, so it is handled later: the object in lParam has to exist until then.
    PostMessage(m_hMain, ncWmAnsichtAktualisiert, 0, reinterpret_cast<LPARAM>(pZuletzt));
    if (OnAnsichtGeaendert)
        OnAnsichtGeaendert();
}

// --- Events ------------------------------------------------------------------------------------------

void TFormVerwKav::FormActivate()
{
    LOGFKT("TFormVerw::FormActivate");
    if (m_hMain != nullptr)
        PostMessage(m_hMain, NobexBasic::WM_USER_FORMVERWACTIVATE, 0, reinterpret_cast<LPARAM>(static_cast<TFormVerw*>(this)));
    bAktiv = true;
    // The grid shows the object selected in the tree, so with either focus the menus are set for
    // the tree's selection.
    if (m_eFokus == TFokus::fkTree || m_eFokus == TFokus::fkGrid)
        TreeEnter();
    else if (m_eFokus == TFokus::fkListView)
        ListViewEnter();
}

// From here to FormResize the handlers only log. Their reference arguments keep the caller's
// values, so a collapse, an edited text or a new size goes ahead as the caller set it.
void TFormVerwKav::ListViewEnter() { LOGFKT("TFormVerw::ListViewEnter"); }

void TFormVerwKav::TreeCollapsed(TTreeNode*) { LOGFKT("TFormVerw::TreeCollapsed"); }

void TFormVerwKav::TreeCollapsing(TTreeNode*, bool&) { LOGFKT("TFormVerw::TreeCollapsing"); }

void TFormVerwKav::TreeCustomDraw() { LOGFKT("TFormVerw::TreeCustomDraw"); }

void TFormVerwKav::TreeMouseMove(int, int) { LOGFKT("TFormVerw::TreeMouseMove"); }

void TFormVerwKav::TreeEdited(TTreeNode*, AnsiString&) { LOGFKT("TFormVerw::TreeEdited"); }

void TFormVerwKav::ListViewChange(int) { LOGFKT("TFormVerw::ListViewChange"); }

void TFormVerwKav::FormCanResize(int&, int&, bool&) { LOGFKT("TFormVerw::FormCanResize"); }

void TFormVerwKav::FormResize() { LOGFKT("TFormVerw::FormResize"); }

void TFormVerwKav::TreeChange(TTreeNode* pNode)
{
    LOGFKT("TFormVerw::TreeChange");
    ShowOnlineHilfe(-1);
    nHelpIndex = 0;
    CheckForGA(pNode);
    // During a build only the refresh is left out; help, group address check and actions are still
    // brought up to date.
    if (!bAufbau)
    {
        // With automatic activation the second column of the configured row is opened, for example
        // row 0 by default; otherwise the grid is filled without an active cell.
        if (bTableAutoCellActivate)
            AktualisiereAnsicht(pNode, 1, nTabelAutoCellActivateRowNumber);
        else
            AktualisiereAnsicht(pNode, -1, -1);
    }
    if (NobexBasic::TDataBasis* pObjekt = ObjektVon(pNode))
        CheckActionList(pObjekt, pNode);
}

void TFormVerwKav::TreeEnter()
{
    LOGFKT("TFormVerw::TreeEnter");
    TTreeNode* pNode = m_pTree->Selected();
    // Without a selection both arguments are null, and CheckActionList then hides the add and
    // delete items.
    CheckActionList(ObjektVon(pNode), pNode);
}

void TFormVerwKav::TreeExit()
{
    LOGFKT("TFormVerw::TreeExit");
    // Leaving does the same as entering, so the actions keep matching the tree's selection while
    // another control has the focus.
    TreeEnter();
}

// Returns false when there is no node under the cursor, leaving selection and menus untouched.
bool TFormVerwKav::TreeRechtsKlick(int nX, int nY)
{
    LOGFKT("TFormVerw::TreeRechtsKlick");
    TTreeNode* pNode = m_pTree->GetNodeAt(nX, nY);
    if (pNode == nullptr)
        return false;
    // Selected before the menu is prepared, so that its actions apply to the node clicked and not
    // to the one selected before.
    m_pTree->SetSelected(pNode);
    if (NobexBasic::TDataBasis* pObjekt = ObjektVon(pNode))
        CheckActionList(pObjekt, pNode);
    return true;
}

void TFormVerwKav::TreeKeyDown(char cTaste, bool bCtrl)
{
    LOGFKT("TFormVerw::TreeKeyDown");
    if (!bCtrl)
        return;
    if (cTaste == 'C' || cTaste == 'c')
    {
        if (TAction* p = m_DM.FindeAktion("ACopy"))
            p->Execute();
    }
    else if (cTaste == 'V' || cTaste == 'v')
    {
        // The open cell editor is closed and the view rebuilt before pasting, so the paste does
        // not meet a cell that is still being edited.
        m_pGrid->DeleteZellenKomponente();
        AktualisiereAnsicht(nullptr, 0, 0);
        if (TAction* p = m_DM.FindeAktion("APaste"))
            p->Execute();
    }
}

void TFormVerwKav::ListViewSelectItem(int nIndex, bool bSelected)
{
    LOGFKT("TFormVerw::ListViewSelectItem");
    // An index outside the list is ignored, as Item below needs a valid one.
    if (nIndex < 0 || nIndex >= m_pListView->Count())
        return;
    if (auto* pObjekt = static_cast<NobexBasic::TDataBasis*>(m_pListView->Item(nIndex)->pData))
        CheckListViewMenu(pObjekt, bSelected);
}

bool TFormVerwKav::ListViewRechtsKlick()
{
    LOGFKT("TFormVerw::ListViewRechtsKlick");
    TListItem* pItem = m_pListView->Selected();
    auto* pObjekt = pItem != nullptr ? static_cast<NobexBasic::TDataBasis*>(pItem->pData) : nullptr;
    if (pObjekt == nullptr)
        return false;
    // The list view has its own two menu items. With a null node, collapse and expand keep the
    // state given by the tree.
    CheckActionList(pObjekt, nullptr, &MLvDummyAdd, &MLvDummyDelete);
    return true;
}

void TFormVerwKav::ListViewDblClick(int nX, int nY)
{
    LOGFKT("TFormVerw::ListViewDblClick");
    TListItem* pItem = m_pListView->GetItemAt(nX, nY);
    if (pItem == nullptr || pItem->pData == nullptr)
        return;
    // The list only shows children, so opening an entry means selecting its node in the tree; the
    // resulting change event then rebuilds this view.
    if (TTreeNode* pNode = m_pCtrlTree->GetNodeFromData(static_cast<NobexBasic::TDataBasis*>(pItem->pData)))
        m_pTree->SetSelected(pNode);
}

void TFormVerwKav::FormKeyDown(WORD nTaste)
{
    LOGFKT("TFormVerw::FormKeyDown");
    if (nTaste == ncVkTab)
    {
        // Tab is not consumed: the key goes on as the control it was typed in takes it, and a Tab of
        // its own is posted to the visible grid, which moves to its next cell. A grid with the focus
        // has its own Tab already; a second one would skip a cell.
        if (m_pGrid->bVisible && m_eFokus != TFokus::fkGrid && OnTabAnGrid)
            OnTabAnGrid();
    }
    else if (nTaste == ncVkF1)
        m_DM.OpenHelpFile(m_hMain);
    else if (nTaste == ncVkF6)
    {
        // F6 moves from the tree to whichever right-hand view is visible, and from there back to
        // the tree. With an open cell editor it needs a second pass, noted here.
        bool bNochmal = false;
        {
            const TWertGuard Aufbau(bAufbau, true, false);
            if (m_eFokus == TFokus::fkTree)
            {
                if (m_pGrid->bVisible)
                    SetFokus(TFokus::fkGrid);
                else if (m_pListView->bVisible)
                    SetFokus(TFokus::fkListView);
            }
            else if (m_pGrid->GetZellenKomponente() != nullptr)
            {
                // A cell being edited: the in-place editor goes first, then the key comes again.
                m_pGrid->DeleteZellenKomponente();
                bNochmal = true;
            }
            else
            {
                if (m_pGrid->bVisible)
                    SetFokus(TFokus::fkGrid);
                SetFokus(TFokus::fkTree);
            }
        }
        // Called outside the block, so that the guard of the repeated call does not lie inside
        // this one. It repeats once: the editor is gone by then and the other branch is taken.
        if (bNochmal)
            FormKeyDown(ncVkF6);
    }
}

// Asks the controller without touching the scroll state, which lets TreeDragDrop use it too. The
// answer starts as false, so a source the controller does not react to is refused.
bool TFormVerwKav::TreeNimmtAn(TObject* pSource, int nX, int nY)
{
    LOGFKT("TFormVerw::TreeNimmtAn");
    bool bAccept = false;
    m_pCtrlTree->DragOver(m_pTree.get(), pSource, nX, nY, 0, bAccept);
    return bAccept;
}

bool TFormVerwKav::TreeDragOver(TObject* pSource, int nX, int nY)
{
    LOGFKT("TFormVerw::TreeDragOver");
    const bool bAccept = TreeNimmtAn(pSource, nX, nY);
    // Each movement clears the direction and starts the timer again; the direction itself is found
    // by TimerTreeScrollTimer from the cursor's position.
    eScrollModus = TScrollModus::smKeiner;
    bTimerTreeScroll = true;
    return bAccept;
}

void TFormVerwKav::TreeStartDrag()
{
    LOGFKT("TFormVerw::TreeStartDrag");
    eScrollModus = TScrollModus::smKeiner;
    bTimerTreeScroll = true;
}

void TFormVerwKav::TreeEndDrag()
{
    LOGFKT("TFormVerw::TreeEndDrag");
    eScrollModus = TScrollModus::smKeiner;
    // Stops the timer, or the tree could go on scrolling after the drag has ended.
    bTimerTreeScroll = false;
}

// Decides from the cursor's height whether the tree scrolls during a drag. The arithmetic expects
// a negative font height, as Windows uses for character heights.
TFormVerwKav::TScrollModus TFormVerwKav::TimerTreeScrollTimer(int nCursorY, int nTreeTop, int nTreeBottom,
                                                              int nFontHeight)
{
    LOGFKT("TFormVerw::TimerTreeScrollTimer");
    // The zones lie about one line deep at each edge, partly outside the tree.
    const int nZone = 5 - nFontHeight;
    // For a font height of -11 the zone is 16 and the half 5. With the tree from 100 to 300,
    // scrolling down applies from 296 to 310 and scrolling up from 90 to 104, as both limits are
    // exclusive.
    const int nHalb = -nFontHeight / 2;
    if (nTreeBottom - nHalb < nCursorY && nCursorY < nTreeBottom - nHalb + nZone)
        eScrollModus = TScrollModus::smRunter;
    else if (nTreeTop + nHalb - nZone < nCursorY && nCursorY < nTreeTop + nHalb)
        eScrollModus = TScrollModus::smHoch;
    else
    {
        // Outside both zones the timer switches itself off, and the next TreeDragOver starts it
        // again.
        eScrollModus = TScrollModus::smKeiner;
        bTimerTreeScroll = false;
    }
    return eScrollModus;
}

bool TFormVerwKav::TreeDragDrop(TObject* pSource, int nX, int nY)
{
    LOGFKT("TFormVerw::TreeDragDrop");
    // Asked once more at the drop, so the decision rests on the final position and not on an
    // earlier drag event.
    if (!TreeNimmtAn(pSource, nX, nY))
        return false;
    m_pCtrlTree->DragDrop(m_pTree.get(), pSource, nX, nY);
    return true;
}

bool TFormVerwKav::ListViewDragOver(TObject* pSource, int nX, int nY)
{
    LOGFKT("TFormVerw::ListViewDragOver");
    bool bAccept = false;
    m_pCtrlListView->DragOver(m_pListView.get(), pSource, nX, nY, 0, bAccept);
    return bAccept;
}

bool TFormVerwKav::ListViewDragDrop(TObject* pSource, int nX, int nY)
{
    LOGFKT("TFormVerw::ListViewDragDrop");
    // The same rule as in the tree: only a drop the controller accepts at this position is carried
    // out.
    if (!ListViewDragOver(pSource, nX, nY))
        return false;
    m_pCtrlListView->DragDrop(m_pListView.get(), pSource, nX, nY);
    return true;
}

void TFormVerwKav::Splitter1CanResize()
{
    LOGFKT("TFormVerw::Splitter1CanResize");
    // If the grid has the focus, its cell editor is closed and the focus moves to the tree before
    // the widths change, since the editor was placed for the old cell size.
    if (m_eFokus != TFokus::fkGrid)
        return;
    m_pGrid->DeleteZellenKomponente();
    SetFokus(TFokus::fkTree);
}

void TFormVerwKav::SplitterMeldMoved()
{
    LOGFKT("TFormVerw::SplitterMeldMoved");
    if (m_pGrid->bEnabled)
        m_pGrid->DeleteZellenKomponente();
}

// --- Context actions ---------------------------------------------------------------------------------

void TFormVerwKav::CheckActionList(NobexBasic::TDataBasis* pObjekt, TTreeNode* pNode, TMenuItem* pAdd, TMenuItem* pDelete)
{
    LOGFKT("TFormVerw::CheckActionList");
    // Sets the context actions for one object by switching them off and then enabling what its
    // type allows. With neither object nor node only the tree menu's two items are hidden, and the
    // actions stay as they are.
    if (pObjekt == nullptr && pNode == nullptr)
    {
        MAdd.bEnabled = MAdd.bVisible = false;
        MDelete.bEnabled = MDelete.bVisible = false;
        return;
    }
    // Without explicit items the tree's are used; the list view passes its own pair, so the two
    // menus do not overwrite each other.
    TMenuItem& Add = pAdd != nullptr ? *pAdd : MAdd;
    TMenuItem& Delete = pDelete != nullptr ? *pDelete : MDelete;
    auto A = [this](const char* sName) -> TAction& { return m_DM.Aktion(sName); };
    if (pNode != nullptr)
    {
        const bool bKinder = pNode->HasChildren();
        A("ACollapse").bEnabled = bKinder;
        A("AExpand").bEnabled = bKinder;
    }
    // The actions are shared and still carry the state of the last selection. What is reset here
    // must be enabled again below, otherwise it stays off for this object.
    Add.bVisible = false;
    Delete.bVisible = false;
    A("AMenueAdd").bVisible = false;
    A("AMenueDelete").bVisible = false;
    for (const char* s : {"ACopy", "ALinkObjToGrpAdr", "ALinkObjToInternAdr", "AMoveNodeUp", "AMoveNodeDown",
                          "ALogikgatterAdd", "ALogikgatterEingangAdd", "ALogikgatterDelete", "ALogikgatterEingangDelete",
                          "AZeileAdd", "AZeileDelete", "ASzeneAdd", "ASzeneDelete", "ATastsensorDelete", "ATastsensorAdd",
                          "ARename", "AGlobalParameter"})
        A(s).bEnabled = false;
    // A node without an object gets no more than collapse and expand.
    if (pObjekt == nullptr)
        return;

    // Enables an action and ties a menu item to it. A null shortcut keeps the one the action
    // already has. The flags are set before the item is bound, and Spiegeln later reads the item's
    // visibility and action name.
    auto Binde = [&](TMenuItem& Item, const char* sAktion, const char* sShortCut) {
        TAction& a = A(sAktion);
        a.bEnabled = true;
        a.bVisible = true;
        if (sShortCut != nullptr)
            a.sShortCut = sShortCut;
        Item.Binde(a);
    };
    // Up and down are enabled as a pair, whatever the node's place among its neighbours.
    auto Bewegen = [&] { A("AMoveNodeUp").bEnabled = A("AMoveNodeDown").bEnabled = true; };
    // One example: type 6347 gets adding an input with Strg+H, deleting the gate with Strg+L and
    // both move actions, and Spiegeln then repeats the first two in the main menu's entries.
    switch (pObjekt->GetTyp())
    {
    case 204:
        Binde(Add, "ACreateInternGrp", nullptr);
        break;
    case 806:
    case 807:
        A("ALinkObjToGrpAdr").bEnabled = true;
        A("ALinkObjToInternAdr").bEnabled = true;
        break;
    // The one type in this list for which renaming is enabled.
    case 5006:
        A("ARename").bEnabled = true;
        Binde(Delete, "ADeleteInternGrp", nullptr);
        break;
    case 6335:
        Binde(Delete, "AZeileDelete", "Strg+L");
        Bewegen();
        break;
    case 6346:
        Binde(Add, "ALogikgatterAdd", "Strg+H");
        break;
    case 6347:
        Binde(Add, "ALogikgatterEingangAdd", "Strg+H");
        Binde(Delete, "ALogikgatterDelete", "Strg+L");
        Bewegen();
        break;
    case 6349:
        Binde(Delete, "ALogikgatterEingangDelete", "Strg+L");
        Bewegen();
        break;
    case 6353:
        Binde(Delete, "ATastsensorDelete", "Strg+L");
        Bewegen();
        break;
    case 6374:
    case 6384:
        Binde(Add, "AZeileAdd", "Strg+H");
        break;
    case 6385:
        Binde(Add, "ASzeneAdd", "Strg+H");
        break;
    case 6386:
        Binde(Delete, "ASzeneDelete", "Strg+L");
        break;
    case 6391:
        Binde(Add, "ATastsensorAdd", "Strg+H");
        break;
    // Other types get neither add nor delete, but can still have the global parameter action
    // below.
    default:
        break;
    }
    // Copies the bound action, handler included, into a fixed placeholder, so that one entry does
    // whatever adding or deleting means for the selection. It is a snapshot, valid until the next
    // call. For a hidden item nothing is copied, and the placeholder stays invisible from the
    // reset above.
    auto Spiegeln = [&](const TMenuItem& Item, const char* sDummy) {
        if (!Item.bVisible)
            return;
        const TAction& Quelle = A(Item.sAktion.c_str());
        TAction& Dummy = A(sDummy);
        Dummy.sCaption = Quelle.sCaption;
        Dummy.nImageIndex = Quelle.nImageIndex;
        Dummy.sShortCut = Quelle.sShortCut;
        Dummy.bEnabled = Quelle.bEnabled;
        Dummy.bVisible = Quelle.bVisible;
        Dummy.fnHandler = Quelle.fnHandler;
    };
    Spiegeln(Add, "AMenueAdd");
    Spiegeln(Delete, "AMenueDelete");
    // Decided by the object itself and independent of the type numbers above.
    if (pObjekt->GlobalParameterEnabled())
        A("AGlobalParameter").bEnabled = true;
}

void TFormVerwKav::CheckListViewMenu(NobexBasic::TDataBasis* pObjekt, bool bSelected)
{
    LOGFKT("TFormVerw::CheckListViewMenu");
    // Switched off first, so a deselected entry leaves no usable item behind; only a selection
    // goes on to enable what fits the object.
    MLvDummyAdd.bEnabled = false;
    MLvDummyDelete.bEnabled = false;
    m_DM.Aktion("ARename").bEnabled = false;
    if (bSelected)
        CheckActionList(pObjekt, nullptr, &MLvDummyAdd, &MLvDummyDelete);
}

void TFormVerwKav::MenuKlick(const TMenuItem& Item)
{
    LOGFKT("TFormVerw::MenuKlick");
    m_DM.MenuKlick(Item);
}

} // namespace KavConfig
