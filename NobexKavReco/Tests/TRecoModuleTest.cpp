// The logic-gate reconstruction on its 108-byte block (the compiler's golden gate, the entry's
// edges) and the module walks over a module table: folders, module numbers, the first controller
// only, word addresses, and the mended faults (gates without a controller, empty entries).
#include "TRecoKavHardwareModule.h"
#include "TRecoKavSoftwareModule.h"
#include "TRecoTeileHilfen.h"
#include "TRecoVerknuepfungsKontroller.h"

#include <gtest/gtest.h>

#include <functional>

using namespace NobexKavReco;
using namespace RecoTest;
using NobexBasic::TDatenStruktur;

namespace {

// The compiler's block of the logic-gate model's new gate: an OR gate with two normal inputs
// (objects 0 and 1) and a normal output (object 2), no lock object.
constexpr const char* sNeuesGatter = "11 00 00 09; 21 00 00 00; 00 00 01 00; 12x FF; 02 00; FF FF; FF FF";
// Base address of the gate block. Offsets in the rows count from here: the golden text fills
// offsets 0 to 29, a 4-byte head and one 26-byte gate entry, so a second gate starts at 30.
constexpr std::uint32_t dwGatter = 0x8000;

// Runs the gate reconstruction over a golden block that a test may patch first. Members are public
// because the row lambdas reach them from outside the class.
class RecoGatter : public ::testing::Test
{
public:
    RecoGatter() { Block.Setze(dwGatter, HexBytes(sNeuesGatter)); }

    // Overlays bytes on the golden block already in place, so a row names just the bytes it
    // changes. Call it before Gatter(), which reads the block.
    void Setze(std::uint32_t nOffset, std::vector<std::uint8_t> v) { Block.Setze(dwGatter + nOffset, std::move(v)); }
    bool Gatter()
    {
        // The last argument, 0x77, stands in for the owner's handle and must come back as the
        // Parent of the 6346 record.
        TRecoVerknuepfungsKontroller v(Bank.UserSoftware.Leser(), Block.Leser(), &Bank.Db,
                                       "Verknüpfungs-Kontroller"_ansi, &Bank.Fehler, Bank.Objekte(), 1, 0x77);
        return v.RecoParameter();
    }
    // Typ, name, fields of every record but the objects; objects as name, position id, number.
    std::vector<std::string> Saetze()
    {
        std::vector<std::string> v;
        // Side records (Typ 2) are skipped. The cut at 29 characters keeps "P" and 14 one-digit
        // fields (1 + 14 x 2); a two-digit value would push the last fields out of the comparison.
        for (TDatenStruktur* p : Bank.Saetze())
            if (p->Typ == 806)
                v.push_back("806 " + AnsiToUtf8(p->Name) + " " + std::to_string(p->Param1) + " " +
                            std::to_string(p->Param4) + " " + std::to_string(p->Param9));
            else if (p->Typ != 2)
                v.push_back(std::to_string(p->Typ) + " " + AnsiToUtf8(p->Name) + " " + FelderText(*p).substr(0, 29));
        return v;
    }

    TScriptedDialogsGuard Dialogs;
    TRecoTeileBank Bank;
    // The end address is inclusive: 107 gives 108 bytes, which is the head plus four entries of
    // 26.
    TTestBereich Block{dwGatter, dwGatter + 107};
};

TEST_F(RecoGatter, CompiledNewGateGivesTheModelsRecordsAndTheEmptyEntriesEndWithTrue)
{
    // Stops here on failure, since the checks below index the first 6346 record.
    ASSERT_TRUE(Gatter());
    // The model's golden records; gates and inputs numbered in slot order.
    EXPECT_EQ(Saetze(), (std::vector<std::string>{
                            "6346 Verknüpfungs-Kontroller P 4 0 0 0 0 0 0 0 0 0 0 0 0 0",
                            "6347 Logikgatter P 1 0 0 1 2 0 1 0 1 1 0 0 0 0",
                            "6349 Eingang P 1 0 0 1 1 0 0 0 0 0 0 0 0 0",
                            "806 Eingang -10 0 26",
                            "6349 Eingang P 2 0 0 2 1 0 0 0 0 0 0 0 0 0",
                            "806 Eingang -9 1 26",
                            "6350 Ausgang P 9 0 0 1 1 0 0 0 0 0 0 0 0 0",
                            "806 Ausgang -8 2 27",
                        }));
    EXPECT_EQ(Bank.Saetze(6346)[0]->Parent, 0x77);
    EXPECT_TRUE(Bank.FehlerZeilen(Dialogs).empty());
}

struct TGatterFall
{
    // Also becomes the GoogleTest parameter name, so it must be unique and hold nothing but
    // letters, digits and underscores.
    const char* sName;
    std::function<void(RecoGatter&)> fnBlock;
    bool bErgebnis;
    std::function<void(RecoGatter&)> fnPruefe;
    // The exact error lines expected; an empty list demands that none were written.
    std::vector<std::string> Zeilen;
};

// Lets GoogleTest print the row by name; without it a failure would show the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& os, const TGatterFall& f)
{
    return os << f.sName;
}

class RecoGatterFall : public RecoGatter, public ::testing::WithParamInterface<TGatterFall>
{
};

TEST_P(RecoGatterFall, ReadsTheEntry)
{
    GetParam().fnBlock(*this);
    // EXPECT rather than ASSERT: rows that expect false still have records to check afterwards.
    EXPECT_EQ(Gatter(), GetParam().bErgebnis);
    GetParam().fnPruefe(*this);
    EXPECT_EQ(Bank.FehlerZeilen(Dialogs), GetParam().Zeilen);
}

// Each row starts from a fresh golden block. The high digit of the byte at offset 4 gives the
// number of inputs: 0x21 has two, 0x33 three, 0x00 none.
const TGatterFall aGatterFaelle[] = {
    {"Byte0x21TwoInputsOr", [](RecoGatter&) {}, true,
     [](RecoGatter& t) {
         EXPECT_EQ(t.Bank.Saetze(6347)[0]->Param5, 2);
         EXPECT_EQ(t.Bank.Saetze(6349).size(), 2u);
         EXPECT_EQ(t.Bank.Saetze(6350)[0]->Param1, 9);
         EXPECT_EQ(t.Bank.Saetze(6347)[0]->Param6, 0);
         // The lock object carries the gate's own name, so without a lock no object called
         // "Logikgatter" may exist.
         EXPECT_EQ(t.Bank.Objekt("Logikgatter"), nullptr);
     },
     {}},
    {"Byte0x00NoInputs", [](RecoGatter& t) { t.Setze(4, {0x00}); }, false,
     [](RecoGatter& t) {
         // The gate record is made before the missing inputs end the run with false, and it stays.
         EXPECT_EQ(t.Bank.Saetze(6347).size(), 1u);
         EXPECT_TRUE(t.Bank.Saetze(6349).empty());
     },
     {}},
    {"FirstEntryEmpty", [](RecoGatter& t) { t.Setze(4, {0xFF}); }, true,
     [](RecoGatter& t) { EXPECT_EQ(t.Bank.Saetze().size(), 1u); }, {}},
    {"FilterCode3", [](RecoGatter& t) { t.Setze(7, {0x30}); }, true,
     [](RecoGatter& t) { EXPECT_EQ(t.Bank.Saetze(6347)[0]->Param10, 1); },
     {"Verknüpfungs-Kontroller: Filtern = Nein"}},
    {"FilterCode1", [](RecoGatter& t) { t.Setze(7, {0x10}); }, true,
     [](RecoGatter& t) { EXPECT_EQ(t.Bank.Saetze(6347)[0]->Param10, 3); }, {}},
    {"Input12PositionId2", [](RecoGatter& t) { t.Setze(8, {12, 0}); }, true,
     [](RecoGatter& t) { EXPECT_EQ(t.Bank.Saetze(806)[0]->Param1, 2); }, {}},
    {"XorInvertedLockedSecondGate",
     [](RecoGatter& t) {
         // Gate 2: XOR, three inputs, inputs 1 and 3 inverted, output inverted, lock object 5 with
         // the inverse polarity, sending on the other choice.
         t.Setze(30, HexBytes("33 05 07 00; 06 00 07 00 08 00; 10x FF; 09 00; 05 00; FF FF"));
     },
     true,
     [](RecoGatter& t) {
         // Gate 2 lies at offset 30 (4 + 26), behind the untouched golden gate, hence two records
         // and index 1 for the new one.
         const auto g = t.Bank.Saetze(6347);
         ASSERT_EQ(g.size(), 2u);
         EXPECT_EQ(FelderText(*g[1]).substr(0, 29), "P 2 0 0 2 3 1 2 0 2 1 0 0 0 0");
         std::vector<int> Verhalten;
         // The list holds the inputs of both gates, two and three; the Parent picks out those of
         // gate 2. Mask 0x05 has bits 0 and 2 set, so inputs 1 and 3 give 2 and input 2 gives 1.
         for (TDatenStruktur* p : t.Bank.Saetze(6349))
             if (p->Parent == g[1]->Handle)
                 Verhalten.push_back(p->Param5);
         EXPECT_EQ(Verhalten, (std::vector<int>{2, 1, 2}));
         EXPECT_EQ(t.Bank.Saetze(6350)[1]->Param5, 2);
         ASSERT_NE(t.Bank.Objekt("Logikgatter"), nullptr);
         // The position id here is the object number less 10: 5 - 10 = -5.
         EXPECT_EQ(t.Bank.Objekt("Logikgatter")->Param1, -5);
         EXPECT_EQ(t.Bank.Objekt("Logikgatter")->Parent, g[1]->Handle);
     },
     {}},
    {"InputObjectFFFF", [](RecoGatter& t) { t.Setze(8, {0xFF, 0xFF}); }, true,
     [](RecoGatter& t) {
         EXPECT_EQ(t.Bank.Saetze(6349).size(), 2u);
         // One fewer than the golden three: the input without an object keeps its own record but
         // gets no 806 record.
         EXPECT_EQ(t.Bank.Saetze(806).size(), 2u);
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Faelle, RecoGatterFall, ::testing::ValuesIn(aGatterFaelle),
                         [](const auto& i) { return std::string(i.param.sName); });

// --- Module walks -------------------------------------------------------------------------------

// The hardware walk with its push-button reconstruction replaced by a log of its calls.
class THardwareProtokoll : public TRecoKavHardwareModule
{
public:
    using TRecoKavHardwareModule::TRecoKavHardwareModule;
    std::vector<std::string> Aufrufe;

protected:
    // Logs the module number, the first word of the general block, the start of the key block and
    // the current folder. That shows how the walk cut the blocks without decoding them.
    bool RecoTastsensormodulParam(int nModul, TRecoDataManagament* pAllgemein, TRecoDataManagament* pTasten) override
    {
        std::uint16_t w = 0;
        pAllgemein->GetWord(0, w);
        char s[80];
        std::snprintf(s, sizeof s, "%d 0x%04X 0x%04X parent %d", nModul, w, pTasten->GetStartAddress(), m_nOrdner);
        Aufrufe.push_back(s);
        // Reports success, so the result of the walk does not depend on push-button contents the
        // tests leave out.
        return true;
    }
};

class RecoModule : public ::testing::Test
{
public:
    static constexpr std::uint32_t dwTabelle = 0x6100;

    RecoModule()
    {
        std::uint8_t ab[4];
        for (int i = 0; i < 4; ++i)
            ab[i] = static_cast<std::uint8_t>(dwTabelle >> (8 * i));
        // The walks find the table through this pointer, stored low byte first: 0x6100 becomes 00
        // 61 00 00.
        Konfig.Setze(0x6020, {ab[0], ab[1], ab[2], ab[3]});
    }
    // The module table: one entry (a word address) per module.
    void Tabelle(const std::vector<std::uint16_t>& aEintraege)
    {
        // The count comes first, then the entries from 0x6102 on, two bytes apart. An entry is
        // half the byte address: 0x3800 stands for 0x7000.
        Bank.UserSoftware.SetzeWort(dwTabelle, static_cast<std::uint16_t>(aEintraege.size()));
        for (std::size_t i = 0; i < aEintraege.size(); ++i)
            Bank.UserSoftware.SetzeWort(dwTabelle + 2 + 2 * static_cast<std::uint32_t>(i), aEintraege[i]);
    }
    // Writes just parts of a controller block: the head, offsets 80 to 94 and 105 to 122. The mode
    // byte at 80 lets a test tell two controllers apart.
    void Regler(std::uint32_t dwAdresse, std::uint8_t bBetriebsart = 0x01)
    {
        Bank.UserSoftware.Setze(dwAdresse, {0x10, 0x00, 0x01, 0x03});
        Bank.UserSoftware.Setze(dwAdresse + 80, {bBetriebsart, 0, 0, 0x04, 0, 0, 0, 50, 150, 50, 240, 0xFB, 5, 0xFB, 5});
        Bank.UserSoftware.Setze(dwAdresse + 105, HexBytes("00 01 33 00 1E 0C 1A 80 EC 14 D8 28 FF 02 BC 0E D6 14"));
    }
    void Gatter(std::uint32_t dwAdresse) { Bank.UserSoftware.Setze(dwAdresse, HexBytes(sNeuesGatter)); }
    // The leading word is enough, because the logging subclass replaces the push-button
    // reconstruction.
    void Taster(std::uint32_t dwAdresse) { Bank.UserSoftware.SetzeWort(dwAdresse, 0x800F); }

    // Each call builds a new walk over the same bank, so records of Software() and Hardware() add
    // up within a test.
    bool Software()
    {
        TRecoKavSoftwareModule s(Bank.UserSoftware.Leser(), nullptr, &Bank.Db, "Software-Module", &Bank.Fehler,
                                 Bank.Objekte(), Konfig.Leser(), 1);
        return s.RecoParameter();
    }
    bool Hardware(std::vector<std::string>* pAufrufe = nullptr)
    {
        THardwareProtokoll h(Bank.UserSoftware.Leser(), nullptr, &Bank.Db, "e2i-Module", &Bank.Fehler,
                             Bank.Objekte(), Konfig.Leser(), 1);
        const bool b = h.RecoParameter();
        // The log belongs to the local walk object and must be copied out before that is
        // destroyed.
        if (pAufrufe)
            *pAufrufe = h.Aufrufe;
        return b;
    }

    TScriptedDialogsGuard Dialogs;
    TRecoTeileBank Bank;
    TTestBereich Konfig{0x6000, 0x6033};
};

TEST_F(RecoModule, TwoExternalModulesAndAControllerEachUnderTheirFolder)
{
    Taster(0x7300);
    Regler(0x7000);
    Taster(0x7400);
    Tabelle({0x3980, 0x3800, 0x3A00});
    // False although the folder and the controller are made, as the checks below show.
    EXPECT_FALSE(Software()); // no logic-gate module
    std::vector<std::string> Aufrufe;
    ASSERT_TRUE(Hardware(&Aufrufe));

    const auto sw = Bank.Saetze(6390);
    const auto hw = Bank.Saetze(6391);
    ASSERT_EQ(sw.size(), 1u);
    ASSERT_EQ(hw.size(), 1u);
    EXPECT_EQ(FelderText(*sw[0]).substr(0, 6), "P 40 0");
    EXPECT_EQ(sw[0]->Name, "Software-Module");
    EXPECT_EQ(sw[0]->Parent, 1);
    EXPECT_EQ(FelderText(*hw[0]).substr(0, 6), "P 45 0");
    EXPECT_EQ(hw[0]->Name, "e2i-Module");
    EXPECT_EQ(hw[0]->Parent, 1);
    ASSERT_EQ(Bank.Saetze(6342).size(), 1u);
    EXPECT_EQ(Bank.Saetze(6342)[0]->Parent, sw[0]->Handle);
    // Module numbers 1 and 2 in table order, the general block at S, the key block at S + 18.
    const std::string sOrdner = std::to_string(hw[0]->Handle);
    // The controller between the two push-buttons takes no number: the third table entry is module
    // 2. 0x7300 + 18 = 0x7312.
    EXPECT_EQ(Aufrufe, (std::vector<std::string>{"1 0x800F 0x7312 parent " + sOrdner,
                                                 "2 0x800F 0x7412 parent " + sOrdner}));
}

TEST_F(RecoModule, TwoControllersOnlyTheFirstIsRebuilt)
{
    Regler(0x7000, 0x01);
    Regler(0x7100, 0x02);
    Gatter(0x7200);
    Tabelle({0x3800, 0x3880, 0x3900});
    EXPECT_TRUE(Software());
    ASSERT_EQ(Bank.Saetze(6342).size(), 1u);
    // 0 is heating, from mode byte 0x01 of the first controller; the second one holds 0x02,
    // cooling.
    EXPECT_EQ(Bank.Saetze(6342)[0]->Param4, 0);
}

TEST_F(RecoModule, EntryIsAWordAddress)
{
    Regler(0x6200);
    Tabelle({0x3100});
    // The result is ignored: without a gate module it is false even when the controller was found.
    Software();
    EXPECT_EQ(Bank.Saetze(6342).size(), 1u);
}

TEST_F(RecoModule, EmptyTableGivesBothFoldersAndFalse)
{
    Tabelle({});
    EXPECT_FALSE(Software());
    EXPECT_FALSE(Hardware());
    ASSERT_EQ(Bank.Saetze(6390).size(), 1u);
    ASSERT_EQ(Bank.Saetze(6391).size(), 1u);
    EXPECT_EQ(Bank.Saetze(6391)[0]->Param1, 45);
    EXPECT_EQ(Bank.Saetze(6391)[0]->Parent, 1);
    // The two folders are the only records; they are made even when there is no entry to walk.
    EXPECT_EQ(Bank.Saetze().size(), 2u);
}

// A panel whose table holds only a controller still gets its hardware folder.
TEST_F(RecoModule, WithoutExternalModulesTheHardwareFolderIsMade)
{
    Regler(0x7000);
    Tabelle({0x3800});
    EXPECT_FALSE(Hardware());
    EXPECT_EQ(Bank.Saetze(6391).size(), 1u);
    EXPECT_TRUE(Bank.Saetze(6353).empty());
}

TEST_F(RecoModule, GatesAreRebuiltWhenTheControllerFails)
{
    // The controller's block reaches past the user software: its copy fails.
    Bank.UserSoftware.SetzeWort(0x8700, 0x10);
    Gatter(0x7200);
    Tabelle({0x4380, 0x3900});
    // Must be scripted before the walk that raises the box.
    Dialogs->Expect(IDOK, "Error", "The readable data subarea is out of range.");
    // The controller's failure decides the result, yet the walk goes on to the gate entry behind
    // it.
    EXPECT_FALSE(Software());
    EXPECT_TRUE(Bank.Saetze(6342).empty());
    EXPECT_EQ(Bank.Saetze(6346).size(), 1u);
    EXPECT_EQ(Bank.Saetze(6347).size(), 1u);
}

TEST_F(RecoModule, AnEmptyGateEntryEndsItsModuleWithTrueAndTheNextModuleIsRead)
{
    Regler(0x7000);
    Gatter(0x7100);
    Gatter(0x7200);
    Tabelle({0x3800, 0x3880, 0x3900});
    EXPECT_TRUE(Software());
    EXPECT_EQ(Bank.Saetze(6346).size(), 2u);
    EXPECT_EQ(Bank.Saetze(6347).size(), 2u);
    // Param1 is 4 for the second module too, as for a single block: it is no running number.
    EXPECT_EQ(Bank.Saetze(6346)[1]->Param1, 4);
}

} // namespace
