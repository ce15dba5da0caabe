// tagModulTreiberDescriptor: one module-driver descriptor, as the panel's module-driver table, the
// wanted list of the module profile and the compiler hold it (6 bytes, little-endian in the panel).
#pragma once

#include <cstdint>

namespace KavZielsystem {

struct tagModulTreiberDescriptor
{
    std::uint16_t wModulTyp = 0;    // 0x0010 controller, 0x0011 logic gates, 0x0043 panel, 0x800F push-button
    std::uint8_t bKennung = 0;      // identification byte of the driver build
    std::uint8_t bVersion = 0;      // firmware version of the driver; selects its hex file
    std::uint16_t wCodeAdresse = 0; // start address of the driver's code divided by two

    friend bool operator==(const tagModulTreiberDescriptor&, const tagModulTreiberDescriptor&) = default;
};

} // namespace KavZielsystem
