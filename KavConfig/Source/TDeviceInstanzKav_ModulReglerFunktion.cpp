// TDeviceInstanzKav: the controller module - creation of the controller function, its records, handlers, adding and deleting. Claims nothing yet.
#include "TDeviceInstanzKav.h"

namespace KavConfig {

using namespace NobexBasic;

bool TDeviceInstanzKav::InitDaten_ModulReglerFunktion(const TDatenStruktur&) { return false; }
bool TDeviceInstanzKav::AddData_ModulReglerFunktion(TDataBasis*, short) { return false; }
bool TDeviceInstanzKav::DeleteData_ModulReglerFunktion(TDataBasis*) { return false; }
bool TDeviceInstanzKav::CreateReglerFunktion(HWND, TDataBasis*, bool) { return true; }
int TDeviceInstanzKav::UserDeviceMessage_ModulReglerFunktion(HWND, tagWmUserDevice*, bool* pErgebnis)
{
    if (pErgebnis != nullptr)
        *pErgebnis = false;
    return 0;
}
int TDeviceInstanzKav::WmUserDatenTransport_ModulReglerFunktion(HWND, tagRecDatenTransport*, bool* pErgebnis)
{
    if (pErgebnis != nullptr)
        *pErgebnis = false;
    return 0;
}

} // namespace KavConfig
