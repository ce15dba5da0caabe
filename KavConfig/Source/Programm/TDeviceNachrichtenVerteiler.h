// TDeviceNachrichtenVerteiler: the main window's dispatch of the model objects' messages to the
// current device instance (records, objects, requests, modify lists, links, flags, handle manager).
//
// The main window calls Verteile from its window procedure for every message it receives; a message
// that is no device message answers false and the window handles it itself. Without a current
// instance a device message is taken and answered 0. GUI thread only.
#pragma once

#include "WinTypes.h"

namespace KavConfig {

class TDeviceInstanzKav;
class TFormMain;

class TDeviceNachrichtenVerteiler
{
public:
    // True when the message is a device message (its answer in nErgebnis). The handle manager is the
    // main window's answer (TFormMain::GetHandleManager), and its boxes are the main window's.
    static bool Verteile(TFormMain& Main, TDeviceInstanzKav* pInstanz, UINT nMsg, WPARAM wParam, LPARAM lParam,
                         LRESULT& nErgebnis);
};

} // namespace KavConfig
