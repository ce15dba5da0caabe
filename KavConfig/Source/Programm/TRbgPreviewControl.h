// TRbgPreviewControl: the main program's host of the preview control - creates the control through
// the object model and calls its members by name, each failure turned into a readable error text.
//
// Every operation returns the result code (0 success, negative a failure, 1 when the control's
// answer had an unexpected type or there was no data) and leaves its text in the error text. The
// constructor creates the control, hands it the event window and message, and places it from the
// [Preview] settings; it throws Exception with the error text when a step fails.
#pragma once

#include "AnsiString.h"
#include "Com.h"
#include "WinTypes.h"

#include <functional>
#include <istream>

namespace KavConfig {

class TRbgPreviewControl
{
public:
    // [Preview] settings: read a number with a default, write a number.
    struct TEinstellungen
    {
        std::function<int(const char* sKey, int nDefault)> fnLesen;
        std::function<void(const char* sKey, int nWert)> fnSchreiben;
    };

    // The calls whose answers have texts of their own.
    enum TEnumAufruf
    {
        eaCoInitialize,
        eaCoCreateInstance,
        eaQueryInterface,
        eaGetIDsOfNames,
        eaInvoke
    };
    // The text of a call's answer, as the error text carries it after the call's name.
    static AnsiString ErgebnisText(TEnumAufruf eAufruf, HRESULT hr);

    TRbgPreviewControl(HWND hEventWindow, UINT idEventMessage, TEinstellungen Einstellungen);
    virtual ~TRbgPreviewControl();
    TRbgPreviewControl(const TRbgPreviewControl&) = delete;
    TRbgPreviewControl& operator=(const TRbgPreviewControl&) = delete;

    HRESULT CreateControl();
    void UnInitControl();
    HRESULT ExecuteFunction(const char* sName, DISPPARAMS& Args, VARIANT* pErgebnis, EXCEPINFO* pExcep, unsigned* puArgErr);

    HRESULT ShowPreview(bool bShow);
    HRESULT IsVisible(bool& bVisible);
    HRESULT SetParametersHexString(std::uint8_t nPart, std::istream* pStream);
    HRESULT SetButtonConfig(int iType);
    HRESULT SetCommunicationData(HWND hWnd, UINT idMsg);
    HRESULT GetCommunicationData(HWND& hWnd, UINT& idMsg);
    HRESULT SetPos(int nLeft, int nTop);
    HRESULT GetPos(int& nLeft, int& nTop);
    HRESULT SetPreviewSize(int n);
    HRESULT GetPreviewSize(int& n);
    HRESULT GetDlgHandle(HWND& hWnd);
    HRESULT EnableContextMenu(bool b);
    HRESULT Init();
    void GetRegData();
    void SetRegData();
    HRESULT GetErrorText(AnsiString& s) const { s = m_sFehler; return m_hr; }

private:
    // One call: the arguments (last first), the call note on failure, the answer of type vt into pAntwort.
    HRESULT Aufruf(const char* sName, const char* sWrapper, int nZeile, std::initializer_list<VARIANT> aArgs,
                   VARTYPE vt = VT_EMPTY, VARIANT* pAntwort = nullptr);

    AnsiString m_sFehler = "HResult is empty";
    HRESULT m_hr = 0;
    IDispatch* m_pDispatch = nullptr;
    IUnknown* m_pObjekt = nullptr;
    HWND m_hEventWindow;
    UINT m_idEventMessage;
    int m_nTop = 10, m_nLeft = 10, m_nSize = 1;
    TEinstellungen m_Einstellungen;
    bool m_bComGestartet = false;
};

} // namespace KavConfig
