// TTastenFunktionReglerBedienung: a key that selects an operating mode of the room temperature
// controller (code 8): operating-mode object (window offset 1) and status object (0).
#pragma once

#include "TTastenFunktionBasis.h"

namespace KavCompiler {

class TTastenFunktionReglerBedienung : public TTastenFunktionBasis
{
public:
    TTastenFunktionReglerBedienung(TCompiler* pCompiler, TAsmBlock* pBlock);

    void Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex) override;
    void Erstellen() override;

    std::uint8_t eBetriebsmodus = 0; // Param5: 0 comfort, 1 standby, 2 night, 3 frost/heat protection
    std::uint16_t wObjNrBetriebsmodus = 0xFFFF;
    std::uint16_t wObjNrStatus = 0xFFFF;
};

} // namespace KavCompiler
