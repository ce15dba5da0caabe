#include "TQtSanduhr.h"

#include <QCursor>
#include <QGuiApplication>

namespace WinQt {

namespace {

// The one override cursor this face pushed; Qt's stack keeps the others (a dialog's own) above or
// below it.
bool g_bGezeigt = false;

void Zeige(int nCursor)
{
    const bool bSanduhr = nCursor == TCursorHourGlass::crHourGlass;
    if (bSanduhr == g_bGezeigt || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    if (bSanduhr)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
    g_bGezeigt = bSanduhr;
}

} // namespace

TQtSanduhr::TQtSanduhr() : m_fnVorher(TCursorHourGlass::SetScreenFace(&Zeige)) {}

TQtSanduhr::~TQtSanduhr()
{
    // The screen goes back to the face before; a pushed cursor goes with the application's face.
    Zeige(TCursorHourGlass::crDefault);
    TCursorHourGlass::SetScreenFace(m_fnVorher);
}

bool TQtSanduhr::Gezeigt() { return g_bGezeigt; }

} // namespace WinQt
