// TRecoTsTaste: one key (6356 below the actuation record) with its function record (6358-6363, 6365)
// and the function's objects, from the key's 14 slot bytes. Byte 0 is the function code; an unknown
// code (the analogue value sender's 6, 7) comes back as a switching key.
#pragma once

#include "TRecoTsTastenBasis.h"

namespace NobexKavReco {

class TRecoTsTaste : public TRecoTsTastenBasis
{
public:
    TRecoTsTaste(TRecoDataManagament* pBereich1, TRecoDataManagament* pTaste, TUlvoDatenbank* pDb,
                 const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte, int nTaste,
                 int nParent);

    bool RecoParameter() override;
    // Each maker creates its function record under the key record hTaste and gives its handle.
    bool RecoParameterFunktionKeineFunktion(int hTaste, int& hFunktion);
    bool RecoParameterFunktionSchalten(int hTaste, int& hFunktion);
    bool RecoParameterFunktionDimmen(int hTaste, int& hFunktion);
    bool RecoParameterFunktionJalousie(int hTaste, int& hFunktion);
    bool RecoParameterFunktionLzNebenSt(int hTaste, int& hFunktion);
    bool RecoParameterFunktionWertgeber(int hTaste, int& hFunktion);
    bool RecoParameterFunktionReglerBedienung(int hTaste, int& hFunktion);
};

} // namespace NobexKavReco
