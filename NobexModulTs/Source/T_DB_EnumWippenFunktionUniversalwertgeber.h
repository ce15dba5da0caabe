// T_DB_EnumWippenFunktionUniversalwertgeber: holder of the codes of the universal value transmitter rocker function.
#pragma once

#include <cstdint>

namespace NobexModulTs {

class T_DB_EnumWippenFunktionUniversalwertgeber
{
public:
    // Run direction of the left key (record Param3); the right key runs the other way.
    enum TEnumWirkungssinnLinkeTaste : std::int8_t
    {
        ewltStartZumZielwert = 0,
        ewltZielZumStartwert = 1
    };

    // Reaction to a key press (record Param4).
    enum TEnumReaktionAufTastendruck : std::int8_t
    {
        eratDurchlaufStartenStoppen = 0,
        eratDurchlaufSolangeGedrueckt = 1
    };

    // Time base of the run (record Param6).
    enum TEnumZeitbasisDurchlauf : std::int8_t
    {
        ezbd0_5s = 0,
        ezbd1s = 1,
        ezbd2s = 2,
        ezbd3s = 3,
        ezbd5s = 4
    };
};

} // namespace NobexModulTs
