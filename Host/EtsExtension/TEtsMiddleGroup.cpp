/*
 * Keeps the sub groups of one middle group sorted by number, then by id, and walks them through a
 * single position that adjusts itself when a group is added.
 */
#include "TEtsMiddleGroup.h"

#include "TEtsSubGroup.h"

#include <algorithm>

TEtsMiddleGroup::TEtsMiddleGroup(TEtsGruppenAdressen* pOwner, long lEtsId, long lMainGroupId, int nNummer,
                                 const AnsiString& sName)
    : m_pOwner(pOwner), m_lEtsId(lEtsId), m_lMainGroupId(lMainGroupId), m_nNummer(nNummer), m_sName(sName)
{
}

TEtsSubGroup* TEtsMiddleGroup::GetSubGroupFirst()
{
    m_nWalk = 0;
    return GetSubGroupNext();
}

TEtsSubGroup* TEtsMiddleGroup::GetSubGroupNext()
{
    if (m_nWalk >= m_lstSub.size())
        return nullptr;
    return m_lstSub[m_nWalk++];
}

void TEtsMiddleGroup::AddSubGroup(TEtsSubGroup* pSub)
{
    if (!pSub || std::find(m_lstSub.begin(), m_lstSub.end(), pSub) != m_lstSub.end())
        return;
    const auto it = std::upper_bound(m_lstSub.begin(), m_lstSub.end(), pSub,
                                     [](const TEtsSubGroup* a, const TEtsSubGroup* b) {
                                         return a->GetNummer() != b->GetNummer() ? a->GetNummer() < b->GetNummer()
                                                                                 : a->GetEtsId() < b->GetEtsId();
                                     });
    const std::size_t nPos = static_cast<std::size_t>(it - m_lstSub.begin());
    m_lstSub.insert(it, pSub);
    // A sub group inserted ahead of the position shifts the rest: with 5 and 9 listed and 5 given,
    // adding 2 moves the position from 1 to 2, so 9 comes next.
    if (nPos < m_nWalk)
        ++m_nWalk;
}
