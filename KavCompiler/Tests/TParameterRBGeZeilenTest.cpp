// The display processor's line table over the records of a new panel: every entry, the line data
// points and enumeration texts it leaves, and the limit of the enumeration texts.
#include "TTabellenFixture.h"

#include "TModulTabelle.h"
#include "TObjektTabelle.h"
#include "TParameterRBGeDatenpunkt.h"
#include "TParameterRBGeZeilen.h"
#include "TRBGeTexte.h"

#include <filesystem>
#include <fstream>

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

// The model's golden display tree of a new panel with the new panel record in front.
std::string NeuesPanel()
{
    const std::filesystem::path Wurzel = std::filesystem::path(KAV_TEST_DATA_DIR).parent_path().parent_path().parent_path();
    std::ifstream f(Wurzel / "NobexKav/Tests/data/KavDisplayBaum.txt", std::ios::binary);
    EXPECT_TRUE(f.good());
    std::string s = "4,Raumbediengeraet,6331,1,1,0,2,0,0,0,1,1,2,10,10,1,2,10,10,1,2,10,10,"
                    "0,0,0,0,0,0,0,0,0,0,0,0,,,,,,Ende\r\n";
    std::string sZeile;
    while (std::getline(f, sZeile))
    {
        if (sZeile.rfind("# Anforderungen", 0) == 0)
            break;
        if (!sZeile.empty() && sZeile[0] != '#')
            s += sZeile + "\n";
    }
    return s;
}

// Keeps the compiler, the builder and the blocks as members, so that a test can have the texts and
// data points written after the line table and then look at their bytes.
class TParameterRBGeZeilenTest : public TTabellenFixture
{
protected:
    void SetUp() override
    {
        TTabellenFixture::SetUp();
        SollTreiber({0x43});
    }
    // Reads and builds the line table; the data point and text blocks are written afterwards.
    std::string Zeilentabelle(const std::string& sSaetze)
    {
        p = NeuerCompiler(sSaetze);
        p->ModulTabelle = std::make_unique<TModulTabelle>(p.get(), nullptr);
        p->ModulTabelle->Einlesen();
        pDp = NeuerBlock("UserParameterRBGeDatenpunkt", 0x113A9, 4680);
        pEnum = NeuerBlock("UserRBGeTexteEnum", 0x16100, 32000);
        // The line builder leaves its data points and enumeration texts in these two objects, so
        // they are created before it reads or writes.
        p->ParameterRBGeDatenpunkt = std::make_unique<TParameterRBGeDatenpunkt>(p.get(), pDp, 4);
        p->RBGeTexte = std::make_unique<TRBGeTexte>(p.get(), NeuerBlock("UserRBGeTexteSpr1", 0x12800, 6400),
                                                    NeuerBlock("UserRBGeTexteSpr2", 0x14200, 6400), pEnum, 4);
        TAsmBlock* pBlock = NeuerBlock("UserParameterRBGeZeilen", 0x10C29, 1920);
        pZeilen = std::make_unique<TParameterRBGeZeilen>(p.get(), pBlock, pDp, 4, nullptr, nullptr);
        pZeilen->Einlesen();
        pZeilen->Erstellen();
        return Hex(pBlock);
    }
    // An entry is eight bytes of three characters each: entry 2 starts at character 48, and taking
    // 23 characters leaves out the space behind it.
    static std::string Eintrag(const std::string& sTabelle, int i) { return sTabelle.substr(24 * i, 23); }

    std::unique_ptr<TCompiler> p;
    std::unique_ptr<TParameterRBGeZeilen> pZeilen;
    TAsmBlock* pDp = nullptr;
    TAsmBlock* pEnum = nullptr;
};

TEST_F(TParameterRBGeZeilenTest, NewPanel)
{
    const std::string s = Zeilentabelle(NeuesPanel());
    // 240 lines of eight bytes make 1920. A shorter text stops the test here, before Eintrag asks
    // for a substring past its end.
    ASSERT_EQ(s.size(), 1920u * 3 - 1);
    for (int i = 0; i < 240; ++i)
    {
        std::string sErwartet = "00 00 00 00 00 FF 00 00";
        if (i <= 3)
            sErwartet = "10 22 00 00 0E FF 14 00";
        else if (i == 4)
            sErwartet = "FC 22 00 00 00 FF 00 00";
        else if (i == 160 || i == 169)
            sErwartet = "20 22 00 00 00 FF 00 00";
        else if (i >= 161 && i <= 168)
            sErwartet = Hex({static_cast<std::uint8_t>((i - 152) << 2)}) + " 01 00 00 00 FF 00 00";
        else if (i == 170)
            sErwartet = "04 20 B4 00 12 FF 02 00";
        else if (i >= 171 && i <= 182)
            sErwartet = "04 20 " + Hex({static_cast<std::uint8_t>(0x95 + i - 171)}) + " 00 0F FF 06 00";
        else if (i == 235)
            sErwartet = "00 21 00 00 06 FF 00 00";
        else if (i == 236 || i == 237)
            sErwartet = "00 20 00 00 00 FF 00 00";
        else if (i == 238)
            sErwartet = "FC 22 00 07 00 FF 10 00";
        else if (i == 239)
            sErwartet = "05 20 F1 00 00 FF 16 00";
        EXPECT_EQ(Eintrag(s, i), sErwartet) << "line " << i;
    }
    p->RBGeTexte->Erstellen();
    EXPECT_EQ(Hex(pEnum), "4E 4E 00 6E 6E 00 4F 6B 00 6F 6B 00 00 00");
    p->ParameterRBGeDatenpunkt->Erstellen();
    ASSERT_EQ(pDp->Daten().size(), 4680u) << "data point 241 is added, not written";
    const std::string sDp = Hex(pDp);
    // A record is 26 bytes, 78 characters with the spaces, and n counts from 1: record 180 ends at
    // 78 * 179 + 77 = 14039, the end of the 4680-byte block.
    auto Record = [&](int n) { return sDp.substr(static_cast<std::size_t>(78 * (n - 1)), 77); };
    // The bytes 06 61 01 are the address 0x16106, low byte first: six bytes into the text block at
    // 0x16100, behind "NN" and "nn", where "Ok" starts.
    EXPECT_EQ(Record(180), "00 06 61 01 01 00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 80 3F 00 00 80 3F");
    // The scene outputs' points as the line table leaves them (the scene builder sets them later).
    EXPECT_EQ(Record(149), "00 00 00 00 00 FF 00 00 00 00 00 00 00 00 00 80 3F 01 00 00 00 00 00 00 00 00");
    // Record 1 is all zeros but still takes its 26 bytes, which keeps the later records at their
    // offsets.
    EXPECT_EQ(Record(1), Hex(std::vector<std::uint8_t>(26, 0)));
}

} // namespace

} // namespace KavCompilerTest
