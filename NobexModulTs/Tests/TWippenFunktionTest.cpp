// Tests of the six rocker functions: record layout, grid rows, edits and their follow-up messages,
// paste and insert.

#include <array>
#include <functional>
#include <map>
#include <optional>

#include <gtest/gtest.h>

#include "E_DataBasis.h"
#include "TDrawGridSEComboBox.h"
#include "TNobSpinEdit.h"
#include "TWippenFunktionDimmen.h"
#include "TWippenFunktionJalousie.h"
#include "TWippenFunktionKeineFkt.h"
#include "TWippenFunktionReglerBedienung.h"
#include "TWippenFunktionSchalten.h"
#include "TWippenFunktionUniversalwertgeber.h"
#include "TsGridEreignisse.h"
#include "WippenTestHilfe.h"

namespace WippenTest {
namespace {

using NobexBasic::E_DataBasis;
using NobexBasic::WM_USER_AKTUALISIEREANDERE;
using NobexBasic::WM_USER_AKTUALISIEREANSICHT;
using NobexBasic::WM_USER_SETACTIVECELL;
using NobexModulTs::BindeGridEreignisse;
using NobexModulTs::TFunktionBasis;

constexpr int ncWippe = 500; // handle of the rocker that the functions hang below

// The values index the name table in Name(), so the order here and there has to be the same.
enum class EKlasse
{
    Keine,
    Schalten,
    Dimmen,
    Jalousie,
    Regler,
    Universal
};

std::unique_ptr<TFunktionBasis> Erzeuge(EKlasse e, void* pHost)
{
    using namespace NobexModulTs;
    switch (e) {
    case EKlasse::Keine:
        return std::make_unique<TWippenFunktionKeineFkt>(pHost, ncSystem, ncWippe, "Keine Funktion", 0);
    case EKlasse::Schalten:
        return std::make_unique<TWippenFunktionSchalten>(pHost, ncSystem, ncWippe, "Schalten", 0);
    case EKlasse::Dimmen:
        return std::make_unique<TWippenFunktionDimmen>(pHost, ncSystem, ncWippe, "Dimmen", 0);
    case EKlasse::Jalousie:
        return std::make_unique<TWippenFunktionJalousie>(pHost, ncSystem, ncWippe, "Jalousie", 0);
    case EKlasse::Regler:
        return std::make_unique<TWippenFunktionReglerBedienung>(pHost, ncSystem, ncWippe, "Regler", 0);
    case EKlasse::Universal:
        return std::make_unique<TWippenFunktionUniversalwertgeber>(pHost, ncSystem, ncWippe, "Universal", 0);
    }
    return nullptr;
}

const char* Name(EKlasse e)
{
    static const char* const a[] = {"Keine", "Schalten", "Dimmen", "Jalousie", "Regler", "Universal"};
    return a[static_cast<int>(e)];
}

class WippenFunktion : public TWippenFixture
{
protected:
    // Neu takes over the object and hands back a plain pointer, so the tests must not delete it.
    // The defaults are set here because the expected values in g_aNeu and the "unchanged" cases in
    // g_aEdits build on them.
    TFunktionBasis* Funktion(EKlasse e)
    {
        TFunktionBasis* p = Neu(Erzeuge(e, Host.Host()));
        p->SetDefaultFunctionValues();
        return p;
    }
    // The function's rows as the rocker shows them, the grid's events going to the function.
    void BaueFunktion(TFunktionBasis* p)
    {
        Baue(p);
        BindeGridEreignisse(&Grid, p);
    }
};

// None of the defaults in g_aNeu has this value, so a field that was written cannot be mistaken
// for one left alone.
constexpr int ncMarke = 0x5A5A; // what an untouched Param field keeps

// Param1 gets no mark because each function writes its position id there. The flags are marked
// with true, so a default of false that is written to Bool3 can be told from a flag that was
// skipped.
TDatenStruktur MitMarken()
{
    TDatenStruktur d;
    d.Param2 = d.Param3 = d.Param4 = d.Param5 = d.Param6 = d.Param7 = d.Param8 = d.Param9 = d.Param10 = ncMarke;
    d.Param11 = d.Param12 = d.Param13 = d.Param14 = d.Param15 = d.Param16 = d.Param17 = d.Param18 = d.Param19 = ncMarke;
    d.Bool1 = d.Bool2 = d.Bool3 = d.Bool4 = d.Bool5 = d.Bool6 = d.Bool7 = d.Bool8 = d.Bool9 = d.Bool10 = true;
    return d;
}

std::array<int, 20> Params(const TDatenStruktur& d)
{
    // The leading 0 is a filler that makes the index equal to the Param number: element 3 is
    // Param3.
    return {0,        d.Param1,  d.Param2,  d.Param3,  d.Param4,  d.Param5,  d.Param6,  d.Param7,  d.Param8,  d.Param9,
            d.Param10, d.Param11, d.Param12, d.Param13, d.Param14, d.Param15, d.Param16, d.Param17, d.Param18, d.Param19};
}

// Param1 to Param19 by number.
int& ParamFeld(TDatenStruktur& d, int nParam)
{
    static int TDatenStruktur::* const a[] = {
        &TDatenStruktur::Param1,  &TDatenStruktur::Param2,  &TDatenStruktur::Param3,  &TDatenStruktur::Param4,
        &TDatenStruktur::Param5,  &TDatenStruktur::Param6,  &TDatenStruktur::Param7,  &TDatenStruktur::Param8,
        &TDatenStruktur::Param9,  &TDatenStruktur::Param10, &TDatenStruktur::Param11, &TDatenStruktur::Param12,
        &TDatenStruktur::Param13, &TDatenStruktur::Param14, &TDatenStruktur::Param15, &TDatenStruktur::Param16,
        &TDatenStruktur::Param17, &TDatenStruktur::Param18, &TDatenStruktur::Param19};
    // nParam must lie between 1 and 19. Param1 is element 0 of the table, hence the minus 1. The 0
    // that means "none" in TEditFall must be sorted out by the caller, since it would index in
    // front of the array.
    return d.*a[nParam - 1];
}

// --- Defaults: record layout and rows --------------------------------------------------------------

struct TNeuFall
{
    EKlasse eKlasse;
    int nTyp;
    // Added to a row id it gives the help index of that row: row 6 of "Schalten" has 1125 + 6 =
    // 1131.
    int nHelpOffset;
    std::map<int, int> mapParam;   // Param index -> value written; the others keep the mark
    std::optional<bool> bBool3;    // written Bool3; empty: not written
    std::vector<int> lstRowIds;    // rows of a new function
};

const TNeuFall g_aNeu[] = {
    {EKlasse::Keine, 6367, 1145, {}, {}, {}},
    {EKlasse::Schalten, 6368, 1125, {{3, 2}}, false, {6}},
    {EKlasse::Dimmen, 6369, 1130, {{3, 0}, {4, 1}, {5, 0}, {6, 6}, {7, 6}, {8, 0}, {9, 4}, {10, 0}}, false,
     {6, 9, 10, 8, 11, 12, 13}},
    {EKlasse::Jalousie, 6370, 1160, {{3, 1}, {4, 1}, {5, 3}, {6, 0}, {7, 1}, {8, 6}}, false, {6, 8, 9, 10, 11, 12}},
    {EKlasse::Regler, 6371, 1185, {{3, 0}}, {}, {6}},
    {EKlasse::Universal, 6372, 1170,
     {{3, 0}, {4, 0}, {5, 10}, {6, 0}, {7, 10}, {8, 10}, {9, 0}, {10, 127}, {11, 255}}, {},
     {6, 7, 8, 9, 10, 11, 12, 13, 14}},
};

// gtest finds this overload by argument-dependent lookup and shows the class name in its messages
// instead of a dump of the struct's bytes.
void PrintTo(const TNeuFall& f, std::ostream* os)
{
    *os << Name(f.eKlasse);
}

class WippenFunktionNeu : public WippenFunktion, public ::testing::WithParamInterface<TNeuFall>
{
};

TEST_P(WippenFunktionNeu, WritesItsDefaultsAndLeavesOtherFieldsAlone)
{
    const TNeuFall& f = GetParam();
    TFunktionBasis* p = Funktion(f.eKlasse);
    p->SetPosId(3);
    TDatenStruktur d = MitMarken();
    p->Write(d);

    EXPECT_EQ(d.Typ, f.nTyp);
    EXPECT_EQ(d.Parent, ncWippe);
    EXPECT_EQ(d.Param1, 3);
    EXPECT_EQ(d.Next, 0);
    const auto aParam = Params(d);
    // Starts at 2 because Param1 has been compared above. For "Schalten" the map holds just {3,
    // 2}: Param3 must be 2, while Param2 and Param4 to Param19 must still carry the mark.
    for (int i = 2; i <= 19; ++i) {
        const auto it = f.mapParam.find(i);
        EXPECT_EQ(aParam[i], it != f.mapParam.end() ? it->second : ncMarke) << "Param" << i;
    }
    // An empty bBool3 means that the function does not write the flag, so the true from
    // MitMarken() has to survive. That is the case for "Keine", "Regler" and "Universal".
    EXPECT_EQ(d.Bool3, f.bBool3.value_or(true));
    EXPECT_TRUE(d.Bool1 && d.Bool2 && d.Bool4 && d.Bool10);
    EXPECT_EQ(p->GetTyp(), f.nTyp);
    EXPECT_EQ(p->GetQuickHelpIndexOffset(), f.nHelpOffset);
    // Rocker functions have no status LED of their own.
    p->SetFktStatusLed(TFunktionBasis::efslInvertierteStatusanzeige);
    EXPECT_EQ(p->GetFktStatusLed(), TFunktionBasis::efslImmerAus);
}

TEST_P(WippenFunktionNeu, ShowsItsRowsWithHelpOffsetPlusRowId)
{
    const TNeuFall& f = GetParam();
    TFunktionBasis* p = Funktion(f.eKlasse);
    Vergiss();
    BaueFunktion(p);
    // The ids are compared in display order, which is not numeric order: "Dimmen" shows row 8
    // after rows 9 and 10.
    EXPECT_EQ(RowIds(), f.lstRowIds);
    for (const int nRowId : f.lstRowIds) {
        EXPECT_EQ(Wert(nRowId).nHelpIndex, f.nHelpOffset + nRowId);
        EXPECT_EQ(Caption(nRowId).nHelpIndex, f.nHelpOffset + nRowId);
    }
    EXPECT_TRUE(Gepostet().empty()); // no cell given, no WM_USER_SETACTIVECELL

    Grid.Reset(2);
    p->BuildInfoWindow(&Grid, nullptr, false, 1, 3);
    // The last two arguments name a cell. They come back unchanged as the message's WPARAM and
    // LPARAM, here 1 and 3.
    EXPECT_EQ(Parameter(WM_USER_SETACTIVECELL), (std::vector<std::pair<WPARAM, LPARAM>>{{1, 3}}));
    Vergiss();
    // Without a grid nothing is posted, even though a cell is given.
    p->BuildInfoWindow(nullptr, nullptr, false, 1, 3);
    EXPECT_TRUE(Gepostet().empty());
}

INSTANTIATE_TEST_SUITE_P(, WippenFunktionNeu, ::testing::ValuesIn(g_aNeu),
                         [](const auto& info) { return std::string(Name(info.param.eKlasse)); });

TEST_F(WippenFunktion, NewRowsShowTheDefaultChoices)
{
    BaueFunktion(Funktion(EKlasse::Dimmen));
    EXPECT_EQ(Wert(6).sText, Ansi("Links Heller (EIN) / Rechts Dunkler (AUS)"));
    EXPECT_EQ(Wert(9).sText, "100%");
    EXPECT_EQ(Wert(10).sText, "100%");
    EXPECT_EQ(Wert(8).sText, "Ja");
    EXPECT_EQ(Wert(11).sText, "100 ms");
    EXPECT_EQ(Wert(12).sText, "4");
    EXPECT_EQ(Wert(12).nSpinMin, 1);
    EXPECT_EQ(Wert(12).nSpinMax, 255);
    EXPECT_EQ(Wert(13).sText, "Nein");
    EXPECT_EQ(Caption(12).sText, "Zeit zwischen Schalten und Dimmen, Faktor (1..255)");

    BaueFunktion(Funktion(EKlasse::Jalousie));
    EXPECT_EQ(Wert(6).sText, "Step-Move-Step");
    // The same text stands for different codes in the two functions: "100 ms" is code 1 in Param4
    // of "Jalousie" but code 0 in Param8 of "Dimmen". The choice lists cannot be swapped between
    // them.
    EXPECT_EQ(Wert(8).sText, "100 ms");
    EXPECT_EQ(Wert(9).sText, "3");
    EXPECT_EQ(Wert(9).nSpinMin, 0); // the caption says 1, the spin takes 0
    EXPECT_EQ(Wert(10).sText, "Links Jalousie AUF / Rechts Jalousie AB");
    EXPECT_EQ(Wert(12).sText, "6");
    EXPECT_EQ(Auswahl(8), (std::vector<std::string>{"10 ms", "100 ms", "1 s"}));

    BaueFunktion(Funktion(EKlasse::Schalten));
    EXPECT_EQ(Wert(6).sText, "Links EIN / Rechts AUS");
    EXPECT_EQ(Auswahl(6), (std::vector<std::string>{"Links --- / Rechts ---", "Links AUS / Rechts EIN",
                                                    "Links EIN / Rechts AUS", "Links UM / Rechts UM"}));

    BaueFunktion(Funktion(EKlasse::Regler));
    // With a single choice, picking it changes something only if the loaded record holds another
    // code. The two "Regler" cases in g_aEdits cover both sides of this.
    ASSERT_EQ(Wert(6).lstComboWerte.size(), 1u);
    EXPECT_EQ(Wert(6).sText, "Umschalten zwischen den Betriebsmodi Komfort-, Standby- und Nachtbetrieb");

    BaueFunktion(Funktion(EKlasse::Universal));
    EXPECT_EQ(Caption(13).sText, Ansi("Stützwert (1..254)"));
    // The limits leave room for start < middle < target: the start value in row 12 ends at 253,
    // row 13 takes 1 to 254 and the target in row 14 begins at 2. They are fixed and do not follow
    // the other values, so they don't enforce that order.
    EXPECT_EQ(Wert(14).nSpinMin, 2);
    EXPECT_EQ(Wert(12).nSpinMax, 253);
}

// --- Reading a record ------------------------------------------------------------------------------

TEST_F(WippenFunktion, ReadsByteFieldsFromTheLowByteAndKeepsUnknownCodes)
{
    TFunktionBasis* p = Funktion(EKlasse::Dimmen);
    TDatenStruktur d = Satz(6369);
    d.Param1 = 2;
    d.Param3 = 0x101;  // repetition: low byte 1
    d.Param4 = 0;      // no stop telegram
    d.Param5 = 2;      // "Links UM / Rechts UM"
    d.Param6 = 0x203;  // 12,5 %
    d.Param7 = 1;      // 3%
    d.Param8 = 1;      // a time base no choice carries
    d.Param9 = 300;    // a factor is taken whole
    d.Param10 = 6;     // 2 s
    d.Bool3 = true;
    p->InitFromDB(d);
    EXPECT_EQ(p->GetPosId(), 2);

    BaueFunktion(p);
    // Two rows have joined the default ones: row 7 because Param5 is 2 ("Links UM / Rechts UM"),
    // and row 14 because the low byte of Param3 switches the repetition on.
    EXPECT_EQ(RowIds(), (std::vector<int>{6, 7, 9, 10, 8, 11, 12, 13, 14}));
    EXPECT_EQ(Wert(6).sText, "Links UM / Rechts UM");
    EXPECT_EQ(Wert(7).sText, "Ja");
    EXPECT_EQ(Wert(9).sText, "12,5 %");
    EXPECT_EQ(Wert(10).sText, "3%");
    EXPECT_EQ(Wert(8).sText, "Nein");
    // Code 1 matches no choice of this row, so the cell stays blank instead of showing a wrong
    // time base.
    EXPECT_EQ(Wert(11).sText, "");
    EXPECT_EQ(Wert(14).sText, "2 s");

    const TDatenStruktur w = Geschrieben(*p);
    // The upper bytes are lost on reading, so the record does not come back as it was loaded:
    // 0x101 is written as 1 and 0x203 as 3. The factor of 300 survives although the spin ends at
    // 255.
    EXPECT_EQ(w.Param3, 1);
    EXPECT_EQ(w.Param6, 3);
    EXPECT_EQ(w.Param8, 1); // kept until the user picks "100 ms"
    EXPECT_EQ(w.Param9, 300);
    EXPECT_TRUE(w.Bool3);

    // A byte above 127 is a negative signed byte, written back sign-extended.
    TFunktionBasis* j = Funktion(EKlasse::Jalousie);
    TDatenStruktur b = Satz(6370);
    // The low byte is 0xFF, which is -1 as a signed byte, and the conversion to int keeps the
    // sign. Param5 is a factor and is held as a full int, so 70000 passes unharmed.
    b.Param3 = 0x1FF;
    b.Param5 = 70000;
    j->InitFromDB(b);
    const TDatenStruktur wb = Geschrieben(*j);
    EXPECT_EQ(wb.Param3, -1);
    EXPECT_EQ(wb.Param5, 70000);
}

// --- Edits -----------------------------------------------------------------------------------------

struct TEditFall
{
    const char* pszName;
    EKlasse eKlasse;
    int nRowId;
    const char* pszWahl;  // the choice's text, or null for a spin value
    int nSpin;
    int nParam;           // record Param index that takes the value, 0 for Bool3
    // This is the stored code and not the position in the list, and it depends on the function:
    // "Links UM / Rechts UM" is 3 for "Schalten" but 2 for "Dimmen".
    int nErwartet;
    UINT nNachricht;      // WM_USER_AKTUALISIEREANSICHT or WM_USER_AKTUALISIEREANDERE; 0 unchanged
    // Needed where the defaults do not show the row to be edited. Row 14 of "Dimmen", for example,
    // appears once Param3 is 1. It also plants a code that no choice carries, so that picking the
    // default still counts as a change.
    int nVorParam = 0;    // a loaded record's Param index that differs from the defaults (0: none)
    int nVorWert = 0;     // and its value
};

const TEditFall g_aEdits[] = {
    {"SchaltenBefehlUm", EKlasse::Schalten, 6, "Links UM / Rechts UM", 0, 3, 3, WM_USER_AKTUALISIEREANSICHT},
    {"SchaltenBefehlGleich", EKlasse::Schalten, 6, "Links EIN / Rechts AUS", 0, 3, 2, 0},
    {"DimmenWiederholung", EKlasse::Dimmen, 13, "Ja", 0, 3, 1, WM_USER_AKTUALISIEREANSICHT},
    {"DimmenBefehl", EKlasse::Dimmen, 6, "Links UM / Rechts UM", 0, 5, 2, WM_USER_AKTUALISIEREANSICHT},
    {"DimmenHeller", EKlasse::Dimmen, 9, "50%", 0, 6, 5, WM_USER_AKTUALISIEREANDERE},
    {"DimmenDunkler", EKlasse::Dimmen, 10, "1,5 %", 0, 7, 0, WM_USER_AKTUALISIEREANDERE},
    {"DimmenHellerGleich", EKlasse::Dimmen, 9, "100%", 0, 6, 6, 0},
    {"DimmenStop", EKlasse::Dimmen, 8, "Nein", 0, 4, 0, WM_USER_AKTUALISIEREANDERE},
    {"DimmenFaktor", EKlasse::Dimmen, 12, nullptr, 255, 9, 255, WM_USER_AKTUALISIEREANDERE},
    {"DimmenFaktorGleich", EKlasse::Dimmen, 12, nullptr, 4, 9, 4, 0},
    // Rows that a loaded record's values show, and a stored code that no choice carries.
    {"SchaltenEinflaeche", EKlasse::Schalten, 7, "Ja", 0, 0, 1, WM_USER_AKTUALISIEREANDERE, 3, 3},
    {"DimmenEinflaeche", EKlasse::Dimmen, 7, "Ja", 0, 0, 1, WM_USER_AKTUALISIEREANDERE, 5, 2},
    {"DimmenZeitZwischenTelegrammen", EKlasse::Dimmen, 14, "2 s", 0, 10, 6, WM_USER_AKTUALISIEREANDERE, 3, 1},
    {"DimmenBasisAusFremdemCode", EKlasse::Dimmen, 11, "100 ms", 0, 8, 0, WM_USER_AKTUALISIEREANDERE, 8, 1},
    {"JalousieEinflaeche", EKlasse::Jalousie, 7, "Ja", 0, 0, 1, WM_USER_AKTUALISIEREANDERE, 6, 2},
    {"JalousieKonzept", EKlasse::Jalousie, 6, "Move-Step", 0, 3, 0, WM_USER_AKTUALISIEREANSICHT},
    {"JalousieBasis10ms", EKlasse::Jalousie, 8, "10 ms", 0, 4, 0, WM_USER_AKTUALISIEREANDERE},
    {"JalousieLamellen1s", EKlasse::Jalousie, 11, "1 s", 0, 7, 4, WM_USER_AKTUALISIEREANDERE},
    {"JalousieBefehl", EKlasse::Jalousie, 10, "Links Jalousie AB / Rechts Jalousie AUF", 0, 6, 1,
     WM_USER_AKTUALISIEREANDERE},
    {"JalousieFaktorNull", EKlasse::Jalousie, 9, nullptr, 0, 5, 0, WM_USER_AKTUALISIEREANDERE},
    {"JalousieLamellenFaktorNull", EKlasse::Jalousie, 12, nullptr, 0, 8, 0, WM_USER_AKTUALISIEREANDERE},
    {"JalousieLamellenFaktorGleich", EKlasse::Jalousie, 12, nullptr, 6, 8, 6, 0},
    {"ReglerEinzigeWahl", EKlasse::Regler, 6, "Umschalten zwischen den Betriebsmodi Komfort-, Standby- und Nachtbetrieb",
     0, 3, 0, 0},
    {"ReglerAusFremdemCode", EKlasse::Regler, 6,
     "Umschalten zwischen den Betriebsmodi Komfort-, Standby- und Nachtbetrieb", 0, 3, 0, WM_USER_AKTUALISIEREANSICHT,
     3, 1},
    {"UniversalRichtung", EKlasse::Universal, 6, "Vom Ziel- zum Startwert laufen", 0, 3, 1, WM_USER_AKTUALISIEREANSICHT},
    {"UniversalZeitbasis", EKlasse::Universal, 9, "ca. 5 s", 0, 6, 4, WM_USER_AKTUALISIEREANSICHT},
    {"UniversalStartwert", EKlasse::Universal, 12, nullptr, 5, 9, 5, WM_USER_AKTUALISIEREANDERE},
    {"UniversalStartwertGleich", EKlasse::Universal, 12, nullptr, 0, 9, 0, 0},
    {"UniversalStufen", EKlasse::Universal, 8, nullptr, 15, 5, 15, WM_USER_AKTUALISIEREANDERE},
    {"UniversalZiel", EKlasse::Universal, 14, nullptr, 2, 11, 2, WM_USER_AKTUALISIEREANDERE},
    {"UniversalReaktion", EKlasse::Universal, 7, "Durchlauf, solange Taste gedrückt", 0, 4, 1,
     WM_USER_AKTUALISIEREANSICHT},
    {"UniversalFaktor1", EKlasse::Universal, 10, nullptr, 200, 7, 200, WM_USER_AKTUALISIEREANDERE},
    {"UniversalFaktor2", EKlasse::Universal, 11, nullptr, 1, 8, 1, WM_USER_AKTUALISIEREANDERE},
    {"UniversalStuetzwert", EKlasse::Universal, 13, nullptr, 254, 10, 254, WM_USER_AKTUALISIEREANDERE},
};

void PrintTo(const TEditFall& f, std::ostream* os)
{
    *os << f.pszName;
}

class WippenFunktionEdit : public WippenFunktion, public ::testing::WithParamInterface<TEditFall>
{
};

TEST_P(WippenFunktionEdit, StoresWritesAndPostsTheRowsFollowUp)
{
    const TEditFall& f = GetParam();
    TFunktionBasis* p = Funktion(f.eKlasse);
    // Takes the defaults as a record, replaces one field and loads the result, so the function
    // differs from a new one in just that value.
    if (f.nVorParam != 0) {
        TDatenStruktur Geladen = Geschrieben(*p);
        ParamFeld(Geladen, f.nVorParam) = f.nVorWert;
        p->InitFromDB(Geladen);
    }
    BaueFunktion(p);
    const int nZeile = Zeile(f.nRowId);
    // Building the rows may leave messages behind. They are dropped here so that the checks below
    // see the edit alone.
    Vergiss();
    if (f.pszWahl != nullptr)
        Waehle(f.nRowId, Ansi(f.pszWahl));
    else
        Spin(f.nRowId, f.nSpin);

    const TDatenStruktur* pSatz = Datensatz(p);
    // Neither making the function nor loading it stores a record, so a record found here can only
    // come from the edit. A case with message 0 must therefore find none.
    if (f.nNachricht == 0) {
        EXPECT_EQ(pSatz, nullptr) << "an unchanged value writes nothing";
        EXPECT_TRUE(Gepostet().empty());
        return;
    }
    ASSERT_NE(pSatz, nullptr);
    EXPECT_EQ(f.nParam == 0 ? static_cast<int>(pSatz->Bool3) : Params(*pSatz)[f.nParam], f.nErwartet);
    // Left out when the edit goes to the preloaded field itself, as in
    // "DimmenBasisAusFremdemCode", where Param8 goes from 1 to 0.
    if (f.nVorParam != 0 && f.nVorParam != f.nParam) {
        EXPECT_EQ(Params(*pSatz)[f.nVorParam], f.nVorWert); // the loaded value is written as it was
    }
    EXPECT_EQ(Geschrieben(*p).Typ, pSatz->Typ);
    if (f.nNachricht == WM_USER_AKTUALISIEREANSICHT) {
        EXPECT_EQ(Parameter(WM_USER_AKTUALISIEREANSICHT), (std::vector<std::pair<WPARAM, LPARAM>>{{1, nZeile}}));
    }
    // Exactly one message is expected, so an edit that posts both refreshes fails as well.
    EXPECT_EQ(Gepostet(), std::vector<UINT>{f.nNachricht});
}

INSTANTIATE_TEST_SUITE_P(, WippenFunktionEdit, ::testing::ValuesIn(g_aEdits),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(WippenFunktion, DependentRowsFollowTheirValueAndHiddenValuesStay)
{
    TFunktionBasis* s = Funktion(EKlasse::Schalten);
    BaueFunktion(s);
    Waehle(6, "Links UM / Rechts UM");
    // The rows are laid out when the grid is built, so the new row 7 can be seen only after
    // building again.
    BaueFunktion(s);
    EXPECT_EQ(RowIds(), (std::vector<int>{6, 7}));
    EXPECT_EQ(Caption(7).sText, Ansi("Einflächenbedienung zulassen"));

    TFunktionBasis* d = Funktion(EKlasse::Dimmen);
    BaueFunktion(d);
    Waehle(13, "Ja");
    BaueFunktion(d);
    // Param10 has been 0 since the defaults were set, although its row was hidden. Showing the row
    // brings that value up as "200 ms".
    EXPECT_EQ(Wert(14).sText, "200 ms");
    Waehle(13, "Nein");
    Waehle(6, "Links UM / Rechts UM");
    // Row 7 must be on screen before "Ja" can be picked in it, hence the build between the two
    // choices. The two choices above need none, as rows 13 and 6 are both showing already.
    BaueFunktion(d);
    Waehle(7, "Ja");
    Waehle(6, Ansi("Links Heller (EIN) / Rechts Dunkler (AUS)"));
    BaueFunktion(d);
    EXPECT_EQ(RowIds(), (std::vector<int>{6, 9, 10, 8, 11, 12, 13}));
    // The hidden single-surface flag keeps its value and is still written.
    EXPECT_TRUE(Datensatz(d)->Bool3);

    TFunktionBasis* j = Funktion(EKlasse::Jalousie);
    BaueFunktion(j);
    Spin(9, 7);
    Waehle(6, "Move-Step");
    BaueFunktion(j);
    // "Move-Step" takes rows 8 and 9 away. The 7 entered in row 9 beforehand is still written to
    // Param5, so going back to the other concept would find it again.
    EXPECT_EQ(RowIds(), (std::vector<int>{6, 10, 11, 12}));
    EXPECT_EQ(Datensatz(j)->Param5, 7);
}

TEST_F(WippenFunktion, HandlersIgnoreForeignRowsAndMissingSenders)
{
    for (EKlasse e : {EKlasse::Keine, EKlasse::Schalten, EKlasse::Dimmen, EKlasse::Jalousie, EKlasse::Regler,
                      EKlasse::Universal}) {
        TFunktionBasis* p = Funktion(e);
        BaueFunktion(p);
        Vergiss();
        TDrawGridSEComboBox Combo;
        Combo.SetChoices({{"x", 1}, {"y", 0}});
        Combo.SetItemIndex(0);
        TNobSpinEdit Spinner;
        Spinner.SetValue(9);
        // Rows 0 and 1 are the rocker's own, and 5 and 15 lie just outside the ids 6 to 14 that
        // the functions use. The senders are valid here, so the row id alone has to stop the
        // handler.
        for (int nRowId : {0, 1, 5, 15, 99}) {
            TCell Fremd;
            Fremd.nRowId = nRowId;
            p->GridComboBoxChange(&Combo, Fremd, 1, 0);
            p->GridExitCell(&Grid, &Spinner, Fremd, 1, 0);
        }
        // Now the row ids are the functions' own, and a null combo box, grid or spin edit has to
        // stop the handler before it reads a value.
        for (int nRowId : {6, 7, 8, 9, 12, 13}) {
            TCell Eigen;
            Eigen.nRowId = nRowId;
            p->GridComboBoxChange(nullptr, Eigen, 1, 0);
            p->GridExitCell(nullptr, &Spinner, Eigen, 1, 0);
            p->GridExitCell(&Grid, nullptr, Eigen, 1, 0);
            // These two handlers get valid senders and still store nothing, so a value that is
            // being typed or stepped does not reach the record through them.
            p->GridSpinEditChange(&Spinner, Eigen, 1, 0);
            p->GridEditChange(&Combo, Eigen, 1, 0);
        }
        EXPECT_EQ(Datensatz(p), nullptr) << Name(e);
        EXPECT_TRUE(Gepostet().empty()) << Name(e);
    }
}

// --- Paste and insert ------------------------------------------------------------------------------

E_DataBasis Fehler(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const E_DataBasis& e) {
        return e;
    }
    ADD_FAILURE() << "no E_DataBasis";
    return E_DataBasis(0, "");
}

TEST_F(WippenFunktion, PasteTakesTheFirstRecordOfItsTypeAndWritesNothing)
{
    TFunktionBasis* j = Funktion(EKlasse::Jalousie);
    // The position id shows up in the error text as "[4]", in front of the function's name.
    j->SetPosId(4);
    const TDatenStruktur Vorher = Geschrieben(*j);
    AnsiString sText = "bleibt";

    TTabelle NurKeine({Satz(6367)});
    const E_DataBasis Keine = Fehler([&] { j->Paste(NurKeine.Zeiger(), sText); });
    EXPECT_EQ(Keine.GetErrorNr(), 3);
    EXPECT_EQ(Keine.Message, "[4] Jalousie:\n" + Ansi("Es wurden keine gültigen Daten gefunden."));
    const E_DataBasis Ohne = Fehler([&] { j->Paste(nullptr, sText); });
    EXPECT_EQ(Ohne.Message, "[4] Jalousie:\n" + Ansi("Datenquelle für den Import wurde nicht gefunden."));
    // Both failed attempts must leave the function as it was, so the record is compared as a
    // whole.
    EXPECT_EQ(Geschrieben(*j), Vorher);

    TDatenStruktur Erste = Satz(6370);
    Erste.Param1 = 9;
    Erste.Param3 = 0;
    Erste.Param6 = 1;
    Erste.Param8 = 40;
    Erste.Bool3 = true;
    TDatenStruktur Zweite = Satz(6370);
    Zweite.Param8 = 99;
    // The record of type 6369 is skipped, and the search ends at the first 6370. Param8 therefore
    // becomes 40 and not the 99 of the record behind it.
    TTabelle Zwei({Satz(6369), Erste, Zweite});
    EXPECT_TRUE(j->Paste(Zwei.Zeiger(), sText));
    const TDatenStruktur w = Geschrieben(*j);
    EXPECT_EQ(w.Param1, 4); // the position id stays
    EXPECT_EQ(w.Param3, 0);
    EXPECT_EQ(w.Param6, 1);
    EXPECT_EQ(w.Param8, 40);
    EXPECT_TRUE(w.Bool3);
    EXPECT_EQ(j->GetName(false), "Jalousie");
    EXPECT_EQ(sText, "bleibt");
    // Paste changes the object in memory but stores no record of it.
    EXPECT_EQ(Datensatz(j), nullptr);

    TFunktionBasis* k = Funktion(EKlasse::Keine);
    // The table that "Jalousie" turned down is good for "Keine Funktion", because its one record
    // is of type 6367.
    EXPECT_TRUE(k->Paste(NurKeine.Zeiger(), sText));

    TFunktionBasis* u = Funktion(EKlasse::Universal);
    TDatenStruktur Wert = Satz(6372);
    Wert.Param9 = 200;  // a start value above the target value is taken as it is
    Wert.Param11 = 100;
    TTabelle Universal({Wert});
    EXPECT_TRUE(u->Paste(Universal.Zeiger(), sText));
    EXPECT_EQ(Geschrieben(*u).Param9, 200);
    EXPECT_EQ(Geschrieben(*u).Param11, 100);
}

TEST_F(WippenFunktion, EinfuegenTakesOnlyTheName)
{
    TFunktionBasis* s = Funktion(EKlasse::Schalten);
    const TDatenStruktur Vorher = Geschrieben(*s);
    std::map<int, TDatenStruktur> mapFremd = {{1, Satz(6369, "Fremd")}};
    EXPECT_FALSE(s->Einfuegen(mapFremd));
    TDatenStruktur Eigen = Satz(6368, "Neu");
    // Differs from the default of 2, so the comparison at the end would notice if the value were
    // taken along with the name.
    Eigen.Param3 = 0;
    // A std::map runs in ascending key order, so key 1 is passed over for its type, key 2 is the
    // first match and "Zweiter" under key 3 is not used.
    std::map<int, TDatenStruktur> mapEigen = {{1, Satz(6369, "Fremd")}, {2, Eigen}, {3, Satz(6368, "Zweiter")}};
    EXPECT_TRUE(s->Einfuegen(mapEigen));
    EXPECT_EQ(s->GetName(false), "Neu");
    TDatenStruktur Nachher = Geschrieben(*s);
    // Levels out the one field that may differ, so that everything else can be compared in one go.
    // Paste works the other way round: it takes the values and keeps the name.
    Nachher.Name = Vorher.Name;
    EXPECT_EQ(Nachher, Vorher);
}

} // namespace
} // namespace WippenTest
