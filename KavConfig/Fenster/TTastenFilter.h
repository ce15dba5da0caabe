// TTastenFilter: hands every typed character of an edit to a model's key filter; what the filter
// refuses does not reach the edit. Keys that type no character (cursor keys, short cuts such as
// Ctrl+V) pass untouched: pasted text is not filtered, the model's parsers decide on it.
#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;

namespace KavFenster {

class TTastenFilter : public QObject
{
public:
    // fnTaste answers whether the character reaches the edit: '\r' for Enter, '\b' for Backspace.
    explicit TTastenFilter(std::function<bool(char)> fnTaste, QObject* pParent = nullptr);

    // The character a key types for a key filter: 0 for a key that types none, -1 for a character
    // the filters know nothing of (beyond ASCII).
    static int Zeichen(const QKeyEvent& Taste);

protected:
    bool eventFilter(QObject* pObjekt, QEvent* pEvent) override;

private:
    std::function<bool(char)> m_fnTaste;
};

} // namespace KavFenster
