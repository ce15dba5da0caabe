// TFormVerw: what the device instance needs of a project window (tree, grid and list of one view of
// the device), as an interface; the main program's window implements it, tests use a fake.
#pragma once

#include <map>
#include <memory>

#include "WinTypes.h"

class TTreeNode;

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
};

} // namespace KavConfig
