// Key and rocker function slots: the slot assignment, empty key and rocker records with their
// status objects, the universal value sender's warning, and the findings of the frame.
#include "TBuilderFixture.h"

#include "TDbBetaetigung.h"
#include "TDbWippeStatus.h"
#include "TTastenFunktionen.h"

#include <map>

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

// The tests use neighbouring numbers for the function records. Below a key, 6358 is no function,
// 6359 switching, 6360 dimming, 6361 blinds, 6362 scene extension, 6363 value sender, 6364
// analogue value sender and 6365 controller operation. Below a rocker, 6367 is no function, 6368
// switching, 6369 dimming, 6370 blinds and 6371 controller operation.
constexpr int ncTasteKeine = 6358;
constexpr int ncWippeKeine = 6367;

// One slot's records and what their build gives: a finding of a maker, or (sWo "") a slot that builds.
struct TMacherFall
{
    // The name appears in the trace of a failing row. sWo has to be written as class, two colons
    // and method, because the box caption and the unit name are both derived from it.
    const char* sName;
    std::vector<TSatz> Saetze;
    const char* sWo;
    const char* sBefund;
};

// Baue keeps the compiler and the block of its latest run in the fixture, so a test can look at
// the object table after it has the bytes. A second Baue in the same test replaces both; rows and
// pointers taken from the first run must not be used after that.
class TTastenFunktionenTest : public TBuilderFixture
{
public:
    // Panel 1 with its actuation record and the given records.
    std::string Baue(std::vector<TSatz> Saetze)
    {
        // The panel and its actuation record go in front of the given records, so handles 1 and 2
        // are taken and the key and rocker records of the tests name 1 as their parent. The vector
        // is a copy, which leaves the caller's list unchanged.
        Saetze.insert(Saetze.begin(), {TSatz(1, ncKavRaumbediengeraet), TSatz(2, ncKavTsBetaetigung, 1)});
        std::string s;
        for (const TSatz& Satz : Saetze)
            s += Satz.Zeile();
        pCompiler = CompilerMitTabellen(s);
        pBlock = NeuerBlock("UserParameterRBGTastenFkt", 0x80D6, 112);
        TTastenFunktionen Funktionen(pCompiler.get(), pBlock, 1, 0x43);
        Funktionen.Einlesen();
        Funktionen.Erstellen();
        // Eight slots of 14 bytes make 112. The length is checked for each successful build, also
        // for rows that only have to build without a finding.
        EXPECT_EQ(pBlock->Laenge(), 112u);
        return Hex(pBlock);
    }
    // A slot takes 14 * 3 = 42 characters, the last of them a blank that is left out. Byte 0 is
    // the function code. For switching, dimming, blinds and the value sender, bytes 6 and 7 hold
    // the first object number and bytes 12 and 13 the status object's, low byte first.
    static std::string Slot(const std::string& sHex, int i) { return sHex.substr(i * 14 * 3, 14 * 3 - 1); }
    // Field 5 carries the key number, counted from 1; key n fills slot n - 1.
    static TSatz Taste(int h, int n) { return TSatz(h, ncKavTsTaste, 1).P(5, n); }
    // Rocker m, counted from 1, fills the two slots 2 * m - 2 and 2 * m - 1, so rocker 3 takes
    // slots 4 and 5.
    static TSatz Wippe(int h, int m) { return TSatz(h, ncKavTsWippe, 1).P(5, m); }
    // The status record hangs below the rocker, not below the panel. A rocker's status object in
    // turn has this record as its parent, while a key's status object sits directly below the key.
    static TSatz Status(int h, int nWippe, int nSetting) { return TSatz(h, ncTs2WippeStatus, nWippe).P(3, nSetting); }

    // Each row's box: the maker's caption, its finding and the maker's unit ("Cm" and the maker's class
    // without its T); a row without finding builds.
    void PruefeMacherFaelle(const std::vector<TMacherFall>& Faelle)
    {
        for (const TMacherFall& Fall : Faelle)
        {
            SCOPED_TRACE(Fall.sName);
            // An empty sWo marks a row that has to build; it expects no box.
            if (*Fall.sWo == 0)
            {
                EXPECT_NO_THROW(Baue(Fall.Saetze));
                continue;
            }
            const std::string sWo = Fall.sWo;
            // The leading T is cut off and the name ends before the colons:
            // "TTastenFunktionDimmen::Erstellen()" gives "CmTastenFunktionDimmen".
            const std::string sUnit = "Cm" + sWo.substr(1, sWo.find("::") - 1);
            // The box has to be announced before the build that shows it. The expected text ends
            // after "Line: ", so it holds no line number that would change with each edit of the
            // maker.
            Dialogs->Expect(IDOK, AnsiString(sWo + "-Error"),
                            Utf8ToAnsi(Fall.sBefund) + "\nFile: " + AnsiString(sUnit) + "\nLine: ");
            EXPECT_THROW(Baue(Fall.Saetze), KavZielsystem::E_ErrorStr);
            // Checked per row, so that a missing or surplus box is reported under the name of the
            // row that caused it.
            Dialogs.Check();
        }
    }

    // Kept beyond Baue because the tables with the stamped addresses and module indices belong to
    // the compiler.
    std::unique_ptr<TCompiler> pCompiler;
    TAsmBlock* pBlock = nullptr;
};

// A slot without any record: function code FF, no status LED, and FF FF in the last two bytes
// because there is no status object.
const char* sLeer = "FF 00 00 00 00 00 00 00 00 00 00 00 FF FF";

} // namespace

TEST_F(TTastenFunktionenTest, ModuleWithoutKeysGivesEightEmptyKeyRecords)
{
    std::string sErwartet;
    // The slots are joined by single blanks, as in the hex text of the whole block.
    for (int i = 0; i < 8; ++i)
        sErwartet += std::string(i ? " " : "") + sLeer;
    EXPECT_EQ(Baue({}), sErwartet);
}

TEST_F(TTastenFunktionenTest, EmptyKeyAndEmptyRockerWithTheirStatusObjects)
{
    const std::string s = Baue({Taste(10, 1), TSatz(11, ncTasteKeine, 10).P(3, 2),
                                Taste(12, 3), TSatz(13, ncTasteKeine, 12), Objekt(14, 12, 5, 32),
                                Wippe(20, 3), TSatz(21, ncWippeKeine, 20), Status(22, 20, 1), Objekt(23, 22, 9, 32),
                                Wippe(30, 1), TSatz(31, ncWippeKeine, 30), Status(32, 30, 6)});
    // Rocker 1 claims slots 0 and 1, so the LED setting 2 of key 1 is gone. Status setting 6 gives
    // both halves the same 09.
    EXPECT_EQ(Slot(s, 0), "00 09 00 00 00 00 00 00 00 00 00 00 FF FF"); // rocker 1 replaces key 1
    EXPECT_EQ(Slot(s, 1), "00 09 00 00 00 00 00 00 00 00 00 00 FF FF");
    // Key 3 has its object 5 directly below it, and the number ends in the last two bytes.
    EXPECT_EQ(Slot(s, 2), "FF 00 00 00 00 00 00 00 00 00 00 00 05 00");
    EXPECT_EQ(Slot(s, 3), sLeer);
    // Status setting 1 treats the halves differently: 0A for the left and 08 for the right. Both
    // write the number 9 of the one status object.
    EXPECT_EQ(Slot(s, 4), "00 0A 00 00 00 00 00 00 00 00 00 00 09 00");
    EXPECT_EQ(Slot(s, 5), "00 08 00 00 00 00 00 00 00 00 00 00 09 00");
    const std::uint16_t M = pCompiler->ModulTabelle->ModulZuHandle(1)->wModulIndex;
    for (const TDbKavObjekt& Objekt : pCompiler->ObjektTabelle->Objekte)
    {
        EXPECT_EQ(Objekt.wModulIndex, M);
        // Each slot has a window of 16 addresses starting at 0x310 for slot 0, and a status object
        // takes the start of its window. Key 3 is slot 2 and gets 0x330; rocker 3 starts at slot 4
        // and gets 0x350, although its second half in slot 5 shows the same object.
        EXPECT_EQ(Objekt.wAdresse, Objekt.nParent == 12 ? 0x330 : 0x350);
    }
}

TEST_F(TTastenFunktionenTest, KeyWithStatusLed2AndALaterKeyOfTheSameNumberReplacesIt)
{
    const std::string s = Baue({Taste(10, 2), TSatz(11, ncTasteKeine, 10).P(3, 4), Taste(12, 2),
                                TSatz(13, ncTasteKeine, 12).P(3, 2)});
    // The 02 comes from key 12, the later record; the LED setting 4 of key 10 leaves no trace in
    // the slot.
    EXPECT_EQ(Slot(s, 1), "FF 02 00 00 00 00 00 00 00 00 00 00 FF FF");
}

TEST_F(TTastenFunktionenTest, UniversalValueSenderRockerGetsAWarningNamingIt)
{
    // The rocker's slots are left to key 3 and to the filler; the user is told before a download.
    const std::vector<TSatz> Saetze = {Taste(10, 3), TSatz(11, ncTasteKeine, 10).P(3, 1), Wippe(20, 2),
                                       TSatz(21, ncTs2WippeUniversalwertgeber, 20), Status(22, 20, 0)};
    // This box is a warning: the build goes on and returns its bytes, unlike the findings further
    // down that end in an exception.
    Dialogs->Expect(IDOK, "TTastenFunktionen::WippenFunktionEinlesen()-Error",
                    "Die Wippe 2 hat die Funktion Universalwertgeber"_ansi);
    const std::string s = Baue(Saetze);
    Dialogs.Check();
    // Key 3 and the left half of rocker 2 both mean slot 2. As the rocker writes nothing, the
    // key's LED setting 1 stays, and slot 3 gets the empty record.
    EXPECT_EQ(Slot(s, 2), "FF 01 00 00 00 00 00 00 00 00 00 00 FF FF");
    EXPECT_EQ(Slot(s, 3), sLeer);

    // The preview compiles at every refresh and downloads nothing: no box, the same slots.
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    // With simulation data set, the next Baue runs as a preview. It must come after the first
    // build, which has to show the box.
    pSimulation = std::make_unique<TSimulationsDaten>();
    const std::string sVorschau = Baue(Saetze);
    // The count is still the one box of the first build.
    EXPECT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(Slot(sVorschau, 2), Slot(s, 2));
    EXPECT_EQ(Slot(sVorschau, 3), sLeer);
}

TEST_F(TTastenFunktionenTest, Findings)
{
    struct TFall
    {
        const char* sName;
        std::vector<TSatz> Saetze;
        const char* sWo;
        const char* sBefund;
    };
    // The first five rows try the numbers next to the valid ranges, 1 to 8 for keys and 1 to 4 for
    // rockers. Key -1 is reported against the upper limit and not as below 1, so the number is not
    // treated as negative there. In the row with two rocker objects one hangs below the rocker and
    // one below its status record: both count towards the same limit of one.
    const std::vector<TFall> Faelle = {
        {"key 0", {Taste(10, 0)}, "TTastenFunktionen::TastenFunktionEinlesen()", "DsTaste->TTS2TASTE_DS0_TastenNummer < 1"},
        {"key 9", {Taste(10, 9)}, "TTastenFunktionen::TastenFunktionEinlesen()",
         "DsTaste->TTS2TASTE_DS0_TastenNummer > MAX_TASTEN_FUNKTIONEN"},
        {"key -1", {Taste(10, -1)}, "TTastenFunktionen::TastenFunktionEinlesen()",
         "DsTaste->TTS2TASTE_DS0_TastenNummer > MAX_TASTEN_FUNKTIONEN"},
        {"rocker 0", {Wippe(10, 0)}, "TTastenFunktionen::WippenFunktionEinlesen()",
         "DsTaste->TTS2WIPPE_DS0_WippenNummer < 1"},
        {"rocker 5", {Wippe(10, 5)}, "TTastenFunktionen::WippenFunktionEinlesen()",
         "DsTaste->TTS2WIPPE_DS0_WippenNummer > (MAX_TASTEN_FUNKTIONEN/2)"},
        {"rocker without status", {Wippe(10, 1), TSatz(11, ncWippeKeine, 10)}, "TDbWippeStatus::Einlesen()",
         "Suchfehler: Find<int>(\"Typ\", ncTs2WippeStatus)"},
        {"rocker status 8", {Wippe(10, 1), TSatz(11, ncWippeKeine, 10), Status(12, 10, 8)}, "TDbWippeStatus::Einlesen()",
         "Dieses enum 'TEnumStatusObjektAnzeigenUeber' wird nicht unterstuetzt!"},
        {"key status led 7", {Taste(10, 1), TSatz(11, ncTasteKeine, 10).P(3, 7)},
         "TTastenFunktionBasis::GetStatusLedByte()", "unbekannte 'TEnumFktStatusLed'"},
        {"two objects", {Taste(10, 1), TSatz(11, ncTasteKeine, 10), Objekt(12, 10, 1, 32), Objekt(13, 10, 2, 32)},
         "TTastenFunktionKeine::Erstellen()", "Zu viele Objekte für Tastenfunktion keine Funktion"},
        {"object identifier 3", {Taste(10, 1), TSatz(11, ncTasteKeine, 10), Objekt(12, 10, 1, 3)},
         "TTastenFunktionKeine::Erstellen()", "Ungültiger Objekttyp!"},
        {"rocker two objects",
         {Wippe(10, 1), TSatz(11, ncWippeKeine, 10), Status(12, 10, 0), Objekt(13, 10, 1, 32), Objekt(14, 12, 2, 32)},
         "TWippenFunktionKeine::Erstellen()", "Zu viele Objekte für Tastenfunktion keine Funktion"},
        {"rocker object identifier 3", {Wippe(10, 1), TSatz(11, ncWippeKeine, 10), Status(12, 10, 0), Objekt(13, 12, 1, 3)},
         "TWippenFunktionKeine::Erstellen()", "Ungültiger Objekttyp!"},
    };
    // The unit each box names on its "File: " line.
    const std::map<std::string, std::string> Units = {{"TTastenFunktionen", "CmTastenFunktionen"},
                                                      {"TTastenFunktionBasis", "CmTastenFunktionBasis"},
                                                      {"TDbWippeStatus", "DbWippeStatus"},
                                                      {"TTastenFunktionKeine", "CmTastenFunktionKeine"},
                                                      {"TWippenFunktionKeine", "CmWippenFunktionKeine"}};
    for (const TFall& Fall : Faelle)
    {
        SCOPED_TRACE(Fall.sName);
        // The class name in front of the colons is the key into the unit table. A table is needed
        // here because the names follow no single rule: TDbWippeStatus reports a unit without
        // "Cm".
        const std::string sWo = Fall.sWo;
        // A row with a class that is not in the table throws at this lookup, so a new class needs
        // its entry there first.
        Dialogs->Expect(IDOK, AnsiString(sWo + "-Error"),
                        Utf8ToAnsi(Fall.sBefund) + "\nFile: " + AnsiString(Units.at(sWo.substr(0, sWo.find("::")))) +
                            "\nLine: ");
        EXPECT_THROW(Baue(Fall.Saetze), KavZielsystem::E_ErrorStr);
        Dialogs.Check();
    }
}

} // namespace KavCompilerTest

namespace KavCompilerTest {

namespace {

// Timers 0..2 of the panel with function numbers no slot uses, so that the next ones are 3 and 4.
std::vector<TSatz> Fuelltimer()
{
    // The fillers give the timer under test the number 3, which can be told from a field left at
    // zero. Handles 90 to 92 are used up, so callers continue with 93.
    return {TBuilderFixture::Timer(90, 1, 20), TBuilderFixture::Timer(91, 1, 21), TBuilderFixture::Timer(92, 1, 22)};
}

} // namespace

TEST_F(TTastenFunktionenTest, DimmingKeyAndRockerHalvesWithTheEditorsDefaults)
{
    auto v = Fuelltimer();
    // A timer belongs to a slot by its function number, here 0 for slot 0. It is the fourth row,
    // so the slot refers to it as number 3.
    v.push_back(Timer(93, 1, 0));
    v.push_back(Taste(10, 1));
    v.push_back(TSatz(11, 6360, 10).P(3, 0).P(4, 1).P(5, 2).P(6, 4).P(7, 6).P(8, 6).P(9, 0).P(10, 4).P(11, 0));
    v.push_back(Objekt(12, 10, 5, 31));
    v.push_back(Objekt(13, 10, 6, 8));
    std::string s = Baue(v);
    // Behind the parameters come object 5 in bytes 6 and 7, object 6 in bytes 8 and 9, timer 3 in
    // bytes 10 and 11, and FF FF since the key has no status object.
    EXPECT_EQ(Slot(s, 0), "02 64 91 01 04 FF 05 00 06 00 03 00 FF FF");
    // Within the window 0x310 of slot 0 the first object takes offset 1 and the second offset 2;
    // offset 0 is left to a status object.
    EXPECT_EQ(pCompiler->ObjektTabelle->Objekte[0].wAdresse, 0x311);
    EXPECT_EQ(pCompiler->ObjektTabelle->Objekte[1].wAdresse, 0x312);

    v = Fuelltimer();
    v.push_back(Timer(93, 1, 0));
    // The right half needs a timer of its own, with the function number of its slot. Without it
    // the rocker would stop with the finding for a missing timer.
    v.push_back(Timer(94, 1, 1));
    v.push_back(Wippe(10, 1));
    v.push_back(TSatz(11, 6369, 10).P(3, 0).P(4, 1).P(5, 0).P(6, 6).P(7, 6).P(8, 0).P(9, 4).P(10, 0));
    v.push_back(Status(14, 10, 0));
    v.push_back(Objekt(12, 10, 5, 31));
    v.push_back(Objekt(13, 10, 6, 8));
    s = Baue(v);
    EXPECT_EQ(Slot(s, 0), "02 5A 91 01 04 00 05 00 06 00 03 00 FF FF");
    // Both halves repeat the object numbers and differ in two places: byte 1, with 5A and 7A, and
    // the timer, with 3 and 4.
    EXPECT_EQ(Slot(s, 1), "02 7A 91 01 04 00 05 00 06 00 04 00 FF FF");
}

// Rocker 2 (slots 2 and 3): both halves give their object rows the addresses of the rocker's first
// slot (0x331, 0x332, status 0x330) and write the same object numbers, each half with its own timer.
TEST_F(TTastenFunktionenTest, DimmingRockerTwoAddressesItsObjectsFromItsFirstSlot)
{
    auto v = Fuelltimer();
    // Rocker 2 covers slots 2 and 3, so its timers carry the function numbers 2 and 3. Behind the
    // three fillers they become the numbers 3 and 4.
    v.push_back(Timer(93, 1, 2));
    v.push_back(Timer(94, 1, 3));
    v.push_back(Wippe(10, 2));
    v.push_back(TSatz(11, 6369, 10).P(3, 0).P(4, 1).P(5, 0).P(6, 6).P(7, 6).P(8, 0).P(9, 4).P(10, 0));
    v.push_back(Status(14, 10, 0));
    v.push_back(Objekt(12, 10, 5, 31));
    v.push_back(Objekt(13, 10, 6, 8));
    // The parent is the status record 14, not the rocker; the row is still collected and stamped
    // together with the two objects of the rocker.
    v.push_back(Objekt(15, 14, 7, 32));
    const std::string s = Baue(v);
    // The cut at byte 6 leaves the references only: two objects, the timer and the status object.
    EXPECT_EQ(Slot(s, 2).substr(6 * 3), "05 00 06 00 03 00 07 00");
    EXPECT_EQ(Slot(s, 3).substr(6 * 3), "05 00 06 00 04 00 07 00");
    const std::uint16_t M = pCompiler->ModulTabelle->ModulZuHandle(1)->wModulIndex;
    const std::map<int, std::uint16_t> Adressen = {{5, 0x331}, {6, 0x332}, {7, 0x330}};
    // The loop below would pass over an empty table without checking anything, so the number of
    // rows is fixed first.
    ASSERT_EQ(pCompiler->ObjektTabelle->Objekte.size(), 3u);
    for (const TDbKavObjekt& Objekt : pCompiler->ObjektTabelle->Objekte)
    {
        // The rows are found by their object number, so their order in the table does not matter.
        // A number that is not in the map throws.
        EXPECT_EQ(Objekt.wAdresse, Adressen.at(Objekt.wObjektNummer)) << Objekt.wObjektNummer;
        EXPECT_EQ(Objekt.wModulIndex, M);
    }
}

TEST_F(TTastenFunktionenTest, SwitchingKeyAndRocker)
{
    // Model defaults of a key: press toggle, release none, status LED 4 (actuation display).
    std::string s = Baue({Taste(10, 8), TSatz(11, 6359, 10).P(3, 2).P(4, 0).P(5, 4), Objekt(12, 10, 0x21, 3),
                          Objekt(13, 10, 0x22, 32)});
    // Key 8 uses the last slot. The switching object 0x21 stands in bytes 6 and 7, the status
    // object 0x22 in bytes 12 and 13, and switching needs neither a timer nor a variable.
    EXPECT_EQ(Slot(s, 7), "01 84 00 00 00 00 21 00 00 00 00 00 22 00");
    // The window of slot 7 starts at 0x310 + 7 * 0x10 = 0x380; the switching object takes the
    // address behind it and the status object the start.
    EXPECT_EQ(pCompiler->ObjektTabelle->Objekte[0].wAdresse, 0x381);
    EXPECT_EQ(pCompiler->ObjektTabelle->Objekte[1].wAdresse, 0x380);
    // Rocker 2, pattern 1 (left off, right on), single-surface, status setting 0.
    s = Baue({Wippe(10, 2), TSatz(11, 6368, 10).P(3, 1).B(3), Status(12, 10, 0), Objekt(13, 10, 0x30, 3),
              Objekt(14, 12, 0x31, 32)});
    // The halves differ only in bit 7 of byte 1, CA on the left and 4A on the right. The flag set
    // with B(3) appears as 80 in byte 3 of both.
    EXPECT_EQ(Slot(s, 2), "01 CA 00 80 00 00 30 00 00 00 00 00 31 00");
    EXPECT_EQ(Slot(s, 3), "01 4A 00 80 00 00 30 00 00 00 00 00 31 00");
    EXPECT_EQ(pCompiler->ObjektTabelle->Objekte[0].wAdresse, 0x331);
    EXPECT_EQ(pCompiler->ObjektTabelle->Objekte[1].wAdresse, 0x330);
}

// Rocker 4 (slots 6 and 7) with its short-time and long-time objects under the rocker and its status
// object under the rocker's status record: both halves give the rows the addresses of the rocker's
// first slot (0x371, 0x372, status 0x370) and write the same object numbers, each half its own variable.
TEST_F(TTastenFunktionenTest, BlindRockerFourAddressesItsObjectsFromItsFirstSlot)
{
    // A variable belongs to a slot by the function number 0x100 plus the slot, so 0x106 and 0x107
    // serve slots 6 and 7. They are the first two rows and get the numbers 0 and 1. The value 300
    // is 0x12C, of which the slot shows the low byte 2C.
    const std::string s = Baue({Variable(80, 1, 0x106), Variable(81, 1, 0x107), Wippe(10, 4),
                                TSatz(11, 6370, 10).P(3, 0).P(4, 4).P(5, 300).P(6, 0).P(7, 4).P(8, 6),
                                Status(12, 10, 7), Objekt(13, 10, 0x50, 11), Objekt(14, 10, 0x51, 12),
                                Objekt(15, 12, 0x52, 32)});
    EXPECT_EQ(Slot(s, 6), "03 48 22 00 2C 06 50 00 51 00 00 00 52 00");
    // Compared with the left half only byte 1, 58 instead of 48, and the variable number change;
    // the three object numbers are the same.
    EXPECT_EQ(Slot(s, 7), "03 58 22 00 2C 06 50 00 51 00 01 00 52 00");
    const std::uint16_t M = pCompiler->ModulTabelle->ModulZuHandle(1)->wModulIndex;
    const std::map<int, std::uint16_t> Adressen = {{0x50, 0x371}, {0x51, 0x372}, {0x52, 0x370}};
    // Three rows for two slots: the halves share their objects, so no row may be missing before
    // the addresses are compared.
    ASSERT_EQ(pCompiler->ObjektTabelle->Objekte.size(), 3u);
    for (const TDbKavObjekt& Objekt : pCompiler->ObjektTabelle->Objekte)
    {
        EXPECT_EQ(Objekt.wAdresse, Adressen.at(Objekt.wObjektNummer)) << Objekt.wObjektNummer;
        EXPECT_EQ(Objekt.wModulIndex, M);
    }
}

TEST_F(TTastenFunktionenTest, BlindKeyAndRocker)
{
    // Model defaults: Step-Move-Step, up, both bases 100 ms, slat 6, step/move 3, LED 4; variable 0x100.
    std::string s = Baue({Variable(80, 1, 0x100), Taste(10, 1),
                          TSatz(11, 6361, 10).P(3, 1).P(4, 1).P(5, 4).P(6, 1).P(7, 6).P(8, 1).P(9, 3),
                          Objekt(12, 10, 0x40, 11), Objekt(13, 10, 0x41, 12), Objekt(14, 10, 0x42, 32)});
    EXPECT_EQ(Slot(s, 0), "03 04 11 00 03 06 40 00 41 00 00 00 42 00");
    // In the order of the table: short-time object, long-time object, status object. The status
    // object comes last here and still takes the start of the window.
    const std::vector<std::uint16_t> aAdressen = {0x311, 0x312, 0x310};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(pCompiler->ObjektTabelle->Objekte[i].wAdresse, aAdressen[i]);
    // Rocker 4, pattern 0, Move-Step, 1 s bases: left up, right down; each half its own variable.
    s = Baue({Variable(80, 1, 0x106), Variable(81, 1, 0x107), Wippe(10, 4),
              TSatz(11, 6370, 10).P(3, 0).P(4, 4).P(5, 300).P(6, 0).P(7, 4).P(8, 6), Status(12, 10, 7)});
    // Without objects the four bytes from offset 6 and the last two are FF, while the variable
    // number is there in any case.
    EXPECT_EQ(Slot(s, 6), "03 48 22 00 2C 06 FF FF FF FF 00 00 FF FF");
    EXPECT_EQ(Slot(s, 7), "03 58 22 00 2C 06 FF FF FF FF 01 00 FF FF");
    // The record is valid as far as its time bases go, and only the variable is left out, so the
    // finding can have no other cause.
    ErwarteBefund("TTastenFunktionJalousie::Erstellen()", "Keine Variable für Tastenfunktion Jalousie gefunden!"_ansi,
                  [&] { Baue({Taste(10, 1), TSatz(11, 6361, 10).P(6, 1).P(8, 1)}); });
    // This time the variable is there and the slat time base has the value 2, which is refused
    // although 1 and 4 are accepted.
    ErwarteBefund("TTastenFunktionJalousie::Erstellen()",
                  "Dieses enum 'TEnumLamellenverstellzeitBasis' wird nicht unterstuetzt!",
                  [&] { Baue({Variable(80, 1, 0x100), Taste(10, 1), TSatz(11, 6361, 10).P(6, 2)}); });
}

} // namespace KavCompilerTest

namespace KavCompilerTest {

TEST_F(TTastenFunktionenTest, ControllerOperationKeyAndRocker)
{
    std::string s = Baue({Taste(10, 3), TSatz(11, 6365, 10).P(3, 4).P(5, 0), Objekt(12, 10, 7, 78)});
    // The operating object 7 goes to bytes 6 and 7. The missing status object leaves FF FF at the
    // end.
    EXPECT_EQ(Slot(s, 2), "08 24 00 00 00 00 07 00 00 00 00 00 FF FF");
    EXPECT_EQ(pCompiler->ObjektTabelle->Objekte[0].wAdresse, 0x331);
    // Both objects: the status object's number goes to offset 12, its row takes the window start.
    s = Baue({Taste(10, 1), TSatz(11, 6365, 10).P(3, 4), Objekt(12, 10, 7, 78), Objekt(13, 10, 9, 32)});
    EXPECT_EQ(Slot(s, 0), "08 24 00 00 00 00 07 00 00 00 00 00 09 00");
    EXPECT_EQ(pCompiler->ObjektTabelle->Objekte[0].wAdresse, 0x311);
    EXPECT_EQ(pCompiler->ObjektTabelle->Objekte[1].wAdresse, 0x310);
    s = Baue({Taste(10, 1), TSatz(11, 6365, 10).P(3, 1).P(5, 3)});
    // Only the first two bytes are compared, as the operating mode 3 and the LED setting 1 both
    // end up in byte 1.
    EXPECT_EQ(Slot(s, 0).substr(0, 5), "08 51");
    s = Baue({Wippe(10, 2), TSatz(11, 6371, 10), Status(12, 10, 0)});
    // Both halves are alike for this function. Unlike the key above, the rocker without objects
    // has 00 00 in the last two bytes, not FF FF.
    EXPECT_EQ(Slot(s, 2), "08 FA 00 02 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(Slot(s, 3), "08 FA 00 02 00 00 00 00 00 00 00 00 00 00");
    s = Baue({Wippe(10, 2), TSatz(11, 6371, 10), Status(12, 10, 1)});
    // Status setting 1 lights only the left side, so the low half of byte 1 changes from A to 8 in
    // the right slot.
    EXPECT_EQ(Slot(s, 3).substr(0, 5), "08 F8");
    // A rocker with switching accepts the command pattern 1; the controller operation refuses it,
    // so the pattern is checked by each maker against its own list.
    ErwarteBefund("TWippenFunktionReglerBedienung::Erstellen()",
                  "Dieses enum 'TEnumBefehlDrueckenWippe = 1 wird nicht unterstützt!"_ansi,
                  [&] { Baue({Wippe(10, 2), TSatz(11, 6371, 10).P(3, 1), Status(12, 10, 0)}); });
}

} // namespace KavCompilerTest

namespace KavCompilerTest {

TEST_F(TTastenFunktionenTest, LightSceneExtensionKey)
{
    std::string s = Baue({Taste(10, 1), TSatz(11, 6362, 10).P(4, 4).P(5, 5).B(3), Objekt(12, 10, 105, 20),
                          Objekt(13, 10, 109, 32)});
    // The scene number is stored from zero: scene 5 gives 04 in byte 3. The objects 105 and 109
    // appear as 69 and 6D.
    EXPECT_EQ(Slot(s, 0), "04 14 00 04 00 00 69 00 00 00 00 00 6D 00");
    EXPECT_EQ(pCompiler->ObjektTabelle->Objekte[0].wAdresse, 0x311);
    EXPECT_EQ(pCompiler->ObjektTabelle->Objekte[1].wAdresse, 0x310);
    // 64 is the highest scene and gives 3F, which is 63.
    EXPECT_EQ(Slot(Baue({Taste(10, 2), TSatz(11, 6362, 10).P(5, 64)}), 1).substr(0, 11), "04 00 00 3F");
    // The number is checked while reading, not while building, and as a signed value: -1 is
    // reported as below 1, unlike the key number -1 above.
    for (const auto& [nSzene, sBefund] : {std::pair{0, "nSzenenNummer < 1"}, {-1, "nSzenenNummer < 1"}, {65, "nSzenenNummer > 64"}})
        ErwarteBefund("TTastenFunktionLichtszenennebenstelle::Einlesen()", sBefund,
                      [&] { Baue({Taste(10, 1), TSatz(11, 6362, 10).P(5, nSzene)}); });
}

} // namespace KavCompilerTest

namespace KavCompilerTest {

TEST_F(TTastenFunktionenTest, ValueSenderAndAnalogueValueSender)
{
    // Value sender in slot 2: value 200, step 10, 1 s, adjustment on, LED 4; timer 3, variable 5.
    auto v = Fuelltimer();
    v.push_back(Timer(93, 1, 2));
    // Five variables with a function number that no slot uses push the slot's own variable to
    // number 5, so that it can be told from timer 3 and from an empty field.
    for (int i = 0; i < 5; ++i)
        v.push_back(Variable(80 + i, 1, 0x1FF));
    v.push_back(Variable(85, 1, 0x102));
    v.push_back(Taste(10, 3));
    v.push_back(TSatz(11, 6363, 10).P(3, 1).P(5, 4).P(6, 1).P(7, 10).P(8, 200));
    v.push_back(Objekt(12, 10, 301, 9));
    v.push_back(Objekt(13, 10, 309, 32));
    std::string s = Baue(v);
    // Object 301 is 0x12D and status object 309 is 0x135, written as 2D 01 and 35 01. The variable
    // stands in bytes 8 and 9 and the timer in bytes 10 and 11. The value 200 is C8, and 1A joins
    // the interval code 1 with the step 10.
    EXPECT_EQ(Slot(s, 2), "05 C4 1A C8 00 00 2D 01 05 00 03 00 35 01");
    EXPECT_EQ(pCompiler->ObjektTabelle->Objekte[0].wAdresse, 0x331);
    EXPECT_EQ(pCompiler->ObjektTabelle->Objekte[1].wAdresse, 0x330);

    // Analogue brightness 1500, adjustment off, interval 3 s: bytes 3-4 high byte first, interval 3
    // in bits 7-4 (a two-bit field would have made it 0, like 0.5 s).
    s = Baue({Timer(93, 1, 0), Taste(10, 1), TSatz(11, 6364, 10).P(4, 1).P(6, 3).P(8, 1500), Objekt(12, 10, 7, 19)});
    // 1500 is 0x05DC. In this layout the object number moves to bytes 7 and 8, one place further
    // than in the other slots.
    EXPECT_EQ(Slot(s, 0), "06 20 31 05 DC 00 00 07 00 FF FF FF FF 00");
    // The EIS 10 value object has identifier 33; 70000 keeps its low 16 bits.
    s = Baue({Timer(93, 1, 0), Taste(10, 1), TSatz(11, 6364, 10).P(4, 2).P(11, 3).P(12, 70000), Objekt(12, 10, 8, 33)});
    // 70000 is 0x11170, so 11 70 is left. The step 3 stands in the low half of byte 2, above it
    // the interval 0.
    EXPECT_EQ(Slot(s, 0), "06 50 03 11 70 00 00 08 00 FF FF FF FF 00");
    EXPECT_EQ(pCompiler->ObjektTabelle->Objekte[0].wAdresse, 0x311);
    // The limit check cannot be the cause, as there is no timer at all; the maker needs one even
    // without an object or an adjustment.
    ErwarteBefund("TTastenFunktionAnalogwertgeber::Erstellen()",
                  "Keinen Timer für Tastenfunktion Analogwertgeber EIS5 / EIS10 gefunden!"_ansi,
                  [&] { Baue({Taste(10, 1), TSatz(11, 6364, 10)}); });
    // The timer is supplied, so the search gets as far as the variable, which is missing.
    ErwarteBefund("TTastenFunktionWertgeber::Erstellen()", "Keine Variable für Tastenfunktion Wertgeber gefunden!"_ansi,
                  [&] { Baue({Timer(93, 1, 0), Taste(10, 1), TSatz(11, 6363, 10)}); });
}

} // namespace KavCompilerTest

namespace KavCompilerTest {

namespace {

// A dimming key with each field in range. A row spoils one field with a further P, so the finding
// can only come from that field.
TSatz DimmenTaste(int h, int nParent) { return TSatz(h, 6360, nParent).P(3, 0).P(4, 1).P(5, 2).P(6, 4).P(7, 6).P(8, 6).P(10, 4); }
// The counterpart for rockers; the status record and the two timers have to be added by the row,
// since each of them is also the subject of a finding.
TSatz DimmenWippe(int h, int nParent) { return TSatz(h, 6369, nParent).P(4, 1).P(6, 6).P(7, 6).P(9, 4); }

// n timers of the panel: the last with the function number nLetzte, the others with numbers no slot uses.
std::vector<TSatz> Timers(int n, int nLetzte)
{
    std::vector<TSatz> v;
    // For n = 12 and nLetzte = 0 the function numbers are 20 to 30 and then 0. The needed timer
    // comes last, so a search that stops early would miss it.
    for (int i = 0; i < n; ++i)
        v.push_back(TBuilderFixture::Timer(100 + i, 1, i + 1 == n ? nLetzte : 20 + i));
    return v;
}

std::vector<TSatz> Und(std::vector<TSatz> a, const std::vector<TSatz>& b)
{
    // The first list is a copy, so the lists shared by several rows stay as they were.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

// The limits of the key and rocker makers (dimming, controller operation, switching, value senders,
// scene extension, blind): one row past each limit gives its finding; at the limit the function builds.
TEST_F(TTastenFunktionenTest, LimitFindingsOfTheKeyAndRockerMakers)
{
    const std::vector<TSatz> Dimmen = {Taste(10, 1), DimmenTaste(11, 10)};
    const std::vector<TSatz> DimmenWippe1 = {Wippe(10, 1), DimmenWippe(11, 10), Status(14, 10, 0)};
    std::vector<TSatz> Variablen21;
    // Only the last of the 21 variables has the function number 0x100 of slot 0. The blind key
    // must look through all of them to find it.
    for (int i = 0; i < 21; ++i)
        Variablen21.push_back(Variable(200 + i, 1, i == 20 ? 0x100 : 0x1F0));
    // The variable is left out on purpose, because the rows bring their own, either one or the
    // whole list of 21.
    const std::vector<TSatz> Jalousie = {Taste(10, 1), TSatz(11, 6361, 10).P(3, 1).P(4, 1).P(5, 4).P(6, 1).P(7, 6).P(8, 1)};
    // The limits differ by function: three objects for dimming and blinds, two for switching, the
    // controller operation, the value senders and the scene extension, and for the panel twelve
    // timers and 21 variables. In the rows past a limit the slot's own timer or variable is still
    // there, so the count alone stops the build. Rockers count the status record's object with
    // their own: three below the rocker and one below record 14 are four and fail for dimming.
    const std::vector<TMacherFall> Faelle = {
        {"dimming key, three objects", Und(Und(Dimmen, Timers(1, 0)), {Objekt(12, 10, 5, 31), Objekt(13, 10, 6, 8), Objekt(14, 10, 7, 32)}),
         "", ""},
        {"dimming key, four objects",
         Und(Und(Dimmen, Timers(1, 0)),
             {Objekt(12, 10, 5, 31), Objekt(13, 10, 6, 8), Objekt(14, 10, 7, 32), Objekt(15, 10, 8, 31)}),
         "TTastenFunktionDimmen::Erstellen()", "Zu viele Objekte für Tastenfunktion Dimmen"},
        {"dimming rocker, four objects with the status record's",
         Und(Und(DimmenWippe1, {Timer(93, 1, 0), Timer(94, 1, 1)}),
             {Objekt(12, 10, 5, 31), Objekt(13, 10, 6, 8), Objekt(15, 10, 8, 31), Objekt(16, 14, 7, 32)}),
         "TWippenFunktionDimmen::Erstellen()", "Zu viele Objekte für Tastenfunktion Dimmen"},
        {"dimming key, twelve timers, the last its own", Und(Dimmen, Timers(12, 0)), "", ""},
        {"dimming key, thirteen timers", Und(Dimmen, Timers(13, 0)), "TTastenFunktionDimmen::Erstellen()",
         "Zu viele Timer für Tastenfunktion Dimmen"},
        {"dimming key, no timer of its slot", Und(Dimmen, Timers(2, 1)), "TTastenFunktionDimmen::Erstellen()",
         "Keinen Timer für Tastenfunktion Dimmen gefunden!"},
        {"dimming rocker, the right half without its timer", Und(DimmenWippe1, Timers(1, 0)),
         "TWippenFunktionDimmen::Erstellen()", "Keinen Timer für Tastenfunktion Dimmen gefunden!"},
        {"dimming rocker, command pattern 3", {Wippe(10, 1), DimmenWippe(11, 10).P(5, 3), Status(14, 10, 0), Timer(93, 1, 0), Timer(94, 1, 1)},
         "TWippenFunktionDimmen::Erstellen()", "Dieses enum 'TEnumBefehlDrueckenWippe' wird nicht unterstuetzt!"},
        {"dimming key, brighter step 7", Und({Taste(10, 1), DimmenTaste(11, 10).P(7, 7)}, Timers(1, 0)),
         "TTastenFunktionDimmen::Erstellen()", "Dieses enum 'TEnumHellerDimmen' wird nicht unterstuetzt!"},
        {"controller key, three objects",
         {Taste(10, 1), TSatz(11, 6365, 10).P(3, 4), Objekt(12, 10, 7, 78), Objekt(13, 10, 8, 32), Objekt(14, 10, 9, 78)},
         "TTastenFunktionReglerBedienung::Erstellen()", "Zu viele Objekte für Tastenfunktion Reglerbedienung"},
        {"controller key, a switching object", {Taste(10, 1), TSatz(11, 6365, 10).P(3, 4), Objekt(12, 10, 7, 31)},
         "TTastenFunktionReglerBedienung::Erstellen()", "Ungültiger Objekttyp!"},
        {"switching key, three objects",
         {Taste(10, 1), TSatz(11, 6359, 10).P(3, 2).P(5, 4), Objekt(12, 10, 1, 3), Objekt(13, 10, 2, 32), Objekt(14, 10, 3, 3)},
         "TTastenFunktionSchalten::Erstellen()", "Zu viele Objekte für Tastenfunktion Schalten"},
        {"switching rocker, three objects with the status record's",
         {Wippe(10, 1), TSatz(11, 6368, 10).P(3, 1), Status(12, 10, 0), Objekt(13, 10, 1, 3), Objekt(14, 10, 2, 3),
          Objekt(15, 12, 3, 32)},
         "TWippenFunktionSchalten::Erstellen()", "Zu viele Objekte für Wippenfunktion Schalten"},
        {"switching rocker, command pattern 6", {Wippe(10, 1), TSatz(11, 6368, 10).P(3, 6), Status(12, 10, 0)},
         "TWippenFunktionSchalten::Erstellen()", "Dieses enum 'TEnumBefehlDrueckenWippe' wird nicht unterstuetzt!"},
        {"value sender, three objects",
         {Taste(10, 1), TSatz(11, 6363, 10).P(3, 1).P(5, 4), Objekt(12, 10, 1, 9), Objekt(13, 10, 2, 32), Objekt(14, 10, 3, 9)},
         "TTastenFunktionWertgeber::Erstellen()", "Zu viele Objekte für Tastenfunktion Wert EIS6"},
        {"analogue value sender, three objects",
         {Taste(10, 1), TSatz(11, 6364, 10), Objekt(12, 10, 1, 19), Objekt(13, 10, 2, 32), Objekt(14, 10, 3, 19)},
         "TTastenFunktionAnalogwertgeber::Erstellen()", "Zu viele Objekte für Tastenfunktion Wert EIS5 oder EIS10"},
        {"scene extension, three objects",
         {Taste(10, 1), TSatz(11, 6362, 10).P(5, 5), Objekt(12, 10, 1, 20), Objekt(13, 10, 2, 32), Objekt(14, 10, 3, 20)},
         "TTastenFunktionLichtszenennebenstelle::Erstellen()", "Zu viele Objekte für Tastenfunktion Lichtszenennebenstelle"},
        {"scene extension, a value object", {Taste(10, 1), TSatz(11, 6362, 10).P(5, 5), Objekt(12, 10, 1, 9)},
         "TTastenFunktionLichtszenennebenstelle::Erstellen()", "Ungültiger Objekttyp!"},
        {"blind key, four objects",
         Und(Jalousie, {Variable(80, 1, 0x100), Objekt(12, 10, 1, 11), Objekt(13, 10, 2, 12), Objekt(14, 10, 3, 32),
                        Objekt(15, 10, 4, 11)}),
         "TTastenFunktionJalousie::Erstellen()", "Zu viele Objekte für Tastenfunktion Jalousie"},
        {"blind key, 21 variables, the last its own", Und(Jalousie, Variablen21), "", ""},
        {"blind key, 22 variables", Und(Und(Jalousie, Variablen21), {Variable(230, 1, 0x1F1)}),
         "TTastenFunktionJalousie::Erstellen()", "Zu viele Variablen für Raumbediengerät"},
    };
    PruefeMacherFaelle(Faelle);
}

// The value senders' findings: an object the maker does not take, the panel's timer and variable
// limits, and the four enumerations; each with its maker's caption and unit. At the limits and with
// every value in range the slot builds.
TEST_F(TTastenFunktionenTest, ValueSenderFindings)
{
    const char* const sWert = "TTastenFunktionWertgeber::Erstellen()";
    const char* const sAnalog = "TTastenFunktionAnalogwertgeber::Erstellen()";
    // Supplies the variable each value sender needs but no timer. Rows add the timer themselves,
    // which makes the row without one possible.
    const auto Wert = [](TSatz Fkt) {
        return std::vector<TSatz>{Taste(10, 1), std::move(Fkt), TBuilderFixture::Variable(80, 1, 0x100)};
    };
    // The analogue value sender gets no variable, as its slots build without one.
    const auto Analog = [](TSatz Fkt) { return std::vector<TSatz>{Taste(10, 1), std::move(Fkt)}; };
    // Both are valid base records. Rows write TSatz(W) or TSatz(A) before they set a field, so
    // that they change a copy and not the shared record.
    const TSatz W = TSatz(11, 6363, 10).P(5, 4);
    const TSatz A = TSatz(11, 6364, 10);
    std::vector<TSatz> Variablen21;
    // None of these belongs to slot 0. Together with the one from Wert they are 22 and too many;
    // the row that drops one of them comes to 21 and builds.
    for (int i = 0; i < 21; ++i)
        Variablen21.push_back(Variable(200 + i, 1, 0x1F0));
    // Each enumeration is tried with the first value past its end: adjustment 2, function 3,
    // interval 4, step 12. Step 11 is the last that builds, and the last row shows that 12 does no
    // harm when the function is not the EIS 10 value.
    const std::vector<TMacherFall> Faelle = {
        {"value sender, a switching object", Und(Wert(W), {Timer(93, 1, 0), Objekt(12, 10, 1, 3)}), sWert,
         "Ungültiger Objekttyp!"},
        {"value sender, an analogue value object", Und(Wert(W), {Timer(93, 1, 0), Objekt(12, 10, 1, 19)}), sWert,
         "Ungültiger Objekttyp!"},
        // The timer is needed with the adjustment off as well.
        {"value sender without a timer", Wert(W), sWert, "Keinen Timer für Tastenfunktion Wertgeber EIS6 gefunden!"},
        {"value sender, twelve timers, the last its own", Und(Wert(W), Timers(12, 0)), "", ""},
        {"value sender, thirteen timers", Und(Wert(W), Timers(13, 0)), sWert, "Zu viele Timer für Raumbediengerät "},
        {"value sender, 21 variables besides its own", Und(Und(Wert(W), Timers(1, 0)), Variablen21), sWert,
         "Zu viele Variablen für Raumbediengerät"},
        {"value sender, 20 variables besides its own",
         Und(Und(Wert(W), Timers(1, 0)), std::vector<TSatz>(Variablen21.begin(), Variablen21.end() - 1)), "", ""},
        {"value sender, adjustment 2", Und(Wert(TSatz(W).P(3, 2)), Timers(1, 0)), sWert,
         "Dieses enum 'TEnumWerteVerstellungLang' wird nicht unterstuetzt!"},
        {"value sender, interval 4", Und(Wert(TSatz(W).P(6, 4)), Timers(1, 0)), sWert,
         "Dieses enum 'TEnumZeitZwTelegrammen' wird nicht unterstuetzt!"},
        {"analogue value sender, a value object", Und(Analog(A), {Timer(93, 1, 0), Objekt(12, 10, 1, 9)}), sAnalog,
         "Ungültiger Objekttyp!"},
        {"analogue value sender, thirteen timers", Und(Analog(A), Timers(13, 0)), sAnalog,
         "Zu viele Timer für Raumbediengerät "},
        {"analogue value sender, adjustment 2", Und(Analog(TSatz(A).P(3, 2)), Timers(1, 0)), sAnalog,
         "Dieses enum 'TEnumWerteVerstellungLang' wird nicht unterstuetzt!"},
        {"analogue value sender, function 3", Und(Analog(TSatz(A).P(4, 3)), Timers(1, 0)), sAnalog,
         "Dieses enum 'TEnumAnalogWertgeberFunktion' wird nicht unterstuetzt!"},
        {"analogue value sender, interval 4", Und(Analog(TSatz(A).P(6, 4)), Timers(1, 0)), sAnalog,
         "Dieses enum 'TEnumZeitZwTelegrammen' wird nicht unterstuetzt!"},
        {"analogue value sender, EIS 10 step 11", Und(Analog(TSatz(A).P(4, 2).P(11, 11)), Timers(1, 0)), "", ""},
        {"analogue value sender, EIS 10 step 12", Und(Analog(TSatz(A).P(4, 2).P(11, 12)), Timers(1, 0)), sAnalog,
         "Dieses enum 'eSchrittweiteWertgeberEis10' wird nicht unterstuetzt!"},
        {"analogue value sender, EIS 10 step -1", Und(Analog(TSatz(A).P(4, 2).P(11, 0xFF)), Timers(1, 0)), sAnalog,
         "Dieses enum 'eSchrittweiteWertgeberEis10' wird nicht unterstuetzt!"},
        // The step only counts for the EIS 10 value.
        {"analogue value sender, temperature with step 12", Und(Analog(TSatz(A).P(11, 12)), Timers(1, 0)), "", ""},
    };
    PruefeMacherFaelle(Faelle);

    // Temperature 25 with the adjustment on and 1 s: function code 3, step code 1, the value as a plain
    // number high byte first.
    const std::string s = Baue(Und(Analog(TSatz(A).P(3, 1).P(6, 1).P(10, 25)), Timers(1, 0)));
    // 25 is 0x19 and stands as 00 19 in bytes 3 and 4. B0 is the function code 3 in the upper half
    // plus 80 for the adjustment. Without an object its two bytes are FF FF.
    EXPECT_EQ(Slot(s, 0), "06 B0 11 00 19 00 00 FF FF FF FF FF FF 00");
}

} // namespace KavCompilerTest

namespace KavCompilerTest {

// A record's own children decide: records of another module are not collected, and of two function
// records below one key only the first counts.
TEST_F(TTastenFunktionenTest, OnlyTheModulesKeysAndTheFirstFunctionRecordCount)
{
    // Record 6 is a key with number 1, but below module 5, so it must not reach slot 0 of panel 1.
    // Key 10 has two function records; 11 comes first and 12 would make it a switching key.
    const std::string s = Baue({TSatz(5, ncKavExternTastsensorFunktion), TSatz(6, ncKavTsTaste, 5).P(5, 1),
                                TSatz(7, 6359, 6).P(3, 1), Taste(10, 2), TSatz(11, ncTasteKeine, 10).P(3, 1),
                                TSatz(12, 6359, 10).P(3, 1)});
    EXPECT_EQ(Slot(s, 0), sLeer);
    // The code FF with LED setting 1 comes from record 11. If record 12 had counted, the slot
    // would start with 01.
    EXPECT_EQ(Slot(s, 1), "FF 01 00 00 00 00 00 00 00 00 00 00 FF FF");
}

// Each half of a dimming rocker takes its own side's status LED: setting 1 lights only the left one.
TEST_F(TTastenFunktionenTest, DimmingRockerHalvesTakeTheirSidesStatusLed)
{
    const std::string s = Baue({Timer(93, 1, 0), Timer(94, 1, 1), Wippe(10, 1),
                                TSatz(11, 6369, 10).P(4, 1).P(6, 6).P(7, 6).P(9, 4), Status(14, 10, 1)});
    EXPECT_EQ(Slot(s, 0).substr(0, 5), "02 5A");
    // The right half keeps the bit that tells it from the left one, but its low digit is 8 instead
    // of the A that status setting 0 gives.
    EXPECT_EQ(Slot(s, 1).substr(0, 5), "02 78");
}

// The enumeration and object-type findings of the dimming, controller, switching and blind makers.
TEST_F(TTastenFunktionenTest, EnumerationAndObjectTypeFindingsOfTheMakers)
{
    // Adds the key and its timer to the given function record, so a row without an object problem
    // can fail only at the enumeration under test.
    const auto Dimmen = [](TSatz Fkt) {
        return std::vector<TSatz>{Taste(10, 1), std::move(Fkt), TBuilderFixture::Timer(93, 1, 0)};
    };
    const TSatz D = TSatz(11, 6360, 10).P(4, 1).P(5, 2).P(6, 4).P(7, 6).P(8, 6).P(10, 4);
    // The same for the blind key, which needs the variable of slot 0 instead of a timer.
    const auto Jalousie = [](TSatz Fkt) {
        return std::vector<TSatz>{Taste(10, 1), std::move(Fkt), TBuilderFixture::Variable(80, 1, 0x100)};
    };
    // A valid blind record; rows copy it and replace one field, or both time bases at once.
    const TSatz J = TSatz(11, 6361, 10).P(3, 1).P(4, 1).P(5, 4).P(6, 1).P(7, 6).P(8, 1).P(9, 3);
    const char* const sDimmen = "TTastenFunktionDimmen::Erstellen()";
    const char* const sSchalten = "TTastenFunktionSchalten::Erstellen()";
    const char* const sJalousie = "TTastenFunktionJalousie::Erstellen()";
    // The rows without a finding fix the other side of a limit: interval 6 and darker step 6 build
    // where 7 is refused, mode 3 builds where 4 is refused. The time bases of the blinds are not a
    // plain range: 4 is accepted and 2 is not, so an upper bound alone would not be enough as a
    // check.
    const std::vector<TMacherFall> Faelle = {
        {"dimming key, a switching object of identifier 3", Und(Dimmen(D), {Objekt(12, 10, 5, 3)}), sDimmen,
         "Ungültiger Objekttyp!"},
        {"dimming key, stop telegram 2", Dimmen(TSatz(D).P(4, 2)), sDimmen, "Dieses enum 'TEnumBool' wird nicht unterstuetzt!"},
        {"dimming key, function 3", Dimmen(TSatz(D).P(5, 3)), sDimmen,
         "Dieses enum 'TEnumDimmenTastenFunktion' wird nicht unterstuetzt!"},
        {"dimming key, darker step 7", Dimmen(TSatz(D).P(8, 7)), sDimmen,
         "Dieses enum 'TEnumDunklerDimmen' wird nicht unterstuetzt!"},
        {"dimming key, base 2", Dimmen(TSatz(D).P(9, 2)), sDimmen,
         "Dieses enum 'TEnumSchaltenDimmenBasis' wird nicht unterstuetzt!"},
        {"dimming key, repetition 2", Dimmen(TSatz(D).P(3, 2)), sDimmen,
         "Dieses enum 'TEnumTelegrammWiederholung' wird nicht unterstuetzt!"},
        {"dimming key, interval 7", Dimmen(TSatz(D).P(11, 7)), sDimmen,
         "Dieses enum 'TEnumZeitZwischenDimmtelegrammen' wird nicht unterstuetzt!"},
        {"dimming key, interval 6 and darker step 6", Dimmen(TSatz(D).P(11, 6)), "", ""},
        {"controller key, mode 4", {Taste(10, 1), TSatz(11, 6365, 10).P(3, 4).P(5, 4)},
         "TTastenFunktionReglerBedienung::Erstellen()", "Dieses enum 'TEnumBetriebsmodus' wird nicht unterstuetzt!"},
        {"controller key, mode 3", {Taste(10, 1), TSatz(11, 6365, 10).P(3, 4).P(5, 3)}, "", ""},
        {"switching key, a dimming object", {Taste(10, 1), TSatz(11, 6359, 10).P(3, 2).P(5, 4), Objekt(12, 10, 1, 8)},
         sSchalten, "Ungültiger Objekttyp!"},
        {"switching key, press 4", {Taste(10, 1), TSatz(11, 6359, 10).P(3, 4).P(5, 4)}, sSchalten,
         "Dieses enum 'TEnumFktTasteGedrueckt' wird nicht unterstuetzt!"},
        {"switching key, release 4", {Taste(10, 1), TSatz(11, 6359, 10).P(3, 2).P(4, 4).P(5, 4)}, sSchalten,
         "Dieses enum 'TEnumFktTasteLosgelassen' wird nicht unterstuetzt!"},
        {"switching rocker, a dimming object", {Wippe(10, 1), TSatz(11, 6368, 10).P(3, 1), Status(12, 10, 0), Objekt(13, 10, 1, 8)},
         "TWippenFunktionSchalten::Erstellen()", "Ungültiger Objekttyp!"},
        {"blind key, a switching object", Und(Jalousie(J), {Objekt(12, 10, 1, 3)}), sJalousie, "Ungültiger Objekttyp!"},
        {"blind key, concept 2", Jalousie(TSatz(J).P(3, 2)), sJalousie, "Dieses enum 'TEnumBedienKonzept' wird nicht unterstuetzt!"},
        {"blind key, direction 2", Jalousie(TSatz(J).P(4, 2)), sJalousie,
         "Dieses enum 'TEnumJalousieTastenFunktion' wird nicht unterstuetzt!"},
        {"blind key, step/move base 2", Jalousie(TSatz(J).P(8, 2)), sJalousie,
         "Dieses enum 'TEnumStepMoveZeitBasis' wird nicht unterstuetzt!"},
        {"blind key, both bases 4", Jalousie(TSatz(J).P(6, 4).P(8, 4)), "", ""},
        {"blind rocker, pattern 2",
         {Wippe(10, 1), TSatz(11, 6370, 10).P(6, 2), Status(12, 10, 0), Variable(80, 1, 0x100), Variable(81, 1, 0x101)},
         "TWippenFunktionJalousie::Erstellen()", "Dieses enum 'TEnumBefehlDrueckenWippe' wird nicht unterstuetzt!"},
    };
    PruefeMacherFaelle(Faelle);
}

} // namespace KavCompilerTest
