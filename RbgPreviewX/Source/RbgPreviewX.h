// RbgPreviewX: the preview control's classes as the class factory offers them, and the plug-in's
// entry points (register, unregister, class objects, unloading).
#pragma once

#include "Com.h"

#include <string>

namespace RbgPreviewX {

struct RecKlasse
{
    const char* sKey;
    CLSID clsid;
    IID iid;
    IID iidEvents;
};

// The three classes in the order of the factory's feature list.
const RecKlasse* Klassen();
constexpr int nKlassen = 3;
// The ids of a key; a key other than the three gives three null ids and false.
bool KlassenIds(const std::string& sKey, CLSID& clsid, IID& iid, IID& iidEvents);

extern const GUID LIBID_RbgPreviewX, APPID_RbgPreviewX;

} // namespace RbgPreviewX

extern "C" {
HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv);
HRESULT DllCanUnloadNow();
HRESULT DllRegisterServer();
HRESULT DllUnregisterServer();
}
