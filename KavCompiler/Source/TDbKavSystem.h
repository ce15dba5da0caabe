// TDbKavSystem: the panel's system record (the first of Typ 109) - the alarm settings of the panel's
// own keys and the owner of the panel's alarm object.
#pragma once

#include <cstdint>

namespace KavCompiler {

class TCompiler;

constexpr int ncKavSystem = 109;

class TDbKavSystem
{
public:
    void Einlesen(TCompiler* pCompiler);

    std::int32_t nParent = 0;
    std::int32_t nHandle = 0;
    std::uint8_t bAlarmFunktion = 0;      // Bool3
    std::uint8_t bAlarmDatenformat = 0;   // Bool4
    std::uint8_t bSchaltwert = 0;         // Bool5
    std::uint8_t bAlarmWert = 0;          // Param7
    std::uint8_t bWertZuruecksetzen = 0;  // Bool6
};

} // namespace KavCompiler
