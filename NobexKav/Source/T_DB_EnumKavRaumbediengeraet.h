// T_DB_EnumKavRaumbediengeraet: holder of the enumerations of the room panel device (date and time
// format, buzzer tones).
#pragma once

namespace NobexKav {

class T_DB_EnumKavRaumbediengeraet
{
public:
    // Record Param4.
    enum TEnumDatumFormat
    {
        edfTTMMJJ = 0,   // "TT.MM.JJ"
        edfTTMMJJJJ = 1, // "TT.MM.JJJJ"
        edfMMTTJJ = 2,   // "MM.TT.JJ"
        edfMMTTJJJJ = 3, // "MM.TT.JJJJ"
    };

    // Record Param5.
    enum TEnumUhrzeitFormat
    {
        euf12Stunden = 0, // "12 Stunden"
        euf24Stunden = 1, // "24 Stunden"
    };

    // Pitch of a buzzer signal (Param6, Param10, Param14); the compiler writes 1000, 2000, 3000.
    enum TEnumTonhoehe
    {
        ethNiedrig = 0, // "Niedrig"
        ethMittel = 1,  // "Mittel"
        ethHoch = 2,    // "Hoch"
    };

    // Volume of a buzzer signal (Param7, Param11, Param15); the compiler writes the two quietest as one
    // code, so a panel read back shows "Sehr leise" as "Leise".
    enum TEnumLautstaerke
    {
        elsSehrLeise = 0, // "Sehr leise"
        elsLeise = 1,     // "Leise"
        elsMittel = 2,    // "Mittel"
        elsLaut = 3,      // "Laut"
    };
};

} // namespace NobexKav
