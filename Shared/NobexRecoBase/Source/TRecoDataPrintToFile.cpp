/*
 * Walks a tree depth-first, collects text lines from the object behind each node and saves them
 * together at the end. Start opens the progress dialog and calls Print for the top-level nodes;
 * Print handles one object and then calls itself for the children. WriteParameter lets the object
 * fill the grid, which serves as a scratch area, and turns its rows into lines. The line list is
 * not emptied in between, so a second Start would add to the lines of the first.
 */
#include "TRecoDataPrintToFile.h"

#include "TCell.h"
#include "TDataBasis.h"
#include "TDlgProgressLauf.h"
#include "TDrawGridSE.h"
#include "TStringList.h"
#include "TTreeViewModel.h"

#include <vector>

namespace NobexRecoBase {

// The node count is taken here and becomes the maximum of the progress display; nodes added before
// Start would not be counted.
TRecoDataPrintToFile::TRecoDataPrintToFile(TTreeNodes* pTreeNodes, TDrawGridSE* pGrid, void* hWnd,
                                           const AnsiString& sTitle, const AnsiString& sFileName)
    : m_hWnd(hWnd), m_pTreeNodes(pTreeNodes), m_pGrid(pGrid), m_nNodeCount(pTreeNodes ? pTreeNodes->Count() : 0),
      m_sFileName(sFileName), m_sTitle(sTitle), m_lstLines(std::make_unique<TStringList>())
{
}

TRecoDataPrintToFile::~TRecoDataPrintToFile() = default;

bool TRecoDataPrintToFile::Start()
{
    m_recProgress = RecDlgProgress();
    m_recProgress.sCaption = m_sTitle;
    m_recProgress.sText = "";
    m_recProgress.nMinimum = 0;
    m_recProgress.nMaximum = m_nNodeCount;
    m_recProgress.nPosition = 0;
    m_recProgress.bAbbrechen = false;
    m_recProgress.hOwner = nullptr;
    m_recProgress.nModus = 0;
    m_recProgress.bModal = false;
    // Closed on every path, also when the walk or the save raises; refused while another progress
    // dialog is open, the walk runs without one.
    const TDlgProgressLauf Anzeige(m_recProgress);
    m_bProgress = Anzeige.Eigen();
    if (m_pTreeNodes)
        for (TTreeNode* p = m_pTreeNodes->GetFirstNode(); p; p = p->GetNextSibling())
            Print(p, 1, true);
    PrintDataToFile();
    return true;
}

bool TRecoDataPrintToFile::Print(TTreeNode* pNode, int nLevel, bool bTopLevel)
{
    // A node without an object is left out together with its whole subtree, because the children
    // are reached only from here.
    if (!pNode || !pNode->Data())
        return false;
    auto* pObjekt = static_cast<NobexBasic::TDataBasis*>(pNode->Data());
    pObjekt->BeginPrinting();
    // The guard calls EndPrinting on every way out, also when an exception passes through. It runs
    // after the loop over the children, so an object stays in its printing state while its subtree
    // is written.
    struct TEnde
    {
        NobexBasic::TDataBasis* p;
        ~TEnde() { p->EndPrinting(); }
    } Ende{pObjekt};
    m_recProgress.sText = pObjekt->GetName(true);
    ++m_recProgress.nPosition;
    if (m_bProgress)
        _SetDlgProgress(m_recProgress, m_recProgress.nPosition);
    // Top-level nodes keep level 1; their children arrive with 1 and become 2, grandchildren
    // become 3.
    if (!bTopLevel)
        ++nLevel;
    WriteParameter(pObjekt, nLevel + 1);
    if (pNode->HasChildren() && pNode->GetLastChild())
        for (TTreeNode* pKind = pNode->GetFirstChild(); pKind; pKind = pKind->GetNextSibling())
            Print(pKind, nLevel, false);
    return true;
}

void TRecoDataPrintToFile::WriteParameter(NobexBasic::TDataBasis* pObjekt, int /*nLevel*/)
{
    if (!pObjekt || !m_lstLines)
        return;
    m_lstLines->Add(pObjekt->GetName(true));
    if (!m_pGrid)
        return;
    // All objects share the one grid, so the rows of the previous object have to go first.
    m_pGrid->Clear();
    pObjekt->BuildInfoWindow(m_pGrid, nullptr, false, -1, -1);
    if (m_pGrid->Tag != -1)
        for (int nRow = 0; nRow < m_pGrid->RowCount(); ++nRow)
        {
            std::vector<AnsiString> aTexte;
            bool bGruppe = false;
            for (int nCol = 0; nCol < m_pGrid->ColCount(); ++nCol)
            {
                TCell* pCell = m_pGrid->GetCell(nCol, nRow);
                if (!pCell)
                    continue;
                if (pCell->eTyp == TCell::ctCheckBox)
                    aTexte.push_back(pCell->bChecked ? " X " : " - ");
                else if (pCell->eTyp == TCell::ctGroupTitle)
                {
                    // Once a row has a group title, its later plain cells are dropped and the row
                    // reads "  Title:"; a check box after it would still be added.
                    aTexte.push_back(pCell->sText + ":");
                    bGruppe = true;
                }
                else
                {
                    // The blank is written into the grid cell itself. It keeps an empty value
                    // visible as a second text, so the row still gets its equals sign.
                    if (pCell->sText.IsEmpty())
                        pCell->sText = " ";
                    if (!bGruppe)
                        aTexte.push_back(pCell->sText);
                }
            }
            // The first text is the caption and the second the value; further columns are not
            // written. A row without usable cells gives an empty line.
            AnsiString sZeile;
            if (!aTexte.empty())
            {
                sZeile = "  " + aTexte[0];
                if (aTexte.size() > 1)
                    sZeile += " = " + aTexte[1];
            }
            m_lstLines->Add(sZeile);
        }
    // The grid outlives this object, so a -1 left in the tag would also suppress the rows of the
    // next one.
    m_pGrid->Tag = 0;
}

void TRecoDataPrintToFile::PrintDataToFile()
{
    if (m_lstLines)
        m_lstLines->SaveToFile(m_sFileName, VclFileIo::TNameOf::User); // the file dialog's choice
}

} // namespace NobexRecoBase
