// Tests of the text line function: the two factory variants with their objects and register, the
// record with its renewed side record, the grid rows and edits with their reports, the length checks
// and the shared parameters.
#include "TKavFktTestBasis.h"

#include <memory>
#include <string>
#include <vector>

#include "TKavFktAscii.h"
#include "TMemoryStream.h"

namespace {

using namespace KavFktTest;

// One modify entry in one line: kind, owner, name, function text, size type, identifier, position
// offset, flags (K communication, L read, S write, U transmit, A update, St status query), create.
std::string Beschreibe(const tagRecModifyE2iData& e)
{
    // The kind decides which of the two sub-records is read; the other one is not looked at. Names
    // pass through AnsiToUtf8 so that umlauts match the literals of this source.
    if (e.bArt == ncModifyArtRegister) {
        const tagRecModifyRegister& r = e.recRegister;
        return "reg owner=" + std::to_string(r.nParentHandle) + " '" + AnsiToUtf8(r.sName) +
               "' size=" + std::to_string(r.eSizeType) + " nr=" + std::to_string(r.nFunktionsNr) +
               " prio=" + std::to_string(r.ePrioritaet) + " wert=" + std::to_string(r.nWert) + " flags=" +
               std::to_string(r.fSpeicherFlag1) + std::to_string(r.fSpeicherFlag2) + std::to_string(r.fSpeicherFlag3) +
               std::to_string(r.fSpeicherFlag4) + std::to_string(r.fSpeicherFlag5) + (r.fNeu ? " neu" : " weg");
    }
    const tagRecModifyObject& o = e.recObjekt;
    std::string s = "obj owner=" + std::to_string(o.nParentHandle) + " '" + AnsiToUtf8(o.sName) + "' '" +
                    AnsiToUtf8(o.sFunktionsName) + "' typ=" + std::to_string(o.eObjektTyp) +
                    " id=" + std::to_string(o.eIdentifier) + " pos=" + std::to_string(o.nPosOffset) + " ";
    // Each flag has its fixed place, and a flag that is off leaves a dash. "K-SU--" therefore
    // reads as communication, write and transmit on, with read, update and status query off.
    s += o.fKommunikation ? "K" : "-";
    s += o.fLesen ? "L" : "-";
    s += o.fSchreiben ? "S" : "-";
    s += o.fUebertragen ? "U" : "-";
    s += o.fAktualisieren ? "A" : "-";
    s += o.fStatusabfrage ? "St" : "-";
    s += o.fNeu ? " neu" : " weg";
    // The word appears only when the confirm flag is set, so an expected text without it also
    // checks that the flag is off.
    s += o.fAbfrage ? " fragen" : "";
    return s;
}

// The number given to Neu selects the variant: 8 makes the plain text function, 9 the one with a
// feedback object and its polarity row.
class TKavFktAsciiTest : public TKavFktTestBasis
{
protected:
    // A new function as the line's factory makes it for the number, registered with the host.
    TKavFktAscii* Neu(int nNummer) { return NeuVonFabrik<TKavFktAscii>(nNummer, "ASCII-Text"); }
};

struct TVarianteFall
{
    const char* pszName;
    int nNummer;
    int nMitRueckmeldung;
    // The texts have the form that Beschreibe returns, but with "owner=L" in place of the handle,
    // because the table is built before a fixture and its line exist. The register entry comes
    // last.
    std::vector<std::string> lstEintraege; // owner 3 is the line's handle
    std::vector<int> lstZeilen;
};

class TKavFktAsciiVarianteTest : public TKavFktAsciiTest, public ::testing::WithParamInterface<TVarianteFall>
{
};

TEST_P(TKavFktAsciiVarianteTest, FactoryVariantSetsObjectsRecordAndRows)
{
    const TVarianteFall& Fall = GetParam();
    TKavFktAscii* p = Neu(Fall.nNummer);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetMitRueckmeldung(), Fall.nMitRueckmeldung);

    // Objects and register reach the host in a single call, so one recorded call has to hold the
    // entire list.
    ASSERT_EQ(Host.ModifyAufrufe().size(), 1u);
    std::vector<std::string> lstEintraege;
    for (const auto& e : Host.ModifyAufrufe()[0].lstEintraege) {
        // Beschreibe leaves this field out, so it is checked separately for every entry.
        EXPECT_EQ(e.emdMemory, 0);
        lstEintraege.push_back(Beschreibe(e));
    }
    std::vector<std::string> lstErwartet;
    // A copy of each text is changed, as the parameter is const. The 7 is the length of "owner=L";
    // an entry without that text would make replace throw, since find then returns npos.
    for (const std::string& s : Fall.lstEintraege)
        lstErwartet.push_back(std::string(s).replace(s.find("owner=L"), 7, "owner=" + std::to_string(pZeile->GetHandle())));
    EXPECT_EQ(lstEintraege, lstErwartet);
    // One entry of the list is the register, so variant 8 leaves one communication object and
    // variant 9 two.
    EXPECT_EQ(Host.KommObjekteVon(pZeile->GetHandle()).size(), Fall.lstEintraege.size() - 1);
    ASSERT_EQ(Host.RegisterVon(pZeile->GetHandle()).size(), 1u);

    const TDatenStruktur* d = Datensatz(p);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Typ, ncKavFktAscii);
    EXPECT_EQ(d->Parent, pZeile->GetHandle());
    EXPECT_EQ(d->Param4, 0);
    // Param7 holds the column, Param8 the variant, Param9 the text length and Param10 the
    // polarity; the later tests change them one by one.
    EXPECT_EQ(d->Param7, 1);
    EXPECT_EQ(d->Param8, Fall.nMitRueckmeldung);
    EXPECT_EQ(d->Param9, 14);
    EXPECT_EQ(d->Param10, 0);

    Baue(p);
    EXPECT_EQ(ZeilenIds(Grid), Fall.lstZeilen);
}

// The feedback variant adds one object, at offset -9 between the text object and the register, and
// one row, 19 between 18 and 17. The register entry is the same in both.
INSTANTIATE_TEST_SUITE_P(
    Faelle, TKavFktAsciiVarianteTest,
    ::testing::Values(
        TVarianteFall{"Text", 8, 0,
                      {"obj owner=L 'Zeile 1' 'Text, EIS 15' typ=15 id=15 pos=-10 K-S--- neu",
                       "reg owner=L 'Zeilenregister:Text, EIS 15' size=23 nr=-1 prio=3 wert=3 flags=10110 neu"},
                      {15, 18, 17}},
        TVarianteFall{"TextMitRueckmeldung", 9, 1,
                      {"obj owner=L 'Zeile 1' 'Text, EIS 15' typ=15 id=15 pos=-10 K-S--- neu",
                       "obj owner=L 'Zeile 1' 'Rückmeldung, EIS 1' typ=1 id=39 pos=-9 K-SU-- neu",
                       "reg owner=L 'Zeilenregister:Text, EIS 15' size=23 nr=-1 prio=3 wert=3 flags=10110 neu"},
                      {15, 18, 19, 17}}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(TKavFktAsciiTest, RowsCarryCaptionsLimitsAndHelpIndexes)
{
    // Variant 9 is needed because row 19 does not exist in the plain one.
    TKavFktAscii* p = Neu(9);
    Baue(p);
    // Cells are looked up by row id, so the checks do not depend on where a row stands in the
    // grid.
    const auto Zelle = [&](int nRowId, int nSpalte) { return Grid.GetCell(nSpalte, ZeileVon(Grid, nRowId)); };
    EXPECT_EQ(AnsiToUtf8(Zelle(18, 0)->sText), "Länge des ASCII-Textes (1..14)");
    EXPECT_EQ(Zelle(18, 1)->nSpinMin, 1);
    EXPECT_EQ(Zelle(18, 1)->nSpinMax, 14);
    // The help indexes checked here are 1540 plus the row id: 1558 for row 18, 1559 for row 19 and
    // 1557 for row 17.
    EXPECT_EQ(Zelle(18, 1)->nHelpIndex, 1558);
    EXPECT_EQ(AnsiToUtf8(Zelle(19, 0)->sText), "Polarität Rückmelde-Objekt");
    ASSERT_EQ(Zelle(19, 1)->lstComboWerte.size(), 2u);
    // The second value is what gets stored, so choosing the inverted entry writes 1.
    EXPECT_EQ(Zelle(19, 1)->lstComboWerte[0], TComboWert("Nicht Invertiert (Objekt = 1 : EIN)", 0, -1, -1, -1));
    EXPECT_EQ(Zelle(19, 1)->lstComboWerte[1], TComboWert("Invertiert (Objekt = 0 : EIN)", 1, -1, -1, -1));
    EXPECT_EQ(Zelle(19, 1)->nHelpIndex, 1559);
    EXPECT_EQ(Zelle(17, 0)->sText, "X-Position des Wertes (1..22)");
    EXPECT_EQ(Zelle(17, 1)->nSpinMax, 22);
    EXPECT_EQ(Zelle(17, 1)->nSpinWert, 1);
    EXPECT_EQ(Zelle(17, 1)->nHelpIndex, 1557);

    // A closed group lists its title only; the click has the grid rebuilt.
    TCell Titel;
    // The handler is called directly with a cell that carries only the title's row id; the 4
    // passed as its row comes back as lParam of the refresh.
    Titel.nRowId = 15;
    p->GridGroupTitleClick(&Grid, Titel, 0, 4, 2);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
    EXPECT_EQ(Host.Gepostet(WM_USER_AKTUALISIEREANSICHT)[0].lParam, 4);
    // The function itself remembers that the group is closed, so building the rows again now
    // yields the title alone.
    Baue(p);
    EXPECT_EQ(ZeilenIds(Grid), (std::vector<int>{15}));
}

TEST_F(TKavFktAsciiTest, EveryWriteLeavesExactlyOneFreshSideRecord)
{
    TKavFktAscii* p = Neu(8);
    TDatenStruktur* d = Datensatz(p);
    // The handle is saved as a number because each write puts a new one into Next of the same
    // record; d->Next read after the loop names the latest side record.
    const int nErsterNext = d->Next;
    ASSERT_GT(nErsterNext, 0);
    for (int i = 0; i < 3; ++i)
        Host.SchreibeDatensatz(p);
    EXPECT_EQ(Host.AnzahlDatensaetze(ncNebenDatensatz), 1);
    const TDatenStruktur* pNeben = Host.Finde(nSystem, p->GetHandle(), d->Next);
    ASSERT_NE(pNeben, nullptr);
    EXPECT_EQ(pNeben->Typ, ncNebenDatensatz);
    // The first write after the start deleted the side record that the start had made.
    const auto lstLoeschen = [&] {
        // lParam of each delete message is the handle of the side record to be removed, collected
        // in the order of the writes.
        std::vector<LPARAM> lst;
        for (const auto& n : Host.Nachrichten())
            if (n.nMsg == WM_USER_DELETENEXTDATENSATZ)
                lst.push_back(n.lParam);
        return lst;
    }();
    // Three writes give three deletions: each write removes the side record that the one before
    // had made.
    ASSERT_EQ(lstLoeschen.size(), 3u);
    EXPECT_EQ(lstLoeschen[0], nErsterNext);
}

TEST_F(TKavFktAsciiTest, LoadedRecordReadsLowBytesAndWritesThemBack)
{
    // This function is not handed to the host, and the record is a local one, so the values can
    // only come from what InitFromDB reads.
    TKavFktAscii Funktion(Host.Host(), nSystem, pZeile->GetHandle(), "ASCII-Text", 0);
    TDatenStruktur d;
    d.Param4 = 0;
    d.Param7 = 5;
    d.Param8 = 0x101;  // only the low byte is the variant
    d.Param9 = 7;
    d.Param10 = 0x201; // only the low byte is the polarity
    Funktion.InitFromDB(d);
    // 0x101 is 257 with the low byte 1, and 0x201 is 513 with the low byte 1 as well, so both
    // fields load as 1.
    EXPECT_EQ(Funktion.GetMitRueckmeldung(), 1);
    EXPECT_EQ(Funktion.GetTextLaenge(), 7);
    EXPECT_EQ(Funktion.GetRueckmeldeArt(), T_DB_EnumKavFktAscii::eraInvertiert);
    EXPECT_EQ(Funktion.GetXPositionDesWertes(), 5);
    TDatenStruktur* pNeu = Host.SchreibeDatensatz(&Funktion);
    EXPECT_EQ(pNeu->Param7, 5);
    // The high bytes are dropped for good: the written record holds plain 1 in Param8 and Param10.
    EXPECT_EQ(pNeu->Param8, 1);
    EXPECT_EQ(pNeu->Param9, 7);
    EXPECT_EQ(pNeu->Param10, 1);
}

TEST_F(TKavFktAsciiTest, LengthAndPositionChangesAreReportedOnceWhenTheCellIsLeft)
{
    TKavFktAscii* p = Neu(9);
    Baue(p);
    Grid.UserSelectCell(1, ZeileVon(Grid, 17));
    // Four single steps lead from the default column 1 to 5. Each step writes the record and posts
    // its own refresh, hence four messages before the cell is left.
    Grid.UserSpin(4);
    EXPECT_EQ(p->GetXPositionDesWertes(), 5);
    EXPECT_EQ(Datensatz(p)->Param7, 5); // written on every step
    EXPECT_EQ(Gepostet(), (std::vector<UINT>(4, WM_USER_AKTUALISIEREANDERE)));
    // The log is cleared while the cell is still selected, so that what leaving it posts can be
    // seen alone.
    Host.ClearNachrichten();
    Grid.UserLeaveCell();
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_RESSOURCENCHANGED}));
    EXPECT_EQ(Host.Gepostet(WM_USER_RESSOURCENCHANGED)[0].pObjekt, pZeile);

    // Leaving a cell again reports nothing.
    Host.ClearNachrichten();
    Grid.UserSelectCell(1, ZeileVon(Grid, 18));
    Grid.UserLeaveCell();
    EXPECT_TRUE(Gepostet().empty());

    Grid.UserSelectCell(1, ZeileVon(Grid, 18));
    // Setting the value directly counts as one change, so there is one refresh at once and then
    // the resource message when the cell is left, in that order.
    Grid.UserSetSpinValue(3);
    Grid.UserLeaveCell();
    EXPECT_EQ(Datensatz(p)->Param9, 3);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE, WM_USER_RESSOURCENCHANGED}));
}

TEST_F(TKavFktAsciiTest, PolarityIsWrittenWithoutAnyReport)
{
    TKavFktAscii* p = Neu(9);
    Baue(p);
    Grid.UserSelectCell(1, ZeileVon(Grid, 19));
    // Index 0 carries the value 0, which is already stored as the default, so the choice changes
    // nothing and no write may follow.
    Grid.UserSelectComboItem(0); // the stored polarity: nothing written
    EXPECT_EQ(Schreibvorgaenge(p), 0);
    Grid.UserSelectComboItem(1);
    Grid.UserLeaveCell();
    EXPECT_EQ(p->GetRueckmeldeArt(), T_DB_EnumKavFktAscii::eraInvertiert);
    EXPECT_EQ(Datensatz(p)->Param10, 1);
    EXPECT_EQ(Schreibvorgaenge(p), 1);
    // The list is empty even after leaving the cell: unlike length and column, the polarity posts
    // neither a refresh nor a resource message.
    EXPECT_TRUE(Gepostet().empty());
}

TEST_F(TKavFktAsciiTest, LengthChecksCountTheTextFromItsColumn)
{
    TKavFktAscii* p = Neu(8);
    // A copy of the stored record is changed and loaded again, which sets the column without going
    // through the grid and its spin limits.
    TDatenStruktur d = *Datensatz(p);
    d.Param7 = 8;
    p->InitFromDB(d);
    // Column and length are added: 8 + 14 = 22 passes, while 9 + 14 = 23 below is refused.
    EXPECT_TRUE(p->CheckAsciiTextLength(14));
    d.Param7 = 9;
    p->InitFromDB(d);
    EXPECT_FALSE(p->CheckAsciiTextLength(14));
    // The argument replaces the stored column, which is still 9 here; with the stored length of
    // 14, 8 passes and 9 does not.
    EXPECT_TRUE(p->CheckXPosition(8));   // text length 14
    EXPECT_FALSE(p->CheckXPosition(9));
}

TEST_F(TKavFktAsciiTest, RefusedOrOrphanedFunctionCreatesNothing)
{
    TKavFktAscii Funktion(Host.Host(), nSystem, pZeile->GetHandle(), "ASCII-Text", 0);
    Funktion.SetDefaultFunctionValues();
    // The next modify call is answered with 0, so CreateObjects must return false although the
    // line exists.
    Host.SkriptModifyAntwort(0);
    EXPECT_FALSE(Funktion.CreateObjects());
    // Anzahl is read directly from the host afterwards, so posted messages have to be handled
    // first or a tree sort could go unnoticed.
    Host.Pump();
    EXPECT_EQ(Host.Anzahl(WM_USER_TREESORT), 0);
    EXPECT_TRUE(Host.KommObjekte().empty());

    // The handle 4711 belongs to no line. The missing parent is reported in a dialog and the
    // function returns before it calls the host.
    TKavFktAscii Waise(Host.Host(), nSystem, 4711, "ASCII-Text", 0);
    Dialogs->Expect(IDOK, "Fehler", "Fehler: Objekt konnte nicht erstellt werden.");
    EXPECT_FALSE(Waise.CreateObjects());
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(Dialogs->Shown()[0].sDetail, "Parent not found. Handle: 4711");
    EXPECT_EQ(Dialogs->Shown()[0].Field(UserDialogField::Function), "TKavFktAscii::CreateObjects");
    EXPECT_EQ(Host.ModifyAufrufe().size(), 1u); // only the refused list above
}

TEST_F(TKavFktAsciiTest, PasteAndSharedParameters)
{
    TKavFktAscii* p = Neu(9);
    // The answer is false even for the variant with feedback, yet marking and writing single
    // parameters still works further down.
    EXPECT_FALSE(p->GlobalParameterEnabled());
    std::map<int, TDatenStruktur> mapKopie;
    // With only a record of another function type in the map, pasting is refused. Once a record of
    // its own type is added it succeeds, although the foreign one is still there.
    mapKopie[1].Typ = ncKavFktLichtszene;
    EXPECT_FALSE(p->Einfuegen(mapKopie));
    mapKopie[2].Typ = ncKavFktAscii;
    mapKopie[2].Name = "Kopie";
    EXPECT_TRUE(p->Einfuegen(mapKopie));
    p->SetPosId(3);
    EXPECT_EQ(p->GetName(true), "Kopie");

    TMemoryStream Stream;
    TDatenManager<TDatenStruktur> Tabelle(&Stream);
    TDatenStruktur Ziel;
    // 9 differs from the function's length of 14, so an unwanted copy of the length would show.
    Ziel.Param9 = 9;
    AnsiString sMeldung = "alt";
    EXPECT_EQ(p->WriteGlobalParameter(nullptr, &Ziel, sMeldung), -9);
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, nullptr, sMeldung), -9);
    TDatenStruktur d = *Datensatz(p);
    d.Param7 = 6;
    d.Param10 = 1;
    p->InitFromDB(d);
    // Ids 17 and 19 stand for column and polarity; 18, the length, is left out on purpose to show
    // that an unmarked field keeps the target's value.
    for (int nId : {17, 19})
        ASSERT_TRUE(p->SetGlobalParameterValue(nId, egpUebertragen));
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, &Ziel, sMeldung), 4);
    // The text was "alt" before and survived both calls with a null argument; only the successful
    // call empties it.
    EXPECT_TRUE(sMeldung.IsEmpty());
    EXPECT_EQ(Ziel.Param7, 6);
    EXPECT_EQ(Ziel.Param9, 9); // 18 not marked
    EXPECT_EQ(Ziel.Param10, 1);
}

} // namespace
