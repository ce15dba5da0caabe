// The display processor's call messages over the new panel's call system: six records, the message
// lines in the text store, the four data points of the received call.
#include "TTabellenFixture.h"

#include "TParameterRBGRufsystem.h"
#include "TParameterRBGeDatenpunkt.h"
#include "TParameterRBGeRufsystem.h"
#include "TRBGeTexte.h"

#include <filesystem>
#include <fstream>

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

std::string DisplayBaum()
{
    const std::filesystem::path Wurzel = std::filesystem::path(KAV_TEST_DATA_DIR).parent_path().parent_path().parent_path();
    std::ifstream f(Wurzel / "NobexKav/Tests/data/KavDisplayBaum.txt", std::ios::binary);
    EXPECT_TRUE(f.good());
    std::string s = "4,Raumbediengeraet,6331,1,1,0,2,0,0,0,1,1,2,10,10,1,2,10,10,1,2,10,10,"
                    "0,0,0,0,0,0,0,0,0,0,0,0,,,,,,Ende\r\n";
    std::string sZeile;
    // Binary mode leaves any carriage return in the line, so adding the newline restores the
    // ending as stored. Reading stops at the "# Anforderungen" heading; other lines starting with
    // '#' and empty ones are dropped.
    while (std::getline(f, sZeile))
    {
        if (sZeile.rfind("# Anforderungen", 0) == 0)
            break;
        if (!sZeile.empty() && sZeile[0] != '#')
            s += sZeile + "\n";
    }
    return s;
}

class TParameterRBGeRufsystemTest : public TTabellenFixture
{
protected:
    // The call block with the bus side's first number r of the received lines.
    std::string Rufe(std::uint8_t r, const std::string& sSaetze = DisplayBaum())
    {
        // Each call replaces p, so the data points and texts a test looks at through p are those
        // of the latest call.
        p = NeuerCompiler(sSaetze);
        p->ParameterRBGeDatenpunkt = std::make_unique<TParameterRBGeDatenpunkt>(p.get(), NeuerBlock("DP", 0x113A9, 4680), 4);
        p->RBGeTexte = std::make_unique<TRBGeTexte>(p.get(), NeuerBlock("S1", 0x12800, 6400), NeuerBlock("S2", 0x14200, 6400),
                                                    NeuerBlock("E", 0x16100, 32000), 4);
        TParameterRBGRufsystem Bus(p.get(), nullptr, 4, p->ParameterRBGeDatenpunkt.get());
        // The number is set directly, without reading the bus side's records, so a test can choose
        // it: 0x40 gives the data point numbers 40 41 42 43 at the block's end.
        Bus.bDatenpunktNr = r;
        TAsmBlock* pBlock = NeuerBlock("UserParameterRBGeRufsystem", 0x126FA, 36);
        TParameterRBGeRufsystem Ruf(p.get(), pBlock, 4, &Bus);
        Ruf.Einlesen();
        Ruf.Erstellen();
        return Hex(pBlock);
    }
    std::unique_ptr<TCompiler> p;
};

TEST_F(TParameterRBGeRufsystemTest, NewPanel)
{
    // Six records of six bytes fill the 36-byte block. The first five carry FF in their last four
    // bytes, the sixth the numbers of its four data points, here 1 to 4.
    EXPECT_EQ(Rufe(1), "01 01 FF FF FF FF 01 01 FF FF FF FF 01 01 FF FF FF FF 01 01 FF FF FF FF 01 01 FF FF FF FF "
                       "01 01 01 02 03 04");
    EXPECT_EQ(std::string(p->RBGeTexte->RufTexteSpr1[9].c_str()), "Zeile 2") << "message 3, line 2";
    EXPECT_EQ(std::string(p->RBGeTexte->RufTexteSpr2[9].c_str()), "Line 2");
    const auto& aDp = p->ParameterRBGeDatenpunkt->Datenpunkte;
    ASSERT_EQ(aDp.size(), 4u);
    for (int j = 0; j < 4; ++j)
    {
        EXPECT_EQ(aDp[static_cast<std::size_t>(j)].nIndex, 1 + j);
        EXPECT_EQ(aDp[static_cast<std::size_t>(j)].eDatentyp, 8);
        EXPECT_EQ(aDp[static_cast<std::size_t>(j)].nMaximum, 255u);
        EXPECT_EQ(aDp[static_cast<std::size_t>(j)].fFaktor, 1u);
        EXPECT_EQ(aDp[static_cast<std::size_t>(j)].nFlagsLow, 1);
    }
    // With 0xFF as the first number there are no data points: the sixth record, at byte 30 and so
    // at character 30 * 3 of the hex text, ends in FF like the others and the list stays empty.
    EXPECT_EQ(Rufe(0xFF).substr(30 * 3), "01 01 FF FF FF FF");
    EXPECT_TRUE(p->ParameterRBGeDatenpunkt->Datenpunkte.empty());
}

TEST_F(TParameterRBGeRufsystemTest, SignalAndBacklightCodes)
{
    auto Satz = [](int nLcd, int nSignal) {
        return "4,P,6331,1,1,0,2,0,0,0,1,1,2,10,10,1,2,10,10,1,2,10,10,0,0,0,0,0,0,0,0,0,0,0,0,,,,,,Ende\r\n"
               "5,D,6332,4,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,,,,,Ende\r\n"
               "33,R,6340,4,3,0,6,0,0," + std::to_string(nLcd) + "," + std::to_string(nSignal) +
               ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,,,,,Ende\r\n";
    };
    // Six bytes are 17 characters. With the signal held at 2, the backlight values 0, 1 and 2 give
    // the first byte 22, 02 and 42: the low digit stays while the high one follows the backlight.
    EXPECT_EQ(Rufe(0x40, Satz(0, 2)).substr(0, 17), "22 01 FF FF FF FF");
    EXPECT_EQ(Rufe(0x40, Satz(1, 2)).substr(0, 17), "02 01 FF FF FF FF");
    const std::string s = Rufe(0x40, Satz(2, 2));
    EXPECT_EQ(s.substr(0, 17), "42 01 FF FF FF FF");
    EXPECT_EQ(s.substr(30 * 3), "42 01 40 41 42 43");
    // The signal 4 is paired with backlight 0, which passes above, so the finding can only come
    // from the signal.
    ErwarteBefund("TParameterRBGeRufsystem::ErstellenMeldung()",
                  "Dieses enum 'TEnumCAkustischesSignal = 4 wird nicht unterstützt!"_ansi, [&] { Rufe(0x40, Satz(0, 4)); });
    ErwarteBefund("TParameterRBGeRufsystem::ErstellenMeldung()",
                  "Dieses enum 'TEnumCLcdBeleuchtung = 3 wird nicht unterstützt!"_ansi, [&] { Rufe(0x40, Satz(3, 0)); });
}

} // namespace

} // namespace KavCompilerTest
