/*
 * Gathers the group addresses used by imported records into a table keyed by old address, rates
 * the entries against the project's sub groups and shows a sortable list when one does not pass.
 * CheckGaConsistence runs these steps in that order, and the table is the shared state that the
 * handlers change. List rows do not point into the table but at copies held in m_lstKopien, so a
 * change goes to the table first and then to the copy and the row. New address 0 means that no
 * replacement is set.
 */
#include "TFDlgGaCheck.h"

#include <algorithm>
#include <unordered_map>

#include "Exception.h"
#include "KavTexte.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TFDlgGrpAddrChange.h"
#include "TGrpAddrText.h"
#include "TUlvoGrpAdrSub.h"

namespace KavConfig {

using NobexBasic::TDatenStruktur;

namespace {

// CheckGaConsistence starts from records of this type; records of other types count only as their
// direct children.
constexpr int ncTypEtsObjekt = 806;
// Caption text ids in column order: old address, new address, object type, status. The last two
// ids are out of sequence, so they cannot be computed from the column index.
constexpr int anSpaltenTexte[4] = {8000, 8001, 8003, 8002};

} // namespace

// Both group maps are kept as references, so they must outlive this object just as the list and
// the table must.
TFDlgGaCheck::TFDlgGaCheck(std::list<RecNewGroupAddr>* pNeu, MKonvertierung* pTabelle, bool bDreiStufig,
                           const MGrpAdr& mapMidSubGrp, const MGrpAdr& mapMainGrp)
    : m_pNeu(pNeu), m_pTabelle(pTabelle), m_bDreiStufig(bDreiStufig), m_mapMidSubGrp(mapMidSubGrp),
      m_mapMainGrp(mapMainGrp)
{
    LOGFKT("TFDlgGaCheck::TFDlgGaCheck");
    if (m_pNeu == nullptr || m_pTabelle == nullptr)
        throw Exception("TFDlgGaCheck: no list or no conversion table");
}

AnsiString TFDlgGaCheck::GetGroupAddressString(std::uint32_t dwAdresse, bool bDreiStufig)
{
    LOGFKT("TFDlgGaCheck::GetGroupAddressString");
    return TGrpAddrText::GrpAddrString(static_cast<std::uint16_t>(dwAdresse), bDreiStufig);
}

// Only the low byte of the code counts: 259 (0x103) is read as 3 and gives text 1003. Codes 0 to
// 11 map straight to 1000 + n, 12 to 16 need the table below because their text ids have gaps, and
// the rest get a general text with the number.
AnsiString TFDlgGaCheck::GetObjTypText(int nCode)
{
    LOGFKT("TFDlgGaCheck::GetObjTypText");
    const int n = nCode & 0xFF;
    if (n <= 11)
        return GetKavText(1000 + n);
    switch (n)
    {
    case 12: return GetKavText(1013);
    case 13: return GetKavText(1015);
    case 14: return GetKavText(1016);
    case 15: return GetKavText(1033);
    case 16: return GetKavText(1017);
    default: break;
    }
    // The number is shown as a signed byte, so 200 appears as -56 and 255 as -1.
    return GetKavText(1018) + " " + IntToStr(static_cast<signed char>(n));
}

// r carries the address and o is the communication object named in the tooltip text; both are the
// same record for an object's own address. Two objects sharing one address give a single table
// entry with two lines.
void TFDlgGaCheck::CheckAndSaveGroupAddr(const TDatenStruktur& r, const TDatenStruktur& o)
{
    LOGFKT("TFDlgGaCheck::CheckAndSaveGroupAddr");
    const auto a = static_cast<std::uint32_t>(r.Param15);
    // Address 0 means no link, so it never becomes a table key.
    if (a == 0)
        return;
    const AnsiString sZeile = GetKavText(9024) + IntToStr(o.Param4) + ": " + o.Name;
    const auto it = m_pTabelle->find(a);
    if (it != m_pTabelle->end())
    {
        // The first object in table order decides the entry's type.
        if (it->second.sVerknuepfteObjekte.IsEmpty())
            it->second.sVerknuepfteObjekte = GetKavText(8020);
        it->second.sVerknuepfteObjekte += "\r\n" + sZeile;
        return;
    }
    TRecGroupAddrInfo Info;
    Info.dwIstAdresse = a;
    Info.nObjektTyp = o.Param8;
    Info.sObjektTypText = GetObjTypText(o.Param8);
    Info.sVerknuepfteObjekte = GetKavText(8020) + "\r\n" + sZeile;
    (*m_pTabelle)[a] = Info;
}

// Object-type codes start at 1 while sub group types start at 0, so code 1 fits type 0; type -1
// fits every code. The status starts as missing and changes only on an address match. lEtsId is
// written only for a fitting match, and the last one wins if several sub groups carry the address.
bool TFDlgGaCheck::KonvertEtsGAId(int nCode, std::uint32_t dwAdresse, int& nStatus, long& lEtsId) const
{
    LOGFKT("TFDlgGaCheck::KonvertEtsGAId");
    nStatus = stFehlt;
    bool bErgebnis = false;
    for (const auto& [nId, pKnoten] : m_mapMidSubGrp)
    {
        // The map holds middle groups as well as sub groups; the cast filters out what is not a
        // sub group.
        const auto* pSub = dynamic_cast<const NobexUlvoEts::TUlvoGrpAdrSub*>(pKnoten.get());
        if (pSub == nullptr || pSub->GetKomplettGrpAdr(0) != static_cast<std::uint16_t>(dwAdresse))
            continue;
        const int t = pSub->GetSubAdrTyp();
        if (t != -1 && t != nCode - 1)
        {
            // A match of the wrong type ends the walk, even after a fitting one.
            nStatus = stFalscherTyp;
            return false;
        }
        lEtsId = pSub->GetEtsId();
        nStatus = stOk;
        bErgebnis = true;
    }
    return bErgebnis;
}

bool TFDlgGaCheck::AbgleichStatusUsedGroupAddr(bool bUebernehmen)
{
    LOGFKT("TFDlgGaCheck::AbgleichStatusUsedGroupAddr");
    bool bAlleOk = true;
    for (auto& [nKey, Info] : *m_pTabelle)
    {
        int nStatus = stOk;
        // Only entries without a new address are looked up. One that has a new address counts as
        // Ok without a search, which matters for addresses still waiting to be created, since the
        // project map does not contain them.
        if (Info.dwSollAdresse == 0 && Info.dwSollAdresse != Info.dwIstAdresse)
        {
            long lId = 0;
            KonvertEtsGAId(Info.nObjektTyp, Info.dwIstAdresse, nStatus, lId);
            if (nStatus == stOk && bUebernehmen)
                Info.dwSollAdresse = Info.dwIstAdresse;
        }
        Info.byStatus = static_cast<std::uint8_t>(nStatus);
        Info.sStatusText = GetKavText(nStatus == stOk ? 8005 : nStatus == stFalscherTyp ? 8006 : 8004);
        bAlleOk = bAlleOk && nStatus == stOk;
    }
    return bAlleOk;
}

// Result 1 without a dialog needs every entry Ok, and an empty table passes too. Fitting addresses
// are taken over in the same pass, so the dialog starts with new addresses already set for them.
int TFDlgGaCheck::CheckGaConsistence(NobexBasic::TDatenManager<TDatenStruktur>* pDaten)
{
    LOGFKT("TFDlgGaCheck::CheckGaConsistence");
    if (pDaten == nullptr)
        return mrOk;
    // Records are indexed by parent handle first, which saves a scan of all records for each
    // object. The pointers refer into the data manager, so its records must not change during this
    // method.
    std::unordered_map<int, std::vector<const TDatenStruktur*>> mapKinder;
    for (const auto& [nKey, d] : pDaten->GetDaten())
        mapKinder[d.Parent].push_back(&d);
    for (const auto& [nKey, d] : pDaten->GetDaten())
    {
        if (d.Typ != ncTypEtsObjekt)
            continue;
        CheckAndSaveGroupAddr(d, d);
        if (const auto it = mapKinder.find(d.Handle); it != mapKinder.end())
            for (const TDatenStruktur* pKind : it->second)
                if (pKind != &d)
                    CheckAndSaveGroupAddr(*pKind, d);
    }
    if (AbgleichStatusUsedGroupAddr(true))
        return mrOk;
    return ShowDialog();
}

int TFDlgGaCheck::ShowDialog()
{
    LOGFKT("TFDlgGaCheck::ShowDialog");
    InitListView();
    FillListView();
    TUserDialogRequest Anfrage;
    Anfrage.eKind = TUserDialogKind::Custom;
    Anfrage.sName = pszDialogName;
    Anfrage.sCaption = GetKavText(8014);
    Anfrage.nDefaultAnswer = mrCancel;
    Anfrage.pModel = this;
    Anfrage.SetField("DreiStufig", m_bDreiStufig ? "1" : "0");
    Anfrage.SetField("ButtonCreateFailedGa", GetKavText(8021));
    Anfrage.SetField("ButtonChange", GetKavText(8017));
    Anfrage.SetField("ButtonOk", GetKavText(9049));
    Anfrage.SetField("ButtonCancel", GetKavText(9050));
    SetFocusListView();
    return UserDialogs().Show(Anfrage);
}

std::vector<AnsiString> TFDlgGaCheck::Spalten() const
{
    LOGFKT("TFDlgGaCheck::Spalten");
    std::vector<AnsiString> lst;
    for (int i = 0; i < 4; ++i)
        lst.push_back(GetKavText(anSpaltenTexte[i]) + (i == m_nMarkSpalte ? " *" : ""));
    return lst;
}

void TFDlgGaCheck::InitListView()
{
    LOGFKT("TFDlgGaCheck::InitListView");
    // The rows go before the copies, because each row holds a raw pointer to its copy.
    m_ListView.Clear();
    m_lstKopien.clear();
    // The (empty) list is sorted and column 0 marked: the rows that follow come in key order, the
    // order of column 0 ascending, whatever the stored sort column and direction, which stay.
    Sortieren();
    m_nMarkSpalte = 0;
}

void TFDlgGaCheck::ZeileSetzen(TListItem& Item, const TRecGroupAddrInfo& Info)
{
    LOGFKT("TFDlgGaCheck::ZeileSetzen");
    Item.sCaption = GrpAddrString(Info.dwIstAdresse);
    Item.lstSubItems = {GrpAddrString(Info.dwSollAdresse), Info.sObjektTypText, Info.sStatusText};
    // Images 3, 4 and 5 stand for Ok, wrong type and missing; the limit keeps a larger status
    // value on image 5.
    Item.nImageIndex = 3 + std::min<int>(Info.byStatus, 2);
}

void TFDlgGaCheck::FillListView()
{
    LOGFKT("TFDlgGaCheck::FillListView");
    for (const auto& [nKey, Info] : *m_pTabelle)
    {
        TListItem* pItem = m_ListView.Add();
        // Each copy has its own allocation, so the pointer stored in the row stays valid while the
        // vector grows and while sorting moves the rows.
        m_lstKopien.push_back(std::make_unique<TRecGroupAddrInfo>(Info));
        ZeileSetzen(*pItem, Info);
        pItem->pData = m_lstKopien.back().get();
    }
}

void TFDlgGaCheck::SetFocusListView()
{
    LOGFKT("TFDlgGaCheck::SetFocusListView");
    // With no rows the list gets no focus, and the selection call below has nothing to mark.
    m_ListView.bFocused = m_ListView.Count() > 0;
    Auswaehlen(0);
}

void TFDlgGaCheck::Auswaehlen(int nIndex)
{
    LOGFKT("TFDlgGaCheck::Auswaehlen");
    for (int i = 0; i < m_ListView.Count(); ++i)
        m_ListView.Item(i)->bSelected = i == nIndex;
}

void TFDlgGaCheck::Sortieren()
{
    LOGFKT("TFDlgGaCheck::Sortieren");
    // A strict order, stable: equal keys keep the order they had.
    const int nSpalte = m_nSortSpalte;
    // Sorting uses the raw values, not the displayed texts: the type column follows the type code
    // and the status column runs Ok, wrong type, missing.
    const auto Schluessel = [nSpalte](const TListItem& i) -> long long {
        const auto* p = static_cast<const TRecGroupAddrInfo*>(i.pData);
        switch (nSpalte)
        {
        case 0: return p->dwIstAdresse;
        case 1: return p->dwSollAdresse;
        case 2: return p->nObjektTyp;
        default: return p->byStatus;
        }
    };
    std::vector<TListItem> lstItems;
    for (int i = 0; i < m_ListView.Count(); ++i)
        lstItems.push_back(*m_ListView.Item(i));
    const bool bAuf = m_bAufsteigend;
    std::stable_sort(lstItems.begin(), lstItems.end(), [&](const TListItem& a, const TListItem& b) {
        // Items without an entry compare equal with every item.
        if (a.pData == nullptr || b.pData == nullptr)
            return false;
        // Descending order swaps the operands instead of negating the result; a negated "less"
        // would be true for equal keys and break the strict order that stable_sort requires.
        return bAuf ? Schluessel(a) < Schluessel(b) : Schluessel(b) < Schluessel(a);
    });
    // The list is emptied and refilled, so item pointers fetched before a sort must not be used
    // afterwards. The entry pointers travel with the rows.
    m_ListView.Clear();
    for (TListItem& i : lstItems)
        *m_ListView.Add() = std::move(i);
}

void TFDlgGaCheck::ListViewColumnClick(int nSpalte)
{
    LOGFKT("TFDlgGaCheck::ListViewColumnClick");
    if (nSpalte < 0 || nSpalte > 3)
        return;
    // Starting from column 0 ascending, a click on 0 turns it to descending, and a click on 2 then
    // sorts by type ascending.
    if (nSpalte == m_nSortSpalte)
        m_bAufsteigend = !m_bAufsteigend;
    else
    {
        m_nSortSpalte = nSpalte;
        m_bAufsteigend = true;
    }
    m_nMarkSpalte = m_nSortSpalte;
    Sortieren();
}

AnsiString TFDlgGaCheck::ListViewInfoTip(const TListItem* pItem) const
{
    LOGFKT("TFDlgGaCheck::ListViewInfoTip");
    if (pItem == nullptr || pItem->pData == nullptr)
        return AnsiString();
    return static_cast<const TRecGroupAddrInfo*>(pItem->pData)->sVerknuepfteObjekte;
}

void TFDlgGaCheck::EditGroupAddress()
{
    LOGFKT("TFDlgGaCheck::EditGroupAddress");
    TListItem* pItem = m_ListView.Selected();
    if (pItem == nullptr || pItem->pData == nullptr)
        return;
    // The change dialog gets the row's copy, whose old address is the key that leads back to the
    // table entry.
    auto* pKopie = static_cast<TRecGroupAddrInfo*>(pItem->pData);
    int nErgebnis = 0;
    TFDlgGrpAddrChange Dlg(this, pKopie, m_mapMainGrp, m_mapMidSubGrp, m_bDreiStufig, m_pNeu, &nErgebnis);
    if (Dlg.ShowModal() != TFDlgGrpAddrChange::mrOk)
        return;
    const auto it = m_pTabelle->find(pKopie->dwIstAdresse);
    // An unchanged choice ends here, so neither the statuses nor the row are touched.
    if (it == m_pTabelle->end() || static_cast<std::uint32_t>(nErgebnis) == it->second.dwSollAdresse)
        return;
    it->second.dwSollAdresse = static_cast<std::uint32_t>(nErgebnis);
    // Passing false keeps the user's choice: with true, a new address deliberately set to 0 would
    // be filled with the old one again if that exists and fits. Other entries depend on their own
    // fields and the project map, so redrawing this one row is enough.
    AbgleichStatusUsedGroupAddr(false);
    *pKopie = it->second;
    ZeileSetzen(*pItem, *pKopie);
}

void TFDlgGaCheck::ButtonCreateFailedGaClick()
{
    LOGFKT("TFDlgGaCheck::ButtonCreateFailedGaClick");
    for (auto& [nKey, Info] : *m_pTabelle)
    {
        // Leaves only entries without a replacement, as the old address is never 0 in this table.
        if (Info.dwSollAdresse == Info.dwIstAdresse || Info.dwSollAdresse != 0)
            continue;
        int nStatus = stOk;
        long lId = 0;
        KonvertEtsGAId(Info.nObjektTyp, Info.dwIstAdresse, nStatus, lId);
        // An address that exists with the wrong type is left to the user, since its number is
        // already taken in the project.
        if (nStatus != stFehlt)
            continue;
        Info.dwSollAdresse = Info.dwIstAdresse;
        Info.byStatus = stOk;
        Info.sStatusText = GetKavText(8005);
        // The creation list uses types starting at 0, hence the minus 1: object code 1 is stored
        // as type 0.
        m_pNeu->push_back(RecNewGroupAddr{static_cast<int>(Info.dwIstAdresse), GetKavText(8016), Info.nObjektTyp - 1});
    }
    // Rows and copies are rebuilt from the table because several entries may have changed at once.
    InitListView();
    FillListView();
    SetFocusListView();
}

} // namespace KavConfig
