// T_DB_EnumFunktionBasisKav: holder of the enumerations of the line function base.
#pragma once

#include <cstdint>

namespace NobexKavFkt {

class T_DB_EnumFunktionBasisKav
{
public:
    // What the panel does when the rotary knob is pressed while the line is selected (record Param4).
    // Each line function offers 0 and its own subset in the row "Funktion bei Drücken des Drehknopfes".
    enum TEnumFktDrueckenDesDrehknopfes : std::int8_t
    {
        efdKeineFunktion = 0,            // "Keine Funktion"
        efdEditieren = 1,                // "Editieren": value and brightness value
        efdAuswahlmenue = 2,             // "Auswahlmenü": switching, blind, forced operation, light scene
        efdSprungInUnterebene = 3,       // "Sprung in Unterebene": menu item, opens display level 2
        efdSprungZurAlarmseite = 4,      // "Sprung zur Alarmseite": menu item
        efdSprungZurLichtszenenseite = 5, // "Sprung zur Lichtszenenseite": menu item
        efdSprungZurueck = 6             // "Sprung 'Zurück'": menu item
    };
};

} // namespace NobexKavFkt
