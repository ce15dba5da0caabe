// TDeviceInstanzKav: the scene module - creation of the scene function, its records, handlers, adding and deleting. Claims nothing yet.
#include "TDeviceInstanzKav.h"

namespace KavConfig {

using namespace NobexBasic;

bool TDeviceInstanzKav::InitDaten_ModulSzenenFunktion(const TDatenStruktur&) { return false; }
bool TDeviceInstanzKav::AddData_ModulSzenenFunktion(TDataBasis*, short) { return false; }
bool TDeviceInstanzKav::DeleteData_ModulSzenenFunktion(TDataBasis*) { return false; }
bool TDeviceInstanzKav::CreateSzenenFunktion(HWND, TDataBasis*, bool) { return true; }
int TDeviceInstanzKav::UserDeviceMessage_ModulSzenenFunktion(HWND, tagWmUserDevice*, bool* pErgebnis)
{
    if (pErgebnis != nullptr)
        *pErgebnis = false;
    return 0;
}
int TDeviceInstanzKav::WmUserDatenTransport_ModulSzenenFunktion(HWND, tagRecDatenTransport*, bool* pErgebnis)
{
    if (pErgebnis != nullptr)
        *pErgebnis = false;
    return 0;
}

} // namespace KavConfig
