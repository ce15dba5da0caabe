// T_DB_EnumWippenFunktionJalousie: holder of the codes of the blind rocker function.
#pragma once

#include <cstdint>

namespace NobexModulTs {

class T_DB_EnumWippenFunktionJalousie
{
public:
    // Telegram sequence (record Param3).
    enum TEnumBedienKonzept : std::int8_t
    {
        ebkMoveStep = 0,
        ebkStepMoveStep = 1 // offers the time between short-time and long-time operation
    };

    // Time base between short-time and long-time operation (record Param4). The codes are 0, 1 and 4.
    enum TEnumStepMoveZeitBasis : std::int8_t
    {
        esmb10ms = 0,
        esmb100ms = 1,
        esmb1s = 4
    };

    // Which half moves up and which down (record Param6).
    enum TEnumBefehlDrueckenWippe : std::int8_t
    {
        ebdwLinksAufRechtsAb = 0, // "Links Jalousie AUF / Rechts Jalousie AB"
        ebdwLinksAbRechtsAuf = 1  // "Links Jalousie AB / Rechts Jalousie AUF"
    };

    // Slat adjustment time base (record Param7), the codes as the step/move base.
    enum TEnumLamellenverstellzeitBasis : std::int8_t
    {
        elvb10ms = 0,
        elvb100ms = 1,
        elvb1s = 4
    };
};

} // namespace NobexModulTs
