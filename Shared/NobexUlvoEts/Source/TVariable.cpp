/*
 * Gives a memory item the type number and icon of a variable, while its values and its record are
 * left entirely to TMemoryData.
 */
#include "TVariable.h"

#include "NobexLogFkt.h"

namespace NobexUlvoEts {

TVariable::TVariable(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : TMemoryData(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TVariable::TVariable");
}

TVariable::~TVariable()
{
    LOGFKT("TVariable::~TVariable");
}

int TVariable::GetTyp() const
{
    LOGFKT("TVariable::GetTyp");
    return ncTyp;
}

int TVariable::GetIcon() const
{
    LOGFKT("TVariable::GetIcon");
    return ncIcon;
}

} // namespace NobexUlvoEts
