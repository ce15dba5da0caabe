// The logic-gate module as the module host runs it: the controller folder and its variables, a new
// gate against its golden record text, the free-position tables, the limits, the resource check, an
// input taken back, deleting with the association question, the add and delete chains, loading the
// reconstruction's records, and random creations and deletions.
//
// The golden text is Tests/data/NeuesLogikgatter.txt (Windows-1252, CR LF): the records of a new
// controller folder with one new gate, the communication objects the host made (owner, identifier,
// object number), then the modify lists sent on the way. The gate compiler uses
// it as test data. After a reviewed change of a record layout, KAV_GOLDEN_UPDATE=1 writes the text
// that the build makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>

#include "Exception.h"
#include "TScriptedDialogsGTest.h"
#include "TVkTestModul.h"

namespace {

using namespace VkTest;
using NobexBasic::tagRecModifyE2iData;
using NobexBasic::WM_USER_ABGLEICHFORMVERW;
using NobexBasic::WM_USER_AKTUALISIEREANSICHT;
using NobexBasic::WM_USER_TREESORT;
using NobexBasic::WM_USER_UPDATETREENAMES;

// One modify entry in one line.
std::string Beschreibe(const tagRecModifyE2iData& e)
{
    // bArt decides which part of the entry is read: recVariable here, recObjekt for every other
    // value. A new variable kind of entry therefore needs its own branch, or it prints object
    // fields.
    if (e.bArt == NobexBasic::ncModifyArtVariable) {
        const auto& v = e.recVariable;
        return "variable mem=" + std::to_string(e.emdMemory) + " owner=" + std::to_string(v.nParentHandle) + " '" +
               AnsiToUtf8(v.sName) + "' nr=" + std::to_string(v.nFunktionsNr) + " size=" + std::to_string(v.eSizeType) +
               " prio=" + std::to_string(v.ePrioritaet) + " wert=" + std::to_string(v.nWert) + (v.fNeu ? " neu" : " weg");
    }
    const auto& o = e.recObjekt;
    // The cast prints the object number as an unsigned 16-bit value, so -1 appears as 65535. The
    // names become UTF-8 here, and the golden test turns the whole line back into Windows-1252.
    std::string s = "objekt art=" + std::to_string(e.bArt) + " mem=" + std::to_string(e.emdMemory) +
                    " owner=" + std::to_string(o.nParentHandle) + " '" + AnsiToUtf8(o.sName) + "' '" +
                    AnsiToUtf8(o.sFunktionsName) + "' ets=" + std::to_string(static_cast<std::uint16_t>(o.wEtsObjektNr)) +
                    " fkt=" + std::to_string(o.nFunktion) + " typ=" + std::to_string(o.eObjektTyp) +
                    " id=" + std::to_string(o.eIdentifier) + " pos=" + std::to_string(o.nPosOffset) + " ";
    // A flag that is not set still prints a dash, so its place in the line stays readable: K and S
    // alone give "-K-S--". The golden text contains these lines, so a change here changes that
    // file too.
    s += o.fUebertragen ? "U" : "-";
    s += o.fKommunikation ? "K" : "-";
    s += o.fLesen ? "L" : "-";
    s += o.fSchreiben ? "S" : "-";
    s += o.fAktualisieren ? "A" : "-";
    s += o.fStatusabfrage ? "St" : "-";
    s += o.fNeu ? " neu" : " weg";
    s += o.fAbfrage ? " fragen" : "";
    return s;
}

// Tests on this fixture start with a controller folder and no gate. Dialogs is declared before
// Modul, so it exists before the module is built and is destroyed after it.
class VkModul : public testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests may use
    // Modul.Ordner() without checking it again.
    void SetUp() override { ASSERT_TRUE(Modul.CreateVerknuepfungsKontroller(TVkTestModul::ncSoftwareOrdner)); }

    // Takes the last entry of Gatter() as the new gate. If the creation fails while older gates
    // exist, the result is an older one; it is null only when there is no gate.
    TLogikgatter* NeuesGatter()
    {
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(Modul.CreateLogikgatter(Modul.Ordner()));
        return Modul.Gatter().empty() ? nullptr : Modul.Gatter().back();
    }
    // The (position id, memory position) pairs of the gate's inputs, in position order.
    std::vector<std::pair<int, int>> Positionen(const TDataBasis& Gatter)
    {
        // Param1 of the stored record is the position id and Param4 the memory position. Reading
        // the record, not the object, also shows that the values reached the host's store.
        std::vector<std::pair<int, int>> lst;
        for (TLogikgatterEingang* p : Modul.Eingaenge(Gatter))
            lst.emplace_back(Modul.Datensatz(*p)->Param1, Modul.Datensatz(*p)->Param4);
        return lst;
    }
    int AnzahlDatensaetze() { return static_cast<int>(Modul.Host.Kav().Datensaetze().size()); }

    TScriptedDialogsGuard Dialogs;
    TVkTestModul Modul;
};

TEST_F(VkModul, ControllerFolderReservesTheGateVariablesOnce)
{
    TOrdnerVerknuepfungsKontroller* pOrdner = Modul.Ordner();
    ASSERT_NE(pOrdner, nullptr);
    // SetUp has already created the folder, so its single modify list is there before this test
    // does anything.
    ASSERT_EQ(Modul.Host.Kav().ModifyAufrufe().size(), 1u);
    std::vector<std::string> lst;
    for (const auto& e : Modul.Host.Kav().ModifyAufrufe()[0].lstEintraege)
        lst.push_back(Beschreibe(e));
    const std::string sOwner = std::to_string(pOrdner->GetHandle());
    // The function number is the gate number times 256: gate 1 gives 256 and gate 4 gives 1024.
    // The four entries match the limit of four gates.
    EXPECT_EQ(lst, (std::vector<std::string>{
                       "variable mem=0 owner=" + sOwner + " 'Gatter1' nr=256 size=1 prio=3 wert=1 neu",
                       "variable mem=0 owner=" + sOwner + " 'Gatter2' nr=512 size=1 prio=3 wert=1 neu",
                       "variable mem=0 owner=" + sOwner + " 'Gatter3' nr=768 size=1 prio=3 wert=1 neu",
                       "variable mem=0 owner=" + sOwner + " 'Gatter4' nr=1024 size=1 prio=3 wert=1 neu"}));
    EXPECT_TRUE(Modul.Gatter().empty()) << "the folder makes no gate";

    const int nVorher = AnzahlDatensaetze();
    // A second controller folder is refused before a record is stored or a modify list is sent;
    // both counts stay as they were.
    EXPECT_FALSE(Modul.CreateVerknuepfungsKontroller(TVkTestModul::ncSoftwareOrdner));
    EXPECT_EQ(AnzahlDatensaetze(), nVorher);
    EXPECT_EQ(Modul.Host.Kav().ModifyAufrufe().size(), 1u);
    // The dialog answer is scripted before the call that shows the dialog. Without a folder object
    // the variables cannot be made, and the call reports that and answers false.
    Dialogs->Expect(IDOK, "Fehler", Ansi("Fehler beim Anlegen der Variablen."));
    EXPECT_FALSE(Modul.CreateVerknuepfungsKontrollerVariablen(0, nullptr));
}

TEST_F(VkModul, NewGateMatchesTheGoldenRecords)
{
    TLogikgatter* pGatter = NeuesGatter();
    ASSERT_NE(pGatter, nullptr);

    // What a reader of the golden file finds in it.
    const TDatenStruktur& g = *Modul.Datensatz(*pGatter);
    EXPECT_EQ(AnsiToUtf8(g.Name), "Logikgatter");
    EXPECT_EQ((std::vector<int>{g.Param1, g.Param4, g.Param5, g.Param6, g.Param7, g.Param9, g.Param10, g.Next}),
              (std::vector<int>{1, 1, 2, 0, 1, 1, 1, 0}));
    // A new gate comes with two inputs, numbered from 1 in both position and memory.
    EXPECT_EQ(Positionen(*pGatter), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}}));
    // The output's position id is 9, just behind the ids 1 to 8 that the inputs can take, so the
    // two never meet under one gate.
    const TDatenStruktur& a = *Modul.Datensatz(*Modul.Ausgang(*pGatter));
    EXPECT_EQ((std::vector<int>{a.Param1, a.Param4, a.Param5}), (std::vector<int>{9, 1, 1}));
    EXPECT_TRUE(Modul.Host.Kav().KommObjekteVon(pGatter->GetHandle()).empty()) << "no lock object";

    // The line ends are written out as CR LF and the file is opened in binary mode both ways, so
    // the comparison is byte for byte on any platform.
    std::string sIst = "# Datensaetze\r\n";
    for (const auto& d : Modul.Host.Kav().Datensaetze())
        sIst += d.GetDatensatzString().str() + "\r\n";
    sIst += "# Kommunikationsobjekte\r\n";
    for (const auto& k : Modul.Host.Kav().KommObjekte())
        sIst += Utf8ToAnsi("owner=" + std::to_string(k.nOwner) + " id=" + std::to_string(k.nIdentifier) +
                           " nr=" + std::to_string(k.nObjektNr) + " '" + AnsiToUtf8(k.sName) + "' '" +
                           AnsiToUtf8(k.sFunktionsName) + "'")
                    .str() +
                "\r\n";
    sIst += "# Anforderungen\r\n";
    // Nothing has been forgotten since SetUp, so list 1 is the folder's variable list and the
    // lists of the new gate follow it.
    int nListe = 0;
    for (const auto& Aufruf : Modul.Host.Kav().ModifyAufrufe()) {
        sIst += "# Liste " + std::to_string(++nListe) + ", Antwort " + std::to_string(Aufruf.nAntwort) + "\r\n";
        for (const auto& e : Aufruf.lstEintraege)
            sIst += Utf8ToAnsi(Beschreibe(e)).str() + "\r\n";
    }

    const auto Pfad = std::filesystem::path(KAV_TEST_DATA_DIR) / "NeuesLogikgatter.txt";
    // In update mode the test ends as skipped: GTEST_SKIP returns at once, so a run that has just
    // written the text does not count as a passed comparison.
    if (std::getenv("KAV_GOLDEN_UPDATE") != nullptr) {
        std::ofstream(Pfad, std::ios::binary) << sIst;
        GTEST_SKIP() << "written: " << Pfad;
    }
    std::ifstream Datei(Pfad, std::ios::binary);
    ASSERT_TRUE(Datei) << "missing " << Pfad;
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    const std::string sSoll((std::istreambuf_iterator<char>(Datei)), std::istreambuf_iterator<char>());
    EXPECT_EQ(sIst, sSoll);
}

TEST_F(VkModul, NewGateRefreshesInTheHostsOrder)
{
    // Drops the refresh messages that the folder's creation in SetUp left behind, so the list
    // below holds those of the gate alone.
    Modul.Vergiss();
    TLogikgatter* pGatter = NeuesGatter();
    ASSERT_NE(pGatter, nullptr);
    // Per input: the host's own sort and names, the input's sort, then the three of the creation; the
    // output: the host's two, the output's sort, the tree names.
    const std::vector<UINT> lstEingang{WM_USER_TREESORT, WM_USER_UPDATETREENAMES, WM_USER_TREESORT,
                                       WM_USER_AKTUALISIEREANSICHT, WM_USER_ABGLEICHFORMVERW, WM_USER_TREESORT};
    // Six messages for each of the two inputs and four for the output make sixteen. The comparison
    // is exact, so one more, one fewer or a changed order fails.
    std::vector<UINT> lstSoll = lstEingang;
    lstSoll.insert(lstSoll.end(), lstEingang.begin(), lstEingang.end());
    lstSoll.insert(lstSoll.end(), {WM_USER_TREESORT, WM_USER_UPDATETREENAMES, WM_USER_TREESORT, WM_USER_UPDATETREENAMES});
    EXPECT_EQ(Modul.Refreshs(), lstSoll);
}

// GetSpeicherAndTreePosModulVk over the stored records of a parent.
struct TPositionsFall
{
    // Becomes the last part of the test name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* pszName;
    // The two lists run in parallel: entry i of both describes one stored record, so they need the
    // same length.
    std::vector<int> lstPos;
    std::vector<int> lstSpeicher;
    // The expected position id and memory position for the next record.
    int nPos, nSpeicher;
};

// googletest finds this by the type's namespace and prints the case name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const TPositionsFall& f, std::ostream* os)
{
    *os << f.pszName;
}

// Does not derive from VkModul, because the parameter comes from another base class; the test
// builds its own module and folder.
class FreiePositionen : public testing::TestWithParam<TPositionsFall>
{
};

TEST_P(FreiePositionen, LowestFreePositionAndMemoryPosition)
{
    const TPositionsFall& f = GetParam();
    TVkTestModul Modul;
    ASSERT_TRUE(Modul.CreateVerknuepfungsKontroller(TVkTestModul::ncSoftwareOrdner));
    TOrdnerVerknuepfungsKontroller* pOrdner = Modul.Ordner();
    // The records go straight into the host's store without objects or dialogs, so unsorted and
    // duplicate values can be set up that normal creation would not give.
    for (std::size_t i = 0; i < f.lstPos.size(); ++i) {
        TDatenStruktur& d = Modul.Host.Kav().Datensaetze().emplace_back();
        d.Handle = 0x6000 + static_cast<int>(i);
        d.Typ = 6347;
        d.Parent = pOrdner->GetHandle();
        d.System = TVkTestModul::ncSystem;
        d.Param1 = f.lstPos[i];
        d.Param4 = f.lstSpeicher[i];
    }
    // A record of another type or parent does not count.
    TDatenStruktur& Fremd = Modul.Host.Kav().Datensaetze().emplace_back();
    // It lies under the same folder, so the type alone must keep it out. If it counted, the case
    // "None" would give 2 and 2 with a count of 1, not 1 and 1 with 0.
    Fremd.Typ = 6349;
    Fremd.Parent = pOrdner->GetHandle();
    Fremd.Param1 = 1;
    Fremd.Param4 = 1;
    int nPos = 0;
    int nSpeicher = 0;
    // The return value is the number of matching records; the two free places come back through
    // the reference parameters.
    EXPECT_EQ(Modul.GetSpeicherAndTreePosModulVk(pOrdner, nPos, 1, 6347, nSpeicher), static_cast<int>(f.lstPos.size()));
    EXPECT_EQ(nPos, f.nPos);
    EXPECT_EQ(nSpeicher, f.nSpeicher);
}

// The two searches differ. The position id is the lowest free number from 1, so {2, 3} gives 1.
// The memory position is searched upwards from the smallest one in use, so {2, 3} gives 4 and {1,
// 3} gives 2. Room below the smallest value is not used again, which is why 2 to 8 gives 9. Order
// and duplicates make no difference.
const TPositionsFall aPositionen[] = {
    {"None", {}, {}, 1, 1},
    {"Pos124", {1, 2, 4}, {1, 2, 4}, 3, 3},
    {"Pos23Mem23", {2, 3}, {2, 3}, 1, 4},
    {"Pos123", {1, 2, 3}, {1, 2, 3}, 4, 4},
    {"Mem13", {1, 2}, {1, 3}, 3, 2},
    {"Mem2To8", {2, 3, 4, 5, 6, 7, 8}, {2, 3, 4, 5, 6, 7, 8}, 1, 9},
    {"Unsorted31", {3, 1}, {3, 1}, 2, 2},
    {"EqualValuesAreNoGap", {1, 1, 2}, {2, 2, 3}, 3, 4},
};
INSTANTIATE_TEST_SUITE_P(Tabelle, FreiePositionen, testing::ValuesIn(aPositionen),
                         [](const testing::TestParamInfo<TPositionsFall>& i) { return std::string(i.param.pszName); });

TEST_F(VkModul, AnInputAddedAfterTheFirstWentTakesPositionOneAndMemoryThree)
{
    TLogikgatter* pGatter = NeuesGatter();
    // Deleting does not renumber: the remaining input keeps position 2 and memory 2.
    ASSERT_TRUE(Modul.DeleteLogikgatterEingang(Modul.Eingaenge(*pGatter).at(0)));
    EXPECT_EQ(Positionen(*pGatter), (std::vector<std::pair<int, int>>{{2, 2}}));
    ASSERT_TRUE(Modul.CreateLogikgatterEingang(pGatter));
    // Position 1 is free and is taken again. Memory starts from the smallest value in use, 2, so
    // the next free one is 3. Sorted by position, the newer input comes first.
    EXPECT_EQ(Positionen(*pGatter), (std::vector<std::pair<int, int>>{{1, 3}, {2, 2}}));
    int p = 0;
    int m = 0;
    // 6346 is the type of the controller folder itself; for it the function throws and gives no
    // count.
    EXPECT_THROW(Modul.GetSpeicherAndTreePosModulVk(pGatter, p, 1, 6346, m), Exception);
}

TEST_F(VkModul, LimitsAreShownAndChangeNothing)
{
    for (int i = 0; i < 4; ++i)
        NeuesGatter();
    TLogikgatter* pGatter = Modul.Gatter().at(0);
    // The gate already has two inputs, so six more bring it to the limit of eight.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(Modul.CreateLogikgatterEingang(pGatter));
    EXPECT_EQ(Modul.Eingaenge(*pGatter).size(), 8u);
    // Both counts are taken when the module is full. The three refused creations below must leave
    // them unchanged, which also shows that nothing was made and then left behind.
    const int nVorher = AnzahlDatensaetze();
    const auto nObjekte = Modul.Host.Kav().KommObjekte().size();

    Dialogs->Expect(IDOK, "Hinweis", "Maximale Anzahl an Logikgattern ist erreicht.");
    EXPECT_FALSE(Modul.CreateLogikgatter(Modul.Ordner()));
    Dialogs->Expect(IDOK, "Hinweis", Ansi("Maximale Anzahl an Eingängen ist erreicht."));
    EXPECT_FALSE(Modul.CreateLogikgatterEingang(pGatter));
    // One output is the limit, and a new gate already has it, so the first extra request is
    // refused.
    Dialogs->Expect(IDOK, "Hinweis", Ansi("Maximale Anzahl an Ausgängen ist erreicht."));
    EXPECT_FALSE(Modul.CreateLogikgatterAusgang(pGatter));
    // nFlags also carries bits such as the icon; the mask leaves the button kind, which must be a
    // plain OK for a hint.
    for (const auto& r : Dialogs->Shown())
        EXPECT_EQ(r.nFlags & MB_TYPEMASK, MB_OK);
    EXPECT_EQ(AnzahlDatensaetze(), nVorher);
    EXPECT_EQ(Modul.Host.Kav().KommObjekte().size(), nObjekte);

    // The position ids of the gates and of the eight inputs: 1 to 4 and 1 to 8.
    std::vector<int> lstGatter;
    for (TLogikgatter* p : Modul.Gatter())
        lstGatter.push_back(p->GetPosId());
    EXPECT_EQ(lstGatter, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Positionen(*pGatter).back(), (std::pair<int, int>{8, 8}));
}

TEST_F(VkModul, TheLastInputStaysTheOutputMayGo)
{
    TLogikgatter* pGatter = NeuesGatter();
    ASSERT_TRUE(Modul.DeleteLogikgatterEingang(Modul.Eingaenge(*pGatter).at(1)));
    // Clears the messages of the deletion above, so that the empty list below speaks for the
    // refused one. It then also serves as a clean start for deleting the output.
    Modul.Vergiss();
    Dialogs->Expect(IDOK, "Hinweis", Ansi("Der Eingang kann nicht gelöscht werden, da ein Gatter mindestens über einen Eingang verfügen muss."));
    EXPECT_FALSE(Modul.DeleteLogikgatterEingang(Modul.Eingaenge(*pGatter).at(0)));
    EXPECT_EQ(Modul.Eingaenge(*pGatter).size(), 1u);
    EXPECT_TRUE(Modul.Refreshs().empty());

    TLogikgatterAusgang* pAusgang = Modul.Ausgang(*pGatter);
    // The handle is saved first, because the output object is gone after the deletion and its
    // record and communication objects are then looked up by handle.
    const int nAusgang = pAusgang->GetHandle();
    EXPECT_TRUE(Modul.DeleteLogikgatterAusgang(pAusgang));
    EXPECT_EQ(Modul.Ausgang(*pGatter), nullptr);
    EXPECT_EQ(Modul.Host.Kav().FindeHandle(nAusgang), nullptr);
    EXPECT_TRUE(Modul.Host.Kav().KommObjekteVon(nAusgang).empty());
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT, WM_USER_ABGLEICHFORMVERW, WM_USER_UPDATETREENAMES}));
    EXPECT_TRUE(Modul.CreateLogikgatterAusgang(pGatter)) << "a gate without output may get one again";
}

TEST_F(VkModul, ResourceCheckComesBeforeAnythingIsMade)
{
    // Room for two more objects: a gate needs three, an input one.
    Modul.SetMaxKommObjekte(static_cast<int>(Modul.Host.Kav().KommObjekte().size()) + 2);
    // Two inputs and one output need three objects, and there is room for two. The check covers
    // the gate as a whole; made step by step, both inputs would fit and only the output would
    // fail, leaving half a gate.
    const int nVorher = AnzahlDatensaetze();
    Dialogs->Expect(IDOK, "Fehler", Ansi("Nicht genügend System-Resourcen vorhanden."));
    EXPECT_FALSE(Modul.CreateLogikgatter(Modul.Ordner()));
    EXPECT_EQ(AnzahlDatensaetze(), nVorher);
    EXPECT_TRUE(Modul.Gatter().empty());
}

TEST_F(VkModul, AnInputWhoseObjectIsRefusedIsTakenBack)
{
    TLogikgatter* pGatter = NeuesGatter();
    const int nVorher = AnzahlDatensaetze();
    // AnzahlObjekte counts the host's objects and AnzahlDatensaetze its stored records. Taking an
    // input back must undo both.
    const int nObjekte = Modul.Host.Kav().AnzahlObjekte();
    Modul.Vergiss();
    // Scripts the answer to the next modify list: 0 refuses the communication object. It has to be
    // set right before the creation it is meant for.
    Modul.Host.Kav().SkriptModifyAntwort(0);
    EXPECT_FALSE(Modul.CreateLogikgatterEingang(pGatter));
    EXPECT_EQ(AnzahlDatensaetze(), nVorher);
    EXPECT_EQ(Modul.Host.Kav().AnzahlObjekte(), nObjekte);
    EXPECT_EQ(Modul.Eingaenge(*pGatter).size(), 2u);
    // Its handle is free again: the next input takes position 3 and the handle it would have had.
    ASSERT_TRUE(Modul.CreateLogikgatterEingang(pGatter));
    // The refused attempt left no gap: after inputs 1 and 2 the next one is 3 in both position and
    // memory.
    EXPECT_EQ(Positionen(*pGatter).back(), (std::pair<int, int>{3, 3}));

    // In a new gate: the gate and what came before stay, the answer is false.
    Modul.Host.Kav().SkriptModifyAntwort(1);
    // The answers are used up in order: the first input's object is accepted and the second one's
    // refused. The creation stops there, so the gate is left with one input and never gets to its
    // output.
    Modul.Host.Kav().SkriptModifyAntwort(0);
    EXPECT_FALSE(Modul.CreateLogikgatter(Modul.Ordner()));
    ASSERT_EQ(Modul.Gatter().size(), 2u);
    EXPECT_EQ(Modul.Eingaenge(*Modul.Gatter()[1]).size(), 1u);
    EXPECT_EQ(Modul.Ausgang(*Modul.Gatter()[1]), nullptr);
}

// The output's object refused: like an input, the output is taken out again and the creation
// answers false; the gate may get one later.
TEST_F(VkModul, AnOutputWhoseObjectIsRefusedIsTakenBack)
{
    TLogikgatter* pGatter = NeuesGatter();
    // A gate holds one output, so the existing one must go first; otherwise the limit would answer
    // before the modify list is sent.
    ASSERT_TRUE(Modul.DeleteLogikgatterAusgang(Modul.Ausgang(*pGatter)));
    const int nVorher = AnzahlDatensaetze();
    Modul.Vergiss();
    Modul.Host.Kav().SkriptModifyAntwort(0);
    EXPECT_FALSE(Modul.CreateLogikgatterAusgang(pGatter));
    EXPECT_EQ(Modul.Ausgang(*pGatter), nullptr);
    EXPECT_EQ(AnzahlDatensaetze(), nVorher);
    // The refused output leaves no refresh message, since the views have nothing new to show.
    EXPECT_TRUE(Modul.Refreshs().empty());
    ASSERT_TRUE(Modul.CreateLogikgatterAusgang(pGatter));
    EXPECT_EQ(Modul.Datensatz(*Modul.Ausgang(*pGatter))->Param1, 9);
}

TEST_F(VkModul, DeletingAGateWithALinkedObjectAsksOnce)
{
    TLogikgatter* pGatter = NeuesGatter();
    TLogikgatterEingang* pEingang = Modul.Eingaenge(*pGatter).at(1);
    // 26 is the identifier of an input's communication object and 27 that of the output's. Two
    // linked objects are set up so that asking once per object would show as a second question.
    Modul.Host.Kav().FindeKommObjekt(pEingang->GetHandle(), 26)->bVerknuepft = true;
    Modul.Host.Kav().FindeKommObjekt(Modul.Ausgang(*pGatter)->GetHandle(), 27)->bVerknuepft = true;
    const int nVorher = AnzahlDatensaetze();
    const auto nObjekte = Modul.Host.Kav().KommObjekte().size();

    Dialogs->Expect(IDNO, Ansi("Bestätigen"), Ansi("Dieser Vorgang wird Assoziationen löschen.\nFortfahren?"));
    EXPECT_FALSE(Modul.DeleteData_VerknuepfungsKontroller(pGatter));
    // The answer No ends the deletion before anything is removed: records, objects and the link
    // itself are checked to be as before.
    EXPECT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(AnzahlDatensaetze(), nVorher);
    EXPECT_EQ(Modul.Host.Kav().KommObjekte().size(), nObjekte);
    EXPECT_TRUE(Modul.Host.Kav().FindeKommObjekt(pEingang->GetHandle(), 26)->bVerknuepft);

    // Read before the deletion, as the gate and input must not be touched through their pointers
    // afterwards.
    std::vector<int> lstHandles{pGatter->GetHandle(), pEingang->GetHandle()};
    Dialogs->Expect(IDYES, Ansi("Bestätigen"));
    EXPECT_TRUE(Modul.DeleteData_VerknuepfungsKontroller(pGatter));
    // Shown() keeps adding up over the test, so two means the earlier No and this Yes.
    EXPECT_EQ(Dialogs->Shown().size(), 2u) << "one question for the two linked objects";
    EXPECT_TRUE(Modul.Gatter().empty());
    // Four records go: the gate, its two inputs and its output. Three communication objects go,
    // because the gate has none of its own without a lock object.
    EXPECT_EQ(AnzahlDatensaetze(), nVorher - 4);
    EXPECT_EQ(Modul.Host.Kav().KommObjekte().size(), nObjekte - 3);
    for (const int h : lstHandles)
        EXPECT_EQ(Modul.Host.Kav().Objekt(h), nullptr);
}

TEST_F(VkModul, DeletingALinkedInputAsksAndNoKeepsIt)
{
    TLogikgatter* pGatter = NeuesGatter();
    TLogikgatterEingang* pEingang = Modul.Eingaenge(*pGatter).at(0);
    Modul.Host.Kav().FindeKommObjekt(pEingang->GetHandle(), 26)->bVerknuepft = true;
    Dialogs->Expect(IDNO, Ansi("Bestätigen"));
    EXPECT_FALSE(Modul.DeleteLogikgatterEingang(pEingang));
    EXPECT_EQ(Modul.Eingaenge(*pGatter).size(), 2u);
    EXPECT_NE(Modul.Host.Kav().FindeKommObjekt(pEingang->GetHandle(), 26), nullptr);
}

TEST_F(VkModul, AddAndDeleteChainMembers)
{
    Modul.Vergiss();
    EXPECT_TRUE(Modul.AddData_VerknuepfungsKontroller(Modul.Ordner(), 6347));
    ASSERT_EQ(Modul.Gatter().size(), 1u);
    // Creating a gate directly ends with the tree names, so this last message comes from the add
    // chain itself.
    EXPECT_EQ(Modul.Refreshs().back(), WM_USER_ABGLEICHFORMVERW);
    TLogikgatter* pGatter = Modul.Gatter()[0];
    // The type number says what to add and the object says where: 6347 is a gate under the folder,
    // 6349 an input under a gate.
    EXPECT_TRUE(Modul.AddData_VerknuepfungsKontroller(pGatter, 6349));
    EXPECT_EQ(Modul.Eingaenge(*pGatter).size(), 3u);
    EXPECT_FALSE(Modul.AddData_VerknuepfungsKontroller(pGatter, 6350)) << "no add request for the output";
    EXPECT_FALSE(Modul.AddData_VerknuepfungsKontroller(nullptr, 6347));
    EXPECT_FALSE(Modul.DeleteData_VerknuepfungsKontroller(Modul.Ordner())) << "the folder is never deleted here";
    EXPECT_TRUE(Modul.DeleteData_VerknuepfungsKontroller(Modul.Eingaenge(*pGatter).at(2)));
    EXPECT_EQ(Modul.Eingaenge(*pGatter).size(), 2u);
}

// The reconstruction's records of one gate (controller Param1 = module number + 4; inputs i/i; output
// 9/1) load, and each object writes back the record it was read from.
TEST(VkRekonstruktion, ReconstructedRecordsLoadAndWriteBackUnchanged)
{
    // No folder is created here; the controller has to come from the first record.
    TVkTestModul Modul;
    auto Zeile = [](const std::string& s) {
        TDatenStruktur d;
        d.Fill(Utf8ToAnsi(s));
        return d;
    };
    // The first record has one value more in front than this tail allows for, so substr(2) drops
    // one ",0" and keeps the text starting at a comma.
    const std::string sNullen = ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,,,,,Ende";
    // Parents come before their children: controller 100, gate 101 under it, then inputs 102 and
    // 103 and output 104 under the gate.
    std::vector<TDatenStruktur> lstDaten{
        Zeile("100,Verknüpfungs-Kontroller,6346,2,1,0,5" + sNullen.substr(2)),
        Zeile("101,Logikgatter,6347,100,1,0,1,0,0,1,3,1,2,0,2,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,,,,,Ende"),
        Zeile("102,Eingang,6349,101,1,0,1,0,0,1,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,,,,,Ende"),
        Zeile("103,Eingang,6349,101,1,0,2,0,0,2,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,,,,,Ende"),
        Zeile("104,Ausgang,6350,101,1,0,9,0,0,1,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,,,,,Ende"),
    };
    // A record of a type that this chain does not handle is answered with false.
    TDatenStruktur Fremd;
    Fremd.Typ = 6385;
    EXPECT_FALSE(Modul.InitDaten_VerknuepfungsKontroller(Fremd));
    for (TDatenStruktur& d : lstDaten) {
        // Adds the record's handle to a failure message, since all five records run through the
        // same lines.
        SCOPED_TRACE(d.Handle);
        ASSERT_TRUE(Modul.InitDaten_VerknuepfungsKontroller(d));
        TDataBasis* p = Modul.Host.Kav().Objekt(d.Handle);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetTyp(), d.Typ);
        // y starts as a copy, so a field that Write does not set compares equal. What is checked
        // is that Write changes no value of the record.
        TDatenStruktur y = d;
        p->Write(y);
        EXPECT_EQ(y, d);
    }
    ASSERT_EQ(Modul.Gatter().size(), 1u);
    TLogikgatter* pGatter = Modul.Gatter()[0];
    EXPECT_EQ(AnsiToUtf8(pGatter->GetName(true)), "[1] Logikgatter - XOR");
    EXPECT_EQ(pGatter->GetSperrobjektVorhanden(), 1);
    EXPECT_EQ(AnsiToUtf8(Modul.Eingaenge(*pGatter).at(0)->GetName(true)), "[1] Eingang");
    EXPECT_EQ(Modul.Ausgang(*pGatter)->GetIcon(), 57);
}

// Random creations and deletions keep the gates' position ids unique within 1 to 4 and the inputs'
// within 1 to 8, and every gate keeps one to eight inputs and its output.
TEST_F(VkModul, RandomCreationsAndDeletionsKeepPositionsUniqueAndInRange)
{
    // The fixed seed gives the same sequence on each run, so a failing step can be repeated.
    std::mt19937 Zufall(4711);
    for (int nSchritt = 0; nSchritt < 300; ++nSchritt) {
        // The lists are fetched anew in each step, because a deletion in the step before can leave
        // older pointers dangling.
        const auto lstGatter = Modul.Gatter();
        const int nWahl = static_cast<int>(Zufall() % 4);
        // With no gate there is nothing else to do, so the first step creates one. The checks are
        // skipped for a creation and happen after the next step of another kind.
        if (lstGatter.empty() || (nWahl == 0 && lstGatter.size() < 4)) {
            ASSERT_TRUE(Modul.CreateLogikgatter(Modul.Ordner()));
            continue;
        }
        TLogikgatter* pGatter = lstGatter[Zufall() % lstGatter.size()];
        const auto lstEingaenge = Modul.Eingaenge(*pGatter);
        // The last gate is kept. A choice that is not possible, such as deleting the only gate or
        // adding a ninth input, falls through to deleting an input.
        if (nWahl == 1 && lstGatter.size() > 1) {
            ASSERT_TRUE(Modul.DeleteLogikgatter(pGatter));
        } else if (nWahl == 2 && lstEingaenge.size() < 8) {
            ASSERT_TRUE(Modul.CreateLogikgatterEingang(pGatter));
        } else if (lstEingaenge.size() > 1) {
            // Reached only with two or more inputs, as the last one would bring up the hint
            // dialog, and this test scripts no answers.
            ASSERT_TRUE(Modul.DeleteLogikgatterEingang(lstEingaenge[Zufall() % lstEingaenge.size()]));
        }
        std::set<int> setGatter;
        for (TLogikgatter* p : Modul.Gatter()) {
            const int nPos = Modul.Datensatz(*p)->Param1;
            // insert() reports false for a value already in the set, so one condition covers both
            // the range and the uniqueness.
            ASSERT_TRUE(nPos >= 1 && nPos <= 4 && setGatter.insert(nPos).second) << "gate position " << nPos;
            // A new set for each gate: input ids must be unique within their gate, but repeat from
            // gate to gate.
            std::set<int> setEingaenge;
            for (TLogikgatterEingang* e : Modul.Eingaenge(*p)) {
                const int n = Modul.Datensatz(*e)->Param1;
                ASSERT_TRUE(n >= 1 && n <= 8 && setEingaenge.insert(n).second) << "input position " << n;
            }
            ASSERT_GE(setEingaenge.size(), 1u);
            ASSERT_NE(Modul.Ausgang(*p), nullptr);
        }
    }
}

} // namespace
