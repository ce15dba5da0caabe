// Tests of the property grid model: rows after a reset, the user events and what the handlers receive.
#include "TDrawGridSE.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Exception.h"
#include "SysUtils.h"
#include "TDrawGridSEComboBox.h"
#include "TDrawGridSEEdit.h"
#include "TNobSpinEdit.h"

namespace
{
// One event as a handler saw it: the slot, the grid argument (where the signature has one), the
// editor's class and value, the cell's row id and the (column, row) pair.
struct TEvent
{
    std::string sSlot;
    // Equality compares this address, so an expected event has to name the very grid under test.
    // It stays null for slots whose signature has no grid argument.
    const TDrawGridSE* pGrid = nullptr;
    std::string sEditorClass; // "" for a null editor
    std::string sValue;       // the editor's value as text
    int nRowId = -1;
    int nCol = -1;
    int nRow = -1;
    double dWert = 0.0;       // overflow and underflow: the value passed after the row

    // The defaulted comparison covers all fields, and doubles must match exactly. That works
    // because the limit values the tests use, such as 23.0, 110.0 and 99.25, are exact in binary.
    // The tests fill TEvent by position, so a new field belongs at the end.
    friend bool operator==(const TEvent&, const TEvent&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TEvent. Without it a failed comparison would print the struct as raw bytes.
void PrintTo(const TEvent& e, std::ostream* os)
{
    *os << "{" << e.sSlot << " grid=" << e.pGrid << " editor=" << e.sEditorClass << " value=" << e.sValue
        << " rowId=" << e.nRowId << " (" << e.nCol << "," << e.nRow << ") d=" << e.dWert << "}";
}

// The editor's value as the model objects read it.
std::string EditorValue(TObject* pEditor)
{
    // A null editor is a normal case: caption, text and title cells are active without one. The
    // empty string keeps that apart from the "?" of an unknown editor class.
    if (!pEditor)
        return "";
    // Ellipsis cells come through here too, since their editor has the same class as that of a
    // plain edit cell.
    if (auto* pEdit = dynamic_cast<TDrawGridSEEdit*>(pEditor))
        return pEdit->Text().str();
    if (auto* pCombo = dynamic_cast<TDrawGridSEComboBox*>(pEditor))
    {
        // The -1 is only a start value. Whether a choice exists is told by the result of
        // ItemValue, and the text then says "none" instead of a number.
        int nWert = -1;
        const bool bChosen = pCombo->ItemValue(nWert);
        return "index " + std::to_string(pCombo->ItemIndex()) + " value " + (bChosen ? std::to_string(nWert) : "none");
    }
    if (auto* pSpin = dynamic_cast<TNobSpinEdit*>(pEditor))
    {
        // FloatToStr writes the global DecimalSeparator, which the fixture sets to a comma, so
        // 21.5 becomes "21,5". Spin editors without decimals take the integer path below and give
        // texts such as "-6".
        if (pSpin->Decimals() > 0)
            return FloatToStr(pSpin->ValueAsDouble()).str();
        return std::to_string(pSpin->Value());
    }
    return "?";
}

// Binds a recording handler to every slot of the grid, as a model object's BuildInfoWindow does.
struct TRecorder
{
    // Events stay in the order in which they were raised. Tests usually clear the list after
    // selecting a cell, so that events of the preparation don't count.
    std::vector<TEvent> events;

    // The handlers capture this recorder's address, so it must stay in place for as long as the
    // grid may call them. Binding has to come after a Reset, because a Reset empties these slots.
    void Bind(TDrawGridSE& grid)
    {
        // The outer lambda takes the slot name and returns the handler proper. The name is kept as
        // a bare pointer, which is fine for string literals. Class and value of the editor are
        // turned into text during the call, because the editor may be gone once the handler has
        // returned.
        auto plain = [this](const char* pszSlot) {
            return [this, pszSlot](TObject* pEditor, TCell& cell, int nCol, int nRow) {
                events.push_back({pszSlot, nullptr, pEditor ? pEditor->ClassName().str() : "", EditorValue(pEditor),
                                  cell.nRowId, nCol, nRow, 0.0});
            };
        };
        auto withGrid = [this](const char* pszSlot) {
            return [this, pszSlot](TDrawGridSE* pGrid, TObject* pEditor, TCell& cell, int nCol, int nRow) {
                events.push_back({pszSlot, pGrid, pEditor ? pEditor->ClassName().str() : "", EditorValue(pEditor),
                                  cell.nRowId, nCol, nRow, 0.0});
            };
        };
        // The last argument is the value that was asked for, not the one that was set: with a
        // maximum of 22 and a step of 1 the handler gets 23.0 while the editor already shows 22.
        auto limit = [this](const char* pszSlot) {
            return [this, pszSlot](TDrawGridSE* pGrid, TObject* pEditor, TCell& cell, int nCol, int nRow, double d) {
                events.push_back({pszSlot, pGrid, pEditor ? pEditor->ClassName().str() : "", EditorValue(pEditor),
                                  cell.nRowId, nCol, nRow, d});
            };
        };
        grid.OnComboChange = plain("ComboChange");
        grid.OnEditChange = plain("EditChange");
        grid.OnSpinChange = plain("SpinChange");
        grid.OnEllipsisClick = plain("EllipsisClick");
        grid.OnExitCell = withGrid("ExitCell");
        grid.OnExit = withGrid("Exit");
        grid.OnSpinOverflow = limit("SpinOverflow");
        grid.OnSpinUnderflow = limit("SpinUnderflow");
        // The sender arrives here as a plain TObject, so the cast both recovers the grid and
        // leaves pGrid null for any other class. There is no editor in this event; sValue holds
        // the title state as a number instead.
        grid.OnGroupTitleClick = [this](TObject* pSender, TCell& cell, int nCol, int nRow, int nState) {
            events.push_back({"GroupTitleClick", dynamic_cast<TDrawGridSE*>(pSender), pSender->ClassName().str(),
                              std::to_string(nState), cell.nRowId, nCol, nRow, 0.0});
        };
    }
};

// A row builder as the model's AddRow operations work: with append a new row first, then the last
// row gets a caption cell and the value cell.
void AddRow(TDrawGridSE& grid, const char* pszCaption, const TCell& wert, bool bAppend)
{
    // Without append the last row is overwritten. A Reset leaves one empty row, so the first row
    // of a rebuilt grid is added with false and the following ones with true.
    if (bAppend)
        grid.SetRowCount(grid.RowCount() + 1);
    // Read after the row count may have grown, so this is the new row when one was appended.
    const int nRow = grid.RowCount() - 1;
    TCell caption;
    caption.eTyp = TCell::ctCaption;
    // The caption carries the same row id as the value cell, so events from column 0 identify the
    // row just as well as those from column 1.
    caption.nRowId = wert.nRowId;
    caption.sText = pszCaption;
    grid.SetCell(0, nRow, caption);
    grid.SetCell(1, nRow, wert);
}

TCell EditCell(int nRowId, const char* pszText, int nMaxLength = 0)
{
    TCell c;
    c.eTyp = TCell::ctEdit;
    c.nRowId = nRowId;
    c.sText = pszText;
    c.nMaxLength = nMaxLength;
    return c;
}

TCell ComboCell(int nRowId, std::vector<TComboWert> lst, int nSelectedWert)
{
    TCell c;
    c.eTyp = TCell::ctComboBox;
    c.nRowId = nRowId;
    c.lstComboWerte = std::move(lst);
    // The list must be in the cell before this call, which looks for a value and not for a
    // position: 10 among 10, 20 and 40 selects index 0.
    c.SelectComboValue(nSelectedWert);
    return c;
}

TCell SpinCell(int nRowId, int nMin, int nMax, int nStep, int nWert)
{
    TCell c;
    c.eTyp = TCell::ctSpinEdit;
    c.nRowId = nRowId;
    // Limits and value are narrowed to 16 bits, so callers must stay within -32768..32767. Beyond
    // that the cell would hold a wrapped number while sText, made from the full int, shows
    // another.
    c.nSpinMin = static_cast<std::int16_t>(nMin);
    c.nSpinMax = static_cast<std::int16_t>(nMax);
    c.nSpinStep = nStep;
    c.nSpinWert = static_cast<std::int16_t>(nWert);
    c.sText = IntToStr(nWert);
    return c;
}

TCell SpinCommaCell(int nRowId, double dMin, double dMax, int nStep, double dWert, int nDecimals)
{
    TCell c;
    c.eTyp = TCell::ctSpinEditComma;
    c.nRowId = nRowId;
    c.dSpinMin = dMin;
    c.dSpinMax = dMax;
    c.nSpinStep = nStep;
    c.dSpinWert = dWert;
    c.nDecimals = nDecimals;
    // Asked for last, when limits, value and decimals are already in the cell, so that the text
    // and dSpinWert start out in agreement.
    c.sText = c.SpinText(dWert);
    return c;
}

TCell EllipsisCell(int nRowId, const char* pszText)
{
    TCell c = EditCell(nRowId, pszText);
    // Only the type differs from an edit cell, but it changes what the user may do:
    // UserClickEllipsis is accepted and UserEditText is refused.
    c.eTyp = TCell::ctEllipsis;
    return c;
}

TCell GroupTitleCell(int nRowId, const char* pszCaption, TCell::TEnumGroupTitleState eState)
{
    TCell c;
    c.eTyp = TCell::ctGroupTitle;
    c.nRowId = nRowId;
    c.sText = pszCaption;
    c.eGroupTitleState = eState;
    return c;
}

// Rows of a model object's grid. Row ids differ from the row positions, so that a handler that got
// the row instead of the row id would show.
enum : int
{
    // These are positions and must follow the order in which SetUp fills the rows. The matching
    // row ids are 15 for the title and 20 to 25 for the others, so position 3 goes with row id 22.
    nRowTitle = 0,
    nRowEdit = 1,
    nRowCombo = 2,
    nRowSpin = 3,
    nRowSpinComma = 4,
    nRowEllipsis = 5,
    nRowNegativeSpin = 6,
};

class TDrawGridSETest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before any cell is built, since the texts of decimal spin cells and the expected
        // values such as "25,5" depend on it. It is a global, not a property of the grid.
        DecimalSeparator = ',';
        grid.Reset(2);
        // After the Reset above, which would otherwise clear the handlers again.
        rec.Bind(grid);
        TCell title = GroupTitleCell(15, "Allgemein", TCell::gtsOffen);
        // The title is written straight into the row that the Reset left, because AddRow would put
        // a caption cell into column 0. As row 0 is then taken, the rows that follow are all
        // appended.
        grid.SetCell(0, 0, title);
        TCell titleText;
        titleText.eTyp = TCell::ctText;
        titleText.nRowId = 15;
        titleText.sText = "  Parameter";
        grid.SetCell(1, 0, titleText);
        AddRow(grid, "Bezeichnung", EditCell(20, "Alt", 5), true);
        AddRow(grid, "Funktion", ComboCell(21, {{"Aus", 10}, {"Ein", 20}, {"Umschalten", 40}}, 10), true);
        AddRow(grid, "X-Position (1..22)", SpinCell(22, 1, 22, 1, 20), true);
        AddRow(grid, "Zeit (0,5..25,5) s", SpinCommaCell(23, 0.5, 25.5, 5, 21.0, 1), true);
        AddRow(grid, "Systemtexte", EllipsisCell(24, "..."), true);
        AddRow(grid, "Untere Grenze (-128..-5)", SpinCell(25, -128, -5, 1, -6), true);
    }

    TDrawGridSE grid;
    TRecorder rec;
};

// --- Each kind of edit reaches its handler with (editor, cell, column, row). ---------------------

struct TEditCase
{
    const char* pszName;
    int nRow;
    // A plain function pointer, so the lambdas in the table can't capture anything. They get the
    // grid as an argument because it doesn't exist yet when the table is built.
    void (*act)(TDrawGridSE&);
    TEvent expected; // pGrid is filled in by the test for the slots that carry the grid
};

class TDrawGridSEEditTest : public TDrawGridSETest, public ::testing::WithParamInterface<TEditCase>
{
};

TEST_P(TDrawGridSEEditTest, ReachesTheHandlerWithEditorCellColumnAndRow)
{
    const TEditCase& c = GetParam();
    // Selecting the cell creates the editor that the action needs. Events recorded up to then are
    // dropped.
    grid.UserSelectCell(1, c.nRow);
    rec.events.clear();
    c.act(grid);

    TEvent expected = c.expected;
    // The parameter table can't hold the address of a grid that is created for each test, so it is
    // filled in here. SpinChange is left out because its handler has no grid argument.
    if (expected.sSlot == "ExitCell" || (expected.sSlot.find("Spin") == 0 && expected.sSlot != "SpinChange"))
        expected.pGrid = &grid;
    ASSERT_FALSE(rec.events.empty());
    // Only the last event is compared, because an action may raise several: three presses down
    // from 20 report 19, 18 and 17, and the case expects 17. The assertion before it matters, as
    // back() on an empty vector is undefined.
    EXPECT_EQ(rec.events.back(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TDrawGridSEEditTest,
    ::testing::Values(
        TEditCase{"Edit", nRowEdit, [](TDrawGridSE& g) { g.UserEditText("Neu"); },
                  {"EditChange", nullptr, "TDrawGridSEEdit", "Neu", 20, 1, nRowEdit}},
        // The edit's maximum length of 5 is the editor's: longer text is cut.
        TEditCase{"EditCutToMaxLength", nRowEdit, [](TDrawGridSE& g) { g.UserEditText("Wohnzimmer"); },
                  {"EditChange", nullptr, "TDrawGridSEEdit", "Wohnz", 20, 1, nRowEdit}},
        // The value, not the position: choice 2 carries 40.
        TEditCase{"Combo", nRowCombo, [](TDrawGridSE& g) { g.UserSelectComboItem(2); },
                  {"ComboChange", nullptr, "TDrawGridSEComboBox", "index 2 value 40", 21, 1, nRowCombo}},
        TEditCase{"SpinInt", nRowSpin, [](TDrawGridSE& g) { g.UserSpin(1); },
                  {"SpinChange", nullptr, "TNobSpinEdit", "21", 22, 1, nRowSpin}},
        TEditCase{"SpinIntDown", nRowSpin, [](TDrawGridSE& g) { g.UserSpin(-3); },
                  {"SpinChange", nullptr, "TNobSpinEdit", "17", 22, 1, nRowSpin}},
        // Step 5 in units of the one decimal place: 0,5 per press.
        TEditCase{"SpinDecimal", nRowSpinComma, [](TDrawGridSE& g) { g.UserSpin(1); },
                  {"SpinChange", nullptr, "TNobSpinEdit", "21,5", 23, 1, nRowSpinComma}},
        TEditCase{"SpinTyped", nRowSpin, [](TDrawGridSE& g) { g.UserSetSpinValue(7); },
                  {"SpinChange", nullptr, "TNobSpinEdit", "7", 22, 1, nRowSpin}},
        TEditCase{"Ellipsis", nRowEllipsis, [](TDrawGridSE& g) { g.UserClickEllipsis(); },
                  {"EllipsisClick", nullptr, "TDrawGridSEEdit", "...", 24, 1, nRowEllipsis}},
        TEditCase{"ExitCellAfterEdit", nRowEdit,
                  [](TDrawGridSE& g) {
                      g.UserEditText("Flur");
                      g.UserLeaveCell();
                  },
                  {"ExitCell", nullptr, "TDrawGridSEEdit", "Flur", 20, 1, nRowEdit}},
        TEditCase{"ExitCellOfSpin", nRowNegativeSpin, [](TDrawGridSE& g) { g.UserLeaveCell(); },
                  {"ExitCell", nullptr, "TNobSpinEdit", "-6", 25, 1, nRowNegativeSpin}},
        TEditCase{"ExitCellByMovingOn", nRowCombo,
                  [](TDrawGridSE& g) {
                      g.UserSelectComboItem(1);
                      // Selecting another cell is enough to leave the first one. The event that
                      // follows for the entered cell goes to OnEnterCell, which the recorder
                      // doesn't bind, so ExitCell remains the last one recorded.
                      g.UserSelectCell(1, nRowSpin);
                  },
                  {"ExitCell", nullptr, "TDrawGridSEComboBox", "index 1 value 20", 21, 1, nRowCombo}}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(TDrawGridSETest, AnEditIsMirroredIntoTheCell)
{
    grid.UserSelectCell(1, nRowCombo);
    grid.UserSelectComboItem(1);
    // The cell takes the text and the position of the choice: index 1 is "Ein", whose value is 20.
    EXPECT_EQ(grid.GetCell(1, nRowCombo)->sText, "Ein");
    EXPECT_EQ(grid.GetCell(1, nRowCombo)->nComboIndex, 1);

    grid.UserSelectCell(1, nRowSpinComma);
    grid.UserSpin(-1);
    // One press down is 5 units of the single decimal place, so 21.0 goes to 20.5. Text and number
    // in the cell have to change together.
    EXPECT_EQ(grid.GetCell(1, nRowSpinComma)->sText, "20,5");
    EXPECT_DOUBLE_EQ(grid.GetCell(1, nRowSpinComma)->dSpinWert, 20.5);
}

TEST_F(TDrawGridSETest, EnteringACellMakesTheEditorOfItsKindFilledFromTheCell)
{
    struct
    {
        int nRow;
        const char* pszClass; // "" for none
    } const cases[] = {{nRowTitle, ""},     {nRowEdit, "TDrawGridSEEdit"},   {nRowCombo, "TDrawGridSEComboBox"},
                       {nRowSpin, "TNobSpinEdit"}, {nRowEllipsis, "TDrawGridSEEdit"}};
    for (const auto& c : cases)
    {
        // The title row is visited first. Its cell in column 1 is of type ctText, which gets no
        // editor, so GetZellenKomponente answers null there.
        grid.UserSelectCell(1, c.nRow);
        TObject* pEditor = grid.GetZellenKomponente();
        EXPECT_EQ(pEditor ? pEditor->ClassName().str() : "", c.pszClass) << "row " << c.nRow;
    }

    grid.UserSelectCell(1, nRowCombo);
    auto* pCombo = dynamic_cast<TDrawGridSEComboBox*>(grid.GetZellenKomponente());
    ASSERT_NE(pCombo, nullptr);
    EXPECT_EQ(pCombo->ItemIndex(), 0);
    EXPECT_EQ(pCombo->Text(), "Aus");
    ASSERT_EQ(pCombo->Items().size(), 3u);
    EXPECT_EQ(pCombo->Items()[2], "Umschalten");

    grid.UserSelectCell(1, nRowSpin);
    auto* pSpin = dynamic_cast<TNobSpinEdit*>(grid.GetZellenKomponente());
    ASSERT_NE(pSpin, nullptr);
    EXPECT_EQ(pSpin->Value(), 20);
    EXPECT_EQ(pSpin->Increment(), 1);
    EXPECT_EQ(pSpin->MinValue(), 1);
    EXPECT_EQ(pSpin->MaxValue(), 22);

    int nCol = -1, nRow = -1;
    ASSERT_TRUE(grid.GetActiveCell(nCol, nRow));
    EXPECT_EQ(nCol, 1);
    EXPECT_EQ(nRow, nRowSpin);
}

TEST_F(TDrawGridSETest, EnterCellTellsTheWindowWhichCellWasEntered)
{
    std::vector<int> rowIds;
    grid.OnEnterCell = [&](TDrawGridSE* pGrid, TCell& cell) {
        EXPECT_EQ(pGrid, &grid);
        rowIds.push_back(cell.nRowId);
    };
    grid.UserSelectCell(1, nRowEdit);
    grid.UserSelectCell(1, nRowEdit); // the same cell again is no new entry
    // The caption cell counts as an entry of its own and brings row id 22, which AddRow copied
    // from the value cell. That makes the expected list 20, 22 for three selections.
    grid.UserSelectCell(0, nRowSpin);
    EXPECT_EQ(rowIds, (std::vector<int>{20, 22}));
}

TEST_F(TDrawGridSETest, LeavingTheGridRaisesExitCellThenExitAndEndsTheEdit)
{
    grid.UserSelectCell(1, nRowEdit);
    grid.UserEditText("Bad");
    rec.events.clear();
    grid.UserExit();

    // Both events must still see the editor and its text, so the edit may end only after the Exit
    // handler has returned. Just then are the active cell and the editor gone.
    ASSERT_EQ(rec.events.size(), 2u);
    EXPECT_EQ(rec.events[0], (TEvent{"ExitCell", &grid, "TDrawGridSEEdit", "Bad", 20, 1, nRowEdit}));
    EXPECT_EQ(rec.events[1], (TEvent{"Exit", &grid, "TDrawGridSEEdit", "Bad", 20, 1, nRowEdit}));
    int nCol, nRow;
    EXPECT_FALSE(grid.GetActiveCell(nCol, nRow));
    EXPECT_EQ(grid.GetZellenKomponente(), nullptr);
}

TEST_F(TDrawGridSETest, LeavingACellWithoutEditorPassesANullEditor)
{
    grid.UserSelectCell(0, nRowEdit); // the caption cell
    rec.events.clear();
    grid.UserLeaveCell();
    ASSERT_EQ(rec.events.size(), 1u);
    // The cell and its position are passed as usual; only the editor is missing. An exit handler
    // therefore has to test the editor before it reads a value from it.
    EXPECT_EQ(rec.events[0], (TEvent{"ExitCell", &grid, "", "", 20, 0, nRowEdit}));
}

// --- Reset, rows and the handlers --------------------------------------------------------------

TEST_F(TDrawGridSETest, ResetClearsAllNineHandlersAndKeepsTheWindowsOwn)
{
    int nEntered = 0;
    grid.OnEnterCell = [&](TDrawGridSE*, TCell&) { ++nEntered; };
    grid.Reset(3);

    EXPECT_FALSE(grid.OnComboChange);
    EXPECT_FALSE(grid.OnEditChange);
    EXPECT_FALSE(grid.OnSpinChange);
    EXPECT_FALSE(grid.OnSpinOverflow);
    EXPECT_FALSE(grid.OnSpinUnderflow);
    EXPECT_FALSE(grid.OnExitCell);
    EXPECT_FALSE(grid.OnExit);
    EXPECT_FALSE(grid.OnEllipsisClick);
    EXPECT_FALSE(grid.OnGroupTitleClick);
    EXPECT_TRUE(grid.OnEnterCell);

    // Events on a rebuilt grid reach no handler of the object that filled it before.
    AddRow(grid, "Bezeichnung", EditCell(20, "x"), false);
    AddRow(grid, "Zeit", SpinCell(22, 0, 2, 1, 2), true);
    TCell title = GroupTitleCell(15, "Allgemein", TCell::gtsZu);
    AddRow(grid, "", title, true);
    // AddRow has put a caption cell into column 0 of the new row. It is replaced by the title,
    // since a title click is refused on a row without one.
    grid.SetCell(0, 2, title);
    grid.UserSelectCell(1, 0);
    grid.UserEditText("y");
    grid.UserSelectCell(1, 1);
    // The value is already at its maximum of 2, so this press runs into the upper limit, and the
    // -5 typed next lies below the minimum of 0. Both limit events thus meet an empty slot, which
    // must be harmless.
    grid.UserSpin(1);
    grid.UserSetSpinValue(-5);
    grid.UserClickGroupTitle(2);
    grid.UserExit();
    EXPECT_TRUE(rec.events.empty());
    // Two entries come from the UserSelectCell calls and the third from the click on the title
    // row. The slot set before the Reset has counted them all.
    EXPECT_EQ(nEntered, 3);
}

TEST(TDrawGridSERows, ResetLeavesOneEmptyLastRowThatAnAddRowWithoutAppendFills)
{
    TDrawGridSE grid;
    // The grid is given three columns and three rows first, so the checks below show that a Reset
    // drops both counts and the old cells.
    grid.SetColCount(3);
    AddRow(grid, "alt", EditCell(1, "a"), true);
    AddRow(grid, "alt", EditCell(2, "b"), true);

    grid.Reset(2);
    EXPECT_EQ(grid.ColCount(), 2);
    ASSERT_EQ(grid.RowCount(), 1);
    // Null is the answer for a cell never filled as well as for a position outside the grid, so it
    // doesn't tell the two apart.
    EXPECT_EQ(grid.GetCell(0, 0), nullptr);
    EXPECT_EQ(grid.GetCell(1, 0), nullptr);

    AddRow(grid, "Bezeichnung", EditCell(7, "Flur"), false);
    ASSERT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.GetCell(0, 0)->sText, "Bezeichnung");
    EXPECT_EQ(grid.GetCell(1, 0)->nRowId, 7);

    AddRow(grid, "Funktion", EditCell(8, "x"), true);
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.GetCell(1, 0)->nRowId, 7);
    EXPECT_EQ(grid.GetCell(1, 1)->nRowId, 8);

    // Without append the last row is filled again, replacing what it held.
    AddRow(grid, "Funktion", EditCell(9, "y"), false);
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.GetCell(1, 1)->nRowId, 9);
}

TEST(TDrawGridSERows, CountsNeverGoBelowOneAndTheColumnCountKeepsTheRows)
{
    TDrawGridSE grid;
    grid.SetColCount(2);
    AddRow(grid, "a", EditCell(1, "a"), false);
    AddRow(grid, "b", EditCell(2, "b"), true);

    grid.SetColCount(3); // every object's BuildInfoWindow does this after the rows of its parent
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.GetCell(1, 1)->nRowId, 2);
    EXPECT_EQ(grid.GetCell(2, 1), nullptr);

    grid.SetColCount(1);
    EXPECT_EQ(grid.GetCell(1, 1), nullptr); // outside now
    EXPECT_EQ(grid.GetCell(0, 1)->sText, "b");

    // A count of zero is raised to one, so a last row exists at all times for an AddRow without
    // append to fill.
    grid.SetRowCount(0);
    EXPECT_EQ(grid.RowCount(), 1);
    grid.SetColCount(0);
    EXPECT_EQ(grid.ColCount(), 1);

    grid.Clear();
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.GetCell(0, 0), nullptr);
}

TEST(TDrawGridSERows, ShrinkingAwayTheActiveCellRemovesItsEditor)
{
    TDrawGridSE grid;
    grid.SetColCount(2);
    AddRow(grid, "a", EditCell(1, "a"), false);
    AddRow(grid, "b", EditCell(2, "b"), true);
    grid.UserSelectCell(1, 1);
    ASSERT_NE(grid.GetZellenKomponente(), nullptr);
    // The active cell sits in row 1, which this call removes. Its editor has to go with it, or it
    // would go on editing a cell that is no longer there.
    grid.SetRowCount(1);
    int nCol, nRow;
    EXPECT_FALSE(grid.GetActiveCell(nCol, nRow));
    EXPECT_EQ(grid.GetZellenKomponente(), nullptr);
}

TEST(TDrawGridSERows, SetActiveCellIgnoresAPositionThatNoLongerExists)
{
    TDrawGridSE grid;
    grid.SetColCount(2);
    AddRow(grid, "a", EditCell(1, "a"), false);
    // A bad position is answered with false here, whereas UserSelectCell throws ERangeError for
    // it. This suits a caller that restores a remembered position after the rows were rebuilt.
    EXPECT_FALSE(grid.SetActiveCell(1, 5));
    EXPECT_FALSE(grid.SetActiveCell(-1, -1));
    EXPECT_TRUE(grid.SetActiveCell(1, 0));
    EXPECT_EQ(grid.GetZellenKomponente()->ClassName(), "TDrawGridSEEdit");

    // DeleteZellenKomponente ends the edit without events; the cell stays active.
    int nExits = 0;
    grid.OnExitCell = [&](TDrawGridSE*, TObject*, TCell&, int, int) { ++nExits; };
    grid.DeleteZellenKomponente();
    EXPECT_EQ(grid.GetZellenKomponente(), nullptr);
    int nCol, nRow;
    EXPECT_TRUE(grid.GetActiveCell(nCol, nRow));
    EXPECT_EQ(nExits, 0);
    grid.SetActiveCell(1, 0); // selecting it again brings the editor back
    EXPECT_NE(grid.GetZellenKomponente(), nullptr);
}

// --- Group titles --------------------------------------------------------------------------------

TEST_F(TDrawGridSETest, AGroupTitleClickRaisesTheEventTwice)
{
    grid.UserClickGroupTitle(nRowTitle);
    // The sender is the grid itself, the column is 0, and the value is the state at the time of
    // the click, "2" for an open title. Both calls carry identical arguments, so a handler can't
    // tell the first from the second.
    const TEvent expected{"GroupTitleClick", &grid, "TDrawGridSE", std::to_string(TCell::gtsOffen), 15, 0, nRowTitle};
    EXPECT_EQ(rec.events, (std::vector<TEvent>{expected, expected}));
}

// What every model object does with the event: a click filter that lets every other call act, and
// the toggle of ChangeGroupTitleState; bound as a member function, as BuildInfoWindow binds it.
class TModelMitGruppe
{
public:
    void GridGroupTitleClick(TObject*, TCell& cell, int, int, int)
    {
        // On the first call of a click the flag is false, so the state toggles and the flag
        // becomes true. The second call does nothing and sets it back to false, ready for the next
        // click.
        if (!bGroupTitleClickSkip && cell.nRowId == 15)
        {
            eGroupTitleState = eGroupTitleState == TCell::gtsOffen ? TCell::gtsZu : TCell::gtsOffen;
            ++nToggles;
        }
        // Flipped even when the row id is another one. If it changed only for row 15, a click on a
        // different title would put the pairs of calls out of step.
        bGroupTitleClickSkip = !bGroupTitleClickSkip;
    }

    bool bGroupTitleClickSkip = false;
    TCell::TEnumGroupTitleState eGroupTitleState = TCell::gtsOffen;
    int nToggles = 0;
};

TEST_F(TDrawGridSETest, AModelThatActsOnEveryOtherCallTogglesOncePerClick)
{
    TModelMitGruppe model;
    // Bound to the model's address, not to a copy, so flag and state persist between calls. Two
    // clicks make four calls and hence two toggles. The assignment also replaces the recorder's
    // handler for this slot.
    grid.OnGroupTitleClick = std::bind_front(&TModelMitGruppe::GridGroupTitleClick, &model);
    grid.UserClickGroupTitle(nRowTitle);
    EXPECT_EQ(model.eGroupTitleState, TCell::gtsZu);
    grid.UserClickGroupTitle(nRowTitle);
    EXPECT_EQ(model.eGroupTitleState, TCell::gtsOffen);
    EXPECT_EQ(model.nToggles, 2);
}

TEST_F(TDrawGridSETest, AGroupTitleClickFirstLeavesTheCellBeingEdited)
{
    grid.UserSelectCell(1, nRowEdit);
    rec.events.clear();
    grid.UserClickGroupTitle(nRowTitle);
    // One ExitCell for the edited cell, then the two calls of the title click. A model that
    // rebuilds its rows on the click has thus already received the edited value.
    ASSERT_EQ(rec.events.size(), 3u);
    EXPECT_EQ(rec.events[0].sSlot, "ExitCell");
    EXPECT_EQ(rec.events[0].nRowId, 20);
    EXPECT_EQ(rec.events[2].sSlot, "GroupTitleClick");
}

TEST_F(TDrawGridSETest, GroupTitleStatesHaveTheNumbersTheRecordsStore)
{
    EXPECT_EQ(static_cast<int>(TCell::gtsZu), 1);
    EXPECT_EQ(static_cast<int>(TCell::gtsOffen), 2);
    EXPECT_EQ(static_cast<int>(TCell::gtsImmerOffen), 4);
    EXPECT_EQ(static_cast<int>(TCell::ctCheckBox), 5);
    EXPECT_EQ(static_cast<int>(TCell::ctGroupTitle), 7);
    // The enum must also stay one byte wide, so a wider underlying type fails here even if the
    // numbers above are kept.
    EXPECT_EQ(sizeof(TCell::TEnumGroupTitleState), 1u);
}

// --- Spin limits and 16-bit values ----------------------------------------------------------------

TEST_F(TDrawGridSETest, SpinUpToTheMaximumRaisesOverflowAndStaysAtTheLimit)
{
    grid.UserSelectCell(1, nRowSpin); // 20 of 1..22
    rec.events.clear();
    grid.UserSpin(5);

    // The presses are handled one at a time: 20 to 21, 21 to 22, then the third asks for 23 and
    // meets the limit. Presses four and five raise nothing.
    const std::vector<TEvent> expected{
        {"SpinChange", nullptr, "TNobSpinEdit", "21", 22, 1, nRowSpin},
        {"SpinChange", nullptr, "TNobSpinEdit", "22", 22, 1, nRowSpin},
        {"SpinOverflow", &grid, "TNobSpinEdit", "22", 22, 1, nRowSpin, 23.0}, // the remaining presses are dropped
    };
    EXPECT_EQ(rec.events, expected);
    EXPECT_EQ(grid.GetCell(1, nRowSpin)->nSpinWert, 22);
    EXPECT_EQ(grid.GetCell(1, nRowSpin)->sText, "22");

    rec.events.clear();
    grid.UserSpin(1); // at the limit: no change, overflow again
    EXPECT_EQ(rec.events, (std::vector<TEvent>{{"SpinOverflow", &grid, "TNobSpinEdit", "22", 22, 1, nRowSpin, 23.0}}));
}

TEST_F(TDrawGridSETest, AStepPastTheLimitSetsTheLimitThenRaisesTheLimitEvent)
{
    // Step 30 from 80 asks for 110, so the value is set to the maximum of 100 and the overflow
    // handler gets 110. Downwards, 5 less 30 asks for -25, and the value stops at 0.
    TCell c = SpinCell(30, 0, 100, 30, 80);
    grid.SetCell(1, nRowSpin, c);
    grid.UserSelectCell(1, nRowSpin);
    rec.events.clear();
    grid.UserSpin(1);
    EXPECT_EQ(rec.events, (std::vector<TEvent>{{"SpinChange", nullptr, "TNobSpinEdit", "100", 30, 1, nRowSpin},
                                               {"SpinOverflow", &grid, "TNobSpinEdit", "100", 30, 1, nRowSpin, 110.0}}));

    grid.UserSetSpinValue(5);
    rec.events.clear();
    grid.UserSpin(-1);
    EXPECT_EQ(rec.events, (std::vector<TEvent>{{"SpinChange", nullptr, "TNobSpinEdit", "0", 30, 1, nRowSpin},
                                               {"SpinUnderflow", &grid, "TNobSpinEdit", "0", 30, 1, nRowSpin, -25.0}}));
}

TEST_F(TDrawGridSETest, ATypedValueOutsideTheLimitsIsClampedAndReported)
{
    grid.UserSelectCell(1, nRowSpinComma); // 0,5 .. 25,5
    rec.events.clear();
    grid.UserSetSpinValue(99.25);
    ASSERT_EQ(rec.events.size(), 2u);
    EXPECT_EQ(rec.events[0].sValue, "25,5");
    // The typed number is passed on as it was entered, neither clamped nor rounded to the one
    // decimal place of the cell. The change event comes first and already shows the limit, "25,5".
    EXPECT_EQ(rec.events[1], (TEvent{"SpinOverflow", &grid, "TNobSpinEdit", "25,5", 23, 1, nRowSpinComma, 99.25}));

    rec.events.clear();
    grid.UserSetSpinValue(-1);
    ASSERT_EQ(rec.events.size(), 2u);
    EXPECT_EQ(rec.events[1], (TEvent{"SpinUnderflow", &grid, "TNobSpinEdit", "0,5", 23, 1, nRowSpinComma, -1.0}));
}

TEST_F(TDrawGridSETest, ANegativeSpinValueReachesTheHandlerAsASigned16BitNumber)
{
    std::vector<int> values;
    grid.OnSpinChange = [&](TObject* pEditor, TCell&, int, int) {
        values.push_back(static_cast<TNobSpinEdit*>(pEditor)->Value());
    };
    grid.UserSelectCell(1, nRowNegativeSpin); // -6 of -128..-5
    grid.UserSpin(-1);
    grid.UserSetSpinValue(-128);
    grid.UserSpin(1);
    // -6 less 1 is -7, then the typed -128 is the lower limit itself and is accepted, and one
    // press up gives -127. Read as an unsigned 16-bit number, -7 would arrive as 65529.
    EXPECT_EQ(values, (std::vector<int>{-7, -128, -127}));
    EXPECT_EQ(grid.GetCell(1, nRowNegativeSpin)->nSpinWert, -127);
    EXPECT_EQ(grid.GetCell(1, nRowNegativeSpin)->sText, "-127");
}

// --- Handlers that change the grid, and misuse -----------------------------------------------------

TEST_F(TDrawGridSETest, AHandlerThatResetsTheGridKeepsValidCellAndEditorUntilItReturns)
{
    // A handler rebuilding the grid inside its own event (the host posts the rebuild, but a model may
    // not): cell, editor and the running handler itself must survive until the handler returns.
    int nRowIdAfter = -1;
    std::string sTextAfter;
    grid.OnEditChange = [&](TObject* pEditor, TCell& cell, int, int) {
        // This replaces the rows, removes the editor and clears OnEditChange, the very function
        // that is running. The new row has id 99, so reading 20 afterwards proves that cell still
        // refers to the old one.
        grid.Reset(2);
        AddRow(grid, "neu", EditCell(99, "z"), false);
        nRowIdAfter = cell.nRowId;
        sTextAfter = static_cast<TDrawGridSEEdit*>(pEditor)->Text().str();
    };
    grid.UserSelectCell(1, nRowEdit);
    grid.UserEditText("Neu");
    EXPECT_EQ(nRowIdAfter, 20);
    EXPECT_EQ(sTextAfter, "Neu");
    EXPECT_EQ(grid.GetCell(1, 0)->nRowId, 99);
    // The selection is not carried over to the rebuilt rows, so no editor is open on the new cell.
    EXPECT_EQ(grid.GetZellenKomponente(), nullptr);
}

TEST_F(TDrawGridSETest, AnEventForWhichTheActiveCellHasNoEditorIsRefusedWithoutRaisingAnything)
{
    grid.UserSelectCell(1, nRowSpin);
    rec.events.clear();
    try
    {
        grid.UserEditText("x");
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        // The message names the editor needed, the one present and the position as column and row:
        // nRowSpin is 3, hence (1, 3).
        EXPECT_EQ(e.Message, "TDrawGridSE::UserEditText: needs the in-place editor TDrawGridSEEdit, but cell (1, 3) "
                             "is active with TNobSpinEdit");
    }
    EXPECT_THROW(grid.UserSelectComboItem(0), Exception);
    grid.UserSelectCell(1, nRowEllipsis);
    // Moving to another cell raises a regular ExitCell for the one left. It is dropped here so
    // that only the refused calls are judged.
    rec.events.clear();
    EXPECT_THROW(grid.UserEditText("x"), Exception); // the ellipsis text is read-only
    EXPECT_THROW(grid.UserSpin(1), Exception);
    grid.UserSelectCell(1, nRowEdit);
    rec.events.clear();
    EXPECT_THROW(grid.UserClickEllipsis(), Exception); // a plain edit has no button
    // The row is checked before the edited cell is left. Otherwise this call would have recorded
    // an ExitCell, and the list below would not be empty.
    EXPECT_THROW(grid.UserClickGroupTitle(nRowEdit), Exception);
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(TDrawGridSETest, PositionsOutsideTheGridAreRangeErrors)
{
    EXPECT_THROW(grid.UserSelectCell(2, 0), ERangeError);
    // Rows are counted from 0, so RowCount() is the first position outside.
    EXPECT_THROW(grid.UserSelectCell(0, grid.RowCount()), ERangeError);
    EXPECT_THROW(grid.UserClickGroupTitle(-1), ERangeError);
    EXPECT_THROW(grid.SetCell(0, 99, TCell()), ERangeError);
    EXPECT_EQ(grid.GetCell(0, 99), nullptr);

    grid.UserSelectCell(1, nRowCombo);
    rec.events.clear();
    // With three choices the positions run from 0 to 2. The check comes before anything is
    // changed, so neither the handler nor the cell sees the bad position.
    EXPECT_THROW(grid.UserSelectComboItem(3), ERangeError);
    EXPECT_THROW(grid.UserSelectComboItem(-2), ERangeError);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_EQ(grid.GetCell(1, nRowCombo)->nComboIndex, 0); // the cell kept its choice
}

TEST(TDrawGridSECombo, AnEditableComboTakesTypedTextAndNoChoiceAnswersNoValue)
{
    TDrawGridSE grid;
    grid.SetColCount(2);
    TCell c = ComboCell(40, {{"°C", 0}, {"%", 1}}, 1);
    // This style is what lets UserEditText work on a combo box. Typed text is matched against the
    // choices: "lx" fits none and gives index -1 without a value, while "%" is choice 1.
    c.eComboStyle = csDropDown;
    AddRow(grid, "Einheit", c, false);
    std::vector<std::string> seen;
    grid.OnComboChange = [&](TObject* pEditor, TCell&, int, int) { seen.push_back(EditorValue(pEditor)); };
    grid.UserSelectCell(1, 0);
    grid.UserEditText("lx");
    grid.UserEditText("%");
    EXPECT_EQ(seen, (std::vector<std::string>{"index -1 value none", "index 1 value 1"}));
    EXPECT_EQ(grid.GetCell(1, 0)->sText, "%");

    // A cell whose selected value is none of the choices shows nothing and has no value.
    TCell none = ComboCell(41, {{"Nein", 0}, {"Ja", 1}}, 7);
    EXPECT_EQ(none.sText, "");
    int nWert = -1;
    // Without a choice the call returns false and leaves its argument untouched, so the caller
    // must look at the result and not at the number.
    EXPECT_FALSE(none.ComboValue(nWert));
    EXPECT_EQ(nWert, -1);
}

TEST(TDrawGridSEUpdates, TheViewIsToldOnceAfterTheOutermostEndUpdate)
{
    TDrawGridSE grid;
    int nChanged = 0;
    grid.OnModelChanged = [&](TDrawGridSE*) { ++nChanged; };
    grid.BeginUpdate();
    grid.BeginUpdate();
    grid.Reset(2);
    AddRow(grid, "a", EditCell(1, "a"), false);
    AddRow(grid, "b", EditCell(2, "b"), true);
    grid.EndUpdate();
    // The inner EndUpdate only closes its own level. The reset and the added rows are held back
    // until the outer one and then reported as a single change.
    EXPECT_EQ(nChanged, 0);
    grid.EndUpdate();
    EXPECT_EQ(nChanged, 1);
    grid.EndUpdate(); // unbalanced: ignored
    EXPECT_EQ(nChanged, 1);
    // Outside an update block a change is reported at once. This also shows that the surplus
    // EndUpdate has not upset the nesting count.
    grid.SetCell(0, 0, TCell());
    EXPECT_EQ(nChanged, 2);
    EXPECT_TRUE(grid.OnModelChanged); // a reset keeps the view's own slot
}
} // namespace

// --- A change handler that lets an exception out leaves the value as it was before the change. ---

struct TVerweigertCase
{
    const char* pszName;
    int nRow;
    void (*act)(TDrawGridSE&);
    // A value of 2 lets the first step of a spin succeed, which is what separates going back to
    // the start from going back by one step.
    int nWurfBeiAufruf; // the change handler throws at this call (1: the first)
};

class TDrawGridSEVerweigertTest : public TDrawGridSETest, public ::testing::WithParamInterface<TVerweigertCase>
{
};

// The cell and its editor hold the value before the user's change, also after a change of several
// steps whose later step was refused; the exit handler sees that value, and the grid goes on.
TEST_P(TDrawGridSEVerweigertTest, CellAndEditorKeepTheValueBeforeTheChange)
{
    const TVerweigertCase& c = GetParam();
    grid.UserSelectCell(1, c.nRow);
    // A copy, because the action changes the cell in the grid and a reference would change with
    // it.
    const TCell Vorher = *grid.GetCell(1, c.nRow);
    const std::string sEditorVorher = EditorValue(grid.GetZellenKomponente());
    int nAufrufe = 0;
    const auto Werfen = [&](TObject*, TCell&, int, int) {
        if (++nAufrufe == c.nWurfBeiAufruf)
            throw Exception("refused");
    };
    // All three change slots get the same handler, so one test body serves each kind of editor.
    // OnExitCell keeps the recorder's handler, which is needed at the end.
    grid.OnEditChange = grid.OnComboChange = grid.OnSpinChange = Werfen;
    int nGemeldet = 0;
    grid.OnModelChanged = [&](TDrawGridSE*) { ++nGemeldet; };
    EXPECT_THROW(c.act(grid), Exception);
    // The handler is not called again after it has thrown: the remaining steps are dropped, and
    // putting the old value back raises no change event.
    EXPECT_EQ(nAufrufe, c.nWurfBeiAufruf);
    const TCell& Nachher = *grid.GetCell(1, c.nRow);
    EXPECT_EQ(Nachher.sText, Vorher.sText);
    EXPECT_EQ(Nachher.nComboIndex, Vorher.nComboIndex);
    EXPECT_EQ(Nachher.nSpinWert, Vorher.nSpinWert);
    EXPECT_DOUBLE_EQ(Nachher.dSpinWert, Vorher.dSpinWert);
    EXPECT_EQ(EditorValue(grid.GetZellenKomponente()), sEditorVorher);
    EXPECT_GT(nGemeldet, 0) << "the view is told of the value put back";
    rec.events.clear();
    // The cell is still active after the refusal, so it can be left in the usual way and raises
    // exactly one event.
    grid.UserLeaveCell();
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(rec.events[0].sSlot, "ExitCell");
    EXPECT_EQ(rec.events[0].sValue, sEditorVorher) << "the exit handler does not take the refused value";
}

// In SpinSecondStep the move from 20 to 19 is accepted and the one to 18 refused, yet the cell
// must show 20 again, not 19. The 3.5 of SpinTyped lies within 0.5..25.5, so no limit event gets
// mixed into that case.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TDrawGridSEVerweigertTest,
    ::testing::Values(TVerweigertCase{"Edit", nRowEdit, [](TDrawGridSE& g) { g.UserEditText("Neu"); }, 1},
                      TVerweigertCase{"Combo", nRowCombo, [](TDrawGridSE& g) { g.UserSelectComboItem(2); }, 1},
                      TVerweigertCase{"SpinSecondStep", nRowSpin, [](TDrawGridSE& g) { g.UserSpin(-3); }, 2},
                      TVerweigertCase{"SpinTyped", nRowSpinComma, [](TDrawGridSE& g) { g.UserSetSpinValue(3.5); }, 1}),
    [](const auto& info) { return std::string(info.param.pszName); });
