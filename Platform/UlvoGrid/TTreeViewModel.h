// TTreeViewModel: the tree view of a project window as a model: TTreeView with its nodes (TTreeNodes)
// and each node (TTreeNode): text, data, three image indices, has-children mark, expanded, selected.
//
// Order: "index order" is the order of the tree's items from the first root, each node before its
// children (depth first), as the original's Items[i]. Look-ups by data go through an index that the
// nodes keep up to date, so finding an object's node is no walk over the tree.
//
// Geometry: the model knows rows, not pixels. A visible node (every ancestor expanded) takes one row
// of nItemHeight pixels; the rows start at the top item. GetNodeAt answers the row under a point,
// MakeVisible expands the ancestors and scrolls the top item so that the node lies inside the
// nVisibleRows rows the view reports.
//
// Events: OnChange after the selection changed (also to none, also through deletion); OnExpanding
// before a node opens (the handler may refuse), OnExpanded after; OnCompare decides AlphaSort's order
// (case-insensitive text order without it). OnModelChanged tells the view to redraw: at once, or at
// the outermost EndUpdate when the change was made between BeginUpdate and EndUpdate.
//
// Ownership: the tree owns its nodes; a TTreeNode* stays valid until the node or an ancestor is
// deleted or the tree cleared. Node data is not owned. GUI thread only.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "AnsiString.h"
#include "TObject.h"

class TTreeView;
class TTreeNodes;

class TTreeNode
{
public:
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;

    // --- Content.
    const AnsiString& Text() const { return m_sText; }
    void SetText(const AnsiString& sText);
    void* Data() const { return m_pData; }
    void SetData(void* pData);
    int ImageIndex = -1;
    int SelectedIndex = -1;
    int StateIndex = -1;
    // Set when a child is added, cleared when the last child goes; callers may set it themselves
    // (a node whose children are made on demand).
    bool HasChildren() const { return m_bHasChildren; }
    void SetHasChildren(bool b);

    // --- Structure.
    // Null for a root.
    TTreeNode* Parent() const { return m_pParent != nullptr && m_pParent->m_pParent != nullptr ? m_pParent : nullptr; }
    int Count() const { return static_cast<int>(m_lstKinder.size()); }
    TTreeNode* Item(int nIndex) const; // ERangeError outside 0 .. Count() - 1
    TTreeNode* GetFirstChild() const { return m_lstKinder.empty() ? nullptr : m_lstKinder.front().get(); }
    TTreeNode* GetLastChild() const { return m_lstKinder.empty() ? nullptr : m_lstKinder.back().get(); }
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    // The next node in index order (first child, else next sibling, else an ancestor's next sibling).
    TTreeNode* GetNext() const;
    // Position among the siblings; 0 for the first.
    int Index() const;
    // Position in index order.
    int AbsoluteIndex() const;
    // 0 for a root.
    int Level() const;
    TTreeView* TreeView() const { return m_pTree; }

    // --- State.
    bool Expanded() const { return m_bExpanded; }
    // Expands (asking OnExpanding; a refusal leaves it closed), recursively when asked.
    void Expand(bool bRecurse);
    void Collapse(bool bRecurse);
    bool Selected() const;
    // True selects the node; false deselects it when it is the selected node.
    void SetSelected(bool bSelected);
    // Every ancestor expanded.
    bool IsVisible() const;
    void MakeVisible();

    // --- Changes.
    // Sorts the children with the tree's compare; with bRecurse every level below as well.
    void AlphaSort(bool bRecurse);
    void DeleteChildren();
    // Deletes this node with its subtree; the pointer is invalid afterwards.
    void Delete();

private:
    friend class TTreeNodes;
    friend class TTreeView;
    TTreeNode(TTreeView* pTree, TTreeNode* pParent) : m_pTree(pTree), m_pParent(pParent) {}

    TTreeView* m_pTree;
    TTreeNode* m_pParent;
    std::vector<std::unique_ptr<TTreeNode>> m_lstKinder;
    AnsiString m_sText;
    void* m_pData = nullptr;
    bool m_bHasChildren = false;
    bool m_bExpanded = false;
};

class TTreeNodes
{
public:
    explicit TTreeNodes(TTreeView* pTree);
    ~TTreeNodes();
    TTreeNodes(const TTreeNodes&) = delete;
    TTreeNodes& operator=(const TTreeNodes&) = delete;

    // Number of all nodes; the node at position nIndex in index order (ERangeError outside).
    int Count() const { return m_nAnzahl; }
    TTreeNode* Item(int nIndex) const;
    // The first root node, or null.
    TTreeNode* GetFirstNode() const;
    // The root nodes in order.
    int RootCount() const;
    TTreeNode* Root(int nIndex) const;

    // A child appended to pParent (a root appended when pParent is null).
    TTreeNode* AddChild(TTreeNode* pParent, const AnsiString& sText);
    TTreeNode* AddChildObject(TTreeNode* pParent, const AnsiString& sText, void* pData);
    // A root appended after the existing roots.
    TTreeNode* Add(const AnsiString& sText) { return AddChild(nullptr, sText); }
    void Delete(TTreeNode* pNode);
    void Clear();

    // The first node in index order whose data is pData, or null; every such node, in index order.
    TTreeNode* FindData(const void* pData) const;
    std::vector<TTreeNode*> FindAllData(const void* pData) const;

    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return m_nUpdateDepth > 0; }

private:
    friend class TTreeNode;
    friend class TTreeView;
    void IndexAus(TTreeNode* pNode);  // the subtree leaves the data index
    void DatenGeaendert(TTreeNode* pNode, void* pAlt, void* pNeu);

    TTreeView* m_pTree;
    std::unique_ptr<TTreeNode> m_pWurzel; // holds the root nodes as its children
    std::unordered_multimap<const void*, TTreeNode*> m_mapDaten;
    int m_nAnzahl = 0;
    int m_nUpdateDepth = 0;
};

class TTreeView : public TObject
{
public:
    using TChangeEvent = std::function<void(TTreeView* pSender, TTreeNode* pNode)>;
    using TExpandingEvent = std::function<void(TTreeView* pSender, TTreeNode* pNode, bool& bAllowExpansion)>;
    using TExpandedEvent = std::function<void(TTreeView* pSender, TTreeNode* pNode)>;
    using TCompareEvent = std::function<void(TTreeView* pSender, TTreeNode* pNode1, TTreeNode* pNode2, int& nCompare)>;
    using TModelChangedEvent = std::function<void(TTreeView* pSender)>;

    TTreeView();
    ~TTreeView() override;

    AnsiString ClassName() const override { return AnsiString("TTreeView"); }

    TTreeNodes& Items() { return m_Items; }
    const TTreeNodes& Items() const { return m_Items; }

    TTreeNode* Selected() const { return m_pSelected; }
    // Selects the node (null: none) and raises OnChange when the selection changed.
    void SetSelected(TTreeNode* pNode);
    TTreeNode* TopItem() const { return m_pTopItem; }
    // The node becomes the first row shown (made visible first).
    void SetTopItem(TTreeNode* pNode);

    // Sorts the root level, and with bRecurse every level.
    void AlphaSort(bool bRecurse);
    void FullExpand();
    void FullCollapse();

    // The visible nodes in row order from the first root (not from the top item).
    std::vector<TTreeNode*> VisibleNodes() const;
    // The node in the row under the point (client coordinates), or null.
    TTreeNode* GetNodeAt(int nX, int nY) const;

    // The view asks for a redraw of everything.
    void Changed();

    TChangeEvent OnChange;
    TExpandingEvent OnExpanding;
    TExpandedEvent OnExpanded;
    TCompareEvent OnCompare;
    TModelChangedEvent OnModelChanged;

    // Plain properties the controllers set and the view reads.
    int nItemHeight = 18;
    int nVisibleRows = 20;
    int nIndent = 21;
    bool bDoubleBuffered = false;
    bool bReadOnly = true;
    bool bHideSelection = false;
    bool bVisible = true;
    bool bFocused = false;

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    int Compare(TTreeNode* p1, TTreeNode* p2);
    void Sortiere(TTreeNode* pParent, bool bRecurse);
    // A node and its subtree go: selection and top item move off it first.
    void NodeGeht(TTreeNode* pNode);

    TTreeNodes m_Items;
    TTreeNode* m_pSelected = nullptr;
    TTreeNode* m_pTopItem = nullptr;
    bool m_bChangedInUpdate = false;
};
