/*
 * Holds the data of one group address and asks its owner for the size type on first use, then
 * keeps the answer.
 */
#include "TEtsSubGroup.h"

#include "TEtsGruppenAdressen.h"

TEtsSubGroup::TEtsSubGroup(TEtsGruppenAdressen* pOwner, long lEtsId, long lMiddleGroupId, int nNummer,
                           std::uint16_t wGrpAddr, const AnsiString& sName)
    : m_pOwner(pOwner), m_lEtsId(lEtsId), m_lMiddleGroupId(lMiddleGroupId), m_nNummer(nNummer), m_wGrpAddr(wGrpAddr),
      m_sName(sName)
{
}

int TEtsSubGroup::GetSizeType() const
{
    // Without an owner the current member value is returned and not marked as known.
    if (!m_bSizeTypeBekannt && m_pOwner)
    {
        m_nSizeType = m_pOwner->ReadSubGroupSizeType(m_lEtsId);
        m_bSizeTypeBekannt = true;
    }
    return m_nSizeType;
}

void TEtsSubGroup::SetSizeType(int nSizeType)
{
    m_nSizeType = nSizeType;
    m_bSizeTypeBekannt = true;
}
