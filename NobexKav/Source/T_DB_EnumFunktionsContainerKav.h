// T_DB_EnumFunktionsContainerKav: holder of the function number of a display line.
#pragma once

#include <cstdint>

namespace NobexKav {

class T_DB_EnumFunktionsContainerKav
{
public:
    // The function that a menu line carries (record Param4 of the line); the texts and classes are
    // those of the line's function list. Values outside 0 to 13 can come from a record and are kept
    // as read.
    enum TEnumFunktion : std::int32_t
    {
        efKeineFunktion = 0,
        efDatum = 1,
        efUhrzeit = 2,
        efDatumUhrzeit = 3,
        efWert = 4,
        efSchalten = 5,
        efHelligkeitswert = 6,
        efJalousie = 7,
        efAsciiText = 8,
        efAsciiTextMitRueckmeldung = 9,
        efLichtszenennebenstelle = 10,
        efZwangsfuehrung = 11,
        efMenuepunkt = 12,
        efZugangskontrolle = 13
    };
};

} // namespace NobexKav
