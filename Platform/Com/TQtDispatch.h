// TQtDispatch: the object side of late-bound calls - a Qt object's members, properties and events
// exposed through IDispatch and one connection point.
//
// The members are the public slots and invokables declared by the stop class (none of its Qt bases),
// numbered 1, 2, ... in moc's order (the slots, then the invokables, each in declaration order); the
// stop class's properties follow them (number of members + 1, + 2, ...), read with
// DISPATCH_PROPERTYGET and written with DISPATCH_PROPERTYPUT (one argument, named DISPID_PROPERTYPUT
// or not). Argument kinds: VT_I4 for int (uchar within 0-255), VT_BOOL for bool (-1/0), VT_BSTR for
// QString and for 8-bit text (QByteArray, Windows-1252), VT_I4 holding an OLE_COLOR for QColor,
// VT_ARRAY | VT_UI1 holding a PNG file for QImage and QPixmap (no bytes: no picture), and int or
// text by reference. A member whose argument or result has another kind is not called
// (DISP_E_BADVARTYPE), and a result that cannot be handed over fails the call: no call answers
// S_OK without its result.
//
// Events: the stop class's signals, numbered 1, 2, ... in declaration order. Each emission calls
// Invoke on every sink advised at the connection point of the events id (in the order of their
// advice) with that number and the signal's arguments, last first. The object owns the Qt object
// and deletes it with its last reference; it holds a reference on each sink until Unadvise or its
// own end.
#pragma once

#include "Com.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One late-bound call, for the host's tests: member, arguments as text, result.
struct TComAufruf
{
    std::string sName;
    std::vector<std::string> asArgumente;
    HRESULT hr = S_OK;
};
// Called after every Invoke of every TQtDispatch of the process (empty: no trace).
void SetComSpur(std::function<void(const TComAufruf&)> fn);

class TQtDispatch final : public IDispatch
{
public:
    // iidEreignisse: the id of the events' connection point (IID_NULL: the object has none).
    TQtDispatch(std::unique_ptr<QObject> pObjekt, const QMetaObject& Stop, const IID& iidEigen,
                const IID& iidEreignisse = IID_NULL);

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(unsigned* pn) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* asNamen, unsigned nNamen, LCID lcid, DISPID* aId) override;
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, std::uint16_t wFlags, DISPPARAMS* pParams, VARIANT* pErgebnis,
                   EXCEPINFO* pExcep, unsigned* puArgErr) override;

    QObject* Objekt() const { return m_pObjekt.get(); }

private:
    class TVerbindungspunkte;
    class TVerbindungspunkt;
    class TRelais;
    friend class TVerbindungspunkte;
    friend class TVerbindungspunkt;
    friend class TRelais;

    ~TQtDispatch() override;
    HRESULT Methode(const QMetaMethod& m, std::uint16_t wFlags, DISPPARAMS* pParams, VARIANT* pErgebnis,
                    EXCEPINFO* pExcep, unsigned* puArgErr, TComAufruf& Aufruf);
    HRESULT Eigenschaft(int nIndex, std::uint16_t wFlags, DISPPARAMS* pParams, VARIANT* pErgebnis, EXCEPINFO* pExcep,
                        unsigned* puArgErr, TComAufruf& Aufruf);
    // Signal nEreignis (0-based) was emitted with its argument pointers.
    void Ereignis(int nEreignis, void** apArgumente);

    std::unique_ptr<TRelais> m_pRelais; // declared first: it outlives the object's last signals
    std::unique_ptr<QObject> m_pObjekt;
    std::vector<int> m_anMethoden;      // method indexes of the members, in DISPID order
    std::vector<int> m_anEigenschaften; // property indexes, after the members
    std::vector<int> m_anSignale;       // method indexes of the events, in event-number order
    IID m_iidEigen, m_iidEreignisse;
    std::unique_ptr<TVerbindungspunkte> m_pPunkte; // both null without an events id
    std::unique_ptr<TVerbindungspunkt> m_pPunkt;
    std::map<std::uint32_t, IDispatch*> m_apSenken; // by cookie, in the order of advice
    std::uint32_t m_nNaechsterCookie = 1;
    ULONG m_nReferenzen = 1;
};
