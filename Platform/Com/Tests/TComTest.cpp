// Com: library start per thread, object creation through the registry, and late-bound calls on a
// Qt object's members.
#include "Com.h"
#include "TKlassenFabrik.h"
#include "TQtDispatch.h"

#include <gtest/gtest.h>

#include <QObject>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

class TRechner : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE int Plus(int a, int b) { return a + b; }
public slots:
    bool Nicht(bool b) { return !b; }
    QString Gross(const QString& s) { return s.toUpper(); }
    QByteArray Bytes(const QByteArray& a) { return a + "\xE4"; }
    void Doppelt(int& n, QByteArray& s) { n *= 2, s += s; }
protected slots:
    void Versteckt() {}
};

namespace {

std::u16string W(const char* s)
{
    std::u16string w;
    for (; *s; ++s)
        w += static_cast<char16_t>(static_cast<unsigned char>(*s));
    return w;
}

DISPID Id(IDispatch* p, const char* sName, HRESULT* phr = nullptr)
{
    std::u16string w = W(sName);
    LPOLESTR ap[] = {w.data()};
    DISPID id = 0;
    const HRESULT hr = p->GetIDsOfNames(IID_NULL, ap, 1, LOCALE_USER_DEFAULT, &id);
    if (phr)
        *phr = hr;
    return id;
}

VARIANT I4(int n) { VARIANT v; v.vt = VT_I4; v.lVal = n; return v; }
VARIANT Bool(bool b) { VARIANT v; v.vt = VT_BOOL; v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE; return v; }
VARIANT Text(const std::u16string& s) { VARIANT v; v.vt = VT_BSTR; v.bstrVal = SysAllocString(s.c_str()); return v; }

struct TDispatchTest : testing::Test
{
    IDispatch* p = new TQtDispatch(std::make_unique<TRechner>(), TRechner::staticMetaObject, IID_NULL);
    ~TDispatchTest() override { p->Release(); }

    HRESULT Rufe(const char* sName, std::vector<VARIANT> aArgLetzteZuerst, VARIANT* pErgebnis, unsigned* puArgErr = nullptr)
    {
        DISPPARAMS d;
        d.rgvarg = aArgLetzteZuerst.data();
        d.cArgs = static_cast<unsigned>(aArgLetzteZuerst.size());
        const HRESULT hr = p->Invoke(Id(p, sName), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &d, pErgebnis, nullptr, puArgErr);
        for (VARIANT& v : aArgLetzteZuerst)
            VariantClear(&v);
        return hr;
    }
};

TEST_F(TDispatchTest, MembersAreTheStopClassesPublicSlotsAndInvokablesInOrder)
{
    // moc lists the slots first, then the invokables, each in declaration order.
    EXPECT_EQ(Id(p, "nicht"), 1) << "names match without regard to case";
    EXPECT_EQ(Id(p, "Doppelt"), 4);
    EXPECT_EQ(Id(p, "Plus"), 5);
    for (const char* s : {"Versteckt", "deleteLater", "destroyed", "Fehlt"})
    {
        HRESULT hr = S_OK;
        EXPECT_EQ(Id(p, s, &hr), DISPID_UNKNOWN) << s;
        EXPECT_EQ(hr, DISP_E_UNKNOWNNAME) << s;
    }
}

TEST_F(TDispatchTest, ArgumentsLastFirstAndResultsByKind)
{
    VARIANT r;
    ASSERT_EQ(Rufe("Plus", {I4(2), I4(40)}, &r), S_OK);
    EXPECT_EQ(r.vt, VT_I4);
    EXPECT_EQ(r.lVal, 42);
    ASSERT_EQ(Rufe("Nicht", {Bool(false)}, &r), S_OK);
    EXPECT_EQ(r.vt, VT_BOOL);
    EXPECT_EQ(r.boolVal, VARIANT_TRUE);
    ASSERT_EQ(Rufe("Gross", {Text(u"straße")}, &r), S_OK);
    EXPECT_EQ(std::u16string(r.bstrVal), u"STRASSE");
    VariantClear(&r);
    ASSERT_EQ(Rufe("Bytes", {Text(u"\u00fc")}, &r), S_OK) << "8-bit text is Windows-1252";
    EXPECT_EQ(std::u16string(r.bstrVal), u"\u00fc\u00e4");
    VariantClear(&r);

    std::int32_t n = 21;
    BSTR s = SysAllocString(u"ab");
    VARIANT vn, vs;
    vn.vt = VT_I4 | VT_BYREF, vn.plVal = &n;
    vs.vt = VT_BSTR | VT_BYREF, vs.pbstrVal = &s;
    DISPPARAMS d;
    VARIANT a[] = {vs, vn};
    d.rgvarg = a, d.cArgs = 2;
    ASSERT_EQ(p->Invoke(Id(p, "Doppelt"), IID_NULL, 0, DISPATCH_METHOD, &d, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(n, 42);
    EXPECT_EQ(std::u16string(s), u"abab");
    SysFreeString(s);
}

TEST_F(TDispatchTest, WrongCallsGiveTheirCodes)
{
    VARIANT r;
    unsigned nArgErr = 99;
    EXPECT_EQ(Rufe("Plus", {I4(1)}, &r), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Rufe("Plus", {Bool(true), I4(1)}, &r, &nArgErr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(nArgErr, 0u) << "the index within rgvarg: the last argument";
    EXPECT_EQ(Rufe("Plus", {I4(1), Text(u"x")}, &r, &nArgErr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(nArgErr, 1u);
    DISPID idBenannt = 0;
    VARIANT v = I4(1);
    DISPPARAMS d;
    d.rgvarg = &v, d.cArgs = 1, d.rgdispidNamedArgs = &idBenannt, d.cNamedArgs = 1;
    EXPECT_EQ(p->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &d, &r, nullptr, nullptr), DISP_E_NONAMEDARGS);
    EXPECT_EQ(p->Invoke(99, IID_NULL, 0, DISPATCH_METHOD, &d, &r, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
}

TEST_F(TDispatchTest, TheTraceRecordsEveryInvoke)
{
    std::vector<TComAufruf> aSpur;
    SetComSpur([&](const TComAufruf& a) { aSpur.push_back(a); });
    VARIANT r;
    Rufe("Plus", {I4(2), I4(40)}, &r);
    Rufe("Plus", {I4(2)}, &r);
    SetComSpur({});
    ASSERT_EQ(aSpur.size(), 2u);
    EXPECT_EQ(aSpur[0].sName, "Plus");
    EXPECT_EQ(aSpur[0].asArgumente, (std::vector<std::string>{"40", "2"}));
    EXPECT_EQ(aSpur[1].hr, DISP_E_BADPARAMCOUNT);
}

TEST(TComTest, CoInitializePerThreadAndCreationFailures)
{
    const CLSID clsid{0x2B4D2CB6, 0xB211, 0x416D, {0x8C, 0x7A, 0x6A, 0x6A, 0xDC, 0x22, 0x2A, 0xAC}};
    void* pv = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &pv), CO_E_NOTINITIALIZED);
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    std::thread([] {
        EXPECT_EQ(CoInitialize(nullptr), S_OK) << "each thread starts on its own";
        CoUninitialize();
    }).join();

    const std::filesystem::path Registry = std::filesystem::temp_directory_path() / "ComTestRegistry.ini";
    std::filesystem::remove(Registry);
    setenv("KAV_COM_REGISTRY", Registry.c_str(), 1);
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &pv), REGDB_E_CLASSNOTREG);
    for (const char* s : {"../lib/libRbgPreviewX.so", "/tmp/x.so", "..", "fehlt.so"})
    {
        ASSERT_TRUE(ComRegisterClass(clsid, s, "Both"));
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &pv), CO_E_DLLNOTFOUND) << s;
        EXPECT_EQ(pv, nullptr);
    }
    ASSERT_TRUE(ComUnregisterClass(clsid));
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &pv), REGDB_E_CLASSNOTREG);
    unsetenv("KAV_COM_REGISTRY");
    std::filesystem::remove(Registry);
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &pv), CO_E_NOTINITIALIZED);
}

TEST(TComTest, ClassObjectMakesItsObjectsAndRefusesAggregationAndOtherInterfaces)
{
    HRESULT hrNeu = S_OK;
    int nGemacht = 0;
    void* pv = nullptr;
    ASSERT_EQ(TKlassenFabrik::Geben(
                  [&](IUnknown** ppNeu) {
                      if (hrNeu == S_OK)
                      {
                          *ppNeu = new TQtDispatch(std::make_unique<TRechner>(), TRechner::staticMetaObject, IID_NULL);
                          ++nGemacht;
                      }
                      return hrNeu;
                  },
                  IID_IClassFactory, &pv),
              S_OK);
    auto* pFabrik = static_cast<IClassFactory*>(pv);
    EXPECT_EQ(pFabrik->QueryInterface(IID_IDispatch, &pv), E_NOINTERFACE);
    EXPECT_EQ(pv, nullptr);

    EXPECT_EQ(pFabrik->CreateInstance(pFabrik, IID_IDispatch, &pv), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(pv, nullptr);
    EXPECT_EQ(nGemacht, 0) << "an outer object makes nothing";
    ASSERT_EQ(pFabrik->CreateInstance(nullptr, IID_IDispatch, &pv), S_OK);
    ASSERT_NE(pv, nullptr);
    EXPECT_EQ(Id(static_cast<IDispatch*>(pv), "Plus"), 5) << "the object the maker made";
    static_cast<IDispatch*>(pv)->Release();
    hrNeu = E_UNEXPECTED;
    EXPECT_EQ(pFabrik->CreateInstance(nullptr, IID_IDispatch, &pv), E_UNEXPECTED) << "the maker's error is answered";
    EXPECT_EQ(pv, nullptr);
    EXPECT_EQ(pFabrik->Release(), 0u);
}

TEST(TComTest, GuidsAreComparedAsNumbers)
{
    GUID a, b;
    ASSERT_TRUE(GuidAusText("{2B4D2CB6-B211-416d-8C7A-6A6ADC222AAC}", a));
    ASSERT_TRUE(GuidAusText("{2b4d2cb6-b211-416D-8c7a-6a6adc222aac}", b));
    EXPECT_TRUE(a == b);
    EXPECT_EQ(GuidText(a), "{2B4D2CB6-B211-416D-8C7A-6A6ADC222AAC}");
    EXPECT_FALSE(GuidAusText("2B4D2CB6-B211-416d-8C7A-6A6ADC222AAC", a));
    EXPECT_FALSE(GuidAusText("{2B4D2CB6-B211-416d-8C7A-6A6ADC222AAG}", a));
}

} // namespace

#include "TComTest.moc"
