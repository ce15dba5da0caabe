#include "TUlvoHandle.h"

#include "Exception.h"
#include "MessageBox.h"
#include "SysUtils.h"

#include <algorithm>
#include <cstdlib>

namespace NobexRecoBase {

bool TUlvoHandle::fAktiv = false;

TUlvoHandle::TUlvoHandle(std::list<int>& lstStartHandles) : m_lstStartHandles(lstStartHandles) {}

TUlvoHandle::~TUlvoHandle() = default;

void TUlvoHandle::Start()
{
    if (fAktiv)
    {
        MessageBox(nullptr, Ansi("Funktion Write wird schon benutztAusführung abgebrochen"), "TUlvoHandle::Write", MB_OK);
        return;
    }
    fAktiv = true;
}

void TUlvoHandle::End() { fAktiv = false; }

void TUlvoHandle::BuildNewTable()
{
    Start();
    m_mapHandles.clear();
    for (int n : m_lstStartHandles)
        m_mapHandles.emplace(n, n);
    End();
}

// Every handle is entered under itself, so the highest is the last key: a table of tens of thousands
// of records is not walked once per new handle.
int TUlvoHandle::Hoechstes() const
{
    return m_mapHandles.empty() ? 0 : std::max(0, m_mapHandles.rbegin()->first);
}

int TUlvoHandle::GetNew()
{
    int nNeu = Hoechstes() + 1;
    if (nNeu >= ncKeinHandle)
        nNeu = GetNewNextFree();
    if (nNeu >= ncKeinHandle)
        throw Exception("TUlvoHandle::GetNew; Handle Overflow: " + IntToStr(Hoechstes() + 1));
    m_mapHandles.emplace(nNeu, nNeu);
    return nNeu;
}

int TUlvoHandle::GetNewNextFree()
{
    // The keys are ordered: the first gap from 1 on is the answer.
    int nErwartet = 1;
    for (const auto& e : m_mapHandles)
    {
        if (e.first < nErwartet)
            continue;
        if (e.first > nErwartet)
            break;
        ++nErwartet;
    }
    return nErwartet <= ncMaxHandle ? nErwartet : ncKeinHandle;
}

int TUlvoHandle::Get(const int nAlt)
{
    const auto it = m_mapKonvert.find(nAlt);
    return it == m_mapKonvert.end() ? -1 : it->second;
}

int TUlvoHandle::Get(const char* sAlt) { return Get(static_cast<int>(std::strtol(sAlt ? sAlt : "", nullptr, 10))); }

int TUlvoHandle::Get(const AnsiString& sAlt) { return Get(StrToInt(sAlt)); }

int TUlvoHandle::Get_E(const int nAlt)
{
    const int n = Get(nAlt);
    if (n < 0)
        throw Exception("TUlvoHandle::Get_EUnknown Handle: " + IntToStr(nAlt));
    return n;
}

int TUlvoHandle::Konvert(const int nAlt)
{
    int nNeu = Hoechstes() + 1;
    while (std::find(m_lstSperrHandles.begin(), m_lstSperrHandles.end(), nNeu) != m_lstSperrHandles.end())
        ++nNeu;
    // 0xFFFF means "none" and a record handle is 16-bit: beyond 0xFFFE there is no handle to give.
    if (nNeu > ncMaxHandle)
        throw Exception("TUlvoHandle::Konvert; Handle Overflow: " + IntToStr(nNeu));
    m_mapHandles.emplace(nNeu, nNeu);
    m_mapKonvert.emplace(nAlt, nNeu);
    return nNeu;
}

void TUlvoHandle::ClearKonvertListe() { m_mapKonvert.clear(); }

void TUlvoHandle::MakeSperrListe(std::list<int>& lstSperr) { m_lstSperrHandles = lstSperr; }

} // namespace NobexRecoBase
