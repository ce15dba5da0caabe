// T_DB_EnumDisplay: holder of the enumerations of the panel's display settings (the display model and
// the compiler's display-record reader share them).
#pragma once

#include <cstdint>

namespace NobexKav {

class T_DB_EnumDisplay
{
public:
    // "Standby-Modus", display record Param4.
    enum TEnumStandbyModus : std::uint8_t
    {
        esmInaktiv = 0,             // "Inaktiv"
        esmOhneBedienung = 1,       // "Aktiviert ohne Bedienung innerhalb Zeitspanne"
        esmFreigabeUeberObjekt = 2, // "Freigabe über Objekt"
    };

    // "Hintergrundbeleuchtung", display record Param7.
    enum TEnumHintergrundBeleuchtung : std::uint8_t
    {
        ehbImmerAus = 0,            // "Immer AUS"
        ehbImmerEin = 1,            // "Immer EIN"
        ehbBeiBetaetigung = 2,      // "Bei Betätigung des Bedienknopfes"
        ehbSchaltenUeberObjekt = 3, // "Schalten über Objekt"
    };

    // "Drehknopf-Beleuchtung", first side record Param5.
    enum TEnumDrehknopfBeleuchtung : std::uint8_t
    {
        edbImmerAus = 0,            // "Immer AUS"
        edbImmerEin = 1,            // "Immer EIN"
        edbSchaltenUeberObjekt = 2, // "Schalten über Objekt"
    };

    // "Reglerbetriebsmodus" of the controller status symbols, first side record Param13.
    enum TEnumBetriebsmodus : std::uint8_t
    {
        ebmReglerAllgemein = 0, // "Regler allgemein": one status object for all mode symbols
        ebmStandard = 1,        // "Standard": one switching object per mode symbol
    };
};

} // namespace NobexKav
