// TGridBindung: the property grid on a Qt table view.
#include "TGridBindung.h"

#include "QtFarbe.h"
#include "QtText.h"
#include "TCell.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "TDrawGridSEEdit.h"
#include "TNobSpinEdit.h"
#include "TQtSchutz.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QTimer>

#include <exception>
#include <functional>

namespace KavFenster {

using WinQt::VonQt;
using WinQt::ZuQt;

namespace {

// The grid's editor number that a Qt editor was made for.
constexpr const char* pcNummer = "kavEditorNummer";

// A colour as the settings keep it: 0x00BBGGRR, or a system colour of the application's palette;
// nothing (the style's) for an unknown system colour.
QVariant Farbe(int nFarbe)
{
    const QColor c = WinQt::ZuQtFarbe(static_cast<std::uint32_t>(nFarbe), QGuiApplication::palette());
    return c.isValid() ? QVariant(c) : QVariant();
}

// The spin box after the grid's spin editor: a press of a button (or an arrow key) is the grid's
// step, so that a step beyond a limit reaches the object's overflow and underflow handlers; both
// buttons stay usable at the limits for that reason.
class TGridSpin : public QDoubleSpinBox
{
public:
    using QDoubleSpinBox::QDoubleSpinBox;
    std::function<void(int)> fnStufen;
    void stepBy(int nSchritte) override
    {
        if (fnStufen)
            WinQt::Schuetzen([&] { fnStufen(nSchritte); });
    }

protected:
    StepEnabled stepEnabled() const override
    {
        return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
    }
};

} // namespace

// --- Grid model ----------------------------------------------------------------------------------------

TGridModell::TGridModell(TDrawGridSE& Grid, QObject* pParent) : QAbstractTableModel(pParent), m_Grid(Grid) {}

int TGridModell::rowCount(const QModelIndex&) const { return m_Grid.RowCount(); }
int TGridModell::columnCount(const QModelIndex&) const { return m_Grid.ColCount(); }

QVariant TGridModell::data(const QModelIndex& Index, int nRole) const
{
    return WinQt::Schuetzen([&] { return Daten(Index, nRole); }, QVariant());
}

QVariant TGridModell::Daten(const QModelIndex& Index, int nRole) const
{
    // The grid may have changed since the view last counted: a position without cell shows nothing.
    const TCell* p = m_Grid.GetCell(Index.column(), Index.row());
    if (p == nullptr)
        return QVariant();
    switch (nRole)
    {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return p->eTyp == TCell::ctCheckBox ? QVariant() : QVariant(ZuQt(p->sText));
    case Qt::CheckStateRole:
        return p->eTyp == TCell::ctCheckBox ? QVariant(p->bChecked ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::FontRole:
        if (p->eTyp == TCell::ctGroupTitle)
        {
            QFont f;
            f.setBold(true);
            return f;
        }
        return QVariant();
    case Qt::BackgroundRole:
        if (p->eTyp == TCell::ctCaption || p->eTyp == TCell::ctGroupTitle || ImTitel(Index))
            return Farbe(m_Grid.nFixedColor);
        return Farbe(p->bReadOnly ? m_Grid.nCellReadOnlyColor : m_Grid.nCellColor);
    default:
        return QVariant();
    }
}

bool TGridModell::ImTitel(const QModelIndex& Index) const
{
    // The value cell of a group-title row belongs to its title: drawn as the title, never selected.
    const TCell* p = Index.column() > 0 ? m_Grid.GetCell(0, Index.row()) : nullptr;
    return p != nullptr && p->eTyp == TCell::ctGroupTitle;
}

Qt::ItemFlags TGridModell::flags(const QModelIndex& Index) const
{
    if (ImTitel(Index))
        return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const TCell* p = m_Grid.GetCell(Index.column(), Index.row());
    if (p != nullptr && !p->bReadOnly &&
        (p->eTyp == TCell::ctEdit || p->eTyp == TCell::ctComboBox || p->eTyp == TCell::ctSpinEdit ||
         p->eTyp == TCell::ctSpinEditComma || p->eTyp == TCell::ctEllipsis))
        f |= Qt::ItemIsEditable;
    return f;
}

void TGridModell::Neu(bool bZellenBleiben)
{
    if (bZellenBleiben && m_nZeilen == m_Grid.RowCount() && m_nSpalten == m_Grid.ColCount())
    {
        if (m_nZeilen > 0 && m_nSpalten > 0)
            emit dataChanged(index(0, 0), index(m_nZeilen - 1, m_nSpalten - 1));
        return;
    }
    beginResetModel();
    m_nZeilen = m_Grid.RowCount();
    m_nSpalten = m_Grid.ColCount();
    endResetModel();
}

QModelIndex TGridModell::AktiveZelle() const
{
    int nCol = 0, nRow = 0;
    if (!m_Grid.GetActiveCell(nCol, nRow) || nRow >= m_nZeilen || nCol >= m_nSpalten)
        return QModelIndex();
    return index(nRow, nCol);
}

void TGridModell::NeuZeigen(QTableView& Ansicht, const TGridDelegate& Delegate)
{
    const QModelIndex Alt = AktiveZelle();
    const bool bEditorBleibt = Delegate.EditorAktuell() && Alt.isValid() && m_Grid.GetZellenKomponente() != nullptr &&
                               Ansicht.indexWidget(Alt) != nullptr;
    Neu(bEditorBleibt);
    if (const QModelIndex i = AktiveZelle(); !bEditorBleibt && i.isValid())
        Ansicht.setCurrentIndex(i);
}

void GridAussehen(QTableView& Ansicht, const TDrawGridSE& Grid)
{
    const QVariant Grund = Farbe(Grid.nColor);
    QPalette Farben = Ansicht.viewport()->palette();
    Farben.setColor(QPalette::Base, Grund.isValid() ? Grund.value<QColor>() : QGuiApplication::palette().color(QPalette::Base));
    if (Ansicht.viewport()->palette() != Farben)
        Ansicht.viewport()->setPalette(Farben);
    Ansicht.setShowGrid(Grid.nGridLineWidth != 0);
    // A change of the width alone changes no cell: the lines are drawn anew.
    Ansicht.viewport()->update();
}

// --- Grid editors --------------------------------------------------------------------------------------

TGridDelegate::TGridDelegate(TDrawGridSE& Grid, QObject* pParent) : QStyledItemDelegate(pParent), m_Grid(Grid) {}

void TGridDelegate::paint(QPainter* pMaler, const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    // The view draws one pixel of line after each cell; a wider line takes the rest from the cell's
    // right and bottom edge, in the view's line colour.
    const auto* pAnsicht = qobject_cast<const QTableView*>(Option.widget);
    const int nMehr = pAnsicht != nullptr && pAnsicht->showGrid() ? m_Grid.nGridLineWidth - 1 : 0;
    if (nMehr <= 0)
    {
        QStyledItemDelegate::paint(pMaler, Option, Index);
        return;
    }
    QStyleOptionViewItem Zelle(Option);
    Zelle.rect.adjust(0, 0, -nMehr, -nMehr);
    QStyledItemDelegate::paint(pMaler, Zelle, Index);
    const QColor Linie = QColor::fromRgba(
        static_cast<QRgb>(pAnsicht->style()->styleHint(QStyle::SH_Table_GridLineColor, &Option, pAnsicht)));
    const QRect& r = Option.rect;
    pMaler->fillRect(QRect(r.right() - nMehr + 1, r.top(), nMehr, r.height()), Linie);
    pMaler->fillRect(QRect(r.left(), r.bottom() - nMehr + 1, r.width(), nMehr), Linie);
}

bool TGridDelegate::GehoertZumGrid(const QWidget* pEditor) const
{
    return pEditor != nullptr && m_Grid.GetZellenKomponente() != nullptr &&
           pEditor->property(pcNummer).toUInt() == m_Grid.GetEditorNummer();
}

bool TGridDelegate::Aufschieben(std::function<void()> fnNeu)
{
    if (m_nHandler == 0)
        return false;
    m_lstAufgeschoben.push_back(std::move(fnNeu));
    return true;
}

void TGridDelegate::Binden(std::function<void()> fnNeu)
{
    m_Grid.OnModelChanged = [this, fnNeu = std::move(fnNeu)](TDrawGridSE*) {
        GridGeaendert();
        QMetaObject::invokeMethod(this, WinQt::Geschuetzt([this, fnNeu] {
            if (!Aufschieben(fnNeu))
                fnNeu();
        }), Qt::QueuedConnection);
    };
}

template <class TFn>
bool TGridDelegate::AlsHandler(TFn fnUser) const
{
    const int nTiefe = m_nHandler++;
    std::exception_ptr pAusnahme;
    try
    {
        fnUser();
    }
    catch (...)
    {
        pAusnahme = std::current_exception();
    }
    // Also after a failed call the refreshes run: the view shows what the grid holds then (the grid
    // put back a value its object refused).
    if (--m_nHandler == 0 && !m_lstAufgeschoben.empty())
    {
        // Queued: the handler's caller (an editor's signal, the view's closing of an editor) is still
        // on the stack, and a refresh may reset the view.
        auto lst = std::move(m_lstAufgeschoben);
        m_lstAufgeschoben.clear();
        auto* pSelbst = const_cast<TGridDelegate*>(this);
        QMetaObject::invokeMethod(pSelbst, WinQt::Geschuetzt([lst = std::move(lst)] {
            for (const auto& fn : lst)
                fn();
        }), Qt::QueuedConnection);
    }
    if (!pAusnahme)
        return true;
    // Called from Qt: the application's box, and Qt goes on. Handing the editor over before a command
    // (Uebernehmen): the command's caller gets it, and the command does not run.
    if (m_pAuffang != nullptr && nTiefe == m_nAuffangTiefe && !*m_pAuffang)
        *m_pAuffang = pAusnahme;
    else
        HandleApplicationException(pAusnahme);
    return false;
}

template <class TFn>
void TGridDelegate::Weitergeben(QWidget* pEditor, TFn fnUser) const
{
    if (!GehoertZumGrid(pEditor))
        return;
    AlsHandler(fnUser);
    // The grid changed by the editor's own value: the editor stays current and shows what the
    // handler left in the grid's editor (after a failed handler the value before, which the grid put
    // back). A handler that rebuilt the grid made another editor, which the view's rebuild then shows.
    if (GehoertZumGrid(pEditor))
    {
        m_nEditorStand = m_nAenderungen;
        setEditorData(pEditor, QModelIndex());
    }
}

bool TGridDelegate::eventFilter(QObject* pObjekt, QEvent* pEvent)
{
    if (m_nHandler > 0 && (pEvent->type() == QEvent::FocusOut || pEvent->type() == QEvent::Hide))
        return false;
    return QStyledItemDelegate::eventFilter(pObjekt, pEvent);
}

QWidget* TGridDelegate::createEditor(QWidget* pParent, const QStyleOptionViewItem&, const QModelIndex& Index) const
{
    return WinQt::Schuetzen([&] { return NeuerEditor(pParent, Index); }, static_cast<QWidget*>(nullptr));
}

QWidget* TGridDelegate::NeuerEditor(QWidget* pParent, const QModelIndex& Index) const
{
    if (m_Grid.GetCell(Index.column(), Index.row()) == nullptr)
        return nullptr;
    // Entering the cell may rebuild the grid (the exit handler of the cell left): the editor shows
    // the cell as it stands then, and stays while the grid does not change after. A handler that
    // failed (its box was shown) before the grid made the cell's editor leaves the view without one.
    if (!AlsHandler([&] { m_Grid.UserSelectCell(Index.column(), Index.row()); }))
    {
        int nCol = 0, nRow = 0;
        if (!m_Grid.GetActiveCell(nCol, nRow) || nCol != Index.column() || nRow != Index.row() ||
            m_Grid.GetZellenKomponente() == nullptr)
            return nullptr;
    }
    const TCell* p = m_Grid.GetCell(Index.column(), Index.row());
    if (p == nullptr)
    {
        int nCol = 0, nRow = 0;
        if (m_Grid.GetActiveCell(nCol, nRow))
            AlsHandler([&] { m_Grid.UserLeaveCell(); });
        return nullptr;
    }
    const TCell Cell = *p; // the grid may rebuild the cell while the editor lives
    m_nEditorStand = m_nAenderungen;
    QWidget* pEditor = nullptr;
    switch (Cell.eTyp)
    {
    case TCell::ctComboBox:
    {
        auto* pCombo = new QComboBox(pParent);
        // csDropDown and csSimple take typed text as well as a pick.
        pCombo->setEditable(Cell.eComboStyle == csDropDown || Cell.eComboStyle == csSimple);
        for (const TComboWert& w : Cell.lstComboWerte)
            pCombo->addItem(ZuQt(w.sText));
        pCombo->setCurrentIndex(Cell.nComboIndex);
        if (pCombo->isEditable())
        {
            pCombo->setInsertPolicy(QComboBox::NoInsert);
            pCombo->setEditText(ZuQt(Cell.sText));
            connect(pCombo->lineEdit(), &QLineEdit::textEdited, pCombo,
                    WinQt::Geschuetzt([this, pCombo](const QString& s) {
                        Weitergeben(pCombo, [&] { m_Grid.UserEditText(VonQt(s)); });
                    }));
        }
        // A pick by the list or the arrow keys.
        connect(pCombo, &QComboBox::activated, pCombo, WinQt::Geschuetzt([this, pCombo](int nIndex) {
            if (nIndex >= 0)
                Weitergeben(pCombo, [&] { m_Grid.UserSelectComboItem(nIndex); });
        }));
        pEditor = pCombo;
        break;
    }
    case TCell::ctSpinEdit:
    case TCell::ctSpinEditComma:
    {
        auto* pSpin = new TGridSpin(pParent);
        const bool bKomma = Cell.eTyp == TCell::ctSpinEditComma;
        pSpin->setDecimals(bKomma ? Cell.nDecimals : 0);
        pSpin->setRange(bKomma ? Cell.dSpinMin : Cell.nSpinMin, bKomma ? Cell.dSpinMax : Cell.nSpinMax);
        pSpin->setValue(bKomma ? Cell.dSpinWert : Cell.nSpinWert);
        // After the grid's step the box shows the value the grid's editor took.
        pSpin->fnStufen = [this, pSpin](int nSchritte) { Weitergeben(pSpin, [&] { m_Grid.UserSpin(nSchritte); }); };
        // A typed value as soon as the box reads one.
        connect(pSpin, &QDoubleSpinBox::valueChanged, pSpin, WinQt::Geschuetzt([this, pSpin](double dWert) {
            Weitergeben(pSpin, [&] { m_Grid.UserSetSpinValue(dWert); });
        }));
        pEditor = pSpin;
        break;
    }
    case TCell::ctEllipsis:
    {
        // The ellipsis opens the object's dialog at once; the text stays the grid's.
        QTimer::singleShot(0, this, WinQt::Geschuetzt([this] {
            int nCol = 0, nRow = 0;
            if (m_Grid.GetActiveCell(nCol, nRow) && m_Grid.GetZellenKomponente() != nullptr)
                AlsHandler([this] { m_Grid.UserClickEllipsis(); });
        }));
        auto* pEdit = new QLineEdit(pParent);
        pEdit->setText(ZuQt(Cell.sText));
        pEdit->setReadOnly(true);
        pEditor = pEdit;
        break;
    }
    default:
    {
        auto* pEdit = new QLineEdit(pParent);
        pEdit->setText(ZuQt(Cell.sText));
        if (Cell.nMaxLength > 0)
            pEdit->setMaxLength(Cell.nMaxLength);
        // Every keystroke, as the grid's own edit hands it over.
        connect(pEdit, &QLineEdit::textEdited, pEdit, WinQt::Geschuetzt([this, pEdit](const QString& s) {
            Weitergeben(pEdit, [&] { m_Grid.UserEditText(VonQt(s)); });
        }));
        pEditor = pEdit;
        break;
    }
    }
    pEditor->setProperty(pcNummer, m_Grid.GetEditorNummer());
    // The editor keeps the style's field colour, not the grid colour of the view's empty area.
    QPalette Farben = pEditor->palette();
    Farben.setColor(QPalette::Base, QGuiApplication::palette().color(QPalette::Base));
    pEditor->setPalette(Farben);
    return pEditor;
}

void TGridDelegate::setModelData(QWidget* pEditor, QAbstractItemModel*, const QModelIndex&) const
{
    WinQt::Schuetzen([&] { WertAbgeben(pEditor); });
}

void TGridDelegate::WertAbgeben(QWidget* pEditor) const
{
    if (!GehoertZumGrid(pEditor))
        return;
    TObject* pKomponente = m_Grid.GetZellenKomponente();
    if (auto* pCombo = qobject_cast<QComboBox*>(pEditor))
    {
        const auto* pGridCombo = dynamic_cast<const TDrawGridSEComboBox*>(pKomponente);
        if (pGridCombo == nullptr)
            return;
        if (pCombo->isEditable() && VonQt(pCombo->currentText()) != pGridCombo->Text())
            Weitergeben(pEditor, [&] { m_Grid.UserEditText(VonQt(pCombo->currentText())); });
        else if (!pCombo->isEditable() && pCombo->currentIndex() >= 0 && pCombo->currentIndex() != pGridCombo->ItemIndex())
            Weitergeben(pEditor, [&] { m_Grid.UserSelectComboItem(pCombo->currentIndex()); });
    }
    else if (auto* pSpin = qobject_cast<QDoubleSpinBox*>(pEditor))
    {
        // The text as typed, also one the box did not take as a value yet.
        pSpin->interpretText();
        const auto* pGridSpin = dynamic_cast<const TNobSpinEdit*>(m_Grid.GetZellenKomponente());
        if (pGridSpin != nullptr && pGridSpin->ValueAsDouble() != pSpin->value())
            Weitergeben(pEditor, [&] { m_Grid.UserSetSpinValue(pSpin->value()); });
    }
    else if (auto* pEdit = qobject_cast<QLineEdit*>(pEditor); pEdit != nullptr && !pEdit->isReadOnly())
    {
        const auto* pGridEdit = dynamic_cast<const TDrawGridSEEdit*>(pKomponente);
        if (pGridEdit != nullptr && VonQt(pEdit->text()) != pGridEdit->Text())
            Weitergeben(pEditor, [&] { m_Grid.UserEditText(VonQt(pEdit->text())); });
    }
}

void TGridDelegate::destroyEditor(QWidget* pEditor, const QModelIndex& Index) const
{
    // The cell is left when the grid still edits it with this editor, or when its editor was only
    // removed (the window ended the editing); never a cell that a rebuild made active again.
    const bool bVerlassen = GehoertZumGrid(pEditor) ||
                            (m_Grid.GetZellenKomponente() == nullptr &&
                             pEditor->property(pcNummer).toUInt() == m_Grid.GetEditorNummer());
    QStyledItemDelegate::destroyEditor(pEditor, Index);
    int nCol = 0, nRow = 0;
    if (bVerlassen && m_Grid.GetActiveCell(nCol, nRow))
        AlsHandler([this] { m_Grid.UserLeaveCell(); });
}

void TGridDelegate::setEditorData(QWidget* pEditor, const QModelIndex&) const
{
    WinQt::Schuetzen([&] { WertZeigen(pEditor); });
}

void TGridDelegate::WertZeigen(QWidget* pEditor) const
{
    // Only where the Qt editor and the grid's differ: setting the same text would move the cursor.
    if (!GehoertZumGrid(pEditor))
        return;
    TObject* pKomponente = m_Grid.GetZellenKomponente();
    const QSignalBlocker Still(pEditor);
    if (auto* pCombo = qobject_cast<QComboBox*>(pEditor))
    {
        const auto* pGridCombo = dynamic_cast<const TDrawGridSEComboBox*>(pKomponente);
        if (pGridCombo == nullptr)
            return;
        if (pCombo->isEditable() && VonQt(pCombo->currentText()) != pGridCombo->Text())
            pCombo->setEditText(ZuQt(pGridCombo->Text()));
        else if (!pCombo->isEditable() && pCombo->currentIndex() != pGridCombo->ItemIndex())
            pCombo->setCurrentIndex(pGridCombo->ItemIndex());
    }
    else if (auto* pSpin = qobject_cast<QDoubleSpinBox*>(pEditor))
    {
        const auto* pGridSpin = dynamic_cast<const TNobSpinEdit*>(pKomponente);
        if (pGridSpin != nullptr && pGridSpin->ValueAsDouble() != pSpin->value())
            pSpin->setValue(pGridSpin->ValueAsDouble());
    }
    else if (auto* pEdit = qobject_cast<QLineEdit*>(pEditor))
    {
        const auto* pGridEdit = dynamic_cast<const TDrawGridSEEdit*>(pKomponente);
        if (pGridEdit != nullptr && VonQt(pEdit->text()) != pGridEdit->Text())
            pEdit->setText(ZuQt(pGridEdit->Text()));
    }
}

// While the open editor hands its value over for a command: the failure of the grid's handler it
// runs is caught for the command's caller (a handler run from a box of that handler is Qt's again).
class TGridDelegate::TAuffang
{
public:
    TAuffang(const TGridDelegate& Delegate, std::exception_ptr& pAusnahme) : m_Delegate(Delegate)
    {
        m_Delegate.m_pAuffang = &pAusnahme;
        m_Delegate.m_nAuffangTiefe = m_Delegate.m_nHandler;
    }
    ~TAuffang() { m_Delegate.m_pAuffang = nullptr; }
    TAuffang(const TAuffang&) = delete;
    TAuffang& operator=(const TAuffang&) = delete;

private:
    const TGridDelegate& m_Delegate;
};

QWidget* TGridDelegate::Uebernehmen(QTableView& Ansicht) const
{
    int nCol = 0, nRow = 0;
    if (!m_Grid.GetActiveCell(nCol, nRow) || Ansicht.model() == nullptr)
        return nullptr;
    const QModelIndex Index = Ansicht.model()->index(nRow, nCol);
    QWidget* pEditor = Ansicht.indexWidget(Index);
    if (pEditor == nullptr)
        return nullptr;
    // What the object's handler lets out goes to the caller (the command's guard): the command that
    // asked for the value does not run on a value the object refused.
    std::exception_ptr pAusnahme;
    {
        const TAuffang Auffang(*this, pAusnahme);
        WertAbgeben(pEditor);
    }
    if (pAusnahme)
        std::rethrow_exception(pAusnahme);
    return pEditor;
}

} // namespace KavFenster
