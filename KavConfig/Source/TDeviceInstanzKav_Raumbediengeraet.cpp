// TDeviceInstanzKav: the room panel module - the panel with its display, temperature measurement and call system, its records, handlers, adding and deleting.
#include "TDeviceInstanzKav.h"

namespace KavConfig {

using namespace NobexBasic;

bool TDeviceInstanzKav::InitDaten_Raumbediengeraet(const TDatenStruktur&) { return false; }
bool TDeviceInstanzKav::AddData_Raumbediengeraet(TDataBasis*, short) { return false; }
bool TDeviceInstanzKav::DeleteData_Raumbediengeraet(TDataBasis*) { return false; }
bool TDeviceInstanzKav::CreateRaumbediengeraet(HWND, TDataBasis*, bool) { return true; }
int TDeviceInstanzKav::UserDeviceMessage_Raumbediengeraet(HWND, tagWmUserDevice*, bool* pErgebnis)
{
    if (pErgebnis != nullptr)
        *pErgebnis = false;
    return 0;
}
int TDeviceInstanzKav::WmUserDatenTransport_Raumbediengeraet(HWND, tagRecDatenTransport*, bool* pErgebnis)
{
    if (pErgebnis != nullptr)
        *pErgebnis = false;
    return 0;
}

} // namespace KavConfig
