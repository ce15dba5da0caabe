// TDbWippeStatus: a rocker's status record (6373) - which status LEDs show the status object - and
// the status-LED code it gives each side of the rocker. A base of every rocker maker.
#pragma once

#include "TCompilerQuelle.h"

#include <cstdint>

namespace KavCompiler {

constexpr int ncTs2WippeStatus = 6373;

class TDbWippeStatus
{
public:
    // Reads the status record below the rocker record hWippe; without one the run ends.
    void Einlesen(TCompilerQuelle* pSrc, std::int32_t hWippe);
    // Status-LED code of side 0 (left) or 1 (right).
    std::uint8_t GetStatusLedByte(std::uint8_t bSeite) const;

    std::uint8_t eStatusObjektAnzeigenUeber = 0; // TEnumStatusObjektAnzeigenUeber, Param3
    std::int32_t nStatusHandle = 0;
};

} // namespace KavCompiler
