/*
 * Couples the thread's platform queue to Qt's event loop through Pump, which the queued wake-up
 * and the single-shot timer both call. A normal pass drains the queue, runs NachLauf and re-arms
 * the timer for the next platform timer. A pass that throws reports the exception and queues
 * another pass instead; a quit stops the timer and ends Qt's loop.
 */
#include "TQtMessageLoop.h"

#include "ApplicationException.h"
#include "AnsiString.h"
#include "Messages.h"
#include "TQtSchutz.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <exception>

namespace WinQt {

TQtMessageLoop::TQtMessageLoop()
{
    m_Timer.setSingleShot(true);
    QObject::connect(&m_Timer, &QTimer::timeout, this, [this] { Pump(); });
    SetMessageNotifier([this] { Wecken(); });
    // Whatever was queued before the loop existed runs as soon as Qt runs.
    Wecken();
}

TQtMessageLoop::~TQtMessageLoop() { SetMessageNotifier(nullptr); }

void TQtMessageLoop::Wecken()
{
    // One wake-up in flight is enough: it runs everything queued up to then.
    if (m_bGeweckt.exchange(true))
        return;
    QMetaObject::invokeMethod(this, [this] { Pump(); }, Qt::QueuedConnection);
}

void TQtMessageLoop::Melden(std::exception_ptr pAusnahme)
{
    if (OnAusnahme)
        Schuetzen([&] { OnAusnahme(pAusnahme); });
    else if (OnException)
        Schuetzen([&] { OnException(AnsiToUtf8(ApplicationExceptionText(pAusnahme))); });
    else
        HandleApplicationException(pAusnahme);
}

void TQtMessageLoop::Pump()
{
    // Cleared before the queue runs, so that a message posted during the pass queues a new
    // wake-up.
    m_bGeweckt = false;
    bool bWeiter = true;
    try
    {
        bWeiter = ProcessMessages();
    }
    catch (...)
    {
        Melden(std::current_exception());
        Wecken();   // the rest of the queue
        return;
    }
    if (!bWeiter)
    {
        MSG msg;
        GetMessage(&msg, nullptr, 0, 0);
        m_bBeendet = true;
        m_nExitCode = static_cast<int>(msg.wParam);
        m_Timer.stop();
        QCoreApplication::exit(m_nExitCode);
        return;
    }
    if (NachLauf)
    {
        try
        {
            NachLauf();
        }
        catch (...)
        {
            Melden(std::current_exception());
        }
    }
    // The clamp keeps a long delay from turning negative as int: 0x80000000 becomes 0x7FFFFFFF.
    const DWORD dwWarten = GetNextTimerDelay();
    if (dwWarten == INFINITE)
        m_Timer.stop();
    else
        m_Timer.start(static_cast<int>(std::min<DWORD>(dwWarten, 0x7FFFFFFF)));
}

int TQtMessageLoop::Run()
{
    // Qt ignores an exit called before exec, so an earlier quit must be answered here.
    if (m_bBeendet)
        return m_nExitCode;
    const int n = QCoreApplication::exec();
    return m_bBeendet ? m_nExitCode : n;
}

} // namespace WinQt
