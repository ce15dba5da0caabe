// TAction: running an action.
#include "TAction.h"

namespace KavConfig {

bool TAction::Execute()
{
    if (!fnHandler)
        return false;
    if (bAutoCheck)
        bChecked = !bChecked;
    fnHandler();
    return true;
}

} // namespace KavConfig
