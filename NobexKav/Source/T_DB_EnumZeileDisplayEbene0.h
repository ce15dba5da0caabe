// T_DB_EnumZeileDisplayEbene0: holder of the enumerations of a line of display level 0.
#pragma once

#include <cstdint>

namespace NobexKav {

class T_DB_EnumZeileDisplayEbene0
{
public:
    // Height of the line in text rows of the display, record Param8; it fixes the longest text
    // (22, 11 or 5 characters).
    enum TEnumZeilenHoehe : std::uint8_t
    {
        ezhEinzeilig = 0,  // " - einzeilig"
        ezhZweizeilig = 1, // " - zweizeilig"
        ezhVierzeilig = 2, // " - vierzeilig"
    };

    // What the line shows besides its text, record Param5.
    enum TEnumZeilenFunktion : std::uint8_t
    {
        ezfKeineFunktion = 0, // "Keine Funktion"
        ezfWert = 1,          // "Wert": a 2-byte object and a line register carry the value
        ezfDatum = 2,         // "Datum"
        ezfUhrzeit = 3,       // "Uhrzeit"
        ezfDatumUhrzeit = 4,  // "Datum + Uhrzeit" (one-line lines only)
    };
};

} // namespace NobexKav
