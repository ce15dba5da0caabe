/*
 * Builds a tree of group addresses from ETS2 records, with one map per level owning the objects
 * and sorted lists giving the order for walks. Loading goes top down, because a middle group is
 * entered only below a known main group and a sub group only below a known middle group. A single
 * sub group can also be fetched by id, which brings in missing parents first; creating an address
 * ends on that same path. Groups already present keep their object, so pointers stay good when a
 * load is repeated.
 */
#include "TEtsGruppenAdressen.h"

#include "TEts2Cdi.h"

#include <algorithm>

using namespace EtsBridge;

namespace {

// 1/2/3 gives 2048 + 512 + 3 = 2563. The parts are not masked, so a middle above 7 or a sub above
// 255 would spill into the next part.
std::uint16_t AddressWord(int nMain, int nMiddle, int nSub)
{
    return static_cast<std::uint16_t>(nMain * 2048 + nMiddle * 256 + nSub);
}

} // namespace

TEtsGruppenAdressen::TEtsGruppenAdressen(TEts2Cdi* pLink, long lDeviceId) : m_pLink(pLink), m_lDeviceId(lDeviceId)
{
}

TEtsGruppenAdressen::~TEtsGruppenAdressen() = default;

// Takes the word apart again: 2563 prints as 1/2/3 with three levels and as 1/515 with two, where
// the sub number is the low 11 bits (2 * 256 + 3).
AnsiString TEtsGruppenAdressen::AddressText(std::uint16_t wAddr, bool bDreiStufig)
{
    AnsiString s;
    if (bDreiStufig)
        s.printf("%d/%d/%d", (wAddr >> 11) & 0x0F, (wAddr >> 8) & 0x07, wAddr & 0xFF);
    else
        s.printf("%d/%d", (wAddr >> 11) & 0x0F, wAddr & 0x7FF);
    return s;
}

TEtsMainGroup* TEtsGruppenAdressen::AddMain(long lId, int nNummer, const AnsiString& sName)
{
    // The lookup makes an empty entry for a new id, which is filled at once; a known id keeps its
    // object with its old number and name.
    auto& p = m_mapMain[lId];
    if (!p)
    {
        p = std::make_unique<TEtsMainGroup>(this, lId, nNummer, sName);
        const auto it = std::upper_bound(m_lstMain.begin(), m_lstMain.end(), p.get(),
                                         [](const TEtsMainGroup* a, const TEtsMainGroup* b) {
                                             return a->GetNummer() != b->GetNummer() ? a->GetNummer() < b->GetNummer()
                                                                                     : a->GetEtsId() < b->GetEtsId();
                                         });
        // With 1 and 3 listed and 1 already given, adding 0 shifts the walk's position from 1 to
        // 2, so the next call gives 3 and not 1 again. This check must precede the insert, which
        // invalidates the iterator.
        if (static_cast<std::size_t>(it - m_lstMain.begin()) < m_nWalk)
            ++m_nWalk;
        m_lstMain.insert(it, p.get());
    }
    return p.get();
}

TEtsMiddleGroup* TEtsGruppenAdressen::AddMiddle(long lId, long lMainId, int nNummer, const AnsiString& sName)
{
    // The parent is tested before the map is touched: operator[] would otherwise leave a null
    // entry, which LoadMidSubGroups would dereference when it sets its flags.
    TEtsMainGroup* pMain = FindMainGroup(lMainId);
    if (!pMain)
        return nullptr;
    auto& p = m_mapMiddle[lId];
    if (!p)
    {
        p = std::make_unique<TEtsMiddleGroup>(this, lId, lMainId, nNummer, sName);
        pMain->AddMiddleGroup(p.get());
    }
    return p.get();
}

TEtsSubGroup* TEtsGruppenAdressen::AddSub(const DAL_SUBGROUP& rec)
{
    // The numbers of both parents go into the address word, so a record without them is passed
    // over.
    TEtsMiddleGroup* pMiddle = FindMiddleGroup(rec.lMiddleGroupId);
    if (!pMiddle)
        return nullptr;
    TEtsMainGroup* pMain = FindMainGroup(pMiddle->GetMainGroupId());
    if (!pMain)
        return nullptr;
    auto& p = m_mapSub[rec.lSubGroupId];
    if (!p)
    {
        p = std::make_unique<TEtsSubGroup>(this, rec.lSubGroupId, rec.lMiddleGroupId, rec.lSubGroupNumber,
                                           AddressWord(pMain->GetNummer(), pMiddle->GetNummer(), rec.lSubGroupNumber),
                                           rec.sName, rec.lSizeCode);
        pMiddle->AddSubGroup(p.get());
    }
    else
        p->SetSizeType(rec.lSizeCode);
    return p.get();
}

bool TEtsGruppenAdressen::LoadAllMainGroups(long lDeviceId)
{
    if (!m_pLink)
        return false;
    m_lDeviceId = lDeviceId;
    DAL_DEVICE dev;
    if (m_pLink->DalGetDeviceData(DAL_MODE_BY_ID, lDeviceId, -1, -1, -1, -1, &dev) != DAL_OK)
        return false;
    DAL_MAINGROUP rec;
    int nMode = DAL_MODE_FIRST;
    int nResult;
    while ((nResult = m_pLink->DalGetMaingroupData(nMode, -1, dev.lProjectId, &rec)) == DAL_OK)
    {
        AddMain(rec.lMainGroupId, rec.lMainGroupNumber, rec.sName);
        nMode = DAL_MODE_NEXT;
    }
    return nResult == DAL_END;
}

bool TEtsGruppenAdressen::LoadMiddleGroups(long lMainGroupId)
{
    TEtsMainGroup* pMain = FindMainGroup(lMainGroupId);
    if (!m_pLink || !pMain)
        return false;
    DAL_MIDDLEGROUP rec;
    int nMode = DAL_MODE_FIRST;
    int nResult;
    while ((nResult = m_pLink->DalGetMiddlegroupData(nMode, -1, lMainGroupId, &rec)) == DAL_OK)
    {
        AddMiddle(rec.lMiddleGroupId, lMainGroupId, rec.lMiddleGroupNumber, rec.sName);
        nMode = DAL_MODE_NEXT;
    }
    if (nResult != DAL_END)
        return false;
    // Set only once the walk has reached DAL_END, so the flag stands for a complete list, which
    // may be empty.
    pMain->bMiddleGroupsGeladen = true;
    return true;
}

bool TEtsGruppenAdressen::LoadSubGroups(long lMiddleGroupId)
{
    TEtsMiddleGroup* pMiddle = FindMiddleGroup(lMiddleGroupId);
    if (!m_pLink || !pMiddle)
        return false;
    DAL_SUBGROUP rec;
    int nMode = DAL_MODE_FIRST;
    int nResult;
    while ((nResult = m_pLink->DalGetSubgroupData(nMode, -1, lMiddleGroupId, &rec)) == DAL_OK)
    {
        AddSub(rec);
        nMode = DAL_MODE_NEXT;
    }
    if (nResult != DAL_END)
        return false;
    pMiddle->bSubGroupsGeladen = true;
    return true;
}

bool TEtsGruppenAdressen::LoadMidSubGroups()
{
    if (!m_pLink)
        return false;
    // One walk over every middle group and one over every sub group; groups of other projects have
    // no loaded parent and are passed over.
    DAL_MIDDLEGROUP mid;
    int nMode = DAL_MODE_FIRST;
    int nResult;
    // Middle groups come first, since AddSub drops a sub group whose middle group is not loaded.
    while ((nResult = m_pLink->DalGetMiddlegroupData(nMode, -1, -1, &mid)) == DAL_OK)
    {
        AddMiddle(mid.lMiddleGroupId, mid.lMainGroupId, mid.lMiddleGroupNumber, mid.sName);
        nMode = DAL_MODE_NEXT;
    }
    if (nResult != DAL_END)
        return false;
    DAL_SUBGROUP sub;
    nMode = DAL_MODE_FIRST;
    while ((nResult = m_pLink->DalGetSubgroupData(nMode, -1, -1, &sub)) == DAL_OK)
    {
        AddSub(sub);
        nMode = DAL_MODE_NEXT;
    }
    if (nResult != DAL_END)
        return false;
    // Marked only when both walks are complete; a failure in the second leaves the flags as they
    // were, even though middle groups were added.
    for (auto& [lId, p] : m_mapMain)
        p->bMiddleGroupsGeladen = true;
    for (auto& [lId, p] : m_mapMiddle)
        p->bSubGroupsGeladen = true;
    return true;
}

TEtsMainGroup* TEtsGruppenAdressen::GetMainGroupFirst()
{
    // The main groups have one shared position, so a second walk started inside another moves the
    // outer one too.
    m_nWalk = 0;
    return GetMainGroupNext();
}

TEtsMainGroup* TEtsGruppenAdressen::GetMainGroupNext()
{
    if (m_nWalk >= m_lstMain.size())
        return nullptr;
    return m_lstMain[m_nWalk++];
}

// The position is kept in the group itself, so walks below different groups do not disturb each
// other. A null group gives an empty walk.
TEtsMiddleGroup* TEtsGruppenAdressen::GetMiddleGroupFirst(TEtsMainGroup* pMain)
{
    return pMain ? pMain->GetMiddleGroupFirst() : nullptr;
}

TEtsMiddleGroup* TEtsGruppenAdressen::GetMiddleGroupNext(TEtsMainGroup* pMain)
{
    return pMain ? pMain->GetMiddleGroupNext() : nullptr;
}

TEtsSubGroup* TEtsGruppenAdressen::GetSubGroupFirst(TEtsMiddleGroup* pMiddle)
{
    return pMiddle ? pMiddle->GetSubGroupFirst() : nullptr;
}

TEtsSubGroup* TEtsGruppenAdressen::GetSubGroupNext(TEtsMiddleGroup* pMiddle)
{
    return pMiddle ? pMiddle->GetSubGroupNext() : nullptr;
}

TEtsMainGroup* TEtsGruppenAdressen::FindMainGroup(long lId) const
{
    const auto it = m_mapMain.find(lId);
    return it == m_mapMain.end() ? nullptr : it->second.get();
}

TEtsMiddleGroup* TEtsGruppenAdressen::FindMiddleGroup(long lId) const
{
    const auto it = m_mapMiddle.find(lId);
    return it == m_mapMiddle.end() ? nullptr : it->second.get();
}

TEtsSubGroup* TEtsGruppenAdressen::FindSubGroup(long lId) const
{
    const auto it = m_mapSub.find(lId);
    return it == m_mapSub.end() ? nullptr : it->second.get();
}

// GetSubGroup tests the link before calling this, so it is not tested here.
TEtsMiddleGroup* TEtsGruppenAdressen::EnsureMiddle(long lMiddleId)
{
    if (TEtsMiddleGroup* p = FindMiddleGroup(lMiddleId))
        return p;
    DAL_MIDDLEGROUP mid;
    if (m_pLink->DalGetMiddlegroupData(DAL_MODE_BY_ID, lMiddleId, -1, &mid) != DAL_OK)
        return nullptr;
    // The main group must go in first, as AddMiddle gives null without it.
    if (!FindMainGroup(mid.lMainGroupId))
    {
        DAL_MAINGROUP main;
        if (m_pLink->DalGetMaingroupData(DAL_MODE_BY_ID, mid.lMainGroupId, -1, &main) != DAL_OK)
            return nullptr;
        AddMain(main.lMainGroupId, main.lMainGroupNumber, main.sName);
    }
    return AddMiddle(mid.lMiddleGroupId, mid.lMainGroupId, mid.lMiddleGroupNumber, mid.sName);
}

TEtsSubGroup* TEtsGruppenAdressen::GetSubGroup(long lSubGroupId)
{
    if (TEtsSubGroup* p = FindSubGroup(lSubGroupId))
        return p;
    if (!m_pLink || lSubGroupId <= 0)
        return nullptr;
    DAL_SUBGROUP sub;
    if (m_pLink->DalGetSubgroupData(DAL_MODE_BY_ID, lSubGroupId, -1, &sub) != DAL_OK)
        return nullptr;
    if (!EnsureMiddle(sub.lMiddleGroupId))
        return nullptr;
    return AddSub(sub);
}

std::uint16_t TEtsGruppenAdressen::GetAddrFromSubId(long lSubGroupId)
{
    const TEtsSubGroup* p = GetSubGroup(lSubGroupId);
    return p ? p->GetGrpAddr() : 0;
}

AnsiString TEtsGruppenAdressen::GrpAddrString(long lSubGroupId)
{
    const TEtsSubGroup* p = GetSubGroup(lSubGroupId);
    return p ? AddressText(p->GetGrpAddr(), bDreiStufig) : AnsiString();
}

bool TEtsGruppenAdressen::CreateGroupAddress(TEtsSubGroup*& pSub, short nMain, short nMiddle, short nSub,
                                             const AnsiString& sName)
{
    pSub = nullptr;
    if (nMain < 0 || nMiddle < 0 || nSub < 0 || !m_pLink)
        return false;
    // ETS2 keeps three levels; a two-level sub number carries the middle group in its bits 8 to 10.
    if (!bDreiStufig && nMiddle == 0 && nSub <= 0x7FF)
    {
        // Sub 515 becomes middle 2 (515 >> 8) and sub 3 (515 & 0xFF); 2047 becomes 7 and 255.
        // Larger numbers go on unchanged and are left for ETS2 to judge.
        nMiddle = static_cast<short>(nSub >> 8);
        nSub = static_cast<short>(nSub & 0xFF);
    }
    const long lSubGroupId = m_pLink->CoCreateGroupAddress(nMain, nMiddle, nSub, sName, m_lDeviceId);
    if (lSubGroupId <= 0)
        return false;
    // Looks in the loaded tree first, so a known id yields its existing object. If the record
    // cannot be read back, the result is false although ETS2 has reported an id.
    pSub = GetSubGroup(lSubGroupId);
    return pSub != nullptr;
}
