// TQtTestApplication: the one QApplication of a Qt test program, made on first use and kept until
// the process ends (Qt allows one per process; the tests run offscreen, see the test set-up). It is
// the program's (TQtAnwendung: its event delivery counts what passed the guards), and the screen
// cursor shows on it as in the program (TQtSanduhr).
#pragma once

#include "TQtAnwendung.h"
#include "TQtSanduhr.h"

#include <QApplication>

namespace WinQt {

inline QApplication& TestApplication()
{
    static int argc = 1;
    static char sName[] = "KavQtTests";
    static char* argv[] = {sName, nullptr};
    static QApplication* p = new TQtAnwendung(argc, argv);
    static const TQtSanduhr* pSanduhr = new TQtSanduhr;
    (void)pSanduhr;
    return *p;
}

} // namespace WinQt
