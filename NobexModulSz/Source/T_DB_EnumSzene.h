// T_DB_EnumSzene: holder of the codes of a scene's settings.
#pragma once

namespace NobexModulSz {

class T_DB_EnumSzene
{
public:
    enum TEnumJalousiePosition
    {
        ejpAuf = 0,
        ejpAb = 1
    };
    // Polarity of the call object.
    enum TEnumPolaritaet
    {
        epInvertiert = 0,     // object = 0: on
        epNichtInvertiert = 1 // object = 1: on
    };
};

} // namespace NobexModulSz
