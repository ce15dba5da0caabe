// TQtDispatch: the object side of late-bound calls - a Qt object's members exposed through IDispatch.
//
// The members are the public slots and invokables declared by the stop class (none of its Qt bases),
// numbered 1, 2, ... in moc's order (the slots, then the invokables, each in declaration order). Argument kinds: VT_I4 for int, VT_BOOL for bool (-1/0),
// VT_BSTR for QString and for 8-bit text (QByteArray, Windows-1252), and int or text by reference.
// The object owns the Qt object and deletes it with its last reference.
#pragma once

#include "Com.h"

#include <QObject>

#include <functional>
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
    TQtDispatch(std::unique_ptr<QObject> pObjekt, const QMetaObject& Stop, const IID& iidEigen);

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(unsigned* pn) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* asNamen, unsigned nNamen, LCID lcid, DISPID* aId) override;
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, std::uint16_t wFlags, DISPPARAMS* pParams, VARIANT* pErgebnis,
                   EXCEPINFO* pExcep, unsigned* puArgErr) override;

    QObject* Objekt() const { return m_pObjekt.get(); }

private:
    ~TQtDispatch() override;

    std::unique_ptr<QObject> m_pObjekt;
    std::vector<int> m_anMethoden; // method indexes of the members, in DISPID order
    IID m_iidEigen;
    ULONG m_nReferenzen = 1;
};
