// TFormVerwKav: the group-address nodes of the project tree - the folder with its main groups at
// load, the children of a main or middle group on demand (selection or expansion, after the main
// window has loaded them), and the chain of nodes of a newly created group address.
#include "TFormVerwKav.h"

#include <set>

#include "KavTexte.h"
#include "MessageBox.h"
#include "Messages.h"
#include "NobexHostMessages.h"
#include "NobexLogFkt.h"
#include "TCtrlTree.h"
#include "TCursorHourGlass.h"
#include "TDMKav.h"
#include "TEtsMainGroup.h"
#include "TEtsMiddleGroup.h"
#include "TEtsSubGroup.h"
#include "TGrpAdrOrdner.h"
#include "TTreeViewModel.h"
#include "TUlvoGrpAdrMain.h"
#include "TUlvoGrpAdrMiddle.h"

namespace KavConfig {

namespace {

// GetTyp() values that decide the branch: CheckForGA answers only to main and middle groups,
// TreeExpanding also to the folder.
constexpr int ncTypGrpAdrOrdner = 203;
constexpr int ncTypGrpAdrMain = 5001;
constexpr int ncTypGrpAdrMiddle = 5002;
constexpr int ncTextGruppeNichtGefunden = 9018;
constexpr int ncTextFehler = 9199;

// The static_cast has no runtime check, so every node's Data() must have been stored as a
// TDataBasis pointer. A null node gives null, which lets the callers test node and object in one
// go.
NobexBasic::TDataBasis* ObjektVon(const TTreeNode* pNode)
{
    return pNode != nullptr ? static_cast<NobexBasic::TDataBasis*>(pNode->Data()) : nullptr;
}

} // namespace

void TFormVerwKav::InitGrpAdr(HWND, NobexUlvoEts::TGrpAdrOrdner* pOrdner, const MGrpAdr& mapMidSub,
                              const MGrpAdr& mapMain)
{
    LOGFKT("TFormVerw::InitGrpAdr");
    // Only addresses are kept, not copies: the folder and both maps must outlive their use here,
    // until the next InitGrpAdr replaces them.
    m_pGrpAdrOrdner = pOrdner;
    m_pMapMain = &mapMain;
    m_pMapMidSub = &mapMidSub;
    m_pCtrlTree->MakeGrpAdrFolder(mapMain, pOrdner);
}

void TFormVerwKav::CheckForGA(TTreeNode* pNode)
{
    LOGFKT("TFormVerw::CheckForGA");
    NobexBasic::TDataBasis* pObjekt = ObjektVon(pNode);
    if (pObjekt == nullptr || (pObjekt->GetTyp() != ncTypGrpAdrMain && pObjekt->GetTyp() != ncTypGrpAdrMiddle))
        return;
    // SendMessage returns only after the main window has handled the request, so the child nodes
    // are built from groups already loaded. An answer of 0 leaves the node as it is.
    if (SendMessage(m_hMain, NobexBasic::WM_USER_LADEGRUPPENADRESSEN, 0, reinterpret_cast<LPARAM>(pObjekt)) != 0)
        CreateGrpAdrChildNodes(pNode);
}

void TFormVerwKav::TreeExpanding(TTreeNode* pNode, bool& bAllowExpansion)
{
    LOGFKT("TFormVerw::TreeExpanding");
    NobexBasic::TDataBasis* pObjekt = ObjektVon(pNode);
    if (pObjekt == nullptr)
        return;
    const int nTyp = pObjekt->GetTyp();
    if (nTyp != ncTypGrpAdrOrdner && nTyp != ncTypGrpAdrMain && nTyp != ncTypGrpAdrMiddle)
        return;
    TCursorHourGlass Sanduhr;
    // The folder has no group of its own to load, so it is requested with 0; a main or middle
    // group passes its object.
    const LPARAM lParam = nTyp == ncTypGrpAdrOrdner ? 0 : reinterpret_cast<LPARAM>(pObjekt);
    if (SendMessage(m_hMain, NobexBasic::WM_USER_LADEGRUPPENADRESSEN, 0, lParam) != 0)
    {
        CreateGrpAdrChildNodes(pNode);
        // Without children the expand sign would lead nowhere, so it is taken away. A failed load
        // vetoes the expansion instead and keeps the sign, so the user can try again.
        if (pNode->GetFirstChild() == nullptr)
            pNode->SetHasChildren(false);
    }
    else
        bAllowExpansion = false;
}

void TFormVerwKav::TreeExpanded(TTreeNode* pNode)
{
    LOGFKT("TFormVerw::TreeExpanded");
    if (pNode != nullptr && pNode->GetFirstChild() == nullptr)
        pNode->SetHasChildren(false);
}

// Adds just the children that are still missing, so selecting a node and then expanding it does
// not double its groups. Main groups yield middle groups or subgroups depending on the level
// count, middle groups yield subgroups; other objects add nothing.
void TFormVerwKav::CreateGrpAdrChildNodes(TTreeNode* pNode)
{
    LOGFKT("TFormVerw::CreateGrpAdrChildNodes");
    if (pNode == nullptr)
        return;
    TCursorHourGlass Sanduhr;
    // ETS ids of the group nodes already below pNode; children whose data is no group address are
    // passed over.
    std::set<long> setVorhanden;
    for (TTreeNode* p = pNode->GetFirstChild(); p != nullptr; p = p->GetNextSibling())
        if (auto* pGruppe = dynamic_cast<NobexUlvoEts::TUlvoGrpAdrBasis*>(ObjektVon(p)))
            setVorhanden.insert(pGruppe->GetEtsId());

    bool bHinzu = false;
    // The group of an ETS id: looked up in the device's group map; a group the map lacks is
    // reported with its name and leaves no node.
    auto Neu = [&](long lId, const AnsiString& sName, bool bMitKindern) {
        if (setVorhanden.count(lId) != 0)
            return;
        NobexBasic::TDataBasis* pGruppe = nullptr;
        if (m_pMapMidSub != nullptr)
            if (const auto it = m_pMapMidSub->find(static_cast<int>(lId)); it != m_pMapMidSub->end())
                pGruppe = it->second.get();
        if (pGruppe == nullptr)
        {
            MessageBox(m_hMain, GetKavText(ncTextGruppeNichtGefunden) + "\n\n" + sName, GetKavText(ncTextFehler), MB_OK);
            return;
        }
        if (TTreeNode* pNeu = m_pCtrlTree->MakeNode(pNode, pGruppe))
        {
            bHinzu = true;
            // The subgroups are not created yet; the sign lets the user expand the node, and
            // TreeExpanding then fetches them.
            if (bMitKindern)
                pNeu->SetHasChildren(true);
        }
    };

    NobexBasic::TDataBasis* pObjekt = ObjektVon(pNode);
    if (auto* pMain = dynamic_cast<NobexUlvoEts::TUlvoGrpAdrMain*>(pObjekt))
    {
        TEtsMainGroup* pEtsMain = pMain->GetGroup();
        if (pEtsMain != nullptr)
        {
            // With two levels the middle groups get no nodes and their subgroups hang directly
            // below the main group. Two middle groups with three subgroups each give six nodes
            // here, otherwise two expandable ones.
            const bool bZweiStufig = m_DM.GetGrpAdrStufen() == 2;
            for (TEtsMiddleGroup* pMiddle = pEtsMain->GetMiddleGroupFirst(); pMiddle != nullptr;
                 pMiddle = pEtsMain->GetMiddleGroupNext())
            {
                if (!bZweiStufig)
                {
                    Neu(pMiddle->GetEtsId(), pMiddle->GetName(), true);
                    continue;
                }
                for (TEtsSubGroup* pSub = pMiddle->GetSubGroupFirst(); pSub != nullptr; pSub = pMiddle->GetSubGroupNext())
                    Neu(pSub->GetEtsId(), pSub->GetName(), false);
            }
        }
    }
    else if (auto* pMiddleNode = dynamic_cast<NobexUlvoEts::TUlvoGrpAdrMiddle*>(pObjekt))
    {
        if (TEtsMiddleGroup* pMiddle = pMiddleNode->GetGroup())
            for (TEtsSubGroup* pSub = pMiddle->GetSubGroupFirst(); pSub != nullptr; pSub = pMiddle->GetSubGroupNext())
                Neu(pSub->GetEtsId(), pSub->GetName(), false);
    }
    if (bHinzu)
        pNode->AlphaSort(true);
}

void TFormVerwKav::CreateGroupAddressNodes(NobexUlvoEts::TUlvoGrpAdrBasis* pMain,
                                           NobexUlvoEts::TUlvoGrpAdrBasis* pMiddle,
                                           NobexUlvoEts::TUlvoGrpAdrBasis* pSub, bool bSichtbar)
{
    LOGFKT("TFormVerw::CreateGroupAddressNodes");
    if (m_pGrpAdrOrdner == nullptr)
    {
        MessageBox(m_hMain, "Can't find Groupaddress folder.", "error (TDeviceInstanz::InsertGrpAdr)", MB_OK);
        return;
    }
    NobexBasic::TDataBasis* pZiel = nullptr;
    // A null object counts as not missing, so no node is made for it.
    auto Fehlt = [this](NobexBasic::TDataBasis* p) { return p != nullptr && m_pCtrlTree->GetNodeFromData(p) == nullptr; };
    auto Anlegen = [&](NobexBasic::TDataBasis* pParent, NobexBasic::TDataBasis* pObjekt) {
        AddChildNode2Data(pParent, pObjekt, bSichtbar);
        // Nodes are made from the top down, so the first parent recorded is the highest one that
        // changed. If main, middle and subgroup are all new, that is the folder; if just the
        // subgroup is new in a three-level project, it is the middle group.
        if (pZiel == nullptr)
            pZiel = pParent;
    };
    if (Fehlt(pMain))
        Anlegen(m_pGrpAdrOrdner, pMain);
    if (m_DM.GetGrpAdrStufen() == 3)
    {
        if (Fehlt(pMiddle))
            Anlegen(pMain, pMiddle);
        if (Fehlt(pSub))
            Anlegen(pMiddle, pSub);
    }
    else if (Fehlt(pSub))
        Anlegen(pMain, pSub);
    // Posted, not sent: the sort runs after this method has returned, so pZiel must still exist
    // then. Nothing is posted when no node was added.
    if (pZiel != nullptr && m_hHost != nullptr)
        PostMessage(m_hHost, NobexBasic::WM_USER_TREESORT, 1, reinterpret_cast<LPARAM>(pZiel));
}

} // namespace KavConfig
