// TBaumBindung: the one binding between a tree model (TTreeView) and the QTreeWidget a face shows it
// in, used by every face with a tree.
//
// Model to view (Zeigen): the nodes (the items are made again only when the model's nodes changed,
// so the branches the user opened stay open), texts, icons, expansion, the selected node as the
// view's current item, and the model's bFocused as the keyboard focus.
// View to model: the view's current item, moved by the mouse or by the keys, becomes the model's
// selection (TTreeView::SetSelected, which raises OnChange), then fnGeaendert runs; an item the user
// opens or closes opens or closes its node (a node that refuses to open closes its item again); the
// view's focus goes into bFocused.
//
// The binding lives as long as the view and the model; it never owns either.
#pragma once

#include "TFokusBindung.h"

#include <QIcon>
#include <QObject>

#include <functional>
#include <unordered_map>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class TTreeNode;
class TTreeView;

namespace KavFenster {

class TBaumBindung : public QObject
{
public:
    using TBild = std::function<QIcon(const TTreeNode*)>;

    // fnBild gives a node's icon (may be empty); fnGeaendert runs after a change the user made has
    // reached the model (may be empty).
    TBaumBindung(QTreeWidget& View, TTreeView& Modell, TBild fnBild = {}, std::function<void()> fnGeaendert = {});

    void Zeigen();

    QTreeWidgetItem* Item(const TTreeNode* pNode) const;
    TTreeNode* Knoten(const QTreeWidgetItem* pItem) const;

private:
    void Aufbauen(const std::vector<TTreeNode*>& lstKnoten);
    void AktuellGeaendert(QTreeWidgetItem* pItem);

    QTreeWidget& m_View;
    TTreeView& m_Modell;
    TBild m_fnBild;
    std::function<void()> m_fnGeaendert;
    // The model's nodes in index order with their levels, as the items were made for them.
    std::vector<TTreeNode*> m_lstKnoten;
    std::vector<int> m_lstEbenen;
    std::unordered_map<const TTreeNode*, QTreeWidgetItem*> m_mapItems;
    TFokusBindung* m_pFokus;
    bool m_bZeigen = false;
};

} // namespace KavFenster
