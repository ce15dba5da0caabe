// TFDlgGaCheck: the group-address check of an import ("Gruppenadressen prüfen") - every group address
// that the imported communication objects use, compared with those of the ETS2 project. When all
// exist with a fitting object type the check passes without a dialog; otherwise the dialog lists each
// address with its status, and the user picks replacements (TFDlgGrpAddrChange), lets the missing
// ones be created, accepts the list or drops the import.
//
// Calling order: construct with the caller's creation list and conversion table (both empty, both
// must outlive the dialog) and the device instance's two group maps; CheckGaConsistence once. Its
// result 1 means the import goes on: the table maps each old address to its new one (0: the links
// are dropped) and the list holds the addresses to create. Any other result drops the import.
//
// The dialog is a model (TUserDialogRequest::pModel, name "TFDlgGaCheck"): a face shows ListView()
// with Spalten() and calls the handlers below; "&Ok" gives 1, "Abbre&chen" 3, closing 2.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "AnsiString.h"
#include "TDatenManager.h"
#include "TDatenStruktur.h"
#include "TFormVerw.h"
#include "TGeraetDialoge.h"
#include "TListViewModel.h"
#include "TUserDialog.h"

namespace KavConfig {

// The entries of the conversion table (TRecGroupAddrInfo) and of the creation list (RecNewGroupAddr)
// are the device instance's (TGeraetDialoge.h).

class TFDlgGaCheck : public TUserDialogModel
{
public:
    using MGrpAdr = TFormVerw::MGrpAdr;
    using MKonvertierung = std::map<unsigned long, TRecGroupAddrInfo>;
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr int mrAbort = 3;
    static constexpr const char* pszDialogName = "TFDlgGaCheck";
    enum EStatus : std::uint8_t
    {
        stOk = 0,
        stFalscherTyp = 1,
        stFehlt = 2
    };

    // pNeu and pTabelle must not be null (else Exception); the maps are read only.
    TFDlgGaCheck(std::list<RecNewGroupAddr>* pNeu, MKonvertierung* pTabelle, bool bDreiStufig,
                 const MGrpAdr& mapMidSubGrp, const MGrpAdr& mapMainGrp);

    // 1 when the import may go on without the dialog (also without records), else the dialog's result.
    int CheckGaConsistence(NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* pDaten);

    // Status (EStatus) of an address for an object-type code, with the ETS id of the matching sub group.
    bool KonvertEtsGAId(int nCode, std::uint32_t dwAdresse, int& nStatus, long& lEtsId) const;
    // Sets every entry's status; with bUebernehmen an existing fitting address is kept (new = old).
    // True when all are Ok.
    bool AbgleichStatusUsedGroupAddr(bool bUebernehmen);

    static AnsiString GetGroupAddressString(std::uint32_t dwAdresse, bool bDreiStufig);
    AnsiString GrpAddrString(std::uint32_t dwAdresse) const { return GetGroupAddressString(dwAdresse, m_bDreiStufig); }
    static AnsiString GetObjTypText(int nCode);

    // --- The dialog, for the faces and play steps.
    TListViewModel& ListView() { return m_ListView; }
    // The four column captions, the sort column's with " *".
    std::vector<AnsiString> Spalten() const;
    // The image every column header shows: image 0 of the dialog's image list (the rows show 3 to 5).
    static constexpr int nSpaltenBild = 0;
    int SortSpalte() const { return m_nSortSpalte; }
    bool Aufsteigend() const { return m_bAufsteigend; }
    void FormShow() { SetFocusListView(); }
    void ListViewColumnClick(int nSpalte);
    AnsiString ListViewInfoTip(const TListItem* pItem) const;
    void ListViewDblClick() { EditGroupAddress(); }
    void ButtonChangeClick() { EditGroupAddress(); }
    void ButtonCreateFailedGaClick();
    // Selects only the item at nIndex (none outside the list).
    void Auswaehlen(int nIndex);

protected:
    int OkHandler() override { return mrOk; }

private:
    void CheckAndSaveGroupAddr(const NobexBasic::TDatenStruktur& r, const NobexBasic::TDatenStruktur& o);
    int ShowDialog();
    void InitListView();
    void FillListView();
    void SetFocusListView();
    void EditGroupAddress();
    void Sortieren();
    void ZeileSetzen(TListItem& Item, const TRecGroupAddrInfo& Info);

    std::list<RecNewGroupAddr>* m_pNeu;
    MKonvertierung* m_pTabelle;
    bool m_bDreiStufig;
    const MGrpAdr& m_mapMidSubGrp;
    const MGrpAdr& m_mapMainGrp;
    bool m_bAufsteigend = true;
    int m_nSortSpalte = 0;
    int m_nMarkSpalte = 0;  // the column whose caption carries " *": 0 after a rebuild, else the sort column
    TListViewModel m_ListView;
    std::vector<std::unique_ptr<TRecGroupAddrInfo>> m_lstKopien;   // the items' entry copies
};

} // namespace KavConfig
