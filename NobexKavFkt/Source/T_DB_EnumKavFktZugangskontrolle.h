// T_DB_EnumKavFktZugangskontrolle: holder of the enumerations of the access-control line function.
#pragma once

#include <cstdint>

namespace NobexKavFkt {

class T_DB_EnumKavFktZugangskontrolle
{
public:
    // What the line shows of the access-control telegram (record Param9, low byte).
    enum TEnumAnzeigeArt : std::uint8_t
    {
        eaaCodenummer = 0, // "Codenummer": the code number
        eaaStatusByte = 1  // "Status-Byte": one bit of the status byte, as one of two texts
    };

    // The bit of the status byte that the line shows (record Param10, low byte); the grid offers 4 to 7.
    enum TEnumStatusByte : std::uint8_t
    {
        esbVerschluesselungsinfo = 4, // "Verschlüsselungsinfo"
        esbLeserichtung = 5,          // "Leserichtung"
        esbBerechtigung = 6,          // "Berechtigung"
        esbFehlerstatus = 7           // "Fehlerstatus"
    };
};

} // namespace NobexKavFkt
