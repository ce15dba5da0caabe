// T_DB_EnumRaumtemperaturMessung: holder of the enumerations of the panel's room temperature measurement.
#pragma once

#include <cstdint>

namespace NobexKav {

class T_DB_EnumRaumtemperaturMessung
{
public:
    // Where the temperature comes from, record Param3.
    enum TEnumTemperaturErfassung : std::uint8_t
    {
        eteInternerFuehler = 0,         // "Interner Fühler"
        eteExternerFuehler = 1,         // "Externer Fühler"
        eteInternUndExternFuehler = 2,  // "Interner und externer Fühler"
    };

    // Weighting of the internal against the external reading (internal share first, steps of 10 %),
    // record Param4; used only with eteInternUndExternFuehler.
    enum TEnumMesswertbildungInternExtern : std::uint8_t
    {
        emw10zu90 = 0,
        emw20zu80 = 1,
        emw30zu70 = 2,
        emw40zu60 = 3,
        emw50zu50 = 4,
        emw60zu40 = 5,
        emw70zu30 = 6,
        emw80zu20 = 7,
        emw90zu10 = 8,
    };
};

} // namespace NobexKav
