// The display processor's fixed blocks over the records of a new panel (the panel model's display
// tree with the panel defaults) and their code tables: display with character set, rotary knob,
// buzzer, presentation, password, heating clock.
#include "TTabellenFixture.h"

#include "StandardZeichensatz.h"
#include "TDbParameterRBGAllgemein.h"
#include "TRBGeTexte.h"
#include "TObjektTabelle.h"
#include "TParameterRBGeAnzeige.h"
#include "TParameterRBGeDisplay.h"
#include "TParameterRBGeDrehgeber.h"
#include "TParameterRBGeHeizungsUhr.h"
#include "TParameterRBGePasswort.h"
#include "TParameterRBGePiezoSummer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The record lines of the model's golden display tree of a new panel, with the new panel record
// (handle 4) in front: "TT.MM.JJ", 24 hours, no AM/PM, every signal "Mittel", "Mittel", 1 s, 1 s.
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

class TRBGeFesteBloeckeTest : public TTabellenFixture
{
protected:
    std::unique_ptr<TCompiler> Panel(const std::string& sSaetze = NeuesPanel())
    {
        auto p = NeuerCompiler(sSaetze);
        p->ObjektTabelle = std::make_unique<TObjektTabelle>(p.get(), nullptr);
        p->ObjektTabelle->Einlesen();
        return p;
    }
    template <class TBuilder>
    std::string Block(TCompiler* p, const char* sName, std::uint32_t dwStart, std::uint32_t dwGroesse)
    {
        TAsmBlock* pBlock = NeuerBlock(sName, dwStart, dwGroesse);
        TBuilder b(p, pBlock, 4);
        b.Einlesen();
        b.Erstellen();
        return Hex(pBlock);
    }
    void Zeichensatz(const Bytes& a)
    {
        Zeichensatz_.Clear();
        if (!a.empty())
            Zeichensatz_.WriteBuffer(a.data(), static_cast<int>(a.size()));
    }
    TMemoryStream& Zeichensatz_ = TCompilerFixture::Zeichensatz;
};

TEST_F(TRBGeFesteBloeckeTest, NewPanel)
{
    Bytes aGlyphen(2048);
    for (std::size_t i = 0; i < aGlyphen.size(); ++i)
        aGlyphen[i] = static_cast<std::uint8_t>(i * 7);
    Zeichensatz(aGlyphen);
    auto p = Panel();
    const std::string sDisplay = Block<TParameterRBGeDisplay>(p.get(), "UserParameterRBGeDisplay", 0x100D6, 2073);
    EXPECT_EQ(sDisplay.substr(0, 25 * 3 - 1), "00 05 00 28 05 1E 64 01 4C 43 44 46 6F 6E 74 20 31 2E 30 00 00 01 08 06 0A");
    EXPECT_EQ(sDisplay.substr(25 * 3), Hex(aGlyphen));
    EXPECT_EQ(Block<TParameterRBGeDrehgeber>(p.get(), "UserParameterRBGeDrehgeber", 0x1004B, 8),
              "1E 05 06 96 01 0A 05 0A");
    EXPECT_EQ(Block<TParameterRBGePiezoSummer>(p.get(), "UserParameterRBGePiezoSummer", 0x10053, 20),
              "D0 07 02 0A 0A D0 07 02 0A 0A D0 07 02 0A 0A D0 07 02 0A 00");
    EXPECT_EQ(Block<TParameterRBGeAnzeige>(p.get(), "UserParameterRBGeAnzeige", 0x10C1E, 11),
              "08 00 02 03 80 E8 03 E8 03 09 03");
    EXPECT_EQ(Block<TParameterRBGeHeizungsUhr>(p.get(), "UserParameterRBGeHeizungsUhrEEPROM", 0x29A, 91), "FF");
    TAsmBlock* pPw = NeuerBlock("UserParameterRBGePasswort", 0x1271E, 1);
    TAsmBlock* pPwEeprom = NeuerBlock("UserParameterRBGePasswortEEPROM", 0x298, 2);
    TParameterRBGePasswort Pw(p.get(), pPw, pPwEeprom, 4);
    Pw.Einlesen();
    Pw.Erstellen();
    EXPECT_EQ(Hex(pPw), "00");
    EXPECT_EQ(Hex(pPwEeprom), "E3 1C");
}

// A stream that cannot deliver 2048 bytes: the default character set and one warning box.
TEST_F(TRBGeFesteBloeckeTest, ShortCharacterSetGivesTheDefaultAndAWarning)
{
    for (std::size_t n : {std::size_t{0}, std::size_t{2047}})
    {
        Zeichensatz(Bytes(n, 0x11));
        auto p = Panel();
        Dialogs->Expect(IDOK, "Fehler", "Beim Laden des Zeichensatzes ist ein Fehler aufgetreten.");
        const std::string s = Block<TParameterRBGeDisplay>(p.get(), "UserParameterRBGeDisplay", 0x100D6, 2073);
        Dialogs.Check();
        EXPECT_EQ(s.substr(25 * 3), Hex(Bytes(StandardZeichensatz().begin(), StandardZeichensatz().end()))) << n;
    }
    Zeichensatz(Bytes(3000, 0x22));
    auto p = Panel();
    const std::string s = Block<TParameterRBGeDisplay>(p.get(), "UserParameterRBGeDisplay", 0x100D6, 2073);
    EXPECT_EQ(s.substr(25 * 3), Hex(Bytes(2048, 0x22))) << "the first 2048 bytes of a longer stream";
}

TEST_F(TRBGeFesteBloeckeTest, DefaultCharacterSetGivenGlyphsAndEmptyCodes)
{
    const auto& a = StandardZeichensatz();
    auto Glyph = [&](int c) { return Hex(Bytes(a.begin() + 8 * c, a.begin() + 8 * c + 8)); };
    EXPECT_EQ(Glyph(0x41), "3F 44 44 44 3F 00 00 00");
    EXPECT_EQ(Glyph(0x67), "0E 11 11 11 0F 00 15 80");
    // 0x7F: a checkerboard over columns 0-4, rows 1-9 (row 1 column 0 set).
    EXPECT_EQ(Glyph(0x7F), "2A 55 2A 55 2A 00 99 80");
    std::vector<int> aLeer = {0x00, 0x8F, 0x90, 0x9F, 0xA0};
    for (int c = 0x15; c <= 0x20; ++c)
        aLeer.push_back(c);
    for (int c = 0x81; c <= 0x8D; ++c)
        aLeer.push_back(c);
    for (int c = 0x93; c <= 0x9D; ++c)
        aLeer.push_back(c);
    for (int c = 0; c < 256; ++c)
    {
        const bool bLeer = std::find(aLeer.begin(), aLeer.end(), c) != aLeer.end();
        EXPECT_EQ(Glyph(c) == "00 00 00 00 00 00 00 00", bLeer) << std::hex << c;
        // Column 5 and row 0 stay empty.
        EXPECT_EQ(a[static_cast<std::size_t>(8 * c + 5)], 0) << std::hex << c;
        EXPECT_EQ(a[static_cast<std::size_t>(8 * c + 7)] & 0x3F, 0) << std::hex << c;
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(a[static_cast<std::size_t>(8 * c + k)] & 0x80, 0) << std::hex << c;
    }
}

// The panel record reader: the panel record with the lower key (the earlier line) counts, its chain and the display
// record's chain are followed to their ends, and the first continuation record of the display
// record gives the last group; each search that fails is a finding.
TEST_F(TRBGeFesteBloeckeTest, PanelRecordReader)
{
    auto Saetze = [](int nPanelNext, int nLetzteNext) {
        return Text({TSatz(7, ncKavRaumbediengeraet).P(4, 300).Next(nPanelNext), TSatz(2, ncKavRaumbediengeraet).P(4, 1),
                     TSatz(3, 2, 7), TSatz(5, ncKavDisplay, 2).P(4, -1).Next(6), TSatz(6, 2, 5).P(4, 9).Next(8),
                     TSatz(8, 2, 5).Next(9), TSatz(9, 2, 5).Next(nLetzteNext)});
    };
    auto p = NeuerCompiler(Saetze(3, 0));
    TDbParameterRBGAllgemein r;
    r.Einlesen(p.get());
    EXPECT_EQ(r.nHandleRBG, 7);
    EXPECT_EQ(r.eDatumFormat, 44) << "300 arrives as its low byte";
    EXPECT_EQ(r.nHandleDisplay, 5);
    EXPECT_EQ(r.eStandbyModus, 255);
    EXPECT_EQ(r.eAutomatischZurEbene0, 9) << "from the first continuation record";

    const char* sWo = "TDbParameterRBGAllgemein::Einlesen()";
    const auto sNext = "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)"_ansi;
    for (const auto& [s, sBefund] : std::vector<std::pair<std::string, AnsiString>>{
             {Saetze(99, 0), sNext},
             {Saetze(3, 99), sNext},
             {Text({TSatz(5, ncKavDisplay, 2).Next(6), TSatz(6, 2, 5)}),
              "Suchfehler: Src->Find<int>(Typ, ncKavRaumbediengeraet)"_ansi},
             {Text({TSatz(2, ncKavRaumbediengeraet)}), "Suchfehler: Src->Find<int>(Typ, ncKavDisplay)"_ansi},
             // A chain that comes back to one of its records, and a display without continuation record.
             {Saetze(3, 6), "Schleife in der Next-Kette: der Datensatz mit dem Handle 6 kommt zweimal vor"_ansi},
             {Text({TSatz(2, ncKavRaumbediengeraet), TSatz(5, ncKavDisplay, 2)}),
              "Datensatz ohne Folgedatensatz: Handle 5"_ansi}})
    {
        auto pFalsch = NeuerCompiler(s);
        TDbParameterRBGAllgemein f;
        ErwarteBefund(sWo, sBefund, [&] { f.Einlesen(pFalsch.get()); });
    }

    // The panel's driver is asked for before the display record is searched.
    SollTreiber({0x10});
    auto pOhneTreiber = NeuerCompiler(Text({TSatz(2, ncKavRaumbediengeraet)}));
    TDbParameterRBGAllgemein f;
    ErwarteBefund("TCompiler::GetSollModulTreiberDescriptor()", "Keine Modulinformation für Modultyp 0043 gefunden"_ansi,
                  [&] { f.Einlesen(pOhneTreiber.get()); });
    EXPECT_EQ(f.nHandleRBG, 2);
}

} // namespace

} // namespace KavCompilerTest
