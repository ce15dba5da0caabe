#include "TTastenFilter.h"

#include <QEvent>
#include <QKeyEvent>

namespace KavFenster {

TTastenFilter::TTastenFilter(std::function<bool(char)> fnTaste, QObject* pParent)
    : QObject(pParent), m_fnTaste(std::move(fnTaste))
{
}

int TTastenFilter::Zeichen(const QKeyEvent& Taste)
{
    if (Taste.key() == Qt::Key_Return || Taste.key() == Qt::Key_Enter)
        return '\r';
    if (Taste.key() == Qt::Key_Backspace)
        return '\b';
    // A short cut (Ctrl+V, Ctrl+C ...) or another control character types nothing itself.
    if (Taste.text().isEmpty() || (Taste.modifiers() & Qt::ControlModifier) || Taste.text()[0].unicode() < 0x20)
        return 0;
    if (Taste.text().size() == 1 && Taste.text()[0].unicode() < 128)
        return Taste.text()[0].unicode();
    return -1;
}

bool TTastenFilter::eventFilter(QObject* pObjekt, QEvent* pEvent)
{
    if (pEvent->type() != QEvent::KeyPress)
        return QObject::eventFilter(pObjekt, pEvent);
    const int c = Zeichen(*static_cast<QKeyEvent*>(pEvent));
    if (c == 0)
        return QObject::eventFilter(pObjekt, pEvent);
    return c < 0 || !m_fnTaste(static_cast<char>(c));
}

} // namespace KavFenster
