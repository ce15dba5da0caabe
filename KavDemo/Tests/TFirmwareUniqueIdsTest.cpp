// A forced firmware write on the real main program, compiler and target system with the simulated
// panel (one process, TDemoImProzess). The firmware window reaches into the application tables, so
// the write leaves the configuration table erased while the module unique ids its modules learnt
// stay in device 0's EEPROM. Before, the read-out then took the panel for an erased one and the
// download overwrote the ids with 0xFF without being asked; now the ids read before the firmware
// write are carried into the download, and cleared only on the request.
#include "TDemoImProzess.h"

#include "RecPanelZustand.h"
#include "TEts2Cdi.h"
#include "TFormMainKav.h"
#include "TPanelSimBus.h"
#include "TUserDialog.h"

#include <gtest/gtest.h>

namespace {

using namespace KavDemo;
using PanelSim::RecPanelZustand;

class TStandardAntwort : public IUserDialogFace
{
public:
    int Show(TUserDialogRequest& r) override { return r.nDefaultAnswer; }
};

constexpr std::uint32_t dwUniqueIdsVon = 0x0006; // device 0 EEPROM: the 80 module unique ids
constexpr std::uint32_t dwUniqueIdsBis = 0x0055;

PanelSim::RecSpeicher& Eeprom0(RecPanelZustand& z) { return *z.Speicher(0, PanelSim::TEnumSpeicherTyp::mtEeprom); }

struct RecFall
{
    const char* sName;
    const char* sCleanModuleIds; // written to [Download] CleanModuleIds before the forced download
    bool bIdsBleiben;
};

void PrintTo(const RecFall& f, std::ostream* os) { *os << f.sName; }

class TFirmwareUniqueIdsTest : public ::testing::TestWithParam<RecFall>
{
protected:
    void SetUp() override { SetUserDialogFace(std::make_shared<TStandardAntwort>()); }
    void TearDown() override { SetUserDialogFace(nullptr); }

    static std::string Profil(TDemoImProzess& Demo, const char* sKey)
    {
        AnsiString s;
        Demo.Form().GetEts2Cdi()->ProfileRead("Download", sKey, "<fehlt>", s);
        return s.str();
    }
};

TEST_P(TFirmwareUniqueIdsTest, ForcedFirmwareKeepsTheLearntIdsUnlessAskedToClear)
{
    const RecFall& f = GetParam();
    TDemoImProzess Demo;
    ASSERT_EQ(Demo.Create(), 1);
    ASSERT_EQ(Demo.Download(2), 1);
    Demo.Bus().Aendern([](RecPanelZustand& z) {
        for (std::uint32_t a = dwUniqueIdsVon; a <= dwUniqueIdsBis; ++a)
            Eeprom0(z).At(a) = static_cast<std::uint8_t>(a);
    });
    ASSERT_EQ(Demo.Download(2), 1);

    ASSERT_TRUE(Demo.Form().GetEts2Cdi()->ProfileWrite("Download", "ForceFirmware", "1"));
    ASSERT_TRUE(Demo.Form().GetEts2Cdi()->ProfileWrite("Download", "CleanModuleIds", f.sCleanModuleIds));
    const std::uint64_t nFirmwareVor = Demo.Bus().GetZustand().zaehler.nFirmwareTelegramme;
    EXPECT_EQ(Demo.Download(2), 1);
    RecPanelZustand Nach = Demo.Bus().GetZustand();
    EXPECT_GT(Nach.zaehler.nFirmwareTelegramme, nFirmwareVor) << "no firmware was written";
    EXPECT_EQ(Profil(Demo, "ForceFirmware"), "0");
    EXPECT_EQ(Profil(Demo, "CleanModuleIds"), "0") << "a request is used up by the download it asked for";
    EXPECT_EQ(Demo.Beschreibung().Abweichung(Nach), "");
    for (std::uint32_t a = dwUniqueIdsVon; a <= dwUniqueIdsBis; ++a)
        ASSERT_EQ(Eeprom0(Nach).At(a), f.bIdsBleiben ? a : 0xFF) << "unique id byte " << a;
}

const RecFall aFaelle[] = {
    {"NotAskedToClear", "0", true},
    {"AskedToClear", "1", false},
};

INSTANTIATE_TEST_SUITE_P(Tabelle, TFirmwareUniqueIdsTest, ::testing::ValuesIn(aFaelle),
                         [](const auto& info) { return std::string(info.param.sName); });

} // namespace
