// TRecoReglerStellgroessenStatusAusgabe: rebuilds the controller's actuating-value outputs,
// messages and status (record 6345) from the controller block, with their objects.
//
// Created by TRecoReglerFunktion after the functionality, run once, deleted. It reads the operating
// mode, the common-object flag and the circuits from the controller's main record.
#pragma once

#include "TRecoReglerTeil.h"

namespace NobexKavReco {

class TRecoReglerStellgroessenStatusAusgabe : public TRecoReglerTeil
{
public:
    TRecoReglerStellgroessenStatusAusgabe(TRecoDataManagament* pBereich1, TRecoDataManagament* pRegler,
                                          TUlvoDatenbank* pDb, const AnsiString& sName, TRecoErrors* pFehler,
                                          TRecoObjectManagement* pObjekte, TDatenStruktur* pR0);
    bool RecoParameter() override;

private:
    // A direction bit: 1 for a clear bit (normal), 0 for a set one (inverted).
    bool Richtung(std::uint32_t nOffset, std::uint8_t nBit, int& nFeld);

    TDatenStruktur* m_pR0;
};

} // namespace NobexKavReco
