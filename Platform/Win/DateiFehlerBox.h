// DateiFehlerBox: the class library's error box for a file that cannot be read or written, and the
// guard that ends a handler with it instead of letting the file error leave the handler.
//
// The box shows the error's message, which names the file and why ("Cannot create file "x".
// Permission denied"), with the stop icon and OK, through the user-dialog service. Its caption is the
// caller's: a window's own title, or ApplicationTitle() (ApplicationException.h) where the class
// library's box carries the application's name. A handler that
// runs its file work inside MitDateiFehlerBox ends with the box and answers false; what it changed
// before the error stays its own to undo, the caller (a dialog, the program) goes on.
#pragma once

#include "AnsiString.h"
#include "WinTypes.h"

#include <functional>

// Shows sMeldung (the file and why) in the error box, captioned sCaption; answers the button (IDOK).
int ShowFileErrorBox(HWND hOwner, const AnsiString& sMeldung, const AnsiString& sCaption);

// Runs fn and answers true. A file error out of it - EStreamError (EFOpenError, EFCreateError,
// EReadError, EWriteError and theirs) or EInOutError - is shown by ShowFileErrorBox and answered
// false. Every other exception passes on unchanged.
bool MitDateiFehlerBox(HWND hOwner, const AnsiString& sCaption, const std::function<void()>& fn);
