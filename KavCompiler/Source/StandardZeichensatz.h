// StandardZeichensatz: the display's default character set (256 glyphs of 8 bytes in the display
// controller's form), which the display block takes when the caller hands in no usable one.
#pragma once

#include <array>
#include <cstdint>

namespace KavCompiler {

constexpr int nStandardZeichensatzGroesse = 2048;

const std::array<std::uint8_t, nStandardZeichensatzGroesse>& StandardZeichensatz();

} // namespace KavCompiler
