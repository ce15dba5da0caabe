// T_DB_EnumWippenFunktionReglerBedienung: holder of the codes of the controller-operation rocker function.
#pragma once

#include <cstdint>

namespace NobexModulTs {

class T_DB_EnumWippenFunktionReglerBedienung
{
public:
    // What pressing the rocker does (record Param3); there is one code.
    enum TEnumBefehlDrueckenWippe : std::int8_t
    {
        ebdwUmschaltenBetriebsmodi = 0 // between comfort, standby and night operation
    };
};

} // namespace NobexModulTs
