// Tests of the push-button sensor node: grid rows, the record, the numbers of rockers and keys, the
// alarm message object and the grid edits with their refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TFunktionBasisTestHilfe.h"
#include "TTastsensorFunktion.h"

using namespace TsTest;
using namespace NobexModulTs;

namespace {

// Drives a push-button sensor node against a test host: Neu creates the node and stores its
// record, Baue draws its grid, and a helper then edits a cell by row id. The tests read the
// outcome in three places: the stored record, the messages posted and the calls the host received.
// Neu and Baue both empty the message list, so an expectation after an edit sees the edit's own
// messages. Rockers are held as an index from 0 and keys as a count, so index 1 means two rockers
// and four keys. External nodes can also own an alarm object, which CreateObjects and
// DeleteObjects keep in line with the record.
constexpr int nGeraet = 700;

class TTastsensorFunktionTest : public TModulTest
{
protected:
    // Returns a plain pointer to a node that the host owns from here on; tests must not delete it.
    // The record has to be written before returning, because Setze and the edit tests dereference
    // Datensatz for this handle without checking it.
    TTastsensorFunktion* Neu(bool bExtern)
    {
        auto* p = Host.Kav().Uebernehme(
            std::make_unique<TTastsensorFunktion>(Host.Host(), nSystem, nGeraet, "Tastsensor", 0, bExtern));
        Host.Kav().SchreibeDatensatz(p);
        Leeren();
        return p;
    }
    void Baue(TTastsensorFunktion* p)
    {
        // The grid is reset before every build so that rows of an earlier build can't be counted
        // by RowIds. Passing -1, -1 names no cell to select.
        Grid.Reset(2);
        p->BuildInfoWindow(&Grid, nullptr, true, -1, -1);
        Leeren();
    }
    // The node with alarm function, data format and value set through its record.
    void Setze(TTastsensorFunktion* p, bool bAlarm, int nFormat, int nWert = 255, bool bZuruecksetzen = false)
    {
        // Starts from a copy of the stored record, so fields that aren't parameters here keep
        // their values. The node reads the changed copy first and is then written back, which
        // leaves node and record equal. No communication object is created on this path; a test
        // that needs one calls CreateObjects itself.
        TDatenStruktur d = *Datensatz(p->GetHandle());
        d.Bool3 = bAlarm;
        d.Param3 = nFormat;
        d.Param4 = nWert;
        d.Bool5 = bZuruecksetzen;
        p->InitFromDB(d);
        Host.Kav().SchreibeDatensatz(p);
    }
    // Looks the alarm object up by identifier 30, the same one CreateObjects puts in its request.
    // The result is null when the node has no such object.
    const KavTestHost::TKavTestHost::TKommObjekt* Alarm(TTastsensorFunktion* p)
    {
        return Host.Kav().FindeKommObjekt(p->GetHandle(), 30);
    }
};

TEST_F(TTastsensorFunktionTest, InternalNodeShowsNameAndLightingTimeOnly)
{
    TTastsensorFunktion* p = Neu(false);
    Baue(p);
    // The ids appear in display order, not sorted: row 8 edits the name, row 6 the lighting time.
    EXPECT_EQ(RowIds(Grid), (std::vector<int>{8, 6}));
    EXPECT_EQ(Caption(Grid, 6), "Leuchtdauer der Betätigungsanzeige"_ansi);
    // A new node stores Param5 = 2 for this row, which is displayed as "3 s".
    EXPECT_EQ(Wert(Grid, 6).sText, "3 s");
    EXPECT_EQ(Wert(Grid, 6).nHelpIndex, 1006);
    EXPECT_EQ(p->GetTyp(), 6352);
    EXPECT_EQ(p->GetIcon(), 59);

    // Asked for a cell, the rebuilt grid selects it again.
    Grid.Reset(2);
    // The last two arguments reach the message unchanged, 1 as wParam and 3 as lParam. In the
    // messages after an edit, lParam likewise carries the grid row.
    p->BuildInfoWindow(&Grid, nullptr, true, 1, 3);
    const auto lst = Gepostet(WM_USER_SETACTIVECELL);
    ASSERT_EQ(lst.size(), 1u);
    EXPECT_EQ(lst[0].wParam, 1u);
    EXPECT_EQ(lst[0].lParam, 3);
}

TEST_F(TTastsensorFunktionTest, ExternalNodeRowsFollowAlarmFunctionAndFormat)
{
    TTastsensorFunktion* p = Neu(true);
    EXPECT_EQ(p->GetTyp(), 6353);
    Baue(p);
    EXPECT_EQ(RowIds(Grid), (std::vector<int>{8, 7, 0, 5, 6}));
    // Choices are rocker indexes, so 0, 1 and 3 stand for one, two and four rockers. The default
    // index 3 is therefore displayed as "4".
    EXPECT_EQ(ComboWerte(Grid, 7), (std::vector<int>{0, 1, 3})); // never "3"
    EXPECT_EQ(Wert(Grid, 7).sText, "4");

    Setze(p, true, 0);
    Baue(p);
    // Switching the alarm on inserts rows 1, 2 and 4 between rows 0 and 5. Format 0 shows row 2
    // for the switching value; format 1 puts row 3, the number, in its place.
    EXPECT_EQ(RowIds(Grid), (std::vector<int>{8, 7, 0, 1, 2, 4, 5, 6}));
    Setze(p, true, 1);
    Baue(p);
    EXPECT_EQ(RowIds(Grid), (std::vector<int>{8, 7, 0, 1, 3, 4, 5, 6}));
    EXPECT_EQ(Caption(Grid, 3), "Wert (0..255)");
    // The lower bound is 0 because the reset option is off; with it on, the bound becomes 1.
    EXPECT_EQ(Wert(Grid, 3).nSpinMin, 0);
}

TEST_F(TTastsensorFunktionTest, NameShowsPositionOnlyWhenExternal)
{
    TTastsensorFunktion* pIntern = Neu(false);
    TTastsensorFunktion* pExtern = Neu(true);
    // Both nodes get the same position, so the difference in their names can come only from the
    // external flag. The internal one shows no "[2]" even when asked with true.
    pIntern->SetPosId(2);
    pExtern->SetPosId(2);
    EXPECT_EQ(pIntern->GetName(true), "Tastsensor");
    EXPECT_EQ(pExtern->GetName(false), "[2] Tastsensor");
}

TEST_F(TTastsensorFunktionTest, RecordKeepsKeysInStepWithRockers)
{
    TTastsensorFunktion* p = Neu(false);
    TDatenStruktur d;
    p->Write(d);
    EXPECT_EQ(d.Param6, 8);  // four rockers when the host never set a count
    EXPECT_EQ(d.Param5, 2);
    EXPECT_EQ(d.Param4, 255);
    EXPECT_FALSE(d.Bool3);
    EXPECT_TRUE(d.Bool4);
    EXPECT_TRUE(d.Bool6);

    p->SetPosId(3);
    // Four keys are two rockers, and the record stores the key count: Param6 = 4, not the index 1.
    p->SetAnzahlTasten(4);
    p->Write(d);
    EXPECT_EQ(d.Param6, 4);
    EXPECT_EQ(d.Param1, 3);

    // Five keys match no number of rockers. The setter keeps the 5 but drops the rocker index to
    // 0; Write then derives the keys from the rockers, 2 * (0 + 1) = 2, and corrects the node as
    // well as the record. Write therefore can change the node it saves.
    p->SetAnzahlTasten(5);
    EXPECT_EQ(p->GetAnzahlTasten(), 5);
    EXPECT_EQ(p->GetAnzahlWippen(), 0);
    p->Write(d);
    EXPECT_EQ(d.Param6, 2);
    EXPECT_EQ(p->GetAnzahlTasten(), 2);

    // Every field back from the record.
    TDatenStruktur Quelle = d;
    // The copy keeps the type and position of the last Write, and the fields set below differ from
    // what that Write stored or are set explicitly. Comparing the whole structure afterwards
    // catches a field that InitFromDB or Write leaves out.
    Quelle.Param3 = 1;
    Quelle.Param4 = 17;
    Quelle.Param5 = 0;
    Quelle.Param6 = 6;
    Quelle.Bool3 = Quelle.Bool5 = true;
    Quelle.Bool4 = Quelle.Bool6 = false;
    Quelle.String2 = "Zusatz";
    p->InitFromDB(Quelle);
    EXPECT_EQ(p->GetAnzahlWippen(), 2);
    TDatenStruktur Zurueck;
    p->Write(Zurueck);
    EXPECT_EQ(Zurueck, Quelle);
}

TEST_F(TTastsensorFunktionTest, RockerAndKeyNumbers)
{
    TTastsensorFunktion* p = Neu(true);
    // Keys are 2 * (index + 1) for indexes 0 to 3, for example 2 * (3 + 1) = 8. An index outside
    // that range gives -1.
    const std::vector<std::pair<int, int>> lstWippenTasten{{0, 2}, {1, 4}, {2, 6}, {3, 8}, {4, -1}, {-1, -1}};
    for (const auto& [nWippen, nTasten] : lstWippenTasten)
        EXPECT_EQ(p->GetAnzahlTastenFromWippen(nWippen), nTasten) << nWippen;
    // The way back is keys / 2 - 1, so 6 gives 2. Odd or out-of-range counts give 0, which a
    // caller can't tell from the valid answer for two keys.
    const std::vector<std::pair<int, int>> lstTastenWippen{{2, 0}, {4, 1}, {6, 2}, {8, 3}, {5, 0}, {0, 0}, {10, 0}};
    for (const auto& [nTasten, nWippen] : lstTastenWippen)
        EXPECT_EQ(p->GetWippenFromAnzahlTasten(nTasten), nWippen) << nTasten;

    p->SetWippenFromAnzahlTasten(4);
    EXPECT_EQ(p->GetAnzahlWippen(), 1);
    // Unlike the plain lookup, which answers 0 for five keys, this setter ignores a count that
    // fits no rockers and leaves the index at 1.
    p->SetWippenFromAnzahlTasten(5);
    EXPECT_EQ(p->GetAnzahlWippen(), 1);
    p->SetAnzahlTastenFromWippen(2);
    EXPECT_EQ(p->GetAnzahlTasten(), 6);
    // Index 7 has no key count, so the 6 from the call before stays.
    p->SetAnzahlTastenFromWippen(7);
    EXPECT_EQ(p->GetAnzahlTasten(), 6);
    EXPECT_FALSE(p->Wippe3IsPresent());
    EXPECT_FALSE(Neu(false)->Wippe3IsPresent());
}

TEST_F(TTastsensorFunktionTest, AlarmObjectFollowsTheParameters)
{
    TTastsensorFunktion* p = Neu(true);
    // Deleting when no alarm object exists counts as success and sends no request, as the empty
    // call list below confirms.
    EXPECT_TRUE(p->DeleteObjects());
    EXPECT_TRUE(p->CreateObjects());  // alarm function off: nothing to do
    EXPECT_TRUE(Host.Kav().ModifyAufrufe().empty());

    Setze(p, true, 1);
    EXPECT_TRUE(p->CreateObjects());
    ASSERT_EQ(Host.Kav().ModifyAufrufe().size(), 1u);
    const auto& lst = Host.Kav().ModifyAufrufe()[0].lstEintraege;
    ASSERT_EQ(lst.size(), 1u);
    const tagRecModifyObject& o = lst[0].recObjekt;
    EXPECT_TRUE(o.fNeu);
    EXPECT_EQ(o.eIdentifier, 30);
    EXPECT_EQ(o.sName, "Alarmmeldung");
    // The format decides both name and type: format 1 gives "Wert, EIS 6" with type 8, format 0
    // gives "Schalten, EIS 1" with type 1.
    EXPECT_EQ(o.sFunktionsName, "Wert, EIS 6");
    EXPECT_EQ(o.eObjektTyp, 8);
    EXPECT_EQ(o.wEtsObjektNr, -1);
    EXPECT_EQ(o.nFunktion, -1);
    EXPECT_EQ(o.nPosOffset, -1000);
    EXPECT_EQ(o.pParent, p);
    EXPECT_TRUE(o.fUebertragen && o.fKommunikation && o.fSchreiben);
    EXPECT_FALSE(o.fLesen || o.fAktualisieren || o.fStatusabfrage || o.fAbfrage);
    ASSERT_NE(Alarm(p), nullptr);
    EXPECT_EQ(Alarm(p)->eObjektTyp, 8);
    const auto Sort = Gepostet(WM_USER_TREESORT);
    // back() on an empty vector is undefined, so the test has to stop here if no sort message
    // came.
    ASSERT_FALSE(Sort.empty());
    EXPECT_EQ(Sort.back().pObjekt, p);

    // With an object there: its deletion and the new object in one list.
    Setze(p, true, 0);
    // Setze changed the format but not the object, which is still of type 8 until this call. The
    // request is thus the second in the log, at index 1.
    EXPECT_TRUE(p->CreateObjects());
    const auto& lst2 = Host.Kav().ModifyAufrufe()[1].lstEintraege;
    ASSERT_EQ(lst2.size(), 2u);
    EXPECT_FALSE(lst2[0].recObjekt.fNeu);
    EXPECT_TRUE(lst2[1].recObjekt.fNeu);
    EXPECT_EQ(lst2[1].recObjekt.sFunktionsName, "Schalten, EIS 1");
    EXPECT_EQ(lst2[1].recObjekt.eObjektTyp, 1);
    ASSERT_NE(Alarm(p), nullptr);
    EXPECT_EQ(Alarm(p)->eObjektTyp, 1);

    EXPECT_TRUE(p->DeleteObjects());
    EXPECT_EQ(Alarm(p), nullptr);
}

TEST_F(TTastsensorFunktionTest, AlarmFunctionEditCreatesTheObject)
{
    TTastsensorFunktion* p = Neu(true);
    Baue(p);
    // Row id and grid row differ: id 0 stands behind rows 8 and 7. The row is noted before the
    // edit to compare it with the one the refresh message carries.
    const int nZeile = GridZeile(Grid, 0);
    WaehleWert(Grid, 0, 1);
    EXPECT_TRUE(Datensatz(p->GetHandle())->Bool3);
    ASSERT_NE(Alarm(p), nullptr);
    EXPECT_EQ(Alarm(p)->sFunktionsName, "Schalten, EIS 1");
    const auto Ansicht = Gepostet(WM_USER_AKTUALISIEREANSICHT);
    ASSERT_EQ(Ansicht.size(), 1u);
    EXPECT_EQ(Ansicht[0].lParam, nZeile);
    // Creating the object posts further messages, such as the tree sort, so this one is counted
    // instead of comparing the whole list.
    const auto lst = Gepostet();
    EXPECT_EQ(std::count(lst.begin(), lst.end(), WM_USER_ABGLEICHFORMVERW), 1);

    // The user asked: the format change deletes the linked object only with a yes.
    Host.Kav().FindeKommObjekt(p->GetHandle(), 30)->bVerknuepft = true;
    Baue(p);
    // The answer has to be queued before the edit, because the question comes up while WaehleWert
    // runs.
    Dialogs->Expect(IDNO);
    WaehleWert(Grid, 1, 1);
    EXPECT_EQ(Datensatz(p->GetHandle())->Param3, 0);
    EXPECT_EQ(Alarm(p)->eObjektTyp, 1);
    // After a no, the view refresh is the sole message; it brings the old format back into the
    // grid, as the rebuild below shows.
    EXPECT_EQ(Gepostet(), std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT});
    Baue(p);
    EXPECT_EQ(Wert(Grid, 1).sText, "Schalttelegramm, 1 Bit");
}

TEST_F(TTastsensorFunktionTest, RefusedFormatChangeKeepsTheOldFormat)
{
    TTastsensorFunktion* p = Neu(true);
    Setze(p, true, 0);
    ASSERT_TRUE(p->CreateObjects());
    const TDatenStruktur vorher = *Datensatz(p->GetHandle());
    Baue(p);
    // The host itself refuses the next modify request here, without a question to the user. The
    // node must then fall back to format 0, so that the record equals the copy taken before and
    // row 2 is shown, not row 3.
    Host.Kav().SkriptModifyAntwort(0);
    WaehleWert(Grid, 1, 1);
    EXPECT_EQ(*Datensatz(p->GetHandle()), vorher);
    EXPECT_EQ(Gepostet(), std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT});
    Baue(p);
    EXPECT_EQ(RowIds(Grid), (std::vector<int>{8, 7, 0, 1, 2, 4, 5, 6}));
}

TEST_F(TTastsensorFunktionTest, ResetValueLiftsAZeroValue)
{
    TTastsensorFunktion* p = Neu(true);
    Setze(p, true, 1, 0);
    Baue(p);
    WaehleWert(Grid, 4, 1);
    // With the reset option on, the value range starts at 1, so a stored 0 would lie outside it.
    // The edit raises it to 255 in the same step.
    EXPECT_EQ(Datensatz(p->GetHandle())->Param4, 255);
    EXPECT_TRUE(Datensatz(p->GetHandle())->Bool5);
    // The whole view is refreshed because caption and lower bound of row 3 change. The number edit
    // below changes no other row's layout and posts the lighter message.
    EXPECT_EQ(Gepostet(), std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT});
    Baue(p);
    EXPECT_EQ(Caption(Grid, 3), "Wert (1..255)");
    EXPECT_EQ(Wert(Grid, 3).nSpinMin, 1);

    SetzeSpin(Grid, 3, 17);
    EXPECT_EQ(Datensatz(p->GetHandle())->Param4, 17);
    EXPECT_EQ(Gepostet(), std::vector<UINT>{WM_USER_AKTUALISIEREANDERE});
}

TEST_F(TTastsensorFunktionTest, PlainRowsWriteAndRefreshTheOthers)
{
    TTastsensorFunktion* p = Neu(true);
    Setze(p, true, 0);
    Baue(p);
    WaehleWert(Grid, 2, 0);
    EXPECT_FALSE(Datensatz(p->GetHandle())->Bool4);
    WaehleWert(Grid, 5, 0);
    EXPECT_FALSE(Datensatz(p->GetHandle())->Bool6);
    WaehleWert(Grid, 6, 0);
    EXPECT_EQ(Datensatz(p->GetHandle())->Param5, 0);
    // One message per edit, gathered over the three edits. Reading the list empties it, which lets
    // the next check show that choosing the value already set posts nothing.
    EXPECT_EQ(Gepostet(), (std::vector<UINT>(3, WM_USER_AKTUALISIEREANDERE)));
    WaehleWert(Grid, 6, 0);
    EXPECT_TRUE(Gepostet().empty());

    SetzeText(Grid, 8, "Flur");
    EXPECT_EQ(Datensatz(p->GetHandle())->Name, "Flur");
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE, WM_USER_UPDATETREENAMES}));
}

TEST_F(TTastsensorFunktionTest, RockerCountGoesThroughTheHost)
{
    TTastsensorFunktion* p = Neu(true);
    Baue(p);
    WaehleWert(Grid, 7, 1);
    ASSERT_EQ(Host.Aufrufe(65).size(), 1u);
    // The grid passes index 1, but the host is asked for the number of rockers, 1 + 1 = 2.
    EXPECT_EQ(Host.Aufrufe(65)[0].nValue1, 2);
    EXPECT_EQ(Host.Aufrufe(65)[0].pObject, p);
    EXPECT_EQ(Datensatz(p->GetHandle())->Param6, 4);
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT,
                                             WM_USER_PREVIEWMESSAGE}));

    // The host reached fewer rockers than asked and set the node's numbers itself: asked for four
    // with room for three, the panel's host keeps two (it never keeps a third rocker alone).
    Host.SetUserDeviceHandler(65, [p](tagWmUserDevice&) -> LRESULT {
        // The handler sets index and keys together, since neither setter is relied on to update
        // the other. The node must keep these numbers after the call instead of the requested
        // index 3 with 8 keys.
        p->SetWippenFromAnzahlTasten(4);
        p->SetAnzahlTasten(4);
        return 1;
    });
    Baue(p);
    WaehleWert(Grid, 7, 3);
    EXPECT_EQ(p->GetAnzahlWippen(), 1);
    EXPECT_EQ(Datensatz(p->GetHandle())->Param6, 4);

    // Refused: the old number stays, nothing is written.
    Host.SkriptUserDevice(65, 0);
    Baue(p);
    WaehleWert(Grid, 7, 0);
    EXPECT_EQ(p->GetAnzahlWippen(), 1);
    EXPECT_EQ(Datensatz(p->GetHandle())->Param6, 4);
    // A refusal leaves out WM_USER_ABGLEICHFORMVERW, which an accepted change posts first. View
    // and preview are still refreshed, so the choice shown returns to the old number.
    EXPECT_EQ(Gepostet(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT, WM_USER_PREVIEWMESSAGE}));
}

TEST_F(TTastsensorFunktionTest, DatenAbgleichTakesTheHostsDefaultName)
{
    TTastsensorFunktion* p = Neu(false);
    // Without a default name from the host the result is false and the name stays. Once one is set
    // for type 6352, the same call returns true and takes it over.
    EXPECT_FALSE(p->DatenAbgleich(false, false));
    EXPECT_EQ(p->GetName(false), "Tastsensor");
    ASSERT_EQ(Host.Aufrufe().size(), 1u);
    EXPECT_TRUE(Host.Aufrufe()[0].bDatenTransport);
    EXPECT_EQ(Host.Aufrufe()[0].bCode, 15);
    Host.SetStandardName(6352, "Taster innen");
    EXPECT_TRUE(p->DatenAbgleich(false, false));
    EXPECT_EQ(p->GetName(false), "Taster innen");
}

TEST_F(TTastsensorFunktionTest, EinfuegenAndChildren)
{
    TTastsensorFunktion* p = Neu(true);
    std::map<int, TDatenStruktur> map;
    map[1].Typ = 6352;
    map[1].Name = "Intern";
    // The map holds no entry of the node's own type 6353, so nothing is taken. With the second
    // entry added, the node passes over the 6352 entry and uses the matching one.
    EXPECT_FALSE(p->Einfuegen(map));
    map[2].Typ = 6353;
    map[2].Name = "Extern";
    EXPECT_TRUE(p->Einfuegen(map));
    EXPECT_EQ(p->GetName(false), "Extern");
    EXPECT_FALSE(p->AllowChild(6354));
    EXPECT_FALSE(p->AllowDrop(p));
}

} // namespace
