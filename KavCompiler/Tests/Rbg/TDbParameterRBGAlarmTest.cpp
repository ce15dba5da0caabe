// The alarm table reader on its own: the panel's alarm messages by type, numbered in the filtered
// table's order, their fields and the first side record's condition, a foreign module's alarm left
// out, and a broken side-record chain.
#include "TRbgFixture.h"

#include "TDbParameterRBGAlarm.h"

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

class TDbParameterRBGAlarmTest : public TRbgFixture
{
protected:
    static constexpr int hLinie = 20;

    // The panel with one menu line below level 1, and what the test adds.
    std::unique_ptr<TCompiler> Lauf(std::vector<TSatz> Dazu)
    {
        std::vector<TSatz> v = Panel();
        v.push_back(TSatz(hLinie, ncKavZeileDisplayEbene1, hEbene1));
        v.insert(v.end(), Dazu.begin(), Dazu.end());
        return TRbgFixture::Lauf(Text({v}));
    }
};

} // namespace

// Rows in the order of the records (not of their handles), with the record's values also where its
// texts are empty; only the first of two side records gives the condition. An alarm below another
// record than the panel passes the type filter but is not read.
TEST_F(TDbParameterRBGAlarmTest, ReadsThePanelsAlarmsInTableOrder)
{
    TSatz Erste(60, ncKavAlarmMeldung, hLinie);
    Erste.Next(1060).P(10, 7).P(11, 0x102).P(12, 3).P(13, 1).P(14, 33).P(15, 0x100).P(16, 1);
    Erste.Ds.String3 = "Alarm";
    Erste.Ds.String4 = "alarm";
    Erste.Ds.String5 = "21.5";
    TSatz Zweite(50, ncKavAlarmMeldung, hLinie);
    Zweite.Next(1050);
    auto p = Lauf({Erste, TSatz(1060, 2, 60).Next(1061).P(7, 1), TSatz(1061, 2, 60).P(7, 0), Zweite,
                   TSatz(1050, 2, 50), TSatz(500, ncKavZeileDisplayEbene1, 0),
                   TSatz(70, ncKavAlarmMeldung, 500).Next(1070), TSatz(1070, 2, 70)});
    TDbParameterRBGAlarm Tabelle(hPanel);
    Tabelle.Einlesen(p.get());

    EXPECT_EQ(Tabelle.nAnzahlAlarme, 2);
    ASSERT_EQ(Tabelle.Alarme.size(), 2u);
    const TDbKavAlarm& a = Tabelle.Alarme[0];
    EXPECT_EQ(a.nHandle, 60);
    EXPECT_EQ(a.nAlarmNr, 1);
    EXPECT_EQ(a.nParent, hLinie);
    EXPECT_EQ(a.nPrioritaet, 7);
    EXPECT_EQ((std::vector<int>{a.eLcdBeleuchtung, a.eAkustischerAlarm, a.bWiedervorlage, a.eZeitWiedervorlage,
                                a.bAlarmWert, a.bQuittierWert}),
              (std::vector<int>{2, 3, 1, 33, 0, 1}))
        << "the low bytes";
    EXPECT_EQ(a.sText1, "Alarm");
    EXPECT_EQ(a.sText2, "alarm");
    EXPECT_EQ(a.sWert, "21.5");
    EXPECT_EQ(a.eAlarmbedingung, 1) << "of the first side record";
    EXPECT_EQ(a.wModulNr, 0);
    EXPECT_EQ(a.wDatenpunktNr, 0xFFFF);

    const TDbKavAlarm& b = Tabelle.Alarme[1];
    EXPECT_EQ(b.nHandle, 50);
    EXPECT_EQ(b.nAlarmNr, 2);
    EXPECT_EQ((std::vector<AnsiString>{b.sText1, b.sText2, b.sWert}), (std::vector<AnsiString>{"", "", ""}));
    EXPECT_EQ(b.eAlarmbedingung, 0);
}

TEST_F(TDbParameterRBGAlarmTest, APanelWithoutAlarmsHasNoRows)
{
    auto p = Lauf({});
    TDbParameterRBGAlarm Tabelle(hPanel);
    Tabelle.Einlesen(p.get());
    EXPECT_EQ(Tabelle.nAnzahlAlarme, 0);
    EXPECT_TRUE(Tabelle.Alarme.empty());
}

// A Next that names no record ends the reading with the row reader's finding, named after its unit.
TEST_F(TDbParameterRBGAlarmTest, ABrokenSideRecordChainIsTheNextFinding)
{
    auto p = Lauf({TSatz(60, ncKavAlarmMeldung, hLinie).Next(1060), TSatz(1060, 2, 60).Next(1061)});
    TDbParameterRBGAlarm Tabelle(hPanel);
    Dialogs->Expect(IDOK, "TDbKavAlarm::Einlesen()-Error", "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)\n");
    EXPECT_THROW(Tabelle.Einlesen(p.get()), KavZielsystem::E_ErrorStr);
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_TRUE(Dialogs->Shown()[0].sText.str().starts_with(
        "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)\nFile: DbKavAlarm\nLine: "))
        << Dialogs->Shown()[0].sText.str();
    EXPECT_TRUE(Tabelle.Alarme.empty());
}

} // namespace KavCompilerTest
