// Tests of the display: its record with the five side records, its objects for each setting, the
// grid rows and edits, the password cell, the system texts and the transfer into other devices.
#include "TDisplayTestBasis.h"

#include <regex>

#include "MessageBox.h"
#include "SysUtils.h"
#include "TDrawGridSEEdit.h"
#include "TDisplay.h"
#include "TFDlgSysText.h"

using namespace KavDisplayTest;
using namespace NobexKav;

namespace {

// Runs the display against a simulated host and compares what it stores, sends and shows. Most
// tests set values by row id through SetEinstellung, act in the grid, and then read the main
// record, its chain of five side records, the modify lists and the posted messages. A choice acts
// at once, while typed and spun values and the resource mark wait until the cell is left, so tests
// end an edit with UserLeaveCell. Vergiss separates preparation from the step under test. The
// messages listed here are the ones Auffrischung lets through, in the order posted.
constexpr UINT anAuffrischung[] = {WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT, WM_USER_AKTUALISIEREANDERE,
                                   WM_USER_RESSOURCENCHANGED};

// Fixture with one display below nPanel. Creating it also stores its record and side record chain,
// which several tests read without writing first; the Vergiss afterwards drops the messages of
// that creation.
class TDisplayTest : public TDisplayTestBasis
{
protected:
    TDisplayTest()
    {
        pDisplay = Neu<TDisplay>(nPanel, "Display", 1);
        Vergiss();
    }

    // The refresh messages posted since the last Vergiss, in order.
    std::vector<UINT> Auffrischung()
    {
        std::vector<UINT> lst;
        // Other posts, such as WM_USER_SETMODIFIED and WM_USER_TREESORT, fall out here, so tests
        // can compare the refresh alone.
        for (UINT n : Gepostet())
            if (std::find(std::begin(anAuffrischung), std::end(anAuffrischung), n) != std::end(anAuffrischung))
                lst.push_back(n);
        return lst;
    }

    // The entries of the last modify list without the owner (always the display here).
    std::vector<std::string> Liste()
    {
        std::vector<std::string> lst;
        // An entry with a different owner keeps at least part of that text and so fails the
        // comparison; the shortened lists still check the owner.
        for (const std::string& s : LetzteListe())
            lst.push_back(std::regex_replace(s, std::regex(" owner=" + std::to_string(pDisplay->GetHandle())), ""));
        return lst;
    }

    // A user's choice in a fresh grid, then the cell is left.
    void Waehle(int nRowId, int nWert)
    {
        // The rebuild comes first because the rows on offer depend on the current settings. The
        // cell is left at the end because some effects, such as the resource mark, wait for that.
        BaueGrid(pDisplay);
        WaehleWert(nRowId, nWert);
        Grid.UserLeaveCell();
    }

    void ErwartePasswortFehler()
    {
        // Announces the one error box that a wrong password brings up, answered with OK. It has to
        // be called before the step that opens the box.
        Dialogs->Expect(IDOK, "Fehler", Ansi("Passwort fehlerhaft eingetragen.\n\r\n\rDas Passwort muß 4 Ziffern"));
    }

    TDisplay* pDisplay = nullptr;
};

// The record text is ANSI; the conversion lets it be compared with the literals of this file,
// umlauts included.
std::string Text(const TDatenStruktur& d)
{
    return AnsiToUtf8(d.GetDatensatzString());
}

std::string S(int n)
{
    return std::to_string(n);
}

} // namespace

// --- Record -----------------------------------------------------------------------------------------

TEST_F(TDisplayTest, RecordAndItsFiveSideRecordsAsTheCompilerReadsThem)
{
    // Every setting a value of its own, so that a field in the wrong place shows.
    const std::pair<int, int> aMain[] = {{2, 21},  {3, 22},  {4, 23},  {5, 24},  {6, 25},  {8, 26},
                                         {9, 27},  {10, 28}, {12, 29}, {13, 30}, {15, 31}, {17, 32},
                                         {19, 33}, {20, 34}, {21, 35}, {7, 5},   {11, 0},  {16, 1},
                                         {18, 0},  {22, 1},  {23, 0},  {24, 1}};
    // These rows live in the first side record, not in the main one. Numbers go to its Param
    // fields and switches to its Bool fields, so rows 32, 33, 35, 37 and 39 get 1, 0, 1, 0, 1.
    const std::pair<int, int> aA[] = {{26, 41}, {27, 42}, {28, 43}, {31, 44}, {34, 45}, {36, 46}, {40, 47},
                                      {41, 48}, {32, 1},  {33, 0},  {35, 1},  {37, 0},  {39, 1}};
    for (const auto& [nRow, nWert] : aMain)
        pDisplay->SetEinstellung(nRow, nWert);
    for (const auto& [nRow, nWert] : aA)
        pDisplay->SetEinstellung(nRow, nWert);
    pDisplay->SetWertBeleuchtungsstaerke(200);
    pDisplay->SetLangerTastendruck(1.25); // 12.5 tenths: halves away from zero
    // Stored times ten like the key press time, so 9 appears as 90 in the side record.
    pDisplay->SetServicemodusZeit(9);
    pDisplay->SetPasswort("0815");
    RECTexte Texte;
    // Each text names its own index, so the strings of the side records show directly which text
    // landed where.
    for (int i = 0; i < RECTexte::nAnzahl; ++i)
        Texte.Text(i) = "T" + IntToStr(i);
    pDisplay->SetSystemtexte(Texte);
    Host.SchreibeDatensatz(pDisplay);

    const int h = pDisplay->GetHandle();
    const TDatenStruktur& d = *Datensatz(pDisplay);
    const auto lstKette = Kette(pDisplay);
    ASSERT_EQ(lstKette.size(), 5u);
    // The part all five side records share: a name built from the owner's handle, type 2, the
    // display as parent, and the system.
    const std::string sNeben = "Next from Display " + S(h) + ",2," + S(h) + "," + S(nSystem) + ",";
    // Param4 to Param19 follow the rows in ascending order, with the brightness value 200 between
    // rows 13 and 15. Row 7 was set to 5 but is a switch, so it is stored as 1. The sixth field,
    // Next, leads to the first side record.
    EXPECT_EQ(Text(d), S(h) + ",Display,6332," + S(nPanel) + "," + S(nSystem) + "," + S(lstKette[0]->Handle) +
                            ",1,0,0,21,22,23,24,25,26,27,28,29,30,200,31,32,33,34,35,"
                            "0,0,0,1,0,1,0,1,0,1,,,,,,Ende");
    // Param7 holds 13, because 1.25 seconds are 12.5 tenths and are rounded up; Param8 holds 90
    // for 9 minutes. The password stands in String3.
    EXPECT_EQ(Text(*lstKette[0]), S(lstKette[0]->Handle) + "," + sNeben + S(lstKette[1]->Handle) +
                                       ",0,0,0,41,42,43,13,90,44,45,46,47,48,0,0,0,0,0,0,"
                                       "0,0,0,1,0,1,0,1,0,0,,,0815,,,Ende");
    // B: texts 9..12, C: 13..16, D: 1..4, E: 5..8 (RECTexte index = text number - 1); E ends the chain.
    const char* const apszTexte[4] = {"T8,T9,T10,T11", "T12,T13,T14,T15", "T0,T1,T2,T3", "T4,T5,T6,T7"};
    for (int i = 1; i <= 4; ++i) {
        // Side record i points to its successor, and the last one carries 0 as the end of the
        // chain.
        const std::string sNext = i < 4 ? S(lstKette[static_cast<std::size_t>(i) + 1]->Handle) : "0";
        EXPECT_EQ(Text(*lstKette[static_cast<std::size_t>(i)]),
                  S(lstKette[static_cast<std::size_t>(i)]->Handle) + "," + sNeben + sNext +
                      ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0," + apszTexte[i - 1] + ",,Ende")
            << "side record " << i;
    }

    // A loaded display writes back exactly what it read.
    TDatenStruktur Kopie = d;
    // Built with the same handle, so loading follows the stored chain and the later write lands on
    // the same record.
    TDisplay Geladen(Host.Host(), d.System, d.Parent, d.Name, d.Handle);
    Geladen.InitFromDB(Kopie);
    // The rounding happened on writing, so the loaded value is 1.3 and no longer 1.25. From here
    // on the value is stable, which the second write below confirms.
    EXPECT_DOUBLE_EQ(Geladen.GetLangerTastendruck(), 1.3);
    EXPECT_EQ(Geladen.GetServicemodusZeit(), 9);
    EXPECT_EQ(Geladen.GetSystemtexte(), Texte);
    for (const auto& [nRow, nWert] : aA)
        EXPECT_EQ(Geladen.GetEinstellung(nRow), nWert) << "row " << nRow;
    // Taken as strings before the write, because writing deletes the chain that lstKette points
    // into.
    std::vector<std::string> lstVorher = {Inhalt(d)};
    for (const auto* p : lstKette)
        lstVorher.push_back(Inhalt(*p));
    Host.SchreibeDatensatz(&Geladen);
    std::vector<std::string> lstNachher = {Inhalt(*Datensatz(pDisplay))};
    for (const auto* p : Kette(pDisplay))
        lstNachher.push_back(Inhalt(*p));
    EXPECT_EQ(lstNachher, lstVorher);
}

TEST_F(TDisplayTest, WriteReplacesTheWholeChain)
{
    // The creation in the fixture already stored a chain, so the write below has something to
    // replace.
    const int nAltNext = Datensatz(pDisplay)->Next;
    ASSERT_GT(nAltNext, 0);
    Host.SchreibeDatensatz(pDisplay);
    // Five and not ten: without the delete request each write would leave its predecessor's side
    // records behind.
    EXPECT_EQ(AnzahlNebenDatensaetze(pDisplay), 5);
    EXPECT_EQ(Kette(pDisplay).size(), 5u);
    // The old chain went first, in one request naming its first record.
    const auto& lst = Host.Nachrichten();
    const auto itLoeschen = std::find_if(lst.begin(), lst.end(), [](const auto& n) {
        return n.nMsg == WM_USER_DELETENEXTDATENSATZ;
    });
    ASSERT_NE(itLoeschen, lst.end());
    EXPECT_EQ(itLoeschen->lParam, nAltNext);
    // The low word names the owner, the high word the system; the first record to go travels in
    // lParam.
    EXPECT_EQ(itLoeschen->wParam, MAKEWPARAM(pDisplay->GetHandle(), nSystem));
    EXPECT_EQ(std::count_if(lst.begin(), lst.end(), [](const auto& n) { return n.nMsg == WM_USER_DELETENEXTDATENSATZ; }), 1);
    // No new side record may be requested before the old chain is gone.
    EXPECT_TRUE(std::none_of(lst.begin(), itLoeschen, [](const auto& n) { return n.nMsg == WM_USER_GETNEBENDATENSATZ; }));
}

TEST_F(TDisplayTest, RecordWithoutOrWithAShortChainKeepsWhatIsMissing)
{
    // Next stays 0 here, so there is no chain to read. The main record still supplies its own
    // fields, and everything kept in side records must hold its default.
    TDatenStruktur d;
    d.Handle = 600;
    d.Typ = 6332;
    d.Param4 = 2;
    d.Param14 = 99;
    TDisplay Ohne(Host.Host(), nSystem, nPanel, "Display", 600);
    Ohne.InitFromDB(d);
    EXPECT_EQ(Ohne.GetEinstellung(2), 2);
    EXPECT_EQ(Ohne.GetWertBeleuchtungsstaerke(), 99);
    EXPECT_EQ(Ohne.GetEinstellung(26), 2);
    EXPECT_DOUBLE_EQ(Ohne.GetLangerTastendruck(), 0.6);
    EXPECT_EQ(Ohne.GetServicemodusZeit(), 15);
    EXPECT_EQ(Ohne.GetPasswort(), "7395");
    EXPECT_EQ(AnsiToUtf8(Ohne.GetSystemtexte().sZurueck1), "Zurück");

    // Only side record A: the general settings come from it, the texts keep their defaults; the
    // missing B is not taken from the empty record the host answers an unknown handle with.
    TDatenStruktur& a = *Host.GetDatenSatz(nSystem, 600, 601);
    a.Typ = 2;
    a.Param4 = 5;
    a.Param7 = 50;
    a.Param8 = 60;
    a.String3 = "1111";
    a.Next = 602;
    d.Next = 601;
    TDisplay Kurz(Host.Host(), nSystem, nPanel, "Display", 600);
    Kurz.InitFromDB(d);
    EXPECT_EQ(Kurz.GetEinstellung(26), 5);
    // Param7 50 is read as 5.0 and Param8 60 as 6, the reverse of the scaling on writing.
    EXPECT_DOUBLE_EQ(Kurz.GetLangerTastendruck(), 5.0);
    EXPECT_EQ(Kurz.GetServicemodusZeit(), 6);
    EXPECT_EQ(Kurz.GetPasswort(), "1111");
    EXPECT_EQ(Kurz.GetSystemtexte().sPasswort1, "Passwort");
    // The mask belongs to side record B, so an empty B taken at face value would have blanked it.
    EXPECT_EQ(Kurz.GetSystemtexte().sPasswortMaske1, "  * * * * ");
}

TEST_F(TDisplayTest, DefaultNameFromTheHost)
{
    pDisplay->SetName("x");
    EXPECT_TRUE(pDisplay->DatenAbgleich(false, false));
    EXPECT_EQ(pDisplay->GetName(true), "Display");
    // With result 0 the host supplies no default name. The comparison then reports failure and the
    // name set by hand stays.
    Host.SetDatenTransportHandler(15, [](tagRecDatenTransport&) { return LRESULT{0}; });
    pDisplay->SetName("y");
    EXPECT_FALSE(pDisplay->DatenAbgleich(false, false));
    EXPECT_EQ(pDisplay->GetName(false), "y");
}

// --- Objects ----------------------------------------------------------------------------------------

TEST_F(TDisplayTest, NewDisplayGetsTheObjectsOfItsDefaults)
{
    ASSERT_TRUE(pDisplay->CreateObjects());
    // Object 41 exists only while the standby mode is 2 ("Freigabe über Objekt"); the default is 1.
    EXPECT_EQ(Objekte(pDisplay), (std::vector<int>{42, 55, 56, 61}));
    // CreateObjects itself switches the controller symbols on: the setting is 0 before and becomes
    // 1 with its three objects, in mode 0.
    EXPECT_EQ(pDisplay->GetEinstellung(40), 1);
    EXPECT_EQ(pDisplay->GetEinstellung(41), 0);
    // Only the contrast object transmits; every entry is owned by the display and asks before a
    // linked object goes.
    EXPECT_EQ(KavTest::Beschreibe(Host.ModifyAufrufe()[3].lstEintraege.front()),
              "art=0 mem=0 owner=" + S(pDisplay->GetHandle()) + " 'LCD-Kontrast' 'Wert, EIS 6' typ=8 id=42 pos=-7000 K-SU-- neu fragen");
    // The last request carries all three controller objects in one list, so the host accepts or
    // refuses them together.
    EXPECT_EQ(Liste(), (std::vector<std::string>{
                           "art=0 mem=0 'Symbol Heizen' 'Schalten, EIS1' typ=1 id=55 pos=-4990 K-S--- neu fragen",
                           "art=0 mem=0 'Symbol Kühlen' 'Schalten, EIS1' typ=1 id=56 pos=-4990 K-S--- neu fragen",
                           "art=0 mem=0 'Symbole Regler allgemein' 'Statusmeldung allgemein' typ=8 id=61 pos=-4970 K-S--- neu fragen"}));
    EXPECT_EQ(Host.ModifyAufrufe().size(), 14u); // one request per operation, each sent even when empty
}

TEST_F(TDisplayTest, CreateObjectsStopsAtTheFirstRefusal)
{
    // The scripted answers are used up one per request: the first is accepted, the second refused.
    // Of the 14 requests only two may then go out, and the controller symbols, which come last,
    // stay off.
    Host.SkriptModifyAntwort(1);
    Host.SkriptModifyAntwort(0);
    EXPECT_FALSE(pDisplay->CreateObjects());
    EXPECT_EQ(Host.ModifyAufrufe().size(), 2u);
    EXPECT_EQ(pDisplay->GetEinstellung(40), 0);
}

// One choice in the grid with the state before it and the expected outcome. The settings and the
// host's objects are prepared separately, so a case has to name both if they shall agree.
struct TObjektFall
{
    const char* pszName;
    std::vector<std::pair<int, int>> lstVorher; // settings before the choice
    std::vector<int> lstObjekteVorher;          // objects the display has before it
    int nRow;
    int nWert;
    std::vector<std::string> lstEintraege;      // the modify list the choice sends
    std::vector<int> lstObjekteNachher;
};

// Lets the test framework print the case by name instead of dumping the bytes of the structure.
void PrintTo(const TObjektFall& f, std::ostream* os)
{
    *os << f.pszName;
}

// Joins the display fixture with the case table, so each case starts with a new display and a new
// host.
class TDisplayObjektTest : public TDisplayTest, public ::testing::WithParamInterface<TObjektFall>
{
};

// The cases differ in what they delete. The standby and backlight choices name only objects that
// exist, and without one an empty list still goes out. Switching the controller symbols off names
// all seven ids, 55 to 61, although 57 to 60 do not exist in mode 0. A format change deletes and
// recreates the same id, and both entries carry the new format's text and type. Lists are compared
// in order, the objects left afterwards by id.
const TObjektFall g_aObjektFaelle[] = {
    {"StandbyReleaseObject", {}, {}, 2, 2,
     {"art=0 mem=0 'Freigabe Standby-Modus' 'Schalten, EIS 1' typ=1 id=41 pos=-9000 K-S--- neu fragen"}, {41}},
    {"StandbyInactiveDeletesOnlyAnExistingObject", {{2, 2}}, {41}, 2, 0,
     {"art=0 mem=0 'Freigabe Standby-Modus' 'Schalten, EIS 1' typ=1 id=41 pos=-9000 K-S--- weg fragen"}, {}},
    {"StandbyInactiveWithoutObjectSendsAnEmptyList", {}, {}, 2, 0, {}, {}},
    {"BacklightOverObject", {}, {}, 5, 3,
     {"art=0 mem=0 'Hintergrundbeleuchtung' 'Schalten, EIS 1' typ=1 id=43 pos=-8000 K-S--- neu fragen"}, {43}},
    {"BacklightReleaseObject", {}, {}, 7, 1,
     {"art=0 mem=0 'Freigabe Hintergrundbeleuchtung' 'Schalten, EIS 1' typ=1 id=45 pos=-8500 K-S--- neu fragen"}, {45}},
    {"BacklightOverObjectDropsTheReleaseObject", {{7, 1}}, {45}, 5, 3,
     {"art=0 mem=0 'Hintergrundbeleuchtung' 'Schalten, EIS 1' typ=1 id=43 pos=-8000 K-S--- neu fragen",
      "art=0 mem=0 'Freigabe Hintergrundbeleuchtung' 'Schalten, EIS 1' typ=1 id=45 pos=-8500 K-S--- weg fragen"},
     {43}},
    {"BrightnessOverObject", {}, {}, 11, 1,
     {"art=0 mem=0 'LCD-Beleuchtungsstärke' 'Schalten, EIS 1' typ=1 id=44 pos=-7500 K-S--- neu fragen"},
     {44}},
    {"BrightnessFormatReplacesTheObject", {{11, 1}}, {44}, 12, 1,
     {"art=0 mem=0 'LCD-Beleuchtungsstärke' 'Wert, EIS 6' typ=8 id=44 pos=-7500 K-S--- weg fragen",
      "art=0 mem=0 'LCD-Beleuchtungsstärke' 'Wert, EIS 6' typ=8 id=44 pos=-7500 K-S--- neu fragen"},
     {44}},
    {"HouseSymbol", {}, {}, 16, 1,
     {"art=0 mem=0 'Symbol 'Haus'' 'Schalten, EIS 1' typ=1 id=46 pos=-6500 K-S--- neu fragen"}, {46}},
    {"InsideTemperatureSymbol", {}, {}, 18, 1,
     {"art=0 mem=0 'Symbol 'Innen-Temperatur'' 'Schalten, EIS 1' typ=1 id=47 pos=-6000 K-S--- neu fragen"}, {47}},
    {"OutsideTemperatureSymbol", {}, {}, 22, 1,
     {"art=0 mem=0 'Symbol 'Außen-Temperatur'' 'Schalten, EIS 1' typ=1 id=48 pos=-5500 K-S--- neu fragen"},
     {48}},
    {"FanSymbol", {}, {}, 23, 1,
     {"art=0 mem=0 'Symbol 'Lüfter'' 'Schalten, EIS 1' typ=1 id=50 pos=-5000 K-S--- neu fragen"}, {50}},
    {"FanValue", {}, {}, 24, 1,
     {"art=0 mem=0 'Wert 'Lüfter'' 'Wert, EIS 6' typ=8 id=49 pos=-4500 K-S--- neu fragen"}, {49}},
    {"KnobIllumination", {}, {}, 27, 2,
     {"art=0 mem=0 'Drehknopfbeleuchtung' 'Schalten, EIS 1' typ=1 id=51 pos=-4000 K-S--- neu fragen"}, {51}},
    {"LanguageObject", {}, {}, 35, 1,
     {"art=0 mem=0 'Sprachauswahl' 'Schalten, EIS 1' typ=1 id=52 pos=-3500 K-S--- neu fragen"}, {52}},
    {"PasswordRelease", {}, {}, 37, 1,
     {"art=0 mem=0 'Aufheben Passwort-Schutz' 'Schalten, EIS 1' typ=1 id=53 pos=-3000 K-S--- neu fragen"}, {53}},
    {"PasswordChange", {}, {}, 39, 1,
     {"art=0 mem=0 'Passwort-Änderung' 'Wert, EIS 10' typ=9 id=54 pos=-3250 K-S--- neu fragen"}, {54}},
    {"ControllerModeStandard", {{40, 1}}, {55, 56, 61}, 41, 1,
     {"art=0 mem=0 'Symbole Regler allgemein' 'Statusmeldung allgemein' typ=8 id=61 pos=-4970 K-S--- weg fragen",
      "art=0 mem=0 'Symbol Komfortbetrieb' 'Schalten, EIS1' typ=1 id=57 pos=-4960 K-S--- neu fragen",
      "art=0 mem=0 'Symbol Standby-Betrieb' 'Schalten, EIS1' typ=1 id=58 pos=-4950 K-S--- neu fragen",
      "art=0 mem=0 'Symbol Nachtbetrieb' 'Schalten, EIS1' typ=1 id=59 pos=-4940 K-S--- neu fragen",
      "art=0 mem=0 'Symbol Frost-/Hitzeschutz' 'Schalten, EIS1' typ=1 id=60 pos=-4930 K-S--- neu fragen"},
     {55, 56, 57, 58, 59, 60}},
    {"ControllerSymbolsOffDeleteAllWithoutAsking", {{40, 1}}, {55, 56, 61}, 40, 0,
     {"art=0 mem=0 'Symbol Heizen' 'Schalten, EIS1' typ=1 id=55 pos=-4990 K-S--- weg fragen",
      "art=0 mem=0 'Symbol Kühlen' 'Schalten, EIS1' typ=1 id=56 pos=-4990 K-S--- weg fragen",
      "art=0 mem=0 'Symbol Komfortbetrieb' 'Schalten, EIS1' typ=1 id=57 pos=-4960 K-S--- weg fragen",
      "art=0 mem=0 'Symbol Standby-Betrieb' 'Schalten, EIS1' typ=1 id=58 pos=-4950 K-S--- weg fragen",
      "art=0 mem=0 'Symbol Frost-/Hitzeschutz' 'Schalten, EIS1' typ=1 id=60 pos=-4930 K-S--- weg fragen",
      "art=0 mem=0 'Symbol Nachtbetrieb' 'Schalten, EIS1' typ=1 id=59 pos=-4940 K-S--- weg fragen",
      "art=0 mem=0 'Symbole Regler allgemein' 'Statusmeldung allgemein' typ=8 id=61 pos=-4970 K-S--- weg fragen"},
     {}},
};

// The case name becomes part of the test name, so it must be unique and consist of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Zeilen, TDisplayObjektTest, ::testing::ValuesIn(g_aObjektFaelle),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_P(TDisplayObjektTest, ChoiceSendsOneListAndStoresOnSuccess)
{
    const TObjektFall& f = GetParam();
    // Sets the values directly and leaves the host's objects to the next loop, so the request
    // counted below comes from the choice alone.
    for (const auto& [nRow, nWert] : f.lstVorher)
        pDisplay->SetEinstellung(nRow, nWert);
    // Id 61 is the one value object prepared here and gets type 8; the type passed for the rest is
    // 1.
    for (int nId : f.lstObjekteVorher)
        Host.NeuesKommObjekt(pDisplay->GetHandle(), nId, nId == 61 ? 8 : 1);
    const std::size_t nVorher = Host.ModifyAufrufe().size();
    Waehle(f.nRow, f.nWert);

    // A choice that touches several objects must still be a single request, since the host can
    // refuse only a whole list.
    ASSERT_EQ(Host.ModifyAufrufe().size(), nVorher + 1);
    EXPECT_EQ(Liste(), f.lstEintraege);
    EXPECT_EQ(Objekte(pDisplay), f.lstObjekteNachher);
    EXPECT_EQ(pDisplay->GetEinstellung(f.nRow), f.nWert);
    // The stored value went into the record, and the tree is sorted at the (listed) display.
    TDisplay Geladen(Host.Host(), nSystem, nPanel, "Display", pDisplay->GetHandle());
    Geladen.InitFromDB(*Datensatz(pDisplay));
    EXPECT_EQ(Geladen.GetEinstellung(f.nRow), f.nWert);
    // The last sort request must name the display itself, as the objects shown below it may have
    // changed.
    const auto lstSort = GepostetNr(WM_USER_TREESORT);
    ASSERT_FALSE(lstSort.empty());
    EXPECT_EQ(lstSort.back().pObjekt, pDisplay);
    EXPECT_EQ(lstSort.back().wParam, 0u);
}

TEST_F(TDisplayTest, RefusedObjectChangeKeepsTheValueAndOnlyRebuildsTheGrid)
{
    // The refusal has to leave four things untouched: the setting, the objects, the record and the
    // other views. The own grid is rebuilt, since its cell already shows the refused choice.
    Host.SkriptModifyAntwort(0);
    BaueGrid(pDisplay);
    WaehleWert(2, 2);
    EXPECT_EQ(pDisplay->GetEinstellung(2), 1);
    EXPECT_TRUE(Objekte(pDisplay).empty());
    EXPECT_EQ(Datensatz(pDisplay)->Param4, 1);
    Grid.UserLeaveCell();
    EXPECT_EQ(Auffrischung(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
}

TEST_F(TDisplayTest, ChoicesPostTheirRefreshAndTheResourceMarkWhenTheCellIsLeft)
{
    // lstBeiWahl is what the choice posts at once; bRessourcen tells whether leaving the cell adds
    // the resource mark. The cases run in sequence on one display, and the second needs the first:
    // row 3 is in the grid only while row 2 is 2.
    struct
    {
        int nRow;
        int nWert;
        std::vector<UINT> lstBeiWahl;
        bool bRessourcen;
    } const aFaelle[] = {
        {2, 2, {WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT}, true},
        {3, 0, {WM_USER_AKTUALISIEREANDERE}, false},
        {4, 0, {WM_USER_AKTUALISIEREANDERE}, true},
        {26, 0, {WM_USER_AKTUALISIEREANDERE}, true},
        {16, 1, {WM_USER_AKTUALISIEREANSICHT}, false},
        {24, 1, {WM_USER_AKTUALISIEREANDERE}, false},
        {39, 1, {WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANDERE}, false},
        {41, 1, {WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANDERE}, false},
    };
    // Row 41, used by the last case, appears only while the controller symbols are on.
    pDisplay->SetEinstellung(40, 1);
    for (const auto& f : aFaelle) {
        BaueGrid(pDisplay);
        // After the rebuild, so that nothing from building the grid counts towards the choice.
        Vergiss();
        WaehleWert(f.nRow, f.nWert);
        EXPECT_EQ(Auffrischung(), f.lstBeiWahl) << "row " << f.nRow;
        // Separates the two phases: what follows was posted by leaving the cell, not by choosing.
        Host.ClearNachrichten();
        Grid.UserLeaveCell();
        const auto lstRes = GepostetNr(WM_USER_RESSOURCENCHANGED);
        EXPECT_EQ(lstRes.size(), f.bRessourcen ? 1u : 0u) << "row " << f.nRow;
        if (f.bRessourcen && !lstRes.empty()) {
            EXPECT_FALSE(lstRes[0].bVeraltet);
        }
        // The mark is posted once.
        Grid.UserSelectCell(1, Zeile(15));
        Grid.UserLeaveCell();
        EXPECT_EQ(GepostetNr(WM_USER_RESSOURCENCHANGED).size(), lstRes.size()) << "row " << f.nRow;
    }
}

// "Immer AUS" drops the brightness object together with the backlight objects. A refusal must leave
// every object and both settings as they were.
TEST_F(TDisplayTest, BacklightAlwaysOffChangesAllItsObjectsInOneListOrNone)
{
    // Prepares the state in which both objects exist: the backlight is switched over an object,
    // and so is the brightness. Settings and host objects are set separately and must match.
    pDisplay->SetEinstellung(5, 3);
    pDisplay->SetEinstellung(11, 1);
    Host.NeuesKommObjekt(pDisplay->GetHandle(), 43, 1);
    Host.NeuesKommObjekt(pDisplay->GetHandle(), 44, 1);

    Host.SkriptModifyAntwort(0);
    Waehle(5, 0);
    // One request for both objects is what makes a refusal harmless: with two, the first deletion
    // could go through before the second is refused.
    ASSERT_EQ(Host.ModifyAufrufe().size(), 1u);
    EXPECT_EQ(Liste(), (std::vector<std::string>{
                           "art=0 mem=0 'Hintergrundbeleuchtung' 'Schalten, EIS 1' typ=1 id=43 pos=-8000 K-S--- weg fragen",
                           "art=0 mem=0 'LCD-Beleuchtungsstärke' 'Schalten, EIS 1' typ=1 id=44 pos=-7500 K-S--- weg fragen"}));
    EXPECT_EQ(pDisplay->GetEinstellung(5), 3);
    EXPECT_EQ(pDisplay->GetEinstellung(11), 1);
    EXPECT_EQ(Objekte(pDisplay), (std::vector<int>{43, 44}));

    // The scripted refusal is used up, so the same choice now succeeds.
    Waehle(5, 0);
    EXPECT_EQ(Host.ModifyAufrufe().size(), 2u);
    EXPECT_EQ(pDisplay->GetEinstellung(5), 0);
    // The brightness setting falls back to 0 along with its object, although the user changed only
    // row 5; Bool5 of the record follows it.
    EXPECT_EQ(pDisplay->GetEinstellung(11), 0);
    EXPECT_TRUE(Objekte(pDisplay).empty());
    EXPECT_EQ(Datensatz(pDisplay)->Param7, 0);
    EXPECT_FALSE(Datensatz(pDisplay)->Bool5);
}

TEST_F(TDisplayTest, ControllerSymbolsRefuseAnUnknownModeWithoutAsking)
{
    pDisplay->SetEinstellung(40, 1);
    // The symbols are already on here, so the mode counts and 2 is rejected before any request
    // goes to the host.
    EXPECT_FALSE(pDisplay->ModifyReglerSymbole(T_DB_EnumDataBasis::ebTrue, static_cast<TDisplay::TEnumBetriebsmodus>(2), true));
    EXPECT_TRUE(Host.ModifyAufrufe().empty());
    // Switching the symbols on forces mode 0 and takes both values, even without apply.
    pDisplay->SetEinstellung(40, 0);
    pDisplay->SetEinstellung(41, 1);
    // The display asks for the standard mode, yet the objects are those of mode 0: 55, 56 and 61
    // instead of 55 to 60.
    EXPECT_TRUE(pDisplay->ModifyReglerSymbole(T_DB_EnumDataBasis::ebTrue, TDisplay::ebmStandard, false));
    EXPECT_EQ(Objekte(pDisplay), (std::vector<int>{55, 56, 61}));
    EXPECT_EQ(pDisplay->GetEinstellung(40), 1);
    EXPECT_EQ(pDisplay->GetEinstellung(41), 0);
}

TEST_F(TDisplayTest, ControllerSymbolsOfALoadedRecordWithAnUnknownModeCanBeSwitched)
{
    // A record whose mode is neither 0 nor 1: the symbols go on (mode forced to 0) and off again.
    pDisplay->SetEinstellung(40, 0);
    pDisplay->SetEinstellung(41, 2);
    // The same mode 2 passes here because the symbols were off: switching on ignores the mode
    // given and starts with 0.
    EXPECT_TRUE(pDisplay->ModifyReglerSymbole(T_DB_EnumDataBasis::ebTrue, static_cast<TDisplay::TEnumBetriebsmodus>(2), false));
    EXPECT_EQ(Objekte(pDisplay), (std::vector<int>{55, 56, 61}));
    EXPECT_EQ(pDisplay->GetEinstellung(40), 1);
    EXPECT_EQ(pDisplay->GetEinstellung(41), 0);

    pDisplay->SetEinstellung(41, 2);
    // Switching off does not check the mode either, and it leaves the stored 2 alone. Otherwise a
    // record loaded with such a mode could not be switched off.
    EXPECT_TRUE(pDisplay->ModifyReglerSymbole(T_DB_EnumDataBasis::ebFalse, static_cast<TDisplay::TEnumBetriebsmodus>(2), true));
    EXPECT_TRUE(Objekte(pDisplay).empty());
    EXPECT_EQ(pDisplay->GetEinstellung(40), 0);
    EXPECT_EQ(pDisplay->GetEinstellung(41), 2);
}

// --- Grid -------------------------------------------------------------------------------------------

TEST_F(TDisplayTest, RowsFollowTheSettings)
{
    // Each case gives the settings and the LCD rows they lead to. With standby and backlight both
    // 0, rows 4, 6, 7, 10 and 11 go, leaving 2, 5 and 15 at the start. Brightness over an object
    // adds row 12 and then row 13 or 14, depending on the format. The order is compared too: row
    // 22 stands before 20, and 23 before 21.
    struct
    {
        const char* pszName;
        std::vector<std::pair<int, int>> lstWerte;
        std::vector<int> lstLcd; // the rows of the LCD group after its title
    } const aFaelle[] = {
        {"defaults", {}, {2, 4, 5, 6, 7, 10, 11, 15, 40, 16, 18, 22, 23, 24}},
        {"standby over object", {{2, 2}}, {2, 3, 4, 5, 6, 7, 10, 11, 15, 40, 16, 18, 22, 23, 24}},
        {"standby inactive, backlight off", {{2, 0}, {5, 0}}, {2, 5, 15, 40, 16, 18, 22, 23, 24}},
        {"release object", {{7, 1}}, {2, 4, 5, 6, 7, 8, 10, 11, 15, 40, 16, 18, 22, 23, 24}},
        {"backlight over object", {{5, 3}}, {2, 4, 5, 9, 10, 11, 15, 40, 16, 18, 22, 23, 24}},
        {"brightness switching", {{11, 1}}, {2, 4, 5, 6, 7, 10, 11, 12, 13, 15, 40, 16, 18, 22, 23, 24}},
        {"brightness value", {{11, 1}, {12, 1}}, {2, 4, 5, 6, 7, 10, 11, 12, 14, 15, 40, 16, 18, 22, 23, 24}},
        {"symbols", {{40, 1}, {16, 1}, {18, 1}, {22, 1}, {23, 1}},
         {2, 4, 5, 6, 7, 10, 11, 15, 40, 41, 16, 17, 18, 19, 22, 20, 23, 21, 24}},
    };
    // The general group with its title 25 is the same in each case, since none of them touches its
    // settings. Rows 28 and 36 are absent by default and checked separately below.
    const std::vector<int> lstAllgemein = {25, 26, 27, 29, 30, 31, 32, 33, 34, 35, 38, 37, 39, 42};
    for (const auto& f : aFaelle) {
        // A new display for each case keeps the settings of one from reaching the next.
        TDisplay d(Host.Host(), nSystem, nPanel, "Display", 0);
        for (const auto& [nRow, nWert] : f.lstWerte)
            d.SetEinstellung(nRow, nWert);
        BaueGrid(&d);
        std::vector<int> lstErwartet = {1};
        lstErwartet.insert(lstErwartet.end(), f.lstLcd.begin(), f.lstLcd.end());
        lstErwartet.insert(lstErwartet.end(), lstAllgemein.begin(), lstAllgemein.end());
        EXPECT_EQ(RowIds(), lstErwartet) << f.pszName;
    }
    // Value 2 for the knob illumination brings in row 28, the language object row 36.
    pDisplay->SetEinstellung(27, 2);
    pDisplay->SetEinstellung(35, 1);
    BaueGrid(pDisplay);
    const auto lst = RowIds();
    EXPECT_NE(std::find(lst.begin(), lst.end(), 28), lst.end());
    EXPECT_NE(std::find(lst.begin(), lst.end(), 36), lst.end());
}

TEST_F(TDisplayTest, RowKindsLimitsAndHelpIndex)
{
    // Row 14 exists only with both settings: brightness over an object and the value format.
    pDisplay->SetEinstellung(11, 1);
    pDisplay->SetEinstellung(12, 1);
    BaueGrid(pDisplay, true);
    EXPECT_EQ(Grid.ColCount(), 2);
    EXPECT_EQ(Zeile(1), 1); // appended after the grid's empty row
    EXPECT_EQ(Grid.GetCell(0, Zeile(1))->eTyp, TCell::ctGroupTitle);
    EXPECT_EQ(AnsiToUtf8(Wert(2).sText), "Aktiviert ohne Bedienung innerhalb Zeitspanne");
    // Offset 1320 plus row id 2.
    EXPECT_EQ(Wert(2).nHelpIndex, 1322);
    EXPECT_EQ(Wert(14).eTyp, TCell::ctSpinEdit);
    EXPECT_EQ(Wert(14).nSpinMax, 255);
    EXPECT_EQ(Wert(14).nSpinWert, 127);
    EXPECT_EQ(Wert(29).eTyp, TCell::ctSpinEditComma);
    // The limits and the single decimal fit the storage in tenths: 0.4 to 5.0 is 4 to 50.
    EXPECT_DOUBLE_EQ(Wert(29).dSpinMin, 0.4);
    EXPECT_DOUBLE_EQ(Wert(29).dSpinMax, 5.0);
    EXPECT_EQ(Wert(29).nDecimals, 1);
    EXPECT_EQ(Wert(30).nSpinMin, 6);
    EXPECT_EQ(Wert(30).nSpinWert, 15);
    EXPECT_EQ(Wert(38).eTyp, TCell::ctEdit);
    // The editor takes no more than four characters, the length of a password.
    EXPECT_EQ(Wert(38).nMaxLength, 4);
    EXPECT_EQ(Wert(42).eTyp, TCell::ctEllipsis);
    EXPECT_EQ(Wert(42).sText, "Systemtexte");
    EXPECT_EQ(Wert(6).lstComboWerte.size(), 2u);
    EXPECT_EQ(Wert(33).lstComboWerte.back().sText, "Aktiviert");

    // Adds the third column. A cell there means the parameter can be marked for transfer; the
    // standby mode has none, the password has one.
    pDisplay->BeginGlobalParameter();
    BaueGrid(pDisplay);
    EXPECT_EQ(Grid.ColCount(), 3);
    EXPECT_NE(Grid.GetCell(2, Zeile(4)), nullptr);  // a shared parameter carries its mark
    EXPECT_EQ(Grid.GetCell(2, Zeile(2)), nullptr);  // the standby mode is not shared
    EXPECT_NE(Grid.GetCell(2, Zeile(38)), nullptr);
    pDisplay->EndGlobalParameter();
}

TEST_F(TDisplayTest, GroupTitleClickTogglesItsGroupOnceAndPrintingShowsAll)
{
    BaueGrid(pDisplay);
    Grid.UserClickGroupTitle(Zeile(1));
    EXPECT_EQ(pDisplay->GetGroupStateLcd(), TCell::gtsZu);
    // A click must request one rebuild, not two, or the group would be drawn twice.
    EXPECT_EQ(GepostetNr(WM_USER_AKTUALISIEREANSICHT).size(), 1u);
    BaueGrid(pDisplay);
    EXPECT_EQ(RowIds().front(), 1);
    // The title of a closed group stays, so that it can be opened again, and the next title
    // follows directly.
    EXPECT_EQ(RowIds()[1], 25);
    Grid.UserClickGroupTitle(Zeile(25));
    EXPECT_EQ(pDisplay->GetGroupStateAllgemein(), TCell::gtsZu);
    BaueGrid(pDisplay);
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 25}));

    pDisplay->BeginPrinting();
    BaueGrid(pDisplay);
    // Both groups are still closed, but a printout ignores that: the title 1, its 14 default rows,
    // and the 14 rows of the general group including title 25 make 29.
    EXPECT_EQ(RowIds().size(), 29u);
    EXPECT_EQ(Wert(38).sText, TDisplay::pszPasswortMaske); // a printout shows no password either
    pDisplay->EndPrinting();
}

TEST_F(TDisplayTest, SpinValuesAreTakenWhenTheCellIsLeft)
{
    BaueGrid(pDisplay);
    SetzeSpin(29, 1.3);
    // Selecting row 30 leaves row 29, which is what stores the first value; the last one needs the
    // explicit leave.
    SetzeSpin(30, 10); // leaving row 29 took its value
    Grid.UserLeaveCell();
    EXPECT_DOUBLE_EQ(pDisplay->GetLangerTastendruck(), 1.3);
    EXPECT_EQ(pDisplay->GetServicemodusZeit(), 10);
    // 1.3 is stored as 13 tenths and 10 as 100.
    EXPECT_EQ(Kette(pDisplay)[0]->Param7, 13);
    EXPECT_EQ(Kette(pDisplay)[0]->Param8, 100);
    EXPECT_EQ(GepostetNr(WM_USER_AKTUALISIEREANDERE).size(), 2u);

    // The same value again writes nothing.
    Vergiss();
    // Leaving a cell compares with the current value first, so an unchanged spin neither writes
    // the record nor refreshes other views.
    BaueGrid(pDisplay);
    SetzeSpin(30, 10);
    Grid.UserLeaveCell();
    EXPECT_EQ(Host.Anzahl(WM_USER_GETNEBENDATENSATZ), 0);
    EXPECT_TRUE(Auffrischung().empty());
}

// --- Password ---------------------------------------------------------------------------------------

TEST_F(TDisplayTest, PasswordCellShowsAMaskAndTakesFourDigitsWhenLeft)
{
    BaueGrid(pDisplay);
    EXPECT_EQ(Wert(38).sText, "****");

    // A short entry is fine while typing, as it may still grow; length is judged when the cell is
    // left.
    Tippe(38, "47");
    Tippe(38, "4711");
    EXPECT_EQ(pDisplay->GetPasswort(), "7395"); // nothing is taken while typing
    Grid.UserLeaveCell();
    EXPECT_EQ(pDisplay->GetPasswort(), "4711");
    EXPECT_EQ(Kette(pDisplay)[0]->String3, "4711");
    // After the password is taken the cell returns to the mask, so the digits do not remain in the
    // grid.
    EXPECT_EQ(Grid.GetCell(1, Zeile(38))->sText, "****");
    EXPECT_EQ(Auffrischung(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE, WM_USER_RESSOURCENCHANGED}));

    // Entering and leaving the cell without typing changes nothing.
    Vergiss();
    BaueGrid(pDisplay);
    // The mask is four characters but no digits. Leaving the untouched cell must therefore not
    // treat it as an entry, or the error box would appear.
    Grid.UserSelectCell(1, Zeile(38));
    Grid.UserLeaveCell();
    EXPECT_EQ(pDisplay->GetPasswort(), "4711");
    EXPECT_EQ(Host.Anzahl(WM_USER_GETNEBENDATENSATZ), 0);
}

TEST_F(TDisplayTest, InvalidPasswordsAreRejectedAndNeverStored)
{
    // Two kinds of error: a character that is no digit is reported while typing, whereas a number
    // that is too short, or an empty entry, can be judged only on leaving.
    struct
    {
        const char* pszGetippt;
        bool bFehlerBeimTippen;
    } const aFaelle[] = {{"12a", true}, {"1 2", true}, {"123", false}, {"", false}};
    for (const auto& f : aFaelle) {
        BaueGrid(pDisplay);
        // Clears the messages of the previous case, so that the rebuild counted below belongs to
        // this one.
        Vergiss();
        ErwartePasswortFehler();
        Tippe(38, f.pszGetippt);
        if (f.bFehlerBeimTippen) {
            // The box came while typing: editor and cell show the mask again, so leaving is silent.
            EXPECT_EQ(Grid.GetCell(1, Zeile(38))->sText, "****") << f.pszGetippt;
            EXPECT_EQ(static_cast<TDrawGridSEEdit*>(Grid.GetZellenKomponente())->Text(), "****");
            // The entry was already discarded, so leaving must not open a second box; just one was
            // announced for this case.
            Grid.UserLeaveCell();
        } else {
            Grid.UserLeaveCell(); // the box comes now
            // The rejected text is still in the cell at this point, and the rebuild replaces it
            // with the mask.
            EXPECT_EQ(GepostetNr(WM_USER_AKTUALISIEREANSICHT).size(), 1u) << f.pszGetippt;
        }
        Dialogs.Check();
        EXPECT_EQ(pDisplay->GetPasswort(), "7395") << f.pszGetippt;
        EXPECT_EQ(Kette(pDisplay)[0]->String3, "7395") << f.pszGetippt;
    }
    // This check serves typing, so it accepts beginnings of a password, even the empty one. It
    // refuses what no further typing could turn into four digits: a fifth character or a blank.
    EXPECT_TRUE(TDisplay::CheckPasswort(""));
    EXPECT_TRUE(TDisplay::CheckPasswort("0"));
    EXPECT_FALSE(TDisplay::CheckPasswort("12345"));
    EXPECT_FALSE(TDisplay::CheckPasswort("1 2"));
}

TEST_F(TDisplayTest, DefaultPasswordIsASetting)
{
    // The default password is static and outlives the test. The destructor restores it on every
    // way out of the test, including an exception; otherwise later displays would start with the
    // changed one.
    struct TZurueck
    {
        ~TZurueck() { TDisplay::SetStandardPasswort(TDisplay::pszStandardPasswortVorgabe); }
    } Zurueck;
    EXPECT_EQ(TDisplay::GetStandardPasswort(), "7395");
    TDisplay::SetStandardPasswort("0042");
    // A display takes the default when it is constructed, so only displays made after the change
    // get it.
    EXPECT_EQ(TDisplay(Host.Host(), nSystem, nPanel, "Display", 0).GetPasswort(), "0042");
    // Unlike the check while typing, the setting demands exactly four digits, so an empty or short
    // value is refused too.
    for (const char* psz : {"123", "12345", "12a4", ""})
        EXPECT_THROW(TDisplay::SetStandardPasswort(psz), Exception) << psz;
    try {
        TDisplay::SetStandardPasswort("98x7");
    } catch (const Exception& e) {
        // The message says what is wrong but does not repeat the value.
        EXPECT_NE(AnsiToUtf8(e.Message).find("4 Ziffern"), std::string::npos);
        EXPECT_EQ(AnsiToUtf8(e.Message).find("98x7"), std::string::npos);
    }
    // A refused value leaves the last valid default in place.
    EXPECT_EQ(TDisplay::GetStandardPasswort(), "0042");
    EXPECT_EQ(pDisplay->GetPasswort(), "7395"); // an existing display keeps its own
}

// --- System texts -----------------------------------------------------------------------------------

TEST_F(TDisplayTest, SystemTextsComeBackFromTheDialogExceptTheMasks)
{
    // Each field gets a text built from its row and column, such as N32 for row 3, column 2, so
    // that mixed-up fields show.
    std::map<AnsiString, AnsiString> Felder;
    for (int r = 1; r <= TFDlgSysText::nZeilen; ++r)
        for (int s = 1; s <= 2; ++s)
            Felder[TFDlgSysText::TextFeld(r, s)] = "N" + IntToStr(r) + IntToStr(s);
    TScriptedDialogFace::TAnswer Ok;
    Ok.nAnswer = TFDlgSysText::mrOk;
    Ok.eKind = TUserDialogKind::Custom;
    Ok.sName = TFDlgSysText::pszDialogName;
    Ok.Results = Felder;
    // Carries the same changed texts as the accepted answer, which shows that a cancelled dialog's
    // results are ignored.
    TScriptedDialogFace::TAnswer Abbruch = Ok;
    Abbruch.nAnswer = TFDlgSysText::mrCancel;

    Dialogs->Expect(Abbruch);
    BaueGrid(pDisplay);
    Grid.UserSelectCell(1, Zeile(42));
    Grid.UserClickEllipsis();
    EXPECT_EQ(pDisplay->GetSystemtexte().sOk1, "Ok");
    EXPECT_EQ(Host.Anzahl(WM_USER_GETNEBENDATENSATZ), 0);
    // Cancelling also leaves no resource mark behind for the moment the cell is left.
    Grid.UserLeaveCell();
    EXPECT_EQ(GepostetNr(WM_USER_RESSOURCENCHANGED).size(), 0u);

    Dialogs->Expect(Ok);
    Grid.UserSelectCell(1, Zeile(42));
    Grid.UserClickEllipsis();
    // TextIndex translates row and column of the dialog into the index in RECTexte, so this
    // follows each text from its field to its place.
    for (int r = 1; r <= TFDlgSysText::nZeilen; ++r)
        for (int s = 1; s <= 2; ++s)
            EXPECT_EQ(pDisplay->GetSystemtexte().Text(TFDlgSysText::TextIndex(r, s)), "N" + IntToStr(r) + IntToStr(s));
    // The masks have no field in the dialog and must come through the exchange unchanged.
    EXPECT_EQ(pDisplay->GetSystemtexte().sPasswortMaske1, "  * * * * ");
    const auto lstKette = Kette(pDisplay);
    ASSERT_EQ(lstKette.size(), 5u);
    // The fourth record of the chain starts with text 1 and the second holds text 11 in String3;
    // both are read before the cell is left, so the click itself wrote them.
    EXPECT_EQ(lstKette[3]->String1, pDisplay->GetSystemtexte().sZurueck1); // written at once
    EXPECT_EQ(lstKette[1]->String3, "  * * * * ");
    Grid.UserLeaveCell();
    EXPECT_EQ(GepostetNr(WM_USER_RESSOURCENCHANGED).size(), 1u);
}

// --- Transfer into other devices --------------------------------------------------------------------

TEST_F(TDisplayTest, MarkedParametersGoIntoTheTargetAndItsFirstSideRecord)
{
    // Builds the smallest valid target: a display record whose Next names a child of type 2, which
    // stands for its first side record.
    TFremdeTabelle Fremd;
    TDatenStruktur Ziel;
    Ziel.Handle = 800;
    Ziel.Typ = 6332;
    Ziel.Next = 801;
    Fremd.Neu(Ziel);
    TDatenStruktur A;
    A.Handle = 801;
    A.Typ = 2;
    A.Parent = 800;
    A.String3 = "0000";
    Fremd.Neu(A);

    pDisplay->SetEinstellung(3, 0);
    pDisplay->SetEinstellung(4, 4);
    pDisplay->SetEinstellung(2, 2);
    pDisplay->SetPasswort("2468");
    pDisplay->SetLangerTastendruck(2.5);
    // Row 3 belongs to the main record, rows 29 and 38 to the side record, so a single transfer
    // has to reach both.
    Markiere(*pDisplay, {3, 29, 38});
    AnsiString sMeldung = "x";
    // Result 4 reports success and the message is cleared. The marked values arrive in their
    // stored form, so 2.5 becomes 25.
    EXPECT_EQ(pDisplay->WriteGlobalParameter(&Fremd.Tabelle, Fremd.Finde(800), sMeldung), 4);
    EXPECT_EQ(sMeldung, "");
    EXPECT_EQ(Fremd.Finde(800)->Param5, 0);
    EXPECT_EQ(Fremd.Finde(800)->Param6, 0); // id 4 not marked
    EXPECT_EQ(Fremd.Finde(800)->Param4, 0); // the standby mode is never transferred
    EXPECT_EQ(Fremd.Finde(801)->Param7, 25);
    EXPECT_EQ(Fremd.Finde(801)->String3, "2468");
    pDisplay->EndGlobalParameter();
}

TEST_F(TDisplayTest, TransferFailures)
{
    TFremdeTabelle Fremd;
    TDatenStruktur Ziel;
    Ziel.Handle = 800;
    Ziel.Typ = 6332;
    // Names a side record that the table does not contain.
    Ziel.Next = 805;
    Fremd.Neu(Ziel);
    // One mark for each record, so that the transfer has work in the main record and also needs
    // the side record.
    Markiere(*pDisplay, {3, 26});
    AnsiString sMeldung;
    EXPECT_EQ(pDisplay->WriteGlobalParameter(nullptr, Fremd.Finde(800), sMeldung), -9);
    EXPECT_EQ(pDisplay->WriteGlobalParameter(&Fremd.Tabelle, nullptr, sMeldung), -9);
    // With valid pointers but no child record at all, the call gives the same -9 as for a null
    // argument.
    EXPECT_EQ(pDisplay->WriteGlobalParameter(&Fremd.Tabelle, Fremd.Finde(800), sMeldung), -9); // no children

    TDatenStruktur Fremdes; // a child, but not the one Next names
    Fremdes.Handle = 802;
    Fremdes.Typ = 2;
    Fremdes.Parent = 800;
    Fremd.Neu(Fremdes);
    // With a child present the transfer starts and fails only at the side record: result 0, and
    // the message names the target and the side record's index.
    EXPECT_EQ(pDisplay->WriteGlobalParameter(&Fremd.Tabelle, Fremd.Finde(800), sMeldung), 0);
    EXPECT_EQ(sMeldung, "Handle: 800; Index: 1");
    EXPECT_EQ(Fremd.Finde(800)->Param5, 1); // written before the failure
    // The unrelated child must not be used in place of the one Next names.
    EXPECT_EQ(Fremd.Finde(802)->Param4, 0);
    pDisplay->EndGlobalParameter();
}

TEST_F(TDisplayTest, FixedAnswers)
{
    EXPECT_EQ(pDisplay->GetTyp(), 6332);
    EXPECT_EQ(pDisplay->GetIcon(), 31);
    EXPECT_EQ(pDisplay->ListStyle(), 1);
    EXPECT_EQ(pDisplay->GetQuickHelpIndexOffset(), 1320);
    EXPECT_EQ(pDisplay->GetHelpIndex(), 10);
    EXPECT_EQ(pDisplay->GetName(true), "Display"); // never with the position
    // 6333 is the type that display level 0 reports for itself.
    EXPECT_FALSE(pDisplay->AllowChild(6333));
    EXPECT_FALSE(pDisplay->AllowDrop(pDisplay));
    EXPECT_TRUE(pDisplay->GlobalParameterEnabled());
    // Inserting needs a record of the display's own type in the map. An entry without that type is
    // refused, and with one the display takes over its name.
    std::map<int, TDatenStruktur> mapOhne = {{1, TDatenStruktur{}}};
    EXPECT_FALSE(pDisplay->Einfuegen(mapOhne));
    TDatenStruktur d;
    d.Typ = 6332;
    d.Name = "Kopie";
    std::map<int, TDatenStruktur> mapMit = {{1, d}};
    EXPECT_TRUE(pDisplay->Einfuegen(mapMit));
    EXPECT_EQ(pDisplay->GetName(false), "Kopie");
}
