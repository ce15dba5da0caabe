// Com: the in-process object model the preview host calls - result codes, class and interface ids,
// IUnknown, IClassFactory, IDispatch with late-bound calls by name, variants and the per-thread
// start and end of the library, CoCreateInstance over a registry of plug-ins.
//
// Calling order of a host: CoInitialize on its thread; CoCreateInstance with a class id; ask the
// object for IDispatch; GetIDsOfNames, Invoke (arguments last first, no named arguments but the
// one of a property put); for its events IConnectionPointContainer, FindConnectionPoint with the
// class's events id, Advise with the host's own IDispatch (the object calls its Invoke with the
// event's number), Unadvise; Release; CoUninitialize. The registry is an INI file (KAV_COM_REGISTRY, default "ComRegistry.ini" beside
// the program) whose section "/CLSID/{id}/InProcServer32" names the plug-in by its bare file name
// (key "@") and its "ThreadingModel"; the plug-in is loaded from the program's plug-in folder only.
#pragma once

// Qt's moc, which reads the files of the plug-ins' classes, cannot parse <compare> (AnsiString.h).
#ifndef Q_MOC_RUN
#include "TNativePath.h"
#endif

#include <cstdint>
#include <string>

using HRESULT = std::int32_t;
using SCODE = HRESULT;
using ULONG = std::uint32_t;
using DISPID = std::int32_t;
using LCID = std::uint32_t;
using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
using OLECHAR = char16_t;
using BSTR = OLECHAR*;
using LPOLESTR = OLECHAR*;

constexpr HRESULT Hr(std::uint32_t u) { return static_cast<HRESULT>(u); }
constexpr HRESULT S_OK = 0, S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = Hr(0x80004001), E_NOINTERFACE = Hr(0x80004002), E_POINTER = Hr(0x80004003),
                  E_FAIL = Hr(0x80004005), E_UNEXPECTED = Hr(0x8000FFFF), E_OUTOFMEMORY = Hr(0x8007000E),
                  E_INVALIDARG = Hr(0x80070057);
constexpr HRESULT CLASS_E_NOAGGREGATION = Hr(0x80040110), CLASS_E_CLASSNOTAVAILABLE = Hr(0x80040111),
                  REGDB_E_CLASSNOTREG = Hr(0x80040154), CO_E_NOTINITIALIZED = Hr(0x800401F0),
                  CO_E_DLLNOTFOUND = Hr(0x800401F8), SELFREG_E_CLASS = Hr(0x80040201),
                  STG_E_WRITEFAULT = Hr(0x8003001D);
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = Hr(0x80020001), DISP_E_MEMBERNOTFOUND = Hr(0x80020003),
                  DISP_E_PARAMNOTFOUND = Hr(0x80020004), DISP_E_TYPEMISMATCH = Hr(0x80020005),
                  DISP_E_UNKNOWNNAME = Hr(0x80020006), DISP_E_NONAMEDARGS = Hr(0x80020007),
                  DISP_E_BADVARTYPE = Hr(0x80020008), DISP_E_EXCEPTION = Hr(0x80020009),
                  DISP_E_OVERFLOW = Hr(0x8002000A), DISP_E_UNKNOWNLCID = Hr(0x8002000C),
                  DISP_E_BADPARAMCOUNT = Hr(0x8002000E), DISP_E_PARAMNOTOPTIONAL = Hr(0x8002000F);
constexpr HRESULT CONNECT_E_NOCONNECTION = Hr(0x80040200), CONNECT_E_CANNOTCONNECT = Hr(0x80040202);
constexpr DISPID DISPID_UNKNOWN = -1, DISPID_PROPERTYPUT = -3;
constexpr std::uint16_t DISPATCH_METHOD = 1, DISPATCH_PROPERTYGET = 2, DISPATCH_PROPERTYPUT = 4;
constexpr std::uint32_t CLSCTX_INPROC_SERVER = 1;
constexpr LCID LOCALE_USER_DEFAULT = 1024;

// Class and interface ids, compared as numbers.
struct GUID
{
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0, Data3 = 0;
    std::uint8_t Data4[8] = {};
    friend bool operator==(const GUID& a, const GUID& b);
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

// "{2B4D2CB6-B211-416d-8C7A-6A6ADC222AAC}" in either case; false when it is no such text.
bool GuidAusText(const std::string& s, GUID& g);
// The text in capitals with braces.
std::string GuidText(const GUID& g);

extern const IID IID_NULL, IID_IUnknown, IID_IClassFactory, IID_IDispatch, IID_IConnectionPointContainer,
    IID_IConnectionPoint;

class IUnknown
{
public:
    virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

class IClassFactory : public IUnknown
{
public:
    // CLASS_E_NOAGGREGATION for an outer object; E_NOINTERFACE for an interface the object lacks.
    virtual HRESULT CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) = 0;
    virtual HRESULT LockServer(bool bLock) = 0;
};

// Variants: the kinds the host and the control exchange. A colour is an OLE_COLOR in VT_I4
// (0x00BBGGRR); a picture is the bytes of its PNG file in a vector of bytes (VT_ARRAY | VT_UI1),
// no bytes for no picture.
enum : VARTYPE
{
    VT_EMPTY = 0,
    VT_I4 = 3,
    VT_BSTR = 8,
    VT_BOOL = 11,
    VT_UI1 = 17,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000
};
constexpr VARIANT_BOOL VARIANT_TRUE = -1, VARIANT_FALSE = 0;
using OLE_COLOR = std::uint32_t;

struct SAFEARRAYBOUND
{
    std::uint32_t cElements = 0;
    std::int32_t lLbound = 0;
};
// One-dimensional arrays of bytes only: what pictures travel in.
struct SAFEARRAY
{
    std::uint16_t cDims = 1;
    std::uint16_t fFeatures = 0;
    std::uint32_t cbElements = 1;
    std::uint32_t cLocks = 0;
    void* pvData = nullptr;
    SAFEARRAYBOUND rgsabound[1];
};
// A vector of n elements of kind vt (VT_UI1 only; null for any other), zero-filled.
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, std::int32_t lLbound, std::uint32_t n);
HRESULT SafeArrayDestroy(SAFEARRAY* p);

struct VARIANT
{
    VARTYPE vt = VT_EMPTY;
    union
    {
        std::int32_t lVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
        SAFEARRAY* parray;
        std::int32_t* plVal;
        BSTR* pbstrVal;
    };
    VARIANT() : lVal(0) {}
};
using VARIANTARG = VARIANT;

struct DISPPARAMS
{
    VARIANTARG* rgvarg = nullptr; // the arguments, last first
    DISPID* rgdispidNamedArgs = nullptr;
    unsigned cArgs = 0;
    unsigned cNamedArgs = 0;
};

struct EXCEPINFO
{
    std::uint16_t wCode = 0, wReserved = 0;
    BSTR bstrSource = nullptr, bstrDescription = nullptr, bstrHelpFile = nullptr;
    std::uint32_t dwHelpContext = 0;
    void* pvReserved = nullptr;
    void* pfnDeferredFillIn = nullptr;
    SCODE scode = 0;
};

class IDispatch : public IUnknown
{
public:
    virtual HRESULT GetTypeInfoCount(unsigned* pn) = 0;
    virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* asNamen, unsigned nNamen, LCID lcid, DISPID* aId) = 0;
    // puArgErr, when given, receives the index within rgvarg of the argument of the wrong type.
    virtual HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, std::uint16_t wFlags, DISPPARAMS* pParams,
                           VARIANT* pErgebnis, EXCEPINFO* pExcep, unsigned* puArgErr) = 0;
};

// The events of an object: one connection point per events id; a sink is the host's IDispatch,
// whose Invoke the object calls with the event's number (1, 2, ... in the order of the class's
// events), DISPATCH_METHOD and the event's arguments, last first.
class IConnectionPoint;
class IConnectionPointContainer : public IUnknown
{
public:
    virtual HRESULT EnumConnectionPoints(void** ppEnum) = 0;
    // CONNECT_E_NOCONNECTION for an id that is not the object's events id.
    virtual HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) = 0;
};

class IConnectionPoint : public IUnknown
{
public:
    virtual HRESULT GetConnectionInterface(IID* pIID) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** ppCPC) = 0;
    // CONNECT_E_CANNOTCONNECT for a sink without IDispatch; the cookie names the connection.
    virtual HRESULT Advise(IUnknown* pSink, std::uint32_t* pdwCookie) = 0;
    virtual HRESULT Unadvise(std::uint32_t dwCookie) = 0;
    virtual HRESULT EnumConnections(void** ppEnum) = 0;
};

// Strings of the object model: UTF-16 with their length before them.
BSTR SysAllocString(const OLECHAR* s);
BSTR SysAllocStringLen(const OLECHAR* s, unsigned n);
void SysFreeString(BSTR s);
unsigned SysStringLen(BSTR s);
void VariantInit(VARIANT* p);
HRESULT VariantClear(VARIANT* p);

// Per thread: the first call answers S_OK, each further one S_FALSE; each needs its CoUninitialize.
HRESULT CoInitialize(void* pReserved);
void CoUninitialize();
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* pOuter, std::uint32_t dwKontext, REFIID riid, void** ppv);

// The registry file in effect (KAV_COM_REGISTRY, else beside the running program's own file, also
// when the program folder was moved for its data) and the plug-in folder, as paths of this machine.
TNativePath ComRegistryFile();
TNativePath ComPluginFolder();
// What a plug-in's DllRegisterServer and DllUnregisterServer write and remove for one class.
// sDateiname is the plug-in's bare file name (its own, as this machine names it, or system text);
// the registry keeps it as system text. False when the registry cannot be written or the name
// cannot be carried there.
bool ComRegisterClass(const CLSID& clsid, const TPathArg& sDateiname, const std::string& sThreadingModel);
bool ComUnregisterClass(const CLSID& clsid);
