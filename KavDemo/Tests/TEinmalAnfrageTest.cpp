// The one-time requests of the download ([Download] ForceFirmware, UserMemAlles, ForceModules,
// CleanModuleIds) on the real main program, compiler and target system with the simulated panel (one
// process, TDemoImProzess): a download that the line cuts off in the middle of the work a request
// asks for leaves the request set, and the next download, with the line back, does that work.
// Before, each request was used up before its work was done: a forced firmware write cut off left
// a damaged firmware whose mark still named the wanted version, and the next download passed it.
#include "TDemoImProzess.h"

#include "RecPanelZustand.h"
#include "TEts2Cdi.h"
#include "TFormMainKav.h"
#include "TPanelSimBus.h"
#include "TUserDialog.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace KavDemo;
using PanelSim::RecPanelZustand;
using PanelSim::TEnumFehlerArt;

// Answers every dialog with its default button (the cut-off download's error boxes).
class TStandardAntwort : public IUserDialogFace
{
public:
    int Show(TUserDialogRequest& r) override { return r.nDefaultAnswer; }
};

constexpr std::uint32_t dwUniqueIdsVon = 0x0006;   // device 0 EEPROM: the 80 module unique ids
constexpr std::uint32_t dwUniqueIdsBis = 0x0055;

struct RecEinmalFall
{
    const char* sName;
    const char* sKey;                 // in section "Download"
    const char* sAusloeser;           // the fault's trigger: "telegram" or a call kind
    std::uint64_t k;                  // counted from the start of the cut-off download
    // A block whose last byte is changed in the panel behind the tool's back before the cut-off
    // download, which a good download leaves as it is unless the request asks for it ("" none).
    const char* sBlockGeaendert;
    bool bUniqueIds;                  // the panel's module unique ids set (as learnt) beforehand
};

void PrintTo(const RecEinmalFall& f, std::ostream* os) { *os << f.sName; }

class TEinmalAnfrageTest : public ::testing::TestWithParam<RecEinmalFall>
{
protected:
    void SetUp() override { SetUserDialogFace(std::make_shared<TStandardAntwort>()); }
    void TearDown() override { SetUserDialogFace(nullptr); }

    std::string Profil(TDemoImProzess& Demo, const char* sKey)
    {
        AnsiString s;
        Demo.Form().GetEts2Cdi()->ProfileRead("Download", sKey, "<fehlt>", s);
        return s.str();
    }
    static PanelSim::RecSpeicher& Speicher(RecPanelZustand& z, std::uint16_t wGeraet, bool bEeprom)
    {
        return *z.Speicher(wGeraet, bEeprom ? PanelSim::TEnumSpeicherTyp::mtEeprom : PanelSim::TEnumSpeicherTyp::mtFlash);
    }
};

TEST_P(TEinmalAnfrageTest, CutOffLeavesTheRequestAndTheNextDownloadDoesTheWork)
{
    const RecEinmalFall& f = GetParam();
    TDemoImProzess Demo;
    ASSERT_EQ(Demo.Create(), 1);
    ASSERT_EQ(Demo.Download(2), 1);
    ASSERT_EQ(Demo.Beschreibung().Abweichung(Demo.Bus().GetZustand()), "");
    const TDemoBeschreibung Gut = Demo.Beschreibung();

    // Behind the tool's back: a byte of a block the panel holds, the unique ids its modules learnt.
    std::uint32_t dwGeaendert = 0;
    if (*f.sBlockGeaendert)
    {
        const auto& Bytes = Gut.BlockBytes(f.sBlockGeaendert);
        ASSERT_FALSE(Bytes.empty()) << f.sBlockGeaendert;
        dwGeaendert = Bytes.rbegin()->first;
        const std::uint8_t bNeu = static_cast<std::uint8_t>(Bytes.rbegin()->second ^ 0x5A);
        const bool bEeprom = std::string(f.sBlockGeaendert).find("EEPROM") != std::string::npos;
        Demo.Bus().Aendern([&](RecPanelZustand& z) { Speicher(z, 0, bEeprom).At(dwGeaendert) = bNeu; });
    }
    if (f.bUniqueIds)
    {
        // Ids its modules learnt, which the next download reads and carries into its last image.
        Demo.Bus().Aendern([](RecPanelZustand& z) {
            for (std::uint32_t a = dwUniqueIdsVon; a <= dwUniqueIdsBis; ++a)
                Speicher(z, 0, true).At(a) = static_cast<std::uint8_t>(a);
        });
        ASSERT_EQ(Demo.Download(2), 1);
        RecPanelZustand z = Demo.Bus().GetZustand();
        ASSERT_EQ(Speicher(z, 0, true).At(dwUniqueIdsBis), dwUniqueIdsBis) << "the download kept the ids it read";
    }
    const std::uint16_t wFirmware = Demo.Bus().GetZustand().wFirmwareId;

    ASSERT_TRUE(Demo.Form().GetEts2Cdi()->ProfileWrite("Download", f.sKey, "1"));
    const PanelSim::RecPanelZaehler Vor = Demo.Bus().GetZustand().zaehler;
    Demo.Bus().FehlerSetzen(TEnumFehlerArt::Linklost, f.sAusloeser, f.k, true);
    EXPECT_EQ(Demo.Download(2), 0);
    RecPanelZustand Nach = Demo.Bus().GetZustand();
    const bool bTelegramm = std::string(f.sAusloeser) == "telegram";
    ASSERT_GE(bTelegramm ? Nach.zaehler.nTelegramme : Nach.zaehler.Aufrufe(f.sAusloeser),
              (bTelegramm ? Vor.nTelegramme : Vor.Aufrufe(f.sAusloeser)) + f.k)
        << "the line was never lost";
    EXPECT_EQ(Profil(Demo, f.sKey), "1") << "used up by the download that was cut off";
    if (std::string(f.sKey) == "ForceFirmware")
    {
        // The premise: the cut left the firmware damaged while the panel reports the wanted version.
        EXPECT_NE(Gut.Abweichung(Nach), "") << "the cut did not reach the firmware";
        EXPECT_EQ(Nach.wFirmwareId, wFirmware);
    }

    // The line back: the next download does the work the request asks for, and uses it up.
    Demo.Bus().Aendern([](RecPanelZustand& z) { z.vFehler.clear(); });
    EXPECT_EQ(Demo.Download(2), 1);
    EXPECT_EQ(Profil(Demo, f.sKey), "0");
    Nach = Demo.Bus().GetZustand();
    // The flash equals a good download's: every byte of every block in the panel.
    EXPECT_EQ(Demo.Beschreibung().Abweichung(Nach), "");
    if (*f.sBlockGeaendert)
    {
        const bool bEeprom = std::string(f.sBlockGeaendert).find("EEPROM") != std::string::npos;
        EXPECT_EQ(Speicher(Nach, 0, bEeprom).At(dwGeaendert), Gut.BlockBytes(f.sBlockGeaendert).at(dwGeaendert))
            << "the byte changed behind the tool's back was not rewritten";
    }
    if (f.bUniqueIds)
    {
        for (std::uint32_t a = dwUniqueIdsVon; a <= dwUniqueIdsBis; ++a)
            ASSERT_EQ(Speicher(Nach, 0, true).At(a), 0xFF) << "unique id byte " << a << " kept";
    }
}

// The forced firmware is written during the read-out, a window per page, opened erased: the line lost
// from telegram 3000 on cuts the writes of a page (the panel keeps its firmware id until a restart,
// which nothing sends it any more; a line lost for good lets its watchdog restart it later). The read-out
// of a panel whose firmware is current opens no download window, so the first window ('E') is the
// first of the download; it belongs to device 1, whose id the download has invalidated before, while
// device 0 still holds the id of its last image (so a Fast download would trust it).
const RecEinmalFall aEinmalFaelle[] = {
    {"ForceFirmware", "ForceFirmware", "telegram", 3000, "", false},
    {"UserMemAlles", "UserMemAlles", "E", 1, "UserSoftwareUPC", false},
    {"ForceModules", "ForceModules", "E", 1, "UserFirmwareRBG", false},
    {"CleanModuleIds", "CleanModuleIds", "E", 1, "", true},
};

INSTANTIATE_TEST_SUITE_P(Tabelle, TEinmalAnfrageTest, ::testing::ValuesIn(aEinmalFaelle),
                         [](const auto& info) { return std::string(info.param.sName); });

} // namespace
