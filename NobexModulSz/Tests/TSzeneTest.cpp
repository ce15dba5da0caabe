// TSzene and the module host's scene side: numbering, the scene's record and chain, its call object,
// renaming, the value rows per output type and the resets the scene function asks for.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "Messages.h"
#include "TScriptedDialogsGTest.h"
#include "TSzenenTestModul.h"

namespace {

using namespace SzTest;
using NobexBasic::TDatenStruktur;
using TEnumBool = TSzene::TEnumBool;

// Fixture whose tests start from a scene function that is switched on and holds exactly one scene.
// A test builds the grid for the function or for a scene with Baue, works its cells by row id, and
// then checks the host's records, objects and call trace. Rows come and go with the settings, so
// Baue is run again before a cell that the last change brought up is used.
class Szene : public TScriptedDialogsTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Modul.CreateSzenenFunktion());
        F = Modul.Funktion;
        Baue(F);
        // Value 1 in row 2 switches the function on, which makes the host create the first scene
        // (code 56); hence the one scene asserted next.
        Waehle(Grid, 2, 1);
        ASSERT_EQ(Modul.Szenen().size(), 1u);
        // Drops the calls recorded during set-up, so a test's trace holds only what the test
        // itself caused.
        Modul.Vergiss();
    }

    void Baue(TDataBasis* p)
    {
        Grid.Reset(2);
        p->BuildInfoWindow(&Grid, nullptr, false, -1, -1);
    }

    // The position ids of the scene records below the function, in record order.
    std::vector<int> Positionen()
    {
        std::vector<int> lst;
        for (TSzene* p : Modul.Szenen())
            lst.push_back(Modul.Datensatz(*p)->Param1);
        return lst;
    }

    // Keeps only the scenes at these positions (scene 1 exists from the start).
    void NurPositionen(std::initializer_list<int> lstPos)
    {
        // Seven more scenes beside the one from SetUp fill positions 1 to 8, because each takes
        // the lowest free one; the loop below then removes those not listed.
        for (int i = 0; i < 7; ++i)
            Modul.CreateSzene(F);
        // Scenes are deleted while this loop runs, so it relies on Szenen() handing out a list of
        // its own that the deletions do not change.
        for (TSzene* p : Modul.Szenen())
            if (std::find(lstPos.begin(), lstPos.end(), p->GetPosId()) == lstPos.end()) {
                // A failed ASSERT leaves only this helper, not the calling test, and needs the
                // helper to return void.
                ASSERT_TRUE(Modul.DeleteSzene(p));
            }
        Modul.Vergiss();
    }

    // Gives null when no scene holds the position, so a caller checks the result before using it.
    TSzene* SzeneAn(int nPos)
    {
        for (TSzene* p : Modul.Szenen())
            if (p->GetPosId() == nPos)
                return p;
        return nullptr;
    }

    TSzenenTestModul Modul;
    TSzenenFunktion* F = nullptr;
    TDrawGridSE Grid;
};

// One case: the positions already present, in record order and possibly doubled, and the position
// a new scene must get.
struct TPositionsFall
{
    const char* pszName;
    std::vector<int> lstVorhanden;
    int nNeu;
};

class SzenenPosition : public testing::TestWithParam<TPositionsFall>
{
};

TEST_P(SzenenPosition, NewSceneTakesTheLowestFreePosition)
{
    TSzenenTestModul Modul;
    ASSERT_TRUE(Modul.CreateSzenenFunktion());
    // Only records are added here, no scene objects, so both the count and the free position have
    // to come from the records.
    for (const int nPos : GetParam().lstVorhanden) {
        TDatenStruktur d;
        d.Handle = 0x6000 + nPos;
        d.Typ = 6386;
        d.Parent = Modul.Funktion->GetHandle();
        d.System = 1;
        d.Param1 = nPos;
        Modul.Host.Kav().Datensaetze().push_back(d);
    }
    int nPos = 0;
    // The return value counts the scene records and the pointer receives the lowest free position.
    // The two differ when there are gaps: {2, 3} gives count 2 but position 1.
    EXPECT_EQ(Modul.GetTreePosSzene(Modul.Funktion, &nPos), static_cast<int>(GetParam().lstVorhanden.size()));
    EXPECT_EQ(nPos, GetParam().nNeu);
}

// {3, 1} shows that record order does not matter, and {1, 1} that a doubled position counts as two
// records but blocks only position 1.
INSTANTIATE_TEST_SUITE_P(Tabelle, SzenenPosition,
                         testing::Values(TPositionsFall{"none", {}, 1}, TPositionsFall{"p1_2_4", {1, 2, 4}, 3},
                                         TPositionsFall{"p2_3", {2, 3}, 1}, TPositionsFall{"p1_2_3", {1, 2, 3}, 4},
                                         TPositionsFall{"p1_3", {3, 1}, 2}, TPositionsFall{"p1_1", {1, 1}, 2}),
                         [](const testing::TestParamInfo<TPositionsFall>& Info) { return Info.param.pszName; });

TEST_F(Szene, SceneThreeFillsTheGapWithItsNameTextsAndDefaultRecord)
{
    // Leaves position 3 as the lowest gap, although 5 to 8 are free as well.
    NurPositionen({1, 2, 4});
    ASSERT_TRUE(Modul.CreateSzene(F));
    TSzene* p = SzeneAn(3);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetName(false), "Lichtszene 3");
    EXPECT_EQ(p->GetName(true), "[3] Lichtszene 3");
    EXPECT_EQ(p->GetText1(), "Lichtszene 3");
    EXPECT_EQ(p->GetText2(), "Lichtszene 3");
    EXPECT_EQ(p->GetIcon(), 36);
    EXPECT_FALSE(p->GlobalParameterEnabled());
    const TDatenStruktur& d = *Modul.Datensatz(*p);
    // Default scene record: position 3, no call object (Bool4 0), polarity 1 (not inverted), and
    // the function as parent.
    EXPECT_EQ((std::vector<int>{d.Typ, d.Param1, d.Bool4, d.Param4, d.Parent}),
              (std::vector<int>{6386, 3, 0, 1, F->GetHandle()}));
    EXPECT_EQ((std::vector<AnsiString>{d.Name, d.String4, d.String5}),
              (std::vector<AnsiString>{"Lichtszene 3", "Lichtszene 3", "Lichtszene 3"}));
    const auto lstKette = Modul.Kette(d);
    ASSERT_EQ(lstKette.size(), 12u);
    // Defaults of each output: not sent (Bool3 0), switching value on (Bool4 1), percent value 0
    // (Param3), byte value 0 (Param4), blind position 1, down (Param5).
    for (const TDatenStruktur* n : lstKette)
        EXPECT_EQ((std::vector<int>{n->Typ, n->Bool3, n->Bool4, n->Param3, n->Param4, n->Param5}),
                  (std::vector<int>{2, 0, 1, 0, 0, 1}));
    EXPECT_EQ(lstKette[0]->Name, Ansi("Next from Lichtszene 3 ") + AnsiString(p->GetHandle()));
    EXPECT_TRUE(Modul.Objekte(*p).empty());
}

TEST_F(Szene, NinthSceneIsRefusedWhateverThePositions)
{
    NurPositionen({1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_EQ(Modul.Szenen().size(), 8u);
    // The box has to be scripted before the call that opens it. The limit goes by the number of
    // scenes, here eight.
    Dialogs->Expect(IDOK, "Hinweis", "Maximale Anzahl an Lichtszenen ist erreicht.");
    EXPECT_FALSE(Modul.CreateSzene(F));
    EXPECT_EQ(Modul.Szenen().size(), 8u);
    // The add chain answers true all the same; the box was the scene operation's.
    Dialogs->Expect(IDOK, "Hinweis");
    EXPECT_TRUE(Modul.AddData(F, 6385));
    // Type 6385 under the function adds a scene; the scene's own type 6386 is refused, and no
    // further box is scripted for it.
    EXPECT_FALSE(Modul.AddData(F, 6386));
}

// Scene numbers are what the compiler reads: random adds and deletes never double one or leave 1..8.
TEST_F(Szene, RandomCreationsAndDeletionsKeepSceneNumbersUniqueWithin1To8)
{
    // The fixed seed gives the same sequence on every run, so a failing step number can be
    // reproduced.
    std::mt19937 Zufall(20261217);
    for (int i = 0; i < 300; ++i) {
        const auto lstSzenen = Modul.Szenen();
        // Below eight scenes it adds in about two of three steps, and with none left it must add.
        // At eight it must delete, so the limit box never comes up, and the modulo in the other
        // branch never divides by zero.
        if (lstSzenen.size() < 8 && (lstSzenen.empty() || Zufall() % 3 != 0)) {
            ASSERT_TRUE(Modul.AddData(F, 6385));
        } else {
            ASSERT_TRUE(Modul.DeleteData(lstSzenen[Zufall() % lstSzenen.size()]));
        }
        const auto lstPos = Positionen();
        const std::set<int> setPos(lstPos.begin(), lstPos.end());
        // The set drops doubles, so equal sizes mean that each position occurs once.
        ASSERT_EQ(setPos.size(), lstPos.size()) << "after step " << i;
        for (const int n : lstPos)
            ASSERT_TRUE(n >= 1 && n <= 8) << n;
        // The default name carries the position, so a scene that reuses a freed number must also
        // get that number in its name.
        for (TSzene* p : Modul.Szenen())
            ASSERT_EQ(p->GetName(false), Ansi("Lichtszene ") + AnsiString(p->GetPosId()));
    }
}

TEST_F(Szene, CallViaObjectCreatesItsObjectAndShowsThePolarity)
{
    TSzene* p = Modul.Szenen().front();
    Baue(p);
    // Five general rows, then a title row and a send row for each of the twelve outputs: 5 + 24 =
    // 29. Value rows are missing because no output is sent yet.
    EXPECT_EQ(RowIds(Grid).size(), 5u + 12u * 2u);
    Modul.Vergiss();
    Waehle(Grid, 5, 1);
    ASSERT_EQ(Modul.Host.Kav().ModifyAufrufe().back().lstEintraege.size(), 1u);
    const auto& o = Modul.Host.Kav().ModifyAufrufe().back().lstEintraege.front().recObjekt;
    EXPECT_EQ((std::vector<int>{o.eIdentifier, o.eObjektTyp, o.nPosOffset, o.fNeu, o.fAbfrage, o.nParentHandle}),
              (std::vector<int>{16, 1, -1000, 1, 1, p->GetHandle()}));
    EXPECT_EQ(o.sName, "Lichtszene 1");
    EXPECT_EQ(o.sFunktionsName, "Lichtszenenabruf, EIS 1");
    // Only communication and write are set: the object receives the scene call from the bus and
    // does not transmit by itself.
    EXPECT_EQ((std::vector<bool>{o.fUebertragen, o.fKommunikation, o.fLesen, o.fSchreiben, o.fAktualisieren,
                                 o.fStatusabfrage}),
              (std::vector<bool>{false, true, false, true, false, false}));
    EXPECT_TRUE(Modul.Datensatz(*p)->Bool4);
    // The host is first asked whether object 16 exists, then gets the one-entry list; sorting the
    // tree and refreshing the windows come after the change.
    EXPECT_EQ(Modul.Spur(p->GetHandle()),
              (std::vector<std::string>{"FIND 16", "MODIFY 1", "TREESORT", "ABGLEICH", "ANSICHT"}));
    // Row 6, the polarity, exists only while the call object is on, so the grid is built again
    // before the row is read.
    Baue(p);
    EXPECT_EQ(Wertzelle(Grid, 6).sText, "Nicht Invertiert (Objekt = 1: EIN)");
    Waehle(Grid, 6, 0);
    EXPECT_EQ(Modul.Datensatz(*p)->Param4, 0);

    // A refused list keeps the setting.
    Baue(p);
    // Scripts the answer 0 for the next object list. The setting may change only after the host
    // has applied the list, so both the setting and object 16 must remain.
    Modul.Host.Kav().SkriptModifyAntwort(0);
    Waehle(Grid, 5, 0);
    EXPECT_EQ(p->GetSzenenabrufUeberObjekt(), TEnumBool::ebTrue);
    EXPECT_EQ(Modul.Objekte(*p), (std::vector<int>{16}));
}

// Group titles: row 1 folds the general rows, rows 8 to 19 the rows of output row - 7; every second
// click is passed over, also after a click that changed nothing.
TEST_F(Szene, CaptionClicksFoldTheGeneralRowsAndTheOutputsAndEverySecondIsSkipped)
{
    TSzene* p = Modul.Szenen().front();
    Baue(p);
    Waehle(Grid, 5, 1); // call via object: row 6 joins the general rows
    Baue(p);
    // The first n row ids, or fewer when the grid is shorter; the min keeps the end iterator
    // inside the list.
    const auto Erste = [&](std::size_t n) {
        const auto lst = RowIds(Grid);
        return std::vector<int>(lst.begin(), lst.begin() + static_cast<std::ptrdiff_t>(std::min(n, lst.size())));
    };
    const auto Hat = [&](int n) {
        const auto lst = RowIds(Grid);
        return std::find(lst.begin(), lst.end(), n) != lst.end();
    };
    // Row 8 is the title of output 1 (1 + 7) and row 22 its send row (1 + 21); row 7 is not in
    // use.
    ASSERT_EQ(Erste(8), (std::vector<int>{1, 2, 3, 4, 5, 6, 8, 22}));
    // The posted messages of one click, as (message, col, row).
    const auto Klick = [&](int nRowId, int nSpalte, int nZeile) {
        Modul.Vergiss();
        TCell Caption;
        Caption.nRowId = nRowId;
        // Calls the handler directly with state 0 each time, so whether a click folds or unfolds
        // has to come from the scene's own state.
        p->GridGroupTitleClick(&Grid, Caption, nSpalte, nZeile, 0);
        Modul.Host.Pump();
        std::vector<std::vector<long long>> lst;
        for (const auto& n : Modul.Host.Kav().Nachrichten())
            if (n.bGepostet)
                lst.push_back({static_cast<long long>(n.nMsg), static_cast<long long>(n.wParam),
                               static_cast<long long>(n.lParam)});
        // Redraws after the posted messages have been delivered, so the row checks that follow see
        // the state this click left.
        Baue(p);
        return lst;
    };
    // The refresh message carries the clicked cell: column 1 in wParam and row 9 in lParam.
    const std::vector<std::vector<long long>> Ansicht{{NobexBasic::WM_USER_AKTUALISIEREANSICHT, 1, 9}};
    EXPECT_EQ(Klick(8, 1, 9), Ansicht);
    EXPECT_TRUE(Hat(8));
    EXPECT_FALSE(Hat(1 + 21));
    // Folding output 1 hides its row 22 but leaves its title and row 23 of output 2.
    EXPECT_TRUE(Hat(2 + 21));
    EXPECT_TRUE(Klick(8, 1, 9).empty()) << "skipped";
    EXPECT_FALSE(Hat(1 + 21));

    EXPECT_EQ(Klick(1, 1, 9), Ansicht);
    // Rows 2 to 6 are folded away under title 1. Output 1 is still folded, so its title 8 is
    // followed directly by title 9 of output 2.
    EXPECT_EQ(Erste(3), (std::vector<int>{1, 8, 9}));
    EXPECT_TRUE(Klick(1, 1, 9).empty()) << "skipped";

    // Row 20 names no output: nothing changes, and the next click is still passed over.
    const auto lstVorher = RowIds(Grid);
    // 20 - 7 = 13 lies beyond the twelve outputs, so no message is posted.
    EXPECT_TRUE(Klick(20, 1, 9).empty());
    EXPECT_EQ(RowIds(Grid), lstVorher);
    EXPECT_TRUE(Klick(8, 1, 9).empty()) << "skipped";
    // Had the click counted, it would have unfolded output 1 and brought row 22 back.
    EXPECT_FALSE(Hat(1 + 21));
}

TEST_F(Szene, LongRenameRenamesTheObjectsAndFillsTheChosenLanguageText)
{
    TSzene* p = Modul.Szenen().front();
    // Picks language 2 as the display text that follows the scene's name; text 1 must keep its old
    // content.
    Modul.SetTextFolgtBezeichnung(2);
    Baue(p);
    Modul.Vergiss();
    const AnsiString sNeu = "Abendstimmung im Wohnzimmer 12"; // 30 bytes
    Schreibe(Grid, 2, sNeu);
    EXPECT_EQ(p->GetName(false), sNeu);
    auto lstSpur = Modul.Spur(p->GetHandle());
    ASSERT_GE(lstSpur.size(), 2u);
    // The host is asked to rename the objects before the windows are refreshed.
    EXPECT_EQ((std::vector<std::string>{lstSpur[0], lstSpur[1]}), (std::vector<std::string>{"TRANSPORT 18", "CODE 66"}));
    EXPECT_EQ(Modul.Host.Aufrufe().front().sText, sNeu);
    // The name keeps its 30 bytes while the display text takes the first 22, "Abendstimmung im
    // Wohnz". SubString counts from 1.
    EXPECT_EQ(p->GetText2(), sNeu.SubString(1, 22));
    EXPECT_EQ(p->GetText1(), "Lichtszene 1");
    EXPECT_EQ(Modul.Datensatz(*p)->String5, sNeu.SubString(1, 22));
    EXPECT_EQ(Modul.Datensatz(*p)->Name, sNeu);
    EXPECT_EQ((std::vector<std::string>(lstSpur.begin() + 2, lstSpur.end())),
              (std::vector<std::string>{"ANSICHT", "ANDERE", "TREENAMES", "RESSOURCEN"}));

    // The same name again sends nothing.
    Baue(p);
    Modul.Vergiss();
    Schreibe(Grid, 2, sNeu);
    EXPECT_TRUE(Modul.Host.Aufrufe().empty());

    // A host that cannot rename the objects: the box, and the name stays.
    Modul.Host.SkriptDatenTransport(18, 0);
    Dialogs->Expect(IDOK, "Fehler", "Das Objekt konnte nicht umbenannt werden.");
    Baue(p);
    Schreibe(Grid, 2, "Kino");
    // The new name is in the record even though the box reported that the objects could not be
    // renamed.
    EXPECT_EQ(Modul.Datensatz(*p)->Name, "Kino");
}

TEST_F(Szene, TextsAreCutTo22Bytes)
{
    TSzene* p = Modul.Szenen().front();
    Baue(p);
    EXPECT_EQ(Wertzelle(Grid, 3).nMaxLength, 22);
    Schreibe(Grid, 3, Ansi("Fernsehabend mit Kühlung"));
    // The cut goes by bytes of the single-byte text: "Fernsehabend mit " has 17, and "Kühlu" adds
    // 5, the umlaut counting as one.
    EXPECT_EQ(p->GetText1(), Ansi("Fernsehabend mit Kühlu"));
    EXPECT_EQ(p->GetText1().Length(), 22);
    EXPECT_EQ(Modul.Datensatz(*p)->String4, p->GetText1());
}

TEST_F(Szene, ValueRowsFollowTheOutputTypesOfTheFunction)
{
    TSzene* p = Modul.Szenen().front();
    Baue(F);
    // In the function's grid, output k has its data type in row k + 18 and its value type in row k
    // + 32. In the scene's grid, k + 21 is the send row, and the values are in k + 35 (switching),
    // k + 49 (percent), k + 63 (byte) and k + 77 (blind).
    Waehle(Grid, 2 + 18, 2); // output 2: value
    Baue(F);
    Waehle(Grid, 2 + 32, 2); // value type 0..255
    Baue(F);
    Waehle(Grid, 3 + 18, 3); // output 3: blind
    Baue(F);
    Waehle(Grid, 4 + 18, 2); // output 4: value 0..100 %
    Baue(p);
    // An output shows its value row only once it is sent, so outputs 1 to 4 are set to send, with
    // a redraw after each.
    for (const int k : {1, 2, 3, 4}) {
        Waehle(Grid, k + 21, 1);
        Baue(p);
    }
    const auto lstIds = RowIds(Grid);
    const auto Hat = [&](int n) { return std::find(lstIds.begin(), lstIds.end(), n) != lstIds.end(); };
    EXPECT_TRUE(Hat(1 + 35));
    EXPECT_TRUE(Hat(2 + 63));
    // Output 2 is a byte value, so neither the percent row 51 nor the switching row 37 may appear.
    EXPECT_FALSE(Hat(2 + 49) || Hat(2 + 35));
    EXPECT_TRUE(Hat(3 + 77));
    EXPECT_TRUE(Hat(4 + 49));
    // Output 5 is a switching output but is not sent, so it has no value row.
    EXPECT_FALSE(Hat(5 + 35));
    EXPECT_EQ(Wertzelle(Grid, 3 + 77).sText, "Ab");

    Tippe(Grid, 2 + 63, 200);
    Baue(p);
    Tippe(Grid, 4 + 49, 55);
    Baue(p);
    Waehle(Grid, 3 + 77, 0);
    Baue(p);
    Waehle(Grid, 1 + 35, 0);
    const auto lstKette = Modul.Kette(*Modul.Datensatz(*p));
    // The chain counts from 0, so element 1 is output 2. Each kind of value has its own field:
    // byte in Param4, percent in Param3, blind in Param5, switching in Bool4.
    EXPECT_EQ(lstKette[1]->Param4, 200);
    EXPECT_EQ(lstKette[3]->Param3, 55);
    EXPECT_EQ(lstKette[2]->Param5, 0);
    EXPECT_FALSE(lstKette[0]->Bool4);

    // Without its scene function the scene shows only its own rows.
    TSzene Waise(Modul.Host.Host(), 1, 0x6EEE, "Waise", 0);
    Waise.SetDefaultValues();
    Grid.Reset(2);
    Waise.BuildInfoWindow(&Grid, nullptr, false, -1, -1);
    EXPECT_EQ(RowIds(Grid), (std::vector<int>{1, 2, 3, 4, 5}));
}

// Mended: code 59 reset the scene objects only, so their records kept sending the output with its old
// value after the user had been told it is off.
TEST_F(Szene, DataTypeChangeResetsTheScenesInTheirRecordsToo)
{
    TSzene* p = Modul.Szenen().front();
    Modul.CreateSzene(F);
    TSzene* q = Modul.Szenen().back();
    // Both scenes send output 5 with the value off, which differs from the default in both fields
    // and so makes a reset visible.
    for (TSzene* s : {p, q}) {
        Baue(s);
        Waehle(Grid, 5 + 21, 1);
        Baue(s);
        Waehle(Grid, 5 + 35, 0);
    }
    Baue(F);
    Dialogs->Expect(IDYES, Ansi("Bestätigen"),
                    Ansi("Die Datentypänderung des Ausgangs 5 hat in den folgenden\n\rLichtszenen eine Deaktivierung "
                         "des Ausgangs zur Folge.\n\r\n\r[1] Lichtszene 1\n\r[2] Lichtszene 2\n\r\n\rSoll der "
                         "Datentyp geändert werden?"));
    Waehle(Grid, 5 + 18, 3);
    for (TSzene* s : {p, q}) {
        EXPECT_FALSE(s->NeedAusgang(5));
        const auto lstKette = Modul.Kette(*Modul.Datensatz(*s));
        // The send flag is cleared and the value returns from off to its default on; both are read
        // from the records, not from the scene objects.
        EXPECT_FALSE(lstKette[4]->Bool3);
        EXPECT_TRUE(lstKette[4]->Bool4);
    }
    // A new scene's defaults still write nothing by themselves.
    TSzene Neu(Modul.Host.Host(), 1, F->GetHandle(), "Lichtszene 7", 0);
    Modul.Vergiss();
    Neu.SetDefaultValues();
    EXPECT_EQ(Modul.Host.Kav().Finde(1, -1, Neu.GetHandle()), nullptr);
    EXPECT_TRUE(Modul.Host.Kav().Nachrichten().empty());
}

TEST_F(Szene, ValueTypeChangeResetsValuesAndKeepsTheSendFlag)
{
    TSzene* p = Modul.Szenen().front();
    Baue(F);
    Waehle(Grid, 2 + 18, 2);
    Baue(p);
    Waehle(Grid, 2 + 21, 1);
    Baue(p);
    Tippe(Grid, 2 + 49, 80);
    Baue(F);
    // After "No" the value type stays percent (1) and the scene keeps its 80.
    Dialogs->Expect(IDNO, Ansi("Bestätigen"), "[1] Lichtszene 1");
    Waehle(Grid, 2 + 32, 2);
    EXPECT_EQ(F->GetWerteTypAusgang(2), 1);
    EXPECT_EQ(Modul.Kette(*Modul.Datensatz(*p))[1]->Param3, 80);
    Baue(F);
    Dialogs->Expect(IDYES, Ansi("Bestätigen"), "Soll der Werte-Typ");
    Waehle(Grid, 2 + 32, 2);
    const auto lstKette = Modul.Kette(*Modul.Datensatz(*p));
    // Percent and byte values go back to 0 while Bool3 stays 1. A value type change leaves the
    // output in the scene, whereas a data type change takes it out.
    EXPECT_EQ((std::vector<int>{lstKette[1]->Bool3, lstKette[1]->Param3, lstKette[1]->Param4}),
              (std::vector<int>{1, 0, 0}));
}

TEST_F(Szene, NoSceneSendingTheOutputMeansNoQuestion)
{
    // No scene sends output 5, so the change is agreed to without a box; none is scripted.
    EXPECT_TRUE(F->AskUserBeforModifyDatentyp(5));
    EXPECT_TRUE(F->AskUserBeforModifyWerteTyp(5));
    // Outputs are numbered 1 to 12; 13 and 0 are answered with false.
    EXPECT_FALSE(Modul.Szenen().front()->ModifyDefaultValues(13, true));
    EXPECT_FALSE(Modul.Szenen().front()->NeedAusgang(0));
}

TEST_F(Szene, WriteAndReadGiveTheSameRecordsAndTheReconstructedRecordLoads)
{
    TSzene* p = Modul.Szenen().front();
    Baue(p);
    Waehle(Grid, 5, 1);
    Baue(p);
    Waehle(Grid, 6, 0);
    Baue(p);
    Waehle(Grid, 7 + 21, 1);
    Baue(p);
    Schreibe(Grid, 4, "Evening");

    TDatenStruktur& d = *Modul.Datensatz(*p);
    // The loaded scene takes the handle of the existing one, so writing it replaces that scene's
    // record and chain.
    TSzene Geladen(Modul.Host.Host(), d.System, d.Parent, d.Name, d.Handle);
    Geladen.InitFromDB(d);
    const TDatenStruktur Vorher = d;
    const auto lstVorher = Modul.Kette(d);
    // Keeps copies of the contents, because writing replaces the chain and the pointers in
    // lstVorher may then no longer be used.
    std::vector<TDatenStruktur> lstInhalt;
    for (const auto* n : lstVorher)
        lstInhalt.push_back(*n);
    // Written twice, so that the second write also has to remove the chain left by the first.
    Modul.Host.Kav().SchreibeDatensatz(&Geladen);
    Modul.Host.Kav().SchreibeDatensatz(&Geladen);
    const auto lstNachher = Modul.Kette(d);
    ASSERT_EQ(lstNachher.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        TDatenStruktur a = lstInhalt[i];
        TDatenStruktur b = *lstNachher[i];
        // A new chain has new handles and links, so these are left out; everything else must be
        // equal.
        a.Handle = b.Handle = a.Next = b.Next = 0;
        EXPECT_EQ(a, b) << i;
    }
    TDatenStruktur a = Vorher;
    TDatenStruktur b = d;
    a.Next = b.Next = 0;
    EXPECT_EQ(a, b);
    int nNeben = 0;
    for (const TDatenStruktur& r : Modul.Host.Kav().Datensaetze())
        nNeben += r.Typ == 2 && r.Parent == p->GetHandle();
    // Old chains must be gone: side records left behind by the two writes would push the count
    // above twelve.
    EXPECT_EQ(nNeben, 12);

    // The reconstruction's scene: Param1 the number, Param4 polarity, Bool4 call object, texts, and
    // per output Bool3, Bool4, Param4 (Param3 and Param5 left 0).
    TDatenStruktur r;
    r.Handle = 0x6100;
    r.Typ = 6386;
    r.Parent = F->GetHandle();
    r.System = 1;
    r.Name = "Lichtszene 5";
    r.Param1 = 5;
    r.Param4 = 1;
    r.Bool4 = true;
    r.String4 = "Aus dem Panel";
    r.String5 = "From the panel";
    r.Next = 0x6101;
    for (int m = 1; m <= 12; ++m) {
        TDatenStruktur n;
        n.Handle = 0x6100 + m;
        n.Typ = 2;
        n.Parent = r.Handle;
        n.System = 1;
        n.Bool3 = m == 2;
        n.Bool4 = true;
        n.Param4 = m == 2 ? 77 : 0;
        // Record m has handle 0x6100 + m, so Next is the handle of record m + 1; for m = 1 that is
        // 0x6102. The twelfth has 0, which ends the chain.
        n.Next = m < 12 ? 0x6101 + m : 0;
        Modul.Host.Kav().Datensaetze().push_back(n);
    }
    Modul.Host.Kav().Datensaetze().push_back(r);
    // The scene record was added last, after its side records, so back() is the head of the chain.
    ASSERT_TRUE(Modul.InitDaten(Modul.Host.Kav().Datensaetze().back()));
    auto* pReko = dynamic_cast<TSzene*>(Modul.Host.Kav().Objekt(0x6100));
    ASSERT_NE(pReko, nullptr);
    EXPECT_EQ(pReko->GetName(true), "[5] Lichtszene 5");
    EXPECT_EQ(pReko->GetAusgaenge().size(), 12u);
    EXPECT_TRUE(pReko->NeedAusgang(2));
    EXPECT_EQ(std::next(pReko->GetAusgaenge().begin())->nWert, 77);
    // A stored 0 is read as it stands, position up, and is not replaced by the default 1.
    EXPECT_EQ(pReko->GetAusgaenge().front().eJalousiePosition, 0);
    EXPECT_EQ(pReko->GetText2(), "From the panel");
}

// Reading the side records stops at a record that is missing or met a second time; the elements read
// up to there stay, in chain order.
TEST_F(Szene, ReadingStopsAtAMissingOrRepeatedSideRecordAndKeepsWhatItRead)
{
    TSzene* p = Modul.Szenen().front();
    TDatenStruktur& d = *Modul.Datensatz(*p);
    const auto lstKette = Modul.Kette(d);
    ASSERT_EQ(lstKette.size(), 12u);
    // Gives the outputs the values 10 to 21, so the values read back show which elements were
    // loaded and in what order.
    for (std::size_t i = 0; i < 12; ++i)
        lstKette[i]->Param4 = 10 + static_cast<int>(i);
    struct TFall
    {
        const char* pszName;
        std::size_t nGlied; // the side record whose Next is changed
        int nNext;
        std::vector<int> lstWerte; // nWert of the elements read
    };
    // Index 3 is output 4: its Next leads nowhere, so four values remain. Index 5 is output 6: its
    // Next leads back to output 1, so reading ends after six values instead of looping.
    const std::vector<TFall> lstFaelle = {
        {"output 5 missing", 3, 0x6FFF, {10, 11, 12, 13}},
        {"output 7 back to output 1", 5, lstKette[0]->Handle, {10, 11, 12, 13, 14, 15}},
    };
    for (const TFall& f : lstFaelle) {
        SCOPED_TRACE(f.pszName);
        const int nAlt = lstKette[f.nGlied]->Next;
        lstKette[f.nGlied]->Next = f.nNext;
        TSzene Geladen(Modul.Host.Host(), d.System, d.Parent, d.Name, d.Handle);
        Geladen.InitFromDB(d);
        std::vector<int> lstWerte;
        for (const auto& e : Geladen.GetAusgaenge())
            lstWerte.push_back(e.nWert);
        EXPECT_EQ(lstWerte, f.lstWerte);
        // Mends the chain again, since both cases change the same records.
        lstKette[f.nGlied]->Next = nAlt;
    }
}

TEST_F(Szene, DeletingALinkedSceneAsksAndKeepsItOnNo)
{
    TSzene* p = Modul.Szenen().front();
    ASSERT_TRUE(p->ModifySzenenabrufUeberObjekt(TEnumBool::ebTrue));
    // Gives the call object a group-address link; this is what makes the deletion ask first.
    Modul.Host.Kav().FindeKommObjekt(p->GetHandle(), 16)->bVerknuepft = true;
    Dialogs->Expect(IDNO, Ansi("Bestätigen"));
    // The call answers true even when the user says no, so the number of scenes shows whether
    // anything was deleted.
    EXPECT_TRUE(Modul.DeleteData(p));
    EXPECT_EQ(Modul.Szenen().size(), 1u);
    // Taken before the deletion, because p must not be used once the scene is gone.
    const int nHandle = p->GetHandle();
    Dialogs->Expect(IDYES, Ansi("Bestätigen"));
    EXPECT_TRUE(Modul.DeleteData(p));
    EXPECT_TRUE(Modul.Szenen().empty());
    EXPECT_EQ(Modul.Host.Kav().FindeHandle(nHandle), nullptr);
    EXPECT_TRUE(Modul.Host.Kav().KommObjekteVon(nHandle).empty());
    EXPECT_FALSE(Modul.DeleteData(F)); // the function itself never goes this way
}

} // namespace
