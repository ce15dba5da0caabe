// TEts2Fortschritt: the stand-in's progress meter: opened, captioned, moved and closed by the link.
//
// The stand-in shows no window; it keeps every meter's state and records each call as one line of
// text (the trace), which tests compare and the command line can print. A meter handle is a small
// number, never 0, never reused within one run. A call with a handle that is not open answers false
// and is recorded as refused. The abort flag is set from outside (tests, the command line) and is
// then answered to every open meter; each abort sink is told the handle of every meter the abort
// reaches: the open ones when the flag is set, a new one when it opens while the flag stands (so
// that the server can tell the program at once). A trace or abort sink may call back into the meter.
#pragma once

#include "AnsiString.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace Ets2
{

class TEts2Fortschritt
{
public:
    struct RecMeter
    {
        std::intptr_t nParent = 0;
        int nKind = 0;          // the caller's number: 2 import and create, 13 copy
        AnsiString sCaption;
        AnsiString asText[3];   // text, first and second text
        int nPosition = 0;
    };

    // Opens a meter; the handle is never 0.
    std::uint32_t Open(std::intptr_t nParent, int nKind);
    bool SetCaption(std::uint32_t hMeter, const AnsiString& sCaption);
    // nLine 0 the text, 1 the first and 2 the second text.
    bool SetText(std::uint32_t hMeter, int nLine, const AnsiString& sText);
    bool SetPosition(std::uint32_t hMeter, int nPosition);
    // The abort flag for this meter; false for a handle that is not open.
    bool GetAbort(std::uint32_t hMeter);
    bool Close(std::uint32_t hMeter);

    void SetAbortFlag(bool bAbort);
    // Adds a sink for the meters an abort reaches (called with the lock held; any thread); answers
    // its number for RemoveAbortSink.
    int AddAbortSink(std::function<void(std::uint32_t hMeter)> fnSink);
    void RemoveAbortSink(int nSink);
    bool IsOpen(std::uint32_t hMeter) const;
    // The state of an open meter; false when it is not open.
    bool GetMeter(std::uint32_t hMeter, RecMeter& rec) const;
    // Every call so far, one line each, e.g. "open 1 parent=0x10 kind=2", "caption 1 Ets-Projekt-Import".
    std::vector<AnsiString> GetTrace() const;
    // Called with each new trace line (for printing); may be empty.
    void SetTraceSink(std::function<void(const AnsiString&)> fnSink);

private:
    void Trace(const AnsiString& sLine);
    void AbortMelden(std::uint32_t hMeter);

    mutable std::recursive_mutex m_mutex;
    std::map<std::uint32_t, RecMeter> m_mapMeter;
    std::uint32_t m_nNext = 1;
    bool m_bAbort = false;
    std::vector<AnsiString> m_vTrace;
    std::function<void(const AnsiString&)> m_fnSink;
    std::map<int, std::function<void(std::uint32_t)>> m_mapAbortSink;
    int m_nNextAbortSink = 1;
};

} // namespace Ets2
