/*
 * Queues the stop message without waiting, so the owner reacts later from its own message loop.
 */
#include "DlgProgressStop.h"

#include "Messages.h"

namespace NobexDialogs {

void DlgProgressStopPosten(const RecDlgProgress& rec)
{
    if (rec.hOwner != nullptr)
        PostMessage(rec.hOwner, WM_USER_PROGRESSSTOP, 0, 1);
}

} // namespace NobexDialogs
