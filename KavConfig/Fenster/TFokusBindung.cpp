/*
 * Turns the focus events of a control, caught by an event filter, into calls of fnSetzen; focus
 * that Zeigen gives comes back the same way.
 */
#include "TFokusBindung.h"

#include "TQtSchutz.h"

#include <QFocusEvent>
#include <QWidget>

namespace KavFenster {

// As a child of the view the binding is deleted with it, so no face has to.
TFokusBindung::TFokusBindung(QWidget& View, std::function<void(bool)> fnSetzen)
    : QObject(&View), m_View(View), m_fnSetzen(std::move(fnSetzen))
{
    m_View.installEventFilter(this);
}

void TFokusBindung::Zeigen(bool bFocused)
{
    // A false flag does not take the focus away.
    if (bFocused && !m_View.hasFocus())
        m_View.setFocus();
}

bool TFokusBindung::eventFilter(QObject* pObjekt, QEvent* pEvent)
{
    if (pObjekt == &m_View && pEvent->type() == QEvent::FocusIn)
        WinQt::Schuetzen([this] { m_fnSetzen(true); });
    else if (pObjekt == &m_View && pEvent->type() == QEvent::FocusOut)
    {
        const Qt::FocusReason e = static_cast<const QFocusEvent*>(pEvent)->reason();
        // Tabbing to another control clears the flag; switching to another window keeps it.
        if (e != Qt::ActiveWindowFocusReason && e != Qt::PopupFocusReason)
            WinQt::Schuetzen([this] { m_fnSetzen(false); });
    }
    return QObject::eventFilter(pObjekt, pEvent);
}

} // namespace KavFenster
