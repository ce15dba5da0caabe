/*
 * Reads the handle manager out of a device instance, with null for a missing instance, and opens
 * message boxes over the window whose handle the implementing class supplies through GetHandle.
 */
#include "TFormMain.h"
#include "NobexLogFkt.h"

#include "MessageBox.h"
#include "TDeviceInstanz.h"

namespace KavConfig {

NobexBasic::TEibHandle* TFormMain::GetHandleManager(const TDeviceInstanz* pInstanz) const
{
    LOGFKT("TFormMain::GetHandleManager");
    return pInstanz ? pInstanz->GetHandleManager() : nullptr;
}

int TFormMain::ShowMessageBox(const AnsiString& sText, const AnsiString& sCaption, UINT nFlags) const
{
    LOGFKT("TFormMain::ShowMessageBox");
    return MessageBox(GetHandle(), sText, sCaption, nFlags);
}

} // namespace KavConfig
