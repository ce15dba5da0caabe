/*
 * Keeps a QTreeWidget and a tree model in step, in both directions. Zeigen carries the model's
 * nodes, texts, expansion, selection and focus into the widget, making new items through Aufbauen
 * only when the nodes or their levels have changed. The connected Qt signals carry the user's
 * choices back into the model. Both directions share m_bZeigen: while it is set, the slots leave
 * the model alone.
 */
#include "TBaumBindung.h"

#include "QtText.h"
#include "TQtSchutz.h"
#include "TTreeViewModel.h"

#include <QTreeWidget>

namespace KavFenster {

namespace {

// The item carries the node's address as a number; it does not own the node. A null item gives a
// null node.
TTreeNode* KnotenVon(const QTreeWidgetItem* pItem)
{
    return pItem == nullptr ? nullptr : reinterpret_cast<TTreeNode*>(pItem->data(0, Qt::UserRole).value<quintptr>());
}

std::vector<TTreeNode*> AlleKnoten(const TTreeView& Modell)
{
    std::vector<TTreeNode*> lst;
    for (TTreeNode* p = Modell.Items().GetFirstNode(); p != nullptr; p = p->GetNext())
        lst.push_back(p);
    return lst;
}

} // namespace

TBaumBindung::TBaumBindung(QTreeWidget& View, TTreeView& Modell, TBild fnBild, std::function<void()> fnGeaendert)
    : QObject(&View), m_View(View), m_Modell(Modell), m_fnBild(std::move(fnBild)), m_fnGeaendert(std::move(fnGeaendert)),
      m_pFokus(new TFokusBindung(View, [&Modell](bool b) { Modell.bFocused = b; }))
{
    QObject::connect(&m_View, &QTreeWidget::currentItemChanged, this,
                     WinQt::Geschuetzt([this](QTreeWidgetItem* pItem) { AktuellGeaendert(pItem); }));
    QObject::connect(&m_View, &QTreeWidget::itemExpanded, this, WinQt::Geschuetzt([this](QTreeWidgetItem* pItem) {
        TTreeNode* p = KnotenVon(pItem);
        if (m_bZeigen || p == nullptr || p->Expanded())
            return;
        // The model has the last word: if the node is still closed after Expand, the item is
        // closed again. The collapse signal this raises changes nothing, since Expanded() is
        // already false.
        p->Expand(false);
        if (!p->Expanded())
            pItem->setExpanded(false);
    }));
    QObject::connect(&m_View, &QTreeWidget::itemCollapsed, this, WinQt::Geschuetzt([this](QTreeWidgetItem* pItem) {
        if (TTreeNode* p = KnotenVon(pItem); !m_bZeigen && p != nullptr && p->Expanded())
            p->Collapse(false);
    }));
}

void TBaumBindung::Aufbauen(const std::vector<TTreeNode*>& lstKnoten)
{
    m_View.clear();
    m_mapItems.clear();
    m_lstKnoten = lstKnoten;
    m_lstEbenen.clear();
    for (TTreeNode* p : lstKnoten)
    {
        m_lstEbenen.push_back(p->Level());
        // Parents precede their children in the list, so the parent's item is already in the map.
        QTreeWidgetItem* pParent = p->Parent() != nullptr ? Item(p->Parent()) : nullptr;
        auto* pItem = pParent != nullptr ? new QTreeWidgetItem(pParent) : new QTreeWidgetItem(&m_View);
        pItem->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(p)));
        m_mapItems[p] = pItem;
    }
}

void TBaumBindung::Zeigen()
{
    m_bZeigen = true;
    const std::vector<TTreeNode*> lstKnoten = AlleKnoten(m_Modell);
    // Equal pointers in equal order are not enough: levels 0, 1, 1 turned into 0, 1, 2 give the
    // same list but another parent for the third node.
    bool bGleich = lstKnoten == m_lstKnoten;
    for (std::size_t i = 0; bGleich && i < lstKnoten.size(); ++i)
        bGleich = lstKnoten[i]->Level() == m_lstEbenen[i];
    if (!bGleich)
        Aufbauen(lstKnoten);
    for (TTreeNode* p : lstKnoten)
    {
        QTreeWidgetItem* pItem = Item(p);
        pItem->setText(0, WinQt::ZuQt(p->Text()));
        if (m_fnBild)
            pItem->setIcon(0, m_fnBild(p));
    }
    // Parents open before their children: index order.
    for (TTreeNode* p : lstKnoten)
        Item(p)->setExpanded(p->Expanded());
    // Without a selected node the lookup finds nothing, and the null result clears the widget's
    // selection below.
    QTreeWidgetItem* pAuswahl = Item(m_Modell.Selected());
    if (pAuswahl != m_View.currentItem())
    {
        if (pAuswahl != nullptr)
            m_View.setCurrentItem(pAuswahl);
        else
        {
            m_View.setCurrentItem(nullptr);
            m_View.clearSelection();
        }
    }
    if (pAuswahl != nullptr)
        m_View.scrollToItem(pAuswahl);
    m_pFokus->Zeigen(m_Modell.bFocused);
    // Reset last, because the setters above raise their signals while they run.
    m_bZeigen = false;
}

QTreeWidgetItem* TBaumBindung::Item(const TTreeNode* pNode) const
{
    const auto it = m_mapItems.find(pNode);
    return it == m_mapItems.end() ? nullptr : it->second;
}

TTreeNode* TBaumBindung::Knoten(const QTreeWidgetItem* pItem) const
{
    return KnotenVon(pItem);
}

void TBaumBindung::AktuellGeaendert(QTreeWidgetItem* pItem)
{
    if (m_bZeigen)
        return;
    TTreeNode* p = KnotenVon(pItem);
    // A choice the model already holds must not call m_fnGeaendert again.
    if (p == m_Modell.Selected())
        return;
    m_Modell.SetSelected(p);
    if (m_fnGeaendert)
        m_fnGeaendert();
}

} // namespace KavFenster
