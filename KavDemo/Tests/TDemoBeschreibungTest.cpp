// The demo's reading of a download description: blocks with start and size, the comparison with the
// simulated panel (the project id at EEPROM 2-5 aside), the floor of the changed pages, and the
// summary's number formats.
#include "TDemoAblauf.h"
#include "TDemoBeschreibung.h"
#include "TPanelSimBus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using KavDemo::TDemoAblauf;
using KavDemo::TDemoBeschreibung;

// Device 1's EEPROM with two bytes at 0x0100 and device 0's EEPROM with the project-id bytes 2-3.
std::string Text(const char* sRbg)
{
    return std::string("<ListeDevice>\r\nDevice1\r\nDevice0\r\n</ListeDevice>\r\n"
                       "<Device1ApplicationEeprom>\r\n#Data: dwStart dwEnd\r\nData: 0100 02F4 0000 00 00 0001 0100\r\n"
                       "UserSoftwareRBGEEPROM\r\n</Device1ApplicationEeprom>\r\n"
                       "<Device0ApplicationEeprom>\r\nData: 0002 0055 0000 00 FF 0001 0100\r\nUserSoftwareUPCEEPROM\r\n"
                       "</Device0ApplicationEeprom>\r\n"
                       "<UserSoftwareRBGEEPROM>\r\n") +
           sRbg + "\r\n:00000001FF\r\n</UserSoftwareRBGEEPROM>\r\n<UserSoftwareUPCEEPROM>\r\n:02000200FFFFFE\r\n"
                  ":00000001FF\r\n</UserSoftwareUPCEEPROM>\r\n";
}

TEST(TDemoBeschreibung, BlocksPanelAndFloor)
{
    const TDemoBeschreibung a = TDemoBeschreibung::AusText(Text(":020100000102FA"), "a");
    ASSERT_EQ(a.Bloecke().size(), 2u);
    EXPECT_EQ(a.Bloecke()[0].sName, "UserSoftwareRBGEEPROM");
    EXPECT_EQ(a.Bloecke()[0].dwStart, 0x0100u);
    EXPECT_EQ(a.Bloecke()[0].nBytes, 2u);

    PanelSim::RecPanelZustand p = PanelSim::RecPanelZustand::Neu(0x3D);
    p.speicher[4].At(0x0100) = 0x01;
    p.speicher[4].At(0x0101) = 0x02;
    p.speicher[2].At(0x0002) = 0x12;   // the project id the target system wrote
    EXPECT_EQ(a.Abweichung(p), "");
    p.speicher[4].At(0x0101) = 0x07;
    EXPECT_EQ(a.Abweichung(p), "UserSoftwareRBGEEPROM 0x00101: panel 0x07, image 0x02");

    // One byte changed: its page goes whole, 23 writes of 11 bytes and one of 3, each with a T_ACK.
    const TDemoBeschreibung b = TDemoBeschreibung::AusText(Text(":020100000103F9"), "b");
    const TDemoBeschreibung::RecBoden r = b.Boden(a);
    EXPECT_EQ(r.nSeiten, 1u);
    EXPECT_EQ(r.nGeaendert, 1u);
    EXPECT_EQ(r.nBytes, 256u);
    EXPECT_EQ(r.nTelegramme, 48u);
    EXPECT_EQ(r.nOktette, 23u * (12 + 11 + 8) + (12 + 3 + 8));
    EXPECT_EQ(r.nBitzeiten, 23u * (13 * 23 + 76 + 13 * 8 + 76) + (13 * 15 + 76 + 13 * 8 + 76));
    EXPECT_TRUE(a.GeaenderteSeiten(a).empty());
}

// The floor frames its telegrams as the simulated line does: the changed page written through the
// line as one memory block costs exactly the floor's telegrams, octets and bit times.
TEST(TDemoBeschreibung, FloorCostsWhatTheLineCountsForThePage)
{
    const TDemoBeschreibung a = TDemoBeschreibung::AusText(Text(":020100000102FA"), "a");
    const TDemoBeschreibung::RecBoden r = TDemoBeschreibung::AusText(Text(":020100000103F9"), "b").Boden(a);

    PanelSim::RecPanelZustand z = PanelSim::RecPanelZustand::Neu(0x3D);
    z.SetPhysAddr(0x1105);
    PanelSim::TPanelSimBus bus(z, 0x3D);
    ASSERT_EQ(bus.SetAddress(1, 0x1105), 0);
    ASSERT_EQ(bus.StartComm(), 0);
    // Application stopped, device 1, EEPROM: the page is then plain memory.
    for (const std::vector<std::uint8_t>& befehl : {std::vector<std::uint8_t>{0xAA, 0x41},
                                                    std::vector<std::uint8_t>{0xAA, 0x49, 0x00, 0x01},
                                                    std::vector<std::uint8_t>{0xAA, 0x4A, 0x02}})
        ASSERT_EQ(bus.WriteUserMemBlock(0xFFB00, 0xFFB00 + static_cast<std::uint32_t>(befehl.size()) - 1, befehl,
                                        std::vector<std::uint8_t>(befehl.size(), 0xFF)),
                  0);
    const PanelSim::RecPanelZaehler vorher = bus.GetZustand().zaehler;
    const std::vector<std::uint8_t> seite(256, 0x5A);
    ASSERT_EQ(bus.WriteUserMemBlock(0x100, 0x1FF, seite, std::vector<std::uint8_t>(256, 0xFF)), 0);
    const PanelSim::RecPanelZustand nachher = bus.GetZustand();
    EXPECT_EQ(nachher.speicher[4].At(0x1FF), 0x5A);
    EXPECT_EQ(nachher.zaehler.nTelegramme - vorher.nTelegramme, r.nTelegramme);
    EXPECT_EQ(nachher.zaehler.nOktette - vorher.nOktette, r.nOktette);
    EXPECT_EQ(nachher.zaehler.nBitzeiten - vorher.nBitzeiten, r.nBitzeiten);
}

TEST(TDemoBeschreibung, MalformedPartsAreNamed)
{
    for (const auto& [sText, sMeldung] : std::vector<std::pair<std::string, std::string>>{
             {"<ListeDevice>\r\nDevice1\r\n", "x line 1: section <ListeDevice> not closed"},
             {Text(":0201000001G2FA"), "x line 15: 'G' is no hex digit"},
             {"<Device2Flash>\r\nData: 0 1\r\n</Device2Flash>\r\n", "x line 1: memory Device2Flash is none of the panel's"},
             {"<Device0ApplicationFlash>\r\nData: 0 1\r\nUserSoftwareUPC\r\n</Device0ApplicationFlash>\r\n",
              "x: block UserSoftwareUPC of Device0ApplicationFlash has no section"}})
    {
        try
        {
            TDemoBeschreibung::AusText(sText, "x");
            ADD_FAILURE() << sMeldung;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_EQ(std::string(e.what()), sMeldung);
        }
    }
}

TEST(TDemoAblauf, SummaryNumberFormats)
{
    EXPECT_EQ(TDemoAblauf::Tausender(0), "0");
    EXPECT_EQ(TDemoAblauf::Tausender(999), "999");
    EXPECT_EQ(TDemoAblauf::Tausender(41216), "41,216");
    EXPECT_EQ(TDemoAblauf::Tausender(1234567), "1,234,567");
    EXPECT_EQ(TDemoAblauf::Sekunden(48'300'000), "48.3 s");
    EXPECT_EQ(TDemoAblauf::Sekunden(49'999), "0.0 s");
}

// The summary's ratios of bus time, each goal on the line of the figure it applies to: the
// difference against the full download (at most 0.03) and, without its read-out and required
// checks, against the floor (at most 1.25); the plain difference/floor has none.
TEST(TDemoAblauf, SummaryRatiosCarryTheirOwnGoals)
{
    using KavDemo::RecDemoKosten;
    const TDemoBeschreibung a = TDemoBeschreibung::AusText(Text(":020100000102FA"), "a");
    const TDemoBeschreibung b = TDemoBeschreibung::AusText(Text(":020100000103F9"), "b");
    const std::uint64_t nBoden = b.Boden(a).nBitzeiten;
    // Bit times as multiples of the floor's: the difference 4, its read-out 2, its checks 1; the full
    // download 200.
    const RecDemoKosten Voll{1, 1, 200 * nBoden, 1}, Differenz{1, 1, 4 * nBoden, 1}, Auslesen{1, 1, 2 * nBoden, 0},
        Pruefungen{1, 1, nBoden, 0};
    const std::string s =
        TDemoAblauf::Zusammenfassung(a, b, {}, Voll, Differenz, 1, {}, Auslesen, nullptr, &Pruefungen);
    std::vector<std::string> Quoten;
    std::istringstream in(s);
    for (std::string z; std::getline(in, z);)
        if (z.find("/f") != std::string::npos)
            Quoten.push_back(z);
    EXPECT_EQ(Quoten, (std::vector<std::string>{
                          "difference/full 0.020 (goal: at most 0.03)",
                          "difference/floor 4.00 (its read-out and checks included: no goal)",
                          "difference without read-out and required checks/floor 1.00 (goal: at most 1.25)"}))
        << s;
}

// The images are the demo's own names: a link at one is replaced by the image, and the file it
// named keeps its bytes.
TEST(TDemoBeschreibung, ALinkAtAnImagesNameIsReplaced)
{
    namespace fs = std::filesystem;
    std::string sVorlage = (fs::temp_directory_path() / "kav-bilder-XXXXXX").string();
    ASSERT_NE(::mkdtemp(sVorlage.data()), nullptr);
    const fs::path Ordner = sVorlage;
    std::ofstream(Ordner / "ets2.db", std::ios::binary) << "kostbar";
    fs::create_symlink(Ordner / "ets2.db", Ordner / "UserSoftwareRBGEEPROM.hex");

    TDemoBeschreibung::AusText(Text(":020100000102FA"), "a").SchreibeBilder(Ordner);
    const auto Lies = [](const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    EXPECT_FALSE(fs::is_symlink(Ordner / "UserSoftwareRBGEEPROM.hex"));
    EXPECT_NE(Lies(Ordner / "UserSoftwareRBGEEPROM.hex").find(":020100000102FA"), std::string::npos);
    EXPECT_EQ(Lies(Ordner / "ets2.db"), "kostbar");
    fs::remove_all(Ordner);
}

} // namespace
