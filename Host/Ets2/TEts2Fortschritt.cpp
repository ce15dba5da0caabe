/*
 * Keeps open meters in a map from handle to state, changes them on request and writes a trace line
 * for each open, change, close or refusal. The public methods take one recursive lock, while the
 * private Trace and AbortMelden rely on their caller holding it. Sinks run inside that lock, so
 * they can call back on the same thread, but other threads wait until they return. Asking for
 * state or for the abort flag leaves no trace line.
 */
#include "TEts2Fortschritt.h"

namespace Ets2
{

std::uint32_t TEts2Fortschritt::Open(std::intptr_t nParent, int nKind)
{
    std::lock_guard lock(m_mutex);
    const std::uint32_t h = m_nNext++;
    RecMeter rec;
    rec.nParent = nParent;
    rec.nKind = nKind;
    m_mapMeter[h] = rec;
    AnsiString s;
    s.printf("open %u parent=0x%llx kind=%d", h, static_cast<unsigned long long>(nParent), nKind);
    Trace(s);
    // The meter is already in the map and its open line in the trace, so a sink can use the handle
    // here. It learns the handle before Open's caller does.
    if (m_bAbort)
        AbortMelden(h);
    return h;
}

bool TEts2Fortschritt::SetCaption(std::uint32_t hMeter, const AnsiString& sCaption)
{
    std::lock_guard lock(m_mutex);
    auto it = m_mapMeter.find(hMeter);
    AnsiString s;
    if (it == m_mapMeter.end())
    {
        s.printf("caption %u refused: not open", hMeter);
        Trace(s);
        return false;
    }
    it->second.sCaption = sCaption;
    s.printf("caption %u ", hMeter);
    // The caption is appended rather than formatted, so a percent sign in it stays plain text.
    Trace(s + sCaption);
    return true;
}

bool TEts2Fortschritt::SetText(std::uint32_t hMeter, int nLine, const AnsiString& sText)
{
    std::lock_guard lock(m_mutex);
    auto it = m_mapMeter.find(hMeter);
    AnsiString s;
    if (it == m_mapMeter.end() || nLine < 0 || nLine > 2)
    {
        s.printf("text%d %u refused: %s", nLine, hMeter, it == m_mapMeter.end() ? "not open" : "no such line");
        Trace(s);
        return false;
    }
    it->second.asText[nLine] = sText;
    s.printf("text%d %u ", nLine, hMeter);
    Trace(s + sText);
    return true;
}

bool TEts2Fortschritt::SetPosition(std::uint32_t hMeter, int nPosition)
{
    std::lock_guard lock(m_mutex);
    auto it = m_mapMeter.find(hMeter);
    AnsiString s;
    if (it == m_mapMeter.end())
    {
        s.printf("position %u refused: not open", hMeter);
        Trace(s);
        return false;
    }
    it->second.nPosition = nPosition;
    s.printf("position %u %d", hMeter, nPosition);
    Trace(s);
    return true;
}

bool TEts2Fortschritt::GetAbort(std::uint32_t hMeter)
{
    std::lock_guard lock(m_mutex);
    return m_mapMeter.count(hMeter) != 0 && m_bAbort;
}

bool TEts2Fortschritt::Close(std::uint32_t hMeter)
{
    std::lock_guard lock(m_mutex);
    AnsiString s;
    // erase answers the number of entries removed, so closing the same handle twice is refused the
    // second time.
    if (m_mapMeter.erase(hMeter) == 0)
    {
        s.printf("close %u refused: not open", hMeter);
        Trace(s);
        return false;
    }
    s.printf("close %u", hMeter);
    Trace(s);
    return true;
}

void TEts2Fortschritt::SetAbortFlag(bool bAbort)
{
    std::lock_guard lock(m_mutex);
    // Only the change from false to true tells the sinks. Setting true again or clearing the flag
    // is silent.
    const bool bNeu = bAbort && !m_bAbort;
    // Set before the sinks run, so that GetAbort called from one already answers true for an open
    // meter.
    m_bAbort = bAbort;
    if (!bNeu)
        return;
    std::vector<std::uint32_t> vOffen;   // a sink may close a meter meanwhile
    for (const auto& [h, rec] : m_mapMeter)
        vOffen.push_back(h);
    for (std::uint32_t h : vOffen)
        AbortMelden(h);
}

int TEts2Fortschritt::AddAbortSink(std::function<void(std::uint32_t hMeter)> fnSink)
{
    std::lock_guard lock(m_mutex);
    const int n = m_nNextAbortSink++;
    m_mapAbortSink[n] = std::move(fnSink);
    return n;
}

void TEts2Fortschritt::RemoveAbortSink(int nSink)
{
    std::lock_guard lock(m_mutex);
    m_mapAbortSink.erase(nSink);
}

void TEts2Fortschritt::AbortMelden(std::uint32_t hMeter)
{
    // Sinks run in ascending order of their numbers. Empty ones are skipped, as calling an empty
    // std::function throws.
    for (const auto& [n, fn] : m_mapAbortSink)
        if (fn)
            fn(hMeter);
}

bool TEts2Fortschritt::IsOpen(std::uint32_t hMeter) const
{
    std::lock_guard lock(m_mutex);
    return m_mapMeter.count(hMeter) != 0;
}

bool TEts2Fortschritt::GetMeter(std::uint32_t hMeter, RecMeter& rec) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_mapMeter.find(hMeter);
    // rec stays untouched when the meter is not open.
    if (it == m_mapMeter.end())
        return false;
    rec = it->second;
    return true;
}

std::vector<AnsiString> TEts2Fortschritt::GetTrace() const
{
    std::lock_guard lock(m_mutex);
    return m_vTrace;
}

void TEts2Fortschritt::SetTraceSink(std::function<void(const AnsiString&)> fnSink)
{
    std::lock_guard lock(m_mutex);
    m_fnSink = std::move(fnSink);
}

void TEts2Fortschritt::Trace(const AnsiString& sLine)
{
    // Stored before the sink is called, so GetTrace from within the sink includes this line.
    m_vTrace.push_back(sLine);
    if (m_fnSink)
        m_fnSink(sLine);
}

} // namespace Ets2
