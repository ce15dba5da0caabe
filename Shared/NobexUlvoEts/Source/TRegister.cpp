/*
 * Gives a memory item its own type number and icon and passes on its item number as function
 * number; it adds no state, so saving and loading stay entirely with TMemoryData.
 */
#include "TRegister.h"

#include "NobexLogFkt.h"

namespace NobexUlvoEts {

TRegister::TRegister(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : TMemoryData(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TRegister::TRegister");
}

TRegister::~TRegister()
{
    LOGFKT("TRegister::~TRegister");
}

int TRegister::GetTyp() const
{
    LOGFKT("TRegister::GetTyp");
    return ncTyp;
}

int TRegister::GetIcon() const
{
    LOGFKT("TRegister::GetIcon");
    return ncIcon;
}

int TRegister::GetFunktionsNr() const
{
    LOGFKT("TRegister::GetFunktionsNr");
    return nNummer;
}

} // namespace NobexUlvoEts
