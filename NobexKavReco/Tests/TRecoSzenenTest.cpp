// The light scenes on literal image bytes: the scene function's outputs (type, value type, texts,
// objects), the scenes with their call objects and values, the side records' names and the error
// lines.
#include "TRecoSzene.h"
#include "TRecoSzenenFunktion.h"
#include "TRecoTeileHilfen.h"

#include <gtest/gtest.h>

#include <functional>

using namespace NobexKavReco;
using namespace RecoTest;
using NobexBasic::TDatenStruktur;
using NobexRecoBase::TRecoDataManagament;
using NobexRecoBase::TRecoObjectManagement;

namespace {

// Rebuilds the light scene records from literal bytes and compares them. The fixture tests write
// into the ranges of Bank, run the scene function once, then look at the records in Bank.Db and at
// the error lines. Szene and Faktor hide the byte layout, while Kette, A and B follow the Next
// handles from the function record to one output's records. All bytes must be in place before the
// run. The parameterised fixtures reuse this path for value types and for runs that end early; the
// last test calls the percentage conversion directly.
constexpr std::uint32_t dwDatenpunkt1 = 0x122B1;

class RecoSzenen : public ::testing::Test
{
public:
    // Returns the function's own success, so a test asserts it before looking at records. The 5
    // comes back as Parent of the function record.
    bool Szenen()
    {
        TRecoSzenenFunktion s(Bank.UserSoftware.Leser(), Bank.Flash.Leser(), &Bank.Db, "Lichtszenen-Funktion",
                              &Bank.Fehler, Bank.Objekte(), Bank.Szenen.Leser(), Bank.Eeprom.Leser(), 5, 1);
        return s.RecoParameter();
    }
    // Scene k in use, with its values (output 1 first, the rest 0) and send mask.
    void Szene(int k, std::vector<std::uint8_t> Werte, std::uint16_t wSenden)
    {
        // Pads a short list with zeros and cuts a longer one, so that exactly 12 values are
        // written.
        Werte.resize(12, 0);
        // This entry alone puts the scene in use: the case SceneValuesCut sets it, leaves the
        // first EEPROM byte at 0, and scene 1 is still made.
        Bank.Flash.Setze(0x11132 + 8 * (k - 1), {0x20});
        // A scene takes 51 bytes: one leading byte, 12 values of 4 bytes at offsets 1 to 48, and
        // the send mask at 49 and 50. Scene 2 therefore starts at 0x133.
        const std::uint32_t a = 0x100 + 51 * (k - 1);
        Bank.Eeprom.Setze(a, {0x01});
        for (std::size_t m = 0; m < Werte.size(); ++m)
            Bank.Eeprom.Setze(a + 1 + 4 * static_cast<std::uint32_t>(m), {Werte[m], 0, 0, 0});
        // Bit n - 1 of the mask marks output n as sent: 0x0005 is outputs 1 and 3, 0x0800 is
        // output 12.
        Bank.Eeprom.SetzeWort(a + 49, wSenden);
    }
    // Takes the bits of a 32-bit float and stores them low byte first: 0x3F800000 is 1.0,
    // 0x3EC8C8C9 is about 100/255.
    void Faktor(int n, std::uint32_t dw)
    {
        // Data points are 26 bytes apart with the factor at offset 13. Output 10 gives 0x122B1 +
        // 234 + 13 = 0x123A8.
        const std::uint32_t a = dwDatenpunkt1 + 26 * (n - 1) + 13;
        Bank.Flash.Setze(a, {static_cast<std::uint8_t>(dw), static_cast<std::uint8_t>(dw >> 8),
                             static_cast<std::uint8_t>(dw >> 16), static_cast<std::uint8_t>(dw >> 24)});
    }
    // Output n's first and second side record.
    TDatenStruktur* A(int n) { return Kette(Einer(6385))[2 * (n - 1)]; }
    // The chain holds two records per output in turn, so output 3 is at indexes 4 and 5. The
    // function record and its chain down to output n must exist before A or B is called.
    TDatenStruktur* B(int n) { return Kette(Einer(6385))[2 * (n - 1) + 1]; }
    TDatenStruktur* Einer(int nTyp, std::size_t i = 0)
    {
        const auto v = Bank.Saetze(nTyp);
        return i < v.size() ? v[i] : nullptr;
    }
    // Follows the Next handles until one is 0. The starting record is left out, so 12 outputs give
    // 24 entries; a null start gives an empty list.
    std::vector<TDatenStruktur*> Kette(TDatenStruktur* p)
    {
        std::vector<TDatenStruktur*> v;
        while (p && p->Next)
            v.push_back(p = Bank.Db.GetByHandle(p->Next));
        return v;
    }
    std::vector<std::string> Fehler() { return Bank.FehlerZeilen(Dialogs); }

    // Declared before Bank, so it is constructed first and destroyed last.
    TScriptedDialogsGuard Dialogs;
    TRecoTeileBank Bank;
};

TEST_F(RecoSzenen, TwelveOutputsChainedAndNamedFromTheFunction)
{
    Bank.Szenen.Setze(0, {30});
    for (int n = 1; n <= 12; ++n)
    {
        Bank.Flash.SetzeText(0x136B2 + 22 * (n - 1), "Licht " + std::to_string(n));
        Bank.Flash.SetzeText(0x150B2 + 22 * (n - 1), "Light " + std::to_string(n));
    }
    ASSERT_TRUE(Szenen());
    TDatenStruktur* f = Einer(6385);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Handle, 1);
    EXPECT_EQ(f->Parent, 5);
    EXPECT_EQ(f->Name, "Lichtszenen-Funktion");
    EXPECT_EQ((std::vector<int>{f->Param1, f->Param3}), (std::vector<int>{4, 30}));
    EXPECT_FALSE(f->Bool4);
    const auto k = Kette(f);
    ASSERT_EQ(k.size(), 24u);
    for (int n = 1; n <= 12; ++n)
    {
        SCOPED_TRACE(n);
        TDatenStruktur* a = k[2 * (n - 1)];
        TDatenStruktur* b = k[2 * (n - 1) + 1];
        // The trailing 1 is the handle of the function record, not the output number, so all 24
        // records carry the same name.
        EXPECT_EQ(a->Name, "Next from Lichtszenen-Funktion 1");
        EXPECT_EQ(b->Name, "Next from Lichtszenen-Funktion 1");
        EXPECT_EQ(a->Parent, 1);
        // A switching output: value type 2 (0..255), which the image does not carry.
        EXPECT_EQ((std::vector<int>{a->Param4, a->Param5}), (std::vector<int>{1, 2}));
        EXPECT_EQ(a->String2, AnsiString("Licht " + std::to_string(n)));
        EXPECT_EQ(a->String3, AnsiString("Light " + std::to_string(n)));
        // Text address 0: the value texts keep their defaults, without an error line.
        EXPECT_EQ((std::vector<AnsiString>{b->String2, b->String3, b->String4, b->String5}),
                  (std::vector<AnsiString>{"Aus", "Off", "Ein", "On"}));
    }
    EXPECT_EQ(Bank.Saetze(6386).size(), 0u);
    EXPECT_EQ(Bank.Saetze(806).size(), 0u);
    EXPECT_EQ(Fehler(), std::vector<std::string>{});
}

TEST_F(RecoSzenen, SwitchingOutput3WithObject0x12AndItsValueTexts)
{
    // Object words start at byte 4 with two bytes per output, which puts output 3 at byte 8.
    Bank.Szenen.SetzeWort(4 + 2 * 2, 0x0012);
    // Offsets 1 to 3 of the data point are the text address, low byte first: 00 62 01 is 0x16200,
    // where the next line puts the texts.
    Bank.Flash.Setze(dwDatenpunkt1 + 26 * 2 + 1, {0x00, 0x62, 0x01});
    // Four texts back to back, each ended by a zero. They fill String2 to String5 in this order,
    // replacing the defaults Aus, Off, Ein, On.
    Bank.Flash.Setze(0x16200, {'Z', 'u', 0, 'c', 'l', 'o', 's', 'e', 'd', 0, 'A', 'u', 'f', 0, 'O', 'p', 'e', 'n', 0});
    ASSERT_TRUE(Szenen());
    TDatenStruktur* o = Bank.Objekt("Lichtszenen-Ausgang 3");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Parent, Einer(6385)->Handle);
    EXPECT_EQ(o->Param9, 149);
    EXPECT_EQ(o->String2, "Schalten, EIS 1");
    // The object number is stored shifted, 18 - 2000 = -1982, while Param4 keeps the plain number.
    EXPECT_EQ(o->Param1, 18 - 2000);
    EXPECT_EQ(o->Param4, 0x12);
    // Output 1 has no object: the function is off.
    EXPECT_FALSE(Einer(6385)->Bool4);
    EXPECT_EQ((std::vector<AnsiString>{B(3)->String2, B(3)->String3, B(3)->String4, B(3)->String5}),
              (std::vector<AnsiString>{"Zu", "closed", "Auf", "Open"}));
}

TEST_F(RecoSzenen, Output10TakesItsTypeFromByte3AndItsValueTypeFromTheFactor)
{
    // Byte 2 holds the type bits of outputs 1 to 8 and byte 3 goes on with output 9, so bit 1 here
    // is output 10.
    Bank.Szenen.Setze(3, {0x02});
    Bank.Szenen.SetzeWort(4, 0x0007);
    Bank.Szenen.SetzeWort(4 + 2 * 9, 0x0010);
    Faktor(10, 0x3F800000);
    ASSERT_TRUE(Szenen());
    EXPECT_TRUE(Einer(6385)->Bool4);
    EXPECT_EQ((std::vector<int>{A(10)->Param4, A(10)->Param5}), (std::vector<int>{2, 2}));
    // Bit 1 of byte 2 would be output 2. It must stay a switching output, which catches a mix-up
    // of the two type bytes.
    EXPECT_EQ((std::vector<int>{A(2)->Param4, A(2)->Param5}), (std::vector<int>{1, 2}));
    TDatenStruktur* o = Bank.Objekt("Lichtszenen-Ausgang 10");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Param9, 169);
    EXPECT_EQ(o->String2, "Wertgeber, EIS 6");
    EXPECT_EQ(Bank.Objekt("Lichtszenen-Ausgang 1")->Param9, 147);
}

// A value output's value type: the factor 100/255 is percent, 1.0 raw, anything else percent; an
// output without object but with a value data point is a value output still.
struct RecWerteTypFall
{
    const char* sName;
    std::uint8_t bTypBit;
    std::uint8_t bPunktTyp;
    std::uint32_t dwFaktor;
    int nDatentyp;
    int nWerteTyp;
};
// The test framework finds this overload by argument-dependent lookup and prints the case name
// instead of the raw bytes of the struct.
void PrintTo(const RecWerteTypFall& f, std::ostream* os) { *os << f.sName; }

class RecoSzenenWerteTyp : public RecoSzenen, public ::testing::WithParamInterface<RecWerteTypFall>
{
};

TEST_P(RecoSzenenWerteTyp, ReadsTheDataPoint)
{
    const auto& f = GetParam();
    Bank.Szenen.Setze(2, {f.bTypBit});
    Bank.Flash.Setze(dwDatenpunkt1, {f.bPunktTyp});
    Faktor(1, f.dwFaktor);
    ASSERT_TRUE(Szenen());
    EXPECT_EQ((std::vector<int>{A(1)->Param4, A(1)->Param5}), (std::vector<int>{f.nDatentyp, f.nWerteTyp}));
}

// Param5 is 1 for percent and 2 for raw. Either the type bit or a data point of type 1 makes a
// value output; with both 0 the output is switching and gets 2 whatever the factor. 0x40000000 is
// 2.0, neither of the two recognised factors.
INSTANTIATE_TEST_SUITE_P(Faelle, RecoSzenenWerteTyp,
                         ::testing::Values(RecWerteTypFall{"Percent", 1, 1, 0x3EC8C8C9, 2, 1},
                                           RecWerteTypFall{"Raw", 1, 1, 0x3F800000, 2, 2},
                                           RecWerteTypFall{"OtherFactorIsPercent", 1, 1, 0x40000000, 2, 1},
                                           RecWerteTypFall{"ValuePointWithoutObject", 0, 1, 0x3F800000, 2, 2},
                                           RecWerteTypFall{"SwitchingOrBlind", 0, 0, 0x3F800000, 1, 2},
                                           RecWerteTypFall{"SwitchingWhateverTheFactor", 0, 0, 0x3EC8C8C9, 1, 2}),
                         [](const auto& i) { return std::string(i.param.sName); });

TEST_F(RecoSzenen, ScenesWithCallObjectsPolarityValuesAndTexts)
{
    // Outputs 1, 2 switching, 3 percent, 4 raw; scene 1 with an inverted call object, scene 2
    // without one, scene 3 not in use.
    Bank.Szenen.Setze(1, {0x01});
    // 0x0C sets bits 2 and 3, which makes outputs 3 and 4 value outputs.
    Bank.Szenen.Setze(2, {0x0C});
    Faktor(3, 0x3EC8C8C9);
    Faktor(4, 0x3F800000);
    // The scenes' call objects follow the 12 output words: 4 + 12 * 2 = 28 is scene 1.
    Bank.Szenen.SetzeWort(28, 0x0020);
    Szene(1, {1, 0, 50, 200}, 0x0005);
    Szene(2, {0, 1, 254, 7}, 0x0800);
    Bank.Flash.SetzeText(0x135D6, "Abend");
    // Fills the whole 22-byte entry without a closing zero, so the read has to stop at the length
    // of the field.
    Bank.Flash.Setze(0x14FD6, std::vector<std::uint8_t>(22, 'x'));
    Bank.Flash.Setze(0x135D6 + 22, {0});
    ASSERT_TRUE(Szenen());
    const auto s = Bank.Saetze(6386);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0]->Name, "Lichtszene 1");
    EXPECT_EQ(s[0]->Parent, 1);
    EXPECT_EQ(s[0]->Param1, 1);
    EXPECT_TRUE(s[0]->Bool4);
    EXPECT_EQ(s[0]->Param4, 0);
    EXPECT_EQ(s[0]->String4, "Abend");
    EXPECT_EQ(s[0]->String5, AnsiString(std::string(22, 'x')));
    TDatenStruktur* o = Bank.Objekt("Lichtszene 1");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Parent, s[0]->Handle);
    EXPECT_EQ(o->Param9, 16);
    EXPECT_EQ(o->Param1, 0x20 - 1000);
    EXPECT_EQ(o->String2, "Lichtszenenabruf, EIS 1");
    EXPECT_EQ(s[1]->Param1, 2);
    EXPECT_FALSE(s[1]->Bool4);
    EXPECT_EQ(s[1]->Param4, 1);
    EXPECT_EQ(s[1]->String4, "");

    const auto k1 = Kette(s[0]), k2 = Kette(s[1]);
    ASSERT_EQ(k1.size(), 12u);
    ASSERT_EQ(k2.size(), 12u);
    EXPECT_EQ(k1[0]->Name, "Next from Lichtszene 1 " + AnsiString(s[0]->Handle));
    EXPECT_EQ(k1[11]->Parent, s[0]->Handle);
    // Values of outputs not sent come back too. Param5 (a blind's position), which the image does
    // not carry, keeps the value of the new record: 0.
    auto Werte = [](TDatenStruktur* a) { return std::vector<int>{a->Bool3, a->Bool4, a->Param3, a->Param4, a->Param5}; };
    EXPECT_EQ(Werte(k1[0]), (std::vector<int>{1, 1, 0, 0, 0}));
    EXPECT_EQ(Werte(k1[1]), (std::vector<int>{0, 0, 0, 0, 0}));
    // Byte 50 is 50 * 100 / 255 = 19.6, rounded to 20. A percent output fills Param3 and leaves
    // Param4 at 0; a raw output does the reverse.
    EXPECT_EQ(Werte(k1[2]), (std::vector<int>{1, 1, 20, 0, 0}));
    EXPECT_EQ(Werte(k1[3]), (std::vector<int>{0, 1, 0, 200, 0}));
    EXPECT_EQ(Werte(k2[1]), (std::vector<int>{0, 1, 0, 0, 0}));
    EXPECT_EQ(Werte(k2[2]), (std::vector<int>{0, 1, 100, 0, 0}));
    EXPECT_EQ(Werte(k2[3]), (std::vector<int>{0, 1, 0, 7, 0}));
    EXPECT_EQ(Werte(k2[11]), (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(Fehler(), std::vector<std::string>{});
}

TEST_F(RecoSzenen, SwitchingValue2IsOnWithItsErrorLine)
{
    // A switching output knows 0 and 1. The 2 counts as on, and the line tells that the value was
    // replaced.
    Szene(1, {2}, 0x0001);
    ASSERT_TRUE(Szenen());
    EXPECT_TRUE(Kette(Einer(6386))[0]->Bool4);
    EXPECT_EQ(Fehler(), std::vector<std::string>{"Lichtszene 1: Ausgang 1 - Wert = Ein"});
}

// A missing reader, a failed read (the reader's box) or a refused object record ends the scene
// function with false; the records made before stay, and nothing is made after.
class RecoSzenenFehler;
struct RecSzenenFehlerFall
{
    const char* sName;
    // Runs the function on the fixture, so that each case can bring its own ranges or object
    // management.
    std::function<bool(RecoSzenenFehler&)> fnLauf;
    const char* sBox; // the reader's report, null for none
    // Counts every record in the database, the function record included.
    std::size_t nSaetze;
    std::size_t nSzenen;
};
void PrintTo(const RecSzenenFehlerFall& f, std::ostream* os) { *os << f.sName; }

class RecoSzenenFehler : public RecoSzenen, public ::testing::WithParamInterface<RecSzenenFehlerFall>
{
public:
    // Hides the fixture's Szenen() and takes pointers, so that a case can pass null or a shortened
    // range.
    bool Szenen(TRecoDataManagament* pSzenen, TRecoDataManagament* pEeprom, TRecoObjectManagement* pObjekte)
    {
        TRecoSzenenFunktion s(Bank.UserSoftware.Leser(), Bank.Flash.Leser(), &Bank.Db, "Lichtszenen-Funktion",
                              &Bank.Fehler, pObjekte, pSzenen, pEeprom, 5, 1);
        return s.RecoParameter();
    }
};

TEST_P(RecoSzenenFehler, EndsWithFalseAndKeepsTheRecordsMadeSoFar)
{
    const auto& f = GetParam();
    if (f.sBox)
        Dialogs->Expect(IDOK, "Error", f.sBox);
    EXPECT_FALSE(f.fnLauf(*this));
    EXPECT_EQ(Bank.Saetze().size(), f.nSaetze);
    EXPECT_EQ(Bank.Saetze(6386).size(), f.nSzenen);
    if (TDatenStruktur* p = Einer(6385))
    {
        // One record is the function itself, and a scene takes 13: its own and 12 side records.
        // For SceneValuesCut that leaves 38 - 1 - 13 = 24, two for each of the 12 outputs.
        EXPECT_EQ(Kette(p).size(), f.nSaetze - 1 - 13 * f.nSzenen) << "the outputs' side records, chained";
    }
    EXPECT_EQ(Fehler(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, RecoSzenenFehler,
    ::testing::Values(
        RecSzenenFehlerFall{"NoSceneBlockReader",
                            [](RecoSzenenFehler& u) {
                                return u.Szenen(nullptr, u.Bank.Eeprom.Leser(), u.Bank.Objekte());
                            },
                            nullptr, 0, 0},
        // The block ends before output 4's object word: outputs 1 to 4 have their side records.
        RecSzenenFehlerFall{"SceneBlockCutAtOutput4sObject",
                            [](RecoSzenenFehler& u) {
                                // The end is inclusive: 10 bytes hold the 4 leading bytes and the
                                // object words of outputs 1 to 3. Output 4's word would start at
                                // byte 10.
                                TTestBereich Kurz{0, 9};
                                Kurz.Setze(0, HexBytes("00 00 00 00; 6x FF"));
                                return u.Szenen(Kurz.Leser(), u.Bank.Eeprom.Leser(), u.Bank.Objekte());
                            },
                            "The readable word is out of range.", 9, 0},
        RecSzenenFehlerFall{"OutputObjectRefused",
                            [](RecoSzenenFehler& u) {
                                // Output 2 is the first with an object. Its two side records are
                                // made before the refusal, hence 1 + 2 * 2 = 5 records.
                                u.Bank.Szenen.SetzeWort(4 + 2, 0x0012);
                                return u.Szenen(u.Bank.Szenen.Leser(), u.Bank.Eeprom.Leser(), u.Bank.ObjekteVerweigert());
                            },
                            nullptr, 5, 0},
        // Scene 2's 51 bytes reach past the EEPROM read: scene 1 is whole, scene 2 not made.
        RecSzenenFehlerFall{"SceneValuesCut",
                            [](RecoSzenenFehler& u) {
                                u.Bank.Flash.Setze(0x11132, {0x20});
                                u.Bank.Flash.Setze(0x11132 + 8, {0x20});
                                TTestBereich Kurz{0, 0x100 + 51 + 20};
                                Kurz.Setze(0x100, std::vector<std::uint8_t>(51 + 21, 0));
                                return u.Szenen(u.Bank.Szenen.Leser(), Kurz.Leser(), u.Bank.Objekte());
                            },
                            "The readable data subarea is out of range.", 38, 1}),
    [](const auto& i) { return std::string(i.param.sName); });

// Every percentage comes back from the byte the compiler writes for it (20 % is 50, not 51).
TEST(RecoSzenenProzent, EveryPercentageFromItsByte)
{
    // The conversion rounds to the nearest percent: 52 is 20.4 and gives 20, 53 is 20.8 and gives
    // 21. At the ends, 1 is 0.4 and gives 0, and 254 is 99.6 and gives 100.
    EXPECT_EQ(TRecoSzene::Prozent(50), 20);
    EXPECT_EQ(TRecoSzene::Prozent(51), 20);
    EXPECT_EQ(TRecoSzene::Prozent(52), 20);
    EXPECT_EQ(TRecoSzene::Prozent(53), 21);
    EXPECT_EQ(TRecoSzene::Prozent(0), 0);
    EXPECT_EQ(TRecoSzene::Prozent(1), 0);
    EXPECT_EQ(TRecoSzene::Prozent(254), 100);
    EXPECT_EQ(TRecoSzene::Prozent(255), 100);
}

} // namespace
