// Tests of the key functions: defaults and record layout, grid rows, edits and their follow-up
// messages, paste and the base behaviour that all of them share.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "E_DataBasis.h"
#include "SysUtils.h"
#include "TFunktionBasisTestHilfe.h"
#include "TMemoryStream.h"
#include "TTastenFunktionAnalogWertgeber.h"
#include "TTastenFunktionDimmen.h"
#include "TTastenFunktionJalousie.h"
#include "TTastenFunktionKeineFkt.h"
#include "TTastenFunktionLichtszenennebenstelle.h"
#include "TTastenFunktionReglerBedienung.h"
#include "TTastenFunktionSchalten.h"
#include "TTastenFunktionWertgeber.h"

using namespace TsTest;
using namespace NobexModulTs;

namespace {

constexpr int nTaste = 900; // parent handle of the functions (no key object behind it)

using TFabrik = std::function<std::unique_ptr<TFunktionBasis>(void*)>;

// Hides the concrete class behind TFunktionBasis, so that one table can hold factories for all of
// them. Parent nTaste and the name "Funktion" are fixed here, and
// NewObjectWritesDefaultsAndShowsItsRows expects both in the record.
template <class T>
TFabrik Fabrik()
{
    return [](void* pHost) { return std::make_unique<T>(pHost, nSystem, nTaste, "Funktion", 0); };
}

struct TFeld
{
    const char* pszFeld;
    int nWert;
};

// What the class-wide tests expect of one key function. lstRowIds is compared in display order,
// which need not be ascending: Dimmen shows row 9 before row 8. nHelpOffset plus the row id gives
// the help index of row 7, for example 1060 + 7 = 1067 for Schalten.
struct TKlasse
{
    const char* pszName;
    TFabrik fnFabrik;
    int nTyp;
    int nHelpOffset;
    std::vector<TFeld> lstDefaults;     // the record of a new object
    std::vector<int> lstRowIds;         // its grid rows
    std::vector<int> lstStatusLed;      // the codes of its status-LED row
    const char* pszStatusLedFeld;       // the record field of the status LED
};

// TEdit and TPaste pick their class by position in this list (0 KeineFkt, 1 Schalten, 2 Dimmen and
// so on), so a new class belongs at the end; inserting one earlier would shift the index of every
// later case. The list is built on the first call and the reference stays valid afterwards.
const std::vector<TKlasse>& Klassen()
{
    static const std::vector<TKlasse> lst = {
        {"KeineFkt", Fabrik<TTastenFunktionKeineFkt>(), 6358, 1055, {{"Param3", 2}}, {6}, {0, 1, 2, 3}, "Param3"},
        {"Schalten", Fabrik<TTastenFunktionSchalten>(), 6359, 1060, {{"Param3", 2}, {"Param4", 0}, {"Param5", 4}},
         {6, 7, 8}, {0, 1, 2, 3, 4}, "Param5"},
        {"Dimmen", Fabrik<TTastenFunktionDimmen>(), 6360, 1065,
         {{"Param3", 0}, {"Param4", 1}, {"Param5", 2}, {"Param6", 4}, {"Param7", 6}, {"Param8", 6}, {"Param9", 0},
          {"Param10", 4}, {"Param11", 0}},
         {6, 7, 9, 8, 10, 11, 12, 13}, {0, 1, 2, 3, 4}, "Param6"},
        {"Jalousie", Fabrik<TTastenFunktionJalousie>(), 6361, 1075,
         {{"Param3", 1}, {"Param4", 1}, {"Param5", 4}, {"Param6", 1}, {"Param7", 6}, {"Param8", 1}, {"Param9", 3}},
         {6, 7, 8, 9, 10, 11, 12}, {0, 1, 4}, "Param5"},
        {"Lichtszene", Fabrik<TTastenFunktionLichtszenennebenstelle>(), 6362, 1085, {{"Param4", 4}, {"Param5", 1}},
         {6, 7, 8}, {0, 1, 4}, "Param4"},
        {"Wertgeber", Fabrik<TTastenFunktionWertgeber>(), 6363, 1090,
         {{"Param3", 0}, {"Param5", 4}, {"Param6", 1}, {"Param7", 10}, {"Param8", 255}}, {6, 7, 8}, {0, 1, 4}, "Param5"},
        {"AnalogWertgeber", Fabrik<TTastenFunktionAnalogWertgeber>(), 6364, 1100,
         {{"Param3", 0}, {"Param4", 0}, {"Param5", 2}, {"Param6", 1}, {"Param7", 50}, {"Param8", 500}, {"Param9", 1},
          {"Param10", 25}, {"Param11", 3}, {"Param12", 0}},
         {6, 7, 10, 8}, {0, 1, 2, 3}, "Param5"},
        {"ReglerBedienung", Fabrik<TTastenFunktionReglerBedienung>(), 6365, 1110, {{"Param3", 4}, {"Param5", 0}},
         {6, 7}, {0, 1, 4}, "Param3"},
    };
    return lst;
}

// Binds the grid's events to the function, as its key does.
void Binde(TDrawGridSE& Grid, TFunktionBasis* p)
{
    // Both handlers capture the plain pointer, so the function object must outlive the binding; in
    // these tests the Kav holds it.
    Grid.OnComboChange = [p](TObject* s, TCell& c, int nCol, int nRow) { p->GridComboBoxChange(s, c, nCol, nRow); };
    Grid.OnExitCell = [p](TDrawGridSE* g, TObject* s, TCell& c, int nCol, int nRow) {
        p->GridExitCell(g, s, c, nCol, nRow);
    };
}

class TTastenFunktionTest : public TModulTest
{
protected:
    // Makes a function with default values, hands it to the Kav and writes its record, which Feld
    // and Datensatz need. Leeren comes last, so that a test doesn't see messages from the setup.
    // The dynamic_cast gives null if the factory builds a class other than T.
    template <class T = TFunktionBasis>
    T* Neu(const TFabrik& fnFabrik)
    {
        std::unique_ptr<TFunktionBasis> p = fnFabrik(Host.Host());
        p->SetDefaultFunctionValues();
        // The local unique_ptr is empty after the move; from here on only pFunktion may be used.
        auto* pFunktion = Host.Kav().Uebernehme(std::move(p));
        Host.Kav().SchreibeDatensatz(pFunktion);
        Leeren();
        return dynamic_cast<T*>(pFunktion);
    }
    // Shows the object's present state in a fresh grid. A test calls it again after an edit that
    // shows or hides rows, because the edit itself only posts a message. Leeren at the end means
    // that whatever building posts is lost to the caller.
    void Baue(TFunktionBasis* p)
    {
        Grid.Reset(2);
        p->BuildInfoWindow(&Grid, nullptr, true, -1, -1);
        Binde(Grid, p);
        Leeren();
    }
    // Reads the stored record and not the object, so it proves that an edit was really written.
    // The record must exist, since the pointer is dereferenced unchecked.
    int Feld(TFunktionBasis* p, const char* pszFeld) { return Datensatz(p->GetHandle())->GetFieldInt(pszFeld); }
};

class TTastenFunktionKlasseTest : public TTastenFunktionTest, public ::testing::WithParamInterface<TKlasse>
{
};

TEST_P(TTastenFunktionKlasseTest, NewObjectWritesDefaultsAndShowsItsRows)
{
    const TKlasse& k = GetParam();
    TFunktionBasis* p = Neu(k.fnFabrik);
    const TDatenStruktur& d = *Datensatz(p->GetHandle());
    EXPECT_EQ(d.Typ, k.nTyp);
    EXPECT_EQ(d.Parent, nTaste);
    EXPECT_EQ(d.Next, 0);
    EXPECT_EQ(d.Name, "Funktion");
    for (const TFeld& f : k.lstDefaults)
        EXPECT_EQ(d.GetFieldInt(f.pszFeld), f.nWert) << f.pszFeld;
    EXPECT_FALSE(d.Bool3);

    // Built by hand instead of with Baue, which would clear the messages and make the later check
    // that nothing was posted meaningless.
    Grid.Reset(2);
    p->BuildInfoWindow(&Grid, nullptr, true, -1, -1);
    EXPECT_EQ(RowIds(Grid), k.lstRowIds);
    EXPECT_EQ(Grid.ColCount(), 2);
    EXPECT_EQ(Caption(Grid, 6), Ansi("Funktion der Status-LED"));
    EXPECT_EQ(ComboWerte(Grid, 6), k.lstStatusLed);
    EXPECT_EQ(Wert(Grid, 6).nHelpIndex, 1054);
    // "Keine Funktion" has row 6 alone. The help index of row 6 is 1054 for every class and
    // doesn't follow the class's offset.
    if (k.lstRowIds.size() > 1) {
        EXPECT_EQ(Wert(Grid, 7).nHelpIndex, k.nHelpOffset + 7);
    }
    EXPECT_TRUE(Gepostet().empty()); // no active cell asked for
    EXPECT_EQ(p->GetQuickHelpIndexOffset(), k.nHelpOffset);
    EXPECT_FALSE(p->IsVisible());
    EXPECT_FALSE(p->AllowChild(k.nTyp));
    EXPECT_FALSE(p->AllowDrop(p));
    EXPECT_EQ(p->GetIcon(), 0);
    EXPECT_EQ(p->ListStyle(), 1);
    // Starts as true, so that the check below shows CheckFunctionValues actively resetting the
    // flag when the values are in order.
    bool bGeaendert = true;
    EXPECT_TRUE(p->CheckFunctionValues(bGeaendert, true));
    EXPECT_FALSE(bGeaendert);
}

TEST_P(TTastenFunktionKlasseTest, StatusLedIsStoredUncheckedAndReadAsSignedByte)
{
    const TKlasse& k = GetParam();
    TFunktionBasis* p = Neu(k.fnFabrik);
    // None of the classes offers 7 in its status-LED row. The setter takes it all the same and
    // posts nothing; limiting the choice is left to the grid.
    p->SetFktStatusLed(static_cast<T_DB_EnumFunktionBasis::TEnumFktStatusLed>(7));
    EXPECT_EQ(p->GetFktStatusLed(), 7);
    EXPECT_TRUE(Gepostet().empty());

    // A record byte of 200 is the signed byte -56, and so it is written back.
    TDatenStruktur d = *Datensatz(p->GetHandle());
    // Param1 carries the position id: InitFromDB must take the 3 over and Write must give it back.
    d.Param1 = 3;
    SetzeFeld(d, k.pszStatusLedFeld, 200);
    p->InitFromDB(d);
    EXPECT_EQ(p->GetFktStatusLed(), -56);
    EXPECT_EQ(p->GetPosId(), 3);
    // From here on this local record hides the fixture's method of the same name.
    TDatenStruktur Neu;
    p->Write(Neu);
    EXPECT_EQ(Neu.GetFieldInt(k.pszStatusLedFeld), -56);
    EXPECT_EQ(Neu.Param1, 3);
}

TEST_P(TTastenFunktionKlasseTest, PasteNeedsARecordOfTheOwnType)
{
    const TKlasse& k = GetParam();
    TFunktionBasis* p = Neu(k.fnFabrik);
    // A copy, because the object's state is compared with it after the failed pastes.
    const TDatenStruktur vorher = *Datensatz(p->GetHandle());
    AnsiString sText;
    // Turns the outcome of a paste into a text: the exception's message as UTF-8, to match the
    // literals, or "no error" if nothing was thrown, which then fails the comparison legibly. Both
    // failures must carry error number 3.
    auto Fehler = [&](TDatenManager<TDatenStruktur>* pTabelle) -> std::string {
        try {
            p->Paste(pTabelle, sText);
        } catch (const E_DataBasis& e) {
            EXPECT_EQ(e.GetErrorNr(), 3);
            return AnsiToUtf8(e.Message);
        }
        return "no error";
    };
    EXPECT_EQ(Fehler(nullptr), "Funktion:\nDatenquelle für den Import wurde nicht gefunden.");
    TMemoryStream Leer;
    TDatenManager<TDatenStruktur> Tabelle(&Leer);
    TDatenStruktur Fremd;
    // The foreign record must differ in type for every class: 6359 serves for all but Schalten,
    // whose own type it is, and Schalten gets 6360.
    Fremd.Typ = static_cast<short>(k.nTyp == 6359 ? 6360 : 6359);
    Tabelle.AddDatensatz(&Fremd);
    EXPECT_EQ(Fehler(&Tabelle), "Funktion:\nEs wurden keine gültigen Daten gefunden.");
    TDatenStruktur Nachher;
    p->Write(Nachher);
    // Takes the name out of the comparison; otherwise the refused pastes must have left the
    // object's record unchanged.
    Nachher.Name = vorher.Name;
    EXPECT_EQ(Nachher, vorher);
}

INSTANTIATE_TEST_SUITE_P(Klassen, TTastenFunktionKlasseTest, ::testing::ValuesIn(Klassen()),
                         [](const auto& info) { return std::string(info.param.pszName); });

// --- Edits ------------------------------------------------------------------------------------------

enum class TEingabe { Combo, Spin };
// The message an edit must post. Ansicht stands for WM_USER_AKTUALISIEREANSICHT, expected where
// the edit shows or hides rows and the grid has to be rebuilt; Andere stands for
// WM_USER_AKTUALISIEREANDERE, expected where the rows stay the same.
enum class TFolge { Andere, Ansicht };

struct TEdit
{
    const char* pszName;
    int nKlasse;           // index into Klassen()
    int nRowId;
    TEingabe eEingabe;
    int nWert;             // the choice's value or the spin value
    const char* pszFeld;   // the record field that changes
    int nErwartet;
    TFolge eFolge;
    std::vector<int> lstRowIdsDanach;  // the rows after the rebuild, when the rows change
};

class TTastenFunktionEditTest : public TTastenFunktionTest, public ::testing::WithParamInterface<TEdit>
{
};

TEST_P(TTastenFunktionEditTest, ChangeIsWrittenAndFollowedUp)
{
    const TEdit& e = GetParam();
    TFunktionBasis* p = Neu(Klassen()[static_cast<std::size_t>(e.nKlasse)].fnFabrik);
    Baue(p);
    // Taken before the edit, because the message must name the row in which the edited cell stood,
    // and the rebuild may move rows.
    const int nZeile = GridZeile(Grid, e.nRowId);
    if (e.eEingabe == TEingabe::Combo)
        WaehleWert(Grid, e.nRowId, e.nWert);
    else
        SetzeSpin(Grid, e.nRowId, e.nWert);
    EXPECT_EQ(Feld(p, e.pszFeld), e.nErwartet);
    if (e.eFolge == TFolge::Andere) {
        // Comparing the whole list also rules out a second message beside the expected one.
        EXPECT_EQ(Gepostet(), std::vector<UINT>{WM_USER_AKTUALISIEREANDERE});
    } else {
        const auto lst = Gepostet(WM_USER_AKTUALISIEREANSICHT);
        ASSERT_EQ(lst.size(), 1u);
        EXPECT_EQ(lst[0].wParam, 1u);
        EXPECT_EQ(lst[0].lParam, nZeile);
        EXPECT_EQ(Gepostet(), std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT});
        Baue(p);
        EXPECT_EQ(RowIds(Grid), e.lstRowIdsDanach);
    }

    // The same choice again writes nothing and posts nothing.
    Baue(p);
    if (e.eEingabe == TEingabe::Combo)
        WaehleWert(Grid, e.nRowId, e.nWert);
    else
        SetzeSpin(Grid, e.nRowId, e.nWert);
    // Delivers what is still queued before counting, so that a late WM_USER_SETMODIFIED would be
    // noticed.
    Host.Pump();
    EXPECT_EQ(Host.Kav().Anzahl(WM_USER_SETMODIFIED), 0);
    EXPECT_TRUE(Gepostet().empty());
}

// Each case starts from the defaults in Klassen(), so its value must differ from the default:
// choosing the stored value writes and posts nothing, and the case would fail. DimmenStepBrighter,
// for example, takes Param7 from 6 to 3. The last list is read for Ansicht cases only;
// DimmenDarkerOnly takes Param5 from 2 to 0, and row 9 drops out of the default rows.
const TEdit g_aEdits[] = {
    {"SchaltenPressOn", 1, 7, TEingabe::Combo, 1, "Param3", 1, TFolge::Andere, {}},
    {"SchaltenRelease", 1, 8, TEingabe::Combo, 3, "Param4", 3, TFolge::Andere, {}},
    {"SchaltenStatusLed", 1, 6, TEingabe::Combo, 0, "Param5", 0, TFolge::Andere, {}},
    {"DimmenDarkerOnly", 2, 7, TEingabe::Combo, 0, "Param5", 0, TFolge::Ansicht, {6, 7, 8, 10, 11, 12, 13}},
    {"DimmenBrighterOnly", 2, 7, TEingabe::Combo, 1, "Param5", 1, TFolge::Ansicht, {6, 7, 9, 10, 11, 12, 13}},
    {"DimmenRepetitionShowsInterval", 2, 13, TEingabe::Combo, 1, "Param3", 1, TFolge::Ansicht,
     {6, 7, 9, 8, 10, 11, 12, 13, 14}},
    {"DimmenStop", 2, 10, TEingabe::Combo, 0, "Param4", 0, TFolge::Andere, {}},
    {"DimmenStepBrighter", 2, 9, TEingabe::Combo, 3, "Param7", 3, TFolge::Andere, {}},
    {"DimmenFactor", 2, 12, TEingabe::Spin, 255, "Param10", 255, TFolge::Andere, {}},
    {"JalousieMoveStepHidesTimes", 3, 7, TEingabe::Combo, 0, "Param3", 0, TFolge::Ansicht, {6, 7, 10, 11, 12}},
    {"JalousieTimeBaseOneSecond", 3, 11, TEingabe::Combo, 4, "Param6", 4, TFolge::Andere, {}},
    {"JalousieShortLongBase", 3, 8, TEingabe::Combo, 0, "Param8", 0, TFolge::Andere, {}},
    {"JalousieShortLongFactorZero", 3, 9, TEingabe::Spin, 0, "Param9", 0, TFolge::Andere, {}},
    {"JalousieSlatFactorZero", 3, 12, TEingabe::Spin, 0, "Param7", 0, TFolge::Andere, {}},
    {"JalousieDown", 3, 10, TEingabe::Combo, 0, "Param4", 0, TFolge::Andere, {}},
    {"KeineFktAlwaysOn", 0, 6, TEingabe::Combo, 1, "Param3", 1, TFolge::Andere, {}},
    {"LichtszeneScene", 4, 7, TEingabe::Spin, 64, "Param5", 64, TFolge::Andere, {}},
    {"LichtszeneStatusLed", 4, 6, TEingabe::Combo, 1, "Param4", 1, TFolge::Andere, {}},
    {"WertgeberAdjustmentShowsRows", 5, 8, TEingabe::Combo, 1, "Param3", 1, TFolge::Ansicht, {6, 7, 8, 9, 10}},
    {"WertgeberValue", 5, 7, TEingabe::Spin, 0, "Param8", 0, TFolge::Andere, {}},
    {"AnalogAdjustmentShowsPause", 6, 8, TEingabe::Combo, 1, "Param3", 1, TFolge::Ansicht, {6, 7, 10, 8, 9}},
    {"AnalogTemperature", 6, 10, TEingabe::Spin, 40, "Param10", 40, TFolge::Andere, {}},
    {"ReglerMode", 7, 7, TEingabe::Combo, 3, "Param5", 3, TFolge::Andere, {}},
};

INSTANTIATE_TEST_SUITE_P(Edits, TTastenFunktionEditTest, ::testing::ValuesIn(g_aEdits),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(TTastenFunktionTest, StoreFunctionIsWrittenAsBool)
{
    TFunktionBasis* p = Neu(Fabrik<TTastenFunktionLichtszenennebenstelle>());
    Baue(p);
    // The record starts with Bool3 false, so choosing 1 and then 0 proves that both directions are
    // written.
    WaehleWert(Grid, 8, 1);
    EXPECT_TRUE(Datensatz(p->GetHandle())->Bool3);
    Baue(p);
    WaehleWert(Grid, 8, 0);
    EXPECT_FALSE(Datensatz(p->GetHandle())->Bool3);
}

TEST_F(TTastenFunktionTest, HiddenRowsKeepTheirValuesAndAreStillWritten)
{
    TFunktionBasis* p = Neu(Fabrik<TTastenFunktionDimmen>());
    Baue(p);
    WaehleWert(Grid, 13, 1);
    Baue(p);
    // Row 14 exists only after the rebuild that follows choosing 1 in row 13. Its value 6 goes to
    // Param11, survives the hiding of the row by 0 in row 13, and reappears as "2 s" once the row
    // is shown again.
    WaehleWert(Grid, 14, 6);
    Baue(p);
    WaehleWert(Grid, 13, 0);
    EXPECT_EQ(Feld(p, "Param11"), 6);
    Baue(p);
    WaehleWert(Grid, 13, 1);
    Baue(p);
    EXPECT_EQ(Wert(Grid, 14).sText, Ansi("2 s"));
}

TEST_F(TTastenFunktionTest, UnknownRowMissingSenderAndCodeWithoutChoiceDoNothing)
{
    auto* p = Neu(Fabrik<TTastenFunktionJalousie>());
    Baue(p);
    TCell Fremd;
    Fremd.nRowId = 99;
    p->GridComboBoxChange(Grid.GetZellenKomponente(), Fremd, 1, 1);
    // A copy of the cell, passed straight to the handlers. This allows a null sender, which the
    // grid's own events would not produce here.
    TCell Zeile7 = Wert(Grid, 7);
    p->GridComboBoxChange(nullptr, Zeile7, 1, 1);
    p->GridExitCell(nullptr, nullptr, Zeile7, 1, 1);
    EXPECT_TRUE(Gepostet().empty());

    // A stored status LED that the blind does not offer shows no text and stays.
    TDatenStruktur d = *Datensatz(p->GetHandle());
    // Jalousie offers 0, 1 and 4. The stored 2 therefore finds no text in row 6, but building the
    // grid must not replace it, and Write returns it unchanged.
    d.Param5 = 2;
    p->InitFromDB(d);
    Baue(p);
    EXPECT_EQ(Wert(Grid, 6).sText, "");
    TDatenStruktur Neu;
    p->Write(Neu);
    EXPECT_EQ(Neu.Param5, 2);
}

// --- Paste ------------------------------------------------------------------------------------------

struct TPaste
{
    const char* pszName;
    int nKlasse;
    std::vector<TFeld> lstQuelle;      // fields of the clipboard record
    std::vector<TFeld> lstErwartet;    // the object's record afterwards
};

class TTastenFunktionPasteTest : public TTastenFunktionTest, public ::testing::WithParamInterface<TPaste>
{
};

TEST_P(TTastenFunktionPasteTest, TakesTheFirstRecordsParameters)
{
    const TPaste& t = GetParam();
    const TKlasse& k = Klassen()[static_cast<std::size_t>(t.nKlasse)];
    TFunktionBasis* p = Neu(k.fnFabrik);
    TMemoryStream Leer;
    TDatenManager<TDatenStruktur> Tabelle(&Leer);
    TDatenStruktur Erster;
    Erster.Typ = static_cast<short>(k.nTyp);
    for (const TFeld& f : t.lstQuelle)
        SetzeFeld(Erster, f.pszFeld, f.nWert);
    // Set in every source record, though only the Lichtszene case expects it back. Fields that a
    // case doesn't list in lstErwartet go unchecked.
    Erster.Bool3 = true;
    TDatenStruktur Zweiter;
    Zweiter.Typ = static_cast<short>(k.nTyp);
    // 77 occurs in no expected list, so a value taken from the second record would show up at
    // once.
    Zweiter.Param3 = Zweiter.Param5 = Zweiter.Param8 = 77;
    Tabelle.AddDatensatz(&Erster);
    Tabelle.AddDatensatz(&Zweiter);
    AnsiString sText;
    Leeren();
    EXPECT_TRUE(p->Paste(&Tabelle, sText));
    // Paste reads the table without removing the records it uses.
    EXPECT_EQ(Tabelle.Count(), 2);
    EXPECT_TRUE(Gepostet().empty());  // no record written
    TDatenStruktur d;
    // Read from the object through Write, because Paste leaves the stored record alone and Feld
    // would still show the old values.
    p->Write(d);
    for (const TFeld& f : t.lstErwartet)
        EXPECT_EQ(LeseFeld(d, f.pszFeld), f.nWert) << f.pszFeld;
}

// The source sets the status-LED field to something other than the default, so the expected value
// shows whether it was taken. For Schalten the source has Param5 = 0 and the object keeps 4. Only
// the analogue transmitter takes it over: its Param5 goes from 2 to 3.
const TPaste g_aPastes[] = {
    {"SchaltenKeepsStatusLed", 1, {{"Param3", 1}, {"Param4", 3}, {"Param5", 0}}, {{"Param3", 1}, {"Param4", 3}, {"Param5", 4}}},
    {"DimmenKeepsStatusLed", 2,
     {{"Param3", 1}, {"Param4", 0}, {"Param5", 1}, {"Param6", 0}, {"Param7", 2}, {"Param8", 3}, {"Param9", 0},
      {"Param10", 99}, {"Param11", 5}},
     {{"Param3", 1}, {"Param4", 0}, {"Param5", 1}, {"Param6", 4}, {"Param7", 2}, {"Param8", 3}, {"Param10", 99},
      {"Param11", 5}}},
    {"JalousieKeepsStatusLed", 3,
     {{"Param3", 0}, {"Param4", 0}, {"Param5", 0}, {"Param6", 4}, {"Param7", 9}, {"Param8", 0}, {"Param9", 8}},
     {{"Param3", 0}, {"Param4", 0}, {"Param5", 4}, {"Param6", 4}, {"Param7", 9}, {"Param8", 0}, {"Param9", 8}}},
    {"KeineFktTakesNothing", 0, {{"Param3", 0}}, {{"Param3", 2}}},
    {"LichtszeneKeepsStatusLed", 4, {{"Param4", 0}, {"Param5", 33}}, {{"Param4", 4}, {"Param5", 33}, {"Bool3", 1}}},
    {"WertgeberKeepsStatusLed", 5, {{"Param3", 1}, {"Param5", 0}, {"Param6", 3}, {"Param7", 2}, {"Param8", 17}},
     {{"Param3", 1}, {"Param5", 4}, {"Param6", 3}, {"Param7", 2}, {"Param8", 17}}},
    {"AnalogTakesStatusLedAndFunction", 6,
     {{"Param3", 1}, {"Param4", 2}, {"Param5", 3}, {"Param6", 0}, {"Param7", 10}, {"Param8", 1000}, {"Param9", 2},
      {"Param10", 30}, {"Param11", 11}, {"Param12", 65535}},
     {{"Param3", 1}, {"Param4", 2}, {"Param5", 3}, {"Param6", 0}, {"Param7", 10}, {"Param8", 1000}, {"Param9", 2},
      {"Param10", 30}, {"Param11", 11}, {"Param12", 65535}, {"Param1", 0}}},
    {"ReglerKeepsStatusLed", 7, {{"Param3", 0}, {"Param5", 2}}, {{"Param3", 4}, {"Param5", 2}}},
};

INSTANTIATE_TEST_SUITE_P(Pastes, TTastenFunktionPasteTest, ::testing::ValuesIn(g_aPastes),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(TTastenFunktionTest, EinfuegenTakesOnlyTheNameOfTheFirstRecordOfTheType)
{
    TFunktionBasis* p = Neu(Fabrik<TTastenFunktionSchalten>());
    std::map<int, TDatenStruktur> map;
    map[5].Typ = 6360;
    map[5].Name = "Dimmer";
    EXPECT_FALSE(p->Einfuegen(map));
    map[7].Typ = 6359;
    map[7].Name = "Zweiter";
    // Inserted after entry 7, but a std::map is walked in key order, so 6 comes first among the
    // records of type 6359. Entry 5 comes before both and is passed over because of its type.
    map[6].Typ = 6359;
    map[6].Name = "Erster";
    map[6].Param3 = 1;
    EXPECT_TRUE(p->Einfuegen(map));
    EXPECT_EQ(p->GetName(false), "Erster");
    TDatenStruktur d;
    p->Write(d);
    // The source has 1 here; the default 2 shows that the parameters were not taken along with the
    // name.
    EXPECT_EQ(d.Param3, 2);
}

// --- Analogue value transmitter ---------------------------------------------------------------------

class TAnalogWertgeberTest : public TTastenFunktionTest
{
protected:
    TAnalogWertgeberTest()
    {
        // The concrete type is needed for ModifyAnalogWertgeberObjekte and CheckAndSetWert, which
        // the tests call directly.
        pAnalog = Neu<TTastenFunktionAnalogWertgeber>(Fabrik<TTastenFunktionAnalogWertgeber>());
    }
    // Sets the function through the record and not through row 7, because a choice in the grid is
    // undone when no key stands behind the parent handle. Writing the record afterwards keeps Feld
    // in step with the object, and the rebuild shows the rows of the new function.
    void Funktion(int nFunktion)
    {
        TDatenStruktur d = *Datensatz(pAnalog->GetHandle());
        d.Param4 = nFunktion;
        pAnalog->InitFromDB(d);
        Host.Kav().SchreibeDatensatz(pAnalog);
        Baue(pAnalog);
    }
    TTastenFunktionAnalogWertgeber* pAnalog = nullptr;
};

struct TEis10
{
    const char* pszName;
    const char* pszText;
    bool bFehler;
    const char* pszGespeichert;
    int nWert;
};

class TAnalogEis10Test : public TAnalogWertgeberTest, public ::testing::WithParamInterface<TEis10>
{
};

TEST_P(TAnalogEis10Test, TextIsCheckedAndStored)
{
    const TEis10& t = GetParam();
    // Makes the comma the decimal separator, so that "12,5" is read as 12.5 whatever the machine's
    // settings are.
    TDezimaltrenner Komma(',');
    Funktion(2);
    EXPECT_EQ(RowIds(Grid), (std::vector<int>{6, 7, 14, 8}));
    EXPECT_EQ(Wert(Grid, 14).sText, "0");
    // The dialog must be announced before the text is entered, since the check runs during
    // SetzeText.
    if (t.bFehler)
        Dialogs->Expect(IDOK, "Fehler", "is not a valid floating point value");
    SetzeText(Grid, 14, t.pszText);
    EXPECT_EQ(Feld(pAnalog, "Param12"), t.nWert);
    if (t.bFehler) {
        EXPECT_TRUE(Gepostet().empty());
    } else {
        // Also expected for "-3", which is limited to 0, the value already stored: here the
        // changed text decides, not the resulting number.
        EXPECT_EQ(Gepostet(), std::vector<UINT>{WM_USER_AKTUALISIEREANDERE});
    }
    // After an error the cell returns to the stored "0"; after a correction it shows the corrected
    // number and not the text typed.
    EXPECT_EQ(Wert(Grid, 14).sText, t.pszGespeichert);
}

// The range is 0 to 65535, and a number outside it is moved to the nearer end without a dialog;
// only text that is no number brings one up. 12,5 becomes 13, so a half is rounded up and not to
// the even neighbour 12.
const TEis10 g_aEis10[] = {
    {"InRange", "1234", false, "1234", 1234},
    {"AboveMaximum", "70000", false, "65535", 65535},
    {"BelowMinimum", "-3", false, "0", 0},
    {"FractionRounded", "12,5", false, "13", 13},
    {"NotANumber", "abc", true, "0", 0},
    {"Empty", "", true, "0", 0},
};

INSTANTIATE_TEST_SUITE_P(Texte, TAnalogEis10Test, ::testing::ValuesIn(g_aEis10),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(TAnalogWertgeberTest, UnchangedEis10TextDoesNothing)
{
    Funktion(2);
    SetzeText(Grid, 14, "0");
    Host.Pump();
    EXPECT_EQ(Host.Kav().Anzahl(WM_USER_SETMODIFIED), 0);
}

TEST_F(TAnalogWertgeberTest, BrightnessSnapsToFiftyTemperatureIsTakenAsEntered)
{
    Funktion(1);
    // 1234 / 50 = 24.68, rounded to 25, gives 1250.
    SetzeSpin(Grid, 12, 1234);
    EXPECT_EQ(Feld(pAnalog, "Param8"), 1250);
    // The grid shows the value stored, not the one typed.
    EXPECT_EQ(Wert(Grid, 12).sText, "1250");
    EXPECT_EQ(Wert(Grid, 12).nSpinWert, 1250);
    Baue(pAnalog);
    // 1225 lies exactly between two steps: 24.5 goes up to 25 and again gives 1250. The cell must
    // be corrected even though the record already holds this value.
    SetzeSpin(Grid, 12, 1225);
    EXPECT_EQ(Feld(pAnalog, "Param8"), 1250);
    EXPECT_EQ(Wert(Grid, 12).sText, "1250");
    EXPECT_TRUE(Gepostet().empty());  // the value stored already: nothing written
    Baue(pAnalog);
    // 1274 / 50 = 25.48 is rounded down to 25, so the same step is reached from above.
    SetzeSpin(Grid, 12, 1274);
    EXPECT_EQ(Feld(pAnalog, "Param8"), 1250);
    Funktion(0);
    SetzeSpin(Grid, 10, 23);
    EXPECT_EQ(Feld(pAnalog, "Param10"), 23);
}

TEST_F(TAnalogWertgeberTest, FunctionChangeWithoutKeyIsUndone)
{
    // No key behind the parent handle: the key cannot re-create its objects, so the change goes back.
    Baue(pAnalog);
    WaehleWert(Grid, 7, 1);
    EXPECT_EQ(Feld(pAnalog, "Param4"), 0);
    // The view is refreshed although the record is back at 0, because the grid still holds the
    // choice that was undone.
    EXPECT_EQ(Gepostet(), std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT});
    Baue(pAnalog);
    EXPECT_EQ(RowIds(Grid), (std::vector<int>{6, 7, 10, 8}));
    EXPECT_FALSE(pAnalog->ModifyAnalogWertgeberObjekte(false));
}

TEST_F(TAnalogWertgeberTest, StepRowOnlyForEis10WithAdjustment)
{
    Funktion(2);
    // Function 2 alone shows rows 6, 7, 14 and 8. The adjustment adds row 9, as it does for
    // function 0, and in addition row 15.
    WaehleWert(Grid, 8, 1);
    Baue(pAnalog);
    EXPECT_EQ(RowIds(Grid), (std::vector<int>{6, 7, 14, 8, 9, 15}));
    // The text belongs to the default 3 in Param11: the field stores the code of the choice and
    // not the step shown.
    EXPECT_EQ(Wert(Grid, 15).sText, "10");
    WaehleWert(Grid, 15, 11);
    EXPECT_EQ(Feld(pAnalog, "Param11"), 11);
}

TEST_F(TAnalogWertgeberTest, CheckAndSetWertWithoutMessage)
{
    AnsiString s = "x";
    // False means that the text is no number, and the string stays as it was. With the last
    // argument false no dialog appears.
    EXPECT_FALSE(pAnalog->CheckAndSetWert(s, 0, 10, false));
    EXPECT_EQ(s, "x");
    s = "11";
    // True does not mean that the entry was within range: 11 is above 10, is limited to 10 and
    // written back into the string. A caller must therefore use the string after the call.
    EXPECT_TRUE(pAnalog->CheckAndSetWert(s, 0, 10, false));
    EXPECT_EQ(s, "10");
}

} // namespace
