// TAction: running an action.
#include "TAction.h"
#include "NobexLogFkt.h"

namespace KavConfig {

bool TAction::Execute()
{
    LOGFKT("TAction::Execute");
    if (!fnHandler)
        return false;
    if (bAutoCheck)
        bChecked = !bChecked;
    fnHandler();
    return true;
}

} // namespace KavConfig
