// EPanelSim: failures of the simulated panel (a state file that cannot be read, written or
// parsed, a bad argument of the panel's command line).
#pragma once

#include "Exception.h"

namespace PanelSim
{

class EPanelSim : public Exception
{
public:
    using Exception::Exception;
};

} // namespace PanelSim
