// TKlassenFabrik: the class object a plug-in hands out for one of its classes. It counts its own
// references, refuses aggregation and makes each new object through the function it was given.
#pragma once

#include "Com.h"

#include <functional>

class TKlassenFabrik final : public IClassFactory
{
public:
    // Makes a new object holding one reference in *ppNeu; an error leaves it null.
    using FNeu = std::function<HRESULT(IUnknown** ppNeu)>;

    // A class object making its objects with fnNeu, asked for riid: what DllGetClassObject answers.
    static HRESULT Geben(FNeu fnNeu, REFIID riid, void** ppv);

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override;
    HRESULT LockServer(bool) override { return S_OK; }

private:
    explicit TKlassenFabrik(FNeu fnNeu) : m_fnNeu(std::move(fnNeu)) {}
    ~TKlassenFabrik() override = default;

    FNeu m_fnNeu;
    ULONG m_nReferenzen = 1;
};
