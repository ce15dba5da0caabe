// TDbTastsensorFunktion: the push-button sensor function record of one push-button module - the
// panel's own keys (6352 below the panel) or an extern module (its own record, 6353).
#pragma once

#include <cstdint>

namespace KavCompiler {

class TCompiler;

constexpr int ncKavTastsensorFunktion = 6352;

class TDbTastsensorFunktion
{
public:
    explicit TDbTastsensorFunktion(std::int32_t nModulHandleArg) : nModulHandle(nModulHandleArg) {}

    // Read phase; a module without its record is a finding naming the module.
    void Einlesen(TCompiler* pCompiler);

    std::int32_t nParent = 0;
    std::int32_t nHandle = 0;
    std::int32_t nPosId = 0;
    std::int32_t nModulHandle = 0;
    std::uint8_t eLeuchtdauer = 0;        // TEnumBetaetigungsanzeigeLeuchtdauer, Param5: 0 1 s, 1 2 s, 2 3 s
    std::uint8_t bBetriebsLed = 0;        // Bool6
    std::int32_t nAnzahlTasten = 0;       // Param6: 2, 4, 6, 8
    std::uint8_t eAlarmDatenformat = 0;   // Param3: 0 switching, 1 value
    std::int32_t nAlarmWert = 0;          // Param4
    std::uint8_t bAlarmFunktion = 0;      // Bool3
    std::uint8_t bSchaltwert = 0;         // Bool4
    std::uint8_t bWertZuruecksetzen = 0;  // Bool5
    std::uint16_t wStartRegister = 0;     // set by the general builder of an extern module
};

} // namespace KavCompiler
