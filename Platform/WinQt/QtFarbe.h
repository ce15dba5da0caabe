// QtFarbe: the system's colour values on Qt. A value is 0x00BBGGRR, or 0x80000000 plus a Windows
// system colour index (COLOR_WINDOW, COLOR_BTNFACE, ...), which takes the matching role of a palette.
#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>
#include <optional>

namespace WinQt {

struct TSystemFarbe
{
    QPalette::ColorGroup eGruppe;
    QPalette::ColorRole eRolle;
};

// The palette role of a system colour index, 0 to 30; none beyond.
std::optional<TSystemFarbe> SystemFarbe(int nIndex);

// The colour of a value: an RGB value as it stands, a system colour from the palette; an invalid
// colour for a system colour index beyond the table.
QColor ZuQtFarbe(std::uint32_t nFarbe, const QPalette& Palette);

} // namespace WinQt
