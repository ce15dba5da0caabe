// The round trip of a new panel through its image: made by the create request, configured by a
// user script, downloaded, read out and rebuilt (1700, modes 0 and 2), its records matched against
// those before the read-out, with the list of what the image's readers do not rebuild yet.
#include "TDemoImProzess.h"
#include "TDemoRundreise.h"

#include "TUserDialog.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace KavDemo;

class TStilleDialoge : public IUserDialogFace
{
public:
    int Show(TUserDialogRequest& r) override { return r.nDefaultAnswer; }
};

TEST(TDemoRundreiseTest, NewPanelComesBackExceptForWhatTheImageDoesNotCarry)
{
    SetUserDialogFace(std::make_shared<TStilleDialoge>());
    TDemoImProzess Demo;
    const RecRundreise r =
        TDemoRundreise::Lauf(Demo, {KAV_DEMO_TEST_DATA "/neues-panel.script"}, TDemoRundreise::HeuteNichtGetragen());
    SetUserDialogFace(nullptr);
    ASSERT_EQ(r.nAuslesen, 1);
    ASSERT_EQ(r.nRekonstruktion, 1);
    EXPECT_EQ(r.Abgleich.Unterschiede, std::vector<std::string>{}) << ::testing::PrintToString(r.Abgleich.Unterschiede);
    EXPECT_EQ(r.Abgleich.nOriginal, r.Original.size());
    EXPECT_GE(r.Abgleich.nGepaart, 119u);
    // The values the image does not hold are counted as not carried, with the rebuilt hardware folder.
    const std::map<std::string, std::size_t> Erwartet = {{"6333 Param9", 1}, {"6354 Param4", 1}, {"6355 Param5", 1},
                                                         {"6355 Param6", 1}, {"2 of 6385 Param5", 12}, {"6391 +", 1}};
    for (const auto& [sFeld, n] : Erwartet)
        EXPECT_EQ(r.Abgleich.NichtGetragen.count(sFeld) ? r.Abgleich.NichtGetragen.at(sFeld) : 0u, n) << sFeld;
    // A record changed by hand in the kept copy is named.
    std::vector<NobexBasic::TDatenStruktur> Geaendert = r.Original;
    for (auto& d : Geaendert)
        if (d.Typ == 6332)
            d.Param2 += 1;
    const RecAbgleich a = TDatensatzAbgleich::Vergleiche(Geaendert, r.Rekonstruiert, TDemoRundreise::HeuteNichtGetragen());
    ASSERT_EQ(a.Unterschiede.size(), 1u) << ::testing::PrintToString(a.Unterschiede);
    EXPECT_EQ(a.Unterschiede[0].rfind("record 6332 'Display' (handle ", 0), 0u) << a.Unterschiede[0];
    EXPECT_NE(a.Unterschiede[0].find("): Param2 "), std::string::npos) << a.Unterschiede[0];
    // The rebuilt device compiles and downloads again; its blocks equal the first compile's byte for
    // byte but the main processor's user software, where only what the import places anew differs:
    // the value addresses of the re-packed memory and the order of the connections.
    ASSERT_EQ(r.nDownload, 1);
    EXPECT_EQ(r.Bilder.AndereBloecke, std::vector<std::string>{"UserSoftwareUPC"})
        << ::testing::PrintToString(r.Bilder.AndereBloecke);
    EXPECT_EQ(r.Bilder.sAbweichung, "");
    EXPECT_GT(r.Bilder.nRamPositionen, 0u);
}

} // namespace
