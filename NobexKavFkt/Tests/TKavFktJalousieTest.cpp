// Tests of the blind line function: the new function with its objects, register and side record,
// the side record on every write and on loading, the grid rows by knob action and line, the edits,
// the display-length check, paste and the shared parameters into another device's records.
#include "TKavFktTestBasis.h"

#include <memory>
#include <string>
#include <vector>

#include "TDrawGridSEEdit.h"
#include "TKavFktJalousie.h"
#include "TMemoryStream.h"
#include "SysUtils.h"

namespace {

using namespace KavFktTest;

// Fixture shared by the tests of the blind function. The tests read results in three places: the
// calls and messages the host recorded, the records it holds, and the grid. Language 1 texts sit
// in the function's own record and language 2 texts in a side record, so a text check has to pick
// the right one.
class TKavFktJalousieTest : public TKavFktTestBasis
{
protected:
    // A new function as the line's factory makes it (number 7), registered with the host.
    TKavFktJalousie* Neu() { return NeuVonFabrik<TKavFktJalousie>(7, "Jalousie"); }

    // The side records of the function (Typ 2 below it).
    std::vector<TDatenStruktur*> NebenVon(const TDataBasis* p)
    {
        // Type and parent must both match. The list holds pointers to the host's own records, not
        // copies, and every write of the function replaces its side record, so collect the list
        // again after a write.
        std::vector<TDatenStruktur*> lst;
        for (auto& d : Host.Datensaetze())
            if (d.Typ == ncNebenDatensatz && d.Parent == p->GetHandle())
                lst.push_back(&d);
        return lst;
    }
};

} // namespace

TEST_F(TKavFktJalousieTest, NewFunctionHasTheDriveObjectsAndItsTextsInTwoRecords)
{
    // Making the function already sends the object request and writes the records; the test only
    // inspects what the host has recorded by then.
    TKavFktJalousie* p = Neu();
    ASSERT_NE(p, nullptr);

    // Both objects and the register travel in one request. The size checks are ASSERTs because the
    // indexing below would run past the end otherwise.
    ASSERT_EQ(Host.ModifyAufrufe().size(), 1u);
    const auto& lst = Host.ModifyAufrufe()[0].lstEintraege;
    ASSERT_EQ(lst.size(), 3u);
    struct TObjektErwartet
    {
        int nIdentifier;
        int nPosOffset;
        const char* pszFunktion;
    };
    // The order is part of the check: entry 0 is the move object with identifier 12, entry 1 the
    // step object with identifier 11.
    const TObjektErwartet aErwartet[2] = {{12, -1500, "Move, EIS 7"}, {11, -1000, "Step, EIS 7"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const tagRecModifyObject& o = lst[i].recObjekt;
        EXPECT_EQ(lst[i].bArt, ncModifyArtObjekt);
        EXPECT_EQ(o.nParentHandle, pZeile->GetHandle());
        EXPECT_EQ(o.pParent, pZeile);
        EXPECT_EQ(o.eIdentifier, aErwartet[i].nIdentifier);
        EXPECT_EQ(o.nPosOffset, aErwartet[i].nPosOffset);
        EXPECT_EQ(o.sFunktionsName, aErwartet[i].pszFunktion);
        EXPECT_EQ(o.sName, "Zeile 1");
        EXPECT_EQ(o.eObjektTyp, 1);
        // The eight flags are compared as one list, so a failure shows them together. Keep the
        // order of fields and expected values in step.
        EXPECT_EQ((std::vector<bool>{o.fUebertragen, o.fKommunikation, o.fLesen, o.fSchreiben, o.fAktualisieren,
                                     o.fStatusabfrage, o.fNeu, o.fAbfrage}),
                  (std::vector<bool>{true, true, false, true, false, false, true, false}));
    }
    // The register follows the two objects as entry 2 of the same request.
    const tagRecModifyRegister& r = lst[2].recRegister;
    EXPECT_EQ(lst[2].bArt, ncModifyArtRegister);
    EXPECT_EQ(r.sName, "Zeilenregister: Jalousie");
    EXPECT_EQ(r.eSizeType, 1);
    EXPECT_EQ(r.nFunktionsNr, -1);
    EXPECT_EQ(r.ePrioritaet, 3);
    EXPECT_EQ(r.nWert, 3);
    EXPECT_EQ((std::vector<bool>{r.fSpeicherFlag1, r.fSpeicherFlag2, r.fSpeicherFlag3, r.fSpeicherFlag4,
                                 r.fSpeicherFlag5}),
              (std::vector<bool>{true, false, true, true, false}));
    // The objects hang below the line, not below the function, so the search starts from the
    // line's handle.
    EXPECT_NE(Host.FindeKommObjekt(pZeile->GetHandle(), 12), nullptr);
    EXPECT_NE(Host.FindeKommObjekt(pZeile->GetHandle(), 11), nullptr);

    const TDatenStruktur* d = Datensatz(p);
    ASSERT_NE(d, nullptr);
    // Param4 holds the knob action (2 is the selection menu), Param7 the column of the value and
    // Param10 the selection function. String3 to String5 are the texts for up, down and stop in
    // language 1.
    EXPECT_EQ(d->Typ, ncKavFktJalousie);
    EXPECT_EQ(d->Param4, 2);
    EXPECT_EQ(d->Param7, 18);
    EXPECT_EQ(d->Param10, 0);
    EXPECT_EQ((std::vector<AnsiString>{d->String3, d->String4, d->String5}),
              (std::vector<AnsiString>{"Auf", "Ab", "Stop"}));
    const auto lstNeben = NebenVon(p);
    ASSERT_EQ(lstNeben.size(), 1u);
    const TDatenStruktur& n = *lstNeben[0];
    // The main record's Next names the side record, and the side record's own Next of 0 ends the
    // chain.
    EXPECT_EQ(d->Next, n.Handle);
    EXPECT_EQ(n.System, nSystem);
    EXPECT_EQ(n.Next, 0);
    // The side record's name is built from the function's name and the handle of its main record.
    EXPECT_EQ(n.Name, "Next from Jalousie " + IntToStr(p->GetHandle()));
    EXPECT_EQ((std::vector<AnsiString>{n.String3, n.String4, n.String5}),
              (std::vector<AnsiString>{"Up", "Down", "Stop"}));
}

// Without its line the function shows the detail box and asks the host for nothing; objects the
// host refuses answer false with no tree sort.
TEST_F(TKavFktJalousieTest, CreateObjectsWithoutTheLineOrRefusedAnswersFalse)
{
    // No line has the handle 4711, so the search for the parent fails. The expected box has to be
    // announced before CreateObjects runs, as the call itself shows it.
    TKavFktJalousie Waise(Host.Host(), nSystem, 4711, "Jalousie", 0);
    Waise.SetDefaultFunctionValues();
    Dialogs->Expect(IDOK, "Fehler", "Fehler: Objekt konnte nicht erstellt werden.");
    EXPECT_FALSE(Waise.CreateObjects());
    EXPECT_TRUE(Host.ModifyAufrufe().empty());
    PruefeBoxOhneZeile("KavFktJalousie", "TKavFktJalousie::CreateObjects");

    TKavFktJalousie Funktion(Host.Host(), nSystem, pZeile->GetHandle(), "Jalousie", 0);
    Funktion.SetDefaultFunctionValues();
    // The scripted answer 0 stands for a refusal. The request still goes out once, but it leads to
    // no object below the line.
    Host.SkriptModifyAntwort(0);
    EXPECT_FALSE(Funktion.CreateObjects());
    EXPECT_EQ(Host.ModifyAufrufe().size(), 1u);
    // The queue is pumped before counting, so that a tree sort still waiting in it would be
    // noticed.
    Host.Pump();
    EXPECT_EQ(Host.Anzahl(WM_USER_TREESORT), 0);
    EXPECT_TRUE(Host.KommObjekteVon(pZeile->GetHandle()).empty());
}

// A write deletes the side record named by the old Next, creates a new one and puts its handle
// into the record passed in.
TEST_F(TKavFktJalousieTest, EveryWriteReplacesTheSideRecord)
{
    TKavFktJalousie* p = Neu();
    TDatenStruktur* d = Datensatz(p);
    // Read the old handle before the write, because Write overwrites Next in this same record.
    const int nErster = d->Next;
    // Messages from creating the function must not count towards the single deletion expected
    // below.
    Host.ClearNachrichten();
    p->Write(*d);
    const auto lstLoeschen = [&] {
        std::vector<TKavTestHost::TNachricht> lst;
        for (const auto& n : Host.Nachrichten())
            if (n.nMsg == WM_USER_DELETENEXTDATENSATZ)
                lst.push_back(n);
        return lst;
    }();
    ASSERT_EQ(lstLoeschen.size(), 1u);
    // The deletion message packs the function's handle into the low word and the system into the
    // high word of wParam; lParam carries the handle of the record to delete.
    EXPECT_EQ(lstLoeschen[0].wParam, MAKEWPARAM(p->GetHandle(), nSystem));
    EXPECT_EQ(lstLoeschen[0].lParam, nErster);
    const auto lstNeben = NebenVon(p);
    ASSERT_EQ(lstNeben.size(), 1u);
    EXPECT_EQ(d->Next, lstNeben[0]->Handle);
    EXPECT_EQ(lstNeben[0]->String4, "Down");
}

TEST_F(TKavFktJalousieTest, LoadingTakesTheSecondLanguageFromTheSideRecord)
{
    // The side record is placed in the host by hand and the main record is passed straight to
    // InitFromDB. They are tied twice: Next 61 names the side record, and its Parent 60 names the
    // function.
    TDatenStruktur& Neben = Host.Datensaetze().emplace_back();
    Neben.Handle = 61;
    Neben.Typ = ncNebenDatensatz;
    Neben.Parent = 60;
    Neben.System = nSystem;
    Neben.String3 = "Rise";
    Neben.String4 = "Lower";
    Neben.String5 = "Halt";
    TDatenStruktur Haupt;
    Haupt.Handle = 60;
    Haupt.Typ = ncKavFktJalousie;
    Haupt.Parent = pZeile->GetHandle();
    Haupt.System = nSystem;
    Haupt.Next = 61;
    Haupt.Param4 = 0;
    Haupt.Param7 = 9;
    Haupt.Param10 = 0x100; // only the low byte counts
    Haupt.String3 = "Hoch";
    Haupt.String4 = "Runter";
    Haupt.String5 = "Halt";
    TKavFktJalousie Geladen(Host.Host(), nSystem, Haupt.Parent, "Jalousie", 60);
    Geladen.InitFromDB(Haupt);
    EXPECT_EQ(Geladen.GetDrehknopfFunktion(), T_DB_EnumFunktionBasisKav::efdKeineFunktion);
    EXPECT_EQ(Geladen.GetXPositionDesWertes(), 9);
    EXPECT_EQ(Geladen.GetAuswahlfunktion(), TKavFktJalousie::eafAufStopAb);
    // The text enum alternates the languages: up 1, up 2, down 1, down 2, stop 1, stop 2. The list
    // needs an entry for each value below etAnzahl, since the index is not checked.
    const std::vector<AnsiString> lstTexte = {"Hoch", "Rise", "Runter", "Lower", "Halt", "Halt"};
    for (int i = 0; i < TKavFktJalousie::etAnzahl; ++i)
        EXPECT_EQ(Geladen.GetText(static_cast<TKavFktJalousie::TText>(i)), lstTexte[i]) << i;

    // A Next that names no side record: the host answers an empty record, so the second language,
    // filled before, becomes empty.
    Haupt.Next = 99;
    TKavFktJalousie OhneNeben(Host.Host(), nSystem, Haupt.Parent, "Jalousie", 62);
    OhneNeben.SetDefaultFunctionValues();
    OhneNeben.InitFromDB(Haupt);
    EXPECT_EQ(OhneNeben.GetText(TKavFktJalousie::etAuf1), "Hoch");
    for (const auto eText : {TKavFktJalousie::etAuf2, TKavFktJalousie::etAb2, TKavFktJalousie::etStop2})
        EXPECT_TRUE(OhneNeben.GetText(eText).IsEmpty()) << eText;

    // Without a device no record is answered: the second language stays as it was.
    Host.OhneDevice();
    // The main texts come from the record passed in and load even here; only the side record has
    // to be fetched through the host. The defaults set first make the kept texts visible.
    TKavFktJalousie OhneDevice(Host.Host(), nSystem, Haupt.Parent, "Jalousie", 63);
    OhneDevice.SetDefaultFunctionValues();
    OhneDevice.InitFromDB(Haupt);
    EXPECT_EQ(OhneDevice.GetText(TKavFktJalousie::etAuf1), "Hoch");
    EXPECT_EQ(OhneDevice.GetText(TKavFktJalousie::etAuf2), "Up");
    EXPECT_EQ(OhneDevice.GetText(TKavFktJalousie::etStop2), "Stop");
}

// One case of the row test: the state to set up and the row ids expected from top to bottom. The
// name becomes part of the test name, so it must be unique and free of spaces.
struct TZeilenFall
{
    const char* pszName;
    // Goes into Param4: 0 is no function, 2 the selection menu.
    int nKnopf;
    bool bAnwahl;        // the line allows selection by the knob
    bool bZu;            // group closed
    bool bDruck;
    std::vector<int> lstZeilen;
};

// The parameter comes in through WithParamInterface because the fixture already brings the test
// base class with it.
class TKavFktJalousieZeilenTest : public TKavFktJalousieTest, public ::testing::WithParamInterface<TZeilenFall>
{
};

// The state is set up step by step and the grid built last, because the rows are chosen while it
// is being built.
TEST_P(TKavFktJalousieZeilenTest, RowsFollowGroupLineAndKnobAction)
{
    const TZeilenFall& Fall = GetParam();
    pZeile->bAnwahlUeberDrehknopf = Fall.bAnwahl;
    // Written before the function is made, so that the line object and its stored record agree on
    // the knob permission.
    Host.SchreibeDatensatz(pZeile);
    TKavFktJalousie* p = Neu();
    ASSERT_NE(p, nullptr);
    // The knob action is changed in a copy and loaded through InitFromDB, so the host's stored
    // record keeps its default.
    TDatenStruktur d = *Datensatz(p);
    d.Param4 = Fall.nKnopf;
    p->InitFromDB(d);
    // Row 15 is the group title. The group starts open, so one click closes it.
    TCell Titel;
    Titel.nRowId = 15;
    if (Fall.bZu)
        p->GridGroupTitleClick(&Grid, Titel, 0, 0, 2);
    // Printing shows the rows of a closed group as well, which the last case proves.
    if (Fall.bDruck)
        p->BeginPrinting();
    Baue(p);
    EXPECT_EQ(ZeilenIds(Grid), Fall.lstZeilen);
}

// Rows 16 (knob action) and 24 (selection functions) need the line's permission, and row 24 also
// needs knob action 2. With action 0 only row 24 drops out; without the permission both go, even
// with action 2 stored. A closed group leaves just its title, 15.
INSTANTIATE_TEST_SUITE_P(
    Faelle, TKavFktJalousieZeilenTest,
    ::testing::Values(
        TZeilenFall{"Auswahlmenue", 2, true, false, false, {15, 18, 19, 20, 21, 22, 23, 17, 16, 24}},
        TZeilenFall{"KeineFunktion", 0, true, false, false, {15, 18, 19, 20, 21, 22, 23, 17, 16}},
        TZeilenFall{"ZeileOhneDrehknopf", 2, false, false, false, {15, 18, 19, 20, 21, 22, 23, 17}},
        TZeilenFall{"GruppeZu", 2, true, true, false, {15}},
        TZeilenFall{"GruppeZuImDruck", 2, true, true, true, {15, 18, 19, 20, 21, 22, 23, 17, 16, 24}}),
    [](const auto& info) { return std::string(info.param.pszName); });

// Column 0 holds the caption and column 1 the value. Rows are looked up by id, since their
// position depends on which rows are shown.
TEST_F(TKavFktJalousieTest, RowsCarryCaptionsLimitsAndChoices)
{
    TKavFktJalousie* p = Neu();
    Baue(p);
    const TCell* pAufL2 = Grid.GetCell(1, ZeileVon(Grid, 19));
    ASSERT_NE(pAufL2, nullptr);
    // The caption is converted first because the grid holds ANSI text while the literal with the
    // umlaut is UTF-8.
    EXPECT_EQ(AnsiToUtf8(Grid.GetCell(0, ZeileVon(Grid, 19))->sText), "Abbildungstext für 'Auf' (Sprache 2)");
    EXPECT_EQ(AnsiToUtf8(Grid.GetCell(0, ZeileVon(Grid, 22))->sText), "Abbildungstext für 'Stop' (Sprache 1)");
    EXPECT_EQ(pAufL2->sText, "Up");
    EXPECT_EQ(pAufL2->nMaxLength, 22);
    EXPECT_EQ(pAufL2->nHelpIndex, 1649);
    EXPECT_EQ(Grid.GetCell(0, ZeileVon(Grid, 17))->sText, "X-Position des Wertes (1..22)");
    EXPECT_EQ(Grid.GetCell(1, ZeileVon(Grid, 17))->nSpinMax, 22);
    const TCell* pKnopf = Grid.GetCell(1, ZeileVon(Grid, 16));
    ASSERT_EQ(pKnopf->lstComboWerte.size(), 2u);
    // Position and stored value differ: the second item of the list stands for the value 2.
    EXPECT_EQ(pKnopf->lstComboWerte[1], TComboWert(Ansi("Auswahlmenü"), 2, -1, -1, -1));
    const TCell* pAuswahl = Grid.GetCell(1, ZeileVon(Grid, 24));
    ASSERT_EQ(pAuswahl->lstComboWerte.size(), 1u);
    // The trailing space belongs to the expected text.
    EXPECT_EQ(pAuswahl->lstComboWerte[0], TComboWert("Auf / Stop / Ab ", 0, -1, -1, -1));
    EXPECT_EQ(Grid.GetCell(0, ZeileVon(Grid, 24))->sText, "Auswahlfunktionen");
    EXPECT_EQ(pAuswahl->nHelpIndex, 1654);
}

// Each keystroke changes the record and refreshes the other windows, while the resource report
// waits until the cell is left and then covers all the keystrokes together.
TEST_F(TKavFktJalousieTest, TypedTextIsStoredAtOnceAndReportedOnceWithTheLine)
{
    TKavFktJalousie* p = Neu();
    Baue(p);
    Grid.UserSelectCell(1, ZeileVon(Grid, 21));
    Grid.UserEditText("D");
    Grid.UserEditText("Do");
    // The side record is fetched anew because each keystroke has replaced it. Calling at(0) throws
    // if there is none, where an index would read past the end.
    EXPECT_EQ(NebenVon(p).at(0)->String4, "Do"); // language 2 lives in the side record
    EXPECT_EQ(Datensatz(p)->String4, "Ab");
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE, WM_USER_AKTUALISIEREANDERE}));

    Host.ClearNachrichten();
    Grid.UserLeaveCell();
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_RESSOURCENCHANGED}));
    // The report names the line, not the function that was edited.
    EXPECT_EQ(Host.Gepostet(WM_USER_RESSOURCENCHANGED)[0].pObjekt, pZeile);
    Host.ClearNachrichten();
    // Visiting a cell without typing reports nothing, which also shows that the previous exit
    // cleared the pending change.
    Grid.UserSelectCell(1, ZeileVon(Grid, 18));
    Grid.UserLeaveCell();
    EXPECT_TRUE(Gepostet().empty());
}

TEST_F(TKavFktJalousieTest, SameTextAgainOnlyRefreshesTheView)
{
    TKavFktJalousie* p = Neu();
    TDrawGridSEEdit Edit;
    Edit.SetText("Auf");
    TCell Cell;
    Cell.nRowId = 18;
    // The handler is called directly with column 1 and row 2; the row comes back in lParam of the
    // refresh message.
    p->GridEditChange(&Edit, Cell, 1, 2);
    // A write needs a new side record, so the missing request shows that the unchanged text was
    // not written again.
    EXPECT_EQ(Host.Anzahl(WM_USER_GETNEBENDATENSATZ), 0);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
    EXPECT_EQ(Host.Gepostet(WM_USER_AKTUALISIEREANSICHT)[0].lParam, 2);
    Host.ClearNachrichten();
    // With no change pending, leaving the cell posts nothing.
    p->GridExitCell(&Grid, &Edit, Cell, 1, 2);
    EXPECT_TRUE(Gepostet().empty());
}

TEST_F(TKavFktJalousieTest, KnobActionShowsOrHidesTheSelectionRow)
{
    TKavFktJalousie* p = Neu();
    Baue(p);
    Grid.UserSelectCell(1, ZeileVon(Grid, 16));
    // The argument is the position in the list: item 0 stores the value 0, item 1 further down
    // stores 2.
    Grid.UserSelectComboItem(0);
    EXPECT_EQ(Datensatz(p)->Param4, 0);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
    // The refresh is only a message here, so the test rebuilds the grid itself. ZeileVon answers
    // -1 for a row that is not shown.
    Baue(p);
    EXPECT_EQ(ZeileVon(Grid, 24), -1);

    Grid.UserSelectCell(1, ZeileVon(Grid, 16));
    Grid.UserSelectComboItem(1);
    EXPECT_EQ(Datensatz(p)->Param4, 2);
    Baue(p);
    EXPECT_NE(ZeileVon(Grid, 24), -1);

    // The value column: stored and written at once, the other windows refreshed.
    Host.Pump();
    // Cleared so that the check at the end sees only the messages of the column edit.
    Host.ClearNachrichten();
    Grid.UserSelectCell(1, ZeileVon(Grid, 17));
    // One step down from the default column 18 gives 17, stored before the cell is left.
    Grid.UserSpin(-1);
    EXPECT_EQ(Datensatz(p)->Param7, 17);
    Grid.UserLeaveCell();
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE, WM_USER_RESSOURCENCHANGED}));
}

// One case of the length check: the column to test, the length of the longest text and whether it
// fits.
struct TLaengeFall
{
    int nXPosition;
    int nLaenge;     // length of the longest text (the last one, stop in language 2)
    bool bPasst;
};

class TKavFktJalousieLaengeTest : public TKavFktJalousieTest, public ::testing::WithParamInterface<TLaengeFall>
{
};

// The long text is typed into row 23, stop in language 2, so the check must look beyond the main
// record's texts. The other texts keep their defaults of at most four characters.
TEST_P(TKavFktJalousieLaengeTest, EveryTextMustEndWithinTheLine)
{
    const TLaengeFall& Fall = GetParam();
    TKavFktJalousie* p = Neu();
    TDrawGridSEEdit Edit;
    Edit.SetText(AnsiString(std::string(static_cast<std::size_t>(Fall.nLaenge), 'x')));
    TCell Cell;
    Cell.nRowId = 23;
    p->GridEditChange(&Edit, Cell, 1, 1);
    // The box is announced only for cases that must fail; a text that fits has to pass without any
    // box.
    if (!Fall.bPasst)
        Dialogs->Expect(IDOK, "Fehler", Ansi("Die maximale Zeilenlänge wurde überschritten."));
    EXPECT_EQ(p->CheckDisplayLength(Fall.nXPosition), Fall.bPasst);
    EXPECT_EQ(Dialogs->Shown().size(), Fall.bPasst ? 0u : 1u);
}

// The last character sits at column + length - 1 and may reach 22. Column 18 with 5 characters
// ends at 22 and fits; with 6 it ends at 23 and fails. The same edge lies between columns 1 and 2
// for 22 characters.
INSTANTIATE_TEST_SUITE_P(Faelle, TKavFktJalousieLaengeTest,
                         ::testing::Values(TLaengeFall{1, 22, true}, TLaengeFall{2, 22, false},
                                           TLaengeFall{18, 5, true}, TLaengeFall{18, 6, false}),
                         [](const auto& info) {
                             // Column and length together give a unique name such as X18Laenge5.
                             return "X" + std::to_string(info.param.nXPosition) + "Laenge" +
                                    std::to_string(info.param.nLaenge);
                         });

// Paste searches the copied records by type. A map with only a foreign type is refused and leaves
// the name alone; once a blind record is added under key 5, it is found although the foreign one
// comes first.
TEST_F(TKavFktJalousieTest, PasteNeedsARecordOfItsType)
{
    TKavFktJalousie* p = Neu();
    EXPECT_FALSE(p->GlobalParameterEnabled());
    std::map<int, TDatenStruktur> mapKopie;
    mapKopie[1].Typ = ncKavFktZwangsfuehrung;
    EXPECT_FALSE(p->Einfuegen(mapKopie));
    EXPECT_EQ(p->GetName(false), "Jalousie");
    mapKopie[5].Typ = ncKavFktJalousie;
    mapKopie[5].Name = "Kopie";
    EXPECT_TRUE(p->Einfuegen(mapKopie));
    EXPECT_EQ(p->GetName(false), "Kopie");
}

// Another device's records of a blind function in a record table.
class TKavFktJalousieGlobalTest : public TKavFktJalousieTest
{
protected:
    TKavFktJalousieGlobalTest() : Tabelle(&Stream) {}

    // The texts are preset to "alt", so a field the function did not write is easy to recognise.
    void Fuege(int nHandle, int nTyp, int nParent, int nNext)
    {
        TDatenStruktur d;
        d.Handle = nHandle;
        d.Typ = static_cast<short>(nTyp);
        d.Parent = nParent;
        d.System = 90;
        d.Next = nNext;
        d.String3 = "alt";
        d.String4 = "alt";
        d.String5 = "alt";
        Tabelle.AddDatensatz(&d);
    }
    // Walks the table from the start and answers the record itself, or null if the handle is
    // missing. The walk moves the table's own position, so do not call it inside another walk.
    TDatenStruktur* Satz(int nHandle)
    {
        for (TDatenStruktur* p = Tabelle.GetFirst(); p != nullptr; p = Tabelle.GetNext())
            if (p->Handle == nHandle)
                return p;
        return nullptr;
    }

    // Must stay declared before Tabelle: members are built in this order, and the table receives
    // the stream's address in its constructor.
    TMemoryStream Stream;
    TDatenManager<TDatenStruktur> Tabelle;
};

TEST_F(TKavFktJalousieGlobalTest, MarkedTextsGoIntoTheMainAndTheSideRecord)
{
    TKavFktJalousie* p = Neu();
    Fuege(80, ncKavFktJalousie, 70, 81);
    Fuege(81, ncNebenDatensatz, 80, 0);
    Fuege(82, ncNebenDatensatz, 80, 0); // not in the chain
    // Marks the knob action, up in both languages and stop in language 2. The unmarked texts must
    // keep "alt".
    for (int nId : {16, 18, 19, 23})
        ASSERT_TRUE(p->SetGlobalParameterValue(nId, egpUebertragen));
    // Filled beforehand to show that a successful call empties the message.
    AnsiString sMeldung = "alt";
    // The 4 means success and is not a count of parameters: the test below gets it with three
    // marked.
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, Satz(80), sMeldung), 4);
    EXPECT_TRUE(sMeldung.IsEmpty());
    const TDatenStruktur* pHaupt = Satz(80);
    EXPECT_EQ(pHaupt->Param4, 2);
    EXPECT_EQ(pHaupt->String3, "Auf");
    EXPECT_EQ(pHaupt->String4, "alt");
    const TDatenStruktur* pNeben = Satz(81);
    EXPECT_EQ(pNeben->String3, "Up");
    EXPECT_EQ(pNeben->String4, "alt");
    EXPECT_EQ(pNeben->String5, "Stop");
    // Being a child of the target is not enough; the side record is reached through Next.
    EXPECT_EQ(Satz(82)->String3, "alt");
}

TEST_F(TKavFktJalousieGlobalTest, TargetWithoutSideRecordGetsItsMainFieldsAndAnError)
{
    TKavFktJalousie* p = Neu();
    Fuege(80, ncKavFktJalousie, 70, 0);
    Fuege(81, ncNebenDatensatz, 80, 0); // below the target, but not named by its Next
    for (int nId : {17, 19, 20})
        ASSERT_TRUE(p->SetGlobalParameterValue(nId, egpUebertragen));
    AnsiString sMeldung;
    // The answer 0 reports the missing side record, and the message names the target's handle. The
    // main record's column and down text have been written nevertheless.
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, Satz(80), sMeldung), 0);
    EXPECT_EQ(sMeldung, "Handle: 80; Index: 1");
    EXPECT_EQ(Satz(80)->Param7, 18);
    EXPECT_EQ(Satz(80)->String4, "Ab");

    // A chain that names itself ends instead of running round.
    Fuege(90, ncKavFktJalousie, 70, 91);
    // Record 91 names itself as its successor. It still takes the marked text before the walk
    // ends.
    Fuege(91, ncNebenDatensatz, 90, 91);
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, Satz(90), sMeldung), 4);
    EXPECT_EQ(Satz(91)->String3, "Up");

    // A missing table or target is answered with -9.
    EXPECT_EQ(p->WriteGlobalParameter(nullptr, Satz(80), sMeldung), -9);
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, nullptr, sMeldung), -9);
}
