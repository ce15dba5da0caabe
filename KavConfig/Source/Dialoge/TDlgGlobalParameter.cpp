/*
 * Shows the property grid of a tree node's object, or a list of the node's children, and lets the
 * user mark parameters before a device selection follows. The constructor puts the object into its
 * global-parameter mode and the destructor ends it, so the object must outlive the dialog.
 * FormCreate builds the views and fills them through InitData. Marks are kept in the object, not
 * in the grid: a change is stored there and a message posted to the owner, whose call of InitData
 * redraws the grid. BtnNextClick passes the grid on as a text table.
 */
#include "TDlgGlobalParameter.h"

#include <algorithm>

#include "KavTexte.h"
#include "Messages.h"
#include "NobexHostMessages.h"
#include "NobexLogFkt.h"
#include "TCell.h"
#include "TComboBox.h"
#include "TCtrlGrid.h"
#include "TCtrlListView.h"
#include "TDMKav.h"
#include "TDataBasis.h"
#include "TDrawGridSE.h"
#include "TGlobalParameter.h"
#include "TListViewModel.h"
#include "TStringList.h"
#include "TTreeViewModel.h"
#include "TUpdateGuard.h"
#include "TWindowManager.h"

namespace KavConfig {

namespace {

// Sets a flag for its lifetime and gives it back its old value.
class TFlagSetzen
{
public:
    explicit TFlagSetzen(bool& b) : m_b(b), m_bAlt(b)
    {
        LOGFKT("TFlagSetzen::TFlagSetzen");
        m_b = true;
    }
    ~TFlagSetzen()
    {
        LOGFKT("TFlagSetzen::~TFlagSetzen");
        m_b = m_bAlt;
    }
    TFlagSetzen(const TFlagSetzen&) = delete;
    TFlagSetzen& operator=(const TFlagSetzen&) = delete;

private:
    bool& m_b;
    bool m_bAlt;
};

} // namespace

TDlgGlobalParameter::TDlgGlobalParameter(HWND hOwner, EtsBridge::TEts2Cdi* pLink, long lEtsDeviceId, TTreeNode* pNode,
                                         TDMKav& DM, TDlgSelectDevice::THost Host)
    : m_hOwner(hOwner), m_pLink(pLink), m_lEtsDeviceId(lEtsDeviceId), m_pNode(pNode), m_DM(DM), m_Host(std::move(Host))
{
    LOGFKT("TDlgGlobalParameter::TDlgGlobalParameter");
    // A node without data leaves m_pObjekt null; the view is then the plain list, and Weiter stays
    // disabled.
    if (m_pNode != nullptr)
        m_pObjekt = static_cast<NobexBasic::TDataBasis*>(m_pNode->Data());
    if (m_pObjekt != nullptr)
        m_pObjekt->BeginGlobalParameter();
    // The callback holds this object's address and may run before Init has created the grid, which
    // Dispatch therefore checks.
    m_hWnd = CreateStandInWindow([this](HWND, UINT nMsg, WPARAM wParam, LPARAM lParam) { return Dispatch(nMsg, wParam, lParam); },
                                 "TDlgGlobalParameter");
}

TDlgGlobalParameter::~TDlgGlobalParameter()
{
    LOGFKT("TDlgGlobalParameter::~TDlgGlobalParameter");
    if (m_pObjekt != nullptr)
        m_pObjekt->EndGlobalParameter();
    DestroyWindow(m_hWnd);
}

void TDlgGlobalParameter::FormCreate()
{
    LOGFKT("TDlgGlobalParameter::FormCreate");
    Caption = GetKavText(9476);
    sBtnNext = GetKavText(9437);
    sBtnCancel = GetKavText(9050);
    sBtnAll = GetKavText(9438);
    // Init must come first: without a grid AktualisiereAnsicht returns at once and the view would
    // stay empty.
    Init();
    InitData(1, 0);
    m_pCtrlGrid->LoadColor(m_DM.nColorGridCommmon, m_DM.nColorGridCell, m_DM.nColorGridTitle, m_DM.nColorGridCellReadOnly,
                           m_DM.nGitternetzlinien);
    m_pGrid->bDoubleBuffered = true;
}

void TDlgGlobalParameter::Init()
{
    LOGFKT("TDlgGlobalParameter::Init");
    m_pListView = std::make_unique<TListViewModel>();
    m_pCtrlListView = std::make_unique<TCtrlListView>(m_pListView.get());
    m_pGrid = std::make_unique<TDrawGridSE>();
    m_pGrid->OnEnterCell = [](TDrawGridSE*, TCell&) {};
    m_pCtrlGrid = std::make_unique<TCtrlGrid>(m_pGrid.get());
}

int TDlgGlobalParameter::ShowModal()
{
    LOGFKT("TDlgGlobalParameter::ShowModal");
    nModalResult = 0;
    TUserDialogRequest Anfrage;
    Anfrage.eKind = TUserDialogKind::Custom;
    Anfrage.sName = pszDialogName;
    Anfrage.sCaption = Caption;
    Anfrage.hOwner = m_hOwner;
    Anfrage.nDefaultAnswer = mrCancel;
    Anfrage.pModel = this;
    const int nAntwort = UserDialogs().Show(Anfrage);
    // 0 means that no handler of this dialog has closed it. A bare mrOk from the face then counts
    // as mrCancel, because only BtnNextClick may confirm; any other answer is passed on.
    if (nModalResult == 0)
        nModalResult = nAntwort == mrOk ? mrCancel : nAntwort;
    return nModalResult;
}

int TDlgGlobalParameter::OkHandler()
{
    LOGFKT("TDlgGlobalParameter::OkHandler");
    if (!bBtnNextEnabled)
        return 0;
    BtnNextClick();
    return nModalResult;
}

LRESULT TDlgGlobalParameter::Dispatch(UINT nMsg, WPARAM, LPARAM)
{
    LOGFKT("TDlgGlobalParameter::Dispatch");
    if (nMsg == NobexBasic::WM_USER_DELETEZELLENKOMPONENTE && m_pGrid)
        m_pGrid->DeleteZellenKomponente();
    return 0;
}

void TDlgGlobalParameter::SetTextBreite(std::function<int(const AnsiString&)> fn)
{
    LOGFKT("TDlgGlobalParameter::SetTextBreite");
    m_fnTextBreite = std::move(fn);
    if (m_pListView && bListeSichtbar)
        m_pListView->nColumnWidth = ListeSpaltenBreite();
}

int TDlgGlobalParameter::ListeSpaltenBreite() const
{
    LOGFKT("TDlgGlobalParameter::ListeSpaltenBreite");
    // Captions of 5 and 12 characters without a measuring function give 35 and 84, so the column
    // becomes 84 + 50 = 134; an empty list gives 110.
    int nBreite = 60;
    for (int i = 0; m_pListView && i < m_pListView->Count(); ++i)
    {
        const AnsiString& s = m_pListView->Item(i)->sCaption;
        nBreite = std::max(nBreite, m_fnTextBreite ? m_fnTextBreite(s) : 7 * s.Length());
    }
    return nBreite + 50;
}

void TDlgGlobalParameter::InitData(int nCol, int nRow)
{
    LOGFKT("TDlgGlobalParameter::InitData");
    AktualisiereAnsicht(m_pNode, nCol, nRow);
    Verbreitern();
}

void TDlgGlobalParameter::Verbreitern()
{
    LOGFKT("TDlgGlobalParameter::Verbreitern");
    const int nBreite = GetCellWidth();
    // A range of 700 widens 610 to 720, and a second call with 700 changes nothing. The -1 of a
    // missing grid or drawing is below the width and has no effect.
    if (nWidth < nBreite)
        nWidth = nBreite + 20;
}

int TDlgGlobalParameter::GetCellWidth() const
{
    LOGFKT("TDlgGlobalParameter::GetCellWidth");
    if (!m_pGrid || !fnCellWidth)
        return -1;
    return fnCellWidth();
}

void TDlgGlobalParameter::AktualisiereAnsicht(TTreeNode* pNode, int nCol, int nRow)
{
    LOGFKT("TDlgGlobalParameter::AktualisiereAnsicht");
    if (!m_pGrid || pNode == nullptr)
        return;
    m_pGrid->Clear();
    m_pGrid->ClearEventHandlers();
    // Style 0 shows the node's children as a list, style 1 lets the object build the grid; another
    // style leaves the visibility of both views as it was. In the grid, nCol and nRow name the
    // cell to activate, and a negative value activates none.
    const int nStyle = m_pObjekt != nullptr ? m_pObjekt->ListStyle() : 0;
    if (nStyle == 0)
    {
        const TUpdateGuard Update(m_pListView.get());
        m_pListView->Clear();
        bListeSichtbar = true;
        m_pListView->bVisible = true;
        m_pGrid->bVisible = false;
        m_pListView->bDragAutomatic = true;
        for (TTreeNode* pKind = pNode->GetFirstChild(); pKind != nullptr; pKind = pKind->GetNextSibling())
        {
            TListItem* pItem = m_pListView->Add();
            pItem->nImageIndex = pKind->ImageIndex;
            pItem->pData = pKind->Data();
            pItem->sCaption = pKind->Text();
        }
        m_pListView->nColumnWidth = ListeSpaltenBreite();
    }
    else if (nStyle == 1)
    {
        {
            // The view-refresh flag holds while the object builds its grid, and then takes its old
            // value again, so that no later refresh of the views is lost.
            const TFlagSetzen Flag(m_DM.bAnsichtAktualisierung);
            // Declared after the flag, so it ends first: the grid's update closes while the flag
            // is still set.
            const TUpdateGuard Update(m_pGrid.get());
            m_pGrid->Clear();
            m_pGrid->nDefaultColWidth = m_DM.bGridAutoSize ? 1 : m_DM.nGridColDefSize;
            bListeSichtbar = false;
            m_pGrid->bVisible = true;
            m_pListView->bVisible = false;
            m_pListView->bDragAutomatic = false;
            // The grid's line options are always on here; whether lines show, and how wide, is the
            // line width that LoadColor took from the settings, which a rebuild keeps.
            m_pGrid->SetRowCount(0);
            // BuildInfoWindow starts from two columns. BtnAllClick looks for the marks in column
            // 2, the third, so that column has to come from the object.
            m_pGrid->SetColCount(2);
            m_pGrid->nFixedCols = 0;
            m_pObjekt->BuildInfoWindow(m_pGrid.get(), m_pListView.get(), false, nCol, nRow);
        }
        // The cell named (the one whose mark changed) is the active one again.
        if (nCol >= 0 && nRow >= 0 && m_pGrid->GetCell(nCol, nRow) != nullptr)
            m_pGrid->SetActiveCell(nCol, nRow);
        // The object's own edit handlers must not act here: only the marks can change.
        m_pGrid->ClearEventHandlers();
        // The row id from the cell names the parameter, while nC and nR only give the position to
        // activate after the rebuild.
        m_pGrid->OnComboChange = [this](TObject* pSender, TCell& Zelle, int nC, int nR) {
            GridComboBoxChange(pSender, Zelle.nRowId, nC, nR);
        };
        m_pGrid->OnGroupTitleClick = [](TObject*, TCell&, int, int, int) {};
    }
    // Worked out anew on each refresh, since a changed mark may alter the object's answer;
    // OkHandler refuses while this is false.
    bBtnNextEnabled = m_pObjekt != nullptr && m_pObjekt->ChangeGlobalParameter();
}

void TDlgGlobalParameter::GridComboBoxChange(TObject* pSender, int nRowId, int nCol, int nRow)
{
    LOGFKT("TDlgGlobalParameter::GridComboBoxChange");
    if (pSender == nullptr || m_pObjekt == nullptr)
        return;
    m_pObjekt->SetGlobalParameterValue(nRowId, dynamic_cast<TComboBox*>(pSender));
    PostMessage(m_hOwner, NobexBasic::WM_USER_GLOBALPARAMETERINITDATA, static_cast<WPARAM>(nCol), static_cast<LPARAM>(nRow));
}

void TDlgGlobalParameter::BtnAllClick()
{
    LOGFKT("TDlgGlobalParameter::BtnAllClick");
    if (m_pObjekt == nullptr || !m_pGrid)
        return;
    bool bMarkiert = false;
    // Stops at the first row whose parameter is marked. One such row is enough to make this click
    // clear them all; with none marked, it sets them all. Marks yes, no, no become no, no, no, and
    // the next click gives yes, yes, yes.
    for (int nRow = 0; nRow < m_pGrid->RowCount() && !bMarkiert; ++nRow)
        if (const TCell* p = m_pGrid->GetCell(2, nRow))
            bMarkiert = m_pObjekt->ChangeParameter(p->nRowId);
    const auto eWert = bMarkiert ? NobexBasic::egpBeibehalten : NobexBasic::egpUebertragen;
    bool bGesetzt = false;
    for (int nRow = 0; nRow < m_pGrid->RowCount(); ++nRow)
        if (const TCell* p = m_pGrid->GetCell(2, nRow))
        {
            m_pObjekt->SetGlobalParameterValue(p->nRowId, eWert);
            m_pObjekt->SetGlobalParameterDependenciesToValue(p->nRowId, eWert);
            bGesetzt = true;
        }
    if (bGesetzt)
        PostMessage(m_hOwner, NobexBasic::WM_USER_GLOBALPARAMETERINITDATA, 2, 0);
}

void TDlgGlobalParameter::BtnNextClick()
{
    LOGFKT("TDlgGlobalParameter::BtnNextClick");
    nModalResult = mrOk;
    bSichtbar = false;
    TStringList Zeilen;
    if (!ParamTableToStringList(&Zeilen))
        return;
    // Zeilen lives until the selection returns, so a pointer to it is enough. Any end but OK
    // brings this dialog back with result 0.
    if (CreateDlgSelectDevice(&Zeilen) != TDlgSelectDevice::mrOk)
    {
        bSichtbar = true;
        nModalResult = 0;
    }
}

int TDlgGlobalParameter::CreateDlgSelectDevice(TStringList* pZeilen)
{
    LOGFKT("TDlgGlobalParameter::CreateDlgSelectDevice");
    if (fnSelectDevice)
        return fnSelectDevice(pZeilen);
    TDlgSelectDevice Dlg(this, pZeilen, m_lEtsDeviceId, m_pObjekt, m_pLink, m_Host);
    Dlg.FormCreate();
    return Dlg.ShowModal();
}

bool TDlgGlobalParameter::ParamTableToStringList(TStringList* pZeilen) const
{
    LOGFKT("TDlgGlobalParameter::ParamTableToStringList");
    // anBreite has room for three columns, so a wider grid is refused before the list is touched.
    if (pZeilen == nullptr || !m_pGrid || m_pGrid->ColCount() > 3)
        return false;
    pZeilen->Clear();
    const int nSpalten = m_pGrid->ColCount();
    // The widths are settled first, since each line needs them. Widths 2, 3 and 1 give the border
    // +--+---+-+ and rows such as |ab|c  |x|.
    int anBreite[3] = {0, 0, 0};
    for (int nRow = 0; nRow < m_pGrid->RowCount(); ++nRow)
        for (int nCol = 0; nCol < nSpalten; ++nCol)
            if (const TCell* p = m_pGrid->GetCell(nCol, nRow))
                anBreite[nCol] = std::max(anBreite[nCol], p->sText.Length());
    AnsiString sRand = "+";
    for (int n : anBreite)
        sRand += AnsiString(std::string(static_cast<std::size_t>(n), '-')) + "+";
    pZeilen->Add(sRand);
    for (int nRow = 0; nRow < m_pGrid->RowCount(); ++nRow)
    {
        AnsiString s = "|";
        for (int nCol = 0; nCol < nSpalten; ++nCol)
        {
            const TCell* p = m_pGrid->GetCell(nCol, nRow);
            s += SetNewStringLength(p != nullptr ? p->sText : AnsiString(), anBreite[nCol]) + "|";
        }
        pZeilen->Add(s);
        // Inner borders stand between rows and the closing one follows the loop: two rows make
        // five lines, an empty grid two.
        if (nRow + 1 < m_pGrid->RowCount())
            pZeilen->Add(sRand);
    }
    pZeilen->Add(sRand);
    return true;
}

AnsiString TDlgGlobalParameter::SetNewStringLength(const AnsiString& sText, int n)
{
    LOGFKT("TDlgGlobalParameter::SetNewStringLength");
    if (n <= 0)
        return AnsiString();
    // The blanks are laid down first and the text copied over them: "abc" with 5 gives "abc" and
    // two blanks, "abcdef" with 4 gives "abcd".
    std::string s(static_cast<std::size_t>(n), ' ');
    const std::size_t nKopie = std::min(sText.str().size(), s.size());
    s.replace(0, nKopie, sText.str(), 0, nKopie);
    return AnsiString(s);
}

} // namespace KavConfig
