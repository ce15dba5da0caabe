// TWippenFunktionDimmen: one half of a dimming rocker (code 2): the half's command from the
// rocker's pattern, the rocker's objects (window of its left slot) and the half's own timer.
#pragma once

#include "TDbWippeStatus.h"
#include "TTastenFunktionBasis.h"

namespace KavCompiler {

class TWippenFunktionDimmen : public TTastenFunktionBasis, public TDbWippeStatus
{
public:
    TWippenFunktionDimmen(std::uint8_t bSeiteArg, TCompiler* pCompiler, TAsmBlock* pBlock);

    void Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex) override;
    void Erstellen() override;

    std::uint8_t bSeite = 0;
    std::int32_t nSchaltenDimmenFaktor = 0;  // Param9
    std::uint8_t eTelegrammWiederholung = 0; // Param3
    std::uint8_t eStoptelegramm = 0;         // Param4
    std::uint8_t eEinflaechenbedienung = 0;  // Bool3
    std::uint16_t wObjNrSchalten = 0xFFFF;
    std::uint16_t wObjNrDimmen = 0xFFFF;
    std::uint16_t wObjNrStatus = 0xFFFF;
    std::uint8_t eBefehlDrueckenWippe = 0;   // Param5: 0 left brighter, 1 left darker, 2 toggle
    std::uint8_t eHellerDimmen = 0;          // Param6
    std::uint8_t eDunklerDimmen = 0;         // Param7
    std::uint8_t eSchaltenDimmenBasis = 0;   // Param8
    std::uint8_t eZeitZwischenDimmtelegrammen = 0; // Param10
};

} // namespace KavCompiler
