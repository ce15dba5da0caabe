// TRecoReglerFunktionalitaet: rebuilds the controller's behaviour after reset and its presence
// detection (record 6344) from the controller block, with the presence object.
//
// Created by TRecoReglerFunktion after the set points, run once, deleted.
#pragma once

#include "TRecoReglerTeil.h"

namespace NobexKavReco {

class TRecoReglerFunktionalitaet : public TRecoReglerTeil
{
public:
    TRecoReglerFunktionalitaet(TRecoDataManagament* pBereich1, TRecoDataManagament* pRegler, TUlvoDatenbank* pDb,
                               const AnsiString& sName, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                               int nReglerHandle);
    bool RecoParameter() override;

private:
    int m_nReglerHandle;
};

} // namespace NobexKavReco
