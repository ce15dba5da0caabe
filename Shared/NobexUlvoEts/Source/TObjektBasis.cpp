/*
 * Manages the links of a communication object to sub groups and internal groups, its flags, its
 * grid view and its database records. The front entry of vecGrpAdrId or of vecInternGrp is the
 * sending group, and m_bSendIntern tells which of the two lists counts. The other sub-group links
 * are kept in address order, so methods that change links or the sending group must set the flag
 * before they call SortLinks. Write spreads the links over the main record and a chain of side
 * records, and InitFromDB collects them again in the same order.
 */
#include "TObjektBasis.h"

#include <algorithm>
#include <set>

#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "TDrawGridSE.h"
#include "TGruppenAdresse.h"
#include "TUlvoGrpAdrBasis.h"
#include "TUlvoInternGrpSub.h"

namespace NobexUlvoEts {

using namespace NobexBasic;

namespace {

// AllowDrop and Drop compare these two numbers with GetTyp of the dropped object.
constexpr int ncTypSubGroup = 5003;
constexpr int ncTypInternGroup = 5006;

// Ties one flag to its grid row and to its bit in m_nFlagZugriff. BuildInfoWindow creates the rows
// from this table and GridComboBoxChange finds the flag again by nRowId, so each row id may appear
// once.
struct RecFlagZeile
{
    T_DB_EnumObjektBasis::TEnumObjektFlag eFlag;
    int nRowId;
    const char* pszCaption;
    int nZugriff;
};

// The flag rows of the grid in their order.
const RecFlagZeile g_aFlagZeilen[] = {
    {T_DB_EnumObjektBasis::eofKommunikation, TObjektBasis::ridKommunikation, "Kommunikation",
     TObjektBasis::ncZugriffKommunikation},
    {T_DB_EnumObjektBasis::eofLesen, TObjektBasis::ridLesen, "Lesen", TObjektBasis::ncZugriffLesen},
    {T_DB_EnumObjektBasis::eofSchreiben, TObjektBasis::ridSchreiben, "Schreiben", TObjektBasis::ncZugriffSchreiben},
    {T_DB_EnumObjektBasis::eofUebertragen, TObjektBasis::ridUebertragen, "Übertragen",
     TObjektBasis::ncZugriffUebertragen},
    {T_DB_EnumObjektBasis::eofAktualisieren, TObjektBasis::ridAktualisieren, "Aktualisieren",
     TObjektBasis::ncZugriffAktualisieren},
    {T_DB_EnumObjektBasis::eofStatusabfrage, TObjektBasis::ridStatusabfrage, "Statusabfrage",
     TObjektBasis::ncZugriffStatus},
};

// Compares the address alone and ignores the id; links with equal addresses therefore count as
// equal and keep their relative order in SortLinks.
bool AdresseVor(const TObjektBasis::RecGrpAdrId& a, const TObjektBasis::RecGrpAdrId& b)
{
    return a.address < b.address;
}

} // namespace

TObjektBasis::TObjektBasis(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                           TEnumObjectType eTyp, int nIdentifier, int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle),
      eIdentifier(static_cast<TEnumObjectIdentifier>(nIdentifier)), m_eObjektTyp(eTyp)
{
    LOGFKT("TObjektBasis::TObjektBasis");
}

TObjektBasis::~TObjektBasis()
{
    LOGFKT("TObjektBasis::~TObjektBasis");
}

TEnumObjectIdentifier TObjektBasis::GetIdentifier() const
{
    LOGFKT("TObjektBasis::GetIdentifier");
    return eIdentifier;
}

void TObjektBasis::SetIdentifier(TEnumObjectIdentifier eId)
{
    LOGFKT("TObjektBasis::SetIdentifier");
    eIdentifier = eId;
}

int TObjektBasis::GetObjektNummer() const
{
    LOGFKT("TObjektBasis::GetObjektNummer");
    return nObjektNummer;
}

void TObjektBasis::SetObjektNummer(int nNummer)
{
    LOGFKT("TObjektBasis::SetObjektNummer");
    nObjektNummer = nNummer;
}

long TObjektBasis::GetDisplayOrder() const
{
    LOGFKT("TObjektBasis::GetDisplayOrder");
    return nDisplayOrder;
}

void TObjektBasis::SetDisplayOrder(long nOrder)
{
    LOGFKT("TObjektBasis::SetDisplayOrder");
    nDisplayOrder = nOrder;
}

unsigned char TObjektBasis::GetMemory() const
{
    LOGFKT("TObjektBasis::GetMemory");
    return bMemory;
}

// Kept in the first side record, not in the main record, which is why Write creates at least one
// side record.
void TObjektBasis::SetMemory(unsigned char bKind)
{
    LOGFKT("TObjektBasis::SetMemory");
    bMemory = bKind;
}

void TObjektBasis::SetRamPosition(unsigned long dwPosition, unsigned char bBit)
{
    LOGFKT("TObjektBasis::SetRamPosition");
    dwRamPosition = dwPosition;
    bRamBit = bBit;
}

const AnsiString& TObjektBasis::GetObjFunctionName() const
{
    LOGFKT("TObjektBasis::GetObjFunctionName");
    return m_sObjFunctionName;
}

void TObjektBasis::SetObjFunctionName(const AnsiString& sName)
{
    LOGFKT("TObjektBasis::SetObjFunctionName");
    m_sObjFunctionName = sName;
}

TEnumObjectType TObjektBasis::GetObjektTyp() const
{
    LOGFKT("TObjektBasis::GetObjektTyp");
    return m_eObjektTyp;
}

void TObjektBasis::SetObjektTyp(TEnumObjectType eTyp)
{
    LOGFKT("TObjektBasis::SetObjektTyp");
    m_eObjektTyp = eTyp;
}

// The result is one less than the model's type number: type 1 (1 Bit) gives 0 and type 8 (1 Byte)
// gives 7. Type 0 (Frei) has no counterpart and yields -1 before the cast to char.
char TObjektBasis::GetEtsObjektTyp() const
{
    LOGFKT("TObjektBasis::GetEtsObjektTyp");
    return static_cast<char>(static_cast<int>(GetObjektTyp()) - 1);
}

TEnumIOTyp TObjektBasis::GetIOTyp() const
{
    LOGFKT("TObjektBasis::GetIOTyp");
    return m_eIOTyp;
}

void TObjektBasis::SetIOTyp(TEnumIOTyp eTyp)
{
    LOGFKT("TObjektBasis::SetIOTyp");
    m_eIOTyp = eTyp;
}

int TObjektBasis::GetNumberSelectableGrpAdr() const
{
    LOGFKT("TObjektBasis::GetNumberSelectableGrpAdr");
    return m_nNumberSelectableGrpAdr;
}

// 0 or less means no limit. Links that already exist stay even when they exceed a new, lower
// limit; it is applied when links are added or replaced.
void TObjektBasis::SetNumberSelectableGrpAdr(int nAnzahl)
{
    LOGFKT("TObjektBasis::SetNumberSelectableGrpAdr");
    m_nNumberSelectableGrpAdr = nAnzahl;
}

long TObjektBasis::GetParameterId() const
{
    LOGFKT("TObjektBasis::GetParameterId");
    return m_lParameterId;
}

void TObjektBasis::SetParameterId(long lId)
{
    LOGFKT("TObjektBasis::SetParameterId");
    m_lParameterId = lId;
}

int TObjektBasis::GetFlagZugriff() const
{
    LOGFKT("TObjektBasis::GetFlagZugriff");
    return m_nFlagZugriff;
}

void TObjektBasis::SetFlagZugriff(int nBits)
{
    LOGFKT("TObjektBasis::SetFlagZugriff");
    m_nFlagZugriff = nBits;
}

// --- Flags -----------------------------------------------------------------------------------------

void TObjektBasis::GetFlags(bool& bLesen, bool& bSchreiben, bool& bKommunikation, bool& bUebertragen,
                            bool& bAktualisieren, bool& bStatus) const
{
    LOGFKT("TObjektBasis::GetFlags");
    bLesen = m_bLesen;
    bSchreiben = m_bSchreiben;
    bKommunikation = m_bKommunikation;
    bUebertragen = m_bUebertragen;
    bAktualisieren = m_bAktualisieren;
    bStatus = m_bStatus;
}

// The parameter order differs from GetFlags, which starts with read, write and communication. All
// of them are bool, so the compiler does not notice swapped arguments. This version stores the
// values and accepts them in every case, while an override may refuse some of them.
bool TObjektBasis::SetFlags(bool bKommunikation, bool bLesen, bool bSchreiben, bool bUebertragen,
                            bool bAktualisieren, bool bStatus, bool /*bUnbenutzt*/)
{
    LOGFKT("TObjektBasis::SetFlags");
    m_bKommunikation = bKommunikation;
    m_bLesen = bLesen;
    m_bSchreiben = bSchreiben;
    m_bUebertragen = bUebertragen;
    m_bAktualisieren = bAktualisieren;
    m_bStatus = bStatus;
    return true;
}

bool TObjektBasis::GetFlag(TEnumObjektFlag eFlag) const
{
    LOGFKT("TObjektBasis::GetFlag");
    switch (eFlag)
    {
    case eofKommunikation: return m_bKommunikation;
    case eofLesen: return m_bLesen;
    case eofSchreiben: return m_bSchreiben;
    case eofUebertragen: return m_bUebertragen;
    case eofAktualisieren: return m_bAktualisieren;
    case eofStatusabfrage: return m_bStatus;
    }
    // Reached for a value outside the six kinds, which reads as a flag that is off.
    return false;
}

// Changes the member without asking the host or writing the record; a kind outside the six is
// ignored.
void TObjektBasis::SetFlagDirect(TEnumObjektFlag eFlag, bool bWert)
{
    LOGFKT("TObjektBasis::SetFlagDirect");
    switch (eFlag)
    {
    case eofKommunikation: m_bKommunikation = bWert; break;
    case eofLesen: m_bLesen = bWert; break;
    case eofSchreiben: m_bSchreiben = bWert; break;
    case eofUebertragen: m_bUebertragen = bWert; break;
    case eofAktualisieren: m_bAktualisieren = bWert; break;
    case eofStatusabfrage: m_bStatus = bWert; break;
    }
}

// GridComboBoxChange calls this for an edited cell and writes the record when the answer is true.
// An override that has to ask ETS2 first returns false to keep the old value.
bool TObjektBasis::ChangeFlag(TEnumObjektFlag eFlag, bool bWert)
{
    LOGFKT("TObjektBasis::ChangeFlag");
    SetFlagDirect(eFlag, bWert);
    return true;
}

// Switches the user's access to the status flag, not the flag itself. The grid shows the change
// the next time BuildInfoWindow sets bReadOnly.
void TObjektBasis::EnableCellFlagStatus(bool bEnable)
{
    LOGFKT("TObjektBasis::EnableCellFlagStatus");
    if (bEnable)
        m_nFlagZugriff |= ncZugriffStatus;
    else
        m_nFlagZugriff &= ~ncZugriffStatus;
}

// --- Links -----------------------------------------------------------------------------------------

bool TObjektBasis::CheckAnzahlVerbindungen(bool bMeldung) const
{
    LOGFKT("TObjektBasis::CheckAnzahlVerbindungen");
    const int nLimit = m_nNumberSelectableGrpAdr;
    if (nLimit <= 0)
        return true;
    const auto nAnzahl = vecGrpAdrId.size() + vecInternGrp.size();
    if (nAnzahl < static_cast<std::size_t>(nLimit))
        return true;
    if (bMeldung)
    {
        const AnsiString sText = Ansi("Das Objekt kann mit höchstens ") + AnsiString(nLimit) +
                                 " Gruppenadressen verbunden werden.\n\nObjekt: " + GetName(false);
        MessageBox(static_cast<HWND>(m_pMainHandle), sText, AnsiString("Verbindung Objekt <-> Gruppenadresse"),
                   MB_OK | MB_ICONWARNING);
    }
    return false;
}

// The front link is left out of the search while it is the sending one, so a lower address cannot
// push it from its place. With 0x0A05 sending and 0x0801 and 0x0903 behind it, 0x0900 goes between
// the last two. A link with an equal address goes behind those already there.
void TObjektBasis::InsertSorted(const RecGrpAdrId& Link)
{
    LOGFKT("TObjektBasis::InsertSorted");
    // While an internal group sends, every sub-group link is an ordinary one.
    const auto itAb = (vecGrpAdrId.empty() || m_bSendIntern) ? vecGrpAdrId.begin() : vecGrpAdrId.begin() + 1;
    vecGrpAdrId.insert(std::upper_bound(itAb, vecGrpAdrId.end(), Link, AdresseVor), Link);
}

// Restores the address order after a change and spares the front link unless an internal group
// sends. It relies on m_bSendIntern being up to date: a stale true would sort the sending link
// into the rest.
void TObjektBasis::SortLinks()
{
    LOGFKT("TObjektBasis::SortLinks");
    if (vecGrpAdrId.empty())
        return;
    const auto itAb = m_bSendIntern ? vecGrpAdrId.begin() : vecGrpAdrId.begin() + 1;
    std::stable_sort(itAb, vecGrpAdrId.end(), AdresseVor);
}

// Returns false without a change when the id is already linked or the limit is reached. The very
// first link of the object sends even if bSendend is false, because an object with links needs a
// sending group. With 0x0A05 sending and 0x0B00 behind it, adding 0x0C00 as sending gives 0x0C00,
// 0x0A05, 0x0B00.
bool TObjektBasis::AddSubGroupLink(long lId, unsigned short wAdresse, bool bSendend)
{
    LOGFKT("TObjektBasis::AddSubGroupLink");
    if (ExistSubGroupId(lId))
        return false;
    if (!CheckAnzahlVerbindungen(true))
        return false;
    const bool bErster = vecGrpAdrId.empty() && vecInternGrp.empty();
    if (bSendend || bErster)
    {
        vecGrpAdrId.insert(vecGrpAdrId.begin(), RecGrpAdrId{lId, wAdresse});
        // Has to come before SortLinks, which would otherwise include the new front link in the
        // sort.
        m_bSendIntern = false;
        // The former sending address is an ordinary link now and takes its place by address.
        SortLinks();
    }
    else
        InsertSorted(RecGrpAdrId{lId, wAdresse});
    return true;
}

bool TObjektBasis::DeleteSubGroupLink(long lId)
{
    LOGFKT("TObjektBasis::DeleteSubGroupLink");
    return EraseSubGroupLink(std::find_if(vecGrpAdrId.begin(), vecGrpAdrId.end(),
                                          [lId](const RecGrpAdrId& Link) { return Link.id == lId; }));
}

// For links that have no ETS id and can be told apart by address alone. A link with an id is left
// untouched even when its address matches.
bool TObjektBasis::DeleteAddressLink(unsigned short wAdresse)
{
    LOGFKT("TObjektBasis::DeleteAddressLink");
    return EraseSubGroupLink(std::find_if(vecGrpAdrId.begin(), vecGrpAdrId.end(), [wAdresse](const RecGrpAdrId& Link) {
        return Link.id == 0 && Link.address == wAdresse;
    }));
}

// Common end of both delete methods; the end iterator stands for a link that was not found.
// Removing the sending link passes its role to the next one, and when the last sub group is gone,
// a remaining internal group takes over.
bool TObjektBasis::EraseSubGroupLink(std::vector<RecGrpAdrId>::iterator it)
{
    LOGFKT("TObjektBasis::EraseSubGroupLink");
    if (it == vecGrpAdrId.end())
        return false;
    // The rest is ordered by address, so the new first link is the lowest address.
    vecGrpAdrId.erase(it);
    if (vecGrpAdrId.empty() && !vecInternGrp.empty())
        m_bSendIntern = true;
    return true;
}

// With no sub group left, the first internal group sends if there is one; without one the flag
// must be false.
void TObjektBasis::ClearAllSubGroupLink()
{
    LOGFKT("TObjektBasis::ClearAllSubGroupLink");
    vecGrpAdrId.clear();
    m_bSendIntern = !vecInternGrp.empty();
}

// Takes over a whole new list, whose first accepted link becomes the sending one unless an
// internal group was sending. Duplicates are skipped: by id, or by address when both links have no
// id. Internal groups stay and count towards the limit: with a limit of 3 and one internal group,
// two of four new links are accepted.
void TObjektBasis::ReplaceSubGroupLinks(const std::vector<RecGrpAdrId>& lstLinks)
{
    LOGFKT("TObjektBasis::ReplaceSubGroupLinks");
    // Must be read before the list is rebuilt, since it decides below whether the first link keeps
    // its place at the front.
    const bool bIntern = m_bSendIntern && !vecInternGrp.empty();
    vecGrpAdrId.clear();
    for (const RecGrpAdrId& Link : lstLinks)
    {
        const bool bDoppelt = std::any_of(vecGrpAdrId.begin(), vecGrpAdrId.end(), [&Link](const RecGrpAdrId& l) {
            return Link.id != 0 ? l.id == Link.id : (l.id == 0 && l.address == Link.address);
        });
        if (bDoppelt || !CheckAnzahlVerbindungen(true))
            continue;
        vecGrpAdrId.push_back(Link);
    }
    // Without a sub-group link only an internal group can send.
    m_bSendIntern = vecGrpAdrId.empty() ? !vecInternGrp.empty() : bIntern;
    SortLinks();
}

bool TObjektBasis::ExistSubGroupId(long lId) const
{
    LOGFKT("TObjektBasis::ExistSubGroupId");
    return std::any_of(vecGrpAdrId.begin(), vecGrpAdrId.end(), [lId](const RecGrpAdrId& Link) { return Link.id == lId; });
}

// Works like AddSubGroupLink for the other list. Internal groups are not sorted: a sending one
// goes to the front, any other to the end.
bool TObjektBasis::AddInternGroupLink(int nHandle, bool bSendend)
{
    LOGFKT("TObjektBasis::AddInternGroupLink");
    if (ExistInternGroup(nHandle))
        return false;
    if (!CheckAnzahlVerbindungen(true))
        return false;
    const bool bErster = vecGrpAdrId.empty() && vecInternGrp.empty();
    if (bSendend || bErster)
    {
        vecInternGrp.insert(vecInternGrp.begin(), nHandle);
        m_bSendIntern = true;
        // The former sending sub group now counts as an ordinary link and has to move to its place
        // by address.
        SortLinks();
    }
    else
        vecInternGrp.push_back(nHandle);
    return true;
}

// If the front group is removed while others remain, the next one in the list takes its role.
// After the last one, the front sub group sends, which is the lowest address if an internal group
// was sending before.
bool TObjektBasis::DeleteInternGroupLink(long lHandle)
{
    LOGFKT("TObjektBasis::DeleteInternGroupLink");
    const auto it = std::find(vecInternGrp.begin(), vecInternGrp.end(), static_cast<int>(lHandle));
    if (it == vecInternGrp.end())
        return false;
    vecInternGrp.erase(it);
    // With no internal group left, the first sub-group link sends.
    if (vecInternGrp.empty())
        m_bSendIntern = false;
    return true;
}

bool TObjektBasis::ExistInternGroup(int nHandle) const
{
    LOGFKT("TObjektBasis::ExistInternGroup");
    return std::find(vecInternGrp.begin(), vecInternGrp.end(), nHandle) != vecInternGrp.end();
}

bool TObjektBasis::IsSendIntern() const
{
    LOGFKT("TObjektBasis::IsSendIntern");
    return m_bSendIntern;
}

// Moves an existing link to the front; an unknown id returns false and changes nothing. The former
// sending link falls back into address order. This version changes the model alone, so telling
// ETS2 is up to an override.
bool TObjektBasis::SetGrpAdrSend(long lId)
{
    LOGFKT("TObjektBasis::SetGrpAdrSend");
    const auto it = std::find_if(vecGrpAdrId.begin(), vecGrpAdrId.end(),
                                 [lId](const RecGrpAdrId& Link) { return Link.id == lId; });
    if (it == vecGrpAdrId.end())
        return false;
    // A copy is needed because erase invalidates the iterator and removes the element it points
    // to.
    const RecGrpAdrId Link = *it;
    vecGrpAdrId.erase(it);
    vecGrpAdrId.insert(vecGrpAdrId.begin(), Link);
    m_bSendIntern = false;
    SortLinks();
    return true;
}

// Fetches the current address of each link that has an id. A failed lookup keeps the old address,
// adds a line to sFehler and goes on with the next link, so one call reports all failures. sFehler
// is appended to, not cleared.
bool TObjektBasis::UpdateAssociatedAddress(AnsiString& sFehler)
{
    LOGFKT("TObjektBasis::UpdateAssociatedAddress");
    bool bOk = true;
    for (RecGrpAdrId& Link : vecGrpAdrId)
    {
        if (Link.id == 0)
            continue;
        int nAdresse = 0;
        if (SendToHost(WM_USER_GETGRPADRNRASZAHL, static_cast<WPARAM>(Link.id), reinterpret_cast<LPARAM>(&nAdresse)) != 0)
            Link.address = static_cast<unsigned short>(nAdresse);
        else
        {
            bOk = false;
            sFehler += "Objekt " + GetName(true) + ": SubGroupId " + AnsiString(Link.id) + " nicht gefunden\n";
        }
    }
    // New addresses can upset the order, so the links behind the sending one are sorted again.
    SortLinks();
    return bOk;
}

// Joins the addresses with blanks and puts the list that holds the sending group first. If the
// host has no text, the stored address is printed in three levels, for example 0x0A05 as 1/2/5.
// Internal groups whose handle leads to no matching object are left out.
AnsiString TObjektBasis::GetGruppenAdressenText() const
{
    LOGFKT("TObjektBasis::GetGruppenAdressenText");
    AnsiString sExtern;
    for (const RecGrpAdrId& Link : vecGrpAdrId)
    {
        // A link without an id is an address the project lacks: the host has no text for it.
        AnsiString s;
        if (Link.id == 0 ||
            SendToHost(WM_USER_GETGRPADRNR, static_cast<WPARAM>(Link.id), reinterpret_cast<LPARAM>(&s)) == 0)
            s = TGruppenAdresse::Text(Link.address, true);
        if (!sExtern.IsEmpty())
            sExtern += " ";
        sExtern += s;
    }
    AnsiString sIntern;
    for (int nHandle : vecInternGrp)
    {
        const auto* pGruppe = dynamic_cast<const TUlvoInternGrpSub*>(GetDataPointerFromHandle(nHandle));
        if (!pGruppe)
            continue;
        if (!sIntern.IsEmpty())
            sIntern += " ";
        sIntern += pGruppe->GetKomplettGrpAdrString(0);
    }
    // With one part empty no separating blank is wanted, and the order does not matter.
    if (sIntern.IsEmpty() || sExtern.IsEmpty())
        return sExtern + sIntern;
    return m_bSendIntern ? sIntern + " " + sExtern : sExtern + " " + sIntern;
}

// The number is an index, not a size: 8 gives "1 Byte", 12 gives "6 Byte" and 15 gives "14 Byte".
// The upper bound 16 must grow with the table, and numbers outside it give a text with the number.
AnsiString TObjektBasis::GetObjektTypText(int nObjektTyp)
{
    LOGFKT("TObjektBasis::GetObjektTypText");
    static const char* const aTexte[] = {"Frei",   "1 Bit",  "2 Bit",  "3 Bit",   "4 Bit",   "5 Bit",
                                         "6 Bit",  "7 Bit",  "1 Byte", "2 Byte",  "3 Byte",  "4 Byte",
                                         "6 Byte", "8 Byte", "10 Byte", "14 Byte", "VARDATA"};
    if (nObjektTyp >= 0 && nObjektTyp <= 16)
        return AnsiString(aTexte[nObjektTyp]);
    return "unbekannter Objekttyp " + AnsiString(nObjektTyp);
}

// --- TDataBasis ------------------------------------------------------------------------------------

int TObjektBasis::ListStyle() const
{
    LOGFKT("TObjektBasis::ListStyle");
    return 1;
}

// An object counts as connected as soon as either list has an entry, whichever of them sends.
int TObjektBasis::GetIcon() const
{
    LOGFKT("TObjektBasis::GetIcon");
    return (vecGrpAdrId.empty() && vecInternGrp.empty()) ? IconFrei() : IconVerbunden();
}

bool TObjektBasis::AllowDrop(TDataBasis* pObjekt)
{
    LOGFKT("TObjektBasis::AllowDrop");
    return pObjekt && (pObjekt->GetTyp() == ncTypSubGroup || pObjekt->GetTyp() == ncTypInternGroup);
}

// Does not enter the link itself but asks the host to make it. A sub group is named by its ETS id,
// an internal group by its model handle, so the two need different messages.
void TObjektBasis::Drop(TDataBasis* pObjekt)
{
    LOGFKT("TObjektBasis::Drop");
    if (!AllowDrop(pObjekt))
        return;
    if (pObjekt->GetTyp() == ncTypSubGroup)
    {
        const auto* pGruppe = dynamic_cast<const TUlvoGrpAdrBasis*>(pObjekt);
        if (!pGruppe)
            return;
        SendToHost(WM_USER_LINKTOSUBGROUP, static_cast<WPARAM>(pGruppe->GetEtsId()), GetHandle());
    }
    else
        SendToHost(WM_USER_LINKTOINTERNGROUP, static_cast<WPARAM>(pObjekt->GetHandle()), GetHandle());
    PostToHost(WM_USER_UPDATEICON, reinterpret_cast<WPARAM>(this), 0);
}

void TObjektBasis::BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen,
                                   int nSpalte, int nZeile)
{
    LOGFKT("TObjektBasis::BuildInfoWindow");
    if (pListView)
        pListView->Clear();
    if (!pGrid)
        return;
    pGrid->SetColCount(IsGlobalParameter() ? 3 : 2);
    // Both handlers capture this, so the grid must not call them once the object is gone.
    pGrid->OnComboChange = [this](TObject* pEditor, TCell& Zelle, int nCol, int nRow) {
        GridComboBoxChange(pEditor, Zelle, nCol, nRow);
    };
    pGrid->OnEllipsisClick = [this](TObject* pEditor, TCell& Zelle, int nCol, int nRow) {
        GridEllipseClick(pEditor, Zelle, nCol, nRow);
    };
    pGrid->BeginUpdate();
    AddRowTextFeld(pGrid, "Name", ridName, GetName(false), 0, bErsteZeileAnhaengen);
    AddRowTextFeld(pGrid, "Objektnummer", ridNummer, AnsiString(nObjektNummer), 0, true);
    AddRowTextFeld(pGrid, "Funktion", ridFunktion, m_sObjFunctionName, 0, true);
    AddRowTextFeld(pGrid, "Objekttyp", ridObjektTyp, GetObjektTypText(GetObjektTyp()), 0, true);
    AddRowEllipse(pGrid, "Gruppenadressen", ridGruppenAdressen, GetGruppenAdressenText(), 0, true);
    for (const RecFlagZeile& Zeile : g_aFlagZeilen)
    {
        AddRowComboBoxOnList(pGrid, Ansi(Zeile.pszCaption), Zeile.nRowId, GetFlag(Zeile.eFlag) ? 1 : 0, 0, true);
        // The row just added is the last one, and its value cell lies in column 1. A missing
        // access bit makes the cell read-only, which GridComboBoxChange checks again.
        if (TCell* pZelle = pGrid->GetCell(1, pGrid->RowCount() - 1))
            pZelle->bReadOnly = (m_nFlagZugriff & Zeile.nZugriff) == 0;
    }
    pGrid->EndUpdate();
    // Negative values mean that the caller has no cell to select again.
    if (nSpalte >= 0 && nZeile >= 0)
        PostToHost(WM_USER_SETACTIVECELL, static_cast<WPARAM>(nSpalte), nZeile);
}

// Rows that are not flag rows, read-only cells and cells without a usable value are ignored.
// Otherwise ChangeFlag decides, and the record is written after an accepted change.
void TObjektBasis::GridComboBoxChange(TObject* /*pEditor*/, TCell& Zelle, int nSpalte, int nZeile)
{
    LOGFKT("TObjektBasis::GridComboBoxChange");
    const auto it = std::find_if(std::begin(g_aFlagZeilen), std::end(g_aFlagZeilen),
                                 [&Zelle](const RecFlagZeile& Zeile) { return Zeile.nRowId == Zelle.nRowId; });
    int nWert = 0;
    if (it == std::end(g_aFlagZeilen) || Zelle.bReadOnly || !Zelle.ComboValue(nWert))
        return;
    if (ChangeFlag(it->eFlag, nWert != 0))
        WriteOwnRecord();
    // Rebuilt either way, so that a refused change shows the value the object kept.
    PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
}

// The links are edited in a dialog of the host, which gets this object as a pointer. The view is
// refreshed afterwards without checking whether anything changed.
void TObjektBasis::GridEllipseClick(TObject* /*pEditor*/, TCell& Zelle, int nSpalte, int nZeile)
{
    LOGFKT("TObjektBasis::GridEllipseClick");
    if (Zelle.nRowId != ridGruppenAdressen)
        return;
    SendToHost(WM_USER_OPENDLGGRPADRTOOBJECT, 0, reinterpret_cast<LPARAM>(this));
    PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
}

// Does nothing when the device has no record for this handle, so the change then lives in the
// model alone.
void TObjektBasis::WriteOwnRecord()
{
    LOGFKT("TObjektBasis::WriteOwnRecord");
    if (TDatenStruktur* pDatensatz = GetDatensatz(GetSystemHandle(), GetHandle()))
        Write(*pDatensatz);
}

// The main record takes the front entry of both lists, and side record k takes entry k of each. An
// empty slot is written as 0, which InitFromDB skips.
void TObjektBasis::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TObjektBasis::Write");
    // Kept aside because the existing side records hang on this handle; it is put back below
    // before the chain is walked, whatever the base has done to the field.
    const int nAltNext = rDatensatz.Next;
    TDataBasis::Write(rDatensatz);
    rDatensatz.Param2 = static_cast<int>(m_lParameterId);
    rDatensatz.Param4 = nObjektNummer;
    rDatensatz.Param6 = m_eIOTyp;
    rDatensatz.Param8 = GetObjektTyp();
    rDatensatz.Param9 = eIdentifier;
    rDatensatz.Param11 = static_cast<int>(dwRamPosition);
    rDatensatz.Param12 = bRamBit;
    rDatensatz.Param13 = m_nNumberSelectableGrpAdr;
    rDatensatz.Param14 = vecGrpAdrId.empty() ? 0 : static_cast<int>(vecGrpAdrId[0].id);
    rDatensatz.Param15 = vecGrpAdrId.empty() ? 0 : vecGrpAdrId[0].address;
    rDatensatz.Param16 = static_cast<int>(nDisplayOrder);
    rDatensatz.Param18 = m_nFlagZugriff;
    rDatensatz.Param19 = vecInternGrp.empty() ? 0 : vecInternGrp[0];
    rDatensatz.Bool3 = m_bStatus;
    rDatensatz.Bool4 = m_bKommunikation;
    rDatensatz.Bool5 = m_bLesen;
    rDatensatz.Bool6 = m_bUebertragen;
    rDatensatz.Bool7 = m_bSchreiben;
    rDatensatz.Bool8 = m_bAktualisieren;
    rDatensatz.Bool10 = m_bSendIntern;
    rDatensatz.String2 = m_sObjFunctionName;

    // Side records: the first always (memory kind), one more per further link pair.
    const std::size_t nLinks = std::max(vecGrpAdrId.size(), vecInternGrp.size());
    // The main record already holds the first pair. Three sub groups and one internal group need
    // two side records; none, one or two links need one, because the memory kind is stored there.
    const std::size_t nSeiten = std::max<std::size_t>(1, nLinks > 0 ? nLinks - 1 : 0);
    rDatensatz.Next = nAltNext;
    TDatenStruktur* pVorher = &rDatensatz;
    for (std::size_t k = 1; k <= nSeiten; ++k)
    {
        TDatenStruktur* pSeite = GetNewNebenDatensatz(*pVorher);
        if (!pSeite)
            return; // no device: the host keeps no records
        pSeite->Param1 = k == 1 ? static_cast<signed char>(bMemory) : 0;
        pSeite->Param14 = k < vecGrpAdrId.size() ? static_cast<int>(vecGrpAdrId[k].id) : 0;
        pSeite->Param15 = k < vecGrpAdrId.size() ? vecGrpAdrId[k].address : 0;
        pSeite->Param19 = k < vecInternGrp.size() ? vecInternGrp[k] : 0;
        pVorher = pSeite;
    }
    // Fewer links than at the last write leave side records over. The host is given the first
    // surplus handle, and the chain is then ended here. MAKEWPARAM keeps 16 bits of each value, so
    // both handles must fit into them.
    if (pVorher->Next != 0)
    {
        SendToHost(WM_USER_DELETENEXTDATENSATZ, MAKEWPARAM(GetHandle(), GetSystemHandle()), pVorher->Next);
        pVorher->Next = 0;
    }
}

// Reads the fields as Write stored them and then follows the chain of side records. The limit on
// the number of links is not applied here, so stored links beyond it are kept.
void TObjektBasis::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TObjektBasis::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    m_lParameterId = rDatensatz.Param2;
    nObjektNummer = rDatensatz.Param4;
    m_eIOTyp = static_cast<TEnumIOTyp>(rDatensatz.Param6 & 0xFF);
    m_eObjektTyp = static_cast<TEnumObjectType>(rDatensatz.Param8 & 0xFF);
    eIdentifier = static_cast<TEnumObjectIdentifier>(rDatensatz.Param9 & 0xFF);
    dwRamPosition = static_cast<unsigned long>(rDatensatz.Param11);
    bRamBit = static_cast<unsigned char>(rDatensatz.Param12 & 0xFF);
    m_nNumberSelectableGrpAdr = rDatensatz.Param13;
    nDisplayOrder = rDatensatz.Param16;
    m_nFlagZugriff = rDatensatz.Param18;
    m_bStatus = rDatensatz.Bool3;
    m_bKommunikation = rDatensatz.Bool4;
    m_bLesen = rDatensatz.Bool5;
    m_bUebertragen = rDatensatz.Bool6;
    m_bSchreiben = rDatensatz.Bool7;
    m_bAktualisieren = rDatensatz.Bool8;
    m_bSendIntern = rDatensatz.Bool10;
    m_sObjFunctionName = rDatensatz.String2;
    // Default for an object without side records; the first one found replaces it.
    bMemory = T_DB_EnumMemoryData::emdRam;

    vecGrpAdrId.clear();
    vecInternGrp.clear();
    const auto Uebernehme = [this](const TDatenStruktur& d) {
        // A link read back from a device image has an address but no ETS id yet (0); such links
        // are told apart by their address.
        const RecGrpAdrId Link{d.Param14, static_cast<unsigned short>(d.Param15 & 0xFFFF)};
        const bool bDoppelt = std::any_of(vecGrpAdrId.begin(), vecGrpAdrId.end(), [&Link](const RecGrpAdrId& l) {
            return Link.id != 0 ? l.id == Link.id : (l.id == 0 && l.address == Link.address);
        });
        // A record may carry an internal group and no sub group, or the other way round, so both
        // halves are checked separately.
        if ((Link.id != 0 || Link.address != 0) && !bDoppelt)
            vecGrpAdrId.push_back(Link);
        const int nIntern = d.Param19 & 0xFFFF;
        if (nIntern != 0 && !ExistInternGroup(nIntern))
            vecInternGrp.push_back(nIntern);
    };
    Uebernehme(rDatensatz);
    // Handles already visited end the loop, so a chain such as 7, 8, 7 stops at the second 7
    // instead of running forever.
    std::set<int> setGesehen{rDatensatz.Handle};
    bool bErste = true;
    for (int nNext = rDatensatz.Next; nNext > 0 && setGesehen.insert(nNext).second;)
    {
        const TDatenStruktur* pSeite = GetDatensatz(GetSystemHandle(), nNext);
        if (!pSeite)
            break;
        if (bErste)
            bMemory = static_cast<unsigned char>(pSeite->Param1 & 0xFF);
        bErste = false;
        Uebernehme(*pSeite);
        nNext = pSeite->Next;
    }
    // The stored flag cannot stand without an internal group. It is corrected before SortLinks, so
    // that the link from the main record stays in front as the sending one.
    if (vecInternGrp.empty())
        m_bSendIntern = false;
    SortLinks();
}

} // namespace NobexUlvoEts
