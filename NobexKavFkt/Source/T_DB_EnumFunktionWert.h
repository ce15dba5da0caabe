// T_DB_EnumFunktionWert: holder of the enumerations of the value function base (value line function
// and alarm message).
#pragma once

#include <cstdint>

namespace NobexKavFkt {

class T_DB_EnumFunktionWert
{
public:
    // EIS data type of a displayed bus value (value function record Param13, a signed byte). The value
    // functions offer these nine; the other values of the byte name data types that they do not show.
    enum TEnumEISTyp : std::int8_t
    {
        eisEis5 = 2,            // "EIS 5 (Value)"
        eisEis6 = 3,            // "EIS 6 (Scaling)"
        eisEis9 = 4,            // "EIS 9 (Float value)"
        eisEis10Signed = 6,     // "EIS 10 (2 Byte counter signed)"
        eisEis10Unsigned = 7,   // "EIS 10 (2 Byte counter unsigned)"
        eisEis11Signed = 9,     // "EIS 11 (4 Byte counter signed)"
        eisEis11Unsigned = 10,  // "EIS 11 (4 Byte counter unsigned)"
        eisEis14Signed = 13,    // "EIS 14 (1 Byte counter signed)"
        eisEis14Unsigned = 14   // "EIS 14 (1 Byte counter unsigned)"
    };

    // How an EIS 6 value is shown (value function record Param12). 3 is offered by no choice list.
    enum TEnumEis6AnzeigeFormat : std::int8_t
    {
        ef0bis255 = 0,          // "0..255", gain 1
        ef0bis100Prozent = 1,   // "0..100%", gain 100/255
        ef0bis360Grad = 2,      // "0..360°", gain 360/255
        efBitorientiert = 4     // "Bitorientiert": one bit shown as one of two texts
    };

    // Which value text a range check is about. 1 and 2 are checked only: nothing is stored or restored.
    enum TEnumWertArt : std::uint8_t
    {
        ewWert = 0,     // the single value (the alarm message's limit value)
        ewMaxWert = 3,  // the maximum the panel lets the user set
        ewMinWert = 4   // the minimum the panel lets the user set
    };
};

} // namespace NobexKavFkt
