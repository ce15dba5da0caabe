// T_DB_EnumTsWippeStatus: holder of the LED choices of a rocker status.
#pragma once

#include <cstdint>

namespace NobexModulTs {

class T_DB_EnumTsWippeStatus
{
public:
    // How the status LEDs beside a rocker show its status object (record Param3). Codes 0 to 5 need
    // the status object, 6 and 7 do not.
    enum TEnumStatusObjektAnzeigenUeber : std::int8_t
    {
        esoaLinksUndRechts = 0,            // "Linke und rechte Status-LED"
        esoaLinks = 1,                     // "Linke Status-LED"
        esoaRechts = 2,                    // "Rechte Status-LED"
        esoaInvertiertLinksUndRechts = 3,  // "Invertierte linke und rechte Status-LED"
        esoaInvertiertLinks = 4,           // "Invertierte linke Status-LED"
        esoaInvertiertRechts = 5,          // "Invertierte rechte Status-LED"
        esoaImmerEin = 6,                  // "Linke und rechte LED immer EIN"
        esoaImmerAus = 7                   // "Linke und rechte LED immer AUS"
    };
};

} // namespace NobexModulTs
