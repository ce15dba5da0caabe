#include "QtFarbe.h"

#include <array>

namespace WinQt {

namespace {

constexpr std::uint32_t ncSystemFarbe = 0x80000000u;

using G = QPalette::ColorGroup;
using R = QPalette::ColorRole;

// Indexed by the Windows system colour index. Windows' "window" is the white client area of
// views and edits (Qt's Base), its "button face" the grey of dialogs and bars (Qt's Button); the
// 3-D shades go from light to dark shadow as Qt's do. Index 25 has no colour on Windows: it takes
// the button face.
constexpr std::array<TSystemFarbe, 31> aSystemFarben = {{
    {G::Active, R::Button},            //  0 COLOR_SCROLLBAR
    {G::Active, R::Dark},              //  1 COLOR_BACKGROUND (the desktop)
    {G::Active, R::Highlight},         //  2 COLOR_ACTIVECAPTION
    {G::Inactive, R::Highlight},       //  3 COLOR_INACTIVECAPTION
    {G::Active, R::Window},            //  4 COLOR_MENU
    {G::Active, R::Base},              //  5 COLOR_WINDOW
    {G::Active, R::Shadow},            //  6 COLOR_WINDOWFRAME
    {G::Active, R::WindowText},        //  7 COLOR_MENUTEXT
    {G::Active, R::Text},              //  8 COLOR_WINDOWTEXT
    {G::Active, R::HighlightedText},   //  9 COLOR_CAPTIONTEXT
    {G::Active, R::Button},            // 10 COLOR_ACTIVEBORDER
    {G::Inactive, R::Button},          // 11 COLOR_INACTIVEBORDER
    {G::Active, R::Dark},              // 12 COLOR_APPWORKSPACE (behind MDI windows)
    {G::Active, R::Highlight},         // 13 COLOR_HIGHLIGHT
    {G::Active, R::HighlightedText},   // 14 COLOR_HIGHLIGHTTEXT
    {G::Active, R::Button},            // 15 COLOR_BTNFACE
    {G::Active, R::Dark},              // 16 COLOR_BTNSHADOW
    {G::Disabled, R::Text},            // 17 COLOR_GRAYTEXT
    {G::Active, R::ButtonText},        // 18 COLOR_BTNTEXT
    {G::Inactive, R::HighlightedText}, // 19 COLOR_INACTIVECAPTIONTEXT
    {G::Active, R::Light},             // 20 COLOR_BTNHIGHLIGHT
    {G::Active, R::Shadow},            // 21 COLOR_3DDKSHADOW
    {G::Active, R::Midlight},          // 22 COLOR_3DLIGHT
    {G::Active, R::ToolTipText},       // 23 COLOR_INFOTEXT
    {G::Active, R::ToolTipBase},       // 24 COLOR_INFOBK
    {G::Active, R::Button},            // 25 (none)
    {G::Active, R::Link},              // 26 COLOR_HOTLIGHT
    {G::Active, R::Highlight},         // 27 COLOR_GRADIENTACTIVECAPTION
    {G::Inactive, R::Highlight},       // 28 COLOR_GRADIENTINACTIVECAPTION
    {G::Active, R::Highlight},         // 29 COLOR_MENUHILIGHT
    {G::Active, R::Window},            // 30 COLOR_MENUBAR
}};

} // namespace

std::optional<TSystemFarbe> SystemFarbe(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(aSystemFarben.size()))
        return std::nullopt;
    return aSystemFarben[static_cast<std::size_t>(nIndex)];
}

QColor ZuQtFarbe(std::uint32_t nFarbe, const QPalette& Palette)
{
    if (nFarbe & ncSystemFarbe)
    {
        const auto Farbe = SystemFarbe(static_cast<int>(nFarbe & ~ncSystemFarbe));
        return Farbe ? Palette.color(Farbe->eGruppe, Farbe->eRolle) : QColor();
    }
    return QColor(static_cast<int>(nFarbe & 0xFF), static_cast<int>((nFarbe >> 8) & 0xFF),
                  static_cast<int>((nFarbe >> 16) & 0xFF));
}

} // namespace WinQt
