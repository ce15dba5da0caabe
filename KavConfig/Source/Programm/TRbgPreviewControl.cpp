/*
 * Creates an in-process COM control by its class id and drives it through IDispatch, looking up
 * the member by name at each call. The public operations pack their arguments into VARIANTs for
 * Aufruf, which hands them to ExecuteFunction and then checks the type of the answer. They share
 * m_hr and m_sFehler, so a call overwrites the result and text of the one before. Both interface
 * pointers have to be released before COM is shut down. After a successful show, position and size
 * are read back from the control and stored in the settings.
 */
#include "TRbgPreviewControl.h"
#include "NobexLogFkt.h"

#include "Exception.h"
#include "KavKonstanten.h"
#include "TCursorHourGlass.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace KavConfig {

using namespace KavKonstanten;

namespace {

// CreateControl passes this to CoCreateInstance. It has to match the id the control is registered
// under, otherwise the answer is REGDB_E_CLASSNOTREG.
const CLSID clsidPreview{0x2B4D2CB6, 0xB211, 0x416D, {0x8C, 0x7A, 0x6A, 0x6A, 0xDC, 0x22, 0x2A, 0xAC}};

// One answer of a call and its text (UTF-8, turned into the error text by the one conversion).
struct TErgebnisText
{
    // Compared for equality, not for its sign, so success codes can have an entry as well as
    // failures.
    HRESULT hr;
    const char* sText;
};

// The texts several calls share.
const char* const sOk = "S_OK: An instance of the specified object class was successfully created.";
const char* const sUnerwartet = "E_UNEXPECTED: Unexpected error occurred.";
const char* const sKeinSpeicher = "E_OUTOFMEMORY: Out of memory.";

// The answers of each call with their texts; an answer not listed reads "default:" and its code.
const TErgebnisText aCoInitialize[] = {
    {S_OK, "S_OK: The library was initialized successfully."},
    {S_FALSE, "S_FALSE: The library is already initialized or that it could not release default allocator."},
    {E_UNEXPECTED, sUnerwartet},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY: It was unable to initialize because the system is out of memory."},
    {E_INVALIDARG, "E_INVALIDARG: The argument is invalid."},
};
const TErgebnisText aCoCreateInstance[] = {
    {S_OK, sOk},
    {E_UNEXPECTED, sUnerwartet},
    {CLASS_E_NOAGGREGATION, "CLASS_E_NOAGGREGATION: This class cannot be created as part of an aggregate."},
    {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG: A specified class is not registered in the registration database."},
    {CO_E_NOTINITIALIZED, "0x800401F0: CoInitialize() nicht aufgerufen"},
    {E_OUTOFMEMORY, sKeinSpeicher},
    {E_INVALIDARG, "E_INVALIDARG: One or more arguments are invalid."},
};
const TErgebnisText aQueryInterface[] = {
    {E_NOINTERFACE, "E_NoInterface: Interface wird nicht unterstützt"},
    {S_OK, sOk},
};
const TErgebnisText aGetIDsOfNames[] = {
    {S_OK, sOk},
    {DISP_E_UNKNOWNNAME, "E_DISP_E_UNKNOWNNAME: Name unbekannt"},
    {DISP_E_UNKNOWNLCID, "DISP_E_UNKNOWNLCID: The locale Identifier LCID was not recognized"},
    {E_OUTOFMEMORY, sKeinSpeicher},
};
const TErgebnisText aInvoke[] = {
    {S_OK, sOk},
    {DISP_E_UNKNOWNINTERFACE, "DISP_E_UNKNOWNINTERFACE: The interface identifier passed in riid is not IID_NULL."},
    {DISP_E_MEMBERNOTFOUND, "DISP_E_MEMBERNOTFOUND:The requested member does not exist, or the call to Invoke tried to "
                            "set the value of a read-only property."},
    {DISP_E_PARAMNOTFOUND, "DISP_E_PARAMNOTFOUND: One of the parameter DISPIDs does not correspond to a parameter on "
                           "the method. In this case, puArgErr should be set to the first argument that contains the "
                           "error."},
    {DISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH: One or more of the arguments could not be coerced. The index within "
                          "rgvarg of the first parameter with the incorrect type is returned in the puArgErr "
                          "parameter."},
    {DISP_E_NONAMEDARGS, "DISP_E_NONAMEDARGS: This implementation of IDispatch does not support named arguments."},
    {DISP_E_BADVARTYPE, "DISP_E_BADVARTYPE: One of the arguments in rgvarg is not a valid variant type. "},
    {DISP_E_EXCEPTION, "DISP_E_EXCEPTION:The application needs to raise an exception. In this case, the structure "
                       "passed in pExcepInfo should be filled in."},
    {DISP_E_OVERFLOW, "DISP_E_OVERFLOW: One of the arguments in rgvarg could not be coerced to the specified type."},
    {DISP_E_UNKNOWNLCID, "DISP_E_UNKNOWNLCID: The member being invoked interprets string arguments according to the "
                         "LCID, and the LCID is not recognized. If the LCID is not needed to interpret arguments, this "
                         "error should not be returned."},
    {DISP_E_BADPARAMCOUNT, "DISP_E_BADPARAMCOUNT: The number of elements provided to DISPPARAMS is different from the "
                           "number of arguments accepted by the method or property."},
    {DISP_E_PARAMNOTOPTIONAL, "DISP_E_PARAMNOTOPTIONAL: A required parameter was omitted."},
};

// N is deduced from the array, so a table can grow without a count to keep in step. The first
// entry with the code wins. An unlisted code is written as a signed decimal: 1 from Invoke gives
// "default:1", and a failure code shows as a negative number.
template <std::size_t N>
std::string Nachschlagen(const TErgebnisText (&aTexte)[N], HRESULT hr)
{
    for (const TErgebnisText& t : aTexte)
        if (t.hr == hr)
            return t.sText;
    return "default:" + std::to_string(hr);
}

VARIANT Ganzzahl(std::int32_t n) { VARIANT v; v.vt = VT_I4; v.lVal = n; return v; }
// VARIANT_TRUE is -1, not the 1 a C++ bool converts to, hence the explicit choice.
VARIANT Flag(bool b) { VARIANT v; v.vt = VT_BOOL; v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE; return v; }

} // namespace

// The table depends on the call because one code can have several texts: S_OK reads as an
// initialized library for eaCoInitialize and as a created instance for eaCoCreateInstance. Each
// enumerator has its case; a new one without a case would give an empty text.
AnsiString TRbgPreviewControl::ErgebnisText(TEnumAufruf eAufruf, HRESULT hr)
{
    LOGFKT("TRbgPreviewControl::ErgebnisText");
    std::string s;
    switch (eAufruf)
    {
    case eaCoInitialize: s = Nachschlagen(aCoInitialize, hr); break;
    case eaCoCreateInstance: s = Nachschlagen(aCoCreateInstance, hr); break;
    case eaQueryInterface: s = Nachschlagen(aQueryInterface, hr); break;
    case eaGetIDsOfNames: s = Nachschlagen(aGetIDsOfNames, hr); break;
    case eaInvoke: s = Nachschlagen(aInvoke, hr); break;
    }
    return Ansi(s);
}

// The steps are joined with ||, so the first one that does not return exactly 0 ends the chain and
// its text is the one thrown. The test is != 0 and not < 0: an answer of the wrong type (1) makes
// the construction fail too.
TRbgPreviewControl::TRbgPreviewControl(HWND hEventWindow, UINT idEventMessage, TEinstellungen Einstellungen)
    : m_hEventWindow(hEventWindow), m_idEventMessage(idEventMessage), m_Einstellungen(std::move(Einstellungen))
{
    LOGFKT("TRbgPreviewControl::TRbgPreviewControl");
    // These only receive what the control reports back. The last step checks that both numbers can
    // be read, not that they equal the ones sent.
    HWND h = nullptr;
    UINT id = 0;
    if (CreateControl() != 0 || SetCommunicationData(m_hEventWindow, m_idEventMessage) != 0 || Init() != 0 ||
        GetCommunicationData(h, id) != 0)
    {
        // The destructor does not run for an object whose constructor throws, so everything is
        // undone here: first the interfaces, then COM, because an interface must not be used after
        // CoUninitialize.
        const AnsiString s = m_sFehler;
        if (m_pDispatch)
            m_pDispatch->Release();
        if (m_pObjekt)
            m_pObjekt->Release();
        m_pDispatch = nullptr, m_pObjekt = nullptr;
        UnInitControl();
        throw Exception(s);
    }
}

TRbgPreviewControl::~TRbgPreviewControl()
{
    LOGFKT("TRbgPreviewControl::~TRbgPreviewControl");
    // Tested first because ShowPreview ends in ExecuteFunction, which would create a new control
    // when the dispatch pointer is missing.
    if (m_pDispatch)
        ShowPreview(false);
    if (m_pDispatch)
        m_pDispatch->Release();
    if (m_pObjekt)
        m_pObjekt->Release();
    UnInitControl();
}

// Runs three steps and leaves at the first negative code. The text is set before each test, so
// m_sFehler names the step that failed. S_FALSE from CoInitialize (already initialized on this
// thread) is no failure and the creation goes on.
HRESULT TRbgPreviewControl::CreateControl()
{
    LOGFKT("TRbgPreviewControl::CreateControl");
    TCursorHourGlass Sanduhr;
    m_hr = CoInitialize(nullptr);
    // Each successful CoInitialize, S_FALSE included, calls for a CoUninitialize; a failed one
    // must not get one. The || keeps an earlier success when a later attempt fails.
    m_bComGestartet = m_bComGestartet || m_hr >= 0;
    m_sFehler = "TRbgPreviewControl::CreateControl::CoInitialize()\n" + ErgebnisText(eaCoInitialize, m_hr);
    if (m_hr < 0)
        return m_hr;
    m_hr = CoCreateInstance(clsidPreview, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&m_pObjekt));
    m_sFehler = "TRbgPreviewControl::CreateControl ::CoCreateInstance()\n" + ErgebnisText(eaCoCreateInstance, m_hr);
    if (m_hr < 0)
        return m_hr;
    // QueryInterface hands out a reference of its own, so m_pDispatch and m_pObjekt are released
    // separately.
    m_hr = m_pObjekt->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_pDispatch));
    m_sFehler = "TRbgPreviewControl::CreateControl ::QueryInterface()\n" + ErgebnisText(eaQueryInterface, m_hr);
    return m_hr;
}

// Callers release both interfaces first. Resetting the flag makes a second call do nothing, so
// CoUninitialize is not called without a matching start.
void TRbgPreviewControl::UnInitControl()
{
    LOGFKT("TRbgPreviewControl::UnInitControl");
    if (m_bComGestartet)
        CoUninitialize();
    m_bComGestartet = false;
}

// Late binding in two steps: the name is turned into a DISPID, then the DISPID is invoked as a
// method. The result goes into m_hr as well as to the caller, and Aufruf relies on m_hr. The
// caller keeps ownership of the arguments and the answer.
HRESULT TRbgPreviewControl::ExecuteFunction(const char* sName, DISPPARAMS& Args, VARIANT* pErgebnis, EXCEPINFO* pExcep, unsigned* puArgErr)
{
    LOGFKT("TRbgPreviewControl::ExecuteFunction");
    TCursorHourGlass Sanduhr;
    if (!m_pDispatch && CreateControl() < 0)
        return m_hr;
    // Widens char by char, which is right for ASCII names only. The string has to outlive
    // GetIDsOfNames, since ap points into its buffer.
    std::u16string w(sName, sName + std::char_traits<char>::length(sName));
    LPOLESTR ap[] = {w.data()};
    DISPID id = DISPID_UNKNOWN;
    m_hr = m_pDispatch->GetIDsOfNames(IID_NULL, ap, 1, LOCALE_USER_DEFAULT, &id);
    m_sFehler = "TRbgPreviewControl::ExecuteFunction::GetIDsOfNames()\n" + ErgebnisText(eaGetIDsOfNames, m_hr);
    if (m_hr < 0)
        return m_hr;
    m_hr = m_pDispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &Args, pErgebnis, pExcep, puArgErr);
    m_sFehler = "TRbgPreviewControl::ExecuteFunction::Invoke()\n" + ErgebnisText(eaInvoke, m_hr);
    // The index counts in the reversed argument array: for SetPos(left, top), 0 means top. Aufruf
    // passes no pointer, so this addition appears only for callers that supply one.
    if (m_hr < 0 && puArgErr)
        m_sFehler += ("\nArgErr: " + std::to_string(*puArgErr)).c_str();
    return m_hr;
}

// The common path of the wrappers. sName is the control's member, while sWrapper and nZeile only
// serve the note on failure. With vt left at VT_EMPTY the answer is dropped unchecked; otherwise
// it must have exactly the type vt, as no conversion is tried.
HRESULT TRbgPreviewControl::Aufruf(const char* sName, const char* sWrapper, int nZeile, std::initializer_list<VARIANT> aArgs,
                                   VARTYPE vt, VARIANT* pAntwort)
{
    LOGFKT("TRbgPreviewControl::Aufruf");
    m_hr = 1;
    std::vector<VARIANT> a(aArgs.begin(), aArgs.end());
    // SetPos(10, 20) arrives as {10, 20} and becomes {20, 10}: IDispatch::Invoke expects the last
    // parameter in rgvarg[0].
    std::reverse(a.begin(), a.end()); // last first
    DISPPARAMS p;
    p.rgvarg = a.data();
    p.cArgs = unsigned(a.size());
    VARIANT Ergebnis;
    ExecuteFunction(sName, p, &Ergebnis, nullptr, nullptr);
    // Aufruf owns the arguments: this frees the BSTR that SetParametersHexString allocates, so a
    // wrapper must not free it again. It runs before the result is looked at, hence on failure
    // too.
    for (VARIANT& v : a)
        VariantClear(&v);
    if (m_hr < 0)
        m_sFehler += ("\n- Call: TRbgPreviewControl::" + std::string(sWrapper) + " #" + std::to_string(nZeile)).c_str();
    else if (vt != VT_EMPTY)
    {
        // A call that succeeded with another type, such as VT_BOOL where VT_I4 was asked for, ends
        // with 1. That is not negative, so wrappers test for 0 before they use the answer.
        if (Ergebnis.vt == vt && pAntwort)
            *pAntwort = Ergebnis;
        else
            m_hr = 1;
    }
    // pAntwort got a plain copy of the struct. That holds for VT_I4 and VT_BOOL, the types asked
    // for here, whose value lies in the VARIANT itself; a BSTR would be freed under the caller.
    VariantClear(&Ergebnis);
    return m_hr;
}

HRESULT TRbgPreviewControl::ShowPreview(bool bShow)
{
    LOGFKT("TRbgPreviewControl::ShowPreview");
    Aufruf("ShowPreview", "ShowPreview", __LINE__, {Flag(bShow)});
    if (bShow && m_hr == 0)
    {
        // SetRegData calls the control again and overwrites m_hr. The result of the show itself is
        // kept, so that a failure to read the position does not count as a failed show.
        const HRESULT hr = m_hr;
        SetRegData();
        m_hr = hr;
    }
    return m_hr;
}

// bVisible is written only on success, so the caller's value stands after a failure.
HRESULT TRbgPreviewControl::IsVisible(bool& bVisible)
{
    LOGFKT("TRbgPreviewControl::IsVisible");
    VARIANT v;
    if (Aufruf("IsPreviewVisible", "IsVisible", __LINE__, {}, VT_BOOL, &v) == 0)
        bVisible = v.boolVal != VARIANT_FALSE;
    return m_hr;
}

// Sends the whole stream as one string with CRLF after each line, whatever ending it had: "0A\n1B"
// becomes "0A\r\n1B\r\n". A null stream gives 1 and the "No input data" text; an empty one is
// still sent, as an empty string.
HRESULT TRbgPreviewControl::SetParametersHexString(std::uint8_t nPart, std::istream* pStream)
{
    LOGFKT("TRbgPreviewControl::SetParametersHexString");
    m_sFehler = "TRbgPreviewControl::SetParametersHexString : No input data";
    m_hr = 1;
    if (!pStream)
        return m_hr;
    // A stream read to its end has its state bits set, and reading would fail at once without
    // clear().
    pStream->clear();
    pStream->seekg(0);
    std::string sText, sZeile;
    while (std::getline(*pStream, sZeile))
    {
        if (!sZeile.empty() && sZeile.back() == '\r')
            sZeile.pop_back();
        sText += sZeile + "\r\n";
    }
    const std::u16string w(sText.begin(), sText.end()); // hex text: ASCII only
    VARIANT v;
    v.vt = VT_BSTR;
    // Freed by Aufruf through VariantClear, after the call.
    v.bstrVal = SysAllocStringLen(w.data(), unsigned(w.size()));
    return Aufruf("SetParametersHexString", "SetParametersHexString", __LINE__, {Ganzzahl(nPart), v});
}

HRESULT TRbgPreviewControl::SetButtonConfig(int iType)
{
    LOGFKT("TRbgPreviewControl::SetButtonConfig");
    return Aufruf("SetButtonConfig", "SetButtonConfig", __LINE__, {Ganzzahl(iType)});
}

// The handle travels as a 32-bit integer, which suffices because Windows window handles have only
// 32 significant bits. On failure the detailed text is replaced by a short one with the step and
// the code.
HRESULT TRbgPreviewControl::SetCommunicationData(HWND hWnd, UINT idMsg)
{
    LOGFKT("TRbgPreviewControl::SetCommunicationData");
    if (Aufruf("SetEventTargetHWND", "SetCommunicationData", __LINE__, {Ganzzahl(std::int32_t(reinterpret_cast<std::intptr_t>(hWnd)))}) != 0)
    {
        m_sFehler = ("TRbgPreviewControl::SetCommunicationData : SetEventTargetHWND " + std::to_string(m_hr)).c_str();
        return m_hr;
    }
    if (Aufruf("SetEventMessageId", "SetCommunicationData", __LINE__, {Ganzzahl(std::int32_t(idMsg))}) != 0)
        m_sFehler = ("TRbgPreviewControl::SetCommunicationData : SetEventMessageId " + std::to_string(m_hr)).c_str();
    return m_hr;
}

HRESULT TRbgPreviewControl::GetCommunicationData(HWND& hWnd, UINT& idMsg)
{
    LOGFKT("TRbgPreviewControl::GetCommunicationData");
    VARIANT v;
    if (Aufruf("GetEventTargetHWND", "GetCommunicationData", __LINE__, {}, VT_I4, &v) != 0)
        return m_hr;
    // Widened with its sign, the reverse of the narrowing in SetCommunicationData. It is already
    // set when the second query fails; idMsg then keeps its old value.
    hWnd = reinterpret_cast<HWND>(static_cast<std::intptr_t>(v.lVal));
    if (Aufruf("GetEventMessageId", "GetCommunicationData", __LINE__, {}, VT_I4, &v) == 0)
        idMsg = UINT(v.lVal);
    return m_hr;
}

HRESULT TRbgPreviewControl::SetPos(int nLeft, int nTop)
{
    LOGFKT("TRbgPreviewControl::SetPos");
    return Aufruf("SetPreviewPos", "SetPos", __LINE__, {Ganzzahl(nLeft), Ganzzahl(nTop)});
}

// Reads both coordinates before it writes either, so the caller never gets a new left with an old
// top.
HRESULT TRbgPreviewControl::GetPos(int& nLeft, int& nTop)
{
    LOGFKT("TRbgPreviewControl::GetPos");
    VARIANT vX, vY;
    m_sFehler = "TRbgPreviewControl::GetPos : GetPreviewPosX : Start";
    if (Aufruf("GetPreviewPosX", "GetPos", __LINE__, {}, VT_I4, &vX) != 0)
        return m_hr;
    m_sFehler = "TRbgPreviewControl::GetPos : GetPreviewPosY : Start";
    if (Aufruf("GetPreviewPosY", "GetPos", __LINE__, {}, VT_I4, &vY) != 0)
        return m_hr;
    m_sFehler = "TRbgPreviewControl::GetPos : No input data";
    nLeft = vX.lVal, nTop = vY.lVal;
    return m_hr;
}

HRESULT TRbgPreviewControl::SetPreviewSize(int n)
{
    LOGFKT("TRbgPreviewControl::SetPreviewSize");
    return Aufruf("SetPreviewSize", "SetPreviewSize", __LINE__, {Ganzzahl(n)});
}

HRESULT TRbgPreviewControl::GetPreviewSize(int& n)
{
    LOGFKT("TRbgPreviewControl::GetPreviewSize");
    VARIANT v;
    if (Aufruf("GetPreviewSize", "GetPreviewSize", __LINE__, {}, VT_I4, &v) == 0)
        n = v.lVal;
    return m_hr;
}

HRESULT TRbgPreviewControl::GetDlgHandle(HWND& hWnd)
{
    LOGFKT("TRbgPreviewControl::GetDlgHandle");
    VARIANT v;
    if (Aufruf("GetPreviewHWND", "GetDlgHandle", __LINE__, {}, VT_I4, &v) == 0)
        hWnd = reinterpret_cast<HWND>(static_cast<std::intptr_t>(v.lVal));
    return m_hr;
}

HRESULT TRbgPreviewControl::EnableContextMenu(bool b)
{
    LOGFKT("TRbgPreviewControl::EnableContextMenu");
    return Aufruf("EnableContextMenu", "EnableContextMenu", __LINE__, {Flag(b)});
}

// Places the control from the settings. Only the result of the size call is returned, so a refused
// position does not stop the constructor.
HRESULT TRbgPreviewControl::Init()
{
    LOGFKT("TRbgPreviewControl::Init");
    GetRegData();
    SetPos(m_nLeft, m_nTop);
    return SetPreviewSize(m_nSize);
}

// Without a read function the members keep their initial values (10, 10 and 1). With one, a
// missing key gives 0, 0 and 500 instead.
void TRbgPreviewControl::GetRegData()
{
    LOGFKT("TRbgPreviewControl::GetRegData");
    if (!m_Einstellungen.fnLesen)
        return;
    m_nTop = m_Einstellungen.fnLesen(sIniPreviewPosTop, 0);
    m_nLeft = m_Einstellungen.fnLesen(sIniPreviewPosLeft, 0);
    m_nSize = m_Einstellungen.fnLesen(sIniZoom, 500);
}

// Stores what the control reports, not what was last set. Position and size are written
// separately, each only after a successful read, so a failed query leaves the stored values alone.
void TRbgPreviewControl::SetRegData()
{
    LOGFKT("TRbgPreviewControl::SetRegData");
    if (!m_Einstellungen.fnSchreiben)
        return;
    if (GetPos(m_nLeft, m_nTop) == 0)
    {
        m_Einstellungen.fnSchreiben(sIniPreviewPosTop, m_nTop);
        m_Einstellungen.fnSchreiben(sIniPreviewPosLeft, m_nLeft);
    }
    if (GetPreviewSize(m_nSize) == 0)
        m_Einstellungen.fnSchreiben(sIniZoom, m_nSize);
}

} // namespace KavConfig
