/*
 * Offers the plug-in's three widget classes through COM-style entry points, all driven by the
 * table aKlassen. DllGetClassObject turns a class id into a table index and hands the factory a
 * callback, which creates the widget through NeuesObjekt and wraps it in a TQtDispatch.
 * Registration and unregistration walk the same table, and the interface description pairs it with
 * the Qt meta objects in apMeta. The index is the link between these parts, so the table, the
 * switch in NeuesObjekt and apMeta must keep one order.
 */
#include "RbgPreviewX.h"
#include "Exception.h"

#include "TCtrlCharacterSet.h"
#include "TDlgKavPreviewProxy.h"
#include "TEnumProcessorProxy.h"
#include "TKlassenFabrik.h"
#include "TQtDispatch.h"
#include "VclFileIo.h"

#include <QApplication>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>

#include <dlfcn.h>
#include <filesystem>
#include <sstream>

namespace RbgPreviewX {

namespace {

// Builds a GUID from the groups of its usual text form. The last two groups are split into bytes
// from the highest down: d = 0x8C7A gives 0x8C, 0x7A, and e supplies six bytes from its low 48
// bits.
constexpr GUID G(std::uint32_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d, std::uint64_t e)
{
    return GUID{a, b, c, {std::uint8_t(d >> 8), std::uint8_t(d), std::uint8_t(e >> 40), std::uint8_t(e >> 32),
                          std::uint8_t(e >> 24), std::uint8_t(e >> 16), std::uint8_t(e >> 8), std::uint8_t(e)}};
}

// A row's position is the class number used by NeuesObjekt and apMeta. A row that is moved or
// added needs the same change in both, and in nKlassen, or a class id would create or describe
// another class.
const RecKlasse aKlassen[nKlassen] = {
    {"Vexa_Bramwel_KavRbgPreview", G(0x2B4D2CB6, 0xB211, 0x416D, 0x8C7A, 0x6A6ADC222AAC),
     G(0x9F5C4A32, 0xEAAF, 0x44A0, 0x8E80, 0xEC7A1818DF8B), G(0xE21AA51C, 0x40B2, 0x44B3, 0x8EF3, 0x82E320712FEC)},
    {"Vexa_Bramwel_EnumProcessor", G(0x23CB9441, 0x4851, 0x4B13, 0x8D08, 0x367AA24C525A),
     G(0x25330C1A, 0xF882, 0x4A71, 0xAE67, 0xE5C7C97ADB88), G(0x3DDA6821, 0x512E, 0x4629, 0xA689, 0x1CFA1E60C9AB)},
    {"Vexa_Bramwel_CharacterSetCtrl", G(0xDCE319FE, 0xC1A4, 0x4C01, 0x9493, 0xD01564B40048),
     G(0x49FB9676, 0xF779, 0x4B7E, 0x9E0A, 0x2C9BDF26647C), G(0xB257D2FA, 0x4F14, 0x47A4, 0x9B85, 0x98817C98B9B0)},
};

// A new control of class nKlasse. The controls are widgets: they need the caller's application
// object.
HRESULT NeuesObjekt(int nKlasse, IUnknown** ppNeu)
{
    // The cast fails without an application object and also with a plain QCoreApplication, which
    // cannot carry widgets. In both cases *ppNeu is left untouched.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return E_UNEXPECTED;
    // Each exposes the members, properties and events of its own class, and its events id.
    const auto Neu = [&](std::unique_ptr<QObject> pObjekt, const QMetaObject& Stop) {
        *ppNeu = new TQtDispatch(std::move(pObjekt), Stop, aKlassen[nKlasse].iid, aKlassen[nKlasse].iidEvents);
        return S_OK;
    };
    // The case numbers are the row numbers of aKlassen. The meta object given beside each widget
    // is that of the same class, so members inherited from the Qt base classes can be told apart
    // from its own.
    switch (nKlasse)
    {
    case 0: return Neu(std::make_unique<TDlgKavPreviewProxy>(), TDlgKavPreviewProxy::staticMetaObject);
    case 1: return Neu(std::make_unique<TEnumProcessorProxy>(), TEnumProcessorProxy::staticMetaObject);
    case 2: return Neu(std::make_unique<TCtrlCharacterSet>(), TCtrlCharacterSet::staticMetaObject);
    default: return CLASS_E_CLASSNOTAVAILABLE;
    }
}

// Read by index together with aKlassen in Schnittstellenbeschreibung, so entry k must belong to
// row k.
const QMetaObject* const apMeta[nKlassen] = {&TDlgKavPreviewProxy::staticMetaObject,
                                              &TEnumProcessorProxy::staticMetaObject,
                                              &TCtrlCharacterSet::staticMetaObject};

// One member as "result name(type name, ...)".
std::string Signatur(const QMetaMethod& m)
{
    // The type and name lists run in parallel. A parameter declared without a name contributes its
    // type alone, so a slot f(int a, bool) returning nothing reads "void f(int a, bool)".
    std::string s = std::string(m.typeName()) + " " + m.name().toStdString() + "(";
    const QList<QByteArray> aTypen = m.parameterTypes();
    const QList<QByteArray> aNamen = m.parameterNames();
    for (qsizetype i = 0; i < aTypen.size(); ++i)
    {
        if (i > 0)
            s += ", ";
        s += aTypen[i].toStdString();
        if (i < aNamen.size() && !aNamen[i].isEmpty())
            s += " " + aNamen[i].toStdString();
    }
    return s + ")";
}

// The plug-in's own bare file name, as the registry names it.
TNativePath EigenerDateiname()
{
    // dladdr finds the module that contains the address of DllRegisterServer, which is this
    // plug-in wherever it was loaded from. An empty result means the lookup failed, and
    // DllRegisterServer then registers nothing.
    Dl_info Info{};
    if (!::dladdr(reinterpret_cast<void*>(&DllRegisterServer), &Info) || !Info.dli_fname)
        return {};
    return std::filesystem::path(Info.dli_fname).filename();
}

} // namespace

const GUID LIBID_RbgPreviewX = G(0xB2300433, 0x5298, 0x4351, 0x9DA8, 0x64879AF9B412);
const GUID APPID_RbgPreviewX = G(0x2F7DDA3E, 0x7816, 0x4F5A, 0x9537, 0x5D3E625F9C55);

const RecKlasse* Klassen()
{
    return aKlassen;
}

std::string Schnittstellenbeschreibung()
{
    // Collects the text in memory from the meta objects, so it follows the class declarations
    // without a list kept by hand.
    std::ostringstream os;
    os << "library RbgPreviewX " << GuidText(LIBID_RbgPreviewX) << "\n";
    os << "appid " << GuidText(APPID_RbgPreviewX) << "\n";
    for (int k = 0; k < nKlassen; ++k)
    {
        const QMetaObject& Meta = *apMeta[k];
        os << "\ncoclass " << aKlassen[k].sKey << " " << GuidText(aKlassen[k].clsid) << "\n";
        os << "  interface " << GuidText(aKlassen[k].iid) << "\n";
        os << "  events " << GuidText(aKlassen[k].iidEvents) << "\n";
        // Starting at the offset skips what the base classes declare. The property and method
        // loops below do the same, which keeps QWidget's large set of members out of the
        // description.
        for (int i = Meta.enumeratorOffset(); i < Meta.enumeratorCount(); ++i)
        {
            const QMetaEnum e = Meta.enumerator(i);
            os << "  enum " << e.name() << " {";
            // The first value follows a blank and later ones a comma, giving for example "enum E {
            // A = 0, B = 1 }".
            for (int n = 0; n < e.keyCount(); ++n)
                os << (n ? ", " : " ") << e.key(n) << " = " << e.value(n);
            os << " }\n";
        }
        for (int i = Meta.propertyOffset(); i < Meta.propertyCount(); ++i)
        {
            const QMetaProperty p = Meta.property(i);
            os << "  property " << p.typeName() << " " << p.name() << (p.isWritable() ? "" : " readonly") << "\n";
        }
        // The members as the late-bound calls number them, then the events.
        for (int i = Meta.methodOffset(); i < Meta.methodCount(); ++i)
        {
            const QMetaMethod m = Meta.method(i);
            // Signals are left out here because they have a numbering of their own in the next
            // loop. Slots that are not public are not listed either.
            if (m.access() == QMetaMethod::Public &&
                (m.methodType() == QMetaMethod::Slot || m.methodType() == QMetaMethod::Method))
                os << "  method " << Signatur(m) << "\n";
        }
        // The events as the connection point numbers them: 1, 2, ... in this order.
        for (int i = Meta.methodOffset(); i < Meta.methodCount(); ++i)
            if (const QMetaMethod m = Meta.method(i); m.methodType() == QMetaMethod::Signal)
                os << "  event " << Signatur(m) << "\n";
    }
    return os.str();
}

bool KlassenIds(const std::string& sKey, CLSID& clsid, IID& iid, IID& iidEvents)
{
    // The key must match a table name exactly, including upper and lower case.
    for (const RecKlasse& k : aKlassen)
        if (sKey == k.sKey)
        {
            clsid = k.clsid, iid = k.iid, iidEvents = k.iidEvents;
            return true;
        }
    clsid = iid = iidEvents = IID_NULL;
    return false;
}

} // namespace RbgPreviewX

using RbgPreviewX::aKlassen;
using RbgPreviewX::nKlassen;

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    // The result pointer is cleared before the search, so an unknown class id leaves the caller
    // with null and not with an old value.
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // The callback captures i by value and therefore keeps its class number after this loop has
    // ended. No widget is created here; that happens when the callback runs.
    for (int i = 0; i < nKlassen; ++i)
        if (clsid == aKlassen[i].clsid)
            return TKlassenFabrik::Geben([i](IUnknown** ppNeu) { return RbgPreviewX::NeuesObjekt(i, ppNeu); }, riid,
                                         ppv);
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow()
{
    return S_FALSE; // Qt's meta objects of the plug-in stay in use: it is never unloaded
}

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer()
{
    // Only the bare file name is registered, not the directory the module was loaded from.
    const TNativePath sName = RbgPreviewX::EigenerDateiname();
    if (sName.empty())
        return SELFREG_E_CLASS;
    // The first class that cannot be registered ends the loop and makes the whole call fail.
    for (int i = 0; i < nKlassen; ++i)
        if (!ComRegisterClass(aKlassen[i].clsid, sName, "Both"))
            return SELFREG_E_CLASS;
    return S_OK;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer()
{
    bool bOk = true;
    // The call stands to the left of &&, so each class is unregistered even after an earlier one
    // failed. With the operands swapped, the first failure would skip the rest.
    for (int i = 0; i < nKlassen; ++i)
        bOk = ComUnregisterClass(aKlassen[i].clsid) && bOk;
    return bOk ? S_OK : SELFREG_E_CLASS;
}

// Writes the interface description (Schnittstellenbeschreibung) into the file pszDatei; the file is
// replaced only when the whole text was written. The name is the caller's, taken as given (a link
// there is followed); the new file beside it is only ever a new one.
extern "C" __attribute__((visibility("default"))) HRESULT DllWriteInterfaceDescription(const char* pszDatei)
{
    // A null pointer and an empty name are both refused before any file is touched.
    if (!pszDatei || !*pszDatei)
        return E_INVALIDARG;
    // The description is complete before WriteWholeFile is entered, since it is an argument. An
    // Exception becomes an error code here because callers of a C entry point expect an HRESULT.
    try
    {
        VclFileIo::WriteWholeFile(AnsiString(pszDatei), RbgPreviewX::Schnittstellenbeschreibung(),
                                  VclFileIo::TNameOf::User);
    }
    catch (const Exception&)
    {
        return STG_E_WRITEFAULT;
    }
    return S_OK;
}
