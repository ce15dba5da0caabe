#include "TQtMessageLoop.h"

#include "Messages.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <exception>
#include <iostream>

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

void TQtMessageLoop::Pump()
{
    m_bGeweckt = false;
    bool bWeiter = true;
    try
    {
        bWeiter = ProcessMessages();
    }
    catch (const std::exception& e)
    {
        if (OnAusnahme)
            OnAusnahme(std::current_exception());
        else if (OnException)
            OnException(e.what());
        else
            std::cerr << e.what() << std::endl;
        Wecken();   // the rest of the queue
        return;
    }
    catch (...)
    {
        if (OnAusnahme)
            OnAusnahme(std::current_exception());
        else if (OnException)
            OnException("Unknown Exception");
        else
            std::cerr << "Unknown Exception" << std::endl;
        Wecken();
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
        NachLauf();
    const DWORD dwWarten = GetNextTimerDelay();
    if (dwWarten == INFINITE)
        m_Timer.stop();
    else
        m_Timer.start(static_cast<int>(std::min<DWORD>(dwWarten, 0x7FFFFFFF)));
}

int TQtMessageLoop::Run()
{
    if (m_bBeendet)
        return m_nExitCode;
    const int n = QCoreApplication::exec();
    return m_bBeendet ? m_nExitCode : n;
}

} // namespace WinQt
