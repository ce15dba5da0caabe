// TQtOhneBildschirm: a Qt program's quiet start on a platform without a screen (offscreen, minimal).
//
// Made before the QApplication, kept until after it. On such a platform it gives Qt a private
// runtime folder when XDG_RUNTIME_DIR is not set (made 0700, removed at the end), and passes over
// the platform's notices that it does not do what only a window system does (raise a window, mask
// or size hints: "This plugin does not support ..."); every other message reaches the handler before
// it. On another platform it does nothing.
#pragma once

#include <QtGlobal>

#include <string>

namespace WinQt {

class TQtOhneBildschirm
{
public:
    TQtOhneBildschirm();
    ~TQtOhneBildschirm();
    TQtOhneBildschirm(const TQtOhneBildschirm&) = delete;
    TQtOhneBildschirm& operator=(const TQtOhneBildschirm&) = delete;

    // Whether QT_QPA_PLATFORM names a platform without a screen.
    static bool OhneBildschirm();
    // The runtime folder made here ("" when XDG_RUNTIME_DIR was set or the platform has a screen).
    const std::string& Laufzeitordner() const { return m_sOrdner; }

private:
    bool m_bAktiv = false;
    std::string m_sOrdner;
    QtMessageHandler m_pVorher = nullptr;
};

} // namespace WinQt
