// Tests of the value line function: defaults and record layout, the objects of an EIS type and their
// replacement, the grid rows by type, format and knob function, the cell checks, the alarm message and
// the global parameters.
#include "TKavAlarmMeldungTestBasis.h"

#include <utility>

#include "TDatenManager.h"
#include "TDrawGridSEEdit.h"
#include "TKavFktWert.h"
#include "TMemoryStream.h"

using namespace KavAlarmTest;

namespace {

// The constructor goes through NeueFunktion, so one object request already stands in
// Host.ModifyAufrufe() when a test body starts. The fixture's own request is entry 0, and a type
// change made in a test is entry 1.
class TKavFktWertTest : public TAlarmTestBasis
{
protected:
    TKavFktWertTest() { pWert = NeueFunktion<TKavFktWert>("Wert"); }

    // Loads type, format and knob function into the function as a record would.
    void Lade(int nTyp, int nFormat, int nKnopf)
    {
        // The host's record is changed in place and then loaded. Nothing is written back and no
        // object is asked for, so a test can reach a combination of type and format without the
        // type change and its requests.
        TDatenStruktur& d = *Datensatz(pWert);
        d.Param13 = nTyp;
        d.Param12 = nFormat;
        d.Param4 = nKnopf;
        pWert->InitFromDB(d);
    }
    void AlarmEin()
    {
        // Row 19 has to be in the grid before a value can be chosen in it, so the grid is built
        // first.
        BaueGrid(pWert);
        Waehle(19, 1);
        // A failed ASSERT leaves this helper, not the calling test.
        ASSERT_NE(pWert->GetAlarmMeldung(), nullptr);
        // Delivering and then clearing the messages lets a test count what its own next step
        // posts, without the ones from switching on.
        Host.Pump();
        Host.ClearNachrichten();
    }

    TKavFktWert* pWert = nullptr;
};

TEST_F(TKavFktWertTest, NewFunctionHasTheDefaultsInItsRecordAndObjectsOfEis5)
{
    EXPECT_EQ(pWert->GetEisTyp(), T_DB_EnumFunktionWert::eisEis5);
    EXPECT_EQ(pWert->GetXPositionDesWertes(), 17);
    EXPECT_EQ(pWert->GetDrehknopfFunktion(), T_DB_EnumFunktionBasisKav::efdKeineFunktion);
    EXPECT_EQ(pWert->GetMaxDisplayBreite(), 22);

    const TDatenStruktur* d = Datensatz(pWert);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Typ, ncKavFktWert);
    EXPECT_EQ(d->Parent, pZeile->GetHandle());
    const std::vector<int> lstParams = {d->Param4,  d->Param7,  d->Param8,  d->Param9,  d->Param10, d->Param11,
                                        d->Param12, d->Param13, d->Param14, d->Param15, d->Param16, d->Param17,
                                        d->Param18};
    // A double takes two fields, the lower half first. 1072693248 is 0x3FF00000, the upper half of
    // 1.0, so Param11 and Param18 each close a value of 1.0 whose lower half is 0. Param8 and
    // Param9, both 0, are the offset 0.
    EXPECT_EQ(lstParams, (std::vector<int>{0, 17, 0, 0, 0, 1072693248, 1, 2, 3, 2, 0, 0, 1072693248}));
    EXPECT_EQ(d->String3, "Aus");
    EXPECT_EQ(d->String4, "Ein");
    const TDatenStruktur* s = Neben(pWert);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->String1, "-671088.64");
    EXPECT_EQ(s->String2, "670760.96");
    EXPECT_EQ(s->String3, "Off");
    EXPECT_EQ(s->String4, "On");
    EXPECT_EQ(s->Param2, 0);
    EXPECT_EQ(s->Param3, 0);

    // One list: the EIS 5 object, its register, and the register's removal, which goes out every
    // time (the host drops it on a new line); no object to remove.
    ASSERT_EQ(Host.ModifyAufrufe().size(), 1u);
    // The order inside the list matters to the checks below: the object comes first, then the
    // register to create, then the register to remove.
    const auto& lst = Host.ModifyAufrufe()[0].lstEintraege;
    ASSERT_EQ(lst.size(), 3u);
    const auto& o = lst[0].recObjekt;
    EXPECT_EQ(o.sFunktionsName, "EIS 5 Objekt");
    EXPECT_EQ(o.eObjektTyp, 9);
    EXPECT_EQ(o.eIdentifier, 63);
    EXPECT_EQ(o.nPosOffset, -10);
    EXPECT_EQ(o.sName, "Zeile 1");
    EXPECT_EQ(std::vector<bool>({o.fUebertragen, o.fKommunikation, o.fLesen, o.fSchreiben, o.fAktualisieren,
                                 o.fStatusabfrage, o.fNeu, o.fAbfrage}),
              std::vector<bool>({true, true, false, true, false, false, true, true}));
    const auto& r = lst[1].recRegister;
    EXPECT_EQ(r.sName, "Zeilenregister:EIS 5 Objekt");
    EXPECT_EQ(r.eSizeType, 4);
    EXPECT_EQ(r.nFunktionsNr, -1);
    EXPECT_TRUE(r.fNeu);
    // The flags go into one int vector with priority and value, so a failure prints all seven
    // numbers together.
    EXPECT_EQ(std::vector<int>({r.ePrioritaet, r.nWert, r.fSpeicherFlag1, r.fSpeicherFlag2, r.fSpeicherFlag3,
                                r.fSpeicherFlag4, r.fSpeicherFlag5}),
              std::vector<int>({3, 3, 1, 0, 1, 1, 0}));
    const auto& rWeg = lst[2].recRegister;
    EXPECT_EQ(lst[2].bArt, ncModifyArtRegister);
    EXPECT_FALSE(rWeg.fNeu);
    EXPECT_EQ(rWeg.sName, "Zeilenregister:EIS 5 Objekt");
    EXPECT_EQ(rWeg.eSizeType, 4);
    EXPECT_EQ(rWeg.nFunktionsNr, -1);
    EXPECT_NE(Host.FindeKommObjekt(pZeile->GetHandle(), 63), nullptr);
    EXPECT_EQ(Host.RegisterVon(pZeile->GetHandle()).size(), 1u);

    // Every Write replaces the side record.
    const int nErsterNext = d->Next;
    // A write does not update the side record. It has the old one deleted through Next and adds
    // another, so a handle taken from Next is good just until the following write; the contents
    // are carried over.
    Host.SchreibeDatensatz(pWert);
    EXPECT_EQ(Host.Anzahl(WM_USER_DELETENEXTDATENSATZ), 1);
    EXPECT_EQ(Host.Finde(nSystem, -1, nErsterNext), nullptr);
    EXPECT_NE(Datensatz(pWert)->Next, 0);
    EXPECT_EQ(Neben(pWert)->String2, "670760.96");
}

// The objects of a new function come through ModifyEisTyp: without its line its box names that
// method, and nothing is asked of the host.
TEST_F(TKavFktWertTest, WithoutItsLineCreateObjectsReportsThroughModifyEisTyp)
{
    // No record has the handle 4711, so the lookup of the line fails. The function stands on the
    // stack and is not registered with the host.
    TKavFktWert Waise(Host.Host(), nSystem, 4711, "Wert", 0);
    Waise.SetDefaultFunctionValues();
    // The fixture's function has already made a request, so the count is compared with its earlier
    // value and not with zero.
    const std::size_t nVorher = Host.ModifyAufrufe().size();
    Dialogs->Expect(IDOK, "Fehler", "Fehler: Objekt konnte nicht erstellt werden.");
    EXPECT_FALSE(Waise.CreateObjects());
    EXPECT_EQ(Host.ModifyAufrufe().size(), nVorher);
    PruefeBoxOhneZeile("KavFktWert", "TKavFktWert::ModifyEisTyp");
}

TEST_F(TKavFktWertTest, RecordLoadsBackIntoTheSameFields)
{
    TDatenStruktur& d = *Datensatz(pWert);
    d.Param7 = 9;
    d.Param8 = 0;
    // 1074003968 is 0x40040000, the upper half of the double 2.5; the lower half in Param8 is 0.
    d.Param9 = 1074003968; // offset 2.5
    // 0x104 is 260. Loading keeps the low byte, 4, and the write further down puts 4 into the
    // record, so the upper bits do not survive the round trip.
    d.Param12 = 0x104;     // low byte: format 4
    d.Param13 = 3;
    d.Param14 = 4;
    d.Param15 = 0;
    d.Param16 = 5;
    d.String3 = "zu";
    Neben(pWert)->String1 = "10";
    Neben(pWert)->String4 = "auf";
    // The side record is read in this call as well, so its two texts have to be changed before it.
    // Text 1 of language 2 comes from String4 of the side record, while String4 of the main record
    // holds the one of language 1.
    pWert->InitFromDB(d);
    EXPECT_EQ(pWert->GetOffset(), 2.5);
    EXPECT_EQ(pWert->GetEis6AnzeigeFormat(), T_DB_EnumFunktionWert::efBitorientiert);
    EXPECT_EQ(pWert->GetMinWert(), "10");
    EXPECT_EQ(pWert->GetText1(2), "auf");

    Host.SchreibeDatensatz(pWert);
    const TDatenStruktur* n = Datensatz(pWert);
    EXPECT_EQ(std::vector<int>({n->Param7, n->Param8, n->Param9, n->Param12, n->Param13, n->Param14, n->Param16}),
              std::vector<int>({9, 0, 1074003968, 4, 3, 4, 5}));
    EXPECT_EQ(n->String3, "zu");
    EXPECT_EQ(Neben(pWert)->String1, "10");
    EXPECT_EQ(Neben(pWert)->String4, "auf");
}

TEST_F(TKavFktWertTest, TypeChangeReplacesObjectAndRegisterAndSetsTheTypesDefaults)
{
    BaueGrid(pWert);
    // The row number is kept because the messages posted by the change carry it in lParam; 20 is
    // the row's id, not its position.
    const int nReihe = Reihe(20);
    Waehle(20, T_DB_EnumFunktionWert::eisEis11Unsigned);

    ASSERT_EQ(Host.ModifyAufrufe().size(), 2u);
    const auto& lst = Host.ModifyAufrufe()[1].lstEintraege;
    // Creation and removal travel in one request, so the host answers the whole exchange at once:
    // new object, old object out, new register, old register out.
    ASSERT_EQ(lst.size(), 4u);
    EXPECT_TRUE(lst[0].recObjekt.fNeu);
    EXPECT_EQ(lst[0].recObjekt.eIdentifier, 69);
    EXPECT_EQ(lst[0].recObjekt.eObjektTyp, 11);
    EXPECT_EQ(lst[0].recObjekt.sFunktionsName, "EIS 11 Objekt");
    EXPECT_FALSE(lst[1].recObjekt.fNeu);
    EXPECT_EQ(lst[1].recObjekt.eIdentifier, 63);
    // The new register is created, the line's register of the old type removed.
    EXPECT_TRUE(lst[2].recRegister.fNeu);
    EXPECT_EQ(lst[2].recRegister.sName, "Zeilenregister:EIS 11 Objekt");
    EXPECT_EQ(lst[2].recRegister.eSizeType, 4);
    EXPECT_FALSE(lst[3].recRegister.fNeu);
    EXPECT_EQ(lst[3].recRegister.sName, "Zeilenregister:EIS 5 Objekt");
    EXPECT_EQ(lst[3].recRegister.eSizeType, 4);

    // Besides the request, the host's state is checked: had a removal been left out, the line
    // would now hold two objects or two registers.
    const auto lstObjekte = Host.KommObjekteVon(pZeile->GetHandle());
    ASSERT_EQ(lstObjekte.size(), 1u);
    EXPECT_EQ(lstObjekte[0]->nIdentifier, 69);
    const auto lstRegister = Host.RegisterVon(pZeile->GetHandle());
    ASSERT_EQ(lstRegister.size(), 1u);
    EXPECT_EQ(lstRegister[0]->sName, "Zeilenregister:EIS 11 Objekt");

    EXPECT_EQ(pWert->GetEisTyp(), T_DB_EnumFunktionWert::eisEis11Unsigned);
    EXPECT_EQ(pWert->GetVorkommastellen(), 9);
    EXPECT_EQ(pWert->GetNachkommastellen(), 0);
    EXPECT_EQ(pWert->GetMinWert(), "0");
    // 4294967295 is 2^32 - 1, the largest unsigned number in the 4 bytes of the new register. The
    // former EIS 5 limits must not stay behind, as they lie outside this type.
    EXPECT_EQ(pWert->GetMaxWert(), "4294967295");
    EXPECT_EQ(Datensatz(pWert)->Param13, 10);
    EXPECT_EQ(Neben(pWert)->String2, "4294967295");
    for (UINT nMsg : {WM_USER_AKTUALISIEREANSICHT, WM_USER_ABGLEICHFORMVERW}) {
        const auto lstPost = Gepostet(nMsg);
        ASSERT_EQ(lstPost.size(), 1u) << nMsg;
        EXPECT_EQ(lstPost[0].lParam, nReihe);
    }
    EXPECT_EQ(Gepostet(WM_USER_UPDATETREENAMES).back().lParam, 0); // after the host's own (-1, -1)
    for (const auto& n : Gepostet(WM_USER_TREESORT))
        EXPECT_FALSE(n.bVeraltet);
}

// A line that holds its register but no longer the old value object: the type change still removes
// the old register, so the line ends with the new one only.
TEST_F(TKavFktWertTest, TypeChangeRemovesTheRegisterAlsoWithoutTheOldObject)
{
    // The object is taken away directly at the host, which leaves the register in place. The
    // ASSERT makes sure that the starting state was really reached.
    ASSERT_TRUE(Host.EntferneKommObjekt(pZeile->GetHandle(), 63));
    BaueGrid(pWert);
    Waehle(20, T_DB_EnumFunktionWert::eisEis11Unsigned);
    ASSERT_EQ(Host.ModifyAufrufe().size(), 2u);
    const auto& lst = Host.ModifyAufrufe()[1].lstEintraege;
    // The full exchange has four entries; here the removal of the old object falls away, while the
    // removal of the register does not depend on it.
    ASSERT_EQ(lst.size(), 3u);
    EXPECT_EQ(lst[0].recObjekt.eIdentifier, 69);
    EXPECT_TRUE(lst[1].recRegister.fNeu);
    EXPECT_FALSE(lst[2].recRegister.fNeu);
    EXPECT_EQ(lst[2].recRegister.sName, "Zeilenregister:EIS 5 Objekt");
    const auto lstRegister = Host.RegisterVon(pZeile->GetHandle());
    ASSERT_EQ(lstRegister.size(), 1u);
    EXPECT_EQ(lstRegister[0]->sName, "Zeilenregister:EIS 11 Objekt");
    EXPECT_EQ(pWert->GetEisTyp(), T_DB_EnumFunktionWert::eisEis11Unsigned);
}

TEST_F(TKavFktWertTest, RefusedTypeChangeKeepsTypeObjectsAndValues)
{
    BaueGrid(pWert);
    // The answer 0 is scripted for the coming request and stands for a refusal.
    Host.SkriptModifyAntwort(0);
    Waehle(20, T_DB_EnumFunktionWert::eisEis14Signed);
    EXPECT_EQ(pWert->GetEisTyp(), T_DB_EnumFunktionWert::eisEis5);
    // The new type's decimals and limits may be set after the host has agreed and not before.
    // Otherwise the function would keep EIS 5 with the range of another type.
    EXPECT_EQ(pWert->GetNachkommastellen(), 2);
    EXPECT_EQ(pWert->GetMaxWert(), "670760.96");
    EXPECT_NE(Host.FindeKommObjekt(pZeile->GetHandle(), 63), nullptr);
    EXPECT_EQ(Datensatz(pWert)->Param13, 2);
    // The view is refreshed even on a refusal, because the combo box still shows the choice that
    // was not taken. The other messages would report a change that did not happen.
    EXPECT_EQ(Gepostet(WM_USER_AKTUALISIEREANSICHT).size(), 1u);
    EXPECT_TRUE(Gepostet(WM_USER_ABGLEICHFORMVERW).empty());
    EXPECT_TRUE(Gepostet(WM_USER_TREESORT).empty());
}

// One case of the row test. nTyp, nFormat and nKnopf go through Lade into Param13, Param12 and
// Param4; lstZeilen holds the expected row ids from top to bottom, group titles included.
struct TZeilenFall
{
    const char* pszName;
    int nTyp;
    int nFormat;
    int nKnopf;
    bool bKnopfErlaubt;
    std::vector<int> lstZeilen;
};

class TKavFktWertRowsTest : public TKavFktWertTest, public ::testing::WithParamInterface<TZeilenFall>
{
};

TEST_P(TKavFktWertRowsTest, RowsFollowTypeFormatAndKnobFunction)
{
    // The permission for the knob belongs to the line and not to the function. It is set before
    // the grid is built, since building decides which rows appear.
    pZeile->bAnwahlUeberDrehknopf = GetParam().bKnopfErlaubt;
    Host.SchreibeDatensatz(pZeile);
    Lade(GetParam().nTyp, GetParam().nFormat, GetParam().nKnopf);
    BaueGrid(pWert);
    EXPECT_EQ(Zeilen(), GetParam().lstZeilen);
    // Row 18 occurs in each of the cases, so it can stand for the help index: 1720 plus the row
    // id, here 1738.
    EXPECT_EQ(Grid.GetCell(1, Reihe(18))->nHelpIndex, 1720 + 18);
}

// Read the cases against the first one. Knob function 1 adds the limits 30 and 31 and the step 17,
// but EIS 6 in format 3 gets no step. The bit oriented format has its own rows 29, 25, 27, 26 and
// 28 and loses the knob row 16 and the alarm rows 34 and 19, although the line allows the knob.
// Without that permission, 16 alone drops out.
INSTANTIATE_TEST_SUITE_P(
    Faelle, TKavFktWertRowsTest,
    ::testing::Values(TZeilenFall{"Eis5", 2, 1, 0, true, {15, 20, 21, 22, 32, 33, 18, 16, 34, 19}},
                      TZeilenFall{"Eis5Editieren", 2, 1, 1, true, {15, 20, 21, 22, 32, 33, 18, 16, 30, 31, 17, 34, 19}},
                      TZeilenFall{"Eis10Editieren", 6, 1, 1, true, {15, 20, 18, 16, 30, 31, 17, 34, 19}},
                      TZeilenFall{"Eis6Format3Editieren", 3, 3, 1, true, {15, 20, 24, 18, 16, 30, 31, 34, 19}},
                      TZeilenFall{"Eis6Bitorientiert", 3, 4, 0, true, {15, 20, 24, 29, 25, 27, 26, 28, 18}},
                      TZeilenFall{"OhneDrehknopf", 2, 1, 0, false, {15, 20, 21, 22, 32, 33, 18, 34, 19}}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(TKavFktWertTest, AlarmRowIsLockedOnlyWithoutAlarmWhenTheDeviceIsFull)
{
    // Twelve alarm records fill the device. As this function has no alarm of its own, the row
    // becomes plain text and offers no choice.
    ZwoelfAlarme();
    BaueGrid(pWert);
    EXPECT_EQ(Wertzelle(19).eTyp, TCell::ctText);
    EXPECT_EQ(Wertzelle(19).sText, "Gesperrt");

    // The twelve records have the handles 900 to 911. They have to go first, or the locked row
    // would not let the alarm be switched on.
    Host.Datensaetze().remove_if([](const TDatenStruktur& d) { return d.Handle >= 900 && d.Handle < 912; });
    AlarmEin();
    ZwoelfAlarme();
    BaueGrid(pWert);
    // With its own alarm the row must stay a combo box even on a full device, as it is also the
    // way to switch the alarm off again.
    EXPECT_EQ(Wertzelle(19).eTyp, TCell::ctComboBox);
}

TEST_F(TKavFktWertTest, GroupTitleClosesItsGroup)
{
    BaueGrid(pWert);
    Grid.UserClickGroupTitle(Reihe(15));
    EXPECT_EQ(Gepostet(WM_USER_AKTUALISIEREANSICHT).size(), 1u);
    // The click posts a refresh and the test builds the grid again itself. Row positions shift
    // with that, so Reihe(34) is looked up anew for the second click.
    BaueGrid(pWert);
    EXPECT_EQ(Zeilen(), (std::vector<int>{15, 34, 19}));
    Grid.UserClickGroupTitle(Reihe(34));
    BaueGrid(pWert);
    EXPECT_EQ(Zeilen(), (std::vector<int>{15, 34}));
}

TEST_F(TKavFktWertTest, SwitchingTheAlarmOnCreatesAndRegistersAFormattedAlarmMessage)
{
    AlarmEin();
    TKavAlarmMeldung* pAlarm = pWert->GetAlarmMeldung();
    EXPECT_TRUE(pWert->HaveAlarm());
    EXPECT_TRUE(Host.IstLebendig(pAlarm));
    // The alarm message hangs below the line, beside the function and not under it. The function
    // knows it through the handle stored in the side record.
    EXPECT_EQ(pAlarm->GetParentHandle(), pZeile->GetHandle());
    EXPECT_EQ(pAlarm->GetName(false), "AlarmMeldung-Schalten");
    EXPECT_EQ(pAlarm->GetAnzeigeStyle(), TKavAlarmMeldung::eaaGrenzwert);
    EXPECT_EQ(pAlarm->GetMaxWert(), "670760.96");
    EXPECT_EQ(pAlarm->GetMeldungstext(1), "Alarmmeldung");
    EXPECT_EQ(Neben(pWert)->Param2, 1);
    EXPECT_EQ(Neben(pWert)->Param3, pAlarm->GetHandle());
    EXPECT_NE(Host.FindeKommObjekt(pZeile->GetHandle(), 24), nullptr);
    EXPECT_EQ(Host.AnzahlDatensaetze(ncKavAlarmMeldung), 1);

    BaueGrid(pWert);
    const std::vector<int> lst = Zeilen();
    // The alarm message adds its own nine rows directly below row 19, so the last ten ids are the
    // switch and those nine.
    EXPECT_EQ(std::vector<int>(lst.end() - 10, lst.end()), (std::vector<int>{19, 37, 38, 39, 40, 41, 42, 49, 45, 46}));

    // A format change reaches the alarm message.
    Tippe(21, "2.5");
    EXPECT_EQ(pAlarm->GetOffset(), 2.5);
    EXPECT_EQ(pAlarm->GetMinWert(), pWert->GetMinWert());

    // Switching off has the host delete it, asking before linked objects go.
    Host.ClearNachrichten();
    BaueGrid(pWert);
    Waehle(19, 0);
    EXPECT_FALSE(pWert->HaveAlarm());
    EXPECT_FALSE(Host.IstLebendig(pAlarm));
    EXPECT_EQ(Host.UserDeviceAufrufe().back().bCode, 62);
    // The value 1 makes the host ask before linked objects go. The removal caused by a format
    // change sends 0 instead, because the user has already confirmed it there.
    EXPECT_EQ(Host.UserDeviceAufrufe().back().bValue, 1);
    EXPECT_EQ(Host.FindeKommObjekt(pZeile->GetHandle(), 24), nullptr);
    EXPECT_EQ(Host.AnzahlDatensaetze(ncKavAlarmMeldung), 0);
    EXPECT_EQ(Neben(pWert)->Param3, 0);
}

// The line's own removal of its alarm message (code 1, the line as sender): refused, the alarm message
// and its handle stay; granted, both go and the alarm function is left as it is.
TEST_F(TKavFktWertTest, DeletingTheAlarmMessageIsAskedOfTheHostAndARefusalKeepsIt)
{
    AlarmEin();
    TKavAlarmMeldung* pAlarm = pWert->GetAlarmMeldung();
    const int nHandle = pWert->GetAlarmMeldungHandle();
    ASSERT_NE(nHandle, 0);
    // Code 1 is the request to delete; the handler answers 0 and so plays a host that refuses.
    Host.SetUserDeviceHandler(1, [](tagWmUserDevice&) { return LRESULT(0); });
    EXPECT_FALSE(pWert->DeleteAlarmMeldung());
    EXPECT_TRUE(pWert->HaveAlarm());
    EXPECT_EQ(pWert->GetAlarmMeldungHandle(), nHandle);
    EXPECT_TRUE(Host.IstLebendig(pAlarm));

    // A null handler gives code 1 back to the host's standard treatment, which grants the
    // deletion.
    Host.SetUserDeviceHandler(1, nullptr);
    EXPECT_TRUE(pWert->DeleteAlarmMeldung());
    EXPECT_FALSE(pWert->HaveAlarm());
    EXPECT_EQ(pWert->GetAlarmMeldungHandle(), 0);
    // DeleteAlarmMeldung clears the message and its handle but leaves the alarm function at 1, so
    // a caller that switches the alarm off has to reset that value itself.
    EXPECT_EQ(pWert->GetAlarmfunktion(), 1);
    const auto& Letzter = Host.UserDeviceAufrufe().back();
    EXPECT_EQ(Letzter.bCode, 1);
    EXPECT_EQ(Letzter.nHandle, pZeile->GetHandle());
    EXPECT_EQ(Letzter.pObject, pZeile);
    // Just the address is compared; nothing is read through pAlarm after the deletion.
    EXPECT_EQ(Letzter.pData, static_cast<void*>(pAlarm));
}

// A refused registration must not leave the alarm message's object, register or record behind.
TEST_F(TKavFktWertTest, RefusedRegistrationOfTheAlarmLeavesNothingBehind)
{
    BaueGrid(pWert);
    // The offset moves the EIS 5 range up: -671088.64 + 700000 = 28911.36 is the new lower bound,
    // and the limit 0 of a new alarm lies below it.
    Tippe(21, "700000"); // the new alarm's limit 0 lies below the range: it is reported and written
    // The counts are taken before the attempt. Reporting the limit also writes the alarm message,
    // so by the time of the refusal it has a record and a side record that must be removed again.
    const int nNebenVorher = Host.AnzahlDatensaetze(ncNebenDatensatz);
    const std::size_t nRegisterVorher = Host.RegisterVon(pZeile->GetHandle()).size();
    // Code 0 is the registration of the new alarm message, refused here after its object and
    // register have been made.
    Host.SetUserDeviceHandler(0, [](tagWmUserDevice&) { return LRESULT(0); });
    Dialogs->Expect(IDOK, "Verletzung des Wertebereichs");
    BaueGrid(pWert);
    Waehle(19, 1);

    EXPECT_FALSE(pWert->HaveAlarm());
    EXPECT_EQ(pWert->GetAlarmfunktion(), 0);
    EXPECT_EQ(Neben(pWert)->Param2, 0);
    EXPECT_EQ(Host.FindeKommObjekt(pZeile->GetHandle(), 24), nullptr);
    EXPECT_EQ(Host.RegisterVon(pZeile->GetHandle()).size(), nRegisterVorher);
    EXPECT_EQ(Host.AnzahlDatensaetze(ncKavAlarmMeldung), 0);
    EXPECT_EQ(Host.AnzahlDatensaetze(ncNebenDatensatz), nNebenVorher);
    // The last refresh names row 19, so that the combo box returns from the choice 1 to the stored
    // 0.
    EXPECT_EQ(Gepostet(WM_USER_AKTUALISIEREANSICHT).back().lParam, Reihe(19));
}

TEST_F(TKavFktWertTest, BitOrientedFormatRemovesTheAlarmMessageOnlyAfterConfirmation)
{
    BaueGrid(pWert);
    // The format row 24 appears for EIS 6, so the type has to change first, and the alarm is
    // switched on afterwards under the new type.
    Waehle(20, T_DB_EnumFunktionWert::eisEis6);
    AlarmEin();
    TKavAlarmMeldung* pAlarm = pWert->GetAlarmMeldung();

    BaueGrid(pWert);
    Dialogs->Expect(IDNO, Ansi("Änderung Anzeigeformat"), "Die vorhandene Alarmmeldung wird");
    Waehle(24, T_DB_EnumFunktionWert::efBitorientiert);
    // After the answer no, nothing may have happened yet: the question comes before both the
    // removal and the format change.
    EXPECT_EQ(pWert->GetEis6AnzeigeFormat(), T_DB_EnumFunktionWert::ef0bis100Prozent);
    EXPECT_TRUE(Host.IstLebendig(pAlarm));
    EXPECT_EQ(Dialogs->Shown().size(), 1u);

    BaueGrid(pWert);
    Dialogs->Expect(IDYES, Ansi("Änderung Anzeigeformat"));
    Waehle(24, T_DB_EnumFunktionWert::efBitorientiert);
    EXPECT_EQ(pWert->GetEis6AnzeigeFormat(), T_DB_EnumFunktionWert::efBitorientiert);
    EXPECT_FALSE(Host.IstLebendig(pAlarm));
    EXPECT_EQ(pWert->GetAlarmfunktion(), 0);
    EXPECT_EQ(Host.UserDeviceAufrufe().back().bValue, 0); // removed without asking about links
    EXPECT_EQ(pWert->GetMinWert(), "0");
    // The bit oriented format works on one byte, hence 0 to 255 in place of the percent range.
    EXPECT_EQ(pWert->GetMaxWert(), "255");
    BaueGrid(pWert);
    EXPECT_EQ(Zeilen(), (std::vector<int>{15, 20, 24, 29, 25, 27, 26, 28, 18}));
}

TEST_F(TKavFktWertTest, RefusedNumbersAtTheCellExitShowTheStoredValueAgain)
{
    BaueGrid(pWert);
    Dialogs->Expect(IDOK, "Fehler", Ansi("Die Verstärkung darf nicht 0 sein!"));
    // The refused 0 is not stored, the cell gets the text of the stored 1.0 back, and no change of
    // the resources is reported.
    Tippe(22, "0");
    EXPECT_EQ(pWert->GetVerstaerkung(), 1.0);
    EXPECT_EQ(Wertzelle(22).sText, "1");
    EXPECT_EQ(Gepostet(WM_USER_AKTUALISIEREANSICHT).size(), 1u);
    EXPECT_TRUE(Gepostet(WM_USER_RESSOURCENCHANGED).empty());

    // This offset is accepted and stays in force for the rest of the test; the bound checked
    // further down depends on it.
    Tippe(21, "2.5");
    EXPECT_EQ(Datensatz(pWert)->Param9, 1074003968);

    // The rows 17, 30 and 31 exist with the knob function for editing, so it is chosen and the
    // grid is built again before they are typed into.
    Waehle(16, T_DB_EnumFunktionBasisKav::efdEditieren);
    BaueGrid(pWert);
    Dialogs->Expect(IDOK, "Fehler", Ansi("Die Schrittweite darf nicht 0 sein!"));
    Tippe(17, "0");
    EXPECT_EQ(pWert->GetSchrittweite(), 1.0);
    EXPECT_EQ(Wertzelle(17).sText, "1");

    // A maximum outside the range goes back to the range's bound, which is written.
    Dialogs->Expect(IDOK, "Fehler", Ansi("Wert ist zu groß."));
    Tippe(31, "700000");
    // The range moves with the offset: 670760.96 + 2.5 = 670763.46. A maximum that is too large is
    // therefore not rejected like a zero gain but replaced by this bound and written.
    EXPECT_EQ(pWert->GetMaxWert(), "670763.46");
    EXPECT_EQ(Neben(pWert)->String2, "670763.46");
    Tippe(30, "-5");
    EXPECT_EQ(Neben(pWert)->String1, "-5");
}

TEST_F(TKavFktWertTest, LeavingAnEditCellClearsItsUndoBuffer)
{
    BaueGrid(pWert);
    // An accepted offset and a refused gain: neither may come back through the editor's undo.
    for (const auto& [nRowId, pszText] : {std::pair{21, "2.5"}, std::pair{22, "0"}}) {
        SCOPED_TRACE(nRowId);
        if (nRowId == 22)
            Dialogs->Expect(IDOK, "Fehler", Ansi("Die Verstärkung darf nicht 0 sein!"));
        // A new editor for each pass makes sure that the undo step comes from this text and not
        // from the row before.
        TDrawGridSEEdit Edit;
        Edit.SetText(pszText);
        ASSERT_TRUE(Edit.CanUndo());
        TCell& Cell = Wertzelle(nRowId);
        // The exit is called directly, because the test has to look into the editor afterwards.
        pWert->GridExitCell(&Grid, &Edit, Cell, 1, Reihe(nRowId));
        EXPECT_FALSE(Edit.CanUndo());
    }
    EXPECT_EQ(pWert->GetOffset(), 2.5);
    EXPECT_EQ(pWert->GetVerstaerkung(), 1.0);
}

TEST_F(TKavFktWertTest, AcceptedEditIsToldToTheHostOnceWhenTheCellIsLeft)
{
    BaueGrid(pWert);
    Drehe(18, 10);
    EXPECT_EQ(Datensatz(pWert)->Param7, 10);
    // The two messages have different times: other views are refreshed when the value changes,
    // while the change of the resources is held back until the cell is left.
    EXPECT_EQ(Gepostet(WM_USER_AKTUALISIEREANDERE).size(), 1u);
    auto lst = Gepostet(WM_USER_RESSOURCENCHANGED);
    ASSERT_EQ(lst.size(), 1u);
    EXPECT_EQ(lst[0].pObjekt, pZeile);

    Host.ClearNachrichten();
    // Leaving the cell has cleared the change mark, so selecting and leaving it again without an
    // edit reports nothing.
    Grid.UserSelectCell(1, Reihe(18));
    Grid.UserLeaveCell();
    EXPECT_TRUE(Gepostet(WM_USER_RESSOURCENCHANGED).empty());
}

class TKavFktWertGlobalTest : public TKavFktWertTest
{
protected:
    TKavFktWertGlobalTest()
    {
        TDatenStruktur Ziel;
        Ziel.Handle = 500;
        Ziel.Typ = static_cast<short>(ncKavFktWert);
        Ziel.Parent = 400;
        Ziel.Next = 501;
        Ziel.Param7 = 3;
        // The target needs the source's type, EIS 5 with the number 2; with another type nothing
        // is written.
        Ziel.Param13 = 2;
        Ziel.String3 = "alt";
        Tabelle.AddDatensatz(&Ziel);
        TDatenStruktur Seite;
        Seite.Handle = 501;
        Seite.Typ = ncNebenDatensatz;
        Seite.Parent = 500;
        Seite.String1 = "alt";
        Tabelle.AddDatensatz(&Seite);
        BaueGrid(pWert);
        // The source column becomes 10 while the target has 3.
        Drehe(18, 10);
    }
    // Returns a pointer into the table itself, so an assignment through it changes the stored
    // record. It moves the table's own read position and gives null for an unknown handle.
    TDatenStruktur* Satz(int nHandle)
    {
        for (TDatenStruktur* p = Tabelle.GetFirst(); p != nullptr; p = Tabelle.GetNext())
            if (p->Handle == nHandle)
                return p;
        return nullptr;
    }
    void MarkiereAlle()
    {
        // Marks the function's own rows. The type 20 is missing because it is no global parameter,
        // and ids of the alarm message such as 39 are marked separately.
        for (int nId : {21, 22, 32, 33, 30, 31, 17, 29, 25, 26, 27, 28, 16, 18})
            pWert->SetGlobalParameterValue(nId, egpUebertragen);
    }

    // Has to be declared before Tabelle: members are initialised in the order of their
    // declaration, and Tabelle takes this stream's address.
    TMemoryStream Leer;
    TDatenManager<TDatenStruktur> Tabelle{&Leer};
    AnsiString sMeldung;
};

TEST_F(TKavFktWertGlobalTest, MarkedParametersGoIntoRecordAndSideRecord)
{
    pWert->SetGlobalParameterValue(18, egpUebertragen);
    pWert->SetGlobalParameterValue(30, egpUebertragen);
    EXPECT_FALSE(pWert->SetGlobalParameterValue(20, egpUebertragen)); // the type is no global parameter
    // The answer 4 means that the record and the side record were both written. Row 18 lies in the
    // main record, row 30, the minimum, in the side record.
    EXPECT_EQ(pWert->WriteGlobalParameter(&Tabelle, Satz(500), sMeldung), 4);
    EXPECT_EQ(Satz(500)->Param7, 10);
    EXPECT_EQ(Satz(500)->String3, "alt");
    EXPECT_EQ(Satz(501)->String1, "-671088.64");
    EXPECT_EQ(Satz(501)->String3, "");
}

TEST_F(TKavFktWertGlobalTest, AnotherTypeOrAMissingSideRecordWritesNothingOrOnlyTheRecord)
{
    MarkiereAlle();
    // Without a table the call ends before it touches the target; the column is still 3 in the
    // check after the next call.
    EXPECT_EQ(pWert->WriteGlobalParameter(nullptr, Satz(500), sMeldung), -9);
    Satz(500)->Param13 = 10;
    EXPECT_EQ(pWert->WriteGlobalParameter(&Tabelle, Satz(500), sMeldung), 0);
    EXPECT_EQ(Satz(500)->Param7, 3);
    EXPECT_EQ(Satz(500)->String3, "alt");

    Satz(500)->Param13 = 2;
    // Record 501 still lies below 500, but Next no longer names it. The main record is therefore
    // written, the side record is left alone, and the answer 0 comes with a message naming the
    // target.
    Satz(500)->Next = 0;
    EXPECT_EQ(pWert->WriteGlobalParameter(&Tabelle, Satz(500), sMeldung), 0);
    EXPECT_EQ(sMeldung, "Handle: 500; Index: 1");
    EXPECT_EQ(Satz(500)->Param7, 10);
    EXPECT_EQ(Satz(501)->String1, "alt");
}

TEST_F(TKavFktWertGlobalTest, ATargetWithNoRecordsBelowItIsAMissingLookup)
{
    MarkiereAlle();
    // Next still says 501, yet no record has 500 as its parent any more. The search below the
    // target then fails as a whole and answers -9, not the 0 of a side record that is merely not
    // named.
    Satz(501)->Parent = 400;
    EXPECT_EQ(pWert->WriteGlobalParameter(&Tabelle, Satz(500), sMeldung), -9);
    EXPECT_EQ(Satz(500)->Param7, 10); // the main record's fields are written before the lookup
    EXPECT_EQ(Satz(501)->String1, "alt");
}

TEST_F(TKavFktWertGlobalTest, WithAnAlarmMessageTheTargetLineNeedsOneToo)
{
    AlarmEin();
    MarkiereAlle();
    pWert->SetGlobalParameterValue(39, egpUebertragen);
    EXPECT_EQ(pWert->WriteGlobalParameter(&Tabelle, Satz(500), sMeldung), 0);
    EXPECT_EQ(Satz(500)->Param7, 3);

    TDatenStruktur Alarm;
    Alarm.Handle = 502;
    Alarm.Typ = static_cast<short>(ncKavAlarmMeldung);
    // The alarm record is looked for below the target's line, so it needs the parent 400 and not
    // the function's handle 500.
    Alarm.Parent = 400;
    Alarm.Param10 = 7;
    Tabelle.AddDatensatz(&Alarm);
    EXPECT_EQ(pWert->WriteGlobalParameter(&Tabelle, Satz(500), sMeldung), 4);
    EXPECT_EQ(Satz(500)->Param7, 10);
    EXPECT_EQ(Satz(502)->Param10, 1); // written through the filtered copy
}

TEST_F(TKavFktWertGlobalTest, EveryGlobalParameterCallReachesTheAlarmMessage)
{
    AlarmEin();
    TKavAlarmMeldung* pAlarm = pWert->GetAlarmMeldung();
    pWert->BeginGlobalParameter();
    EXPECT_TRUE(pWert->IsGlobalParameter());
    EXPECT_TRUE(pAlarm->IsGlobalParameter());
    // Beginning must leave no mark set, or the change query would answer true before the user has
    // chosen anything.
    EXPECT_FALSE(pWert->ChangeGlobalParameter());
    // Id 39 is the alarm message's alone: the set and the change query answer through it.
    EXPECT_TRUE(pWert->SetGlobalParameterValue(39, egpUebertragen));
    EXPECT_TRUE(pAlarm->ChangeGlobalParameter());
    EXPECT_TRUE(pWert->ChangeGlobalParameter());
    pWert->EndGlobalParameter();
    EXPECT_FALSE(pWert->IsGlobalParameter());
    EXPECT_FALSE(pAlarm->IsGlobalParameter());
}

TEST_F(TKavFktWertTest, LoadedFunctionFindsItsAlarmAndRestoresAllObjects)
{
    AlarmEin();
    TKavAlarmMeldung* pAlarm = pWert->GetAlarmMeldung();

    // As loaded from the record: the alarm message is found by its handle and gets the format.
    TKavFktWert Geladen(Host.Host(), nSystem, pZeile->GetHandle(), "Wert", pWert->GetHandle());
    Geladen.InitFromDB(*Datensatz(pWert));
    EXPECT_FALSE(Geladen.HaveAlarm());
    EXPECT_TRUE(Geladen.DatenAbgleich(false, false));
    EXPECT_EQ(Geladen.GetAlarmMeldung(), pAlarm);
    EXPECT_EQ(Geladen.GetNachkommastellen(), 2);

    // After a failed replacement the line's objects and registers are gone; all come back.
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = pZeile->GetHandle();
    Anfrage.pObject = pZeile;
    // The two codes together clear the line's objects and registers at the host, which is the
    // state a failed replacement leaves.
    for (std::uint8_t bCode : {48, 64}) {
        Anfrage.bCode = bCode;
        ASSERT_EQ(Host.StandardUserDevice(Anfrage), 1);
    }
    ASSERT_TRUE(Host.KommObjekteVon(pZeile->GetHandle()).empty());
    // One call on the function restores its own object 63 and the alarm's object 24, each with its
    // register, so the line ends with two registers. Unlike a type change it must not reset the
    // values to defaults.
    EXPECT_TRUE(pWert->RestoreObjects());
    EXPECT_NE(Host.FindeKommObjekt(pZeile->GetHandle(), 63), nullptr);
    EXPECT_NE(Host.FindeKommObjekt(pZeile->GetHandle(), 24), nullptr);
    EXPECT_EQ(Host.RegisterVon(pZeile->GetHandle()).size(), 2u);
    EXPECT_EQ(pWert->GetNachkommastellen(), 2); // the values stay
}

} // namespace
