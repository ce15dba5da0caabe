// TGrpAdrOrdner: the folder of the group addresses of the ETS2 project (type 203); its main-group nodes hang below it in the tree.
#pragma once

#include "TOrdner.h"

namespace NobexUlvoEts {

class TGrpAdrOrdner : public NobexBasic::TOrdner
{
public:
    static constexpr int ncTyp = 203;
    static constexpr int ncIcon = 80;

    // As TOrdner (handle 0 draws a new handle).
    TGrpAdrOrdner(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TGrpAdrOrdner() override;

    int GetTyp() const override;
    int GetIcon() const override;
};

} // namespace NobexUlvoEts
