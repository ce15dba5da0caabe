// T_DB_EnumTsBetaetigung: holder of the use of a pair of keys.
#pragma once

#include <cstdint>

namespace NobexModulTs {

class T_DB_EnumTsBetaetigung
{
public:
    // Use of pair n (keys 2n-1 and 2n; records Param3 to Param6 for pairs 1 to 4).
    enum TEnumTsWippenOderTastenFkt : std::int8_t
    {
        ewtfOhneFunktion = 0, // "Ohne Funktion": neither keys nor a rocker
        ewtfTasten = 1,       // "Tasten": keys 2n-1 and 2n
        ewtfWippe = 2         // "Wippe": rocker n
    };
};

} // namespace NobexModulTs
