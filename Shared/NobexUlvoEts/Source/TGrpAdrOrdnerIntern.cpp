/*
 * Sets this folder apart from its base NobexBasic::TOrdner by type number and icon alone; it adds
 * no state, so whatever else the folder does is inherited and has to be changed in the base.
 */
#include "TGrpAdrOrdnerIntern.h"

#include "NobexLogFkt.h"

namespace NobexUlvoEts {

TGrpAdrOrdnerIntern::TGrpAdrOrdnerIntern(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : NobexBasic::TOrdner(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TGrpAdrOrdnerIntern::TGrpAdrOrdnerIntern");
}

TGrpAdrOrdnerIntern::~TGrpAdrOrdnerIntern()
{
    LOGFKT("TGrpAdrOrdnerIntern::~TGrpAdrOrdnerIntern");
}

int TGrpAdrOrdnerIntern::GetTyp() const
{
    LOGFKT("TGrpAdrOrdnerIntern::GetTyp");
    return ncTyp;
}

int TGrpAdrOrdnerIntern::GetIcon() const
{
    LOGFKT("TGrpAdrOrdnerIntern::GetIcon");
    return ncIcon;
}

} // namespace NobexUlvoEts
