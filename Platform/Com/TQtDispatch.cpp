#include "TQtDispatch.h"

#include "AnsiString.h"

#include <QMetaMethod>
#include <QString>

#include <stdexcept>

namespace {

std::function<void(const TComAufruf&)>& Spur()
{
    static std::function<void(const TComAufruf&)> fn;
    return fn;
}

QString AusBstr(BSTR s)
{
    return QString::fromUtf16(s ? s : u"", s ? static_cast<qsizetype>(SysStringLen(s)) : 0);
}

BSTR ZuBstr(const QString& s)
{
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

// One argument made ready for the call: storage for the value and, for a reference, the write-back.
struct TArgument
{
    int n = 0;
    bool b = false;
    QString s;
    QByteArray a;
    void* Zeiger(int nTyp)
    {
        switch (nTyp)
        {
        case QMetaType::Int: return &n;
        case QMetaType::Bool: return &b;
        case QMetaType::QString: return &s;
        default: return &a;
        }
    }
};

// The kind of a parameter or result by its type's name, a reference with or without '&'.
int Art(QByteArray sTyp)
{
    if (sTyp.endsWith('&'))
        sTyp.chop(1);
    if (sTyp == "int")
        return QMetaType::Int;
    if (sTyp == "bool")
        return QMetaType::Bool;
    if (sTyp == "QString")
        return QMetaType::QString;
    if (sTyp == "QByteArray")
        return QMetaType::QByteArray;
    return QMetaType::UnknownType;
}

std::string Text(const VARIANT& v)
{
    switch (v.vt)
    {
    case VT_I4: return std::to_string(v.lVal);
    case VT_BOOL: return v.boolVal ? "true" : "false";
    case VT_BSTR: return "\"" + AusBstr(v.bstrVal).toStdString() + "\"";
    case VT_I4 | VT_BYREF: return v.plVal ? "&" + std::to_string(*v.plVal) : "&";
    case VT_BSTR | VT_BYREF: return "&text";
    default: return "vt" + std::to_string(v.vt);
    }
}

} // namespace

void SetComSpur(std::function<void(const TComAufruf&)> fn)
{
    Spur() = std::move(fn);
}

TQtDispatch::TQtDispatch(std::unique_ptr<QObject> pObjekt, const QMetaObject& Stop, const IID& iidEigen)
    : m_pObjekt(std::move(pObjekt)), m_iidEigen(iidEigen)
{
    for (int i = Stop.methodOffset(); i < Stop.methodCount(); ++i)
    {
        const QMetaMethod m = Stop.method(i);
        if (m.access() == QMetaMethod::Public &&
            (m.methodType() == QMetaMethod::Slot || m.methodType() == QMetaMethod::Method))
            m_anMethoden.push_back(i);
    }
}

TQtDispatch::~TQtDispatch() = default;

HRESULT TQtDispatch::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == m_iidEigen)
    {
        *ppv = static_cast<IDispatch*>(this);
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
    const ULONG n = --m_nReferenzen;
    if (n == 0)
        delete this;
    return n;
}

HRESULT TQtDispatch::GetTypeInfoCount(unsigned* pn)
{
    if (pn)
        *pn = 0;
    return S_OK;
}

HRESULT TQtDispatch::GetIDsOfNames(REFIID, LPOLESTR* asNamen, unsigned nNamen, LCID, DISPID* aId)
{
    if (!asNamen || !aId)
        return E_INVALIDARG;
    HRESULT hr = S_OK;
    const QMetaObject* pMeta = m_pObjekt->metaObject();
    for (unsigned i = 0; i < nNamen; ++i)
    {
        aId[i] = DISPID_UNKNOWN;
        const QString sName = QString::fromUtf16(asNamen[i] ? asNamen[i] : u"");
        for (std::size_t n = 0; n < m_anMethoden.size(); ++n)
            if (QString::fromLatin1(pMeta->method(m_anMethoden[n]).name()).compare(sName, Qt::CaseInsensitive) == 0)
            {
                aId[i] = static_cast<DISPID>(n + 1);
                break;
            }
        if (aId[i] == DISPID_UNKNOWN)
            hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT TQtDispatch::Invoke(DISPID id, REFIID riid, LCID, std::uint16_t, DISPPARAMS* pParams, VARIANT* pErgebnis,
                            EXCEPINFO* pExcep, unsigned* puArgErr)
{
    TComAufruf Aufruf;
    const auto Ende = [&](HRESULT hr) {
        Aufruf.hr = hr;
        if (Spur())
            Spur()(Aufruf);
        return hr;
    };
    if (!(riid == IID_NULL))
        return Ende(DISP_E_UNKNOWNINTERFACE);
    if (id < 1 || static_cast<std::size_t>(id) > m_anMethoden.size())
        return Ende(DISP_E_MEMBERNOTFOUND);
    const QMetaMethod m = m_pObjekt->metaObject()->method(m_anMethoden[std::size_t(id - 1)]);
    Aufruf.sName = m.name().toStdString();
    const unsigned nArgumente = pParams ? pParams->cArgs : 0;
    for (unsigned i = 0; i < nArgumente; ++i)
        Aufruf.asArgumente.push_back(Text(pParams->rgvarg[nArgumente - 1 - i]));
    if (pParams && pParams->cNamedArgs > 0)
        return Ende(DISP_E_NONAMEDARGS);
    if (nArgumente != static_cast<unsigned>(m.parameterCount()))
        return Ende(DISP_E_BADPARAMCOUNT);

    std::vector<TArgument> aArg(nArgumente);
    std::vector<void*> apArg(nArgumente + 1, nullptr);
    for (unsigned i = 0; i < nArgumente; ++i)
    {
        const VARIANT& v = pParams->rgvarg[nArgumente - 1 - i]; // arguments last first
        const int nTyp = Art(m.parameterTypeName(static_cast<int>(i)));
        const bool bReferenz = m.parameterTypeName(static_cast<int>(i)).endsWith('&');
        TArgument& a = aArg[i];
        bool bGut = false;
        if (!bReferenz)
            switch (nTyp)
            {
            case QMetaType::Int: bGut = v.vt == VT_I4, a.n = v.lVal; break;
            case QMetaType::Bool: bGut = v.vt == VT_BOOL, a.b = v.boolVal != 0; break;
            case QMetaType::QString: bGut = v.vt == VT_BSTR && (a.s = AusBstr(v.bstrVal), true); break;
            case QMetaType::QByteArray: bGut = v.vt == VT_BSTR && (a.a = Ansi(AusBstr(v.bstrVal)), true); break;
            default: break;
            }
        else if (nTyp == QMetaType::Int && v.vt == (VT_I4 | VT_BYREF) && v.plVal)
            bGut = true, a.n = *v.plVal;
        else if ((nTyp == QMetaType::QString || nTyp == QMetaType::QByteArray) && v.vt == (VT_BSTR | VT_BYREF) &&
                 v.pbstrVal)
        {
            bGut = true;
            a.s = AusBstr(*v.pbstrVal);
            a.a = Ansi(a.s);
        }
        if (!bGut)
        {
            if (puArgErr)
                *puArgErr = nArgumente - 1 - i;
            return Ende(DISP_E_TYPEMISMATCH);
        }
        apArg[i + 1] = a.Zeiger(nTyp);
    }

    const QMetaType Rueck(m.returnType());
    void* pRueck = m.returnType() != QMetaType::Void && Rueck.isValid() ? Rueck.create() : nullptr;
    apArg[0] = pRueck;
    try
    {
        m_pObjekt->qt_metacall(QMetaObject::InvokeMetaMethod, m.methodIndex(), apArg.data());
    }
    catch (const std::exception& e)
    {
        if (pRueck)
            Rueck.destroy(pRueck);
        if (pExcep)
        {
            *pExcep = EXCEPINFO{};
            pExcep->scode = E_FAIL;
            pExcep->bstrDescription = ZuBstr(QString::fromUtf8(e.what()));
        }
        return Ende(DISP_E_EXCEPTION);
    }
    // References back to the caller.
    for (unsigned i = 0; i < nArgumente; ++i)
    {
        VARIANT& v = pParams->rgvarg[nArgumente - 1 - i];
        const int nTyp = Art(m.parameterTypeName(static_cast<int>(i)));
        if (v.vt == (VT_I4 | VT_BYREF))
            *v.plVal = aArg[i].n;
        else if (v.vt == (VT_BSTR | VT_BYREF))
        {
            SysFreeString(*v.pbstrVal);
            *v.pbstrVal = ZuBstr(nTyp == QMetaType::QByteArray ? AusAnsi(aArg[i].a) : aArg[i].s);
        }
    }
    if (pErgebnis)
    {
        VariantClear(pErgebnis);
        switch (m.returnType())
        {
        case QMetaType::Int: pErgebnis->vt = VT_I4, pErgebnis->lVal = *static_cast<int*>(pRueck); break;
        case QMetaType::Bool:
            pErgebnis->vt = VT_BOOL, pErgebnis->boolVal = *static_cast<bool*>(pRueck) ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case QMetaType::QString: pErgebnis->vt = VT_BSTR, pErgebnis->bstrVal = ZuBstr(*static_cast<QString*>(pRueck)); break;
        case QMetaType::QByteArray:
            pErgebnis->vt = VT_BSTR, pErgebnis->bstrVal = ZuBstr(AusAnsi(*static_cast<QByteArray*>(pRueck)));
            break;
        default: break;
        }
    }
    if (pRueck)
        Rueck.destroy(pRueck);
    return Ende(S_OK);
}
