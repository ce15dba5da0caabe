// TTastenFunktionAnalogwertgeber: an analogue value-sender key (code 6) - sends a temperature or a
// brightness (EIS 5) or a 16-bit value (EIS 10); analogue value object (window offset 1), status
// object (0), the key's timer.
#pragma once

#include "TTastenFunktionBasis.h"

namespace KavCompiler {

class TTastenFunktionAnalogwertgeber : public TTastenFunktionBasis
{
public:
    TTastenFunktionAnalogwertgeber(TCompiler* pCompiler, TAsmBlock* pBlock);

    void Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex) override;
    void Erstellen() override;

    std::uint8_t eWerteVerstellungLang = 0;     // Param3
    std::uint8_t eAnalogWertgeberFunktion = 0;  // Param4: 0 temperature, 1 brightness, 2 EIS 10
    std::uint8_t eZeitZwTelegrammen = 0;        // Param6
    std::int32_t nHelligkeitswert = 0;          // Param8
    std::int32_t nTemperaturwert = 0;           // Param10
    std::uint8_t eSchrittweiteEis10 = 0;        // Param11
    std::int32_t nWertEis10 = 0;                // Param12
    std::uint16_t wObjNrAnalogwert = 0xFFFF;
    std::uint16_t wObjNrStatus = 0xFFFF;
};

} // namespace KavCompiler
