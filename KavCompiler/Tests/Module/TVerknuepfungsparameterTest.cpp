// Logic-gate block: the golden record text of the logic-gate model, gate records, object marks, the
// lock polarity and filter bits, the fifth gate, and the findings of inputs, outputs and gates.
#include "TBuilderFixture.h"

#include "EAssemblerLinker.h"
#include "TVerknuepfungsparameter.h"
#include "TVkAusgangsparameter.h"
#include "TVkEingangsparameter.h"

#include <fstream>
#include <regex>

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

// Text records go through the input, output and gate builders, and the tests compare the finished
// block as hex along with the RAM addresses and module numbers left in the object table. Baue
// drives the builders in their required order and keeps compiler and block in members, so both can
// be examined after the build. Small helpers make valid controller, gate, input and output records
// that a test then varies. The parameterised tests at the end start from one valid gate, break it
// in one respect and expect a particular finding.
class TVerknuepfungsparameterTest : public TBuilderFixture
{
public:
    // Reads the three builders over the records and builds the block; the block's bytes.
    TAsmBlock* Baue(const std::string& sText)
    {
        // Replaces the compiler of an earlier call, so a reference obtained from ObjektVon must
        // not be kept across two builds.
        pCompiler = CompilerMitTabellen(sText);
        // The size 108 is the 4-byte header plus four gate records of 26 bytes: 4 + 4 * 26.
        pBlock = NeuerBlock("UserParameterVK", 0x8306, 108);
        // The builders are stored in the compiler because the gate builder takes its inputs and
        // outputs from the lists held there.
        pCompiler->VkEingangsparameter = std::make_unique<TVkEingangsparameter>(pCompiler.get());
        pCompiler->VkAusgangsparameter = std::make_unique<TVkAusgangsparameter>(pCompiler.get());
        pCompiler->Verknuepfungsparameter = std::make_unique<TVerknuepfungsparameter>(
            pCompiler.get(), pBlock, pCompiler->ModulTabelle->nHandleVerknuepfungsKontroller);
        pCompiler->VkEingangsparameter->Einlesen();
        pCompiler->VkAusgangsparameter->Einlesen();
        pCompiler->Verknuepfungsparameter->Einlesen();
        // Inputs and outputs must be built before the gates: this step finds their objects, and
        // the gate step then reads the resulting wObjektNummer and refuses 0xFFFF.
        pCompiler->VkEingangsparameter->Erstellen();
        pCompiler->VkAusgangsparameter->Erstellen();
        pCompiler->Verknuepfungsparameter->Erstellen();
        return pBlock;
    }
    // Finds the first object whose parent is nOwner, so it suits owners with a single object. The
    // result refers into the compiler's table. A missing object throws, which fails the test at
    // once.
    const TDbKavObjekt& ObjektVon(int nOwner) const
    {
        for (const TDbKavObjekt& Objekt : pCompiler->ObjektTabelle->Objekte)
            if (Objekt.nParent == nOwner)
                return Objekt;
        throw std::runtime_error("no object of owner " + std::to_string(nOwner));
    }

    // A gate below the controller 3: kind, lock flag, lock polarity, send, filter.
    static TSatz Gatter(int nHandle, int nArt, int nSperr = 0, int nPol = 1, int nSenden = 1, int nFilter = 1)
    {
        // P takes a field number and a value. The defaults describe a gate without lock, so a test
        // names just the settings it is about.
        return TSatz(nHandle, ncKavLogikgatter, 3).P(1, 1).P(5, nArt).P(6, nSperr).P(7, nPol).P(9, nSenden).P(10, nFilter);
    }
    // Makes an input below gate nGatter. nNummer decides the low byte of the object's address
    // (number 3 gives 2), while the place in the gate record follows the order of the records.
    static TSatz Eingang(int nHandle, int nGatter, int nNummer, int nVerhalten = 1)
    {
        return TSatz(nHandle, ncKavLogikGatterEingang, nGatter).P(1, nNummer).P(4, nNummer).P(5, nVerhalten);
    }
    static TSatz Ausgang(int nHandle, int nGatter, int nVerhalten = 1)
    {
        // The fixed number 9 lies just past the input numbers 1 to 8 that the tests use.
        return TSatz(nHandle, ncKavLogikGatterAusgang, nGatter).P(1, 9).P(5, nVerhalten);
    }
    // Handle 3 is the parent that Gatter writes into its records, so the two must change together.
    static TSatz Kontroller() { return TSatz(3, ncKavVerknuepfungsKontroller, 1); }

    std::unique_ptr<TCompiler> pCompiler;
    TAsmBlock* pBlock = nullptr;
};

} // namespace

TEST_F(TVerknuepfungsparameterTest, NewGateOfTheLogicGateModelCompilesToItsRecord)
{
    // The model's golden record text: its records, its objects and the variables it asked for.
    std::ifstream in(std::string(KAV_VK_DATA_DIR) + "/NeuesLogikgatter.txt", std::ios::binary);
    ASSERT_TRUE(in);
    std::string sZeile, sAbschnitt, sText;
    const std::regex Objekt(R"(^owner=(\d+) id=(\d+) nr=(\d+))");
    const std::regex Variable(R"(^variable .*owner=(\d+))");
    // Objects and variables are listed without handles, so they are numbered from 100, clear of
    // the owners 3 and 5 to 7 that the checks look up.
    int nHandle = 100;
    while (std::getline(in, sZeile))
    {
        // Binary mode keeps the carriage return. Without removing it the section title would not
        // compare equal, and copied records would end in a doubled one.
        if (!sZeile.empty() && sZeile.back() == '\r')
            sZeile.pop_back();
        std::smatch m;
        if (sZeile.rfind("# ", 0) == 0)
            sAbschnitt = sZeile;
        else if (sAbschnitt == "# Datensaetze")
            sText += sZeile + "\r\n";
        else if (std::regex_search(sZeile, m, Objekt))
            sText += TBuilderFixture::Objekt(nHandle++, std::stoi(m[1]), std::stoi(m[3]), std::stoi(m[2])).Zeile();
        else if (std::regex_search(sZeile, m, Variable))
            sText += TBuilderFixture::Variable(nHandle++, std::stoi(m[1]), 0).Zeile();
    }
    // The text now holds the model's records followed by the objects and variables built from its
    // request lines, where id comes before nr but Objekt takes the number first.
    Baue(sText);
    // Descriptor 0x11 of the fixture's profile: identification byte 0, version 9. An OR gate with
    // two normal inputs and a normal output, no lock object, sending on every input event.
    EXPECT_EQ(Hex(pBlock), Bytes("11 00 00 09; 21 00 00 00; 00 00 01 00; 12x FF; 02 00; FF FF; FF FF"));
    // The high byte is the gate's number and the low byte the input number less one; the output
    // has low byte 8, after the eight input places.
    EXPECT_EQ(ObjektVon(5).wAdresse, 0x0100);
    EXPECT_EQ(ObjektVon(6).wAdresse, 0x0101);
    EXPECT_EQ(ObjektVon(7).wAdresse, 0x0108);
    for (int nOwner : {5, 6, 7})
        EXPECT_EQ(ObjektVon(nOwner).wModulIndex, pCompiler->ModulTabelle->ModulZuHandle(3)->wModulIndex);
}

TEST_F(TVerknuepfungsparameterTest, ControllerWithoutGatesGivesTheHeaderOnly)
{
    EXPECT_EQ(Hex(Baue(Kontroller().Zeile())), "11 00 00 09");
}

TEST_F(TVerknuepfungsparameterTest, AndGateOrGateAndTheMarksOfGateTwo)
{
    // Gate 20 departs from the defaults with a lock object, send mode 2, and behaviour 2 on its
    // second input and on its output. Its inputs carry the numbers 1, 3, 2 to separate record
    // order from numbering.
    Baue(Text({Kontroller(), TSatz(1, 6331),
               Gatter(10, 1), Eingang(11, 10, 1), Eingang(12, 10, 2), Ausgang(13, 10),
               Gatter(20, 2, 1, 1, 2), Eingang(21, 20, 1), Eingang(22, 20, 3, 2), Eingang(23, 20, 2), Ausgang(24, 20, 2),
               Objekt(50, 11, 0x10, 26), Objekt(51, 12, 0x11, 26), Objekt(52, 13, 0x12, 27),
               Objekt(53, 21, 0x20, 26), Objekt(54, 22, 0x21, 26), Objekt(55, 23, 0x22, 26), Objekt(56, 24, 0x23, 27),
               Objekt(57, 20, 0x24, 25)}));
    // In a gate's first byte the high digit is the input count and the low digit the kind, where
    // stored kind 1 gives 2 and stored kind 2 gives 1: two inputs on an AND make 22, three on an
    // OR make 31. Eight input words follow, with FF FF in the free ones, then the output and the
    // lock object. Gate 2 lists 20, 21, 22 in record order, although input 22 has number 3.
    EXPECT_EQ(Hex(pBlock), Bytes("11 00 00 09;"
                                 "22 00 00 00; 10 00 11 00; 12x FF; 12 00; FF FF; FF FF;"
                                 "31 02 03 00; 20 00 21 00 22 00; 10x FF; 23 00; 24 00; FF FF"));
    const std::uint16_t wModul = pCompiler->ModulTabelle->ModulZuHandle(3)->wModulIndex;
    EXPECT_EQ(ObjektVon(22).wAdresse, 0x0202); // gate 2, input number 3
    EXPECT_EQ(ObjektVon(24).wAdresse, 0x0208);
    EXPECT_EQ(ObjektVon(20).wAdresse, 9);      // the lock object, without the gate number
    for (int nOwner : {11, 13, 20, 22, 24})
        EXPECT_EQ(ObjektVon(nOwner).wModulIndex, wModul) << nOwner;
}

TEST_F(TVerknuepfungsparameterTest, LockPolarityAndFilterGoWhereTheReconstructionReadsThem)
{
    struct TFall
    {
        int nPol, nFilter;
        // Bytes 2 and 3 of the gate record, counted from 0.
        const char* sBytes23;
    };
    // Polarity 2 sets 04 in byte 2; filters 3 and 2 give 10 and 20 in byte 3. The last case sets
    // both, to show that they don't disturb each other. The lock flag is 0 throughout, so the
    // polarity is written even without a lock.
    for (const TFall& Fall : {TFall{1, 1, "00 00"}, TFall{2, 1, "04 00"}, TFall{1, 3, "00 10"}, TFall{1, 2, "00 20"},
                              TFall{2, 2, "04 20"}})
    {
        Baue(Text({Kontroller(), Gatter(10, 3, 0, Fall.nPol, 1, Fall.nFilter), Eingang(11, 10, 1), Ausgang(13, 10),
                   Objekt(50, 11, 0, 26), Objekt(52, 13, 1, 27)}));
        // A byte takes three characters in the hex text, so 4 * 3 skips the header, 2 * 3 the
        // gate's first two bytes, and 5 characters cover two bytes.
        EXPECT_EQ(Hex(pBlock).substr(4 * 3 + 2 * 3, 5), Fall.sBytes23) << Fall.nPol << "/" << Fall.nFilter;
        EXPECT_EQ(Hex(pBlock).substr(4 * 3, 2), "13");
    }
}

TEST_F(TVerknuepfungsparameterTest, AFifthGateIsRefusedByTheLinker)
{
    std::vector<TSatz> Saetze = {Kontroller()};
    for (int g = 0; g < 5; ++g)
    {
        // Spaces the handles by ten: g = 1 gives gate 20, input 21, output 22 and objects 23 and
        // 24 with the numbers 2 and 3.
        const int h = 10 + 10 * g;
        Saetze.push_back(Gatter(h, 1));
        Saetze.push_back(Eingang(h + 1, h, 1));
        Saetze.push_back(Ausgang(h + 2, h));
        Saetze.push_back(Objekt(h + 3, h + 1, 2 * g, 26));
        Saetze.push_back(Objekt(h + 4, h + 2, 2 * g + 1, 27));
    }
    std::string sText;
    for (const TSatz& s : Saetze)
        sText += s.Zeile();
    Baue(sText);
    // The builder itself accepts five gates and appends 134 bytes; the 108-byte limit takes effect
    // when linking.
    EXPECT_EQ(pBlock->Laenge(), 4u + 5u * 26u);
    EXPECT_THROW(Asm.Linken(), EAssemblerLinker);
}

// An input or output row without an object number (0xFFFF) is refused by the gate.
TEST_F(TVerknuepfungsparameterTest, AnInputOrOutputRowWithoutObjectIsRefused)
{
    for (const bool bEingang : {true, false})
    {
        pCompiler = CompilerMitTabellen(Text({Kontroller(), Gatter(10, 1), Eingang(11, 10, 1), Ausgang(13, 10),
                                              Objekt(50, 11, 0, 26), Objekt(52, 13, 1, 27)}));
        pBlock = NeuerBlock("UserParameterVK", 0x8306, 108);
        pCompiler->VkEingangsparameter = std::make_unique<TVkEingangsparameter>(pCompiler.get());
        pCompiler->VkAusgangsparameter = std::make_unique<TVkAusgangsparameter>(pCompiler.get());
        // Baue can't be used here, since the object number has to be overwritten between building
        // the rows and building the gate.
        TVerknuepfungsparameter Bau(pCompiler.get(), pBlock, pCompiler->ModulTabelle->nHandleVerknuepfungsKontroller);
        pCompiler->VkEingangsparameter->Einlesen();
        pCompiler->VkAusgangsparameter->Einlesen();
        Bau.Einlesen();
        pCompiler->VkEingangsparameter->Erstellen();
        pCompiler->VkAusgangsparameter->Erstellen();
        (bEingang ? pCompiler->VkEingangsparameter->EingangsListe[0].wObjektNummer
                  : pCompiler->VkAusgangsparameter->AusgangsListe[0].wObjektNummer) = 0xFFFF;
        ErwarteBefund("TVerknuepfungsparameter::ErstellenVerknuepfung()",
                      Utf8ToAnsi(bEingang ? "Kein gültiges Eingangsobjekt für Verknüpfung"
                                          : "Kein gültiges Ausgangsobjekt für Verknüpfung"),
                      [&] { Bau.Erstellen(); });
    }
}

struct TGatterFall
{
    const char* sName;
    std::vector<TSatz> Extra; // besides the controller, gate 10 (AND), input 11 and output 13 with objects
    // Changes the base records by index before Extra is appended; may be empty when a case merely
    // adds records.
    std::function<void(std::vector<TSatz>&)> fnAendern;
    const char* sCaption;
    const char* sBefund;
};

// GoogleTest prints a parameter through this operator, so a failing case shows its name instead of
// raw bytes.
std::ostream& operator<<(std::ostream& os, const TGatterFall& Fall)
{
    return os << Fall.sName;
}

// Adds the parameter interface to the existing fixture; TestWithParam would bring in a second Test
// base.
class TGatterFehlerTest : public TVerknuepfungsparameterTest, public ::testing::WithParamInterface<TGatterFall>
{
};

TEST_P(TGatterFehlerTest, Finding)
{
    const TGatterFall& Fall = GetParam();
    // The cases rely on these positions: 0 controller, 1 gate, 2 input, 3 output, 4 input object,
    // 5 output object. Reordering or inserting records here would make them alter the wrong one.
    std::vector<TSatz> Saetze = {Kontroller(), Gatter(10, 1), Eingang(11, 10, 1), Ausgang(13, 10),
                                 Objekt(50, 11, 0, 26), Objekt(52, 13, 1, 27)};
    // Calling an empty std::function would throw, so cases without a change skip it.
    if (Fall.fnAendern)
        Fall.fnAendern(Saetze);
    Saetze.insert(Saetze.end(), Fall.Extra.begin(), Fall.Extra.end());
    std::string sText;
    for (const TSatz& s : Saetze)
        sText += s.Zeile();
    // The whole of Baue runs inside the expectation because some findings already arise while
    // reading, such as a Next that names no record.
    ErwarteBefund(Fall.sCaption, Utf8ToAnsi(Fall.sBefund), [&] { Baue(sText); });
}

using T = TVerknuepfungsparameterTest;
constexpr const char* sEin = "TVkEingangsparameter::ErstellenVkEingang()";
constexpr const char* sAus = "TVkAusgangsparameter::ErstellenVkAusgang()";
constexpr const char* sGat = "TVerknuepfungsparameter::ErstellenVerknuepfung()";

// A case must pass the earlier steps to reach its finding. So the nine inputs all have objects,
// and no_input and no_output remove the row together with its object, the higher index first so
// that the lower one stays valid. In input_two_objects the extra object has identifier 3, yet it
// counts: the number of objects is checked whatever their kind. The five variables belong to
// controller 3, not to the gate.
INSTANTIATE_TEST_SUITE_P(
    Befunde, TGatterFehlerTest,
    ::testing::Values(
        TGatterFall{"input_two_objects", {T::Objekt(60, 11, 5, 3)}, nullptr, sEin, "Zu viele Objekte für einen Eingang"},
        TGatterFall{"input_object_of_output_kind", {}, [](auto& v) { v[4] = T::Objekt(50, 11, 0, 27); }, sEin,
                    "Kein passendes Eingangsobjekt für Eingang gefunden "},
        TGatterFall{"input_without_object", {}, [](auto& v) { v.erase(v.begin() + 4); }, sEin,
                    "Kein passendes Eingangsobjekt für Eingang gefunden "},
        TGatterFall{"output_two_objects", {T::Objekt(60, 13, 5, 27)}, nullptr, sAus, "Zu viele Objekte für einen Ausgang"},
        TGatterFall{"output_without_object", {}, [](auto& v) { v.erase(v.begin() + 5); }, sAus,
                    "Kein passendes Ausgangsobjekt für Ausgang gefunden "},
        TGatterFall{"input_next_missing", {}, [](auto& v) { v[2].Next(999); }, "TDbKavVkEingang::Einlesen()",
                    "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)"},
        TGatterFall{"gate_next_missing", {}, [](auto& v) { v[1].Next(999); }, "TDbKavVerknuepfung::Einlesen()",
                    "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)"},
        TGatterFall{"gate_two_objects", {T::Objekt(60, 10, 5, 25), T::Objekt(61, 10, 6, 25)}, nullptr, sGat,
                    "Zu viele Objekte für eine Verknüpfung"},
        TGatterFall{"lock_flag_without_lock_object", {}, [](auto& v) { v[1].P(6, 1); }, sGat,
                    "Kein passendes Sperrobjekt für Verknuepfung gefunden "},
        TGatterFall{"nine_inputs",
                    {T::Eingang(71, 10, 2), T::Eingang(72, 10, 3), T::Eingang(73, 10, 4), T::Eingang(74, 10, 5), T::Eingang(75, 10, 6),
                     T::Eingang(76, 10, 7), T::Eingang(77, 10, 8), T::Eingang(78, 10, 8), T::Objekt(81, 71, 11, 26),
                     T::Objekt(82, 72, 12, 26), T::Objekt(83, 73, 13, 26), T::Objekt(84, 74, 14, 26), T::Objekt(85, 75, 15, 26),
                     T::Objekt(86, 76, 16, 26), T::Objekt(87, 77, 17, 26), T::Objekt(88, 78, 18, 26)},
                    nullptr, sGat, "Zu viele Eingänge für Verknüpfung gefunden"},
        TGatterFall{"input_behaviour_3", {}, [](auto& v) { v[2].P(5, 3); }, sGat,
                    "Dieses enum 'TEnumVerhaltenEingang' wird nicht unterstuetzt!"},
        TGatterFall{"output_behaviour_0", {}, [](auto& v) { v[3].P(5, 0); }, sGat,
                    "Dieses enum 'TEnumVerhaltenEingang' wird nicht unterstuetzt!"},
        TGatterFall{"no_input", {}, [](auto& v) { v.erase(v.begin() + 4); v.erase(v.begin() + 2); }, sGat,
                    "Keinen Eingang für Verknüpfung gefunden"},
        TGatterFall{"no_output", {}, [](auto& v) { v.erase(v.begin() + 5); v.erase(v.begin() + 3); }, sGat,
                    "Keinen Ausgang für Verknüpfung gefunden"},
        TGatterFall{"five_variables",
                    {T::Variable(90, 3, 0), T::Variable(91, 3, 1), T::Variable(92, 3, 2), T::Variable(93, 3, 3), T::Variable(94, 3, 4)},
                    nullptr, sGat, "Zu viele Variablen für Verknüpfung"},
        TGatterFall{"kind_4", {}, [](auto& v) { v[1].P(5, 4); }, sGat,
                    "Dieses enum 'TEnumArtDerVerknuepfung' wird nicht unterstuetzt!"},
        TGatterFall{"send_3", {}, [](auto& v) { v[1].P(9, 3); }, sGat,
                    "Dieses enum 'TEnumSendenBei' wird nicht unterstuetzt!"}));

} // namespace KavCompilerTest
