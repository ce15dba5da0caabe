// TQtSignalton: gives the platform's system beep (MessageBeep) the windowing toolkit's beep
// (QApplication::beep) while it lives. Made after the QApplication; GUI thread only; the face before
// it comes back when it goes.
#pragma once

#include "MessageBox.h"

namespace WinQt {

class TQtSignalton
{
public:
    TQtSignalton();
    ~TQtSignalton();
    TQtSignalton(const TQtSignalton&) = delete;
    TQtSignalton& operator=(const TQtSignalton&) = delete;

private:
    TMessageBeepFace m_fnVorher = nullptr;
};

} // namespace WinQt
