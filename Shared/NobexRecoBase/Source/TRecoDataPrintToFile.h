// TRecoDataPrintToFile: the model objects of a project tree with their property-grid rows, written
// into a text file - for each object in pre-order its name line, then one line per grid row
// ("  caption = value"), nothing for an object that sets the grid's tag to -1 (folders).
//
// Calling order: construct (tree nodes, a hidden grid of the caller's, host window, title, file
// name), Start once, delete. The object reads no records: the lines come from the objects'
// GetName and BuildInfoWindow. Start drives a progress dialog (closed on every path) and saves the
// lines with the string list's save, which replaces the file only once it is written whole; a
// failed write leaves Start as the file error.
#pragma once

#include "AnsiString.h"
#include "NobexDialogs.h"

#include <memory>

class TDrawGridSE;
class TStringList;
class TTreeNode;
class TTreeNodes;

namespace NobexBasic {
class TDataBasis;
}

namespace NobexRecoBase {

class TRecoDataPrintToFile
{
public:
    TRecoDataPrintToFile(TTreeNodes* pTreeNodes, TDrawGridSE* pGrid, void* hWnd, const AnsiString& sTitle,
                         const AnsiString& sFileName);
    ~TRecoDataPrintToFile();
    TRecoDataPrintToFile(const TRecoDataPrintToFile&) = delete;
    TRecoDataPrintToFile& operator=(const TRecoDataPrintToFile&) = delete;

    bool Start();
    // One node and its subtree; false for a missing node or one without object.
    bool Print(TTreeNode* pNode, int nLevel, bool bTopLevel);
    void WriteParameter(NobexBasic::TDataBasis* pObjekt, int nLevel);
    void PrintDataToFile();

private:
    void* m_hWnd;
    TTreeNodes* m_pTreeNodes;
    TDrawGridSE* m_pGrid;
    int m_nNodeCount;
    RecDlgProgress m_recProgress;
    bool m_bProgress = false;     // the progress dialog is this walk's own (its start was not refused)
    AnsiString m_sFileName;
    AnsiString m_sTitle;
    std::unique_ptr<TStringList> m_lstLines;
};

} // namespace NobexRecoBase
