// TRegister: a register of a module: a memory item that the firmware's register table names; its function number is its item number (type 900).
#pragma once

#include "TMemoryData.h"

namespace NobexUlvoEts {

class TRegister : public TMemoryData
{
public:
    static constexpr int ncTyp = 900;
    static constexpr int ncIcon = 70;

    TRegister(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TRegister() override;

    int GetTyp() const override;
    int GetIcon() const override;

    // The register's function number within its owner (its item number).
    int GetFunktionsNr() const;
};

} // namespace NobexUlvoEts
