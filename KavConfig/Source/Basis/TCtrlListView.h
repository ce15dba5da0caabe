// TCtrlListView: the list-view controller of a project window: drops from the tree onto list items,
// the objects of the selected items, and the item of a deleted object. Every item carries a model
// object as data; the project window adds the items. GUI thread only.
#pragma once

class TObject;
class TListViewModel;

namespace NobexBasic {
class TDataBasis;
}

namespace KavConfig {

class TCtrlListView
{
public:
    explicit TCtrlListView(TListViewModel* pListView) : m_pListView(pListView) {}

    // Sender: the control under the mouse; Source: where the drag started. Only tree -> list.
    void DragOver(TObject* pSender, TObject* pSource, int nX, int nY, int nState, bool& bAccept);
    void DragDrop(TObject* pSender, TObject* pSource, int nX, int nY);
    // The object of the nIndex-th selected item (0: the first); null past the selection.
    NobexBasic::TDataBasis* GetSelData(int nIndex) const;
    // While the list is shown: deletes the first item of the object.
    void DeleteItem(NobexBasic::TDataBasis* pObjekt);

private:
    TListViewModel* m_pListView;
};

} // namespace KavConfig
