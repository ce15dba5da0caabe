/*
 * Shows one sub group of the ETS2 project as a node, resolves full addresses and takes dropped
 * communication objects. Addresses of other sub groups are reached through the wrapped group's
 * owner, so those lookups need both the group and its owner. A drop changes nothing in the node
 * itself: it hands the link to the host, and the icon follows nSubAdrTyp once that is set from
 * outside.
 */
#include "TUlvoGrpAdrSub.h"

#include "NobexLogFkt.h"
#include "TEtsGruppenAdressen.h"
#include "TEtsSubGroup.h"

namespace NobexUlvoEts {

using namespace NobexBasic;

TUlvoGrpAdrSub::TUlvoGrpAdrSub(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                               int nHandle, TEtsSubGroup* pGroup)
    : TUlvoGrpAdrBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle), m_pGroup(pGroup)
{
    LOGFKT("TUlvoGrpAdrSub::TUlvoGrpAdrSub");
}

TUlvoGrpAdrSub::~TUlvoGrpAdrSub()
{
    LOGFKT("TUlvoGrpAdrSub::~TUlvoGrpAdrSub");
}

int TUlvoGrpAdrSub::GetSubAdrTyp() const
{
    LOGFKT("TUlvoGrpAdrSub::GetSubAdrTyp");
    return nSubAdrTyp;
}

void TUlvoGrpAdrSub::SetSubAdrTyp(int nTyp)
{
    LOGFKT("TUlvoGrpAdrSub::SetSubAdrTyp");
    nSubAdrTyp = nTyp;
}

int TUlvoGrpAdrSub::GetTyp() const
{
    LOGFKT("TUlvoGrpAdrSub::GetTyp");
    return ncTyp;
}

int TUlvoGrpAdrSub::GetIcon() const
{
    LOGFKT("TUlvoGrpAdrSub::GetIcon");
    // Size code 0 already means occupied (a 1-bit object, type 1 minus one), so only negative
    // values count as free.
    return nSubAdrTyp < 0 ? ncIcon : ncIconBelegt;
}

AnsiString TUlvoGrpAdrSub::GetName(bool bMitPosition) const
{
    LOGFKT("TUlvoGrpAdrSub::GetName");
    if (!m_sName.IsEmpty() || !m_pGroup)
        return TUlvoGrpAdrBasis::GetName(bMitPosition);
    AnsiString s = m_pGroup->GetName();
    if (bMitPosition && m_nPosId >= 1)
        s = "[" + AnsiString(m_nPosId) + "] " + s;
    return s;
}

int TUlvoGrpAdrSub::GetEtsId() const
{
    LOGFKT("TUlvoGrpAdrSub::GetEtsId");
    return m_pGroup ? static_cast<int>(m_pGroup->GetEtsId()) : 0;
}

std::uint16_t TUlvoGrpAdrSub::GetGrpAddr() const
{
    LOGFKT("TUlvoGrpAdrSub::GetGrpAddr");
    // The low byte is the number within the middle group: 0x0A05 gives 5.
    return m_pGroup ? static_cast<std::uint16_t>(m_pGroup->GetGrpAddr() & 0xFF) : ncKeineAdresse;
}

std::uint16_t TUlvoGrpAdrSub::GetKomplettGrpAdr(long lId) const
{
    LOGFKT("TUlvoGrpAdrSub::GetKomplettGrpAdr");
    if (!m_pGroup)
        return ncKeineAdresse;
    // The own group is answered directly, so this path works without an owner.
    if (lId == 0 || lId == m_pGroup->GetEtsId())
        return m_pGroup->GetGrpAddr();
    TEtsGruppenAdressen* pReader = m_pGroup->GetOwner();
    const TEtsSubGroup* pAndere = pReader ? pReader->GetSubGroup(lId) : nullptr;
    return pAndere ? pAndere->GetGrpAddr() : ncKeineAdresse;
}

AnsiString TUlvoGrpAdrSub::GetKomplettGrpAdrString(long lId) const
{
    LOGFKT("TUlvoGrpAdrSub::GetKomplettGrpAdrString");
    if (!m_pGroup)
        return AnsiString();
    TEtsGruppenAdressen* pReader = m_pGroup->GetOwner();
    const long lGruppe = lId == 0 ? m_pGroup->GetEtsId() : lId;
    if (pReader)
        return pReader->GrpAddrString(lGruppe);
    // Without an owner only the own address can be printed, because another id cannot be looked
    // up.
    return lGruppe == m_pGroup->GetEtsId() ? TEtsGruppenAdressen::AddressText(m_pGroup->GetGrpAddr(), true)
                                           : AnsiString();
}

bool TUlvoGrpAdrSub::AllowDrop(TDataBasis* pObjekt)
{
    LOGFKT("TUlvoGrpAdrSub::AllowDrop");
    // The null check here also protects Drop, which reads the object's handle after this test.
    return pObjekt && (pObjekt->GetTyp() == 806 || pObjekt->GetTyp() == 807);
}

void TUlvoGrpAdrSub::Drop(TDataBasis* pObjekt)
{
    LOGFKT("TUlvoGrpAdrSub::Drop");
    if (!AllowDrop(pObjekt) || pObjekt == this)
        return;
    // The link is sent and the icon update posted afterwards, so the host gets the link request
    // first. The posted message carries the object's pointer, so the object must still exist when
    // the host handles it.
    SendToHost(WM_USER_LINKTOSUBGROUP, static_cast<WPARAM>(GetEtsId()), pObjekt->GetHandle());
    PostToHost(WM_USER_UPDATEICON, reinterpret_cast<WPARAM>(pObjekt), 0);
}

void TUlvoGrpAdrSub::BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen,
                                     int nSpalte, int nZeile)
{
    LOGFKT("TUlvoGrpAdrSub::BuildInfoWindow");
    // The base gets null for the list view because the rows come from FillObjektListe.
    TUlvoGrpAdrBasis::BuildInfoWindow(pGrid, nullptr, bErsteZeileAnhaengen, nSpalte, nZeile);
    FillObjektListe(pListView, ncCodeObjektDaten);
}

} // namespace NobexUlvoEts
