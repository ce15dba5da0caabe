// T_DB_EnumDisplayEbene0: holder of the enumerations of display level 0 (the panel's idle screen).
#pragma once

#include <cstdint>

namespace NobexKav {

class T_DB_EnumDisplayEbene0
{
public:
    // "Datenformat Master-Funktion", record Param8: the master object's size and function text.
    enum TEnumDatenformat : std::uint8_t
    {
        edfSchalttelegramm = 0, // "Schalttelegramm, 1 Bit": 1-bit "Schalten, EIS 1"
        edfWerttelegramm = 1,   // "Werttelegramm, 1 Byte, EIS 6": 1-byte "Wert, EIS 6"
    };

    // Number of line arrangements ("Zeilenanordnung 1" .. "Zeilenanordnung 6"), record Param4 0..5.
    static constexpr int nAnzahlDarstellungen = 6;
};

} // namespace NobexKav
