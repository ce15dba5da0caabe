// ITp1Schnittstelle: the bus interface under the tool's transport layer (TTp1Zugang) - one telegram
// of the tool out, the telegrams to the tool in, as they come.
//
// Two lines stand behind it: the simulated one to the panel in this process (TPanelSimBus) and a
// KNXnet/IP tunnel (KnxIp::TKnxIpSchnittstelle). TTp1Zugang calls it from one thread, one call at a
// time.
#pragma once

#include "RecTelegramm.h"

#include <cstdint>
#include <optional>

namespace PanelSim
{

class ITp1Schnittstelle
{
public:
    virtual ~ITp1Schnittstelle() = default;
    // Called for every telegram the tool sends; the interface repeats it on the line as the link
    // layer does. Answers the last acknowledgement, or bLeitungWeg when the line is lost; antworten
    // stays empty: what comes back arrives through Empfangen.
    virtual RecEmpfang Senden(const RecTelegramm& t) = 0;
    // The next telegram from the line to the tool (or a broadcast), waiting up to nMs on the one
    // clock; nullopt when none came in time (at once when none can come any more).
    virtual std::optional<RecTelegramm> Empfangen(std::uint32_t nMs) = 0;
};

} // namespace PanelSim
