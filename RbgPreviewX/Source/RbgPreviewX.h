// RbgPreviewX: the preview control's classes as the class factory offers them, and the plug-in's
// entry points (register, unregister, class objects, unloading, writing the interface description).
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
// The interface description of the three classes, as their meta objects list them by name: per
// class its ids, enumerations with their values, properties, members (in the late-bound calls'
// order) and events.
std::string Schnittstellenbeschreibung();
// The ids of a key; a key other than the three gives three null ids and false.
bool KlassenIds(const std::string& sKey, CLSID& clsid, IID& iid, IID& iidEvents);

extern const GUID LIBID_RbgPreviewX, APPID_RbgPreviewX;

} // namespace RbgPreviewX

extern "C" {
HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv);
HRESULT DllCanUnloadNow();
HRESULT DllRegisterServer();
HRESULT DllUnregisterServer();
HRESULT DllWriteInterfaceDescription(const char* pszDatei);
}
