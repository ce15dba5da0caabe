// TFormVerwFenster: the project window on Qt - the data side (TFormVerwKav) with a tree view over its
// tree model on the left and, on the right, a list view over its list model or a table view over its
// property grid. The views only show the models and pass the user's doing on: a selection, an
// expansion, a click, a key, a drag; every grid edit goes through the grid's User... calls, so that
// the model objects see it as the tests do. Drags go between the trees and lists of all live project
// windows; the core's controllers decide them at the model point of the row under the cursor. The
// quick-help pane sits in a dock widget at the bottom of the right-hand side; the user can tear it off
// into a floating tool window (TFDockMeld keeps that window's state), dock it again or close it for
// good. The main window puts the widget into its MDI area.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QAbstractItemModel>
#include <QAbstractTableModel>
#include <QDropEvent>
#include <QListWidget>
#include <QRect>
#include <QSplitter>
#include <QTimer>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QWidget>

#include "TGridBindung.h"
#include "WinTypes.h"

class QDockWidget;
class QMainWindow;
class QMenu;
class QTextEdit;
class QStackedWidget;
class QTableView;
class TDrawGridSE;
class TObject;
class TTreeNode;
class TTreeView;

namespace KavConfig {
class TDMKav;
class TFDockMeld;
class TFormVerwKav;
struct TMenuItem;
}

namespace KavFenster {

// The tree model as Qt sees it: an index's internal pointer is its TTreeNode.
class TBaumModell : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit TBaumModell(TTreeView& Tree, QObject* pParent = nullptr);
    QModelIndex index(int nRow, int nCol, const QModelIndex& Parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& Index) const override;
    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 1; }
    bool hasChildren(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int nRole) const override;
    QModelIndex IndexVon(TTreeNode* pNode) const;
    static TTreeNode* NodeVon(const QModelIndex& Index);
    // After a change of the tree: a new layout while the nodes stay, else a reset.
    void Neu();
    // Drag and drop: nodes can be dragged and dropped on, as a link only, so that Qt never removes a
    // dragged row; a drop is the window's (the model takes no data).
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::LinkAction; }
    bool dropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&) override { return false; }

private:
    TTreeView& m_Tree;
    std::vector<std::pair<const TTreeNode*, const TTreeNode*>> m_lstAufbau; // as the view last saw it
};

// The tree and the list of the window as Qt views that hand drag and drop to the window: Qt starts
// the drag, scrolls near the edges and shows the node under the cursor as the target while the
// window accepts it; the window decides every move and carries out the drop. Qt's own drop never
// runs, so no row of a Qt model is moved or removed by a drag.
template <class TBasis>
class TAblageAnsicht : public TBasis
{
public:
    TAblageAnsicht();
    // Whether the drag's source may drop here at all (asked when the drag enters).
    std::function<bool(const QDropEvent&)> fnQuelle;
    // Whether a drop at the event's position is accepted; the drop itself (true when carried out).
    std::function<bool(const QDropEvent&)> fnUeber;
    std::function<bool(const QDropEvent&)> fnAb;
    // A drag from this view starts (true) and ends (false).
    std::function<void(bool bStart)> fnZiehen;

protected:
    void startDrag(Qt::DropActions eAktionen) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dragMoveEvent(QDragMoveEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
};

// Made once, in the window's source.
extern template class TAblageAnsicht<QTreeView>;
extern template class TAblageAnsicht<QListWidget>;

class TBaumAnsicht : public TAblageAnsicht<QTreeView>
{
};

class TListeAnsicht : public TAblageAnsicht<QListWidget>
{
protected:
    Qt::DropActions supportedDropActions() const override { return Qt::LinkAction; }
};

// The splitter between the tree and the right-hand side. The tree keeps its width when the window
// changes size; when the window is widened, the growth goes first to what the tree's and the right-hand
// side's longest visible texts still need (fnBedarf: the width side 0 or 1 needs), the rest to the
// right-hand side.
class TSeitenSplitter : public QSplitter
{
public:
    TSeitenSplitter();
    std::function<int(int nSeite)> fnBedarf;
    // The tree's share of a widening by nZuwachs when the tree lacks nBaumFehlt and the right-hand
    // side nRechtsFehlt: what the tree lacks when the growth covers both, else its proportional part.
    static int BaumAnteil(int nZuwachs, int nBaumFehlt, int nRechtsFehlt);

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
};

class TFormVerwFenster : public QWidget
{
    Q_OBJECT
public:
    TFormVerwFenster(KavConfig::TDMKav& DM, HWND hMain, bool bMitHost, QWidget* pParent = nullptr);
    ~TFormVerwFenster() override;

    KavConfig::TFormVerwKav& Daten() { return *m_pDaten; }
    // False once the window's data side went (while its widgets are destroyed).
    bool HatDaten() const { return m_pDaten != nullptr; }
    QTreeView* Baum() const { return m_pBaum; }
    QTableView* Tabelle() const { return m_pTabelle; }
    QListWidget* Liste() const { return m_pListe; }
    TSeitenSplitter* Splitter() const { return m_pSplitter; }
    // The list's context menu while it is open or after it was shown (null before).
    QMenu* ListenMenue() const { return m_pListenMenue; }
    // The model control (tree or list) of a project window's view, or null when the widget is no
    // view of a live project window: drags from anywhere else are refused.
    static TObject* ModellSteuerung(const QObject* pAnsicht);
    // The source of a drag whose drop event names none (events sent without Qt's drag manager, as
    // tests send them); null for none.
    static void SetErsatzQuelle(QObject* pQuelle);
    TGridDelegate* Delegate() const { return m_pDelegate; }
    // The quick-help pane while it exists (null otherwise): its dock widget, its text and the state
    // of its floating window.
    QDockWidget* MeldeFenster() const { return m_pMeldDock; }
    QTextEdit* Hilfe() const { return m_pHilfe; }
    KavConfig::TFDockMeld* DockMeld() const { return m_pDockMeld.get(); }
    // The views again from the models (after changes made outside the views' events).
    void Abgleichen();
    // Hands the open grid editor's value to the grid (before a command runs); the editor, or null
    // when none is open.
    QWidget* EditorUebernehmen();
    // Ends the grid's editing as the user's Enter does before a command runs: the open editor hands
    // its value over and closes, the grid leaves its cell (the object's exit handler takes what was
    // typed, a designation too).
    void EditorBeenden();
    // How the floating quick-help pane is brought to the front: raised, not activated, so that the
    // keyboard focus stays where it is (tests watch the call here).
    std::function<void(QWidget&)> NachVorn = [](QWidget& Fenster) { Fenster.raise(); };

protected:
    // Ctrl+C and Ctrl+V on the tree, F1 and F6 anywhere in the window.
    bool eventFilter(QObject* pObjekt, QEvent* pEvent) override;
    // Keeps the stored size and the selected node in view.
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    // The bodies of eventFilter and resizeEvent, under the guard there.
    bool Ereignis(QObject* pObjekt, QEvent* pEvent);
    void GroesseGeaendert(const QResizeEvent& Event);
    void BaumNeu();
    // The selected node scrolled into view with a row of room (in the middle when it lacks that).
    void AuswahlZeigen();
    // The view reports to the tree model: its first row becomes the model's top item, the rows it
    // shows the model's visible rows.
    void ObenInsModell();
    void AnsichtNeu();
    // The grid view again from the grid, its column widths as the grid's size settings say.
    void GridNeu();
    // The columns' widths: with the grid's auto size each as wide as its texts, the last at least to
    // the view's edge (a scroll bar beyond it); else the captions at the default width.
    void AktiveZeileZeigen();
    void SpaltenAnpassen();
    // The width the tree's (0) or the right-hand side's (1) longest visible text needs, frame and
    // scroll bar included; 0 for the right-hand side while it shows the list.
    int Bedarf(int nSeite) const;
    void MeldeFensterNeu();
    // A grid cell's help was shown: a floating pane comes to the front.
    void MeldeFensterNachVorn();
    // The core moved its focus: Qt's keyboard focus follows, once the events queued before ran.
    void FokusFolgenSpaeter();
    void FokusFolgen();
    // Whether this window may take the keyboard focus: its window is the active one (no dialog or
    // other window in front), no popup is open, and in an MDI area it is the active sub-window.
    bool DarfFokusNehmen() const;
    void MeldeFensterBauen();
    void MeldeFensterEntfernen();
    // The pane floats now or is docked again (the user's drag, the float button).
    void MeldeFensterGedockt(bool bSchwebend);
    void KontextMenue(const QPoint& Pos);
    // A context-menu entry for an item bound to an action (nothing when the item is hidden).
    void MenueEintrag(QMenu& Menue, const KavConfig::TMenuItem& Item);
    // The list's right click: its selected item's object binds the list entries.
    void ListenKontextMenue(const QPoint& Pos);
    // A click on a grid cell: a group-title row opens or closes its group.
    void GridKlick(const QModelIndex& Index);
    // The splitter is dragged: an open grid editor hands its value to the grid first.
    void SplitterGezogen();
    // The separator above the docked quick-help pane was dragged: an open grid editor hands its value
    // to the grid, then the core removes the grid's editor.
    void SplitterMeldGezogen();
    // The tree's scroll timer follows the core's: on while a drag may need it, one line per tick near
    // the tree's top or bottom edge.
    void ScrollTimerAbgleichen();
    void ScrollTimerTick();
    // The drag's source as a model control (null: not a project-window view).
    static TObject* QuelleVon(const QDropEvent& Event);
    // The model point of the node or item under a view position: the model counts rows of
    // nItemHeight from its top item, which follows the view's first row. y is -1 when the model would
    // find another node there or none is under the position.
    QPoint BaumPunkt(const QPoint& Pos);
    QPoint ListenPunkt(const QPoint& Pos) const;

    KavConfig::TDMKav& m_DM;
    std::unique_ptr<KavConfig::TFormVerwKav> m_pDaten;
    TSeitenSplitter* m_pSplitter = nullptr;
    TBaumAnsicht* m_pBaum = nullptr;
    QTimer* m_pTimerTreeScroll = nullptr;
    QMainWindow* m_pInfoSeite = nullptr;   // the right-hand side, dock site of the quick help
    QStackedWidget* m_pRechts = nullptr;
    TListeAnsicht* m_pListe = nullptr;
    QMenu* m_pListenMenue = nullptr;       // PopupMenuListView
    QTableView* m_pTabelle = nullptr;
    QDockWidget* m_pMeldDock = nullptr;
    QTextEdit* m_pHilfe = nullptr;
    std::unique_ptr<KavConfig::TFDockMeld> m_pDockMeld;   // one per pane
    QRect m_DockRect;   // where the pane was docked last, in the right-hand side's coordinates
    bool m_bMeldAbgleich = false;   // the view follows the core: no drag is reported back
    bool m_bFokusAusstehend = false;   // a focus follow-up is queued
    bool m_bFokusFolgt = false;        // the view moves Qt's focus after the core: not reported back
    TBaumModell* m_pBaumModell = nullptr;
    TGridModell* m_pGridModell = nullptr;
    TGridDelegate* m_pDelegate = nullptr;
    bool m_bAbgleich = false;
    // The tree's first row as the view reported it to the model last (compared, never read).
    const TTreeNode* m_pOben = nullptr;
};

} // namespace KavFenster
