// T_DB_EnumZeile: holder of the display level of a menu line.
#pragma once

#include <cstdint>

namespace NobexKav {

class T_DB_EnumZeile
{
public:
    // Record Param12 of the line.
    enum TEnumDisplayEbene : std::uint8_t
    {
        edeDisplayEbene1 = 0,
        edeDisplayEbene2 = 1
    };
};

} // namespace NobexKav
