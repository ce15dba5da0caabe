// TQtSanduhr: shows the class library's screen cursor (TCursorHourGlass) on Qt while it lives - the
// hourglass as Qt's wait cursor over every window of the application, pushed as an override cursor
// when the screen cursor becomes the hourglass and taken back when it becomes the default again
// (also when an exception ended the scope that set it).
//
// Made after the QApplication and kept while it lives (the main program's run, the Qt tests'
// application); nested objects hand the screen back to the face before them. GUI thread only.
#pragma once

#include "TCursorHourGlass.h"

namespace WinQt {

class TQtSanduhr
{
public:
    TQtSanduhr();
    ~TQtSanduhr();
    TQtSanduhr(const TQtSanduhr&) = delete;
    TQtSanduhr& operator=(const TQtSanduhr&) = delete;

    // Whether the wait cursor is pushed now.
    static bool Gezeigt();

private:
    TCursorHourGlass::TScreenFace m_fnVorher = nullptr;
};

} // namespace WinQt
