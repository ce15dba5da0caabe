/*
 * Builds a communication object that has no ETS ids of its own: the constructor puts flags,
 * numbers and parameter id into the fields of TObjektBasis, and the overrides supply type and
 * icons.
 */
#include "TUlvoObjekt.h"

#include "NobexLogFkt.h"

namespace NobexUlvoEts {

TUlvoObjekt::TUlvoObjekt(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                         bool bKommunikation, bool bLesen, bool bSchreiben, bool bUebertragen, bool bAktualisieren,
                         bool bStatus, long lNummer, long lDisplayOrder, long lParameterId, TEnumObjectType eTyp,
                         int nIdentifier, int nHandle)
    : TObjektBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), eTyp, nIdentifier, nHandle)
{
    LOGFKT("TUlvoObjekt::TUlvoObjekt");
    // The qualified call binds to the base version, so no override takes part during construction.
    // All flags are bool, so swapped arguments would compile unnoticed.
    TObjektBasis::SetFlags(bKommunikation, bLesen, bSchreiben, bUebertragen, bAktualisieren, bStatus, false);
    nObjektNummer = static_cast<int>(lNummer);
    nDisplayOrder = lDisplayOrder;
    m_lParameterId = lParameterId;
}

TUlvoObjekt::~TUlvoObjekt()
{
    LOGFKT("TUlvoObjekt::~TUlvoObjekt");
}

int TUlvoObjekt::GetTyp() const
{
    LOGFKT("TUlvoObjekt::GetTyp");
    return ncTyp;
}

int TUlvoObjekt::IconFrei() const
{
    LOGFKT("TUlvoObjekt::IconFrei");
    return ncIconFrei;
}

int TUlvoObjekt::IconVerbunden() const
{
    LOGFKT("TUlvoObjekt::IconVerbunden");
    return ncIconVerbunden;
}

} // namespace NobexUlvoEts
