/*
 * Provides the object model on plain C++, an INI file and dlopen. Registration and creation meet
 * in one section name, built from the class id by GuidText: ComRegisterClass writes the plug-in's
 * file name there, and CoCreateInstance reads it, loads the library from the plug-in folder, gets
 * its class factory and lets that make the object. Creation needs a CoInitialize on the same
 * thread first. Strings, byte arrays and variants are heap blocks that the caller gives back
 * through the matching free function.
 */
#include "Com.h"

#include "IniFile.h"
#include "Paths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <mutex>

bool operator==(const GUID& a, const GUID& b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 && std::memcmp(a.Data4, b.Data4, 8) == 0;
}

const IID IID_NULL{};
const IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IConnectionPointContainer{0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IConnectionPoint{0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

bool GuidAusText(const std::string& s, GUID& g)
{
    // {8-4-4-4-12}
    if (s.size() != 38 || s.front() != '{' || s.back() != '}')
        return false;
    // Indexes within the whole text, brace included: the first dash follows 1 + 8 characters, so
    // it stands at 9. The 38 characters are 32 digits, 4 dashes and 2 braces.
    static constexpr int anStriche[] = {9, 14, 19, 24};
    std::string sZiffern;
    for (std::size_t i = 1; i < 37; ++i)
    {
        const bool bStrich = std::find(std::begin(anStriche), std::end(anStriche), int(i)) != std::end(anStriche);
        // Catches both errors in one test: a dash missing where one belongs and a dash where a
        // digit belongs.
        if (bStrich != (s[i] == '-'))
            return false;
        if (!bStrich)
        {
            if (!std::isxdigit(static_cast<unsigned char>(s[i])))
                return false;
            sZiffern += s[i];
        }
    }
    // Works on the 32 collected digits, so Data3 starts at 12 and the last byte of Data4 at 30.
    // The cut by substr is needed because strtoul would read on through the following digits. g is
    // written only from here on, so a rejected text leaves it unchanged.
    const auto Zahl = [&](std::size_t o, std::size_t n) { return std::strtoul(sZiffern.substr(o, n).c_str(), nullptr, 16); };
    g.Data1 = static_cast<std::uint32_t>(Zahl(0, 8));
    g.Data2 = static_cast<std::uint16_t>(Zahl(8, 4));
    g.Data3 = static_cast<std::uint16_t>(Zahl(12, 4));
    for (std::size_t i = 0; i < 8; ++i)
        g.Data4[i] = static_cast<std::uint8_t>(Zahl(16 + 2 * i, 2));
    return true;
}

std::string GuidText(const GUID& g)
{
    char ac[40];
    // Needs 38 characters and the closing zero, which fit the 40 bytes. Capitals give each id one
    // spelling, on which the registry's section names depend.
    std::snprintf(ac, sizeof ac, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return ac;
}

// --- strings and variants ---------------------------------------------------------------------------

BSTR SysAllocStringLen(const OLECHAR* s, unsigned n)
{
    // The block is a 4-byte length, the text and a closing zero; the caller gets the address
    // behind the length. For n = 3 that is 4 + 4 * 2 = 12 bytes. The length counts char16_t units,
    // not bytes, and SysStringLen returns it as it is, so embedded zeros do not shorten the text.
    auto* p = static_cast<std::uint32_t*>(std::malloc(sizeof(std::uint32_t) + (n + 1) * sizeof(OLECHAR)));
    if (!p)
        return nullptr;
    *p = n;
    auto* b = reinterpret_cast<BSTR>(p + 1);
    if (s)
        std::memcpy(b, s, n * sizeof(OLECHAR));
    else
        std::memset(b, 0, n * sizeof(OLECHAR));
    b[n] = 0;
    return b;
}

BSTR SysAllocString(const OLECHAR* s)
{
    if (!s)
        return nullptr;
    unsigned n = 0;
    while (s[n])
        ++n;
    return SysAllocStringLen(s, n);
}

void SysFreeString(BSTR s)
{
    // Steps back over the length to the address malloc returned, so only strings from the two
    // allocating functions may come here; null is ignored.
    if (s)
        std::free(reinterpret_cast<std::uint32_t*>(s) - 1);
}

unsigned SysStringLen(BSTR s)
{
    return s ? *(reinterpret_cast<std::uint32_t*>(s) - 1) : 0;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, std::int32_t lLbound, std::uint32_t n)
{
    if (vt != VT_UI1)
        return nullptr;
    auto* p = new SAFEARRAY;
    p->rgsabound[0].cElements = n;
    p->rgsabound[0].lLbound = lLbound;
    // At least one byte is requested, because calloc(0) may return null, which would look like a
    // failed allocation for an empty picture.
    p->pvData = std::calloc(n ? n : 1, 1);
    if (!p->pvData)
    {
        delete p;
        return nullptr;
    }
    return p;
}

HRESULT SafeArrayDestroy(SAFEARRAY* p)
{
    if (p)
    {
        std::free(p->pvData);
        delete p;
    }
    return S_OK;
}

// Overwrites without reading or freeing, so it suits a fresh variant; one that owns a string or an
// array goes through VariantClear instead.
void VariantInit(VARIANT* p)
{
    p->vt = VT_EMPTY;
    p->lVal = 0;
}

HRESULT VariantClear(VARIANT* p)
{
    if (!p)
        return E_INVALIDARG;
    // Exact comparison keeps borrowed data alive: VT_BYREF | VT_BSTR is 0x4008, not 8, so the
    // caller's string is not freed. The kind becomes VT_EMPTY afterwards, so a second clear frees
    // nothing.
    if (p->vt == VT_BSTR)
        SysFreeString(p->bstrVal);
    else if (p->vt == (VT_ARRAY | VT_UI1))
        SafeArrayDestroy(p->parray);
    VariantInit(p);
    return S_OK;
}

// --- library start and object creation -------------------------------------------------------------

namespace {
// Counts the open CoInitialize calls of each thread separately; a start on one thread does not
// allow creation on another.
thread_local int t_nInitialisiert = 0;

using TFnGetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);

std::string Abschnitt(const CLSID& clsid)
{
    return "/CLSID/" + GuidText(clsid) + "/InProcServer32";
}
} // namespace

HRESULT CoInitialize(void*)
{
    return t_nInitialisiert++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    // Surplus calls stop at 0, so they cannot swallow a later CoInitialize.
    if (t_nInitialisiert > 0)
        --t_nInitialisiert;
}

TNativePath ComRegistryFile()
{
    // Read at each call, so a change of the variable takes effect at once; an empty value counts
    // as not set.
    if (const char* s = std::getenv("KAV_COM_REGISTRY"); s && *s)
        return TNativePath(s);
    return NativeInstallationFolder() + "ComRegistry.ini";
}

TNativePath ComPluginFolder()
{
    // Plug-ins are the program's shared libraries: beside it in lib/ of its installation.
    return NativeInstallationFolder() + "../lib/";
}

bool ComRegisterClass(const CLSID& clsid, const TPathArg& sDateiname, const std::string& sThreadingModel)
{
    AnsiString sName;
    try
    {
        // A native name is converted to system text before anything is written, so a name that
        // cannot be converted leaves the registry untouched.
        sName = sDateiname.System() ? *sDateiname.System() : SystemPath(sDateiname.Native());
    }
    catch (const EPathNotSystemText&)
    {
        return false;
    }
    const TNativePath sDatei = ComRegistryFile();
    const std::string sAbschnitt = Abschnitt(clsid);
    return WritePrivateProfileString(sAbschnitt.c_str(), "@", sName, sDatei) &&
           WritePrivateProfileString(sAbschnitt.c_str(), "ThreadingModel", sThreadingModel.c_str(), sDatei);
}

bool ComUnregisterClass(const CLSID& clsid)
{
    const std::string sAbschnitt = Abschnitt(clsid);
    // A null key removes the whole section, file name and threading model together.
    return WritePrivateProfileString(sAbschnitt.c_str(), nullptr, nullptr, ComRegistryFile());
}

// The checks run from cheap to costly, and *ppv is null from the start, so an early return never
// leaves an old pointer behind. The context argument is not evaluated.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* pOuter, std::uint32_t, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (t_nInitialisiert == 0)
        return CO_E_NOTINITIALIZED;
    const AnsiString sName = GetPrivateProfileString(Abschnitt(clsid).c_str(), "@", "", ComRegistryFile());
    if (sName.IsEmpty())
        return REGDB_E_CLASSNOTREG;
    // The registry names a file, it must not choose the code: a bare name from the plug-in folder.
    if (!IsSafeFileName(sName))
        return CO_E_DLLNOTFOUND;
    const TNativePath sPfad = ComPluginFolder() + NativePath(sName);
    // RTLD_NOW makes a plug-in with unresolved symbols fail here and not in a later call.
    // RTLD_LOCAL keeps its symbols out of the lookup for other libraries, as each plug-in exports
    // the same entry name.
    void* pBibliothek = ::dlopen(sPfad.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!pBibliothek)
        return CO_E_DLLNOTFOUND;
    // The plug-in stays loaded for the life of the process, as its objects may outlive the call.
    auto fn = reinterpret_cast<TFnGetClassObject>(::dlsym(pBibliothek, "DllGetClassObject"));
    if (!fn)
        return CO_E_DLLNOTFOUND;
    IClassFactory* pFabrik = nullptr;
    HRESULT hr = fn(clsid, IID_IClassFactory, reinterpret_cast<void**>(&pFabrik));
    // Failure codes have the top bit set and are negative as HRESULT. A plug-in that does not know
    // the class is reported like a missing registry entry, so callers handle one code for both.
    if (hr < 0)
        return hr == CLASS_E_CLASSNOTAVAILABLE ? REGDB_E_CLASSNOTREG : hr;
    hr = pFabrik->CreateInstance(pOuter, riid, ppv);
    // The factory is needed for this one object only and is released whether or not creation
    // succeeded; the result of CreateInstance is passed on unchanged.
    pFabrik->Release();
    return hr;
}
