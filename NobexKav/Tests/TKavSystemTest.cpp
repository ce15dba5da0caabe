// Tests of the panel system object: its record in both directions, its alarm message object and the
// alarm rows of its grid.
#include <gtest/gtest.h>

#include <memory>

#include "KavTestHilfe.h"
#include "TKavSystem.h"
#include "TUlvoObjekt.h"

using namespace NobexBasic;
using namespace NobexKav;
using NobexBasicTest::TFakeHostWindow;

namespace {

// Device number 4711, object counter 3, physical address "1.1.5"; alarm on, value telegram 200,
// switching value off, reset on.
const char* const g_pszZeile = "1,Panel Flur,109,0,1,0,1,0,0,4711,3,0,200,0,0,0,0,0,0,0,0,0,0,0,0,"
                               "0,0,1,1,0,1,0,0,0,0,1.1.5,,,,,Ende";

// Host is declared before Mitschnitt, which hooks into it, and pAlarmObjekt comes last, so it is
// destroyed while the host still exists.
class TKavSystemTest : public ::testing::Test
{
protected:
    // The host answers WM_USER_FINDOBJECT with pAlarmObjekt (null: none).
    TKavSystemTest()
    {
        // The lambda reads pAlarmObjekt at the time of the question, so a test can set the object
        // after the constructor has run. The pointer is turned into TDataBasis before it becomes a
        // number.
        Host.SetAntwort(WM_USER_FINDOBJECT, [this](WPARAM, LPARAM) -> LRESULT {
            return reinterpret_cast<LRESULT>(static_cast<TDataBasis*>(pAlarmObjekt.get()));
        });
    }
    // An existing alarm message object of that type and function.
    void MitAlarmObjekt(NobexUlvoEts::TEnumObjectType eTyp, const char* pszFunktion)
    {
        // The six flags give the "K-SU--" of the expected entries: true, false, true, true, false,
        // false. The 30 near the end is the identifier that shows there as id=30.
        pAlarmObjekt = std::make_unique<NobexUlvoEts::TUlvoObjekt>(Host.Host(), 1, 1, "Alarmmeldung", true, false,
                                                                   true, true, false, false, 0, -1000, 0, eTyp, 30, 90);
        pAlarmObjekt->SetObjFunctionName(pszFunktion);
    }

    TFakeHostWindow Host;
    KavTest::TModifyMitschnitt Mitschnitt{Host};
    std::unique_ptr<NobexUlvoEts::TObjektBasis> pAlarmObjekt;
};

TEST_F(TKavSystemTest, WritesAndReadsItsRecord)
{
    // System 0 is passed in, yet the record shows 1: a panel system made without a system takes
    // its own handle.
    TKavSystem System(Host.Host(), 0, 0, "Panel Flur", 4711, 3, 1);
    System.SetPosId(1);
    System.SetPhysAdr("1.1.5");
    System.SetAlarmFunktion(true);
    System.SetAlarmDatenformat(TKavSystem::eadWertetelegramm);
    System.SetAlarmWert(200);
    System.SetSchaltwert(false);
    System.SetWertZuruecksetzen(true);
    EXPECT_EQ(KavTest::Zeile(System), g_pszZeile);

    TDatenStruktur d = KavTest::Datensatz(g_pszZeile);
    // As the device instance loads it: ETS device id and counter 0 until the record is read.
    TKavSystem Geladen(Host.Host(), d.System, d.Parent, d.Name, 0, 0, d.Handle);
    Geladen.InitFromDB(d);
    EXPECT_EQ(Geladen.GetSystemHandle(), 1);
    EXPECT_EQ(Geladen.GetDeviceNr(), 4711);
    EXPECT_EQ(Geladen.GetObjektCounter(), 3);
    EXPECT_TRUE(Geladen.GetAlarmFunktion());
    EXPECT_EQ(Geladen.GetAlarmDatenformat(), TKavSystem::eadWertetelegramm);
    EXPECT_EQ(Geladen.GetAlarmWert(), 200);
    EXPECT_FALSE(Geladen.GetSchaltwert());
    EXPECT_TRUE(Geladen.GetWertZuruecksetzen());
    EXPECT_EQ(KavTest::Zeile(Geladen), g_pszZeile);
}

// The handle must appear twice in the text, as handle and as system. The defaults are alarm off,
// switching telegram, value 255, switching value on and reset off.
TEST_F(TKavSystemTest, NewSystemIsItsOwnSystemWithTheAlarmDefaults)
{
    TKavSystem System(Host.Host(), 0, 0, "Panel Flur", 4711, -1, 0);
    System.SetPosId(1);
    const std::string h = std::to_string(System.GetHandle());
    EXPECT_EQ(KavTest::Zeile(System), h + ",Panel Flur,109,0," + h +
                                          ",0,1,0,0,4711,-1,0,255,0,0,0,0,0,0,0,0,0,0,0,0,"
                                          "0,0,0,0,1,0,0,0,0,0,,,,,,Ende");
}

// The alarm is off in a new panel and the host knows no alarm object, so there is nothing to add
// or remove. CreateObjects still looks once, sends no request and counts that as success.
TEST_F(TKavSystemTest, NewPanelWithoutAlarmFunctionAsksForNoObject)
{
    TKavSystem System(Host.Host(), 0, 0, "Panel", 4711, -1, 1);
    EXPECT_TRUE(System.CreateObjects());
    EXPECT_TRUE(Mitschnitt.lstAnfragen.empty());
    ASSERT_EQ(Host.Anzahl(WM_USER_FINDOBJECT), 1);
    for (const auto& n : Host.Nachrichten())
        if (n.nMsg == WM_USER_FINDOBJECT) {
            EXPECT_EQ(n.wParam, 30u);
            EXPECT_EQ(n.lParam, 1);
        }
}

// One row of the table: the alarm settings, the object already there, the two arguments of
// ModifyAlarmmeldungObjekt and the entries that must come out.
struct TAlarmFall
{
    // Becomes the suffix of the test name, so it has to be unique and may hold only letters,
    // digits and underscores.
    const char* pszName;
    bool bAlarm;
    // 0 is the switching telegram (typ=1, EIS 1), 1 the value telegram (typ=8, EIS 6).
    int eFormat;
    NobexUlvoEts::TEnumObjectType eVorhanden; // eotKeinObjekt: no object yet
    // With true an existing object is removed and none is made, even while the alarm is on.
    bool bLoeschen;
    // Adds "fragen" to every entry of the request, for removing and for creating alike.
    bool bAbfrage;
    std::vector<std::string> lstErwartet;
};

class TKavSystemAlarmTest : public TKavSystemTest, public ::testing::WithParamInterface<TAlarmFall>
{
};

TEST_P(TKavSystemAlarmTest, BringsTheAlarmObjectInLineInOneRequest)
{
    const TAlarmFall& Fall = GetParam();
    // The function name has to fit the type, because a removal entry describes the object as it
    // exists and not as the new format would make it.
    if (Fall.eVorhanden != NobexUlvoEts::T_DB_EnumObjektBasis::eotKeinObjekt)
        MitAlarmObjekt(Fall.eVorhanden, Fall.eVorhanden == 1 ? "Schalten, EIS 1" : "Wert, EIS 6");
    TKavSystem System(Host.Host(), 0, 0, "Panel", 4711, -1, 1);
    System.SetAlarmFunktion(Fall.bAlarm);
    System.SetAlarmDatenformat(Fall.eFormat);
    EXPECT_TRUE(System.ModifyAlarmmeldungObjekt(Fall.bLoeschen, Fall.bAbfrage));
    // Stops the test before the index below if no request came. A replacement also has to fit into
    // this one request.
    ASSERT_EQ(Mitschnitt.Zeilen().size(), 1u);
    EXPECT_EQ(Mitschnitt.Zeilen()[0], Fall.lstErwartet);
    Host.Pump();
    // One tree sort for the whole request, even when it removes one object and adds another.
    EXPECT_EQ(Host.Anzahl(WM_USER_TREESORT), 1);
}

// In the second case the format is 1 but a 1-bit object exists. The old typ=1 entry goes out first
// and the typ=8 entry follows, since both use identifier 30. The last case has a matching object
// and deletes it without replacing it.
INSTANTIATE_TEST_SUITE_P(
    Faelle, TKavSystemAlarmTest,
    ::testing::Values(
        TAlarmFall{"SwitchingTelegram", true, 0, NobexUlvoEts::T_DB_EnumObjektBasis::eotKeinObjekt, false, false,
                   {"art=0 mem=3 owner=1 'Alarmmeldung' 'Schalten, EIS 1' typ=1 id=30 pos=-1000 K-SU-- neu"}},
        TAlarmFall{"ValueTelegramReplacesTheSwitchingObject", true, 1, NobexUlvoEts::T_DB_EnumObjektBasis::eot1Bit,
                   false, true,
                   {"art=0 mem=3 owner=1 'Alarmmeldung' 'Schalten, EIS 1' typ=1 id=30 pos=-1000 K-SU-- weg fragen",
                    "art=0 mem=3 owner=1 'Alarmmeldung' 'Wert, EIS 6' typ=8 id=30 pos=-1000 K-SU-- neu fragen"}},
        TAlarmFall{"AlarmOffRemovesTheObject", false, 1, NobexUlvoEts::T_DB_EnumObjektBasis::eot1Byte, false, true,
                   {"art=0 mem=3 owner=1 'Alarmmeldung' 'Wert, EIS 6' typ=8 id=30 pos=-1000 K-SU-- weg fragen"}},
        TAlarmFall{"DeleteOnlyCreatesNothing", true, 0, NobexUlvoEts::T_DB_EnumObjektBasis::eot1Bit, true, false,
                   {"art=0 mem=3 owner=1 'Alarmmeldung' 'Schalten, EIS 1' typ=1 id=30 pos=-1000 K-SU-- weg"}}),
    [](const ::testing::TestParamInfo<TAlarmFall>& Info) { return std::string(Info.param.pszName); });

class TKavSystemGridTest : public TKavSystemTest
{
protected:
    TKavSystemGridTest() : System(Host.Host(), 0, 0, "Panel", 4711, -1, 1) { Grid.Reset(2); }
    // Clears the grid first, so a test can build again after each change without rows left from
    // before.
    void Baue()
    {
        Grid.Reset(2);
        System.BuildInfoWindow(&Grid, nullptr, false, -1, -1);
    }
    // The lookup takes system, parent and handle: the panel is its own system 1, has parent 0 and
    // handle 1.
    TDatenStruktur* Datensatz() { return Host.Finde(1, 0, 1); }

    TKavSystem System;
    TDrawGridSE Grid;
};

TEST_F(TKavSystemGridTest, ShowsTheAlarmRowsThatTheSettingsUse)
{
    Baue();
    EXPECT_EQ(KavTest::Captions(Grid), (std::vector<std::string>{"Alarmfunktion nach Abziehen des Anwendermoduls"}));
    System.SetAlarmFunktion(true);
    Baue();
    EXPECT_EQ(KavTest::Captions(Grid),
              (std::vector<std::string>{"Alarmfunktion nach Abziehen des Anwendermoduls", "Datenformat", "Schaltwert",
                                        "Wert zurücksetzen"}));
    // The new format swaps a row instead of adding one: "Schaltwert" goes, "Wert (0..255)" takes
    // its place and the count stays at four.
    System.SetAlarmDatenformat(TKavSystem::eadWertetelegramm);
    Baue();
    EXPECT_EQ(KavTest::Captions(Grid),
              (std::vector<std::string>{"Alarmfunktion nach Abziehen des Anwendermoduls", "Datenformat",
                                        "Wert (0..255)", "Wert zurücksetzen"}));
}

TEST_F(TKavSystemGridTest, SwitchingTheAlarmOnCreatesTheObjectAndStoresTheRecord)
{
    Baue();
    // With the alarm off the grid has a single row, so the row number needs no search.
    Grid.UserSelectCell(1, 0);
    Grid.UserSelectComboItem(1); // "Ja"
    Host.Pump();
    EXPECT_TRUE(System.GetAlarmFunktion());
    ASSERT_EQ(Mitschnitt.Zeilen().size(), 1u);
    EXPECT_EQ(Mitschnitt.Zeilen()[0],
              (std::vector<std::string>{
                  "art=0 mem=3 owner=1 'Alarmmeldung' 'Schalten, EIS 1' typ=1 id=30 pos=-1000 K-SU-- neu fragen"}));
    ASSERT_NE(Datensatz(), nullptr);
    EXPECT_TRUE(Datensatz()->Bool3);
    EXPECT_EQ(Host.Anzahl(WM_USER_ABGLEICHFORMVERW), 1);
    EXPECT_EQ(Host.Anzahl(WM_USER_AKTUALISIEREANSICHT), 1);
}

TEST_F(TKavSystemGridTest, ARefusedFormatChangeKeepsTheOldFormatAndWritesNothing)
{
    System.SetAlarmFunktion(true);
    Baue();
    // Set after the grid is built, so that the refusal meets the edit itself.
    Mitschnitt.nAntwort = 0;
    Grid.UserSelectCell(1, KavTest::FindeZeile(Grid, "Datenformat"));
    Grid.UserSelectComboItem(1); // "Wertetelegramm, 1 Byte, EIS 6"
    Host.Pump();
    EXPECT_EQ(System.GetAlarmDatenformat(), TKavSystem::eadSchalttelegramm);
    // One attempt and no second try. It also shows that neither the setters nor building the grid
    // sent a request.
    EXPECT_EQ(Mitschnitt.lstAnfragen.size(), 1u);
    EXPECT_EQ(Host.Anzahl(WM_USER_GETNEBENDATENSATZ), 0);
    EXPECT_EQ(Host.Anzahl(WM_USER_ABGLEICHFORMVERW), 0);
    // The grid goes back to the old value.
    EXPECT_EQ(Host.Anzahl(WM_USER_AKTUALISIEREANSICHT), 1);
}

TEST_F(TKavSystemGridTest, ValueAndResetAreStoredWithoutObjectRequest)
{
    // The value row exists only with the alarm on and the value telegram chosen, so both are set
    // before the grid is built.
    System.SetAlarmFunktion(true);
    System.SetAlarmDatenformat(TKavSystem::eadWertetelegramm);
    Baue();
    Grid.UserSelectCell(1, KavTest::FindeZeile(Grid, "Wert (0..255)"));
    Grid.UserSetSpinValue(17);
    // Selecting this cell leaves the spin and stores the 17; the combo stores its choice at once.
    Grid.UserSelectCell(1, KavTest::FindeZeile(Grid, "Wert zurücksetzen"));
    Grid.UserSelectComboItem(1);
    Host.Pump();
    // Value and reset are plain settings that leave type and existence of the alarm object alone.
    EXPECT_TRUE(Mitschnitt.lstAnfragen.empty());
    ASSERT_NE(Datensatz(), nullptr);
    EXPECT_EQ(Datensatz()->Param7, 17);
    EXPECT_TRUE(Datensatz()->Bool6);
    // One notice for each of the two edits.
    EXPECT_EQ(Host.Anzahl(WM_USER_AKTUALISIEREANDERE), 2);
}

} // namespace
