// TUlvoObjekt: a communication object of the program's own (type 807) without a device object of its
// own; the ETS objects of its display order carry its links into ETS2. Its flags and links live in
// the model only. Record: the fields of TObjektBasis.
#pragma once

#include "TObjektBasis.h"

namespace NobexUlvoEts {

class TUlvoObjekt : public TObjektBasis
{
public:
    static constexpr int ncTyp = 807;
    static constexpr int ncIconFrei = 42;
    static constexpr int ncIconVerbunden = 43;

    // The flags in the order of SetFlags; then object number, display order and parameter id.
    TUlvoObjekt(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, bool bKommunikation,
                bool bLesen, bool bSchreiben, bool bUebertragen, bool bAktualisieren, bool bStatus, long lNummer,
                long lDisplayOrder, long lParameterId, TEnumObjectType eTyp, int nIdentifier, int nHandle);
    ~TUlvoObjekt() override;

    int GetTyp() const override;

protected:
    int IconFrei() const override;
    int IconVerbunden() const override;
};

} // namespace NobexUlvoEts
