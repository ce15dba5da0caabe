// TUlvoGrpAdrMiddle: the node of a middle group of the ETS2 project (type 5002).
#pragma once

#include "TUlvoGrpAdrBasis.h"

class TEtsMiddleGroup;

namespace NobexUlvoEts {

class TUlvoGrpAdrMiddle : public TUlvoGrpAdrBasis
{
public:
    static constexpr int ncTyp = 5002;
    static constexpr int ncIcon = 91;

    // pGroup may be null; it stays the group reader's.
    TUlvoGrpAdrMiddle(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle,
                      TEtsMiddleGroup* pGroup);
    ~TUlvoGrpAdrMiddle() override;

    TEtsMiddleGroup* GetGroup() const { return m_pGroup; }

    int GetTyp() const override;
    int GetIcon() const override;
    AnsiString GetName(bool bMitPosition) const override;
    int GetEtsId() const override;
    std::uint16_t GetGrpAddr() const override;

private:
    TEtsMiddleGroup* m_pGroup;
};

} // namespace NobexUlvoEts
