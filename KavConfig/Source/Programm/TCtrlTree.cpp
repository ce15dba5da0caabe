// TCtrlTree: the tree controller of a project window.
#include "TCtrlTree.h"

#include <algorithm>
#include <functional>
#include <map>

#include "Exception.h"
#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TCursorHourGlass.h"
#include "TDataBasis.h"
#include "TDeviceInstanz.h"
#include "TListViewModel.h"
#include "TTreeViewModel.h"
#include "TUlvoGrpAdrBasis.h"
#include "TUpdateGuard.h"

namespace KavConfig {

namespace {

// Type numbers as GetTyp gives them: 204 is the second root InitTree makes, 203 the root Abgleich
// keeps, 5001 the groups marked as expandable, 5002 and 5003 the levels CopyNodes leaves out.
constexpr int ncTypGrpAdrOrdner = 203;
constexpr int ncTypGrpAdrOrdnerIntern = 204;
constexpr int ncTypGrpAdrMain = 5001;
constexpr int ncTypGrpAdrMiddle = 5002;
constexpr int ncTypGrpAdrSub = 5003;

// The void pointer is cast straight back, so a node's data must have been stored as a TDataBasis
// pointer, as MakeNode does. A null node and a node without data both give null.
NobexBasic::TDataBasis* ObjektVon(const TTreeNode* pNode)
{
    return pNode != nullptr ? static_cast<NobexBasic::TDataBasis*>(pNode->Data()) : nullptr;
}

// Both bounds are exclusive: 101 to 115 count, 100 and 116 do not.
bool IstSystemTyp(int nTyp) { return nTyp > 100 && nTyp < 116; }

} // namespace

// pTree is used at once and unchecked, so it must not be null.
TCtrlTree::TCtrlTree(TTreeView* pTree) : m_pTree(pTree)
{
    LOGFKT("TCtrlTree::TCtrlTree");
    m_pTree->bDoubleBuffered = true;
}

bool TCtrlTree::IstSichtbar(const TDataBasis* pObjekt) const
{
    LOGFKT("TCtrlTree::IstSichtbar");
    return bShwInvTN || pObjekt->IsVisible();
}

int TCtrlTree::IconVon(const TDataBasis* pObjekt) const
{
    LOGFKT("TCtrlTree::IconVon");
    const int nIcon = pObjekt->GetIcon();
    // An icon of -1 is replaced only while invisible objects are shown too. Type 901 with -1 gives
    // 25 then, and stays -1 otherwise.
    if (nIcon != -1 || !bShwInvTN)
        return nIcon;
    switch (pObjekt->GetTyp())
    {
    case 900: return 23; // register
    case 901: return 25; // timer
    case 902: return 24; // variable
    default: return 0;
    }
}

void TCtrlTree::SetzeIcon(TTreeNode* pNode, int nIcon) const
{
    LOGFKT("TCtrlTree::SetzeIcon");
    // All three indices get the same picture, so the icon does not change when the node is
    // selected.
    pNode->ImageIndex = nIcon;
    pNode->StateIndex = nIcon;
    pNode->SelectedIndex = nIcon;
}

// --- Building ----------------------------------------------------------------------------------------

TCtrlTree::TKinderIndex TCtrlTree::BaueIndex(const MPointerList& mapObjekte) const
{
    LOGFKT("TCtrlTree::BaueIndex");
    TKinderIndex Index;
    // Groups the visible objects under their parent's handle, in the order of the map. An
    // invisible object is left out, and since FuelleKinder then never reaches its handle, its
    // whole branch is missing from the tree. The index holds raw pointers and must not outlive the
    // objects in mapObjekte.
    for (const auto& [nHandle, pObjekt] : mapObjekte)
        if (pObjekt && IstSichtbar(pObjekt.get()))
            Index[pObjekt->GetParentHandle()].push_back(pObjekt.get());
    return Index;
}

// Builds the whole tree anew: the roots, their direct children, then each child's branch through
// FuelleKinder. An empty list leaves the old tree standing, while a list without a system object
// leaves the tree empty.
void TCtrlTree::InitTree(const MPointerList& mapObjekte)
{
    LOGFKT("TCtrlTree::InitTree");
    if (mapObjekte.empty())
        return;
    TTreeNodes& Nodes = m_pTree->Items();
    Nodes.Clear();
    TDataBasis* pSystem = nullptr;
    TDataBasis* pIntern = nullptr;
    for (const auto& [nHandle, pObjekt] : mapObjekte)
    {
        if (!pObjekt)
            continue;
        // The search does not stop at the first hit, so of several matching objects the last one
        // in map order becomes the root.
        if (IstSystemTyp(pObjekt->GetTyp()))
            pSystem = pObjekt.get();
        if (pObjekt->GetTyp() == ncTypGrpAdrOrdnerIntern)
            pIntern = pObjekt.get();
    }
    if (pSystem == nullptr)
        return;
    // The roots are made without asking IstSichtbar, so they appear even when their objects are
    // invisible.
    TTreeNode* pSystemNode = MakeNode(nullptr, pSystem);
    TTreeNode* pInternNode = pIntern != nullptr ? MakeNode(nullptr, pIntern) : nullptr;

    // One pass over the children of the two roots in handle order; each subtree comes from the index.
    const TKinderIndex Index = BaueIndex(mapObjekte);
    // Both root handles count as already walked. If root 1 names 7 as its parent and 7 names 1,
    // then 7 gets a node under the root, 1 gets one more node below 7, and the walk ends there.
    std::vector<int> lstWeg{pSystem->GetHandle()};
    if (pIntern != nullptr)
        lstWeg.push_back(pIntern->GetHandle());
    for (const auto& [nHandle, pObjekt] : mapObjekte)
    {
        if (!pObjekt || !IstSichtbar(pObjekt.get()))
            continue;
        TTreeNode* pUnter = nullptr;
        if (pObjekt->GetParentHandle() == pSystem->GetHandle())
            pUnter = pSystemNode;
        else if (pIntern != nullptr && pObjekt->GetParentHandle() == pIntern->GetHandle())
            pUnter = pInternNode;
        if (pUnter == nullptr)
            continue;
        TTreeNode* pNode = MakeNode(pUnter, pObjekt.get());
        FuelleKinder(pObjekt->GetHandle(), Index, pNode, lstWeg);
    }
    m_pTree->SetSelected(pSystemNode);
    pSystemNode->Expand(false);
}

// Makes the object's node and, recursively, nodes for its members, which are not checked with
// IstSichtbar. A null pParent makes a root. Child objects from the list are not added here;
// FuelleKinder does that afterwards, so they follow the members.
TTreeNode* TCtrlTree::MakeNode(TTreeNode* pParent, TDataBasis* pObjekt)
{
    LOGFKT("TCtrlTree::MakeNode");
    if (pObjekt == nullptr)
        return nullptr;
    TTreeNode* pNode = m_pTree->Items().AddChildObject(pParent, pObjekt->GetName(true), pObjekt);
    SetzeIcon(pNode, IconVon(pObjekt));
    const int nMember = pObjekt->HasMember(true);
    for (int i = 0; i < nMember; ++i)
    {
        // A null member ends the list, even if HasMember announced more.
        TDataBasis* pMember = pObjekt->GetMember(i, true);
        if (pMember == nullptr)
            break;
        MakeNode(pNode, pMember);
    }
    return pNode;
}

// Adds the branch below an existing node. Children already there are not removed, so calling this
// on a filled node would show them twice.
void TCtrlTree::InitChildNode(int nHandle, const MPointerList& mapObjekte, TTreeNode* pNode)
{
    LOGFKT("TCtrlTree::InitChildNode");
    if (pNode == nullptr)
        return;
    std::vector<int> lstWeg{nHandle};
    FuelleKinder(nHandle, BaueIndex(mapObjekte), pNode, lstWeg);
}

// lstWeg: the handles from the root down to here. An object that names one of them as its parent
// again (records pointing in a circle) gets its node once and is not walked a second time.
void TCtrlTree::FuelleKinder(int nHandle, const TKinderIndex& Index, TTreeNode* pNode, std::vector<int>& lstWeg)
{
    LOGFKT("TCtrlTree::FuelleKinder");
    const auto it = Index.find(nHandle);
    if (it == Index.end())
        return;
    for (TDataBasis* pObjekt : it->second)
    {
        // The node is made before the circle check, so an object that closes a circle is still
        // shown once at that place.
        TTreeNode* pKind = MakeNode(pNode, pObjekt);
        const int nKind = pObjekt->GetHandle();
        if (std::find(lstWeg.begin(), lstWeg.end(), nKind) != lstWeg.end())
            continue;
        // The handle is on the path only while its own branch is walked. The list therefore holds
        // ancestors, not everything visited, and siblings do not block each other.
        lstWeg.push_back(nKind);
        FuelleKinder(nKind, Index, pKind, lstWeg);
        lstWeg.pop_back();
    }
}

// Adds the object and its members only, without its child objects from the list; InitChildNode can
// fill those in. Returns null and adds nothing when the parent has no node in this tree.
TTreeNode* TCtrlTree::AddChildNode2Data(TDataBasis* pParent, TDataBasis* pObjekt)
{
    LOGFKT("TCtrlTree::AddChildNode2Data");
    TTreeNode* pParentNode = GetNodeFromData(pParent);
    return pParentNode != nullptr ? MakeNode(pParentNode, pObjekt) : nullptr;
}

// The node passed in is ignored; the node to delete is looked up by the object.
void TCtrlTree::DeleteNode(TTreeNode*, TDataBasis* pObjekt)
{
    LOGFKT("TCtrlTree::DeleteNode");
    if (pObjekt == nullptr)
        return;
    if (TTreeNode* pNode = GetNodeFromData(pObjekt))
        pNode->Delete();
}

TTreeNode* TCtrlTree::GetNodeFromData(TDataBasis* pObjekt) const
{
    LOGFKT("TCtrlTree::GetNodeFromData");
    // A null object is not searched for, since it would otherwise match nodes that carry no data.
    return pObjekt != nullptr ? m_pTree->Items().FindData(pObjekt) : nullptr;
}

void TCtrlTree::SelectNode(TDataBasis* pObjekt)
{
    LOGFKT("TCtrlTree::SelectNode");
    if (TTreeNode* pNode = GetNodeFromData(pObjekt))
        m_pTree->SetSelected(pNode);
}

// --- Keeping in step ---------------------------------------------------------------------------------

void TCtrlTree::UpdateNamesAndIcon()
{
    LOGFKT("TCtrlTree::UpdateNamesAndIcon");
    try
    {
        // Texts and icons are changed on the existing nodes, so nothing has to be saved and
        // restored as in UpdateTree. If reading a name throws, the nodes before it already have
        // their new text.
        for (TTreeNode* p = m_pTree->Items().GetFirstNode(); p != nullptr; p = p->GetNext())
            if (TDataBasis* pObjekt = ObjektVon(p))
            {
                p->SetText(pObjekt->GetName(true));
                SetzeIcon(p, IconVon(pObjekt));
            }
        m_pTree->Changed();
    }
    catch (...)
    {
        // A name that cannot be read leaves the rest of the tree as it is.
    }
}

void TCtrlTree::UpdateIcon(TTreeNode* pNode, TDataBasis* pObjekt)
{
    LOGFKT("TCtrlTree::UpdateIcon");
    if (pNode == nullptr || pObjekt == nullptr)
        return;
    SetzeIcon(pNode, pObjekt->GetIcon());
    m_pTree->Changed();
}

// Rebuilds the tree from the list and restores selection and visibility by object pointer, so only
// objects that are still the same instances get their state back. Does nothing without a device
// instance or when its device has no node here.
void TCtrlTree::UpdateSystemNode(const MPointerList& mapObjekte)
{
    LOGFKT("TCtrlTree::UpdateSystemNode");
    if (m_pInstanz == nullptr)
        return;
    TTreeNodes& Nodes = m_pTree->Items();
    const TUpdateGuard Update(Nodes);
    // The state is taken before the rebuild, because the nodes do not survive it. The saved
    // pointers serve only as keys for comparison and are not followed afterwards.
    const void* pAuswahl = ObjektVon(m_pTree->Selected());
    std::map<const void*, bool> mapSichtbar;
    for (TTreeNode* p = Nodes.GetFirstNode(); p != nullptr; p = p->GetNext())
        mapSichtbar[p->Data()] = p->IsVisible();
    if (TTreeNode* pSystemNode = GetNodeFromData(m_pInstanz->GetDevice()))
    {
        pSystemNode->Delete();
        InitTree(mapObjekte);
        for (TTreeNode* p = Nodes.GetFirstNode(); p != nullptr; p = p->GetNext())
        {
            // Making a node visible opens the branches above it, so this restores the open
            // branches without recording them one by one.
            if (const auto it = mapSichtbar.find(p->Data()); it != mapSichtbar.end() && it->second)
                p->MakeVisible();
            if (p->Data() != nullptr && p->Data() == pAuswahl)
                m_pTree->SetSelected(p);
        }
    }
}

// Rebuilds the tree like UpdateSystemNode, but finds the old state by handle. An object that was
// replaced by another with the same handle thus keeps its expansion and selection.
void TCtrlTree::UpdateTree(const MPointerList& mapObjekte)
{
    LOGFKT("TCtrlTree::UpdateTree");
    TTreeNodes& Nodes = m_pTree->Items();
    // The first record of each handle, in index order.
    std::unordered_map<int, TNodeRec> mapRecs;
    for (TTreeNode* p = Nodes.GetFirstNode(); p != nullptr; p = p->GetNext())
    {
        TNodeRec Rec{p->Expanded(), p->Selected(), ObjektVon(p), 0};
        if (Rec.pObjekt != nullptr)
        {
            // The handle is read from the old objects, so they must still be alive when this is
            // called, even if mapObjekte no longer holds them.
            Rec.nHandle = Rec.pObjekt->GetHandle();
            mapRecs.emplace(Rec.nHandle, Rec);
        }
    }
    // Needed although InitTree clears as well: with an empty list InitTree returns before its own
    // clearing, and the old nodes would stay.
    Nodes.Clear();
    InitTree(mapObjekte);
    for (TTreeNode* p = Nodes.GetFirstNode(); p != nullptr; p = p->GetNext())
    {
        const TDataBasis* pObjekt = ObjektVon(p);
        if (pObjekt == nullptr)
            continue;
        const auto it = mapRecs.find(pObjekt->GetHandle());
        if (it == mapRecs.end())
            continue;
        // Nodes are only opened here, never closed, so the system node that InitTree expands stays
        // open even if it was collapsed before.
        if (it->second.bExpanded)
            p->Expand(false);
        p->SetSelected(it->second.bSelected);
    }
}

void TCtrlTree::KopiereNode(TTreeNode* pQuelle, TTreeNode* pNeu) const
{
    LOGFKT("TCtrlTree::KopiereNode");
    pNeu->SetText(pQuelle->Text());
    pNeu->SetData(pQuelle->Data());
    pNeu->ImageIndex = pQuelle->ImageIndex;
    pNeu->SelectedIndex = pQuelle->SelectedIndex;
    pNeu->StateIndex = pQuelle->StateIndex;
    // The mark is copied separately because CopyNodes leaves out the 5002 and 5003 levels: a main
    // group without copied children still shows as expandable.
    pNeu->SetHasChildren(pQuelle->HasChildren());
}

// Replaces this tree's roots with copies of the other tree's. The copying always goes from
// pAnderer to this tree; bVonAnderem only decides whose selection and visible nodes are taken
// over. The copied nodes point to the same objects as their sources.
void TCtrlTree::Abgleich(TTreeView* pAnderer, bool bVonAnderem)
{
    LOGFKT("TCtrlTree::Abgleich");
    if (pAnderer == nullptr || pAnderer == m_pTree)
        return;
    // The handler is taken off so that deleting, copying and selecting below do not reach it, and
    // is put back as the last step. Moving alone does not guarantee an empty handler, hence the
    // explicit null.
    TTreeView::TChangeEvent fnOnChange = std::move(m_pTree->OnChange);
    m_pTree->OnChange = nullptr;
    TTreeNodes& Nodes = m_pTree->Items();
    TTreeNode* pNeueAuswahl = nullptr;
    {
        const TUpdateGuard Update(Nodes);
        TTreeView* pStand = bVonAnderem ? pAnderer : m_pTree;
        const void* pAuswahl = ObjektVon(pStand->Selected());
        std::map<const void*, bool> mapSichtbar;
        // Read before any root is deleted, because pStand may be this very tree.
        for (TTreeNode* p = pStand->Items().GetFirstNode(); p != nullptr; p = p->GetNext())
            mapSichtbar[p->Data()] = p->IsVisible();

        bool bOrdnerBehalten = false;
        // Runs backwards because a deletion shifts the roots behind it: deleting root 2 leaves 0
        // and 1 in place.
        for (int i = Nodes.RootCount() - 1; i >= 0; --i)
        {
            TTreeNode* pRoot = Nodes.Root(i);
            const TDataBasis* pObjekt = ObjektVon(pRoot);
            if (pObjekt == nullptr)
                continue;
            // A folder of type 203 stays with its whole branch, and the other tree's folder is
            // then skipped below. Only when this tree has none is the other's copied, without its
            // 5002 and 5003 levels.
            if (pObjekt->GetTyp() == ncTypGrpAdrOrdner)
                bOrdnerBehalten = true;
            else
                pRoot->Delete();
        }
        for (int i = 0; i < pAnderer->Items().RootCount(); ++i)
        {
            TTreeNode* pRoot = pAnderer->Items().Root(i);
            const TDataBasis* pObjekt = ObjektVon(pRoot);
            if (pObjekt == nullptr || (pObjekt->GetTyp() == ncTypGrpAdrOrdner && bOrdnerBehalten))
                continue;
            TTreeNode* pNeu = Nodes.Add(pRoot->Text());
            KopiereNode(pRoot, pNeu);
            CopyNodes(pRoot, pNeu);
        }

        for (TTreeNode* p = Nodes.GetFirstNode(); p != nullptr; p = p->GetNext())
        {
            if (const auto it = mapSichtbar.find(p->Data()); it != mapSichtbar.end() && it->second)
                p->MakeVisible();
            // The first node of the selected object wins, should it occur more than once.
            if (pNeueAuswahl == nullptr && p->Data() != nullptr && p->Data() == pAuswahl)
                pNeueAuswahl = p;
        }
    }
    m_pTree->AlphaSort(false);
    // If the old selection has no node any more, the first node is chosen.
    m_pTree->SetSelected(pNeueAuswahl != nullptr ? pNeueAuswahl : Nodes.GetFirstNode());
    m_pTree->OnChange = std::move(fnOnChange);
}

void TCtrlTree::CopyNodes(TTreeNode* pQuelle, TTreeNode* pZiel)
{
    LOGFKT("TCtrlTree::CopyNodes");
    for (TTreeNode* p = pQuelle->GetFirstChild(); p != nullptr; p = p->GetNextSibling())
    {
        const TDataBasis* pObjekt = ObjektVon(p);
        // The skip comes before the recursion, so everything below a skipped node is left out too.
        if (pObjekt == nullptr || pObjekt->GetTyp() == ncTypGrpAdrMiddle || pObjekt->GetTyp() == ncTypGrpAdrSub)
            continue;
        TTreeNode* pNeu = m_pTree->Items().AddChild(pZiel, p->Text());
        KopiereNode(p, pNeu);
        CopyNodes(p, pNeu);
    }
}

// --- Order -------------------------------------------------------------------------------------------

bool TCtrlTree::TrenneZahlenUndString(const AnsiString& sText, AnsiString& sTextTeil, int& nZahl)
{
    LOGFKT("TCtrlTree::TrenneZahlenUndString");
    // Splits a node text so that Compare can order it by number. Positions count from 1. A number
    // that does not parse becomes -1, and when false is returned both output arguments are
    // unchanged.
    const int nLaenge = sText.Length();
    auto IstZiffer = [](char c) { return (c >= '0' && c <= '9') || c == ','; };

    // Bracket form "X[..]..": the number closes at the first ']' from position 3 on (the last
    // character is not looked at) and starts after the last apostrophe or comma before it.
    if (nLaenge >= 2 && sText[2] == '[')
    {
        int nKlammer = 0;
        for (int i = 3; i <= nLaenge - 1 && nKlammer == 0; ++i)
            if (sText[i] == ']')
                nKlammer = i;
        if (nKlammer > 0)
        {
            // The search covers the whole text, so an apostrophe or comma behind the bracket leads
            // on to the trailing-number form.
            const int nTrenner = sText.LastDelimiter("',");
            if (nTrenner < nKlammer)
            {
                // For "X[A'12]b" the apostrophe is at 4 and the bracket at 7, so two characters
                // from position 5 are taken, giving 12.
                nZahl = StrToIntDef(sText.SubString(nTrenner + 1, nKlammer - 1 - nTrenner), -1);
                // With an empty text part, two bracket texts are ordered by their numbers alone.
                sTextTeil = "";
                return true;
            }
        }
    }
    // Trailing-number form: the longest run of digits and commas that ends the text.
    if (nLaenge >= 1 && IstZiffer(sText[nLaenge]))
    {
        int nStart = nLaenge;
        while (nStart > 1 && IstZiffer(sText[nStart - 1]))
            --nStart;
        nZahl = StrToIntDef(sText.SubString(nStart, nLaenge - nStart + 1), -1);
        sTextTeil = sText.SubString(1, nStart - 1);
        return true;
    }
    return false;
}

// Orders by position id first, then by text, with a trailing number compared as a number. The
// result is negative, zero or positive.
void TCtrlTree::Compare(TTreeNode* pNode1, TTreeNode* pNode2, int& nErgebnis)
{
    LOGFKT("TCtrlTree::Compare");
    const TDataBasis* p1 = ObjektVon(pNode1);
    const TDataBasis* p2 = ObjektVon(pNode2);
    if (p1 == nullptr || p2 == nullptr)
    {
        // Nodes without an object count as equal to any other.
        nErgebnis = 0;
        return;
    }
    nErgebnis = p1->GetPosId() - p2->GetPosId();
    if (nErgebnis != 0)
        return;
    AnsiString sTeil1, sTeil2;
    int nZahl1 = 0, nZahl2 = 0;
    const bool bGeteilt1 = TrenneZahlenUndString(pNode1->Text(), sTeil1, nZahl1);
    const bool bGeteilt2 = TrenneZahlenUndString(pNode2->Text(), sTeil2, nZahl2);
    if (bGeteilt1 && bGeteilt2)
    {
        nErgebnis = AnsiCompareText(sTeil1, sTeil2);
        if (nErgebnis == 0)
            nErgebnis = nZahl1 - nZahl2;
    }
    else
        nErgebnis = AnsiCompareText(pNode1->Text(), pNode2->Text());
}

// --- View commands -----------------------------------------------------------------------------------

void TCtrlTree::CollapseAll()
{
    LOGFKT("TCtrlTree::CollapseAll");
    TTreeNodes& Nodes = m_pTree->Items();
    const TUpdateGuard Update(Nodes);
    // The selection is dropped first so that no selected node ends up inside a closed branch;
    // afterwards the first node is selected, not the former one.
    m_pTree->SetSelected(nullptr);
    m_pTree->FullCollapse();
    m_pTree->SetSelected(Nodes.GetFirstNode());
}

void TCtrlTree::ExpandAll()
{
    LOGFKT("TCtrlTree::ExpandAll");
    TTreeNode* pAuswahl = m_pTree->Selected();
    const TUpdateGuard Update(m_pTree->Items());
    m_pTree->FullExpand();
    // Opening all branches moves the selected node away from its place, so the view is scrolled
    // back to it.
    if (pAuswahl != nullptr)
        m_pTree->SetTopItem(pAuswahl);
}

void TCtrlTree::Expand()
{
    LOGFKT("TCtrlTree::Expand");
    const TUpdateGuard Update(m_pTree->Items());
    if (TTreeNode* p = m_pTree->Selected())
        p->Expand(true);
}

void TCtrlTree::Collapse()
{
    LOGFKT("TCtrlTree::Collapse");
    const TUpdateGuard Update(m_pTree->Items());
    if (TTreeNode* p = m_pTree->Selected())
        p->Collapse(true);
}

NobexBasic::TDataBasis* TCtrlTree::GetSelData(int nIndex) const
{
    LOGFKT("TCtrlTree::GetSelData");
    // The tree offers one selected object, so a caller counting up from 0 gets null at index 1 and
    // can stop.
    if (nIndex > 0)
        return nullptr;
    return ObjektVon(m_pTree->Selected());
}

// --- Drag and drop -----------------------------------------------------------------------------------

namespace {

TTreeView* AlsTree(TObject* p)
{
    // The class name must match exactly, so an object reporting another name is refused even if
    // the cast would succeed.
    return p != nullptr && p->ClassName() == "TTreeView" ? dynamic_cast<TTreeView*>(p) : nullptr;
}

TListViewModel* AlsList(TObject* p)
{
    return p != nullptr && p->ClassName() == "TListView" ? dynamic_cast<TListViewModel*>(p) : nullptr;
}

} // namespace

// Accepts the drag only if the object under the pointer allows the dragged one. The source may be
// a tree or a list; for a list, the first selected row is asked about.
void TCtrlTree::DragOver(TObject* pSender, TObject* pSource, int nX, int nY, int, bool& bAccept)
{
    LOGFKT("TCtrlTree::DragOver");
    // Set first so that every early return below means refusal.
    bAccept = false;
    try
    {
        TTreeView* pZielTree = AlsTree(pSender);
        if (pZielTree == nullptr)
            return;
        TDataBasis* pGezogen = nullptr;
        if (TTreeView* pQuelle = AlsTree(pSource); pQuelle != nullptr && pQuelle->Selected() != nullptr)
            pGezogen = ObjektVon(pQuelle->Selected());
        else if (TListViewModel* pListe = AlsList(pSource); pListe != nullptr && pListe->Selected() != nullptr)
            pGezogen = static_cast<TDataBasis*>(pListe->Selected()->pData);
        else
            return;
        // Over empty space there is no node, ObjektVon gives null and the drag is refused.
        TDataBasis* pZiel = ObjektVon(pZielTree->GetNodeAt(nX, nY));
        if (pGezogen != nullptr && pZiel != nullptr)
            bAccept = pZiel->AllowDrop(pGezogen);
    }
    catch (const Exception& e)
    {
        bAccept = false;
        MessageBox(nullptr, e.Message, AnsiString("TCtrlTree::DragOver"), MB_OK);
    }
}

// Drops the selected object of a tree, or all selected rows of a list one after another, onto the
// object at the given point.
void TCtrlTree::DragDrop(TObject* pSender, TObject* pSource, int nX, int nY)
{
    LOGFKT("TCtrlTree::DragDrop");
    try
    {
        TTreeView* pZielTree = AlsTree(pSender);
        if (pZielTree == nullptr)
            return;
        if (TTreeView* pQuelle = AlsTree(pSource); pQuelle != nullptr && pQuelle->Selected() != nullptr)
        {
            TDataBasis* pGezogen = ObjektVon(pQuelle->Selected());
            TDataBasis* pZiel = ObjektVon(pZielTree->GetNodeAt(nX, nY));
            if (pZiel != nullptr && pGezogen != nullptr)
            {
                TCursorHourGlass Sanduhr;
                pZiel->Drop(pGezogen);
            }
        }
        else if (TListViewModel* pListe = AlsList(pSource))
        {
            // The selected objects are collected before the first drop, so the loop does not
            // depend on the list's selection while Drop runs.
            std::vector<TDataBasis*> lstObjekte;
            for (TListItem* p = pListe->Selected(); p != nullptr; p = pListe->GetNextSelected(p))
                lstObjekte.push_back(static_cast<TDataBasis*>(p->pData));
            for (TDataBasis* pObjekt : lstObjekte)
            {
                // The target is looked up again for each object, so no node pointer is kept across
                // a Drop that might change the tree.
                TDataBasis* pZiel = ObjektVon(pZielTree->GetNodeAt(nX, nY));
                if (pZiel != nullptr && pObjekt != nullptr)
                {
                    TCursorHourGlass Sanduhr;
                    pZiel->Drop(pObjekt);
                }
            }
        }
    }
    catch (const Exception& e)
    {
        // An exception from one Drop ends the loop: the remaining objects are not dropped, and
        // those already dropped stay so.
        MessageBox(nullptr, e.Message, AnsiString("TCtrlTree::DragDrop"), MB_OK);
    }
}

// --- Group addresses ---------------------------------------------------------------------------------

void TCtrlTree::MakeGrpAdrFolder(const MGrpAdr& mapMain, TDataBasis* pOrdner)
{
    LOGFKT("TCtrlTree::MakeGrpAdrFolder");
    if (pOrdner == nullptr)
        return;
    // The folder becomes a root of its own and is added directly, not through MakeNode, so no
    // member nodes are made for it.
    TTreeNode* pOrdnerNode = m_pTree->Items().AddChildObject(nullptr, pOrdner->GetName(true), pOrdner);
    SetzeIcon(pOrdnerNode, pOrdner->GetIcon());
    // Set regardless of mapMain, so the folder shows as expandable even when no group follows.
    pOrdnerNode->SetHasChildren(true);
    for (const auto& [lId, pGruppe] : mapMain)
    {
        if (!pGruppe)
            continue;
        TTreeNode* pNode = MakeNode(pOrdnerNode, pGruppe.get());
        // No lower groups are added here, so the mark is what makes a main group expandable.
        if (pNode != nullptr && pGruppe->GetTyp() == ncTypGrpAdrMain)
            pNode->SetHasChildren(true);
    }
    // Sorted once after all groups are in, not at each insertion.
    m_pTree->AlphaSort(true);
}

} // namespace KavConfig
