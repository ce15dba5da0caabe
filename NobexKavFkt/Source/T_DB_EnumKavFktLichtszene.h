// T_DB_EnumKavFktLichtszene: holder of the enumeration of the light-scene line function.
#pragma once

#include <cstdint>

namespace NobexKavFkt {

class T_DB_EnumKavFktLichtszene
{
public:
    // What the line's selection menu offers (record Param10, low byte).
    enum TEnumLichtszene : std::uint8_t
    {
        elsAbrufen = 0,          // "Abrufen": recall only
        elsAbrufenSpeichern = 1  // "Abrufen / Speichern": recall and store
    };
};

} // namespace NobexKavFkt
