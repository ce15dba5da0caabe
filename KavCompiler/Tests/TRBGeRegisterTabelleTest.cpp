// The display processor's register table: descriptors of fixed and counted registers, the RAM
// limits of both counted ranges, the descriptor limit and the findings.
#include "TTabellenFixture.h"

#include "TRBGeRegisterTabelle.h"
#include "TRegisterTabelle.h"

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

// One register row: its number decides where the value lives, the size how many bytes it takes,
// the target whether it gets a descriptor. Targets 2 and 3 are entered, 1 is passed over, 0 and 4
// are findings.
struct tagReg
{
    int nNummer;
    int nGroesse;
    int nZiel;
};

class TRBGeRegisterTabelleTest : public TTabellenFixture
{
protected:
    void SetUp() override
    {
        TTabellenFixture::SetUp();
        pCompiler = NeuerCompiler("");
        // The table is attached without being read; the tests push their rows straight into it,
        // and Erstellen() takes them from there through the compiler.
        pCompiler->RegisterTabelle = std::make_unique<TRegisterTabelle>(pCompiler.get(), nullptr);
        pBlock = NeuerBlock("UserRBGeRegisterTabelle", 0x15C00, 1224);
        pTabelle = std::make_unique<TRBGeRegisterTabelle>(pCompiler.get(), pBlock, 0);
    }
    // The rows as the bus-side table leaves them (already in walk order).
    void Zeilen(const std::vector<tagReg>& a)
    {
        // Rows are appended to those already there; a second call in one test extends the table.
        for (const tagReg& r : a)
        {
            TDbKavRegister z;
            z.nRegisterNummer = r.nNummer;
            z.eSizeType = static_cast<std::int8_t>(r.nGroesse);
            z.nZielsystem = r.nZiel;
            pCompiler->RegisterTabelle->Register.push_back(z);
        }
    }
    // The table under test keeps working on this compiler, so the compiler is declared first and
    // thus destroyed last. The block comes from the fixture and is not deleted here.
    std::unique_ptr<TCompiler> pCompiler;
    TAsmBlock* pBlock = nullptr;
    std::unique_ptr<TRBGeRegisterTabelle> pTabelle;
};

TEST_F(TRBGeRegisterTabelleTest, FixedAndCountedRegistersInWalkOrder)
{
    // A descriptor is six bytes: size, kind and a four-byte address, low byte first. Register 0
    // gives size 8, kind 2 and 0x1DFF4; register 2 lies at 0xB00 and register 60 at 0xB6B.
    // Register 1 has target 1 and leaves no gap.
    Zeilen({{0, 8, 3}, {1, 1, 1}, {2, 2, 2}, {60, 4, 2}});
    pTabelle->Erstellen();
    EXPECT_EQ(Hex(pBlock), "08 02 F4 DF 01 00 02 00 00 0B 00 00 04 00 6B 0B 00 00");
}

TEST_F(TRBGeRegisterTabelleTest, PlacesOfSharedFixedAndCountedRegisters)
{
    // Registers 8 and 9 share one place of kind 1. Register 31 lies at 0xB1D and 254 at 0x10E8,
    // both fixed. 46 and 47 are counted from 0xB3A, and size 0 moves nothing, so both start there
    // and the counter ends at 0xB3C. The line registers count on their own from 0xB6B: 62 starts
    // at 0xB72 and its 33 bytes put 63 at 0xB93. Register 254 standing before 58 does not disturb
    // that count.
    Zeilen({{8, 1, 2}, {9, 1, 2}, {31, 1, 2}, {46, 0, 2}, {47, 2, 2}, {254, 1, 2},
            {58, 2, 2}, {59, 1, 2}, {61, 4, 2}, {62, 33, 2}, {63, 1, 2}});
    pTabelle->Erstellen();
    EXPECT_EQ(Hex(pBlock), "01 01 06 00 00 00 01 01 06 00 00 00 01 00 1D 0B 00 00 "
                           "00 00 3A 0B 00 00 02 00 3A 0B 00 00 01 00 E8 10 00 00 "
                           "02 00 6B 0B 00 00 01 00 6D 0B 00 00 04 00 6E 0B 00 00 "
                           "21 00 72 0B 00 00 01 00 93 0B 00 00");
    EXPECT_EQ(pTabelle->dwRamPosRegister, 0xB3Cu);
}

TEST_F(TRBGeRegisterTabelleTest, NoDisplayRegisterWritesNothing)
{
    Zeilen({{0, 8, 1}, {5, 1, 1}});
    pTabelle->Erstellen();
    EXPECT_TRUE(pBlock->Daten().empty());
}

// Line registers may end exactly at 0x10E8 (register 254).
TEST_F(TRBGeRegisterTabelleTest, LineRegistersUpToTheirAreaEnd)
{
    // 1405 bytes: 42 registers of 33 and one of 19 (not a size) -> 42 x 33 = 1386, + 14 + 5 = 1405.
    std::vector<tagReg> a;
    for (int i = 0; i < 42; ++i)
        a.push_back({58 + i, 33, 2});
    a.push_back({100, 14, 2});
    a.push_back({101, 5, 2});
    Zeilen(a);
    pTabelle->Erstellen();
    // 0xB6B + 1405 = 0x10E8: the counter may reach the address of register 254 but not pass it.
    EXPECT_EQ(pTabelle->dwRamPosZeilenregister, 0x10E8u);
}

TEST_F(TRBGeRegisterTabelleTest, LineRegisterOneByteOverTheArea)
{
    std::vector<tagReg> a;
    for (int i = 0; i < 42; ++i)
        a.push_back({58 + i, 33, 2});
    a.push_back({100, 14, 2});
    // One byte more than in the test before: 1386 + 14 + 6 = 1406, which would run into register
    // 254.
    a.push_back({101, 6, 2});
    Zeilen(a);
    ErwarteBefund("TRBGeRegisterTabelle::ErstellenRegisterDescriptor()",
                  "Nicht genügend RAM für Zeilenregisterwerte!"_ansi, [&] { pTabelle->Erstellen(); });
}

// Registers 46 to 57 end at 0xB6B, where the line registers begin; past it they used to overlap them.
TEST_F(TRBGeRegisterTabelleTest, Registers46To57WithinTheir49Bytes)
{
    // 24 + 24 + 1 = 49 = 0x31, and 0xB3A + 0x31 = 0xB6B, so the area is filled to its last byte.
    Zeilen({{46, 24, 2}, {47, 24, 2}, {48, 1, 2}});
    pTabelle->Erstellen();
    EXPECT_EQ(pTabelle->dwRamPosRegister, 0xB6Bu);
}

TEST_F(TRBGeRegisterTabelleTest, Registers46To57OneByteOver)
{
    Zeilen({{46, 24, 2}, {47, 24, 2}, {48, 2, 2}});
    ErwarteBefund("TRBGeRegisterTabelle::ErstellenRegisterDescriptor()",
                  "Nicht genügend RAM für Registerwerte!"_ansi, [&] { pTabelle->Erstellen(); });
}

// 1224 bytes hold 204 descriptors; the 205th used to be written past the class.
TEST_F(TRBGeRegisterTabelleTest, DescriptorLimit)
{
    // 1224 / 6 = 204. Register 1 is repeated because it has a fixed place: the rows use up
    // descriptors without touching the limits of the counted RAM areas, which would end the run
    // with another finding.
    std::vector<tagReg> a(204, tagReg{1, 1, 2});
    Zeilen(a);
    pTabelle->Erstellen();
    EXPECT_EQ(pBlock->Daten().size(), 1224u);

    // This row joins the 204 from before, so the second run has 205 to enter.
    Zeilen({{1, 1, 2}});
    ErwarteBefund("TRBGeRegisterTabelle::ErstellenRegisterDescriptor()",
                  "Zu viele Register für Raumbediengerät"_ansi, [&] { pTabelle->Erstellen(); });
}

struct tagBefundFall
{
    const char* sName;
    tagReg Reg;
    const char* sWo;
    const char* sBefund;
};

// Takes over the set-up and row helper of the plain tests and adds the parameter; a row here holds
// a single register.
class TRBGeRegisterBefund : public TRBGeRegisterTabelleTest, public ::testing::WithParamInterface<tagBefundFall>
{
};

TEST_P(TRBGeRegisterBefund, EndsTheRun)
{
    Zeilen({GetParam().Reg});
    ErwarteBefund(GetParam().sWo, Utf8ToAnsi(GetParam().sBefund), [&] { pTabelle->Erstellen(); });
}

const char* const sDescriptor = "TRBGeRegisterTabelle::ErstellenRegisterDescriptor()";

// Each row has one bad value among good ones: register 1 is valid, so size 15 or the target is
// what ends the run. Numbers without a place and unknown sizes are found while the descriptor is
// made, a bad target already in the walk over the rows, hence the two places.
INSTANTIATE_TEST_SUITE_P(
    Faelle, TRBGeRegisterBefund,
    ::testing::Values(
        tagBefundFall{"Register206", {206, 1, 2}, sDescriptor, "Ungültiger Wert für Registerwert-Speicherart! Wert: 206"},
        tagBefundFall{"Register253", {253, 1, 2}, sDescriptor, "Ungültiger Wert für Registerwert-Speicherart! Wert: 253"},
        tagBefundFall{"Register255", {255, 1, 2}, sDescriptor, "Ungültiger Wert für Registerwert-Speicherart! Wert: 255"},
        tagBefundFall{"RegisterMinus1", {-1, 1, 2}, sDescriptor, "Ungültiger Wert für Registerwert-Speicherart! Wert: -1"},
        tagBefundFall{"Groesse15", {1, 15, 2}, sDescriptor, "Dieses enum 'TEnumSizeType = 15 wird nicht unterstützt!"},
        tagBefundFall{"Zielsystem0", {1, 1, 0}, "TRBGeRegisterTabelle::Erstellen()",
                      "Dieser Wert für TDbKavRegister:nZielsystem wird nicht unterstuetzt!"},
        tagBefundFall{"Zielsystem4", {1, 1, 4}, "TRBGeRegisterTabelle::Erstellen()",
                      "Dieser Wert für TDbKavRegister:nZielsystem wird nicht unterstuetzt!"}),
    [](const auto& info) { return std::string(info.param.sName); });

} // namespace

} // namespace KavCompilerTest
