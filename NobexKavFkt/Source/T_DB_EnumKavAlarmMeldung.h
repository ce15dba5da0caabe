// T_DB_EnumKavAlarmMeldung: holder of the enumerations of the alarm message (record type 6388).
#pragma once

#include <cstdint>

namespace NobexKavFkt {

class T_DB_EnumKavAlarmMeldung
{
public:
    // What raises the alarm; it decides which condition rows the alarm message shows.
    enum TEnumAlarmAnzeigeStyle : std::uint8_t
    {
        eaaObjektwert = 0,  // a 1-bit object value (switching function): row 44
        eaaGrenzwert = 1    // a limit value with a comparison (value function): rows 49 and 45
    };

    // Display lighting when the alarm arrives (Param11).
    enum TEnumLcdBeleuchtung : std::uint8_t
    {
        elbAus = 0,
        elbEin = 1,
        elbBlinken = 2
    };

    // Acoustic signal of the alarm (Param12): none or signal 1 to 3.
    enum TEnumAktustischerAlarm : std::uint8_t
    {
        eakKein = 0,
        eakSignal1 = 1,
        eakSignal2 = 2,
        eakSignal3 = 3
    };

    // Time until an acknowledged alarm is shown again (Param14), as the panel's time codes.
    enum TEnumTime : std::uint8_t
    {
        et1Min = 27,
        et5Min = 30,
        et10Min = 31,
        et30Min = 33,
        et60Min = 35,
        et90Min = 36
    };

    // When the alarm of a value function is active (side record Param7).
    enum TEnumAlarmbedingung : std::uint8_t
    {
        eabGroesserGleich = 0,  // object value >= limit value
        eabKleiner = 1          // object value < limit value
    };
};

} // namespace NobexKavFkt
