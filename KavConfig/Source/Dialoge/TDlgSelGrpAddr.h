// TDlgSelGrpAddr: the selection dialog of the links of one communication object - the group
// addresses of the project and the internal groups of the device that fit the object's type (left),
// the ones assigned (right), moving between them, sorting each list by address or name, and search
// and add of a typed address (created in the project after asking). OK hands the right list back.
//
// Calling order: construct with copies of the object's two link lists (both must outlive the
// dialog), SetInstanz (the device instance that creates typed addresses), ShowModal, delete. Only
// OK (1) overwrites the two vectors (sub-group links with address 0 in the order shown, links without
// an id with their address - the sending one first -, internal groups by handle); Cancel gives
// Abort (3) and leaves them alone.
//
// The dialog is a model (TUserDialogRequest::pModel, name "TDlgSelGrpAddr"): a face shows Source()
// and Dest() with Spalten(), the edit and the buttons' states, and calls the handlers.
#pragma once

#include <list>
#include <memory>
#include <vector>

#include "AnsiString.h"
#include "TFormVerw.h"
#include "TListViewModel.h"
#include "TObjektBasis.h"
#include "TUserDialog.h"

class TEtsGruppenAdressen;

namespace NobexUlvoEts {
class TUlvoInternGrpSub;
}

namespace KavConfig {

class TDeviceInstanz;

class TDlgSelGrpAddr : public TUserDialogModel
{
public:
    static constexpr int mrOk = 1;
    static constexpr int mrAbort = 3;
    static constexpr const char* pszDialogName = "TDlgSelGrpAddr";

    // One selectable address; the dialog owns them, list items point at them.
    struct RAdr
    {
        AnsiString sName;
        AnsiString sAdresse;
        unsigned short wAdresse = 0;
        bool bZugewiesen = false;
        long lId = 0;
        bool bIntern = false;
    };

    // pGrpAdrId and pInternGrp must not be null (else Exception).
    TDlgSelGrpAddr(void* pOwner, TEtsGruppenAdressen* pEtsGrpAdr, const TFormVerw::MGrpAdr* pMapGrpAdr,
                   std::vector<NobexUlvoEts::TObjektBasis::RecGrpAdrId>* pGrpAdrId, NobexUlvoEts::TObjektBasis* pObjekt,
                   int nStufen, const std::list<NobexUlvoEts::TUlvoInternGrpSub*>* pInterne,
                   std::vector<int>* pInternGrp);

    void SetInstanz(TDeviceInstanz* pInstanz) { m_pInstanz = pInstanz; }
    int ShowModal();

    // --- The dialog, for the faces and play steps.
    TListViewModel& Source() { return m_Source; }
    TListViewModel& Dest() { return m_Dest; }
    static const RAdr* Eintrag(const TListItem* pItem) { return pItem ? static_cast<const RAdr*>(pItem->pData) : nullptr; }
    // "Adresse" and "Name"; after a column click the sorted column's with " *".
    std::vector<AnsiString> Spalten(const TListViewModel& Liste) const;
    // The row of the list's item with the focus mark, -1 when none has it.
    int ItemFocused(const TListViewModel& Liste) const;
    const AnsiString& EditGrpAddr() const { return m_sEdit; }
    bool IncludeEnabled() const { return m_bInclude; }
    bool IncludeAllEnabled() const { return m_bIncludeAll; }
    bool ExcludeEnabled() const { return m_bExclude; }
    bool ExcludeAllEnabled() const { return m_bExcludeAll; }
    bool SearchAddEnabled() const { return m_bSearchAdd; }
    // The edit has the focus (asked for after a refused search; the face writes the edit's focus back).
    bool EditFocused() const { return m_bEditFocused; }
    void SetEditFocused(bool b) { m_bEditFocused = b; }

    void btnIncludeClick();
    void btnIncludeAllClick();
    void btnExcludeClick();
    void btnExcludeAllClick();
    void btnSearchAddClick();
    void edtGrpAddrChange(const AnsiString& sText);
    // The key filter: answers whether the key goes into the edit (Enter searches and is swallowed).
    bool edtGrpAddrKeyPress(char cKey);
    // A click on a list (after its selection changed), a column click, a double click; the keys
    // Space, Up and Down released in a list.
    void ListClick() { SetButtons(); }
    void ListColumnClick(TListViewModel& Liste, int nSpalte);
    void ListDblClick(TListViewModel& Liste);
    void ListKeyUp(char cKey);
    // Selects only the item at nIndex of the list (none outside it).
    static void Auswaehlen(TListViewModel& Liste, int nIndex);

protected:
    int OkHandler() override;   // BitBtnOkClick

private:
    struct RSortierung
    {
        int nSpalte = 0;
        bool bAufsteigend = true;
        bool bMarkiert = false;  // the header marks the sort column once a column was clicked
    };

    void MakeAdrList();
    void FillListView(TListViewModel& Liste, bool bZugewiesen);
    TListItem* MoveSelected(TListViewModel& Von, TListViewModel& Nach, int nLimit);
    static int GetFirstSelection(const TListViewModel& Liste);
    void SetButtons();
    void SetButtons(TListViewModel& Liste, int nIndex);
    bool SearchAllGrpAddr(const AnsiString& sSuche) const;
    void Sortieren(TListViewModel& Liste);
    RSortierung& Sortierung(const TListViewModel& Liste) { return &Liste == &m_Source ? m_SortSource : m_SortDest; }
    TListItem* NeuesItem(TListViewModel& Liste, const RAdr& a);
    // The entry whose item carries the list's focus mark (it survives sorting), or null.
    const RAdr*& Fokus(const TListViewModel& Liste) { return &Liste == &m_Source ? m_pFokusSource : m_pFokusDest; }
    int Limit() const;

    void* m_pOwner;
    TEtsGruppenAdressen* m_pEtsGrpAdr;
    const TFormVerw::MGrpAdr* m_pMapGrpAdr;
    std::vector<NobexUlvoEts::TObjektBasis::RecGrpAdrId>* m_pGrpAdrId;
    NobexUlvoEts::TObjektBasis* m_pObjekt;
    int m_nStufen;
    const std::list<NobexUlvoEts::TUlvoInternGrpSub*>* m_pInterne;
    std::vector<int>* m_pInternGrp;
    TDeviceInstanz* m_pInstanz = nullptr;
    std::vector<std::unique_ptr<RAdr>> m_lstAdr;
    TListViewModel m_Source;
    TListViewModel m_Dest;
    RSortierung m_SortSource;
    RSortierung m_SortDest;
    const RAdr* m_pFokusSource = nullptr;
    const RAdr* m_pFokusDest = nullptr;
    // The object's sending address when it is a link without an id.
    const RAdr* m_pSendendOhneId = nullptr;
    AnsiString m_sEdit;
    bool m_bInclude = true, m_bIncludeAll = true, m_bExclude = true, m_bExcludeAll = true;
    bool m_bEditFocused = true;
    bool m_bSearchAdd = false;
};

} // namespace KavConfig
