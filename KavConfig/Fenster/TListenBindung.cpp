/*
 * Mirrors rows between callbacks and a QTreeWidget. Zeigen rebuilds the view from the callbacks,
 * while the handlers connected in the constructor carry the user's selection and current row back.
 * Both sides share m_bZeigen: it is set while Zeigen fills the view, so that the signals set off
 * by clearing, selecting and focusing rows do not write half-built state back.
 */
#include "TListenBindung.h"


#include "QtText.h"
#include "TQtSchutz.h"
#include "TListViewModel.h"

#include <QItemSelectionModel>
#include <QTreeWidget>

namespace KavFenster {

TListenQuelle TListenQuelle::Von(TListViewModel& Liste)
{
    // The functions hold Liste by reference, so the source may be used only as long as the list
    // exists.
    TListenQuelle q;
    q.fnAnzahl = [&Liste] { return Liste.Count(); };
    q.fnTexte = [&Liste](int i) {
        const TListItem& Item = *Liste.Item(i);
        QStringList lst{WinQt::ZuQt(Item.sCaption)};
        for (const AnsiString& s : Item.lstSubItems)
            lst << WinQt::ZuQt(s);
        return lst;
    };
    q.fnAusgewaehlt = [&Liste](int i) { return Liste.Item(i)->bSelected; };
    q.fnAuswaehlen = [&Liste](int i, bool b) { Liste.Item(i)->bSelected = b; };
    q.pbFocused = &Liste.bFocused;
    return q;
}

TListenBindung::TListenBindung(QTreeWidget& View, TListenQuelle Quelle, std::function<void()> fnGeaendert)
    : QObject(&View), m_View(View), m_Quelle(std::move(Quelle)), m_fnGeaendert(std::move(fnGeaendert))
{
    QObject::connect(&m_View, &QTreeWidget::itemSelectionChanged, this, WinQt::Geschuetzt([this] {
        if (m_bZeigen)
            return;
        // The smaller count keeps both indexes in range: with 5 rows in the view and 3 left in the
        // model, only rows 0 to 2 are written.
        const int n = std::min(m_Quelle.fnAnzahl(), m_View.topLevelItemCount());
        for (int i = 0; i < n; ++i)
            m_Quelle.fnAuswaehlen(i, m_View.topLevelItem(i)->isSelected());
        if (m_fnGeaendert)
            m_fnGeaendert();
    }));
    QObject::connect(&m_View, &QTreeWidget::currentItemChanged, this, WinQt::Geschuetzt([this](QTreeWidgetItem* pItem) {
        if (!m_bZeigen && m_Quelle.fnFokusSetzen)
            m_Quelle.fnFokusSetzen(pItem == nullptr ? -1 : m_View.indexOfTopLevelItem(pItem));
    }));
    if (m_Quelle.pbFocused != nullptr)
        m_pFokus = new TFokusBindung(View, [pb = m_Quelle.pbFocused](bool b) { *pb = b; });
}

void TListenBindung::Zeigen()
{
    m_bZeigen = true;
    m_View.clear();
    const int n = m_Quelle.fnAnzahl();
    // The first selected row stands in as current row when the source names none.
    QTreeWidgetItem* pErste = nullptr;
    for (int i = 0; i < n; ++i)
    {
        auto* p = new QTreeWidgetItem(&m_View, m_Quelle.fnTexte(i));
        if (m_Quelle.fnBild)
            p->setIcon(0, m_Quelle.fnBild(i));
        if (m_Quelle.fnTip)
            for (int s = 0, nSpalten = m_View.columnCount(); s < nSpalten; ++s)
                p->setToolTip(s, m_Quelle.fnTip(i));
        p->setSelected(m_Quelle.fnAusgewaehlt(i));
        if (pErste == nullptr && p->isSelected())
            pErste = p;
    }
    // The focus mark moves without touching the selection.
    const int nFokus = m_Quelle.fnFokusItem ? m_Quelle.fnFokusItem() : -1;
    // A focus index past the last row gives null from topLevelItem, and then no row is made
    // current; the first selected row is used only for a negative index.
    if (QTreeWidgetItem* p = nFokus >= 0 ? m_View.topLevelItem(nFokus) : pErste)
    {
        m_View.setCurrentItem(p, 0, QItemSelectionModel::NoUpdate);
        m_View.scrollToItem(p);
    }
    if (m_pFokus != nullptr)
        m_pFokus->Zeigen(*m_Quelle.pbFocused);
    m_bZeigen = false;
}

} // namespace KavFenster
