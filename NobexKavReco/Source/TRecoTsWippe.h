// TRecoTsWippe: one rocker (6366 below the actuation record) from the 28 slot bytes of its two keys:
// its function record (6367-6370) with the function's objects, and its status record (6373) with
// the status object. Offset 15 is byte 1 of the right key; the left key's bytes carry the rest.
#pragma once

#include "TRecoTsTastenBasis.h"

namespace NobexKavReco {

class TRecoTsWippe : public TRecoTsTastenBasis
{
public:
    TRecoTsWippe(TRecoDataManagament* pBereich1, TRecoDataManagament* pWippe, TUlvoDatenbank* pDb,
                 const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte, int nWippe,
                 int nParent);

    bool RecoParameter() override;
    bool RecoParameterFunktionKeineFunktion(int hWippe, int& hFunktion);
    bool RecoParameterFunktionSchalten(int hWippe, int& hFunktion);
    bool RecoParameterFunktionDimmen(int hWippe, int& hFunktion);
    bool RecoParameterFunktionJalousie(int hWippe, int& hFunktion);
    bool RecoParameterStatusWippe(int hWippe);
};

} // namespace NobexKavReco
