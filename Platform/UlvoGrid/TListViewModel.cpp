// TListViewModel: the list view of a project window as a model.
#include "TListViewModel.h"

#include "Exception.h"
#include "SysUtils.h"

TListItem* TListViewModel::Add()
{
    // Each item has its own heap allocation, so pointers handed out earlier survive when the
    // vector grows or moves its elements.
    m_lstItems.push_back(std::make_unique<TListItem>());
    return m_lstItems.back().get();
}

TListItem* TListViewModel::Item(int nIndex) const
{
    if (nIndex < 0 || nIndex >= Count())
        throw ERangeError(Format("TListViewModel: item index %d out of range (%d items)", nIndex, Count()));
    return m_lstItems[static_cast<std::size_t>(nIndex)].get();
}

void TListViewModel::Delete(int nIndex)
{
    // Called only for its range check, which throws before erase could get a bad iterator.
    Item(nIndex);
    m_lstItems.erase(m_lstItems.begin() + nIndex);
}

int TListViewModel::IndexOfData(const void* pData) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_lstItems[static_cast<std::size_t>(i)]->pData == pData)
            return i;
    return -1;
}

int TListViewModel::SelCount() const
{
    int n = 0;
    for (const auto& p : m_lstItems)
        n += p->bSelected ? 1 : 0;
    return n;
}

TListItem* TListViewModel::Selected() const { return GetNextSelected(nullptr); }

TListItem* TListViewModel::GetNextSelected(const TListItem* pItem) const
{
    // Null starts the search at the first item; an item that is not in the list yields null.
    bool bDanach = pItem == nullptr;
    for (const auto& p : m_lstItems)
    {
        // Tested before the flag is set below, so pItem itself is not returned.
        if (bDanach && p->bSelected)
            return p.get();
        if (p.get() == pItem)
            bDanach = true;
    }
    return nullptr;
}

TListItem* TListViewModel::GetItemAt(int, int nY) const
{
    if (nY < 0 || nItemHeight <= 0)
        return nullptr;
    // With 18 pixels per row, nY 17 gives row 0 and nY 40 gives row 2.
    const int nIndex = nY / nItemHeight;
    return nIndex < Count() ? m_lstItems[static_cast<std::size_t>(nIndex)].get() : nullptr;
}
