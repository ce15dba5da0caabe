// TWippenFunktionKeine: one side of a rocker without function (code 0); the status LEDs of the
// rocker's status record still show its status object.
#pragma once

#include "TDbWippeStatus.h"
#include "TTastenFunktionBasis.h"

namespace KavCompiler {

class TWippenFunktionKeine : public TTastenFunktionBasis, public TDbWippeStatus
{
public:
    TWippenFunktionKeine(std::uint8_t bSeiteArg, TCompiler* pCompiler, TAsmBlock* pBlock);

    void Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex) override;
    void Erstellen() override;

    std::uint8_t bSeite = 0;
    std::uint16_t wStatusObjektNr = 0xFFFF;
};

} // namespace KavCompiler
