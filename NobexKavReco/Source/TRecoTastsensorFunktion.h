// TRecoTastsensorFunktion: one push-button sensor - the panel's own keys (6352 below the room panel)
// or an external push-button module (6353 in the hardware-module folder) - with its general settings,
// then its lock behaviour and its actuation with the keys and rockers.
//
// pAllgemein is the sensor's general area: the panel's 12 bytes of general key parameters, or the
// 18 bytes at an external module's address (its 6-byte descriptor first); pTasten the 112 bytes of
// the eight key slots.
#pragma once

#include "TRecoKavTeil.h"

namespace NobexKavReco {

class TRecoTastsensorFunktion : public TRecoKavTeil
{
public:
    TRecoTastsensorFunktion(TRecoDataManagament* pBereich1, TRecoDataManagament* pAllgemein, TUlvoDatenbank* pDb,
                            const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                            TRecoDataManagament* pTasten, bool bExtern, int nModul, int nParent, bool bByteOrderAsStored);

    bool RecoParameter() override;
    bool RecoTsSperrverhalten(int nParent);
    bool RecoTsBetaetigung(int nParent, int nTasten);
    // The sensor record's defaults; false without a record.
    static bool InitialisiereDatensaetze(TDatenStruktur* pSatz);
    // The alarm object under the sensor record (position id posBase + object number).
    bool RecoObjekt(const AnsiString& sName, const AnsiString& sFunktion, int nP9, int nPosBasis,
                    std::uint16_t wObjekt);

private:
    TRecoDataManagament* m_pTasten;
    bool m_bExtern;
    int m_nModul;
    int m_nParent;
    bool m_bByteOrderAsStored;
    int m_nHandle = 0;
};

} // namespace NobexKavReco
