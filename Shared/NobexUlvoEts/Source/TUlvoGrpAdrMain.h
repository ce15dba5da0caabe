// TUlvoGrpAdrMain: the node of a main group of the ETS2 project (type 5001).
#pragma once

#include "TUlvoGrpAdrBasis.h"

class TEtsMainGroup;

namespace NobexUlvoEts {

class TUlvoGrpAdrMain : public TUlvoGrpAdrBasis
{
public:
    static constexpr int ncTyp = 5001;
    static constexpr int ncIcon = 90;

    // pGroup may be null (a node without ETS2 group); it stays the group reader's.
    TUlvoGrpAdrMain(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle,
                    TEtsMainGroup* pGroup);
    ~TUlvoGrpAdrMain() override;

    TEtsMainGroup* GetGroup() const { return m_pGroup; }

    int GetTyp() const override;
    int GetIcon() const override;
    // The node's name, or the ETS2 group's name when the node was made without one.
    AnsiString GetName(bool bMitPosition) const override;
    int GetEtsId() const override;
    std::uint16_t GetGrpAddr() const override;

private:
    TEtsMainGroup* m_pGroup;
};

} // namespace NobexUlvoEts
