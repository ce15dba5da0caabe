// TCtrlListView: the list-view controller of a project window.
#include "TCtrlListView.h"
#include "NobexLogFkt.h"

#include "Exception.h"
#include "MessageBox.h"
#include "TCursorHourGlass.h"
#include "TDataBasis.h"
#include "TListViewModel.h"
#include "TTreeViewModel.h"
#include "NobexLogFkt.h"

namespace KavConfig {

namespace {

// The dragged object and the item object under the point, when the drag goes from a tree with a
// selected node onto a list view.
bool DropPaar(TObject* pSender, TObject* pSource, int nX, int nY, NobexBasic::TDataBasis*& pGezogen,
              NobexBasic::TDataBasis*& pZiel)
{
    // The class name must match exactly and the cast must succeed as well, so a control of a
    // derived class with another name is refused.
    auto* pTree = pSource != nullptr && pSource->ClassName() == "TTreeView" ? dynamic_cast<TTreeView*>(pSource) : nullptr;
    auto* pListe =
        pSender != nullptr && pSender->ClassName() == "TListView" ? dynamic_cast<TListViewModel*>(pSender) : nullptr;
    if (pTree == nullptr || pListe == nullptr || pTree->Selected() == nullptr)
        return false;
    // The static casts check nothing: node and item data must really be model objects. The outputs
    // may be partly filled when the result is false, so callers use them only after true.
    pGezogen = static_cast<NobexBasic::TDataBasis*>(pTree->Selected()->Data());
    const TListItem* pItem = pListe->GetItemAt(nX, nY);
    pZiel = pItem != nullptr ? static_cast<NobexBasic::TDataBasis*>(pItem->pData) : nullptr;
    return pZiel != nullptr && pGezogen != nullptr;
}

} // namespace

// Decides with the same DropPaar look-up as DragDrop, then leaves the verdict to the target
// object. Acceptance is off from the start, so a drag without a valid pair is refused.
void TCtrlListView::DragOver(TObject* pSender, TObject* pSource, int nX, int nY, int, bool& bAccept)
{
    LOGFKT("TCtrlListView::DragOver");
    bAccept = false;
    try
    {
        NobexBasic::TDataBasis* pGezogen = nullptr;
        NobexBasic::TDataBasis* pZiel = nullptr;
        if (DropPaar(pSender, pSource, nX, nY, pGezogen, pZiel))
            bAccept = pZiel->AllowDrop(pGezogen);
    }
    catch (const Exception& e)
    {
        bAccept = false;
        MessageBox(nullptr, e.Message, AnsiString("CtrlListView::DragOver"), MB_OK);
    }
}

void TCtrlListView::DragDrop(TObject* pSender, TObject* pSource, int nX, int nY)
{
    LOGFKT("TCtrlListView::DragDrop");
    try
    {
        NobexBasic::TDataBasis* pGezogen = nullptr;
        NobexBasic::TDataBasis* pZiel = nullptr;
        if (DropPaar(pSender, pSource, nX, nY, pGezogen, pZiel))
        {
            // Lives only for the drop. If Drop throws, unwinding restores the cursor before the
            // handler below opens its message box.
            TCursorHourGlass Sanduhr;
            pZiel->Drop(pGezogen);
        }
    }
    catch (const Exception& e)
    {
        MessageBox(nullptr, e.Message, AnsiString("TCtrlListView::DragDrop"), MB_OK);
    }
}

NobexBasic::TDataBasis* TCtrlListView::GetSelData(int nIndex) const
{
    LOGFKT("TCtrlListView::GetSelData");
    // Valid indices run from 0 to SelCount() - 1: with three items selected, 2 gives the third and
    // 3 gives null.
    if (nIndex < 0 || nIndex >= m_pListView->SelCount())
        return nullptr;
    TListItem* pItem = m_pListView->Selected();
    // Steps from the first selected item, one GetNextSelected per index; the null test ends the
    // walk if the selection runs out early.
    for (int i = 0; i < nIndex && pItem != nullptr; ++i)
        pItem = m_pListView->GetNextSelected(pItem);
    return pItem != nullptr ? static_cast<NobexBasic::TDataBasis*>(pItem->pData) : nullptr;
}

void TCtrlListView::DeleteItem(NobexBasic::TDataBasis* pObjekt)
{
    LOGFKT("TCtrlListView::DeleteItem");
    if (!m_pListView->bVisible || pObjekt == nullptr)
        return;
    // Only the first matching item goes; an object that is not listed changes nothing.
    if (const int n = m_pListView->IndexOfData(pObjekt); n >= 0)
        m_pListView->Delete(n);
}

} // namespace KavConfig
