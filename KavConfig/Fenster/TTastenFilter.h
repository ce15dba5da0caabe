// TTastenFilter: hands every typed character of an edit to a model's key filter; what the filter
// refuses does not reach the edit. Keys that type no character (cursor keys, Delete) pass untouched.
// A short cut (Ctrl+V, Ctrl+C ...) passes too: pasted text is not filtered, the model's parsers
// decide on it. The model still hears it, as the control character it stands for (Ctrl+V as 0x16),
// so that a handler that acts on every key (disables a button) acts on it; its answer is not asked.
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

    // The character a key types for a key filter: 0 for a key that types none (a short cut
    // included), -1 for a character the filters know nothing of (beyond ASCII).
    static int Zeichen(const QKeyEvent& Taste);
    // The control character a Ctrl short cut stands for (Ctrl+A 0x01 .. Ctrl+Z 0x1A); 0 for any
    // other key.
    static int Kuerzel(const QKeyEvent& Taste);

protected:
    bool eventFilter(QObject* pObjekt, QEvent* pEvent) override;

private:
    std::function<bool(char)> m_fnTaste;
};

} // namespace KavFenster
