// TPanelTpuartPty: TPanelTpuart on a new pseudo terminal, served until SIGTERM or SIGINT - what
// "kav-ets2 panel serve-tpuart FILE --link PATH" runs.
//
// Order: the pty is opened and its far end (the path a daemon opens, /dev/pts/N) set raw and kept
// open by the face itself, so that a daemon that closes and opens it again finds it as it was;
// then the panel is opened (refused when another face serves the same file) and its path goes
// into the link file, made whole and only where nothing is at PATH (a temporary file beside it,
// hard-linked to PATH; an existing PATH is refused and left alone), and the loop serves: bytes
// from the daemon in, due bytes out, the state saved when the line has been idle for nLeerlaufMs.
// A signal ends the loop: the state is saved, the link file removed when it is still the one the
// face made, and the exit code is 0. With bSpur every frame, reset and state request goes to err, after the steady
// clock's seconds ("12.345678 -> T_Connect"). The loop keeps time in microseconds of the steady
// clock: the line's pace is real time, not the program's clock.
#pragma once

#include "TNativePath.h"

#include <iosfwd>
#include <string>

namespace PanelSim
{

class TPanelTpuartPty
{
public:
    static constexpr int nLeerlaufMs = 100;

    // Exit code: 0 after a signal, 1 when the panel file or the pty cannot be had (the reason on err).
    static int Dienen(const TNativePath& sDatei, const TNativePath& sLink, bool bBusTiming, bool bSpur,
                      std::ostream& err);
};

} // namespace PanelSim
