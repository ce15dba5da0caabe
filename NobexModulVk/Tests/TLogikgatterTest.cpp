// TLogikgatter and its folder: names and icons by kind, the grid and its handlers, the lock object,
// the global parameters, paste, and the record read back as written.
#include <gtest/gtest.h>

#include <map>

#include "TDatenManager.h"
#include "TMemoryStream.h"
#include "TScriptedDialogsGTest.h"
#include "TVkTestModul.h"

namespace {

using namespace VkTest;
using NobexBasic::WM_USER_ABGLEICHFORMVERW;
using NobexBasic::WM_USER_AKTUALISIEREANDERE;
using NobexBasic::WM_USER_SETACTIVECELL;
using NobexBasic::WM_USER_TREESORT;
using NobexBasic::WM_USER_UPDATETREENAMES;
using TEnumBool = NobexBasic::T_DB_EnumDataBasis::TEnumBool;

// Gives each test its own module holding a folder and one gate, with the messages of their
// creation already forgotten. Setze changes the gate through its record, while Baue and the grid
// helpers change it as a user would; the host's records then show what was sent.
class Logikgatter : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Modul.CreateVerknuepfungsKontroller(TVkTestModul::ncSoftwareOrdner));
        ASSERT_TRUE(Modul.CreateLogikgatter(Modul.Ordner()));
        pGatter = Modul.Gatter().at(0);
        Modul.Vergiss();
    }

    // The defaults name no cell to activate; passing a real column and row makes the gate send
    // WM_USER_SETACTIVECELL.
    void Baue(int nSpalte = -1, int nZeile = -1)
    {
        Grid.Reset(1);
        pGatter->BuildInfoWindow(&Grid, nullptr, false, nSpalte, nZeile);
    }
    // Refers to the record in the test device itself, so an assignment through it changes the
    // stored data.
    TDatenStruktur& Haupt() { return *Modul.Datensatz(*pGatter); }
    // Changes the stored record and reads it in again.
    void Setze(const std::function<void(TDatenStruktur&)>& fn)
    {
        fn(Haupt());
        pGatter->InitFromDB(Haupt());
    }

    TScriptedDialogsGuard Dialogs;
    TVkTestModul Modul;
    TLogikgatter* pGatter = nullptr;
    TDrawGridSE Grid;
};

TEST_F(Logikgatter, NameSuffixAndIconFollowTheKind)
{
    struct TFall
    {
        int nArt;
        const char* pszName;
        int nIcon;
    };
    // Position 2 gives the prefix "[2]". Kinds 0 and 4 are undefined: the separator stays with
    // nothing after it and the icon is -1. Kind 257 is 0x101, whose low byte 1 reads as UND.
    const TFall aFaelle[] = {{1, "[2] Logikgatter - UND", 50}, {2, "[2] Logikgatter - ODER", 51},
                             {3, "[2] Logikgatter - XOR", 52},  {0, "[2] Logikgatter - ", -1},
                             {4, "[2] Logikgatter - ", -1},      {257, "[2] Logikgatter - UND", 50}};
    for (const TFall& f : aFaelle) {
        SCOPED_TRACE(f.nArt);
        Setze([&](TDatenStruktur& d) {
            d.Param1 = 2;
            d.Param5 = f.nArt;
        });
        EXPECT_EQ(AnsiToUtf8(pGatter->GetName(true)), f.pszName);
        EXPECT_EQ(pGatter->GetIcon(), f.nIcon);
    }
    // Position 0 drops the prefix. The kind is still the 257 of the last case, hence the UND in
    // both names; the flag governs only the prefix, not the suffix.
    Setze([](TDatenStruktur& d) { d.Param1 = 0; });
    EXPECT_EQ(AnsiToUtf8(pGatter->GetName(true)), "Logikgatter - UND");
    EXPECT_EQ(AnsiToUtf8(pGatter->GetName(false)), "Logikgatter - UND");
}

TEST_F(Logikgatter, TheFolderIsAPlainFolderAtPositionFour)
{
    TOrdnerVerknuepfungsKontroller* pOrdner = Modul.Ordner();
    EXPECT_EQ(pOrdner->GetTyp(), 6346);
    EXPECT_EQ(pOrdner->GetIcon(), 49);
    EXPECT_EQ(pOrdner->ListStyle(), 0);
    EXPECT_EQ(AnsiToUtf8(pOrdner->GetName(true)), "Verknüpfungs-Kontroller");
    const TDatenStruktur& d = *Modul.Datensatz(*pOrdner);
    EXPECT_EQ(d.Param1, 4);
    EXPECT_EQ(d.Parent, TVkTestModul::ncSoftwareOrdner);
    // SetName changes the object alone. DatenAbgleich then takes the name from the untouched
    // record again, which discards "alt".
    pOrdner->SetName(AnsiString("alt"));
    EXPECT_TRUE(pOrdner->DatenAbgleich(false, false));
    EXPECT_EQ(AnsiToUtf8(pOrdner->GetName(false)), "Verknüpfungs-Kontroller");
}

TEST_F(Logikgatter, GridHasNameKindAndSendOnRows)
{
    Baue();
    EXPECT_EQ(Grid.ColCount(), 2);
    // Ids 3 and 4 are not shown, so code must find a row by its id and not by its index: id 5
    // stands at index 2.
    EXPECT_EQ(RowIds(Grid), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(Grid.RowCount(), 3) << "the first row fills the grid's empty row";
    EXPECT_EQ(AnsiToUtf8(Grid.GetCell(0, 1)->sText), "Art der Verknüpfung");
    EXPECT_EQ(AnsiToUtf8(Grid.GetCell(0, 2)->sText), "Senden bei");
    // The help index is 1300 plus the row id, so row 5 gives 1305.
    EXPECT_EQ((std::vector<int>{Wertzelle(Grid, 1).nHelpIndex, Wertzelle(Grid, 2).nHelpIndex, Wertzelle(Grid, 5).nHelpIndex}),
              (std::vector<int>{1301, 1302, 1305}));
    EXPECT_EQ(Wertzelle(Grid, 1).nMaxLength, 33);
    const auto& lstArt = Wertzelle(Grid, 2).lstComboWerte;
    ASSERT_EQ(lstArt.size(), 3u);
    EXPECT_EQ(AnsiToUtf8(lstArt[2].sText), "Exclusiv-ODER");
    EXPECT_EQ(lstArt[2].nWert, 3);
    EXPECT_EQ(lstArt[2].nZusatz1, -1);
    // The index counts from 0, so 1 is the second entry: a new gate starts as kind 2, ODER.
    EXPECT_EQ(Wertzelle(Grid, 2).nComboIndex, 1);
    EXPECT_EQ(AnsiToUtf8(Wertzelle(Grid, 5).lstComboWerte[1].sText), "Änderung des Ausgangs");
    EXPECT_TRUE(Modul.Refreshs().empty()) << "no cell to activate";

    Baue(1, 2);
    EXPECT_EQ(Modul.Refreshs(), std::vector<UINT>{WM_USER_SETACTIVECELL});

    // The global-parameter dialog's view: a third column with the marks of rows 1, 2 and 5.
    pGatter->BeginGlobalParameter();
    Baue();
    pGatter->EndGlobalParameter();
    EXPECT_EQ(Grid.ColCount(), 3);
    for (const int nRowId : {1, 2, 5})
        EXPECT_NE(Grid.GetCell(2, Zeile(Grid, nRowId)), nullptr) << nRowId;

    Modul.Vergiss();
    // Without a grid the call must do nothing, even though it names cell 0, 0.
    pGatter->BuildInfoWindow(nullptr, nullptr, true, 0, 0);
    EXPECT_TRUE(Modul.Refreshs().empty());
}

// A choice equal to the current value must neither touch the record nor refresh anything; a real
// change must do both.
TEST_F(Logikgatter, KindAndSendOnChangesWriteTheRecordOnlyWhenTheyChange)
{
    Baue();
    Waehle(Grid, 2, 2); // already OR
    Waehle(Grid, 5, 1);
    EXPECT_TRUE(Modul.Refreshs().empty());
    // For an unchanged value the record is not even requested from the host.
    EXPECT_EQ(Modul.Host.Kav().Anzahl(NobexBasic::WM_USER_GETNEBENDATENSATZ), 0);

    Waehle(Grid, 2, 1);
    EXPECT_EQ(Haupt().Param5, 1);
    EXPECT_EQ(AnsiToUtf8(pGatter->GetName(true)), "[1] Logikgatter - UND");
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANDERE, WM_USER_UPDATETREENAMES}));
    Modul.Vergiss();
    Waehle(Grid, 5, 2);
    EXPECT_EQ(Haupt().Param9, 2);
    // The tree shows the kind in name and icon but not the send-on setting, so this change sends
    // no WM_USER_UPDATETREENAMES.
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANDERE}));
}

TEST_F(Logikgatter, RenamingWritesTheNameAndTheLockObjectKeepsItsOwn)
{
    // The setting has to be 1 before CreateObjects, which otherwise requests no lock object.
    Setze([](TDatenStruktur& d) { d.Param6 = 1; });
    ASSERT_TRUE(pGatter->CreateObjects());
    Baue();
    // Forgets the creation and grid messages, so the next check sees only what the edit causes.
    Modul.Vergiss();
    // The cell edits the bare name; the suffix " - ODER" is added by GetName and is not part of
    // what is typed or stored.
    Tippe(Grid, 1, Ansi("Logikgatter"));
    EXPECT_TRUE(Modul.Refreshs().empty()) << "an unchanged name does nothing";

    // 40 typed characters: the editor keeps 33 bytes, umlauts one byte each.
    const AnsiString sLang = Ansi("Türöffner-Verknüpfung für alle Eingänge X");
    Tippe(Grid, 1, sLang);
    // AnsiString counts from 1, so this is the first 33 bytes, ending in "alle Ei".
    EXPECT_EQ(Haupt().Name, sLang.SubString(1, 33));
    EXPECT_EQ(Haupt().Name.Length(), 33);
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE, WM_USER_UPDATETREENAMES}));
    const auto* pSperr = Modul.Host.Kav().FindeKommObjekt(pGatter->GetHandle(), 25);
    ASSERT_NE(pSperr, nullptr);
    // The lock object got its name when it was created and a later rename of the gate does not
    // reach it, whereas inputs and outputs rename their objects along with themselves.
    EXPECT_EQ(AnsiToUtf8(pSperr->sName), "Logikgatter");

    Tippe(Grid, 1, AnsiString());
    EXPECT_EQ(Haupt().Name, AnsiString()) << "an empty name is taken";
}

// Takes the lock object through its states: nothing sent, created, removal refused, removed. The
// first argument says whether it should exist; the second, when true, restricts the call to
// creating.
TEST_F(Logikgatter, LockObjectIsCreatedDeletedOrLeftAlone)
{
    // Gives the gate a name of its own, so the request below shows that it carries the current
    // name and not the default.
    pGatter->SetName(Ansi("Tür"));
    const std::size_t nVorher = Modul.Host.Kav().ModifyAufrufe().size();
    // Create-only without a lock object: nothing is sent.
    EXPECT_TRUE(pGatter->CreateObjects());
    EXPECT_TRUE(pGatter->ModifySperrobjektVorhanden(TEnumBool::ebFalse, true));
    EXPECT_EQ(Modul.Host.Kav().ModifyAufrufe().size(), nVorher);
    EXPECT_TRUE(Modul.Refreshs().empty());

    // Wanting the object sends exactly one request, whose fields are then checked one by one.
    EXPECT_TRUE(pGatter->ModifySperrobjektVorhanden(TEnumBool::ebTrue, false));
    ASSERT_EQ(Modul.Host.Kav().ModifyAufrufe().size(), nVorher + 1);
    const auto& lst = Modul.Host.Kav().ModifyAufrufe().back().lstEintraege;
    ASSERT_EQ(lst.size(), 1u);
    const auto& o = lst[0].recObjekt;
    EXPECT_EQ(lst[0].bArt, 0);
    EXPECT_EQ(lst[0].emdMemory, 0);
    EXPECT_EQ(o.nParentHandle, pGatter->GetHandle());
    EXPECT_EQ(o.pParent, pGatter);
    EXPECT_EQ(o.pObjekt, nullptr);
    EXPECT_EQ(static_cast<std::uint16_t>(o.wEtsObjektNr), 0xFFFF);
    EXPECT_EQ(o.nFunktion, 0);
    EXPECT_EQ(o.nPosOffset, -10);
    EXPECT_EQ(AnsiToUtf8(o.sName), "Tür");
    EXPECT_EQ(AnsiToUtf8(o.sFunktionsName), "Sperrobjekt");
    EXPECT_EQ(o.eObjektTyp, 1);
    EXPECT_EQ(o.eIdentifier, 25);
    EXPECT_EQ((std::vector<bool>{o.fUebertragen, o.fKommunikation, o.fLesen, o.fSchreiben, o.fAktualisieren, o.fStatusabfrage}),
              (std::vector<bool>{false, true, false, true, false, false}));
    EXPECT_TRUE(o.fNeu);
    EXPECT_TRUE(o.fAbfrage);
    EXPECT_NE(Modul.Host.Kav().FindeKommObjekt(pGatter->GetHandle(), 25), nullptr);
    // The sorts are only posted, so they must be pumped before they can be counted.
    Modul.Host.Pump();
    // After the host's own sort (1, 0): the gate's (0, gate).
    const auto lstSort = Modul.Host.Kav().Gepostet(WM_USER_TREESORT);
    ASSERT_EQ(lstSort.size(), 2u);
    EXPECT_EQ(lstSort[1].pObjekt, pGatter);
    EXPECT_EQ(lstSort[1].wParam, 0u);

    Modul.Vergiss();
    // Answers the next modify request with 0. The gate must report false and the lock object must
    // survive.
    Modul.Host.Kav().SkriptModifyAntwort(0);
    EXPECT_FALSE(pGatter->ModifySperrobjektVorhanden(TEnumBool::ebFalse, false));
    Modul.Host.Pump();
    EXPECT_TRUE(Modul.Host.Kav().Gepostet(WM_USER_TREESORT).empty()) << "no tree sort after a refusal";
    EXPECT_NE(Modul.Host.Kav().FindeKommObjekt(pGatter->GetHandle(), 25), nullptr);

    // The same request without a scripted answer is accepted; fNeu false makes it a removal.
    EXPECT_TRUE(pGatter->ModifySperrobjektVorhanden(TEnumBool::ebFalse, false));
    EXPECT_FALSE(Modul.Host.Kav().ModifyAufrufe().back().lstEintraege.at(0).recObjekt.fNeu);
    EXPECT_EQ(Modul.Host.Kav().FindeKommObjekt(pGatter->GetHandle(), 25), nullptr);
    // The value was 0 even while the lock object existed: the method changes the object in the
    // host and leaves storing the setting to whoever calls it.
    EXPECT_EQ(pGatter->GetSperrobjektVorhanden(), 0) << "the setting is the caller's";
}

TEST_F(Logikgatter, GlobalParametersCopyOnlyTheMarkedFields)
{
    TMemoryStream Strom;
    NobexBasic::TDatenManager<TDatenStruktur> Tabelle(&Strom);
    AnsiString sMeldung("alt");
    TDatenStruktur Ziel;
    EXPECT_EQ(pGatter->WriteGlobalParameter(nullptr, &Ziel, sMeldung), -9);
    EXPECT_EQ(pGatter->WriteGlobalParameter(&Tabelle, nullptr, sMeldung), -9);
    // Both early returns leave the message as it was; only a completed call empties it.
    EXPECT_EQ(AnsiToUtf8(sMeldung), "alt");

    // Both values differ from the 1 that each target starts with, so a copied field can be told
    // from an untouched one.
    Setze([](TDatenStruktur& d) {
        d.Param5 = 3;
        d.Param9 = 2;
    });
    EXPECT_TRUE(pGatter->GlobalParameterEnabled());
    struct TFall
    {
        const char* pszName;
        std::vector<int> lstMarkiert;
        const char* pszZielName;
        int nParam5, nParam9;
    };
    // Each case marks some row ids and lists the name, Param5 and Param9 the target must then
    // have. Marking {2} copies the kind only: 3 arrives in Param5 while Param9 stays 1.
    const TFall aFaelle[] = {
        {"nothing", {}, "Ziel", 1, 1},
        {"kind", {2}, "Ziel", 3, 1},
        {"name", {1}, "Logikgatter", 1, 1},
        {"send-on", {5}, "Ziel", 1, 2},
        {"all", {1, 2, 5}, "Logikgatter", 3, 2},
        {"no such id", {3}, "Ziel", 1, 1},
    };
    for (const TFall& f : aFaelle) {
        SCOPED_TRACE(f.pszName);
        // Marks persist in the gate, so all of them, including the unused id 3, are reset before
        // each case.
        for (const int nId : {1, 2, 3, 5})
            pGatter->SetGlobalParameterValue(nId, NobexBasic::egpBeibehalten);
        for (const int nId : f.lstMarkiert)
            pGatter->SetGlobalParameterValue(nId, NobexBasic::egpUebertragen);
        TDatenStruktur d;
        d.Name = AnsiString("Ziel");
        d.Param5 = 1;
        d.Param9 = 1;
        // No mark covers this field, so it must still be 2 in every case, "all" included.
        d.Param7 = 2;
        sMeldung = AnsiString("alt");
        EXPECT_EQ(pGatter->WriteGlobalParameter(&Tabelle, &d, sMeldung), 4);
        EXPECT_EQ(sMeldung, AnsiString());
        EXPECT_EQ(AnsiToUtf8(d.Name), f.pszZielName);
        EXPECT_EQ(d.Param5, f.nParam5);
        EXPECT_EQ(d.Param9, f.nParam9);
        EXPECT_EQ(d.Param7, 2);
    }
}

TEST_F(Logikgatter, PasteTakesOnlyTheFirstGatesName)
{
    // Holds only an input's record, which a gate must refuse without changing its name.
    std::map<int, TDatenStruktur> mapOhne;
    mapOhne[1].Typ = 6349;
    mapOhne[1].Name = AnsiString("Eingang");
    EXPECT_FALSE(pGatter->Einfuegen(mapOhne));
    EXPECT_EQ(AnsiToUtf8(pGatter->GetName(false)), "Logikgatter - ODER");

    // The input's record keeps key 1 and so comes first, which shows that the gate passes over
    // other types instead of giving up.
    std::map<int, TDatenStruktur> map = mapOhne;
    map[2].Typ = 6347;
    map[2].Name = AnsiString("Erstes");
    // Would turn the gate into UND if the kind were pasted too; the name checked below still ends
    // in ODER.
    map[2].Param5 = 1;
    map[3].Typ = 6347;
    map[3].Name = AnsiString("Zweites");
    EXPECT_TRUE(pGatter->Einfuegen(map));
    EXPECT_EQ(AnsiToUtf8(pGatter->GetName(false)), "Erstes - ODER");
}

// The record read in and written again gives the same record; a byte field is read from its low byte.
TEST_F(Logikgatter, RecordReadsBackAsWritten)
{
    TDatenStruktur x = Haupt();
    x.Name = Ansi("Türgatter");
    x.Param1 = 3;
    x.Param4 = 9; // a memory position beyond 4 is stored data and kept
    x.Param5 = 3;
    x.Param6 = 1;
    x.Param7 = 2;
    x.Param9 = 2;
    x.Param10 = 3;
    x.Param2 = 77; // a field of no meaning to the gate stays
    x.String3 = AnsiString("frei");
    // A separate object built from the record's own values, with the name passed to the
    // constructor, so nothing can be carried over from pGatter.
    TLogikgatter Kopie(Modul.Host.Host(), x.System, x.Parent, x.Name, x.Handle);
    Kopie.InitFromDB(x);
    TDatenStruktur y = x;
    Kopie.Write(y);
    // y began as a copy of x, so Param2 and String3 show that Write leaves fields it does not use
    // alone.
    EXPECT_EQ(y, x);
    EXPECT_EQ(Kopie.GetSpeicherPosition(), 9);
    EXPECT_EQ(Kopie.GetFiltern(), 3);

    // 0x102 has the low byte 2. Write then stores 2, so the upper byte does not survive a read and
    // write.
    x.Param10 = 0x102;
    Kopie.InitFromDB(x);
    Kopie.Write(y);
    EXPECT_EQ(y.Param10, 2);
}

// An older record that names a Next is read without asking the device for that record: the device
// would only insert an empty record under that handle into the device's data.
TEST_F(Logikgatter, ANextInARecordAddsNoRecordToTheDevice)
{
    // The count catches an insertion under any handle; the search below looks for this one in
    // particular.
    const auto nVorher = Modul.Host.Kav().Datensaetze().size();
    Setze([](TDatenStruktur& d) { d.Next = 0x5000; });
    EXPECT_EQ(Modul.Host.Kav().Datensaetze().size(), nVorher);
    EXPECT_EQ(Modul.Host.Kav().FindeHandle(0x5000), nullptr);
    // Lets the gate write its record: the 0x5000 read earlier was not kept, so Next comes out as
    // 0.
    Modul.Host.Kav().SchreibeDatensatz(pGatter);
    EXPECT_EQ(Haupt().Next, 0);
}

} // namespace
