// The system's colour values on Qt: RGB values as they stand, the 31 Windows system colours as the
// matching roles of the palette.
#include "QtFarbe.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace WinQt;

namespace {

using G = QPalette::ColorGroup;
using R = QPalette::ColorRole;

// A palette in which every group and role has a colour of its own.
QPalette Palette()
{
    QPalette p;
    // The role sets red and the group sets green, so a wrong role or a wrong group both show:
    // active Highlight (role 12, group 0) is (120, 20, 200), inactive Highlight (group 2) is (120,
    // 140, 200).
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r)
            p.setColor(static_cast<G>(g), static_cast<R>(r), QColor(10 * r, 60 * g + 20, 200));
    return p;
}

// One row of the table: a colour value and what ZuQtFarbe must make of it. eGruppe and eRolle
// count when bSystem is set, Rgb otherwise.
struct TFall
{
    const char* sName;
    std::uint32_t nFarbe;
    bool bSystem;        // the expected colour is the palette's
    G eGruppe = G::Active;
    R eRolle = R::NoRole;
    // Left out, it is an invalid QColor, which the rows beyond_the_table and all_bits expect as
    // the answer.
    QColor Rgb = QColor();
};

// Found by GoogleTest through the argument's namespace; a failure then shows the row as "red 0xff"
// instead of its raw bytes.
void PrintTo(const TFall& f, std::ostream* os) { *os << f.sName << " 0x" << std::hex << f.nFarbe; }

class TQtFarbe : public ::testing::TestWithParam<TFall>
{
};

TEST_P(TQtFarbe, TakesTheRgbValueOrThePalettesRole)
{
    const TFall& f = GetParam();
    const QPalette p = Palette();
    const QColor Soll = f.bSystem ? p.color(f.eGruppe, f.eRolle) : f.Rgb;
    EXPECT_EQ(ZuQtFarbe(f.nFarbe, p), Soll);
}

// Red sits in the low byte: 0x00123456 gives red 0x56, green 0x34, blue 0x12. With the top bit set
// the low part is a system index, so 0x8000000D is index 13. The row names become test names and
// must stay unique, made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Werte, TQtFarbe,
    ::testing::Values(TFall{"red", 0x000000FF, false, G::Active, R::NoRole, QColor(255, 0, 0)},
                      TFall{"blue_high_byte", 0x00FF0000, false, G::Active, R::NoRole, QColor(0, 0, 255)},
                      TFall{"mixed", 0x00123456, false, G::Active, R::NoRole, QColor(0x56, 0x34, 0x12)},
                      TFall{"scroll_bar", 0x80000000, true, G::Active, R::Button},
                      TFall{"inactive_caption", 0x80000003, true, G::Inactive, R::Highlight},
                      TFall{"window", 0x80000005, true, G::Active, R::Base},
                      TFall{"window_text", 0x80000008, true, G::Active, R::Text},
                      TFall{"app_workspace", 0x8000000C, true, G::Active, R::Dark},
                      TFall{"highlight", 0x8000000D, true, G::Active, R::Highlight},
                      TFall{"highlight_text", 0x8000000E, true, G::Active, R::HighlightedText},
                      TFall{"button_face", 0x8000000F, true, G::Active, R::Button},
                      TFall{"gray_text", 0x80000011, true, G::Disabled, R::Text},
                      TFall{"button_text", 0x80000012, true, G::Active, R::ButtonText},
                      TFall{"3d_dark_shadow", 0x80000015, true, G::Active, R::Shadow},
                      TFall{"info_background", 0x80000018, true, G::Active, R::ToolTipBase},
                      TFall{"hot_light", 0x8000001A, true, G::Active, R::Link},
                      TFall{"menu_bar", 0x8000001E, true, G::Active, R::Window},
                      TFall{"beyond_the_table", 0x8000001F, false},
                      TFall{"all_bits", 0xFFFFFFFF, false}),
    [](const ::testing::TestParamInfo<TFall>& i) { return std::string(i.param.sName); });

TEST(TQtFarbeTabelle, EverySystemColourIndexHasARoleAndNoneBeyond)
{
    // The rows above pick some indexes; this walks all 31, and the checks after it take the
    // neighbours on both sides.
    for (int n = 0; n <= 30; ++n)
        EXPECT_TRUE(SystemFarbe(n).has_value()) << n;
    EXPECT_FALSE(SystemFarbe(31).has_value());
    EXPECT_FALSE(SystemFarbe(-1).has_value());
}

} // namespace
