/*
 * Supplies the type number and the icon that tell this folder apart in the tree; everything else,
 * such as drawing a new handle when 0 is passed, comes from NobexBasic::TOrdner.
 */
#include "TGrpAdrOrdner.h"

#include "NobexLogFkt.h"

namespace NobexUlvoEts {

TGrpAdrOrdner::TGrpAdrOrdner(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : NobexBasic::TOrdner(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TGrpAdrOrdner::TGrpAdrOrdner");
}

TGrpAdrOrdner::~TGrpAdrOrdner()
{
    LOGFKT("TGrpAdrOrdner::~TGrpAdrOrdner");
}

int TGrpAdrOrdner::GetTyp() const
{
    LOGFKT("TGrpAdrOrdner::GetTyp");
    return ncTyp;
}

int TGrpAdrOrdner::GetIcon() const
{
    LOGFKT("TGrpAdrOrdner::GetIcon");
    return ncIcon;
}

} // namespace NobexUlvoEts
