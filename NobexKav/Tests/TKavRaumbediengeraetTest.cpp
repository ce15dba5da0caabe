// Tests of the room panel device: its record in both directions, its clock objects and its grid.
#include <gtest/gtest.h>

#include "KavTestHilfe.h"
#include "TKavRaumbediengeraet.h"

using namespace NobexBasic;
using namespace NobexKav;
using NobexBasicTest::TFakeHostWindow;

namespace {

// Every field of its own value, so that a field in the wrong place shows.
const char* const g_pszZeile = "7,Raumbediengerät,6331,1,1,0,2,0,0,3,0,2,3,5,30,0,0,3,255,1,1,100,7,0,0,"
                               "0,0,0,1,1,1,0,0,0,0,,,,,,Ende";

// Host is a member of the fixture, so a panel made in a test body is destroyed before the window
// it talks to. Every test starts with a new host and message counts of zero.
class TKavRaumbediengeraetTest : public ::testing::Test
{
protected:
    TFakeHostWindow Host;
};

// The record goes full circle: setters to text, text to record, record into a second panel, and
// that panel back to the same text. The last comparison also covers fields that no getter is asked
// for.
TEST_F(TKavRaumbediengeraetTest, WritesAndReadsItsRecord)
{
    TKavRaumbediengeraet Panel(Host.Host(), 1, 1, Ansi("Raumbediengerät"), 7);
    Panel.SetPosId(2);
    Panel.SetDatumFormat(3);
    Panel.SetUhrzeitFormat(0);
    // A signal fills four neighbouring fields: pitch, volume, duration, pause. Signal 1 lies in
    // Param6 to Param9, signal 2 in Param10 to Param13 and signal 3 in Param14 to Param17.
    Panel.SetSignal(1, {2, 3, 5, 30});
    Panel.SetSignal(2, {0, 0, 3, 255});
    Panel.SetSignal(3, {1, 1, 100, 7});
    Panel.SetAnzeigeAmPm(true);
    Panel.SetDatumUhrzeitAnfordern(true);
    Panel.SetFlag6(true);
    EXPECT_EQ(KavTest::Zeile(Panel), g_pszZeile);

    TDatenStruktur d = KavTest::Datensatz(g_pszZeile);
    // System, parent, name and handle come in through the constructor; the settings follow with
    // InitFromDB.
    TKavRaumbediengeraet Geladen(Host.Host(), d.System, d.Parent, d.Name, d.Handle);
    Geladen.InitFromDB(d);
    EXPECT_EQ(Geladen.GetPosId(), 2);
    EXPECT_EQ(Geladen.GetDatumFormat(), 3);
    EXPECT_EQ(Geladen.GetUhrzeitFormat(), 0);
    EXPECT_EQ(Geladen.GetSignal(1), (TKavRaumbediengeraet::TSignal{2, 3, 5, 30}));
    EXPECT_EQ(Geladen.GetSignal(2), (TKavRaumbediengeraet::TSignal{0, 0, 3, 255}));
    EXPECT_EQ(Geladen.GetSignal(3), (TKavRaumbediengeraet::TSignal{1, 1, 100, 7}));
    EXPECT_TRUE(Geladen.GetAnzeigeAmPm());
    EXPECT_TRUE(Geladen.GetDatumUhrzeitAnfordern());
    EXPECT_TRUE(Geladen.GetFlag6());
    EXPECT_EQ(KavTest::Zeile(Geladen), g_pszZeile);
}

TEST_F(TKavRaumbediengeraetTest, NewPanelWritesTheDefaultsTheReconstructionFallsBackTo)
{
    TKavRaumbediengeraet Panel(Host.Host(), 1, 1, Ansi("Raumbediengerät"), 0);
    Panel.SetPosId(2);
    // The panel was made with handle 0, so the expected text is built from the handle it reports.
    const std::string sHandle = std::to_string(Panel.GetHandle());
    // "TT.MM.JJ", 24 hours, no AM/PM, each signal "Mittel", "Mittel", 1 s, 1 s.
    EXPECT_EQ(KavTest::Zeile(Panel), sHandle + ",Raumbediengerät,6331,1,1,0,2,0,0,0,1,1,2,10,10,1,2,10,10,1,2,10,10,"
                                               "0,0,0,0,0,0,0,0,0,0,0,0,,,,,,Ende");
}

TEST_F(TKavRaumbediengeraetTest, SignalNumbersOutsideOneToThreeAreRefused)
{
    TKavRaumbediengeraet Panel(Host.Host(), 1, 1, "Panel", 7);
    // 0 and 4 are the nearest numbers outside the range. One goes to the getter and one to the
    // setter, so each has to check for itself.
    EXPECT_THROW(Panel.GetSignal(0), ERangeError);
    EXPECT_THROW(Panel.SetSignal(4, {}), ERangeError);
}

TEST_F(TKavRaumbediengeraetTest, CreateObjectsAsksForTimeSignalAndDateInOneRequest)
{
    // The recorder has to be in place before CreateObjects, or the request would pass unseen.
    KavTest::TModifyMitschnitt Mitschnitt(Host);
    TKavRaumbediengeraet Panel(Host.Host(), 1, 1, "Panel", 7);
    EXPECT_TRUE(Panel.CreateObjects());
    // The outer list holds the requests and the inner one the entries of a request, so two
    // separate requests with the same entries would fail here.
    const std::vector<std::vector<std::string>> lstErwartet = {{
        "art=0 mem=0 owner=7 'Zeitsignal' 'Zeit, EIS 3' typ=10 id=38 pos=-1500 K-S--- neu",
        "art=0 mem=0 owner=7 'Datum' 'Datum, EIS 4' typ=10 id=13 pos=-1000 K-S--- neu",
    }};
    EXPECT_EQ(Mitschnitt.Zeilen(), lstErwartet);
    for (const auto& e : Mitschnitt.lstAnfragen.at(0))
        EXPECT_EQ(e.recObjekt.pParent, &Panel);

    // The tree sort is posted, not sent, so it is counted after the queue has run.
    Host.Pump();
    ASSERT_EQ(Host.Anzahl(WM_USER_TREESORT), 1);
    const auto& TreeSort = Host.Nachrichten().back();
    EXPECT_EQ(TreeSort.nMsg, WM_USER_TREESORT);
    EXPECT_EQ(TreeSort.wParam, 0u);
    // The address goes through TDataBasis first, because the receiver gets a bare number and a
    // base class part may lie at another address than the whole object.
    EXPECT_EQ(TreeSort.lParam, reinterpret_cast<LPARAM>(static_cast<TDataBasis*>(&Panel)));
}

TEST_F(TKavRaumbediengeraetTest, RefusedObjectsAnswerFalseWithoutTreeSort)
{
    KavTest::TModifyMitschnitt Mitschnitt(Host);
    Mitschnitt.nAntwort = 0;
    TKavRaumbediengeraet Panel(Host.Host(), 1, 1, "Panel", 7);
    EXPECT_FALSE(Panel.CreateObjZeitsignalAndDatum());
    // Without the pump a posted tree sort could still be waiting, and the count of 0 would prove
    // nothing.
    Host.Pump();
    EXPECT_EQ(Host.Anzahl(WM_USER_TREESORT), 0);
}

// Host belongs to the base class and so exists before Panel, whose constructor needs it. Column 1
// of the two-column grid holds the values.
class TKavRaumbediengeraetGridTest : public TKavRaumbediengeraetTest
{
protected:
    TKavRaumbediengeraetGridTest() : Panel(Host.Host(), 1, 1, "Panel", 7) { Grid.Reset(2); }

    // The grid is not cleared here; a test that builds a second time calls Grid.Reset(2) first.
    void Baue() { Panel.BuildInfoWindow(&Grid, nullptr, false, -1, -1); }
    // The record that the host keeps for the panel (fetched by the panel after an edit).
    TDatenStruktur* Datensatz() { return Host.Finde(1, 1, 7); }

    TKavRaumbediengeraet Panel;
    TDrawGridSE Grid;
};

TEST_F(TKavRaumbediengeraetGridTest, ShowsAmPmOnlyWithTheTwelveHourFormat)
{
    const std::vector<std::string> lstSignal = {"Tonhöhe", "Lautstärke", "Tondauer (0,3..25,5) * 1 sek",
                                                "Tonpause (0,3..25,5) * 1 sek"};
    std::vector<std::string> lstErwartet = {"Datum", "Uhrzeit"};
    for (const char* pszTitel : {"Signal 1", "Signal 2", "Signal 3"}) {
        lstErwartet.push_back(pszTitel);
        lstErwartet.insert(lstErwartet.end(), lstSignal.begin(), lstSignal.end());
    }
    Baue();
    EXPECT_EQ(KavTest::Captions(Grid), lstErwartet);

    Panel.SetUhrzeitFormat(TKavRaumbediengeraet::euf12Stunden);
    Grid.Reset(2);
    Baue();
    // Index 2 is the place right after "Datum" and "Uhrzeit", so the position of the new row is
    // checked too.
    lstErwartet.insert(lstErwartet.begin() + 2, "Anzeige AM/PM");
    EXPECT_EQ(KavTest::Captions(Grid), lstErwartet);
    // Duration and pause are shown in seconds.
    const TCell* pDauer = Grid.GetCell(1, KavTest::FindeZeile(Grid, "Tondauer (0,3..25,5) * 1 sek"));
    ASSERT_NE(pDauer, nullptr);
    // The record counts tenths of a second: the default 10 shows as 1.0, and the limits 0.3 and
    // 25.5 stand for 3 and 255.
    EXPECT_EQ(pDauer->dSpinWert, 1.0);
    EXPECT_EQ(pDauer->dSpinMin, 0.3);
    EXPECT_EQ(pDauer->dSpinMax, 25.5);
}

TEST_F(TKavRaumbediengeraetGridTest, TwentyFourHoursClearsAmPmAndStoresTheRecord)
{
    // Twelve hours with AM/PM on is the one state in which the later change can show that it
    // clears the flag.
    Panel.SetUhrzeitFormat(TKavRaumbediengeraet::euf12Stunden);
    Panel.SetAnzeigeAmPm(true);
    Baue();
    Grid.UserSelectCell(1, KavTest::FindeZeile(Grid, "Uhrzeit"));
    Grid.UserSelectComboItem(1); // "24 Stunden"
    Host.Pump();

    EXPECT_EQ(Panel.GetUhrzeitFormat(), TKavRaumbediengeraet::euf24Stunden);
    EXPECT_FALSE(Panel.GetAnzeigeAmPm());
    ASSERT_NE(Datensatz(), nullptr);
    EXPECT_EQ(Datensatz()->Param5, 1);
    EXPECT_FALSE(Datensatz()->Bool4);
    // The grid loses its AM/PM row: the view is rebuilt.
    EXPECT_EQ(Host.Anzahl(WM_USER_AKTUALISIEREANSICHT), 1);
    EXPECT_EQ(Host.Anzahl(WM_USER_AKTUALISIEREANDERE), 1);
}

TEST_F(TKavRaumbediengeraetGridTest, EditsOfTheSignalsReachTheirOwnFields)
{
    Baue();
    // The last argument picks the occurrence of a caption that repeats for every signal: 3 is the
    // volume of signal 3. Without it the first one is taken.
    Grid.UserSelectCell(1, KavTest::FindeZeile(Grid, "Lautstärke", 3));
    Grid.UserSelectComboItem(3); // "Laut"
    Grid.UserSelectCell(1, KavTest::FindeZeile(Grid, "Tondauer (0,3..25,5) * 1 sek", 2));
    Grid.UserSetSpinValue(2.5);
    // Selecting another cell leaves the one before, which stores the 2.5 as 25. The last edit has
    // no successor and needs UserLeaveCell.
    Grid.UserSelectCell(1, KavTest::FindeZeile(Grid, "Tonpause (0,3..25,5) * 1 sek", 1));
    Grid.UserSetSpinValue(0.1); // below the limit: the spin keeps 0.3
    Grid.UserLeaveCell();

    EXPECT_EQ(Panel.GetSignal(1), (TKavRaumbediengeraet::TSignal{1, 2, 10, 3}));
    EXPECT_EQ(Panel.GetSignal(2), (TKavRaumbediengeraet::TSignal{1, 2, 25, 10}));
    EXPECT_EQ(Panel.GetSignal(3), (TKavRaumbediengeraet::TSignal{1, 3, 10, 10}));
    ASSERT_NE(Datensatz(), nullptr);
    // The field number is 6 + 4 * (signal - 1) + place in the signal. Volume of signal 3: 6 + 8 +
    // 1 = 15; duration of signal 2: 6 + 4 + 2 = 12; pause of signal 1: 6 + 0 + 3 = 9.
    EXPECT_EQ(Datensatz()->Param15, 3);
    EXPECT_EQ(Datensatz()->Param12, 25);
    EXPECT_EQ(Datensatz()->Param9, 3);
}

// Both kinds of cell are tried, a combo set to the value it has and a spin that is entered and
// left. Neither may fetch the record or tell other views.
TEST_F(TKavRaumbediengeraetGridTest, UnchangedValuesWriteNothing)
{
    Baue();
    Grid.UserSelectCell(1, KavTest::FindeZeile(Grid, "Datum"));
    Grid.UserSelectComboItem(0); // already "TT.MM.JJ"
    Grid.UserSelectCell(1, KavTest::FindeZeile(Grid, "Tondauer (0,3..25,5) * 1 sek"));
    Grid.UserLeaveCell();
    Host.Pump();
    EXPECT_EQ(Host.Anzahl(WM_USER_GETNEBENDATENSATZ), 0);
    EXPECT_EQ(Host.Anzahl(WM_USER_AKTUALISIEREANDERE), 0);
}

} // namespace
