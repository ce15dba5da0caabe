// T_DB_EnumRufsystem: holder of the enumerations of the panel's call system.
#pragma once

#include <cstdint>

namespace NobexKav {

class T_DB_EnumRufsystem
{
public:
    // Display backlight when a call comes in, record Param4.
    enum TEnumCLcdBeleuchtung : std::uint8_t
    {
        eclAus = 0,     // "Aus"
        eclEin = 1,     // "Ein"
        eclBlinken = 2, // "Blinken"
    };

    // Acoustic signal of a call, record Param5.
    enum TEnumCAkustischesSignal : std::uint8_t
    {
        ecaNein = 0,    // "Nein"
        ecaSignal1 = 1, // "Signal 1"
        ecaSignal2 = 2, // "Signal 2"
        ecaSignal3 = 3, // "Signal 3"
    };
};

} // namespace NobexKav
