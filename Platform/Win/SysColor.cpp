/*
 * Answers colour queries from a fixed table built at compile time: ColorToRGB tests the top bit of
 * a stored colour value and either keeps its low three bytes as a plain RGB value or passes its
 * low byte to GetSysColor as a table index.
 */
#include "SysColor.h"

#include <array>

namespace {

// Red lands in the lowest byte: Rgb(10, 36, 106) gives 0x6A240A. Nothing is masked, so each part
// must stay within 0 to 255.
constexpr DWORD Rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

// The position is the index, so the unnamed entry 25 has to stay or 26 to 30 would shift.
constexpr std::array<DWORD, 31> aSysColors = {
    Rgb(212, 208, 200), //  0 COLOR_SCROLLBAR
    Rgb(58, 110, 165),  //  1 COLOR_BACKGROUND
    Rgb(10, 36, 106),   //  2 COLOR_ACTIVECAPTION
    Rgb(128, 128, 128), //  3 COLOR_INACTIVECAPTION
    Rgb(212, 208, 200), //  4 COLOR_MENU
    Rgb(255, 255, 255), //  5 COLOR_WINDOW
    Rgb(0, 0, 0),       //  6 COLOR_WINDOWFRAME
    Rgb(0, 0, 0),       //  7 COLOR_MENUTEXT
    Rgb(0, 0, 0),       //  8 COLOR_WINDOWTEXT
    Rgb(255, 255, 255), //  9 COLOR_CAPTIONTEXT
    Rgb(212, 208, 200), // 10 COLOR_ACTIVEBORDER
    Rgb(212, 208, 200), // 11 COLOR_INACTIVEBORDER
    Rgb(128, 128, 128), // 12 COLOR_APPWORKSPACE
    Rgb(10, 36, 106),   // 13 COLOR_HIGHLIGHT
    Rgb(255, 255, 255), // 14 COLOR_HIGHLIGHTTEXT
    Rgb(212, 208, 200), // 15 COLOR_BTNFACE
    Rgb(128, 128, 128), // 16 COLOR_BTNSHADOW
    Rgb(128, 128, 128), // 17 COLOR_GRAYTEXT
    Rgb(0, 0, 0),       // 18 COLOR_BTNTEXT
    Rgb(212, 208, 200), // 19 COLOR_INACTIVECAPTIONTEXT
    Rgb(255, 255, 255), // 20 COLOR_BTNHIGHLIGHT
    Rgb(64, 64, 64),    // 21 COLOR_3DDKSHADOW
    Rgb(212, 208, 200), // 22 COLOR_3DLIGHT
    Rgb(0, 0, 0),       // 23 COLOR_INFOTEXT
    Rgb(255, 255, 225), // 24 COLOR_INFOBK
    Rgb(181, 181, 181), // 25 (none)
    Rgb(0, 0, 128),     // 26 COLOR_HOTLIGHT
    Rgb(166, 202, 240), // 27 COLOR_GRADIENTACTIVECAPTION
    Rgb(192, 192, 192), // 28 COLOR_GRADIENTINACTIVECAPTION
    Rgb(49, 106, 197),  // 29 COLOR_MENUHILIGHT
    Rgb(212, 208, 200), // 30 COLOR_MENUBAR
};

} // namespace

DWORD GetSysColor(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(aSysColors.size()))
        return 0;
    return aSysColors[static_cast<std::size_t>(nIndex)];
}

std::uint32_t ColorToRGB(std::int32_t nFarbe)
{
    const auto n = static_cast<std::uint32_t>(nFarbe);
    // 0x8000000F takes index 15 and gives 0xC8D0D4; 0x800000FF asks for index 255 and gets 0.
    if (n & 0x80000000u)
        return GetSysColor(static_cast<int>(n & 0xFFu));
    return n & 0x00FFFFFFu;
}
