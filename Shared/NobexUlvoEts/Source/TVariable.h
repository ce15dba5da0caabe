// TVariable: a variable of a module: a memory item that the firmware's variable table names (type 902).
#pragma once

#include "TMemoryData.h"

namespace NobexUlvoEts {

class TVariable : public TMemoryData
{
public:
    static constexpr int ncTyp = 902;
    static constexpr int ncIcon = 72;

    TVariable(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TVariable() override;

    int GetTyp() const override;
    int GetIcon() const override;
};

} // namespace NobexUlvoEts
