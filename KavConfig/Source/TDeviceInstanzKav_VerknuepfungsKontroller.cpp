// TDeviceInstanzKav: the logic-gate module - creation of the gate controller, its records, handlers, adding and deleting. Claims nothing yet.
#include "TDeviceInstanzKav.h"

namespace KavConfig {

using namespace NobexBasic;

bool TDeviceInstanzKav::InitDaten_VerknuepfungsKontroller(const TDatenStruktur&) { return false; }
bool TDeviceInstanzKav::AddData_VerknuepfungsKontroller(TDataBasis*, short) { return false; }
bool TDeviceInstanzKav::DeleteData_VerknuepfungsKontroller(TDataBasis*) { return false; }
bool TDeviceInstanzKav::CreateVerknuepfungsKontroller(HWND, TDataBasis*, bool) { return true; }
// The logic gates answer no device message.
int TDeviceInstanzKav::UserDeviceMessage_VerknuepfungsKontroller(HWND, tagWmUserDevice*, bool* pErgebnis)
{
    if (pErgebnis != nullptr)
        *pErgebnis = false;
    return 0;
}
int TDeviceInstanzKav::WmUserDatenTransport_VerknuepfungsKontroller(HWND, tagRecDatenTransport*, bool* pErgebnis)
{
    if (pErgebnis != nullptr)
        *pErgebnis = false;
    return 0;
}

} // namespace KavConfig
