// T_DB_EnumWippenFunktionDimmen: holder of the codes of the dimming rocker function.
#pragma once

#include <cstdint>

namespace NobexModulTs {

class T_DB_EnumWippenFunktionDimmen
{
public:
    // Repeat the dimming telegram while the rocker is held (record Param3).
    enum TEnumTelegrammWiederholung : std::int8_t
    {
        etwNein = 0,
        etwJa = 1
    };

    // Send a stop telegram on release (record Param4).
    enum TEnumStoptelegramm : std::int8_t
    {
        estNein = 0,
        estJa = 1
    };

    // What pressing the left and the right half does (record Param5).
    enum TEnumBefehlDrueckenWippe : std::int8_t
    {
        ebdwLinksHellerRechtsDunkler = 0, // "Links Heller (EIN) / Rechts Dunkler (AUS)"
        ebdwLinksDunklerRechtsHeller = 1, // "Links Dunkler (AUS) / Rechts Heller (EIN)"
        ebdwLinksUmRechtsUm = 2           // "Links UM / Rechts UM": offers single-surface operation
    };

    // Dimming step brighter (record Param6) and darker (Param7).
    enum TEnumHellerDimmen : std::int8_t
    {
        ehd1_5Prozent = 0,
        ehd3Prozent = 1,
        ehd6Prozent = 2,
        ehd12_5Prozent = 3,
        ehd25Prozent = 4,
        ehd50Prozent = 5,
        ehd100Prozent = 6
    };
    using TEnumDunklerDimmen = TEnumHellerDimmen;

    // Time base between switching and dimming (record Param8); the time is base x factor.
    enum TEnumSchaltenDimmenBasis : std::int8_t
    {
        esdb100ms = 0
    };

    // Time between two dimming telegrams while repeating (record Param10).
    enum TEnumZeitZwischenDimmtelegrammen : std::int8_t
    {
        ezzd200ms = 0,
        ezzd300ms = 1,
        ezzd400ms = 2,
        ezzd500ms = 3,
        ezzd750ms = 4,
        ezzd1s = 5,
        ezzd2s = 6
    };
};

} // namespace NobexModulTs
