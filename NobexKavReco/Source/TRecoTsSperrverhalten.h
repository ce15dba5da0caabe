// TRecoTsSperrverhalten: the lock behaviour of a push-button sensor (6354 below the sensor record):
// lock mode, locked rockers or the rocker all keys behave like, polarity, and the lock object.
#pragma once

#include "TRecoKavTeil.h"

namespace NobexKavReco {

class TRecoTsSperrverhalten : public TRecoKavTeil
{
public:
    // pAllgemein: the sensor's general area (the module descriptor first when bExtern).
    TRecoTsSperrverhalten(TRecoDataManagament* pBereich1, TRecoDataManagament* pAllgemein, TUlvoDatenbank* pDb,
                          const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                          bool bExtern, int nParent);

    bool RecoParameter() override;
    // The lock object under the lock record: position id 100 x wFaktor - 10000 + object number.
    bool RecoObjekt(const AnsiString& sName, const AnsiString& sFunktion, int nP9, std::uint16_t wFaktor,
                    std::uint16_t wObjekt);

private:
    bool m_bExtern;
    int m_nParent;
    int m_nHandle = 0;
};

} // namespace NobexKavReco
