// TDeviceInstanzKav: the push-button module - creation of a sensor, its records, handlers, adding and deleting. Claims nothing yet.
#include "TDeviceInstanzKav.h"

namespace KavConfig {

using namespace NobexBasic;

// False leaves the record unclaimed; no object is made from it.
bool TDeviceInstanzKav::InitDaten_ModulTastsensorFunktion(const TDatenStruktur&) { return false; }
bool TDeviceInstanzKav::AddData_ModulTastsensorFunktion(TDataBasis*, short) { return false; }
bool TDeviceInstanzKav::DeleteData_ModulTastsensorFunktion(TDataBasis*) { return false; }
// Makes no object and returns 1 whatever the arguments are.
std::uint8_t TDeviceInstanzKav::CreateModulTastsensorFunktion(HWND, TDataBasis*, bool, bool, int) { return 1; }
int TDeviceInstanzKav::GetAnzahlTastenFromInternalTsModul() { return 0; }
int TDeviceInstanzKav::UserDeviceMessage_ModulTastsensorFunktion(HWND, tagWmUserDevice*, bool* pErgebnis)
{
    // The result pointer is optional; when given it is set to false, so the caller does not read a
    // leftover value.
    if (pErgebnis != nullptr)
        *pErgebnis = false;
    return 0;
}
int TDeviceInstanzKav::WmUserDatenTransport_ModulTastsensorFunktion(HWND, tagRecDatenTransport*, bool* pErgebnis)
{
    // Same rule as for the device message: null is allowed, otherwise the result is false.
    if (pErgebnis != nullptr)
        *pErgebnis = false;
    return 0;
}

} // namespace KavConfig
