// TCtrlTree: builds and keeps the tree of a project window from the model objects of one device:
// objects become nodes (text with position prefix, icon, the object as data, members below), siblings
// sort by position id and then in natural text order, the tree follows additions, deletions, new names
// and links, takes over another window's tree, and asks the objects whether a drop is allowed.
//
// Node rules: an object gets a node when it is visible or the debug setting ShwInvTN is on; the
// icon is GetIcon, with ShwInvTN an icon of -1 becomes 23 (register), 25 (timer), 24 (variable) or 0.
// The system object is the last object (handle order) whose type lies between 100 and 116
// exclusive, the internal group-address folder the last of type 204.
//
// Index: building indexes the shown objects by parent handle once, so that filling the children of
// every node is no walk over the whole device; node look-ups by object use the tree's data index.
// The controller owns no node data and holds no copy of the object map. GUI thread only.
#pragma once

#include <unordered_map>
#include <vector>

#include "AnsiString.h"
#include "TFormVerw.h"

class TObject;
class TTreeView;
class TTreeNode;

namespace KavConfig {

class TDeviceInstanz;

class TCtrlTree
{
public:
    using TDataBasis = NobexBasic::TDataBasis;
    using MPointerList = TFormVerw::MPointerList;
    using MGrpAdr = TFormVerw::MGrpAdr;

    // The state of a node while the tree is rebuilt; the handle is read while the object lives.
    struct TNodeRec
    {
        bool bExpanded = false;
        bool bSelected = false;
        TDataBasis* pObjekt = nullptr;
        int nHandle = 0;
    };

    explicit TCtrlTree(TTreeView* pTree);

    void SetDeviceInstanz(TDeviceInstanz* pInstanz) { m_pInstanz = pInstanz; }
    TTreeView* GetTree() const { return m_pTree; }

    // --- Building.
    // An empty map keeps the tree; a map without system object leaves it empty.
    void InitTree(const MPointerList& mapObjekte);
    // A node for the object below pParent (a root for null) with its members; null object: null.
    TTreeNode* MakeNode(TTreeNode* pParent, TDataBasis* pObjekt);
    // The subtrees of the shown objects whose parent handle is nHandle, below pNode.
    void InitChildNode(int nHandle, const MPointerList& mapObjekte, TTreeNode* pNode);
    // A node for the object below the parent object's first node; null when the parent has none.
    TTreeNode* AddChildNode2Data(TDataBasis* pParent, TDataBasis* pObjekt);
    // Deletes the object's first node with its subtree (pNode is not used).
    void DeleteNode(TTreeNode* pNode, TDataBasis* pObjekt);
    TTreeNode* GetNodeFromData(TDataBasis* pObjekt) const;
    void SelectNode(TDataBasis* pObjekt);

    // --- Keeping in step.
    void UpdateNamesAndIcon();
    void UpdateIcon(TTreeNode* pNode, TDataBasis* pObjekt);
    // Rebuild after a change below the system object, keeping visibility and selection.
    void UpdateSystemNode(const MPointerList& mapObjekte);
    // Full rebuild keeping expansion and selection (matched by handle).
    void UpdateTree(const MPointerList& mapObjekte);
    // Takes over the nodes of another window's tree; states from the other tree with bVonAnderem,
    // else from this one. A group-address folder of this tree stays.
    void Abgleich(TTreeView* pAnderer, bool bVonAnderem);
    // Copies the children of pQuelle below pZiel, middle and sub groups left out.
    void CopyNodes(TTreeNode* pQuelle, TTreeNode* pZiel);

    // --- Order.
    // Sibling order: position ids, then the text parts and numbers of the split, else the texts.
    static void Compare(TTreeNode* pNode1, TTreeNode* pNode2, int& nErgebnis);
    // Splits "Taste 12" into "Taste " and 12, "K[1,3] Licht" into "" and 3; false when the text has
    // no number form. A number part that is no integer gives -1.
    static bool TrenneZahlenUndString(const AnsiString& sText, AnsiString& sTextTeil, int& nZahl);

    // --- View commands.
    void CollapseAll();
    void ExpandAll();
    void Expand();
    void Collapse();
    TDataBasis* GetSelData(int nIndex) const;

    // --- Drag and drop. Sender: the control under the mouse; Source: where the drag started.
    void DragOver(TObject* pSender, TObject* pSource, int nX, int nY, int nState, bool& bAccept);
    void DragDrop(TObject* pSender, TObject* pSource, int nX, int nY);

    // --- Group addresses: the folder node with its main groups (filled on demand).
    void MakeGrpAdrFolder(const MGrpAdr& mapMain, TDataBasis* pOrdner);

    // The debug setting [Debug] ShwInvTN.
    bool bShwInvTN = false;

private:
    using TKinderIndex = std::unordered_map<int, std::vector<TDataBasis*>>;
    bool IstSichtbar(const TDataBasis* pObjekt) const;
    int IconVon(const TDataBasis* pObjekt) const;
    void SetzeIcon(TTreeNode* pNode, int nIcon) const;
    TKinderIndex BaueIndex(const MPointerList& mapObjekte) const;
    void FuelleKinder(int nHandle, const TKinderIndex& Index, TTreeNode* pNode, std::vector<int>& lstWeg);
    void KopiereNode(TTreeNode* pQuelle, TTreeNode* pNeu) const;

    TTreeView* m_pTree;
    TDeviceInstanz* m_pInstanz = nullptr;
};

} // namespace KavConfig
