// TFakeHostWindow: a host window for tests of model objects: answers the record and handle requests of
// the base library from a small record store and records every message it receives.
//
// It is a stand-in window of the calling thread. Sent messages are handled and recorded at once;
// posted messages are recorded when the test pumps them with Pump(), so the message list shows the
// order in which the host would see them. Answers:
//   WM_USER_GETHANDLEMANAGER        the fake's TEibHandle (0 after OhneHandleManager())
//   WM_USER_GETNEBENDATENSATZ       record of (system = HIWORD, parent = LOWORD, 0xFFFF any, handle)
//   WM_USER_GETDATENSATZBYHANDLE    record of (system = wParam, any parent, handle), inserted with
//                                   parent -1 when missing
//   WM_USER_DELETENEXTDATENSATZ     deletes the record and the Next chain behind it, and gives their
//                                   handles back to the handle manager, as the device instance does
//   WM_USER_GETDATAPOINTER          the object registered with Registriere, else 0
// Any message can be given an own answer with SetAntwort (checked first); everything else answers 0.
// Without a device (OhneDevice()) every record and pointer request answers 0.
#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "Messages.h"
#include "NobexHostMessages.h"
#include "TDataBasis.h"
#include "TDatenStruktur.h"
#include "TEibHandle.h"

namespace NobexBasicTest {

using NobexBasic::TDataBasis;
using NobexBasic::TDatenStruktur;
using NobexBasic::TEibHandle;

class TFakeHostWindow
{
public:
    struct TNachricht
    {
        UINT nMsg = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        bool bGepostet = false;
        friend bool operator==(const TNachricht&, const TNachricht&) = default;
    };

    TFakeHostWindow()
    {
        m_hWnd = CreateStandInWindow(
            [this](HWND, UINT nMsg, WPARAM wParam, LPARAM lParam) { return Prozedur(nMsg, wParam, lParam); },
            "TFakeHostWindow");
    }
    ~TFakeHostWindow()
    {
        Pump();
        DestroyWindow(m_hWnd);
    }
    TFakeHostWindow(const TFakeHostWindow&) = delete;
    TFakeHostWindow& operator=(const TFakeHostWindow&) = delete;

    HWND Handle() const { return m_hWnd; }
    // The host window as the model constructors take it.
    void* Host() const { return m_hWnd; }

    TEibHandle& HandleManager() { return *m_pHandleManager; }
    // Replaces the handle manager (e.g. one built from the handles of loaded records).
    void SetHandleManager(std::unique_ptr<TEibHandle> pManager) { m_pHandleManager = std::move(pManager); }
    void OhneHandleManager() { m_pHandleManager.reset(); }
    void OhneDevice() { m_bDevice = false; }

    // Own answer for one message number; it is recorded like every other message.
    void SetAntwort(UINT nMsg, std::function<LRESULT(WPARAM, LPARAM)> fnAntwort)
    {
        m_mapAntworten[nMsg] = std::move(fnAntwort);
    }
    void Registriere(TDataBasis* pObjekt) { m_mapObjekte[pObjekt->GetHandle()] = pObjekt; }

    // Runs the posted messages.
    void Pump()
    {
        m_bPumpt = true;
        ProcessMessages();
        m_bPumpt = false;
    }

    const std::vector<TNachricht>& Nachrichten() const { return m_lstNachrichten; }
    // The numbers of the received messages in order, posted ones only when bGepostet.
    std::vector<UINT> Nummern(bool bNurGepostet = false) const
    {
        std::vector<UINT> lstNummern;
        for (const auto& Nachricht : m_lstNachrichten)
            if (!bNurGepostet || Nachricht.bGepostet)
                lstNummern.push_back(Nachricht.nMsg);
        return lstNummern;
    }
    int Anzahl(UINT nMsg) const
    {
        int n = 0;
        for (const auto& Nachricht : m_lstNachrichten)
            n += Nachricht.nMsg == nMsg ? 1 : 0;
        return n;
    }
    void ClearNachrichten() { m_lstNachrichten.clear(); }

    // The record store. Records keep their address until they are deleted.
    std::list<TDatenStruktur>& Datensaetze() { return m_lstDaten; }
    // Found or inserted, as the device instance's GetDatenSatz (parent -1: any parent).
    TDatenStruktur* GetDatenSatz(int nSystem, int nParent, int nHandle)
    {
        if (TDatenStruktur* pGefunden = Finde(nSystem, nParent, nHandle))
            return pGefunden;
        TDatenStruktur& Neu = m_lstDaten.emplace_back();
        Neu.System = nSystem;
        Neu.Parent = nParent;
        Neu.Handle = nHandle;
        return &Neu;
    }
    TDatenStruktur* Finde(int nSystem, int nParent, int nHandle)
    {
        for (auto& Datensatz : m_lstDaten)
            if (Datensatz.System == nSystem && Datensatz.Handle == nHandle && (nParent == -1 || Datensatz.Parent == nParent))
                return &Datensatz;
        return nullptr;
    }

private:
    LRESULT Prozedur(UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        if (nMsg == WM_DESTROY)
            return 0;
        m_lstNachrichten.push_back({nMsg, wParam, lParam, m_bPumpt});
        if (const auto it = m_mapAntworten.find(nMsg); it != m_mapAntworten.end())
            return it->second(wParam, lParam);
        if (nMsg == NobexBasic::WM_USER_GETHANDLEMANAGER)
            return reinterpret_cast<LRESULT>(m_bDevice ? m_pHandleManager.get() : nullptr);
        if (!m_bDevice)
            return 0;
        switch (nMsg) {
        case NobexBasic::WM_USER_GETNEBENDATENSATZ: {
            const int nParent = LOWORD(wParam) == 0xFFFF ? -1 : LOWORD(wParam);
            return reinterpret_cast<LRESULT>(GetDatenSatz(HIWORD(wParam), nParent, static_cast<int>(lParam)));
        }
        case NobexBasic::WM_USER_GETDATENSATZBYHANDLE:
            return reinterpret_cast<LRESULT>(GetDatenSatz(static_cast<int>(wParam), -1, static_cast<int>(lParam)));
        case NobexBasic::WM_USER_DELETENEXTDATENSATZ:
            LoescheKette(HIWORD(wParam), LOWORD(wParam), static_cast<int>(lParam));
            return 0;
        case NobexBasic::WM_USER_GETDATAPOINTER: {
            const auto it = m_mapObjekte.find(static_cast<int>(wParam));
            return it == m_mapObjekte.end() ? 0 : reinterpret_cast<LRESULT>(it->second);
        }
        default:
            return 0;
        }
    }

    // The chain from its end back to its first record, as the device instance deletes it.
    void LoescheKette(int nSystem, int nParent, int nHandle)
    {
        std::vector<const TDatenStruktur*> lstKette;
        for (int h = nHandle; h != 0 && lstKette.size() < m_lstDaten.size();) {
            const TDatenStruktur* p = Finde(nSystem, nParent == 0xFFFF ? -1 : nParent, h);
            if (p == nullptr)
                break;
            lstKette.push_back(p);
            h = p->Next;
        }
        for (auto it = lstKette.rbegin(); it != lstKette.rend(); ++it) {
            const int nGeloescht = (*it)->Handle;
            m_lstDaten.remove_if([&](const TDatenStruktur& d) { return &d == *it; });
            if (m_pHandleManager)
                m_pHandleManager->FreeHandle(nGeloescht);
        }
    }

    HWND m_hWnd = nullptr;
    std::unique_ptr<TEibHandle> m_pHandleManager = std::make_unique<TEibHandle>();
    bool m_bDevice = true;
    bool m_bPumpt = false;
    std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> m_mapAntworten;
    std::map<int, TDataBasis*> m_mapObjekte;
    std::vector<TNachricht> m_lstNachrichten;
    std::list<TDatenStruktur> m_lstDaten;
};

} // namespace NobexBasicTest
