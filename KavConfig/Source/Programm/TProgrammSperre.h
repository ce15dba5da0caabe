// TProgrammSperre: the program's exclusive hold on its program folder (settings file, auto-save
// copies, blob files) for as long as it runs.
//
// The hold is an flock on a lock file beside the settings file. The constructor tries once and never
// waits; the holder writes its process id into the file, so that a second start can name it. The
// kernel releases the lock when the holding process ends in any way (a crash or a kill included); the
// file itself stays and is taken over by the next start.
#pragma once

#include "AnsiString.h"

namespace KavConfig {

class TProgrammSperre
{
public:
    // Tries to take the hold on the lock file (created when missing).
    explicit TProgrammSperre(const AnsiString& sDatei);
    ~TProgrammSperre();
    TProgrammSperre(const TProgrammSperre&) = delete;
    TProgrammSperre& operator=(const TProgrammSperre&) = delete;

    // True when this process holds the folder.
    bool IstGehalten() const { return m_nFd >= 0; }
    // The process that holds the folder when this one does not (0 when unknown).
    long GetHalter() const { return m_lHalter; }
    // Why the hold could not be taken (empty when held): the holder or the system's error.
    const AnsiString& GetFehler() const { return m_sFehler; }
    const AnsiString& GetDatei() const { return m_sDatei; }

private:
    AnsiString m_sDatei;
    int m_nFd = -1;
    long m_lHalter = 0;
    AnsiString m_sFehler;
};

} // namespace KavConfig
