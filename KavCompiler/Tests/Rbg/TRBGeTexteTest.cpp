// Display text store, TextZentrieren and the data point table: system texts from the display chain,
// the fixed 22-byte fields, the index limits, enumeration addresses, the record forms, gaps, the
// number counter's bound and the 181st point.
#include "TBuilderFixture.h"

#include "CompilerTexte.h"
#include "TParameterRBGeDatenpunkt.h"
#include "TRBGeTexte.h"
#include "TextZentrieren.h"

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

// Checks the text store and the data point table by comparing the bytes they write into assembler
// blocks with literal hex dumps. Inputs are collected first through the Einlesen or Add calls, and
// a block is compared only after Erstellen has written it. The text tests build a compiler from a
// few records and let the store write into two language blocks and one enumeration block. The data
// point tests need no compiler and pass null for it. Refused input is checked by the caption and
// text of its finding, often together with the state left behind.
class TRBGeTexteTest : public TBuilderFixture
{
protected:
    struct TTexte
    {
        // The store receives this compiler as a raw pointer. Declared first, the compiler is
        // destroyed last and so outlives pTexte; moving the struct out of Neu leaves its address
        // unchanged.
        std::unique_ptr<TCompiler> pCompiler;
        TAsmBlock* pSpr1 = nullptr;
        TAsmBlock* pSpr2 = nullptr;
        TAsmBlock* pEnum = nullptr;
        std::unique_ptr<TRBGeTexte> pTexte;
    };
    TTexte Neu(std::initializer_list<TSatz> Saetze)
    {
        TTexte t;
        t.pCompiler = Compiler(Saetze);
        t.pSpr1 = NeuerBlock("UserRBGeTexteSpr1", 0x12800, 6400);
        t.pSpr2 = NeuerBlock("UserRBGeTexteSpr2", 0x14200, 6400);
        t.pEnum = NeuerBlock("UserRBGeTexteEnum", 0x16100, 32000);
        t.pTexte = std::make_unique<TRBGeTexte>(t.pCompiler.get(), t.pSpr1, t.pSpr2, t.pEnum, 1);
        return t;
    }
    // There is no bounds check, so the block must already hold nOffset + nLaenge bytes. The tests
    // therefore call Erstellen first.
    static std::string Feld(const TAsmBlock* pBlock, int nOffset, int nLaenge)
    {
        const auto& d = pBlock->Daten();
        return Hex(std::vector<std::uint8_t>(d.begin() + nOffset, d.begin() + nOffset + nLaenge));
    }
};

} // namespace

TEST_F(TRBGeTexteTest, SystemTextsComeFromTheFourthChainRecordOrDefault)
{
    {
        auto t = Neu({TSatz(1, ncKavDisplay)});
        t.pTexte->Erstellen();
        // With no chain behind the display, the defaults "NN" and "nn" are written, each with its
        // zero byte. These 6 bytes put the next free address at 0x16100 + 6.
        EXPECT_EQ(Hex(t.pEnum), "4E 4E 00 6E 6E 00");
        EXPECT_EQ(t.pTexte->EnumTextAdresse, 0x16106);
    }
    {
        // The display counts as the first link, so the chain 1, 3, 4, 5 makes handle 5 the fourth.
        // Its second text is empty and stays empty instead of falling back to the default: "ab"
        // plus two zero bytes gives 4 bytes, hence 0x16104.
        TSatz Vierter(5, 2, 1);
        Vierter.Ds.String3 = "ab";
        auto t = Neu({TSatz(1, ncKavDisplay).Next(3), TSatz(3, 2, 1).Next(4), TSatz(4, 2, 1).Next(5), Vierter});
        t.pTexte->Erstellen();
        EXPECT_EQ(Hex(t.pEnum), "61 62 00 00");
        EXPECT_EQ(t.pTexte->EnumTextAdresse, 0x16104);
    }
}

TEST_F(TRBGeTexteTest, MissingDisplayOrChainRecordIsAFinding)
{
    ErwarteBefund("TRBGeTexte::TRBGeTexte", "Suchfehler: Src->Find<int>(Typ, ncKavDisplay)",
                  [&] { Neu({TSatz(1, 6331)}); });
    // A Next that points to no record is an error, whereas a display without Next, as in the test
    // above, gets the defaults. Both findings already come from the constructor, inside Neu.
    ErwarteBefund("TRBGeTexte::TRBGeTexte", "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)",
                  [&] { Neu({TSatz(1, ncKavDisplay).Next(9)}); });
}

TEST_F(TRBGeTexteTest, FixedFieldsAreCutOrFilledAndEachLanguageBlockHas5984Bytes)
{
    auto t = Neu({TSatz(1, ncKavDisplay)});
    t.pTexte->EinlesenZeilenText("ABCDEFGHIJKLMNOPQRSTUV", "x", 0);   // exactly 22
    t.pTexte->EinlesenZeilenText("ABCDEFGHIJKLMNOPQRSTUVWXY", "", 1); // 25, cut
    t.pTexte->EinlesenZeilenText("alt", "alt", 239);
    // A second write to the same index replaces the first in both languages.
    t.pTexte->EinlesenZeilenText("neu", "new", 239);
    t.pTexte->EinlesenAlarmText("A", "a", 11);
    t.pTexte->EinlesenRufText("R", "r", 19);
    t.pTexte->Erstellen();
    ASSERT_EQ(t.pSpr1->Daten().size(), 5984u);
    ASSERT_EQ(t.pSpr2->Daten().size(), 5984u);
    // Field 0 fills all 22 bytes and has no terminating zero; field 1 is cut to the same 22
    // letters.
    EXPECT_EQ(Feld(t.pSpr1, 0, 22), Feld(t.pSpr1, 22, 22));
    EXPECT_EQ(Feld(t.pSpr1, 0, 2), "41 42");
    EXPECT_EQ(Feld(t.pSpr2, 22, 22), Bytes("22x 00"));
    EXPECT_EQ(Feld(t.pSpr1, 44, 22), Bytes("22x 00"));
    EXPECT_EQ(Feld(t.pSpr1, 22 * 239, 4), "6E 65 75 00");
    EXPECT_EQ(Feld(t.pSpr2, 22 * 239, 4), "6E 65 77 00");
    // The alarm texts start behind 240 line fields, 240 * 22 = 5280. Twelve of them end at 5544,
    // where 20 call texts follow up to 5984.
    EXPECT_EQ(Feld(t.pSpr1, 5280 + 22 * 11, 2), "41 00");
    EXPECT_EQ(Feld(t.pSpr2, 5544 + 22 * 19, 2), "72 00");
}

TEST_F(TRBGeTexteTest, IndexPastTheListEndIsRefusedAndChangesNothing)
{
    auto t = Neu({TSatz(1, ncKavDisplay)});
    const auto sBefund = "Index überschreitet das Listenende"_ansi;
    ErwarteBefund("TRBGeTexte::EinlesenZeilenText()", sBefund, [&] { t.pTexte->EinlesenZeilenText("x", "y", 240); });
    ErwarteBefund("TRBGeTexte::EinlesenAlarmText()", sBefund, [&] { t.pTexte->EinlesenAlarmText("x", "y", 12); });
    ErwarteBefund("TRBGeTexte::EinlesenRufText()", sBefund, [&] { t.pTexte->EinlesenRufText("x", "y", 20); });
    // A negative index gives the same finding as one past the end.
    ErwarteBefund("TRBGeTexte::EinlesenZeilenText()", sBefund, [&] { t.pTexte->EinlesenZeilenText("x", "y", -1); });
    t.pTexte->Erstellen();
    EXPECT_EQ(Hex(t.pSpr1), Bytes("5984x 00"));
}

TEST_F(TRBGeTexteTest, EnumTextsLieBehindEachOtherAtTheAddressesTheCallerAdvances)
{
    auto t = Neu({TSatz(1, ncKavDisplay)});
    const std::int32_t a = t.pTexte->EnumTextAdresse;
    t.pTexte->EinlesenEnumText("Ein");
    t.pTexte->EinlesenEnumText("Aus");
    // EinlesenEnumText leaves the address alone; the caller adds each text's length plus its zero
    // byte, 3 + 1 for both texts here. If the store advanced it too, the next check would see a +
    // 16.
    t.pTexte->EnumTextAdresse += 4 + 4;
    EXPECT_EQ(t.pTexte->EnumTextAdresse, a + 8);
    t.pTexte->Erstellen();
    EXPECT_EQ(Feld(t.pEnum, a - 0x16100, 8), "45 69 6E 00 41 75 73 00");
}

TEST(TextZentrierenTest, BlanksGoInFrontOfTheShorterText)
{
    struct TFall
    {
        const char* s1;
        const char* s2;
        const char* e1;
        const char* e2;
    };
    // The shorter text gets half the length difference in blanks, rounded up: 2 against 5 letters
    // gives 2 blanks, 4 against 2 gives 1. Nothing is appended behind it, so the lengths may still
    // differ afterwards.
    for (const TFall& f : {TFall{"ab", "abcde", "  ab", "abcde"}, TFall{"abcd", "ab", "abcd", " ab"},
                           TFall{"abc", "xyz", "abc", "xyz"}, TFall{"", "abc", "  ", "abc"}})
    {
        AnsiString s1 = f.s1, s2 = f.s2;
        TextZentrieren(s1, s2);
        EXPECT_EQ(s1, f.e1) << f.s1 << "/" << f.s2;
        EXPECT_EQ(s2, f.e2) << f.s1 << "/" << f.s2;
    }
}

class TParameterRBGeDatenpunktTest : public TBuilderFixture
{
protected:
    TParameterRBGeDatenpunktTest() : pBlock(NeuerBlock("UserParameterRBGeDatenpunkt", 0x113A9, 4680)) {}
    static TDbRBGeDatenpunkt Wert(int nIndex, std::uint8_t eTyp = 8)
    {
        TDbRBGeDatenpunkt d;
        d.SetDatenpunkt(nIndex, eTyp, 0, 0, 0, 255, 0, 1, 0, 0, 0, 0);
        return d;
    }
    // Must stay declared before Tabelle, whose initializer already reads this pointer.
    TAsmBlock* pBlock;
    TParameterRBGeDatenpunkt Tabelle{nullptr, pBlock, 1};
};

TEST_F(TParameterRBGeDatenpunktTest, RecordsInNumberOrderWithZeroGapsAndHighNumbersSkipped)
{
    Tabelle.Erstellen();
    EXPECT_TRUE(pBlock->Daten().empty());
    Tabelle.AddDatenpunkt(Wert(5));
    Tabelle.AddDatenpunkt(Wert(1));
    Tabelle.AddDatenpunkt(Wert(181));
    Tabelle.AddDatenpunkt(Wert(2));
    Tabelle.Erstellen();
    const std::string sRecord = "08 00 00 00 00 FF 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00";
    // A record has 26 bytes, so the unused numbers 3 and 4 become 52 zero bytes. Output ends with
    // the highest number used, and 181 leaves no trace.
    EXPECT_EQ(Hex(pBlock), sRecord + " " + sRecord + " " + Bytes("52x 00") + " " + sRecord);
}

TEST_F(TParameterRBGeDatenpunktTest, TextPointAndFlagNibbles)
{
    TDbRBGeDatenpunkt d;
    d.SetDatenpunkt(1, 0, 1, 0x16100, 0, 0, 0, 0, 0, 0, 0x13, 1);
    Tabelle.AddDatenpunkt(d);
    Tabelle.Erstellen();
    // The address 0x16100 follows the type byte as three bytes, lowest first: 00 61 01.
    EXPECT_EQ(Hex(pBlock).substr(0, 14), "00 00 61 01 01");
    // Byte 17: each nibble takes the low 4 bits of its value.
    struct TFall
    {
        std::uint8_t nLow, nHigh, bByte17;
    };
    // The second case shows that the upper half of 0x13 is dropped and does not leak into the high
    // nibble.
    const TFall aFaelle[] = {{0x13, 1, 0x13}, {0x13, 0, 0x03}, {1, 0, 0x01}, {0x1F, 0x02, 0x2F}};
    for (const TFall& f : aFaelle)
    {
        const std::string sName = "Flags" + std::to_string(&f - aFaelle);
        TAsmBlock* pFlags = NeuerBlock(sName.c_str(), 0, 4680);
        // Each case needs its own table and block, because every point here has number 1 and a
        // repeated number is refused.
        TParameterRBGeDatenpunkt Einer{nullptr, pFlags, 1};
        d.SetDatenpunkt(1, 0, 1, 0x16100, 0, 0, 0, 0, 0, 0, f.nLow, f.nHigh);
        Einer.AddDatenpunkt(d);
        Einer.Erstellen();
        EXPECT_EQ(pFlags->Daten()[17], f.bByte17) << int(f.nLow) << "/" << int(f.nHigh);
    }
}

TEST_F(TParameterRBGeDatenpunktTest, UnknownDataTypeAfterItsTypeByteAndTwiceUsedNumberAreFindings)
{
    Tabelle.AddDatenpunkt(Wert(1, 9));
    ErwarteBefund("TParameterRBGeDatenpunkt::ErstellenDatenpunkt()",
                  "Dieses enum 'TEnumDatentyp = 9 wird nicht unterstützt!"_ansi, [&] { Tabelle.Erstellen(); });
    // The type byte is written before the type is checked, so it remains in the block after the
    // finding.
    EXPECT_EQ(Hex(pBlock), "09");

    TParameterRBGeDatenpunkt Doppelt{nullptr, NeuerBlock("Doppelt", 0, 4680), 1};
    Doppelt.AddDatenpunkt(Wert(3));
    Doppelt.AddDatenpunkt(Wert(3));
    // AddDatenpunkt accepts the repeated number; the clash only surfaces in Erstellen.
    ErwarteBefund("TParameterRBGeDatenpunkt::Erstellen()", "Datenpunktnummer mehrfach vergeben oder ungültig: 3"_ansi,
                  [&] { Doppelt.Erstellen(); });
}

TEST_F(TParameterRBGeDatenpunktTest, The181stPointIsRefused)
{
    for (int i = 1; i <= 180; ++i)
        Tabelle.AddDatenpunkt(Wert(i));
    // The limit counts the points added, not their numbers: the refused point carries the valid
    // number 1. 180 records of 26 bytes are exactly the block's 4680.
    ErwarteBefund("TParameterRBGeDatenpunkt::AddDatenpunkt()", CompilerText(21126) + "\r\n\r\n" + CompilerText(21127) + "\r\n",
                  [&] { Tabelle.AddDatenpunkt(Wert(1)); });
}

// The counter runs into the display processor's own numbers 149..180 without a bound: the 149th
// number is now refused, 148 pass, and a block of four must fit whole.
TEST_F(TParameterRBGeDatenpunktTest, CounterHandsOutOneTo148Only)
{
    EXPECT_EQ(Tabelle.Ziehen(), 1);
    for (int i = 2; i <= 144; ++i)
        ASSERT_EQ(Tabelle.Ziehen(), i);
    const auto sBefund = CompilerText(21126) + "\r\n\r\n" + CompilerText(21127) + "\r\n";
    // Five numbers from 145 would reach 149. The refusal must leave the counter at 145, so that
    // the following block of four still gets 145 to 148.
    ErwarteBefund("TParameterRBGeDatenpunkt::Ziehen()", sBefund, [&] { Tabelle.Ziehen(5); });
    EXPECT_EQ(Tabelle.nNaechsterIndex, 145);
    EXPECT_EQ(Tabelle.Ziehen(4), 145);
    ErwarteBefund("TParameterRBGeDatenpunkt::Ziehen()", sBefund, [&] { Tabelle.Ziehen(); });
    EXPECT_EQ(Tabelle.nNaechsterIndex, 149);
}

} // namespace KavCompilerTest
