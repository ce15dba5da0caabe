/*
 * Hands out a class object whose CreateInstance makes objects through a stored function. Both the
 * class object and each new object start with one reference. QueryInterface for the requested id
 * adds the caller's, then that first one is released, so a refused id destroys the newborn instead
 * of leaking it.
 */
#include "TKlassenFabrik.h"

HRESULT TKlassenFabrik::Geben(FNeu fnNeu, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    auto* p = new TKlassenFabrik(std::move(fnNeu));
    const HRESULT hr = p->QueryInterface(riid, ppv);
    p->Release();
    return hr;
}

HRESULT TKlassenFabrik::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory)
    {
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG TKlassenFabrik::AddRef()
{
    return ++m_nReferenzen;
}

ULONG TKlassenFabrik::Release()
{
    const ULONG n = --m_nReferenzen;
    if (n == 0)
        delete this;
    // Returned from the local copy, because m_nReferenzen is gone after delete.
    return n;
}

HRESULT TKlassenFabrik::CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (pOuter)
        return CLASS_E_NOAGGREGATION;
    IUnknown* pNeu = nullptr;
    if (const HRESULT hrNeu = m_fnNeu(&pNeu); hrNeu < 0)
        return hrNeu;
    if (!pNeu)
        return E_UNEXPECTED;
    const HRESULT hr = pNeu->QueryInterface(riid, ppv);
    pNeu->Release();
    return hr;
}
