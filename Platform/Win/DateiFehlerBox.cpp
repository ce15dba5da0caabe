/*
 * Runs file work as a callback and turns its file exceptions into a message box plus a false
 * result.
 */
#include "DateiFehlerBox.h"

#include "Exception.h"
#include "MessageBox.h"

int ShowFileErrorBox(HWND hOwner, const AnsiString& sMeldung, const AnsiString& sCaption)
{
    return MessageBox(hOwner, sMeldung, sCaption, MB_OK | MB_ICONSTOP);
}

bool MitDateiFehlerBox(HWND hOwner, const AnsiString& sCaption, const std::function<void()>& fn)
{
    try
    {
        fn();
        return true;
    }
    catch (const EStreamError& e)
    {
        ShowFileErrorBox(hOwner, e.Message, sCaption);
    }
    catch (const EInOutError& e)
    {
        ShowFileErrorBox(hOwner, e.Message, sCaption);
    }
    // Both handlers fall through to here; which button closed the box is ignored.
    return false;
}
