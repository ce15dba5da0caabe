// The images of a whole compile read back by the independent readers: objcopy and srec_cat turn
// every Intel HEX and S-record text that the assemblers wrote into memory, and every block's bytes
// stand at its class's address there.
#include "TTabellenFixture.h"

#include "Process.h"
#include "TDbTimerTabelle.h"
#include "TDbVariablenTabelle.h"
#include "TMemoryStream.h"

#include <fstream>
#include <iterator>

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

class TBilderTest : public TTabellenFixture
{
protected:
    static int Ausfuehren(const std::vector<std::string>& aArgumente) { return TProcess::Start(aArgumente).Wait(); }

    static std::vector<std::uint8_t> Lesen(const std::filesystem::path& Datei)
    {
        std::ifstream f(Datei, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }

    // Writes the text, reads it with objcopy (image from its lowest address) and srec_cat (image
    // from address 0) and checks every non-empty block of the assembler in both.
    void Pruefen(const char* sName, TAssembler* pAsm, TMemoryStream* pText, bool bS19)
    {
        ASSERT_NE(pAsm, nullptr) << sName;
        const std::filesystem::path Ein = m_Ordner / (std::string(sName) + (bS19 ? ".s19" : ".hex"));
        const std::filesystem::path AusObjcopy = m_Ordner / (std::string(sName) + ".objcopy.bin");
        const std::filesystem::path AusSrec = m_Ordner / (std::string(sName) + ".srec.bin");
        {
            std::ofstream f(Ein, std::ios::binary);
            f << TCompilerFixture::Text(pText);
        }
        std::uint32_t dwUnten = 0xFFFFFFFF;
        int nBloecke = 0;
        for (const auto& pBlock : pAsm->Bloecke())
            if (pBlock->Laenge() > 0)
            {
                dwUnten = std::min(dwUnten, pBlock->Klasse()->Start());
                ++nBloecke;
            }
        if (nBloecke == 0)
        {
            // Both readers refuse a file without data; the text holds the end record alone.
            if (!bS19) {
                EXPECT_EQ(TCompilerFixture::Text(pText), ":00000001FF\r\n") << sName;
            }
            return;
        }
        ASSERT_EQ(Ausfuehren({"srec_cat", Ein.string(), bS19 ? "-Motorola" : "-Intel", "-o", AusSrec.string(),
                              "-Binary"}),
                  0)
            << sName;
        const std::vector<std::uint8_t> Srec = Lesen(AusSrec);
        ASSERT_EQ(Ausfuehren({"objcopy", "-I", bS19 ? "srec" : "ihex", "-O", "binary", Ein.string(),
                              AusObjcopy.string()}),
                  0)
            << sName;
        const std::vector<std::uint8_t> Objcopy = Lesen(AusObjcopy);
        ASSERT_GE(Srec.size(), dwUnten) << sName;
        EXPECT_EQ(std::vector<std::uint8_t>(Srec.begin() + dwUnten, Srec.end()), Objcopy) << sName;
        for (const auto& pBlock : pAsm->Bloecke())
        {
            if (pBlock->Laenge() == 0)
                continue;
            const std::size_t nAb = pBlock->Klasse()->Start() - dwUnten;
            ASSERT_LE(nAb + pBlock->Laenge(), Objcopy.size()) << sName << " " << pBlock->Name();
            EXPECT_EQ(std::vector<std::uint8_t>(Objcopy.begin() + nAb, Objcopy.begin() + nAb + pBlock->Laenge()),
                      pBlock->Daten())
                << sName << " " << pBlock->Name();
        }
    }
};

} // namespace

TEST_F(TBilderTest, EveryImageReadsBackWithItsBlocksInPlace)
{
    // No module records: the module builders, which have their own rules for their records, take
    // no part; every table of this subsystem still writes its block.
    SollTreiber({});
    nRamSizeObjectFlags = 2;
    nRamSizeRegisterFlags = 1;
    auto pCompiler = Compiler({
        TSatz(10, ncEtsObjekt, 1).P(4, 0).P(8, 8).P(11, 0x100).P(15, 0x0A03).B(4).Next(11),
        TSatz(11, 2).P(1, 3).P(15, 0x0801),
        TSatz(12, ncEtsObjekt, 2).P(4, 2).P(8, 1).P(11, 0x101).P(15, 0x0801),
        TSatz(20, ncRegister, 1).P(4, 0x0105).P(10, 4).P(11, 0x200).P(8, 2).P(16, 3),
        TSatz(30, ncMemoryTimer, 1).P(10, 3).P(11, 0x0230).P(4, 0x0105).P(15, 12),
        TSatz(40, ncVariable, 2).P(10, 3).P(11, 0x0230).P(4, 0x0100).P(14, 2).B(4).P(8, 22),
    });
    ASSERT_TRUE(pCompiler->Execute());

    Pruefen("AsmBcu", pCompiler->AsmBcu.get(), pCompiler->BcuSoftware.get(), true);
    Pruefen("AsmUserKonfigTabelle", pCompiler->AsmUserKonfigTabelle.get(), pCompiler->UserKonfigTabelle.get(), false);
    Pruefen("AsmUserUPC", pCompiler->AsmUserUPC.get(), pCompiler->UserSoftwareUPC.get(), false);
    Pruefen("AsmUserUPCEEPROM", pCompiler->AsmUserUPCEEPROM.get(), pCompiler->UserSoftwareUPCEEPROM.get(), false);
    Pruefen("AsmUserRBG", pCompiler->AsmUserRBG.get(), pCompiler->UserSoftwareRBG.get(), false);
    Pruefen("AsmUserRBGEEPROM", pCompiler->AsmUserRBGEEPROM.get(), pCompiler->UserSoftwareRBGEEPROM.get(), false);

    // The tables themselves, as the images hold them.
    EXPECT_EQ(Hex(pCompiler->Block("BcuGrpAddrTabelle")), "03 11 05 08 01 0A 03");
    EXPECT_EQ(Hex(pCompiler->Block("UserObjectTabelle")),
              "03 00 50 01 00 00 00 00 27 07 FF FF FF FF FF FF FF FF 01 01 00 00 00 00 03 00");
    EXPECT_EQ(Hex(pCompiler->Block("UserVerbindungsTabelle")), "03 00 02 00 00 00 01 00 02 00 01 00 00 00");
    EXPECT_EQ(Hex(pCompiler->Block("UserRegisterTabelle")), "01 00 00 05 00 02 00 00 05 01 23 02");
    EXPECT_EQ(Hex(pCompiler->Block("UserTimerTabelle")), "01 00 80 02 00 00 09 05");
    EXPECT_EQ(Hex(pCompiler->Block("UserVariablenTabelle")), "01 00 80 02 00 01 26 16");
    EXPECT_EQ(Hex(pCompiler->Block("UserModulTabelle")), "00 00");
    EXPECT_EQ(Hex(pCompiler->Block("UserModulTreiberTabelle")), "00 00");
    EXPECT_EQ(Hex(pCompiler->Block("UserProjektId")), "FF FF FF FF");
}

} // namespace KavCompilerTest
