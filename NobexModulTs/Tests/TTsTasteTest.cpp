// Tests of a key and its function container: the factory, the communication objects under the key's
// DON number, the order of a function change, refusals at every step, the grid and the record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "E_DataBasis.h"
#include "TEibHandle.h"
#include "TFunktionBasisTestHilfe.h"
#include "TMemoryStream.h"
#include "TNobSpinEdit.h"
#include "TTastenFunktionAnalogWertgeber.h"
#include "TTastenFunktionDimmen.h"
#include "TTastenFunktionSchalten.h"
#include "TTsTaste.h"
#include "TWippenFunktionSchalten.h"

using namespace TsTest;
using namespace NobexModulTs;

namespace {

constexpr int nBetaetigung = 800; // parent of the keys

// Fixture for the key tests. The host side takes over the unique_ptr of a key, so the tests work
// with plain pointers and must not delete them.
class TTsTasteTest : public TModulTest
{
protected:
    // A negative nFunktion leaves the key without any function object, which is not the same as
    // function 0, a real object with type 6358 and variant 9.
    TTsTaste* NeueTaste(int nNummer, int nFunktion)
    {
        auto* p = Host.Kav().Uebernehme(std::make_unique<TTsTaste>(Host.Host(), nSystem, nBetaetigung,
                                                                   "Taste " + std::to_string(nNummer), nNummer, 0));
        // The record is written twice: here so that the key is in the database before its function
        // is made, and again after CreateFunction so that Param3 and Param4 name the new function.
        Host.Kav().SchreibeDatensatz(p);
        if (nFunktion >= 0) {
            EXPECT_TRUE(p->CreateFunction(nFunktion));
        }
        Host.Kav().SchreibeDatensatz(p);
        Leeren();
        return p;
    }
    // Variant held under the key's own DON number; the tests read 0 as "no objects there".
    int Variante(const TTsTaste* p) { return Host.VarianteVon(p->GetHandle(), p->GetDonNummer()); }
    // The key as the host loads it: its record names pFunktion under that function number.
    void LadeMit(TTsTaste* p, const TFunktionBasis* pFunktion, int nNummer)
    {
        // Works on a copy, so the stored record keeps its values; Param3 carries the function's
        // handle and Param4 its number. DatenAbgleich has to follow InitFromDB, since it turns the
        // handle into the function object. A failing ASSERT_TRUE leaves this helper but not the
        // calling test.
        TDatenStruktur d = *Datensatz(p->GetHandle());
        d.Param3 = pFunktion->GetHandle();
        d.Param4 = nNummer;
        p->InitFromDB(d);
        ASSERT_TRUE(p->DatenAbgleich(false, false));
    }
    void Baue(TTsTaste* p, int nSpalte = -1, int nZeile = -1)
    {
        Grid.Reset(2);
        p->BuildInfoWindow(&Grid, nullptr, true, nSpalte, nZeile);
    }
};

// One row of the factory table: a function number and what the key must make of it. The type is
// 6358 plus the number, for example 6358 + 5 = 6363 for the value transmitter.
struct TFabrikFall
{
    // Becomes part of the test's name, where gtest accepts no blanks or slashes; that is why it is
    // kept apart from pszName8 with texts such as "Schalten/Tasten".
    const char* pszName;
    int nNummer;
    int nTyp;
    // Does not follow from the number: function 4 has variant 5 and function 5 has variant 4, so
    // the two are easily swapped.
    int nVariante;
    const char* pszName8;  // the function object's name (UTF-8)
};

class TTsTasteFabrikTest : public TTsTasteTest, public ::testing::WithParamInterface<TFabrikFall>
{
};

// Key 4 stands for all rows: its DON number is 4 * 100 = 400, and as an even key it lies on side
// 1.
TEST_P(TTsTasteFabrikTest, NumberGivesClassNameAndObjects)
{
    const TFabrikFall& f = GetParam();
    TTsTaste* p = NeueTaste(4, -1);
    ASSERT_TRUE(p->CreateFunction(f.nNummer));
    EXPECT_EQ(p->GetFunctionType(), f.nTyp);
    EXPECT_EQ(p->GetFunctionTypeFromNumber(f.nNummer), f.nTyp);
    EXPECT_EQ(p->GetFunktionObjekt()->GetName(false), Ansi(f.pszName8));
    EXPECT_EQ(p->GetFunktionObjekt()->GetTastenSeite(), 1);
    EXPECT_EQ(Host.VarianteVon(p->GetHandle(), 400), f.nVariante);
    // Resource check (54), making the objects (3), registering the function (0). No removal stands
    // in between because the key had no function before.
    EXPECT_EQ(Host.Codes(), (std::vector<int>{54, 3, 0}));
    EXPECT_EQ(p->GetFunktionsNummer(), f.nNummer);
}

const TFabrikFall g_aFabrik[] = {
    {"KeineFunktion", 0, 6358, 9, "Keine Funktion"},
    {"Schalten", 1, 6359, 1, "Schalten/Tasten"},
    {"Dimmen", 2, 6360, 2, "Dimmen"},
    {"Jalousie", 3, 6361, 3, "Jalousie"},
    {"Lichtszene", 4, 6362, 5, "Lichtszenennebenstelle"},
    {"Wertgeber", 5, 6363, 4, "Wertgeber"},
    {"Regler", 7, 6365, 10, "Betriebsmodus-Umschaltung"},
};

INSTANTIATE_TEST_SUITE_P(Nummern, TTsTasteFabrikTest, ::testing::ValuesIn(g_aFabrik),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(TTsTasteTest, KeyNumberGivesDonNumberAndSide)
{
    TTsTaste* p3 = NeueTaste(3, 2);
    EXPECT_EQ(Host.VarianteVon(p3->GetHandle(), 300), 2);
    EXPECT_EQ(p3->GetFunktionObjekt()->GetTastenSeite(), 0);
    // The side comes from the argument, not from the key's own number 3: odd numbers give 0, even
    // ones 1, and zero or a negative number gives -1.
    for (const auto& [nNummer, nSeite] : std::vector<std::pair<int, int>>{{0, -1}, {-2, -1}, {7, 0}, {8, 1}})
        EXPECT_EQ(p3->GetTastenSeite(nNummer), nSeite) << nNummer;
}

// Numbers that name no function must fail before the host hears of the change, so that the old
// function and its objects need no undo.
TEST_F(TTsTasteTest, NumbersWithoutFunctionFail)
{
    TTsTaste* p = NeueTaste(1, 1);
    TFunktionBasis* pAlt = p->GetFunktionObjekt();
    EXPECT_FALSE(p->CreateFunction(8));
    EXPECT_FALSE(p->CreateFunction(-1));
    EXPECT_TRUE(Host.Aufrufe().empty());
    // Number 6 differs from 8 and -1: it also fails, but with a message box. It is the number
    // under which the analogue transmitter is loaded in later tests.
    Dialogs->Expect(IDOK, "Error", "Unknown function");
    EXPECT_FALSE(p->CreateFunction(6));
    EXPECT_TRUE(Host.Aufrufe().empty());
    EXPECT_EQ(p->GetFunktionObjekt(), pAlt);
    EXPECT_EQ(Variante(p), 1);

    // Here the function number is valid and the key's own number 0 is the reason for the refusal,
    // again without a call to the host.
    TTsTaste* pOhneNummer = NeueTaste(0, -1);
    EXPECT_FALSE(pOhneNummer->CreateFunction(1));
    EXPECT_TRUE(Host.Aufrufe().empty());
}

// The results differ on purpose: removing objects that do not exist counts as done, while making
// objects or deleting the function needs a function object and fails.
TEST_F(TTsTasteTest, WithoutFunctionObject)
{
    TTsTaste* p = NeueTaste(2, -1);
    EXPECT_FALSE(p->DeleteFunction(true));
    EXPECT_TRUE(p->DeleteObjects(true));
    EXPECT_FALSE(p->CreateObjects(false));
    // The qualified name calls the container's version directly and bypasses the key's; with
    // nothing to delete it returns true where the key's own returns false.
    EXPECT_TRUE(p->TFunktionsContainer::DeleteFunction(false));
    EXPECT_EQ(p->GetFunctionType(), -1);
    EXPECT_FALSE(p->CallDONRessourcenCheck(p, {}));
    // The events of a function row have no function to go to.
    TCell Zeile;
    // Rows 0 and 1 belong to the key itself; 12 is a row of the dimming function, so the key would
    // have to pass these events on.
    Zeile.nRowId = 12;
    TNobSpinEdit Spin;
    p->GridComboBoxChange(nullptr, Zeile, 1, 5);
    p->GridExitCell(&Grid, &Spin, Zeile, 1, 5);
    p->GridSpinEditOverflow(&Grid, &Spin, Zeile, 1, 5, 300.0);
    EXPECT_TRUE(Host.Aufrufe().empty());
    EXPECT_TRUE(Gepostet().empty());
    // Without a function the name lacks the bracketed part, compare "Taste 1 [Schalten/Tasten]".
    EXPECT_EQ(p->GetName(false), "Taste 2");
}

TEST_F(TTsTasteTest, DeleteFunctionRemovesObjectsThenTheFunction)
{
    TTsTaste* p = NeueTaste(2, 2);
    // The host keeps the function object: its objects come back.
    Host.SkriptUserDevice(1, 0);
    EXPECT_FALSE(p->DeleteFunction(true));
    // Objects removed (3), deletion of the function refused (1), objects made again (3). The
    // variant is back at 2 afterwards, so the failed call leaves a working key.
    EXPECT_EQ(Host.Codes(), (std::vector<int>{3, 1, 3}));
    EXPECT_EQ(Variante(p), 2);
    EXPECT_EQ(p->GetFunctionType(), 6360);

    Leeren();
    // The scripted refusal held for one call, so the same request now succeeds and needs no second
    // 3.
    EXPECT_TRUE(p->DeleteFunction(true));
    EXPECT_EQ(Host.Codes(), (std::vector<int>{3, 1}));
    EXPECT_EQ(p->GetFunktionObjekt(), nullptr);
    EXPECT_EQ(p->GetFunktionHandle(), 0);
    EXPECT_EQ(Variante(p), 0);
    EXPECT_EQ(Host.Kav().AnzahlDatensaetze(6360), 0);
}

// --- Refusals ---------------------------------------------------------------------------------------

enum class TSchritt { Ressourcen, Nachfrage, NeueObjekte, Registrierung, AlteFunktion };

// One refusal: the step at which the change from function 2 to 3 is stopped, and the complete
// sequence of codes expected for it.
struct TAblehnung
{
    const char* pszName;
    TSchritt eSchritt;
    std::vector<int> lstCodes; // what the key sends, its undo included
};

// gtest finds this overload through the argument's type and prints the name in its messages
// instead of the bytes of the struct.
void PrintTo(const TAblehnung& a, std::ostream* os)
{
    *os << a.pszName;
}

class TTsTasteAblehnungTest : public TTsTasteTest, public ::testing::WithParamInterface<TAblehnung>
{
};

// Changes key 1 from dimming (2) to the blind function (3) and has one step refused. Whatever was
// done up to that step must be undone, so the checks after the switch are the same for all rows
// and only the codes differ.
TEST_P(TTsTasteAblehnungTest, RefusedChangeLeavesKeyFunctionObjectsAndRecordsAsTheyWere)
{
    TTsTaste* p = NeueTaste(1, 2);
    // The old function with values of its own, so that they have to come back from its record.
    TFunktionBasis* pAlt = p->GetFunktionObjekt();
    // Kept as a number because the change may delete the old function; pAlt is not used after it,
    // and the later checks compare handles instead of pointers.
    const int nAltHandle = pAlt->GetHandle();
    pAlt->SetName("Dimmen Flur");
    pAlt->SetPosId(2);
    TDatenStruktur Eigen = *Datensatz(nAltHandle);
    Eigen.Param10 = 7;
    pAlt->InitFromDB(Eigen);
    Host.Kav().SchreibeDatensatz(pAlt);
    const TDatenStruktur FunktionVorher = *Datensatz(nAltHandle);
    // Guards the premise: if the value 7 had not reached the record, the comparison at the end
    // could not tell a restored function from one with default values.
    ASSERT_EQ(FunktionVorher.Param10, 7);
    const TDatenStruktur TasteVorher = *Datensatz(p->GetHandle());
    // The numbers of records and handles show whether a half-made new function left something
    // behind, even where the key itself looks unchanged.
    const int nDatensaetze = static_cast<int>(Host.Kav().Datensaetze().size());
    const int nHandles = Host.Kav().HandleManager().GetAnzahl();
    // A linked object makes the host side ask before it is removed. Hence the steps behind the
    // resource check expect the question, and the first case, which stops earlier, does not.
    Host.Kav().FindeKommObjekt(p->GetHandle(), 31)->bVerknuepft = true;

    switch (GetParam().eSchritt) {
    case TSchritt::Ressourcen:
        Host.SkriptUserDevice(54, 0);
        break;
    case TSchritt::Nachfrage:
        Dialogs->Expect(IDNO, "Bestätigen"_ansi);
        break;
    case TSchritt::NeueObjekte:
        Dialogs->Expect(IDYES, "Bestätigen"_ansi);
        // The first answer grants the removal of the old objects, the second refuses the new ones.
        // Both requests use code 3, so their order is what tells them apart.
        Host.Kav().SkriptModifyAntwort(1);
        Host.Kav().SkriptModifyAntwort(0);
        break;
    case TSchritt::Registrierung:
        Dialogs->Expect(IDYES, "Bestätigen"_ansi);
        Host.SkriptUserDevice(0, 0);
        break;
    case TSchritt::AlteFunktion:
        Dialogs->Expect(IDYES, "Bestätigen"_ansi);
        Host.SkriptUserDevice(1, 0);
        break;
    }

    // Through the grid, as the user changes the function.
    Baue(p);
    // Drops what building the grid caused; the answers scripted above stay in place for the
    // change.
    Leeren();
    WaehleWert(Grid, 1, 3);

    // Traced for "Registration": check (54), old objects removed (3), old function deleted (1),
    // new objects made (3), registration refused (0), then new objects removed (3), old function
    // registered (0), its objects made (3). A refusal before the deletion needs less: after {54,
    // 3} nothing is gone yet, and {54, 3, 1, 3} has to bring back the objects alone.
    EXPECT_EQ(Host.Codes(), GetParam().lstCodes);
    TFunktionBasis* pJetzt = p->GetFunktionObjekt();
    ASSERT_NE(pJetzt, nullptr);
    EXPECT_TRUE(Host.Kav().IstLebendig(pJetzt));
    EXPECT_EQ(pJetzt->GetHandle(), nAltHandle);
    // The side is not to be lost on the way back: key 1 is odd, so its restored function lies on
    // side 0 again.
    EXPECT_EQ(pJetzt->GetTastenSeite(), 0);
    EXPECT_EQ(p->GetFunktionHandle(), nAltHandle);
    EXPECT_EQ(p->GetFunktionsNummer(), 2);
    EXPECT_EQ(p->GetFunctionType(), 6360);
    EXPECT_EQ(p->GetName(false), "Taste 1 [Dimmen Flur]");
    EXPECT_EQ(Variante(p), 2);
    EXPECT_EQ(*Datensatz(p->GetHandle()), TasteVorher);
    ASSERT_NE(Datensatz(nAltHandle), nullptr);
    // Compares the whole record, so the name, the position and the value 7 must all have returned,
    // not defaults of a newly made dimming function.
    EXPECT_EQ(*Datensatz(nAltHandle), FunktionVorher);
    EXPECT_EQ(Host.Kav().AnzahlDatensaetze(6361), 0);
    EXPECT_EQ(static_cast<int>(Host.Kav().Datensaetze().size()), nDatensaetze);
    EXPECT_EQ(Host.Kav().HandleManager().GetAnzahl(), nHandles);
    // The view is refreshed after a refusal too, because the grid cell already shows the value 3
    // that the key did not accept.
    EXPECT_EQ(Gepostet(WM_USER_AKTUALISIEREANSICHT).size(), 1u);
    // This message goes with a completed change, see ChoosingAFunctionWritesTheKeyAndRefreshes,
    // and must be missing here.
    EXPECT_EQ(Host.Kav().Anzahl(WM_USER_ABGLEICHFORMVERW, true), 0);
}

// After the old function went, a refusal removes the new objects (3, variant 0), registers the old
// function again (0) and makes its objects (3).
const TAblehnung g_aAblehnungen[] = {
    {"ResourceCheck", TSchritt::Ressourcen, {54}},
    {"UserKeepsLinkedObject", TSchritt::Nachfrage, {54, 3}},
    {"RemovalOfOldFunction", TSchritt::AlteFunktion, {54, 3, 1, 3}},
    {"NewObjects", TSchritt::NeueObjekte, {54, 3, 1, 3, 3, 0, 3}},
    {"Registration", TSchritt::Registrierung, {54, 3, 1, 3, 0, 3, 0, 3}},
};

INSTANTIATE_TEST_SUITE_P(Schritte, TTsTasteAblehnungTest, ::testing::ValuesIn(g_aAblehnungen),
                         [](const auto& info) { return std::string(info.param.pszName); });

// With no old function the undo is shorter: after the refused registration (0) the last 3 removes
// the new objects, and nothing is registered again. The key returns to number -1 and no handle
// stays in use.
TEST_F(TTsTasteTest, RefusedRegistrationOfAFirstFunctionLeavesNoObjects)
{
    TTsTaste* p = NeueTaste(5, -1);
    const int nHandles = Host.Kav().HandleManager().GetAnzahl();
    Host.SkriptUserDevice(0, 0);
    EXPECT_FALSE(p->CreateFunction(1));
    EXPECT_EQ(Host.Codes(), (std::vector<int>{54, 3, 0, 3}));
    EXPECT_EQ(p->GetFunktionObjekt(), nullptr);
    EXPECT_EQ(p->GetFunktionsNummer(), -1);
    EXPECT_EQ(Variante(p), 0);
    EXPECT_EQ(Host.Kav().HandleManager().GetAnzahl(), nHandles);
}

// --- Grid and container -----------------------------------------------------------------------------

TEST_F(TTsTasteTest, GridShowsNameFunctionAndTheFunctionsRows)
{
    TTsTaste* p = NeueTaste(1, 1);
    Baue(p, 1, 4);
    // Rows 0 and 1 come from the key, 6 to 8 from the switching function, which adds its rows to
    // the same grid.
    EXPECT_EQ(RowIds(Grid), (std::vector<int>{0, 1, 6, 7, 8}));
    EXPECT_EQ(Caption(Grid, 0), "Tastenbezeichnung");
    EXPECT_EQ(Caption(Grid, 1), "Funktion der Taste");
    EXPECT_EQ(Wert(Grid, 1).sText, "Schalten/Tasten");
    // The values are function numbers in the order of the list, not positions: 5 stands before 4,
    // and 6 is not offered at all.
    EXPECT_EQ(ComboWerte(Grid, 1), (std::vector<int>{0, 1, 2, 3, 5, 4, 7}));
    EXPECT_EQ(Wert(Grid, 1).nHelpIndex, 1046);
    // The function's and the container's active cell.
    const auto lst = Gepostet(WM_USER_SETACTIVECELL);
    // The function posts first and the key second, so the last message carries the cell given to
    // Baue: column 1 in wParam, row 4 in lParam.
    ASSERT_EQ(lst.size(), 2u);
    EXPECT_EQ(lst[1].wParam, 1u);
    EXPECT_EQ(lst[1].lParam, 4);
    EXPECT_EQ(p->GetName(false), "Taste 1 [Schalten/Tasten]");

    // A function row goes to the function.
    Leeren();
    WaehleWert(Grid, 7, 1);
    EXPECT_EQ(Datensatz(p->GetFunktionHandle())->Param3, 1);
    EXPECT_EQ(Gepostet(), std::vector<UINT>{WM_USER_AKTUALISIEREANDERE});
}

TEST_F(TTsTasteTest, ChoosingAFunctionWritesTheKeyAndRefreshes)
{
    TTsTaste* p = NeueTaste(1, 2);
    Baue(p);
    Leeren();
    WaehleWert(Grid, 1, 3);
    // Number and handle must change together, since a loaded key finds its function through Param3
    // and takes its number from Param4.
    EXPECT_EQ(Datensatz(p->GetHandle())->Param4, 3);
    EXPECT_EQ(Datensatz(p->GetHandle())->Param3, p->GetFunktionHandle());
    EXPECT_EQ(Gepostet(),
              (std::vector<UINT>{WM_USER_TREESORT, WM_USER_UPDATETREENAMES, WM_USER_TREESORT, WM_USER_UPDATETREENAMES,
                                 WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT, WM_USER_UPDATETREENAMES}));
}

// The argument is a function number such as 5, not a type such as 6363. Setting the present number
// is a success without host calls or messages; a refused change returns false and keeps the
// number.
TEST_F(TTsTasteTest, SetFunctionType)
{
    TTsTaste* p = NeueTaste(1, 1);
    EXPECT_TRUE(p->SetFunctionType(1));
    EXPECT_TRUE(Host.Aufrufe().empty());
    EXPECT_TRUE(Gepostet().empty());
    EXPECT_TRUE(p->SetFunctionType(5));
    EXPECT_EQ(Datensatz(p->GetHandle())->Param4, 5);
    Host.SkriptUserDevice(54, 0);
    EXPECT_FALSE(p->SetFunctionType(2));
    EXPECT_EQ(p->GetFunktionsNummer(), 5);
}

// A key loaded with number -1 and no function repairs itself when the grid is built: it reports
// the number, then creates function 0. Both boxes must be expected in this order before Baue.
TEST_F(TTsTasteTest, NegativeFunctionNumberIsReportedAndRepaired)
{
    TTsTaste* p = NeueTaste(1, -1);
    TDatenStruktur d = *Datensatz(p->GetHandle());
    d.Param4 = -1;
    p->InitFromDB(d);
    Dialogs->Expect(IDOK, "Fehler", "Fehler: Keine gültige Funktionsnummer!"_ansi);
    Dialogs->Expect(IDOK, "Fehler",
                    "Ausgewählte Tastenfunktion kann nicht angezeigt werden.\nUnbekannte Tastenfunktion: -1\n"
                    "Erzeuge TastenfunktionKeine Funktion"_ansi);
    Baue(p);
    EXPECT_EQ(p->GetFunctionType(), 6358);
    EXPECT_EQ(Wert(Grid, 1).sText, "Keine Funktion");
    EXPECT_EQ(RowIds(Grid), (std::vector<int>{0, 1, 6}));
    EXPECT_EQ(Variante(p), 9);
    // Both boxes on the host window: the error with an OK button alone, the repair as a warning.
    const auto lstBoxen = Dialogs->Shown();
    ASSERT_EQ(lstBoxen.size(), 2u);
    EXPECT_EQ(lstBoxen[0].nFlags, MB_OK);
    EXPECT_EQ(lstBoxen[1].nFlags, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(lstBoxen[0].hOwner, static_cast<HWND>(Host.Host()));
    EXPECT_EQ(lstBoxen[1].hOwner, static_cast<HWND>(Host.Host()));
}

// A repair that the host refuses (its resource check) keeps the bad number and the record: the next
// display reports and repairs it again.
TEST_F(TTsTasteTest, RefusedRepairOfANegativeFunctionNumberIsTriedAgainAtTheNextDisplay)
{
    TTsTaste* p = NeueTaste(1, -1);
    TDatenStruktur d = *Datensatz(p->GetHandle());
    d.Param4 = -1;
    p->InitFromDB(d);
    // Puts the key's state after loading into the stored record, so the comparison below starts
    // from the bad number.
    p->Write(*Datensatz(p->GetHandle()));
    const TDatenStruktur Vorher = *Datensatz(p->GetHandle());
    // A handler answers every call until it is taken away, whereas a scripted answer serves one;
    // two displays in a row need the lasting refusal.
    Host.SetUserDeviceHandler(54, [](tagWmUserDevice&) -> LRESULT { return 0; });
    for (int nAnzeige = 0; nAnzeige < 2; ++nAnzeige)
    {
        Dialogs->Expect(IDOK, "Fehler", "Fehler: Keine gültige Funktionsnummer!"_ansi);
        Dialogs->Expect(IDOK, "Fehler",
                        "Ausgewählte Tastenfunktion kann nicht angezeigt werden.\nUnbekannte Tastenfunktion: -1\n"
                        "Erzeuge TastenfunktionKeine Funktion"_ansi);
        Baue(p);
        // Checked in each pass, so that boxes missing in one display cannot be hidden by the
        // other.
        Dialogs.Check();
        EXPECT_EQ(p->GetFunktionsNummer(), -1) << nAnzeige;
        EXPECT_EQ(Datensatz(p->GetHandle())->Param4, Vorher.Param4) << nAnzeige;
        EXPECT_EQ(Datensatz(p->GetHandle())->Param3, Vorher.Param3) << nAnzeige;
    }
    // Granted, the repair is made and written.
    Host.SetUserDeviceHandler(54, nullptr);
    Dialogs->Expect(IDOK, "Fehler", "Fehler: Keine gültige Funktionsnummer!"_ansi);
    Dialogs->Expect(IDOK, "Fehler",
                    "Ausgewählte Tastenfunktion kann nicht angezeigt werden.\nUnbekannte Tastenfunktion: -1\n"
                    "Erzeuge TastenfunktionKeine Funktion"_ansi);
    Baue(p);
    EXPECT_EQ(p->GetFunktionsNummer(), 0);
    EXPECT_EQ(Datensatz(p->GetHandle())->Param4, 0);
}

TEST_F(TTsTasteTest, LeavingAFunctionsCellReachesTheFunction)
{
    // A spin cell: the dimming function's time factor.
    TTsTaste* p = NeueTaste(1, 2);
    Baue(p);
    Leeren();
    SetzeSpin(Grid, 12, 9);
    EXPECT_EQ(Datensatz(p->GetFunktionHandle())->Param10, 9);
    EXPECT_EQ(Gepostet(), std::vector<UINT>{WM_USER_AKTUALISIEREANDERE});

    // An edit cell: the EIS 10 value of a loaded analogue transmitter (whose number the list lacks).
    TTsTaste* pTaste = NeueTaste(2, -1);
    auto* pAnalog = Host.Kav().Uebernehme(
        std::make_unique<TTastenFunktionAnalogWertgeber>(Host.Host(), nSystem, pTaste->GetHandle(), "Analog", 0));
    // The defaults are written into the record first and Param4 is changed afterwards, so the
    // transmitter is loaded with sound defaults apart from this one choice.
    TDatenStruktur a;
    pAnalog->SetDefaultFunctionValues();
    pAnalog->Write(a);
    a.Param4 = 2;
    pAnalog->InitFromDB(a);
    Host.Kav().SchreibeDatensatz(pAnalog);
    LadeMit(pTaste, pAnalog, 6);
    // Number 6 is reported because the list lacks it, but no repair box follows as with -1: the
    // key has a function object, which stays and supplies row 14.
    Dialogs->Expect(IDOK, "Fehler", "Fehler: Keine gültige Funktionsnummer!"_ansi);
    Baue(pTaste);
    Leeren();
    SetzeText(Grid, 14, "300");
    EXPECT_EQ(Datensatz(pAnalog->GetHandle())->Param12, 300);
    EXPECT_EQ(Gepostet(), std::vector<UINT>{WM_USER_AKTUALISIEREANDERE});
}

TEST_F(TTsTasteTest, RenameRenamesTheObjectsAndReportsAFailure)
{
    TTsTaste* p = NeueTaste(1, 2);
    Baue(p);
    Leeren();
    SetzeText(Grid, 0, "Licht Flur");
    EXPECT_EQ(p->GetName(false), "Licht Flur [Dimmen]");
    EXPECT_EQ(Datensatz(p->GetHandle())->Name, "Licht Flur");
    for (const auto* k : Host.Kav().KommObjekteVon(p->GetHandle()))
        EXPECT_EQ(k->sName, "Licht Flur");
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE, WM_USER_UPDATETREENAMES}));

    // Refuses the renaming of the objects. The key reports this but keeps the new name, and its
    // record gets "Licht Bad" all the same.
    Host.SkriptDatenTransport(18, 0);
    Dialogs->Expect(IDOK, "Fehler", "Das Objekt konnte nicht umbenannt werden.");
    Baue(p);
    SetzeText(Grid, 0, "Licht Bad");
    EXPECT_EQ(Datensatz(p->GetHandle())->Name, "Licht Bad");

    // The same name again asks the host for no renaming; the record is written and the views told.
    Baue(p);
    Leeren();
    // A different name is planted in the record, otherwise it could not be seen that the unchanged
    // name is written once more.
    Datensatz(p->GetHandle())->Name = "alt";
    SetzeText(Grid, 0, "Licht Bad");
    EXPECT_TRUE(Host.Aufrufe().empty());
    EXPECT_EQ(Datensatz(p->GetHandle())->Name, "Licht Bad") << "the record is written";
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE, WM_USER_UPDATETREENAMES}));
}

TEST_F(TTsTasteTest, LoadedKeyFindsItsFunctionAndWritesItsRecordBack)
{
    TTsTaste* pNeu = NeueTaste(5, 1);
    const TDatenStruktur Gespeichert = *Datensatz(pNeu->GetHandle());
    EXPECT_EQ(Gespeichert.Typ, 6356);
    EXPECT_EQ(Gespeichert.Param5, 5);
    EXPECT_EQ(Gespeichert.Param4, 1);
    EXPECT_EQ(Gespeichert.Param3, pNeu->GetFunktionHandle());

    // The key is built with number 0, so the 5 read below can come only from Param5 of the record.
    // Its function object is the one the first key already uses, found by handle.
    TTsTaste Geladen(Host.Host(), nSystem, nBetaetigung, Gespeichert.Name, 0, Gespeichert.Handle);
    TDatenStruktur d = Gespeichert;
    Geladen.InitFromDB(d);
    EXPECT_EQ(Geladen.GetTastenNummer(), 5);
    EXPECT_TRUE(Geladen.DatenAbgleich(false, false));
    EXPECT_EQ(Geladen.GetFunktionObjekt(), pNeu->GetFunktionObjekt());
    TDatenStruktur Zurueck;
    Geladen.Write(Zurueck);
    Zurueck.Name = Gespeichert.Name;
    EXPECT_EQ(Zurueck.Param3, Gespeichert.Param3);
    EXPECT_EQ(Zurueck.Param4, Gespeichert.Param4);
    EXPECT_EQ(Zurueck.Param5, 5);
    EXPECT_EQ(Geladen.GetFktStatusLed(), 4);

    // A handle that names no function object.
    d.Param3 = Geladen.GetHandle();
    TTsTaste Falsch(Host.Host(), nSystem, nBetaetigung, "x", 0, 0);
    Falsch.InitFromDB(d);
    // Param3 now holds the handle of a key. It exists but is no function object, so the lookup
    // must fail and leave the pointer null.
    EXPECT_FALSE(Falsch.DatenAbgleich(false, false));
    EXPECT_EQ(Falsch.GetFunktionObjekt(), nullptr);
}

TEST_F(TTsTasteTest, PasteCreatesThePastedFunction)
{
    TTsTaste* p = NeueTaste(1, 1);
    TMemoryStream Leer;
    // The table keeps the address of the stream, so the stream is declared first and outlives it.
    TDatenManager<TDatenStruktur> Tabelle(&Leer);
    TDatenStruktur Fremd;
    Fremd.Typ = 6359;
    Tabelle.AddDatensatz(&Fremd);
    AnsiString sText;
    try {
        p->Paste(&Tabelle, sText);
        // Reached only if Paste returns normally; it marks the test as failed, since a table
        // without a key record has to raise the error.
        ADD_FAILURE() << "no error";
    } catch (const E_DataBasis& e) {
        EXPECT_EQ(e.Message, "Taste 1 [Schalten/Tasten]:\nEs wurden keine gültigen Daten gefunden."_ansi);
    }
    TDatenStruktur Quelle;
    Quelle.Typ = 6356;
    Quelle.Param4 = 3;
    Tabelle.AddDatensatz(&Quelle);
    // The table now holds the foreign 6359 record and a 6356 one behind it; Paste passes over the
    // first and creates function 3 from Param4 of the second.
    EXPECT_TRUE(p->Paste(&Tabelle, sText));
    EXPECT_EQ(p->GetFunctionType(), 6361);
    EXPECT_EQ(p->GetFunktionsNummer(), 3);

    Quelle.Param4 = 8;
    TMemoryStream Leer2;
    TDatenManager<TDatenStruktur> Tabelle2(&Leer2);
    Tabelle2.AddDatensatz(&Quelle);
    // A key record with a number that has no function is a plain false, not an exception, and the
    // blind function stays.
    EXPECT_FALSE(p->Paste(&Tabelle2, sText));
    EXPECT_EQ(p->GetFunctionType(), 6361);
}

TEST_F(TTsTasteTest, LoadedAnalogueTransmitterCannotMakeObjects)
{
    TTsTaste* p = NeueTaste(1, -1);
    auto* pAnalog = Host.Kav().Uebernehme(
        std::make_unique<TTastenFunktionAnalogWertgeber>(Host.Host(), nSystem, p->GetHandle(), "Analog", 0));
    LadeMit(p, pAnalog, 6);
    Dialogs->Expect(IDOK, "Error", "Unknown function");
    EXPECT_FALSE(p->CreateObjects(false));

    // Its function change goes through the key and is undone.
    Dialogs->Expect(IDOK, "Error", "Unknown function");
    // The transmitter asks its key to make the objects, so the same box appears as for
    // CreateObjects above.
    EXPECT_FALSE(pAnalog->ModifyAnalogWertgeberObjekte(true));
    // It can still be replaced by a listed function.
    EXPECT_TRUE(p->CreateFunction(1));
    EXPECT_EQ(Variante(p), 1);
}

// A function of a foreign class blocks the change, unlike the loaded analogue transmitter, which
// can be replaced. The key cannot say which objects belong to it and so refuses to remove them.
TEST_F(TTsTasteTest, FunctionOfAnotherKindCannotLoseItsObjects)
{
    // A key record naming a rocker's function: the key does not know its objects.
    TTsTaste* p = NeueTaste(1, -1);
    auto* pFremd = Host.Kav().Uebernehme(
        std::make_unique<TWippenFunktionSchalten>(Host.Host(), nSystem, p->GetHandle(), "Schalten", 0));
    Host.Kav().SchreibeDatensatz(pFremd);
    LadeMit(p, pFremd, 1);
    Leeren();

    Dialogs->Expect(IDOK, "Error", "Unknown Function");
    EXPECT_FALSE(p->DeleteObjects(true));
    EXPECT_TRUE(Host.Aufrufe().empty());
    EXPECT_EQ(Dialogs->Shown().back().hOwner, nullptr); // the application's box

    // So a change stops before anything is removed, and the function stays.
    Dialogs->Expect(IDOK, "Error", "Unknown Function");
    EXPECT_FALSE(p->CreateFunction(2));
    // The resource check is the only call: the removal fails before its 3 is sent, so no undo
    // follows.
    EXPECT_EQ(Host.Codes(), (std::vector<int>{54}));
    EXPECT_EQ(p->GetFunktionObjekt(), pFremd);
    EXPECT_TRUE(Host.Kav().IstLebendig(pFremd));
    EXPECT_EQ(Host.Kav().AnzahlDatensaetze(6360), 0);
}

} // namespace
