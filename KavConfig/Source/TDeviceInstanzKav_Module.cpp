// TDeviceInstanzKav: the module half - each module's loader, handlers, add and delete, and the
// creations of a new device. Written by the module host; until then every member claims nothing.
#include "TDeviceInstanzKav.h"

namespace KavConfig {

using namespace NobexBasic;

// The loaders look at nothing in the record and return false: no object is created and none is
// entered in a list, whatever type the record has.
bool TDeviceInstanzKav::InitDaten_Raumbediengeraet(const TDatenStruktur&) { return false; }
bool TDeviceInstanzKav::InitDaten_ModulTastsensorFunktion(const TDatenStruktur&) { return false; }
bool TDeviceInstanzKav::InitDaten_VerknuepfungsKontroller(const TDatenStruktur&) { return false; }
bool TDeviceInstanzKav::InitDaten_ModulReglerFunktion(const TDatenStruktur&) { return false; }
bool TDeviceInstanzKav::InitDaten_ModulSzenenFunktion(const TDatenStruktur&) { return false; }

// Adding ignores both the object and the number passed with it, so a null object is harmless here;
// false says that nothing was added.
bool TDeviceInstanzKav::AddData_Raumbediengeraet(TDataBasis*, short) { return false; }
bool TDeviceInstanzKav::AddData_ModulTastsensorFunktion(TDataBasis*, short) { return false; }
bool TDeviceInstanzKav::AddData_VerknuepfungsKontroller(TDataBasis*, short) { return false; }
bool TDeviceInstanzKav::AddData_ModulReglerFunktion(TDataBasis*, short) { return false; }
bool TDeviceInstanzKav::AddData_ModulSzenenFunktion(TDataBasis*, short) { return false; }

// False says that nothing was deleted; the object passed in is neither changed nor freed and stays
// with whoever owns it.
bool TDeviceInstanzKav::DeleteData_Raumbediengeraet(TDataBasis*) { return false; }
bool TDeviceInstanzKav::DeleteData_ModulTastsensorFunktion(TDataBasis*) { return false; }
bool TDeviceInstanzKav::DeleteData_VerknuepfungsKontroller(TDataBasis*) { return false; }
bool TDeviceInstanzKav::DeleteData_ModulReglerFunktion(TDataBasis*) { return false; }
bool TDeviceInstanzKav::DeleteData_ModulSzenenFunktion(TDataBasis*) { return false; }

// Unlike the members above, the creations return true although they make no object and no tree
// node. A caller that tests the result goes on as after a success, so it cannot conclude from true
// that a child now exists below the parent.
bool TDeviceInstanzKav::CreateRaumbediengeraet(HWND, TDataBasis*, bool) { return true; }
bool TDeviceInstanzKav::CreateReglerFunktion(HWND, TDataBasis*, bool) { return true; }
bool TDeviceInstanzKav::CreateVerknuepfungsKontroller(HWND, TDataBasis*, bool) { return true; }

// With a count of 0 a loop over these keys does not run at all.
int TDeviceInstanzKav::GetAnzahlTastenFromInternalTsModul() { return 0; }

// The handlers return 0 and do not touch the bool behind the last pointer: it keeps the value it
// had before the call, so a caller that reads it has to set it first. Null is allowed for each
// pointer.
int TDeviceInstanzKav::UserDeviceMessage_Raumbediengeraet(HWND, tagWmUserDevice*, bool*) { return 0; }
int TDeviceInstanzKav::WmUserDatenTransport_Raumbediengeraet(HWND, tagRecDatenTransport*, bool*) { return 0; }
int TDeviceInstanzKav::UserDeviceMessage_ModulTastsensorFunktion(HWND, tagWmUserDevice*, bool*) { return 0; }
int TDeviceInstanzKav::WmUserDatenTransport_ModulTastsensorFunktion(HWND, tagRecDatenTransport*, bool*) { return 0; }
int TDeviceInstanzKav::UserDeviceMessage_VerknuepfungsKontroller(HWND, tagWmUserDevice*, bool*) { return 0; }
int TDeviceInstanzKav::WmUserDatenTransport_VerknuepfungsKontroller(HWND, tagRecDatenTransport*, bool*) { return 0; }
int TDeviceInstanzKav::UserDeviceMessage_ModulReglerFunktion(HWND, tagWmUserDevice*, bool*) { return 0; }
int TDeviceInstanzKav::WmUserDatenTransport_ModulReglerFunktion(HWND, tagRecDatenTransport*, bool*) { return 0; }
int TDeviceInstanzKav::UserDeviceMessage_ModulSzenenFunktion(HWND, tagWmUserDevice*, bool*) { return 0; }
int TDeviceInstanzKav::WmUserDatenTransport_ModulSzenenFunktion(HWND, tagRecDatenTransport*, bool*) { return 0; }

} // namespace KavConfig
