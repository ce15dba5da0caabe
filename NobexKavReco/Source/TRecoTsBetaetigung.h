// TRecoTsBetaetigung: the actuation of a push-button sensor (6355 below the sensor record): which key
// pairs work as keys and which as a rocker, and one key or rocker per used slot of the key area.
#pragma once

#include "TRecoKavTeil.h"

#include <memory>

class TMemoryStream;

namespace NobexKavReco {

class TRecoTsBetaetigung : public TRecoKavTeil
{
public:
    // pAllgemein: the sensor's general area; pTasten: the 112 bytes of the eight key slots.
    TRecoTsBetaetigung(TRecoDataManagament* pBereich1, TRecoDataManagament* pAllgemein, TUlvoDatenbank* pDb,
                       const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                       TRecoDataManagament* pTasten, bool bExtern, int nParent, int nTasten, bool bByteOrderAsStored);

    bool RecoParameter() override;
    // The pair value of key nTaste (0 without function, 1 keys, 2 rocker), stored in the actuation
    // record for the first key of a pair; bUeberspringen for an empty key.
    bool GetWippenTastenFunktion(TDatenStruktur* pBetaetigung, int nTaste, bool& bUeberspringen);
    bool RecoParameterTastenFunktion(TRecoDataManagament* pTaste, int hBetaetigung, int nTaste);
    bool RecoParameterWippenFunktion(TRecoDataManagament* pWippe, int hBetaetigung, int nWippe);

private:
    // A reader over nLaenge bytes of the key area from nOffset on.
    bool Slot(std::uint32_t nOffset, std::uint32_t nLaenge, TMemoryStream& s,
              std::unique_ptr<TRecoDataManagament>& pLeser);

    TRecoDataManagament* m_pTasten;
    int m_nParent;
    int m_nTasten;
    bool m_bByteOrderAsStored;
};

} // namespace NobexKavReco
