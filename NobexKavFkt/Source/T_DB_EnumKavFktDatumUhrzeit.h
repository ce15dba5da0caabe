// T_DB_EnumKavFktDatumUhrzeit: holder of the enumeration of the date and time line function.
#pragma once

#include <cstdint>

namespace NobexKavFkt {

class T_DB_EnumKavFktDatumUhrzeit
{
public:
    // What the line shows (record Param6, low byte); line functions 1, 2 and 3 of the function list.
    enum TEnumArtZeilenFunktion : std::uint8_t
    {
        eazfDatum = 0,        // "Datum"
        eazfUhrzeit = 1,      // "Uhrzeit"
        eazfDatumUhrzeit = 2  // "Datum + Uhrzeit"
    };
};

} // namespace NobexKavFkt
