// T_DB_EnumKavFktJalousie: holder of the enumeration of the blind line function.
#pragma once

#include <cstdint>

namespace NobexKavFkt {

class T_DB_EnumKavFktJalousie
{
public:
    // What the selection menu of the rotary knob offers (record Param10, low byte).
    enum TEnumAuswahlfunktion : std::int8_t
    {
        eafAufStopAb = 0  // "Auf / Stop / Ab "
    };
};

} // namespace NobexKavFkt
