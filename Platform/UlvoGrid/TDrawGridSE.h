// TDrawGridSE: the property grid as a model: rows of cells, the active cell, its in-place editor, the events.
//
// Calling order, as the host and the model objects use it:
//   1. Reset(nColCount)   the host empties the grid before an object fills it: no cells, one empty
//                         row, the column count, and none of the nine value handlers (combo change,
//                         edit change, spin change, spin overflow, spin underflow, exit cell, exit,
//                         ellipsis click, group-title click). OnEnterCell and OnModelChanged belong to
//                         the window and stay.
//   2. The object's BuildInfoWindow sets the column count (SetColCount keeps the rows already there),
//      binds its handlers to the On... slots and adds its rows: a row builder without append fills
//      the last row (RowCount() - 1); with append it first calls SetRowCount(RowCount() + 1).
//      RowCount never goes below 1, as in the original grid, so the empty row of step 1 is the one the
//      first builder without append fills.
//   3. User events, from the view (or a test), each as a user's edit would make it:
//        UserSelectCell(col, row)  leaves the old cell (exit cell), enters the new one (OnEnterCell)
//                                  and makes the in-place editor for the cell's kind, filled from it;
//        UserEditText, UserSelectComboItem, UserSpin, UserSetSpinValue, UserClickEllipsis
//                                  change the editor, mirror the value into the cell and raise the
//                                  change event with (editor, cell, column, row);
//        UserLeaveCell, UserExit   raise exit cell (and exit) with (grid, editor, cell, column, row)
//                                  and remove the editor;
//        UserClickGroupTitle(row)  selects the title cell and raises the group-title click twice,
//                                  as the original grid did (the model acts on every other call).
//
//     Handler signatures (the editor is the sender; null when the cell has none):
//        OnComboChange, OnEditChange, OnSpinChange, OnEllipsisClick:
//                                  void(TObject* pEditor, TCell& cell, int nCol, int nRow)
//        OnExitCell, OnExit:       void(TDrawGridSE* pGrid, TObject* pEditor, TCell&, int, int)
//        OnSpinOverflow, OnSpinUnderflow:
//                                  void(TDrawGridSE*, TObject*, TCell&, int, int, double dWert)
//                                  dWert: the value the step or the typed entry would have given
//        OnGroupTitleClick:        void(TObject* pGrid, TCell&, int, int, int nGroupTitleState)
//        OnEnterCell:              void(TDrawGridSE*, TCell&)
//
// Ownership: the grid owns its cells and the in-place editor. While an event runs, the grid also
// holds the cell and the editor of that event, so a handler that clears or rebuilds the grid inside
// the event still has valid references until it returns. A TCell* from GetCell stays valid until the
// cell is replaced, its row or column is removed, or the grid is cleared.
//
// The grid is used on the GUI thread only.
//
// Changes of content raise OnModelChanged (for the view) at once, or once at the outermost EndUpdate
// when they were made between BeginUpdate and EndUpdate. Changes made to a cell through GetCell are
// announced by Repaint().
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "TCell.h"
#include "TObject.h"

class TDrawGridSEComboBox;
class TDrawGridSEEdit;
class TNobSpinEdit;

class TDrawGridSE : public TObject
{
public:
    using TGridEvent = std::function<void(TObject* pEditor, TCell& cell, int nCol, int nRow)>;
    using TGridExitEvent = std::function<void(TDrawGridSE* pGrid, TObject* pEditor, TCell& cell, int nCol, int nRow)>;
    using TGridSpinLimitEvent =
        std::function<void(TDrawGridSE* pGrid, TObject* pEditor, TCell& cell, int nCol, int nRow, double dWert)>;
    using TGridGroupTitleEvent =
        std::function<void(TObject* pGrid, TCell& cell, int nCol, int nRow, int nGroupTitleState)>;
    using TGridEnterCellEvent = std::function<void(TDrawGridSE* pGrid, TCell& cell)>;
    using TGridChangedEvent = std::function<void(TDrawGridSE* pGrid)>;

    explicit TDrawGridSE(TObject* pOwner = nullptr);
    ~TDrawGridSE() override;

    AnsiString ClassName() const override { return AnsiString("TDrawGridSE"); }
    TObject* Owner() const { return m_pOwner; }

    // --- Size. Both counts are at least 1; a smaller value gives 1. Shrinking removes the cells
    // outside, and the editor when its cell goes.
    int RowCount() const { return static_cast<int>(m_aZeilen.size()); }
    void SetRowCount(int nRowCount);
    int ColCount() const { return m_nColCount; }
    void SetColCount(int nColCount);

    // --- Cells by (column, row), both from 0.
    // The cell, or null when the position holds none or lies outside the grid.
    TCell* GetCell(int nCol, int nRow) const;
    // Puts a copy of the cell at the position (replacing any cell there) and answers it.
    // A position outside the grid raises ERangeError.
    TCell& SetCell(int nCol, int nRow, const TCell& cell);
    // Removes the cell at the position (nothing when there is none).
    void DeleteCell(int nCol, int nRow);

    // --- Emptying.
    // Removes every cell and the editor, without events: one empty row, the column count kept,
    // the handlers kept.
    void Clear();
    // Detaches the nine value handlers (see the top of this file); OnEnterCell stays.
    void ClearEventHandlers();
    // Clear, ClearEventHandlers and the column count: the state before an object fills the grid.
    void Reset(int nColCount);

    // --- Updates. Between BeginUpdate and the matching EndUpdate, OnModelChanged waits.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return m_nUpdateDepth > 0; }
    void Repaint(); // announces changes made to cells through GetCell

    // --- Active cell and in-place editor.
    // True and the position when a cell is active.
    bool GetActiveCell(int& nCol, int& nRow) const;
    // Makes the cell active as UserSelectCell does; a position outside the grid (a stale request
    // after a rebuild) changes nothing and answers false.
    bool SetActiveCell(int nCol, int nRow);
    // The editor of the active cell, or null (captions, texts, check boxes and group titles have none).
    TObject* GetZellenKomponente() const { return m_pEditor.get(); }
    // Counts the in-place editors made: a view tells by it whether the editor it opened is still the
    // grid's (a rebuild that makes a new editor for the same cell counts on).
    unsigned GetEditorNummer() const { return m_nEditorNummer; }
    // Removes the in-place editor without events; the cell stays active.
    void DeleteZellenKomponente();
    // Fits the editor to its cell again; the model has no geometry, so only the view is told.
    void ResizeAktivFeld() { Changed(); }

    // --- User events (see the top of this file). Each raises ERangeError for a position outside the
    // grid and Exception when the active cell has no editor of the needed kind. A change handler
    // that lets an exception out of a change of the value (text, pick, spin) leaves the cell and its
    // editor as they were before the change: no value the object refused stays on the screen or
    // reaches the exit handler later.
    void UserSelectCell(int nCol, int nRow);
    // Types the text into the active edit cell (cut to its maximum length) or editable combo.
    void UserEditText(const AnsiString& sText);
    // Chooses the choice at 0-based position nIndex in the active combo cell.
    void UserSelectComboItem(int nIndex);
    // Presses the spin button nSteps times (negative: down). A step that would leave the limits sets
    // the value to the limit and raises overflow or underflow; the remaining steps are dropped.
    void UserSpin(int nSteps);
    // Types a value into the active spin cell: rounded to its decimal places, clamped to its limits
    // (raising overflow or underflow with the typed value when it was outside).
    void UserSetSpinValue(double dWert);
    void UserClickEllipsis();
    // Leaves the active cell: exit cell, then the editor goes and no cell is active.
    void UserLeaveCell();
    // The focus leaves the grid: exit cell and exit for the active cell, then the editor goes and no
    // cell is active.
    void UserExit();
    // A click on the group title of the row: selects its title cell and raises the click twice.
    void UserClickGroupTitle(int nRow);

    // --- Event slots. Reset and ClearEventHandlers empty the first nine.
    TGridEvent OnComboChange;
    TGridEvent OnEditChange;
    TGridEvent OnSpinChange;
    TGridSpinLimitEvent OnSpinOverflow;
    TGridSpinLimitEvent OnSpinUnderflow;
    TGridExitEvent OnExitCell;
    TGridExitEvent OnExit;
    TGridEvent OnEllipsisClick;
    TGridGroupTitleEvent OnGroupTitleClick;
    TGridEnterCellEvent OnEnterCell;
    TGridChangedEvent OnModelChanged;

    // --- Plain properties that the window's controllers set and the view reads; the model does not
    // act on them.
    int Tag = 0; // the print sets -1 for an object without rows
    bool bAutoSize = false;
    int nDefaultColWidth = 64;
    int nFixedCols = 0;
    int nGridLineWidth = 1;
    int nColor = 0;
    int nFixedColor = 0;
    int nCellColor = 0;
    int nCellReadOnlyColor = 0;
    bool bVisible = true;
    bool bEnabled = true;
    bool bFocused = false;
    bool bDoubleBuffered = false;
    int nTopRow = 0; // first row shown; the wheel of the window's grid controller moves it

private:
    using TZeile = std::vector<std::shared_ptr<TCell>>;

    std::shared_ptr<TCell> CellPtr(int nCol, int nRow) const;
    void CheckPosition(int nCol, int nRow, const char* pszWhat) const;
    std::shared_ptr<TObject> MakeEditor(const TCell& cell) const;
    void DropEditorIfOutside();
    void Changed();

    // The active cell's editor of the given class, or Exception naming what was expected.
    template <class TEditor>
    TEditor& ActiveEditor(const char* pszWhat) const;

    // The user's value changes themselves, and the frame that puts the value back when they throw.
    template <class TFn>
    void AlsAenderung(TFn fnAendern);
    void EditText(const AnsiString& sText);
    void SelectComboItem(int nIndex);
    void Spin(int nSteps);
    void SetSpinValue(double dWert);

    // Spin: sets the editor and its cell to dWert and raises the change when it moved; then the
    // overflow or underflow with dAttempted when bOverflow / bUnderflow.
    void ApplySpin(double dWert, bool bOverflow, bool bUnderflow, double dAttempted);

    TObject* m_pOwner = nullptr;
    std::vector<TZeile> m_aZeilen;
    int m_nColCount = 1;
    int m_nActiveCol = -1;
    int m_nActiveRow = -1;
    std::shared_ptr<TObject> m_pEditor;
    std::shared_ptr<TCell> m_pEditorCell; // the cell the editor was made from
    unsigned m_nEditorNummer = 0;
    int m_nUpdateDepth = 0;
    bool m_bChangedInUpdate = false;
};
