// T_DB_EnumTsSperrverhalten: holder of the codes of a push-button sensor's lock behaviour.
#pragma once

#include <cstdint>

namespace NobexModulTs {

class T_DB_EnumTsSperrverhalten
{
public:
    // What the lock object locks (record Param3). Every code but esvNichtGesperrt needs the lock object.
    enum TEnumSperrverhalten : std::int8_t
    {
        esvEinzelneWippe = 0,      // "Einzelne Wippe gesperrt": each rocker by its own flag
        esvTastsensorGesperrt = 1, // "Tastsensor gesperrt": the whole sensor
        esvNichtGesperrt = 2,      // "Tastsensor nicht gesperrt": no locking, no lock object
        esvWieWippe = 3            // all rockers behave like the rocker chosen under "Verhalten wie Wippe"
    };

    // The rocker that all rockers follow under esvWieWippe (record Param4).
    enum TEnumVerhaltenWieWippe : std::int8_t
    {
        evwWippe1 = 0,
        evwWippe2 = 1,
        evwWippe3 = 2,
        evwWippe4 = 3
    };

    // Polarity of the lock object (record Bool3).
    enum TEnumPolaritaet : std::int8_t
    {
        epInvertiert = 0,     // "Invertiert (Sperren = 0)": value 0 locks
        epNichtInvertiert = 1 // "Nicht invertiert (Sperren = 1)": value 1 locks
    };
};

} // namespace NobexModulTs
