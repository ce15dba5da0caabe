// Two compiles of one device compared block by block: what the reconstruction places anew (the value
// addresses of objects, registers, variables and timers, an object's bit position, the order of the
// connections) is counted and passes; every other difference is named by block and address.
#include "TDemoBildAbgleich.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>

namespace {

using namespace KavDemo;

using TBloecke = std::map<std::string, std::map<std::uint32_t, std::uint8_t>>;

void Wort(std::map<std::uint32_t, std::uint8_t>& m, std::uint32_t a, std::uint16_t w)
{
    m[a] = static_cast<std::uint8_t>(w);
    m[a + 1] = static_cast<std::uint8_t>(w >> 8);
}

// A small device: the configuration table names an object table with two objects, two connections,
// one register, one variable and one timer; a module block beside them.
TBloecke Geraet()
{
    TBloecke b;
    auto& k = b["UserKonfigTabelle"];
    for (std::uint32_t i = 0; i < 13; ++i)
        Wort(k, 0x6000 + 4 * i, 0), Wort(k, 0x6002 + 4 * i, 0);
    Wort(k, 0x6008, 0x6034);   // objects
    Wort(k, 0x600C, 0x6050);   // connections
    Wort(k, 0x6010, 0x6060);   // registers
    Wort(k, 0x6014, 0x6080);   // variables
    Wort(k, 0x6018, 0x6090);   // timers
    auto& u = b["UserSoftwareUPC"];
    for (std::uint32_t a = 0x6034; a < 0x60A0; ++a)
        u[a] = 0xEE;
    Wort(u, 0x6034, 2);
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        Wort(u, 0x6036 + 8 * i, static_cast<std::uint16_t>(0x0010 + 0x10 * i));   // address
        Wort(u, 0x6038 + 8 * i, 0);                                              // module
        u[0x603A + 8 * i] = 0x03;                                                // bit 3
        u[0x603B + 8 * i] = static_cast<std::uint8_t>(i);
        u[0x603C + 8 * i] = 0x17;                                                // flags
        u[0x603D + 8 * i] = 0x00;
    }
    Wort(u, 0x6050, 2);
    Wort(u, 0x6052, 0x8001), Wort(u, 0x6054, 3);
    Wort(u, 0x6056, 0x0001), Wort(u, 0x6058, 5);
    Wort(u, 0x6060, 1);
    u[0x6062] = 16, u[0x6063] = 0, Wort(u, 0x6064, 0x0030);
    Wort(u, 0x6080, 1);
    Wort(u, 0x6082, 0x0040), Wort(u, 0x6084, 11);
    Wort(u, 0x6090, 1);
    Wort(u, 0x6092, 0x0050), Wort(u, 0x6094, 0);
    b["UserParameterVK"][0x8000] = 0x21;
    return b;
}

// The description of the blocks: one memory of device 0 that lists them, each as Intel HEX.
TDemoBeschreibung Beschreibung(const TBloecke& b)
{
    std::string s = "<Device0ApplicationFlash>\r\nData: 6000 FFFF 0000 00 FF 0001 0100\r\n";
    for (const auto& [sName, m] : b)
        s += sName + "\r\n";
    s += "</Device0ApplicationFlash>\r\n";
    for (const auto& [sName, m] : b)
    {
        s += "<" + sName + ">\r\n";
        for (const auto& [a, v] : m)
        {
            char sz[32];
            const unsigned nSumme = (0x100 - ((1 + (a >> 8) + (a & 0xFF) + v) & 0xFF)) & 0xFF;
            std::snprintf(sz, sizeof sz, ":01%04X00%02X%02X\r\n", unsigned(a), unsigned(v), nSumme);
            s += sz;
        }
        s += ":00000001FF\r\n</" + sName + ">\r\n";
    }
    return TDemoBeschreibung::AusText(s, "description");
}

struct RecFall
{
    const char* sName;
    std::function<void(TBloecke&)> fnAendern;
    std::vector<std::string> AndereBloecke;
    std::string sAbweichung;
    std::size_t nRam, nVerbindungen;
};
void PrintTo(const RecFall& f, std::ostream* os) { *os << f.sName; }

class TDemoBildAbgleichTest : public ::testing::TestWithParam<RecFall>
{
};

TEST_P(TDemoBildAbgleichTest, CountsWhatIsPlacedAnewAndNamesEveryOtherDifference)
{
    const RecFall& f = GetParam();
    TBloecke b = Geraet();
    f.fnAendern(b);
    const RecBildAbgleich r = TDemoBildAbgleich::Vergleiche(Beschreibung(Geraet()), Beschreibung(b));
    EXPECT_EQ(r.AndereBloecke, f.AndereBloecke);
    EXPECT_EQ(r.sAbweichung, f.sAbweichung);
    EXPECT_EQ(r.nRamPositionen, f.nRam);
    EXPECT_EQ(r.nVerbindungenVerschoben, f.nVerbindungen);
}

const std::vector<std::string> vUpc = {"UserSoftwareUPC"};

INSTANTIATE_TEST_SUITE_P(
    Faelle, TDemoBildAbgleichTest,
    ::testing::Values(
        RecFall{"Same", [](TBloecke&) {}, {}, "", 0, 0},
        RecFall{"AddressesAndBitMoved",
                [](TBloecke& b) {
                    auto& u = b["UserSoftwareUPC"];
                    Wort(u, 0x6036, 0x0110);
                    u[0x6042] = 0x05;   // the second object's bit position
                    Wort(u, 0x6064, 0x0007);
                    Wort(u, 0x6082, 0x0100);
                    Wort(u, 0x6092, 0x0009);
                },
                vUpc, "", 5, 0},
        RecFall{"ConnectionsReordered",
                [](TBloecke& b) {
                    auto& u = b["UserSoftwareUPC"];
                    Wort(u, 0x6052, 0x0001), Wort(u, 0x6054, 5);
                    Wort(u, 0x6056, 0x8001), Wort(u, 0x6058, 3);
                },
                vUpc, "", 0, 2},
        RecFall{"ConnectionToAnotherGroup", [](TBloecke& b) { Wort(b["UserSoftwareUPC"], 0x6052, 0x8002); }, vUpc,
                "UserSoftwareUPC 0x06052: 0x01, now 0x02", 0, 0},
        RecFall{"ObjectAddressHighNibble", [](TBloecke& b) { b["UserSoftwareUPC"][0x603A] = 0x13; }, vUpc,
                "UserSoftwareUPC 0x0603A: 0x03, now 0x13", 0, 0},
        RecFall{"ObjectFlags", [](TBloecke& b) { b["UserSoftwareUPC"][0x603C] = 0x1F; }, vUpc,
                "UserSoftwareUPC 0x0603C: 0x17, now 0x1F", 0, 0},
        RecFall{"RegisterCount", [](TBloecke& b) { Wort(b["UserSoftwareUPC"], 0x6060, 2); }, vUpc,
                "UserSoftwareUPC 0x06060: 0x01, now 0x02", 0, 0},
        RecFall{"ModuleBlock", [](TBloecke& b) { b["UserParameterVK"][0x8000] = 0x22; }, {"UserParameterVK"},
                "UserParameterVK 0x08000: 0x21, now 0x22", 0, 0},
        // The tables are found through the configuration table: when it differs, nothing is placed anew.
        RecFall{"ConfigurationTable",
                [](TBloecke& b) {
                    Wort(b["UserKonfigTabelle"], 0x6020, 1);
                    Wort(b["UserSoftwareUPC"], 0x6036, 0x0110);
                },
                {"UserKonfigTabelle", "UserSoftwareUPC"}, "UserKonfigTabelle 0x06020: 0x00, now 0x01", 0, 0},
        RecFall{"BlockMissing", [](TBloecke& b) { b.erase("UserParameterVK"); }, {"UserParameterVK"},
                "block UserParameterVK is missing", 0, 0}),
    [](const auto& i) { return std::string(i.param.sName); });

} // namespace
