/*
 * Shows one middle group of the ETS2 project as a node, with the group's own data read through a
 * borrowed pointer. That pointer is fixed at construction and used without further checks than for
 * null, so the group has to stay alive as long as the node is asked. A name given to the node
 * takes precedence over the group's name.
 */
#include "TUlvoGrpAdrMiddle.h"

#include "NobexLogFkt.h"
#include "TEtsMiddleGroup.h"

namespace NobexUlvoEts {

TUlvoGrpAdrMiddle::TUlvoGrpAdrMiddle(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                 int nHandle, TEtsMiddleGroup* pGroup)
    : TUlvoGrpAdrBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle), m_pGroup(pGroup)
{
    LOGFKT("TUlvoGrpAdrMiddle::TUlvoGrpAdrMiddle");
}

TUlvoGrpAdrMiddle::~TUlvoGrpAdrMiddle()
{
    LOGFKT("TUlvoGrpAdrMiddle::~TUlvoGrpAdrMiddle");
}

int TUlvoGrpAdrMiddle::GetTyp() const
{
    LOGFKT("TUlvoGrpAdrMiddle::GetTyp");
    return ncTyp;
}

int TUlvoGrpAdrMiddle::GetIcon() const
{
    LOGFKT("TUlvoGrpAdrMiddle::GetIcon");
    return ncIcon;
}

AnsiString TUlvoGrpAdrMiddle::GetName(bool bMitPosition) const
{
    LOGFKT("TUlvoGrpAdrMiddle::GetName");
    if (!m_sName.IsEmpty() || !m_pGroup)
        return TUlvoGrpAdrBasis::GetName(bMitPosition);
    AnsiString s = m_pGroup->GetName();
    if (bMitPosition && m_nPosId >= 1)
        s = "[" + AnsiString(m_nPosId) + "] " + s;
    return s;
}

int TUlvoGrpAdrMiddle::GetEtsId() const
{
    LOGFKT("TUlvoGrpAdrMiddle::GetEtsId");
    return m_pGroup ? static_cast<int>(m_pGroup->GetEtsId()) : 0;
}

std::uint16_t TUlvoGrpAdrMiddle::GetGrpAddr() const
{
    LOGFKT("TUlvoGrpAdrMiddle::GetGrpAddr");
    // 0 is a real middle group number, so a missing group has to be told by 0xFFFF.
    return m_pGroup ? static_cast<std::uint16_t>(m_pGroup->GetNummer()) : ncKeineAdresse;
}

} // namespace NobexUlvoEts
