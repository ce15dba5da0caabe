// TDrawGridSE: the property grid as a model.
#include "TDrawGridSE.h"

#include <algorithm>

#include "Exception.h"
#include "SysUtils.h"
#include "TDrawGridSEComboBox.h"
#include "TDrawGridSEEdit.h"
#include "TNobSpinEdit.h"

namespace
{
// Handlers are copied before they are called: a handler that resets the grid would otherwise destroy
// the very function object that is running.
template <class TFn, class... Args>
void Raise(const TFn& slot, Args&&... args)
{
    if (!slot)
        return;
    const TFn fn = slot;
    fn(std::forward<Args>(args)...);
}

// The value of the active cell and of its editor before a user's change, to put back when the
// object's change handler lets an exception out.
class TWertVorher
{
public:
    // Takes shared ownership of editor and cell, so both can still be written back after a handler
    // has cleared the grid. Either may be null; its part of the snapshot is then skipped.
    TWertVorher(std::shared_ptr<TObject> pEditor, std::shared_ptr<TCell> pCell)
        : m_pEditor(std::move(pEditor)), m_pCell(std::move(pCell))
    {
        // The cell is copied whole, so changes a handler makes to its other fields are undone too.
        if (m_pCell)
            m_Zelle = *m_pCell;
        if (const auto* p = dynamic_cast<const TDrawGridSEEdit*>(m_pEditor.get()))
            m_sText = p->Text();
        else if (const auto* p = dynamic_cast<const TDrawGridSEComboBox*>(m_pEditor.get()))
        {
            m_sText = p->Text();
            m_nIndex = p->ItemIndex();
        }
        else if (const auto* p = dynamic_cast<const TNobSpinEdit*>(m_pEditor.get()))
            m_dWert = p->ValueAsDouble();
    }

    void Zurueck() const
    {
        // Assigns into the existing object instead of replacing it, so references held by the
        // failed event see the old values again.
        if (m_pCell)
            *m_pCell = m_Zelle;
        if (auto* p = dynamic_cast<TDrawGridSEEdit*>(m_pEditor.get()))
            p->SetText(m_sText);
        else if (auto* p = dynamic_cast<TDrawGridSEComboBox*>(m_pEditor.get()))
        {
            // An editable combo may show text that matches no choice, which a position of -1 could
            // not bring back; SetText finds the position again. A list-only combo gets its text
            // from the position.
            if (p->IsEditable())
                p->SetText(m_sText);
            else
                p->SetItemIndex(m_nIndex);
        }
        else if (auto* p = dynamic_cast<TNobSpinEdit*>(m_pEditor.get()))
            p->SetValueAsDouble(m_dWert);
    }

private:
    std::shared_ptr<TObject> m_pEditor;
    std::shared_ptr<TCell> m_pCell;
    TCell m_Zelle;
    AnsiString m_sText;
    int m_nIndex = -1;
    double m_dWert = 0;
};
} // namespace

// Takes the snapshot, runs the change and, on an exception, restores, announces the old value to
// the view and rethrows, so the caller still learns of the refusal. An exception from before the
// change, such as a missing editor, takes the same path.
template <class TFn>
void TDrawGridSE::AlsAenderung(TFn fnAendern)
{
    const TWertVorher Vorher(m_pEditor, m_pEditorCell);
    try
    {
        fnAendern();
    }
    catch (...)
    {
        Vorher.Zurueck();
        Changed();
        throw;
    }
}

// Starts with one row of one empty slot. From here on there is at least one row and every row has
// m_nColCount slots, which CellPtr relies on when it indexes.
TDrawGridSE::TDrawGridSE(TObject* pOwner) : m_pOwner(pOwner), m_aZeilen(1, TZeile(1)) {}

TDrawGridSE::~TDrawGridSE() = default;

// ---------------------------------------------------------------------------------------------------
// Size and cells

void TDrawGridSE::SetRowCount(int nRowCount)
{
    m_aZeilen.resize(static_cast<std::size_t>(std::max(nRowCount, 1)), TZeile(static_cast<std::size_t>(m_nColCount)));
    // Compares the active position with the new counts, so it has to run after the resize.
    DropEditorIfOutside();
    Changed();
}

void TDrawGridSE::SetColCount(int nColCount)
{
    m_nColCount = std::max(nColCount, 1);
    for (auto& zeile : m_aZeilen)
        zeile.resize(static_cast<std::size_t>(m_nColCount));
    DropEditorIfOutside();
    Changed();
}

std::shared_ptr<TCell> TDrawGridSE::CellPtr(int nCol, int nRow) const
{
    if (nCol < 0 || nRow < 0 || nCol >= m_nColCount || nRow >= RowCount())
        return nullptr;
    return m_aZeilen[static_cast<std::size_t>(nRow)][static_cast<std::size_t>(nCol)];
}

TCell* TDrawGridSE::GetCell(int nCol, int nRow) const { return CellPtr(nCol, nRow).get(); }

void TDrawGridSE::CheckPosition(int nCol, int nRow, const char* pszWhat) const
{
    if (nCol < 0 || nRow < 0 || nCol >= m_nColCount || nRow >= RowCount())
        throw ERangeError(Format("TDrawGridSE::%s: cell (%d, %d) lies outside the grid of %d columns and %d rows",
                                 pszWhat, nCol, nRow, m_nColCount, RowCount()));
}

TCell& TDrawGridSE::SetCell(int nCol, int nRow, const TCell& cell)
{
    CheckPosition(nCol, nRow, "SetCell");
    auto& pCell = m_aZeilen[static_cast<std::size_t>(nRow)][static_cast<std::size_t>(nCol)];
    // A new object instead of an assignment: an event still running on the old cell keeps that
    // one, unchanged, through its own shared_ptr.
    pCell = std::make_shared<TCell>(cell);
    Changed();
    return *pCell;
}

void TDrawGridSE::DeleteCell(int nCol, int nRow)
{
    if (!CellPtr(nCol, nRow))
        return;
    m_aZeilen[static_cast<std::size_t>(nRow)][static_cast<std::size_t>(nCol)].reset();
    Changed();
}

// ---------------------------------------------------------------------------------------------------
// Emptying and updates

void TDrawGridSE::Clear()
{
    m_aZeilen.assign(1, TZeile(static_cast<std::size_t>(m_nColCount)));
    // Column and row go to -1 together, which lets GetActiveCell and the leave methods test the
    // column alone.
    m_nActiveCol = m_nActiveRow = -1;
    m_pEditor.reset();
    m_pEditorCell.reset();
    Changed();
}

void TDrawGridSE::ClearEventHandlers()
{
    OnComboChange = nullptr;
    OnEditChange = nullptr;
    OnSpinChange = nullptr;
    OnSpinOverflow = nullptr;
    OnSpinUnderflow = nullptr;
    OnExitCell = nullptr;
    OnExit = nullptr;
    OnEllipsisClick = nullptr;
    OnGroupTitleClick = nullptr;
}

void TDrawGridSE::Reset(int nColCount)
{
    // The enclosing update joins the announcements of Clear and SetColCount into one. Clearing
    // first leaves a single row to resize.
    BeginUpdate();
    Clear();
    ClearEventHandlers();
    SetColCount(nColCount);
    EndUpdate();
}

void TDrawGridSE::BeginUpdate() { ++m_nUpdateDepth; }

void TDrawGridSE::EndUpdate()
{
    if (m_nUpdateDepth == 0)
        return;
    // With two nested updates the depth goes 2, 1, 0, and only the step to 0 announces, provided
    // something changed.
    if (--m_nUpdateDepth == 0 && m_bChangedInUpdate)
    {
        // Reset before the announcement, so a handler that starts its own update begins with no
        // old change pending.
        m_bChangedInUpdate = false;
        Changed();
    }
}

void TDrawGridSE::Repaint() { Changed(); }

void TDrawGridSE::Changed()
{
    if (m_nUpdateDepth > 0)
    {
        m_bChangedInUpdate = true;
        return;
    }
    Raise(OnModelChanged, this);
}

// ---------------------------------------------------------------------------------------------------
// Active cell and editor

bool TDrawGridSE::GetActiveCell(int& nCol, int& nRow) const
{
    if (m_nActiveCol < 0)
        return false;
    nCol = m_nActiveCol;
    nRow = m_nActiveRow;
    return true;
}

bool TDrawGridSE::SetActiveCell(int nCol, int nRow)
{
    if (nCol < 0 || nRow < 0 || nCol >= m_nColCount || nRow >= RowCount())
        return false;
    UserSelectCell(nCol, nRow);
    return true;
}

void TDrawGridSE::DeleteZellenKomponente()
{
    if (!m_pEditor)
        return;
    m_pEditor.reset();
    m_pEditorCell.reset();
    Changed();
}

void TDrawGridSE::DropEditorIfOutside()
{
    // With no active cell both positions are -1 and the test fails. An active cell that was cut
    // off loses its editor without an exit event.
    if (m_nActiveCol >= m_nColCount || m_nActiveRow >= RowCount())
    {
        m_nActiveCol = m_nActiveRow = -1;
        m_pEditor.reset();
        m_pEditorCell.reset();
    }
}

// Null means the cell cannot be edited in place: it is read-only or of a kind without an editor.
// The callers then leave m_pEditorCell null as well, so the two are set or empty together.
std::shared_ptr<TObject> TDrawGridSE::MakeEditor(const TCell& cell) const
{
    if (cell.bReadOnly)
        return nullptr;
    switch (cell.eTyp)
    {
    case TCell::ctEdit:
    case TCell::ctEllipsis:
    {
        auto pEdit = std::make_shared<TDrawGridSEEdit>();
        pEdit->SetMaxLength(cell.nMaxLength);
        pEdit->SetText(cell.sText);
        pEdit->ClearUndo(); // a new editor has nothing to take back
        // The text of an ellipsis cell is shown but not typed; EditText refuses input by this
        // flag.
        pEdit->SetReadOnly(cell.eTyp == TCell::ctEllipsis);
        return pEdit;
    }
    case TCell::ctComboBox:
    {
        auto pCombo = std::make_shared<TDrawGridSEComboBox>();
        pCombo->SetStyle(cell.eComboStyle);
        pCombo->SetChoices(cell.lstComboWerte);
        // SetItemIndex raises ERangeError for a position outside the list, so it is called for a
        // valid one only. Otherwise an editable combo takes the cell's own text, which need not
        // match a choice.
        if (cell.nComboIndex >= 0 && cell.nComboIndex < static_cast<int>(cell.lstComboWerte.size()))
            pCombo->SetItemIndex(cell.nComboIndex);
        else if (pCombo->IsEditable())
            pCombo->SetText(cell.sText);
        return pCombo;
    }
    case TCell::ctSpinEdit:
    case TCell::ctSpinEditComma:
    {
        auto pSpin = std::make_shared<TNobSpinEdit>();
        pSpin->SetIncrement(cell.nSpinStep);
        if (cell.eTyp == TCell::ctSpinEdit)
        {
            pSpin->SetLimits(cell.nSpinMin, cell.nSpinMax);
            pSpin->SetValue(cell.nSpinWert);
        }
        else
        {
            pSpin->SetDecimals(cell.nDecimals);
            pSpin->SetLimits(cell.dSpinMin, cell.dSpinMax);
            pSpin->SetValueAsDouble(cell.dSpinWert);
        }
        return pSpin;
    }
    default:
        return nullptr;
    }
}

// Checks the editor's class by dynamic_cast and also that m_pEditorCell is set. The callers
// dereference that cell without a test of their own, so this call has to come before they use it.
template <class TEditor>
TEditor& TDrawGridSE::ActiveEditor(const char* pszWhat) const
{
    auto* pEditor = dynamic_cast<TEditor*>(m_pEditor.get());
    if (!pEditor || !m_pEditorCell)
    {
        const AnsiString sPosition =
            m_nActiveCol < 0 ? AnsiString("no cell is active") : Format("cell (%d, %d) is active", m_nActiveCol, m_nActiveRow);
        throw Exception(Format("TDrawGridSE::%s: needs the in-place editor %s, but %s with %s", pszWhat,
                               TEditor().ClassName(), sPosition,
                               m_pEditor ? m_pEditor->ClassName() : AnsiString("no editor")));
    }
    return *pEditor;
}

// ---------------------------------------------------------------------------------------------------
// User events

void TDrawGridSE::UserSelectCell(int nCol, int nRow)
{
    CheckPosition(nCol, nRow, "UserSelectCell");
    if (nCol == m_nActiveCol && nRow == m_nActiveRow)
    {
        // The same cell again: only an editor removed by DeleteZellenKomponente comes back.
        if (!m_pEditor)
            if (auto pCell = CellPtr(nCol, nRow))
            {
                m_pEditor = MakeEditor(*pCell);
                ++m_nEditorNummer;
                m_pEditorCell = m_pEditor ? pCell : nullptr;
                Changed();
            }
        return;
    }
    // The old cell is left before the new position is stored, so the exit handler still finds the
    // old cell active.
    UserLeaveCell();
    // The exit handler may have rebuilt the grid: a position that no longer exists is not entered.
    if (nCol >= m_nColCount || nRow >= RowCount())
        return;

    m_nActiveCol = nCol;
    m_nActiveRow = nRow;
    const auto pCell = CellPtr(nCol, nRow);
    m_pEditor = pCell ? MakeEditor(*pCell) : nullptr;
    // The number rises even when the cell gets no editor.
    ++m_nEditorNummer;
    m_pEditorCell = m_pEditor ? pCell : nullptr;
    Changed();
    // Raised last, when the position and the editor are already in place for the handler to query.
    if (pCell)
        Raise(OnEnterCell, this, *pCell);
}

void TDrawGridSE::UserLeaveCell()
{
    if (m_nActiveCol < 0)
        return;
    const int nCol = m_nActiveCol;
    const int nRow = m_nActiveRow;
    const auto pEditor = m_pEditor;
    // The editor's own cell comes first: SetCell may have put another object at this position
    // while the user's entries went into the old one. A cell without an editor is looked up by
    // position.
    const auto pCell = m_pEditorCell ? m_pEditorCell : CellPtr(nCol, nRow);
    if (pCell)
        Raise(OnExitCell, this, pEditor.get(), *pCell, nCol, nRow);
    // If the handler cleared the grid or activated another cell, that newer state must not be
    // wiped here.
    if (m_nActiveCol == nCol && m_nActiveRow == nRow)
    {
        m_nActiveCol = m_nActiveRow = -1;
        m_pEditor.reset();
        m_pEditorCell.reset();
        Changed();
    }
}

void TDrawGridSE::UserExit()
{
    if (m_nActiveCol < 0)
        return;
    const int nCol = m_nActiveCol;
    const int nRow = m_nActiveRow;
    const auto pEditor = m_pEditor;
    const auto pCell = m_pEditorCell ? m_pEditorCell : CellPtr(nCol, nRow);
    if (pCell)
    {
        // Both events get the same editor and cell even if the first handler rebuilds the grid. If
        // it empties the slots, the second Raise finds nothing to call.
        Raise(OnExitCell, this, pEditor.get(), *pCell, nCol, nRow);
        Raise(OnExit, this, pEditor.get(), *pCell, nCol, nRow);
    }
    if (m_nActiveCol == nCol && m_nActiveRow == nRow)
    {
        m_nActiveCol = m_nActiveRow = -1;
        m_pEditor.reset();
        m_pEditorCell.reset();
        Changed();
    }
}

void TDrawGridSE::UserEditText(const AnsiString& sText)
{
    AlsAenderung([&] { EditText(sText); });
}

void TDrawGridSE::EditText(const AnsiString& sText)
{
    const auto pEditor = m_pEditor;
    const auto pCell = m_pEditorCell;
    const int nCol = m_nActiveCol;
    const int nRow = m_nActiveRow;

    // A list-only combo does not match here and falls through to ActiveEditor, which throws
    // because the combo is not a text editor.
    if (auto* pCombo = dynamic_cast<TDrawGridSEComboBox*>(pEditor.get()); pCombo && pCombo->IsEditable() && pCell)
    {
        pCombo->SetText(sText);
        pCell->sText = pCombo->Text();
        pCell->nComboIndex = pCombo->ItemIndex();
        Changed();
        Raise(OnComboChange, pEditor.get(), *pCell, nCol, nRow);
        return;
    }
    auto& edit = ActiveEditor<TDrawGridSEEdit>("UserEditText");
    if (edit.ReadOnly())
        throw Exception(Format("TDrawGridSE::UserEditText: the text of cell (%d, %d) is read-only", nCol, nRow));
    edit.SetText(sText);
    // Read back from the editor, which may have cut the text to its maximum length.
    pCell->sText = edit.Text();
    Changed();
    Raise(OnEditChange, pEditor.get(), *pCell, nCol, nRow);
}

void TDrawGridSE::UserSelectComboItem(int nIndex)
{
    AlsAenderung([&] { SelectComboItem(nIndex); });
}

void TDrawGridSE::SelectComboItem(int nIndex)
{
    auto& combo = ActiveEditor<TDrawGridSEComboBox>("UserSelectComboItem");
    const auto pEditor = m_pEditor;
    const auto pCell = m_pEditorCell;
    combo.SetItemIndex(nIndex);
    pCell->nComboIndex = combo.ItemIndex();
    pCell->sText = combo.Text();
    Changed();
    Raise(OnComboChange, pEditor.get(), *pCell, m_nActiveCol, m_nActiveRow);
}

// Expects an active TNobSpinEdit and a value already held within the limits; Spin and SetSpinValue
// see to both. With a maximum of 10, a value of 8 and a next value of 13, the editor goes to 10,
// OnSpinChange comes first and OnSpinOverflow follows with 13. If the value was 10 already, only
// the overflow is raised.
void TDrawGridSE::ApplySpin(double dWert, bool bOverflow, bool bUnderflow, double dAttempted)
{
    const auto pEditor = m_pEditor;
    const auto pCell = m_pEditorCell;
    const int nCol = m_nActiveCol;
    const int nRow = m_nActiveRow;
    auto& spin = static_cast<TNobSpinEdit&>(*pEditor);

    const double dAlt = spin.ValueAsDouble();
    spin.SetValueAsDouble(dWert);
    // Compares what the editor holds after the set, not dWert, so an entry that leaves the stored
    // value as it was raises no change.
    if (spin.ValueAsDouble() != dAlt)
    {
        if (pCell->eTyp == TCell::ctSpinEditComma)
            pCell->dSpinWert = spin.ValueAsDouble();
        else
            pCell->nSpinWert = spin.Value();
        pCell->sText = pCell->SpinText(spin.ValueAsDouble());
        Changed();
        Raise(OnSpinChange, pEditor.get(), *pCell, nCol, nRow);
    }
    if (bOverflow)
        Raise(OnSpinOverflow, this, pEditor.get(), *pCell, nCol, nRow, dAttempted);
    if (bUnderflow)
        Raise(OnSpinUnderflow, this, pEditor.get(), *pCell, nCol, nRow, dAttempted);
}

void TDrawGridSE::UserSpin(int nSteps)
{
    // One snapshot covers the whole call: if the handler throws on the third step, the value goes
    // back to the one before the first.
    AlsAenderung([&] { Spin(nSteps); });
}

void TDrawGridSE::Spin(int nSteps)
{
    // Called for its check alone; even 0 steps need a spin editor.
    ActiveEditor<TNobSpinEdit>("UserSpin");
    const auto pEditor = m_pEditor;
    const int nDirection = nSteps < 0 ? -1 : 1;
    for (int i = 0; i < nSteps * nDirection; ++i)
    {
        // A handler may have removed the editor (or the grid's content): the remaining presses are lost.
        if (m_pEditor != pEditor)
            return;
        auto& spin = static_cast<TNobSpinEdit&>(*pEditor);
        const double dNext = spin.SteppedValue(nDirection);
        // At a limit the loop ends, since further steps in the same direction would only repeat
        // the event.
        if (spin.HasLimits() && dNext > spin.MaxValue())
            return ApplySpin(spin.MaxValue(), true, false, dNext);
        if (spin.HasLimits() && dNext < spin.MinValue())
            return ApplySpin(spin.MinValue(), false, true, dNext);
        ApplySpin(dNext, false, false, dNext);
    }
}

void TDrawGridSE::UserSetSpinValue(double dWert)
{
    AlsAenderung([&] { SetSpinValue(dWert); });
}

void TDrawGridSE::SetSpinValue(double dWert)
{
    auto& spin = ActiveEditor<TNobSpinEdit>("UserSetSpinValue");
    // Rounding comes before the limit test. With a maximum of 10 and no decimals, 10.4 rounds to
    // 10 and passes, while 12.4 sets 10 and raises the overflow with 12.4, the value as typed.
    const double dTyped = spin.Round(dWert);
    if (spin.HasLimits() && dTyped > spin.MaxValue())
        return ApplySpin(spin.MaxValue(), true, false, dWert);
    if (spin.HasLimits() && dTyped < spin.MinValue())
        return ApplySpin(spin.MinValue(), false, true, dWert);
    ApplySpin(dTyped, false, false, dWert);
}

void TDrawGridSE::UserClickEllipsis()
{
    ActiveEditor<TDrawGridSEEdit>("UserClickEllipsis");
    const auto pEditor = m_pEditor;
    const auto pCell = m_pEditorCell;
    // Ellipsis cells share their editor class with plain edit cells, so the kind of the cell has
    // to be checked as well.
    if (pCell->eTyp != TCell::ctEllipsis)
        throw Exception(Format("TDrawGridSE::UserClickEllipsis: cell (%d, %d) has no ellipsis button", m_nActiveCol,
                               m_nActiveRow));
    Raise(OnEllipsisClick, pEditor.get(), *pCell, m_nActiveCol, m_nActiveRow);
}

void TDrawGridSE::UserClickGroupTitle(int nRow)
{
    CheckPosition(0, nRow, "UserClickGroupTitle");
    int nCol = -1;
    for (int c = 0; c < m_nColCount && nCol < 0; ++c)
        if (const auto pCell = CellPtr(c, nRow); pCell && pCell->eTyp == TCell::ctGroupTitle)
            nCol = c;
    if (nCol < 0)
        throw Exception(Format("TDrawGridSE::UserClickGroupTitle: row %d holds no group title", nRow));

    UserSelectCell(nCol, nRow);
    // Looked up again after the selection, since the exit handler may have put another cell here.
    const auto pCell = CellPtr(nCol, nRow);
    if (!pCell)
        return; // the exit handler of the previous cell rebuilt the grid
    // One click, two events, as the original grid raised them; the model objects act on every other
    // call. Both go to the handler that was bound when the click happened.
    const TGridGroupTitleEvent fn = OnGroupTitleClick;
    if (!fn)
        return;
    // Read once before the first call, so both calls carry the same state even when the handler
    // changes the cell in between.
    const int nState = static_cast<int>(pCell->eGroupTitleState);
    fn(this, *pCell, nCol, nRow, nState);
    fn(this, *pCell, nCol, nRow, nState);
}
