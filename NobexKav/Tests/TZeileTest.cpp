// Tests of the menu line: record and side record, grid rows, edits, rename, global parameters.
#include "TZeileTestBasis.h"

#include "TMemoryStream.h"

using namespace KavZeileTest;

namespace {

// The base's default constructor registers the test functions 5 and 4, then pumps and clears the
// messages, so message counts in a test start from zero.
class TZeileTest : public TZeileTestBasis
{
};

// Side records of a line (Typ 2, Parent = the line).
int AnzahlNebenDatensaetze(TKavTestHost& Host, int nLinie)
{
    int n = 0;
    for (const auto& d : Host.Datensaetze())
        n += d.Typ == 2 && d.Parent == nLinie ? 1 : 0;
    return n;
}

} // namespace

// The expected values follow from the fixture, which gives the new line position 1, line number 1,
// the text "Zeile" and display level 1.
TEST_F(TZeileTest, NewLineRecordAndSideRecord)
{
    const TDatenStruktur* pDatensatz = Datensatz(pZeile);
    ASSERT_NE(pDatensatz, nullptr);
    EXPECT_EQ(pDatensatz->Typ, 6335);
    EXPECT_EQ(pDatensatz->Name, "Zeile");
    EXPECT_EQ(pDatensatz->Parent, pOrdner->GetHandle());
    EXPECT_EQ(pDatensatz->System, nSystem);
    EXPECT_EQ(pDatensatz->Param1, 1);
    // Param4 is the number of the line function and Param5 the handle of its object; both stay 0
    // until a function is chosen.
    EXPECT_EQ(pDatensatz->Param4, 0);
    EXPECT_EQ(pDatensatz->Param5, 0);
    EXPECT_EQ(pDatensatz->Param6, 1);
    EXPECT_EQ(pDatensatz->Param8, 0);
    EXPECT_EQ(pDatensatz->Param9, 1);
    EXPECT_EQ(pDatensatz->Param12, 0);
    EXPECT_TRUE(pDatensatz->Bool4);
    EXPECT_FALSE(pDatensatz->Bool5);
    EXPECT_FALSE(pDatensatz->Bool6);
    EXPECT_EQ(pDatensatz->String4, "Zeile");

    // Next holds the handle of the side record, which stores the second text. Its parent is the
    // line, so the lookup needs both the line's handle and Next.
    const TDatenStruktur* pNeben = Host.Finde(nSystem, pZeile->GetHandle(), pDatensatz->Next);
    ASSERT_NE(pNeben, nullptr);
    EXPECT_EQ(pNeben->Typ, 2);
    EXPECT_EQ(pNeben->String4, "Line");
    EXPECT_EQ(pNeben->Name, "Next from Zeile " + AnsiString(pZeile->GetHandle()));
}

// A second write puts the second text into a new side record under a new handle and removes the
// former one. Without the removal each write would leave one more record behind.
TEST_F(TZeileTest, WritingTwiceLeavesExactlyOneSideRecord)
{
    const int nErsterNext = Datensatz(pZeile)->Next;
    Host.SchreibeDatensatz(pZeile);
    EXPECT_EQ(AnzahlNebenDatensaetze(Host, pZeile->GetHandle()), 1);
    EXPECT_NE(Datensatz(pZeile)->Next, nErsterNext);
    EXPECT_EQ(Host.Finde(nSystem, pZeile->GetHandle(), nErsterNext), nullptr);
    EXPECT_NE(Host.Finde(nSystem, pZeile->GetHandle(), Datensatz(pZeile)->Next), nullptr);
}

TEST_F(TZeileTest, LoadedLineWritesBackWhatItRead)
{
    // Nearly all values differ from those of a new line, so a field that is not read or not
    // written back shows up in the comparison at the end.
    TDatenStruktur Geladen;
    Geladen.Handle = 300;
    Geladen.Name = "Helligkeit";
    Geladen.Typ = 6335;
    Geladen.Parent = pOrdner->GetHandle();
    Geladen.System = nSystem;
    Geladen.Next = 301;
    Geladen.Param1 = 4;
    Geladen.Param4 = 5;
    Geladen.Param5 = 302;
    Geladen.Param6 = 7;
    Geladen.Param8 = 0x1FE;  // only the low byte is the stored value: -2
    Geladen.Param9 = 4;
    Geladen.Param12 = 0x101; // only the low byte is the level: 1
    Geladen.Bool4 = false;
    Geladen.Bool5 = true;
    Geladen.Bool6 = true;
    Geladen.String4 = Ansi("Außen");
    TDatenStruktur& Neben = Host.Datensaetze().emplace_back();
    Neben.Handle = 301;
    Neben.Typ = 2;
    Neben.Parent = 300;
    Neben.System = nSystem;
    Neben.String4 = "Outside";
    // The side record was put straight into the list, so its handle has to be marked as used by
    // hand. Otherwise 301 could be given out again for the new side record.
    Host.HandleManager().SetUsed(301);

    TZeile Zeile(Host.Host(), nSystem, pOrdner->GetHandle(), "Helligkeit", 300);
    Zeile.InitFromDB(Geladen);
    EXPECT_EQ(Zeile.GetText2(), "Outside");
    EXPECT_FALSE(Zeile.IsZeileFromDisplayEbene1());
    // Number and handle come from Param4 and Param5 alone; the test creates no function object
    // 302.
    EXPECT_EQ(Zeile.GetFunktionsNr(), 5);
    EXPECT_EQ(Zeile.GetFunktionHandle(), 302);

    // The line writes into a copy of the loaded record, so the comparison also covers the fields
    // that the line leaves alone.
    TDatenStruktur Geschrieben = Geladen;
    Zeile.Write(Geschrieben);
    TDatenStruktur Erwartet = Geladen;
    // The low byte of 0x1FE is 0xFE, which as a signed byte is 254 - 256 = -2. The low byte of
    // 0x101 is 1, which is why the line is not on display level 1 above.
    Erwartet.Param8 = -2;
    Erwartet.Param12 = 1;
    Erwartet.Next = Geschrieben.Next; // a new side record replaced 301
    EXPECT_EQ(Geschrieben, Erwartet);
    EXPECT_EQ(Host.FindeHandle(301), nullptr);
    ASSERT_NE(Host.FindeHandle(Geschrieben.Next), nullptr);
    EXPECT_EQ(Host.FindeHandle(Geschrieben.Next)->String4, "Outside");
}

TEST_F(TZeileTest, MissingSideRecordKeepsTheDefaultText)
{
    TDatenStruktur Geladen;
    Geladen.Typ = 6335;
    Geladen.Next = 777; // names no record
    Geladen.String4 = "Eins";
    TZeile Zeile(Host.Host(), nSystem, pOrdner->GetHandle(), "Zeile", 0);
    Zeile.InitFromDB(Geladen);
    EXPECT_EQ(Zeile.GetText1(), "Eins");
    // The failed lookup of 777 leaves the second text as the constructor set it, while the first
    // text still comes from the record itself.
    EXPECT_EQ(Zeile.GetText2(), "Line");
}

TEST_F(TZeileTest, GridShowsTheGeneralGroupThenTheFunctionChoice)
{
    BaueGrid();
    // These are row ids, not row indexes: 1 is the group title, 2 the designation, 3 and 4 the two
    // texts, 5 the X position, 8 and 9 the yes/no flags and 0 the function choice. The helpers
    // look rows up by id because indexes shift when the group closes.
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 3, 4, 5, 8, 9, 0}));
    EXPECT_EQ(Grid.ColCount(), 2);
    EXPECT_EQ(Grid.GetCell(0, Zeile(1))->sText, "Allgemein");
    EXPECT_EQ(Grid.GetCell(0, Zeile(1))->eTyp, TCell::ctGroupTitle);
    EXPECT_EQ(Grid.GetCell(0, Zeile(5))->sText, "X-Position des Textes (1..22)");
    EXPECT_EQ(Grid.GetCell(1, Zeile(5))->nSpinMin, 1);
    EXPECT_EQ(Grid.GetCell(1, Zeile(5))->nSpinMax, 22);
    for (int nId : {3, 4})
        EXPECT_EQ(Grid.GetCell(1, Zeile(nId))->nMaxLength, 22);
    // 0 means no limit: the designation may be longer than a text, and the rename test types 30
    // characters into it.
    EXPECT_EQ(Grid.GetCell(1, Zeile(2))->nMaxLength, 0);
    EXPECT_EQ(Grid.GetCell(1, Zeile(8))->sText, "Nein");
    EXPECT_EQ(Grid.GetCell(0, Zeile(9))->nHelpIndex, 1419);
    EXPECT_EQ(Grid.GetCell(0, Zeile(0))->sText, "Zeilenfunktion");
    EXPECT_EQ(Grid.GetCell(0, Zeile(0))->nHelpIndex, 1410);
    EXPECT_EQ(Grid.GetCell(1, Zeile(0))->sText, "Keine Funktion");
    Host.Pump();
    // BaueGrid passes -1 for both cell coordinates, which means that no cell is to be activated.
    EXPECT_EQ(Host.Anzahl(WM_USER_SETACTIVECELL), 0);

    // A cell to activate is passed on to the project window.
    Grid.Reset(2);
    pZeile->BuildInfoWindow(&Grid, &ListView, false, 1, 7);
    Host.Pump();
    const auto lstAktiv = Host.Gepostet(WM_USER_SETACTIVECELL);
    ASSERT_EQ(lstAktiv.size(), 1u);
    EXPECT_EQ(lstAktiv[0].wParam, 1u);
    EXPECT_EQ(lstAktiv[0].lParam, 7);
}

TEST_F(TZeileTest, OneClickOnTheGroupTitleClosesTheGroupOnce)
{
    BaueGrid();
    Grid.UserClickGroupTitle(Zeile(1)); // the grid raises the click twice
    Host.Pump();
    // Both raised clicks together may toggle only once; a second toggle would open the group again
    // at once.
    EXPECT_EQ(Host.Anzahl(WM_USER_AKTUALISIEREANSICHT, true), 1);
    BaueGrid();
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 0}));
    // While printing the group is listed whatever its state.
    pZeile->BeginPrinting();
    BaueGrid();
    pZeile->EndPrinting();
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 3, 4, 5, 8, 9, 0}));
    // The grid still shows the rows built for printing, but the group's own state stayed closed,
    // so this click opens it.
    Grid.UserClickGroupTitle(Zeile(1)); // opens it again
    BaueGrid();
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 3, 4, 5, 8, 9, 0}));
}

TEST_F(TZeileTest, TypingWritesEveryKeystrokeButRefreshesOnceWhenTheCellIsLeft)
{
    BaueGrid();
    Grid.UserSelectCell(1, Zeile(3));
    // Selecting the cell comes before this point, so the counts below cover the typing alone.
    Host.ClearNachrichten();
    for (const char* psz : {"A", "Ab", "Abc"})
        Grid.UserEditText(psz);
    EXPECT_EQ(Datensatz(pZeile)->String4, "Abc");
    Host.Pump();
    EXPECT_EQ(Host.Anzahl(WM_USER_SETMODIFIED), 3); // one write per keystroke
    EXPECT_EQ(Host.Anzahl(WM_USER_AKTUALISIEREANDERE), 0);
    EXPECT_EQ(Host.Anzahl(WM_USER_RESSOURCENCHANGED), 0);

    // Typing only notes that a refresh is due. Leaving the cell posts it and clears the note,
    // which is why the second visit without an edit posts nothing.
    Grid.UserLeaveCell();
    Host.Pump();
    EXPECT_EQ(Host.Anzahl(WM_USER_AKTUALISIEREANDERE), 1);
    const auto lstRessourcen = Host.Gepostet(WM_USER_RESSOURCENCHANGED);
    ASSERT_EQ(lstRessourcen.size(), 1u);
    EXPECT_EQ(lstRessourcen[0].pObjekt, pOrdner); // the line's parent

    // Leaving again posts nothing more.
    Host.ClearNachrichten();
    Grid.UserSelectCell(1, Zeile(3));
    Grid.UserLeaveCell();
    Host.Pump();
    EXPECT_TRUE(Host.Nachrichten().empty());
}

TEST_F(TZeileTest, EditorStopsTextsAt22Bytes)
{
    BaueGrid();
    Grid.UserSelectCell(1, Zeile(4));
    Grid.UserEditText(Ansi("Überlänge des Textes Nr 2")); // 25 bytes in Windows-1252
    // The cut falls after the "N" of "Nr". The limit counts Windows-1252 bytes, where each umlaut
    // is one byte; in UTF-8 the same input would have 27.
    EXPECT_EQ(pZeile->GetText2(), Ansi("Überlänge des Textes N"));
    EXPECT_EQ(pZeile->GetText2().Length(), 22);
}

TEST_F(TZeileTest, ComboAndSpinRowsStoreTheirValue)
{
    BaueGrid();
    WaehleWert(8, 1);
    EXPECT_TRUE(Datensatz(pZeile)->Bool5);
    WaehleWert(9, 1);
    EXPECT_TRUE(Datensatz(pZeile)->Bool6);
    Grid.UserSelectCell(1, Zeile(5));
    Grid.UserSetSpinValue(7);
    EXPECT_EQ(Datensatz(pZeile)->Param6, 7);
    Grid.UserLeaveCell();
    Host.Pump();
    // The spin value adds none of these. The resource message comes once for each of the rows 8, 9
    // and 5, because selecting the next cell also leaves the one before.
    EXPECT_EQ(Host.Anzahl(WM_USER_AKTUALISIEREANDERE), 2); // one per changed flag
    EXPECT_EQ(Host.Gepostet(WM_USER_RESSOURCENCHANGED).size(), 3u); // one per cell left after a change
}

TEST_F(TZeileTest, RenameCopiesTheDesignationIntoTheChosenLanguage)
{
    const int h = pZeile->GetHandle();
    // This communication object starts with the line's old name, so the test can see the rename
    // reach it through the host.
    Host.NeuesKommObjekt(h, 11, 1).sName = "Zeile";
    // With 2 the second text follows the designation and the first stays as it is.
    Host.SetTextFolgtBezeichnung(2);
    BaueGrid();
    Grid.UserSelectCell(1, Zeile(2));
    const AnsiString sNeu = "Beleuchtung Flur Erdgeschoss O"; // 30 characters
    Grid.UserEditText(sNeu);
    // Drops what the typing recorded, so the list below holds only what leaving the cell posts.
    Host.ClearNachrichten();
    Grid.UserLeaveCell();
    Host.Pump();

    EXPECT_EQ(pZeile->GetName(false), sNeu);
    // The designation keeps all 30 characters, but the text that follows it is cut to 22:
    // "Beleuchtung Flur Erdge".
    EXPECT_EQ(pZeile->GetText2(), sNeu.SubString(1, 22));
    EXPECT_EQ(pZeile->GetText1(), "Zeile");
    EXPECT_EQ(Datensatz(pZeile)->Name, sNeu);
    EXPECT_EQ(Host.FindeKommObjekt(h, 11)->sName, sNeu); // the host renamed the line's objects

    // The whole list is compared, so order and number of the messages count too.
    const std::vector<UINT> lstErwartet = {WM_USER_SETMODIFIED, WM_USER_AKTUALISIEREANSICHT, WM_USER_AKTUALISIEREANDERE,
                                           WM_USER_UPDATETREENAMES, WM_USER_RESSOURCENCHANGED};
    EXPECT_EQ(Gepostet(), lstErwartet);
    EXPECT_EQ(Host.Gepostet(WM_USER_AKTUALISIEREANSICHT)[0].wParam, 0u);
}

TEST_F(TZeileTest, RefusedRenameIsReportedAndTheNewNameKept)
{
    // A result of 0 for request 18 makes the host refuse the rename. The dialog must be announced
    // before the cell is left, since leaving it triggers the rename.
    Host.SetDatenTransportHandler(18, [](tagRecDatenTransport&) { return LRESULT(0); });
    Dialogs->Expect(IDOK, "Fehler", "Das Objekt konnte nicht umbenannt werden.");
    BaueGrid();
    Grid.UserSelectCell(1, Zeile(2));
    Grid.UserEditText("Neu");
    Grid.UserLeaveCell();
    Host.Pump();
    EXPECT_EQ(Datensatz(pZeile)->Name, "Neu");
    EXPECT_EQ(pZeile->GetText1(), "Zeile"); // option off: no text follows
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_SETMODIFIED, WM_USER_AKTUALISIEREANDERE, WM_USER_UPDATETREENAMES}));
}

TEST_F(TZeileTest, LeavingTheDesignationUnchangedSendsNothing)
{
    BaueGrid();
    Grid.UserSelectCell(1, Zeile(2));
    Host.ClearNachrichten();
    Grid.UserLeaveCell();
    Host.Pump();
    EXPECT_TRUE(Host.Nachrichten().empty());
}

// One case for the length check; nNeuX is the expected output position, or -1 when the check must
// not write it.
struct TLaengenFall
{
    const char* pszText1;
    const char* pszText2;
    int nX;
    bool bPasst;
    int nNeuX;
};

TEST(TZeileDisplayLength, BothTextsMustFitFromX)
{
    // The longer text decides. "Zeile" has 5 characters, so the last start that fits is 22 - 5 + 1
    // = 18; from 19 it would end at 23. A text of 22 characters fits only at 1, one of 23 nowhere.
    const TLaengenFall aFaelle[] = {
        {"Zeile", "Line", 1, true, 18},
        {"Zeile", "Line", 18, true, 18},
        {"Zeile", "Line", 19, false, -1},
        {"1234567890123456789012", "", 1, true, 1},
        {"", "12345678901234567890123", 1, false, -1},
    };
    for (const auto& Fall : aFaelle) {
        int nNeuX = -1;
        EXPECT_EQ(TZeile::CheckDisplayLength(Fall.pszText1, Fall.pszText2, Fall.nX, 22, &nNeuX), Fall.bPasst)
            << Fall.pszText1 << " / " << Fall.pszText2 << " at " << Fall.nX;
        EXPECT_EQ(nNeuX, Fall.nNeuX);
    }
    // The output pointer is optional.
    EXPECT_TRUE(TZeile::CheckDisplayLength("a", "b", 1, 22, nullptr));
}

// --- Global parameters ------------------------------------------------------------------------------

namespace {

class TZeileGlobalTest : public TZeileTestBasis
{
protected:
    TZeileGlobalTest() : Stream(), Tabelle(&Stream) {}

    // A target line record (handle 500) of another device, with its side record (501) when asked.
    TDatenStruktur* ZielZeile(bool bMitNeben)
    {
        TDatenStruktur Ziel;
        Ziel.Handle = 500;
        Ziel.Typ = 6335;
        Ziel.Name = "Ziel";
        Ziel.String4 = "alt";
        Ziel.Next = bMitNeben ? 501 : 0;
        Tabelle.AddDatensatz(&Ziel);
        if (bMitNeben) {
            TDatenStruktur Neben;
            Neben.Handle = 501;
            Neben.Typ = 2;
            Neben.Parent = 500;
            Neben.String4 = "old";
            Tabelle.AddDatensatz(&Neben);
        }
        return Finde(500);
    }
    TDatenStruktur* Finde(int nHandle)
    {
        // The search moves the table's own read position, so it must not be called inside another
        // GetFirst/GetNext loop over the same table.
        for (TDatenStruktur* p = Tabelle.GetFirst(); p != nullptr; p = Tabelle.GetNext())
            if (p->Handle == nHandle)
                return p;
        return nullptr;
    }
    void Markiere(std::initializer_list<int> lstIds)
    {
        // Marks are set after the mode has begun, and the mode stays on for the caller, who writes
        // the marked values next.
        pZeile->BeginGlobalParameter();
        for (int nId : lstIds)
            pZeile->SetGlobalParameterValue(nId, egpUebertragen);
    }

    // Must be declared before Tabelle, which receives its address: members are constructed in this
    // order and destroyed in reverse.
    TMemoryStream Stream;
    TDatenManager<TDatenStruktur> Tabelle;
};

} // namespace

TEST_F(TZeileGlobalTest, MarkedParametersGoIntoTheTargetAndItsSideRecord)
{
    TDatenStruktur* pZiel = ZielZeile(true);
    pZeile->SetName("Quelle");
    Markiere({2, 4});
    // Filled beforehand to show that a successful write empties the message.
    AnsiString sMeldung = "x";
    EXPECT_EQ(pZeile->WriteGlobalParameter(&Tabelle, pZiel, sMeldung), 4);
    EXPECT_EQ(sMeldung, "");
    EXPECT_EQ(Finde(500)->Name, "Quelle");
    EXPECT_EQ(Finde(500)->String4, "alt"); // id 3 not marked
    EXPECT_EQ(Finde(501)->String4, "Line");
}

TEST_F(TZeileGlobalTest, TargetWithoutSideRecordGivesZeroAndNamesIt)
{
    TDatenStruktur* pZiel = ZielZeile(false);
    Markiere({4});
    AnsiString sMeldung;
    EXPECT_EQ(pZeile->WriteGlobalParameter(&Tabelle, pZiel, sMeldung), 0);
    EXPECT_EQ(sMeldung, "Handle: 500; Index: 1");
    // A null table or a null target gives -9, distinct from the 0 for a target that lacks a needed
    // record.
    EXPECT_EQ(pZeile->WriteGlobalParameter(nullptr, pZiel, sMeldung), -9);
    EXPECT_EQ(pZeile->WriteGlobalParameter(&Tabelle, nullptr, sMeldung), -9);
}

TEST_F(TZeileGlobalTest, TargetLineWithAnotherFunctionStaysUnchanged)
{
    WaehleFunktion(5);
    ASSERT_NE(Funktion(), nullptr);
    TDatenStruktur* pZiel = ZielZeile(true);
    TDatenStruktur WertFunktion; // the target line carries a value function
    WertFunktion.Handle = 502;
    WertFunktion.Typ = NobexKavFkt::ncKavFktWert;
    WertFunktion.Parent = 500;
    Tabelle.AddDatensatz(&WertFunktion);
    // Looked up again after the add, so the test does not depend on records keeping their address.
    pZiel = Finde(500);
    Markiere({2, 3, 20});
    AnsiString sMeldung;
    EXPECT_EQ(pZeile->WriteGlobalParameter(&Tabelle, pZiel, sMeldung), 0);
    // Ids 2 and 3 are marked, yet the line's own values are held back too: without a record of the
    // function's type under the target, nothing of the line is written.
    EXPECT_EQ(Finde(500)->Name, "Ziel");

    // With a matching function record the function writes first, then the line.
    TDatenStruktur Schalten;
    Schalten.Handle = 503;
    Schalten.Typ = NobexKavFkt::ncKavFktSchalten;
    Schalten.Parent = 500;
    Tabelle.AddDatensatz(&Schalten);
    Funktion()->nParam10 = 42;
    // The target now has records 502 and 503 below it; the one whose type matches the line's
    // function is used.
    EXPECT_EQ(pZeile->WriteGlobalParameter(&Tabelle, Finde(500), sMeldung), 4);
    EXPECT_EQ(Finde(503)->Param10, 42);
    EXPECT_EQ(Finde(500)->Name, "Zeile");
    EXPECT_EQ(Finde(500)->String4, "Zeile");
    pZeile->EndGlobalParameter();
}

TEST_F(TZeileGlobalTest, GlobalParameterModeReachesTheFunction)
{
    WaehleFunktion(5);
    ASSERT_NE(Funktion(), nullptr);
    // Reports whether a parameter is marked: false before the mode begins, true once id 20 is set
    // below.
    EXPECT_FALSE(pZeile->ChangeGlobalParameter());
    pZeile->BeginGlobalParameter();
    EXPECT_TRUE(Funktion()->IsGlobalParameter());
    BaueGrid();
    // The mode adds a third column, which holds the transfer marks.
    EXPECT_EQ(Grid.ColCount(), 3);
    EXPECT_NE(Grid.GetCell(2, Zeile(2)), nullptr); // the line's own transfer mark
    // The line has no row 20 of its own and hands the id on to its function object, so a mark set
    // there also counts as a change of the line.
    EXPECT_TRUE(pZeile->SetGlobalParameterValue(20, egpUebertragen)); // the function's id
    EXPECT_TRUE(pZeile->ChangeGlobalParameter());
    pZeile->EndGlobalParameter();
    EXPECT_FALSE(Funktion()->IsGlobalParameter());
}
