// TReglerSollwerte: records, rows, the guarded changes of its objects, the set points of circuit 2.
#include <gtest/gtest.h>

#include <algorithm>

#include "BasisTexte.h"
#include "E_DataBasis.h"
#include "TDatenManager.h"
#include "TDrawGridSE.h"
#include "TMemoryStream.h"
#include "TNobSpinEdit.h"
#include "TReglerTestModul.h"

namespace {

using namespace RtrTest;
using NobexBasic::TDatenStruktur;
using NobexBasic::WM_USER_ABGLEICHFORMVERW;
using NobexBasic::WM_USER_AKTUALISIEREANDERE;
using NobexBasic::WM_USER_AKTUALISIEREANSICHT;
using TEnumBool = NobexBasic::T_DB_EnumDataBasis::TEnumBool;

// Fixture with a new module and grid for each test. Rows and objects depend on the controller's
// mode and circuits as well as on the object's own values, so tests set the controller first and
// build the grid afterwards.
class Sollwerte : public testing::Test
{
protected:
    void SetUp() override { Modul.Erzeuge(); }

    void Baue()
    {
        Grid.Reset(1);
        Modul.Sollwerte->BuildInfoWindow(&Grid, nullptr, false, -1, -1);
    }
    void SetzeRegler(int nBetriebsart, int nRegelkreise)
    {
        Modul.SetzeRegler([&](TDatenStruktur& h, TDatenStruktur&, TDatenStruktur&, TDatenStruktur&) {
            h.Param4 = nBetriebsart, h.Param15 = nRegelkreise;
        });
    }
    const TDatenStruktur& Haupt() { return *Modul.Datensatz(*Modul.Sollwerte); }
    // The set points of circuit 2 are kept in this one side record. A write replaces it, so it is
    // looked up through the main record each time, and at() throws if the chain is empty.
    const TDatenStruktur& Seite() { return *Modul.Kette(Haupt()).at(0); }

    TReglerTestModul Modul;
    TDrawGridSE Grid;
};

TEST_F(Sollwerte, ANewObjectWritesItsDefaultsAndCreatesTheBaseObjects)
{
    const TDatenStruktur& h = Haupt();
    EXPECT_EQ(h.Typ, 6343);
    EXPECT_EQ((std::vector<int>{h.Param3, h.Param4, h.Param5, h.Param6, h.Param7, h.Param8, h.Param9, h.Param10,
                                h.Param11, h.Param12, h.Param13, h.Param14, h.Param15, h.Param16, h.Param17, h.Param18,
                                h.Param19}),
              (std::vector<int>{210, 0, 0, 7, 35, 0, 20, 1, 0, 3, -3, -20, -40, 20, 40, 2, 0}));
    EXPECT_FALSE(h.Bool3 || h.Bool4);
    const TDatenStruktur& s = Seite();
    EXPECT_EQ(s.Typ, 2);
    EXPECT_EQ(s.Parent, Modul.Sollwerte->GetHandle());
    EXPECT_FALSE(s.Bool1);
    EXPECT_EQ((std::vector<int>{s.Param1, s.Param2, s.Param3, s.Param4, s.Param5, s.Param6, s.Param7}),
              (std::vector<int>{2, 210, 20, -20, -40, 20, 40}));
    // These three objects exist from the start. The five in the next loop depend on a setting that
    // is off by default, so they must not appear yet.
    for (int nDon : {3240, 3260, 3030})
        EXPECT_EQ(Modul.Variante(*Modul.Sollwerte, nDon), 1) << nDon;
    for (int nDon : {3250, 3040, 3270, 3280, 3290})
        EXPECT_EQ(Modul.Variante(*Modul.Sollwerte, nDon), 0) << nDon;
}

// One combination of controller settings and own settings with the row ids it shows. The ids are
// compared in display order, which is not ascending: row 20 stands first with two circuits.
struct TZeilenFall
{
    const char* pszName;
    int nBetriebsart, nRegelkreise;
    bool bEigeneRk2;
    int nAenderungBasis;
    std::vector<int> lstZeilen;
};

class SollwerteZeilen : public Sollwerte, public testing::WithParamInterface<TZeilenFall>
{
};

TEST_P(SollwerteZeilen, TheRowsFollowTheControllersModeAndCircuits)
{
    const TZeilenFall& f = GetParam();
    SetzeRegler(f.nBetriebsart, f.nRegelkreise);
    Modul.SetzeSollwerte([&](TDatenStruktur& h, TDatenStruktur& s) { s.Bool1 = f.bEigeneRk2, h.Param18 = f.nAenderungBasis; });
    Baue();
    EXPECT_EQ(RowIds(Grid), f.lstZeilen);
}

// Heating brings rows 6, 16 and 17, cooling 7, 18 and 19, and heating with cooling shows both sets
// plus 8 to 10. Two circuits add row 20, and own set points add 21 and 22. With one circuit, row 3
// goes when nAenderungBasis is 0, but ZweiRegelkreiseEigeneHeizen keeps it despite the 0.
INSTANTIATE_TEST_SUITE_P(
    Faelle, SollwerteZeilen,
    testing::Values(TZeilenFall{"Heizen", 0, 0, false, 2, {0, 1, 2, 3, 4, 5, 6, 12, 13, 16, 17}},
                    TZeilenFall{"HeizenOhneBasisAenderung", 0, 0, false, 0, {0, 1, 2, 4, 5, 6, 12, 13, 16, 17}},
                    TZeilenFall{"GrundZusatzKuehlen", 4, 0, false, 2, {0, 1, 2, 3, 4, 5, 7, 23, 12, 13, 18, 19}},
                    TZeilenFall{"ZweiRegelkreiseEigeneHeizenKuehlen", 2, 1, true, 2,
                                {20, 0, 21, 1, 2, 22, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 16, 17, 18, 19}},
                    TZeilenFall{"ZweiRegelkreiseEigeneHeizen", 0, 1, true, 0,
                                {20, 0, 21, 1, 2, 22, 3, 4, 5, 6, 12, 13, 16, 17, 24, 25}},
                    TZeilenFall{"ZweiRegelkreiseKuehlenOhneEigene", 1, 1, false, 2,
                                {20, 0, 1, 2, 3, 4, 5, 7, 12, 13, 18, 19}}),
    [](const testing::TestParamInfo<TZeilenFall>& i) { return std::string(i.param.pszName); });

TEST_F(Sollwerte, WithoutItsControllerFunctionTheObjectShowsNoRows)
{
    // No controller has the handle 0x6FFF. Without one there is no mode to choose rows by, so the
    // grid stays empty, the preparations leave the list empty and no object request is sent.
    TReglerSollwerte Verwaist(Modul.Host.Host(), TReglerTestModul::ncSystem, 0x6FFF, "S", 0);
    Grid.Reset(1);
    Verwaist.BuildInfoWindow(&Grid, nullptr, false, 1, 1);
    EXPECT_TRUE(RowIds(Grid).empty());
    EXPECT_TRUE(Modul.Refreshs().empty());
    TReglerSollwerte::TModifyListe lst;
    EXPECT_FALSE(Verwaist.PrepareResCheckSollTempRk2Objekte(&lst, false));
    EXPECT_FALSE(Verwaist.ModifyTotzonenVerschiebungObjekt(false, false));
    EXPECT_TRUE(lst.empty());
    EXPECT_TRUE(Modul.Host.Aufrufe(3).empty());
}

// The controller function kept from the constructor decides the dead-zone shift and the circuit-2
// preparations; the circuit-2 objects ask the host afresh, also when deleting.
TEST_F(Sollwerte, AControllerFunctionMadeAfterTheObjectIsAskedForOnlyWhereTheStepAsksAfresh)
{
    constexpr int ncSpaet = 0x6FF0;
    // The object comes first and its controller later, so the one it keeps from its constructor is
    // none. This separates the steps that use the kept controller from those that ask the host
    // again.
    auto* pFrueh = Modul.Host.Kav().Uebernehme(
        std::make_unique<TReglerSollwerte>(Modul.Host.Host(), TReglerTestModul::ncSystem, ncSpaet, "S", 0));
    Modul.Host.Kav().SchreibeDatensatz(pFrueh);
    Modul.Vergiss();
    // No controller function anywhere: the circuit-2 objects cannot even be deleted.
    EXPECT_FALSE(pFrueh->ModifySollTempRk2Objekt(true, false));
    EXPECT_FALSE(pFrueh->ModifyBasisSollwertRk2Objekt(true, false));
    EXPECT_TRUE(Modul.Host.Aufrufe(3).empty());

    Modul.Host.Kav().Uebernehme(std::make_unique<TReglerFunktion>(
        Modul.Host.Host(), TReglerTestModul::ncSystem, TReglerTestModul::ncOrdner, "R", ncSpaet));
    // Now the host knows a controller, and both circuit-2 steps find it because they ask at the
    // time of the call. Each sends one request, which makes the two counted below.
    EXPECT_TRUE(pFrueh->ModifySollTempRk2Objekt(true, false));
    EXPECT_TRUE(pFrueh->ModifyBasisSollwertRk2Objekt(true, false));
    EXPECT_EQ(Modul.Host.Aufrufe(3).size(), 2u);
    // Still refused although a controller exists by now: this step uses the one kept from the
    // constructor, and that stays empty.
    EXPECT_FALSE(pFrueh->ModifyTotzonenVerschiebungObjekt(true, false));
    TReglerSollwerte::TModifyListe lst;
    EXPECT_FALSE(pFrueh->PrepareResCheckBasisSollwertRk2Objekte(&lst, false));
    EXPECT_TRUE(lst.empty());
    // The other preparations answer true; the dead-zone shift then needs no object.
    EXPECT_TRUE(pFrueh->PrepareResCheckTotzonenVerschiebungObjekte(&lst, false));
    ASSERT_EQ(lst.size(), 1u);
    EXPECT_EQ(lst.front().wEtsObjektNr, 3290);
    // A function of 0 stands for an object that is to go, 1 for one that is to be made, as the
    // list for 3250 and 3040 shows in a later test.
    EXPECT_EQ(lst.front().nFunktion, 0);
}

TEST_F(Sollwerte, SwitchingTheBaseChangeOffDeletesItsObjectAndARefusalKeepsIt)
{
    Baue();
    Modul.Vergiss();
    Modul.Host.SkriptUserDevice(3, 0);
    Waehle(Grid, 2, 0);
    EXPECT_EQ(Haupt().Param18, 2);
    EXPECT_EQ(Modul.Variante(*Modul.Sollwerte, 3030), 1);
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
    Baue();
    // The choice at index 1 stands for the stored value 2, so index and value must not be mixed
    // up. After the refusal the rebuilt cell shows the old choice again.
    EXPECT_EQ(Wertzelle(Grid, 2).nComboIndex, 1);

    Modul.Vergiss();
    Waehle(Grid, 2, 0);
    EXPECT_EQ(Haupt().Param18, 0);
    EXPECT_EQ(Modul.Variante(*Modul.Sollwerte, 3030), 0);
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT}));
    // The change may ask before a linked object goes.
    const auto lstCode3 = Modul.Host.Aufrufe(3);
    // Vergiss was called after the refused attempt, so the one request counted here belongs to the
    // successful deletion. Its first value 0 asks for removal and its second names object 3030.
    ASSERT_EQ(lstCode3.size(), 1u);
    EXPECT_EQ((std::vector<int>{lstCode3[0].nValue1, lstCode3[0].nValue2, lstCode3[0].nValue3, lstCode3[0].nValue4,
                                lstCode3[0].bValue}),
              (std::vector<int>{0, 3030, -500, 1, 1}));
}

TEST_F(Sollwerte, TheDeadZoneShiftObjectExistsOnlyInHeatingAndCooling)
{
    // Row 10 is shown only in mode 2 with one circuit among the cases above, so the mode has to be
    // set before the grid is built.
    SetzeRegler(2, 0);
    Baue();
    Waehle(Grid, 10, 2);
    EXPECT_EQ(Modul.Variante(*Modul.Sollwerte, 3290), 1);
    EXPECT_EQ(Haupt().Param19, 2);
    Waehle(Grid, 10, 0);
    EXPECT_EQ(Modul.Variante(*Modul.Sollwerte, 3290), 0);
}

// With the question on, the own set points of circuit 2 first ask whether 3250 and 3040 may lose their
// links; "No" changes no object and keeps the old value.
TEST_F(Sollwerte, OwnSetPointsOfCircuit2AskFirstAndARefusalKeepsTheOldValue)
{
    SetzeRegler(0, 1);
    Modul.Vergiss();
    // Code 17 carries the question about the links. Answered with 0, it has to be the only
    // request: no object may be touched before the answer is known.
    Modul.Host.SkriptDatenTransport(17, 0);
    EXPECT_FALSE(Modul.Sollwerte->ModifyValueEigeneSollwerteRk2(TEnumBool::ebTrue, true));
    ASSERT_EQ(Modul.Host.Aufrufe().size(), 1u);
    const auto& Frage = Modul.Host.Aufrufe()[0];
    EXPECT_TRUE(Frage.bDatenTransport);
    EXPECT_EQ(Frage.bCode, 17);
    EXPECT_EQ(Frage.pObject, Modul.Sollwerte);
    EXPECT_EQ(Frage.lstDons, (std::vector<int>{3250, 3040}));
    // Writing the object shows its member. The flag must be false there too, otherwise the next
    // write would store a setting that was refused.
    Modul.Host.Kav().SchreibeDatensatz(Modul.Sollwerte);
    EXPECT_FALSE(Seite().Bool1);

    Modul.Vergiss();
    EXPECT_TRUE(Modul.Sollwerte->ModifyValueEigeneSollwerteRk2(TEnumBool::ebTrue, true));
    EXPECT_EQ(Modul.Host.Aufrufe().front().bCode, 17);
    EXPECT_EQ(Modul.Variante(*Modul.Sollwerte, 3250), 1);
    EXPECT_EQ(Modul.Variante(*Modul.Sollwerte, 3040), 1);
}

// The base temperature is stored in tenths, rounded half away from zero.
TEST_F(Sollwerte, TemperaturesAreStoredInTenths)
{
    Baue();
    TCell& Cell = *Grid.GetCell(1, Zeile(Grid, 0));
    // In tenths these are 210.4, 209.6 and 210.5, stored as 210, 210 and 211. Cutting off instead
    // of rounding would give 209 for 20.96.
    for (const auto& [dWert, nGespeichert] : {std::pair{21.04, 210}, std::pair{20.96, 210}, std::pair{21.05, 211}}) {
        TNobSpinEdit Editor;
        Editor.SetDecimals(2);
        Editor.SetValueAsDouble(dWert);
        Modul.Sollwerte->GridExitCell(&Grid, &Editor, Cell, 1, 0);
        EXPECT_EQ(Haupt().Param3, nGespeichert) << dWert;
    }
    // Row 21 needs two circuits and the own set points, so both are set before the grid is built.
    // The stored 215 and 195 then appear as 21.5 and 19.5.
    Modul.SetzeSollwerte([](TDatenStruktur& h, TDatenStruktur& s) { h.Param3 = 215, s.Param2 = 195; });
    SetzeRegler(0, 1);
    Modul.SetzeSollwerte([](TDatenStruktur&, TDatenStruktur& s) { s.Bool1 = true; });
    Baue();
    EXPECT_DOUBLE_EQ(Wertzelle(Grid, 0).dSpinWert, 21.5);
    EXPECT_DOUBLE_EQ(Wertzelle(Grid, 21).dSpinWert, 19.5);

    Modul.Vergiss();
    Tippe(Grid, 21, 22.3);
    EXPECT_EQ(Seite().Param2, 223);
    // This row stores the number as typed: -30 stays -30, while 22.3 in row 21 becomes 223.
    // Neither change touches an object or the visible rows, so each sends the one plain refresh.
    Tippe(Grid, 16, -30);
    EXPECT_EQ(Haupt().Param14, -30);
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE, WM_USER_AKTUALISIEREANDERE}));
}

TEST_F(Sollwerte, WriteLinksANewSideRecordAndOnlyThenDeletesTheOldOne)
{
    // An empty record has no old side record, so the write links a new one and must not send a
    // deletion.
    TDatenStruktur Leer;
    Modul.Vergiss();
    Modul.Sollwerte->Write(Leer);
    EXPECT_EQ(Modul.Host.Kav().Anzahl(NobexBasic::WM_USER_DELETENEXTDATENSATZ), 0);
    ASSERT_GT(Leer.Next, 0);

    TDatenStruktur& h = *Modul.Datensatz(*Modul.Sollwerte);
    // The old handle is noted before the write, because Next is overwritten by it and the deletion
    // can then no longer be checked through the record.
    const int nAlt = h.Next;
    Modul.Vergiss();
    Modul.Sollwerte->Write(h);
    EXPECT_NE(h.Next, nAlt);
    EXPECT_EQ(Modul.Host.Kav().Finde(TReglerTestModul::ncSystem, -1, nAlt), nullptr);
    EXPECT_EQ(Modul.Kette(h).size(), 1u);
    const auto Nummern = Modul.Host.Kav().Nummern();
    // Both searches run over the same copy of the message list, so their positions can be
    // compared. Fetching the new side record has to come first, or a failure in between would lose
    // the stored values.
    const auto itNeu = std::find(Nummern.begin(), Nummern.end(), NobexBasic::WM_USER_GETNEBENDATENSATZ);
    const auto itLoeschen = std::find(Nummern.begin(), Nummern.end(), NobexBasic::WM_USER_DELETENEXTDATENSATZ);
    EXPECT_LT(itNeu, itLoeschen);
}

TEST_F(Sollwerte, PasteTakesTheMainRecordValuesOnly)
{
    AnsiString sText;
    TMemoryStream Strom;
    NobexBasic::TDatenManager<TDatenStruktur> Tabelle(&Strom);
    const auto Meldung = [&](NobexBasic::TDatenManager<TDatenStruktur>* p) {
        try {
            Modul.Sollwerte->Paste(p, sText);
        } catch (const NobexBasic::E_DataBasis& e) {
            EXPECT_EQ(e.GetErrorNr(), 3);
            return e.Message;
        }
        return AnsiString("kein Fehler");
    };
    EXPECT_EQ(Meldung(nullptr), "Sollwerte:\n" + NobexBasic::GetBasisText(NobexBasic::btDatenquelleNichtGefunden));
    TDatenStruktur Fremd;
    // 6344 is the type of the functionality record, so the table is not empty but holds nothing
    // for this object. The error differs from the one for a missing table.
    Fremd.Typ = 6344;
    Tabelle.AddDatensatz(&Fremd);
    EXPECT_EQ(Meldung(&Tabelle), "Sollwerte:\n" + NobexBasic::GetBasisText(NobexBasic::btKeineGueltigenDaten));

    TDatenStruktur Quelle = Haupt();
    Quelle.Param6 = 12;
    Quelle.Param18 = 0;
    // The matching record is added behind the foreign one, so the paste has to search by type and
    // not take the first record.
    Tabelle.AddDatensatz(&Quelle);
    Modul.Vergiss();
    EXPECT_TRUE(Modul.Sollwerte->Paste(&Tabelle, sText));
    // Nothing written, no object changed; the value is taken.
    EXPECT_EQ(Haupt().Param6, 7);
    EXPECT_TRUE(Modul.Host.Aufrufe().empty());
    Modul.Host.Kav().SchreibeDatensatz(Modul.Sollwerte);
    EXPECT_EQ(Haupt().Param6, 12);
    // The pasted 0 reaches the record with the next ordinary write. Until then record and members
    // differ: 7 is still stored while the object already holds 12.
    EXPECT_EQ(Haupt().Param18, 0);
    EXPECT_EQ(Seite().Param1, 2);
}

// Preparing a check for the set points of circuit 2 lists the objects and leaves the object as it was.
TEST_F(Sollwerte, PreparingOwnSetPointsOfCircuit2ChangesNothing)
{
    SetzeRegler(0, 1);
    TReglerSollwerte::TModifyListe lst;
    ASSERT_TRUE(Modul.Sollwerte->PrepareResCheckValueEigeneSollwerteRk2(TEnumBool::ebTrue, &lst, false));
    ASSERT_EQ(lst.size(), 2u);
    // The order of the list counts: 3250 comes before 3040, both with function 1 because they are
    // to be made. The same order appears in the requests of the real change.
    EXPECT_EQ((std::pair<int, int>{lst.front().wEtsObjektNr, lst.front().nFunktion}), (std::pair<int, int>{3250, 1}));
    EXPECT_EQ((std::pair<int, int>{lst.back().wEtsObjektNr, lst.back().nFunktion}), (std::pair<int, int>{3040, 1}));
    Modul.Host.Kav().SchreibeDatensatz(Modul.Sollwerte);
    EXPECT_FALSE(Seite().Bool1);

    Baue();
    // Code 54 is the resource check. Its refusal stops the change before object 3250 is made; the
    // second choice below meets no scripted answer and goes through.
    Modul.Host.SkriptUserDevice(54, 0);
    Waehle(Grid, 20, 1);
    EXPECT_FALSE(Seite().Bool1);
    EXPECT_EQ(Modul.Variante(*Modul.Sollwerte, 3250), 0);

    Waehle(Grid, 20, 1);
    EXPECT_TRUE(Seite().Bool1);
    EXPECT_EQ(Modul.Variante(*Modul.Sollwerte, 3250), 1);
    EXPECT_EQ(Modul.Variante(*Modul.Sollwerte, 3040), 1);
}

// When the second object of circuit 2 cannot be made, the first one follows the old value again.
TEST_F(Sollwerte, AFailedSecondObjectOfCircuit2TakesTheFirstOneBack)
{
    SetzeRegler(0, 1);
    // Scripted answers are used in order: 3250 is made, 3040 is refused. The third request, which
    // takes 3250 back, gets the host's normal answer.
    Modul.Host.SkriptUserDevice(3, 1);
    Modul.Host.SkriptUserDevice(3, 0);
    EXPECT_FALSE(Modul.Sollwerte->ModifyValueEigeneSollwerteRk2(TEnumBool::ebTrue, false));
    EXPECT_EQ(Modul.Variante(*Modul.Sollwerte, 3250), 0);
    EXPECT_EQ(Modul.Variante(*Modul.Sollwerte, 3040), 0);
    Modul.Host.Kav().SchreibeDatensatz(Modul.Sollwerte);
    EXPECT_FALSE(Seite().Bool1);
}

// From the grid too (where the member holds the new value before the change runs), a host that
// refuses object 3040 takes object 3250 back to the old setting: record and objects agree.
TEST_F(Sollwerte, FromTheGridARefused3040TakesObject3250Back)
{
    SetzeRegler(0, 1);
    // A handler is used instead of scripted answers because the refusal depends on the request:
    // only making 3040 fails, and every other request, including the removal of 3250, goes to the
    // standard answer.
    Modul.Host.SetUserDeviceHandler(3, [&](ModulTestHost::tagWmUserDevice& Anfrage) {
        return Anfrage.nValue2 == 3040 && Anfrage.nValue1 == 1 ? LRESULT(0) : Modul.Host.StandardUserDevice(Anfrage);
    });
    Baue();
    Modul.Vergiss();
    Waehle(Grid, 20, 1);
    const auto lstCode3 = Modul.Host.Aufrufe(3);
    std::vector<std::pair<int, int>> lstDon;
    for (const auto& a : lstCode3)
        lstDon.emplace_back(a.nValue2, a.nValue1);
    // The last pair is the step back. It has to use the old setting, not the member, which already
    // holds the new value in this path; otherwise 3250 would be requested with 1 again and remain.
    EXPECT_EQ(lstDon, (std::vector<std::pair<int, int>>{{3250, 1}, {3040, 1}, {3250, 0}}));
    EXPECT_EQ(Modul.Variante(*Modul.Sollwerte, 3250), 0);
    EXPECT_EQ(Modul.Variante(*Modul.Sollwerte, 3040), 0);
    // No object has changed in the end, so WM_USER_ABGLEICHFORMVERW is not sent. The view refresh
    // puts the cell back to the old choice.
    EXPECT_EQ(Modul.Refreshs(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
    Modul.Host.Kav().SchreibeDatensatz(Modul.Sollwerte);
    EXPECT_FALSE(Seite().Bool1);
}

// One circuit again (the host's code 42): the own set points of circuit 2 and their objects go.
TEST_F(Sollwerte, BackToOneCircuitTheHostSwitchesTheOwnSetPointsOfCircuit2Off)
{
    SetzeRegler(0, 1);
    // The own set points have to be on with both objects made, otherwise the checks at the end
    // would hold without anything being switched off.
    ASSERT_TRUE(Modul.Sollwerte->ModifyValueEigeneSollwerteRk2(TEnumBool::ebTrue, false));
    SetzeRegler(0, 0);
    // The call goes to the controller, which passes the change on to its set-point child. It reads
    // the number of circuits from the controller, so that has to be back at 0 beforehand.
    EXPECT_TRUE(Modul.Regler->CallUpdateTableSollwerte(false));
    EXPECT_FALSE(Seite().Bool1);
    EXPECT_EQ(Modul.Variante(*Modul.Sollwerte, 3250), 0);
    EXPECT_EQ(Modul.Variante(*Modul.Sollwerte, 3040), 0);
}

} // namespace
