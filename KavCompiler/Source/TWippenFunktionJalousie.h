// TWippenFunktionJalousie: one half of a blind rocker (code 3): its direction from the rocker's
// pattern, the rocker's objects (window of its left slot) and the half's own variable.
#pragma once

#include "TDbWippeStatus.h"
#include "TTastenFunktionBasis.h"

namespace KavCompiler {

class TWippenFunktionJalousie : public TTastenFunktionBasis, public TDbWippeStatus
{
public:
    TWippenFunktionJalousie(std::uint8_t bSeiteArg, TCompiler* pCompiler, TAsmBlock* pBlock);

    void Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex) override;
    void Erstellen() override;

    std::uint16_t wObjNrKurzzeit = 0xFFFF;
    std::uint16_t wObjNrLangzeit = 0xFFFF;
    std::uint16_t wObjNrStatus = 0xFFFF;
    std::uint16_t wVariablenNr = 0;
    std::uint8_t bSeite = 0;
    std::uint8_t eEinflaechenbedienung = 0;    // Bool3
    std::uint8_t eBedienKonzept = 0;           // Param3
    std::uint8_t eBefehlDrueckenWippe = 0;     // Param6: 0 left up, 1 left down
    std::uint8_t eLamellenverstellzeitBasis = 0; // Param7
    std::uint8_t eStepMoveZeitBasis = 0;       // Param4
    std::int32_t nLamellenverstellzeitFaktor = 0; // Param8
    std::int32_t nStepMoveZeitFaktor = 0;      // Param5
};

} // namespace KavCompiler
