/*
 * Carries late-bound calls to a Qt object and its signals back to COM sinks, using Qt's
 * meta-object data in place of a type library. The constructor fixes the numbering in index lists;
 * GetIDsOfNames turns names into those numbers, and Invoke sends a number on to Methode or
 * Eigenschaft. Both convert VARIANTs to typed QVariants, act on the object and convert the outcome
 * back. In the other direction a relay object catches each connected signal and Ereignis passes it
 * to the advised sinks. The connection-point objects have no count of their own: they share the
 * dispatch object's count and lifetime.
 */
#include "TQtDispatch.h"

#include "AnsiString.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPixmap>
#include <QString>
#include <QVariant>

#include <cstring>
#include <stdexcept>

namespace {

// A function-local static exists from its first use, whatever the order in which other statics are
// initialised. The reference lets SetComSpur replace the function and Invoke test and call it.
std::function<void(const TComAufruf&)>& Spur()
{
    static std::function<void(const TComAufruf&)> fn;
    return fn;
}

// The length comes from the BSTR itself, not from a terminator, so null characters inside the text
// survive. A null BSTR counts as empty text.
QString AusBstr(BSTR s)
{
    return QString::fromUtf16(s ? s : u"", s ? static_cast<qsizetype>(SysStringLen(s)) : 0);
}

BSTR ZuBstr(const QString& s)
{
    // Both sides count UTF-16 units, so size() fits without conversion. The caller owns the new
    // BSTR.
    return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(s.utf16()), static_cast<unsigned>(s.size()));
}

// 8-bit text inside the system is Windows-1252.
QByteArray Ansi(const QString& s)
{
    const AnsiString a = Utf8ToAnsi(s.toUtf8().toStdString());
    return QByteArray(a.data(), a.Length());
}

QString AusAnsi(const QByteArray& a)
{
    return QString::fromStdString(AnsiToUtf8(AnsiString(a.constData(), static_cast<int>(a.size()))));
}

// The kinds a member's arguments, results and properties may have.
enum class TArt
{
    Unbekannt,
    Ganzzahl,
    Byte,
    Wahr,
    Text,
    Ansi,
    Farbe,
    Bild,
    Pixmap
};

// bReferenz marks an in-out parameter. moc normalises "const QString&" to "QString", so a '&'
// still present in the name means a non-const reference.
struct TTyp
{
    TArt eArt = TArt::Unbekannt;
    bool bReferenz = false;
};

// The kind of a parameter, result or property by its type's name, a reference with or without '&'.
TTyp TypVon(QByteArray sTyp)
{
    TTyp t;
    if (sTyp.endsWith('&'))
        sTyp.chop(1), t.bReferenz = true;
    static const std::pair<const char*, TArt> aArten[] = {
        {"int", TArt::Ganzzahl}, {"uchar", TArt::Byte},   {"bool", TArt::Wahr},   {"QString", TArt::Text},
        {"QByteArray", TArt::Ansi}, {"QColor", TArt::Farbe}, {"QImage", TArt::Bild}, {"QPixmap", TArt::Pixmap}};
    // Names must match exactly; a type outside the table, such as "double", keeps Unbekannt and
    // its member is refused. "QColor&" first becomes Farbe and is then reset to Unbekannt below.
    for (const auto& [sName, eArt] : aArten)
        if (sTyp == sName)
            t.eArt = eArt;
    // Only int and text travel by reference.
    if (t.bReferenz && t.eArt != TArt::Ganzzahl && t.eArt != TArt::Text && t.eArt != TArt::Ansi)
        t.eArt = TArt::Unbekannt;
    return t;
}

// Must name the same C++ type as the table in TypVon and the casts in ZuVariant: storage made from
// this type is passed on as an untyped pointer.
QMetaType MetaTyp(TArt e)
{
    switch (e)
    {
    case TArt::Ganzzahl: return QMetaType::fromType<int>();
    case TArt::Byte: return QMetaType::fromType<uchar>();
    case TArt::Wahr: return QMetaType::fromType<bool>();
    case TArt::Text: return QMetaType::fromType<QString>();
    case TArt::Ansi: return QMetaType::fromType<QByteArray>();
    case TArt::Farbe: return QMetaType::fromType<QColor>();
    case TArt::Bild: return QMetaType::fromType<QImage>();
    case TArt::Pixmap: return QMetaType::fromType<QPixmap>();
    case TArt::Unbekannt: break;
    }
    return {};
}

// Copies the data, so the result does not depend on the array's lifetime. Only the first
// dimension's count is read; a missing array or missing data gives no bytes.
QByteArray Bytes(const SAFEARRAY* p)
{
    if (!p || !p->pvData)
        return {};
    return QByteArray(static_cast<const char*>(p->pvData), static_cast<qsizetype>(p->rgsabound[0].cElements));
}

// A picture as the bytes of its PNG file; a null picture as no bytes. False when it cannot be
// written.
bool BildZuVariant(const QImage& img, VARIANT& v)
{
    QByteArray a;
    if (!img.isNull())
    {
        QBuffer Puffer(&a);
        if (!Puffer.open(QIODevice::WriteOnly) || !img.save(&Puffer, "PNG"))
            return false;
    }
    // A null picture leaves the byte array empty and still yields an array, of zero elements, so
    // "no picture" is a value and not a failure.
    SAFEARRAY* p = SafeArrayCreateVector(VT_UI1, 0, static_cast<std::uint32_t>(a.size()));
    if (!p)
        return false;
    if (!a.isEmpty())
        std::memcpy(p->pvData, a.constData(), static_cast<std::size_t>(a.size()));
    // The variant is touched only once the array exists and is filled, so a failure leaves it as
    // it came. From here it owns the array.
    v.vt = VT_ARRAY | VT_UI1;
    v.parray = p;
    return true;
}

// The value of a variant as kind e into Wert (already of that type). S_OK, DISP_E_TYPEMISMATCH for
// a variant of another kind or bytes that are no picture, DISP_E_OVERFLOW for a number out of range.
HRESULT AusVariant(TArt e, const VARIANT& v, QVariant& Wert)
{
    // Variant types are compared exactly and nothing is coerced: a VT_I2 or VT_R8 is refused even
    // where its number would fit. Wert is assigned only on success.
    switch (e)
    {
    case TArt::Ganzzahl:
        if (v.vt != VT_I4)
            return DISP_E_TYPEMISMATCH;
        Wert = QVariant::fromValue(int(v.lVal));
        return S_OK;
    case TArt::Byte:
        if (v.vt != VT_I4)
            return DISP_E_TYPEMISMATCH;
        // Checked before the cast, which would otherwise wrap: 255 passes, while 256 would become
        // 0 and -1 would become 255.
        if (v.lVal < 0 || v.lVal > 255)
            return DISP_E_OVERFLOW;
        Wert = QVariant::fromValue(static_cast<uchar>(v.lVal));
        return S_OK;
    case TArt::Wahr:
        if (v.vt != VT_BOOL)
            return DISP_E_TYPEMISMATCH;
        // Any non-zero value counts as true, so both -1 and 1 are accepted.
        Wert = QVariant::fromValue(v.boolVal != 0);
        return S_OK;
    case TArt::Text:
    case TArt::Ansi:
        if (v.vt != VT_BSTR)
            return DISP_E_TYPEMISMATCH;
        Wert = e == TArt::Text ? QVariant::fromValue(AusBstr(v.bstrVal)) : QVariant::fromValue(Ansi(AusBstr(v.bstrVal)));
        return S_OK;
    case TArt::Farbe:
    {
        if (v.vt != VT_I4)
            return DISP_E_TYPEMISMATCH;
        const auto u = static_cast<OLE_COLOR>(v.lVal);
        if (u > 0xFFFFFF)
            return DISP_E_OVERFLOW; // a system colour's index, no colour of its own
        // Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
        Wert = QVariant::fromValue(QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF)));
        return S_OK;
    }
    case TArt::Bild:
    case TArt::Pixmap:
    {
        if (v.vt != (VT_ARRAY | VT_UI1) || !v.parray)
            return DISP_E_TYPEMISMATCH;
        const QByteArray a = Bytes(v.parray);
        QImage img;
        // No bytes are accepted and leave img null, the counterpart of what BildZuVariant writes
        // for a null picture. Bytes that do not decode are a type mismatch.
        if (!a.isEmpty() && !img.loadFromData(a))
            return DISP_E_TYPEMISMATCH;
        Wert = e == TArt::Bild ? QVariant::fromValue(img) : QVariant::fromValue(QPixmap::fromImage(img));
        return S_OK;
    }
    case TArt::Unbekannt: break;
    }
    return DISP_E_BADVARTYPE;
}

// A value of kind e at p into v (cleared first). False when it cannot be handed over.
bool ZuVariant(TArt e, const void* p, VARIANT& v)
{
    VariantClear(&v);
    switch (e)
    {
    case TArt::Ganzzahl: v.vt = VT_I4, v.lVal = *static_cast<const int*>(p); return true;
    case TArt::Byte: v.vt = VT_I4, v.lVal = *static_cast<const uchar*>(p); return true;
    case TArt::Wahr: v.vt = VT_BOOL, v.boolVal = *static_cast<const bool*>(p) ? VARIANT_TRUE : VARIANT_FALSE; return true;
    case TArt::Text: v.vt = VT_BSTR, v.bstrVal = ZuBstr(*static_cast<const QString*>(p)); return true;
    case TArt::Ansi: v.vt = VT_BSTR, v.bstrVal = ZuBstr(AusAnsi(*static_cast<const QByteArray*>(p))); return true;
    case TArt::Farbe:
    {
        // toRgb brings colours kept in another model, such as HSV, to red, green and blue.
        // Transparency is lost, as the result has no place for it. An invalid colour has no
        // counterpart and fails.
        const QColor c = static_cast<const QColor*>(p)->toRgb();
        if (!c.isValid())
            return false;
        v.vt = VT_I4;
        // Red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023, the reverse of the split in
        // AusVariant.
        v.lVal = static_cast<std::int32_t>(OLE_COLOR(c.red()) | OLE_COLOR(c.green()) << 8 | OLE_COLOR(c.blue()) << 16);
        return true;
    }
    case TArt::Bild: return BildZuVariant(*static_cast<const QImage*>(p), v);
    case TArt::Pixmap: return BildZuVariant(static_cast<const QPixmap*>(p)->toImage(), v);
    case TArt::Unbekannt: break;
    }
    return false;
}

// Serves the trace only. It accepts types that the conversions refuse, falling back to the type
// number, so that refused calls can be recorded too; an int 5 by reference reads "&5".
std::string Text(const VARIANT& v)
{
    switch (v.vt)
    {
    case VT_I4: return std::to_string(v.lVal);
    case VT_BOOL: return v.boolVal ? "true" : "false";
    case VT_BSTR: return "\"" + AusBstr(v.bstrVal).toStdString() + "\"";
    case VT_ARRAY | VT_UI1: return "picture(" + std::to_string(v.parray ? v.parray->rgsabound[0].cElements : 0) + ")";
    case VT_I4 | VT_BYREF: return v.plVal ? "&" + std::to_string(*v.plVal) : "&";
    case VT_BSTR | VT_BYREF: return "&text";
    default: return "vt" + std::to_string(v.vt);
    }
}

// A caller may pass no EXCEPINFO; the text is then dropped and only the HRESULT tells of the
// failure. The description string belongs to whoever receives the structure.
void Ausnahme(EXCEPINFO* pExcep, const QString& s)
{
    if (!pExcep)
        return;
    *pExcep = EXCEPINFO{};
    pExcep->scode = E_FAIL;
    pExcep->bstrDescription = ZuBstr(s);
}

} // namespace

// The object's connection-point container: its references are the object's.
class TQtDispatch::TVerbindungspunkte final : public IConnectionPointContainer
{
public:
    explicit TVerbindungspunkte(TQtDispatch& Quelle) : m_Quelle(Quelle) {}

    // Forwarding keeps COM's identity rule: asked for IUnknown, the container answers with the
    // same pointer as the object, and IDispatch can be reached from here.
    HRESULT QueryInterface(REFIID riid, void** ppv) override { return m_Quelle.QueryInterface(riid, ppv); }
    ULONG AddRef() override { return m_Quelle.AddRef(); }
    ULONG Release() override { return m_Quelle.Release(); }
    HRESULT EnumConnectionPoints(void** ppEnum) override
    {
        if (ppEnum)
            *ppEnum = nullptr;
        return E_NOTIMPL;
    }
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override;

private:
    // A plain reference is enough, because the object owns this container through m_pPunkte. A
    // counted one would form a cycle and the object would never be deleted.
    TQtDispatch& m_Quelle;
};

// The connection point of the events: its references are the object's.
class TQtDispatch::TVerbindungspunkt final : public IConnectionPoint
{
public:
    explicit TVerbindungspunkt(TQtDispatch& Quelle) : m_Quelle(Quelle) {}

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        // Unlike the container, the connection point has an identity of its own: it answers
        // IUnknown with itself and does not offer IDispatch. The way back to the object is
        // GetConnectionPointContainer.
        if (riid == IID_IUnknown || riid == IID_IConnectionPoint)
        {
            *ppv = static_cast<IConnectionPoint*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return m_Quelle.AddRef(); }
    ULONG Release() override { return m_Quelle.Release(); }
    HRESULT GetConnectionInterface(IID* pIID) override
    {
        if (!pIID)
            return E_POINTER;
        *pIID = m_Quelle.m_iidEreignisse;
        return S_OK;
    }
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override
    {
        if (!ppCPC)
            return E_POINTER;
        *ppCPC = m_Quelle.m_pPunkte.get();
        // The caller will call Release on the container, which lowers the object's count, so the
        // matching reference is taken there.
        m_Quelle.AddRef();
        return S_OK;
    }
    HRESULT Advise(IUnknown* pSenke, std::uint32_t* pdwCookie) override
    {
        if (!pSenke || !pdwCookie)
            return E_POINTER;
        *pdwCookie = 0;
        IDispatch* pDispatch = nullptr;
        // The reference that QueryInterface returns is the one the sink list keeps, so no further
        // AddRef follows. Unadvise or the destructor gives it back.
        if (pSenke->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pDispatch)) < 0 || !pDispatch)
            return CONNECT_E_CANNOTCONNECT;
        *pdwCookie = m_Quelle.m_nNaechsterCookie++;
        // Cookies count up from 1, so the 0 written above stands for no connection. Rising cookies
        // also make the map's key order the order of advice.
        m_Quelle.m_apSenken[*pdwCookie] = pDispatch;
        return S_OK;
    }
    HRESULT Unadvise(std::uint32_t dwCookie) override
    {
        const auto it = m_Quelle.m_apSenken.find(dwCookie);
        if (it == m_Quelle.m_apSenken.end())
            return CONNECT_E_NOCONNECTION;
        IDispatch* p = it->second;
        // Erased before Release, which may run the sink's own code: a call back into this object
        // then no longer finds the entry.
        m_Quelle.m_apSenken.erase(it);
        p->Release();
        return S_OK;
    }
    HRESULT EnumConnections(void** ppEnum) override
    {
        if (ppEnum)
            *ppEnum = nullptr;
        return E_NOTIMPL;
    }

private:
    TQtDispatch& m_Quelle;
};

HRESULT TQtDispatch::TVerbindungspunkte::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP)
{
    if (!ppCP)
        return E_POINTER;
    *ppCP = nullptr;
    if (!(riid == m_Quelle.m_iidEreignisse))
        return CONNECT_E_NOCONNECTION;
    *ppCP = m_Quelle.m_pPunkt.get();
    m_Quelle.AddRef();
    return S_OK;
}

// Receives the object's signals: each is connected to a method number beyond QObject's own, which
// only this override answers (there is no moc-made table behind it).
class TQtDispatch::TRelais final : public QObject
{
public:
    explicit TRelais(TQtDispatch& Quelle) : m_Quelle(Quelle) {}
    // The first method number past QObject's own. The relay's signal numbers start here, so they
    // cannot collide with a real QObject method.
    static int Basis() { return QObject::staticMetaObject.methodCount(); }

    int qt_metacall(QMetaObject::Call c, int id, void** a) override
    {
        // The base class handles its own numbers and subtracts their count from the rest. A signal
        // connected to Basis() + 2 therefore arrives as id 2, the third entry of m_anSignale.
        id = QObject::qt_metacall(c, id, a);
        if (id < 0 || c != QMetaObject::InvokeMetaMethod)
            return id;
        m_Quelle.Ereignis(id, a);
        // A negative number tells Qt that the call has been dealt with.
        return -1;
    }

private:
    TQtDispatch& m_Quelle;
};

void SetComSpur(std::function<void(const TComAufruf&)> fn)
{
    Spur() = std::move(fn);
}

// pObjekt must not be null, and Stop must be its class or one of its bases: the indexes collected
// from Stop are later used on the object's own meta-object.
TQtDispatch::TQtDispatch(std::unique_ptr<QObject> pObjekt, const QMetaObject& Stop, const IID& iidEigen,
                         const IID& iidEreignisse)
    : m_pRelais(std::make_unique<TRelais>(*this)), m_pObjekt(std::move(pObjekt)), m_iidEigen(iidEigen),
      m_iidEreignisse(iidEreignisse)
{
    // methodCount includes inherited methods and methodOffset is where the class's own begin: with
    // offset 9 and count 12, the indexes 9, 10 and 11 are examined. Classes derived from Stop lie
    // beyond the count and are left out.
    for (int i = Stop.methodOffset(); i < Stop.methodCount(); ++i)
    {
        const QMetaMethod m = Stop.method(i);
        // Position in the list decides the DISPID, so a public slot or invokable inserted in the
        // class shifts the numbers of all later members and of every property. Protected and
        // private ones take no number.
        if (m.access() == QMetaMethod::Public &&
            (m.methodType() == QMetaMethod::Slot || m.methodType() == QMetaMethod::Method))
            m_anMethoden.push_back(i);
        else if (m.methodType() == QMetaMethod::Signal)
            m_anSignale.push_back(i);
    }
    for (int i = Stop.propertyOffset(); i < Stop.propertyCount(); ++i)
        m_anEigenschaften.push_back(i);
    if (!(m_iidEreignisse == IID_NULL))
    {
        m_pPunkte = std::make_unique<TVerbindungspunkte>(*this);
        m_pPunkt = std::make_unique<TVerbindungspunkt>(*this);
        // The list position travels in the method number: the second signal (n = 1) is connected
        // to Basis() + 1, reaches Ereignis as 1 and is sent to the sinks as event 2.
        for (std::size_t n = 0; n < m_anSignale.size(); ++n)
            QMetaObject::connect(m_pObjekt.get(), m_anSignale[n], m_pRelais.get(), TRelais::Basis() + int(n));
    }
}

TQtDispatch::~TQtDispatch()
{
    // The sinks go first: signals the object sends while it is destroyed reach no one.
    for (auto& [nCookie, p] : std::exchange(m_apSenken, {}))
        p->Release();
    // Reset here and not left to member destruction, which runs in reverse order of declaration
    // and would take the sink map and index lists away before the object. Signals emitted during
    // its destruction still need them in Ereignis.
    m_pObjekt.reset();
}

HRESULT TQtDispatch::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // The object's own interface id is answered with the IDispatch pointer, so its members can be
    // reached only through Invoke, not through a vtable of their own.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == m_iidEigen)
    {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    // Without an events id there is no container, and the request ends in E_NOINTERFACE like any
    // unknown id.
    if (riid == IID_IConnectionPointContainer && m_pPunkte)
    {
        *ppv = m_pPunkte.get();
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG TQtDispatch::AddRef()
{
    return ++m_nReferenzen;
}

ULONG TQtDispatch::Release()
{
    // The copy is needed for the return, as the member no longer exists after delete.
    const ULONG n = --m_nReferenzen;
    if (n == 0)
        delete this;
    return n;
}

HRESULT TQtDispatch::GetTypeInfoCount(unsigned* pn)
{
    // Zero means no type information, so callers have to find numbers through GetIDsOfNames.
    if (pn)
        *pn = 0;
    return S_OK;
}

HRESULT TQtDispatch::GetIDsOfNames(REFIID, LPOLESTR* asNamen, unsigned nNamen, LCID, DISPID* aId)
{
    if (!asNamen || !aId)
        return E_INVALIDARG;
    // One unknown name does not stop the loop: its entry stays DISPID_UNKNOWN, the others still
    // get their numbers, and the call as a whole reports the failure.
    HRESULT hr = S_OK;
    const QMetaObject* pMeta = m_pObjekt->metaObject();
    for (unsigned i = 0; i < nNamen; ++i)
    {
        aId[i] = DISPID_UNKNOWN;
        const QString sName = QString::fromUtf16(asNamen[i] ? asNamen[i] : u"");
        const auto Gleich = [&](const char* s) { return QString::fromLatin1(s).compare(sName, Qt::CaseInsensitive) == 0; };
        // The first match ends the search. Of several overloads only the earliest can be found by
        // name, and a method hides a property of the same name.
        for (std::size_t n = 0; n < m_anMethoden.size() && aId[i] == DISPID_UNKNOWN; ++n)
            if (Gleich(pMeta->method(m_anMethoden[n]).name().constData()))
                aId[i] = static_cast<DISPID>(n + 1);
        // Properties continue the numbering after the methods: with three methods the first
        // property is 4. Invoke reverses this sum, so the two must change together.
        for (std::size_t n = 0; n < m_anEigenschaften.size() && aId[i] == DISPID_UNKNOWN; ++n)
            if (Gleich(pMeta->property(m_anEigenschaften[n]).name()))
                aId[i] = static_cast<DISPID>(m_anMethoden.size() + n + 1);
        if (aId[i] == DISPID_UNKNOWN)
            hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT TQtDispatch::Invoke(DISPID id, REFIID riid, LCID, std::uint16_t wFlags, DISPPARAMS* pParams, VARIANT* pErgebnis,
                            EXCEPINFO* pExcep, unsigned* puArgErr)
{
    TComAufruf Aufruf;
    // Each return below passes through here, so refused calls and unknown numbers are traced as
    // well.
    const auto Ende = [&](HRESULT hr) {
        Aufruf.hr = hr;
        if (Spur())
            Spur()(Aufruf);
        return hr;
    };
    if (!(riid == IID_NULL))
        return Ende(DISP_E_UNKNOWNINTERFACE);
    const unsigned nArgumente = pParams ? pParams->cArgs : 0;
    // rgvarg holds the arguments last first; of three, i = 0 reads rgvarg[2]. The text is taken
    // before the call, so by-reference arguments show the value that went in.
    for (unsigned i = 0; i < nArgumente; ++i)
        Aufruf.asArgumente.push_back(Text(pParams->rgvarg[nArgumente - 1 - i]));
    const std::size_t nMethoden = m_anMethoden.size();
    if (id >= 1 && static_cast<std::size_t>(id) <= nMethoden)
        return Ende(Methode(m_pObjekt->metaObject()->method(m_anMethoden[std::size_t(id - 1)]), wFlags, pParams,
                            pErgebnis, pExcep, puArgErr, Aufruf));
    // With three methods and two properties, 1 to 3 are methods and 4 to 5 properties: id 5 gives
    // 5 - 3 - 1 = 1, the second property. Zero, negative ids and 6 upwards are not found.
    if (id > 0 && static_cast<std::size_t>(id) <= nMethoden + m_anEigenschaften.size())
        return Ende(Eigenschaft(m_anEigenschaften[std::size_t(id) - nMethoden - 1], wFlags, pParams, pErgebnis, pExcep,
                                puArgErr, Aufruf));
    return Ende(DISP_E_MEMBERNOTFOUND);
}

HRESULT TQtDispatch::Methode(const QMetaMethod& m, std::uint16_t wFlags, DISPPARAMS* pParams, VARIANT* pErgebnis,
                             EXCEPINFO* pExcep, unsigned* puArgErr, TComAufruf& Aufruf)
{
    Aufruf.sName = m.name().toStdString();
    // A property-get flag is accepted too, because script callers often cannot tell a method from
    // a property and send both flags.
    if (!(wFlags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)))
        return DISP_E_MEMBERNOTFOUND;
    const unsigned nArgumente = pParams ? pParams->cArgs : 0;
    if (pParams && pParams->cNamedArgs > 0)
        return DISP_E_NONAMEDARGS;
    // The count must match exactly, which also ensures that pParams is not null wherever an
    // argument is read below.
    if (nArgumente != static_cast<unsigned>(m.parameterCount()))
        return DISP_E_BADPARAMCOUNT;

    // Every kind is known before anything is called.
    std::vector<TTyp> aTypen;
    for (unsigned i = 0; i < nArgumente; ++i)
        if (aTypen.push_back(TypVon(m.parameterTypeName(static_cast<int>(i)))); aTypen.back().eArt == TArt::Unbekannt)
            return DISP_E_BADVARTYPE;
    // A return type unknown to Qt's type system is reported as UnknownType, not Void, so it counts
    // as a result and is refused by the kind check.
    const bool bErgebnis = m.returnType() != QMetaType::Void;
    const TTyp Rueck = bErgebnis ? TypVon(m.typeName()) : TTyp{};
    if (bErgebnis && (Rueck.eArt == TArt::Unbekannt || Rueck.bReferenz))
        return DISP_E_BADVARTYPE;

    // Sized once and never grown: apArg points into these elements, and a reallocation would leave
    // the pointers dangling.
    std::vector<QVariant> aWerte(nArgumente);
    std::vector<void*> apArg(nArgumente + 1, nullptr);
    for (unsigned i = 0; i < nArgumente; ++i)
    {
        VARIANT& v = pParams->rgvarg[nArgumente - 1 - i]; // arguments last first
        const TTyp& t = aTypen[i];
        aWerte[i] = QVariant(MetaTyp(t.eArt));
        HRESULT hr = DISP_E_TYPEMISMATCH;
        if (!t.bReferenz)
            hr = AusVariant(t.eArt, v, aWerte[i]);
        else if (t.eArt == TArt::Ganzzahl && v.vt == (VT_I4 | VT_BYREF) && v.plVal)
            aWerte[i] = QVariant::fromValue(int(*v.plVal)), hr = S_OK;
        else if (v.vt == (VT_BSTR | VT_BYREF) && v.pbstrVal)
        {
            const QString s = AusBstr(*v.pbstrVal);
            aWerte[i] = t.eArt == TArt::Text ? QVariant::fromValue(s) : QVariant::fromValue(Ansi(s));
            hr = S_OK;
        }
        if (hr < 0)
        {
            // The reported position is the index in rgvarg, not the reading order: if the first of
            // three arguments fails, it is 2.
            if (puArgErr)
                *puArgErr = nArgumente - 1 - i;
            return hr;
        }
        // Taken only after the conversion, because assigning to the QVariant replaces its storage.
        // data() also detaches it, so a slot writing through a reference changes this copy alone.
        apArg[i + 1] = aWerte[i].data();
    }

    QVariant Ergebnis = bErgebnis ? QVariant(MetaTyp(Rueck.eArt)) : QVariant();
    // Qt's call convention puts the result's address in slot 0 and the arguments from slot 1; a
    // void method gets null there.
    apArg[0] = bErgebnis ? Ergebnis.data() : nullptr;
    try
    {
        // methodIndex counts inherited methods too, as qt_metacall expects: each class on the way
        // handles its own range and subtracts its count. The slot runs directly in the calling
        // thread.
        m_pObjekt->qt_metacall(QMetaObject::InvokeMetaMethod, m.methodIndex(), apArg.data());
    }
    catch (const std::exception& e)
    {
        // A C++ exception must not cross the COM boundary, so its text travels in the EXCEPINFO.
        // By-reference arguments are not written back in this case.
        Ausnahme(pExcep, QString::fromUtf8(e.what()));
        return DISP_E_EXCEPTION;
    }
    // References back to the caller.
    for (unsigned i = 0; i < nArgumente; ++i)
    {
        // Looking at the variant's type is enough here: AusVariant refuses by-reference variants,
        // so one that got this far belongs to a reference parameter.
        VARIANT& v = pParams->rgvarg[nArgumente - 1 - i];
        if (v.vt == (VT_I4 | VT_BYREF))
            *v.plVal = aWerte[i].toInt();
        else if (v.vt == (VT_BSTR | VT_BYREF))
        {
            // The caller owns the string behind the pointer: the old one is freed and the new one
            // becomes the caller's. The slot worked on a copy in aWerte, which this does not
            // touch.
            SysFreeString(*v.pbstrVal);
            *v.pbstrVal = ZuBstr(aTypen[i].eArt == TArt::Ansi ? AusAnsi(aWerte[i].toByteArray()) : aWerte[i].toString());
        }
    }
    // Converted last, so when this fails, for example on an invalid QColor, the method has already
    // run and the references are already written. A caller that passes no pErgebnis simply loses
    // the result.
    if (pErgebnis && bErgebnis && !ZuVariant(Rueck.eArt, Ergebnis.constData(), *pErgebnis))
    {
        Ausnahme(pExcep, QStringLiteral("%1: the result cannot be handed over").arg(QString::fromLatin1(m.name())));
        return DISP_E_EXCEPTION;
    }
    return S_OK;
}

HRESULT TQtDispatch::Eigenschaft(int nIndex, std::uint16_t wFlags, DISPPARAMS* pParams, VARIANT* pErgebnis,
                                 EXCEPINFO* pExcep, unsigned* puArgErr, TComAufruf& Aufruf)
{
    const QMetaProperty p = m_pObjekt->metaObject()->property(nIndex);
    Aufruf.sName = p.name();
    const TTyp t = TypVon(p.typeName());
    if (t.eArt == TArt::Unbekannt)
        return DISP_E_BADVARTYPE;
    const unsigned nArgumente = pParams ? pParams->cArgs : 0;
    const unsigned nBenannt = pParams ? pParams->cNamedArgs : 0;
    try
    {
        // Tested before the read flags, so a call carrying both writes.
        if (wFlags & DISPATCH_PROPERTYPUT)
        {
            if (nBenannt > 1 || (nBenannt == 1 && pParams->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT))
                return DISP_E_NONAMEDARGS;
            // Also covers a null pParams, which counts as no arguments, so rgvarg[0] can be read
            // below.
            if (nArgumente != 1)
                return DISP_E_BADPARAMCOUNT;
            if (!p.isWritable())
                return DISP_E_MEMBERNOTFOUND;
            QVariant Wert(MetaTyp(t.eArt));
            if (const HRESULT hr = AusVariant(t.eArt, pParams->rgvarg[0], Wert); hr < 0)
            {
                if (puArgErr)
                    *puArgErr = 0;
                return hr;
            }
            if (!p.write(m_pObjekt.get(), Wert))
            {
                Ausnahme(pExcep, QStringLiteral("%1 was not written").arg(QString::fromLatin1(p.name())));
                return DISP_E_EXCEPTION;
            }
            return S_OK;
        }
        if (!(wFlags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)))
            return DISP_E_MEMBERNOTFOUND;
        if (nBenannt > 0)
            return DISP_E_NONAMEDARGS;
        if (nArgumente != 0)
            return DISP_E_BADPARAMCOUNT;
        const QVariant Wert = p.read(m_pObjekt.get());
        VARIANT v;
        // The exact type is compared because ZuVariant casts the raw pointer unchecked. Converting
        // into a local variant keeps the caller's pErgebnis unchanged if the read fails.
        if (!Wert.isValid() || Wert.metaType() != MetaTyp(t.eArt) || !ZuVariant(t.eArt, Wert.constData(), v))
        {
            Ausnahme(pExcep, QStringLiteral("%1 could not be read").arg(QString::fromLatin1(p.name())));
            return DISP_E_EXCEPTION;
        }
        if (pErgebnis)
        {
            // The old content is freed first. The assignment then hands v's string or array to the
            // caller, which is why v itself is cleared only when there is no receiver.
            VariantClear(pErgebnis);
            *pErgebnis = v;
        }
        else
            VariantClear(&v);
        return S_OK;
    }
    catch (const std::exception& e)
    {
        Ausnahme(pExcep, QString::fromUtf8(e.what()));
        return DISP_E_EXCEPTION;
    }
}

void TQtDispatch::Ereignis(int nEreignis, void** apArgumente)
{
    // Leaving early saves the conversion, which may encode whole pictures, when nobody listens. It
    // also covers the destructor: the sink map is already empty there, so m_pObjekt is not used
    // while it is being reset.
    if (m_apSenken.empty() || nEreignis < 0 || static_cast<std::size_t>(nEreignis) >= m_anSignale.size())
        return;
    const QMetaMethod m = m_pObjekt->metaObject()->method(m_anSignale[std::size_t(nEreignis)]);
    const int nArgumente = m.parameterCount();
    std::vector<VARIANT> aArg(static_cast<std::size_t>(nArgumente));
    for (int i = 0; i < nArgumente; ++i)
    {
        const TTyp t = TypVon(m.parameterTypeName(i));
        VARIANT& v = aArg[std::size_t(nArgumente - 1 - i)]; // last first
        // An argument of an unsupported kind stays an empty variant, so the others keep their
        // positions and the sink still sees the full count.
        if (t.eArt != TArt::Unbekannt && !t.bReferenz)
            ZuVariant(t.eArt, apArgumente[i + 1], v);
    }
    // A sink may leave while it is called: each is held for its call.
    std::vector<IDispatch*> apSenken;
    for (const auto& [nCookie, p] : m_apSenken)
        apSenken.push_back(p), p->AddRef();
    // Works on the copied list, so sinks may advise or unadvise meanwhile: one added now gets the
    // next event, and one removed now still gets this one.
    for (IDispatch* p : apSenken)
    {
        DISPPARAMS d;
        // All sinks are lent the same variants, which stay owned here and are cleared after the
        // last call.
        d.rgvarg = aArg.data();
        d.cArgs = static_cast<unsigned>(nArgumente);
        // The sink's HRESULT is ignored, so one that fails does not keep the event from the rest.
        p->Invoke(static_cast<DISPID>(nEreignis + 1), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &d, nullptr,
                  nullptr, nullptr);
        p->Release();
    }
    for (VARIANT& v : aArg)
        VariantClear(&v);
}
