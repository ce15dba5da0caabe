/*
 * Lets the user pick a replacement for one group address from a tree of the project's groups,
 * including addresses already waiting to be created, or type a new one. FormActivate fills the
 * tree once; from then on the selected node is what counts, with TreeViewChange deriving the edit
 * text and the OK state from it. Typing only prepares a search: btnSearchAddClick turns the text
 * into a selected node, existing or new. OkHandler finally writes the selected node's address to
 * the caller's result, where 0 means no address.
 */
#include "TFDlgGrpAddrChange.h"
#include "NobexLogFkt.h"

#include <algorithm>

#include "Exception.h"
#include "KavTexte.h"
#include "MessageBox.h"
#include "SysUtils.h"
#include "TDlgMyInputQuery.h"
#include "TEtsMainGroup.h"
#include "TEtsMiddleGroup.h"
#include "TEtsSubGroup.h"
#include "TGrpAddrText.h"
#include "TUlvoGrpAdrMain.h"
#include "TUlvoGrpAdrMiddle.h"
#include "TUlvoGrpAdrSub.h"

namespace KavConfig {

using namespace NobexUlvoEts;

// The owner argument is ignored. The entry, both maps, the creation list and the result are the
// caller's and must outlive the dialog; a null entry, list or result throws.
TFDlgGrpAddrChange::TFDlgGrpAddrChange(void*, const TRecGroupAddrInfo* pEintrag, const MGrpAdr& mapMainGrp,
                                       const MGrpAdr& mapMidSubGrp, bool bDreiStufig,
                                       std::list<RecNewGroupAddr>* pNeu, int* pErgebnis)
    : m_pEintrag(pEintrag), m_mapMainGrp(mapMainGrp), m_mapMidSubGrp(mapMidSubGrp), m_bDreiStufig(bDreiStufig),
      m_pNeu(pNeu), m_pErgebnis(pErgebnis), m_nErwarteterTyp(0), m_wAktuell(0)
{
    LOGFKT("TFDlgGrpAddrChange::TFDlgGrpAddrChange");
    if (m_pEintrag == nullptr)
        throw Exception("TFDlgGrpAddrChange::TFDlgGrpAddrChange: FEHLER, Gruppenadress-Daten sind leer!");
    if (m_pNeu == nullptr || m_pErgebnis == nullptr)
        throw Exception("TFDlgGrpAddrChange: no creation list or no result");
    // Object codes start at 1 and sub group types at 0, so code 1 expects type 0.
    m_nErwarteterTyp = m_pEintrag->nObjektTyp - 1;
    // Stays 0 while no replacement is set; InitTreeView then preselects nothing and gives the
    // focus to the edit field.
    m_wAktuell = static_cast<std::uint16_t>(m_pEintrag->dwSollAdresse);
    m_sLabelIstAdresse = Format(GetKavText(8008), TGrpAddrText::GrpAddrString(
                                                      static_cast<std::uint16_t>(m_pEintrag->dwIstAdresse), bDreiStufig));
    m_sLabelStatus = Format(GetKavText(8015), m_pEintrag->sStatusText);
    m_sLabelTyp = Format(GetKavText(8009), m_pEintrag->sObjektTypText);
    // Siblings sort by their own number.
    m_Tree.OnCompare = [this](TTreeView*, TTreeNode* p1, TTreeNode* p2, int& nCompare) {
        const RKnoten* d1 = Daten(p1);
        const RKnoten* d2 = Daten(p2);
        // Parts are at most 2047, so the difference cannot overflow. A node without data, such as
        // the root, compares equal.
        nCompare = d1 != nullptr && d2 != nullptr ? d1->nPart - d2->nPart : 0;
    };
    m_Tree.OnChange = [this](TTreeView*, TTreeNode* pNode) { TreeViewChange(pNode); };
}

int TFDlgGrpAddrChange::ShowModal()
{
    LOGFKT("TFDlgGrpAddrChange::ShowModal");
    TUserDialogRequest Anfrage;
    Anfrage.eKind = TUserDialogKind::Custom;
    Anfrage.sName = pszDialogName;
    Anfrage.sCaption = GetKavText(8007);
    Anfrage.nDefaultAnswer = mrCancel;
    Anfrage.pModel = this;
    Anfrage.SetField("GroupBoxIst", GetKavText(8018));
    Anfrage.SetField("GroupBoxSoll", GetKavText(8019));
    Anfrage.SetField("btnSearchAdd", GetKavText(9263));
    Anfrage.SetField("btnNoGroupAddr", GetKavText(8010));
    Anfrage.SetField("ButtonOk", GetKavText(9049));
    Anfrage.SetField("ButtonCancel", GetKavText(9050));
    // The tree has to be filled before the request is shown, because the request carries this
    // object as its model.
    FormActivate();
    return UserDialogs().Show(Anfrage);
}

const TFDlgGrpAddrChange::RKnoten* TFDlgGrpAddrChange::Daten(const TTreeNode* pNode) const
{
    LOGFKT("TFDlgGrpAddrChange::Daten");
    return pNode != nullptr ? static_cast<const RKnoten*>(pNode->Data()) : nullptr;
}

bool TFDlgGrpAddrChange::Overlay(const TTreeNode* pNode) const
{
    LOGFKT("TFDlgGrpAddrChange::Overlay");
    return pNode != nullptr && pNode->StateIndex == biOverlay;
}

// Takes bits 11 to 14 as main group and splits the lower 11 bits only in three levels. Address
// 2563 gives 1/2/3 in three levels and main 1, middle 0, sub 515 in two.
void TFDlgGrpAddrChange::GetMainMiddleAndSubGroupAddr(std::uint32_t dwAdresse, bool bDreiStufig, short& nMain,
                                                      short& nMiddle, short& nSub)
{
    LOGFKT("TFDlgGrpAddrChange::GetMainMiddleAndSubGroupAddr");
    const auto w = static_cast<std::uint16_t>(dwAdresse);
    nMain = static_cast<short>((w >> 11) & 0x0F);
    nMiddle = bDreiStufig ? static_cast<short>((w >> 8) & 0x07) : 0;
    nSub = static_cast<short>(bDreiStufig ? (w & 0xFF) : (w & 0x7FF));
}

// The level flag has no name because one formula serves both forms: 1, 2, 3 gives 2048 + 512 + 3 =
// 2563, and main 1, middle 0, sub 515 gives the same.
std::uint16_t TFDlgGrpAddrChange::GetCompleteGroupAddress(short nMain, short nMiddle, bool, short nSub)
{
    LOGFKT("TFDlgGrpAddrChange::GetCompleteGroupAddress");
    return static_cast<std::uint16_t>(nMain * 2048 + nMiddle * 256 + nSub);
}

// The parent must match as well as the number, since the same middle group number can occur under
// several main groups. dwId is 0 on a miss.
bool TFDlgGrpAddrChange::FindGa(int nPart, std::uint32_t dwParentId, const TGruppen& lst, std::uint32_t& dwId)
{
    LOGFKT("TFDlgGrpAddrChange::FindGa");
    dwId = 0;
    for (const RecGA& g : lst)
        if (g.nPart == nPart && g.dwParentId == dwParentId)
        {
            dwId = g.dwId;
            return true;
        }
    return false;
}

// Returns the smallest unused id from 1 up: with 1, 2 and 4 taken it gives 3. Id 0 is left out
// because it marks the missing parent of main groups. The id is unique only within the given list.
std::uint32_t TFDlgGrpAddrChange::GetFreeId(const TGruppen& lst)
{
    LOGFKT("TFDlgGrpAddrChange::GetFreeId");
    for (std::uint32_t dwId = 1;; ++dwId)
        if (std::none_of(lst.begin(), lst.end(), [dwId](const RecGA& g) { return g.dwId == dwId; }))
            return dwId;
}

TTreeNode* TFDlgGrpAddrChange::NeuerKnoten(TTreeNode* pParent, const AnsiString& sText, int nBild, RKnoten Daten)
{
    LOGFKT("TFDlgGrpAddrChange::NeuerKnoten");
    // The tree keeps a raw pointer to this data. The separate allocation keeps that pointer valid
    // while the vector grows, so entries must not be removed while the tree has nodes.
    m_lstDaten.push_back(std::make_unique<RKnoten>(Daten));
    TTreeNode* p = m_Tree.Items().AddChildObject(pParent, sText, m_lstDaten.back().get());
    p->ImageIndex = nBild;
    p->SelectedIndex = nBild;
    // Only sub groups are marked, when their type is neither the expected one nor -1, which fits
    // everything.
    if (nBild == biUnter && Daten.nTyp != m_nErwarteterTyp && Daten.nTyp != -1)
        p->StateIndex = biOverlay;
    return p;
}

void TFDlgGrpAddrChange::FormActivate()
{
    LOGFKT("TFDlgGrpAddrChange::FormActivate");
    // A second activation (after the name prompt, say) does not fill the tree again.
    if (m_bGefuellt)
        return;
    m_bGefuellt = true;
    InitTreeView();
    // Nodes are added in list order, with pending addresses last, so sorting has to follow the
    // fill.
    m_Tree.AlphaSort(true);
}

// Collects main, middle and sub groups into three flat lists linked by parent ids, adds the
// pending addresses to them and only then builds the nodes. A sub group whose parent is not in the
// lists gets no node.
void TFDlgGrpAddrChange::InitTreeView()
{
    LOGFKT("TFDlgGrpAddrChange::InitTreeView");
    TGruppen lstMain, lstMiddle, lstSub;
    for (const auto& [nId, pKnoten] : m_mapMainGrp)
    {
        const auto* pMain = dynamic_cast<const TUlvoGrpAdrMain*>(pKnoten.get());
        if (pMain == nullptr)
            continue;
        // A node without its group ends the whole fill before the root is added. The tree then
        // stays empty, and btnSearchAddClick stops at its root check.
        if (pMain->GetGroup() == nullptr)
            return;
        lstMain.push_back(RecGA{static_cast<std::uint32_t>(pMain->GetGroup()->GetEtsId()), 0, pMain->GetGrpAddr(),
                                pMain->GetName(true), 0, 0});
    }
    for (const auto& [nId, pKnoten] : m_mapMidSubGrp)
    {
        if (const auto* pMiddle = dynamic_cast<const TUlvoGrpAdrMiddle*>(pKnoten.get()))
        {
            if (pMiddle->GetGroup() == nullptr)
                return;
            lstMiddle.push_back(RecGA{static_cast<std::uint32_t>(pMiddle->GetGroup()->GetEtsId()),
                                      static_cast<std::uint32_t>(pMiddle->GetGroup()->GetMainGroupId()),
                                      pMiddle->GetGrpAddr(), pMiddle->GetName(true), 0, 0});
        }
        else if (const auto* pSub = dynamic_cast<const TUlvoGrpAdrSub*>(pKnoten.get()))
        {
            if (pSub->GetGroup() == nullptr)
                return;
            const std::uint16_t w = pSub->GetKomplettGrpAdr(pSub->GetEtsId());
            lstSub.push_back(RecGA{static_cast<std::uint32_t>(pSub->GetGroup()->GetEtsId()),
                                   static_cast<std::uint32_t>(pSub->GetGroup()->GetParentId()), pSub->GetGrpAddr(),
                                   pSub->GetName(true), pSub->GetSubAdrTyp(), w});
        }
    }
    if (!m_bDreiStufig)
    {
        // The project keeps every sub group under a middle group: in two levels it hangs under that
        // middle group's main group, with the two-level sub number as its part.
        for (RecGA& s : lstSub)
        {
            // Example: address 2563 lies under middle group 2 of main group 1; in two levels it
            // moves directly under main group 1 with part 2563 & 0x7FF = 515.
            const auto it = std::find_if(lstMiddle.begin(), lstMiddle.end(),
                                         [&s](const RecGA& m) { return m.dwId == s.dwParentId; });
            if (it != lstMiddle.end())
                s.dwParentId = it->dwParentId;
            s.nPart = s.wAdresse & 0x7FF;
        }
    }
    // The addresses waiting to be created, under new main and middle groups where the project has none.
    for (const RecNewGroupAddr& m : *m_pNeu)
    {
        short nMain = 0, nMiddle = 0, nSub = 0;
        GetMainMiddleAndSubGroupAddr(static_cast<std::uint32_t>(m.nAdresse), m_bDreiStufig, nMain, nMiddle, nSub);
        std::uint32_t dwMain = 0, dwParent = 0;
        // Main groups are stored with parent id 0, so that is the parent to search for.
        if (!FindGa(nMain, 0, lstMain, dwMain))
        {
            dwMain = GetFreeId(lstMain);
            lstMain.push_back(RecGA{dwMain, 0, nMain, Format(GetKavText(8011), nMain), 0, 0});
        }
        // In two levels this stays the parent, because the condition below stops before FindGa can
        // overwrite it. In three levels FindGa replaces it, with 0 on a miss, which is why a new
        // id is then assigned.
        dwParent = dwMain;
        if (m_bDreiStufig && !FindGa(nMiddle, dwMain, lstMiddle, dwParent))
        {
            dwParent = GetFreeId(lstMiddle);
            lstMiddle.push_back(RecGA{dwParent, dwMain, nMiddle, Format(GetKavText(8012), nMiddle), 0, 0});
        }
        lstSub.push_back(RecGA{GetFreeId(lstSub), dwParent, nSub, "[" + IntToStr(nSub) + "]" + m.sName, m.nTyp,
                               static_cast<std::uint16_t>(m.nAdresse)});
    }

    TTreeNode* pWurzel = m_Tree.Items().Add(GetKavText(8013));
    pWurzel->ImageIndex = biWurzel;
    pWurzel->SelectedIndex = biWurzel;
    TTreeNode* pAuswahl = nullptr;
    const auto Unter = [&](TTreeNode* pParent, std::uint32_t dwParent) {
        for (const RecGA& s : lstSub)
            if (s.dwParentId == dwParent)
            {
                TTreeNode* p = NeuerKnoten(pParent, s.sName, biUnter, RKnoten{s.nPart, s.nTyp, s.wAdresse});
                // The first node with the current replacement address is preselected, even if the
                // address occurs again later.
                if (m_wAktuell != 0 && s.wAdresse == m_wAktuell && pAuswahl == nullptr)
                    pAuswahl = p;
            }
    };
    for (const RecGA& h : lstMain)
    {
        TTreeNode* pHaupt = NeuerKnoten(pWurzel, h.sName, biHaupt, RKnoten{h.nPart, 0, 0});
        if (!m_bDreiStufig)
        {
            Unter(pHaupt, h.dwId);
            continue;
        }
        for (const RecGA& m : lstMiddle)
            if (m.dwParentId == h.dwId)
                Unter(NeuerKnoten(pHaupt, m.sName, biMittel, RKnoten{m.nPart, 0, 0}), m.dwId);
    }
    // Only the root is opened; MakeVisible below opens the path to a preselected node.
    pWurzel->Expand(false);
    if (pAuswahl != nullptr)
    {
        pAuswahl->MakeVisible();
        m_Tree.bFocused = true;
        m_Tree.SetSelected(pAuswahl);
    }
    else
        m_bEditFocused = true;
}

// The root has no data and changes nothing. Main and middle groups carry address 0 and switch OK
// off but leave the typed text alone. A sub group puts its address into the edit field and allows
// OK only if its type fits.
void TFDlgGrpAddrChange::TreeViewChange(TTreeNode* pNode)
{
    LOGFKT("TFDlgGrpAddrChange::TreeViewChange");
    const RKnoten* d = Daten(pNode);
    if (d == nullptr)
        return;
    if (d->wAdresse == 0)
    {
        m_bOkEnabled = false;
        return;
    }
    EditSollGaChange(TGrpAddrText::GrpAddrString(d->wAdresse, m_bDreiStufig));
    m_bOkEnabled = d->nTyp == m_nErwarteterTyp || d->nTyp == -1;
}

void TFDlgGrpAddrChange::EditSollGaChange(const AnsiString& sText)
{
    LOGFKT("TFDlgGrpAddrChange::EditSollGaChange");
    m_sEditSollGa = sText;
    m_bSearchAddEnabled = !sText.IsEmpty();
}

// Returns whether the key may reach the edit field; Enter is consumed and starts the search.
bool TFDlgGrpAddrChange::EditSollGaKeyPress(char cKey)
{
    LOGFKT("TFDlgGrpAddrChange::EditSollGaKeyPress");
    // OkHandler reads the tree selection, not the text. While the text is being edited the two may
    // differ, so OK stays off until the search has selected a node.
    m_bOkEnabled = false;
    if (cKey == '\r')
    {
        btnSearchAddClick();
        return false;
    }
    return TGrpAddrText::ChangeKeyAllowed(cKey);
}

// A null parent gives null, so lookups can be chained through a main or middle group that does not
// exist.
TTreeNode* TFDlgGrpAddrChange::GetChildTreeNode(TTreeNode* pNode, int nNummer) const
{
    LOGFKT("TFDlgGrpAddrChange::GetChildTreeNode");
    if (pNode == nullptr)
        return nullptr;
    for (TTreeNode* p = pNode->GetFirstChild(); p != nullptr; p = p->GetNextSibling())
        if (const RKnoten* d = Daten(p); d != nullptr && d->nPart == nNummer)
            return p;
    return nullptr;
}

// Selects the typed address if the tree has it; otherwise asks whether to create it, asks for a
// name, and adds the node and the creation list entry. Text that cannot be parsed leaves
// everything unchanged.
void TFDlgGrpAddrChange::btnSearchAddClick()
{
    LOGFKT("TFDlgGrpAddrChange::btnSearchAddClick");
    short nMain = 0, nMiddle = 0, nSub = 0;
    if (!TGrpAddrText::StringToGrpAddr(m_sEditSollGa, m_bDreiStufig ? 3 : 2, TGrpAddrText::EForm::OhneNull, nMain,
                                       nMiddle, nSub))
        return;
    // In two levels the sub number is the whole typed one.
    const int nUnter = m_bDreiStufig ? nSub : nMiddle * 256 + nSub;
    TTreeNode* pWurzel = m_Tree.Items().GetFirstNode();
    if (pWurzel == nullptr)
        return;
    TTreeNode* pHaupt = GetChildTreeNode(pWurzel, nMain);
    TTreeNode* pMittel = m_bDreiStufig ? GetChildTreeNode(pHaupt, nMiddle) : pHaupt;
    if (TTreeNode* pUnter = GetChildTreeNode(pMittel, nUnter))
    {
        m_Tree.bFocused = true;
        m_Tree.SetSelected(pUnter);
        // The key presses have switched OK off. This direct call sets it again even if the node
        // was already selected and the selection did not change.
        TreeViewChange(pUnter);
        return;
    }
    const AnsiString sSuche = TGrpAddrText::StringToSearchGrpAddr(m_sEditSollGa, "/", m_bDreiStufig ? 3 : 2);
    if (sSuche.IsEmpty())
        return;
    if (MessageBox(nullptr, Format(GetKavText(9256), sSuche), GetKavText(9149), MB_YESNO | MB_ICONQUESTION) != IDYES)
    {
        m_bOkEnabled = false;
        return;
    }
    AnsiString sName;
    TDlgMyInputQuery Name(nullptr, GetKavText(9257), GetKavText(9258), &sName, true);
    if (Name.ShowModal() != TDlgMyInputQuery::mrOk)
    {
        m_bOkEnabled = false;
        return;
    }
    // Missing parent groups are created only after both prompts were accepted, so a refusal leaves
    // no empty groups in the tree.
    if (pHaupt == nullptr)
        pHaupt = NeuerKnoten(pWurzel, Format(GetKavText(8011), nMain), biHaupt, RKnoten{nMain, 0, 0});
    if (!m_bDreiStufig)
        pMittel = pHaupt;
    else if (pMittel == nullptr)
        pMittel = NeuerKnoten(pHaupt, Format(GetKavText(8012), nMiddle), biMittel, RKnoten{nMiddle, 0, 0});
    if (sName.IsEmpty())
        sName = GetKavText(8016);
    const std::uint16_t wAdresse = GetCompleteGroupAddress(nMain, nMiddle, m_bDreiStufig, nSub);
    // The node gets the expected type, so it carries no overlay mark and selecting it allows OK.
    TTreeNode* pNeu = NeuerKnoten(pMittel, "[" + IntToStr(nUnter) + "]" + sName, biUnter,
                                  RKnoten{nUnter, m_nErwarteterTyp, wAdresse});
    // The new address is in the creation list at once; a later Cancel does not take it back.
    m_pNeu->push_back(RecNewGroupAddr{wAdresse, sName, m_nErwarteterTyp});
    // The new node was appended behind its siblings, so the tree is sorted again before it is
    // brought into view.
    m_Tree.AlphaSort(true);
    pNeu->MakeVisible();
    m_Tree.bFocused = true;
    m_Tree.SetSelected(pNeu);
}

// Chooses "no address": with the selection gone, OkHandler also writes 0. Clearing the text
// switches the search button off, and OK is enabled although no node is selected.
void TFDlgGrpAddrChange::btnNoGroupAddrClick()
{
    LOGFKT("TFDlgGrpAddrChange::btnNoGroupAddrClick");
    EditSollGaChange(AnsiString());
    m_Tree.SetSelected(nullptr);
    *m_pErgebnis = 0;
    m_bOkEnabled = true;
}

// No selection is a valid answer and gives 0, which tells the caller to drop the links.
int TFDlgGrpAddrChange::OkHandler()
{
    LOGFKT("TFDlgGrpAddrChange::OkHandler");
    TTreeNode* pNode = m_Tree.Selected();
    if (pNode == nullptr)
    {
        *m_pErgebnis = 0;
        return mrOk;
    }
    const RKnoten* d = Daten(pNode);
    if (d == nullptr)
        return 0;   // the root carries no group: the dialog stays open
    *m_pErgebnis = d->wAdresse;
    return mrOk;
}

// Gives the tree as text, one line per node, with a dash for each level, " !" for a type that does
// not fit and " <" for the selected node. A selected sub group "[3]Licht" in three levels reads
// "---[3]Licht <".
AnsiString TFDlgGrpAddrChange::Umriss() const
{
    LOGFKT("TFDlgGrpAddrChange::Umriss");
    AnsiString s;
    for (int i = 0; i < m_Tree.Items().Count(); ++i)
    {
        const TTreeNode* p = m_Tree.Items().Item(i);
        s += AnsiString(std::string(static_cast<std::size_t>(p->Level()), '-')) + p->Text() + (Overlay(p) ? " !" : "") +
             (p->Selected() ? " <" : "") + "\r\n";
    }
    return s;
}

} // namespace KavConfig
