// TGridBindung: the property grid (TDrawGridSE) on a Qt table view - the one binding that every face
// showing a grid uses: the table model over the grid's cells and the in-place editors after the grid's own.
//
// What the user does reaches the grid as it happens: every keystroke of a text or editable combo, every
// pick of a combo and every typed value or press of a spin button goes through the grid's User... call
// at once, so the object's change handler runs (and posts its refreshes) while the editor is still
// open, as with the grid's own editors. Opening an editor enters its cell, closing it leaves the cell.
// Before a command runs the face hands the open editor's value over (Uebernehmen); a value already
// handed over is not handed again.
//
// The editor belongs to the grid's editor of the moment (TDrawGridSE::GetEditorNummer): once the grid
// made another one (a rebuild) or dropped its own, a Qt editor still open hands nothing to the grid
// and closing it leaves no cell the user did not leave.
//
// A handler may open a box, whose own event loop runs while the handler waits. Until the outermost
// handler returned, the view's refreshes wait (Binden, Aufschieben) and losing the focus to the box
// closes no editor: the cell stays as the handler found it. Afterwards the editor shows what the
// handler set back into the grid's editor. Every face binds its refresh to the grid's changes through
// Binden, so that no face's refresh runs under a handler.
//
// A handler that lets an exception out ends there: the grid puts the value it refused back, the box
// of the application's handler is shown and the view goes on with the grid as it stands (an editor
// the grid did not make is not opened). Nothing passes into Qt's code.
#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <exception>
#include <functional>
#include <vector>

class QTableView;
class TDrawGridSE;

namespace KavFenster {

class TGridDelegate;

// The grid's own look on the view: the area without cells in the grid colour (nColor), the grid
// lines drawn while the grid-line width is not 0, as wide as it says (the delegate draws what is
// beyond the view's own line of one pixel).
void GridAussehen(QTableView& Ansicht, const TDrawGridSE& Grid);

// The property grid as a table: column 0 the captions, column 1 the values.
class TGridModell : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TGridModell(TDrawGridSE& Grid, QObject* pParent = nullptr);
    int rowCount(const QModelIndex& = QModelIndex()) const override;
    int columnCount(const QModelIndex& = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int nRole) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    // After a change of the grid. bZellenBleiben: the cells stand where the view saw them (the grid
    // only entered the cell that the view's editor opened, or took that editor's value): with the
    // same size the view only repaints and keeps its editor; else a reset.
    void Neu(bool bZellenBleiben = false);
    // The grid's active cell as the view's index; invalid when no cell is active or the view does
    // not show it.
    QModelIndex AktiveZelle() const;
    // Neu for a view and its delegate: the open editor of the active cell stays while it is current;
    // otherwise, after the reset, the grid's active cell is the view's current cell again (a reset
    // leaves the view without one, and the keyboard would lose its place).
    void NeuZeigen(QTableView& Ansicht, const TGridDelegate& Delegate);

private:
    // data's body, under the guard there.
    QVariant Daten(const QModelIndex& Index, int nRole) const;
    bool ImTitel(const QModelIndex& Index) const;
    TDrawGridSE& m_Grid;
    int m_nZeilen = 0, m_nSpalten = 0;   // as the view last saw them
};

// The in-place editors after the grid's own: a line edit for edit and ellipsis cells, a combo box for
// choices (editable where the cell's style takes typed text), a spin box for numbers.
class TGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TGridDelegate(TDrawGridSE& Grid, QObject* pParent = nullptr);
    // The cell, and the grid lines beyond one pixel at its right and bottom edge.
    void paint(QPainter* pMaler, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    QWidget* createEditor(QWidget* pParent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    // Shows the value that the grid's editor holds (a handler may have set it back).
    void setEditorData(QWidget* pEditor, const QModelIndex& Index) const override;
    // Hands the editor's value to the grid when it differs from what the grid holds.
    void setModelData(QWidget* pEditor, QAbstractItemModel* pModel, const QModelIndex& Index) const override;
    void destroyEditor(QWidget* pEditor, const QModelIndex& Index) const override;
    // Counts the grid's changes; an editor is current while the grid did not change after the editor
    // entered its cell, but by the editor's own values.
    void GridGeaendert() { ++m_nAenderungen; }
    bool EditorAktuell() const { return m_nEditorStand == m_nAenderungen; }
    // The view's open editor of the grid's active cell hands its value over (before a command runs);
    // the editor, or null when none is open. What the object's handler lets out comes to the caller.
    QWidget* Uebernehmen(QTableView& Ansicht) const;
    // Whether the Qt editor still edits the grid's editor of the moment.
    bool GehoertZumGrid(const QWidget* pEditor) const;
    // While one of the grid's handlers runs: keeps the view's refresh fnNeu for the moment the
    // outermost handler returned (queued, in the order kept) and answers true; else false.
    bool Aufschieben(std::function<void()> fnNeu);
    // The face's refresh fnNeu after every change of the grid (its OnModelChanged): queued, as a
    // handler may rebuild the grid while an editor of the view is still open, and while a handler
    // runs (a box it opened may be up) after the outermost one returned. The face empties the grid's
    // OnModelChanged before the delegate goes.
    void Binden(std::function<void()> fnNeu);
    bool HandlerLaeuft() const { return m_nHandler > 0; }

protected:
    // A focus that goes to a box while a handler runs closes no editor.
    bool eventFilter(QObject* pObjekt, QEvent* pEvent) override;

private:
    class TAuffang;
    // Runs one of the grid's User... calls as a handler (see Aufschieben); false when it let an
    // exception out, which then went to the application's handler (a call from Qt) or to the
    // caller of Uebernehmen. The grid put its value back (TDrawGridSE); the refreshes run either way.
    template <class TFn>
    bool AlsHandler(TFn fnUser) const;
    // The bodies of createEditor, setModelData and setEditorData, under the guard there.
    QWidget* NeuerEditor(QWidget* pParent, const QModelIndex& Index) const;
    void WertAbgeben(QWidget* pEditor) const;
    void WertZeigen(QWidget* pEditor) const;
    // Runs one of the grid's User... calls for the editor, while it still belongs to the grid; then
    // the editor shows the grid editor's value.
    template <class TFn>
    void Weitergeben(QWidget* pEditor, TFn fnUser) const;
    TDrawGridSE& m_Grid;
    unsigned m_nAenderungen = 0;
    mutable unsigned m_nEditorStand = ~0u;
    mutable int m_nHandler = 0;
    mutable std::vector<std::function<void()>> m_lstAufgeschoben;
    mutable std::exception_ptr* m_pAuffang = nullptr;   // while Uebernehmen hands a value over
    mutable int m_nAuffangTiefe = 0;                    // the handler depth it started at
};

} // namespace KavFenster
