// Code tables of the display processor's fixed blocks: each row a setting, the block bytes it gives
// or the finding it ends with; and the password with its fallback setting.
#include "TTabellenFixture.h"

#include "TDbObjektTabelle.h"
#include "TObjektTabelle.h"
#include "TParameterRBGeAnzeige.h"
#include "TParameterRBGeDisplay.h"
#include "TParameterRBGeDrehgeber.h"
#include "TParameterRBGePasswort.h"
#include "TParameterRBGePiezoSummer.h"

#include <functional>

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

// The panel (4), its display (5) and the display's continuation record (11); the row's change is
// applied to one of them before the records are written.
struct tagSaetze
{
    // Fields 6 to 9, 10 to 13 and 14 to 17 are three buzzer signals: a tone code, a volume code
    // and two numbers that reach the block unchanged. Tone 0, 1 or 2 comes out as 1000, 2000 or
    // 3000, low byte first, so 1, 2, 10, 10 becomes D0 07 02 0A 0A. In the rows below the block's
    // fourth group repeats the third signal but ends in 00.
    TSatz Panel = TSatz(4, 6331, 1).P(4, 0).P(5, 1).P(6, 1).P(7, 2).P(8, 10).P(9, 10).P(10, 1).P(11, 2).P(12, 10)
                      .P(13, 10).P(14, 1).P(15, 2).P(16, 10).P(17, 10);
    // Fields 4 and 6 together give byte 5 of the display block: 1 with 3 gives 1E (30), 2 with 4
    // gives 3C (60). Field 4 = 0 gives 00 whatever field 6 holds, which is why the row with the
    // unsupported time 9 ends without a finding. Field 15 is the contrast: 1 gives 28 (40), 2
    // gives 3C (60).
    TSatz Display = TSatz(5, 6332, 4).P(4, 1).P(6, 3).P(7, 2).P(8, 1).P(11, 0).P(15, 1).Next(11);
    // Field 4 becomes the return time in byte 4: 0, 2 and 5 give 0, 5 and 60. Fields 7 to 9 feed
    // the rotary knob block, where sensitivity codes run against the block value: 0 gives 03, 1
    // gives 02. Of the flags, B(5) sets bit 0 and B(4) bit 1 of display byte 7, hence 01 for the
    // defaults here.
    TSatz Folge = TSatz(11, 2, 5).P(4, 2).P(7, 6).P(8, 150).P(9, 2).P(10, 0).B(4, false).B(5, true);
};

// A backlight enable object (identifier 45) of the record with handle 1: the display's where a row
// gives the display that handle.
TSatz TBuilderObjekt()
{
    // The object is written in every row, but field 4 ties it to handle 1 while the records have
    // the handles 4, 5, 11 and 90. It takes effect only in the row that renumbers the display to
    // 1, where byte 2 of the presentation block turns from 02 into 05.
    return TSatz(90, 806, 1).P(4, 1).P(9, 45);
}

struct tagFall
{
    const char* sName;
    // Gets the records by reference and edits them in place. The test hands it a fresh set of
    // defaults, so no row sees the change of another.
    std::function<void(tagSaetze&)> fnAendern;
    const char* sBlock;     // "Display" (the first 8 bytes), "Drehgeber", "Summer", "Anzeige"
    const char* sErwartet;  // bytes, or the finding
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// tagFall; without it a failing row would be printed as raw bytes.
void PrintTo(const tagFall& f, std::ostream* os)
{
    *os << f.sName << " -> " << f.sErwartet;
}

class TRBGeCodeTabelle : public TTabellenFixture, public ::testing::WithParamInterface<tagFall>
{
protected:
    // Runs one builder over a new block and returns the first nVorne bytes as hex text. Reading
    // stands outside the expectation, so a finding row pins its finding to Erstellen().
    template <class TBuilder>
    std::string Bauen(TCompiler* p, std::uint32_t dwGroesse, const char* sWo, std::size_t nVorne)
    {
        TAsmBlock* pBlock = NeuerBlock("Block", 0x10000, dwGroesse);
        TBuilder b(p, pBlock, 4);
        b.Einlesen();
        const std::string sErwartet = GetParam().sErwartet;
        // The start of the expected text decides the path. On the finding path the check is done
        // by ErwarteBefund, and the expected text is returned so that the caller's comparison
        // holds. The literal is UTF-8 and the finding ANSI, hence the conversion for the umlauts.
        if (sErwartet.rfind("Dieses enum", 0) == 0)
        {
            ErwarteBefund(sWo, Utf8ToAnsi(sErwartet), [&] { b.Erstellen(); });
            return sErwartet;
        }
        b.Erstellen();
        const std::string s = Hex(pBlock);
        // A byte takes two digits and a blank, except that the last has no blank: 8 bytes are 8 *
        // 3 - 1 = 23 characters. The minimum keeps a shorter block whole, so that the comparison
        // shows it.
        return s.substr(0, std::min(s.size(), nVorne * 3 - 1));
    }
};

TEST_P(TRBGeCodeTabelle, GivesItsBytes)
{
    // The display builder wants 2048 glyph bytes and answers a shorter stream with a warning box,
    // which no row here expects. The display block's 2073 bytes are a head of 25 and these 2048.
    const std::vector<std::uint8_t> aGlyphen(2048, 0);
    Zeichensatz.WriteBuffer(aGlyphen.data(), 2048);
    tagSaetze s;
    GetParam().fnAendern(s);
    auto p = NeuerCompiler(Text({s.Panel, s.Display, s.Folge, TBuilderObjekt()}));
    // The object table has to be attached and read before the builders run, as the presentation
    // block depends on whether the display has an enable object.
    p->ObjektTabelle = std::make_unique<TObjektTabelle>(p.get(), nullptr);
    p->ObjektTabelle->Einlesen();
    const std::string sBlock = GetParam().sBlock;
    std::string sIst;
    if (sBlock == "Display")
        sIst = Bauen<TParameterRBGeDisplay>(p.get(), 2073, "TParameterRBGeDisplay::Erstellen()", 8);
    else if (sBlock == "Drehgeber")
        sIst = Bauen<TParameterRBGeDrehgeber>(p.get(), 8, "TParameterRBGeDrehgeber::Erstellen()", 8);
    else if (sBlock == "Summer")
        sIst = Bauen<TParameterRBGePiezoSummer>(p.get(), 20, "TParameterRBGePiezoSummer::Erstellen()", 20);
    else
        sIst = Bauen<TParameterRBGeAnzeige>(p.get(), 11, "TParameterRBGeAnzeige::Erstellen()", 11);
    EXPECT_EQ(sIst, GetParam().sErwartet);
}

// Byte by byte for the rows that change the defaults: byte 2 is the language, 3 the contrast 40, 4
// the return time 5, 5 the standby time 30 and 7 the two flags. Bytes 0, 1 and 6 stay the same in
// every display row.
const char* const sDisplayStandard = "00 05 00 28 05 1E 64 01";

// A row changes few fields, so the other bytes show that nothing else moved. In the last
// presentation byte field 5 of the panel gives bit 0 and B(4) bit 2: 03 by default, 02 with field
// 5 = 0, 07 with B(4). The finding rows use a code just past a supported one. Row names become
// test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Faelle, TRBGeCodeTabelle,
    ::testing::Values(
        tagFall{"DisplayStandard", [](tagSaetze&) {}, "Display", sDisplayStandard},
        tagFall{"Sprache2KontrastHoch", [](tagSaetze& s) { s.Folge.P(10, 1); s.Display.P(15, 2); }, "Display",
                "00 05 01 3C 05 1E 64 01"},
        tagFall{"ZurueckNieStandbyAus", [](tagSaetze& s) { s.Folge.P(4, 0); s.Display.P(4, 0).P(6, 9); }, "Display",
                "00 05 00 28 00 00 64 01"},
        tagFall{"Zurueck60Zeit60", [](tagSaetze& s) { s.Folge.P(4, 5); s.Display.P(4, 2).P(6, 4); }, "Display",
                "00 05 00 28 3C 3C 64 01"},
        tagFall{"BeideFlags", [](tagSaetze& s) { s.Folge.B(4).B(5); }, "Display", "00 05 00 28 05 1E 64 03"},
        tagFall{"KeinFlag", [](tagSaetze& s) { s.Folge.B(4, false).B(5, false); }, "Display",
                "00 05 00 28 05 1E 64 00"},
        tagFall{"Sprache2", [](tagSaetze& s) { s.Folge.P(10, 2); }, "Display",
                "Dieses enum 'TEnumSprachenVorgabe = 2 wird nicht unterstützt!"},
        tagFall{"Kontrast3", [](tagSaetze& s) { s.Display.P(15, 3); }, "Display",
                "Dieses enum 'TEnumKontrast = 3 wird nicht unterstützt!"},
        tagFall{"Zurueck6", [](tagSaetze& s) { s.Folge.P(4, 6); }, "Display",
                "Dieses enum 'TEnumAutomatischZurDisplayEbene0 = 6 wird nicht unterstützt!"},
        tagFall{"Standby3", [](tagSaetze& s) { s.Display.P(4, 3); }, "Display",
                "Dieses enum 'TEnumStandbyModus = 3 wird nicht unterstützt!"},
        tagFall{"Zeit5", [](tagSaetze& s) { s.Display.P(6, 5); }, "Display",
                "Dieses enum 'TEnumZeitOhneBedienung = 5 wird nicht unterstützt!"},
        tagFall{"Knopf04Und15", [](tagSaetze& s) { s.Folge.P(7, 4).P(8, 150).P(9, 0); }, "Drehgeber",
                "1E 05 04 96 03 0A 05 0A"},
        tagFall{"KnopfMittel", [](tagSaetze& s) { s.Folge.P(9, 1); }, "Drehgeber", "1E 05 06 96 02 0A 05 0A"},
        tagFall{"Knopf3", [](tagSaetze& s) { s.Folge.P(9, 3); }, "Drehgeber",
                "Dieses enum 'TEnumEmpfindlichkeitDrehknopf = 3 wird nicht unterstützt!"},
        tagFall{"SummerSignal1", [](tagSaetze& s) { s.Panel.P(6, 0).P(7, 3).P(8, 5).P(9, 10); }, "Summer",
                "E8 03 03 05 0A D0 07 02 0A 0A D0 07 02 0A 0A D0 07 02 0A 00"},
        tagFall{"SummerLeiseWieSehrLeise", [](tagSaetze& s) { s.Panel.P(11, 0).P(15, 1).P(14, 2); }, "Summer",
                "D0 07 02 0A 0A D0 07 01 0A 0A B8 0B 01 0A 0A B8 0B 01 0A 00"},
        tagFall{"SummerTon3", [](tagSaetze& s) { s.Panel.P(10, 3); }, "Summer",
                "Dieses enum 'TEnumTonhoehe = 3 wird nicht unterstützt!"},
        tagFall{"SummerLaut4", [](tagSaetze& s) { s.Panel.P(15, 4); }, "Summer",
                "Dieses enum 'TEnumLautstaerke = 4 wird nicht unterstützt!"},
        tagFall{"AnzeigeMitFreigabeobjekt", [](tagSaetze& s) { s.Display.Ds.Handle = 1; s.Display.Next(11); }, "Anzeige",
                "08 00 05 03 80 E8 03 E8 03 09 03"},
        tagFall{"AnzeigeDatum1AmPm", [](tagSaetze& s) { s.Panel.P(4, 1).B(4); }, "Anzeige",
                "08 00 02 03 80 E8 03 E8 03 29 07"},
        tagFall{"AnzeigeHellDatum3", [](tagSaetze& s) { s.Display.P(11, 1).P(7, 3); s.Panel.P(4, 3).P(5, 0); },
                "Anzeige", "08 00 03 03 A0 E8 03 E8 03 2A 02"},
        tagFall{"AnzeigeDauer6", [](tagSaetze& s) { s.Display.P(8, 6); }, "Anzeige",
                "Dieses enum 'TEnumDauerLcdBeleuchtung = 6 wird nicht unterstützt!"},
        tagFall{"AnzeigeHell2", [](tagSaetze& s) { s.Display.P(11, 2); }, "Anzeige",
                "Dieses enum 'TEnumBeleuchtungsstaerkeVorgabe = 2 wird nicht unterstützt!"},
        tagFall{"AnzeigeDatum4", [](tagSaetze& s) { s.Panel.P(4, 4); }, "Anzeige",
                "Dieses enum 'TEnumDatumFormat = 4 wird nicht unterstützt!"},
        tagFall{"AnzeigeModus4", [](tagSaetze& s) { s.Display.P(7, 4); }, "Anzeige",
                "Dieses enum 'TEnumHintergrundBeleuchtung = 4 wird nicht unterstützt!"}),
    [](const auto& info) { return std::string(info.param.sName); });

class TRBGePasswortTest : public TTabellenFixture
{
protected:
    // Builds both password blocks for one text and returns the two EEPROM bytes, low byte first.
    // Settings must be in place before the call, because it creates the compiler and runs the
    // builder. The check inside is an EXPECT, since the ASSERT macros do not compile in a function
    // that returns a value.
    std::string Passwort(const char* sText)
    {
        tagSaetze s;
        s.Folge.Ds.String3 = sText;
        auto p = NeuerCompiler(Text({s.Panel, s.Display, s.Folge}));
        TAsmBlock* pPw = NeuerBlock("UserParameterRBGePasswort", 0x1271E, 1);
        TAsmBlock* pEeprom = NeuerBlock("UserParameterRBGePasswortEEPROM", 0x298, 2);
        TParameterRBGePasswort Pw(p.get(), pPw, pEeprom, 4);
        Pw.Einlesen();
        Pw.Erstellen();
        EXPECT_EQ(Hex(pPw), "00");
        return Hex(pEeprom);
    }
};

TEST_F(TRBGePasswortTest, TextAsNumberLowSixteenBits)
{
    // The text is read as decimal even with leading zeros: 0042 is 42 = 0x2A. 70000 is 0x11170, of
    // which 0x1170 remains, stored as 70 11. Text with a letter in it counts as no number as a
    // whole and gives 7395 = 0x1CE3, not the digits before the letter.
    EXPECT_EQ(Passwort("0042"), "2A 00");
    EXPECT_EQ(Passwort("9999"), "0F 27");
    EXPECT_EQ(Passwort("70000"), "70 11");
    EXPECT_EQ(Passwort("-1"), "FF FF");
    EXPECT_EQ(Passwort(""), "E3 1C");
    EXPECT_EQ(Passwort("12a4"), "E3 1C");
}

// The fallback password is the setting "DefaultPasswort", taken silently: the log holds the
// builder's name and nothing about the swap, neither the setting's value nor the password text.
TEST_F(TRBGePasswortTest, FallbackIsTheSettingAndIsNotLogged)
{
    SetProfil("Compiler", "DefaultPasswort", "1234");
    // Switches the log on before the first build, as the checks at the end need its text.
    SetProfil("Compiler", "Log", "1");
    EXPECT_EQ(Passwort("abcd"), "D2 04");
    // Any integer setting is the number written, its low 16 bits; only a setting that is no integer
    // gives 7395.
    const std::pair<const char*, const char*> aFaelle[] = {
        {"123", "7B 00"}, {"0123", "7B 00"}, {"12345", "39 30"}, {"70000", "70 11"}, {"-1", "FF FF"},
        {"12x4", "E3 1C"}, {"", "E3 1C"}, {"0x10", "E3 1C"}};
    for (const auto& [s, sBytes] : aFaelle)
    {
        SetProfil("Compiler", "DefaultPasswort", s);
        EXPECT_EQ(Passwort("abcd"), sBytes) << "'" << s << "'";
    }
    // Read after all runs, so the checks cover every setting tried above. The builder's name must
    // be found first: with an empty log the searches for forbidden texts would prove nothing.
    const std::string sLog = CompilerLog();
    EXPECT_NE(sLog.find(": TParameterRBGePasswort::Erstellen()\n"), std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("DefaultPasswort"), std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("Passwort ist"), std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("1234"), std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("7395"), std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("abcd"), std::string::npos) << sLog;
}

} // namespace

} // namespace KavCompilerTest
