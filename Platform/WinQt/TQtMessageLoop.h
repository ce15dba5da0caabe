// TQtMessageLoop: Qt's event loop drives the platform's message queue of the GUI thread.
//
// Construction (on the GUI thread, after the QApplication) installs the queue's notifier: whenever a
// message is posted or sent to the thread, a timer is set or the clock moves, one queued call wakes
// Qt, which runs ProcessMessages and then arms a single-shot Qt timer for the next platform timer
// (GetNextTimerDelay), so that WM_TIMER comes in time under the one clock. Modal Qt dialogs pump the
// same way, as modal boxes do on the original platform. A WM_QUIT (PostQuitMessage) ends Qt's loop:
// Run returns its exit code. An exception that a window procedure (or NachLauf) lets out goes to
// OnAusnahme or OnException, without either to the application's handler (ApplicationException.h),
// and the loop goes on. Destruction removes the notifier.
#pragma once

#include <QObject>
#include <QTimer>

#include <atomic>
#include <exception>
#include <functional>
#include <string>

namespace WinQt {

class TQtMessageLoop : public QObject
{
public:
    TQtMessageLoop();
    ~TQtMessageLoop() override;
    TQtMessageLoop(const TQtMessageLoop&) = delete;
    TQtMessageLoop& operator=(const TQtMessageLoop&) = delete;

    // QApplication::exec until WM_QUIT; its exit code.
    int Run();
    // Runs the platform queue now (also what a wake-up does).
    void Pump();

    // Called with the message of an exception that left a window procedure ("Unknown Exception" for
    // one that is no std::exception), as UTF-8.
    std::function<void(const std::string&)> OnException;
    // Called in place of OnException, when set, with the exception itself (its class shows).
    std::function<void(std::exception_ptr)> OnAusnahme;
    // Called after each run of the queue (the windows take over the state the run left).
    std::function<void()> NachLauf;

private:
    void Wecken();
    void Melden(std::exception_ptr pAusnahme);

    QTimer m_Timer;
    std::atomic<bool> m_bGeweckt{false};
    bool m_bBeendet = false;
    int m_nExitCode = 0;
};

} // namespace WinQt
