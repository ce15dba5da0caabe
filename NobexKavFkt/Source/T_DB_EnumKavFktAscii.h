// T_DB_EnumKavFktAscii: holder of the enumeration of the text line function.
#pragma once

#include <cstdint>

namespace NobexKavFkt {

class T_DB_EnumKavFktAscii
{
public:
    // Polarity of the feedback object of "ASCII-Text mit Rückmeldung" (record Param10, low byte).
    enum TEnumRueckmeldeArt : std::uint8_t
    {
        eraNichtInvertiert = 0, // "Nicht Invertiert (Objekt = 1 : EIN)"
        eraInvertiert = 1       // "Invertiert (Objekt = 0 : EIN)"
    };
};

} // namespace NobexKavFkt
