// TWippenFunktionReglerBedienung: one half of a rocker that toggles the controller between comfort,
// standby and night (code 8); it uses no object, timer or module row.
#pragma once

#include "TDbWippeStatus.h"
#include "TTastenFunktionBasis.h"

namespace KavCompiler {

class TWippenFunktionReglerBedienung : public TTastenFunktionBasis, public TDbWippeStatus
{
public:
    TWippenFunktionReglerBedienung(std::uint8_t bSeiteArg, TCompiler* pCompiler, TAsmBlock* pBlock);

    void Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex) override;
    void Erstellen() override;

    std::uint8_t eBefehlDrueckenWippe = 0; // Param3: only 0
    std::uint8_t bSeite = 0;
};

} // namespace KavCompiler
