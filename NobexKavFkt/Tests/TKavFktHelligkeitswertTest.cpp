// Tests of the brightness value line function: the new function with its object and register, the
// grid rows by knob action and line, the checks of minimum, maximum and step, the cell-exit edits and
// their reports, paste and the shared parameters.
#include "TKavFktTestBasis.h"

#include <memory>
#include <string>
#include <vector>

#include "TDrawGridSEEdit.h"
#include "TKavFktHelligkeitswert.h"
#include "TMemoryStream.h"

namespace {

using namespace KavFktTest;

// Drives the brightness value line function through creation, grid display, input checks, edits,
// paste and shared parameters. The factory makes the function, which asks the host for a
// communication object and a register under the line; tests then build the grid, edit cells and
// compare record, messages and dialog boxes. Rows are identified by id: 15 title, 20 value column,
// 16 knob action, 17 minimum, 18 maximum, 19 step. An expected dialog box has to be announced
// before the call that opens it, and messages are cleared between steps that are checked
// separately.
class TKavFktHelligkeitswertTest : public TKavFktTestBasis
{
protected:
    // A new function as the line's factory makes it (number 6), registered with the host.
    TKavFktHelligkeitswert* Neu() { return NeuVonFabrik<TKavFktHelligkeitswert>(6, "Helligkeitswert"); }
};

} // namespace

TEST_F(TKavFktHelligkeitswertTest, NewFunctionAsksForItsObjectAndRegisterInOneList)
{
    TKavFktHelligkeitswert* p = Neu();
    ASSERT_NE(p, nullptr);
    // Making the function already triggers the request, so a single call must be recorded, with
    // the object first and the register second. The sizes are asserted because the entries are
    // then read by index.
    ASSERT_EQ(Host.ModifyAufrufe().size(), 1u);
    const auto& lst = Host.ModifyAufrufe()[0].lstEintraege;
    ASSERT_EQ(lst.size(), 2u);

    const tagRecModifyObject& o = lst[0].recObjekt;
    EXPECT_EQ(lst[0].bArt, ncModifyArtObjekt);
    EXPECT_EQ(lst[0].emdMemory, 0);
    EXPECT_EQ(o.nParentHandle, pZeile->GetHandle());
    EXPECT_EQ(o.pParent, pZeile);
    EXPECT_EQ(o.nPosOffset, -10);
    EXPECT_EQ(o.sName, "Zeile 1");
    EXPECT_EQ(o.sFunktionsName, "Helligkeitswert, EIS 6");
    EXPECT_EQ(o.eObjektTyp, 8);
    EXPECT_EQ(o.eIdentifier, 9);
    // The eight flags are compared as one list, so both sides must keep the same order. Set are
    // fUebertragen, fKommunikation, fSchreiben and fNeu.
    EXPECT_EQ((std::vector<bool>{o.fUebertragen, o.fKommunikation, o.fLesen, o.fSchreiben, o.fAktualisieren,
                                 o.fStatusabfrage, o.fNeu, o.fAbfrage}),
              (std::vector<bool>{true, true, false, true, false, false, true, false}));

    const tagRecModifyRegister& r = lst[1].recRegister;
    EXPECT_EQ(lst[1].bArt, ncModifyArtRegister);
    EXPECT_EQ(r.nParentHandle, pZeile->GetHandle());
    EXPECT_EQ(r.pParent, pZeile);
    EXPECT_EQ(r.sName, "Zeilenregister:Helligkeitswert, EIS 6");
    EXPECT_EQ(r.eSizeType, 1);
    EXPECT_EQ(r.nFunktionsNr, -1);
    EXPECT_TRUE(r.fNeu);
    EXPECT_EQ(r.ePrioritaet, 3);
    EXPECT_EQ(r.nWert, 3);
    EXPECT_EQ((std::vector<bool>{r.fSpeicherFlag1, r.fSpeicherFlag2, r.fSpeicherFlag3, r.fSpeicherFlag4,
                                 r.fSpeicherFlag5}),
              (std::vector<bool>{true, false, true, true, false}));
    // The host must also have carried out the request: one object and one register exist, and both
    // hang below the line, not below the function.
    EXPECT_EQ(Host.KommObjekteVon(pZeile->GetHandle()).size(), 1u);
    EXPECT_EQ(Host.RegisterVon(pZeile->GetHandle()).size(), 1u);

    const TDatenStruktur* d = Datensatz(p);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Typ, ncKavFktHelligkeitswert);
    // Param4 is the knob action and Param7 the value column. Minimum, maximum and step are stored
    // as text in String3 to String5, which is why the bounds are compared with strings.
    EXPECT_EQ(d->Param4, 1);
    EXPECT_EQ(d->Param7, 18);
    EXPECT_EQ(d->String3, "0");
    EXPECT_EQ(d->String4, "100");
    EXPECT_EQ(d->String5, "1");
    EXPECT_EQ(d->Next, 0);
}

TEST_F(TKavFktHelligkeitswertTest, TreeSortNamesTheFunctionOnlyWhenTheHostCreatedTheObjects)
{
    // The function is built directly instead of by the factory, so the default values and the
    // objects have to be requested by hand, in this order.
    TKavFktHelligkeitswert Funktion(Host.Host(), nSystem, pZeile->GetHandle(), "Helligkeitswert", 0);
    Funktion.SetDefaultFunctionValues();
    EXPECT_TRUE(Funktion.CreateObjects());
    Host.Pump();
    // The targets are collected in posting order, because the test also fixes the sequence: first
    // 0 for the whole tree, then the function's own address.
    std::vector<LPARAM> lstZiele;
    for (const auto& n : Host.Gepostet(WM_USER_TREESORT))
        lstZiele.push_back(n.lParam);
    // The host's own sort of the whole tree, then the function's.
    EXPECT_EQ(lstZiele, (std::vector<LPARAM>{0, reinterpret_cast<LPARAM>(&Funktion)}));

    Host.ClearNachrichten();
    // The host is told to answer the next request with 0. CreateObjects must then return false,
    // and no tree sort may be posted by either side.
    Host.SkriptModifyAntwort(0);
    EXPECT_FALSE(Funktion.CreateObjects());
    Host.Pump();
    EXPECT_EQ(Host.Anzahl(WM_USER_TREESORT), 0);
}

TEST_F(TKavFktHelligkeitswertTest, WithoutItsLineTheFunctionReportsAndAsksForNothing)
{
    // No line exists under handle 4711, so the function cannot find its parent. The request must
    // stop before the host is asked for anything.
    TKavFktHelligkeitswert Waise(Host.Host(), nSystem, 4711, "Helligkeitswert", 0);
    Dialogs->Expect(IDOK, "Fehler", "Fehler: Objekt konnte nicht erstellt werden.");
    EXPECT_FALSE(Waise.CreateObjects());
    EXPECT_TRUE(Host.ModifyAufrufe().empty());
    PruefeBoxOhneZeile("KavFktHelligkeitswert", "TKavFktHelligkeitswert::CreateObjects");
}

// One combination of knob action, line setting, group state and printing, with the row ids
// expected from it in grid order.
struct TZeilenFall
{
    const char* pszName;
    int nKnopf;
    bool bAnwahl;        // the line allows selection by the knob
    TCell::TEnumGroupTitleState eGruppe;
    bool bDruck;
    std::vector<int> lstZeilen;
};

class TKavFktHelligkeitswertZeilenTest : public TKavFktHelligkeitswertTest,
                                         public ::testing::WithParamInterface<TZeilenFall>
{
};

TEST_P(TKavFktHelligkeitswertZeilenTest, RowsFollowGroupLineAndKnobAction)
{
    const TZeilenFall& Fall = GetParam();
    // The setting is changed on the line object and written to its record before the function is
    // made, so object and record agree whichever of them is consulted.
    pZeile->bAnwahlUeberDrehknopf = Fall.bAnwahl;
    Host.SchreibeDatensatz(pZeile);
    TKavFktHelligkeitswert* p = Neu();
    ASSERT_NE(p, nullptr);
    // The knob action is set by loading a changed copy of the function's own record, which leaves
    // the other values at their defaults and needs no grid edit.
    TDatenStruktur d = *Datensatz(p);
    d.Param4 = Fall.nKnopf;
    p->InitFromDB(d);
    TCell Titel;
    Titel.nRowId = 15;
    // The group starts open, so only the closed cases need a click; the final argument 2 closes
    // it.
    if (Fall.eGruppe == TCell::gtsZu)
        p->GridGroupTitleClick(&Grid, Titel, 0, 0, 2);
    // Printing has to begin before the grid is built, because the rows are decided during the
    // build.
    if (Fall.bDruck)
        p->BeginPrinting();
    Baue(p);
    EXPECT_EQ(ZeilenIds(Grid), Fall.lstZeilen);
}

// The conditions cut the list in steps. A closed group leaves only 15, unless printing overrides
// it; a line without knob selection leaves 15 and 20; knob action 0 adds 16; action 1 adds 17, 18
// and 19. Row 20 comes directly after the title, so the ids are not in ascending order.
INSTANTIATE_TEST_SUITE_P(
    Faelle, TKavFktHelligkeitswertZeilenTest,
    ::testing::Values(TZeilenFall{"Editieren", 1, true, TCell::gtsOffen, false, {15, 20, 16, 17, 18, 19}},
                      TZeilenFall{"KeineFunktion", 0, true, TCell::gtsOffen, false, {15, 20, 16}},
                      TZeilenFall{"ZeileOhneDrehknopf", 1, false, TCell::gtsOffen, false, {15, 20}},
                      TZeilenFall{"GruppeZu", 1, true, TCell::gtsZu, false, {15}},
                      TZeilenFall{"GruppeZuImDruck", 1, true, TCell::gtsZu, true, {15, 20, 16, 17, 18, 19}}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(TKavFktHelligkeitswertTest, RowsCarryCaptionsLimitsAndHelpIndexes)
{
    TKavFktHelligkeitswert* p = Neu();
    Baue(p);
    const TCell* pSpin = Grid.GetCell(1, ZeileVon(Grid, 20));
    ASSERT_NE(pSpin, nullptr);
    EXPECT_EQ(Grid.GetCell(0, ZeileVon(Grid, 20))->sText, "X-Position des Wertes (1..22)");
    EXPECT_EQ(pSpin->nSpinMin, 1);
    EXPECT_EQ(pSpin->nSpinMax, 22);
    EXPECT_EQ(pSpin->nSpinWert, 18);
    EXPECT_EQ(pSpin->nHelpIndex, 1500);
    const TCell* pKnopf = Grid.GetCell(1, ZeileVon(Grid, 16));
    ASSERT_NE(pKnopf, nullptr);
    // The caption contains an umlaut and is held as ANSI text, so it is converted before being
    // compared with the UTF-8 literal.
    EXPECT_EQ(AnsiToUtf8(Grid.GetCell(0, ZeileVon(Grid, 16))->sText), "Funktion bei Drücken des Drehknopfes");
    ASSERT_EQ(pKnopf->lstComboWerte.size(), 2u);
    EXPECT_EQ(pKnopf->lstComboWerte[0], TComboWert("Keine Funktion", 0, -1, -1, -1));
    EXPECT_EQ(pKnopf->lstComboWerte[1], TComboWert("Editieren", 1, -1, -1, -1));
    // The new function stores knob action 1, so the cell shows the text of the entry whose value
    // is 1.
    EXPECT_EQ(pKnopf->sText, "Editieren");
    const TCell* pMax = Grid.GetCell(1, ZeileVon(Grid, 18));
    ASSERT_NE(pMax, nullptr);
    EXPECT_EQ(pMax->eTyp, TCell::ctEdit);
    EXPECT_EQ(pMax->sText, "100");
    EXPECT_EQ(pMax->nMaxLength, 0);
    EXPECT_EQ(pMax->nHelpIndex, 1498);
}

// One typed text with the bounds stored beforehand. The row id selects the rule: 17 checks a
// minimum, 18 a maximum and 19 a step.
struct TPruefFall
{
    const char* pszName;
    const char* pszMin;   // stored minimum
    const char* pszMax;   // stored maximum
    int nRowId;
    const char* pszWert;  // typed
    const char* pszBox;   // UTF-8 text of the refusal, null when accepted
};

class TKavFktHelligkeitswertPruefTest : public TKavFktHelligkeitswertTest,
                                        public ::testing::WithParamInterface<TPruefFall>
{
};

TEST_P(TKavFktHelligkeitswertPruefTest, CheckWertTakesOrRefusesWithTheRange)
{
    const TPruefFall& Fall = GetParam();
    TKavFktHelligkeitswert* p = Neu();
    TDatenStruktur d = *Datensatz(p);
    // The bounds are loaded as plain text without passing the check, which lets a case store
    // something that is no number, such as the empty minimum.
    d.String3 = Fall.pszMin;
    d.String4 = Fall.pszMax;
    p->InitFromDB(d);
    TCell Cell;
    Cell.nRowId = Fall.nRowId;
    // The box is announced only for refused cases; accepted ones must finish without any box.
    if (Fall.pszBox != nullptr)
        Dialogs->Expect(IDOK, "Fehler");
    // CheckWert must return true exactly when the case names no refusal text.
    EXPECT_EQ(p->CheckWert(Utf8ToAnsi(Fall.pszWert), Cell), Fall.pszBox == nullptr);
    const auto lstBoxen = Dialogs->Shown();
    if (Fall.pszBox == nullptr) {
        EXPECT_TRUE(lstBoxen.empty());
        return;
    }
    ASSERT_EQ(lstBoxen.size(), 1u);
    EXPECT_EQ(AnsiToUtf8(lstBoxen[0].sText), Fall.pszBox);
    EXPECT_EQ(lstBoxen[0].nFlags, MB_OK);
}

// A minimum is valid from 0 up to the stored maximum, a maximum from the stored minimum up to 100,
// and a step from 1 to 50, limits included. With a stored maximum of 40, the minimum 40 is taken
// and 41 is refused with the range 0..40. A number too large for any integer type still gets the
// range text, but the same digits followed by a blank count as no number.
INSTANTIATE_TEST_SUITE_P(
    Faelle, TKavFktHelligkeitswertPruefTest,
    ::testing::Values(
        TPruefFall{"MinGleichMax", "0", "40", 17, "40", nullptr},
        TPruefFall{"MinUeberMax", "0", "40", 17, "41",
                   "Wert auserhalb des gültigen Wertebereichs.\n\rGültiger Wertebereich: 0..40"},
        TPruefFall{"MinNegativ", "0", "100", 17, "-1",
                   "Wert auserhalb des gültigen Wertebereichs.\n\rGültiger Wertebereich: 0..100"},
        TPruefFall{"Max100", "0", "100", 18, "100", nullptr},
        TPruefFall{"Max101", "20", "100", 18, "101",
                   "Wert auserhalb des gültigen Wertebereichs.\n\rGültiger Wertebereich: 20..100"},
        TPruefFall{"MaxUnterMin", "20", "100", 18, "19",
                   "Wert auserhalb des gültigen Wertebereichs.\n\rGültiger Wertebereich: 20..100"},
        TPruefFall{"Schritt1", "0", "100", 19, "1", nullptr},
        TPruefFall{"Schritt50", "0", "100", 19, "50", nullptr},
        TPruefFall{"Schritt0", "0", "100", 19, "0",
                   "Schrittweite auserhalb des gültigen Wertebereichs.\n\rGültiger Wertebereich: 1..50"},
        TPruefFall{"Schritt51", "0", "100", 19, "51",
                   "Schrittweite auserhalb des gültigen Wertebereichs.\n\rGültiger Wertebereich: 1..50"},
        // A whole number that no 32 or 64 bits hold is out of the range, said in the grid's words.
        TPruefFall{"MinUeber32Bit", "0", "100", 17, "4294967295",
                   "Wert auserhalb des gültigen Wertebereichs.\n\rGültiger Wertebereich: 0..100"},
        TPruefFall{"MaxUeber64Bit", "20", "100", 18, "99999999999999999999",
                   "Wert auserhalb des gültigen Wertebereichs.\n\rGültiger Wertebereich: 20..100"},
        TPruefFall{"SchrittUnter64Bit", "0", "100", 19, "-99999999999999999999",
                   "Schrittweite auserhalb des gültigen Wertebereichs.\n\rGültiger Wertebereich: 1..50"},
        TPruefFall{"KeineZahl", "0", "100", 17, "zehn", "'zehn' is not a valid integer value"},
        TPruefFall{"ZiffernMitLeerzeichenDahinter", "0", "100", 17, "99999999999999999999 ",
                   "'99999999999999999999 ' is not a valid integer value"},
        // The compiler reads the texts as decimal numbers: hexadecimal forms are no valid entry.
        TPruefFall{"Hexadezimal", "0", "100", 18, "$10", "'$10' is not a valid integer value"},
        TPruefFall{"HexMitPraefix", "0", "100", 19, "0x5", "'0x5' is not a valid integer value"},
        // A stored bound that is no number (an imported empty text) fails every check.
        TPruefFall{"LeeresMinimum", "", "100", 19, "5", "'' is not a valid integer value"}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(TKavFktHelligkeitswertTest, CheckOfAnotherRowIsFalseWithoutABox)
{
    TKavFktHelligkeitswert* p = Neu();
    TCell Cell;
    // Row 20 is the value column, which CheckWert does not handle. Even the harmless text "5"
    // therefore gives false, and silently, so a false result does not imply that a box was shown.
    Cell.nRowId = 20;
    EXPECT_FALSE(p->CheckWert("5", Cell));
    EXPECT_TRUE(Dialogs->Shown().empty());
}

TEST_F(TKavFktHelligkeitswertTest, TypedBoundIsTakenAtCellExitAndReportedWithTheFunction)
{
    TKavFktHelligkeitswert* p = Neu();
    Baue(p);
    Tippe(17, "10");
    EXPECT_EQ(Datensatz(p)->String3, "10");
    // The order counts as well: the view is refreshed first, then the change is reported.
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT, WM_USER_RESSOURCENCHANGED}));
    const auto lstMeldung = Host.Gepostet(WM_USER_RESSOURCENCHANGED);
    ASSERT_EQ(lstMeldung.size(), 1u);
    // The report names the function itself, unlike the date and time function, which names its
    // line.
    EXPECT_EQ(lstMeldung[0].pObjekt, p);
    const auto lstAnsicht = Host.Gepostet(WM_USER_AKTUALISIEREANSICHT);
    EXPECT_EQ(lstAnsicht[0].wParam, 1u);
    EXPECT_EQ(lstAnsicht[0].lParam, ZeileVon(Grid, 17));

    // The same text again: no check, no record write, nothing posted.
    Host.ClearNachrichten();
    // The grid is built anew so that its cell already shows "10" before the same text is typed
    // again.
    Baue(p);
    Tippe(17, "10");
    EXPECT_EQ(Host.Anzahl(WM_USER_GETNEBENDATENSATZ), 0);
    EXPECT_TRUE(Gepostet().empty());
}

TEST_F(TKavFktHelligkeitswertTest, RefusedBoundIsShownAgainAndTheRecordKeepsTheOldText)
{
    TKavFktHelligkeitswert* p = Neu();
    Baue(p);
    // The grid row is kept because the same cell is read again after the refusal.
    const int nZeile = ZeileVon(Grid, 18);
    Grid.UserSelectCell(1, nZeile);
    Grid.UserEditText("101");
    auto* pEdit = dynamic_cast<TDrawGridSEEdit*>(Grid.GetZellenKomponente());
    ASSERT_NE(pEdit, nullptr);
    // The check runs only when the cell is left, so the box must be announced between typing and
    // leaving.
    Dialogs->Expect(IDOK, "Fehler", "Wert auserhalb");
    Grid.UserLeaveCell();
    // 101 exceeds the upper limit of 100, so both the function's value and the text in the cell
    // must be back at "100".
    EXPECT_EQ(p->GetMaxWert(), "100");
    EXPECT_EQ(Grid.GetCell(1, nZeile)->sText, "100");
    // The record is written all the same, with the unchanged values; nothing to report.
    EXPECT_EQ(Host.Anzahl(WM_USER_GETNEBENDATENSATZ), 1);
    EXPECT_EQ(Datensatz(p)->String4, "100");
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
}

TEST_F(TKavFktHelligkeitswertTest, KnobChangeRebuildsAtOnceAndIsReportedAtTheNextCellExit)
{
    TKavFktHelligkeitswert* p = Neu();
    Baue(p);
    Grid.UserSelectCell(1, ZeileVon(Grid, 16));
    // Index 0 is the entry without a function. Unlike a typed bound, the choice reaches function
    // and record while the cell is still active.
    Grid.UserSelectComboItem(0);
    EXPECT_EQ(p->GetDrehknopfFunktion(), T_DB_EnumFunktionBasisKav::efdKeineFunktion);
    EXPECT_EQ(Datensatz(p)->Param4, 0);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
    // Clearing here separates the view refresh caused by the choice from the change report, which
    // waits until the cell is left.
    Host.ClearNachrichten();
    Grid.UserLeaveCell();
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_RESSOURCENCHANGED}));
    Baue(p);
    EXPECT_EQ(ZeilenIds(Grid), (std::vector<int>{15, 20, 16}));
}

TEST_F(TKavFktHelligkeitswertTest, ValueColumnIsTakenWhenTheCellIsLeft)
{
    TKavFktHelligkeitswert* p = Neu();
    Baue(p);
    Grid.UserSelectCell(1, ZeileVon(Grid, 20));
    Grid.UserSpin(10); // stops at 22, no check of the value's width
    // Spinning alone leaves the record at 18. Only the exit stores 22, whereas the date and time
    // function writes its column with every change.
    EXPECT_EQ(Datensatz(p)->Param7, 18);
    Grid.UserLeaveCell();
    EXPECT_EQ(p->GetXPositionDesWertes(), 22);
    EXPECT_EQ(Datensatz(p)->Param7, 22);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE, WM_USER_RESSOURCENCHANGED}));
    EXPECT_EQ(Host.Gepostet(WM_USER_RESSOURCENCHANGED)[0].pObjekt, p);
}

TEST_F(TKavFktHelligkeitswertTest, PasteAndSharedParameters)
{
    // The paste is first refused with only a foreign record in the map, then succeeds once a
    // record of the function's type is added under key 2.
    TKavFktHelligkeitswert* p = Neu();
    EXPECT_FALSE(p->GlobalParameterEnabled());
    std::map<int, TDatenStruktur> mapKopie;
    mapKopie[1].Typ = ncKavFktJalousie;
    EXPECT_FALSE(p->Einfuegen(mapKopie));
    mapKopie[2].Typ = ncKavFktHelligkeitswert;
    mapKopie[2].Name = "Kopie";
    EXPECT_TRUE(p->Einfuegen(mapKopie));
    // With a position set and the prefix requested, the name still comes back bare.
    p->SetPosId(4);
    EXPECT_EQ(p->GetName(true), "Kopie");

    TMemoryStream Stream;
    TDatenManager<TDatenStruktur> Tabelle(&Stream);
    TDatenStruktur Ziel;
    // The target's minimum "5" differs from the function's own "0", so writing the unmarked row 17
    // would be noticed.
    Ziel.String3 = "5";
    AnsiString sMeldung = "alt";
    EXPECT_EQ(p->WriteGlobalParameter(nullptr, &Ziel, sMeldung), -9);
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, nullptr, sMeldung), -9);
    // Rows 16, 18 and 20 stand for Param4, String4 and Param7. Rows 17 and 19 stay unmarked, so
    // String3 and String5 of the target must remain as they were.
    for (int nId : {16, 18, 20})
        ASSERT_TRUE(p->SetGlobalParameterValue(nId, egpUebertragen));
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, &Ziel, sMeldung), 4);
    EXPECT_TRUE(sMeldung.IsEmpty());
    EXPECT_EQ(Ziel.Param4, 1);
    EXPECT_EQ(Ziel.Param7, 18);
    EXPECT_EQ(Ziel.String3, "5");   // 17 not marked
    EXPECT_EQ(Ziel.String4, "100");
    EXPECT_EQ(Ziel.String5, "");    // 19 not marked
}
