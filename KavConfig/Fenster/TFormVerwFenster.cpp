// TFormVerwFenster: the project window on Qt.
#include "TFormVerwFenster.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDockWidget>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QWheelEvent>
#include <QTreeView>
#include <QVBoxLayout>

#include "TCell.h"
#include "TDMKav.h"
#include "TDataBasis.h"
#include "TDrawGridSE.h"
#include "TFDockMeld.h"
#include "TFormMainFenster.h"
#include "TCtrlGrid.h"
#include "TFormVerwKav.h"
#include "TGlyphen.h"
#include "TListViewModel.h"
#include "TQtSchutz.h"
#include "TTreeViewModel.h"

namespace KavFenster {

namespace {

QString QText(const AnsiString& s) { return QString::fromStdString(AnsiToUtf8(s)); }

// A context-menu entry's text: the caption, and the shortcut in the menu's shortcut column (shown
// only: the keys themselves belong to the main window's actions).
QString MenueText(const AnsiString& sCaption, const AnsiString& sShortCut)
{
    const QKeySequence Taste = TFormMainFenster::ShortCut(sShortCut);
    return Taste.isEmpty() ? QText(sCaption) : QText(sCaption) + "\t" + Taste.toString(QKeySequence::NativeText);
}

// The live project windows, for the sources of drags (GUI thread only).
std::vector<TFormVerwFenster*>& LebendeFenster()
{
    static std::vector<TFormVerwFenster*> lst;
    return lst;
}

QObject* g_pErsatzQuelle = nullptr;

// The model object a list entry stands for, kept with the entry to match it against the model.
constexpr int ncDatenRolle = Qt::UserRole;

} // namespace

// --- Tree model ----------------------------------------------------------------------------------------

TBaumModell::TBaumModell(TTreeView& Tree, QObject* pParent) : QAbstractItemModel(pParent), m_Tree(Tree) {}

TTreeNode* TBaumModell::NodeVon(const QModelIndex& Index)
{
    return Index.isValid() ? static_cast<TTreeNode*>(Index.internalPointer()) : nullptr;
}

QModelIndex TBaumModell::index(int nRow, int nCol, const QModelIndex& Parent) const
{
    TTreeNode* pParent = NodeVon(Parent);
    const int nAnzahl = pParent != nullptr ? pParent->Count() : m_Tree.Items().RootCount();
    if (nRow < 0 || nRow >= nAnzahl || nCol != 0)
        return QModelIndex();
    return createIndex(nRow, 0, pParent != nullptr ? pParent->Item(nRow) : m_Tree.Items().Root(nRow));
}

QModelIndex TBaumModell::parent(const QModelIndex& Index) const
{
    TTreeNode* p = NodeVon(Index);
    return p != nullptr ? IndexVon(p->Parent()) : QModelIndex();
}

QModelIndex TBaumModell::IndexVon(TTreeNode* pNode) const
{
    return pNode != nullptr ? createIndex(pNode->Index(), 0, pNode) : QModelIndex();
}

int TBaumModell::rowCount(const QModelIndex& Parent) const
{
    TTreeNode* p = NodeVon(Parent);
    return p != nullptr ? p->Count() : m_Tree.Items().RootCount();
}

bool TBaumModell::hasChildren(const QModelIndex& Parent) const
{
    TTreeNode* p = NodeVon(Parent);
    return p != nullptr ? (p->HasChildren() || p->Count() > 0) : m_Tree.Items().RootCount() > 0;
}

QVariant TBaumModell::data(const QModelIndex& Index, int nRole) const
{
    return WinQt::Schuetzen(
        [&] {
            TTreeNode* p = NodeVon(Index);
            if (p == nullptr)
                return QVariant();
            // The tool tip holds the whole text, also where the view cannot show it.
            if (nRole == Qt::DisplayRole || nRole == Qt::ToolTipRole)
                return QVariant(QText(p->Text()));
            if (nRole == Qt::DecorationRole)
                return QVariant(TGlyphen::Icon(p->ImageIndex));
            return QVariant();
        },
        QVariant());
}

void TBaumModell::Neu()
{
    // The nodes with their parents in index order: while they stay (a new selection, new texts or
    // icons, an expansion), the view only lays itself out again and keeps its indexes, so that a press
    // that selects a node can still start a drag from it. Nodes are only compared, never read here.
    std::vector<std::pair<const TTreeNode*, const TTreeNode*>> lstAufbau;
    lstAufbau.reserve(static_cast<std::size_t>(m_Tree.Items().Count()));
    for (const TTreeNode* p = m_Tree.Items().GetFirstNode(); p != nullptr; p = p->GetNext())
        lstAufbau.emplace_back(p, p->Parent());
    if (lstAufbau == m_lstAufbau)
    {
        emit layoutAboutToBeChanged();
        emit layoutChanged();
        return;
    }
    beginResetModel();
    m_lstAufbau = std::move(lstAufbau);
    endResetModel();
}

Qt::ItemFlags TBaumModell::flags(const QModelIndex& Index) const
{
    Qt::ItemFlags f = QAbstractItemModel::flags(Index);
    if (Index.isValid())
        f |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    return f;
}

// --- Views with drag and drop --------------------------------------------------------------------------

template <class TBasis>
TAblageAnsicht<TBasis>::TAblageAnsicht()
{
    this->setDragDropMode(QAbstractItemView::DragDrop);
    this->viewport()->setAcceptDrops(true);
    this->setDefaultDropAction(Qt::LinkAction);
    // A drop goes onto the node or item under the cursor, never between two.
    this->setDragDropOverwriteMode(true);
    this->setDropIndicatorShown(false);
}

template <class TBasis>
void TAblageAnsicht<TBasis>::startDrag(Qt::DropActions eAktionen)
{
    if (fnZiehen)
        WinQt::Schuetzen([&] { fnZiehen(true); });
    TBasis::startDrag(eAktionen);
    if (fnZiehen)
        WinQt::Schuetzen([&] { fnZiehen(false); });
}

template <class TBasis>
void TAblageAnsicht<TBasis>::dragEnterEvent(QDragEnterEvent* pEvent)
{
    TBasis::dragEnterEvent(pEvent);
    // Only a drag from a project window's view comes further; every move then decides.
    if (fnQuelle && WinQt::Schuetzen([&] { return fnQuelle(*pEvent); }, false))
    {
        this->setState(QAbstractItemView::DraggingState);
        pEvent->setDropAction(Qt::LinkAction);
        pEvent->accept();
    }
    else
        pEvent->ignore();
}

template <class TBasis>
void TAblageAnsicht<TBasis>::dragMoveEvent(QDragMoveEvent* pEvent)
{
    const bool bAccept = fnUeber && WinQt::Schuetzen([&] { return fnUeber(*pEvent); }, false);
    // Qt's move marks the target while the window accepts it and scrolls near the edges.
    this->setDropIndicatorShown(bAccept);
    TBasis::dragMoveEvent(pEvent);
    if (bAccept)
    {
        pEvent->setDropAction(Qt::LinkAction);
        pEvent->accept();
    }
    else
        pEvent->ignore();
}

template <class TBasis>
void TAblageAnsicht<TBasis>::dropEvent(QDropEvent* pEvent)
{
    // The view's own state first: the drop may rebuild the window's views.
    this->stopAutoScroll();
    this->setState(QAbstractItemView::NoState);
    this->setDropIndicatorShown(false);
    this->viewport()->update();
    if (fnAb && WinQt::Schuetzen([&] { return fnAb(*pEvent); }, false))
    {
        pEvent->setDropAction(Qt::LinkAction);
        pEvent->accept();
    }
    else
        pEvent->ignore();
}

template class TAblageAnsicht<QTreeView>;
template class TAblageAnsicht<QListWidget>;

// --- The splitter --------------------------------------------------------------------------------------

TSeitenSplitter::TSeitenSplitter() : QSplitter(Qt::Horizontal)
{
    setObjectName("Splitter1");
    setHandleWidth(4);
    // Neither side goes below its minimum width (100 pixels each): a drag stops there.
    setChildrenCollapsible(false);
}

int TSeitenSplitter::BaumAnteil(int nZuwachs, int nBaumFehlt, int nRechtsFehlt)
{
    if (nZuwachs <= 0 || nBaumFehlt <= 0)
        return 0;
    if (nZuwachs >= nBaumFehlt + std::max(0, nRechtsFehlt))
        return nBaumFehlt;
    return static_cast<int>(static_cast<long long>(nZuwachs) * nBaumFehlt / (nBaumFehlt + std::max(0, nRechtsFehlt)));
}

void TSeitenSplitter::resizeEvent(QResizeEvent* pEvent)
{
    // The stretch gives the whole change to the right-hand side; of a widening, the tree takes its share.
    QSplitter::resizeEvent(pEvent);
    const int nZuwachs = pEvent->size().width() - pEvent->oldSize().width();
    const QList<int> lst = sizes();
    if (pEvent->oldSize().width() <= 0 || nZuwachs <= 0 || lst.size() != 2 || !fnBedarf)
        return;
    const int nBaum = lst[0];
    const int nRechtsVorher = lst[1] - nZuwachs;
    const int nAnteil = WinQt::Schuetzen(
        [&] { return BaumAnteil(nZuwachs, fnBedarf(0) - nBaum, fnBedarf(1) - nRechtsVorher); }, 0);
    if (nAnteil > 0)
        setSizes({nBaum + nAnteil, lst[1] - nAnteil});
}

// --- The window ----------------------------------------------------------------------------------------

TFormVerwFenster::TFormVerwFenster(KavConfig::TDMKav& DM, HWND hMain, bool bMitHost, QWidget* pParent)
    : QWidget(pParent), m_DM(DM), m_pDaten(std::make_unique<KavConfig::TFormVerwKav>(DM, hMain, bMitHost))
{
    KavConfig::TFormVerwKav& D = *m_pDaten;
    setWindowTitle(QText(D.GetCaption()));
    resize(D.nWidth, D.nHeight);

    m_pBaum = new TBaumAnsicht;
    m_pBaum->setHeaderHidden(true);
    // The nodes' column is as wide as the view: a text that does not fit ends in "…", its tool tip
    // holds it whole (widening the window gives the tree what its texts need, TSeitenSplitter).
    m_pBaum->header()->setStretchLastSection(true);
    m_pBaum->header()->setSectionResizeMode(QHeaderView::Stretch);
    m_pBaum->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pBaum->setTextElideMode(Qt::ElideRight);
    m_pBaum->setIndentation(D.GetTree().nIndent);
    m_pBaum->setIconSize(QSize(TGlyphen::nGroesse, TGlyphen::nGroesse));
    m_pBaum->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pBaum->setObjectName("Tree");
    m_pBaum->setMinimumSize(100, 100);
    m_pBaumModell = new TBaumModell(D.GetTree(), this);
    m_pBaum->setModel(m_pBaumModell);

    m_pListe = new TListeAnsicht;
    m_pListe->setObjectName("ListView");
    m_pListe->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pListe->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pListe->setIconSize(QSize(TGlyphen::nGroesse, TGlyphen::nGroesse));
    // The list style of the children: items in columns from top to bottom, a new column where the
    // view ends, scrolled sideways.
    m_pListe->setViewMode(QListView::ListMode);
    m_pListe->setFlow(QListView::TopToBottom);
    m_pListe->setWrapping(true);
    m_pListe->setResizeMode(QListView::Adjust);
    D.fnTextBreite = [this](const AnsiString& s) { return m_pListe->fontMetrics().horizontalAdvance(QText(s)); };
    m_pTabelle = new QTableView;
    m_pTabelle->setObjectName("Grid");
    m_pGridModell = new TGridModell(D.GetGridModel(), this);
    m_pTabelle->setModel(m_pGridModell);
    m_pDelegate = new TGridDelegate(D.GetGridModel(), this);
    m_pTabelle->setItemDelegate(m_pDelegate);
    m_pTabelle->horizontalHeader()->hide();
    m_pTabelle->verticalHeader()->hide();
    // SpaltenAnpassen gives the columns their widths within the view; a cut text ends in "…".
    m_pTabelle->horizontalHeader()->setStretchLastSection(false);
    m_pTabelle->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pTabelle->setTextElideMode(Qt::ElideRight);
    m_pTabelle->setWordWrap(false);
    m_pTabelle->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_pTabelle->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                                QAbstractItemView::DoubleClicked);
    m_pRechts = new QStackedWidget;
    m_pRechts->addWidget(m_pListe);
    m_pRechts->addWidget(m_pTabelle);
    // The right-hand side: a main window used as a plain widget, so that the quick-help pane can dock
    // at its bottom and float off it.
    m_pInfoSeite = new QMainWindow;
    m_pInfoSeite->setWindowFlags(Qt::Widget);
    m_pInfoSeite->setObjectName("PanelInfoSeite");
    m_pInfoSeite->setMinimumSize(100, 100);
    m_pInfoSeite->setCentralWidget(m_pRechts);

    m_pSplitter = new TSeitenSplitter;
    m_pSplitter->addWidget(m_pBaum);
    m_pSplitter->addWidget(m_pInfoSeite);
    m_pSplitter->setStretchFactor(0, 0);
    m_pSplitter->setStretchFactor(1, 1);
    m_pSplitter->setSizes({D.nTreeWidth, std::max(100, D.nWidth - D.nTreeWidth)});
    m_pSplitter->fnBedarf = [this](int nSeite) { return Bedarf(nSeite); };
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pSplitter);

    // Model -> view.
    D.GetTree().OnModelChanged = [this](TTreeView*) { BaumNeu(); };
    m_pDelegate->Binden([this] { GridNeu(); });
    D.OnAnsichtGeaendert = [this] { AnsichtNeu(); };
    D.OnMeldeFensterGeaendert = [this] { MeldeFensterNeu(); };
    D.OnMeldeFensterNachVorn = [this] { MeldeFensterNachVorn(); };
    D.OnFokusGeaendert = [this] { FokusFolgenSpaeter(); };
    // The grid's Tab arrives later, as a key of its own: the table moves to its next cell.
    D.OnTabAnGrid = [this] {
        QCoreApplication::postEvent(m_pTabelle, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    };

    // View -> model.
    connect(m_pBaum->selectionModel(), &QItemSelectionModel::currentChanged, this,
            WinQt::Geschuetzt([this](const QModelIndex& Neu, const QModelIndex&) {
                if (!m_bAbgleich)
                    m_pDaten->GetTree().SetSelected(TBaumModell::NodeVon(Neu));
            }));
    connect(m_pBaum, &QTreeView::expanded, this, WinQt::Geschuetzt([this](const QModelIndex& i) {
        if (m_bAbgleich)
            return;
        if (TTreeNode* p = TBaumModell::NodeVon(i))
        {
            p->Expand(false);
            if (!p->Expanded())
                QTimer::singleShot(0, this, WinQt::Geschuetzt([this] { BaumNeu(); }));
        }
    }));
    connect(m_pBaum, &QTreeView::collapsed, this, WinQt::Geschuetzt([this](const QModelIndex& i) {
        if (m_bAbgleich)
            return;
        if (TTreeNode* p = TBaumModell::NodeVon(i))
        {
            bool bErlaubt = true;
            m_pDaten->TreeCollapsing(p, bErlaubt);
            p->Collapse(false);
            m_pDaten->TreeCollapsed(p);
        }
    }));
    // The rows the user scrolls to: the model's top item follows the view's first row.
    connect(m_pBaum->verticalScrollBar(), &QScrollBar::valueChanged, this, WinQt::Geschuetzt([this] {
        if (!m_bAbgleich)
            ObenInsModell();
    }));
    connect(m_pListe, &QListWidget::currentRowChanged, this, WinQt::Geschuetzt([this](int nZeile) {
        if (!m_bAbgleich)
            m_pDaten->ListViewChange(nZeile);
    }));
    connect(m_pBaum, &QTreeView::customContextMenuRequested, this,
            WinQt::Geschuetzt(this, &TFormVerwFenster::KontextMenue));
    connect(m_pListe, &QListWidget::customContextMenuRequested, this,
            WinQt::Geschuetzt(this, &TFormVerwFenster::ListenKontextMenue));
    connect(m_pTabelle, &QTableView::clicked, this, WinQt::Geschuetzt(this, &TFormVerwFenster::GridKlick));
    connect(m_pSplitter, &QSplitter::splitterMoved, this, WinQt::Geschuetzt([this] { SplitterGezogen(); }));

    // Drag and drop: the tree takes drops from any project window's tree or list, the list from any
    // project window's tree; the core's controllers decide at the model point of the node or item
    // under the cursor.
    const auto Quelle = [](const QDropEvent& e) { return QuelleVon(e) != nullptr; };
    m_pBaum->fnQuelle = Quelle;
    m_pBaum->fnUeber = [this](const QDropEvent& e) {
        TObject* pQuelle = QuelleVon(e);
        const QPoint p = BaumPunkt(e.position().toPoint());
        const bool bAccept = pQuelle != nullptr && p.y() >= 0 && m_pDaten->TreeDragOver(pQuelle, p.x(), p.y());
        ScrollTimerAbgleichen();
        return bAccept;
    };
    m_pBaum->fnZiehen = [this](bool bStart) {
        if (bStart)
            m_pDaten->TreeStartDrag();
        else
            m_pDaten->TreeEndDrag();
        ScrollTimerAbgleichen();
    };
    // The tree scrolls during a drag by its own timer (near its edges, also just outside).
    m_pBaum->setAutoScroll(false);
    m_pTimerTreeScroll = new QTimer(this);
    m_pTimerTreeScroll->setInterval(50);
    connect(m_pTimerTreeScroll, &QTimer::timeout, this, WinQt::Geschuetzt(this, &TFormVerwFenster::ScrollTimerTick));
    // Mouse events that reach the right-hand side itself come from the separator above the quick help.
    m_pInfoSeite->installEventFilter(this);
    m_pBaum->fnAb = [this](const QDropEvent& e) {
        TObject* pQuelle = QuelleVon(e);
        const QPoint p = BaumPunkt(e.position().toPoint());
        return pQuelle != nullptr && p.y() >= 0 && m_pDaten->TreeDragDrop(pQuelle, p.x(), p.y());
    };
    m_pListe->fnQuelle = Quelle;
    m_pListe->fnUeber = [this](const QDropEvent& e) {
        TObject* pQuelle = QuelleVon(e);
        const QPoint p = ListenPunkt(e.position().toPoint());
        return pQuelle != nullptr && p.y() >= 0 && m_pDaten->ListViewDragOver(pQuelle, p.x(), p.y());
    };
    m_pListe->fnAb = [this](const QDropEvent& e) {
        TObject* pQuelle = QuelleVon(e);
        const QPoint p = ListenPunkt(e.position().toPoint());
        return pQuelle != nullptr && p.y() >= 0 && m_pDaten->ListViewDragDrop(pQuelle, p.x(), p.y());
    };
    connect(m_pListe, &QListWidget::itemSelectionChanged, this, WinQt::Geschuetzt([this] {
        if (m_bAbgleich)
            return;
        TListViewModel& L = m_pDaten->GetListViewModel();
        for (int i = 0; i < L.Count() && i < m_pListe->count(); ++i)
        {
            const bool b = m_pListe->item(i)->isSelected();
            if (L.Item(i)->bSelected != b)
            {
                L.Item(i)->bSelected = b;
                m_pDaten->ListViewSelectItem(i, b);
            }
        }
    }));
    connect(m_pListe, &QListWidget::itemDoubleClicked, this, WinQt::Geschuetzt([this](QListWidgetItem* p) {
        m_pDaten->ListViewDblClick(0, m_pListe->row(p) * m_pDaten->GetListViewModel().nItemHeight);
    }));
    connect(qApp, &QApplication::focusChanged, this, WinQt::Geschuetzt([this](QWidget*, QWidget* pNeu) {
        // The core's enter and exit handlers follow; a focus outside the window (another window,
        // none while this one is inactive) keeps the window's focused control, as it comes back.
        using F = KavConfig::TFormVerwKav::TFokus;
        if (m_bFokusFolgt)
            return;   // the core's own choice, carried out here
        if (pNeu == m_pBaum)
            m_pDaten->SetFokus(F::fkTree);
        else if (pNeu == m_pListe)
            m_pDaten->SetFokus(F::fkListView);
        else if (pNeu != nullptr && m_pTabelle->isAncestorOf(pNeu))
            m_pDaten->SetFokus(F::fkGrid);
        else if (pNeu != nullptr && isAncestorOf(pNeu))
            m_pDaten->SetFokus(F::fkKeiner);
    }));
    m_pBaum->installEventFilter(this);
    // Drawing and mouse moves of the tree reach their handlers.
    m_pBaum->viewport()->setMouseTracking(true);
    m_pBaum->viewport()->installEventFilter(this);
    m_pListe->installEventFilter(this);
    m_pTabelle->installEventFilter(this);
    m_pTabelle->viewport()->installEventFilter(this);
    BaumNeu();
    AnsichtNeu();
    MeldeFensterNeu();
    LebendeFenster().push_back(this);
}

TFormVerwFenster::~TFormVerwFenster()
{
    // No drag from this window's views is taken any more.
    std::vector<TFormVerwFenster*>& lst = LebendeFenster();
    lst.erase(std::remove(lst.begin(), lst.end(), this), lst.end());
    // Nothing may reach this window while its widgets go after this body (focus changes, selection
    // and dock signals, filtered events): Qt would drop these connections only after the widgets.
    qApp->disconnect(this);
    m_pSplitter->fnBedarf = nullptr;
    for (QObject* p : findChildren<QObject*>())
    {
        p->disconnect(this);
        p->removeEventFilter(this);
    }
    // The data side goes first: no model event may reach a view that is being destroyed.
    m_pDaten->GetTree().OnModelChanged = nullptr;
    m_pDaten->GetGridModel().OnModelChanged = nullptr;
    m_pDaten->OnAnsichtGeaendert = nullptr;
    m_pDaten->OnMeldeFensterGeaendert = nullptr;
    m_pDaten->OnMeldeFensterNachVorn = nullptr;
    m_pDaten->OnFokusGeaendert = nullptr;
    m_pDaten->OnTabAnGrid = nullptr;
    m_pDaten->fnTextBreite = nullptr;
    // In a sub-window its frame's size is stored (resizeEvent), as the main window restores it; a
    // window of its own stores its own.
    if (parentWidget() == nullptr)
    {
        m_pDaten->nWidth = width();
        m_pDaten->nHeight = height();
    }
    if (!m_pSplitter->sizes().isEmpty())
        m_pDaten->nTreeWidth = m_pSplitter->sizes().front();
    m_pBaum->setModel(nullptr);
    m_pTabelle->setModel(nullptr);
    m_pDaten.reset();
}

void TFormVerwFenster::BaumNeu()
{
    if (m_bAbgleich)
        return;
    m_bAbgleich = true;
    m_pBaumModell->Neu();
    TTreeView& T = m_pDaten->GetTree();
    for (TTreeNode* p = T.Items().GetFirstNode(); p != nullptr; p = p->GetNext())
        if (const QModelIndex i = m_pBaumModell->IndexVon(p); m_pBaum->isExpanded(i) != p->Expanded())
            m_pBaum->setExpanded(i, p->Expanded());
    // The model's top item becomes the view's first row when the model moved it (expanding all puts
    // the selection there, a node made visible scrolls), that is when it is no longer the row the
    // view reported last, and when rows opened or closed above it moved it in the view (expanding
    // all with the selection at the top already). A node the view hides is not scrolled to (that
    // would open its parents).
    TTreeNode* pOben = T.TopItem();
    bool bOben = false;
    if (pOben != nullptr && (pOben != m_pOben || pOben != TBaumModell::NodeVon(m_pBaum->indexAt(QPoint(0, 0)))))
        if (const QModelIndex i = m_pBaumModell->IndexVon(pOben); i.isValid() && !m_pBaum->visualRect(i).isEmpty())
        {
            m_pBaum->scrollTo(i, QAbstractItemView::PositionAtTop);
            bOben = true;
        }
    if (TTreeNode* p = T.Selected())
    {
        const QModelIndex i = m_pBaumModell->IndexVon(p);
        m_pBaum->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
        m_pBaum->scrollTo(i);
        // The selection the model put at the top stays there.
        if (!bOben || p != pOben)
            AuswahlZeigen();
    }
    // Near the end the view cannot bring every node to its top: the model takes the row it shows.
    ObenInsModell();
    m_bAbgleich = false;
}

void TFormVerwFenster::ObenInsModell()
{
    if (!m_pDaten)
        return;   // the window goes
    TTreeView& T = m_pDaten->GetTree();
    const QModelIndex iOben = m_pBaum->indexAt(QPoint(0, 0));
    if (const int nZeile = m_pBaum->visualRect(iOben).height(); iOben.isValid() && nZeile > 0)
        T.nVisibleRows = std::max(1, m_pBaum->viewport()->height() / nZeile);
    TTreeNode* p = TBaumModell::NodeVon(iOben);
    if (p == nullptr)
        return;
    m_pOben = p;
    // The view shows it already: the model's change notice is not passed on.
    if (p != T.TopItem())
    {
        const bool bAlt = m_bAbgleich;
        m_bAbgleich = true;
        T.SetTopItem(p);
        m_bAbgleich = bAlt;
    }
}

void TFormVerwFenster::AuswahlZeigen()
{
    // The selected node in view with a row of room above and below, else in the middle; the nodes
    // are seen from their left (a scroll to a long text would show its end).
    const QModelIndex i = m_pBaum->currentIndex();
    if (!i.isValid())
        return;
    const QRect r = m_pBaum->visualRect(i);
    if (!m_pBaum->viewport()->rect().contains(QRect(0, r.top() - r.height(), 1, 3 * r.height())))
        m_pBaum->scrollTo(i, QAbstractItemView::PositionAtCenter);
    m_pBaum->horizontalScrollBar()->setValue(m_pBaum->horizontalScrollBar()->minimum());
}

void TFormVerwFenster::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    if (!m_pDaten || m_pBaum == nullptr)
        return;   // while the window is built or goes
    WinQt::Schuetzen([&] { GroesseGeaendert(*pEvent); });
}

void TFormVerwFenster::GroesseGeaendert(const QResizeEvent& Event)
{
    int nBreite = Event.size().width(), nHoehe = Event.size().height();
    bool bGroesse = true;
    m_pDaten->FormCanResize(nBreite, nHoehe, bGroesse);
    if (m_pDaten->bResizeHandler)
        m_pDaten->FormResize();
    // The sub-window's frame is what the main window places and sizes: its size is stored, in the
    // normal state only.
    if (const auto* pRahmen = qobject_cast<const QMdiSubWindow*>(parentWidget());
        pRahmen != nullptr && !pRahmen->isMaximized() && !pRahmen->isMinimized())
    {
        m_pDaten->nWidth = pRahmen->width();
        m_pDaten->nHeight = pRahmen->height();
    }
    // Once the views are laid out anew (a scroll bar may come with the widths): the selected node in
    // view, both views from their left edges.
    QTimer::singleShot(0, this, WinQt::Geschuetzt([this] {
        AuswahlZeigen();
        AktiveZeileZeigen();
        m_pTabelle->horizontalScrollBar()->setValue(m_pTabelle->horizontalScrollBar()->minimum());
    }));
}

void TFormVerwFenster::GridNeu()
{
    GridAussehen(*m_pTabelle, m_pDaten->GetGridModel());
    // The cell that the grid edits and the view's editor on it stay: entering a cell changes the
    // grid too, and a reset would close the editor the user just opened.
    const TDrawGridSE& Aktiv = m_pDaten->GetGridModel();
    int nAktivCol = 0, nAktivRow = 0;
    const bool bEditorBleibt = m_pDelegate->EditorAktuell() && Aktiv.GetActiveCell(nAktivCol, nAktivRow) &&
                               Aktiv.GetZellenKomponente() != nullptr &&
                               nAktivRow < m_pGridModell->rowCount() && nAktivCol < m_pGridModell->columnCount() &&
                               m_pTabelle->indexWidget(m_pGridModell->index(nAktivRow, nAktivCol)) != nullptr;
    m_pGridModell->Neu(bEditorBleibt);
    SpaltenAnpassen();
    // A rebuild while the user edited (a change handler's refresh): the cell the grid made active
    // again is edited again, as the grid's own editor comes back on it.
    if (!bEditorBleibt && Aktiv.GetActiveCell(nAktivCol, nAktivRow) && Aktiv.GetZellenKomponente() != nullptr &&
        nAktivRow < m_pGridModell->rowCount() && nAktivCol < m_pGridModell->columnCount())
    {
        const QModelIndex i = m_pGridModell->index(nAktivRow, nAktivCol);
        if (m_pTabelle->indexWidget(i) == nullptr &&
            m_pDaten->GetFokus() == KavConfig::TFormVerwKav::TFokus::fkGrid)
        {
            m_pTabelle->setCurrentIndex(i);
            m_pTabelle->edit(i);
        }
    }
}

void TFormVerwFenster::SpaltenAnpassen()
{
    // The value column (the last) takes the rest. One line per row.
    const TDrawGridSE& Grid = m_pDaten->GetGridModel();
    const auto* pAnsicht = static_cast<const QAbstractItemView*>(m_pTabelle);
    // Automatic: every column as wide as its widest text, the last one at least to the view's edge;
    // wider than the view, a scroll bar. Otherwise the captions at the standard width.
    const int nSpalten = m_pGridModell->columnCount();
    if (nSpalten == 0)
        return;
    if (Grid.bAutoSize)
        m_pTabelle->setColumnWidth(0, pAnsicht->sizeHintForColumn(0));
    else if (Grid.nDefaultColWidth > 1)
        m_pTabelle->setColumnWidth(0, Grid.nDefaultColWidth);
    const int nBreite = m_pTabelle->viewport()->width();
    if (nSpalten == 2)
    {
        // Caption and value within the view: where both do not fit, the value keeps what it needs up
        // to a third of the view, the caption the rest.
        const int nCaption = m_pTabelle->columnWidth(0);
        const int nWert = pAnsicht->sizeHintForColumn(1);
        if (nCaption + nWert <= nBreite)
        {
            m_pTabelle->setColumnWidth(1, nBreite - nCaption);
            return;
        }
        const int nWertBreite = std::min(nWert, std::max(nBreite / 3, nBreite - nCaption));
        m_pTabelle->setColumnWidth(0, std::max(0, nBreite - nWertBreite));
        m_pTabelle->setColumnWidth(1, nWertBreite);
        return;
    }
    int nDavor = m_pTabelle->columnWidth(0);
    for (int nCol = 1; nCol < nSpalten; ++nCol)
    {
        const int nText = pAnsicht->sizeHintForColumn(nCol);
        const int nRest = m_pTabelle->viewport()->width() - nDavor;
        m_pTabelle->setColumnWidth(nCol, nCol == nSpalten - 1 ? std::max(nText, nRest) : nText);
        nDavor += m_pTabelle->columnWidth(nCol);
    }
}

int TFormVerwFenster::Bedarf(int nSeite) const
{
    // The texts' width and what lies around the view's viewport (frame, scroll bar).
    if (nSeite == 0)
        return static_cast<const QAbstractItemView*>(m_pBaum)->sizeHintForColumn(0) + m_pBaum->width() -
               m_pBaum->viewport()->width();
    if (m_pRechts->currentWidget() != m_pTabelle)
        return 0;
    const auto* pAnsicht = static_cast<const QAbstractItemView*>(m_pTabelle);
    int nTexte = 0;
    for (int nCol = 0; nCol < m_pGridModell->columnCount(); ++nCol)
        nTexte += pAnsicht->sizeHintForColumn(nCol);
    return nTexte + m_pInfoSeite->width() - m_pTabelle->viewport()->width();
}

void TFormVerwFenster::AnsichtNeu()
{
    if (m_pDelegate->Aufschieben([this] { AnsichtNeu(); }))
        return;
    TListViewModel& L = m_pDaten->GetListViewModel();
    const bool bAlt = m_bAbgleich;
    m_bAbgleich = true;
    m_pListe->clear();
    for (int i = 0; i < L.Count(); ++i)
    {
        TListItem* p = L.Item(i);
        auto* pItem = new QListWidgetItem(TGlyphen::Icon(p->nImageIndex), QText(p->sCaption), m_pListe);
        pItem->setData(ncDatenRolle, QVariant::fromValue(reinterpret_cast<quintptr>(p->pData)));
        pItem->setFlags(pItem->flags() | Qt::ItemIsDropEnabled);
        pItem->setSelected(p->bSelected);
    }
    m_pListe->setGridSize(QSize(L.nColumnWidth, L.nItemHeight + 4));
    m_pListe->setDragEnabled(L.bDragAutomatic);
    m_bAbgleich = bAlt;
    m_pRechts->setCurrentWidget(m_pDaten->GetGridModel().bVisible ? static_cast<QWidget*>(m_pTabelle)
                                                                   : static_cast<QWidget*>(m_pListe));
    GridNeu();
    int nCol = 0, nRow = 0;
    if (m_pDaten->GetGridModel().GetActiveCell(nCol, nRow))
        m_pTabelle->setCurrentIndex(m_pGridModell->index(nRow, nCol));
    AktiveZeileZeigen();
    // A new object's rows are seen from their captions.
    m_pTabelle->horizontalScrollBar()->setValue(m_pTabelle->horizontalScrollBar()->minimum());
}

void TFormVerwFenster::AktiveZeileZeigen()
{
    // The row of the active cell whole in view (its lower edge may lie below the view's edge).
    int nCol = 0, nRow = 0;
    if (!m_pDaten->GetGridModel().GetActiveCell(nCol, nRow) || nRow >= m_pGridModell->rowCount() ||
        nCol >= m_pGridModell->columnCount())
        return;
    m_pTabelle->scrollTo(m_pGridModell->index(nRow, nCol), QAbstractItemView::EnsureVisible);
}

void TFormVerwFenster::MeldeFensterNeu()
{
    KavConfig::TFormVerwKav& D = *m_pDaten;
    if (!D.HatMeldeFenster())
    {
        MeldeFensterEntfernen();
        return;
    }
    if (m_pMeldDock == nullptr)
        MeldeFensterBauen();
    // Docked while the core shows its panel, floating while the panel is hidden. A drag in progress
    // already floats, so this never fights Qt's drag.
    if (m_pMeldDock->isFloating() == D.bMeldPanelVisible)
    {
        m_bMeldAbgleich = true;
        m_pMeldDock->setFloating(!D.bMeldPanelVisible);
        m_bMeldAbgleich = false;
    }
    // A floating pane stays hidden while the main window is minimised; restoring shows it again.
    const bool bSichtbar = D.bRichEditVisible && !(m_pMeldDock->isFloating() && window()->isMinimized());
    if (m_pMeldDock->isHidden() == bSichtbar)
        m_pMeldDock->setVisible(bSichtbar);
    // A rich-text section as formatted, else the lines. Only a new text resets the pane (floating
    // and docking keep the reader's place).
    QString s;
    for (const AnsiString& z : D.lstQuickHelp)
        s += QText(z) + "\n";
    const QString sFormat = QText(D.sQuickHelpFormatiert);
    const QString sStand = sFormat.isEmpty() ? "text:" + s : "rtf:" + sFormat;
    if (m_pHilfe->property("kavStand").toString() != sStand)
    {
        if (sFormat.isEmpty())
            m_pHilfe->setPlainText(s);
        else
            m_pHilfe->setHtml(sFormat);
        m_pHilfe->setProperty("kavStand", sStand);
    }
}

void TFormVerwFenster::MeldeFensterNachVorn()
{
    MeldeFensterNeu();
    if (m_pMeldDock != nullptr && m_pMeldDock->isFloating() && m_pMeldDock->isVisible() && NachVorn)
        NachVorn(*m_pMeldDock);
}

void TFormVerwFenster::FokusFolgenSpaeter()
{
    // Queued: the core moves its focus in the middle of a refresh, before the view shows the list
    // or the grid it is about to focus; the follow-up reads the core's focus as it is then.
    if (m_bFokusAusstehend)
        return;
    m_bFokusAusstehend = true;
    QMetaObject::invokeMethod(this, WinQt::Geschuetzt([this] { FokusFolgen(); }), Qt::QueuedConnection);
}

void TFormVerwFenster::FokusFolgen()
{
    m_bFokusAusstehend = false;
    // The control whose model holds the focus flag (none: Qt's focus stays where it is).
    QWidget* pZiel = m_pDaten->GetTree().bFocused       ? static_cast<QWidget*>(m_pBaum)
                     : m_pDaten->GetListViewModel().bFocused ? static_cast<QWidget*>(m_pListe)
                     : m_pDaten->GetGridModel().bFocused     ? static_cast<QWidget*>(m_pTabelle)
                                                             : nullptr;
    if (pZiel == nullptr)
        return;
    // Already there (an open grid editor counts as the grid), or not this window's turn.
    const QWidget* pJetzt = QApplication::focusWidget();
    if (pJetzt == pZiel || (pJetzt != nullptr && pZiel->isAncestorOf(pJetzt)))
        return;
    if (!pZiel->isVisible() || !pZiel->isEnabled() || !DarfFokusNehmen())
        return;
    m_bFokusFolgt = true;
    pZiel->setFocus(Qt::OtherFocusReason);
    m_bFokusFolgt = false;
}

bool TFormVerwFenster::DarfFokusNehmen() const
{
    if (!isActiveWindow() || QApplication::activePopupWidget() != nullptr)
        return false;
    const auto* pSub = qobject_cast<const QMdiSubWindow*>(parentWidget());
    return pSub == nullptr || pSub->mdiArea() == nullptr || pSub->mdiArea()->activeSubWindow() == pSub;
}

void TFormVerwFenster::MeldeFensterBauen()
{
    const QScreen* pBildschirm = QGuiApplication::primaryScreen();
    m_pDockMeld = std::make_unique<KavConfig::TFDockMeld>(pBildschirm != nullptr ? pBildschirm->geometry().width() : 0);
    m_DockRect = QRect();

    m_pMeldDock = new QDockWidget(QText(m_pDockMeld->Caption), m_pInfoSeite);
    m_pMeldDock->setObjectName("DockMeld");
    m_pMeldDock->setAllowedAreas(Qt::BottomDockWidgetArea);
    m_pMeldDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                             QDockWidget::DockWidgetFloatable);
    // The pane and its floating window in the tooltip background colour.
    QPalette Farben = m_pMeldDock->palette();
    Farben.setColor(QPalette::Window, Farben.color(QPalette::ToolTipBase));
    Farben.setColor(QPalette::Base, Farben.color(QPalette::ToolTipBase));
    Farben.setColor(QPalette::Text, Farben.color(QPalette::ToolTipText));
    m_pMeldDock->setPalette(Farben);
    m_pMeldDock->setAutoFillBackground(true);

    m_pHilfe = new QTextEdit;
    m_pHilfe->setAcceptRichText(true);
    m_pHilfe->setObjectName("QuickHelp");
    m_pHilfe->setReadOnly(true);
    m_pHilfe->setMinimumHeight(20);
    m_pMeldDock->setWidget(m_pHilfe);
    m_pInfoSeite->addDockWidget(Qt::BottomDockWidgetArea, m_pMeldDock);
    m_pInfoSeite->resizeDocks({m_pMeldDock}, {100}, Qt::Vertical);

    connect(m_pMeldDock, &QDockWidget::topLevelChanged, this, WinQt::Geschuetzt([this](bool bSchwebend) {
        if (!m_bMeldAbgleich)
            MeldeFensterGedockt(bSchwebend);
    }));
    m_pMeldDock->installEventFilter(this);
}

void TFormVerwFenster::MeldeFensterEntfernen()
{
    if (m_pMeldDock == nullptr)
        return;
    m_pMeldDock->removeEventFilter(this);
    m_pMeldDock->disconnect(this);
    m_pInfoSeite->removeDockWidget(m_pMeldDock);
    // Later: this may run inside the dock widget's own close event.
    m_pMeldDock->deleteLater();
    m_pMeldDock = nullptr;
    m_pHilfe = nullptr;
    m_pDockMeld.reset();
    m_DockRect = QRect();
}

void TFormVerwFenster::MeldeFensterGedockt(bool bSchwebend)
{
    if (m_pDockMeld == nullptr)
        return;
    // The rectangle the pane was docked in, in screen coordinates.
    const QRect r = m_DockRect.isValid() ? QRect(m_pInfoSeite->mapToGlobal(m_DockRect.topLeft()), m_DockRect.size())
                                         : QRect();
    m_pDockMeld->FormEndDock(m_pDaten.get(), bSchwebend, r.left(), r.top(), r.width(), r.height());
}

void TFormVerwFenster::KontextMenue(const QPoint& Pos)
{
    TTreeNode* pNode = TBaumModell::NodeVon(m_pBaum->indexAt(Pos));
    if (pNode == nullptr)
        return;
    m_pDaten->GetTree().SetSelected(pNode);
    if (pNode->Data() != nullptr)
        m_pDaten->CheckActionList(static_cast<NobexBasic::TDataBasis*>(pNode->Data()), pNode);
    // PopupMenu1: the data module's actions, the add and delete entries as bound just now.
    QMenu Menue(this);
    auto Aktion = [&](const char* sName) {
        KavConfig::TAction* a = m_DM.FindeAktion(sName);
        if (a == nullptr || !a->bVisible)
            return;
        QAction* q = Menue.addAction(MenueText(a->sCaption, a->sShortCut), WinQt::Geschuetzt([this, a] {
            EditorBeenden();
            if (a->bEnabled)
                a->Execute();
        }));
        q->setEnabled(a->bEnabled);
    };
    Aktion("ALinkObjToGrpAdr");
    Aktion("ALinkObjToInternAdr");
    Menue.addSeparator();
    Aktion("ARename");
    Menue.addSeparator();
    MenueEintrag(Menue, m_pDaten->MAdd);
    MenueEintrag(Menue, m_pDaten->MDelete);
    Menue.addSeparator();
    Aktion("AMoveNodeUp");
    Aktion("AMoveNodeDown");
    Menue.addSeparator();
    Aktion("AExpand");
    Aktion("ACollapse");
    if (m_pDaten->bMGlobalParamSeparatorVisible)
    {
        Menue.addSeparator();
        Aktion("AGlobalParameter");
    }
    Menue.exec(m_pBaum->viewport()->mapToGlobal(Pos));
}

void TFormVerwFenster::MenueEintrag(QMenu& Menue, const KavConfig::TMenuItem& Item)
{
    if (!Item.bVisible)
        return;
    QAction* q = Menue.addAction(MenueText(Item.sCaption, Item.sShortCut),
                                 WinQt::Geschuetzt([this, &Item] { m_pDaten->MenuKlick(Item); }));
    q->setEnabled(Item.bEnabled);
}

void TFormVerwFenster::ListenKontextMenue(const QPoint& Pos)
{
    // Qt's right press has selected the item under the cursor (or kept a selection it belongs to).
    if (!m_pDaten->ListViewRechtsKlick())
        return;
    if (m_pListenMenue == nullptr)
    {
        m_pListenMenue = new QMenu(this);
        m_pListenMenue->setObjectName("PopupMenuListView");
    }
    m_pListenMenue->clear();
    MenueEintrag(*m_pListenMenue, m_pDaten->MLvDummyAdd);
    MenueEintrag(*m_pListenMenue, m_pDaten->MLvDummyDelete);
    if (!m_pListenMenue->actions().isEmpty())
        m_pListenMenue->popup(m_pListe->viewport()->mapToGlobal(Pos));
}

void TFormVerwFenster::GridKlick(const QModelIndex& Index)
{
    // A group-title row opens or closes its group: the object rebuilds the grid and the view follows.
    TDrawGridSE& G = m_pDaten->GetGridModel();
    for (int nCol = 0; nCol < G.ColCount(); ++nCol)
        if (const TCell* p = G.GetCell(nCol, Index.row()); p != nullptr && p->eTyp == TCell::ctGroupTitle)
        {
            G.UserClickGroupTitle(Index.row());
            return;
        }
}

QWidget* TFormVerwFenster::EditorUebernehmen()
{
    // The open editor's value reaches the grid first, as the grid's own editor had it while typing.
    return m_pDelegate->Uebernehmen(*m_pTabelle);
}

void TFormVerwFenster::EditorBeenden()
{
    if (QWidget* pEditor = EditorUebernehmen())
        emit m_pDelegate->closeEditor(pEditor, QAbstractItemDelegate::NoHint);
}

void TFormVerwFenster::SplitterGezogen()
{
    using F = KavConfig::TFormVerwKav::TFokus;
    if (m_pDaten->GetFokus() != F::fkGrid)
        return;
    // Then the core removes the grid's editor and the view's editor closes without a second commit.
    QWidget* pEditor = EditorUebernehmen();
    m_pDaten->Splitter1CanResize();
    // Closing the editor hands Qt's focus to the table for a moment; the tree takes it after.
    const bool bBaum = m_pDaten->GetFokus() == F::fkTree;
    if (pEditor != nullptr)
        emit m_pDelegate->closeEditor(pEditor, QAbstractItemDelegate::NoHint);
    if (bBaum)
    {
        m_pBaum->setFocus();
        m_pDaten->SetFokus(F::fkTree);
    }
}

void TFormVerwFenster::SplitterMeldGezogen()
{
    QWidget* pEditor = m_pDaten->GetGridModel().bEnabled ? EditorUebernehmen() : nullptr;
    m_pDaten->SplitterMeldMoved();
    if (pEditor != nullptr)
        emit m_pDelegate->closeEditor(pEditor, QAbstractItemDelegate::NoHint);
}

void TFormVerwFenster::ScrollTimerAbgleichen()
{
    if (m_pDaten->bTimerTreeScroll && !m_pTimerTreeScroll->isActive())
        m_pTimerTreeScroll->start();
    else if (!m_pDaten->bTimerTreeScroll)
        m_pTimerTreeScroll->stop();
}

void TFormVerwFenster::ScrollTimerTick()
{
    using S = KavConfig::TFormVerwKav::TScrollModus;
    const int nOben = m_pBaum->mapToGlobal(QPoint(0, 0)).y();
    // The font's height as the settings give a point size: negative, the characters' pixel height.
    const int nFontHoehe = -QFontInfo(m_pBaum->font()).pixelSize();
    const S eModus = m_pDaten->TimerTreeScrollTimer(QCursor::pos().y(), nOben, nOben + m_pBaum->height(), nFontHoehe);
    if (eModus == S::smHoch)
        m_pBaum->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (eModus == S::smRunter)
        m_pBaum->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ScrollTimerAbgleichen();
}

TObject* TFormVerwFenster::ModellSteuerung(const QObject* pAnsicht)
{
    if (pAnsicht == nullptr)
        return nullptr;
    for (TFormVerwFenster* p : LebendeFenster())
    {
        if (pAnsicht == p->m_pBaum || pAnsicht == p->m_pBaum->viewport())
            return &p->m_pDaten->GetTree();
        if (pAnsicht == p->m_pListe || pAnsicht == p->m_pListe->viewport())
            return &p->m_pDaten->GetListViewModel();
    }
    return nullptr;
}

void TFormVerwFenster::SetErsatzQuelle(QObject* pQuelle) { g_pErsatzQuelle = pQuelle; }

TObject* TFormVerwFenster::QuelleVon(const QDropEvent& Event)
{
    return ModellSteuerung(Event.source() != nullptr ? Event.source() : g_pErsatzQuelle);
}

QPoint TFormVerwFenster::BaumPunkt(const QPoint& Pos)
{
    TTreeView& T = m_pDaten->GetTree();
    TTreeNode* pNode = TBaumModell::NodeVon(m_pBaum->indexAt(Pos));
    if (pNode == nullptr)
        return {Pos.x(), -1};
    ObenInsModell();
    const std::vector<TTreeNode*> lstZeilen = T.VisibleNodes();
    const auto itNode = std::find(lstZeilen.begin(), lstZeilen.end(), pNode);
    if (itNode == lstZeilen.end())
        return {Pos.x(), -1};
    const auto itOben = std::find(lstZeilen.begin(), lstZeilen.end(), T.TopItem());
    const long nZeile = (itNode - lstZeilen.begin()) - (itOben == lstZeilen.end() ? 0 : itOben - lstZeilen.begin());
    const int nY = static_cast<int>(nZeile) * T.nItemHeight + T.nItemHeight / 2;
    if (nZeile < 0 || T.GetNodeAt(Pos.x(), nY) != pNode)
        return {Pos.x(), -1};
    return {Pos.x(), nY};
}

QPoint TFormVerwFenster::ListenPunkt(const QPoint& Pos) const
{
    const TListViewModel& L = m_pDaten->GetListViewModel();
    const QListWidgetItem* pItem = m_pListe->itemAt(Pos);
    if (pItem == nullptr)
        return {Pos.x(), -1};
    // The entry must still stand for the model's item in its row (the model may have lost one since).
    const int nZeile = m_pListe->row(pItem);
    const auto pDaten = reinterpret_cast<void*>(pItem->data(ncDatenRolle).value<quintptr>());
    if (nZeile >= L.Count() || L.Item(nZeile)->pData != pDaten)
        return {Pos.x(), -1};
    const int nY = nZeile * L.nItemHeight + L.nItemHeight / 2;
    if (L.GetItemAt(Pos.x(), nY) != L.Item(nZeile))
        return {Pos.x(), -1};
    return {Pos.x(), nY};
}

bool TFormVerwFenster::eventFilter(QObject* pObjekt, QEvent* pEvent)
{
    return WinQt::Schuetzen([&] { return Ereignis(pObjekt, pEvent); }, false);
}

bool TFormVerwFenster::Ereignis(QObject* pObjekt, QEvent* pEvent)
{
    if (pObjekt == m_pBaum->viewport())
    {
        if (pEvent->type() == QEvent::Paint)
            m_pDaten->TreeCustomDraw();
        else if (pEvent->type() == QEvent::Resize && !m_bAbgleich)
            ObenInsModell();
        else if (pEvent->type() == QEvent::MouseMove)
        {
            const QPoint p = static_cast<QMouseEvent*>(pEvent)->position().toPoint();
            m_pDaten->TreeMouseMove(p.x(), p.y());
        }
        return false;
    }
    if (pObjekt == m_pTabelle->viewport())
    {
        if (pEvent->type() == QEvent::Resize)
            SpaltenAnpassen();
        if (pEvent->type() == QEvent::Wheel)
        {
            // One wheel message, one line, whatever its distance; the message is not passed on.
            const int nDelta = static_cast<QWheelEvent*>(pEvent)->angleDelta().y();
            if (nDelta == 0)
                return false;
            bool bHandled = false;
            m_pDaten->GetCtrlGrid().MouseWheel(nDelta < 0, bHandled);
            QScrollBar* pLeiste = m_pTabelle->verticalScrollBar();
            pLeiste->setValue(pLeiste->value() + (nDelta < 0 ? pLeiste->singleStep() : -pLeiste->singleStep()));
            return bHandled;
        }
        return false;
    }
    if (pObjekt == m_pInfoSeite)
    {
        if (pEvent->type() == QEvent::MouseButtonRelease && m_pMeldDock != nullptr && !m_pMeldDock->isFloating())
            SplitterMeldGezogen();
        return false;
    }
    if (pObjekt == m_pMeldDock && m_pMeldDock != nullptr)
    {
        const QEvent::Type eTyp = pEvent->type();
        if (eTyp == QEvent::Close && m_pDockMeld != nullptr)
        {
            // The user closed the pane: it goes for good. The window state dies after its handler,
            // not while it runs (the core's change removes the pane's widgets and state).
            const std::unique_ptr<KavConfig::TFDockMeld> pMeld = std::move(m_pDockMeld);
            pMeld->FormClose(m_pDaten.get());
        }
        else if ((eTyp == QEvent::Move || eTyp == QEvent::Resize) && !m_pMeldDock->isFloating())
            m_DockRect = m_pMeldDock->geometry();
        else if (eTyp == QEvent::WindowDeactivate && m_pMeldDock->isFloating() && m_pDockMeld != nullptr)
            m_pDockMeld->FormDeactivate();
        return false;
    }
    if (pEvent->type() == QEvent::KeyPress)
    {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (pObjekt == m_pBaum && (pKey->modifiers() & Qt::ControlModifier) &&
            (pKey->key() == Qt::Key_C || pKey->key() == Qt::Key_V))
        {
            m_pDaten->TreeKeyDown(pKey->key() == Qt::Key_C ? 'C' : 'V', true);
            return true;
        }
        // The user's Tab on the tree, the list or the table goes to the window's key handler and on
        // to Qt as ever; the Tab the handler posts to the table is the table's alone.
        if (pKey->key() == Qt::Key_Tab && pKey->modifiers() == Qt::NoModifier && pKey->spontaneous() &&
            (pObjekt == m_pBaum || pObjekt == m_pListe || pObjekt == m_pTabelle))
            m_pDaten->FormKeyDown(0x09);
        if (pKey->key() == Qt::Key_F1 || pKey->key() == Qt::Key_F6)
        {
            using F = KavConfig::TFormVerwKav::TFokus;
            // F6 leaves the grid: what was typed into its editor is kept, as on the splitter.
            QWidget* pEditor = pKey->key() == Qt::Key_F6 && m_pDaten->GetFokus() == F::fkGrid ? EditorUebernehmen()
                                                                                              : nullptr;
            m_pDaten->FormKeyDown(pKey->key() == Qt::Key_F1 ? 0x70 : 0x75);
            // Closing the editor hands Qt's focus to the table for a moment; the core's choice holds.
            const F e = m_pDaten->GetFokus();
            if (pEditor != nullptr && e != F::fkGrid)
            {
                emit m_pDelegate->closeEditor(pEditor, QAbstractItemDelegate::NoHint);
                m_pDaten->SetFokus(e);
            }
            QWidget* pZiel = e == F::fkGrid ? static_cast<QWidget*>(m_pTabelle)
                             : e == F::fkListView ? static_cast<QWidget*>(m_pListe)
                                                  : static_cast<QWidget*>(m_pBaum);
            pZiel->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(pObjekt, pEvent);
}

void TFormVerwFenster::Abgleichen()
{
    BaumNeu();
    AnsichtNeu();
    MeldeFensterNeu();
}

} // namespace KavFenster
