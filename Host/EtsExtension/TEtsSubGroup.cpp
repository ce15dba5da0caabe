/*
 * Stores what the group reader hands over; only the size type can change later, so a kept object
 * can be refreshed.
 */
#include "TEtsSubGroup.h"

TEtsSubGroup::TEtsSubGroup(TEtsGruppenAdressen* pOwner, long lEtsId, long lMiddleGroupId, int nNummer,
                           std::uint16_t wGrpAddr, const AnsiString& sName, int nSizeType)
    : m_pOwner(pOwner), m_lEtsId(lEtsId), m_lMiddleGroupId(lMiddleGroupId), m_nNummer(nNummer), m_wGrpAddr(wGrpAddr),
      m_sName(sName), m_nSizeType(nSizeType)
{
}
