/*
 * Turns the key presses of a watched widget into characters for a callback, whose true lets the
 * key through and whose false swallows it. Zeichen sorts the keys: a positive code is put to the
 * callback, -1 is swallowed unasked and 0 passes on. For 0, Kuerzel may still report a
 * Ctrl+letter, but there the callback's answer is ignored.
 */
#include "TTastenFilter.h"

#include "TQtSchutz.h"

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
    // A short cut (Ctrl+V, Ctrl+C ...), another control character or Delete (DEL, 0x7F) types
    // nothing itself.
    if (Taste.text().isEmpty() || (Taste.modifiers() & Qt::ControlModifier) || Taste.text()[0].unicode() < 0x20 ||
        Taste.text()[0].unicode() == 0x7F)
        return 0;
    if (Taste.text().size() == 1 && Taste.text()[0].unicode() < 128)
        return Taste.text()[0].unicode();
    // Text outside ASCII, such as "é", does not fit the callback's char range here.
    return -1;
}

int TTastenFilter::Kuerzel(const QKeyEvent& Taste)
{
    if (!(Taste.modifiers() & Qt::ControlModifier) || Taste.key() < Qt::Key_A || Taste.key() > Qt::Key_Z)
        return 0;
    // Gives the classic control codes: Ctrl+A is 1, Ctrl+V is 21 + 1 = 22.
    return Taste.key() - Qt::Key_A + 1;
}

bool TTastenFilter::eventFilter(QObject* pObjekt, QEvent* pEvent)
{
    if (pEvent->type() != QEvent::KeyPress)
        return QObject::eventFilter(pObjekt, pEvent);
    const auto& Taste = *static_cast<QKeyEvent*>(pEvent);
    const int c = Zeichen(Taste);
    if (c == 0)
    {
        if (const int k = Kuerzel(Taste); k != 0)
            WinQt::Schuetzen([&] { m_fnTaste(static_cast<char>(k)); });
        return QObject::eventFilter(pObjekt, pEvent);
    }
    // A key whose handler failed (its box was shown) does not arrive.
    return c < 0 || !WinQt::Schuetzen([&] { return m_fnTaste(static_cast<char>(c)); }, false);
}

} // namespace KavFenster
