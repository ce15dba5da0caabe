// TTreeViewModel: the tree view of a project window as a model.
#include "TTreeViewModel.h"

#include <algorithm>

#include "Exception.h"
#include "SysUtils.h"

// --- TTreeNode ---------------------------------------------------------------------------------------

void TTreeNode::SetText(const AnsiString& sText)
{
    m_sText = sText;
    m_pTree->Changed();
}

void TTreeNode::SetData(void* pData)
{
    if (pData == m_pData)
        return;
    // The index entry is looked up under the old data pointer, so the index is moved while m_pData
    // still holds it.
    m_pTree->m_Items.DatenGeaendert(this, m_pData, pData);
    m_pData = pData;
}

void TTreeNode::SetHasChildren(bool b)
{
    m_bHasChildren = b;
    m_pTree->Changed();
}

TTreeNode* TTreeNode::Item(int nIndex) const
{
    if (nIndex < 0 || nIndex >= Count())
        throw ERangeError(Format("TTreeNode: child index %d out of range (%d children)", nIndex, Count()));
    return m_lstKinder[static_cast<std::size_t>(nIndex)].get();
}

int TTreeNode::Index() const
{
    if (m_pParent == nullptr)
        return 0;
    const auto& l = m_pParent->m_lstKinder;
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i].get() == this)
            return static_cast<int>(i);
    return 0;
}

TTreeNode* TTreeNode::GetNextSibling() const
{
    // Only the hidden holder has no parent. Roots are its children, so they find their siblings
    // like any other node.
    if (m_pParent == nullptr)
        return nullptr;
    const int i = Index() + 1;
    return i < m_pParent->Count() ? m_pParent->m_lstKinder[static_cast<std::size_t>(i)].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const
{
    if (m_pParent == nullptr)
        return nullptr;
    const int i = Index() - 1;
    return i >= 0 ? m_pParent->m_lstKinder[static_cast<std::size_t>(i)].get() : nullptr;
}

TTreeNode* TTreeNode::GetNext() const
{
    if (!m_lstKinder.empty())
        return m_lstKinder.front().get();
    // Climbs until some ancestor has a next sibling. After the last grandchild of the first root
    // this is the second root; after the last node it is null.
    for (const TTreeNode* p = this; p != nullptr && p->m_pParent != nullptr; p = p->m_pParent)
    {
        // The hidden holder of the roots is no node of the tree.
        if (TTreeNode* pNext = p->GetNextSibling())
            return pNext;
    }
    return nullptr;
}

int TTreeNode::AbsoluteIndex() const
{
    int n = 0;
    // Walks from the first node, so the cost grows with the position.
    for (TTreeNode* p = m_pTree->m_Items.GetFirstNode(); p != nullptr && p != this; p = p->GetNext())
        ++n;
    return n;
}

int TTreeNode::Level() const
{
    int n = 0;
    // The holder is not counted: a root's parent has no parent itself and gives 0, a child of a
    // root gives 1.
    for (const TTreeNode* p = m_pParent; p != nullptr && p->m_pParent != nullptr; p = p->m_pParent)
        ++n;
    return n;
}

void TTreeNode::Expand(bool bRecurse)
{
    // The has-children mark alone is enough to ask OnExpanding, so a handler can create the
    // children on demand. A node already open raises no events.
    if (!m_bExpanded && (m_bHasChildren || !m_lstKinder.empty()))
    {
        bool bAllow = true;
        if (m_pTree->OnExpanding)
            m_pTree->OnExpanding(m_pTree, this, bAllow);
        // The handler may have found that there is nothing below: no children, no expansion.
        if (bAllow && (m_bHasChildren || !m_lstKinder.empty()))
        {
            // Set before OnExpanded, so the handler already sees the node open.
            m_bExpanded = true;
            if (m_pTree->OnExpanded)
                m_pTree->OnExpanded(m_pTree, this);
            m_pTree->Changed();
        }
    }
    // Runs even when this node was refused or already open. The index loop rereads the size each
    // time, so children appended here by a handler are visited too.
    if (bRecurse)
        for (std::size_t i = 0; i < m_lstKinder.size(); ++i)
            m_lstKinder[i]->Expand(true);
}

void TTreeNode::Collapse(bool bRecurse)
{
    if (m_bExpanded)
    {
        // Cleared before the selection moves, so an OnChange handler already finds this node
        // closed.
        m_bExpanded = false;
        // A hidden selection moves up to this node, as the original tree does.
        if (TTreeNode* pSel = m_pTree->m_pSelected; pSel != nullptr && pSel != this)
            for (TTreeNode* p = pSel->m_pParent; p != nullptr; p = p->m_pParent)
                if (p == this)
                {
                    m_pTree->SetSelected(this);
                    break;
                }
        m_pTree->Changed();
    }
    if (bRecurse)
        for (auto& p : m_lstKinder)
            p->Collapse(true);
}

bool TTreeNode::Selected() const { return m_pTree->m_pSelected == this; }

void TTreeNode::SetSelected(bool bSelected)
{
    if (bSelected)
        m_pTree->SetSelected(this);
    else if (Selected())
        m_pTree->SetSelected(nullptr);
}

bool TTreeNode::IsVisible() const
{
    // Stops before the holder, whose expanded flag stays false and would otherwise make every node
    // count as hidden.
    for (const TTreeNode* p = m_pParent; p != nullptr && p->m_pParent != nullptr; p = p->m_pParent)
        if (!p->m_bExpanded)
            return false;
    return true;
}

void TTreeNode::MakeVisible()
{
    for (TTreeNode* p = m_pParent; p != nullptr && p->m_pParent != nullptr; p = p->m_pParent)
        if (!p->m_bExpanded)
            p->Expand(false);
    const std::vector<TTreeNode*> lstZeilen = m_pTree->VisibleNodes();
    const auto itSelbst = std::find(lstZeilen.begin(), lstZeilen.end(), this);
    // OnExpanding may have refused to open an ancestor; the node then has no row and the top item
    // stays as it is.
    if (itSelbst == lstZeilen.end())
        return;
    const auto itTop = std::find(lstZeilen.begin(), lstZeilen.end(), m_pTree->m_pTopItem);
    const long nZeile = itSelbst - lstZeilen.begin();
    // A top item without a row, for example inside a collapsed branch, counts as row 0. If no
    // scrolling is needed, the first row then becomes the top item.
    const long nTop = itTop == lstZeilen.end() ? 0 : itTop - lstZeilen.begin();
    const long nRows = std::max(1, m_pTree->nVisibleRows);
    // Scrolls as little as possible: a node above the window becomes its first row, one below
    // becomes its last. With top row 0 and 20 rows, a node in row 25 makes row 6 the top, so rows
    // 6 to 25 show.
    if (nZeile < nTop)
        m_pTree->m_pTopItem = this;
    else if (nZeile >= nTop + nRows)
        m_pTree->m_pTopItem = lstZeilen[static_cast<std::size_t>(nZeile - nRows + 1)];
    else if (itTop == lstZeilen.end())
        m_pTree->m_pTopItem = lstZeilen.front();
    m_pTree->Changed();
}

void TTreeNode::AlphaSort(bool bRecurse) { m_pTree->Sortiere(this, bRecurse); }

void TTreeNode::DeleteChildren()
{
    // Each child goes through TTreeNodes::Delete, which keeps data index, node count, selection
    // and top item right. Taking the last one first shifts no siblings.
    while (!m_lstKinder.empty())
        m_pTree->m_Items.Delete(m_lstKinder.back().get());
}

void TTreeNode::Delete() { m_pTree->m_Items.Delete(this); }

// --- TTreeNodes --------------------------------------------------------------------------------------

TTreeNodes::TTreeNodes(TTreeView* pTree) : m_pTree(pTree), m_pWurzel(new TTreeNode(pTree, nullptr)) {}

TTreeNodes::~TTreeNodes() = default;

TTreeNode* TTreeNodes::Item(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nAnzahl)
        throw ERangeError(Format("TTreeNodes: node index %d out of range (%d nodes)", nIndex, m_nAnzahl));
    TTreeNode* p = GetFirstNode();
    // Walks from the first node for each call; to visit all nodes, GetNext is far cheaper than
    // counting up nIndex.
    for (int i = 0; i < nIndex; ++i)
        p = p->GetNext();
    return p;
}

TTreeNode* TTreeNodes::GetFirstNode() const { return m_pWurzel->GetFirstChild(); }

int TTreeNodes::RootCount() const { return m_pWurzel->Count(); }

TTreeNode* TTreeNodes::Root(int nIndex) const { return m_pWurzel->Item(nIndex); }

TTreeNode* TTreeNodes::AddChild(TTreeNode* pParent, const AnsiString& sText)
{
    TTreeNode* pHalter = pParent != nullptr ? pParent : m_pWurzel.get();
    // The node constructor is private and open to this class as a friend, which std::make_unique
    // is not; hence the plain new.
    pHalter->m_lstKinder.push_back(std::unique_ptr<TTreeNode>(new TTreeNode(m_pTree, pHalter)));
    TTreeNode* pNeu = pHalter->m_lstKinder.back().get();
    pNeu->m_sText = sText;
    // Every node is in the index from the start, under null until SetData moves it to its real
    // key.
    m_mapDaten.emplace(nullptr, pNeu);
    ++m_nAnzahl;
    if (pParent != nullptr)
        pParent->m_bHasChildren = true;
    if (m_pTree->m_pTopItem == nullptr)
        m_pTree->m_pTopItem = pNeu;
    m_pTree->Changed();
    return pNeu;
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* pParent, const AnsiString& sText, void* pData)
{
    TTreeNode* p = AddChild(pParent, sText);
    p->SetData(pData);
    return p;
}

void TTreeNodes::IndexAus(TTreeNode* pNode)
{
    // Takes out the whole subtree, counting m_nAnzahl down once per node.
    for (auto& p : pNode->m_lstKinder)
        IndexAus(p.get());
    auto [itVon, itBis] = m_mapDaten.equal_range(pNode->m_pData);
    // Several nodes may share a data pointer, so only the entry of this very node is erased. The
    // loop must end there because erase invalidates the iterator.
    for (auto it = itVon; it != itBis; ++it)
        if (it->second == pNode)
        {
            m_mapDaten.erase(it);
            break;
        }
    --m_nAnzahl;
}

void TTreeNodes::DatenGeaendert(TTreeNode* pNode, void* pAlt, void* pNeu)
{
    auto [itVon, itBis] = m_mapDaten.equal_range(pAlt);
    for (auto it = itVon; it != itBis; ++it)
        if (it->second == pNode)
        {
            m_mapDaten.erase(it);
            break;
        }
    m_mapDaten.emplace(pNeu, pNode);
}

void TTreeNodes::Delete(TTreeNode* pNode)
{
    if (pNode == nullptr || pNode == m_pWurzel.get())
        return;
    // Must come first: it needs the node's parent and siblings still linked to find a new top
    // item, and its OnChange handler runs while the node still exists.
    m_pTree->NodeGeht(pNode);
    IndexAus(pNode);
    TTreeNode* pHalter = pNode->m_pParent;
    auto& l = pHalter->m_lstKinder;
    const auto it = std::find_if(l.begin(), l.end(), [pNode](const auto& p) { return p.get() == pNode; });
    // The subtree is taken out of the list but kept alive until the parent's marks are right; it
    // is destroyed before Changed lets the view read the tree.
    std::unique_ptr<TTreeNode> pWeg = std::move(*it);
    l.erase(it);
    // An emptied parent loses its expanded mark too, so children added later start out hidden. The
    // holder's marks are left alone.
    if (pHalter != m_pWurzel.get() && l.empty())
    {
        pHalter->m_bHasChildren = false;
        pHalter->m_bExpanded = false;
    }
    pWeg.reset();
    m_pTree->Changed();
}

void TTreeNodes::Clear()
{
    if (m_nAnzahl == 0)
        return;
    // Remembered because the pointer is reset before the nodes are freed. OnChange comes last,
    // when the handler finds a consistent, empty tree.
    const bool bAuswahl = m_pTree->m_pSelected != nullptr;
    m_pTree->m_pSelected = nullptr;
    m_pTree->m_pTopItem = nullptr;
    m_pWurzel->m_lstKinder.clear();
    m_mapDaten.clear();
    m_nAnzahl = 0;
    m_pTree->Changed();
    if (bAuswahl && m_pTree->OnChange)
        m_pTree->OnChange(m_pTree, nullptr);
}

TTreeNode* TTreeNodes::FindData(const void* pData) const
{
    const std::vector<TTreeNode*> l = FindAllData(pData);
    return l.empty() ? nullptr : l.front();
}

std::vector<TTreeNode*> TTreeNodes::FindAllData(const void* pData) const
{
    std::vector<TTreeNode*> l;
    auto [itVon, itBis] = m_mapDaten.equal_range(pData);
    for (auto it = itVon; it != itBis; ++it)
        l.push_back(it->second);
    // The hash map has no useful order, so several hits are sorted by AbsoluteIndex. That costs
    // one tree walk per hit, spent only when data is shared.
    if (l.size() > 1)
    {
        // Rare: one object in several nodes; index order decides.
        std::vector<std::pair<int, TTreeNode*>> lstPos;
        for (TTreeNode* p : l)
            lstPos.emplace_back(p->AbsoluteIndex(), p);
        std::sort(lstPos.begin(), lstPos.end());
        for (std::size_t i = 0; i < l.size(); ++i)
            l[i] = lstPos[i].second;
    }
    return l;
}

void TTreeNodes::BeginUpdate() { ++m_nUpdateDepth; }

void TTreeNodes::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored, so the depth cannot become negative.
    if (m_nUpdateDepth == 0)
        return;
    // Only the outermost call reports: going from depth 2 to 1 does nothing, from 1 to 0 sends one
    // notification for all changes made meanwhile.
    if (--m_nUpdateDepth == 0 && m_pTree->m_bChangedInUpdate)
    {
        m_pTree->m_bChangedInUpdate = false;
        m_pTree->Changed();
    }
}

// --- TTreeView ---------------------------------------------------------------------------------------

TTreeView::TTreeView() : m_Items(this) {}

TTreeView::~TTreeView()
{
    // No events while the nodes go.
    OnChange = nullptr;
    OnModelChanged = nullptr;
    m_Items.Clear();
}

void TTreeView::SetSelected(TTreeNode* pNode)
{
    if (pNode == m_pSelected)
        return;
    // Stored before the events, so handlers reading Selected() get the new node. OnChange is
    // raised even between BeginUpdate and EndUpdate; only the redraw waits.
    m_pSelected = pNode;
    Changed();
    if (OnChange)
        OnChange(this, pNode);
}

void TTreeView::SetTopItem(TTreeNode* pNode)
{
    if (pNode == nullptr)
        return;
    for (TTreeNode* p = pNode->m_pParent; p != nullptr && p->m_pParent != nullptr; p = p->m_pParent)
        if (!p->m_bExpanded)
            p->Expand(false);
    m_pTopItem = pNode;
    Changed();
}

int TTreeView::Compare(TTreeNode* p1, TTreeNode* p2)
{
    // Stays 0 when a handler writes nothing; the two nodes then count as equal and the stable sort
    // keeps their order.
    int n = 0;
    if (OnCompare)
        OnCompare(this, p1, p2, n);
    else
        n = AnsiCompareText(p1->Text(), p2->Text());
    return n;
}

void TTreeView::Sortiere(TTreeNode* pParent, bool bRecurse)
{
    auto& l = pParent->m_lstKinder;
    // Only the owning pointers change places, so TTreeNode pointers held elsewhere, such as
    // selection and top item, stay valid.
    std::stable_sort(l.begin(), l.end(), [this](const auto& a, const auto& b) { return Compare(a.get(), b.get()) < 0; });
    if (bRecurse)
        for (auto& p : l)
            Sortiere(p.get(), true);
    Changed();
}

void TTreeView::AlphaSort(bool bRecurse) { Sortiere(m_Items.m_pWurzel.get(), bRecurse); }

void TTreeView::FullExpand()
{
    for (TTreeNode* p = m_Items.GetFirstNode(); p != nullptr; p = p->GetNextSibling())
        p->Expand(true);
}

void TTreeView::FullCollapse()
{
    for (TTreeNode* p = m_Items.GetFirstNode(); p != nullptr; p = p->GetNextSibling())
        p->Collapse(true);
}

std::vector<TTreeNode*> TTreeView::VisibleNodes() const
{
    std::vector<TTreeNode*> l;
    // A std::function, because the lambda has to call itself by name. It begins at the holder,
    // which gets no row of its own.
    std::function<void(TTreeNode*)> Walk = [&](TTreeNode* pHalter) {
        for (auto& p : pHalter->m_lstKinder)
        {
            l.push_back(p.get());
            if (p->m_bExpanded)
                Walk(p.get());
        }
    };
    Walk(m_Items.m_pWurzel.get());
    return l;
}

TTreeNode* TTreeView::GetNodeAt(int, int nY) const
{
    if (nY < 0 || nItemHeight <= 0)
        return nullptr;
    const std::vector<TTreeNode*> l = VisibleNodes();
    const auto itTop = std::find(l.begin(), l.end(), m_pTopItem);
    // With the top item in row 5 and 18 pixels per row, nY 40 lies two rows further down and gives
    // row 7.
    const std::size_t nZeile = static_cast<std::size_t>(itTop == l.end() ? 0 : itTop - l.begin()) +
                               static_cast<std::size_t>(nY / nItemHeight);
    return nZeile < l.size() ? l[nZeile] : nullptr;
}

void TTreeView::Changed()
{
    if (m_Items.IsUpdating())
    {
        // One flag stands for any number of changes; the outermost EndUpdate clears it and calls
        // here again.
        m_bChangedInUpdate = true;
        return;
    }
    if (OnModelChanged)
        OnModelChanged(this);
}

void TTreeView::NodeGeht(TTreeNode* pNode)
{
    // True for the node itself and for everything below it, found by climbing the parent links.
    auto Drin = [pNode](const TTreeNode* p) {
        for (; p != nullptr; p = p->m_pParent)
            if (p == pNode)
                return true;
        return false;
    };
    if (m_pTopItem != nullptr && Drin(m_pTopItem))
    {
        // The previous sibling is preferred, then the next, then the parent. The holder is no
        // substitute, so deleting the only root leaves no top item.
        TTreeNode* pErsatz = pNode->GetPrevSibling() != nullptr ? pNode->GetPrevSibling() : pNode->GetNextSibling();
        if (pErsatz == nullptr && pNode->m_pParent != m_Items.m_pWurzel.get())
            pErsatz = pNode->m_pParent;
        m_pTopItem = pErsatz;
    }
    if (m_pSelected != nullptr && Drin(m_pSelected))
    {
        // Reset before OnChange, so the handler no longer sees the departing node as selected.
        m_pSelected = nullptr;
        if (OnChange)
            OnChange(this, nullptr);
    }
}
