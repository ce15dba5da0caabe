/*
 * Shows one main group of the ETS2 project as a node and reads id and number from the wrapped
 * group at the time of the call. The node holds the bare pointer and its destructor leaves the
 * group alone, so the group must outlive the node. Without a group the id is 0, the number 0xFFFF,
 * and the name comes from the base class.
 */
#include "TUlvoGrpAdrMain.h"

#include "NobexLogFkt.h"
#include "TEtsMainGroup.h"

namespace NobexUlvoEts {

TUlvoGrpAdrMain::TUlvoGrpAdrMain(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                 int nHandle, TEtsMainGroup* pGroup)
    : TUlvoGrpAdrBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle), m_pGroup(pGroup)
{
    LOGFKT("TUlvoGrpAdrMain::TUlvoGrpAdrMain");
}

TUlvoGrpAdrMain::~TUlvoGrpAdrMain()
{
    LOGFKT("TUlvoGrpAdrMain::~TUlvoGrpAdrMain");
}

int TUlvoGrpAdrMain::GetTyp() const
{
    LOGFKT("TUlvoGrpAdrMain::GetTyp");
    return ncTyp;
}

int TUlvoGrpAdrMain::GetIcon() const
{
    LOGFKT("TUlvoGrpAdrMain::GetIcon");
    return ncIcon;
}

AnsiString TUlvoGrpAdrMain::GetName(bool bMitPosition) const
{
    LOGFKT("TUlvoGrpAdrMain::GetName");
    if (!m_sName.IsEmpty() || !m_pGroup)
        return TUlvoGrpAdrBasis::GetName(bMitPosition);
    AnsiString s = m_pGroup->GetName();
    // Position ids below 1 give no prefix: id 3 and the group name "Licht" give "[3] Licht", id 0
    // gives just "Licht".
    if (bMitPosition && m_nPosId >= 1)
        s = "[" + AnsiString(m_nPosId) + "] " + s;
    return s;
}

int TUlvoGrpAdrMain::GetEtsId() const
{
    LOGFKT("TUlvoGrpAdrMain::GetEtsId");
    return m_pGroup ? static_cast<int>(m_pGroup->GetEtsId()) : 0;
}

std::uint16_t TUlvoGrpAdrMain::GetGrpAddr() const
{
    LOGFKT("TUlvoGrpAdrMain::GetGrpAddr");
    return m_pGroup ? static_cast<std::uint16_t>(m_pGroup->GetNummer()) : ncKeineAdresse;
}

} // namespace NobexUlvoEts
