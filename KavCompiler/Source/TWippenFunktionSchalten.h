// TWippenFunktionSchalten: one half of a switching rocker (code 1) - its press command from the
// rocker's command pattern, single-surface operation, the rocker's switching and status objects.
#pragma once

#include "TDbWippeStatus.h"
#include "TTastenFunktionBasis.h"

namespace KavCompiler {

class TWippenFunktionSchalten : public TTastenFunktionBasis, public TDbWippeStatus
{
public:
    TWippenFunktionSchalten(std::uint8_t bSeiteArg, TCompiler* pCompiler, TAsmBlock* pBlock);

    void Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex) override;
    void Erstellen() override;

    std::uint8_t bSeite = 0;
    std::uint8_t eBefehlDrueckenWippe = 0; // Param3
    std::uint8_t eEinflaechenbedienung = 0; // Bool3
    std::uint16_t wObjNrSchalten = 0xFFFF;
    std::uint16_t wObjNrStatus = 0xFFFF;
};

} // namespace KavCompiler
