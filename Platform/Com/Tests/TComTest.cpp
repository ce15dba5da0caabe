// Com: library start per thread, object creation through the registry, and late-bound calls on a
// Qt object's members.
#include "Com.h"
#include "TKlassenFabrik.h"
#include "TQtDispatch.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointF>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

// The plain object behind the dispatch tests and the class object test. Its members get their
// numbers from 1 in the order moc lists them: Nicht 1, Gross 2, Bytes 3, Doppelt 4, Plus 5. Adding
// or moving a public slot shifts the numbers that the tests expect.
class TRechner : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE int Plus(int a, int b) { return a + b; }
public slots:
    bool Nicht(bool b) { return !b; }
    QString Gross(const QString& s) { return s.toUpper(); }
    // Appends the single byte 0xE4, which is ä in Windows-1252 and not valid UTF-8 on its own, so
    // the test can tell which 8-bit encoding the text went through.
    QByteArray Bytes(const QByteArray& a) { return a + "\xE4"; }
    // Both parameters are non-const references, so the new values have to travel back into the
    // caller's VT_BYREF arguments.
    void Doppelt(int& n, QByteArray& s) { n *= 2, s += s; }
protected slots:
    // A protected slot still stands in the meta object. It is here to show that the lookup passes
    // over it and that it takes no number: Plus is 5, not 6.
    void Versteckt() {}
};

// Colours, pictures, a byte, properties and events.
class TMalkasten : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor clrStift READ Stift WRITE SetStift)
    Q_PROPERTY(QImage Leinwand READ Leinwand)
    Q_PROPERTY(QColor clrKaputt READ Kaputt)
public:
    // Three different channel values, so that a swap of red and blue on the way to the OLE colour
    // would show.
    QColor m_clrStift{10, 20, 30};
public slots:
    QColor Stift() const { return m_clrStift; }
    void SetStift(const QColor& c) { m_clrStift = c; }
    QImage Spiegeln(const QImage& img) { return img.mirrored(true, false); }
    int Code(uchar c) { return c; }
    // QPointF stands for a result type that has no VARIANT kind.
    QPointF Punkt() { return {}; }
    void Melden(int n) { emit Gemeldet(n, QStringLiteral("\u00e4")); }
    QImage Leinwand() const { return QImage(); }
    // An invalid colour makes reading the property clrKaputt fail.
    QColor Kaputt() const { return QColor(); }
signals:
    // Events are numbered apart from the members, again from 1: Gemeldet is 1, Leer is 2.
    void Gemeldet(int n, const QString& s);
    void Leer();
};

namespace {

// Widens byte by byte without decoding, which is enough for the ASCII member names. The step
// through unsigned char keeps a byte such as 0xE4 from being sign-extended to 0xFFE4 where char is
// signed.
std::u16string W(const char* s)
{
    std::u16string w;
    for (; *s; ++s)
        w += static_cast<char16_t>(static_cast<unsigned char>(*s));
    return w;
}

// Looks up one name and returns whatever number the object wrote. The local id starts at 0, so a
// DISPID_UNKNOWN in a test was really written by the call. The HRESULT is handed out when phr is
// given.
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
// Allocates a BSTR that belongs to the receiver of the VARIANT; Rufe frees it after the call.
VARIANT Text(const std::u16string& s) { VARIANT v; v.vt = VT_BSTR; v.bstrVal = SysAllocString(s.c_str()); return v; }

// Owns one reference to a dispatch object around a fresh TRechner for each test. No event
// interface is passed, which is what the test without connection points relies on.
struct TDispatchTest : testing::Test
{
    IDispatch* p = new TQtDispatch(std::make_unique<TRechner>(), TRechner::staticMetaObject, IID_NULL);
    ~TDispatchTest() override { p->Release(); }

    // Looks the name up and invokes it as a method. Arguments are given last first, as rgvarg
    // wants them, and are cleared here after the call, so a caller must not clear them again. The
    // result stays with the caller, who has to clear it when it holds a string or an array.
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
    // One name for each reason to be unknown: a protected slot, a public slot and a signal of
    // QObject below the stop class, and a name that does not exist.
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
    // Last first, so a is 40 and b is 2. The sum is the same either way round; the order itself
    // shows in the trace test and in Doppelt, whose parameters differ in kind.
    ASSERT_EQ(Rufe("Plus", {I4(2), I4(40)}, &r), S_OK);
    EXPECT_EQ(r.vt, VT_I4);
    EXPECT_EQ(r.lVal, 42);
    ASSERT_EQ(Rufe("Nicht", {Bool(false)}, &r), S_OK);
    EXPECT_EQ(r.vt, VT_BOOL);
    // VARIANT_TRUE is -1, so a result of 1 would fail here.
    EXPECT_EQ(r.boolVal, VARIANT_TRUE);
    // Upper-casing ß gives SS, so the result is one character longer than the argument and needs a
    // string of its own length.
    ASSERT_EQ(Rufe("Gross", {Text(u"straße")}, &r), S_OK);
    EXPECT_EQ(std::u16string(r.bstrVal), u"STRASSE");
    VariantClear(&r);
    // The ü goes in as the byte 0xFC, the slot adds 0xE4, and the two bytes come back as two
    // characters.
    ASSERT_EQ(Rufe("Bytes", {Text(u"\u00fc")}, &r), S_OK) << "8-bit text is Windows-1252";
    EXPECT_EQ(std::u16string(r.bstrVal), u"\u00fc\u00e4");
    VariantClear(&r);

    // The two variables belong to the test and the variants just point at them. Rufe is bypassed
    // because nothing here may be cleared as an argument.
    std::int32_t n = 21;
    BSTR s = SysAllocString(u"ab");
    VARIANT vn, vs;
    vn.vt = VT_I4 | VT_BYREF, vn.plVal = &n;
    vs.vt = VT_BSTR | VT_BYREF, vs.pbstrVal = &s;
    DISPPARAMS d;
    // The second parameter, the string, comes first in the array.
    VARIANT a[] = {vs, vn};
    d.rgvarg = a, d.cArgs = 2;
    ASSERT_EQ(p->Invoke(Id(p, "Doppelt"), IID_NULL, 0, DISPATCH_METHOD, &d, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(n, 42);
    EXPECT_EQ(std::u16string(s), u"abab");
    // Frees whatever string s points to now: the call wrote abab through pbstrVal, and that string
    // is the test's to free.
    SysFreeString(s);
}

TEST_F(TDispatchTest, WrongCallsGiveTheirCodes)
{
    VARIANT r;
    // Starts at a value that is no argument index, so the 0 below must have been written by the
    // call.
    unsigned nArgErr = 99;
    EXPECT_EQ(Rufe("Plus", {I4(1)}, &r), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Rufe("Plus", {Bool(true), I4(1)}, &r, &nArgErr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(nArgErr, 0u) << "the index within rgvarg: the last argument";
    // Here the first parameter is the wrong one. With two arguments it stands at index 1 of
    // rgvarg.
    EXPECT_EQ(Rufe("Plus", {I4(1), Text(u"x")}, &r, &nArgErr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(nArgErr, 1u);
    DISPID idBenannt = 0;
    VARIANT v = I4(1);
    DISPPARAMS d;
    d.rgvarg = &v, d.cArgs = 1, d.rgdispidNamedArgs = &idBenannt, d.cNamedArgs = 1;
    // Number 2 is Gross, which takes one argument, so the count fits. The argument is no string
    // either, yet the answer is about the named argument.
    EXPECT_EQ(p->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &d, &r, nullptr, nullptr), DISP_E_NONAMEDARGS);
    // The same d still names its argument, so an unknown number is answered ahead of the named
    // argument.
    EXPECT_EQ(p->Invoke(99, IID_NULL, 0, DISPATCH_METHOD, &d, &r, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
}

TEST_F(TDispatchTest, TheTraceRecordsEveryInvoke)
{
    std::vector<TComAufruf> aSpur;
    // The sink holds a reference to the local aSpur, so it has to be taken out again while aSpur
    // still lives; that is done before the first ASSERT could leave the test.
    SetComSpur([&](const TComAufruf& a) { aSpur.push_back(a); });
    VARIANT r;
    Rufe("Plus", {I4(2), I4(40)}, &r);
    Rufe("Plus", {I4(2)}, &r);
    SetComSpur({});
    ASSERT_EQ(aSpur.size(), 2u);
    EXPECT_EQ(aSpur[0].sName, "Plus");
    // The trace lists arguments in declared order, the reverse of rgvarg: {2, 40} is recorded as
    // 40, 2.
    EXPECT_EQ(aSpur[0].asArgumente, (std::vector<std::string>{"40", "2"}));
    // A call refused for its argument count is recorded too, with its code.
    EXPECT_EQ(aSpur[1].hr, DISP_E_BADPARAMCOUNT);
}

// A picture as its PNG file's bytes in a byte vector, and back.
VARIANT Bild(const QImage& img)
{
    QByteArray a;
    QBuffer b(&a);
    b.open(QIODevice::WriteOnly);
    // A null image writes nothing, which leaves an array of zero elements: the form in which no
    // picture travels.
    if (!img.isNull())
        img.save(&b, "PNG");
    VARIANT v;
    v.vt = VT_ARRAY | VT_UI1;
    v.parray = SafeArrayCreateVector(VT_UI1, 0, static_cast<std::uint32_t>(a.size()));
    std::copy(a.begin(), a.end(), static_cast<char*>(v.parray->pvData));
    return v;
}

// Any other kind, a null array or zero elements give a null image. The bytes are decoded into the
// image's own memory, so v may be cleared while the image is still in use.
QImage AusBild(const VARIANT& v)
{
    if (v.vt != (VT_ARRAY | VT_UI1) || !v.parray || v.parray->rgsabound[0].cElements == 0)
        return {};
    return QImage::fromData(QByteArray(static_cast<const char*>(v.parray->pvData),
                                       static_cast<qsizetype>(v.parray->rgsabound[0].cElements)));
}

struct TMalkastenTest : testing::Test
{
    // The last argument is the interface id of the events; the event test asks for its connection
    // point by the same id.
    IDispatch* p = new TQtDispatch(std::make_unique<TMalkasten>(), TMalkasten::staticMetaObject, IID_NULL,
                                   IID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}});
    ~TMalkastenTest() override
    {
        // The event test releases the object itself and sets p to null.
        if (p)
            p->Release();
    }

    // Like the other fixture's Rufe, but the flags can be chosen, and bPutBenannt names the value
    // DISPID_PROPERTYPUT, the form COM prescribes for a property write.
    HRESULT Rufe(const char* sName, std::vector<VARIANT> aArgLetzteZuerst, VARIANT* pErgebnis,
                 std::uint16_t wFlags = DISPATCH_METHOD, unsigned* puArgErr = nullptr, bool bPutBenannt = false)
    {
        DISPPARAMS d;
        DISPID idPut = DISPID_PROPERTYPUT;
        d.rgvarg = aArgLetzteZuerst.data();
        d.cArgs = static_cast<unsigned>(aArgLetzteZuerst.size());
        if (bPutBenannt)
            d.rgdispidNamedArgs = &idPut, d.cNamedArgs = 1;
        const HRESULT hr = p->Invoke(Id(p, sName), IID_NULL, LOCALE_USER_DEFAULT, wFlags, &d, pErgebnis, nullptr, puArgErr);
        for (VARIANT& v : aArgLetzteZuerst)
            VariantClear(&v);
        return hr;
    }
};

TEST_F(TMalkastenTest, ColoursAreOleColoursPicturesPngFilesAndBytesStayInTheirRange)
{
    VARIANT r;
    ASSERT_EQ(Rufe("Stift", {}, &r), S_OK);
    EXPECT_EQ(r.vt, VT_I4);
    // Red 10 is 0x0A, green 20 is 0x14 and blue 30 is 0x1E. Red sits in the lowest byte, which
    // gives 0x1E140A.
    EXPECT_EQ(r.lVal, 0x1E140A) << "0x00BBGGRR";
    ASSERT_EQ(Rufe("SetStift", {I4(0x030201)}, &r), S_OK);
    ASSERT_EQ(Rufe("Stift", {}, &r), S_OK);
    EXPECT_EQ(r.lVal, 0x030201);
    unsigned nArgErr = 9;
    // The set high bit marks an index into the system colours, so the low bits are not red, green
    // and blue.
    EXPECT_EQ(Rufe("SetStift", {I4(static_cast<std::int32_t>(0x80000005))}, &r, DISPATCH_METHOD, &nArgErr), DISP_E_OVERFLOW)
        << "a system colour's index is no colour";
    EXPECT_EQ(nArgErr, 0u);

    // Red on the left and blue on the right; mirrored from side to side, blue has to be at pixel
    // 0.
    QImage img(2, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(0, 0, 255));
    ASSERT_EQ(Rufe("Spiegeln", {Bild(img)}, &r), S_OK);
    ASSERT_EQ(r.vt, VT_ARRAY | VT_UI1);
    const QImage Zurueck = AusBild(r);
    VariantClear(&r);
    ASSERT_EQ(Zurueck.size(), QSize(2, 1));
    EXPECT_EQ(Zurueck.pixel(0, 0), qRgb(0, 0, 255));
    ASSERT_EQ(Rufe("Spiegeln", {Bild(QImage())}, &r), S_OK) << "no bytes: no picture";
    EXPECT_EQ(r.parray->rgsabound[0].cElements, 0u);
    VariantClear(&r);
    VARIANT Kein;
    Kein.vt = VT_ARRAY | VT_UI1;
    Kein.parray = SafeArrayCreateVector(VT_UI1, 0, 3);
    // Rufe clears its copy of Kein, which shares the array pointer, so the array is already freed
    // and Kein is not cleared here.
    EXPECT_EQ(Rufe("Spiegeln", {Kein}, &r), DISP_E_TYPEMISMATCH) << "bytes that are no picture";
    EXPECT_EQ(Rufe("Spiegeln", {I4(1)}, &r), DISP_E_TYPEMISMATCH);

    ASSERT_EQ(Rufe("Code", {I4(65)}, &r), S_OK);
    EXPECT_EQ(r.lVal, 65);
    // uchar holds 0 to 255. Cut to a byte, 256 would arrive as 0 and the -1 below as 255, so both
    // have to be refused.
    EXPECT_EQ(Rufe("Code", {I4(256)}, &r), DISP_E_OVERFLOW);
    EXPECT_EQ(Rufe("Code", {I4(-1)}, &r), DISP_E_OVERFLOW);
}

// A member whose kind cannot travel is known by name but never answers success.
TEST_F(TMalkastenTest, AMemberOfAnotherKindIsNotCalled)
{
    VARIANT r;
    // Id finds the name, and the refusal comes from Invoke.
    EXPECT_EQ(Rufe("Punkt", {}, &r), DISP_E_BADVARTYPE);
    EXPECT_EQ(r.vt, VT_EMPTY);
}

TEST_F(TMalkastenTest, PropertiesAreReadAndWrittenByName)
{
    HRESULT hr = S_OK;
    // The slots take 1 to 8 and the properties follow in declaration order, clrStift first.
    EXPECT_EQ(Id(p, "clrstift", &hr), 9) << "after the eight members";
    EXPECT_EQ(hr, S_OK);
    VARIANT r;
    ASSERT_EQ(Rufe("clrStift", {}, &r, DISPATCH_PROPERTYGET), S_OK);
    EXPECT_EQ(r.lVal, 0x1E140A);
    ASSERT_EQ(Rufe("clrStift", {I4(0x0000FF)}, nullptr, DISPATCH_PROPERTYPUT, nullptr, true), S_OK);
    ASSERT_EQ(Rufe("Stift", {}, &r), S_OK);
    EXPECT_EQ(r.lVal, 0x0000FF) << "the property is the getter's value";
    ASSERT_EQ(Rufe("clrStift", {I4(0x00FF00)}, nullptr, DISPATCH_PROPERTYPUT), S_OK) << "the name may be left out";
    // Callers that cannot tell a property read from a call without arguments set both flags.
    ASSERT_EQ(Rufe("clrStift", {}, &r, DISPATCH_PROPERTYGET | DISPATCH_METHOD), S_OK);
    EXPECT_EQ(r.lVal, 0x00FF00);
    EXPECT_EQ(Rufe("clrStift", {Text(u"rot")}, nullptr, DISPATCH_PROPERTYPUT), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Rufe("clrStift", {I4(1), I4(2)}, nullptr, DISPATCH_PROPERTYPUT), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Rufe("Leinwand", {I4(1)}, nullptr, DISPATCH_PROPERTYPUT), DISP_E_MEMBERNOTFOUND) << "read only";
    ASSERT_EQ(Rufe("Leinwand", {}, &r, DISPATCH_PROPERTYGET), S_OK);
    EXPECT_EQ(r.parray->rgsabound[0].cElements, 0u);
    VariantClear(&r);
    EXPECT_EQ(Rufe("clrKaputt", {}, &r, DISPATCH_PROPERTYGET), DISP_E_EXCEPTION) << "a getter that fails";
    // r was cleared just above, so this shows that the failed getter left no result behind.
    EXPECT_EQ(r.vt, VT_EMPTY);
    EXPECT_EQ(Rufe("SetStift", {I4(1)}, nullptr, DISPATCH_PROPERTYPUT), DISP_E_MEMBERNOTFOUND) << "a member is no property";
}

// The host's side of the events: records every call.
class TSenke final : public IDispatch
{
public:
    // One entry for each event: its number and its arguments as text, in the order of rgvarg.
    std::vector<std::pair<DISPID, std::vector<std::string>>> aRufe;
    ULONG nReferenzen = 1;
    // Advise needs the IDispatch answer; a sink that refuses it cannot be connected, as the last
    // part of the event test shows.
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IDispatch)
        {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++nReferenzen; }
    // Counts without deleting, because the sinks live on the test's stack. The tests read the
    // count to see who holds a reference.
    ULONG Release() override { return --nReferenzen; }
    HRESULT GetTypeInfoCount(unsigned*) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, unsigned, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, std::uint16_t wFlags, DISPPARAMS* d, VARIANT*, EXCEPINFO*, unsigned*) override
    {
        std::vector<std::string> a;
        for (unsigned i = 0; i < d->cArgs; ++i)
        {
            const VARIANT& v = d->rgvarg[i];
            // A kind other than VT_I4 or VT_BSTR is recorded by its number, for instance vt11 for
            // VT_BOOL, so it shows in the comparison.
            a.push_back(v.vt == VT_I4 ? std::to_string(v.lVal)
                        : v.vt == VT_BSTR ? QString::fromUtf16(v.bstrVal).toStdString()
                                           : "vt" + std::to_string(v.vt));
        }
        EXPECT_EQ(wFlags, DISPATCH_METHOD);
        aRufe.emplace_back(id, a);
        return S_OK;
    }
};

TEST_F(TMalkastenTest, EventsReachEveryAdvisedSinkByTheirNumber)
{
    IConnectionPointContainer* pContainer = nullptr;
    ASSERT_EQ(p->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&pContainer)), S_OK);
    IConnectionPoint* pPunkt = nullptr;
    EXPECT_EQ(pContainer->FindConnectionPoint(IID_IDispatch, &pPunkt), CONNECT_E_NOCONNECTION);
    ASSERT_EQ(pContainer->FindConnectionPoint(IID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}}, &pPunkt), S_OK);
    TSenke a, b;
    std::uint32_t nA = 0, nB = 0;
    ASSERT_EQ(pPunkt->Advise(&a, &nA), S_OK);
    ASSERT_EQ(pPunkt->Advise(&b, &nB), S_OK);
    EXPECT_NE(nA, nB);
    EXPECT_EQ(a.nReferenzen, 2u) << "held while advised";
    VARIANT r;
    ASSERT_EQ(Rufe("Melden", {I4(7)}, &r), S_OK);
    // Melden(7) emits Gemeldet(7, ä). The sinks see the string first and the number second.
    const std::vector<std::pair<DISPID, std::vector<std::string>>> aSoll = {{1, {"\u00e4", "7"}}};
    EXPECT_EQ(a.aRufe, aSoll) << "event 1, its arguments last first";
    EXPECT_EQ(b.aRufe, aSoll);
    ASSERT_EQ(pPunkt->Unadvise(nA), S_OK);
    EXPECT_EQ(pPunkt->Unadvise(nA), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(a.nReferenzen, 1u);
    // Emits the signal directly on the Qt object, without an Invoke. Sink a has been unadvised and
    // keeps its one call, while b gets event 2 with no arguments.
    QMetaObject::invokeMethod(dynamic_cast<TQtDispatch*>(p)->Objekt(), "Leer");
    EXPECT_EQ(a.aRufe.size(), 1u);
    ASSERT_EQ(b.aRufe.size(), 2u);
    EXPECT_EQ(b.aRufe[1], (std::pair<DISPID, std::vector<std::string>>{2, {}}));

    class TOhneDispatch final : public IUnknown
    {
    public:
        HRESULT QueryInterface(REFIID, void** ppv) override { return *ppv = nullptr, E_NOINTERFACE; }
        ULONG AddRef() override { return 1; }
        ULONG Release() override { return 1; }
    } Fremd;
    std::uint32_t nFremd = 5;
    // Fremd answers no IDispatch, so it is refused, and the cookie is set from 5 to 0.
    EXPECT_EQ(pPunkt->Advise(&Fremd, &nFremd), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(nFremd, 0u);
    pPunkt->Release();
    pContainer->Release();
    // The last reference goes while b is still advised. That has to bring b from 2 references back
    // to its own 1. Clearing p keeps the fixture from releasing again.
    p->Release();
    p = nullptr;
    EXPECT_EQ(b.nReferenzen, 1u) << "the object's end lets its sinks go";
}

TEST_F(TDispatchTest, AnObjectWithoutEventsHasNoConnectionPoints)
{
    void* pv = nullptr;
    EXPECT_EQ(p->QueryInterface(IID_IConnectionPointContainer, &pv), E_NOINTERFACE);
    EXPECT_EQ(pv, nullptr);
}

TEST(TComTest, CoInitializePerThreadAndCreationFailures)
{
    const CLSID clsid{0x2B4D2CB6, 0xB211, 0x416D, {0x8C, 0x7A, 0x6A, 0x6A, 0xDC, 0x22, 0x2A, 0xAC}};
    void* pv = nullptr;
    // Needs a thread on which COM has not been started, so a test run earlier on this thread must
    // leave no open CoInitialize.
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &pv), CO_E_NOTINITIALIZED);
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    // The second start on the same thread answers S_FALSE but still counts, hence the two
    // CoUninitialize calls at the end.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    std::thread([] {
        EXPECT_EQ(CoInitialize(nullptr), S_OK) << "each thread starts on its own";
        CoUninitialize();
    }).join();

    const std::filesystem::path Registry = std::filesystem::temp_directory_path() / "ComTestRegistry.ini";
    // Drops a file left by an earlier run, so the class is surely not registered at first.
    std::filesystem::remove(Registry);
    setenv("KAV_COM_REGISTRY", Registry.c_str(), 1);
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &pv), REGDB_E_CLASSNOTREG);
    // A path with folders, an absolute path, a bare parent folder and a plain name with no library
    // behind it: each can be registered, and each fails at creation.
    for (const char* s : {"../lib/libRbgPreviewX.so", "/tmp/x.so", "..", "fehlt.so"})
    {
        ASSERT_TRUE(ComRegisterClass(clsid, AnsiString(s), "Both"));
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &pv), CO_E_DLLNOTFOUND) << s;
        EXPECT_EQ(pv, nullptr);
    }
    // One call is enough after four registrations under the same class id.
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
    // The maker lambda is steered through hrNeu and counted through nGemacht, both held by
    // reference, so the test can change its answer between calls.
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
    // Kept apart from pv, which the calls below overwrite.
    auto* pFabrik = static_cast<IClassFactory*>(pv);
    EXPECT_EQ(pFabrik->QueryInterface(IID_IDispatch, &pv), E_NOINTERFACE);
    EXPECT_EQ(pv, nullptr);

    EXPECT_EQ(pFabrik->CreateInstance(pFabrik, IID_IDispatch, &pv), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(pv, nullptr);
    EXPECT_EQ(nGemacht, 0) << "an outer object makes nothing";
    ASSERT_EQ(pFabrik->CreateInstance(nullptr, IID_IDispatch, &pv), S_OK);
    ASSERT_NE(pv, nullptr);
    EXPECT_EQ(Id(static_cast<IDispatch*>(pv), "Plus"), 5) << "the object the maker made";
    // CreateInstance hands its reference to the caller.
    static_cast<IDispatch*>(pv)->Release();
    hrNeu = E_UNEXPECTED;
    EXPECT_EQ(pFabrik->CreateInstance(nullptr, IID_IDispatch, &pv), E_UNEXPECTED) << "the maker's error is answered";
    EXPECT_EQ(pv, nullptr);
    // A count of 0 shows that neither the calls nor passing the factory as outer object left a
    // reference on it.
    EXPECT_EQ(pFabrik->Release(), 0u);
}

TEST(TComTest, GuidsAreComparedAsNumbers)
{
    GUID a, b;
    ASSERT_TRUE(GuidAusText("{2B4D2CB6-B211-416d-8C7A-6A6ADC222AAC}", a));
    ASSERT_TRUE(GuidAusText("{2b4d2cb6-b211-416D-8c7a-6a6adc222aac}", b));
    EXPECT_TRUE(a == b);
    EXPECT_EQ(GuidText(a), "{2B4D2CB6-B211-416D-8C7A-6A6ADC222AAC}");
    // Without braces the text is refused, and so is the one below, whose last digit G is not
    // hexadecimal.
    EXPECT_FALSE(GuidAusText("2B4D2CB6-B211-416d-8C7A-6A6ADC222AAC", a));
    EXPECT_FALSE(GuidAusText("{2B4D2CB6-B211-416d-8C7A-6A6ADC222AAG}", a));
}

} // namespace

#include "TComTest.moc"
