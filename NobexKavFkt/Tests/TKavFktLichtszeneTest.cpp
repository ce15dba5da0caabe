// Tests of the light-scene line function: the new function with its object, register, record and side
// record, loading, the grid rows by knob action and line, the edits with their reports, the length
// checks and the shared parameters into a record with and without side record.
#include "TKavFktTestBasis.h"

#include <memory>
#include <string>
#include <vector>

#include "TKavFktLichtszene.h"
#include "TMemoryStream.h"

namespace {

using namespace KavFktTest;

// Fixture shared by the tests of the light-scene function. As language 1 texts are stored in the
// main record and language 2 texts in the side record, the tests check the two separately.
class TKavFktLichtszeneTest : public TKavFktTestBasis
{
protected:
    // A new function as the line's factory makes it (number 10), registered with the host.
    TKavFktLichtszene* Neu() { return NeuVonFabrik<TKavFktLichtszene>(10, "Lichtszenennebenstelle"); }
};

TEST_F(TKavFktLichtszeneTest, NewFunctionAsksForSceneObjectAndRegisterAndWritesBothRecords)
{
    TKavFktLichtszene* p = Neu();
    ASSERT_NE(p, nullptr);
    // Object and register go out in one request, object first. The sizes are asserted before the
    // entries are indexed.
    ASSERT_EQ(Host.ModifyAufrufe().size(), 1u);
    const auto& lst = Host.ModifyAufrufe()[0].lstEintraege;
    ASSERT_EQ(lst.size(), 2u);
    const tagRecModifyObject& o = lst[0].recObjekt;
    EXPECT_EQ(lst[0].bArt, ncModifyArtObjekt);
    EXPECT_EQ(lst[0].emdMemory, 0);
    EXPECT_EQ(o.nParentHandle, pZeile->GetHandle());
    EXPECT_EQ(o.pParent, pZeile);
    EXPECT_EQ(o.sName, "Zeile 1");
    EXPECT_EQ(o.sFunktionsName, "Lichtszenennebenestelle, EIS 6");
    EXPECT_EQ(o.eObjektTyp, 8);
    EXPECT_EQ(o.eIdentifier, 16);
    EXPECT_EQ(o.nPosOffset, -10);
    // Compared as one list, so a failure shows all eight flags; both lists must keep the same
    // order.
    EXPECT_EQ((std::vector<bool>{o.fUebertragen, o.fKommunikation, o.fLesen, o.fSchreiben, o.fAktualisieren,
                                 o.fStatusabfrage, o.fNeu, o.fAbfrage}),
              (std::vector<bool>{true, true, false, true, false, false, true, false}));
    const tagRecModifyRegister& r = lst[1].recRegister;
    EXPECT_EQ(lst[1].bArt, ncModifyArtRegister);
    EXPECT_EQ(r.sName, "Zeilenregister:Lichtszenennebenestelle, EIS 6");
    EXPECT_EQ(r.eSizeType, 1);
    EXPECT_EQ(r.nFunktionsNr, -1);
    EXPECT_TRUE(r.fNeu);
    EXPECT_EQ(r.ePrioritaet, 3);
    EXPECT_EQ(r.nWert, 3);
    EXPECT_EQ((std::vector<bool>{r.fSpeicherFlag1, r.fSpeicherFlag2, r.fSpeicherFlag3, r.fSpeicherFlag4,
                                 r.fSpeicherFlag5}),
              (std::vector<bool>{true, false, true, true, false}));

    const TDatenStruktur* d = Datensatz(p);
    ASSERT_NE(d, nullptr);
    // Param4 is the knob action, Param7 the column, Param9 the scene number and Param10 the
    // selection function. String4 and String5 hold the texts for calling and storing a scene.
    EXPECT_EQ(d->Typ, ncKavFktLichtszene);
    EXPECT_EQ(d->Param4, 2);
    EXPECT_EQ(d->Param7, 13);
    EXPECT_EQ(d->Param9, 1);
    EXPECT_EQ(d->Param10, 0);
    EXPECT_EQ(d->String4, "Abrufen");
    EXPECT_EQ(d->String5, "Speichern");
    // The side record uses the same fields as the main record: String4 for calling and String5 for
    // storing, here in language 2.
    const TDatenStruktur* pNeben = Neben(p);
    ASSERT_NE(pNeben, nullptr);
    EXPECT_EQ(pNeben->Typ, ncNebenDatensatz);
    EXPECT_EQ(pNeben->String4, "Call");
    EXPECT_EQ(pNeben->String5, "Store");
}

TEST_F(TKavFktLichtszeneTest, WritesReplaceTheSideRecordAndLoadingReadsItBack)
{
    TKavFktLichtszene* p = Neu();
    // Each write deletes the previous side record and creates another, so two writes give two
    // deletions and still leave one side record.
    Host.SchreibeDatensatz(p);
    Host.SchreibeDatensatz(p);
    EXPECT_EQ(Host.AnzahlDatensaetze(ncNebenDatensatz), 1);
    EXPECT_EQ(Host.Anzahl(WM_USER_DELETENEXTDATENSATZ), 2);

    // Built with the handle of the first function, so that it loads that function's record
    // together with its side record.
    TKavFktLichtszene Geladen(Host.Host(), nSystem, pZeile->GetHandle(), "Lichtszenennebenstelle", p->GetHandle());
    TDatenStruktur d = *Datensatz(p);
    d.Param10 = 0x301; // only the low byte counts
    Geladen.InitFromDB(d);
    EXPECT_EQ(Geladen.GetTextAbrufen1(), "Abrufen");
    EXPECT_EQ(Geladen.GetTextAbrufen2(), "Call");
    EXPECT_EQ(Geladen.GetTextSpeichern1(), "Speichern");
    EXPECT_EQ(Geladen.GetTextSpeichern2(), "Store");
    EXPECT_EQ(Geladen.GetSzenenNummer(), 1);
    // The low byte of 0x301 is 1, the value for calling and storing.
    EXPECT_EQ(Geladen.GetAuswahlfunktionen(), T_DB_EnumKavFktLichtszene::elsAbrufenSpeichern);
    EXPECT_EQ(Geladen.GetDrehknopfFunktion(), T_DB_EnumFunktionBasisKav::efdAuswahlmenue);
    EXPECT_EQ(Geladen.GetXPositionDesWertes(), 13);

    // A Next that names no side record leaves the texts of language 2 as they were.
    TKavFktLichtszene Ohne(Host.Host(), nSystem, pZeile->GetHandle(), "Lichtszenennebenstelle", 0);
    d.Next = 999;
    Ohne.InitFromDB(d);
    EXPECT_EQ(Ohne.GetTextAbrufen1(), "Abrufen");
    EXPECT_EQ(Ohne.GetTextAbrufen2(), "");
}

// One case of the row test: knob action, line permission, group state and printing, with the row
// ids expected in order. The name becomes part of the test name and must be unique.
struct TZeilenFall
{
    const char* pszName;
    int nKnopf;
    bool bAnwahl; // the line allows selection by the knob
    TCell::TEnumGroupTitleState eGruppe;
    bool bDruck;
    std::vector<int> lstZeilen;
};

// The fixture already carries the test base class, so only the parameter interface is added.
class TKavFktLichtszeneZeilenTest : public TKavFktLichtszeneTest, public ::testing::WithParamInterface<TZeilenFall>
{
};

TEST_P(TKavFktLichtszeneZeilenTest, RowsFollowGroupLineAndKnobAction)
{
    const TZeilenFall& Fall = GetParam();
    pZeile->bAnwahlUeberDrehknopf = Fall.bAnwahl;
    // Stored before the function is created, so that the line's record and object hold the same
    // permission.
    Host.SchreibeDatensatz(pZeile);
    TKavFktLichtszene* p = Neu();
    ASSERT_NE(p, nullptr);
    // Only this copy gets the case's knob action; loading it changes the function but not the
    // stored record.
    TDatenStruktur d = *Datensatz(p);
    d.Param4 = Fall.nKnopf;
    p->InitFromDB(d);
    // A new function starts with its group open, so only the closed state needs a click on the
    // title row 15.
    if (Fall.eGruppe == TCell::gtsZu) {
        TCell Titel;
        Titel.nRowId = 15;
        p->GridGroupTitleClick(&Grid, Titel, 0, 0, 2);
    }
    // Has to come before the grid is built, as printing decides whether the rows of a closed group
    // appear.
    if (Fall.bDruck)
        p->BeginPrinting();
    Baue(p);
    EXPECT_EQ(ZeilenIds(Grid), Fall.lstZeilen);
}

// Row 16 (knob action) depends on the line's permission; row 23 (selection) needs that permission
// and knob action 2. So action 0 drops 23 alone, and a line without the permission drops both.
// Closing the group leaves only 15, except in print.
INSTANTIATE_TEST_SUITE_P(
    Faelle, TKavFktLichtszeneZeilenTest,
    ::testing::Values(
        TZeilenFall{"Auswahlmenue", 2, true, TCell::gtsOffen, false, {15, 18, 19, 20, 21, 22, 17, 16, 23}},
        TZeilenFall{"KeineFunktion", 0, true, TCell::gtsOffen, false, {15, 18, 19, 20, 21, 22, 17, 16}},
        TZeilenFall{"ZeileOhneDrehknopf", 2, false, TCell::gtsOffen, false, {15, 18, 19, 20, 21, 22, 17}},
        TZeilenFall{"GruppeZu", 2, true, TCell::gtsZu, false, {15}},
        TZeilenFall{"GruppeZuImDruck", 2, true, TCell::gtsZu, true, {15, 18, 19, 20, 21, 22, 17, 16, 23}}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(TKavFktLichtszeneTest, RowsCarryCaptionsLimitsAndHelpIndexes)
{
    TKavFktLichtszene* p = Neu();
    Baue(p);
    // Takes the row id first and the column second, the reverse of GetCell. The row has to be
    // shown, because the callers use the cell without a null check.
    const auto Zelle = [&](int nRowId, int nSpalte) { return Grid.GetCell(nSpalte, ZeileVon(Grid, nRowId)); };
    // The captions with an umlaut are converted, since the grid holds ANSI text and the literal is
    // UTF-8.
    EXPECT_EQ(AnsiToUtf8(Zelle(18, 0)->sText), "Abbildungstext für 'Abrufen' (Sprache 1)");
    EXPECT_EQ(AnsiToUtf8(Zelle(21, 0)->sText), "Abbildungstext für 'Speichern' (Sprache 2)");
    EXPECT_EQ(Zelle(21, 1)->sText, "Store");
    EXPECT_EQ(Zelle(21, 1)->nMaxLength, 22);
    EXPECT_EQ(Zelle(21, 1)->nHelpIndex, 1591);
    EXPECT_EQ(Zelle(22, 0)->sText, "Lichtszenennummer (1..64)");
    // The spin limits must agree with the range printed in the caption, 1 to 64.
    EXPECT_EQ(Zelle(22, 1)->nSpinMin, 1);
    EXPECT_EQ(Zelle(22, 1)->nSpinMax, 64);
    EXPECT_EQ(Zelle(22, 1)->nHelpIndex, 1592);
    EXPECT_EQ(Zelle(17, 1)->nSpinWert, 13);
    EXPECT_EQ(Zelle(17, 1)->nHelpIndex, 1587);
    ASSERT_EQ(Zelle(16, 1)->lstComboWerte.size(), 2u);
    // The second item stores 2, not its position 1; the number in the item is what ends up in
    // Param4.
    EXPECT_EQ(Zelle(16, 1)->lstComboWerte[1], TComboWert(Ansi("Auswahlmenü"), 2, -1, -1, -1));
    EXPECT_EQ(Zelle(16, 1)->nHelpIndex, 1586);
    ASSERT_EQ(Zelle(23, 1)->lstComboWerte.size(), 2u);
    EXPECT_EQ(Zelle(23, 1)->lstComboWerte[1], TComboWert("Abrufen / Speichern", 1, -1, -1, -1));
    EXPECT_EQ(Zelle(23, 1)->nHelpIndex, 1593);
}

TEST_F(TKavFktLichtszeneTest, TextEditsAreWrittenOnEveryKeystrokeAndReportedAtCellExit)
{
    TKavFktLichtszene* p = Neu();
    Baue(p);
    Grid.UserSelectCell(1, ZeileVon(Grid, 21));
    // The new text reaches both the object and the side record before the cell is left, and only
    // the other windows are refreshed at this point.
    Grid.UserEditText("Save");
    EXPECT_EQ(p->GetTextSpeichern2(), "Save");
    EXPECT_EQ(Neben(p)->String5, "Save");
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE}));
    Host.ClearNachrichten();
    Grid.UserEditText("Save"); // the same text: nothing
    EXPECT_EQ(Schreibvorgaenge(p), 0);
    // The repeated text caused no write, but the first edit is still pending, so leaving the cell
    // reports it, with the line as the object.
    Grid.UserLeaveCell();
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_RESSOURCENCHANGED}));
    EXPECT_EQ(Host.Gepostet(WM_USER_RESSOURCENCHANGED)[0].pObjekt, pZeile);
}

TEST_F(TKavFktLichtszeneTest, KnobActionRebuildsTheGridWithoutTheSelectionRow)
{
    TKavFktLichtszene* p = Neu();
    Baue(p);
    // Kept because the refresh message must carry this row in lParam.
    const int nZeile = ZeileVon(Grid, 16);
    Grid.UserSelectCell(1, nZeile);
    Grid.UserSelectComboItem(0);
    EXPECT_EQ(Datensatz(p)->Param4, 0);
    // Changing the knob action alters the set of rows, so this view itself is refreshed, unlike a
    // text edit, which refreshes the other windows.
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
    EXPECT_EQ(Host.Gepostet(WM_USER_AKTUALISIEREANSICHT)[0].lParam, nZeile);
    Host.ClearNachrichten();
    Grid.UserLeaveCell();
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_RESSOURCENCHANGED}));
    // The test rebuilds the grid itself, as the refresh is only recorded as a message; -1 then
    // means that the selection row is gone.
    Baue(p);
    EXPECT_EQ(ZeileVon(Grid, 23), -1);
}

// Scene number and selection are taken over when the cell is left, whereas the column is stored
// with each spin step. The scene number only refreshes the other windows; selection and column
// also report changed resources.
TEST_F(TKavFktLichtszeneTest, CellExitTakesSelectionAndSceneButOnlyTheSelectionIsReported)
{
    TKavFktLichtszene* p = Neu();
    Baue(p);
    Grid.UserSelectCell(1, ZeileVon(Grid, 22));
    Grid.UserSetSpinValue(40);
    EXPECT_EQ(p->GetSzenenNummer(), 1); // taken when the cell is left
    Grid.UserLeaveCell();
    EXPECT_EQ(p->GetSzenenNummer(), 40);
    EXPECT_EQ(Datensatz(p)->Param9, 40);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE}));

    Host.ClearNachrichten();
    Grid.UserSelectCell(1, ZeileVon(Grid, 23));
    // Item 1 differs from the default 0 in Param10, so leaving the cell finds a real change to
    // store.
    Grid.UserSelectComboItem(1);
    Grid.UserLeaveCell();
    EXPECT_EQ(p->GetAuswahlfunktionen(), T_DB_EnumKavFktLichtszene::elsAbrufenSpeichern);
    EXPECT_EQ(Datensatz(p)->Param10, 1);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE, WM_USER_RESSOURCENCHANGED}));

    Host.ClearNachrichten();
    Grid.UserSelectCell(1, ZeileVon(Grid, 17));
    Grid.UserSpin(1);
    // The step from 13 to 14 is already in the record while the cell is still selected.
    EXPECT_EQ(Datensatz(p)->Param7, 14);
    Grid.UserLeaveCell();
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE, WM_USER_RESSOURCENCHANGED}));
}

TEST_F(TKavFktLichtszeneTest, PositionCheckTakesTheLongestOfTheFourTexts)
{
    TKavFktLichtszene* p = Neu();
    TDatenStruktur d = *Datensatz(p);
    // Changed in the host's side record before loading, since InitFromDB fetches the language 2
    // texts from there.
    Neben(p)->String5 = "Szene sichern!"; // 14 characters, in language 2 only
    p->InitFromDB(d);
    // Column plus length may reach 22. With 14 characters, column 8 gives 22 and fits, column 9
    // gives 23 and fails.
    EXPECT_FALSE(p->CheckXPosition(9));
    EXPECT_TRUE(p->CheckXPosition(8));
    // The text check counts from the stored column 13.
    EXPECT_TRUE(p->CheckTextLength("123456789"));
    // Only the text passed in is measured: 13 + 9 is 22 and fits, 13 + 10 is 23 and does not. The
    // stored text of 14 characters plays no part here.
    EXPECT_FALSE(p->CheckTextLength("1234567890"));
}

TEST_F(TKavFktLichtszeneTest, RefusedOrOrphanedFunctionCreatesNothing)
{
    TKavFktLichtszene Funktion(Host.Host(), nSystem, pZeile->GetHandle(), "Lichtszenennebenstelle", 0);
    // The refusal must be scripted before CreateObjects sends its request; the function then
    // answers false and no tree sort follows.
    Host.SkriptModifyAntwort(0);
    EXPECT_FALSE(Funktion.CreateObjects());
    Host.Pump();
    EXPECT_EQ(Host.Anzahl(WM_USER_TREESORT), 0);

    TKavFktLichtszene Waise(Host.Host(), nSystem, 4711, "Lichtszenennebenstelle", 0);
    // Announced before the call, which shows the box itself. The detail text names the parent
    // handle that was not found.
    Dialogs->Expect(IDOK, "Fehler", "Fehler: Objekt konnte nicht erstellt werden.");
    EXPECT_FALSE(Waise.CreateObjects());
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(Dialogs->Shown()[0].sDetail, "Parent not found. Handle: 4711");
    EXPECT_EQ(Dialogs->Shown()[0].Field(UserDialogField::Function), "TKavFktLichtszene::CreateObjects");
}

TEST_F(TKavFktLichtszeneTest, SharedParametersReachTheTargetAndItsSideRecord)
{
    TKavFktLichtszene* p = Neu();
    EXPECT_FALSE(p->GlobalParameterEnabled());
    TDatenStruktur d = *Datensatz(p);
    d.String4 = "Licht an";
    d.Param9 = 12;
    // The side record is changed before InitFromDB, which reads the language 2 text from it; a
    // later change would not reach the function.
    Neben(p)->String4 = "Light on";
    p->InitFromDB(d);
    // Marks the call text in both languages and the scene number, so that one marked value goes to
    // the side record and the others to the main record.
    for (int nId : {18, 19, 22})
        ASSERT_TRUE(p->SetGlobalParameterValue(nId, egpUebertragen));

    // Another device's records: the target function record (handle 50) and its side record (51).
    TMemoryStream Stream;
    TDatenManager<TDatenStruktur> Tabelle(&Stream);
    TDatenStruktur Ziel;
    Ziel.Handle = 50;
    Ziel.Typ = ncKavFktLichtszene;
    Ziel.Parent = 40;
    Ziel.Next = 51;
    Ziel.String5 = "Sichern";
    TDatenStruktur ZielNeben;
    ZielNeben.Handle = 51;
    ZielNeben.Typ = ncNebenDatensatz;
    ZielNeben.Parent = 50;
    ZielNeben.String4 = "Recall";
    ZielNeben.String5 = "Keep";
    Tabelle.AddDatensatz(&Ziel);
    Tabelle.AddDatensatz(&ZielNeben);
    // The function writes into the record it is given, so the main fields are checked through this
    // pointer and not through the local Ziel.
    TDatenStruktur* pZiel = Tabelle.GetFirst();
    ASSERT_EQ(pZiel->Handle, 50);

    AnsiString sMeldung = "alt";
    // The answer 4 stands for success, not for the number of marked parameters, which is three.
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, pZiel, sMeldung), 4);
    EXPECT_TRUE(sMeldung.IsEmpty());
    EXPECT_EQ(pZiel->String4, "Licht an");
    EXPECT_EQ(pZiel->String5, "Sichern"); // 20 not marked
    EXPECT_EQ(pZiel->Param9, 12);
    EXPECT_EQ(pZiel->Param4, 0);          // 16 not marked
    // The side record is read back from the table by its handle, which shows that the change was
    // really stored there.
    TDatenStruktur Geschrieben;
    ASSERT_TRUE(Tabelle.Find<int>("Handle", 51, Geschrieben));
    EXPECT_EQ(Geschrieben.String4, "Light on");
    EXPECT_EQ(Geschrieben.String5, "Keep"); // 21 not marked

    // Without a side record: the main record is written all the same, the answer names the record.
    TDatenStruktur Allein;
    // This target is passed directly and never added to the table; only its child record is, which
    // must not be taken as the side record.
    Allein.Handle = 60;
    Allein.Next = 0;
    TDatenStruktur Darunter; // below the target, but not named by its Next
    Darunter.Handle = 61;
    Darunter.Typ = ncNebenDatensatz;
    Darunter.Parent = 60;
    Tabelle.AddDatensatz(&Darunter);
    // Answers 0 because the second-language text has no place to go, yet the scene number 12
    // arrives in the main record.
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, &Allein, sMeldung), 0);
    EXPECT_EQ(sMeldung, "Handle: 60; Index: 1");
    EXPECT_EQ(Allein.Param9, 12);
    // A null table or a null target gives -9 in both cases.
    EXPECT_EQ(p->WriteGlobalParameter(nullptr, &Allein, sMeldung), -9);
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, nullptr, sMeldung), -9);

    std::map<int, TDatenStruktur> mapKopie;
    mapKopie[1].Typ = ncKavFktAscii;
    EXPECT_FALSE(p->Einfuegen(mapKopie));
    // The foreign record stays in the map under key 1, so paste has to pass over it and pick the
    // record by its type.
    mapKopie[2].Typ = ncKavFktLichtszene;
    mapKopie[2].Name = "Kopie";
    EXPECT_TRUE(p->Einfuegen(mapKopie));
    EXPECT_EQ(p->GetName(true), "Kopie");
}

} // namespace
