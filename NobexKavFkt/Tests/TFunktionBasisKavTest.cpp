// Tests of the line function base: record fields, knob rules, line queries, unit list, grid tail and
// the styled combo row.
#include <gtest/gtest.h>

#include <memory>

#include "KavDatenTypen.h"
#include "NobexHostMessages.h"
#include "TCell.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEEdit.h"
#include "TFunktionBasisKav.h"
#include "TKavTestHost.h"
#include "TKavTestZeile.h"
#include "TScriptedDialogsGTest.h"
#include "TStringList.h"

using namespace NobexBasic;
using namespace NobexKavFkt;
using KavTestHost::TKavTestHost;
using KavTestHost::TKavTestZeile;

namespace {

// Requests for a record carry this in the high word of wParam, with the parent handle in the low
// word.
constexpr int nSystem = 7;

// The smallest line function: the base's behaviour, plus a handler that raises chosen tail flags.
class TProbeFunktion : public TFunktionBasisKav
{
public:
    using TFunktionBasisKav::TFunktionBasisKav;
    // Non-zero so that a help index built from offset and row id can be told from the bare row id:
    // row 21 gives 1521.
    int GetQuickHelpIndexOffset() const override { return 1500; }
    int GetTyp() const override { return ncKavFktSchalten; }
    int ListStyle() const override { return 1; }
    int GetIcon() const override { return 0; }
    bool AllowChild(int) const override { return false; }
    bool GlobalParameterEnabled() const override { return false; }
    void SetDefaultFunctionValues() override {}
    // Sets the protected field directly, so a test can start from a knob action without a record
    // or a grid edit.
    void SetzeKnopf(TEnumFktDrueckenDesDrehknopfes e) { m_eFktDrueckenDesDrehknopfes = e; }

    // Row 30 raises every flag of the tail; other rows none.
    void GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override
    {
        // Returns before the tail, so a call without a sender neither writes the record nor posts,
        // even for row 30.
        if (pSender == nullptr)
            return;
        TGridAenderung Aenderung;
        if (Cell.nRowId == 30)
            Aenderung = {true, true, true, true, true, true};
        // Column and row are passed on because the tail puts them into two of its posted messages
        // as wParam and lParam.
        GridHandlerAbschluss(Aenderung, nCol, nRow);
    }
};

class TFunktionBasisKavTest : public ::testing::Test
{
protected:
    // The line comes first because the function needs its handle as parent. Only the line gets a
    // record here; the function's is left to the tests. The final pump and clear drop the messages
    // of the set-up, so tests can compare the log from its first entry. ClearNachrichten leaves
    // the user-device log alone, and tests count that one from the start as well.
    TFunktionBasisKavTest()
    {
        pZeile = Host.Uebernehme(std::make_unique<TKavTestZeile>(Host.Host(), nSystem, 3, "Zeile 1", 0));
        Host.SchreibeDatensatz(pZeile);
        pFunktion = Host.Uebernehme(std::make_unique<TProbeFunktion>(Host.Host(), nSystem, pZeile->GetHandle(), "Schalten", 0));
        Host.Pump();
        Host.ClearNachrichten();
    }

    // Members are destroyed in reverse order, so the dialog script outlives the host and the
    // objects that the host owns.
    TScriptedDialogsGuard Dialogs;
    TKavTestHost Host;
    // Both pointers are borrowed: Host owns the objects, so they must not be deleted here or used
    // after Host is gone.
    TKavTestZeile* pZeile = nullptr;
    TProbeFunktion* pFunktion = nullptr;
};

} // namespace

TEST_F(TFunktionBasisKavTest, NewFunctionShowsItsValueAtColumn18WithoutKnobAction)
{
    EXPECT_EQ(pFunktion->GetXPositionDesWertes(), 18);
    EXPECT_EQ(pFunktion->GetDrehknopfFunktion(), T_DB_EnumFunktionBasisKav::efdKeineFunktion);
    EXPECT_FALSE(pFunktion->IsVisible());
    EXPECT_FALSE(pFunktion->HaveAlarm());
    // GetName(true) puts the position id in brackets before the name.
    pFunktion->SetPosId(3);
    EXPECT_EQ(AnsiToUtf8(pFunktion->GetName(true)), "[3] Schalten");
    // Text and position start with values that the call would have to overwrite, so the checks
    // below show that a false answer leaves both arguments alone.
    AnsiString sText = "x";
    int nPos = 4;
    EXPECT_FALSE(pFunktion->GetDisplayText(sText, nPos));
    EXPECT_EQ(sText, "x");
    EXPECT_EQ(nPos, 4);
}

// One record value and the knob action expected from it; the two differ where the high bytes are
// dropped or the sign is extended.
struct TKnopfFall
{
    const char* pszName;
    int nParam4;           // as read from the record
    int nKnopf;            // knob-press function after InitFromDB
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TFunktionBasisKavRecordTest : public TFunktionBasisKavTest, public ::testing::WithParamInterface<TKnopfFall>
{
};

// Param4 holds a signed byte: only the low byte is read, and it is written back sign-extended.
TEST_P(TFunktionBasisKavRecordTest, LoadsAndWritesKnobActionAndValueColumn)
{
    // Only the three fields under test are filled. Type, parent, system and handle expected
    // further down therefore have to come from the object, not from the loaded record.
    TDatenStruktur Geladen;
    Geladen.Param1 = 2;
    Geladen.Param4 = GetParam().nParam4;
    Geladen.Param7 = 5;
    pFunktion->InitFromDB(Geladen);
    EXPECT_EQ(pFunktion->GetDrehknopfFunktion(), GetParam().nKnopf);
    EXPECT_EQ(pFunktion->GetXPositionDesWertes(), 5);

    TDatenStruktur Geschrieben;
    // Set beforehand so that the check for 0 at the end proves that Write resets the chain link.
    Geschrieben.Next = 99;
    pFunktion->Write(Geschrieben);
    // Compared with the decoded action, not with the loaded number: 0x103 comes back as 3 and 0xFF
    // as -1.
    EXPECT_EQ(Geschrieben.Param4, GetParam().nKnopf);
    EXPECT_EQ(Geschrieben.Param7, 5);
    EXPECT_EQ(Geschrieben.Param1, 2);
    EXPECT_EQ(Geschrieben.Typ, ncKavFktSchalten);
    EXPECT_EQ(Geschrieben.Parent, pZeile->GetHandle());
    EXPECT_EQ(Geschrieben.System, nSystem);
    EXPECT_EQ(Geschrieben.Handle, pFunktion->GetHandle());
    EXPECT_EQ(Geschrieben.Next, 0);
}

// 0x103 has the low byte 0x03, so the action is 3; 0xFF read as a signed byte is -1. The lambda
// names each case, and GoogleTest needs these names to be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(Param4, TFunktionBasisKavRecordTest,
                         ::testing::Values(TKnopfFall{"Auswahlmenue", 2, 2}, TKnopfFall{"HighByteIgnored", 0x103, 3},
                                           TKnopfFall{"NegativeByte", 0xFF, -1}),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(TFunktionBasisKavTest, KnobSelectionMayBeSwitchedOffOnlyWithoutKnobAction)
{
    // A new function has no knob action, so the check passes without a dialog.
    EXPECT_TRUE(pFunktion->CheckParamFktDrueckenDrehknopfes());
    EXPECT_TRUE(Dialogs->Shown().empty());

    pFunktion->SetzeKnopf(T_DB_EnumFunktionBasisKav::efdAuswahlmenue);
    // The answer has to be queued before the call that opens the box.
    Dialogs->Expect(IDOK, Ansi("Drehknopf-Funktion ändern"));
    EXPECT_FALSE(pFunktion->CheckParamFktDrueckenDrehknopfes());
    const auto lstBoxen = Dialogs->Shown();
    ASSERT_EQ(lstBoxen.size(), 1u);
    // Refers into the local copy lstBoxen, so it stays valid until the end of the test.
    const TUserDialogRequest& Box = lstBoxen.front();
    // The whole text is compared, including the unusual order of \n\r at two of its breaks.
    EXPECT_EQ(AnsiToUtf8(Box.sText),
              "Es ist eine Funktion für den Drehknopf parametriert, deshalb kann der Drehknopf nicht \n\rdeaktiviert "
              "werden.\n\nBevor Sie den Drehknopf deaktivieren, muss die 'Funktion bei Drücken des Drehknopfes' "
              "\n\rauf 'Keine Funktion' parametriert sein.");
    // The mask cuts out the icon bits, so the buttons of the box do not matter here.
    EXPECT_EQ(Box.nFlags & MB_ICONMASK, MB_ICONWARNING);
}

TEST_F(TFunktionBasisKavTest, LineQueriesAskTheHostAboutTheCarryingLine)
{
    EXPECT_TRUE(pFunktion->GetParamAnwahlUeberDrehknopfMoeglich());
    EXPECT_TRUE(pFunktion->IsZeileFromDisplayEbene1());
    ASSERT_EQ(Host.UserDeviceAufrufe().size(), 2u);
    // The questions must carry the line's handle and object, not those of the function that asks.
    for (const auto& Aufruf : Host.UserDeviceAufrufe()) {
        EXPECT_EQ(Aufruf.nHandle, pZeile->GetHandle());
        EXPECT_EQ(Aufruf.pObject, pZeile);
    }
    // 49 belongs to the knob selection and 50 to the display level, in the order of the two calls
    // above.
    EXPECT_EQ(Host.Codes(), (std::vector<int>{49, 50}));

    // The host answers from the line's settings.
    pZeile->bAnwahlUeberDrehknopf = false;
    pZeile->nDisplayEbene = 1;
    // The host answers from the record, so changing the line's members has no effect on the
    // queries until the record is written again.
    Host.SchreibeDatensatz(pZeile);
    EXPECT_FALSE(pFunktion->GetParamAnwahlUeberDrehknopfMoeglich());
    EXPECT_FALSE(pFunktion->IsZeileFromDisplayEbene1());
}

TEST_F(TFunktionBasisKavTest, LineQueryWithoutLineShowsTheErrorBoxAndSendsNothing)
{
    // Lives on the stack and is not handed to the host; no listed object has its parent handle
    // 4711, so the search for the line fails.
    TProbeFunktion Waise(Host.Host(), nSystem, 4711, "Waise", 0);
    // Each of the two queries opens its own box, hence two scripted answers.
    Dialogs->Expect(IDOK, "Fehler", "Vorgang wurde durch einen Fehler abgebrochen.");
    Dialogs->Expect(IDOK, "Fehler", "Vorgang wurde durch einen Fehler abgebrochen.");
    EXPECT_FALSE(Waise.GetParamAnwahlUeberDrehknopfMoeglich());
    EXPECT_FALSE(Waise.IsZeileFromDisplayEbene1());
    // The search for the parent fails before a code is sent, so the host sees no question at all.
    EXPECT_TRUE(Host.UserDeviceAufrufe().empty());

    const auto lstBoxen = Dialogs->Shown();
    ASSERT_EQ(lstBoxen.size(), 2u);
    const TUserDialogRequest& Box = lstBoxen[0];
    EXPECT_EQ(Box.eKind, TUserDialogKind::DetailBox);
    EXPECT_EQ(Box.sDetail, "Parent not found. Handle: 4711");
    EXPECT_EQ(Box.Field(UserDialogField::SourceFile), "FunktionBasisKav");
    // The function name in the details is what tells the two otherwise equal boxes apart.
    EXPECT_EQ(Box.Field(UserDialogField::Function), "TFunktionBasisKav::GetParamAnwahlUeberDrehknopfMoeglich");
    EXPECT_EQ(Box.nFlags & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_EQ(lstBoxen[1].Field(UserDialogField::Function), "TFunktionBasisKav::IsZeileFromDisplayEbene1");
}

// A static check that needs neither host nor dialogs, hence no fixture. The text fits when its
// length plus the position does not exceed the width: 3 + 18 = 21 passes, 5 + 18 = 23 does not.
TEST(TFunktionBasisKavDisplayLength, TextAndPositionMustFitTheWidth)
{
    EXPECT_TRUE(TFunktionBasisKav::CheckDisplayLength("Aus", 18, 22));
    EXPECT_TRUE(TFunktionBasisKav::CheckDisplayLength("Ein!", 18, 22)); // 4 + 18 = 22: just fits
    EXPECT_FALSE(TFunktionBasisKav::CheckDisplayLength("12345", 18, 22));
    // Characters are Windows-1252 bytes: "Grüße" is five of them.
    EXPECT_FALSE(TFunktionBasisKav::CheckDisplayLength(Ansi("Grüße"), 18, 22));
}

TEST_F(TFunktionBasisKavTest, UnitListIsEmptiedWhenNoHandlerAnswers)
{
    // The old entry, and the index 5 below, must both be gone after the call: without an answer
    // the list is empty and the index 0.
    TStringList Liste;
    Liste.Add("alt");
    AnsiString sEinheit = "%";
    int nIndex = 5;
    pFunktion->FillEinheitenListe(&Liste, sEinheit, nIndex);
    EXPECT_EQ(Liste.Count(), 0);
    EXPECT_EQ(nIndex, 0);
    ASSERT_EQ(Host.UserDeviceAufrufe().size(), 1u);
    const auto& Aufruf = Host.UserDeviceAufrufe().front();
    EXPECT_EQ(Aufruf.bCode, 13);
    EXPECT_EQ(Aufruf.nHandle, pFunktion->GetHandle());
    EXPECT_EQ(Aufruf.pObject, pFunktion);
    // The caller's own list travels as pData, so a handler fills it in place; the current unit
    // goes along as text.
    EXPECT_EQ(Aufruf.pData, &Liste);
    EXPECT_EQ(Aufruf.sText, "%");
}

TEST_F(TFunktionBasisKavTest, UnitListFindsTheUnitInTheHostsTexts)
{
    Host.SetUserDeviceHandler(13, [](tagWmUserDevice& Anfrage) {
        auto* pListe = static_cast<TStringList*>(Anfrage.pData);
        // The last call of this test passes no list, so the handler must not use pData unchecked.
        // Both returns name LRESULT because the lambda's deduced return type has to be the same in
        // each.
        if (pListe == nullptr)
            return LRESULT(0);
        pListe->Clear();
        pListe->Add(Ansi("°C"));
        pListe->Add("%");
        return LRESULT(1);
    });
    TStringList Liste;
    AnsiString sEinheit = "%";
    int nIndex = -1;
    pFunktion->FillEinheitenListe(&Liste, sEinheit, nIndex);
    EXPECT_EQ(Liste.Count(), 2);
    // The unit % is the second entry after °C, so the index changes from -1 to 1.
    EXPECT_EQ(nIndex, 1);
    // The handler does not offer lx; an unknown unit gives index 0, the first entry.
    sEinheit = "lx";
    pFunktion->FillEinheitenListe(&Liste, sEinheit, nIndex);
    EXPECT_EQ(nIndex, 0);
    // Without a list only the question goes out.
    pFunktion->FillEinheitenListe(nullptr, sEinheit, nIndex);
    EXPECT_EQ(nIndex, 0);
}

TEST_F(TFunktionBasisKavTest, HandlerTailWritesTheRecordThenPostsInTheFixedOrder)
{
    TDrawGridSEEdit Editor;
    TCell Cell;
    // Row 30 makes the probe raise every flag, so the complete tail runs.
    Cell.nRowId = 30;
    pFunktion->GridEditChange(&Editor, Cell, 1, 6);
    // Posted messages enter the log only when pumped; without this the comparison below would find
    // none of them.
    Host.Pump();

    // The own record was fetched under (line, system) and written.
    const TDatenStruktur* pDatensatz = Host.Finde(nSystem, pZeile->GetHandle(), pFunktion->GetHandle());
    // Finde does not insert, and the fixture wrote no record for the function, so a hit means that
    // the tail requested it.
    ASSERT_NE(pDatensatz, nullptr);
    EXPECT_EQ(pDatensatz->Typ, ncKavFktSchalten);
    ASSERT_FALSE(Host.Nachrichten().empty());
    // The record request is sent, not posted, so it is logged ahead of everything that waits for
    // the pump.
    const auto& Erste = Host.Nachrichten().front();
    EXPECT_EQ(Erste.nMsg, WM_USER_GETNEBENDATENSATZ);
    // Low word the parent line, high word the system; the function's own handle is in lParam.
    EXPECT_EQ(Erste.wParam, MAKEWPARAM(pZeile->GetHandle(), nSystem));
    EXPECT_EQ(Erste.lParam, pFunktion->GetHandle());

    std::vector<std::tuple<UINT, WPARAM, LPARAM>> lstGepostet;
    // Sent and posted messages share one log, so the posted ones are filtered out before the order
    // is compared.
    for (const auto& n : Host.Nachrichten())
        if (n.bGepostet)
            lstGepostet.emplace_back(n.nMsg, n.wParam, n.lParam);
    // Column 1 and row 6 of the edit return in the second and third message. The last one carries
    // the object's address, which the host looks up in its list when it is pumped.
    const std::vector<std::tuple<UINT, WPARAM, LPARAM>> lstErwartet = {
        {WM_USER_SETMODIFIED, 0, 0},
        {WM_USER_ABGLEICHFORMVERW, 1, 6},
        {WM_USER_AKTUALISIEREANSICHT, 1, 6},
        {WM_USER_AKTUALISIEREANDERE, 0, 0},
        {WM_USER_UPDATETREENAMES, 0, 0},
        {WM_USER_RESSOURCENCHANGED, 0, reinterpret_cast<LPARAM>(pFunktion)},
    };
    // Comparing whole vectors checks number, order and parameters at once; an additional message
    // fails as well.
    EXPECT_EQ(lstGepostet, lstErwartet);
}

TEST_F(TFunktionBasisKavTest, HandlersWithoutSenderOrOwnRowDoNothing)
{
    TDrawGridSEEdit Editor;
    TCell Cell;
    Cell.nRowId = 30;
    // The row is the one that raises all flags, so only the missing sender can keep this call
    // silent.
    pFunktion->GridEditChange(nullptr, Cell, 1, 1);
    pFunktion->GridComboBoxChange(nullptr, Cell, 1, 1);
    pFunktion->GridComboBoxChange(&Editor, Cell, 1, 1); // the base has no row of its own
    Cell.nRowId = 31;
    // Row 31 reaches the tail with no flag raised; then it must not even request the record.
    pFunktion->GridEditChange(&Editor, Cell, 1, 1);
    Host.Pump();
    EXPECT_TRUE(Host.Nachrichten().empty());
}

// Adds two rows with opposite settings, so that style, flag and help index are shown to come from
// the arguments.
TEST_F(TFunktionBasisKavTest, StyledComboRowCarriesTheListStyleAndFlag)
{
    TDrawGridSE Grid;
    Grid.Reset(2);
    TStringList Einheiten;
    Einheiten.Add(Ansi("°C"));
    Einheiten.Add("%");
    Einheiten.Add("lx");
    // Help index 0 with a final false yields offset plus row id; the second row passes 77 with a
    // final true and gets exactly 77.
    pFunktion->AddRowComboBoxStyle(&Grid, "Einheit", 21, &Einheiten, 1, csDropDown, true, 0, false);
    pFunktion->AddRowComboBoxStyle(&Grid, "Zweite", 22, &Einheiten, 2, csDropDownList, false, 77, true);
    ASSERT_EQ(Grid.RowCount(), 2);

    // GetCell takes the column first: column 0 holds the caption, column 1 the combo box.
    const TCell* pCaption = Grid.GetCell(0, 0);
    const TCell* pCombo = Grid.GetCell(1, 0);
    ASSERT_NE(pCaption, nullptr);
    ASSERT_NE(pCombo, nullptr);
    EXPECT_EQ(pCaption->sText, "Einheit");
    EXPECT_EQ(pCaption->nRowId, 21);
    EXPECT_EQ(pCaption->nHelpIndex, 1521); // offset 1500 + row id
    EXPECT_EQ(pCombo->eTyp, TCell::ctComboBox);
    EXPECT_EQ(pCombo->nRowId, 21);
    EXPECT_EQ(pCombo->nHelpIndex, 1521);
    EXPECT_EQ(pCombo->eComboStyle, csDropDown);
    EXPECT_TRUE(pCombo->bFlag);
    ASSERT_EQ(pCombo->lstComboWerte.size(), 3u);
    EXPECT_EQ(pCombo->lstComboWerte[2].sText, "lx");
    // The values are numbered by position in the list, so the third unit has the value 2.
    EXPECT_EQ(pCombo->lstComboWerte[2].nWert, 2);
    EXPECT_EQ(pCombo->nComboIndex, 1);
    // The cell shows the text of the selected entry: index 1 is %.
    EXPECT_EQ(pCombo->sText, "%");

    const TCell* pZweite = Grid.GetCell(1, 1);
    ASSERT_NE(pZweite, nullptr);
    EXPECT_EQ(pZweite->nHelpIndex, 77);
    EXPECT_EQ(pZweite->sText, "lx");
    EXPECT_EQ(pZweite->eComboStyle, csDropDownList);
    EXPECT_FALSE(pZweite->bFlag);
}
