// The display processor's scenes: the new panel's scene function (off, twelve switching outputs
// "Aus"/"Off"/"Ein"/"On") through line table and scene builder, scene slots, the exact percentage
// arithmetic, and the scene-number findings.
#include "TTabellenFixture.h"

#include "TModulTabelle.h"
#include "TParameterRBGLichtszenen.h"
#include "TParameterRBGeDatenpunkt.h"
#include "TParameterRBGeSzenen.h"
#include "TParameterRBGeZeilen.h"
#include "TRBGeTexte.h"

#include <filesystem>
#include <fstream>
#include <map>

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

// The new panel's scene function 500 below the panel 4: off, twelve switching outputs; the last
// side record (524) names nLetzterNext; nVerzoegerung is the delay between scene telegrams.
// Abweichend gives outputs (0-based) their own data type and value type.
std::string NeueSzenenFunktion(int nTyp = 1, int nWerteTyp = 0, int nLetzterNext = 0, int nVerzoegerung = 0,
                               const std::map<int, std::pair<int, int>>& Abweichend = {})
{
    std::string s = TSatz(500, 6385, 4).Next(501).P(3, nVerzoegerung).Zeile();
    for (int n = 0; n < 12; ++n)
    {
        const auto it = Abweichend.find(n);
        TSatz a(501 + 2 * n, 2, 500);
        a.Next(502 + 2 * n)
            .P(4, it != Abweichend.end() ? it->second.first : nTyp)
            .P(5, it != Abweichend.end() ? it->second.second : nWerteTyp);
        a.Ds.String2 = AnsiString(("Ausgang " + std::to_string(n + 1)).c_str());
        a.Ds.String3 = AnsiString(("Output " + std::to_string(n + 1)).c_str());
        TSatz b(502 + 2 * n, 2, 500);
        b.Next(n < 11 ? 503 + 2 * n : nLetzterNext);
        b.Ds.String2 = "Aus";
        b.Ds.String3 = "Off";
        b.Ds.String4 = "Ein";
        b.Ds.String5 = "On";
        s += a.Zeile() + b.Zeile();
    }
    return s;
}

// A scene numbered nNummer (handle 600 + 20 k) with its twelve outputs: switched on, not sent; the
// last side record names nLetzterNext.
std::string Szene(int k, int nNummer, int nProzent = 0, int nLetzterNext = 0, int nJalousie = 0)
{
    const int h = 600 + 20 * k;
    std::string s = TSatz(h, 6386, 4).P(1, nNummer).Next(h + 1).Zeile();
    for (int n = 0; n < 12; ++n)
        s += TSatz(h + 1 + n, 2, h).Next(n < 11 ? h + 2 + n : nLetzterNext).P(3, nProzent).P(5, nJalousie).B(4).Zeile();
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

// Output 1 a percentage value, output 2 a raw value, the rest switching: the value outputs' data
// points are numeric (type 1, no texts) with the factor 100/255 or 1.0, and they enter no state
// texts, so output 3's texts are the first behind the line table's.
TEST_F(TParameterRBGeSzenenTest, DataPointsOfValueOutputs)
{
    Bauen(DisplayBaum() + NeueSzenenFunktion(1, 0, 0, 0, {{0, {2, 1}}, {1, {2, 2}}}));
    for (const TDbRBGeDatenpunkt& d : p->ParameterRBGeDatenpunkt->Datenpunkte)
        if (d.nIndex == 149 || d.nIndex == 150)
        {
            EXPECT_EQ(d.eDatentyp, 1) << d.nIndex;
            EXPECT_EQ(d.nMaxTextIndex, 0) << d.nIndex;
            EXPECT_EQ(d.nTextAdresse, 0) << d.nIndex;
        }
    p->ParameterRBGeDatenpunkt->Erstellen();
    const std::string sDp = Hex(pDp);
    auto Record = [&](int n) { return sDp.substr(static_cast<std::size_t>(78 * (n - 1)), 77); };
    EXPECT_EQ(Record(149), "01 00 00 00 00 FF 00 00 00 00 00 00 00 C9 C8 C8 3E 01 00 00 80 3F 00 00 80 3F");
    EXPECT_EQ(Record(150), "01 00 00 00 00 FF 00 00 00 00 00 00 00 00 00 80 3F 01 00 00 80 3F 00 00 80 3F");
    EXPECT_EQ(Record(151), "00 0E 61 01 01 FF 00 00 00 00 00 00 00 00 00 80 3F 01 00 00 80 3F 00 00 80 3F");
}

// The delay keeps its low 8 bits; a scene that sends only output 12 ends its slot with the mask 00 08.
TEST_F(TParameterRBGeSzenenTest, DelayByteAndSendMask)
{
    std::string sSzene = TSatz(600, 6386, 4).P(1, 1).Next(601).Zeile();
    for (int n = 0; n < 12; ++n)
        sSzene += TSatz(601 + n, 2, 600).Next(n < 11 ? 602 + n : 0).B(3, n == 11).B(4).Zeile();
    const std::pair<int, const char*> aVerzoegerung[] = {{255, "FF"}, {300, "2C"}};
    for (const auto& [nVerzoegerung, sByte] : aVerzoegerung)
    {
        Bauen(DisplayBaum() + NeueSzenenFunktion(1, 0, 0, nVerzoegerung) + sSzene);
        EXPECT_EQ(Hex(pSz), sByte) << nVerzoegerung;
        EXPECT_EQ(Hex(pSzEeprom).substr(3 * 49), "00 08");
    }
}

// A switching value or send flag other than 0 or 1 in a scene row is refused with its stored byte as
// a signed number (the records hold flags, so only a row handed in directly carries one).
TEST_F(TParameterRBGeSzenenTest, SwitchingValueAndSendFlagFindings)
{
    Bauen(DisplayBaum() + NeueSzenenFunktion());
    const char* sSzene = "TParameterRBGeSzenen::ErstellenSzene()";
    struct
    {
        bool bSenden; // the send flag of output 4, else the switching value of output 1
        std::uint8_t b;
        const char* sWert;
    } const aFaelle[] = {{false, 2, "2"}, {false, 200, "-56"}, {true, 2, "2"}};
    for (const auto& f : aFaelle)
    {
        TDbParameterRBGLichtszene Zeile;
        Zeile.nSzenenNummer = 1;
        (f.bSenden ? Zeile.Ausgaenge[3].eAusgangSenden : Zeile.Ausgaenge[0].eEinAus) = f.b;
        ErwarteBefund(sSzene, Utf8ToAnsi(std::string("Dieses enum 'TEnumBool = ") + f.sWert + " wird nicht unterstützt!"),
                      [&] { p->ParameterRBGeSzenen->ErstellenSzene(Zeile); });
    }
}

// Scene numbers outside 1 to 8 or used twice used to be written past or over the slots. The numbers
// are checked before the first byte, so a refused run leaves both blocks empty.
TEST_F(TParameterRBGeSzenenTest, SceneNumberFindings)
{
    ErwarteBefund("TParameterRBGeSzenen::Erstellen()", "Ungültige Lichtszenennummer: 9"_ansi,
                  [&] { Bauen(DisplayBaum() + NeueSzenenFunktion() + Szene(0, 9)); });
    EXPECT_TRUE(pSz->Daten().empty());
    ErwarteBefund("TParameterRBGeSzenen::Erstellen()", "Lichtszenennummer mehrfach vergeben: 3"_ansi,
                  [&] { Bauen(DisplayBaum() + NeueSzenenFunktion() + Szene(0, 3) + Szene(1, 3)); });
    EXPECT_TRUE(pSzEeprom->Daten().empty());
    ErwarteBefund("TParameterRBGeSzenen::Erstellen()", "Dieses enum 'TEnumDatentypAusgang = 0 wird nicht unterstützt!"_ansi,
                  [&] { Bauen(DisplayBaum() + NeueSzenenFunktion(0)); });
}

// The value type of a value output and the position of a blind output: in a scene's slot first, and
// the value type again after the slots, with or without scenes. A stored byte 200 shows as -56.
TEST_F(TParameterRBGeSzenenTest, ValueTypeAndBlindPositionFindings)
{
    const char* sSzene = "TParameterRBGeSzenen::ErstellenSzene()";
    const char* sAlle = "TParameterRBGeSzenen::Erstellen()";
    const auto sWerteTyp = "Dieses enum 'TEnumWerteTyp = 3 wird nicht unterstützt!"_ansi;
    ErwarteBefund(sSzene, sWerteTyp, [&] { Bauen(DisplayBaum() + NeueSzenenFunktion(2, 3) + Szene(0, 1)); });
    ErwarteBefund(sAlle, sWerteTyp, [&] { Bauen(DisplayBaum() + NeueSzenenFunktion(2, 3)); });
    ErwarteBefund(sAlle, "Dieses enum 'TEnumWerteTyp = 0 wird nicht unterstützt!"_ansi,
                  [&] { Bauen(DisplayBaum() + NeueSzenenFunktion(2, 0)); });
    ErwarteBefund(sSzene, "Dieses enum 'TEnumJalousiePosition = 2 wird nicht unterstützt!"_ansi,
                  [&] { Bauen(DisplayBaum() + NeueSzenenFunktion(3) + Szene(0, 1, 0, 0, 2)); });
    ErwarteBefund(sSzene, "Dieses enum 'TEnumJalousiePosition = -56 wird nicht unterstützt!"_ansi,
                  [&] { Bauen(DisplayBaum() + NeueSzenenFunktion(3) + Szene(0, 1, 0, 0, 200)); });
    // Positions 0 and 1 pass, as the value types 1 and 2 do.
    Bauen(DisplayBaum() + NeueSzenenFunktion(3) + Szene(0, 1, 0, 0, 1));
    EXPECT_EQ(Hex(pSzEeprom).substr(3, 11), "01 00 00 00");
    Bauen(DisplayBaum() + NeueSzenenFunktion(2, 2) + Szene(0, 1));
}

// Both processors' scene builders read the same records through the same readers: each row's
// records give the same rows or the same finding (caption and text) on the bus side and on the
// display side.
struct tagLeseFall
{
    const char* sName;
    std::string sSaetze;
    const char* sWo; // nullptr: read without a finding
    const char* sBefund;
    int nFunktion = 0;       // the scene function's handle read
    std::size_t nSzenen = 0; // the scene rows read
};

class TSzenenLesenTest : public TParameterRBGeSzenenTest, public ::testing::WithParamInterface<tagLeseFall>
{
};

TEST_P(TSzenenLesenTest, BothSidesAlike)
{
    const tagLeseFall& f = GetParam();
    p = NeuerCompiler(DisplayBaum() + f.sSaetze);
    p->ModulTabelle = std::make_unique<TModulTabelle>(p.get(), nullptr);
    p->ModulTabelle->Einlesen();
    TParameterRBGLichtszenen Bus(p.get(), NeuerBlock("UserParameterRBGLichtszenen", 1344, 50), 4);
    TParameterRBGeSzenen Anzeige(p.get(), NeuerBlock("UserParameterRBGeSzenen", 0x125F1, 1),
                                 NeuerBlock("UserParameterRBGeSzenenEEPROM", 0x100, 408), nullptr, 4);
    if (f.sWo != nullptr)
    {
        ErwarteBefund(f.sWo, Utf8ToAnsi(f.sBefund), [&] { Bus.Einlesen(); });
        ErwarteBefund(f.sWo, Utf8ToAnsi(f.sBefund), [&] { Anzeige.Einlesen(); });
        return;
    }
    Bus.Einlesen();
    Anzeige.Einlesen();
    const TDbParameterRBGLichtszFkt& b = Bus;
    const TDbParameterRBGLichtszFkt& a = Anzeige;
    EXPECT_EQ(b.nHandle, f.nFunktion);
    EXPECT_EQ(Bus.Lichtszenen.size(), f.nSzenen);
    EXPECT_EQ(a.nHandle, b.nHandle);
    EXPECT_EQ(a.nVerzoegerungszeit, b.nVerzoegerungszeit);
    for (int n = 0; n < 12; ++n)
        EXPECT_EQ(a.Ausgang[n].eDatentypAusgang, b.Ausgang[n].eDatentypAusgang) << n;
    ASSERT_EQ(Anzeige.Lichtszenen.size(), Bus.Lichtszenen.size());
    for (std::size_t i = 0; i < Bus.Lichtszenen.size(); ++i)
        EXPECT_EQ(Anzeige.Lichtszenen[i].nSzenenNummer, Bus.Lichtszenen[i].nSzenenNummer);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, TSzenenLesenTest,
    ::testing::Values(
        // A panel without a scene function reads as one whose outputs have no data type.
        tagLeseFall{"NoSceneFunction", Szene(0, 2) + Szene(1, 1), nullptr, nullptr, 0, 2},
        tagLeseFall{"TwentyFourSideRecords", NeueSzenenFunktion() + Szene(0, 1), nullptr, nullptr, 500, 1},
        // Records of another module pass the type filter but are not the panel's.
        tagLeseFall{"OtherModulesRecords",
                    TSatz(490, 6385, 999).Zeile() + NeueSzenenFunktion() + TSatz(480, 6386, 999).P(1, 3).Zeile(),
                    nullptr, nullptr, 500, 0},
        tagLeseFall{"TwentyFiveSideRecords", NeueSzenenFunktion(1, 0, 525) + TSatz(525, 2, 500).Zeile(),
                    "TDbParameterRBGLichtszFkt::Einlesen()", "Zu viele Ausgänge für die Lichtszenenfkt"},
        tagLeseFall{"BrokenFunctionChain", NeueSzenenFunktion(1, 0, 999), "TDbParameterRBGLichtszFkt::Einlesen()",
                    "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)"},
        tagLeseFall{"FunctionChainLoop", NeueSzenenFunktion(1, 0, 501), "TDbParameterRBGLichtszFkt::Einlesen()",
                    "Schleife in der Next-Kette: der Datensatz mit dem Handle 501 kommt zweimal vor"},
        tagLeseFall{"BrokenSceneChain", NeueSzenenFunktion() + Szene(0, 1, 0, 999),
                    "TDbParameterRBGLichtszene::Einlesen()", "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)"}),
    [](const ::testing::TestParamInfo<tagLeseFall>& i) { return std::string(i.param.sName); });

// What each member is read from: the scene function and its side-record pairs, each scene and its
// side records; the scenes, stored as 3, 1, 2, stand sorted; outputs without side records keep
// their construction values.
TEST_F(TParameterRBGeSzenenTest, ReadersTakeEachFieldFromItsRecord)
{
    std::string s = TSatz(500, 6385, 4).Next(501).P(3, 25).B(4).Zeile();
    TSatz a(501, 2, 500), b(502, 2, 500);
    a.Next(502).P(4, 0x102).P(5, 0x201);
    a.Ds.String2 = "Licht";
    a.Ds.String3 = "Light";
    b.Ds.String2 = "Aus";
    b.Ds.String3 = "Off";
    b.Ds.String4 = "Ein";
    b.Ds.String5 = "On";
    s += a.Zeile() + b.Zeile();
    TSatz Szene3(600, 6386, 4), Szene1(620, 6386, 4), Szene2(640, 6386, 4);
    Szene3.P(1, 3).P(4, 0x101).B(4).Next(601);
    Szene3.Ds.String3 = "drei";
    Szene3.Ds.String4 = "Szene 3";
    Szene3.Ds.String5 = "Scene 3";
    Szene1.P(1, 1);
    Szene2.P(1, 2).P(4, 2);
    s += Szene3.Zeile() + TSatz(601, 2, 600).Next(602).P(3, 0x150).P(4, 200).P(5, 1).B(3).Zeile() +
         TSatz(602, 2, 600).B(4).Zeile() + Szene1.Zeile() + Szene2.Zeile();
    p = NeuerCompiler(DisplayBaum() + s);
    p->ModulTabelle = std::make_unique<TModulTabelle>(p.get(), nullptr);
    p->ModulTabelle->Einlesen();
    TParameterRBGLichtszenen Bus(p.get(), NeuerBlock("UserParameterRBGLichtszenen", 1344, 50), 4);
    Bus.Einlesen();

    const TDbParameterRBGLichtszFkt& f = Bus;
    EXPECT_EQ(f.nHandle, 500);
    EXPECT_EQ(f.nParent, 4);
    EXPECT_EQ(f.nVerzoegerungszeit, 25);
    EXPECT_EQ(f.eLichtszenenFunktion, 1);
    const TDbParameterRBGLichtszFkt::TAusgang& A = f.Ausgang[0];
    EXPECT_EQ(A.eDatentypAusgang, 2);
    EXPECT_EQ(A.eWerteTyp, 1);
    EXPECT_EQ(A.sTextSprache1, "Licht");
    EXPECT_EQ(A.sTextSprache2, "Light");
    EXPECT_EQ(A.sAbbildung0Sprache1, "Aus");
    EXPECT_EQ(A.sAbbildung0Sprache2, "Off");
    EXPECT_EQ(A.sAbbildung1Sprache1, "Ein");
    EXPECT_EQ(A.sAbbildung1Sprache2, "On");
    EXPECT_EQ(f.Ausgang[1].eDatentypAusgang, 0);
    EXPECT_EQ(f.Ausgang[1].sAbbildung1Sprache2, "");

    ASSERT_EQ(Bus.nAnzahlSzenen, 3);
    ASSERT_EQ(Bus.Lichtszenen.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Bus.Lichtszenen[i].nSzenenNummer, i + 1) << i;
    const TDbParameterRBGLichtszene& z = Bus.Lichtszenen[2];
    EXPECT_EQ(z.nHandle, 600);
    EXPECT_EQ(z.nParent, 4);
    EXPECT_EQ(z.ePolaritaetObjekt, 1);
    EXPECT_EQ(z.eSzenenabrufUeberObjekt, 1);
    EXPECT_EQ(z.sString3, "drei");
    EXPECT_EQ(z.sTextSprache1, "Szene 3");
    EXPECT_EQ(z.sTextSprache2, "Scene 3");
    const tagSzenenAusgangWert& w = z.Ausgaenge[0];
    EXPECT_EQ(w.nProzentwert, 0x50);
    EXPECT_EQ(w.nWert, 200);
    EXPECT_EQ(w.eJalousiePosition, 1);
    EXPECT_EQ(w.eAusgangSenden, 1);
    EXPECT_EQ(w.eEinAus, 0);
    EXPECT_EQ(z.Ausgaenge[1].eEinAus, 1);
    EXPECT_EQ(z.Ausgaenge[2].nWert, 0);
    EXPECT_EQ(Bus.Lichtszenen[1].ePolaritaetObjekt, 2); // read without complaint
}

// Without a scene function every output has data type 0: the display side refuses it in its write
// phase (in the first scene's slot, or after the slots), as it refuses any output without a data type.
TEST_F(TParameterRBGeSzenenTest, NoSceneFunctionIsRefusedWhenWriting)
{
    const auto sBefund = "Dieses enum 'TEnumDatentypAusgang = 0 wird nicht unterstützt!"_ansi;
    ErwarteBefund("TParameterRBGeSzenen::Erstellen()", sBefund, [&] { Bauen(DisplayBaum()); });
    ErwarteBefund("TParameterRBGeSzenen::ErstellenSzene()", sBefund, [&] { Bauen(DisplayBaum() + Szene(0, 1)); });
}

} // namespace

} // namespace KavCompilerTest
