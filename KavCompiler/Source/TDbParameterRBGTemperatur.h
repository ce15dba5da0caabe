// TDbParameterRBGTemperatur: the panel's room temperature measurement record, copied into members
// for the temperature block.
#pragma once

#include <cstdint>

namespace KavCompiler {

class TCompiler;

constexpr int ncKavRaumTempMessung = 6336;

class TDbParameterRBGTemperatur
{
public:
    virtual ~TDbParameterRBGTemperatur() = default;
    void Einlesen(TCompiler* pCompiler);

    std::int32_t nParentMessung = 0;
    std::int32_t nHandleMessung = 0;
    std::uint8_t eTemperaturErfassung = 0;         // Param3: 0 internal, 1 external, 2 both
    std::uint8_t eMesswertbildungInternExtern = 0; // Param4: 0 10:90 .. 8 90:10
    std::int32_t nAbgleichIntern = 0;              // Param5, 0.1 K
    std::int32_t nAbgleichExtern = 0;              // Param6, 0.1 K
    std::int32_t nAbfragezeitExtern = 0;           // Param7, minutes
    std::int32_t nSendenBeiAenderung = 0;          // Param8, 0.1 K
    std::int32_t nZyklischSenden = 0;              // Param9, minutes
};

} // namespace KavCompiler
