// T_DB_EnumKavSystem: holder of the enumerations of the panel system object (its alarm function).
#pragma once

namespace NobexKav {

class T_DB_EnumKavSystem
{
public:
    // What the alarm message sends when the user module is pulled off (record Bool4).
    enum TEnumAlarmDatenformat
    {
        eadSchalttelegramm = 0, // switching telegram, 1 bit ("Schalten, EIS 1")
        eadWertetelegramm = 1,  // value telegram, 1 byte ("Wert, EIS 6")
    };
};

} // namespace NobexKav
