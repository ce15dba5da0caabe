// Controller block: the 222 bytes with and without a controller record, a new controller as the
// controller model writes it, the packed bytes, the object slots, the collection's findings, the range
// and enumeration errors, and the 2-octet float encoder against a public decoder.
#include "TBuilderFixture.h"

#include "TParameterRegler.h"
#include "TReglerTestModul.h"

#include <cmath>
#include <random>

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

// The cases share one profile entry and one set of example records and build the same block of 222
// bytes, through Baue when only its bytes matter and step by step when members, tables or a stop
// in between are looked at. Handles 2, 3 and 20 to 22 belong to the example, so a record added to
// it needs another handle.
class TParameterReglerTest : public TBuilderFixture
{
protected:
    void SetUp() override
    {
        // This override is the one the framework calls, so the base's preparation runs only
        // because it is called here, and it comes before the profile entry is added.
        TBuilderFixture::SetUp();
        // The controller driver as the example gives it: 0x10, byte 1, byte 2 = 3.
        SetProfil("SollModulTreiberDescriptor", "0", "0x10 0x1  0x3  0xB000");
    }

    // Builds the block over the records; the block's bytes.
    std::string Baue(const std::string& sText)
    {
        auto pCompiler = CompilerMitTabellen(sText);
        TAsmBlock* pBlock = NeuerBlock("UserParameterRTR", 0x8206, 222);
        TParameterRegler Regler(pCompiler.get(), pBlock);
        // The result of the read is not looked at: a device without a controller record must still
        // give a complete block, and that case goes through this helper too.
        Regler.Einlesen();
        Regler.Erstellen();
        return Hex(pBlock);
    }

    // The controller record, its side record and the set-point, functionality and output records
    // of the example (every range check passes).
    static std::vector<TSatz> Beispiel()
    {
        // The order in this vector matters, because cases pick records by position: index 2 is the
        // set-point record and index 3 the functionality record. The controller names its side
        // record 3 through Next, the other three hang below handle 2 as parent. A later P on the
        // same field replaces the value given here, which is how the cases change one field and
        // keep the rest valid.
        return {TSatz(2, ncKavReglerFunktion).Next(3).P(4, 0).P(11, 0).P(16, 0).P(18, 0),
                TSatz(3, ncNebenDatensatz, 2).P(2, 50).P(3, 150).P(4, 5).P(5, 50).P(6, 240).P(7, 5).P(8, -5).P(9, -5),
                TSatz(20, ncKavReglerSollwerte, 2)
                    .P(3, 210).P(6, 7).P(7, 35).P(9, 20).P(10, 1).P(12, 3).P(13, -3)
                    .P(14, -20).P(15, -40).P(16, 20).P(17, 40).P(18, 2),
                TSatz(21, ncKavReglerFunktionalitaet, 2).P(3, 1).P(5, 30).B(3),
                TSatz(22, ncKavReglerStellgroessenStatusAusgabe, 2).P(4, 15).P(5, 10).P(6, 1).P(7, 1).B(4)};
    }
    static std::string Text(const std::vector<TSatz>& Saetze)
    {
        std::string s;
        // Zeile brings its own line end, so the records are joined as they are, in the order of
        // the vector.
        for (const TSatz& Satz : Saetze)
            s += Satz.Zeile();
        return s;
    }
    // The block's bytes 80..90, 91..104 and 105..122 of the example.
    static constexpr const char* sBeispiel80 = "01 00 00 04 00 00 20 32 96 32 F0";
    static constexpr const char* sBeispiel91 = "FB 05 FB 05 0F 0A 00 00 01 00 00 00 00 00";
};

std::string Ausschnitt(const std::string& sHex, int nVon, int nAnzahl)
{
    // The hex text has three characters per byte, two digits and a blank, and the last byte has no
    // blank. For nVon 4 and nAnzahl 8 this cuts 23 characters from position 12. nAnzahl has to be
    // at least 1: for 0 the subtraction wraps and the rest of the text comes back.
    return sHex.substr(static_cast<std::size_t>(nVon) * 3, static_cast<std::size_t>(nAnzahl) * 3 - 1);
}

} // namespace

// The expected text adds up to the whole block: 4 + 76 + 11 + 14 + 18 + 36 + 1 + 62 = 222 bytes,
// where "76x FF" stands for a repeated byte. Byte 87 is 00 here, although a record with 9 in that
// field is refused as below 10, so the range checks depend on a controller record being there.
TEST_F(TParameterReglerTest, WithoutControllerRecordAllZeroMembersAndNoRangeCheck)
{
    // A device whose only controller-side record is an unrelated one: no record of Typ 6342.
    EXPECT_EQ(Baue(TSatz(1, 6331).Zeile()),
              Bytes("00 00 00 00; 76x FF; 01 00 00 04 00 00 00 00 00 00 00;"
                    "00 00 00 00 00 00 00 03 01 00 00 00 00 00;"
                    "00 00 00 0F 00 00 00 00 00 00 00 00 FF 00 00 00 00 00; 36x 00; FF; 62x FF"));
}

// The records come from the model instead of Beispiel, so this case ties the defaults of the model
// to the bytes of the compiler. Bytes 110 and 111 are 0C 1A, the float code of 21.0; bytes 118 to
// 121 hold 02 BC and 0E D6, the codes of 7.0 and 35.0.
TEST_F(TParameterReglerTest, NewControllerAsTheModelWritesItGivesTheGoldenBlock)
{
    RtrTest::TReglerTestModul Modul;
    // The records have to be created first; the loop below then turns each of them into a line of
    // the text that the compiler's tables are read from.
    Modul.Erzeuge();
    std::string sText;
    for (const NobexBasic::TDatenStruktur& Ds : Modul.Host.Kav().Datensaetze())
        sText += Ds.GetDatensatzString().str() + "\r\n";
    // Byte 86 carries the heating message (bit 5) that a new controller's output switches on.
    EXPECT_EQ(Baue(sText), Bytes("10 00 01 03; 76x FF; 01 00 00 04 00 10 20 32 96 32 F0;"
                                 "FB 05 FB 05 0F 0A 03 00 01 00 00 00 00 00;"
                                 "00 01 33 00 1E 0C 1A 80 EC 14 D8 28 FF 02 BC 0E D6 14; 36x 00; FF; 62x FF"));
}

TEST_F(TParameterReglerTest, TimersVariablesAndObjectSlotsAreFilledAndStamped)
{
    // The first 76 variable bytes start at offset 4: twelve timer numbers of two bytes, then 26
    // variable numbers from offset 28. Timer function 3 therefore sits at 4 + 2 * 3 = 10 and
    // variable function 25 at 28 + 2 * 25 = 78. The object slots start at 160, so slot 3 is at 166
    // and slot 30 at 220.
    std::vector<TSatz> Saetze = Beispiel();
    Saetze.push_back(TSatz(1, 6331));
    Saetze.push_back(Timer(30, 2, 3));
    Saetze.push_back(Variable(31, 2, 25));
    // The objects hang below the controller record and also below its part records 20, 21 and 22.
    // All four must be found, so the collection has to go through the parts as well as the
    // controller itself.
    Saetze.push_back(Objekt(40, 2, 0x0456, 143));  // slot 0
    Saetze.push_back(Objekt(41, 20, 0x0010, 78));  // slot 3
    Saetze.push_back(Objekt(42, 21, 0x0011, 80));  // slot 3 again: the later row wins
    Saetze.push_back(Objekt(43, 22, 0x0012, 142)); // slot 30
    auto pCompiler = CompilerMitTabellen(Text(Saetze));
    TAsmBlock* pBlock = NeuerBlock("UserParameterRTR", 0x8206, 222);
    TParameterRegler Regler(pCompiler.get(), pBlock);
    ASSERT_TRUE(Regler.Einlesen());
    Regler.Erstellen();
    const std::string s = Hex(pBlock);
    ASSERT_EQ(pBlock->Laenge(), 222u);
    EXPECT_EQ(Ausschnitt(s, 4, 8), "FF FF FF FF FF FF 00 00"); // timer function 3 = timer number 0
    EXPECT_EQ(Ausschnitt(s, 78, 2), "00 00");                  // variable function 25 = variable 0
    // Numbers are written low byte first: object 0x0456 appears as 56 04.
    EXPECT_EQ(Ausschnitt(s, 160, 2), "56 04");
    EXPECT_EQ(Ausschnitt(s, 166, 2), "11 00");
    EXPECT_EQ(Ausschnitt(s, 220, 2), "12 00");
    // Handle 2 is the controller record, and its module index is the one expected on every row,
    // including the objects whose direct parent is a part record.
    const std::uint16_t wModul = pCompiler->ModulTabelle->ModulZuHandle(2)->wModulIndex;
    const auto& Objekte = pCompiler->ObjektTabelle->Objekte;
    // One entry per row in table order. Rows 41 and 42 both get address 3, although only the
    // number of the second one, 0x0011, is left in the bytes at offset 166.
    const std::vector<std::uint16_t> aAdressen = {0, 3, 3, 30};
    for (std::size_t i = 0; i < Objekte.size(); ++i)
    {
        // The address stamped on a controller object is the plain slot number, not a byte offset
        // in the block.
        EXPECT_EQ(Objekte[i].wAdresse, aAdressen[i]) << i;
        EXPECT_EQ(Objekte[i].wModulIndex, wModul) << i;
    }
    EXPECT_EQ(pCompiler->TimerTabelle->Timer[0].wModulIndex, wModul);
    EXPECT_EQ(pCompiler->VariablenTabelle->Variablen[0].wModulIndex, wModul);
    // The added rows must leave the packed bytes alone. From offset 87 on they show the side
    // record: 50 is 32, 150 is 96, 50 is 32 again and 240 is F0.
    EXPECT_EQ(Ausschnitt(s, 80, 11), sBeispiel80);
}

TEST_F(TParameterReglerTest, EveryControllerIdentifierFrom75To143But95HasItsSlot)
{
    // The slot table: identifier -> slot.
    const std::map<int, int> Slots = {
        {143, 0}, {75, 1}, {76, 2}, {78, 3}, {80, 3}, {81, 4}, {82, 5}, {83, 6}, {79, 7}, {84, 8}, {85, 9},
        {86, 10}, {87, 10}, {88, 11}, {89, 11}, {90, 12}, {91, 13}, {92, 14}, {93, 15}, {94, 16}, {130, 22},
        {131, 22}, {137, 24}, {138, 25}, {139, 26}, {77, 27}, {140, 28}, {141, 29}, {142, 30}};
    // ObjektSlot takes one byte, so the loop covers its entire input range, including the
    // identifiers that have no slot.
    for (int e = 0; e < 256; ++e)
    {
        // The value -1 is what ObjektSlot gives for an identifier it refuses. The single entries
        // of the map are looked up first and the runs after that; 96 to 107, for example, are
        // twelve identifiers that share slot 17.
        int nErwartet = -1;
        if (auto it = Slots.find(e); it != Slots.end())
            nErwartet = it->second;
        else if (e >= 96 && e <= 107)
            nErwartet = 17;
        else if (e >= 108 && e <= 113)
            nErwartet = 18;
        else if (e >= 114 && e <= 119)
            nErwartet = 19;
        else if (e >= 120 && e <= 122)
            nErwartet = 20;
        else if (e >= 123 && e <= 129)
            nErwartet = 21;
        else if (e >= 132 && e <= 136)
            nErwartet = 23;
        EXPECT_EQ(TParameterRegler::ObjektSlot(static_cast<std::uint8_t>(e)), nErwartet) << e;
        // This line checks the expected values themselves: a forgotten or surplus entry in the map
        // shows up here even if ObjektSlot had the same gap.
        EXPECT_EQ(nErwartet >= 0, e >= 75 && e <= 143 && e != 95) << e;
    }
}

TEST_F(TParameterReglerTest, RefusedObjectIdentifierStopsWithAThreeLineLogEntry)
{
    SetProfil("Compiler", "Log", "1");
    // 74 and 144 lie just outside the accepted range and 95 is the gap inside it.
    for (int e : {74, 95, 144})
    {
        std::vector<TSatz> Saetze = Beispiel();
        Saetze.push_back(Objekt(40, 2, 7, e));
        auto pCompiler = CompilerMitTabellen(Text(Saetze));
        TAsmBlock* pBlock = NeuerBlock("UserParameterRTR", 0x8206, 222);
        TParameterRegler Regler(pCompiler.get(), pBlock);
        Regler.Einlesen();
        ErwarteBefund("TParameterRegler::Erstellen()", "Ungültiger Objekttyp!"_ansi, [&] { Regler.Erstellen(); });
        // The length is still 0, so the objects are checked before the first byte is appended and
        // a refused identifier leaves no partial block.
        EXPECT_EQ(pBlock->Laenge(), 0u) << e;
        // The log is read after the compiler is gone. Regler was given a plain pointer to it, so
        // Regler must not be asked for anything after this line.
        pCompiler.reset();
        // One entry of three lines: the caption, the finding and the field, nothing after it.
        const std::string sLog = CompilerLog();
        const std::string sEintrag = ": TParameterRegler::Erstellen() | " + ("Ungültiger Objekttyp!"_ansi).str() +
                                     " | pKavObjektPossible[iObjectCounter]->eObjectIdentifier\n";
        EXPECT_NE(sLog.find(sEintrag), std::string::npos) << sLog;
        EXPECT_EQ(sLog.find("Objekt 7"), std::string::npos) << sLog;
    }
}

TEST_F(TParameterReglerTest, CollectionLimitsAndFunctionNumbers)
{
    // A case adds its rows to the example and names the finding that stops the build, or none. The
    // third text tells the two kinds of finding apart: a wrong function number leaves a log entry
    // with the field's name, a passed limit does not.
    struct TFall
    {
        const char* sName;
        std::function<void(std::vector<TSatz>&)> fnSaetze;
        const char* sBefund; // null: accepted
        const char* sFeld;   // the log entry's third line, null: no log entry
    };
    // Each limit is tried at its last good count and one above: 27 and 28 objects, 12 and 13
    // timers, 26 and 27 variables. The rows that are too many use function number 0 throughout,
    // which is valid, so only the count can stop them. Twelve timers use the functions 0 to 11 and
    // 26 variables 0 to 25, so 12 and 26 are the first refused numbers. The 27 objects share
    // identifier 75, which shows that sharing a slot is allowed.
    const std::vector<TFall> Faelle = {
        {"27 objects", [](auto& v) { for (int i = 0; i < 27; ++i) v.push_back(Objekt(100 + i, 2, i, 75)); },
         nullptr, nullptr},
        {"28 objects", [](auto& v) { for (int i = 0; i < 28; ++i) v.push_back(Objekt(100 + i, 2, i, 75)); },
         "Zu viele Objekte für Regler allgemein", nullptr},
        {"12 timers", [](auto& v) { for (int i = 0; i < 12; ++i) v.push_back(Timer(100 + i, 2, i)); },
         nullptr, nullptr},
        {"13 timers", [](auto& v) { for (int i = 0; i < 13; ++i) v.push_back(Timer(100 + i, 2, 0)); },
         "Zu viele Timer für Regler allgemein", nullptr},
        {"timer function 12", [](auto& v) { v.push_back(Timer(100, 2, 12)); }, "Ungültige TimerFunktionID!",
         "pKavTimerPossible[TimerCounter]->wFunctionNumber"},
        {"26 variables", [](auto& v) { for (int i = 0; i < 26; ++i) v.push_back(Variable(100 + i, 2, i)); },
         nullptr, nullptr},
        {"27 variables", [](auto& v) { for (int i = 0; i < 27; ++i) v.push_back(Variable(100 + i, 2, 0)); },
         "Zu viele Variablen für Regler allgemein", nullptr},
        {"variable function 26", [](auto& v) { v.push_back(Variable(100, 2, 26)); }, "Ungültige VariablenFunktionID!",
         "pKavVariablePossible[VariablenCounter]->wFunctionNumber"},
    };
    SetProfil("Compiler", "Log", "1");
    for (const TFall& Fall : Faelle)
    {
        SCOPED_TRACE(Fall.sName);
        std::vector<TSatz> Saetze = Beispiel();
        Fall.fnSaetze(Saetze);
        auto pCompiler = CompilerMitTabellen(Text(Saetze));
        TAsmBlock* pBlock = NeuerBlock("UserParameterRTR", 0x8206, 222);
        TParameterRegler Regler(pCompiler.get(), pBlock);
        Regler.Einlesen();
        if (Fall.sBefund == nullptr)
        {
            Regler.Erstellen();
            EXPECT_EQ(pBlock->Laenge(), 222u);
        }
        else
            ErwarteBefund("TParameterRegler::Erstellen()", Utf8ToAnsi(Fall.sBefund), [&] { Regler.Erstellen(); });
        pCompiler.reset();
        // The function-number findings log one entry of three lines first; the limits log none.
        const std::string sLog = CompilerLog();
        const std::string sEintrag = std::string(": TParameterRegler::Erstellen() | ") +
                                     (Fall.sBefund ? Utf8ToAnsi(Fall.sBefund).str() : std::string()) + " | ";
        // Without a field name the log may not contain the separator at all. That covers the
        // passed limits and also the accepted rows, for which the entry text above is built but
        // not used.
        if (Fall.sFeld != nullptr)
            EXPECT_NE(sLog.find(sEintrag + Fall.sFeld + "\n"), std::string::npos) << sLog;
        else
            EXPECT_EQ(sLog.find(" | "), std::string::npos) << sLog;
    }
}

// One packed byte or range/enumeration case: a change of the example's records and what it gives.
struct TByteFall
{
    const char* sName;
    std::function<void(std::vector<TSatz>&)> fnAendern;
    // In a byte case this is where the comparison starts. In an error case it is the length the
    // block must have reached when the build stopped.
    int nOffset;
    const char* sBytes;  // expected bytes from nOffset on, or null when an error stops the build
    // The caption and the finding are read only when sBytes is null; the byte cases leave both
    // null.
    const char* sCaption;
    const char* sBefund;
};

// The framework prints a parameter in its messages through this operator; without it the failing
// case would appear as a dump of raw bytes instead of its name.
std::ostream& operator<<(std::ostream& os, const TByteFall& Fall)
{
    return os << Fall.sName;
}

// Takes the records and the profile entry from the controller fixture and one case as parameter,
// so each row below runs as a test of its own with a fresh fixture.
class TReglerByteTest : public TParameterReglerTest, public ::testing::WithParamInterface<TByteFall>
{
};

TEST_P(TReglerByteTest, BytesOrError)
{
    const TByteFall& Fall = GetParam();
    std::vector<TSatz> Saetze = Beispiel();
    Fall.fnAendern(Saetze);
    auto pCompiler = CompilerMitTabellen(Text(Saetze));
    TAsmBlock* pBlock = NeuerBlock("UserParameterRTR", 0x8206, 222);
    TParameterRegler Regler(pCompiler.get(), pBlock);
    Regler.Einlesen();
    if (Fall.sBytes != nullptr)
    {
        Regler.Erstellen();
        const std::string sErwartet = Fall.sBytes;
        // The number of bytes to compare follows from the expected text: "0C 33" has 5 characters,
        // (5 + 1) / 3 = 2 bytes.
        EXPECT_EQ(Ausschnitt(Hex(pBlock), Fall.nOffset, static_cast<int>((sErwartet.size() + 1) / 3)), sErwartet);
        return;
    }
    ErwarteBefund(Fall.sCaption, Utf8ToAnsi(Fall.sBefund), [&] { Regler.Erstellen(); });
    // The failing byte and everything after it are not appended.
    EXPECT_EQ(pBlock->Laenge(), static_cast<std::uint32_t>(Fall.nOffset));
}

// Satz i of the example: 0 controller, 1 side, 2 set points, 3 functionality, 4 output.
#define AENDERE(i, ...) [](std::vector<TSatz>& v) { v[i] __VA_ARGS__; }
// The two kinds of error differ in their caption: a range check reports without the parentheses, a
// refused enumeration value with them.
constexpr const char* sBereich = "TParameterRegler::Erstellen";
constexpr const char* sEnum = "TParameterRegler::Erstellen()";

// Each row changes a few fields of the valid example and names the byte they end in. The mode is
// stored plus one and only its low byte counts: 257 becomes 1 and is written as 02. In byte 98 an
// inverted heating output gives 2, an inverted cooling output 1 and the shift of the dead zone 4,
// so 2 + 4 is 06 and 2 + 1 is 03. The duration 300 passes because its record lacks the flag B(3).
INSTANTIATE_TEST_SUITE_P(
    Gepackt, TReglerByteTest,
    ::testing::Values(
        TByteFall{"byte80_heating_cooling_two_circuits", AENDERE(0, .P(4, 2).P(15, 1)), 80, "13", nullptr, nullptr},
        TByteFall{"byte80_blocked_bus_switched_off_heating", AENDERE(0, .P(5, 2).P(6, 1)), 80, "A1", nullptr, nullptr},
        TByteFall{"byte80_mode_257_is_1", AENDERE(0, .P(4, 257)), 80, "02", nullptr, nullptr},
        TByteFall{"byte83_frost03_before_reset_object_output", AENDERE(0, .P(11, 2).P(9, 2).P(8, 1).P(10, 1)), 83,
                  "3B", nullptr, nullptr},
        TByteFall{"byte85_single_frost_alarm", AENDERE(4, .P(8, 2).P(9, 7)), 85, "27", nullptr, nullptr},
        TByteFall{"byte85_general", AENDERE(4, .P(8, 1).P(9, 0)), 85, "10", nullptr, nullptr},
        TByteFall{"byte86_all_flags_two_point_pwm", [](auto& v) { v[0].B(3).B(4).P(18, 2).P(16, 1); v[4].B(4).B(5); },
                  86, "F9", nullptr, nullptr},
        TByteFall{"byte98_shift_heating_inverted", [](auto& v) { v[2].P(19, 2); v[4].P(6, 0).P(7, 1); }, 98, "06",
                  nullptr, nullptr},
        TByteFall{"byte98_both_inverted", AENDERE(4, .P(6, 0).P(7, 0)), 98, "03", nullptr, nullptr},
        TByteFall{"byte99_reader_leaves_zero", AENDERE(0, .P(1, 0)), 99, "01 00 00 00 00 00", nullptr, nullptr},
        TByteFall{"byte107_down_minus10", AENDERE(2, .P(12, 0).P(13, -10)), 107, "0A", nullptr, nullptr},
        TByteFall{"byte108_restore_presence_detector", AENDERE(3, .P(3, 0).P(4, 1).P(6, 1)), 108, "2F", nullptr,
                  nullptr},
        TByteFall{"byte108_presence0_kind_ignored", AENDERE(3, .P(4, 0).P(6, 9)), 108, "00", nullptr, nullptr},
        TByteFall{"byte109_flag0_duration_300", [](auto& v) { v[3] = TSatz(21, ncKavReglerFunktionalitaet, 2).P(3, 1).P(5, 300); },
                  109, "00", nullptr, nullptr},
        TByteFall{"byte110_base_215", AENDERE(2, .P(3, 215)), 110, "0C 33", nullptr, nullptr},
        TByteFall{"byte112_change3_deadzone1_standby2_night2", AENDERE(2, .P(18, 3).P(8, 1).P(5, 2).P(4, 2).B(3)), 112,
                  "F5", nullptr, nullptr},
        TByteFall{"byte113_offsets_at_bounds", AENDERE(2, .P(14, 127).P(16, -128)), 113, "7F 80", nullptr, nullptr}));

// A range finding gives name, value and the bound that was missed, so both ends can be told apart:
// 9 < 10 and 128 > 127. The row with two bad values, shift 1 and polarity 2, fixes the order of
// the checks within byte 98: the shift is reported. The mode 255 appears as -1 in the text since
// it is taken as a signed byte. The comfort duration 256 is refused here because the example's
// record has its flag B(3) set.
INSTANTIATE_TEST_SUITE_P(
    Fehler, TReglerByteTest,
    ::testing::Values(
        TByteFall{"band_heating_9", AENDERE(1, .P(2, 9)), 87, nullptr, sBereich, "nProportionalbereichHeizen=9 < 10"},
        TByteFall{"band_heating_128", AENDERE(1, .P(2, 128)), 87, nullptr, sBereich,
                  "nProportionalbereichHeizen=128 > 127"},
        TByteFall{"reset_time_minus1", AENDERE(1, .P(3, -1)), 88, nullptr, sBereich, "nNachstellzeitHeizen=-1 < 0"},
        TByteFall{"window_delay_300", AENDERE(0, .P(12, 300)), 81, nullptr, sBereich,
                  "nVerzoegerungFensterstatus=300 > 255"},
        TByteFall{"mode_6", AENDERE(0, .P(4, 6)), 80, nullptr, sEnum,
                  "Dieses enum 'TEnumReglerBetriebsart = 6 wird nicht unterstützt!"},
        TByteFall{"mode_255_prints_minus1", AENDERE(0, .P(4, 255)), 80, nullptr, sEnum,
                  "Dieses enum 'TEnumReglerBetriebsart = -1 wird nicht unterstützt!"},
        TByteFall{"frost_6", AENDERE(0, .P(11, 6)), 83, nullptr, sEnum,
                  "Dieses enum 'TEnumFrostschutzAutomatik = 6 wird nicht unterstützt!"},
        TByteFall{"single_state_8", AENDERE(4, .P(9, 8)), 85, nullptr, sEnum,
                  "Dieses enum 'TEnumEinzelStatus = 8 wird nicht unterstützt!"},
        TByteFall{"heating_lower_limit_minus4", AENDERE(1, .P(8, -4)), 91, nullptr, sBereich,
                  "nUntereHysteresegrenze2PunktReglerHeizen=-4 > -5"},
        TByteFall{"cycle_time_0", AENDERE(4, .P(4, 0)), 95, nullptr, sBereich, "nZykluszeitSchaltendeStellgroesse=0 < 1"},
        TByteFall{"change_101", AENDERE(4, .P(3, 101)), 97, nullptr, sBereich, "nAutoSendenAenderungUm=101 > 100"},
        TByteFall{"deadzone_shift_1_before_polarity_2", [](auto& v) { v[2].P(19, 1); v[4].P(6, 2); }, 98, nullptr,
                  sEnum, "Dieses enum 'TEnumTempAenderung = 1 wird nicht unterstützt!"},
        TByteFall{"down_minus11", AENDERE(2, .P(13, -11)), 107, nullptr, sBereich,
                  "nVerstellungBasisSolltempUnten=-11 < -10"},
        TByteFall{"presence_kind_2", AENDERE(3, .P(4, 1).P(6, 2)), 108, nullptr, sEnum,
                  "Dieses enum 'TEnumArtPraesenz = 2 wird nicht unterstützt!"},
        TByteFall{"comfort_256", AENDERE(3, .P(5, 256)), 109, nullptr, sBereich, "nDauerKomfortVerlaengerung=256 > 255"},
        TByteFall{"base_change_4", AENDERE(2, .P(18, 4)), 112, nullptr, sEnum,
                  "Dieses enum 'TEnumAenderungSollwertBasisTemp = 4 wird nicht unterstützt!"},
        TByteFall{"offset_128", AENDERE(2, .P(14, 128)), 113, nullptr, sBereich,
                  "nAbsenkenSolltempStandbyHeizen=128 > 127"},
        TByteFall{"deadzone_128", AENDERE(2, .P(9, 128)), 122, nullptr, sBereich, "nTotzoneHeizenKuehlen=128 > 127"}));

TEST_F(TParameterReglerTest, ControllerWithoutSideRecordStops)
{
    auto pCompiler = CompilerMitTabellen({TSatz(2, ncKavReglerFunktion), TSatz(20, ncKavReglerSollwerte, 2)});
    TParameterRegler Regler(pCompiler.get(), NeuerBlock("UserParameterRTR", 0x8206, 222));
    // The read itself stops, so no call of Erstellen is needed to see the finding.
    ErwarteBefund("TDbReglerFunktion::Einlesen()", "dmParent->Find<int>(ncNebenDatensatz)", [&] { Regler.Einlesen(); });
}

// The driver lookup comes before the side record's search: a device without a wanted controller
// driver reports that, not the missing side record, and keeps only the controller's own handles.
TEST_F(TParameterReglerTest, MissingControllerDriverStopsBeforeTheSideRecordSearch)
{
    auto pCompiler = CompilerMitTabellen({TSatz(2, ncKavReglerFunktion).P(4, 1), TSatz(20, ncKavReglerSollwerte, 2)});
    SollTreiber({0x43}); // read at the lookup
    TParameterRegler Regler(pCompiler.get(), NeuerBlock("UserParameterRTR", 0x8206, 222));
    ErwarteBefund("TCompiler::GetSollModulTreiberDescriptor()",
                  "Keine Modulinformation für Modultyp 0010 gefunden"_ansi, [&] { Regler.Einlesen(); });
    // The handle is already set when the lookup fails, but the fields are not copied yet: the
    // record's mode is 1 and the member still 0. The set-point record 20 exists too and has not
    // been looked for.
    EXPECT_EQ(Regler.nReglerHandle, 2);
    EXPECT_EQ(Regler.eReglerBetriebsart, 0);
    EXPECT_EQ(Regler.nSollwerteHandle, 0);
}

TEST_F(TParameterReglerTest, SideRecordIsTheOneTheControllersNextNames)
{
    // Two side records below the controller; the key order puts the other one first.
    auto pCompiler = CompilerMitTabellen({TSatz(2, ncKavReglerFunktion).Next(9), TSatz(3, ncNebenDatensatz, 2).P(2, 11),
                                          TSatz(9, ncNebenDatensatz, 2).P(2, 99)});
    TParameterRegler Regler(pCompiler.get(), NeuerBlock("UserParameterRTR", 0x8206, 222));
    ASSERT_TRUE(Regler.Einlesen());
    // 99 comes from record 9, which Next names; a search that took the first side record would
    // give 11.
    EXPECT_EQ(Regler.nProportionalbereichHeizen, 99);
}

// Of two controller records the one with the lower key is read; a missing functionality record
// leaves its part at zero and the read still succeeds.
TEST_F(TParameterReglerTest, FirstControllerRecordAndAMissingPart)
{
    std::vector<TSatz> Saetze = Beispiel();
    // From here on the output record has index 3, so positions in the example no longer fit for
    // this vector.
    Saetze.erase(Saetze.begin() + 3); // the functionality record 21
    Saetze.push_back(TSatz(30, ncKavReglerFunktion).Next(31).P(4, 1));
    Saetze.push_back(TSatz(31, ncNebenDatensatz, 30).P(2, 77));
    auto pCompiler = CompilerMitTabellen(Text(Saetze));
    TParameterRegler Regler(pCompiler.get(), NeuerBlock("UserParameterRTR", 0x8206, 222));
    ASSERT_TRUE(Regler.Einlesen());
    EXPECT_EQ(Regler.nReglerHandle, 2);
    EXPECT_EQ(Regler.nProportionalbereichHeizen, 50);
    EXPECT_EQ(Regler.nFunktionalitaetHandle, 0);
    // The example's record would have given 30; with the record gone the member keeps its zero and
    // no finding is raised.
    EXPECT_EQ(Regler.nDauerKomfortVerlaengerung, 0);
    EXPECT_EQ(Regler.nSollwerteHandle, 20);
}

TEST_F(TParameterReglerTest, MeasurementByteAndBaseSetPointOfTenths)
{
    // The measurement part has no record; its encoding still applies to what the members hold.
    std::vector<TSatz> Saetze = Beispiel();
    // The field counts tenths, so -5 stands for -0.5, which the block later shows as 87 CE.
    Saetze[2].P(3, -5);
    auto pCompiler = CompilerMitTabellen(Text(Saetze));
    TAsmBlock* pBlock = NeuerBlock("UserParameterRTR", 0x8206, 222);
    TParameterRegler Regler(pCompiler.get(), pBlock);
    ASSERT_TRUE(Regler.Einlesen());
    EXPECT_FLOAT_EQ(Regler.fBasisSollwert, -0.5f);
    // The members are set between reading and building, as there is no record to carry them. Byte
    // 99 then holds the first one in its upper half and the second one plus one in its lower half:
    // 2 and 4 + 1 give 25.
    Regler.eTemperaturErfassung = 2;
    Regler.eMesswertbildungInternExtern = 4;
    Regler.Erstellen();
    EXPECT_EQ(Ausschnitt(Hex(pBlock), 99, 1), "25");
    EXPECT_EQ(Ausschnitt(Hex(pBlock), 110, 2), "87 CE");
    Regler.eMesswertbildungInternExtern = 9;
    ErwarteBefund("TParameterRegler::Erstellen()",
                  "Dieses enum 'TEnumMesswertbildungInternExtern = 9 wird nicht unterstützt!"_ansi,
                  [&] { Regler.Erstellen(); });
}

// ---- FloatToDpt9 ----

TEST(TFloatToDpt9Test, TheFirmwaresListAndClamps)
{
    // The value is taken in hundredths and halved until it fits into eleven bits. 21.0 is 2100,
    // halved once to 1050 = 0x41A, with exponent 1 in bits 11 to 14: 0x0800 + 0x41A = 0x0C1A.
    // 40.95 still fits with exponent 1, since 4095 / 2 is cut to 2047, while 40.96 needs exponent
    // 2. The ends are clamped to 0x7FFE and 0xF801.
    const std::vector<std::pair<float, std::uint16_t>> Liste = {
        {21.0f, 0x0C1A}, {21.5f, 0x0C33},   {7.0f, 0x02BC},     {35.0f, 0x0ED6},   {100.0f, 0x1CE2},
        {0.0f, 0x0000},  {-0.5f, 0x87CE},   {-1.0f, 0x879C},    {-30.0f, 0x8A24},  {40.95f, 0x0FFF},
        {40.96f, 0x1400}, {-20.48f, 0x8000}, {-20.49f, 0x8C00},  {670760.96f, 0x7FFE}, {1e9f, 0x7FFE},
        {-671088.64f, 0xF801}, {-1e9f, 0xF801}};
    for (const auto& [f, w] : Liste)
        EXPECT_EQ(FloatToDpt9(f), w) << f;
    EXPECT_EQ(IntToDpt9(21), 0x0C1A);
}

TEST(TFloatToDpt9Test, TinyNegativeValueIsZeroNotMinus2048)
{
    // Cut literally, -0.001 keeps the sign bit without mantissa: 0x8000, which reads as -20.48.
    for (float f : {-0.001f, -0.004f, -0.0069f})
        EXPECT_EQ(FloatToDpt9(f), 0x0000) << f;
    // Slightly further from zero the value becomes mantissa -1, which is 0x7FF with the sign bit,
    // and reads as -0.01.
    EXPECT_EQ(FloatToDpt9(-0.0071f), 0x87FF);
}

// The public rule: value = 0.01 x M x 2^E, 4-bit E, 12-bit two's-complement M (sign in bit 15).
double Dpt9Lesen(std::uint16_t w)
{
    // For 0x87CE the low eleven bits are 1998; the sign bit takes off 2048, which leaves -50. The
    // exponent is 0, so the result is -0.5.
    int m = w & 0x7FF;
    if (w & 0x8000)
        m -= 2048;
    // The mask drops the sign bit, which the shift has moved to bit 4.
    const int e = (w >> 11) & 0xF;
    return 0.01 * m * std::ldexp(1.0, e);
}

TEST(TFloatToDpt9Test, APublicDecoderGivesTheValueBackWithinOneMantissaStep)
{
    auto Pruefe = [](float f) {
        const std::uint16_t w = FloatToDpt9(f);
        // One step of the mantissa grows with the exponent: 0.01 at exponent 0, 0.02 at exponent 1
        // and 327.68 at exponent 15. The allowed deviation must therefore be taken from the code
        // that came out.
        const double dSchritt = 0.01 * std::ldexp(1.0, (w >> 11) & 0xF);
        EXPECT_LE(std::fabs(Dpt9Lesen(w) - f), dSchritt) << f << " -> " << w;
    };
    for (int n = -1000; n <= 1000; ++n)
        Pruefe(static_cast<float>(static_cast<float>(n) * 0.1));
    // The fixed seed gives the same values in each run, so a failing one can be repeated.
    std::mt19937 Zufall(42);
    std::uniform_real_distribution<float> Werte(-671088.0f, 670760.0f);
    for (int i = 0; i < 5000; ++i)
        Pruefe(Werte(Zufall));
}

} // namespace KavCompilerTest
