// TDlgGlobalParameter: the first step of the global-parameter tool - the property grid of the object
// of a tree node in the object's global-parameter mode, where each row carries a mark (leave or
// transfer); "&Weiter" hands a text copy of the grid to the device selection (TDlgSelectDevice).
//
// Calling order: construct (the object enters its global-parameter mode), FormCreate (texts, grid,
// first view), ShowModal, delete (the object leaves the mode). A mark change in the grid is posted to
// the owner window as WM_USER_GLOBALPARAMETERINITDATA (column, row); the owner calls InitData with
// them, so the grid is never rebuilt inside one of its own events. The dialog owns a window that takes
// WM_USER_DELETEZELLENKOMPONENTE (the grid's in-place editor goes).
//
// The request (kind Custom, name "TDlgGlobalParameter") carries the dialog as its model; a drawing shows
// Grid or ListView (bListeSichtbar) and the buttons, and hands the user's clicks to the handlers.
#pragma once

#include <functional>
#include <memory>

#include "AnsiString.h"
#include "TDlgSelectDevice.h"
#include "TUserDialog.h"
#include "WinTypes.h"

class TDrawGridSE;
class TListViewModel;
class TObject;
class TStringList;
class TTreeNode;

namespace EtsBridge {
class TEts2Cdi;
}
namespace NobexBasic {
class TDataBasis;
}

namespace KavConfig {

class TCtrlGrid;
class TCtrlListView;
class TDMKav;

class TDlgGlobalParameter : public TUserDialogModel
{
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr const char* pszDialogName = "TDlgGlobalParameter";

    // hOwner receives WM_USER_GLOBALPARAMETERINITDATA; Host is handed on to the device selection.
    TDlgGlobalParameter(HWND hOwner, EtsBridge::TEts2Cdi* pLink, long lEtsDeviceId, TTreeNode* pNode, TDMKav& DM,
                        TDlgSelectDevice::THost Host);
    ~TDlgGlobalParameter() override;
    TDlgGlobalParameter(const TDlgGlobalParameter&) = delete;
    TDlgGlobalParameter& operator=(const TDlgGlobalParameter&) = delete;

    void FormCreate();
    int ShowModal();
    HWND Handle() const { return m_hWnd; }

    void Init();
    void InitData(int nCol, int nRow);
    // The grid's horizontal range as the drawing reports it; -1 without grid or drawing.
    int GetCellWidth() const;
    // The end of InitData: the dialog widens to the grid's range + 20 when it is narrower; it never
    // shrinks. The drawing calls it again once it has laid the rebuilt grid out.
    void Verbreitern();
    void AktualisiereAnsicht(TTreeNode* pNode, int nCol, int nRow);
    void GridComboBoxChange(TObject* pSender, int nRowId, int nCol, int nRow);
    void BtnAllClick();
    // Hides the dialog, runs the device selection; OK closes this dialog too, Back and Cancel return.
    void BtnNextClick();
    void BtnCancelClick() { nModalResult = mrCancel; }
    int CreateDlgSelectDevice(TStringList* pZeilen);
    bool ParamTableToStringList(TStringList* pZeilen) const;
    static AnsiString SetNewStringLength(const AnsiString& sText, int n);
    LRESULT Dispatch(UINT nMsg, WPARAM wParam, LPARAM lParam);

    TDrawGridSE* Grid() const { return m_pGrid.get(); }
    TListViewModel* ListView() const { return m_pListView.get(); }
    NobexBasic::TDataBasis* Objekt() const { return m_pObjekt; }

    AnsiString Caption, sBtnNext, sBtnCancel, sBtnAll;
    bool bBtnNextEnabled = false;
    bool bListeSichtbar = true;
    bool bSichtbar = true;
    int nWidth = 610;
    int nHeight = 381;
    int nModalResult = 0;
    // Set by the drawing: the grid's horizontal scroll range (the width of all its columns).
    std::function<int()> fnCellWidth;
    // Runs the device selection (tests put a stand-in here); empty: TDlgSelectDevice.
    std::function<int(TStringList* pZeilen)> fnSelectDevice;
    // The width of a caption in the list's font, which the drawing gives; without one 7 pixels a
    // character. Given, it measures the column of the shown list anew.
    void SetTextBreite(std::function<int(const AnsiString&)> fn);

protected:
    int OkHandler() override;

private:
    // The list's column: the widest caption, at least 60, and 50 more.
    int ListeSpaltenBreite() const;

    HWND m_hOwner;
    EtsBridge::TEts2Cdi* m_pLink;
    long m_lEtsDeviceId;
    TTreeNode* m_pNode;
    NobexBasic::TDataBasis* m_pObjekt = nullptr;
    TDMKav& m_DM;
    TDlgSelectDevice::THost m_Host;
    HWND m_hWnd = nullptr;
    std::unique_ptr<TDrawGridSE> m_pGrid;
    std::unique_ptr<TListViewModel> m_pListView;
    std::unique_ptr<TCtrlGrid> m_pCtrlGrid;
    std::unique_ptr<TCtrlListView> m_pCtrlListView;
    std::function<int(const AnsiString&)> m_fnTextBreite;
};

} // namespace KavConfig
