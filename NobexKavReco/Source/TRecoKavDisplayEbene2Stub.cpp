/*
 * Passes its first six arguments on to TRecoKavTeil and drops the others, so the parent record,
 * the page number, the byte order and the host are not kept.
 */
#include "TRecoKavDisplayEbene2Stub.h"

namespace NobexKavReco {

TRecoKavDisplayEbene2::TRecoKavDisplayEbene2(TRecoDataManagament* pBereich1, TRecoDataManagament* pBereich2,
                                             TUlvoDatenbank* pDb, const AnsiString& sGruppe, TRecoErrors* pFehler,
                                             TRecoObjectManagement* pObjekte, TRecoDataManagament*,
                                             TRecoDataManagament*, int, int, int, void*)
    : TRecoKavTeil(pBereich1, pBereich2, pDb, sGruppe, pFehler, pObjekte)
{
}

} // namespace NobexKavReco
