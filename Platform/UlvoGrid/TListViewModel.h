// TListViewModel: the list view of a project window as a model: items with caption, sub-items, image, data.
//
// The project window shows the children of the selected tree node in it; a model object's
// BuildInfoWindow empties it. The view reads it; the model holds no geometry.
// Items are owned by the list; a TListItem* stays valid until its item is deleted or the list cleared.
#pragma once

#include <memory>
#include <vector>

#include "AnsiString.h"
#include "TObject.h"

class TListItem
{
public:
    AnsiString sCaption;
    std::vector<AnsiString> lstSubItems; // the texts of the further columns
    int nImageIndex = -1;
    void* pData = nullptr;              // the model object the item stands for, not owned
    bool bSelected = false;
};

class TListViewModel : public TObject
{
public:
    AnsiString ClassName() const override { return AnsiString("TListView"); }


    int Count() const { return static_cast<int>(m_lstItems.size()); }
    // Appends an empty item and answers it.
    TListItem* Add();
    // The item at 0-based nIndex; ERangeError outside 0 .. Count() - 1.
    TListItem* Item(int nIndex) const;
    void Delete(int nIndex); // ERangeError outside 0 .. Count() - 1
    void Clear() { m_lstItems.clear(); }
    // Position of the first item whose data is pData, -1 when none.
    int IndexOfData(const void* pData) const;

    // Selection: the number of selected items; the first selected item, or null; the next selected
    // item after pItem in list order, or null.
    int SelCount() const;
    TListItem* Selected() const;
    TListItem* GetNextSelected(const TListItem* pItem) const;
    // The item in the row under the point (client coordinates; one row of nItemHeight per item), or null.
    TListItem* GetItemAt(int nX, int nY) const;

    // The view waits with redrawing while an update is open.
    void BeginUpdate() { ++m_nUpdateDepth; }
    void EndUpdate() { if (m_nUpdateDepth > 0) --m_nUpdateDepth; }
    bool IsUpdating() const { return m_nUpdateDepth > 0; }

    bool bVisible = true;
    // Plain properties the project window sets and the view reads.
    bool bFocused = false;
    bool bDragAutomatic = true;
    int nItemHeight = 18;
    int nColumnWidth = 110;

private:
    std::vector<std::unique_ptr<TListItem>> m_lstItems;
    int m_nUpdateDepth = 0;
};

// The model objects' BuildInfoWindow receives the list view under the original's name.
using TListView = TListViewModel;
