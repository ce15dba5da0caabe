// NobexLogFkt: the function-entry trace that every method of the model and the main program begins with.
//
// Calling order: `_InitLogFkt(path, enabled)` names the trace file and switches the trace on or off;
// `LOGFKT("TClass::Method")` at the start of a method then writes one line per call while the trace is
// on; `_CloseLogFkt()` switches it off and closes the file. The trace is off until an `_InitLogFkt`
// switches it on; while it is off a `LOGFKT` costs one relaxed atomic load and writes nothing.
//
// A trace line, ended by CR LF:  time <TAB> thread id <TAB> method <TAB> source file <TAB> line
// (the time column is left out after `_InitLogFkt(link, ..., bTime = false, ...)`). Lines are appended
// to the file, so the traces of several requests follow each other. Every function is thread-safe;
// lines of different threads never mix within a line.
#pragma once

#include <atomic>

#include "AnsiString.h"
#include "TNativePath.h"

// True while the trace is on. Read through `_LogFktAktiv()`; written only by the functions below.
extern std::atomic<bool> g_bLogFktAktiv;

inline bool _LogFktAktiv() noexcept { return g_bLogFktAktiv.load(std::memory_order_relaxed); }

// Names the trace file (a native path) and switches the trace on (bEnabled) or off. Switching on opens
// the file for appending; when it cannot be opened the trace stays off and the answer is false.
// Switching off closes an open file and keeps the name for a later start.
bool _InitLogFkt(const TSystemPathArg& sPath, bool bEnabled);

// Starts the trace for one request of the engineering tool, with the values of the settings: it opens
// the trace file last named by `_InitLogFkt(path, ...)`. bTime chooses whether lines carry the time;
// a non-empty sText is written as the first line. pLink, nPriority and nFreigabe are kept for the
// call's shape and have no effect. False (and the trace off) when no file was named or it cannot be
// opened.
bool _InitLogFkt(void* pLink, int nPriority, int nFreigabe, bool bTime, const AnsiString& sText);

// Switches the trace off and closes the file. Harmless when the trace is off.
void _CloseLogFkt();

// One trace line for the start of a method. Use the macro LOGFKT, which skips the call when off.
void _LogFktStart(const char* pszMethod, const char* pszFile, int nLine);

// One trace line of free text with a level (the main program's save diagnostics use 1536).
void _LogFktText(int nLevel, const AnsiString& sText);

// The trace call at the start of every method: LOGFKT("TDataBasis::Write");
#define LOGFKT(pszMethod)                                   \
    do {                                                    \
        if (_LogFktAktiv())                                 \
            _LogFktStart((pszMethod), __FILE__, __LINE__);  \
    } while (false)

// A free-text trace line: LOGTEXT(1536, "!!Path:" + sPfad);
#define LOGTEXT(nLevel, sText)                              \
    do {                                                    \
        if (_LogFktAktiv())                                 \
            _LogFktText((nLevel), (sText));                 \
    } while (false)
