// TReglerFunktionalitaet: records, rows, the presence object; and every child's guarded change
// without a kept controller function.
#include <gtest/gtest.h>

#include "E_DataBasis.h"
#include "TDatenManager.h"
#include "TDrawGridSE.h"
#include "TMemoryStream.h"
#include "TReglerTestModul.h"

namespace {

using namespace RtrTest;
using NobexBasic::TDatenStruktur;
using NobexBasic::WM_USER_ABGLEICHFORMVERW;
using NobexBasic::WM_USER_AKTUALISIEREANDERE;
using NobexBasic::WM_USER_AKTUALISIEREANSICHT;

// Fixture with a new module and an empty grid for each test. The grid does not follow a change by
// itself, so the tests call Baue again before they look at rows that a choice has added or
// removed.
class Funktionalitaet : public testing::Test
{
protected:
    void SetUp() override { Modul.Erzeuge(); }

    void Baue()
    {
        Grid.Reset(1);
        Modul.Funktionalitaet->BuildInfoWindow(&Grid, nullptr, false, -1, -1);
    }
    // Looks the record up anew on every call, so a check after a change sees what was last
    // written. The reference points into stored data, so values needed for a later comparison have
    // to be copied.
    const TDatenStruktur& Haupt() { return *Modul.Datensatz(*Modul.Funktionalitaet); }

    TReglerTestModul Modul;
    TDrawGridSE Grid;
};

TEST_F(Funktionalitaet, ANewObjectWritesItsDefaultsAndHasNoPresenceObject)
{
    const TDatenStruktur& h = Haupt();
    EXPECT_EQ(h.Typ, 6344);
    EXPECT_EQ((std::vector<int>{h.Param3, h.Param4, h.Param5, h.Param6}), (std::vector<int>{1, 0, 30, 0}));
    EXPECT_TRUE(h.Bool3);
    // Variante gives 0 while the object does not exist and 1 once it does. Param4 being 0 and
    // object 3070 being absent belong together.
    EXPECT_EQ(Modul.Variante(*Modul.Funktionalitaet, 3070), 0);
    EXPECT_EQ(Modul.Funktionalitaet->GetValueOfAnwesenheitsErfassung(), 0);
}

TEST_F(Funktionalitaet, PresenceRowsFollowTheirChoices)
{
    Baue();
    EXPECT_EQ(RowIds(Grid), (std::vector<int>{0, 1}));
    Modul.Vergiss();
    // Arguments are the row id and the choice. Switching presence on makes object 3070 and writes
    // the record within this one step, without a separate write by the test.
    Waehle(Grid, 1, 1);
    EXPECT_EQ(Modul.Variante(*Modul.Funktionalitaet, 3070), 1);
    EXPECT_EQ(Haupt().Param4, 1);
    // Which refreshes follow depends on what changed: an object change sends both messages in this
    // order, a change of the visible rows sends the view refresh alone, and a plain value sends
    // WM_USER_AKTUALISIEREANDERE, as the checks further down show.
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT}));
    Baue();
    EXPECT_EQ(RowIds(Grid), (std::vector<int>{0, 1, 2, 3, 4}));

    Modul.Vergiss();
    Waehle(Grid, 2, 1); // "Präsenzmelder"
    EXPECT_EQ(Haupt().Param6, 1);
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
    Baue();
    EXPECT_EQ(RowIds(Grid), (std::vector<int>{0, 1, 2}));
    // Row 3 is gone while row 2 stands at 1, so this choice and a rebuild have to come first.
    // Setting row 3 to 0 then removes row 4, which leaves 0 to 3.
    Waehle(Grid, 2, 0);
    Baue();
    Waehle(Grid, 3, 0);
    Baue();
    EXPECT_EQ(RowIds(Grid), (std::vector<int>{0, 1, 2, 3}));

    Modul.Vergiss();
    Waehle(Grid, 0, 3);
    EXPECT_EQ(Haupt().Param3, 3);
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE}));
}

TEST_F(Funktionalitaet, SwitchingPresenceOffDeletesItsObjectAndARefusalKeepsIt)
{
    Baue();
    Waehle(Grid, 1, 1);
    Baue();
    Modul.Vergiss();
    // One request of code 3 is answered with 0, so the host refuses to delete the object. The
    // second attempt below is not scripted and goes through.
    Modul.Host.SkriptUserDevice(3, 0);
    Waehle(Grid, 1, 0);
    EXPECT_EQ(Haupt().Param4, 1);
    EXPECT_EQ(Modul.Variante(*Modul.Funktionalitaet, 3070), 1);
    // The view is refreshed even after a refusal, because the cell already shows the new choice
    // and has to return to the stored one.
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
    Baue();
    EXPECT_EQ(Wertzelle(Grid, 1).nComboIndex, 1);

    Waehle(Grid, 1, 0);
    EXPECT_EQ(Haupt().Param4, 0);
    EXPECT_EQ(Modul.Variante(*Modul.Funktionalitaet, 3070), 0);
}

TEST_F(Funktionalitaet, ModeBeforeResetIsKeptAsStoredAndPasteCreatesNoObject)
{
    // A new object starts with 1 in Param3. The stored 0 has to come back unchanged, not be
    // replaced by that default.
    Modul.Setze(*Modul.Funktionalitaet, [](TDatenStruktur& h) { h.Param3 = 0; });
    Modul.Host.Kav().SchreibeDatensatz(Modul.Funktionalitaet);
    EXPECT_EQ(Haupt().Param3, 0);

    TMemoryStream Strom;
    NobexBasic::TDatenManager<TDatenStruktur> Tabelle(&Strom);
    TDatenStruktur Quelle = Haupt();
    Quelle.Param4 = 1;
    Quelle.Param5 = 99;
    Tabelle.AddDatensatz(&Quelle);
    AnsiString sText;
    Modul.Vergiss();
    EXPECT_TRUE(Modul.Funktionalitaet->Paste(&Tabelle, sText));
    // Paste changes the members and nothing else: the object answers 1, yet 3070 is not made, no
    // request goes to the host and the stored record still holds 0.
    EXPECT_EQ(Modul.Funktionalitaet->GetValueOfAnwesenheitsErfassung(), 1);
    EXPECT_EQ(Modul.Variante(*Modul.Funktionalitaet, 3070), 0);
    EXPECT_TRUE(Modul.Host.Aufrufe().empty());
    EXPECT_EQ(Haupt().Param4, 0);
}

// A paste without a source, or with no functionality record in it, is refused with the object's name
// and takes nothing over: neither the record nor the values the object writes back change.
TEST_F(Funktionalitaet, PasteWithoutAFunctionalityRecordIsRefusedAndChangesNothing)
{
    AnsiString sText;
    TMemoryStream Strom;
    NobexBasic::TDatenManager<TDatenStruktur> Tabelle(&Strom);
    // Returns the message of the refusal. If nothing is thrown, the text "kein Fehler" makes the
    // comparison fail, so a paste that wrongly succeeds is noticed.
    const auto Meldung = [&](NobexBasic::TDatenManager<TDatenStruktur>* p) {
        try {
            Modul.Funktionalitaet->Paste(p, sText);
        } catch (const NobexBasic::E_DataBasis& e) {
            EXPECT_EQ(e.GetErrorNr(), 3);
            return e.Message;
        }
        return AnsiString("kein Fehler");
    };
    const auto Werte = [&] {
        const TDatenStruktur& h = Haupt();
        return std::vector<int>{h.Param3, h.Param4, h.Param5, h.Param6, h.Bool3 ? 1 : 0};
    };
    const std::vector<int> Vorher = Werte();
    TDatenStruktur Fremd = Haupt();
    Fremd.Typ = 6343;
    // All five values differ from the defaults 1, 0, 30, 0 and true, so taking over even one of
    // them would change the result of Werte.
    Fremd.Param3 = 3, Fremd.Param4 = 1, Fremd.Param5 = 99, Fremd.Param6 = 1, Fremd.Bool3 = false;
    Modul.Vergiss();
    EXPECT_EQ(Meldung(nullptr), Ansi("Funktionalität:\nDatenquelle für den Import wurde nicht gefunden."));
    Tabelle.AddDatensatz(&Fremd);
    EXPECT_EQ(Meldung(&Tabelle), Ansi("Funktionalität:\nEs wurden keine gültigen Daten gefunden."));

    EXPECT_TRUE(Modul.Host.Aufrufe().empty());
    EXPECT_EQ(Werte(), Vorher);
    EXPECT_EQ(Modul.Funktionalitaet->GetValueOfAnwesenheitsErfassung(), 0);
    // The record alone would not show members that were changed silently. Writing them out once
    // more and comparing again covers that case.
    Modul.Host.Kav().SchreibeDatensatz(Modul.Funktionalitaet);
    EXPECT_EQ(Werte(), Vorher);
    EXPECT_EQ(Modul.Variante(*Modul.Funktionalitaet, 3070), 0);
}

TEST_F(Funktionalitaet, TheExtensionTimeIsTakenWhenItsCellIsLeft)
{
    // Row 4 exists only while presence is on, so Param4 has to be 1 before the grid is built.
    Modul.Setze(*Modul.Funktionalitaet, [](TDatenStruktur& h) { h.Param4 = 1; });
    Baue();
    Modul.Vergiss();
    Tippe(Grid, 4, 45);
    EXPECT_EQ(Haupt().Param5, 45);
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE}));
}

// Every child asks the host for its controller function when it checks a change; when the host knows
// none the change is refused instead of being made without a resource check.
// A child made while the host knew no controller function keeps none: its guarded changes go on with
// the preparation's answer, without the resource check (scripted here to refuse), also once the host
// knows a controller function and the grid shows the rows.
constexpr int ncSpaet = 0x6FF0; // the handle of a controller function made after the child

TEST(ReglerKinder, WithoutAKeptControllerFunctionTheResourceCheckIsSkipped)
{
    // One case for each kind of child: a factory for the object, then the row and the value whose
    // choice makes a new object.
    struct TFall
    {
        const char* pszName;
        std::function<std::unique_ptr<TDataBasis>(TReglerTestModul&)> fnNeu;
        int nRowId, nWert;
    };
    // The null pointer passed in is never read; it only carries the type. The inner lambda gets
    // the class back from it and builds a child below the handle ncSpaet.
    const auto Neu = [](auto* pTyp) {
        return [](TReglerTestModul& m) -> std::unique_ptr<TDataBasis> {
            using T = std::remove_pointer_t<decltype(pTyp)>;
            return std::make_unique<T>(m.Host.Host(), TReglerTestModul::ncSystem, ncSpaet, "K", 0);
        };
    };
    const TFall aFaelle[] = {
        {"Sollwerte", Neu(static_cast<TReglerSollwerte*>(nullptr)), 4, 2},
        {"Funktionalitaet", Neu(static_cast<TReglerFunktionalitaet*>(nullptr)), 1, 1},
        {"Ausgabe", Neu(static_cast<TReglerStellgroessenStatusAusgabe*>(nullptr)), 8, 1},
    };
    for (const TFall& f : aFaelle) {
        SCOPED_TRACE(f.pszName);
        TReglerTestModul Modul;
        Modul.Erzeuge();
        // The child has to be made before the controller with that handle. In the other order its
        // constructor would find the controller, and the check this test expects to be skipped
        // would run.
        TDataBasis* pKind = Modul.Host.Kav().Uebernehme(f.fnNeu(Modul));
        Modul.Host.Kav().SchreibeDatensatz(pKind);
        auto* pSpaet = Modul.Host.Kav().Uebernehme(std::make_unique<TReglerFunktion>(
            Modul.Host.Host(), TReglerTestModul::ncSystem, TReglerTestModul::ncOrdner, "R", ncSpaet));
        TDatenStruktur* pRegler = Modul.Host.Kav().SchreibeDatensatz(pSpaet);
        pRegler->Param4 = 2;
        pSpaet->InitFromDB(*pRegler);
        TDrawGridSE Grid;
        pKind->BuildInfoWindow(&Grid, nullptr, false, -1, -1);
        Modul.Vergiss();
        // A 0 for code 54 would stop the change if the check were asked. That no such request is
        // recorded and the object is still requested once proves that the step was skipped, not
        // passed.
        Modul.Host.SkriptUserDevice(54, 0);

        Waehle(Grid, f.nRowId, f.nWert);

        EXPECT_TRUE(Modul.Host.Aufrufe(54).empty());
        EXPECT_EQ(Modul.Host.Aufrufe(3).size(), 1u) << "the object of the new value";
        EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT}));
    }
}

} // namespace
