// TSzenenFunktion: record layout and chain, switching the function on and off, output data and value
// types, grid rows and the group titles.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Messages.h"
#include "TScriptedDialogsGTest.h"
#include "TSzenenTestModul.h"

namespace {

using namespace SzTest;
using NobexBasic::TDatenStruktur;
using TEnumBool = TSzenenFunktion::TEnumBool;

// Fixture that gives a test a fresh module with one newly created, still switched-off function.
// The tests act as the user through the grid and then compare three things: the stored records,
// the calls the host logged, and the state of the function object.
class SzenenFunktion : public TScriptedDialogsTest
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so the tests may use F without
        // a null check.
        ASSERT_TRUE(Modul.CreateSzenenFunktion());
        F = Modul.Funktion;
    }

    // The grid of an object as the project window builds it.
    void Baue(TDataBasis* p)
    {
        // The rows depend on the function's state, so a test calls this again after a change
        // before it looks up a row that the change adds, removes or relabels.
        Grid.Reset(2);
        p->BuildInfoWindow(&Grid, nullptr, false, -1, -1);
    }

    // Switches the function on through its grid row and forgets what that logged.
    void Einschalten()
    {
        Baue(F);
        // Row 2 is the switch: choice 1 is "Ein" and choice 0 is "Aus".
        Waehle(Grid, 2, 1);
        // A failing ASSERT leaves this helper but not the calling test, which then runs on with
        // the function still off and reports further failures.
        ASSERT_EQ(F->GetSzenenFunktion(), TEnumBool::ebTrue);
        // Drops the codes, object lists and trace of switching on, so that a test's later
        // expectations see its own actions alone.
        Modul.Vergiss();
    }

    // Looks the record up again on each call, so a test reads what is stored now and not a copy
    // from before a write. The record must exist, since the result is dereferenced unchecked.
    TDatenStruktur& Haupt() { return *Modul.Datensatz(*F); }

    TSzenenTestModul Modul;
    TSzenenFunktion* F = nullptr;
    TDrawGridSE Grid;
};

// The record and its chain with handles and links cleared, to compare contents.
std::vector<TDatenStruktur> Inhalt(TSzenenTestModul& Modul, const TDatenStruktur& Haupt)
{
    // Holds copies, not pointers, so a snapshot taken before a write keeps the old contents for
    // the comparison afterwards.
    std::vector<TDatenStruktur> lst{Haupt};
    for (const TDatenStruktur* p : Modul.Kette(Haupt))
        lst.push_back(*p);
    for (std::size_t i = 0; i < lst.size(); ++i) {
        // The main record keeps its handle, because it must stay the same over a rewrite. The side
        // records get new handles when the chain is written again, so theirs are cleared.
        if (i > 0)
            lst[i].Handle = 0;
        // Next holds the handle of the following record, so it changes with those handles, in the
        // main record too.
        lst[i].Next = 0;
    }
    return lst;
}

int Anzahl(const std::vector<int>& lst, int nWert)
{
    return static_cast<int>(std::count(lst.begin(), lst.end(), nWert));
}

// Reads the whole file unchanged: binary mode keeps the CR LF that RecordText also writes. If the
// file cannot be opened the result is an empty string, so the comparison fails instead of the test
// crashing.
std::string LiesDatei(const std::string& sName)
{
    std::ifstream Datei(std::string(SZ_TEST_DATA) + "/" + sName, std::ios::binary);
    std::stringstream s;
    s << Datei.rdbuf();
    return s.str();
}

// The records of the function and its chain, one text line each (CR LF), in chain order.
std::string RecordText(TSzenenTestModul& Modul, const TDataBasis& Objekt)
{
    const TDatenStruktur* p = Modul.Datensatz(Objekt);
    std::string s = p->GetDatensatzString().c_str();
    s += "\r\n";
    for (const TDatenStruktur* pNeben : Modul.Kette(*p))
        s += std::string(pNeben->GetDatensatzString().c_str()) + "\r\n";
    return s;
}

// The layout that the compiler reads and the reconstruction writes.
TEST_F(SzenenFunktion, NewFunctionWritesTheGoldenRecordsAndMakesNoObjectAndNoScene)
{
    // Compares the stored text of all 25 records, so a change to a default text, a field or the
    // order of the chain shows up here even if the single checks below miss it.
    EXPECT_EQ(RecordText(Modul, *F), LiesDatei("NeueSzenenFunktion.txt"));
    const TDatenStruktur& d = Haupt();
    EXPECT_EQ(d.Typ, 6385);
    EXPECT_EQ(d.Name, "Lichtszenen-Funktion");
    EXPECT_EQ(d.Param1, 4);
    EXPECT_FALSE(d.Bool4);
    EXPECT_EQ(d.Param3, 0);
    const auto lstKette = Modul.Kette(d);
    // Twelve outputs with two side records apiece. Part A, at the even index 2 * (k - 1), holds
    // the data type, the value type and the output texts; part B, at the odd index after it, holds
    // the picture texts.
    ASSERT_EQ(lstKette.size(), 24u);
    for (std::size_t i = 0; i < lstKette.size(); ++i) {
        const TDatenStruktur& n = *lstKette[i];
        // Output number from the chain index: 0 and 1 give output 1, 22 and 23 give output 12.
        const int k = static_cast<int>(i / 2) + 1;
        SCOPED_TRACE("side record " + std::to_string(i));
        EXPECT_EQ(n.Typ, 2);
        EXPECT_EQ(n.Parent, F->GetHandle());
        EXPECT_EQ(n.Name, Ansi("Next from Lichtszenen-Funktion ") + AnsiString(F->GetHandle()));
        if (i % 2 == 0) {
            EXPECT_EQ((std::vector<int>{n.Param4, n.Param5}), (std::vector<int>{1, 1}));
            EXPECT_EQ(n.String2, Ansi("Ausgang ") + AnsiString(k));
            EXPECT_EQ(n.String3, Ansi("Port ") + AnsiString(k));
        } else {
            // Picture texts of a switching output: first the value 0 in languages 1 and 2, then
            // the value 1 in languages 1 and 2.
            EXPECT_EQ((std::vector<AnsiString>{n.String2, n.String3, n.String4, n.String5}),
                      (std::vector<AnsiString>{"Aus", "Off", "Ein", "On"}));
        }
    }
    EXPECT_EQ(lstKette.back()->Next, 0);
    EXPECT_TRUE(Modul.Objekte(*F).empty());
    EXPECT_TRUE(Modul.Szenen().empty());
    // Creating the function does send an object list to the host, but an empty one, because a
    // function that is off has no objects.
    ASSERT_EQ(Modul.Host.Kav().ModifyAufrufe().size(), 1u);
    EXPECT_TRUE(Modul.Host.Kav().ModifyAufrufe()[0].lstEintraege.empty());
    // A second function below the same room panel is refused.
    EXPECT_FALSE(Modul.CreateSzenenFunktion());
}

TEST_F(SzenenFunktion, NameIconAndOutputLookups)
{
    EXPECT_EQ(F->GetName(true), "Lichtszenen-Funktion");
    EXPECT_EQ(F->GetIcon(), 35);
    EXPECT_EQ(F->GetQuickHelpIndexOffset(), 1800);
    // The scene module has no parameters to share between devices.
    EXPECT_FALSE(F->GlobalParameterEnabled());
    EXPECT_EQ(F->GetDatentypAusgang(12), 1);
    // Outputs are numbered from 1 to 12; a number outside that range gives 0 rather than an error.
    EXPECT_EQ(F->GetDatentypAusgang(13), 0);
    EXPECT_EQ(F->GetDatentypAusgang(0), 0);
    // This object has never read a record, so it has no outputs and even number 1 gives 0.
    TSzenenFunktion Leer(Modul.Host.Host(), 1, 0, "x", 0);
    EXPECT_EQ(Leer.GetDatentypAusgang(1), 0);
    EXPECT_EQ(Leer.GetWerteTypAusgang(1), 0);

    // Loading takes the host's default name back.
    F->SetName("Meine Szenen");
    EXPECT_TRUE(F->DatenAbgleich(false, false));
    EXPECT_EQ(F->GetName(false), "Lichtszenen-Funktion");
}

TEST_F(SzenenFunktion, DelayIsStoredInTenthsOfASecond)
{
    Einschalten();
    // 0.3 and 2.3 have no exact binary form, so a conversion that cuts instead of rounding could
    // land a tenth too low. 25.5 is the upper end that the row's caption names. 0.0 comes last so
    // that it must overwrite 255; at the start Param3 is 0 anyway.
    const std::pair<double, int> aFaelle[] = {{0.3, 3}, {2.3, 23}, {25.5, 255}, {0.0, 0}};
    for (const auto& [dSekunden, nParam3] : aFaelle) {
        SCOPED_TRACE(std::to_string(dSekunden));
        Baue(F);
        Tippe(Grid, 3, dSekunden);
        EXPECT_EQ(Haupt().Param3, nParam3);
        // A second object with the same handle is filled from the record alone, so the value it
        // reports must have come through storage and not from the memory of F.
        TSzenenFunktion Geladen(Modul.Host.Host(), 1, Haupt().Parent, "x", F->GetHandle());
        Geladen.InitFromDB(Haupt());
        EXPECT_DOUBLE_EQ(Geladen.GetVerzoegerungszeit(), dSekunden);
        TDatenStruktur Kopie = Haupt();
        Geladen.Write(Kopie);
        EXPECT_EQ(Kopie.Param3, nParam3);
    }
    EXPECT_EQ(Modul.Spur(F->GetHandle()).back(), "ANDERE");
}

TEST_F(SzenenFunktion, PercentValueOutputTextIsPaddedTo22Bytes)
{
    Einschalten();
    Baue(F);
    Waehle(Grid, 1 + 18, 2); // output 1 becomes a value output, 0..100 %
    // The grid is built again because the rows and their contents depend on the data type just
    // chosen.
    Baue(F);
    Schreibe(Grid, 1 + 46, "Licht");
    const auto lstKette = Modul.Kette(Haupt());
    ASSERT_GE(lstKette.size(), 2u);
    // "Licht" has 5 characters; 16 spaces and the percent sign bring it to 22. For "Port 1" with
    // its 6 characters, 15 spaces do the same, so the sign sits at the last place in both
    // languages.
    const AnsiString sGespeichert = Ansi("Licht") + AnsiString(std::string(16, ' ').c_str()) + "%";
    EXPECT_EQ(lstKette[0]->String2, sGespeichert);
    EXPECT_EQ(lstKette[0]->String2.Length(), 22);
    EXPECT_EQ(lstKette[0]->String3, Ansi("Port 1") + AnsiString(std::string(15, ' ').c_str()) + "%");

    TSzenenFunktion Geladen(Modul.Host.Host(), 1, Haupt().Parent, "x", F->GetHandle());
    Geladen.InitFromDB(Haupt());
    // Reading takes the first 16 characters and keeps the trailing spaces: 5 characters of "Licht"
    // and 11 spaces. The percent sign at place 22 does not become part of the text.
    EXPECT_EQ(Geladen.GetAusgaenge().front().sText1, Ansi("Licht") + AnsiString(std::string(11, ' ').c_str()));
    TDatenStruktur Kopie = Haupt();
    // With no chain to start from, the records found below the copy can only come from this Write.
    // They must carry the same 22 characters again, so padding does not pile up over repeated
    // loading and saving.
    Kopie.Next = 0;
    Geladen.Write(Kopie);
    EXPECT_EQ(Modul.Kette(Kopie)[0]->String2, sGespeichert);
}

TEST_F(SzenenFunktion, WriteAndReadGiveTheSameRecordsAndOneChain)
{
    Einschalten();
    Baue(F);
    // The changes touch different parts of the layout: output 3 becomes a blind, output 5 a value
    // output with value type 2, output 7 gets a new picture text, and the delay goes into the main
    // record.
    Waehle(Grid, 3 + 18, 3);
    Baue(F);
    Waehle(Grid, 5 + 18, 2);
    Baue(F);
    Waehle(Grid, 5 + 32, 2);
    Baue(F);
    Schreibe(Grid, 7 + 116, "Zu");
    Tippe(Grid, 3, 1.7);

    const std::vector<TDatenStruktur> lstVorher = Inhalt(Modul, Haupt());
    TSzenenFunktion Geladen(Modul.Host.Host(), 1, Haupt().Parent, Haupt().Name, F->GetHandle());
    Geladen.InitFromDB(Haupt());
    // Written twice on purpose: the second write meets the chain that the first one made and must
    // replace it, not add to it.
    Modul.Host.Kav().SchreibeDatensatz(&Geladen);
    Modul.Host.Kav().SchreibeDatensatz(&Geladen);
    // The chain has new handles; every field else is the same.
    EXPECT_EQ(Inhalt(Modul, Haupt()), lstVorher);
    const auto lstKette = Modul.Kette(Haupt());
    ASSERT_EQ(lstKette.size(), 24u);
    // Part A of output k is at index 2 * (k - 1) and part B follows it: index 4 and 5 belong to
    // output 3, index 8 to output 5 and index 13 to part B of output 7.
    EXPECT_EQ(lstKette[4]->Param4, 3);
    EXPECT_EQ(lstKette[5]->String2, "Auf");
    EXPECT_EQ((std::vector<int>{lstKette[8]->Param4, lstKette[8]->Param5}), (std::vector<int>{2, 2}));
    EXPECT_EQ(lstKette[13]->String5, "Zu");
    EXPECT_EQ(Haupt().Param3, 17);
    EXPECT_TRUE(Haupt().Bool4);
    // Counts over all stored records instead of following the chain, because side records left
    // behind by an earlier write would no longer be linked and Kette would not show them.
    int nNeben = 0;
    for (const TDatenStruktur& d : Modul.Host.Kav().Datensaetze())
        nNeben += d.Typ == 2 && d.Parent == F->GetHandle();
    EXPECT_EQ(nNeben, 24);
}

TEST_F(SzenenFunktion, ChainWithoutPartBOfOutput3KeepsOutputs1And2)
{
    auto lstKette = Modul.Kette(Haupt());
    // Index 4 is part A of output 3. Index 0 to 3 still form two whole pairs, so outputs 1 and 2
    // load; output 3 lacks its part B and is dropped with all that follow. The pointers in
    // lstKette are written through again after the host has inserted a record, so its storage must
    // not move the others.
    lstKette[4]->Next = 0x6FFF; // part A of output 3 names a record that does not exist
    TSzenenFunktion Geladen(Modul.Host.Host(), 1, Haupt().Parent, "x", F->GetHandle());
    Geladen.InitFromDB(Haupt());
    EXPECT_EQ(Geladen.GetAusgaenge().size(), 2u);
    // The record the host inserted for the unknown handle is no side record and reads as nothing.
    lstKette[4]->Next = 0;
    TSzenenFunktion Nochmal(Modul.Host.Host(), 1, Haupt().Parent, "x", F->GetHandle());
    Nochmal.InitFromDB(Haupt());
    EXPECT_EQ(Nochmal.GetAusgaenge().size(), 2u);

    // A chain that comes back to itself ends instead of running on.
    lstKette[3]->Next = lstKette[0]->Handle;
    TSzenenFunktion Kreis(Modul.Host.Host(), 1, Haupt().Parent, "x", F->GetHandle());
    Kreis.InitFromDB(Haupt());
    EXPECT_EQ(Kreis.GetAusgaenge().size(), 2u);
}

// The records that the reconstruction writes: value type 2 for every output, output texts of 22 bytes.
TEST_F(SzenenFunktion, ReconstructedRecordsLoad)
{
    TDatenStruktur& d = Haupt();
    d.Param3 = 12;
    d.Bool4 = true;
    auto lstKette = Modul.Kette(d);
    // Steps by two to touch part A alone; i == 2 is output 2, the one that becomes a value output.
    // The others stay switching outputs although their value type is 2, which loading must accept.
    for (std::size_t i = 0; i < lstKette.size(); i += 2) {
        lstKette[i]->Param4 = i == 2 ? 2 : 1;
        lstKette[i]->Param5 = 2;
        lstKette[i]->String2 = "Ausgang aus dem Panel!";
    }
    TSzenenFunktion Geladen(Modul.Host.Host(), 1, d.Parent, d.Name, F->GetHandle());
    Geladen.InitFromDB(d);
    ASSERT_EQ(Geladen.GetAusgaenge().size(), 12u);
    EXPECT_EQ(Geladen.GetSzenenFunktion(), TEnumBool::ebTrue);
    EXPECT_DOUBLE_EQ(Geladen.GetVerzoegerungszeit(), 1.2);
    EXPECT_EQ(Geladen.GetDatentypAusgang(2), 2);
    EXPECT_EQ(Geladen.GetWerteTypAusgang(2), 2);
    // The stored text has 22 characters and is cut to 16, which ends just after the space behind
    // "dem". Output 1 is a switching output here, so the cut does not depend on the data type.
    EXPECT_EQ(Geladen.GetAusgaenge().front().sText1, "Ausgang aus dem ");
}

// Switching on makes the first scene, then the input and the twelve outputs in one list.
TEST_F(SzenenFunktion, SwitchingOnCreatesTheFirstSceneThenAllObjects)
{
    Baue(F);
    Modul.Vergiss();
    Waehle(Grid, 2, 1);
    // The order matters: code 56 makes the scene before the function's objects are looked up and
    // sent, and the tree stays in its update state until the list is through. Identifier 20 is the
    // input, 147 to 158 are the outputs 1 to 12.
    std::vector<std::string> lstErwartet = {"TREEUPDATE 1", "CODE 56", "FIND 20"};
    for (int k = 1; k <= 12; ++k)
        lstErwartet.push_back("FIND " + std::to_string(146 + k));
    lstErwartet.insert(lstErwartet.end(), {"MODIFY 13", "TREEUPDATE 0", "TREESORT", "ABGLEICH", "ANSICHT"});
    auto lstSpur = Modul.Spur(F->GetHandle());
    // The new scene's own (empty) object list lies inside code 56.
    std::erase(lstSpur, "MODIFY 0");
    EXPECT_EQ(lstSpur, lstErwartet);

    // Kept in a named variable because lstListe refers into it for the rest of the test.
    const auto lstModify = Modul.Host.Kav().ModifyAufrufe();
    const auto& lstListe = lstModify.back().lstEintraege;
    ASSERT_EQ(lstListe.size(), 13u);
    const auto& e = lstListe.front().recObjekt;
    // The flags are compared as numbers: the input is new (1) and is sent without the query flag
    // (0), while the outputs below carry both.
    EXPECT_EQ((std::vector<int>{e.eIdentifier, e.eObjektTyp, e.nPosOffset, e.fNeu, e.fAbfrage}),
              (std::vector<int>{20, 8, -1000, 1, 0}));
    EXPECT_EQ(e.sName, "Lichtszenennebenstellen-Eingang");
    EXPECT_EQ(e.sFunktionsName, "Wert, EIS 6");
    // The input has communication and write set but not transmit, since it receives the scene
    // number. The outputs below transmit as well.
    EXPECT_EQ((std::vector<bool>{e.fUebertragen, e.fKommunikation, e.fLesen, e.fSchreiben, e.fAktualisieren,
                                 e.fStatusabfrage}),
              (std::vector<bool>{false, true, false, true, false, false}));
    int k = 0;
    for (auto it = std::next(lstListe.begin()); it != lstListe.end(); ++it) {
        const auto& o = it->recObjekt;
        ++k;
        EXPECT_EQ((std::vector<int>{o.eIdentifier, o.eObjektTyp, o.nPosOffset, o.fNeu, o.fAbfrage, o.nParentHandle}),
                  (std::vector<int>{146 + k, 1, -2000, 1, 1, F->GetHandle()}));
        EXPECT_EQ(o.sName, Ansi("Lichtszenen-Ausgang ") + AnsiString(k));
        EXPECT_EQ(o.sFunktionsName, "Schalten, EIS 1");
        EXPECT_EQ((std::vector<bool>{o.fUebertragen, o.fKommunikation, o.fLesen, o.fSchreiben, o.fAktualisieren,
                                     o.fStatusabfrage}),
                  (std::vector<bool>{true, true, false, true, false, false}));
    }
    EXPECT_TRUE(Haupt().Bool4);
    const auto lstSzenen = Modul.Szenen();
    ASSERT_EQ(lstSzenen.size(), 1u);
    EXPECT_EQ(lstSzenen[0]->GetName(false), "Lichtszene 1");
    EXPECT_EQ(Modul.Datensatz(*lstSzenen[0])->Param1, 1);
    // The scene's own chain has 12 side records, as many as the function has outputs.
    EXPECT_EQ(Modul.Kette(*Modul.Datensatz(*lstSzenen[0])).size(), 12u);
}

TEST_F(SzenenFunktion, RefusedObjectListDeletesTheNewSceneAndStaysOff)
{
    Baue(F);
    Modul.Vergiss();
    // The scripted answers are used up in order. Without this first one the refusal would hit the
    // scene's empty list instead of the function's list of 13 objects.
    Modul.Host.Kav().SkriptModifyAntwort(1); // the scene's own (empty) list
    Modul.Host.Kav().SkriptModifyAntwort(0);
    Waehle(Grid, 2, 1);
    // Code 56 made the scene and code 55 takes it away again, so a refused list leaves no scene
    // behind below a function that is off.
    EXPECT_EQ(Modul.Host.Codes(), (std::vector<int>{56, 55}));
    EXPECT_TRUE(Modul.Szenen().empty());
    EXPECT_EQ(F->GetSzenenFunktion(), TEnumBool::ebFalse);
    EXPECT_FALSE(Haupt().Bool4);
    Modul.Host.Pump();
    Baue(F);
    EXPECT_EQ(Wertzelle(Grid, 2).sText, "Aus");
}

TEST_F(SzenenFunktion, NoToTheSwitchOffQuestionChangesNothing)
{
    Einschalten();
    const std::string sVorher = RecordText(Modul, *F);
    Baue(F);
    Dialogs->Expect(IDNO, "Achtung", "Soll die Lichtszenen-Funktion ausgeschaltet werden?");
    Waehle(Grid, 2, 0);
    EXPECT_TRUE(Modul.Host.Codes().empty());
    EXPECT_EQ(Modul.Szenen().size(), 1u);
    EXPECT_EQ(Modul.Objekte(*F).size(), 13u);
    EXPECT_EQ(RecordText(Modul, *F), sVorher);
    // Even after "No" the tree update is closed again and the view is rebuilt, because the cell
    // the user changed must go back to "Ein". No "ABGLEICH" appears, as nothing was changed.
    EXPECT_EQ(Modul.Spur(F->GetHandle()), (std::vector<std::string>{"TREEUPDATE 1", "TREEUPDATE 0", "ANSICHT"}));
    Baue(F);
    EXPECT_EQ(Wertzelle(Grid, 2).sText, "Ein");
}

// Mended: the scenes went (code 55) before the association question, so a "No" there left the
// function on without scenes, and the links went without consent.
TEST_F(SzenenFunktion, NoToTheAssociationQuestionKeepsScenesObjectsLinksAndRecords)
{
    Einschalten();
    // The pointer is compared again at the end: a scene that was deleted and made anew would not
    // pass for the old one.
    TSzene* pSzene = Modul.Szenen().front();
    // Identifier 150 is the switching object of output 4 (146 + 4). The link is what makes the
    // association question appear.
    Modul.Host.Kav().FindeKommObjekt(F->GetHandle(), 150)->bVerknuepft = true;
    const std::string sVorher = RecordText(Modul, *F);
    Baue(F);
    Dialogs->Expect(IDYES, "Achtung");
    Dialogs->Expect(IDNO, Ansi("Bestätigen"), "Assoziationen");
    Waehle(Grid, 2, 0);
    // Code 53 alone shows that the question came before code 55, which deletes the scenes; at this
    // point everything can still be left as it is.
    EXPECT_EQ(Modul.Host.Codes(), (std::vector<int>{53}));
    EXPECT_EQ(Modul.Szenen(), (std::vector<TSzene*>{pSzene}));
    EXPECT_EQ(Modul.Objekte(*F).size(), 13u);
    const auto* pVerknuepft = Modul.Host.Kav().FindeKommObjekt(F->GetHandle(), 150);
    ASSERT_NE(pVerknuepft, nullptr);
    EXPECT_TRUE(pVerknuepft->bVerknuepft);
    EXPECT_EQ(F->GetSzenenFunktion(), TEnumBool::ebTrue);
    EXPECT_EQ(RecordText(Modul, *F), sVorher);
}

// The scenes' call objects go with code 55 unasked: the association question covers them too.
TEST_F(SzenenFunktion, LinkedCallObjectOfASceneIsAskedForBeforeSwitchingOff)
{
    Einschalten();
    TSzene* pSzene = Modul.Szenen().front();
    // Saved now because the second attempt deletes the scene, after which pSzene may no longer be
    // used; the handle is still needed to look for leftover objects.
    const int nSzene = pSzene->GetHandle();
    ASSERT_TRUE(pSzene->ModifySzenenabrufUeberObjekt(TEnumBool::ebTrue));
    // None of the function's own objects is linked in this test, so the association question can
    // come from this call object alone.
    Modul.Host.Kav().FindeKommObjekt(pSzene->GetHandle(), 16)->bVerknuepft = true;
    Baue(F);
    Dialogs->Expect(IDYES, "Achtung");
    Dialogs->Expect(IDNO, Ansi("Bestätigen"), "Assoziationen");
    Waehle(Grid, 2, 0);
    EXPECT_EQ(Modul.Objekte(*pSzene), (std::vector<int>{16}));

    Baue(F);
    // Forgets the first, declined attempt, so that the codes below belong to the second one.
    Modul.Vergiss();
    Dialogs->Expect(IDYES, "Achtung");
    Dialogs->Expect(IDYES, Ansi("Bestätigen"), "Assoziationen");
    Waehle(Grid, 2, 0);
    EXPECT_EQ(Modul.Host.Codes(), (std::vector<int>{53, 55}));
    EXPECT_TRUE(Modul.Szenen().empty());
    EXPECT_TRUE(Modul.Objekte(*F).empty());
    EXPECT_TRUE(Modul.Host.Kav().KommObjekteVon(nSzene).empty());
    EXPECT_EQ(F->GetSzenenFunktion(), TEnumBool::ebFalse);
    EXPECT_FALSE(Haupt().Bool4);
    // Switching off removes scenes and objects but keeps the side records, so the settings of the
    // outputs stay stored.
    EXPECT_EQ(Modul.Kette(Haupt()).size(), 24u);
}

TEST_F(SzenenFunktion, OutputToBlindAndToValueReplacesItsObjectInOneList)
{
    Einschalten();
    Baue(F);
    Waehle(Grid, 4 + 18, 3);
    const auto lst60 = Modul.Host.Aufrufe(60);
    // Code 60 asks the host before the data type changes, code 59 resets the scenes' values for
    // the output afterwards. Both carry the output number in nValue1; nValue4 is 1 for a change of
    // data type and 0 for a change of value type.
    ASSERT_EQ(lst60.size(), 1u);
    EXPECT_EQ(lst60[0].nValue1, 4);
    const auto lst59 = Modul.Host.Aufrufe(59);
    ASSERT_EQ(lst59.size(), 1u);
    EXPECT_EQ((std::vector<int>{lst59[0].nValue1, lst59[0].nValue4}), (std::vector<int>{4, 1}));
    const auto& lstListe = Modul.Host.Kav().ModifyAufrufe().back().lstEintraege;
    ASSERT_EQ(lstListe.size(), 2u);
    // The old object goes (fNeu 0) in the same list that brings the new one (fNeu 1). The host
    // thus accepts or refuses the exchange as a whole, and the output is not left without an
    // object.
    EXPECT_EQ((std::vector<int>{lstListe.front().recObjekt.eIdentifier, lstListe.front().recObjekt.fNeu}),
              (std::vector<int>{150, 0}));
    const auto& n = lstListe.back().recObjekt;
    EXPECT_EQ((std::vector<int>{n.eIdentifier, n.fNeu, n.eObjektTyp}), (std::vector<int>{176, 1, 1}));
    EXPECT_EQ(n.sFunktionsName, "Jalousie, EIS 1");
    const auto lstKette = Modul.Kette(Haupt());
    // Index 6 and 7 are the two parts of output 4. The picture texts "Aus" and "Ein" are replaced
    // by the defaults of a blind, because the old ones would not fit the new data type.
    EXPECT_EQ(lstKette[6]->Param4, 3);
    EXPECT_EQ((std::vector<AnsiString>{lstKette[7]->String2, lstKette[7]->String3, lstKette[7]->String4,
                                       lstKette[7]->String5}),
              (std::vector<AnsiString>{"Auf", "Up", "Ab", "Down"}));
    Baue(F);
    EXPECT_EQ(Wertzelle(Grid, 4 + 74).sText, "Auf");
    EXPECT_EQ(Grid.GetCell(0, Zeile(Grid, 4 + 74))->sText, Ansi("Abbildungstext für 'Auf' (Sprache 1)"));

    Waehle(Grid, 4 + 18, 2);
    const auto& lstWert = Modul.Host.Kav().ModifyAufrufe().back().lstEintraege;
    ASSERT_EQ(lstWert.size(), 2u);
    EXPECT_EQ(lstWert.front().recObjekt.eIdentifier, 176);
    const auto& w = lstWert.back().recObjekt;
    EXPECT_EQ((std::vector<int>{w.eIdentifier, w.eObjektTyp}), (std::vector<int>{163, 8}));
    EXPECT_EQ(w.sFunktionsName, "Wertgeber, EIS 6");
    // One object went for each one that came, so the input and twelve outputs remain after both
    // changes.
    EXPECT_EQ(Modul.Objekte(*F).size(), 13u);
}

TEST_F(SzenenFunktion, RefusedDataTypeQuestionOrListKeepsTheOutput)
{
    Einschalten();
    // Two refusals in turn: first the host says no to code 60, then the question passes but the
    // object list is refused. The output must keep data type 1 both times.
    Modul.Host.SkriptUserDevice(60, 0);
    Baue(F);
    Waehle(Grid, 2 + 18, 3);
    EXPECT_EQ(F->GetDatentypAusgang(2), 1);
    Modul.Host.Kav().SkriptModifyAntwort(0);
    Baue(F);
    Waehle(Grid, 2 + 18, 3);
    EXPECT_EQ(F->GetDatentypAusgang(2), 1);
    // Code 59 would reset the scenes' values, so it must not be sent while the change can still be
    // refused.
    EXPECT_TRUE(Modul.Host.Aufrufe(59).empty());
    EXPECT_EQ(Modul.Kette(Haupt())[2]->Param4, 1);
    EXPECT_EQ(Modul.Spur(F->GetHandle()).back(), "ANSICHT");
}

TEST_F(SzenenFunktion, ValueTypeChangeAsksAndResetsTheScenesValuesOnly)
{
    Einschalten();
    Baue(F);
    // The value type row exists for value outputs alone, so output 6 has to become one first.
    Waehle(Grid, 6 + 18, 2);
    Modul.Vergiss();
    Baue(F);
    Waehle(Grid, 6 + 32, 2);
    EXPECT_EQ(Modul.Host.Codes(), (std::vector<int>{61, 59}));
    const auto lst59 = Modul.Host.Aufrufe(59);
    EXPECT_EQ((std::vector<int>{lst59[0].nValue1, lst59[0].nValue4}), (std::vector<int>{6, 0}));
    EXPECT_EQ(F->GetWerteTypAusgang(6), 2);
    EXPECT_EQ(Modul.Kette(Haupt())[10]->Param5, 2);
    EXPECT_EQ(Modul.Spur(F->GetHandle()).back(), "ANDERE");

    // "No" to the host's question: no scene is reset, the value type stays, the view is rebuilt.
    const std::string sVorher = RecordText(Modul, *F);
    Modul.Vergiss();
    Modul.Host.SkriptUserDevice(61, 0);
    Baue(F);
    Waehle(Grid, 6 + 32, 1);
    EXPECT_EQ(Modul.Host.Codes(), (std::vector<int>{61}));
    EXPECT_EQ(F->GetWerteTypAusgang(6), 2);
    EXPECT_EQ(RecordText(Modul, *F), sVorher);
    EXPECT_EQ(Modul.Spur(F->GetHandle()).back(), "ANSICHT");
}

// Switching off when the objects cannot be deleted after the scenes went: the function stays on, its
// record is not written and the view shows "Ein" again. (The host here keeps the objects that its
// scene deletion would take along, so that the function's own list is what fails.)
TEST_F(SzenenFunktion, SwitchingOffWhoseObjectsCannotGoKeepsTheFunctionOn)
{
    Einschalten();
    const std::string sVorher = RecordText(Modul, *F);
    // Reports success without deleting a scene, so the run goes on to the function's own object
    // list, which the scripted 0 then refuses.
    Modul.Host.SetUserDeviceHandler(55, [](auto&) -> LRESULT { return 1; });
    Baue(F);
    Dialogs->Expect(IDYES, "Achtung");
    Modul.Host.Kav().SkriptModifyAntwort(0);
    Waehle(Grid, 2, 0);
    EXPECT_EQ(Modul.Host.Codes(), (std::vector<int>{53, 55}));
    EXPECT_EQ(Modul.Objekte(*F).size(), 13u);
    EXPECT_EQ(F->GetSzenenFunktion(), TEnumBool::ebTrue);
    EXPECT_EQ(RecordText(Modul, *F), sVorher);
    EXPECT_EQ(Modul.Spur(F->GetHandle()).back(), "ANSICHT");
    const auto lstSpur = Modul.Spur(F->GetHandle());
    // The match of the data follows a completed switch; here the switch was given up, so it must
    // not have run.
    EXPECT_EQ(std::count(lstSpur.begin(), lstSpur.end(), "ABGLEICH"), 0);
    Modul.Host.Pump();
    Baue(F);
    EXPECT_EQ(Wertzelle(Grid, 2).sText, "Ein");
}

TEST_F(SzenenFunktion, GridRowsFollowTheSwitchAndTheDataTypes)
{
    Baue(F);
    EXPECT_EQ(RowIds(Grid), (std::vector<int>{1, 2}));
    // Row 2 has index 1800 + 2, but the data type row of output 1 has id 19 and index 1818, so the
    // help index is not simply the offset plus the row id.
    EXPECT_EQ(Wertzelle(Grid, 2).nHelpIndex, 1802);
    Einschalten();
    Baue(F);
    Waehle(Grid, 2 + 18, 2);
    Baue(F);
    std::vector<int> lstErwartet = {1, 2, 3};
    // The row ids step by 14 per field, with the output number k added: 4 + k is the group title,
    // 18 + k the data type, 32 + k the value type. Output 2 as a value output has the value type
    // row but no picture texts; a switching output has it the other way round.
    for (int k = 1; k <= 12; ++k) {
        if (k == 2) {
            lstErwartet.insert(lstErwartet.end(), {k + 4, k + 18, k + 32, k + 46, k + 60});
            continue;
        }
        lstErwartet.insert(lstErwartet.end(), {k + 4, k + 18, k + 46, k + 60, k + 74, k + 88, k + 102, k + 116});
    }
    EXPECT_EQ(RowIds(Grid), lstErwartet);
    EXPECT_EQ(Wertzelle(Grid, 1 + 46).nMaxLength, 16);
    EXPECT_EQ(Wertzelle(Grid, 1 + 74).nMaxLength, 6);
    EXPECT_EQ(Wertzelle(Grid, 1 + 18).nHelpIndex, 1818);
    EXPECT_EQ(Grid.GetCell(0, Zeile(Grid, 1 + 4))->sText, "Ausgang 1");
}

// Typing into an output's text or picture-text cell stores the text in the record at once, cut to the
// cell's length, and tells nothing; leaving the cell tells the other views once. Each row names its
// output k by its row id and its field by the record: part A's String2 and String3, part B's String2
// to String5.
struct TTextFall
{
    // Becomes the end of the test's name, so it must be unique in the list and use letters, digits
    // or underscores.
    const char* pszName;
    int nRowId;
    const char* pszCaption;
    const char* pszGetippt;
    const char* pszGespeichert;
    bool bTeilB;
    // Number of the record's String field, counted from 1.
    int nString;
};

// GoogleTest finds this by the type's namespace and shows the name in its messages; without it, it
// would print the raw bytes of the struct.
void PrintTo(const TTextFall& c, std::ostream* pStrom)
{
    *pStrom << c.pszName;
}

class SzenenFunktionText : public SzenenFunktion, public testing::WithParamInterface<TTextFall>
{
};

TEST_P(SzenenFunktionText, TypedTextIsStoredAtOnceAndTheOtherViewsHearOfItWhenTheCellIsLeft)
{
    const TTextFall& c = GetParam();
    Einschalten();
    Baue(F);
    // Gives the rows of output 3 the captions with 'Auf' and 'Ab', while the other outputs keep
    // those with '0' and '1'.
    Waehle(Grid, 3 + 18, 3); // output 3 becomes a blind output
    Baue(F);
    Modul.Vergiss();
    const int nRow = Zeile(Grid, c.nRowId);
    EXPECT_EQ(Grid.GetCell(0, nRow)->sText, Ansi(c.pszCaption));

    Grid.UserSelectCell(1, nRow);
    Grid.UserEditText(Ansi(c.pszGetippt));
    // Row 47 gives 43 % 14 = 1 and row 72 gives 68 % 14 = 12. This holds because k stays below 14.
    const int k = (c.nRowId - 4) % 14; // every text row id is 14 n + 4 + k
    // Follows the chain anew at each call, since storing a text may replace the side records. A
    // lambda that returns a value cannot use ASSERT, so a chain that is too short ends in the
    // exception of at().
    const auto Feld = [&] {
        const auto lstKette = Modul.Kette(Haupt());
        EXPECT_EQ(lstKette.size(), 24u);
        const TDatenStruktur& d = *lstKette.at(static_cast<std::size_t>(2 * (k - 1) + (c.bTeilB ? 1 : 0)));
        const AnsiString* aStrings[] = {&d.String1, &d.String2, &d.String3, &d.String4, &d.String5};
        return *aStrings[c.nString - 1];
    };
    EXPECT_EQ(Feld(), Ansi(c.pszGespeichert)) << "stored while the cell is still open";
    EXPECT_EQ(Wertzelle(Grid, c.nRowId).sText, Ansi(c.pszGespeichert));
    EXPECT_TRUE(Modul.Spur(F->GetHandle()).empty()) << "nothing told while typing";
    Grid.UserLeaveCell();
    EXPECT_EQ(Modul.Spur(F->GetHandle()), (std::vector<std::string>{"ANDERE"}));

    // The same text once more: nothing to tell when the cell is left.
    Modul.Vergiss();
    Grid.UserSelectCell(1, nRow);
    // Enters the text as it was stored, already cut, so that it equals the record and leaving the
    // cell finds no change.
    Grid.UserEditText(Ansi(c.pszGespeichert));
    Grid.UserLeaveCell();
    EXPECT_TRUE(Modul.Spur(F->GetHandle()).empty());
    EXPECT_EQ(Feld(), Ansi(c.pszGespeichert));

    // The record reads back as it was typed.
    TSzenenFunktion Geladen(Modul.Host.Host(), 1, Haupt().Parent, "x", F->GetHandle());
    Geladen.InitFromDB(Haupt());
    const auto& a = *std::next(Geladen.GetAusgaenge().begin(), k - 1);
    // The order must follow the row ids, which step by 14 from 47: row 47 gives index 0, row 72
    // gives 25 / 14 = 1 and row 117 gives 70 / 14 = 5.
    const AnsiString aFelder[] = {a.sText1, a.sText2, a.sAbbildungstext1, a.sAbbildungstext2, a.sAbbildungstext3,
                                  a.sAbbildungstext4};
    EXPECT_EQ(aFelder[(c.nRowId - 47) / 14], Ansi(c.pszGespeichert));
}

// "Wohnzimmerleuchte" has 17 characters and loses its last one at the limit of 16; "Bright!" has 7
// and is cut to 6, while "Raised" just fits. The empty text must be stored as empty and not fall
// back to the default "Aus".
INSTANTIATE_TEST_SUITE_P(
    Felder, SzenenFunktionText,
    testing::Values(TTextFall{"Text1Ausgang1Gekuerzt", 1 + 46, "Text (Sprache 1)", "Wohnzimmerleuchte", "Wohnzimmerleucht",
                              false, 2},
                    TTextFall{"Text2Ausgang12", 12 + 60, "Text (Sprache 2)", "Living", "Living", false, 3},
                    TTextFall{"AufSprache1", 3 + 74, "Abbildungstext für 'Auf' (Sprache 1)", "Hoch", "Hoch", true, 2},
                    TTextFall{"AufSprache2", 3 + 88, "Abbildungstext für 'Auf' (Sprache 2)", "Raised", "Raised", true, 3},
                    TTextFall{"AbSprache1", 3 + 102, "Abbildungstext für 'Ab' (Sprache 1)", "Runter", "Runter", true, 4},
                    TTextFall{"EinsSprache2Gekuerzt", 1 + 116, "Abbildungstext für '1' (Sprache 2)", "Bright!",
                              "Bright", true, 5},
                    TTextFall{"NullSprache1Leer", 2 + 74, "Abbildungstext für '0' (Sprache 1)", "", "", true, 2}),
    [](const testing::TestParamInfo<TTextFall>& i) { return std::string(i.param.pszName); });

// The delay is taken when the user leaves its cell, not while typing; then the other views hear of it.
TEST_F(SzenenFunktion, DelayIsTakenWhenItsCellIsLeft)
{
    Einschalten();
    Baue(F);
    EXPECT_EQ(Grid.GetCell(0, Zeile(Grid, 3))->sText,
              Ansi("Verzögerungszeit zwischen den Telegrammen (0..25,5) * 1 sek"));
    Grid.UserSelectCell(1, Zeile(Grid, 3));
    Grid.UserSetSpinValue(2.5);
    EXPECT_EQ(Haupt().Param3, 0) << "nothing stored while typing";
    EXPECT_TRUE(Modul.Spur(F->GetHandle()).empty());
    // Selecting another cell counts as leaving this one, just as UserLeaveCell does further down;
    // 2.5 seconds are stored as 25.
    Grid.UserSelectCell(1, Zeile(Grid, 2)); // the user clicks the row above
    EXPECT_EQ(Haupt().Param3, 25);
    EXPECT_DOUBLE_EQ(F->GetVerzoegerungszeit(), 2.5);
    EXPECT_EQ(Modul.Spur(F->GetHandle()), (std::vector<std::string>{"ANDERE"}));

    // Leaving it again with the same value tells nothing.
    Modul.Vergiss();
    Grid.UserSelectCell(1, Zeile(Grid, 3));
    Grid.UserSetSpinValue(2.5);
    Grid.UserLeaveCell();
    EXPECT_TRUE(Modul.Spur(F->GetHandle()).empty());
    EXPECT_EQ(Haupt().Param3, 25);
}

TEST_F(SzenenFunktion, CaptionClicksCollapseIgnoreAndExpand)
{
    Einschalten();
    Baue(F);
    TCell Caption;
    Caption.nRowId = 5; // output 1
    // The last argument decides what the click does here: the call with 2 closes the group, the
    // first call with 1 after it has no effect, and the next one with 1 opens the group again.
    F->GridGroupTitleClick(&Grid, Caption, 0, 3, 2);
    Baue(F);
    EXPECT_EQ(Anzahl(RowIds(Grid), 1 + 18), 0);
    F->GridGroupTitleClick(&Grid, Caption, 0, 3, 1);
    Baue(F);
    EXPECT_EQ(Anzahl(RowIds(Grid), 1 + 18), 0);
    F->GridGroupTitleClick(&Grid, Caption, 0, 3, 1);
    Baue(F);
    EXPECT_EQ(Anzahl(RowIds(Grid), 1 + 18), 1);
    // While printing, every group is open.
    Caption.nRowId = 1;
    // After these two calls the first group is closed: its title, row 1, stays, rows 2 and 3 are
    // gone, and the title of output 1 (row 5) comes next.
    F->GridGroupTitleClick(&Grid, Caption, 0, 0, 2);
    F->GridGroupTitleClick(&Grid, Caption, 0, 0, 2);
    Baue(F);
    EXPECT_EQ(RowIds(Grid).front(), 1);
    EXPECT_EQ(RowIds(Grid)[1], 5);
    F->BeginPrinting();
    Baue(F);
    // The group is still closed by the user's clicks, yet its rows 2 and 3 appear, so printing
    // overrides the state of the groups until EndPrinting.
    EXPECT_EQ((std::vector<int>{RowIds(Grid)[1], RowIds(Grid)[2]}), (std::vector<int>{2, 3}));
    F->EndPrinting();
}

} // namespace
