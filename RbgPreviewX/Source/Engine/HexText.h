// HexText: the hex form of bytes that crosses the preview control's boundary.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace RbgPreviewEngine {

using TBytes = std::vector<std::uint8_t>;

// Two hexadecimal digits per byte (either case); every other character is skipped, so line breaks
// and blanks between the digits do not count; a lone last digit is dropped.
TBytes HexZuBytes(std::string_view sHex);
// Two capital hexadecimal digits per byte, nothing between them.
std::string BytesZuHex(const std::uint8_t* p, std::size_t n);
inline std::string BytesZuHex(const TBytes& a) { return BytesZuHex(a.data(), a.size()); }

} // namespace RbgPreviewEngine
