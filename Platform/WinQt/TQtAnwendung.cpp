/*
 * Wraps Qt's event delivery so that an escaping exception is counted, logged and handed to the
 * application's handler, and the event is reported as not handled.
 */
#include "TQtAnwendung.h"

#include "ApplicationException.h"

#include <atomic>
#include <exception>
#include <iostream>

namespace WinQt {

namespace {

// Atomic because Qt also calls notify for events delivered in other threads.
std::atomic<int> g_nDurchQt{0};

} // namespace

TQtAnwendung::TQtAnwendung(int& argc, char** argv) : QApplication(argc, argv) {}

bool TQtAnwendung::notify(QObject* pEmpfaenger, QEvent* pEreignis)
{
    try
    {
        return QApplication::notify(pEmpfaenger, pEreignis);
    }
    catch (...)
    {
        ++g_nDurchQt;
        std::cerr << "an exception passed through Qt's code to its event delivery" << std::endl;
        HandleApplicationException(std::current_exception());
    }
    return false;
}

int TQtAnwendung::DurchQt() { return g_nDurchQt; }

} // namespace WinQt
