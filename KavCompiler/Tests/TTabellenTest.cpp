// Configuration table, project id, timer table and variable table: golden bytes and findings.
#include "TTabellenFixture.h"

#include "TKonfigTabelle.h"
#include "TMemoryStream.h"
#include "TProjektId.h"
#include "TTimerTabelle.h"
#include "TVariablenTabelle.h"

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

// Runs a table from record text to hex text. The blocks belong to the fixture's assembler, which
// these helpers never link, so a table too long for its block would go unnoticed here.
class TTabellenTest : public TTabellenFixture
{
protected:
    template <class TTabelle>
    std::string Erstellt(const std::string& sSaetze, const char* sBlock, std::uint32_t dwStart, std::uint32_t dwGroesse)
    {
        auto pCompiler = NeuerCompiler(sSaetze);
        TAsmBlock* pBlock = NeuerBlock(sBlock, dwStart, dwGroesse);
        TTabelle Tabelle(pCompiler.get(), pBlock);
        Tabelle.Einlesen();
        try
        {
            Tabelle.Erstellen();
        }
        catch (...)
        {
            // Saved before rethrowing, because pBlock is out of the caller's reach afterwards. The
            // bytes show how far the descriptor had got when the finding was raised.
            sTeilweise = Hex(pBlock);
            // A bare throw passes on the same exception object, so ErwarteBefund still sees an
            // E_ErrorStr.
            throw;
        }
        return Hex(pBlock);
    }
    std::string Timer(const std::string& sSaetze)
    {
        return Erstellt<TTimerTabelle>(sSaetze, "UserTimerTabelle", 0x78C6, 482);
    }
    std::string Variablen(const std::string& sSaetze)
    {
        return Erstellt<TVariablenTabelle>(sSaetze, "UserVariablenTabelle", 0x75F4, 722);
    }

    // Not cleared by a successful build, so it is meaningful only directly after a failed one.
    std::string sTeilweise; // the block's bytes when Erstellen failed
};

} // namespace

TEST_F(TTabellenTest, ConfigurationTableGivesTheGoldenIntelHex)
{
    // Both sizes are set before the compiler is created. They move the two RAM addresses at
    // offsets 36 and 40: 0x10FF - 10 = 0x10F5, then 0x10F5 - 61 - 1 = 0x10B7.
    nRamSizeRegisterFlags = 10;
    nRamSizeObjectFlags = 61;
    auto pCompiler = NeuerCompiler("");
    // An assembler of its own, so that the link and the Intel HEX output cover this block alone.
    TAssembler AsmKonfig("AsmUserKonfigTabelle");
    TAsmBlock* pBlock = AsmKonfig.NewBlock(
        "UserKonfigTabelle", AsmKonfig.NewKlasse("UserKonfigTabelle", 15, 0x6000, 0x6033, TAsmKlasse::akDaten), false);
    TKonfigTabelle Tabelle(pCompiler.get(), pBlock);
    Tabelle.Einlesen();
    // Has to come before Erstellen, which writes the bytes; the 5 reappears as 05 in the last data
    // record.
    Tabelle.SetGruppenAdressTabellenLaenge(5);
    Tabelle.Erstellen();
    AsmKonfig.Linken();
    // This local hides the fixture's Hex functions for the rest of the test.
    TMemoryStream Hex;
    AsmKonfig.MakeIntelHex(&Hex);
    EXPECT_EQ(TCompilerFixture::Text(&Hex), ":10600000000800000600000034600000F663000095\r\n"
                                            ":10601000F86B0000F4750000C6780000A87A000054\r\n"
                                            ":10602000E67A0000F5100000B71000000000000044\r\n"
                                            ":046030000000051453\r\n"
                                            ":00000001FF\r\n");
    EXPECT_EQ(Tabelle.Bereich(TKonfigTabelle::bObjektTabelle).Groesse(), 962u);
    EXPECT_EQ(Tabelle.Bereich(TKonfigTabelle::bModulTabelle).Groesse(), 32u);
    // The general RAM ends one byte below the lower flag address, 0x10B7.
    EXPECT_EQ(Tabelle.Bereich(TKonfigTabelle::bAllgemeinRam).dwEnde, 0x10B6u);
}

TEST_F(TTabellenTest, ConfigurationTableWithoutFlagRam)
{
    auto pCompiler = NeuerCompiler("");
    TAsmBlock* pBlock = NeuerBlock("UserKonfigTabelle", 0x6000, 52);
    TKonfigTabelle Tabelle(pCompiler.get(), pBlock);
    Tabelle.Einlesen();
    Tabelle.Erstellen();
    // An ASSERT, because the iterators up to offset 44 below would be invalid on a shorter block.
    ASSERT_EQ(pBlock->Laenge(), 52u);
    // Two 32-bit values, low byte first: 0x10FF and 0x10FE. With no flag sizes set, just the fixed
    // distance of 1 between them remains.
    EXPECT_EQ(Hex(std::vector<std::uint8_t>(pBlock->Daten().begin() + 36, pBlock->Daten().begin() + 44)),
              "FF 10 00 00 FE 10 00 00");
}

TEST_F(TTabellenTest, ProjectIdIsAllBitsSet)
{
    EXPECT_EQ(Erstellt<TProjektId>("", "UserProjektId", 2, 4), "FF FF FF FF");
}

// A 2-byte count, low byte first, is followed by 6 bytes per timer. Direction 3 adds 0x50 to the
// address, 0x0230 becoming 0x0280 (80 02), while direction 4 leaves it at 30 02. The last byte is
// the low byte of Param4, so 0x1234 ends in 34.
TEST_F(TTabellenTest, TimerDescriptors)
{
    EXPECT_EQ(Timer(""), "00 00");
    EXPECT_EQ(Timer(Text({TSatz(30, ncMemoryTimer, 1).P(10, 3).P(11, 0x0230).P(4, 0x0105).P(15, 12)})),
              "01 00 80 02 00 00 09 05");
    EXPECT_EQ(Timer(Text({TSatz(30, ncMemoryTimer, 1).P(10, 4).P(11, 0x0230).P(4, 16).P(15, 19),
                          TSatz(31, ncMemoryTimer, 1).P(4, 0x1234).P(15, 4)})),
              "02 00 30 02 00 00 02 10 00 00 00 00 10 34");
}

// The module number that a parameter builder entered into a row reaches the descriptor.
TEST_F(TTabellenTest, TimerDescriptorCarriesTheModuleNumberOfItsRow)
{
    auto pCompiler = Compiler({TSatz(30, ncMemoryTimer, 1).P(15, 4), TSatz(31, ncMemoryTimer, 1).P(15, 4)});
    TAsmBlock* pBlock = NeuerBlock("UserTimerTabelle", 0x78C6, 482);
    TTimerTabelle Tabelle(pCompiler.get(), pBlock);
    Tabelle.Einlesen();
    // Guards the index 1 used next.
    ASSERT_EQ(Tabelle.Timer.size(), 2u);
    // Only the second row is changed, so 03 02 must turn up in the third and fourth bytes of the
    // second descriptor while the first stays zero.
    Tabelle.Timer[1].wModulIndex = 0x0203;
    Tabelle.Erstellen();
    EXPECT_EQ(Hex(pBlock), "02 00 00 00 00 00 00 00 00 00 03 02 00 00");
}

TEST_F(TTabellenTest, TimerFindings)
{
    ErwarteBefund("TTimerTabelle::ErstellenTimerDescriptor()",
                  "Dieses enum 'TEnumMemoryDirection = 1 wird nicht unterstützt!"_ansi,
                  [&] { Timer(Text({TSatz(30, ncMemoryTimer).P(10, 1).P(15, 4)})); });
    // Only the count is there: an unsupported direction is refused before any address byte is
    // written.
    EXPECT_EQ(sTeilweise, "01 00");
    ErwarteBefund("TTimerTabelle::ErstellenTimerDescriptor()", "Dieses enum 'TEnumTime' wird nicht unterstuetzt!",
                  [&] { Timer(Text({TSatz(30, ncMemoryTimer).P(15, 5)})); });
    // Here address and module number were already written, and the two bytes that depend on the
    // time are missing.
    EXPECT_EQ(sTeilweise, "01 00 00 00 00 00");
}

// The fifth descriptor byte gathers the flags: priority 2 gives 02, Bool4 gives 04 and direction 3
// gives 20, together 26. With direction 0 it is 06 and the address stays 0x0230. The sixth byte is
// Param8, 22 being 16 in hex.
TEST_F(TTabellenTest, VariableDescriptors)
{
    EXPECT_EQ(Variablen(""), "01 00");
    const auto Variable = [](int nRichtung) {
        return TSatz(40, ncVariable, 1).P(10, nRichtung).P(11, 0x0230).P(4, 0x0100).P(14, 2).B(4).P(8, 22);
    };
    EXPECT_EQ(Variablen(Text({Variable(3)})), "01 00 80 02 00 01 26 16");
    EXPECT_EQ(Variablen(Text({Variable(0)})), "01 00 30 02 00 01 06 16");
    EXPECT_EQ(Variablen(Text({Variable(0), TSatz(41, ncVariable).P(8, 33), TSatz(42, ncVariable).P(14, 3)})),
              "03 00 30 02 00 01 06 16 00 00 00 00 00 21 00 00 00 00 03 00");
}

// Setting one flag at a time proves that none shares a bit with another. Together they give 80 +
// 04 + 08 + 40 + 10 = DC; direction 3 adds 20 and priority 1 adds 01, hence FD. The 50 in the
// address is direction 3's offset on address 0.
TEST_F(TTabellenTest, VariableFlagByteTakesEachFlagIntoItsBit)
{
    const struct
    {
        // Number of the Bool field as TSatz::B counts it, from 1.
        int nBool;
        const char* sDeskriptor;
    } aFaelle[] = {
        {3, "01 00 00 00 00 00 80 00"}, {4, "01 00 00 00 00 00 04 00"}, {5, "01 00 00 00 00 00 08 00"},
        {6, "01 00 00 00 00 00 40 00"}, {7, "01 00 00 00 00 00 10 00"},
    };
    for (const auto& Fall : aFaelle)
        EXPECT_EQ(Variablen(Text({TSatz(40, ncVariable).B(Fall.nBool)})), Fall.sDeskriptor) << "Bool" << Fall.nBool;
    // Priority 1 in bits 0-1 and direction 3 in bit 5, together with every flag.
    EXPECT_EQ(Variablen(Text({TSatz(40, ncVariable).P(10, 3).P(14, 1).B(3).B(4).B(5).B(6).B(7)})),
              "01 00 50 00 00 00 FD 00");
}

TEST_F(TTabellenTest, VariableFindings)
{
    // Direction 4, which the timer table accepts, is refused for variables.
    ErwarteBefund("TVariablenTabelle::ErstellenVariablenDeskriptor()",
                  "Dieses enum 'TEnumMemoryDirection = 4 wird nicht unterstützt!"_ansi,
                  [&] { Variablen(Text({TSatz(40, ncVariable).P(10, 4).P(11, 0x0230)})); });
    // Unlike in the timer table, the address and the word after it are already in the block when
    // the direction is refused.
    EXPECT_EQ(sTeilweise, "01 00 30 02 00 00");
    // Priority 4 is the first value that no longer fits into bits 0-1.
    ErwarteBefund("TVariablenTabelle::ErstellenVariablenDeskriptor()",
                  "Dieses enum 'TEnumTransmissionPriority = 4 wird nicht unterstützt!"_ansi,
                  [&] { Variablen(Text({TSatz(40, ncVariable).P(14, 4)})); });
    // 23 lies between sizes 22 and 33, which are accepted above, so the check cannot be a plain
    // upper limit.
    ErwarteBefund("TVariablenTabelle::ErstellenVariablenDeskriptor()",
                  "Dieses enum 'TEnumSizeType = 23 wird nicht unterstützt!"_ansi,
                  [&] { Variablen(Text({TSatz(40, ncVariable).P(8, 23)})); });
}

} // namespace KavCompilerTest
