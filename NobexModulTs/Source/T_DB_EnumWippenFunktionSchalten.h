// T_DB_EnumWippenFunktionSchalten: holder of the codes of the switching rocker function.
#pragma once

#include <cstdint>

namespace NobexModulTs {

class T_DB_EnumWippenFunktionSchalten
{
public:
    // What pressing the left and the right half sends (record Param3).
    enum TEnumBefehlDrueckenWippe : std::int8_t
    {
        ebdwLinksNichtsRechtsNichts = 0, // "Links --- / Rechts ---"
        ebdwLinksAusRechtsEin = 1,       // "Links AUS / Rechts EIN"
        ebdwLinksEinRechtsAus = 2,       // "Links EIN / Rechts AUS"
        ebdwLinksUmRechtsUm = 3          // "Links UM / Rechts UM": offers single-surface operation
    };
};

} // namespace NobexModulTs
