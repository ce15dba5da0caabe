// The display processor's scenes: the new panel's scene function (off, twelve switching outputs
// "Aus"/"Off"/"Ein"/"On") through line table and scene builder, scene slots, the exact percentage
// arithmetic, and the scene-number findings.
#include "TTabellenFixture.h"

#include "TModulTabelle.h"
#include "TParameterRBGeDatenpunkt.h"
#include "TParameterRBGeSzenen.h"
#include "TParameterRBGeZeilen.h"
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
    while (std::getline(f, sZeile))
    {
        if (sZeile.rfind("# Anforderungen", 0) == 0)
            break;
        if (!sZeile.empty() && sZeile[0] != '#')
            s += sZeile + "\n";
    }
    return s;
}

// The new panel's scene function 500 below the panel 4: off, twelve switching outputs.
std::string NeueSzenenFunktion(int nTyp = 1, int nWerteTyp = 0)
{
    std::string s = TSatz(500, 6385, 4).Next(501).Zeile();
    for (int n = 0; n < 12; ++n)
    {
        TSatz a(501 + 2 * n, 2, 500);
        a.Next(502 + 2 * n).P(4, nTyp).P(5, nWerteTyp);
        a.Ds.String2 = AnsiString(("Ausgang " + std::to_string(n + 1)).c_str());
        a.Ds.String3 = AnsiString(("Output " + std::to_string(n + 1)).c_str());
        TSatz b(502 + 2 * n, 2, 500);
        if (n < 11)
            b.Next(503 + 2 * n);
        b.Ds.String2 = "Aus";
        b.Ds.String3 = "Off";
        b.Ds.String4 = "Ein";
        b.Ds.String5 = "On";
        s += a.Zeile() + b.Zeile();
    }
    return s;
}

// A scene numbered nNummer (handle 600 + 20 k) with its twelve outputs: switched on, not sent.
std::string Szene(int k, int nNummer, int nProzent = 0)
{
    const int h = 600 + 20 * k;
    std::string s = TSatz(h, 6386, 4).P(1, nNummer).Next(h + 1).Zeile();
    for (int n = 0; n < 12; ++n)
        s += TSatz(h + 1 + n, 2, h).Next(n < 11 ? h + 2 + n : 0).P(3, nProzent).B(4).Zeile();
    return s;
}

class TParameterRBGeSzenenTest : public TTabellenFixture
{
protected:
    void SetUp() override
    {
        TTabellenFixture::SetUp();
        SollTreiber({0x43});
    }
    // Line table, then scenes, as the driver runs them.
    void Bauen(const std::string& sSaetze)
    {
        p = NeuerCompiler(sSaetze);
        p->ModulTabelle = std::make_unique<TModulTabelle>(p.get(), nullptr);
        p->ModulTabelle->Einlesen();
        pDp = NeuerBlock("UserParameterRBGeDatenpunkt", 0x113A9, 4680);
        pEnum = NeuerBlock("UserRBGeTexteEnum", 0x16100, 32000);
        pSpr1 = NeuerBlock("UserRBGeTexteSpr1", 0x12800, 6400);
        p->ParameterRBGeDatenpunkt = std::make_unique<TParameterRBGeDatenpunkt>(p.get(), pDp, 4);
        p->RBGeTexte = std::make_unique<TRBGeTexte>(p.get(), pSpr1, NeuerBlock("UserRBGeTexteSpr2", 0x14200, 6400), pEnum, 4);
        pSz = NeuerBlock("UserParameterRBGeSzenen", 0x125F1, 1);
        pSzEeprom = NeuerBlock("UserParameterRBGeSzenenEEPROM", 0x100, 408);
        p->ParameterRBGeZeilen = std::make_unique<TParameterRBGeZeilen>(
            p.get(), NeuerBlock("UserParameterRBGeZeilen", 0x10C29, 1920), pDp, 4, nullptr, nullptr);
        p->ParameterRBGeSzenen = std::make_unique<TParameterRBGeSzenen>(p.get(), pSz, pSzEeprom, pDp, 4);
        p->ParameterRBGeZeilen->Einlesen();
        p->ParameterRBGeSzenen->Einlesen();
        p->ParameterRBGeZeilen->Erstellen();
        p->ParameterRBGeSzenen->Erstellen();
    }
    std::unique_ptr<TCompiler> p;
    TAsmBlock *pDp = nullptr, *pEnum = nullptr, *pSpr1 = nullptr, *pSz = nullptr, *pSzEeprom = nullptr;
};

TEST_F(TParameterRBGeSzenenTest, NewPanel)
{
    Bauen(DisplayBaum() + NeueSzenenFunktion());
    EXPECT_EQ(Hex(pSz), "00");
    EXPECT_TRUE(pSzEeprom->Daten().empty());
    p->RBGeTexte->Erstellen();
    std::string sEnum = "4E 4E 00 6E 6E 00 4F 6B 00 6F 6B 00 00 00";
    for (int n = 0; n < 12; ++n)
        sEnum += " 41 75 73 00 4F 66 66 00 45 69 6E 00 4F 6E 00";
    EXPECT_EQ(Hex(pEnum), sEnum);
    EXPECT_EQ(pEnum->Daten().size(), 194u);
    const std::string s1 = Hex(pSpr1);
    EXPECT_EQ(s1.substr(3 * 22 * 171, 3 * 9 - 1), "41 75 73 67 61 6E 67 20 31") << "\"Ausgang 1\" on line 171";
    p->ParameterRBGeDatenpunkt->Erstellen();
    const std::string sDp = Hex(pDp);
    auto Record = [&](int n) { return sDp.substr(static_cast<std::size_t>(78 * (n - 1)), 77); };
    for (int n = 149; n <= 160; ++n)
    {
        const int nAdresse = 0x1610E + 15 * (n - 149);
        EXPECT_EQ(Record(n), "00 " + Hex({static_cast<std::uint8_t>(nAdresse), static_cast<std::uint8_t>(nAdresse >> 8),
                                           static_cast<std::uint8_t>(nAdresse >> 16)}) +
                                 " 01 FF 00 00 00 00 00 00 00 00 00 80 3F 01 00 00 80 3F 00 00 80 3F")
            << n;
    }
}

TEST_F(TParameterRBGeSzenenTest, SlotsOfScenes2And5AndTheDefaultScene)
{
    Bauen(DisplayBaum() + NeueSzenenFunktion() + Szene(0, 5) + Szene(1, 2));
    const std::string sSlot = "01" + [] {
        std::string s;
        for (int n = 0; n < 12; ++n)
            s += " 01 00 00 00";
        return s;
    }() + " 00 00";
    const std::string sLeer = Hex(std::vector<std::uint8_t>(51, 0xFF));
    const std::string sLeer2 = Hex(std::vector<std::uint8_t>(102, 0xFF));
    EXPECT_EQ(Hex(pSzEeprom), sLeer + " " + sSlot + " " + sLeer2 + " " + sSlot);
    // The line table marks the lines of existing scenes (161 + 1 and 161 + 4) with line mode 1.
    EXPECT_TRUE(p->ParameterRBGeZeilen->SzeneVorhanden(10));
    EXPECT_TRUE(p->ParameterRBGeZeilen->SzeneVorhanden(13));
    EXPECT_FALSE(p->ParameterRBGeZeilen->SzeneVorhanden(9));
}

// floor(p x 5742089524897382 / 2^51): the exact product with the double nearest 2.55.
TEST(TParameterRBGeSzenenProzent, PercentagesToBytes)
{
    const int a[][2] = {{0, 0}, {1, 2}, {20, 50}, {40, 101}, {50, 127}, {60, 152}, {80, 203}, {100, 254}};
    for (const auto& f : a)
        EXPECT_EQ(TParameterRBGeSzenen::Prozentwert(static_cast<std::uint8_t>(f[0])), static_cast<std::uint32_t>(f[1]))
            << f[0] << " %";
}

TEST_F(TParameterRBGeSzenenTest, PercentageOutputsInTheSlot)
{
    Bauen(DisplayBaum() + NeueSzenenFunktion(2, 1) + Szene(0, 1, 20));
    EXPECT_EQ(Hex(pSzEeprom).substr(3, 11), "32 00 00 00");
}

// Scene numbers outside 1 to 8 or used twice used to be written past or over the slots.
TEST_F(TParameterRBGeSzenenTest, SceneNumberFindings)
{
    ErwarteBefund("TParameterRBGeSzenen::Einlesen()", "Ungültige Lichtszenennummer: 9"_ansi,
                  [&] { Bauen(DisplayBaum() + NeueSzenenFunktion() + Szene(0, 9)); });
    ErwarteBefund("TParameterRBGeSzenen::Einlesen()", "Lichtszenennummer mehrfach vergeben: 3"_ansi,
                  [&] { Bauen(DisplayBaum() + NeueSzenenFunktion() + Szene(0, 3) + Szene(1, 3)); });
    ErwarteBefund("TParameterRBGeSzenen::Erstellen()", "Dieses enum 'TEnumDatentypAusgang = 0 wird nicht unterstützt!"_ansi,
                  [&] { Bauen(DisplayBaum() + NeueSzenenFunktion(0)); });
}

} // namespace

} // namespace KavCompilerTest
