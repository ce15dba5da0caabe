// TQtTestApplication: the one QApplication of a Qt test program, made on first use and kept until
// the process ends (Qt allows one per process; the tests run offscreen, see the test set-up).
#pragma once

#include <QApplication>

namespace WinQt {

inline QApplication& TestApplication()
{
    static int argc = 1;
    static char sName[] = "KavQtTests";
    static char* argv[] = {sName, nullptr};
    static QApplication* p = new QApplication(argc, argv);
    return *p;
}

} // namespace WinQt
