// TQtAnwendung: the QApplication of the program with windows and of the Qt tests. Its event delivery
// is the last guard: an exception that an event's handler let out past the guards at the edges
// (TQtSchutz.h) stops there, goes to the application's handler and is counted, so that it never
// reaches the event loop below (tests expect the count to stay 0).
#pragma once

#include <QApplication>

namespace WinQt {

class TQtAnwendung : public QApplication
{
public:
    TQtAnwendung(int& argc, char** argv);
    bool notify(QObject* pEmpfaenger, QEvent* pEreignis) override;
    // The exceptions that reached the event delivery so far (each passed through Qt's code).
    static int DurchQt();
};

} // namespace WinQt
