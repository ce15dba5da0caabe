// Tests of the lock behaviour: its rows by number of rockers and behaviour, the lock object kept in
// step with the behaviour, the other rows' records, paste.

#include <gtest/gtest.h>

#include "E_DataBasis.h"
#include "TTsSperrverhalten.h"
#include "WippenTestHilfe.h"

namespace WippenTest {
namespace {

using NobexBasic::WM_USER_ABGLEICHFORMVERW;
using NobexBasic::WM_USER_AKTUALISIEREANSICHT;
using NobexBasic::WM_USER_SETACTIVECELL;
using NobexModulTs::TTsSperrverhalten;

// Checks the node that decides how a sensor is locked and keeps a lock object in step with that
// choice. Codes 0, 1 and 3 need the object and code 2, not locked, does without it, so a change of
// the behaviour row sends request 3 to the host to add or remove it. If the object is linked and
// the user declines its removal, the old behaviour stays in node, record and grid. Other rows
// write their field and refresh the view, and a paste changes the node alone.
constexpr int ncSensor = 300;

class Sperrverhalten : public TWippenFixture
{
protected:
    // A new node as the host creates it: record written, then CreateObjects.
    TTsSperrverhalten* Neues(int nTasten)
    {
        TTsSperrverhalten* p =
            Neu(std::make_unique<TTsSperrverhalten>(Host.Host(), ncSystem, ncSensor, "Sperren", nTasten, 0));
        p->SetPosId(1);
        Host.Kav().SchreibeDatensatz(p);
        // CreateObjects already sends one request to the host. Vergiss drops it, so that at(0) in
        // a test finds the request of the first edit.
        EXPECT_TRUE(p->CreateObjects());
        Vergiss();
        return p;
    }
    // The variant of the lock object: 0 while there is none, 1 once it exists.
    int SperrObjekt(const TTsSperrverhalten* p) const { return Host.VarianteVon(p->GetHandle(), 1810); }
};

// One case of the row table: number of keys, behaviour code and the row ids expected from top to
// bottom.
struct TZeilenFall
{
    int nTasten;
    int nVerhalten;
    std::vector<int> lstRowIds;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TZeilenFall. Without it a failing case would be printed as raw bytes.
void PrintTo(const TZeilenFall& f, std::ostream* os)
{
    *os << f.nTasten << " keys, behaviour " << f.nVerhalten;
}

// Row 1 is the behaviour and row 0, the polarity, comes last where there is a lock object.
// Behaviour 0 adds one row per rocker from id 2 on, so 8 keys give 8 / 2 = 4 rows, 2 to 5.
// Behaviour 3 adds row 6 for the rocker to follow. Fewer than 2 or more than 8 keys show nothing.
const TZeilenFall g_aZeilen[] = {
    {2, 2, {1}},
    {2, 0, {1, 2, 0}},
    {3, 0, {1, 2, 0}}, // one rocker: the remainder is dropped
    {4, 0, {1, 2, 3, 0}},
    {8, 0, {1, 2, 3, 4, 5, 0}},
    {4, 1, {1, 0}},
    {6, 3, {1, 6, 0}},
    {0, 0, {}},
    {1, 3, {}},
    {10, 0, {}},
};

// Sperrverhalten is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class SperrverhaltenZeilen : public Sperrverhalten, public ::testing::WithParamInterface<TZeilenFall>
{
};

TEST_P(SperrverhaltenZeilen, ShowTheRowsOfTheBehaviour)
{
    const TZeilenFall& f = GetParam();
    TTsSperrverhalten* p = Neues(f.nTasten);
    // The code is set in the node without writing the record, so the rows must follow the node's
    // state.
    p->SetSperrverhalten(static_cast<TTsSperrverhalten::TEnumSperrverhalten>(f.nVerhalten));
    Baue(p, 1, 0);
    EXPECT_EQ(RowIds(), f.lstRowIds);
    EXPECT_EQ(Gepostet(), f.lstRowIds.empty() ? std::vector<UINT>{} : std::vector<UINT>{WM_USER_SETACTIVECELL});
    for (const int nRowId : f.lstRowIds)
        EXPECT_EQ(Wert(nRowId).nHelpIndex, 1025 + nRowId);
}

// The empty first argument leaves the test names without a prefix.
INSTANTIATE_TEST_SUITE_P(, SperrverhaltenZeilen, ::testing::ValuesIn(g_aZeilen));

TEST_F(Sperrverhalten, ChoicesFollowTheNumberOfRockers)
{
    // With one rocker there is no other to follow, so the fourth choice is absent from the list.
    TTsSperrverhalten* p = Neues(2);
    Baue(p);
    EXPECT_EQ(Grid.RowCount(), 1); // the first row fills the grid's last row
    EXPECT_EQ(Caption(1).sText, "Sperrverhalten");
    EXPECT_EQ(Auswahl(1), (std::vector<std::string>{"Einzelne Wippe gesperrt", "Tastsensor gesperrt",
                                                    "Tastsensor nicht gesperrt"}));
    EXPECT_EQ(Wert(1).sText, "Tastsensor nicht gesperrt");

    // Six keys are three rockers, and that number appears in the text of the last choice, "1..3",
    // as well as in the length of the list in row 6.
    p->SetTastenanzahl(6);
    p->SetSperrverhalten(TTsSperrverhalten::esvWieWippe);
    Baue(p);
    EXPECT_EQ(Auswahl(1).back(), "Verhalten aller Wippen wie Wippe 1..3?");
    EXPECT_EQ(Auswahl(6), (std::vector<std::string>{"Wippe 1", "Wippe 2", "Wippe 3"}));
    // The rocker to follow is stored from 0, so the default 1 is displayed as "Wippe 2".
    EXPECT_EQ(Wert(6).sText, "Wippe 2");
    EXPECT_EQ(Caption(0).sText, Ansi("Polarität Sperrobjekt"));
    EXPECT_EQ(Wert(0).sText, "Nicht invertiert (Sperren = 1)");

    p->SetSperrverhalten(TTsSperrverhalten::esvEinzelneWippe);
    Baue(p);
    // Rocker n has row id n + 1, which makes row 3 the one for rocker 2.
    EXPECT_EQ(Caption(3).sText, "Wippe 2 gesperrt?");
    EXPECT_EQ(Wert(3).sText, "Nein");

    p->SetTastenanzahl(-1);
    EXPECT_EQ(p->GetTastenanzahl(), 6);
}

TEST_F(Sperrverhalten, LockObjectFollowsTheBehaviour)
{
    // Built without Neues, because that helper would clear the very request checked here.
    TTsSperrverhalten* pNeu = Neu(std::make_unique<TTsSperrverhalten>(Host.Host(), ncSystem, ncSensor, "Sperren", 4, 0));
    EXPECT_TRUE(pNeu->CreateObjects());
    // A new node is not locked: its request removes the lock object.
    const auto Erst = Host.Aufrufe(3).at(0);
    // nValue1 is 0 to remove and 1 to add the object. nValue4 is 0 from CreateObjects and 1 when
    // the user edits the row, as the calls below show.
    EXPECT_EQ(Erst.nValue1, 0);
    EXPECT_EQ(Erst.nValue2, 1810);
    EXPECT_EQ(Erst.nValue3, 1);
    EXPECT_EQ(Erst.nValue4, 0);

    TTsSperrverhalten* p = Neues(4);
    // The default behaviour is not locked, so there is no object before the edit.
    EXPECT_EQ(SperrObjekt(p), 0);
    Baue(p);
    const int nZeile = Zeile(1);
    Waehle(1, "Einzelne Wippe gesperrt");
    const auto a = Host.Aufrufe(3).at(0);
    EXPECT_EQ(a.nValue1, 1);
    EXPECT_EQ(a.nValue2, 1810);
    EXPECT_EQ(a.nValue3, 1);
    EXPECT_EQ(a.nValue4, 1);
    EXPECT_EQ(a.nHandle2, p->GetHandle());
    EXPECT_EQ(SperrObjekt(p), 1);
    EXPECT_EQ(Datensatz(p)->Param3, 0);
    EXPECT_EQ(Parameter(WM_USER_ABGLEICHFORMVERW), (std::vector<std::pair<WPARAM, LPARAM>>{{1, nZeile}}));
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT}));
    EXPECT_EQ(p->GetIcon(), 60);

    // Among the locking codes the presence request is repeated.
    Baue(p);
    // Clears the earlier request so that at(0) is the one for this edit. Codes 0 and 1 both need
    // the object; asking again must leave the existing one in place.
    Host.ClearAufrufe();
    Waehle(1, "Tastsensor gesperrt");
    EXPECT_EQ(Host.Aufrufe(3).at(0).nValue1, 1);
    EXPECT_EQ(SperrObjekt(p), 1);

    // The user keeps a linked lock object: the behaviour stays in the node and in the record.
    Host.Kav().FindeKommObjekt(p->GetHandle(), 25)->bVerknuepft = true;
    Baue(p);
    Vergiss();
    Dialogs->Expect(IDNO);
    Waehle(1, "Tastsensor nicht gesperrt");
    // The answer no undoes the change: the code is again 1, and the single refresh redraws the old
    // choice.
    EXPECT_EQ(p->GetSperrverhalten(), TTsSperrverhalten::esvTastsensorGesperrt);
    EXPECT_EQ(Datensatz(p)->Param3, 1);
    EXPECT_EQ(SperrObjekt(p), 1);
    EXPECT_EQ(Gepostet(), std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT});

    Baue(p);
    // The same edit with a yes removes the object even though it is linked, and only now does code
    // 2 reach the record.
    Dialogs->Expect(IDYES);
    Waehle(1, "Tastsensor nicht gesperrt");
    EXPECT_EQ(SperrObjekt(p), 0);
    EXPECT_EQ(Datensatz(p)->Param3, 2);

    EXPECT_TRUE(p->DeleteObjects());
    // Sets a locking code on purpose: DeleteObjects must ask for removal, nValue1 = 0, whatever
    // the behaviour says.
    p->SetSperrverhalten(TTsSperrverhalten::esvEinzelneWippe);
    Host.ClearAufrufe();
    EXPECT_TRUE(p->DeleteObjects());
    EXPECT_EQ(Host.Aufrufe(3).at(0).nValue1, 0);
}

// The behaviour to keep has code 0 here, a value that a plain check for "set" would mistake for
// nothing. Node, record and grid text are therefore each compared after the declined removal.
TEST_F(Sperrverhalten, KeptLinkedLockObjectLeavesBehaviourZeroInGridAndRecord)
{
    TTsSperrverhalten* p = Neues(4);
    Baue(p);
    Waehle(1, "Einzelne Wippe gesperrt");
    ASSERT_EQ(Datensatz(p)->Param3, 0);
    ASSERT_EQ(SperrObjekt(p), 1);

    Host.Kav().FindeKommObjekt(p->GetHandle(), 25)->bVerknuepft = true;
    Baue(p);
    Vergiss();
    Dialogs->Expect(IDNO);
    Waehle(1, "Tastsensor nicht gesperrt");
    const auto a = Host.Aufrufe(3).at(0);
    // The request did go out with nValue1 = 0; the no came while it was being handled, and the
    // node then took its old code back.
    EXPECT_EQ((std::vector<int>{a.nValue1, a.nValue2, a.nValue4}), (std::vector<int>{0, 1810, 1}));
    EXPECT_EQ(p->GetSperrverhalten(), TTsSperrverhalten::esvEinzelneWippe);
    EXPECT_EQ(Datensatz(p)->Param3, 0);
    EXPECT_EQ(SperrObjekt(p), 1);
    EXPECT_EQ(Gepostet(), std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT});
    Baue(p);
    EXPECT_EQ(Wert(1).sText, "Einzelne Wippe gesperrt");
}

TEST_F(Sperrverhalten, OtherRowsWriteTheirFieldsAndRefreshTheView)
{
    TTsSperrverhalten* p = Neues(8);
    p->SetSperrverhalten(TTsSperrverhalten::esvEinzelneWippe);
    Baue(p);
    // Row 4 is rocker 3, stored in Bool6: the flags for rockers 1 to 4 are Bool4 to Bool7. Row 0
    // goes to Bool3, where false means inverted.
    Waehle(4, "Ja");
    Waehle(0, "Invertiert (Sperren = 0)");
    const TDatenStruktur* d = Datensatz(p);
    EXPECT_TRUE(d->Bool6);
    EXPECT_FALSE(d->Bool4 || d->Bool5 || d->Bool7);
    EXPECT_FALSE(d->Bool3);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT, WM_USER_AKTUALISIEREANSICHT}));

    p->SetSperrverhalten(TTsSperrverhalten::esvWieWippe);
    Baue(p);
    Waehle(6, "Wippe 4");
    // "Wippe 4" is stored as 3, counted from 0.
    EXPECT_EQ(Datensatz(p)->Param4, 3);
    EXPECT_TRUE(Host.Aufrufe(3).empty()); // only the behaviour row touches the lock object

    Vergiss();
    // A repeated choice changes nothing and therefore posts nothing.
    Waehle(6, "Wippe 4");
    EXPECT_TRUE(Gepostet().empty());
}

TEST_F(Sperrverhalten, RecordIconNameAndPaste)
{
    TTsSperrverhalten* p = Neues(4);
    p->SetPosId(2);
    EXPECT_EQ(p->GetName(true), "Sperren");
    TDatenStruktur w = Geschrieben(*p);
    EXPECT_EQ(w.Typ, 6354);
    EXPECT_EQ(w.Param3, 2);
    EXPECT_EQ(w.Param4, 1);
    EXPECT_TRUE(w.Bool3);
    EXPECT_FALSE(w.Bool4 || w.Bool5 || w.Bool6 || w.Bool7);

    // Codes 0 to 3 have icon 60, others -1. Only the low byte of Param3 counts: 0x103 becomes 3
    // and is valid, while 0x180 becomes 0x80 and is out of range.
    const std::pair<int, int> aIcons[] = {{0, 60}, {3, 60}, {4, -1}, {-1, -1}, {0x103, 60}, {0x180, -1}};
    for (const auto& [nCode, nIcon] : aIcons) {
        TDatenStruktur d = Satz(6354);
        d.Param3 = nCode;
        p->InitFromDB(d);
        EXPECT_EQ(p->GetIcon(), nIcon) << nCode;
    }

    TDatenStruktur Quelle = Satz(6354);
    Quelle.Param3 = 0;
    Quelle.Param4 = 2;
    Quelle.Bool3 = false;
    Quelle.Bool5 = true;
    Quelle.Bool7 = true;
    // The first record has a foreign type, so Paste must pass over it and take the second.
    TTabelle Tabelle({Satz(6355), Quelle});
    AnsiString sText;
    Vergiss();
    EXPECT_TRUE(p->Paste(Tabelle.Zeiger(), sText));
    w = Geschrieben(*p);
    EXPECT_EQ(w.Param3, 0);
    EXPECT_EQ(w.Param4, 2);
    EXPECT_FALSE(w.Bool3);
    EXPECT_TRUE(w.Bool5 && w.Bool7);
    // Rocker 2 is read from Bool5. Asking for rocker 5, which doesn't exist, gives false.
    EXPECT_TRUE(p->GetWippeGesperrt(2));
    EXPECT_FALSE(p->GetWippeGesperrt(5));
    EXPECT_TRUE(Host.Aufrufe().empty()); // the lock object is not touched
    EXPECT_EQ(Datensatz(p)->Param3, 2);  // nor the record

    TTabelle Fremd({Satz(6355)});
    // When no record fits, the exception leaves the node as the last paste set it, with Param4
    // still 2.
    EXPECT_THROW(p->Paste(Fremd.Zeiger(), sText), NobexBasic::E_DataBasis);
    EXPECT_EQ(Geschrieben(*p).Param4, 2);

    EXPECT_TRUE(p->DatenAbgleich(false, false));
    EXPECT_EQ(p->GetName(false), "Sperren");
}

} // namespace
} // namespace WippenTest
