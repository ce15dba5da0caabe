// The real plug-in through Platform/Com, offscreen: registered in a temporary registry, created by
// class id, called late-bound by name as the preview host calls it.
#include "Com.h"
#include "Messages.h"
#include "TQtDispatch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QMainWindow>
#include <QSignalSpy>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Loads the built plug-in library, lets it register itself in an INI file made for the test,
// creates its controls by class id and drives them through IDispatch. The fixture owns the
// registry file, the library handle and one dispatch pointer; Erzeugen fills that pointer, and
// Rufe turns a member name and arguments into an Invoke. Most checks compare what a setter was
// given with what the matching getter returns, while others look at the proxy's Qt object, a
// window or an event sink. The order matters: the environment variable is set before the library
// registers, COM is initialised before creation, and the object is released before COM is shut
// down.
const CLSID clsidPreview{0x2B4D2CB6, 0xB211, 0x416D, {0x8C, 0x7A, 0x6A, 0x6A, 0xDC, 0x22, 0x2A, 0xAC}};
const CLSID clsidEnum{0x23CB9441, 0x4851, 0x4B13, {0x8D, 0x08, 0x36, 0x7A, 0xA2, 0x4C, 0x52, 0x5A}};
const CLSID clsidZeichensatz{0xDCE319FE, 0xC1A4, 0x4C01, {0x94, 0x93, 0xD0, 0x15, 0x64, 0xB4, 0x00, 0x48}};

// The position in this table is part of the contract: entry i must have dispatch id i + 1, so
// ShowPreview is 1 and IsContextMenuEnabled is 64. A name inserted in the middle shifts the
// expected id of all that follow.
const char* const asMitglieder[64] = {
    "ShowPreview", "IsPreviewVisible", "ShowBroken", "IsBroken", "SetOverrideFlags", "GetOverrideFlags",
    "SetDisplayIllumination", "IsDisplayIlluminated", "SetSymbol", "GetSymbol", "SetSymbols", "GetSymbols",
    "Set7Segment", "Get7Segment", "SetLEDs", "GetLEDs", "SetButtonConfig", "GetButtonConfig",
    "SetDisplayIlluminationColor", "GetDisplayIlluminationColor", "SetLEDIlluminationColor",
    "GetLEDIlluminationColor", "SetContrastRatio", "GetContrastRatio", "SetLogicalButtonAdressing",
    "HasLogicalButtonAdressing", "SetParametersHexString", "GetParametersHexString", "SetParametersHexStringIndex",
    "GetParametersHexStringIndex", "SetBackgroundImage", "GetBackgroundImage", "SetPreviewSize", "GetPreviewSize",
    "GetPreviewSizeX", "GetPreviewSizeY", "SetPreviewPos", "GetPreviewPosX", "GetPreviewPosY", "PlayBeeperConfig",
    "StopBeeper", "ShowImageEditor", "IsImageEditorVisible", "IsImageEditorDirty", "ShowCharacterSet",
    "IsCharacterSetVisible", "IsCharacterEditorDirty", "SetCharacterImage", "GetCharacterImage", "SimulateE2IWrite",
    "SetEditorBackgroundColor", "GetEditorBackgroundColor", "SetEditorPixelOffColor", "GetEditorPixelOffColor",
    "SetEditorPixelOnColor", "GetEditorPixelOnColor", "SetLanguage", "GetPreviewHWND", "SetEventTargetHWND",
    "GetEventTargetHWND", "SetEventMessageId", "GetEventMessageId", "EnableContextMenu", "IsContextMenuEnabled"};

// Widens byte by byte without decoding, so it is right for ASCII only; a UTF-8 umlaut would become
// two wrong characters.
std::u16string W(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

HRESULT Id(IDispatch* p, const std::string& sName, DISPID& id)
{
    // GetIDsOfNames takes an array of writable string pointers, so the widened name needs a local
    // that lives through the call.
    std::u16string w = W(sName);
    LPOLESTR ap[] = {w.data()};
    return p->GetIDsOfNames(IID_NULL, ap, 1, LOCALE_USER_DEFAULT, &id);
}

class TPluginTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // QApplication keeps a reference to argc and uses argv for as long as it lives, so these
        // must outlast this function; hence static.
        static int argc = 1;
        static char sName[] = "RbgPreviewXPluginTests";
        static char* argv[] = {sName, nullptr};
        // A process may hold one QApplication. This function runs for the plain fixture and again
        // for the parameterised one derived from it, and the second run finds the first one's
        // instance.
        if (!QApplication::instance())
            s_pApp = new QApplication(argc, argv);
    }

    void SetUp() override
    {
        // The process id in the name keeps test processes running at the same time from sharing a
        // registry file.
        Registry = std::filesystem::temp_directory_path() / ("RbgPreviewXRegistry" + std::to_string(::getpid()) + ".ini");
        std::filesystem::remove(Registry);
        // An entry that does not belong to the plug-in. The test of unregistering checks that it
        // is still there afterwards.
        std::ofstream(Registry) << "[Anderes]\r\nWert=1\r\n";
        // Must come before DllRegisterServer, which would otherwise not write its entries to this
        // file.
        setenv("KAV_COM_REGISTRY", Registry.c_str(), 1);
        // RTLD_NOW makes an unresolved symbol fail here, with its name in dlerror, rather than at
        // some later call. RTLD_LOCAL keeps the library's symbols out of the global scope, so its
        // exports are fetched through the handle with dlsym.
        pPlugin = ::dlopen(KAV_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(pPlugin, nullptr) << ::dlerror();
        ASSERT_EQ(Aufruf("DllRegisterServer"), S_OK);
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
    }
    void TearDown() override
    {
        // The pointer is null when a test created nothing or its creation failed; TearDown runs
        // even after a fatal failure in SetUp. The release comes before CoUninitialize, as an
        // interface must not be used after COM is shut down.
        if (pDispatch)
            pDispatch->Release();
        CoUninitialize();
        unsetenv("KAV_COM_REGISTRY");
        std::filesystem::remove(Registry);
    }
    HRESULT Aufruf(const char* sFunktion)
    {
        // dlsym returns null for an export that does not exist; E_FAIL then fails the caller's
        // S_OK check instead of a call through a null pointer ending the whole run.
        auto fn = reinterpret_cast<HRESULT (*)()>(::dlsym(pPlugin, sFunktion));
        return fn ? fn() : E_FAIL;
    }
    // Leaves exactly one reference, in pDispatch, which TearDown gives back; the IUnknown
    // reference from the creation is dropped here. A failing ASSERT returns from this helper but
    // not from the test, so a test that goes on to use the pointer directly can check it for null
    // first.
    void Erzeugen(const CLSID& clsid)
    {
        IUnknown* pUnknown = nullptr;
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&pUnknown)), S_OK);
        ASSERT_EQ(pUnknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pDispatch)), S_OK);
        pUnknown->Release();
    }
    // A call by name with its arguments given first to last; they go last first.
    HRESULT Rufe(const std::string& sName, std::vector<VARIANT> aArgumente, VARIANT* pErgebnis,
                 std::uint16_t wFlags = DISPATCH_METHOD)
    {
        DISPID id = 0;
        const HRESULT hr = Id(pDispatch, sName, id);
        if (hr < 0)
            return hr;
        // For {I4(0), Text("00")} rgvarg[0] becomes the text and rgvarg[1] the number. Without the
        // reversal, members with two arguments of different types would be refused with
        // DISP_E_TYPEMISMATCH.
        std::reverse(aArgumente.begin(), aArgumente.end());
        DISPPARAMS d;
        d.rgvarg = aArgumente.data();
        d.cArgs = static_cast<unsigned>(aArgumente.size());
        EXCEPINFO e;
        unsigned nArgErr = 0;
        const HRESULT r = pDispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, wFlags, &d, pErgebnis, &e, &nArgErr);
        // The caller owns the description string of an exception; SysFreeString accepts null.
        SysFreeString(e.bstrDescription);
        // The call consumes its arguments: strings from Text and arrays from Bild are freed here,
        // so a test must not use them again. A VT_BYREF argument does not own what it points to,
        // so the strings returned that way stay with the test.
        for (VARIANT& v : aArgumente)
            VariantClear(&v);
        return r;
    }
    static VARIANT I4(int n) { VARIANT v; v.vt = VT_I4; v.lVal = n; return v; }
    static VARIANT Text(const std::string& s) { VARIANT v; v.vt = VT_BSTR; v.bstrVal = SysAllocString(W(s).c_str()); return v; }
    // VARIANT_TRUE is -1, not 1, which is why the tests compare boolVal with the constant.
    static VARIANT Bool(bool b) { VARIANT v; v.vt = VT_BOOL; v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE; return v; }
    // A picture crosses as its PNG file's bytes.
    static VARIANT Bild(const QImage& img)
    {
        QByteArray a;
        QBuffer b(&a);
        // The PNG is encoded into memory: the buffer writes into a, whose size then gives the
        // length of the safe array.
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        VARIANT v;
        v.vt = VT_ARRAY | VT_UI1;
        // A one-dimensional byte array with lower bound 0, one element per file byte. The variant
        // owns it, and Rufe frees it after the call.
        v.parray = SafeArrayCreateVector(VT_UI1, 0, static_cast<std::uint32_t>(a.size()));
        std::copy(a.begin(), a.end(), static_cast<char*>(v.parray->pvData));
        return v;
    }
    static QImage AusBild(VARIANT& v)
    {
        // A variant of another type, or bytes that are no picture, leave the image null, so the
        // size and pixel checks of the tests fail instead of reading foreign memory.
        QImage img;
        if (v.vt == (VT_ARRAY | VT_UI1) && v.parray)
            img.loadFromData(QByteArray(static_cast<const char*>(v.parray->pvData),
                                        static_cast<qsizetype>(v.parray->rgsabound[0].cElements)));
        // Frees the array only after the bytes have been copied and decoded; r can then take the
        // next result.
        VariantClear(&v);
        return img;
    }

    static QApplication* s_pApp;
    std::filesystem::path Registry;
    void* pPlugin = nullptr;
    IDispatch* pDispatch = nullptr;
};

QApplication* TPluginTest::s_pApp = nullptr;

TEST_F(TPluginTest, RegisteredCreatedByClassIdAndItsSixtyFourMembersResolveInOrder)
{
    std::ifstream f(Registry);
    const std::string sText((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The entry names the plug-in by KAV_PLUGIN_FILE, not by the path it was loaded from. Section,
    // value and threading model are searched as one piece, so their order and the CR LF line ends
    // count as well.
    EXPECT_NE(sText.find("[/CLSID/{2B4D2CB6-B211-416D-8C7A-6A6ADC222AAC}/InProcServer32]\r\n@=" KAV_PLUGIN_FILE
                         "\r\nThreadingModel=Both"),
              std::string::npos)
        << sText;
    Erzeugen(clsidPreview);
    ASSERT_NE(pDispatch, nullptr);
    for (int i = 0; i < 64; ++i)
    {
        DISPID id = 0;
        EXPECT_EQ(Id(pDispatch, asMitglieder[i], id), S_OK) << asMitglieder[i];
        EXPECT_EQ(id, i + 1) << asMitglieder[i];
    }
    // Slots and signals of the Qt object are not callable from the host just because the
    // meta-object knows them: deleteLater comes from QObject, ForwardButtonClick is a protected
    // slot and ButtonClicked is an event.
    for (const char* s : {"deleteLater", "ForwardButtonClick", "ButtonClicked", "Core"})
    {
        DISPID id = 0;
        EXPECT_EQ(Id(pDispatch, s, id), DISP_E_UNKNOWNNAME) << s;
    }
}

// The interface description lists each class's enumerations with their values, properties, members
// in call order and events, by name; the colour properties are the values of their Get/Set pairs.
TEST_F(TPluginTest, InterfaceDescriptionListsEnumerationsPropertiesMembersAndEvents)
{
    auto fn = reinterpret_cast<HRESULT (*)(const char*)>(::dlsym(pPlugin, "DllWriteInterfaceDescription"));
    ASSERT_NE(fn, nullptr);
    const std::filesystem::path Datei = Registry.parent_path() / ("RbgPreviewX" + std::to_string(::getpid()) + ".idl");
    ASSERT_EQ(fn(Datei.c_str()), S_OK);
    std::ifstream f(Datei);
    const std::string sText((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The text is already in memory. Removing the file makes the second successful call below
    // create it afresh, with the link beside it.
    std::filesystem::remove(Datei);
    // A path that cannot work is reported as a result code: an empty one as an invalid argument,
    // one in a folder that does not exist as a write fault.
    EXPECT_EQ(fn(""), E_INVALIDARG);
    EXPECT_EQ(fn((Registry.parent_path() / "kein-ordner-da" / "x.idl").c_str()), STG_E_WRITEFAULT);
    // A link beside the file, at a name a temporary file could take, is never written through.
    const std::filesystem::path Ziel = Registry.parent_path() / ("kostbar" + std::to_string(::getpid()));
    std::ofstream(Ziel, std::ios::binary) << "kostbar";
    // The call must still succeed with this name taken. Had it opened the name for writing, the
    // link would have led it to Ziel and "kostbar" would be gone.
    std::filesystem::create_symlink(Ziel, Datei.string() + ".tmp");
    EXPECT_EQ(fn(Datei.c_str()), S_OK);
    {
        std::ifstream z(Ziel, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(z), {}), "kostbar");
    }
    // Removing a link deletes the link and not its target, so both are listed.
    for (const auto& p : {Datei, Ziel, std::filesystem::path(Datei.string() + ".tmp")})
        std::filesystem::remove(p);
    // Neighbouring literals join into one fragment, and order is checked only within a fragment.
    // The one with the properties therefore also fixes that they come before the methods and that
    // ShowPreview follows directly. The flags add up: OVERRIDE_DISPLAY is 1 + 2 + 4 + 8 + 16 = 31,
    // and OVERRIDE_ALL is 31 + 32 + 64 = 127.
    for (const char* s :
         {"library RbgPreviewX {B2300433-5298-4351-9DA8-64879AF9B412}\n",
          "\ncoclass Vexa_Bramwel_KavRbgPreview {2B4D2CB6-B211-416D-8C7A-6A6ADC222AAC}\n"
          "  interface {9F5C4A32-EAAF-44A0-8E80-EC7A1818DF8B}\n  events {E21AA51C-40B2-44B3-8EF3-82E320712FEC}\n",
          "  enum eOverrideFlags_t { OVERRIDE_NONE = 0, OVERRIDE_CONTRAST = 1, OVERRIDE_SYMBOLS = 2, "
          "OVERRIDE_7SEGMENT = 4, OVERRIDE_MATRIX = 8, OVERRIDE_BACKLIGHT = 16, OVERRIDE_DISPLAY = 31, "
          "OVERRIDE_LEDS = 32, OVERRIDE_BEEPER = 64, OVERRIDE_ALL = 127 }\n",
          "SYMBOL_ATTENTION = 32768, SYMBOL_DOWN = 65536, SYMBOL_UP = 131072 }\n",
          "  enum eLEDs_t { LED_1 = 1,", "LED_8 = 128, LED_KNOB = 256 }\n", "  enum eButtons_t { BUTTON_KNOB = 0,",
          "  enum eParametersPart_t { PARAMETERS_COMPLETE = 0,", "RAW_CHARACTER_SET_DATA = 29, E2I_REGISTER_TABLE = 30 }\n",
          "  property QColor clrEditorPixelOn\n  property QColor clrEditorPixelOff\n"
          "  property QColor clrEditorBackground\n  property QColor clrLEDIllumination\n"
          "  property QColor clrDisplayIllumination\n  method void ShowPreview(bool bShow)\n",
          "  method bool SetParametersHexString(int ePart, QByteArray strData)\n",
          "  method bool IsContextMenuEnabled()\n  event void ButtonClicked(int iButton)\n",
          "  event void CharacterImageChanged(int nCode)\n", "\ncoclass Vexa_Bramwel_EnumProcessor ",
          "\ncoclass Vexa_Bramwel_CharacterSetCtrl "})
        EXPECT_NE(sText.find(s), std::string::npos) << s << "\n--- in ---\n" << sText;
    EXPECT_EQ(sText.find("ForwardButtonClick"), std::string::npos) << "protected slots are no members";

    Erzeugen(clsidPreview);
    // Goes round the dispatch interface to the Qt object behind it, so that properties and slots
    // can be reached through Qt's meta-object.
    QObject* pProxy = dynamic_cast<TQtDispatch*>(pDispatch)->Objekt();
    EXPECT_EQ(pProxy->property("clrLEDIllumination").value<QColor>(), QColor(255, 179, 73));
    EXPECT_EQ(pProxy->property("clrDisplayIllumination").value<QColor>(), QColor(243, 255, 242));
    // Written as a property and read through the getter, which shows that both work on the same
    // value.
    ASSERT_TRUE(pProxy->setProperty("clrEditorPixelOn", QColor(1, 2, 3)));
    QColor c;
    ASSERT_TRUE(QMetaObject::invokeMethod(pProxy, "GetEditorPixelOnColor", Q_RETURN_ARG(QColor, c)));
    EXPECT_EQ(c, QColor(1, 2, 3));
}

TEST_F(TPluginTest, PartZeroWrittenAndReadBackByNameInCapitals)
{
    Erzeugen(clsidPreview);
    std::string sHex;
    // Builds 9940 bytes, that is 19880 digits, alternating a5 and 0f. The letters are lower case
    // on purpose, since the answer is expected in capitals.
    for (int i = 0; i < 9940; ++i)
        sHex += "ab"[i % 2] == 'a' ? "a5" : "0f";
    VARIANT r;
    // The line end after the digits is accepted and is not part of the data: the text read back is
    // compared with the digits alone.
    ASSERT_EQ(Rufe("SetParametersHexString", {I4(0), Text(sHex + "\r\n")}, &r), S_OK);
    EXPECT_EQ(r.vt, VT_BOOL);
    EXPECT_EQ(r.boolVal, VARIANT_TRUE);
    ASSERT_EQ(Rufe("GetParametersHexString", {I4(0)}, &r), S_OK);
    ASSERT_EQ(r.vt, VT_BSTR);
    // Takes the length from the BSTR itself. Narrowing each UTF-16 unit to a char loses nothing,
    // as the text expected here is hex digits.
    std::string sZurueck(r.bstrVal, r.bstrVal + SysStringLen(r.bstrVal));
    VariantClear(&r);
    std::string sGross = sHex;
    for (char& c : sGross)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(sZurueck, sGross);
    // Three register bytes in hex: 0E, 0C and 19 are 14, 12 and 25, the date 14.12.25.
    ASSERT_EQ(Rufe("SimulateE2IWrite", {I4(34), Text("0E0C19"), Bool(false)}, &r), S_OK);
    EXPECT_EQ(std::u16string(r.bstrVal), u"Success");
    VariantClear(&r);
    ASSERT_EQ(Rufe("SetEventMessageId", {I4(49500)}, &r), S_OK);
    ASSERT_EQ(Rufe("GetEventMessageId", {}, &r), S_OK);
    EXPECT_EQ(r.lVal, 49500);
    EXPECT_EQ(Rufe("GetEventTargetHWND", {}, &r), S_OK);
    EXPECT_EQ(r.lVal, 0);
    // Both refusals come from the dispatch layer as result codes: one argument too few, then the
    // right number in the wrong order.
    EXPECT_EQ(Rufe("SetParametersHexString", {I4(0)}, &r), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Rufe("SetParametersHexString", {Text("00"), I4(0)}, &r), DISP_E_TYPEMISMATCH);
}

TEST_F(TPluginTest, EventsAreEmittedAndPostedToTheTargetWithTheMessageId)
{
    Erzeugen(clsidPreview);
    QObject* pProxy = dynamic_cast<TQtDispatch*>(pDispatch)->Objekt();
    std::vector<std::array<std::uintptr_t, 3>> aPost;
    // Records message id, wParam and lParam of whatever the window receives. The vector is
    // captured by reference, so the window is destroyed before the test ends.
    const HWND hZiel = CreateStandInWindow([&](HWND, UINT nMsg, WPARAM w, LPARAM l) {
        aPost.push_back({nMsg, static_cast<std::uintptr_t>(w), static_cast<std::uintptr_t>(l)});
        return LRESULT(0);
    }, "Vorschau-Host");
    VARIANT r;
    ASSERT_EQ(Rufe("SetEventTargetHWND", {I4(static_cast<int>(reinterpret_cast<std::intptr_t>(hZiel)))}, &r), S_OK);
    QSignalSpy Knopf(pProxy, SIGNAL(ButtonClicked(int))), Zeile(pProxy, SIGNAL(LineClicked(int)));
    // The Forward slots are protected, so they are called by name through the meta-object, as if
    // the preview itself had reported the click.
    QMetaObject::invokeMethod(pProxy, "ForwardButtonClick", Q_ARG(int, 3));
    QMetaObject::invokeMethod(pProxy, "ForwardLineClick", Q_ARG(int, 17));
    // Posted messages wait in the queue until they are pumped; without this aPost would still be
    // empty.
    ProcessMessages();
    ASSERT_EQ(aPost.size(), 2u);
    // wParam is the number of the event, lParam its argument: ButtonClicked is 1 and LineClicked
    // 3, the same numbers the event sink receives as dispatch ids.
    EXPECT_EQ(aPost[0], (std::array<std::uintptr_t, 3>{17969, 1, 3})) << "the initial message id";
    EXPECT_EQ(aPost[1], (std::array<std::uintptr_t, 3>{17969, 3, 17}));
    // Target 0: nothing is posted, the signal still goes out.
    ASSERT_EQ(Rufe("SetEventTargetHWND", {I4(0)}, &r), S_OK);
    QMetaObject::invokeMethod(pProxy, "ForwardButtonClick", Q_ARG(int, 5));
    ProcessMessages();
    EXPECT_EQ(aPost.size(), 2u);
    // Two clicks, 3 and 5, were emitted, but only the first was posted.
    EXPECT_EQ(Knopf.count(), 2);
    EXPECT_EQ(Zeile.count(), 1);
    DestroyWindow(hZiel);
}

// Each of the three classes: registered, and its class id yields its control.
struct TKlassenFall
{
    const char* sName;
    CLSID clsid;
    const char* sRegistry;  // the class id as the registry names it
    const char* sKlasse;    // the control's Qt class
    const char* sMitglied;  // a member only that control has
};

// A failing row shows its name.
inline void PrintTo(const TKlassenFall& f, std::ostream* os)
{
    *os << f.sName;
}

// Inherits the whole fixture, so each row of the table runs with its own fresh registration and
// its own object.
class TKlassenTest : public TPluginTest, public testing::WithParamInterface<TKlassenFall>
{
};

TEST_P(TKlassenTest, ClassIdYieldsItsControl)
{
    std::ifstream f(Registry);
    const std::string sText((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(sText.find(std::string("[/CLSID/") + GetParam().sRegistry + "/InProcServer32]\r\n@=" KAV_PLUGIN_FILE
                         "\r\nThreadingModel=Both"),
              std::string::npos)
        << sText;
    Erzeugen(GetParam().clsid);
    ASSERT_NE(pDispatch, nullptr);
    // metaObject is virtual, so this is the name of the actual class, with its namespace, whatever
    // pointer type is used to ask.
    EXPECT_STREQ(dynamic_cast<TQtDispatch*>(pDispatch)->Objekt()->metaObject()->className(), GetParam().sKlasse);
    DISPID id = 0;
    EXPECT_EQ(Id(pDispatch, GetParam().sMitglied, id), S_OK);
}

// The last argument names the instances after their row, which gives names such as
// Klassen/TKlassenTest.ClassIdYieldsItsControl/Preview. GoogleTest needs these names to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Klassen, TKlassenTest,
    testing::Values(TKlassenFall{"Preview", clsidPreview, "{2B4D2CB6-B211-416D-8C7A-6A6ADC222AAC}",
                                 "RbgPreviewX::TDlgKavPreviewProxy", "ShowPreview"},
                    TKlassenFall{"EnumProcessor", clsidEnum, "{23CB9441-4851-4B13-8D08-367AA24C525A}",
                                 "RbgPreviewX::TEnumProcessorProxy", "EnumGetNumValues"},
                    TKlassenFall{"CharacterSet", clsidZeichensatz, "{DCE319FE-C1A4-4C01-9493-D01564B40048}",
                                 "RbgPreviewX::TCtrlCharacterSet", "SetCharacterImageHexString"}),
    [](const auto& Info) { return std::string(Info.param.sName); });

TEST_F(TPluginTest, TheCharacterSetControlAnswersByName)
{
    Erzeugen(clsidZeichensatz);
    ASSERT_NE(pDispatch, nullptr);
    VARIANT r;
    // One glyph is 16 hex digits, 8 bytes. All of them must come back unchanged, the last two
    // included.
    ASSERT_EQ(Rufe("SetCharacterImageHexString", {I4(65), Text("FF818181818100C0")}, &r), S_OK);
    EXPECT_EQ(r.boolVal, VARIANT_TRUE);
    ASSERT_EQ(Rufe("GetCharacterImageHexString", {I4(65)}, &r), S_OK);
    ASSERT_EQ(r.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(r.bstrVal), u"FF818181818100C0");
    VariantClear(&r);
    // The call itself succeeds and the refusal is in the returned value. 256 is the first index
    // past the font's 0 to 255.
    ASSERT_EQ(Rufe("SetCharacterImageHexString", {I4(256), Text("00")}, &r), S_OK);
    EXPECT_EQ(r.boolVal, VARIANT_FALSE) << "an index outside the font";
}

TEST_F(TPluginTest, TheEnumProcessorIsCreatedAndAnswersByReference)
{
    Erzeugen(clsidEnum);
    VARIANT r;
    // The first string stands for 4680 zero bytes. The second holds two texts that each end in a
    // zero byte, 4E4E00 and 6E6E00, which come back below as NN and nn.
    ASSERT_EQ(Rufe("EnumSetConfigHexStrings", {Text(std::string(2 * 4680, '0')), Text("4E4E006E6E00")}, &r), S_OK);
    EXPECT_EQ(r.boolVal, VARIANT_TRUE);
    BSTR s1 = nullptr, s2 = nullptr;
    VARIANT a, b;
    // Output arguments: the member stores new strings through these pointers, so s1 and s2 must
    // outlive the call. They start as null and belong to the test afterwards.
    a.vt = b.vt = VT_BSTR | VT_BYREF;
    a.pbstrVal = &s1, b.pbstrVal = &s2;
    ASSERT_EQ(Rufe("EnumGetValue", {I4(-1), I4(0), a, b}, &r), S_OK);
    EXPECT_EQ(r.boolVal, VARIANT_TRUE);
    EXPECT_EQ(std::u16string(s1), u"NN");
    EXPECT_EQ(std::u16string(s2), u"nn");
    SysFreeString(s1);
    SysFreeString(s2);
}

// Colours (OLE_COLOR, 0x00BBGGRR) and pictures (PNG files) through the members by name, and the
// colour properties; before, the setters failed and the getters answered success with nothing.
TEST_F(TPluginTest, ColoursPicturesAndColourPropertiesOfThePreview)
{
    Erzeugen(clsidPreview);
    VARIANT r;
    // Red is the lowest byte: 0x030201 is red 1, green 2, blue 3.
    ASSERT_EQ(Rufe("SetEditorPixelOnColor", {I4(0x030201)}, &r), S_OK);
    ASSERT_EQ(Rufe("GetEditorPixelOnColor", {}, &r), S_OK);
    EXPECT_EQ(r.vt, VT_I4);
    EXPECT_EQ(r.lVal, 0x030201);
    ASSERT_EQ(Rufe("clrEditorPixelOn", {}, &r, DISPATCH_PROPERTYGET), S_OK);
    EXPECT_EQ(r.lVal, 0x030201) << "the property is its Get/Set pair";
    ASSERT_EQ(Rufe("clrLEDIllumination", {}, &r, DISPATCH_PROPERTYGET), S_OK);
    EXPECT_EQ(r.lVal, 0x49B3FF) << "RGB 255, 179, 73";
    // Here the property is written and the getter read, the reverse of the check on
    // clrEditorPixelOn above.
    ASSERT_EQ(Rufe("clrDisplayIllumination", {I4(0x0000FF)}, &r, DISPATCH_PROPERTYPUT), S_OK);
    ASSERT_EQ(Rufe("GetDisplayIlluminationColor", {}, &r), S_OK);
    EXPECT_EQ(r.lVal, 0x0000FF);

    QImage Start(133, 48, QImage::Format_RGB32);
    Start.fill(Qt::white);
    // One black dot off the diagonal, checked together with its white neighbour at (6, 6), shows
    // up swapped axes, a shift by one column and inverted colours.
    Start.setPixel(5, 6, qRgb(0, 0, 0));
    ASSERT_EQ(Rufe("SetBackgroundImage", {Bild(Start)}, &r), S_OK);
    ASSERT_EQ(Rufe("GetBackgroundImage", {}, &r), S_OK);
    const QImage Zurueck = AusBild(r);
    ASSERT_EQ(Zurueck.size(), QSize(133, 48));
    EXPECT_EQ(Zurueck.pixel(5, 6), qRgb(0, 0, 0));
    EXPECT_EQ(Zurueck.pixel(6, 6), qRgb(255, 255, 255));

    QImage Glyphe(6, 10, QImage::Format_RGB32);
    Glyphe.fill(Qt::white);
    Glyphe.setPixel(0, 0, qRgb(0, 0, 0));
    ASSERT_EQ(Rufe("SetCharacterImage", {I4(65), Bild(Glyphe)}, &r), S_OK);
    ASSERT_EQ(Rufe("GetParametersHexStringIndex", {I4(29), I4(65)}, &r), S_OK);
    // Reads the picture back as raw font data, part 29 at index 65. The dot at column 0, row 0 is
    // the top bit of the first byte, hence 80.
    EXPECT_EQ(std::u16string(r.bstrVal), u"8000000000000000");
    VariantClear(&r);
    ASSERT_EQ(Rufe("GetCharacterImage", {I4(65)}, &r), S_OK);
    EXPECT_EQ(AusBild(r).pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(Rufe("SetCharacterImage", {I4(65), I4(0)}, &r), DISP_E_TYPEMISMATCH);
}

TEST_F(TPluginTest, TheCharacterSetControlTakesCodesPicturesAndColourProperties)
{
    Erzeugen(clsidZeichensatz);
    VARIANT r;
    QImage Glyphe(6, 10, QImage::Format_RGB32);
    Glyphe.fill(Qt::white);
    Glyphe.setPixel(5, 7, qRgb(0, 0, 0));
    ASSERT_EQ(Rufe("SetCharacterImage", {I4(66), Bild(Glyphe)}, &r), S_OK);
    ASSERT_EQ(Rufe("GetCharacterImageHexString", {I4(66)}, &r), S_OK);
    // The counterpart to the corner dot of the preview's glyph: column 5, row 7 is the lowest bit
    // of byte 5. Each of the first six bytes is thus a column, with row 0 in the top bit and row 7
    // in the lowest.
    EXPECT_EQ(std::u16string(r.bstrVal), u"0000000000010000");
    VariantClear(&r);
    ASSERT_EQ(Rufe("GetCharacterImage", {I4(66)}, &r), S_OK);
    EXPECT_EQ(AusBild(r).size(), QSize(6, 10));
    // Unlike SetCharacterImageHexString, which returns false for 256, this member fails in the
    // conversion of its argument, before there is any result.
    EXPECT_EQ(Rufe("GetCharacterImage", {I4(256)}, &r), DISP_E_OVERFLOW) << "a code is one byte";
    ASSERT_EQ(Rufe("clrPixelOn", {}, &r, DISPATCH_PROPERTYGET), S_OK);
    EXPECT_EQ(r.lVal, 0x082010) << "#102008";
    ASSERT_EQ(Rufe("clrBackground", {I4(0x112233)}, &r, DISPATCH_PROPERTYPUT), S_OK);
    ASSERT_EQ(Rufe("GetBackgroundColor", {}, &r), S_OK);
    EXPECT_EQ(r.lVal, 0x112233);
}

// The host's event sink: records the events it is called with.
class TSenke final : public IDispatch
{
public:
    // One entry per Invoke: the event's dispatch id and its arguments in rgvarg order, which is
    // last first. The events tested carry at most one argument, so the order does not show.
    std::vector<std::pair<DISPID, std::vector<int>>> aRufe;
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        *ppv = riid == IID_IUnknown || riid == IID_IDispatch ? this : nullptr;
        return *ppv ? S_OK : E_NOINTERFACE;
    }
    // The sink lives on the test's stack and its lifetime is not counted: the counts are fixed,
    // and Release must not delete anything.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(unsigned*) override { return E_NOTIMPL; }
    // Events arrive by dispatch id, so the sink needs no names.
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, unsigned, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, std::uint16_t, DISPPARAMS* d, VARIANT*, EXCEPINFO*, unsigned*) override
    {
        std::vector<int> a;
        // An argument that is not a 32-bit integer is recorded as -999 and so fails the comparison
        // instead of being read from the wrong union member.
        for (unsigned i = 0; i < d->cArgs; ++i)
            a.push_back(d->rgvarg[i].vt == VT_I4 ? d->rgvarg[i].lVal : -999);
        aRufe.emplace_back(id, a);
        return S_OK;
    }
};

// Each class's events reach a sink advised at the connection point of its events id, numbered in
// the interface description's order.
TEST_F(TPluginTest, EventsReachTheHostsSinkThroughTheConnectionPoint)
{
    Erzeugen(clsidPreview);
    IConnectionPointContainer* pContainer = nullptr;
    ASSERT_EQ(pDispatch->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&pContainer)), S_OK);
    // The same id that the interface description prints after "events" for this class.
    const IID iidEvents{0xE21AA51C, 0x40B2, 0x44B3, {0x8E, 0xF3, 0x82, 0xE3, 0x20, 0x71, 0x2F, 0xEC}};
    IConnectionPoint* pPunkt = nullptr;
    ASSERT_EQ(pContainer->FindConnectionPoint(iidEvents, &pPunkt), S_OK);
    TSenke Senke;
    std::uint32_t nCookie = 0;
    ASSERT_EQ(pPunkt->Advise(&Senke, &nCookie), S_OK);
    QObject* pProxy = dynamic_cast<TQtDispatch*>(pDispatch)->Objekt();
    QMetaObject::invokeMethod(pProxy, "ForwardButtonClick", Q_ARG(int, 3));
    QMetaObject::invokeMethod(pProxy, "ForwardLineClick", Q_ARG(int, 17));
    QMetaObject::invokeMethod(pProxy, "ForwardBackgroundImageChanged");
    QMetaObject::invokeMethod(pProxy, "ForwardCharacterImageChanged", Q_ARG(int, 65));
    // No Invoke for event 2 is expected, as nothing here raises it. BackgroundImageChanged carries
    // no argument, so its list is empty.
    EXPECT_EQ(Senke.aRufe, (std::vector<std::pair<DISPID, std::vector<int>>>{{1, {3}}, {3, {17}}, {4, {}}, {5, {65}}}));
    // Ends the connection while the sink still exists; an event after the test's scope would
    // otherwise reach a destroyed object.
    ASSERT_EQ(pPunkt->Unadvise(nCookie), S_OK);
    pPunkt->Release();
    pContainer->Release();
}

// The host creates the preview without a parent window; showing it activates the window it
// belongs to, the host's main window.
TEST_F(TPluginTest, ShowPreviewActivatesTheHostsMainWindow)
{
    QMainWindow Haupt;
    Haupt.setWindowTitle("Host");
    Haupt.show();
    QWidget Anderes;
    Anderes.show();
    // Another window is made active first, so that the main window becoming active later must come
    // from ShowPreview and not from its own show().
    Anderes.activateWindow();
    // Activation arrives through events, so it cannot be checked straight after the call. This
    // pumps up to 100 rounds, stops as soon as the wanted window is active and otherwise returns
    // false rather than hanging.
    const auto Warte = [](QWidget* pSoll) {
        for (int i = 0; i < 100 && QApplication::activeWindow() != pSoll; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        return QApplication::activeWindow() == pSoll;
    };
    ASSERT_TRUE(Warte(&Anderes));
    Erzeugen(clsidPreview);
    VARIANT r;
    ASSERT_EQ(Rufe("ShowPreview", {Bool(true)}, &r), S_OK);
    EXPECT_TRUE(Warte(&Haupt)) << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
    ASSERT_EQ(Rufe("IsPreviewVisible", {}, &r), S_OK);
    EXPECT_EQ(r.boolVal, VARIANT_TRUE);
    ASSERT_EQ(Rufe("ShowPreview", {Bool(false)}, &r), S_OK);
}

TEST_F(TPluginTest, UnregisteredNotInitialisedAndPathEntriesAreRefused)
{
    ASSERT_EQ(Aufruf("DllUnregisterServer"), S_OK);
    std::ifstream f(Registry);
    const std::string sText((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(sText.find("[Anderes]\r\nWert=1"), std::string::npos) << "only its own entries go";
    EXPECT_EQ(sText.find("CLSID"), std::string::npos) << sText;
    void* pv = nullptr;
    EXPECT_EQ(CoCreateInstance(clsidPreview, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &pv), REGDB_E_CLASSNOTREG);
    // Registers the class by hand with a full path, where the plug-in's own registration writes a
    // file name. The class is then found but its library is refused, hence another code than
    // REGDB_E_CLASSNOTREG.
    ASSERT_TRUE(ComRegisterClass(clsidPreview, KAV_PLUGIN_PATH, "Both"));
    EXPECT_EQ(CoCreateInstance(clsidPreview, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &pv), CO_E_DLLNOTFOUND)
        << "a path in the registry must not choose the code";
    // Puts the proper entry back, so that the refusals below come from the condition under test
    // and not from the path.
    ASSERT_EQ(Aufruf("DllRegisterServer"), S_OK);
    CoUninitialize();
    EXPECT_EQ(CoCreateInstance(clsidPreview, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &pv), CO_E_NOTINITIALIZED);
    // Needed for the checks that follow, and it also balances the CoUninitialize in TearDown.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    // Any non-null outer pointer must be refused. This one points at a local variable and not at
    // an object, so it must be turned away without a call through it.
    IUnknown* pOuter = reinterpret_cast<IUnknown*>(&pv);
    EXPECT_EQ(CoCreateInstance(clsidPreview, pOuter, CLSCTX_INPROC_SERVER, IID_IUnknown, &pv), CLASS_E_NOAGGREGATION);
    const IID iidFremd{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    // The class is found and can be created, but it does not offer this made-up interface.
    EXPECT_EQ(CoCreateInstance(clsidPreview, nullptr, CLSCTX_INPROC_SERVER, iidFremd, &pv), E_NOINTERFACE);
}

} // namespace
