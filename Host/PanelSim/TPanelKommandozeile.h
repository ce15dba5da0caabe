// TPanelKommandozeile: the simulated panel's part of the stand-in's command line
// (kav-ets2 panel ..., and the bus of kav-ets2 serve --panel FILE).
//
//   panel new FILE [--module NAME] [--address A.L.D]   a new panel (refused when FILE exists)
//   panel stats FILE                                   counters, one key=value per line
//   panel fault FILE KIND TRIGGER K [once|always]      arm a fault at the K-th (from now)
//                                                      telegram or call of a kind
//   panel fault FILE clear                             disarm all faults
// Exit codes as the stand-in's: 0 done, 1 failed, 2 bad arguments.
#pragma once

#include "TEts2Kommandozeile.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace PanelSim
{

class TPanelKommandozeile
{
public:
    // args after "panel".
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static const char* Usage();
    // What kav-ets2 registers with the stand-in's command line.
    static Ets2::RecEts2PanelAnschluss Anschluss();
};

} // namespace PanelSim
