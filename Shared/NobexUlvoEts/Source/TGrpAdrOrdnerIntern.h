// TGrpAdrOrdnerIntern: the folder of the internal groups of the device (type 204), the parent of every internal group.
#pragma once

#include "TOrdner.h"

namespace NobexUlvoEts {

class TGrpAdrOrdnerIntern : public NobexBasic::TOrdner
{
public:
    static constexpr int ncTyp = 204;
    static constexpr int ncIcon = 81;

    // As TOrdner (handle 0 draws a new handle).
    TGrpAdrOrdnerIntern(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TGrpAdrOrdnerIntern() override;

    int GetTyp() const override;
    int GetIcon() const override;
};

} // namespace NobexUlvoEts
