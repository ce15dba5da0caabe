// SysColor: the Windows system colours as the settings and swatches use them. A colour value is
// 0x00BBGGRR, or 0x80000000 plus a system colour index (a "system colour", stored negative).
#pragma once

#include "WinTypes.h"

#include <cstdint>

inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_INFOBK = 24;

// The 0x00BBGGRR value of a system colour index (0 to 30) in the classic Windows scheme; 0 for an
// index beyond, as Windows answers.
DWORD GetSysColor(int nIndex);

// The 0x00BBGGRR value of a colour value: a system colour through GetSysColor, an RGB value as it
// stands (the top byte dropped).
std::uint32_t ColorToRGB(std::int32_t nFarbe);
