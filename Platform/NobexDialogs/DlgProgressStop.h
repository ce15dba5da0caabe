// DlgProgressStop: what the plain progress dialog's Cancel does for the window its record names:
// it posts WM_USER_PROGRESSSTOP (wParam 0, lParam 1) to the record's hOwner, once per press. The
// owner stops the work it runs and closes the dialog with _StopDlgProgress.
#pragma once

#include "NobexDialogs.h"
#include "WinTypes.h"

namespace NobexDialogs {

// The number the dialog library posts; the main program names the same number in its host messages.
inline constexpr UINT WM_USER_PROGRESSSTOP = WM_USER + 123;

// Posts the stop message to rec.hOwner (nothing without an owner). Called by the dialog when the
// face answers Cancel to a start or set request.
void DlgProgressStopPosten(const RecDlgProgress& rec);

} // namespace NobexDialogs

// True while a plain progress dialog is open (between _StartDlgProgress and _StopDlgProgress).
bool _DlgProgressActive();
