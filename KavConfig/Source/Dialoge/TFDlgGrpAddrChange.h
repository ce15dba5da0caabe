// TFDlgGrpAddrChange: the dialog "Gruppenadresse wechseln" that the group-address check opens for one
// entry of its conversion table: the entry's old address and status, the project's group addresses
// as a tree (main, middle and sub groups; main and sub groups in two levels) with the addresses
// waiting in the creation list, and the choice of the replacement: a sub group picked in the tree,
// an address typed and searched, a new address created under a name (it joins the creation list at
// once), or "Kei&ne Adresse". The result is one group address; 0 means none.
//
// Calling order: construct (the entry, maps, list and result must outlive the dialog), ShowModal,
// read the result only after OK (1); "Abbre&chen" gives 3. The dialog is a model
// (TUserDialogRequest::pModel, name "TFDlgGrpAddrChange"): a face shows TreeView(), the labels and
// the edit, and calls the handlers; FormActivate fills the tree the first time only.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "AnsiString.h"
#include "TFDlgGaCheck.h"
#include "TTreeViewModel.h"
#include "TUserDialog.h"

namespace KavConfig {

class TFDlgGrpAddrChange : public TUserDialogModel
{
public:
    using MGrpAdr = TFormVerw::MGrpAdr;
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr int mrAbort = 3;
    static constexpr const char* pszDialogName = "TFDlgGrpAddrChange";
    // Tree images: root, main, middle and sub group; overlay 0 marks a sub group of another type.
    enum EBild
    {
        biOverlay = 0,
        biWurzel = 1,
        biHaupt = 2,
        biMittel = 3,
        biUnter = 4
    };

    // Data of a tree node (all but the root).
    struct RKnoten
    {
        int nPart = 0;               // the group's own number
        int nTyp = 0;                // KNX object-type code of a sub group (-1 free); 0 above
        std::uint16_t wAdresse = 0;  // full address of a sub group; 0 above
    };

    // pEintrag null: Exception "TFDlgGrpAddrChange::TFDlgGrpAddrChange: FEHLER, Gruppenadress-Daten
    // sind leer!". pNeu and pErgebnis must not be null.
    TFDlgGrpAddrChange(void* pOwner, const TRecGroupAddrInfo* pEintrag, const MGrpAdr& mapMainGrp,
                       const MGrpAdr& mapMidSubGrp, bool bDreiStufig, std::list<RecNewGroupAddr>* pNeu,
                       int* pErgebnis);

    int ShowModal();

    static void GetMainMiddleAndSubGroupAddr(std::uint32_t dwAdresse, bool bDreiStufig, short& nMain, short& nMiddle,
                                             short& nSub);
    static std::uint16_t GetCompleteGroupAddress(short nMain, short nMiddle, bool bDreiStufig, short nSub);

    // --- The dialog, for the faces and play steps.
    TTreeView& TreeView() { return m_Tree; }
    const RKnoten* Daten(const TTreeNode* pNode) const;
    // Whether the node carries overlay 0 (a sub group whose type does not fit).
    bool Overlay(const TTreeNode* pNode) const;
    const AnsiString& LabelIstAdresse() const { return m_sLabelIstAdresse; }
    const AnsiString& LabelStatus() const { return m_sLabelStatus; }
    const AnsiString& LabelTyp() const { return m_sLabelTyp; }
    const AnsiString& EditSollGa() const { return m_sEditSollGa; }
    bool OkEnabled() const { return m_bOkEnabled; }
    bool SearchAddEnabled() const { return m_bSearchAddEnabled; }
    bool EditFocused() const { return m_bEditFocused; }

    void FormActivate();
    void EditSollGaChange(const AnsiString& sText);
    // The key filter: answers whether the key goes into the edit (Enter searches and is swallowed).
    bool EditSollGaKeyPress(char cKey);
    void btnSearchAddClick();
    void btnNoGroupAddrClick();
    // A click on a node (null: none) selects it.
    void TreeViewSelect(TTreeNode* pNode) { m_Tree.SetSelected(pNode); }
    // Writes the node outline ("-" per level, text, "!" for overlay 0, "<" for the selection): tests.
    AnsiString Umriss() const;

protected:
    int OkHandler() override;   // ButtonOkClick

private:
    struct RecGA
    {
        std::uint32_t dwId = 0;
        std::uint32_t dwParentId = 0;
        int nPart = 0;
        AnsiString sName;
        int nTyp = 0;
        std::uint16_t wAdresse = 0;
    };
    using TGruppen = std::vector<RecGA>;

    void InitTreeView();
    void TreeViewChange(TTreeNode* pNode);
    static bool FindGa(int nPart, std::uint32_t dwParentId, const TGruppen& lst, std::uint32_t& dwId);
    static std::uint32_t GetFreeId(const TGruppen& lst);
    TTreeNode* GetChildTreeNode(TTreeNode* pNode, int nNummer) const;
    TTreeNode* NeuerKnoten(TTreeNode* pParent, const AnsiString& sText, int nBild, RKnoten Daten);

    const TRecGroupAddrInfo* m_pEintrag;
    const MGrpAdr& m_mapMainGrp;
    const MGrpAdr& m_mapMidSubGrp;
    bool m_bDreiStufig;
    std::list<RecNewGroupAddr>* m_pNeu;
    int* m_pErgebnis;
    int m_nErwarteterTyp;
    std::uint16_t m_wAktuell;
    TTreeView m_Tree;
    std::vector<std::unique_ptr<RKnoten>> m_lstDaten;
    AnsiString m_sLabelIstAdresse, m_sLabelStatus, m_sLabelTyp, m_sEditSollGa;
    bool m_bOkEnabled = true;
    bool m_bSearchAddEnabled = false;
    bool m_bEditFocused = false;
    bool m_bGefuellt = false;
};

} // namespace KavConfig
