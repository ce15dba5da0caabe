// TRecoKavRaumtemperaturMessung: the room temperature measurement - sensor choice, weighting of the
// internal and external sensor, calibrations, polling and sending times, and its two objects.
//
// The room-temperature area, by offset: 0 external sensor's object, 2 room temperature's object,
// 4 sensor choice / weighting (255 internal, 0 external, else the internal share), 5 and 6 the
// calibrations (signed, 0.1 K), 7 sending on change, 8 cyclic sending and 10 polling (words, in
// units of 10 s).
#pragma once

#include "TRecoKavTeil.h"

namespace NobexKavReco {

class TRecoKavRaumtemperaturMessung : public TRecoKavTeil
{
public:
    TRecoKavRaumtemperaturMessung(TRecoDataManagament* pBereich1, TRecoDataManagament* pTemperatur,
                                  TUlvoDatenbank* pDb, const AnsiString& sGruppe, TRecoErrors* pFehler,
                                  TRecoObjectManagement* pObjekte, int nParent);

    bool RecoParameter() override;
    // The model's values of a new measurement.
    bool InitialisiereDatensaetze(TDatenStruktur* pSatz);
    bool RecoObjekt(const AnsiString& sName, const AnsiString& sFunktion, int nP9, int nPosBasis,
                    std::uint16_t wObjekt);

private:
    int m_nParent;
    int m_nHandle = 0;
};

} // namespace NobexKavReco
