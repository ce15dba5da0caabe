// TReglerStellgroessenStatusAusgabe: records, rows, the output and message edits, the host's calls.
#include <gtest/gtest.h>

#include "BasisTexte.h"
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
using TEnumBool = NobexBasic::T_DB_EnumDataBasis::TEnumBool;

// Each test starts with a fresh module, edits its output object through the grid or directly, and
// then compares the stored record, the object variants, the refreshes and the requests to the
// host. The row list comes from the last Baue, so a test calls Baue again before it uses a row
// that a choice has added.
class Ausgabe : public testing::Test
{
protected:
    void SetUp() override { Modul.Erzeuge(); }

    void Baue()
    {
        Grid.Reset(1);
        Modul.Ausgabe->BuildInfoWindow(&Grid, nullptr, false, -1, -1);
    }
    // Returns a reference into the module's record, not a copy. A test that needs the values from
    // before an edit has to copy them first, as the paste test does with Vorher.
    const TDatenStruktur& Haupt() { return *Modul.Datensatz(*Modul.Ausgabe); }
    // Collects the eight output directions in the order Param6, Param7, then Param10 to Param15;
    // the expected lists depend on these positions. Param8 and Param9 are left out because they
    // hold the status choice and the single status. For example, {0, 0, 1, 1, 0, 1, 0, 1} means
    // that Param6, Param7, Param12 and Param14 are inverted.
    std::vector<int> Ausgaben()
    {
        const TDatenStruktur& h = Haupt();
        return {h.Param6, h.Param7, h.Param10, h.Param11, h.Param12, h.Param13, h.Param14, h.Param15};
    }

    TReglerTestModul Modul;
    TDrawGridSE Grid;
};

TEST_F(Ausgabe, ANewObjectWritesItsDefaultsWithTheHeatingMessageOnAndItsObjects)
{
    const TDatenStruktur& h = Haupt();
    EXPECT_EQ(h.Typ, 6345);
    EXPECT_EQ((std::vector<int>{h.Param3, h.Param4, h.Param5, h.Param8, h.Param9}), (std::vector<int>{3, 15, 10, 1, 0}));
    EXPECT_EQ(Ausgaben(), (std::vector<int>(8, 1)));
    EXPECT_TRUE(h.Bool3);
    EXPECT_TRUE(h.Bool4);
    EXPECT_FALSE(h.Bool5);
    EXPECT_EQ(h.Next, 0);
    // The objects have to agree with the record: status 1 goes with variant 1 of 3100, Bool4 on
    // with variant 1 of 3110, and Bool5 off with variant 0 of 3120.
    EXPECT_EQ(Modul.Variante(*Modul.Ausgabe, 3100), 1);
    EXPECT_EQ(Modul.Variante(*Modul.Ausgabe, 3110), 1);
    EXPECT_EQ(Modul.Variante(*Modul.Ausgabe, 3120), 0);
}

// A controller layout with the row ids that the output grid must list, in this order. nStatus is
// kept apart from fnRegler because it goes into the output's own record, where status 2 adds row
// 10.
struct TZeilenFall
{
    const char* pszName;
    std::function<void(TDatenStruktur&, TDatenStruktur&, TDatenStruktur&)> fnRegler; // main, side1, side3
    int nStatus;
    std::vector<int> lstZeilen;
};

class AusgabeZeilen : public Ausgabe, public testing::WithParamInterface<TZeilenFall>
{
};

TEST_P(AusgabeZeilen, TheRowsFollowTheControllerFunction)
{
    // SetzeRegler hands over the main record and three side records; the cases do not need the
    // second side record, so it is dropped here. The lambda needs no capture, since GetParam is a
    // static member of the test class.
    Modul.SetzeRegler([](TDatenStruktur& h, TDatenStruktur& s1, TDatenStruktur&, TDatenStruktur& s3) {
        GetParam().fnRegler(h, s1, s3);
    });
    Modul.Setze(*Modul.Ausgabe, [](TDatenStruktur& h) { h.Param8 = GetParam().nStatus; });
    Baue();
    EXPECT_EQ(RowIds(Grid), GetParam().lstZeilen);
}

// Control types decide the sending rows: continuous control brings row 0, pulse-width control row
// 1, and continuous or two-point control row 2. Heating by pulse width with continuous cooling
// thus starts with 0, 1, 2, while two cooling circuits on pulse width show row 1 without 0 and 2.
// The output rows follow the objects: 4 and 5 for separate heating and cooling, 6 for a common
// one, 13 to 16 for four separate stages, 17 and 18 for two common stages.
INSTANTIATE_TEST_SUITE_P(
    Faelle, AusgabeZeilen,
    testing::Values(
        TZeilenFall{"Heizen", [](auto&, auto&, auto&) {}, 1, {0, 2, 4, 7, 9}},
        TZeilenFall{"HeizenKuehlenGemeinsam", [](auto& h, auto&, auto&) { h.Param4 = 2, h.Bool4 = true; }, 1,
                    {0, 2, 6, 7, 8, 9}},
        TZeilenFall{"HeizenKuehlenGetrenntPwmUndStetig",
                    [](auto& h, auto&, auto&) { h.Param4 = 2, h.Param16 = 1; }, 2, {0, 1, 2, 4, 5, 7, 8, 9, 10}},
        TZeilenFall{"GrundZusatzGetrennt", [](auto& h, auto&, auto&) { h.Param4 = 5; }, 1,
                    {0, 2, 13, 14, 15, 16, 7, 8, 9}},
        TZeilenFall{"GrundZusatzGemeinsam2Punkt",
                    [](auto& h, auto& s1, auto&) { h.Param4 = 5, h.Bool4 = true, h.Param16 = h.Param18 = 2, s1.Param10 = s1.Param11 = 2; },
                    0, {2, 17, 18, 7, 8, 9}},
        TZeilenFall{"ZweiRegelkreiseKuehlenPwm",
                    [](auto& h, auto&, auto& s3) { h.Param4 = 1, h.Param15 = 1, h.Param18 = 1, s3.Param3 = 1; }, 1,
                    {1, 5, 12, 8, 9}}),
    [](const testing::TestParamInfo<TZeilenFall>& i) { return std::string(i.param.pszName); });

TEST_F(Ausgabe, ACommonOutputGivesItsDirectionToBothOutputsItStandsFor)
{
    Modul.SetzeRegler([](TDatenStruktur& h, TDatenStruktur&, TDatenStruktur&, TDatenStruktur&) { h.Param4 = 2, h.Bool4 = true; });
    Baue();
    Modul.Vergiss();
    // Row 6 stands for heating and cooling at once, so one choice of 0 reaches both Param6 and
    // Param7.
    Waehle(Grid, 6, 0);
    EXPECT_EQ(Ausgaben(), (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE}));

    // Bool4 is still set from the first half, which is why mode 5 lists row 17 instead of the
    // separate rows 13 to 16. Row 17 is the basic stage and writes Param12 and Param14; Param13
    // and Param15 belong to the additional stage and stay 1.
    Modul.SetzeRegler([](TDatenStruktur& h, TDatenStruktur&, TDatenStruktur&, TDatenStruktur&) { h.Param4 = 5; });
    Baue();
    Waehle(Grid, 17, 0);
    EXPECT_EQ(Ausgaben(), (std::vector<int>{0, 0, 1, 1, 0, 1, 0, 1}));
}

TEST_F(Ausgabe, CommonStageOutputsAreReadFromTheBasicAndAdditionalHeatingFields)
{
    // The two fields behind each common row get opposite values to show which one is read. Row 17
    // shows Param12 = 0 although Param14 is 1, and row 18 shows Param13 = 1 although Param15 is 0.
    Modul.Setze(*Modul.Ausgabe, [](TDatenStruktur& h) { h.Param12 = 0, h.Param13 = 1, h.Param14 = 1, h.Param15 = 0; });
    Modul.SetzeRegler([](TDatenStruktur& h, TDatenStruktur&, TDatenStruktur&, TDatenStruktur&) { h.Param4 = 5, h.Bool4 = true; });
    Baue();
    EXPECT_EQ(Wertzelle(Grid, 17).sText, "Invertiert");
    EXPECT_EQ(Wertzelle(Grid, 18).sText, "Normal");
}

TEST_F(Ausgabe, TheControllerStatusRetypesOrRemovesItsObject)
{
    Baue();
    Waehle(Grid, 9, 2);
    EXPECT_EQ(Modul.Variante(*Modul.Ausgabe, 3100), 2);
    EXPECT_EQ(Haupt().Param8, 2);
    // Row 10 is listed with status 2, so the grid has to be built again before the single status
    // can be chosen.
    Baue();
    EXPECT_EQ(RowIds(Grid).back(), 10);
    Waehle(Grid, 10, 7);
    EXPECT_EQ(Haupt().Param9, 7);
    Waehle(Grid, 9, 0);
    EXPECT_EQ(Modul.Variante(*Modul.Ausgabe, 3100), 0);

    Modul.Vergiss();
    // With the resource check, code 54, answering 0, the heating message must keep both its flag
    // and its object. The one refresh redraws the view, whose row was just set to the refused
    // choice.
    Modul.Host.SkriptUserDevice(54, 0);
    Waehle(Grid, 7, 0);
    EXPECT_TRUE(Haupt().Bool4);
    EXPECT_EQ(Modul.Variante(*Modul.Ausgabe, 3110), 1);
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
}

// A message row runs the guarded change: the controller function checks the resources for the output,
// the object change may ask before a linked object goes, then the record is written.
TEST_F(Ausgabe, AMessageRowCreatesOrDeletesItsObjectAfterTheResourceCheck)
{
    // Mode 2 is needed for row 8: a controller that only heats lists the heating message but no
    // cooling message.
    Modul.SetzeRegler([](TDatenStruktur& h, TDatenStruktur&, TDatenStruktur&, TDatenStruktur&) { h.Param4 = 2; });
    Baue();
    Modul.Vergiss();
    Waehle(Grid, 8, 1);
    EXPECT_EQ(Modul.Variante(*Modul.Ausgabe, 3120), 1);
    EXPECT_TRUE(Haupt().Bool5);
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT}));
    const auto lstCheck = Modul.Host.Aufrufe(54);
    ASSERT_EQ(lstCheck.size(), 1u);
    // The check names the output object itself and carries one planned change, object 3120 to
    // variant 1. The code-3 request below has to name the same object number.
    EXPECT_EQ(lstCheck[0].pObject, Modul.Ausgabe);
    ASSERT_EQ(lstCheck[0].lstObjekte.size(), 1u);
    EXPECT_EQ((std::pair<int, int>{lstCheck[0].lstObjekte[0].wEtsObjektNr, lstCheck[0].lstObjekte[0].nFunktion}),
              (std::pair<int, int>{3120, 1}));
    const auto lstCode3 = Modul.Host.Aufrufe(3);
    ASSERT_EQ(lstCode3.size(), 1u);
    EXPECT_EQ((std::vector<int>{lstCode3[0].nValue1, lstCode3[0].nValue2, lstCode3[0].nValue3, lstCode3[0].bValue}),
              (std::vector<int>{1, 3120, -200, 1}));

    Baue();
    Waehle(Grid, 7, 0);
    EXPECT_EQ(Modul.Variante(*Modul.Ausgabe, 3110), 0);
    EXPECT_FALSE(Haupt().Bool4);
}

TEST_F(Ausgabe, OnlyWithFullAccessIsTheObjectShown)
{
    EXPECT_TRUE(Modul.Ausgabe->IsVisible());
    Modul.Host.SetHighAccess(false);
    EXPECT_FALSE(Modul.Ausgabe->IsVisible());
}

TEST_F(Ausgabe, AfterAModeChangeEveryOutputIsNormalAgain)
{
    // The directions are first set to 0, because they start as 1 and a reset to 1 would otherwise
    // show nothing. The reset works on the object in memory and sends no request, so the record
    // has to be written before it can be compared.
    Modul.Setze(*Modul.Ausgabe, [](TDatenStruktur& h) {
        h.Param6 = h.Param7 = h.Param10 = h.Param11 = h.Param12 = h.Param13 = h.Param14 = h.Param15 = 0;
    });
    EXPECT_TRUE(Modul.Ausgabe->ModifyValueAusgabeStellgroessen());
    EXPECT_TRUE(Modul.Host.Aufrufe().empty());
    Modul.Host.Kav().SchreibeDatensatz(Modul.Ausgabe);
    EXPECT_EQ(Ausgaben(), (std::vector<int>(8, 1)));
}

// A preparation names what the message would need and leaves the object as it was.
TEST_F(Ausgabe, PreparingAMessageChangeChangesNothing)
{
    TReglerStellgroessenStatusAusgabe::TModifyListe lst;
    // Without a list the preparation fails. With one it appends an entry, so 3110 stays in front
    // and 3120 follows in the order of the calls; ebFalse becomes variant 0 and ebTrue variant 1.
    EXPECT_FALSE(Modul.Ausgabe->PrepareResCheckValueMeldungHeizen(TEnumBool::ebFalse, nullptr, false));
    ASSERT_TRUE(Modul.Ausgabe->PrepareResCheckValueMeldungHeizen(TEnumBool::ebFalse, &lst, false));
    ASSERT_TRUE(Modul.Ausgabe->PrepareResCheckValueMeldungKuehlen(TEnumBool::ebTrue, &lst, false));
    ASSERT_EQ(lst.size(), 2u);
    EXPECT_EQ((std::pair<int, int>{lst.front().wEtsObjektNr, lst.front().nFunktion}), (std::pair<int, int>{3110, 0}));
    EXPECT_EQ((std::pair<int, int>{lst.back().wEtsObjektNr, lst.back().nFunktion}), (std::pair<int, int>{3120, 1}));
    // Writing the object now would bring a value changed in memory into the record, where the next
    // two checks would see it.
    Modul.Host.Kav().SchreibeDatensatz(Modul.Ausgabe);
    EXPECT_TRUE(Haupt().Bool4);
    EXPECT_FALSE(Haupt().Bool5);

    // A message whose object cannot be made keeps its old value.
    Modul.Host.SkriptUserDevice(3, 0);
    EXPECT_FALSE(Modul.Ausgabe->ModifyValueMeldungKuehlen(TEnumBool::ebTrue, false));
    Modul.Host.Kav().SchreibeDatensatz(Modul.Ausgabe);
    EXPECT_FALSE(Haupt().Bool5);
}

TEST_F(Ausgabe, SpinRowsStoreAChangedValue)
{
    Baue();
    Modul.Vergiss();
    // Param3 already starts at 3, so this is no change and posts nothing. Row 2 below goes from 10
    // to 0 and posts one refresh.
    Tippe(Grid, 0, 3);
    EXPECT_TRUE(Modul.Refreshs().empty());
    Tippe(Grid, 2, 0);
    EXPECT_EQ(Haupt().Param5, 0);
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE}));
}

} // namespace

// The two paste tests stand behind the end of the unnamed namespace and can still use its fixture
// and names, which stay visible to the end of the file.
TEST_F(Ausgabe, PasteWithoutAnOutputRecordThrowsAndChangesNothing)
{
    const std::vector<int> lstVorher = Ausgaben();
    Modul.Vergiss();
    AnsiString sText;
    TMemoryStream Strom;
    NobexBasic::TDatenManager<TDatenStruktur> Tabelle(&Strom);
    // Returns the text of the exception, or "kein Fehler" if Paste does not throw, so a missing
    // exception fails the text comparison at the call.
    const auto Meldung = [&](NobexBasic::TDatenManager<TDatenStruktur>* p) {
        try {
            Modul.Ausgabe->Paste(p, sText);
        } catch (const NobexBasic::E_DataBasis& e) {
            EXPECT_EQ(e.GetErrorNr(), 3);
            return e.Message;
        }
        return AnsiString("kein Fehler");
    };
    const AnsiString sName = Ansi("Stellgrößen- und Status-Ausgabe:\n");
    EXPECT_EQ(Meldung(nullptr), sName + NobexBasic::GetBasisText(NobexBasic::btDatenquelleNichtGefunden));
    TDatenStruktur Fremd = Haupt();
    Fremd.Typ = 6344; // the set points' type
    // The object holds 1 in Param6 and Param10; the 0 here would show up in the last comparison if
    // the foreign record were taken over.
    Fremd.Param6 = 0;
    Fremd.Param10 = 0;
    Tabelle.AddDatensatz(&Fremd);
    EXPECT_EQ(Meldung(&Tabelle), sName + NobexBasic::GetBasisText(NobexBasic::btKeineGueltigenDaten));

    EXPECT_TRUE(Modul.Host.Aufrufe().empty()) << "no object changed";
    Modul.Host.Kav().SchreibeDatensatz(Modul.Ausgabe);
    EXPECT_EQ(Ausgaben(), lstVorher);
}

// A successful paste takes the outputs, the status, the single status, the three flags and the three
// numbers over from the clipboard's output record; the common stage outputs keep their values. The
// object writes nothing and changes no communication object: the grid shows what it took over, the
// record holds it once the host writes it.
TEST_F(Ausgabe, PasteTakesTheOutputRecordButKeepsTheCommonStageOutputs)
{
    // Basic and additional stage on common objects; the user set the common basic stage to "Invertiert".
    Modul.SetzeRegler([](TDatenStruktur& h, TDatenStruktur&, TDatenStruktur&, TDatenStruktur&) { h.Param4 = 5, h.Bool4 = true; });
    Baue();
    Waehle(Grid, 17, 0);
    ASSERT_EQ(Ausgaben(), (std::vector<int>{1, 1, 1, 1, 0, 1, 0, 1}));
    const TDatenStruktur Vorher = Haupt();

    AnsiString sText;
    TMemoryStream Strom;
    NobexBasic::TDatenManager<TDatenStruktur> Tabelle(&Strom);
    TDatenStruktur Fremd;
    Fremd.Typ = 6344; // the functionality's record comes first and is passed over
    Fremd.Param6 = 1;
    Tabelle.AddDatensatz(&Fremd);
    TDatenStruktur Quelle = Vorher;
    // A handle other than the object's own lets the last check tell whether Paste kept the
    // object's identity.
    Quelle.Handle = Vorher.Handle + 100;
    Quelle.Param3 = 55, Quelle.Param4 = 200, Quelle.Param5 = 0;
    Quelle.Param6 = 0, Quelle.Param7 = 1, Quelle.Param8 = 2, Quelle.Param9 = 6;
    // Param12 to Param15 are the opposite of the current 0, 1, 0, 1, so the checks below can tell
    // pasted from kept values.
    Quelle.Param10 = 0, Quelle.Param11 = 0, Quelle.Param12 = 1, Quelle.Param13 = 0, Quelle.Param14 = 1, Quelle.Param15 = 0;
    Quelle.Bool3 = false, Quelle.Bool4 = false, Quelle.Bool5 = true;
    Tabelle.AddDatensatz(&Quelle);
    Modul.Vergiss();
    EXPECT_TRUE(Modul.Ausgabe->Paste(&Tabelle, sText));
    EXPECT_TRUE(Modul.Host.Aufrufe().empty()) << "no object changed, nothing written";
    EXPECT_TRUE(Modul.Refreshs().empty());
    // The pasted status and flags would call for variants 2, 0 and 1; the objects stay at 1, 1 and
    // 0.
    EXPECT_EQ(Modul.Variante(*Modul.Ausgabe, 3100), 1);
    EXPECT_EQ(Modul.Variante(*Modul.Ausgabe, 3110), 1);
    EXPECT_EQ(Modul.Variante(*Modul.Ausgabe, 3120), 0);
    EXPECT_EQ(Haupt().Param3, Vorher.Param3) << "the record is not written";

    // What the user sees now: the pasted values, the common stages as they were.
    const auto Gezeigt = [this] {
        Baue();
        std::vector<std::string> lst;
        for (int nRowId : RowIds(Grid))
            lst.push_back(Grid.GetCell(0, Zeile(Grid, nRowId))->sText.str() + " = " + Wertzelle(Grid, nRowId).sText.str());
        return lst;
    };
    EXPECT_EQ(Gezeigt(), (std::vector<std::string>{
                             Ansi("Automatisches Senden bei Änderung um  (0..100) * 1%; 0 = inaktiv = 55").str(),
                             Ansi("Zykluszeit für automatisches Senden (0..255) * 1 min; 0 = inaktiv = 0").str(),
                             Ansi("Ausgabe der Stellgröße Grundstufe = Invertiert").str(),
                             Ansi("Ausgabe der Stellgröße Zusatzstufe = Normal").str(),
                             "Meldung Heizen = Nein",
                             Ansi("Meldung Kühlen = Ja").str(),
                             Ansi("Status Regler = Einzelnen Zustand übertragen").str(),
                             "Einzel Status = Regler inaktiv",
                         }));
    // With heating and cooling on one common object its output is the pasted heating output.
    Modul.SetzeRegler([](TDatenStruktur& h, TDatenStruktur&, TDatenStruktur&, TDatenStruktur&) { h.Param4 = 2, h.Bool4 = true; });
    // Index 2 is row 6 here, after rows 0 and 2. It shows the source's Param6 = 0 and not its
    // Param7 = 1.
    EXPECT_EQ(Gezeigt().at(2), Ansi("Ausgabe der Stellgröße = Invertiert").str());

    Modul.Host.Kav().SchreibeDatensatz(Modul.Ausgabe);
    const TDatenStruktur& h = Haupt();
    // The written record holds the source's 1, 0, 1, 0 in Param12 to Param15, while rows 17 and 18
    // above showed the directions from before the paste. The object therefore keeps the common
    // stage directions apart from these four fields.
    EXPECT_EQ((std::vector<int>{h.Param3, h.Param4, h.Param5, h.Param6, h.Param7, h.Param8, h.Param9, h.Param10,
                                h.Param11, h.Param12, h.Param13, h.Param14, h.Param15}),
              (std::vector<int>{55, 200, 0, 0, 1, 2, 6, 0, 0, 1, 0, 1, 0}));
    EXPECT_EQ((std::vector<bool>{h.Bool3, h.Bool4, h.Bool5}), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(h.Handle, Vorher.Handle) << "the object keeps its own identity";
}
