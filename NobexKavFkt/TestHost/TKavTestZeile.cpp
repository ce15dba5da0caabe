/*
 * Passes construction through to TDataBasis and reports the level-1 line type whatever
 * nDisplayEbene holds; a changed setting reaches the record only when Write runs again.
 */
#include "TKavTestZeile.h"

#include "KavDatenTypen.h"

namespace KavTestHost {

TKavTestZeile::TKavTestZeile(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
}

int TKavTestZeile::GetTyp() const
{
    return NobexKavFkt::ncKavZeileDisplayEbene1;
}

void TKavTestZeile::Write(NobexBasic::TDatenStruktur& rDatensatz)
{
    TDataBasis::Write(rDatensatz);
    rDatensatz.Bool4 = bAnwahlUeberDrehknopf;
    rDatensatz.Param12 = nDisplayEbene;
}

} // namespace KavTestHost
