// TReglerFunktion: the rows of the property grid and the edits made through it.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "TDrawGridSE.h"
#include "TReglerTestModul.h"

namespace {

using namespace RtrTest;
using NobexBasic::TDatenStruktur;
using NobexBasic::WM_USER_ABGLEICHFORMVERW;
using NobexBasic::WM_USER_AKTUALISIEREANDERE;
using NobexBasic::WM_USER_AKTUALISIEREANSICHT;
using NobexBasic::WM_USER_SETACTIVECELL;

using TSetze = std::function<void(TDatenStruktur&, TDatenStruktur&, TDatenStruktur&, TDatenStruktur&)>;

// Works on the controller object of a fresh module. Edits go through the grid or straight into the
// records with SetzeRegler; afterwards the tests compare stored values, row ids, object variants
// and posted refreshes. Tests about a refused or failed change call CreateObjects first, so that
// the objects match the values set directly and any difference afterwards comes from the change
// itself.
class ReglerGrid : public testing::Test
{
protected:
    void SetUp() override { Modul.Erzeuge(); }

    void Baue()
    {
        Grid.Reset(1);
        Modul.Regler->BuildInfoWindow(&Grid, nullptr, false, -1, -1);
    }
    // The stored values of the controller: main record and side records, Param2 to Param19, Bools.
    std::vector<int> Gespeichert()
    {
        // Takes 21 numbers from each record, the main record first and then the side records in
        // chain order, so two snapshots can be compared as plain vectors. Handle, type and chain
        // link are not included; a snapshot says nothing about them.
        std::vector<int> lst;
        const auto Fuege = [&](const TDatenStruktur& d) {
            // The flags are cast because the elements of a braced list in a range-based for must
            // have one common type.
            for (int n : {d.Param2, d.Param3, d.Param4, d.Param5, d.Param6, d.Param7, d.Param8, d.Param9, d.Param10,
                          d.Param11, d.Param12, d.Param13, d.Param14, d.Param15, d.Param16, d.Param17, d.Param18,
                          d.Param19, int(d.Bool3), int(d.Bool4), int(d.Bool5)})
                lst.push_back(n);
        };
        const TDatenStruktur& h = *Modul.Datensatz(*Modul.Regler);
        Fuege(h);
        for (const TDatenStruktur* p : Modul.Kette(h))
            Fuege(*p);
        return lst;
    }
    const TDatenStruktur& Haupt() { return *Modul.Datensatz(*Modul.Regler); }
    // Side records are counted from 1, matching s1 to s3 in the setters, while the chain is
    // indexed from 0: Seite(3) reads element 2. The index is not checked, so the chain must have
    // at least n records.
    const TDatenStruktur& Seite(int n) { return *Modul.Kette(Haupt())[n - 1]; }

    TReglerTestModul Modul;
    TDrawGridSE Grid;
};

// A layout, the access level and the row ids expected in order. The output tests define a struct
// of the same name with other members; the unnamed namespaces keep the two types apart when both
// files are linked into one program.
struct TZeilenFall
{
    const char* pszName;
    TSetze fnSetze;
    bool bVollzugriff;
    std::vector<int> lstZeilen;
};

class ReglerGridZeilen : public ReglerGrid, public testing::WithParamInterface<TZeilenFall>
{
};

TEST_P(ReglerGridZeilen, TheRowsFollowModeCircuitsCommonObjectAndControlTypes)
{
    // Records and access level have to be set before Baue, since the rows are chosen while the
    // grid is built. The whole id list is compared, so an extra, missing or misplaced row fails.
    Modul.SetzeRegler(GetParam().fnSetze);
    Modul.Host.SetHighAccess(GetParam().bVollzugriff);
    Baue();
    EXPECT_EQ(RowIds(Grid), GetParam().lstZeilen);
}

// Without full access rows 2, 3 and 4 disappear. Param16 = 2 replaces the kind of heating by
// hysteresis limits; the code for entered values, which adds band and reset time, is 5 for heating
// but 3 for cooling. Heating alone shows both limits, 7 and 8, whereas the combined mode shows 8
// and 13, the lower limit of heating and the upper one of cooling. Param8 = 1 swaps rows 44 and 45
// for row 43. With two circuits row 55 takes the place of row 2.
INSTANTIATE_TEST_SUITE_P(
    Faelle, ReglerGridZeilen,
    testing::Values(
        TZeilenFall{"Neu", [](auto&, auto&, auto&, auto&) {}, true, {56, 0, 2, 3, 4, 59, 38, 46}},
        TZeilenFall{"OhneVollzugriff", [](auto&, auto&, auto&, auto&) {}, false, {56, 0, 59, 38, 46}},
        TZeilenFall{"HeizenUeberRegelparameter", [](auto& h, auto&, auto&, auto&) { h.Param17 = 5; }, true,
                    {56, 0, 2, 3, 4, 5, 6, 59, 38, 46}},
        TZeilenFall{"Heizen2Punkt", [](auto& h, auto&, auto&, auto&) { h.Param16 = 2; }, true,
                    {56, 0, 2, 3, 7, 8, 59, 38, 46}},
        TZeilenFall{"KuehlenUeberRegelparameter", [](auto& h, auto&, auto&, auto&) { h.Param4 = 1, h.Param19 = 3; },
                    true, {56, 0, 2, 9, 10, 11, 12, 59, 38, 46}},
        TZeilenFall{"HeizenKuehlenGetrennt2Punkt",
                    [](auto& h, auto&, auto&, auto&) { h.Param4 = 2, h.Param16 = 2, h.Param18 = 2; }, true,
                    {56, 0, 2, 15, 3, 8, 9, 13, 59, 38, 41, 44, 45, 46}},
        TZeilenFall{"HeizenKuehlenGemeinsamUeberObjekt",
                    [](auto& h, auto&, auto&, auto&) { h.Param4 = 2, h.Bool4 = true, h.Param8 = 1; }, true,
                    {56, 0, 2, 15, 16, 4, 10, 59, 38, 41, 43, 46}},
        TZeilenFall{"HeizenKuehlenGemeinsam2Punkt",
                    [](auto& h, auto&, auto&, auto&) { h.Param4 = 2, h.Bool4 = true, h.Param16 = 2; }, true,
                    {56, 0, 2, 15, 16, 8, 13, 59, 38, 41, 44, 45, 46}},
        TZeilenFall{"GrundZusatzHeizen",
                    [](auto& h, auto& s1, auto&, auto&) { h.Param4 = 3, h.Param17 = 5, s1.Param10 = 2; }, true,
                    {56, 0, 2, 17, 18, 19, 20, 21, 24, 28, 29, 59, 38, 46}},
        TZeilenFall{"GrundZusatzKuehlen",
                    [](auto& h, auto& s1, auto&, auto&) { h.Param4 = 4, h.Param19 = 3, s1.Param11 = 2; }, true,
                    {56, 0, 2, 17, 47, 30, 48, 49, 50, 34, 35, 59, 38, 46}},
        TZeilenFall{"GrundZusatzGetrennt2Punkt",
                    [](auto& h, auto& s1, auto&, auto&) {
                        // Param16 and Param18 are the basic stage's control types for heating and
                        // cooling, s1.Param10 and s1.Param11 those of the additional stage. With 2
                        // in these four fields each type row is followed by a single limit: 18 and
                        // 23, 24 and 29, 47 and 31, 50 and 34. The next case leaves Param18 alone
                        // and still gets the cooling limit 31, because with a common object the
                        // type in Param16 counts for both sides.
                        h.Param4 = 5, h.Param16 = 2, h.Param18 = 2, s1.Param10 = 2, s1.Param11 = 2;
                    },
                    true, {56, 0, 2, 17, 15, 18, 23, 24, 29, 47, 31, 50, 34, 59, 38, 41, 44, 45, 46}},
        TZeilenFall{"GrundZusatzGemeinsam",
                    [](auto& h, auto& s1, auto&, auto&) { h.Param4 = 5, h.Bool4 = true, h.Param16 = 2, s1.Param10 = 0; },
                    true, {56, 0, 2, 17, 15, 53, 23, 31, 54, 25, 33, 59, 38, 41, 44, 45, 46}},
        TZeilenFall{"ZweiRegelkreiseHeizen", [](auto& h, auto&, auto&, auto& s3) { h.Param15 = 1, s3.Param4 = 5; },
                    true, {56, 0, 55, 57, 3, 4, 58, 60, 61, 62, 63, 59, 38, 46}},
        TZeilenFall{"ZweiRegelkreiseKuehlen2Punkt",
                    [](auto& h, auto&, auto&, auto& s3) { h.Param15 = 1, h.Param4 = 1, s3.Param3 = 2; }, true,
                    {56, 0, 55, 57, 9, 10, 58, 66, 70, 71, 59, 38, 46}}),
    [](const testing::TestParamInfo<TZeilenFall>& i) { return std::string(i.param.pszName); });

// What every row shows: its caption, its choices in code order or its spin limits. The layouts
// together show every row id once at least; each row's first appearance is compared.
TEST(ReglerGridTexte, EveryRowShowsTheCaptionAndTheChoicesOrLimitsOfItsId)
{
    // Expected content of a row. Captions and spin rows leave lstWahl empty, and rows without a
    // range leave both limits at 0; the comparison loop relies on this. The constructor is not
    // explicit, so combo rows can be written in the table as nested braces.
    struct TSoll
    {
        TSoll(const char* p, std::vector<const char*> l = {}, int nVon = 0, int nBis = 0)
            : pszCaption(p), lstWahl(std::move(l)), nMin(nVon), nMax(nBis)
        {
        }
        const char* pszCaption;
        std::vector<const char*> lstWahl; // combo rows
        int nMin, nMax;                   // spin rows
    };
    const std::vector<const char*> Regelung = {"Stetige PI-Regelung", "Schaltende PI-Regelung (PWM)",
                                               "Schaltende 2-Punkt-Regelung (EIN/AUS)"};
    // The order is the code order, because the loop compares each position with the stored value.
    // Position 1 is eahFussboden and position 5 eahRegelparameter; the cooling list is shorter, so
    // the same last text has code 3 there.
    const std::vector<const char*> Heizung = {"Warmwasserheizung (5 K / 150 min)", "Fußbodenheizung (5 K / 240 min)",
                                              "Elektroheizung (4 K / 100 min)", "Gebläsekonvektor (4 K / 90 min)",
                                              "Split-Unit (4 K / 90 min)", "Über Regelparameter"};
    const std::vector<const char*> Kuehlung = {"Kühldecke (5 K / 240 min)", "Gebläsekonvektor (4 K / 90 min)",
                                               "Split-Unit (4 K / 90 min)", "Über Regelparameter"};
    const std::vector<const char*> JaNein = {"Nein", "Ja"};
    // These helpers tie a range to the kind of value. Bands and hysteresis limits count in tenths
    // of a kelvin: 10..127 is 1.0 K to 12.7 K, and -128..-5 is -12.8 K to -0.5 K. Reset times
    // count in minutes.
    const auto Band = [](const char* p) { return TSoll{p, {}, 10, 127}; };
    const auto Zeit = [](const char* p) { return TSoll{p, {}, 0, 255}; };
    const auto Oben = [](const char* p) { return TSoll{p, {}, 5, 127}; };
    const auto Unten = [](const char* p) { return TSoll{p, {}, -128, -5}; };
    // Keyed by row id, not by position on the screen. Both circuits use the same captions under
    // different ids, such as 3 and 60. A new row needs an entry here and a layout below that shows
    // it, otherwise the test fails.
    const std::map<int, TSoll> mapSoll = {
        {56, TSoll("Allgemein")},
        {0, {"Betriebsmodus-Umschaltung", {"Über Wert (Byte)", "Über Schalten (4 x 1 Bit)"}}},
        {2, {"Betriebsart", {"Heizen", "Kühlen", "Heizen und Kühlen"}}},
        {55, {"Betriebsart der Regelkreise", {"Heizen", "Kühlen"}}},
        {3, {"Art der Heizregelung", Regelung}},
        {4, {"Art der Heizung", Heizung}},
        {5, Band("Proportionalbereich Heizen (10..127) * 0.1 K")},
        {6, Zeit("Nachstellzeit Heizen (0..255) * 1 min; 0 = inaktiv")},
        {7, Oben("Obere Hysteresegrenze des 2-Punkt-Reglers Heizen (5..127) * 0.1 K")},
        {8, Unten("Untere Hysteresegrenze des 2-Punkt-Reglers Heizen (-128..-5) * 0.1 K")},
        {9, {"Art der Kühlregelung", Regelung}},
        {10, {"Art der Kühlung", Kuehlung}},
        {11, Band("Proportionalbereich Kühlen (10..127) * 0.1 K")},
        {12, Zeit("Nachstellzeit Kühlen (0..255) * 1 min; 0 = inaktiv")},
        {13, Oben("Obere Hysteresegrenze des 2-Punkt-Reglers Kühlen (5..127) * 0.1 K")},
        {14, Unten("Untere Hysteresegrenze des 2-Punkt-Reglers Kühlen (-128..-5) * 0.1 K")},
        {15, {"Stellgröße Heizen und Kühlen auf ein gemeinsames Objekt senden", JaNein}},
        {16, {"Art der Regelung", Regelung}},
        {17, {"Sperrobjekt Zusatzstufe", JaNein}},
        {18, {"Art der Grundstufe Heizen", Regelung}},
        {19, {"Art der Grundheizung", Heizung}},
        {20, Band("Proportionalbereich Grundheizen (10..127) * 0.1 K")},
        {21, Zeit("Nachstellzeit Grundheizen (0..255) * 1 min; 0 = inaktiv")},
        {22, Oben("Obere Hysteresegrenze des 2-Punkt-Reglers Grundheizen (5..127) * 0.1 K")},
        {23, Unten("Untere Hysteresegrenze des 2-Punkt-Reglers Grundheizen (-128..-5) * 0.1 K")},
        {24, {"Art der Zusatzstufe Heizen", Regelung}},
        {25, {"Art der Zusatzheizung", Heizung}},
        {26, Band("Proportionalbereich Zusatzheizen (10..127) * 0.1 K")},
        {27, Zeit("Nachstellzeit Zusatzheizen (0..255) * 1 min; 0 = inaktiv")},
        {28, Oben("Obere Hysteresegrenze des 2-Punkt-Reglers Zusatzheizen (5..127) * 0.1 K")},
        {29, Unten("Untere Hysteresegrenze des 2-Punkt-Reglers Zusatzheizen (-128..-5) * 0.1 K")},
        {47, {"Art der Grundstufe Kühlen", Regelung}},
        {30, {"Art der Grundkühlung", Kuehlung}},
        {48, Band("Proportionalbereich Grundkühlen (10..127) * 0.1 K")},
        {49, Zeit("Nachstellzeit Grundkühlen (0..255) * 1 min; 0 = inaktiv")},
        {31, Oben("Obere Hysteresegrenze des 2-Punkt-Reglers Grundkühlen (5..127) * 0.1 K")},
        {32, Unten("Untere Hysteresegrenze des 2-Punkt-Reglers Grundkühlen (-128..-5) * 0.1 K")},
        {50, {"Art der Zusatzstufe Kühlen", Regelung}},
        {33, {"Art der Zusatzkühlung", Kuehlung}},
        {51, Band("Proportionalbereich Zusatzkühlen (10..127) * 0.1 K")},
        {52, Zeit("Nachstellzeit Zusatzkühlen (0..255) * 1 min; 0 = inaktiv")},
        {34, Oben("Obere Hysteresegrenze des 2-Punkt-Reglers Zusatzkühlen (5..127) * 0.1 K")},
        {35, Unten("Untere Hysteresegrenze des 2-Punkt-Reglers Zusatzkühlen (-128..-5) * 0.1 K")},
        {53, {"Art der Regelung Grundstufe", Regelung}},
        {54, {"Art der Regelung Zusatzstufe", Regelung}},
        {57, TSoll("Regelkreis 1")},
        {58, TSoll("Regelkreis 2")},
        {60, {"Art der Heizregelung", Regelung}},
        {61, {"Art der Heizung", Heizung}},
        {62, Band("Proportionalbereich Heizen (10..127) * 0.1 K")},
        {63, Zeit("Nachstellzeit Heizen (0..255) * 1 min; 0 = inaktiv")},
        {64, Oben("Obere Hysteresegrenze des 2-Punkt-Reglers Heizen (5..127) * 0.1 K")},
        {65, Unten("Untere Hysteresegrenze des 2-Punkt-Reglers Heizen (-128..-5) * 0.1 K")},
        {66, {"Art der Kühlregelung", Regelung}},
        {67, {"Art der Kühlung", Kuehlung}},
        {68, Band("Proportionalbereich Kühlen (10..127) * 0.1 K")},
        {69, Zeit("Nachstellzeit Kühlen (0..255) * 1 min; 0 = inaktiv")},
        {70, Oben("Obere Hysteresegrenze des 2-Punkt-Reglers Kühlen (5..127) * 0.1 K")},
        {71, Unten("Untere Hysteresegrenze des 2-Punkt-Reglers Kühlen (-128..-5) * 0.1 K")},
        {59, TSoll("Weitere Einstellungen")},
        {38, {"Regler abschalten (z.B.Taupunktbetrieb)", {"Nein", "Über Bus"}}},
        {41, {"Umschalten zwischen Heizen und Kühlen ", {"Automatisch", "Über Objekt"}}},
        {44, {"Automatisches Senden Heizen/Kühlen-Umschaltung",
              {"Beim Ändern der Betriebsart", "Beim Ändern der Ausgangsgröße"}}},
        {45, Zeit("Zyklisches Senden Heizen/Kühlen-Umschaltung (0..255) * 1 min; 0 = inaktiv")},
        {43, {"Betriebsart Heizen/Kühlen nach Reset", {"Heizen", "Kühlen", "Betriebsart vor Reset"}}},
        {46, {"Ventilschutz", JaNein}},
    };
    // Together the layouts have to reach every id in the table. Heating alone with two-point
    // control is needed for row 7 and cooling alone for row 14, because the combined mode leaves
    // those limits out. The four layouts with Param15 = 1 supply rows 55, 57, 58 and 60 to 71.
    const std::vector<TSetze> lstLayouts = {
        [](auto& h, auto&, auto&, auto&) { h.Param4 = 2, h.Param17 = 5, h.Param19 = 3; },
        [](auto& h, auto&, auto&, auto&) { h.Param16 = 2; },
        [](auto& h, auto&, auto&, auto&) { h.Param4 = 1, h.Param18 = 2; },
        [](auto& h, auto&, auto&, auto&) { h.Param4 = 2, h.Bool4 = true, h.Param8 = 1; },
        [](auto& h, auto& s1, auto&, auto&) { h.Param4 = 3, h.Param17 = 5, s1.Param12 = 5; },
        [](auto& h, auto& s1, auto&, auto&) { h.Param4 = 3, h.Param16 = 2, s1.Param10 = 2; },
        [](auto& h, auto& s1, auto&, auto&) { h.Param4 = 4, h.Param19 = 3, s1.Param11 = 0, s1.Param13 = 3; },
        [](auto& h, auto&, auto&, auto&) { h.Param4 = 4, h.Param18 = 2; },
        [](auto& h, auto&, auto&, auto&) { h.Param4 = 5, h.Bool4 = true; },
        [](auto& h, auto&, auto&, auto& s3) { h.Param15 = 1, s3.Param4 = 5; },
        [](auto& h, auto&, auto&, auto& s3) { h.Param15 = 1, s3.Param2 = 2; },
        [](auto& h, auto&, auto&, auto& s3) { h.Param15 = 1, h.Param4 = 1, s3.Param5 = 3; },
        [](auto& h, auto&, auto&, auto& s3) { h.Param15 = 1, h.Param4 = 1, s3.Param3 = 2; },
    };

    std::set<int> setGesehen;
    for (const TSetze& fnLayout : lstLayouts) {
        // A new module and grid for each layout keep one layout's settings out of the next.
        TReglerTestModul Modul;
        Modul.Erzeuge();
        Modul.SetzeRegler(fnLayout);
        TDrawGridSE Grid;
        Grid.Reset(1);
        Modul.Regler->BuildInfoWindow(&Grid, nullptr, false, -1, -1);
        for (const int nRowId : RowIds(Grid)) {
            // insert reports false for an id met before, so a row is compared in the first layout
            // that shows it and skipped later.
            if (!setGesehen.insert(nRowId).second)
                continue;
            const auto it = mapSoll.find(nRowId);
            // Has to end the test instead of just recording a failure, since the iterator is
            // dereferenced right after it.
            ASSERT_NE(it, mapSoll.end()) << "row " << nRowId;
            const TSoll& Soll = it->second;
            EXPECT_EQ(Grid.GetCell(0, Zeile(Grid, nRowId))->sText, Ansi(Soll.pszCaption)) << "row " << nRowId;
            const TCell& Wert = Wertzelle(Grid, nRowId);
            std::vector<AnsiString> lstIst, lstWahl;
            for (const TComboWert& w : Wert.lstComboWerte)
                lstIst.push_back(w.sText);
            for (const char* p : Soll.lstWahl)
                lstWahl.push_back(Ansi(p));
            EXPECT_EQ(lstIst, lstWahl) << "row " << nRowId;
            // The value behind a choice must equal its position, so the index picked in the grid
            // is also the code that gets stored, for example 2 for the two-point controller.
            for (std::size_t i = 0; i < Wert.lstComboWerte.size(); ++i)
                EXPECT_EQ(Wert.lstComboWerte[i].nWert, static_cast<int>(i)) << "row " << nRowId;
            // Spin cells must have the limits of the table. For the other cell types equal limits
            // show that the table claims no range where the grid offers none.
            if (Wert.eTyp == TCell::ctSpinEdit) {
                EXPECT_EQ((std::pair<int, int>{Wert.nSpinMin, Wert.nSpinMax}), (std::pair<int, int>{Soll.nMin, Soll.nMax}))
                    << "row " << nRowId;
            } else {
                EXPECT_EQ(Soll.nMin, Soll.nMax) << "row " << nRowId << " is no spin row";
            }
            // The help index follows from the row id, 400 plus the id, so row 5 has 405. Plain
            // text cells are not checked for it.
            if (Wert.eTyp != TCell::ctText) {
                EXPECT_EQ(Wert.nHelpIndex, 400 + nRowId) << "row " << nRowId;
            }
        }
    }
    // An id missing from the table has already ended the test, so equal sizes mean that the
    // layouts showed the whole table.
    EXPECT_EQ(setGesehen.size(), mapSoll.size());
}

TEST_F(ReglerGrid, RowsCarryTheHelpIndexAndTheGridActivatesTheCellAsked)
{
    Grid.Reset(1);
    // Called directly because Baue passes -1, -1, while this test needs a real cell in the last
    // two arguments. The activation is a posted message: Pump has to run before it can be found,
    // with the two arguments 1 and 3 in wParam and lParam.
    Modul.Regler->BuildInfoWindow(&Grid, nullptr, false, 1, 3);
    EXPECT_EQ(Grid.ColCount(), 2);
    EXPECT_EQ(Grid.GetCell(0, Zeile(Grid, 38))->nHelpIndex, 438);
    EXPECT_EQ(Wertzelle(Grid, 38).nHelpIndex, 438);
    Modul.Host.Pump();
    const auto lstAktiv = Modul.Host.Kav().Gepostet(WM_USER_SETACTIVECELL);
    ASSERT_EQ(lstAktiv.size(), 1u);
    EXPECT_EQ(lstAktiv[0].wParam, 1u);
    EXPECT_EQ(lstAktiv[0].lParam, 3);
}

// Heating -> heating and cooling: the mode's defaults are set before the check, then the objects change.
TEST_F(ReglerGrid, ChangingTheModeSetsItsDefaultsAndTheObjectsOfBothStages)
{
    // These three values differ from the new mode's defaults, so the checks below can tell a value
    // that was reset from one that was left alone.
    Modul.SetzeRegler([](auto& h, auto& s1, auto&, auto&) { h.Param16 = 1, h.Param9 = 2, s1.Param2 = 99; });
    Baue();
    Modul.Vergiss();

    Waehle(Grid, 2, 2);

    EXPECT_EQ(Haupt().Param4, 2);
    EXPECT_EQ(Haupt().Param16, 0);
    EXPECT_EQ(Haupt().Param18, 0);
    EXPECT_EQ(Haupt().Param9, 0);
    EXPECT_FALSE(Haupt().Bool4);
    // Heating and cooling both fall back to kind 0 with its preset: "5 K / 150 min" is stored as
    // 50 and 150, "5 K / 240 min" as 50 and 240.
    EXPECT_EQ((std::vector<int>{Seite(1).Param2, Seite(1).Param3, Seite(1).Param5, Seite(1).Param6}),
              (std::vector<int>{50, 150, 50, 240}));
    // The combined mode with separate objects has 3160 and 3180 side by side, plus 3090, which a
    // controller that only heats does not have. 3200 stays absent with continuous control.
    EXPECT_EQ(Modul.Variante(*Modul.Regler, 3160), 3);
    EXPECT_EQ(Modul.Variante(*Modul.Regler, 3180), 3);
    EXPECT_EQ(Modul.Variante(*Modul.Regler, 3090), 1);
    EXPECT_EQ(Modul.Variante(*Modul.Regler, 3200), 0);
    // The output's refreshes (the host's code 44) come before the controller's own.
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANDERE,
                                                  WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT}));
    EXPECT_EQ(Modul.Host.Codes().front(), 58);
    // The output is brought in line last, after the controller's own objects.
    EXPECT_EQ(Modul.Host.Codes().back(), 44);
}

TEST_F(ReglerGrid, ARefusedModeChangeRestoresEveryValueSavedBeforeIt)
{
    Modul.SetzeRegler([](auto& h, auto& s1, auto&, auto&) { h.Param16 = 1, h.Param9 = 2, s1.Param2 = 99; });
    Modul.Regler->CreateObjects();
    Baue();
    const auto lstVorher = Gespeichert();
    Modul.Vergiss();
    // The refusal comes from the resource check, after the new mode's defaults were already set in
    // the object, so restoring Param4 alone would leave the band at 50 instead of 99.
    Modul.Host.SkriptUserDevice(54, 0);

    Waehle(Grid, 2, 2);

    EXPECT_EQ(Gespeichert(), lstVorher);
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
    // The check runs before the object changes, so a refusal there must not lead to a code-3
    // request.
    EXPECT_TRUE(Modul.Host.Aufrufe(3).empty());
    // Written now, the object holds the old values again (not only the old mode).
    Modul.Host.Kav().SchreibeDatensatz(Modul.Regler);
    EXPECT_EQ(Gespeichert(), lstVorher);
}

// Heating and cooling on one common object: a refused change keeps the common object, the common
// control types and every other saved value (each set away from its default and from the new mode's).
TEST_F(ReglerGrid, ARefusedModeChangeWithTheCommonObjectKeepsAllSavedValues)
{
    // The side values 61 to 72 are all different, so two fields exchanged while saving or
    // restoring would show up in the comparison.
    Modul.SetzeRegler([](auto& h, auto& s1, auto& s2, auto& s3) {
        h.Param4 = 2, h.Bool4 = true, h.Param8 = 1, h.Param9 = 2;
        h.Param16 = 1, h.Param17 = 3, h.Param18 = 1, h.Param19 = 2;
        s1.Param2 = 61, s1.Param3 = 62, s1.Param5 = 63, s1.Param6 = 64;
        s1.Param10 = 1, s1.Param11 = 1, s1.Param12 = 4, s1.Param13 = 1;
        s2.Param2 = 65, s2.Param3 = 66, s2.Param6 = 67, s2.Param7 = 68;
        s3.Param2 = 1, s3.Param3 = 2, s3.Param4 = 2, s3.Param5 = 2;
        s3.Param6 = 69, s3.Param7 = 70, s3.Param10 = 71, s3.Param11 = 72;
    });
    Modul.Regler->CreateObjects();
    Baue();
    const auto lstVorher = Gespeichert();
    const auto lstZeilenVorher = RowIds(Grid);
    ASSERT_EQ(Wertzelle(Grid, 16).nComboIndex, 1);
    Modul.Vergiss();
    Modul.Host.SkriptUserDevice(54, 0);

    // Choice 0 is heating alone, a mode whose grid has no row for a common object. The change
    // therefore touches Bool4 and the common control type as well as the mode.
    Waehle(Grid, 2, 0);

    EXPECT_TRUE(Modul.Regler->GetValueOfStellgrHeizenKuehlenGemObjekt());
    Modul.Host.Kav().SchreibeDatensatz(Modul.Regler);
    EXPECT_EQ(Gespeichert(), lstVorher);
    // The rebuilt grid reads the object's values in memory: row 16 is listed only with a common
    // object, and its index is the common control type.
    Baue();
    EXPECT_EQ(RowIds(Grid), lstZeilenVorher);
    EXPECT_EQ(Wertzelle(Grid, 16).nComboIndex, 1);
}

// A change of the mode or of the common object that fails after some of the controller's objects
// changed brings them back in line with the restored values, and leaves the output object (its heating
// message, its object and a direction set to "Invertiert") as it was: the output follows only after
// every step of the controller succeeded.
struct THalbFall
{
    const char* pszName;
    int nBetriebsart;    // before the change
    int nZeile, nWahl;   // the row and the choice made
    int nErfolge;        // code-3 requests that succeed before one fails; -1: code 44 fails
    std::map<int, int> mapVarianten; // of the controller, after the failure
};

class ReglerGridHalb : public ReglerGrid, public testing::WithParamInterface<THalbFall>
{
};

TEST_P(ReglerGridHalb, AChangeFailingHalfwayLeavesTheControllerAndTheOutputAsTheyWere)
{
    const THalbFall& f = GetParam();
    Modul.SetzeRegler([&f](auto& h, auto&, auto&, auto&) { h.Param4 = f.nBetriebsart; });
    Modul.Regler->CreateObjects();
    // A direction of 0 serves as a marker. Bringing the output in line after a mode change resets
    // the directions to 1, so a 0 that survives shows that the output was left alone.
    Modul.Setze(*Modul.Ausgabe, [](TDatenStruktur& h) { h.Param6 = 0; });
    Baue();
    const auto lstVorher = Gespeichert();
    Modul.Vergiss();
    if (f.nErfolge < 0) {
        Modul.Host.SkriptUserDevice(44, 0);
    } else {
        // Scripted answers are used up in order, one for each request: with nErfolge = 5 the sixth
        // code-3 request fails. The requests that bring the objects back come after it and meet no
        // scripted refusal, so 3160 can return to variant 3.
        for (int i = 0; i < f.nErfolge; ++i)
            Modul.Host.SkriptUserDevice(3, 1);
        Modul.Host.SkriptUserDevice(3, 0);
    }

    Waehle(Grid, f.nZeile, f.nWahl);

    // The records must match the snapshot, and the variants must match these records, even where
    // objects had already been deleted before the failure.
    EXPECT_EQ(Gespeichert(), lstVorher);
    for (const auto& [nDon, nVariante] : f.mapVarianten)
        EXPECT_EQ(Modul.Variante(*Modul.Regler, nDon), nVariante) << nDon;
    // Code 44 is the last request of the change: sent only when the controller's steps succeeded.
    EXPECT_EQ(Modul.Host.Aufrufe(44).size(), f.nErfolge < 0 ? 1u : 0u);
    EXPECT_EQ(Modul.Variante(*Modul.Ausgabe, 3110), 1);
    EXPECT_TRUE(Modul.Datensatz(*Modul.Ausgabe)->Bool4);
    // Written now, the output still holds the old direction.
    Modul.Host.Kav().SchreibeDatensatz(Modul.Ausgabe);
    EXPECT_EQ(Modul.Datensatz(*Modul.Ausgabe)->Param6, 0);
    EXPECT_TRUE(Modul.Datensatz(*Modul.Ausgabe)->Bool4);
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
}

// The first two cases fail at different points but must end alike: 3160 exists again with variant
// 3, and 3180 and 3090 do not exist. The third starts in mode 2, so 3160, 3180 and 3090 must still
// be there.
INSTANTIATE_TEST_SUITE_P(
    Faelle, ReglerGridHalb,
    testing::Values(
        // Heating -> cooling: lock of the additional stage, four heating deletions, then cooling fails.
        THalbFall{"BetriebsartKuehlenScheitert", 0, 2, 1, 5, {{3160, 3}, {3180, 0}, {3090, 0}}},
        // Every step of the controller succeeds, the host refuses the output's update.
        THalbFall{"BetriebsartAusgabeScheitert", 0, 2, 1, -1, {{3160, 3}, {3180, 0}, {3090, 0}}},
        // Separate objects -> one common object: deleting the cooling objects fails at once.
        THalbFall{"GemeinsamesObjektKuehlenScheitert", 2, 15, 1, 0, {{3160, 3}, {3180, 3}, {3090, 1}}}),
    [](const testing::TestParamInfo<THalbFall>& i) { return std::string(i.param.pszName); });

TEST_F(ReglerGrid, AKindOfHeatingSetsItsPresetsAndEnteredParametersStay)
{
    Baue();
    Modul.Vergiss();
    Waehle(Grid, 4, 1); // "Fußbodenheizung"
    EXPECT_EQ(Haupt().Param17, 1);
    EXPECT_EQ((std::vector<int>{Seite(1).Param2, Seite(1).Param3}), (std::vector<int>{50, 240}));
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));

    Waehle(Grid, 4, 2); // "Elektroheizung"
    // Code 5 has no preset of its own, so the 40 and 100 of the electric heating stay as starting
    // values. The grid built afterwards lists rows 5 and 6, where they can be edited.
    Waehle(Grid, 4, 5); // "Über Regelparameter"
    EXPECT_EQ((std::vector<int>{Seite(1).Param2, Seite(1).Param3}), (std::vector<int>{40, 100}));
    Baue();
    EXPECT_EQ(RowIds(Grid), (std::vector<int>{56, 0, 2, 3, 4, 5, 6, 59, 38, 46}));
    EXPECT_EQ(Wertzelle(Grid, 5).nSpinWert, 40);
}

TEST_F(ReglerGrid, AutomaticSwitchOverForcesHeatingAfterReset)
{
    Modul.SetzeRegler([](auto& h, auto&, auto&, auto&) { h.Param4 = 2, h.Param8 = 1, h.Param9 = 2; });
    Modul.Regler->CreateObjects();
    Baue();
    // Row 43, the mode after reset, is listed only for switching over by object. Choosing the
    // automatic switch-over hides it, so Param9 goes back from 2 to 0 along with Param8.
    Waehle(Grid, 41, 0);
    EXPECT_EQ(Haupt().Param8, 0);
    EXPECT_EQ(Haupt().Param9, 0);
    EXPECT_EQ(Modul.Variante(*Modul.Regler, 3090), 1);
}

TEST_F(ReglerGrid, TheCommonControlTypeGoesIntoBothStagesOnlyWhenTheChangeSucceeds)
{
    Modul.SetzeRegler([](auto& h, auto&, auto&, auto&) { h.Param4 = 2, h.Bool4 = true; });
    Modul.Regler->CreateObjects();
    Baue();
    // One scripted refusal serves the first attempt. The same choice made again below finds none
    // left and goes through.
    Modul.Host.SkriptUserDevice(54, 0);
    Waehle(Grid, 16, 1);
    EXPECT_EQ((std::vector<int>{Haupt().Param16, Haupt().Param18}), (std::vector<int>{0, 0}));
    Baue();
    EXPECT_EQ(Wertzelle(Grid, 16).nComboIndex, 0);

    Waehle(Grid, 16, 1);
    // One choice writes the type for heating and for cooling, because row 16 stands for both while
    // they share an object. The objects follow: pulse-width control moves 3160 to variant 5 and
    // creates 3200.
    EXPECT_EQ((std::vector<int>{Haupt().Param16, Haupt().Param18}), (std::vector<int>{1, 1}));
    EXPECT_EQ(Modul.Variante(*Modul.Regler, 3160), 5);
    EXPECT_EQ(Modul.Variante(*Modul.Regler, 3200), 3);
}

TEST_F(ReglerGrid, TheCommonObjectRowIsRefusedOutsideHeatingAndCooling)
{
    Modul.SetzeRegler([](auto& h, auto&, auto&, auto&) { h.Param4 = 5; });
    Baue();
    Modul.Vergiss();
    // Row 15 is also listed in mode 5, so the user can make this choice there. It must leave Bool4
    // off, request no object change and redraw the view.
    Waehle(Grid, 15, 1);
    EXPECT_FALSE(Haupt().Bool4);
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
    EXPECT_TRUE(Modul.Host.Aufrufe(3).empty());
}

TEST_F(ReglerGrid, AnUnchangedChoiceOrSpinValueWritesAndPostsNothing)
{
    // Kind 5 is needed to list row 5. The band still holds 50, so typing 50 below is no change,
    // while 60 is.
    Modul.SetzeRegler([](auto& h, auto&, auto&, auto&) { h.Param17 = 5; });
    Baue();
    Modul.Vergiss();
    Waehle(Grid, 3, 0);
    Waehle(Grid, 46, 0);
    Tippe(Grid, 5, 50);
    EXPECT_TRUE(Modul.Refreshs().empty());
    EXPECT_TRUE(Modul.Host.Aufrufe().empty());
    // Besides refreshes and host requests, the mark that the data was modified must also stay
    // away.
    EXPECT_EQ(Modul.Host.Kav().Anzahl(NobexBasic::WM_USER_SETMODIFIED), 0);

    Tippe(Grid, 5, 60);
    EXPECT_EQ(Seite(1).Param2, 60);
    Waehle(Grid, 46, 1);
    EXPECT_TRUE(Haupt().Bool3);
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE, WM_USER_AKTUALISIEREANDERE}));
}

TEST_F(ReglerGrid, ACaptionClickTogglesItsGroupOnceForTheGridsTwoCalls)
{
    Baue();
    Modul.Vergiss();
    // The grid calls back twice for one click. Two toggles would cancel each other, so one refresh
    // and a closed group show that the second call was not taken as another click.
    Grid.UserClickGroupTitle(Zeile(Grid, 56));
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
    Baue();
    EXPECT_EQ(RowIds(Grid), (std::vector<int>{56, 59, 38, 46}));

    // While printing every group is listed.
    Modul.Regler->BeginPrinting();
    Baue();
    // The rows were already listed by the Baue before this line; the printing state matters while
    // the grid is built, not while it is read.
    Modul.Regler->EndPrinting();
    EXPECT_EQ(RowIds(Grid), (std::vector<int>{56, 0, 2, 3, 4, 59, 38, 46}));

    // Opening the group with a single click shows that printing left it closed in the stored
    // state. Had printing opened it for good, this click would close it and hide rows 0, 2, 3 and
    // 4.
    Grid.UserClickGroupTitle(Zeile(Grid, 56));
    Baue();
    EXPECT_EQ(RowIds(Grid), (std::vector<int>{56, 0, 2, 3, 4, 59, 38, 46}));
}

} // namespace
