// TFormVerw: what the device instance needs of a project window (tree, grid and list of one view of
// the device), as an interface; the main program's window implements it, tests use a fake.
#pragma once

#include <map>
#include <memory>

#include "WinTypes.h"

class TDrawGridSE;
class TListViewModel;
class TTreeNode;
using TListView = TListViewModel;

namespace NobexBasic {
class TDataBasis;
}
namespace NobexUlvoEts {
class TGrpAdrOrdner;
class TUlvoGrpAdrBasis;
}

namespace KavConfig {

class TDeviceInstanz;

class TFormVerw
{
public:
    using MPointerList = std::map<int, std::unique_ptr<NobexBasic::TDataBasis>>;
    using MGrpAdr = std::map<int, std::unique_ptr<NobexUlvoEts::TUlvoGrpAdrBasis>>;

    virtual ~TFormVerw() = default;

    // Removes the group-address part of the tree.
    virtual void DeleteGrpAdr() = 0;
    // Fills the window from the model objects of the device.
    virtual void InitData(const MPointerList& mapObjekte, HWND hMain) = 0;
    virtual void SetDeviceInstanz(TDeviceInstanz* pInstanz) = 0;
    // Builds the group-address part from the folder and the two node maps.
    virtual void InitGrpAdr(HWND hMain, NobexUlvoEts::TGrpAdrOrdner* pOrdner, const MGrpAdr& mapMidSub,
                            const MGrpAdr& mapMain) = 0;
    // The object's tree node below the parent's.
    virtual TTreeNode* AddChildNode2Data(NobexBasic::TDataBasis* pParent, NobexBasic::TDataBasis* pObjekt, bool bAuswahl) = 0;
    virtual TTreeNode* GetNodeFromData(NobexBasic::TDataBasis* pObjekt) = 0;
    // Removes the object's node (found by the object when pNode is null) and its list entry.
    virtual void DeleteNode(TTreeNode* pNode, NobexBasic::TDataBasis* pObjekt) = 0;
    virtual void UpdateTreeNamesAndIcon() = 0;
    virtual void ClearTree() = 0;

    // What the main window's message dispatch asks of a project window. A window without these
    // controls leaves them as they are: nothing happens.
    // Rebuilds the right-hand view of the node (null: the selected node); a column and row of 0 or
    // more re-activate that grid cell afterwards.
    virtual void AktualisiereAnsicht(TTreeNode* /*pNode*/, int /*nCol*/, int /*nRow*/) {}
    // The five grid colour settings: common, title, cell, read-only cell, grid lines.
    virtual void LoadColor(int /*nCommon*/, int /*nTitle*/, int /*nCell*/, int /*nCellReadOnly*/, int /*nLinien*/) {}
    virtual void LoadSize(bool /*bAutoSize*/, int /*nColWidth*/) {}
    virtual void UpdateIcon(NobexBasic::TDataBasis* /*pObjekt*/) {}
    // Sorts the children of the object's node (the first root node for null), recursively when asked.
    virtual void TreeSort(NobexBasic::TDataBasis* /*pObjekt*/, bool /*bRekursiv*/) {}
    // Rebuilds the system node from the device's objects (after the access level changed).
    virtual void UpdateSystemNode(const MPointerList& /*mapObjekte*/) {}
    // Suspends and resumes the repainting of the tree's items.
    virtual void TreeBeginUpdate() {}
    virtual void TreeEndUpdate() {}
    // The tree selects the object's node (nothing when it has none).
    virtual void SelectNode(NobexBasic::TDataBasis* /*pObjekt*/) {}
    // Every other project window takes over the source window's tree and rebuilds its view.
    virtual void Abgleich(TFormVerw* /*pQuelle*/) {}
    // Makes the host of the message window visible; false when the window has no message window.
    virtual bool ZeigeMeldungsfenster() { return false; }
    // Hides the host of the message window (nothing without one).
    virtual void VerbergeMeldungsfenster() {}
    // The property grid and the list view; null while the window has none.
    virtual TDrawGridSE* GetGrid() { return nullptr; }
    virtual TListView* GetListView() { return nullptr; }
};

} // namespace KavConfig
