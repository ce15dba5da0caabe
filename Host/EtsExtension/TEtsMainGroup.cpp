/*
 * Keeps the middle groups of one main group sorted by number, then by id, and hands them out one
 * at a time through a single position. Groups may be added during such a walk.
 */
#include "TEtsMainGroup.h"

#include "TEtsMiddleGroup.h"

#include <algorithm>

TEtsMainGroup::TEtsMainGroup(TEtsGruppenAdressen* pOwner, long lEtsId, int nNummer, const AnsiString& sName)
    : m_pOwner(pOwner), m_lEtsId(lEtsId), m_nNummer(nNummer), m_sName(sName)
{
}

TEtsMiddleGroup* TEtsMainGroup::GetMiddleGroupFirst()
{
    m_nWalk = 0;
    return GetMiddleGroupNext();
}

TEtsMiddleGroup* TEtsMainGroup::GetMiddleGroupNext()
{
    if (m_nWalk >= m_lstMiddle.size())
        return nullptr;
    return m_lstMiddle[m_nWalk++];
}

void TEtsMainGroup::AddMiddleGroup(TEtsMiddleGroup* pMiddle)
{
    // Null or a group already listed is ignored, so adding it again makes no duplicate.
    if (!pMiddle || std::find(m_lstMiddle.begin(), m_lstMiddle.end(), pMiddle) != m_lstMiddle.end())
        return;
    const auto it = std::upper_bound(m_lstMiddle.begin(), m_lstMiddle.end(), pMiddle,
                                     [](const TEtsMiddleGroup* a, const TEtsMiddleGroup* b) {
                                         return a->GetNummer() != b->GetNummer() ? a->GetNummer() < b->GetNummer()
                                                                                 : a->GetEtsId() < b->GetEtsId();
                                     });
    // The index is taken before the insert, because inserting invalidates the iterator.
    const std::size_t nPos = static_cast<std::size_t>(it - m_lstMiddle.begin());
    m_lstMiddle.insert(it, pMiddle);
    // A walk that is under way keeps its place.
    if (nPos < m_nWalk)
        ++m_nWalk;
}
