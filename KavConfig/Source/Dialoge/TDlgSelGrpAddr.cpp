/*
 * Lets the user pick which group addresses are linked to a communication object, moving rows
 * between a list of selectable addresses and a list of assigned ones. The constructor builds one
 * record per address and spreads the records over both lists; rows only point to these records,
 * which stay in m_lstAdr for the life of the dialog. The click handlers move rows and then refresh
 * selection, focus and button states. The caller's two link lists are read at the start and
 * rewritten only by OkHandler, from whatever rows then stand in m_Dest.
 */
#include "TDlgSelGrpAddr.h"
#include "NobexLogFkt.h"

#include <algorithm>
#include <cstring>

#include "Exception.h"
#include "KavTexte.h"
#include "MessageBox.h"
#include "SysUtils.h"
#include "TCursorHourGlass.h"
#include "TDeviceInstanz.h"
#include "TDlgMyInputQuery.h"
#include "TEtsGruppenAdressen.h"
#include "TGrpAddrText.h"
#include "TUlvoGrpAdrSub.h"
#include "TUlvoInternGrpSub.h"

namespace KavConfig {

using namespace NobexUlvoEts;

// pGrpAdrId and pInternGrp are mandatory and are written back on OK, so they must outlive the
// dialog. The other pointers may be null; MakeAdrList then offers fewer addresses or none. The
// records must exist before the lists are filled, because each row stores a pointer to its record.
TDlgSelGrpAddr::TDlgSelGrpAddr(void* pOwner, TEtsGruppenAdressen* pEtsGrpAdr, const TFormVerw::MGrpAdr* pMapGrpAdr,
                               std::vector<TObjektBasis::RecGrpAdrId>* pGrpAdrId, TObjektBasis* pObjekt, int nStufen,
                               const std::list<TUlvoInternGrpSub*>* pInterne, std::vector<int>* pInternGrp)
    : m_pOwner(pOwner), m_pEtsGrpAdr(pEtsGrpAdr), m_pMapGrpAdr(pMapGrpAdr), m_pGrpAdrId(pGrpAdrId),
      m_pObjekt(pObjekt), m_nStufen(nStufen), m_pInterne(pInterne), m_pInternGrp(pInternGrp)
{
    LOGFKT("TDlgSelGrpAddr::TDlgSelGrpAddr");
    if (m_pGrpAdrId == nullptr || m_pInternGrp == nullptr)
        throw Exception("TDlgSelGrpAddr: no link lists");
    MakeAdrList();
    FillListView(m_Source, false);
    FillListView(m_Dest, true);
    // Focus is kept as a record, not as a row number, so it survives the sorting below. It starts
    // on the first record in load order, which need not be the top row afterwards.
    for (TListViewModel* p : {&m_Source, &m_Dest})
        Fokus(*p) = p->Count() > 0 ? Eintrag(p->Item(0)) : nullptr;
    Sortieren(m_Source);
    Sortieren(m_Dest);
    SetButtons();
}

// Collects three sorts of record in turn: assigned links without an id, project groups that fit
// the object, and internal groups that fit it. The last two need the object, the address table and
// the map; without them only the links without an id are shown.
void TDlgSelGrpAddr::MakeAdrList()
{
    LOGFKT("TDlgSelGrpAddr::MakeAdrList");
    // A link without an id (an address the project lacks, kept from a conversion) is no group of the
    // project: it is shown assigned by its address and stays unless the user removes it.
    for (const TObjektBasis::RecGrpAdrId& Link : *m_pGrpAdrId)
    {
        // Links with an id are matched further down, against the groups in the map.
        if (Link.id != 0)
            continue;
        auto a = std::make_unique<RAdr>();
        a->wAdresse = Link.address;
        a->sAdresse = TDeviceInstanz::GetGroupAddressString(static_cast<short>(Link.address), m_nStufen == 3);
        a->bZugewiesen = true;
        // Compares the place in the list, not the value: only the very first link counts as the
        // sending one. The raw pointer stays valid after the move below, since moving a unique_ptr
        // does not relocate the record.
        if (&Link == &m_pGrpAdrId->front())
            m_pSendendOhneId = a.get();
        m_lstAdr.push_back(std::move(a));
    }
    if (m_pObjekt == nullptr || m_pEtsGrpAdr == nullptr || m_pMapGrpAdr == nullptr)
        return;
    // An address fits the object when it is free or of the object's size.
    const int nTyp = static_cast<signed char>(m_pObjekt->GetObjektTyp());
    // Group types count from one less than object types, and -1 means free: an object of type 1
    // accepts groups of type 0 and -1.
    const auto Passt = [nTyp](int nGruppe) { return nGruppe == -1 || nGruppe == nTyp - 1; };
    for (const auto& [nId, pKnoten] : *m_pMapGrpAdr)
    {
        auto* pSub = dynamic_cast<TUlvoGrpAdrSub*>(pKnoten.get());
        if (pSub == nullptr || !Passt(pSub->GetSubAdrTyp()))
            continue;
        auto a = std::make_unique<RAdr>();
        a->lId = pSub->GetEtsId();
        a->sName = pSub->GetName(false);
        a->sAdresse = m_pEtsGrpAdr->GrpAddrString(a->lId);
        a->wAdresse = pSub->GetKomplettGrpAdr(0);
        const long lId = a->lId;
        // Assignment is decided by id; the address text plays no part.
        a->bZugewiesen = std::any_of(m_pGrpAdrId->begin(), m_pGrpAdrId->end(),
                                     [lId](const TObjektBasis::RecGrpAdrId& l) { return l.id == lId; });
        m_lstAdr.push_back(std::move(a));
    }
    if (m_pInterne != nullptr)
        for (TUlvoInternGrpSub* pGruppe : *m_pInterne)
        {
            if (pGruppe == nullptr || !Passt(pGruppe->GetGroupTyp()))
                continue;
            auto a = std::make_unique<RAdr>();
            a->lId = pGruppe->GetEtsId();
            a->sName = pGruppe->GetName(false);
            a->sAdresse = pGruppe->GetKomplettGrpAdrString(0);
            a->wAdresse = pGruppe->GetKomplettGrpAdr(0);
            a->bIntern = true;
            // Internal groups have their own id list, so an internal id is never looked up among
            // the project links.
            a->bZugewiesen = std::find(m_pInternGrp->begin(), m_pInternGrp->end(), static_cast<int>(a->lId)) !=
                             m_pInternGrp->end();
            m_lstAdr.push_back(std::move(a));
        }
}

// Appends a row that refers to the record without owning it; the record must outlive the row. Use
// the returned pointer before the list is sorted, because Sortieren clears and refills it.
TListItem* TDlgSelGrpAddr::NeuesItem(TListViewModel& Liste, const RAdr& a)
{
    LOGFKT("TDlgSelGrpAddr::NeuesItem");
    TListItem* p = Liste.Add();
    p->pData = const_cast<RAdr*>(&a);
    p->sCaption = a.sAdresse;
    p->lstSubItems = {a.sName};
    return p;
}

// Uses bZugewiesen for the first distribution only. Later moves leave the flag as it was, so from
// then on the list a row stands in tells whether the address is assigned.
void TDlgSelGrpAddr::FillListView(TListViewModel& Liste, bool bZugewiesen)
{
    LOGFKT("TDlgSelGrpAddr::FillListView");
    for (const auto& a : m_lstAdr)
        if (a->bZugewiesen == bZugewiesen)
            NeuesItem(Liste, *a);
}

int TDlgSelGrpAddr::ShowModal()
{
    LOGFKT("TDlgSelGrpAddr::ShowModal");
    TUserDialogRequest Anfrage;
    Anfrage.eKind = TUserDialogKind::Custom;
    Anfrage.sName = pszDialogName;
    Anfrage.sCaption = "Gruppenadressen";
    Anfrage.hOwner = static_cast<HWND>(nullptr);
    Anfrage.nDefaultAnswer = mrAbort;
    Anfrage.pModel = this;
    Anfrage.SetField("GroupBoxSource", Ansi("Auswählbare Gruppenadressen"));
    Anfrage.SetField("GroupBoxDest", "Zugewiesene Gruppenadressen");
    Anfrage.SetField("Label", "Gruppenadresse:");
    Anfrage.SetField("btnSearchAdd", GetKavText(9263));
    Anfrage.SetField("HintSource",
                     Ansi("Diese Gruppenadressen können zur Verbindung mit dem Komm.-Objekt ausgewählt werden."));
    Anfrage.SetField("HintDest", "Diese Gruppenadressen wurden bereits zur Verbindung mit dem Komm.-Objekt ausgewählt.");
    Anfrage.SetField("BitBtnOk", GetKavText(9049));
    Anfrage.SetField("BitBtnCancel", GetKavText(9050));
    Anfrage.SetField("BitBtnHelp", GetKavText(9166));
    const int n = UserDialogs().Show(Anfrage);
    // Any answer other than mrOk, whatever closed the dialog, reaches the caller as mrAbort.
    return n == mrOk ? mrOk : mrAbort;
}

// The asterisk appears only once a header has been clicked, for instance "Adresse" and "Name *"
// after a click on the second column.
std::vector<AnsiString> TDlgSelGrpAddr::Spalten(const TListViewModel& Liste) const
{
    LOGFKT("TDlgSelGrpAddr::Spalten");
    const RSortierung& s = &Liste == &m_Source ? m_SortSource : m_SortDest;
    return {AnsiString("Adresse") + (s.bMarkiert && s.nSpalte == 0 ? " *" : ""),
            AnsiString("Name") + (s.bMarkiert && s.nSpalte == 1 ? " *" : "")};
}

// Looks up the focused record's current row. The result is -1 when there is none or when the
// record has since moved to the other list.
int TDlgSelGrpAddr::ItemFocused(const TListViewModel& Liste) const
{
    LOGFKT("TDlgSelGrpAddr::ItemFocused");
    const RAdr* a = &Liste == &m_Source ? m_pFokusSource : m_pFokusDest;
    for (int i = 0; a != nullptr && i < Liste.Count(); ++i)
        if (Eintrag(Liste.Item(i)) == a)
            return i;
    return -1;
}

void TDlgSelGrpAddr::Sortieren(TListViewModel& Liste)
{
    LOGFKT("TDlgSelGrpAddr::Sortieren");
    // A strict order, stable: equal keys keep their order in both directions.
    const RSortierung s = Sortierung(Liste);
    const auto Kleiner = [&s](const TListItem& i1, const TListItem& i2) {
        const RAdr* a = Eintrag(&i1);
        const RAdr* b = Eintrag(&i2);
        if (a == nullptr || b == nullptr)
            return false;
        // Descending order swaps the operands instead of negating the result. A negated "less"
        // would be true for equal keys, which std::stable_sort does not permit.
        if (!s.bAufsteigend)
            std::swap(a, b);
        // Compares the numeric address; as text, "1/1/10" would come before "1/1/2".
        if (s.nSpalte == 0)
            return a->wAdresse < b->wAdresse;
        // Byte order: capitals sort before small letters.
        return std::strcmp(a->sName.c_str(), b->sName.c_str()) < 0;
    };
    // Sorts copies and refills the list. The selection travels along inside the items, but
    // pointers to rows taken earlier are no longer valid.
    std::vector<TListItem> lst;
    for (int i = 0; i < Liste.Count(); ++i)
        lst.push_back(*Liste.Item(i));
    std::stable_sort(lst.begin(), lst.end(), Kleiner);
    Liste.Clear();
    for (TListItem& i : lst)
        *Liste.Add() = std::move(i);
}

void TDlgSelGrpAddr::ListColumnClick(TListViewModel& Liste, int nSpalte)
{
    LOGFKT("TDlgSelGrpAddr::ListColumnClick");
    if (nSpalte != 0 && nSpalte != 1)
        return;
    RSortierung& s = Sortierung(Liste);
    // A second click on the same column reverses the direction; a different column starts
    // ascending.
    if (s.nSpalte == nSpalte)
        s.bAufsteigend = !s.bAufsteigend;
    else
    {
        s.nSpalte = nSpalte;
        s.bAufsteigend = true;
    }
    s.bMarkiert = true;
    Sortieren(Liste);
}

// A result of 0 or less means no limit to the callers, which is also the outcome without an
// object.
int TDlgSelGrpAddr::Limit() const
{
    LOGFKT("TDlgSelGrpAddr::Limit");
    return m_pObjekt ? m_pObjekt->GetNumberSelectableGrpAdr() : 0;
}

// Moves the selected rows one by one until nLimit rows stand in Nach; 0 means unlimited. With a
// limit of 5, 4 rows assigned and 3 selected, one row moves, then the message appears and the
// other two stay in Von. Returns the last row added, or null if none moved.
TListItem* TDlgSelGrpAddr::MoveSelected(TListViewModel& Von, TListViewModel& Nach, int nLimit)
{
    LOGFKT("TDlgSelGrpAddr::MoveSelected");
    TListItem* pLetzter = nullptr;
    for (int i = 0; i < Von.Count();)
    {
        TListItem* p = Von.Item(i);
        if (!p->bSelected)
        {
            ++i;
            continue;
        }
        if (nLimit > 0 && Nach.Count() >= nLimit)
        {
            MessageBox(nullptr, AnsiString("Die maximale Anzahl an zuweisbaren\nGruppenadressen ist erreicht!"),
                       AnsiString("Achtung"), MB_OK | MB_ICONSTOP);
            break;
        }
        if (const RAdr* a = Eintrag(p))
            pLetzter = NeuesItem(Nach, *a);
        // No increment here: after the deletion the next row has slipped into position i.
        Von.Delete(i);
    }
    return pLetzter;
}

int TDlgSelGrpAddr::GetFirstSelection(const TListViewModel& Liste)
{
    LOGFKT("TDlgSelGrpAddr::GetFirstSelection");
    for (int i = 0; i < Liste.Count(); ++i)
        if (Liste.Item(i)->bSelected)
            return i;
    return -1;
}

// Selects exactly one row; an index outside the list, such as -1, clears the selection.
void TDlgSelGrpAddr::Auswaehlen(TListViewModel& Liste, int nIndex)
{
    LOGFKT("TDlgSelGrpAddr::Auswaehlen");
    for (int i = 0; i < Liste.Count(); ++i)
        Liste.Item(i)->bSelected = i == nIndex;
}

void TDlgSelGrpAddr::SetButtons()
{
    LOGFKT("TDlgSelGrpAddr::SetButtons");
    if (m_pObjekt == nullptr)
        return;
    const int n = Limit();
    // At a limit of 3 with 3 rows assigned, both include buttons go off while the exclude buttons
    // stay usable.
    const bool bPlatz = n <= 0 || m_Dest.Count() < n;
    m_bInclude = m_Source.SelCount() > 0 && bPlatz;
    m_bIncludeAll = m_Source.Count() > 0 && bPlatz;
    m_bExclude = m_Dest.SelCount() > 0;
    m_bExcludeAll = m_Dest.Count() > 0;
}

void TDlgSelGrpAddr::SetButtons(TListViewModel& Liste, int nIndex)
{
    LOGFKT("TDlgSelGrpAddr::SetButtons");
    if (nIndex >= 0)
    {
        Liste.bFocused = true;
        // Keeps the selection near the removed rows. If row 2 of three was moved, two rows remain
        // and min(2, 1) selects the new last one; in an emptied list the index becomes -1 and
        // nothing is selected.
        Auswaehlen(Liste, std::min(nIndex, Liste.Count() - 1));
    }
    SetButtons();
}

void TDlgSelGrpAddr::btnIncludeClick()
{
    LOGFKT("TDlgSelGrpAddr::btnIncludeClick");
    if (m_pObjekt == nullptr)
        return;
    // Must be read before the move, which takes the selected rows out of the list.
    const int nIndex = GetFirstSelection(m_Source);
    Auswaehlen(m_Dest, -1);
    // The record is fetched from the returned row at once, before Sortieren rebuilds m_Dest.
    if (const RAdr* a = Eintrag(MoveSelected(m_Source, m_Dest, std::max(0, Limit()))))
        Fokus(m_Dest) = a;
    SetButtons(m_Source, nIndex);
    Sortieren(m_Dest);
}

void TDlgSelGrpAddr::btnExcludeClick()
{
    LOGFKT("TDlgSelGrpAddr::btnExcludeClick");
    const int nIndex = GetFirstSelection(m_Dest);
    Auswaehlen(m_Source, -1);
    // Taking back has no limit. A link without an id also lands in m_Source and can be assigned
    // again while the dialog is open.
    if (const RAdr* a = Eintrag(MoveSelected(m_Dest, m_Source, 0)))
        Fokus(m_Source) = a;
    SetButtons(m_Dest, nIndex);
    Sortieren(m_Source);
}

// Selects every row and uses the normal move, so the object's limit applies here too. Afterwards
// the selection passes to the first assigned row.
void TDlgSelGrpAddr::btnIncludeAllClick()
{
    LOGFKT("TDlgSelGrpAddr::btnIncludeAllClick");
    if (m_Source.Count() == 0)
        return;
    for (int i = 0; i < m_Source.Count(); ++i)
        m_Source.Item(i)->bSelected = true;
    btnIncludeClick();
    SetButtons(m_Dest, 0);
}

void TDlgSelGrpAddr::btnExcludeAllClick()
{
    LOGFKT("TDlgSelGrpAddr::btnExcludeAllClick");
    if (m_Dest.Count() == 0)
        return;
    for (int i = 0; i < m_Dest.Count(); ++i)
        m_Dest.Item(i)->bSelected = true;
    btnExcludeClick();
    SetButtons(m_Source, 0);
}

void TDlgSelGrpAddr::ListDblClick(TListViewModel& Liste)
{
    LOGFKT("TDlgSelGrpAddr::ListDblClick");
    if (Liste.SelCount() == 0)
        return;
    if (&Liste == &m_Source)
        btnIncludeClick();
    else
        btnExcludeClick();
}

void TDlgSelGrpAddr::ListKeyUp(char cKey)
{
    LOGFKT("TDlgSelGrpAddr::ListKeyUp");
    // Space, and the cursor keys up and down as the faces pass them.
    if (cKey == ' ' || cKey == 'U' || cKey == 'D')
        SetButtons();
}

void TDlgSelGrpAddr::edtGrpAddrChange(const AnsiString& sText)
{
    LOGFKT("TDlgSelGrpAddr::edtGrpAddrChange");
    m_sEdit = sText;
    m_bSearchAdd = !sText.IsEmpty();
}

// Enter starts the search and is swallowed; for other keys the result says whether the character
// is allowed in the field.
bool TDlgSelGrpAddr::edtGrpAddrKeyPress(char cKey)
{
    LOGFKT("TDlgSelGrpAddr::edtGrpAddrKeyPress");
    if (cKey == '\r')
    {
        btnSearchAddClick();
        return false;
    }
    return TGrpAddrText::SelectionKeyAllowed(cKey);
}

// Searches the whole project map regardless of group type, so it also finds addresses that
// MakeAdrList left out as unsuitable. Both m_pMapGrpAdr and m_pEtsGrpAdr must be set; the caller
// checks this.
bool TDlgSelGrpAddr::SearchAllGrpAddr(const AnsiString& sSuche) const
{
    LOGFKT("TDlgSelGrpAddr::SearchAllGrpAddr");
    const AnsiString sForm = TGrpAddrText::StringToSearchGrpAddr(sSuche, "/", m_nStufen).Trim();
    if (sSuche.Trim().IsEmpty())
        return false;
    for (const auto& [nId, pKnoten] : *m_pMapGrpAdr)
        if (const auto* pSub = dynamic_cast<const TUlvoGrpAdrSub*>(pKnoten.get()))
            if (m_pEtsGrpAdr->GrpAddrString(pSub->GetEtsId()).Trim() == sForm)
                return true;
    return false;
}

// Selects the typed address if it is among the selectable rows; otherwise offers to create it,
// after a yes and a name. A new group becomes a selected row in m_Source and is not assigned yet.
// Text that cannot be parsed ends the search without a message.
void TDlgSelGrpAddr::btnSearchAddClick()
{
    LOGFKT("TDlgSelGrpAddr::btnSearchAddClick");
    // The hourglass throughout, also over its questions and boxes.
    const TCursorHourGlass Sanduhr;
    Auswaehlen(m_Source, -1);
    if (m_pEtsGrpAdr == nullptr || m_pMapGrpAdr == nullptr)
        return;
    short nMain = 0, nMiddle = 0, nSub = 0;
    if (!TGrpAddrText::StringToGrpAddr(m_sEdit, m_nStufen, TGrpAddrText::EForm::MitIntern, nMain, nMiddle, nSub))
        return;
    // Trimming matters later: the test for internal groups expects "int" at position 1, which a
    // leading blank would shift.
    edtGrpAddrChange(m_sEdit.Trim());
    const AnsiString sSuche = TGrpAddrText::StringToSearchGrpAddr(m_sEdit, "/", m_nStufen);
    if (sSuche.IsEmpty())
        return;
    for (int i = 0; i < m_Source.Count(); ++i)
        if (m_Source.Item(i)->sCaption == sSuche)
        {
            Fokus(m_Source) = Eintrag(m_Source.Item(i));
            Auswaehlen(m_Source, i);
            m_Source.bFocused = true;
            SetButtons();
            return;
        }
    // The address exists in the project but is not selectable, so no second group is created for
    // it.
    if (SearchAllGrpAddr(sSuche))
    {
        MessageBox(nullptr, Format("Die Gruppenadresse [%s] ist fuer diesen Objekt-Typ nicht geeignet!", sSuche),
                   GetKavText(9149), MB_OK | MB_ICONINFORMATION);
        m_bEditFocused = true;
        return;
    }
    if (MessageBox(nullptr, Format(GetKavText(9256), sSuche), GetKavText(9149), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    AnsiString sName;
    TDlgMyInputQuery Name(m_pOwner, GetKavText(9257), GetKavText(9258), &sName, true);
    // m_pInstanz does not come through the constructor; while it is null, nothing is created.
    if (Name.ShowModal() != TDlgMyInputQuery::mrOk || m_pInstanz == nullptr)
        return;
    auto a = std::make_unique<RAdr>();
    const AnsiString sFehler = Format("Gruppenadresse [%s] konnte nicht angelegt werden!", sSuche);
    if (m_sEdit.Pos("int") == 1)
    {
        if (sName.IsEmpty())
            sName = "Neue interne Gruppe";
        // An internal group is created from nSub alone; nMain and nMiddle matter only for project
        // groups.
        TUlvoInternGrpSub* pGruppe = m_pInstanz->CreateInternGrpAdr(nSub, sName, true, false);
        if (pGruppe == nullptr)
        {
            MessageBox(nullptr, sFehler, GetKavText(9149), MB_OK | MB_ICONINFORMATION);
            m_bEditFocused = true;
            return;
        }
        a->lId = pGruppe->GetEtsId();
        a->sName = pGruppe->GetName(false);
        a->sAdresse = pGruppe->GetKomplettGrpAdrString(0);
        a->wAdresse = pGruppe->GetKomplettGrpAdr(0);
        a->bIntern = true;
    }
    else
    {
        TUlvoGrpAdrSub* pSub = m_pInstanz->CreateGrpAddr(nMain, nMiddle, nSub, sName);
        if (pSub == nullptr)
        {
            MessageBox(nullptr, sFehler, GetKavText(9149), MB_OK | MB_ICONQUESTION);
            m_bEditFocused = true;
            return;
        }
        a->lId = pSub->GetEtsId();
        a->sName = pSub->GetName(false);
        a->sAdresse = m_pEtsGrpAdr->GrpAddrString(a->lId);
        a->wAdresse = pSub->GetKomplettGrpAdr(0);
    }
    // The record goes into m_lstAdr first, so that the row points to its lasting owner. The local
    // pointer is empty after the move, hence the access through back().
    m_lstAdr.push_back(std::move(a));
    TListItem* p = NeuesItem(m_Source, *m_lstAdr.back());
    Fokus(m_Source) = m_lstAdr.back().get();
    p->bSelected = true;
    m_Source.bFocused = true;
    SetButtons();
}

// Rebuilds both link lists from the rows of m_Dest. Clearing them first loses nothing, since the
// records hold their own copies of ids and addresses.
int TDlgSelGrpAddr::OkHandler()
{
    LOGFKT("TDlgSelGrpAddr::OkHandler");
    const TCursorHourGlass Sanduhr;
    m_pGrpAdrId->clear();
    m_pInternGrp->clear();
    for (int i = 0; i < m_Dest.Count(); ++i)
        if (const RAdr* a = Eintrag(m_Dest.Item(i)))
        {
            if (a->bIntern)
                m_pInternGrp->push_back(static_cast<int>(a->lId));
            else if (a->lId == 0)
            {
                // Without an id only the address names the link; the sending one stays in front.
                const TObjektBasis::RecGrpAdrId Link{0, a->wAdresse};
                // Rows may have been sorted, so the sending link is put back in front: rows with
                // id 7 and then the sending address without an id give {0, address}, {7, 0}.
                if (a == m_pSendendOhneId)
                    m_pGrpAdrId->insert(m_pGrpAdrId->begin(), Link);
                else
                    m_pGrpAdrId->push_back(Link);
            }
            else
                m_pGrpAdrId->push_back(TObjektBasis::RecGrpAdrId{a->lId, 0});
        }
    return mrOk;
}

} // namespace KavConfig
