// The line-function step of the display processor's line table on single rows: brightness and value
// lines with their number texts and arithmetic, enumerated states, widths, and the findings.
#include "TTabellenFixture.h"

#include "TDbFkt.h"
#include "TModulTabelle.h"
#include "TParameterRBGeDatenpunkt.h"
#include "TParameterRBGeZeilen.h"
#include "TRBGeTexte.h"

#include <cstring>
#include <functional>

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

// The data point keeps its step, factor and offset as the bits of a float in an integer. The bits
// are copied because a cast would convert the number instead: 0x3F800000 has to become 1.0, not
// 1065353216.
float AlsFloat(std::uint32_t u)
{
    float f = 0;
    std::memcpy(&f, &u, 4);
    return f;
}

class TRBGeZeilenFunktionTest : public TTabellenFixture
{
protected:
    void SetUp() override
    {
        TTabellenFixture::SetUp();
        p = NeuerCompiler(Text({TSatz(4, 6331, 1), TSatz(5, 6332, 4)}));
        // The line step enters its data point and its state texts in these two tables through the
        // compiler, so both must exist before the first line is built. The tests read the results
        // back from them.
        p->ParameterRBGeDatenpunkt =
            std::make_unique<TParameterRBGeDatenpunkt>(p.get(), NeuerBlock("UserParameterRBGeDatenpunkt", 0x113A9, 4680), 4);
        p->RBGeTexte = std::make_unique<TRBGeTexte>(p.get(), NeuerBlock("S1", 0x12800, 6400), NeuerBlock("S2", 0x14200, 6400),
                                                    NeuerBlock("E", 0x16100, 32000), 4);
        pBlock = NeuerBlock("UserParameterRBGeZeilen", 0x10C29, 1920);
        pZeilen = std::make_unique<TParameterRBGeZeilen>(p.get(), pBlock, nullptr, 4, nullptr, nullptr);
        // The tests call the step for single rows and skip the reading of records, so state the
        // step relies on is set by hand.
        pZeilen->bDpAttribut1 = 1;
        pZeilen->eBarGraphAnbindung = 0xFF;
    }
    // A menu line with function eFunktion and data point 1.
    TDbKavRBGZeile Menue(int eFunktion)
    {
        // Function rows are tied to their line by nParent = 30, the handle set here; a row with
        // another parent would not belong to this line. Handle and some other members are
        // qualified in these tests because the row type inherits members of the same name from its
        // level-0 and level-1 parts.
        TDbKavRBGZeile z;
        z.nTyp = ncKavZeileDisplayEbene1;
        z.TDbKavRBGZeile::nHandle = 30;
        z.eFunktion = static_cast<std::uint8_t>(eFunktion);
        z.bZeileAktiv = 1;
        z.nDatenpunktNr = 1;
        return z;
    }
    // The block grows with each call and the result is the hex of everything in it. An entry is 8
    // bytes or 24 characters, so the second entry starts at 24 and the third at 48. The row is
    // passed by reference because the step writes back into it, for instance eDatentyp and
    // eWertKennung; tests therefore take a fresh row for a new build.
    std::string Bauen(TDbKavRBGZeile& z)
    {
        pZeilen->ErstellenZeile(z);
        return Hex(pBlock);
    }
    // The data point entered last. It may be called only after a line that entered one, since
    // back() on an empty list is undefined.
    const TDbRBGeDatenpunkt& Punkt() const { return p->ParameterRBGeDatenpunkt->Datenpunkte.back(); }
    void Helligkeit(const char* sMin, const char* sMax, const char* sSchritt)
    {
        TDbKavFktHelligkeitswert f;
        f.nParent = 30;
        f.nHandle = 31;
        f.sMinWert = sMin;
        f.sMaxWert = sMax;
        f.sSchrittweite = sSchritt;
        // Replaces the whole list, so the line finds exactly this row. Handle 31 is the one the
        // findings name; the value rows use 32.
        pZeilen->DbFktHelligkeitswert->Funktionen = {f};
    }
    // Stores a neutral value row and returns the stored copy, so a test can still change it before
    // building. The reference holds until the next call, which replaces the list. A gain of 1
    // leaves the limits as they are; 0 would make them infinite.
    TDbKavFktWert& Wert(int eEis, const char* sMin, const char* sMax)
    {
        TDbKavFktWert f;
        f.nParent = 30;
        f.nHandle = 32;
        f.eEisTyp = static_cast<std::uint8_t>(eEis);
        f.dVerstaerkung = 1.0;
        f.sWertMinWf = sMin;
        f.sWertMaxWf = sMax;
        pZeilen->DbFktWert->Funktionen = {f};
        return pZeilen->DbFktWert->Funktionen[0];
    }

    // Declared before the line table, which holds a plain pointer to it, so that it is destroyed
    // after it.
    std::unique_ptr<TCompiler> p;
    std::unique_ptr<TParameterRBGeZeilen> pZeilen;
    TAsmBlock* pBlock = nullptr;
};

// Brightness percentages in double on the single-precision factor (single precision gives 128 for 50).
TEST_F(TRBGeZeilenFunktionTest, BrightnessLine)
{
    // The factor bits 0x3EC8C8C9 are a float slightly above 100 / 255. 100 divided by it is
    // 254.999996 and still has to give 255, while 50 gives 127.499998 and has to stay 127. That
    // fits adding a half and cutting off the fraction, and it shows why precision matters: in
    // single precision the second quotient becomes 127.5 and would go up to 128.
    Helligkeit("0", "100", "1");
    auto z = Menue(6);
    EXPECT_EQ(Bauen(z), "04 22 01 00 00 FF 03 00");
    EXPECT_EQ(Punkt().eDatentyp, 1);
    EXPECT_EQ(Punkt().nMinimum, 0u);
    EXPECT_EQ(Punkt().nMaximum, 255u);
    EXPECT_EQ(AlsFloat(Punkt().fSchritt1), 1.0f);
    EXPECT_EQ(Punkt().fFaktor, 0x3EC8C8C9u);
    Helligkeit("50", "100", "1");
    z = Menue(6);
    Bauen(z);
    EXPECT_EQ(Punkt().nMinimum, 127u);
    Helligkeit("5x", "100", "1");
    z = Menue(6);
    ErwarteBefund("TParameterRBGeZeilen::ErstellenZeile()",
                  "Parameter enthält ungültige Zeichen!\r\nHandle: 31\r\nParameter: sMinWert\r\nWert: \"5x\""_ansi,
                  [&] { pZeilen->ErstellenZeile(z); });
}

// A brightness limit whose quotient leaves the data point's 32 unsigned bits is the value line's
// finding, not a cast; the largest percentage that fits still passes.
TEST_F(TRBGeZeilenFunktionTest, BrightnessLimitsTheValueCannotHold)
{
    // The finding prints the factor with %g. Formatting the same bits the same way gives the
    // expected text, 0.392157, without a second copy of the number.
    const double dFaktor = AlsFloat(0x3EC8C8C9u);
    char szFaktor[32];
    std::snprintf(szFaktor, sizeof szFaktor, "%g", dFaktor);
    struct TFall
    {
        const char *sMin, *sMax, *sParameter;
    };
    // 1e12 percent divides to about 2.55e12, far past 4294967295, and -50 gives a negative
    // quotient. 1e39 lies beyond the range of a float but not of a double, and must end in the
    // same finding.
    for (const TFall& f : {TFall{"1e12", "100", "sMinWert"}, TFall{"0", "1e12", "sMaxWert"},
                           TFall{"-50", "100", "sMinWert"}, TFall{"0", "1e39", "sMaxWert"}})
    {
        Helligkeit(f.sMin, f.sMax, "1");
        auto z = Menue(6);
        ErwarteBefund("TParameterRBGeZeilen::ErstellenZeile()",
                      Utf8ToAnsi(std::string("Grenzwert durch die Verstärkung nicht darstellbar!\r\nHandle: 31\r\nParameter: ") +
                                 f.sParameter + "\r\nVerstärkung: " + szFaktor),
                      [&] { pZeilen->ErstellenZeile(z); });
    }
    // 1600000000 divided by the factor is about 4079999933.1, below 4294967295. With exactly
    // 0.392156863 the result would be 4080000000, so the last digits also pin the factor's bits.
    Helligkeit("0", "1600000000", "1");
    auto z = Menue(6);
    Bauen(z);
    EXPECT_EQ(Punkt().nMaximum, 4079999933u);
    // A quotient just below zero is truncated toward zero: 0, which the data point holds.
    Helligkeit("-0.2", "100", "1");
    auto z0 = Menue(6);
    Bauen(z0);
    EXPECT_EQ(Punkt().nMinimum, 0u);
}

TEST_F(TRBGeZeilenFunktionTest, ValueLines)
{
    auto& f = Wert(3, "0", "100");
    // A display format other than 0 makes the gain count: 100 / 0.39215687 is about 255. The row
    // built next keeps format 0 and with it the limit 100.
    f.eEis6AnzeigeFormat = 1;
    f.dVerstaerkung = 0.39215687;
    auto z = Menue(4);
    Bauen(z);
    EXPECT_EQ(Punkt().nMaximum, 255u);
    EXPECT_EQ(z.eWertKennung, 1);
    Wert(3, "0", "100");
    z = Menue(4);
    Bauen(z);
    EXPECT_EQ(Punkt().nMaximum, 100u) << "format 0 keeps the value";

    Wert(10, "0", "4294967295");
    z = Menue(4);
    Bauen(z);
    EXPECT_EQ(Punkt().eDatentyp, 5);
    EXPECT_EQ(Punkt().nMaximum, 0xFFFFFFFFu);
    // EIS type 10 reads the leading digits and ignores what follows, so 12a is 12.
    Wert(10, "0", "12a");
    z = Menue(4);
    Bauen(z);
    EXPECT_EQ(Punkt().nMaximum, 12u);
    // The two types differ in what they reject: type 10 refuses only a text without leading
    // digits, type 5 already a single letter behind the number.
    for (int eEis : {10, 5})
    {
        Wert(eEis, "0", eEis == 10 ? "abc" : "12a");
        z = Menue(4);
        ErwarteBefund("TParameterRBGeZeilen::ErstellenZeile()",
                      AnsiString("Parameter enthält ungültige Zeichen!\r\nHandle: 32\r\nParameter: sWertMaxWf\r\nWert: \""_ansi) +
                          (eEis == 10 ? "abc" : "12a") + "\"",
                      [&] { pZeilen->ErstellenZeile(z); });
    }
    Wert(11, "0", "1");
    z = Menue(4);
    ErwarteBefund("TParameterRBGeZeilen::ErstellenZeile()", "Dieses enum 'TEnumEISTyp = 11 wird nicht unterstützt!"_ansi,
                  [&] { pZeilen->ErstellenZeile(z); });
}

// The unsigned 32-bit type (EIS type 10) reads its limits as "%lu" does, but a number that 32 bits
// cannot hold is the finding that it is too large, not its low 32 bits.
TEST_F(TRBGeZeilenFunktionTest, UnsignedLimitsPast32BitsAreRefused)
{
    struct TFall
    {
        // A null sParameter marks a row that must pass with nMin and nMax; otherwise it names the
        // limit that is refused.
        const char *sMin, *sMax, *sParameter;
        std::uint32_t nMin = 0, nMax = 0;
    };
    // Size is judged by value, not by the number of digits: 00004294967295 passes with its leading
    // zeros. 4294967296 is 2 to the 32nd, whose low 32 bits would be a harmless-looking 0. In the
    // last row the number is too large and a letter follows it; the size decides the finding.
    const TFall aFaelle[] = {
        {"0", "4294967295", nullptr, 0, 0xFFFFFFFFu},
        {"00004294967295", "7 Watt", nullptr, 0xFFFFFFFFu, 7},
        {"0", "4294967296", "sWertMaxWf"},
        {"0", "99999999999", "sWertMaxWf"},
        {"4294967296", "1", "sWertMinWf"},
        {"0", "4294967296x", "sWertMaxWf"},
    };
    for (const TFall& f : aFaelle)
    {
        SCOPED_TRACE(std::string(f.sMin) + " .. " + f.sMax);
        Wert(10, f.sMin, f.sMax);
        auto z = Menue(4);
        if (f.sParameter == nullptr)
        {
            Bauen(z);
            EXPECT_EQ(Punkt().eDatentyp, 5);
            EXPECT_EQ(Punkt().nMinimum, f.nMin);
            EXPECT_EQ(Punkt().nMaximum, f.nMax);
            continue;
        }
        // The finding quotes the text of the limit it refuses, so the quoted value follows from
        // the parameter's name.
        const char* sWert = std::string(f.sParameter) == "sWertMinWf" ? f.sMin : f.sMax;
        ErwarteBefund("TParameterRBGeZeilen::ErstellenZeile()",
                      Utf8ToAnsi(std::string("Parameter ist zu groß!\r\nHandle: 32\r\nParameter: ") + f.sParameter +
                                 "\r\nWert: \"" + sWert + "\""),
                      [&] { pZeilen->ErstellenZeile(z); });
    }
}

// A gain that cannot turn an EIS 3 limit into 32 unsigned bits (0 gives an infinite quotient, a
// negative one a negative quotient) and a signed type's limit past its 32 bits are findings, not
// casts: too large above INT32_MAX, too small below INT32_MIN.
TEST_F(TRBGeZeilenFunktionTest, LimitsTheValueCannotHold)
{
    const AnsiString sWo = "TParameterRBGeZeilen::ErstellenZeile()";
    for (double dFaktor : {0.0, -2.0})
    {
        // The lower limit is 10 and not 0 so that it fails by itself: 10 / 0 is infinite and 10 /
        // -2 is -5, whereas 0 / -2 would be zero and fit. It is checked before the upper limit, so
        // the finding names sWertMinWf.
        auto& f = Wert(3, "10", "100");
        f.eEis6AnzeigeFormat = 2;
        f.dVerstaerkung = dFaktor;
        auto z = Menue(4);
        char sz[120];
        std::snprintf(sz, sizeof sz,
                      "Grenzwert durch die Verstärkung nicht darstellbar!\r\nHandle: 32\r\nParameter: sWertMinWf\r\n"
                      "Verstärkung: %g",
                      dFaktor);
        ErwarteBefund(sWo, Utf8ToAnsi(sz), [&] { pZeilen->ErstellenZeile(z); });
    }
    // EIS 12 and 13 are signed 8-bit values (type 2), EIS 5/6 signed 16-bit (type 4), EIS 8/9 signed
    // 32-bit (type 6): 2147483647 is their largest limit.
    for (int eEis : {12, 6, 8})
    {
        Wert(eEis, "0", "2147483647");
        auto z = Menue(4);
        Bauen(z);
        EXPECT_EQ(Punkt().nMaximum, 0x7FFFFFFFu) << eEis;
        Wert(eEis, "0", "4294967295");
        z = Menue(4);
        ErwarteBefund(sWo, "Parameter ist zu groß!\r\nHandle: 32\r\nParameter: sWertMaxWf\r\nWert: \"4294967295\""_ansi,
                      [&] { pZeilen->ErstellenZeile(z); });
        Wert(eEis, "-2147483649", "0");
        z = Menue(4);
        ErwarteBefund(sWo, "Parameter ist zu klein!\r\nHandle: 32\r\nParameter: sWertMinWf\r\nWert: \"-2147483649\""_ansi,
                      [&] { pZeilen->ErstellenZeile(z); });
    }
    // An unsigned type keeps the value's 32 bits.
    Wert(7, "0", "4294967295");
    auto z = Menue(4);
    Bauen(z);
    EXPECT_EQ(Punkt().eDatentyp, 3);
    EXPECT_EQ(Punkt().nMaximum, 0xFFFFFFFFu);
}

// A menu item's function code by its knob-press function: 0 no function, 3 -> 0, 4 -> 7, 5 -> 5,
// 6 -> 8; 1 and 2 are no menu-item functions.
TEST_F(TRBGeZeilenFunktionTest, MenuItemCodeByKnobPress)
{
    // The code sits above the two height bits of byte 0, so code 7 shows as 7 * 4 = 1C, code 5 as
    // 14 and code 8 as 20. No function is code 0x3F, which gives FC.
    const std::pair<int, const char*> aFaelle[] = {{0, "FC 22"}, {3, "00 22"}, {4, "1C 22"}, {5, "14 22"}, {6, "20 22"}};
    for (const auto& [nKnopf, sBytes] : aFaelle)
    {
        TDbKavFktMenuepunkt f;
        f.nParent = 30;
        f.nHandle = 33;
        f.eFktDrueckenDesDrehknopfes = static_cast<std::uint8_t>(nKnopf);
        pZeilen->DbFktMenuepunkt->Funktionen = {f};
        auto z = Menue(12);
        // 0xFFFF marks a line without a data point; the data type then comes back as 0xFF.
        z.nDatenpunktNr = 0xFFFF;
        const std::string h = Bauen(z);
        // The block keeps the entries of earlier rounds, so the newest is counted from the end:
        // its 8 bytes take 23 characters, and the first 5 are its first two bytes.
        EXPECT_EQ(h.substr(h.size() - 23, 5), sBytes) << nKnopf;
        EXPECT_EQ(z.eDatentyp, 0xFF);
    }
    for (int nKnopf : {1, 2})
    {
        TDbKavFktMenuepunkt f;
        f.nParent = 30;
        f.eFktDrueckenDesDrehknopfes = static_cast<std::uint8_t>(nKnopf);
        pZeilen->DbFktMenuepunkt->Funktionen = {f};
        auto z = Menue(12);
        ErwarteBefund("TParameterRBGeZeilen::ErstellenZeile()",
                      AnsiString("Dieses enum 'TEnumFktDrueckenDesDrehknopfes = ") + AnsiString(nKnopf) +
                          " wird nicht unterstützt!"_ansi,
                      [&] { pZeilen->ErstellenZeile(z); });
    }
}

// The line entry's own findings: a row of another type, a height code above 2, a knob-press
// function above 6.
TEST_F(TRBGeZeilenFunktionTest, LineEntryFindings)
{
    const AnsiString sWo = "TParameterRBGeZeilen::ErstellenZeile()";
    // The type is set to the panel's own, which is no line type. The next row has a valid type and
    // height 3; heights use two bits of byte 0, and only 0 to 2 are supported.
    TDbKavRBGZeile Fremd;
    Fremd.nTyp = 6331;
    ErwarteBefund(sWo, "Ungültiger Typ für Zeilenparameter"_ansi, [&] { pZeilen->ErstellenZeile(Fremd); });
    TDbKavRBGZeile Hoch;
    Hoch.nTyp = ncKavZeileDisplayEbene0;
    Hoch.TDbKavRBGZeileE0::eZeilenHoehe = 3;
    ErwarteBefund(sWo, "Dieses enum 'TEnumZeilenHoehe = 3 wird nicht unterstützt!"_ansi,
                  [&] { pZeilen->ErstellenZeile(Hoch); });
    auto& f = Wert(14, "0", "1");
    f.eFktDrueckenDesDrehknopfes = 7;
    auto z = Menue(4);
    ErwarteBefund(sWo, "Dieses enum 'TEnumFktDrueckenDesDrehknopfes = 7 wird nicht unterstützt!"_ansi,
                  [&] { pZeilen->ErstellenZeile(z); });
}

// The enumerations that only the display processor's line step reads: a level-0 value line's kind of
// value, a scene line's kind, and a value line's EIS 6 display format 3.
TEST_F(TRBGeZeilenFunktionTest, EnumerationsOnlyThisStepReadsAreFindings)
{
    const AnsiString sWo = "TParameterRBGeZeilen::ErstellenZeile()";
    // Function 1 makes this a value line, so the kind of value is read; 2 is the first code
    // without a meaning there.
    TDbKavRBGZeile e0;
    e0.nTyp = ncKavZeileDisplayEbene0;
    e0.eZeilenFunktion = 1;
    e0.eArtDesWertes = 2;
    ErwarteBefund(sWo, "Dieses enum 'TEnumArtDesWertes = 2 wird nicht unterstützt!"_ansi,
                  [&] { pZeilen->ErstellenZeile(e0); });

    TDbKavFktLichtszene Szene;
    Szene.nParent = 30;
    Szene.eLichtszene = 2;
    pZeilen->DbFktLichtszene->Funktionen = {Szene};
    auto z = Menue(10);
    ErwarteBefund(sWo, "Dieses enum 'TEnumLichtszene = 2 wird nicht unterstützt!"_ansi,
                  [&] { pZeilen->ErstellenZeile(z); });

    // Set on the stored row through the returned reference. Formats 0 to 2 are used by the other
    // tests and pass the enumeration check.
    Wert(3, "0", "1").eEis6AnzeigeFormat = 3;
    z = Menue(4);
    ErwarteBefund(sWo, "Dieses enum 'T_DB_EnumFunktionWert::TEnumEis6AnzeigeFormat = 3 wird nicht unterstützt!"_ansi,
                  [&] { pZeilen->ErstellenZeile(z); });
}

// Bit 4 of byte 1: a level-0 line takes Bool4 of the level-0 display record, a menu line its own
// password protection; a value other than 0 or 1 is the TEnumBool finding.
TEST_F(TRBGeZeilenFunktionTest, PasswordBitOfLevelZeroAndMenuLines)
{
    TDbKavRBGZeile e0;
    e0.nTyp = ncKavZeileDisplayEbene0;
    // The level-0 flag is state of the line table and not of the row, so it is set here and stays
    // for the lines that follow.
    pZeilen->bEbene0Passwort = 1;
    EXPECT_EQ(Bauen(e0).substr(0, 5), "FC 12") << "level 0 with Bool4 set";
    auto m = Menue(0);
    m.nDatenpunktNr = 0xFFFF;
    m.bPasswortSchutz = 0;
    // The flag of level 0 is still 1 at this point, which is what makes the clear bit of the menu
    // line meaningful. Protection adds 0x10: 22 turns into 32.
    EXPECT_EQ(Bauen(m).substr(24, 5), "FC 22") << "menu line without protection, whatever level 0 holds";
    m.bPasswortSchutz = 1;
    EXPECT_EQ(Bauen(m).substr(48, 5), "FC 32") << "menu line with protection";
    pZeilen->bEbene0Passwort = 2;
    ErwarteBefund("TParameterRBGeZeilen::ErstellenZeile()", "Dieses enum 'TEnumBool = 2 wird nicht unterstützt!"_ansi,
                  [&] { pZeilen->ErstellenZeile(e0); });
    m.bPasswortSchutz = 2;
    ErwarteBefund("TParameterRBGeZeilen::ErstellenZeile()", "Dieses enum 'TEnumBool = 2 wird nicht unterstützt!"_ansi,
                  [&] { pZeilen->ErstellenZeile(m); });
}

TEST_F(TRBGeZeilenFunktionTest, SwitchingLineEntersItsStates)
{
    TDbKavFktSchalten f;
    f.nParent = 30;
    // The texts come as pairs of language 1 and 2, first for on, then for off. They are entered
    // with the off pair first, so that the text index matches the switching value: 0 is Aus, 1 is
    // Ein.
    f.sAbbildungstext = {"Ein", "On", "Aus", "Off"};
    pZeilen->DbFktSchalten->Funktionen = {f};
    const std::int32_t nVorher = p->RBGeTexte->EnumTextAdresse;
    auto z = Menue(5);
    EXPECT_EQ(Bauen(z), "04 22 01 00 00 FF 03 00");
    // The address moves by the texts and a zero byte for each: 4 + 3 + 4 + 4 = 15. The data point
    // keeps the address from before, where its first text starts, and the highest index 1 for two
    // states.
    EXPECT_EQ(p->RBGeTexte->EnumTextAdresse, nVorher + 15);
    EXPECT_EQ(Punkt().nTextAdresse, nVorher);
    EXPECT_EQ(Punkt().nMaxTextIndex, 1);
    const auto& e = p->RBGeTexte->EnumTexte;
    // Must stop the test when it fails: with fewer than four texts the indexes below would wrap
    // around.
    ASSERT_GE(e.size(), 4u);
    EXPECT_EQ(std::string(e[e.size() - 4].c_str()) + e[e.size() - 3].c_str() + e[e.size() - 2].c_str() +
                  e[e.size() - 1].c_str(),
              "AusOffEinOn");
}

// The enumeration block holds 32000 bytes; texts past it used to be written beyond the class.
TEST_F(TRBGeZeilenFunktionTest, EnumerationTextsUpTo32000Bytes)
{
    TDbKavFktSchalten f;
    f.nParent = 30;
    f.sAbbildungstext = {"Ein", "On", "Aus", "Off"}; // 15 bytes with their zero bytes
    pZeilen->DbFktSchalten->Funktionen = {f};
    // Moves the address close to the end instead of entering thousands of texts. With 15 bytes
    // left the texts fit exactly and the address ends at the block's end; with 14 left, one byte
    // is missing and the line is refused.
    p->RBGeTexte->EnumTextAdresse = 0x16100 + 32000 - 15;
    auto z = Menue(5);
    Bauen(z);
    EXPECT_EQ(p->RBGeTexte->EnumTextAdresse, 0x16100 + 32000);
    p->RBGeTexte->EnumTextAdresse = 0x16100 + 32000 - 14;
    z = Menue(5);
    ErwarteBefund("TParameterRBGeZeilen::ErstellenZeile()", "Zu viele Aufzählungstexte für Raumbediengerät"_ansi,
                  [&] { pZeilen->ErstellenZeile(z); });
}

// The menu-line kinds with their function rows: date and time, blind, text, light scene, forced
// operation and access control (the entry, the data point's type and maximum, the texts in the order
// they are entered and how far the enumeration address moves), and the findings of the step's own
// code lists.
TEST_F(TRBGeZeilenFunktionTest, MenuLineKindsAndTheirFindings)
{
    // Ties a function row of any kind to the line from Menue(), whose handle is 30, and sets its
    // knob-press function. The rows have no common type here, hence the generic parameter.
    auto Basis = [](auto& f, int nKnopf) {
        f.nParent = 30;
        f.nHandle = 40;
        f.eFktDrueckenDesDrehknopfes = static_cast<std::uint8_t>(nKnopf);
    };
    // Date at column 4, time at column 10, knob-press function 2; the line's text at column 1.
    auto DatumUhrzeit = [&](TDbKavRBGZeile& z) {
        TDbKavFktDatumUhrzeit f;
        Basis(f, 2);
        f.nXPosDatum = 4;
        f.nXPosUhrzeit = 10;
        pZeilen->DbFktDatumUhrzeit->Funktionen = {f};
        z.TDbKavRBGZeileE1::nXPosText = 1;
    };
    auto Ascii = [&](int nKnopf, int nTextLaenge) {
        // The preparation runs later, from the table loop, when the parameters of the outer
        // function are gone; they are therefore captured by value. The same holds for the two
        // helpers below.
        return [=, this](TDbKavRBGZeile&) {
            TDbKavFktAscii f;
            Basis(f, nKnopf);
            f.nXPosWert = 2;
            f.nTextLaenge = nTextLaenge;
            pZeilen->DbFktAscii->Funktionen = {f};
        };
    };
    auto Lichtszene = [&](int eLichtszene) {
        return [=, this](TDbKavRBGZeile&) {
            TDbKavFktLichtszene f;
            Basis(f, 4);
            f.nXPosWert = 14;
            f.eLichtszene = static_cast<std::uint8_t>(eLichtszene);
            f.sAbbildungstext = {"Abruf", "Recall", "Speichern", "Store"};
            pZeilen->DbFktLichtszene->Funktionen = {f};
        };
    };
    auto Zugang = [&](int eAnzeigeArt, int eStatusByte) {
        return [=, this](TDbKavRBGZeile&) {
            TDbKavFktZugangskontrolle f;
            Basis(f, 6);
            f.nXPosWert = 9;
            f.eAnzeigeArt = static_cast<std::uint8_t>(eAnzeigeArt);
            f.eStatusByte = static_cast<std::uint8_t>(eStatusByte);
            // The texts are given language by language, but entered state by state: first and
            // third, then second and fourth. The expected list of the access rows shows that
            // order.
            f.sAbbildungstext = {"Gesperrt", "Frei", "Locked", "Free"};
            pZeilen->DbFktZugangskontrolle->Funktionen = {f};
        };
    };
    auto Enum = [](const char* sEnum, int nWert) {
        return "Dieses enum '" + std::string(sEnum) + " = " + std::to_string(nWert) + " wird nicht unterstützt!";
    };
    struct TFall
    {
        const char* sName;
        int eFunktion;
        std::function<void(TDbKavRBGZeile&)> Vorbereiten;
        // The expected entry of this line alone, without the entries of the rows before it.
        const char* sEintrag; // null: the finding sBefund
        int eDatentyp = 0, nEnumMax = 0;
        std::vector<std::string> Texte = {};
        std::string sBefund = "";
    };
    const std::vector<std::string> Zugangstexte{"Gesperrt", "Locked", "Frei", "Free"};
    const std::vector<std::string> Szenentexte{"Abruf", "Recall", "Speichern", "Store"};
    // In the state lines byte 6 is the length of the longest text in either language: 5 for Stopp,
    // 9 for Speichern, 10 for Forced off. The text line keeps the low 8 bits of its length, 0x114
    // giving 14. Byte 4 is the value column; for date and time together it holds the time column
    // 10 and byte 7 the date column 4. Knob-press functions 1 and 2 give 20 in byte 1, the others
    // tried here 22.
    const TFall aFaelle[] = {
        {"Date", 1, DatumUhrzeit, "0C 20 01 01 04 FF 0D 00", 0xFF},
        {"Time", 2, DatumUhrzeit, "08 20 01 01 0A FF 05 00", 0xFF},
        {"DateAndTime", 3, DatumUhrzeit, "10 20 01 01 0A FF 0C 04", 0xFF},
        {"Blind", 7,
         [&](TDbKavRBGZeile&) {
             TDbKavFktJalousie f;
             Basis(f, 3);
             f.nXPosWert = 12;
             f.sAbbildungstext = {"Auf", "Up", "Ab", "Down", "Stopp", "Stop"};
             pZeilen->DbFktJalousie->Funktionen = {f};
         },
         "04 22 01 00 0C FF 05 00", 0, 2, {"Auf", "Up", "Ab", "Down", "Stopp", "Stop"}},
        {"TextWidthLow8Bits", 8, Ascii(0, 0x114), "04 22 01 00 02 FF 14 00", 8},
        {"TextWithFeedback", 9, Ascii(1, 16), "04 20 01 00 02 FF 10 00", 8},
        {"LightSceneRecallAndStore", 10, Lichtszene(1), "04 22 01 00 0E FF 09 00", 0, 1, Szenentexte},
        {"LightSceneRecallOnly", 10, Lichtszene(0), "04 22 01 00 0E FF 09 00", 0, 0, Szenentexte},
        {"ForcedOperation", 11,
         [&](TDbKavRBGZeile&) {
             TDbKavFktZwangsfuehrung f;
             Basis(f, 5);
             f.nXPosWert = 1;
             f.sAbbildungstext = {"Aus", "Off", "Ein", "On", "Zwang Aus", "Forced off",
                                  "Zwang Ein", "Forced on", "Auto", "Auto", "Hand", "Manual"};
             pZeilen->DbFktZwangsfuehrung->Funktionen = {f};
         },
         "04 22 01 00 01 FF 0A 00", 0, 5,
         {"Aus", "Off", "Ein", "On", "Zwang Aus", "Forced off", "Zwang Ein", "Forced on", "Auto", "Auto", "Hand", "Manual"}},
        // Display kind 0 shows the code number: type 5 and width 6, its texts entered all the same.
        {"AccessCodeNumber", 13, Zugang(0, 3), "04 22 01 00 09 FF 06 00", 5, 1, Zugangstexte},
        {"AccessStatusBit", 13, Zugang(1, 4), "04 22 01 00 09 FF 08 00", 0, 1, Zugangstexte},
        {"AccessStatusBit7", 13, Zugang(1, 7), "04 22 01 00 09 FF 08 00", 0, 1, Zugangstexte},
        {"AccessStatusByte3", 13, Zugang(1, 3), nullptr, 0, 0, {}, Enum("T_DB_EnumKavFktZugangskontrolle::TEnumStatusByte", 3)},
        {"AccessStatusByte8", 13, Zugang(1, 8), nullptr, 0, 0, {}, Enum("T_DB_EnumKavFktZugangskontrolle::TEnumStatusByte", 8)},
        {"AccessDisplayKind2", 13, Zugang(2, 4), nullptr, 0, 0, {}, Enum("T_DB_EnumKavFktZugangskontrolle::TEnumAnzeigeArt", 2)},
        {"MenuFunction14", 14, [](TDbKavRBGZeile&) {}, nullptr, 0, 0, {}, Enum("TEnumFunktion", 14)},
        {"LevelZeroFunction5", 0,
         [](TDbKavRBGZeile& z) {
             z.nTyp = ncKavZeileDisplayEbene0;
             z.eZeilenFunktion = 5;
         },
         nullptr, 0, 0, {}, Enum("TEnumZeilenFunktion", 5)},
        // A system row of an index without a case is named by its position.
        {"SystemRowWithoutCase", 0,
         [](TDbKavRBGZeile& z) {
             z.nTyp = ncKavSystemZeile;
             z.nZeilenIndex = 200;
             z.TDbKavRBGZeile::nPosition = 7;
         },
         nullptr, 0, 0, {}, Enum("int", 7)},
    };
    // A reference to the live list, not a copy, so its size grows with the lines built below.
    const auto& e = p->RBGeTexte->EnumTexte;
    for (const TFall& f : aFaelle)
    {
        SCOPED_TRACE(f.sName);
        auto z = Menue(f.eFunktion);
        f.Vorbereiten(z);
        // Taken before the line is built, because block, points and texts pile up over the rows;
        // the checks below look only at what this row adds.
        const std::size_t nBytes = pBlock->Laenge(), nTexte = e.size(), nPunkte = p->ParameterRBGeDatenpunkt->Datenpunkte.size();
        const std::int32_t nAdresse = p->RBGeTexte->EnumTextAdresse;
        if (f.sEintrag == nullptr)
        {
            // A refused line must leave nothing behind: the row's codes have to be checked before
            // the entry or its data point is written.
            ErwarteBefund("TParameterRBGeZeilen::ErstellenZeile()", Utf8ToAnsi(f.sBefund), [&] { pZeilen->ErstellenZeile(z); });
            EXPECT_EQ(pBlock->Laenge(), nBytes) << "no entry";
            EXPECT_EQ(p->ParameterRBGeDatenpunkt->Datenpunkte.size(), nPunkte) << "no data point";
            continue;
        }
        EXPECT_EQ(Bauen(z).substr(3 * nBytes), f.sEintrag);
        EXPECT_EQ(z.eDatentyp, f.eDatentyp);
        // Must stop on failure, as the checks below would otherwise read the data point of an
        // earlier row.
        ASSERT_EQ(p->ParameterRBGeDatenpunkt->Datenpunkte.size(), nPunkte + 1);
        EXPECT_EQ(Punkt().eDatentyp, f.eDatentyp);
        EXPECT_EQ(Punkt().nMaxTextIndex, f.nEnumMax);
        // Offset and factor are float bits: 0 is 0.0 and the factor reads as 1.0, so these kinds
        // do not scale their value.
        EXPECT_EQ(Punkt().fOffset, 0u);
        EXPECT_EQ(AlsFloat(Punkt().fFaktor), 1.0f);
        // Guards the indexes of the loop below, which reads behind the texts of earlier rows.
        ASSERT_EQ(e.size(), nTexte + f.Texte.size());
        std::int32_t nLaenge = 0;
        for (std::size_t i = 0; i < f.Texte.size(); ++i)
        {
            EXPECT_EQ(std::string(e[nTexte + i].c_str()), f.Texte[i]) << i;
            nLaenge += static_cast<std::int32_t>(f.Texte[i].size()) + 1;
        }
        EXPECT_EQ(p->RBGeTexte->EnumTextAdresse, nAdresse + nLaenge) << "behind the last text and its zero byte";
        // A point with texts keeps the address where its first one was put; without texts the
        // address stays 0.
        EXPECT_EQ(Punkt().nTextAdresse, f.Texte.empty() ? 0 : nAdresse);
    }
}

TEST_F(TRBGeZeilenFunktionTest, LevelZeroLinesAndLineModes)
{
    TDbKavRBGZeile z;
    z.nTyp = ncKavZeileDisplayEbene0;
    z.eZeilenFunktion = 1;
    // The digits before and behind the decimal point: 1 decimal shows as the last byte. Level-0
    // columns are multiplied for the line height: height 2 by 4, so column 70 becomes 280 and its
    // low byte 18 remains; height 1 by 2, so date column 6 becomes 0C.
    z.TDbKavRBGZeileE0::nVorkommastellen = 3;
    z.TDbKavRBGZeileE0::nNachkommastellen = 1;
    // Height goes into the low two bits of byte 0 below the function code: code 1 with height 2 is
    // 06, and code 4 with height 1 in the next line is 11.
    z.TDbKavRBGZeileE0::eZeilenHoehe = 2;
    z.TDbKavRBGZeileE0::nXPosWert = 70;
    EXPECT_EQ(Bauen(z), "06 22 00 00 18 FF 05 01") << "value column 280 mod 256, width 5";
    TDbKavRBGZeile d;
    d.nTyp = ncKavZeileDisplayEbene0;
    d.eZeilenFunktion = 4;
    d.TDbKavRBGZeileE0::eZeilenHoehe = 1;
    d.TDbKavRBGZeileE0::nXPosDatum = 6;
    d.TDbKavRBGZeileE0::nXPosUhrzeit = 0;
    EXPECT_EQ(Bauen(d).substr(24), "11 22 00 00 00 FF 14 0C") << "date column doubled, width 20";
    TDbKavRBGZeile t;
    t.nTyp = ncKavZeileDisplayEbene0;
    // The line mode sits above the password bit of byte 1: mode 1 adds 20 and mode 2 adds 40 to
    // the 02 that all lines of this test have. A level-0 line without function and without this
    // text has mode 0.
    t.TDbKavRBGZeileE0::sTextSprache2 = "x";
    EXPECT_EQ(Bauen(t).substr(48), "FC 22 00 00 00 FF 00 00") << "a text in language 2 gives line mode 1";
    auto m = Menue(0);
    // The service flag changes the mode of a menu line from 1 to 2, so byte 1 is 42 instead of 22.
    m.bServiceZeile = 1;
    m.nDatenpunktNr = 0xFFFF;
    EXPECT_EQ(Bauen(m).substr(72), "FC 42 00 00 00 FF 00 00") << "line mode 2";
}

} // namespace

} // namespace KavCompilerTest
