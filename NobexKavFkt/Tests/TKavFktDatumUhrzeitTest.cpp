// Tests of the date and time line function: the three variants of the factory, the record, the
// column rows and their edits, the group title, paste and the shared parameters.
#include "TKavFktTestBasis.h"

#include <memory>
#include <string>
#include <vector>

#include "TKavFktDatumUhrzeit.h"
#include "TMemoryStream.h"
#include "TNobSpinEdit.h"

namespace {

using namespace KavFktTest;

// Drives the date and time line function from creation to shared parameters. A test gets its
// function either from the line's factory or from a hand-filled record, lets Baue lay its rows
// into the grid, acts as the user or calls a handler directly, and then reads the record and the
// host's messages. Host, Grid and the line pZeile come from the base fixture and are shared by
// these steps, so a test clears the messages before a step whose posts it checks separately. Rows
// are identified by id: 15 is the title, 16 the date column and 17 the time column.
class TKavFktDatumUhrzeitTest : public TKavFktTestBasis
{
protected:
    // A new function as the line's factory makes it for a line-function number, registered.
    TKavFktDatumUhrzeit* Neu(int nNummer, const char* pszName) { return NeuVonFabrik<TKavFktDatumUhrzeit>(nNummer, pszName); }

    // A function loaded from a record of its type.
    TKavFktDatumUhrzeit* Geladen(int nParam6, int nParam8, int nParam9)
    {
        // The record is filled in place in the host's table. The handle is fixed at 40, so a test
        // that calls this twice has two records with the same handle and cannot tell them apart by
        // it.
        TDatenStruktur& d = Host.Datensaetze().emplace_back();
        d.Handle = 40;
        d.Typ = ncKavFktDatumUhrzeit;
        d.Name = "Datum";
        d.Parent = pZeile->GetHandle();
        d.System = nSystem;
        // Param6 carries the variant, Param8 the time column and Param9 the date column. The test
        // chooses these three, while Param7 stays at the 18 that a new function also has.
        d.Param6 = nParam6;
        d.Param7 = 18;
        d.Param8 = nParam8;
        d.Param9 = nParam9;
        // The constructor gets only system, parent, name and handle, which must agree with the
        // record above. The variant and the columns arrive with InitFromDB.
        auto* p = Host.Uebernehme(std::make_unique<TKavFktDatumUhrzeit>(Host.Host(), nSystem, d.Parent, d.Name, 40));
        p->InitFromDB(d);
        return p;
    }
};

// One factory number with everything expected from it. The name is both passed to the factory and
// expected back from GetName, and the rows are listed in grid order, since the vectors are
// compared element by element.
struct TVarianteFall
{
    const char* pszName;
    int nNummer;
    int nVariante;
    int nParam8;  // time column
    int nParam9;  // date column
    std::vector<int> lstZeilen;
};

class TKavFktDatumUhrzeitVarianteTest : public TKavFktDatumUhrzeitTest, public ::testing::WithParamInterface<TVarianteFall>
{
};

} // namespace

// Each factory number makes the same class with its variant; the record and the grid follow it.
TEST_P(TKavFktDatumUhrzeitVarianteTest, FactoryNumberSetsVariantColumnsAndRows)
{
    const TVarianteFall& Fall = GetParam();
    TKavFktDatumUhrzeit* p = Neu(Fall.nNummer, Fall.pszName);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetArtZeilenFunktion(), Fall.nVariante);
    EXPECT_TRUE(Host.ModifyAufrufe().empty()); // no objects of its own
    EXPECT_EQ(AnsiToUtf8(p->GetName(false)), Fall.pszName);

    // Stops the test before the pointer is used if no record was registered for the function.
    const TDatenStruktur* d = Datensatz(p);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Typ, ncKavFktDatumUhrzeit);
    EXPECT_EQ(d->Parent, pZeile->GetHandle());
    EXPECT_EQ(d->Param4, 0);
    EXPECT_EQ(d->Param6, Fall.nVariante);
    EXPECT_EQ(d->Param7, 18);
    // The time column starts at 1 in the pure date variant but at 15 in the two variants that show
    // a time. The date column starts at 1 in all three.
    EXPECT_EQ(d->Param8, Fall.nParam8);
    EXPECT_EQ(d->Param9, Fall.nParam9);
    EXPECT_EQ(d->Next, 0);

    Baue(p);
    EXPECT_EQ(ZeilenIds(Grid), Fall.lstZeilen);
}

// The factory number serves as the test name because names such as "Datum + Uhrzeit" contain
// characters that googletest does not accept there.
INSTANTIATE_TEST_SUITE_P(
    Nummern, TKavFktDatumUhrzeitVarianteTest,
    ::testing::Values(TVarianteFall{"Datum", 1, 0, 1, 1, {15, 16}}, TVarianteFall{"Uhrzeit", 2, 1, 15, 1, {15, 17}},
                      TVarianteFall{"Datum + Uhrzeit", 3, 2, 15, 1, {15, 16, 17}}),
    [](const auto& info) { return std::to_string(info.param.nNummer); });

TEST_F(TKavFktDatumUhrzeitTest, LoadedRecordKeepsTheColumnItDoesNotShow)
{
    // Only the low byte of Param6 is the variant.
    TKavFktDatumUhrzeit* p = Geladen(0x100, 7, 3);
    // 0x100 has a low byte of 0, so the variant is the date one although Param6 as a whole is not
    // 0.
    EXPECT_EQ(p->GetArtZeilenFunktion(), TKavFktDatumUhrzeit::eazfDatum);
    Baue(p);
    EXPECT_EQ(ZeilenIds(Grid), (std::vector<int>{15, 16}));
    // Grid row 0 is the title, so row 1 is the date column with id 16. Its spin value must be the
    // 3 from Param9, not the 7 from Param8.
    const TCell* pSpin = Grid.GetCell(1, 1);
    ASSERT_NE(pSpin, nullptr);
    EXPECT_EQ(pSpin->eTyp, TCell::ctSpinEdit);
    EXPECT_EQ(AnsiToUtf8(Grid.GetCell(0, 1)->sText), "X-Position des Datums");
    EXPECT_EQ(pSpin->nSpinWert, 3);
    EXPECT_EQ(pSpin->nSpinMin, 1);
    EXPECT_EQ(pSpin->nSpinMax, 22);
    EXPECT_EQ(pSpin->nHelpIndex, 1466);

    // Writing into an empty record shows what the function itself holds: the hidden time column 7
    // survives, while Param6 comes back as the bare variant 0 without the bit above the low byte.
    TDatenStruktur Neu;
    p->Write(Neu);
    EXPECT_EQ(Neu.Param6, 0);
    EXPECT_EQ(Neu.Param8, 7);
    EXPECT_EQ(Neu.Param9, 3);

    // A date-and-time record shows both columns.
    TKavFktDatumUhrzeit* pBeide = Geladen(2, 15, 1);
    Baue(pBeide);
    EXPECT_EQ(ZeilenIds(Grid), (std::vector<int>{15, 16, 17}));
    EXPECT_EQ(Grid.GetCell(0, 2)->nHelpIndex, 1467);
}

TEST_F(TKavFktDatumUhrzeitTest, ColumnChangeIsWrittenAtOnceAndReportedOnceAtCellExit)
{
    // Number 3 starts with time column 15 and date column 1, so the edits below must move Param8
    // and leave Param9 at 1.
    TKavFktDatumUhrzeit* p = Neu(3, "Datum + Uhrzeit");
    Baue(p);
    Grid.UserSelectCell(1, ZeileVon(Grid, 17));
    Grid.UserSetSpinValue(10);
    EXPECT_EQ(Datensatz(p)->Param8, 10);
    // Two steps up from 10 give 12. The three messages expected below fit one for the value 10 and
    // one for each step.
    Grid.UserSpin(2);
    EXPECT_EQ(Datensatz(p)->Param8, 12);
    EXPECT_EQ(Datensatz(p)->Param9, 1);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE, WM_USER_AKTUALISIEREANDERE,
                                             WM_USER_AKTUALISIEREANDERE}));

    Host.ClearNachrichten();
    // Three value changes came before, yet leaving the cell posts a single change report.
    Grid.UserLeaveCell();
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_RESSOURCENCHANGED}));
    const auto lstMeldung = Host.Gepostet(WM_USER_RESSOURCENCHANGED);
    ASSERT_EQ(lstMeldung.size(), 1u);
    EXPECT_EQ(lstMeldung[0].wParam, 0u);
    EXPECT_EQ(lstMeldung[0].pObjekt, pZeile); // the line, not the function

    // Nothing changed since: leaving again reports nothing.
    Host.ClearNachrichten();
    // Another cell is entered and left without an edit. An empty result proves that the first exit
    // used up the pending change.
    Grid.UserSelectCell(1, ZeileVon(Grid, 16));
    Grid.UserLeaveCell();
    EXPECT_TRUE(Gepostet().empty());
}

TEST_F(TKavFktDatumUhrzeitTest, UnchangedColumnOrForeignRowSendsAndPostsNothing)
{
    // The handler is called directly with a loose spin edit, so no grid is needed. Three calls
    // must be ignored: the unchanged value 15, the new value 4 for the foreign row 18, and a null
    // control.
    TKavFktDatumUhrzeit* p = Neu(2, "Uhrzeit");
    TNobSpinEdit Spin;
    Spin.SetValue(15);
    TCell Cell;
    Cell.nRowId = 17;
    p->GridSpinEditChange(&Spin, Cell, 1, 1);
    Spin.SetValue(4);
    Cell.nRowId = 18;
    p->GridSpinEditChange(&Spin, Cell, 1, 1);
    p->GridSpinEditChange(nullptr, Cell, 1, 1);
    // Posted messages are pumped first, so that the empty list also covers those still waiting.
    Host.Pump();
    EXPECT_TRUE(Host.Nachrichten().empty());
    EXPECT_EQ(p->GetXPositionUhrzeit(), 15);

    // Without a change leaving the cell reports nothing either.
    p->GridExitCell(&Grid, &Spin, Cell, 1, 1);
    Host.Pump();
    EXPECT_TRUE(Host.Nachrichten().empty());
}

TEST_F(TKavFktDatumUhrzeitTest, ClosedGroupShowsTheTitleAloneExceptWhilePrinting)
{
    TKavFktDatumUhrzeit* p = Neu(3, "Datum + Uhrzeit");
    TCell Titel;
    Titel.nRowId = 15;
    // The last argument gives the new state: 2 closes the group here and 1 opens it again further
    // down. The 4 is the grid row, which returns as lParam of the message.
    p->GridGroupTitleClick(&Grid, Titel, 0, 4, 2);
    Host.Pump();
    ASSERT_EQ(Host.Gepostet(WM_USER_AKTUALISIEREANSICHT).size(), 1u);
    EXPECT_EQ(Host.Gepostet(WM_USER_AKTUALISIEREANSICHT)[0].wParam, 0u);
    EXPECT_EQ(Host.Gepostet(WM_USER_AKTUALISIEREANSICHT)[0].lParam, 4);
    Baue(p);
    EXPECT_EQ(ZeilenIds(Grid), (std::vector<int>{15}));
    EXPECT_EQ(Grid.GetCell(0, 0)->eGroupTitleState, TCell::gtsZu);

    // Printing overrides the closed group only while it lasts, so the grid has to be built between
    // BeginPrinting and EndPrinting.
    p->BeginPrinting();
    Baue(p);
    EXPECT_EQ(ZeilenIds(Grid), (std::vector<int>{15, 16, 17}));
    p->EndPrinting();

    // A click on any other row changes nothing.
    Host.ClearNachrichten();
    TCell Andere;
    Andere.nRowId = 16;
    p->GridGroupTitleClick(&Grid, Andere, 0, 1, 2);
    Host.Pump();
    EXPECT_TRUE(Host.Nachrichten().empty());
    p->GridGroupTitleClick(&Grid, Titel, 0, 0, 1);
    Baue(p);
    EXPECT_EQ(ZeilenIds(Grid), (std::vector<int>{15, 16, 17}));
}

TEST_F(TKavFktDatumUhrzeitTest, PasteNeedsARecordOfItsTypeAndTakesOnlyTheName)
{
    // The map holds only a record of a foreign type, so the paste is refused and the name must
    // stay as it was.
    TKavFktDatumUhrzeit* p = Neu(1, "Datum");
    std::map<int, TDatenStruktur> mapOhne;
    mapOhne[1].Typ = ncKavFktHelligkeitswert;
    mapOhne[1].Name = "Fremd";
    EXPECT_FALSE(p->Einfuegen(mapOhne));
    EXPECT_EQ(p->GetName(false), "Datum");

    // The foreign record remains under key 1, so the matching one under key 2 must be found behind
    // it. Its date column 9 is offered but not taken: the function keeps 1.
    std::map<int, TDatenStruktur> mapMit = mapOhne;
    mapMit[2].Typ = ncKavFktDatumUhrzeit;
    mapMit[2].Name = "Kopie";
    mapMit[2].Param9 = 9;
    EXPECT_TRUE(p->Einfuegen(mapMit));
    EXPECT_EQ(p->GetName(false), "Kopie");
    EXPECT_EQ(p->GetXPositionDatum(), 1);

    // The position prefix is never shown.
    p->SetPosId(2);
    EXPECT_EQ(p->GetName(true), "Kopie");
}

TEST_F(TKavFktDatumUhrzeitTest, SharedParametersWriteOnlyTheMarkedColumns)
{
    TKavFktDatumUhrzeit* p = Geladen(2, 12, 5);
    EXPECT_FALSE(p->GlobalParameterEnabled());
    TMemoryStream Stream;
    TDatenManager<TDatenStruktur> Tabelle(&Stream);
    // Both target columns start at 1, a value the function does not hold (12 and 5), so each write
    // and each omission can be seen.
    TDatenStruktur Ziel;
    Ziel.Param8 = 1;
    Ziel.Param9 = 1;
    AnsiString sMeldung = "alt";
    // A null table or a null target gives -9 and leaves the message text alone, whereas a
    // successful call empties it.
    EXPECT_EQ(p->WriteGlobalParameter(nullptr, &Ziel, sMeldung), -9);
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, nullptr, sMeldung), -9);
    EXPECT_EQ(sMeldung, "alt");

    // Row 16 stands for the date column: 5 goes to Param9, while Param8 keeps its 1 until row 17
    // is marked as well.
    ASSERT_TRUE(p->SetGlobalParameterValue(16, egpUebertragen));
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, &Ziel, sMeldung), 4);
    EXPECT_EQ(Ziel.Param9, 5);
    EXPECT_EQ(Ziel.Param8, 1);
    EXPECT_TRUE(sMeldung.IsEmpty());
    ASSERT_TRUE(p->SetGlobalParameterValue(17, egpUebertragen));
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, &Ziel, sMeldung), 4);
    EXPECT_EQ(Ziel.Param8, 12);
}
