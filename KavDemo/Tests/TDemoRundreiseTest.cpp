// The round trip of a new panel through its image: made by the create request, configured by a
// user script, downloaded, read out and rebuilt (1700, modes 0 and 2), its records matched against
// those before the read-out. The exception list is what the image's readers do not rebuild yet;
// it shrinks as they land.
#include "TDemoImProzess.h"
#include "TDemoRundreise.h"

#include "TUserDialog.h"

#include <gtest/gtest.h>

namespace {

using namespace KavDemo;

class TStilleDialoge : public IUserDialogFace
{
public:
    int Show(TUserDialogRequest& r) override { return r.nDefaultAnswer; }
};

// What the reconstruction does not carry today.
const std::vector<RecAbgleichAusnahme> aHeuteNichtGetragen = {
    // Not rebuilt at all: the display's levels, lines and pages, the key and rocker functions, the
    // controller, the scenes, the gates, the module folders - with their side records, objects,
    // variables and timers.
    {6333, "*"}, {6334, "*"}, {6335, "*"}, {6336, "*"}, {6340, "*"}, {6341, "*"}, {6342, "*"}, {6343, "*"},
    {6344, "*"}, {6345, "*"}, {6346, "*"}, {6352, "*"}, {6354, "*"}, {6355, "*"}, {6356, "*"}, {6359, "*"},
    {6374, "*"}, {6385, "*"}, {6390, "*"}, {806, "*"}, {901, "*"}, {902, "*"}, {5006, "*"},
    {2, "*", 6334}, {2, "*", 6335}, {2, "*", 6341}, {2, "*", 6342}, {2, "*", 6343}, {2, "*", 6385}, {2, "*", 806},
    // The device record's position id, its ETS fields and its flag.
    {109, "Param1"}, {109, "Param5"}, {109, "Param7"}, {109, "Bool5"},
    // The panel module's position id; display fields the image does not hold.
    {6331, "Param1"}, {6332, "Param5"}, {6332, "Param13"}, {6332, "Param14"},
    {2, "Name", 6332}, {2, "Param6", 6332}, {2, "String2", 6332},
    // The objects' ETS ids, kinds and RAM positions; side records named after other handles.
    {806, "Param1"}, {806, "Param2"}, {806, "Param5"}, {806, "Param6"}, {806, "Param10"}, {806, "Param11"},
    {806, "Param18"}, {2, "Name", 806},
    // RAM positions of registers, timers and variables (the device instance places them anew).
    {900, "Param11"}, {901, "Param11"}, {902, "Param11"},
    // Internal groups come back with the default name.
    {5006, "Name"},
};

TEST(TDemoRundreiseTest, NewPanelComesBackExceptForWhatTheImageDoesNotCarryYet)
{
    SetUserDialogFace(std::make_shared<TStilleDialoge>());
    TDemoImProzess Demo;
    const RecRundreise r =
        TDemoRundreise::Lauf(Demo, {KAV_DEMO_TEST_DATA "/neues-panel.script"}, aHeuteNichtGetragen);
    SetUserDialogFace(nullptr);
    ASSERT_EQ(r.nAuslesen, 1);
    ASSERT_EQ(r.nRekonstruktion, 1);
    EXPECT_EQ(r.Abgleich.Unterschiede, std::vector<std::string>{}) << ::testing::PrintToString(r.Abgleich.Unterschiede);
    EXPECT_EQ(r.Abgleich.nOriginal, r.Original.size());
    EXPECT_GE(r.Abgleich.nGepaart, 119u);
    // Without the display's level 0, the controller and the gates the rebuilt device does not
    // compile yet; when it does, the second compile must give the first one's blocks.
    if (r.nDownload == 1)
        EXPECT_EQ(r.AndereBloecke, std::vector<std::string>{}) << ::testing::PrintToString(r.AndereBloecke);
    else
        EXPECT_FALSE(r.Zweite.has_value());
}

} // namespace
