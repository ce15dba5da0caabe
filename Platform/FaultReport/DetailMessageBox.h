// DetailMessageBox: the detailed error box - a message box that also offers a detail text and the
// source position of the report; it shows through the user-dialog service (kind DetailBox).
#pragma once

#include "AnsiString.h"
#include "MessageBox.h"
#include "WinTypes.h"

// Shows the box modally on the calling thread and returns when it is closed, with the answer of its
// button (IDOK; the callers use no result). Arguments in this order: the main text, the caption, a
// detail text with the values involved (may be empty), the reporting source unit, the line number
// as decimal text, the qualified method name ("TClass::Method"), and the message-box flags of the
// icon (16 error, 48 warning, 64 information, 0 none). The service gets them as the request's
// sText, sCaption, sDetail, nFlags and the fields SourceFile, Line and Function. The function raises
// nothing of its own; a test's scripted face raises EUnexpectedDialog for a box the test did not
// expect.
int _ShowDetailMessageBox(const char* sMessage, const char* sCaption, const char* sDetail, const char* sSourceFile,
                          const char* sLine, const char* sFunction, UINT nStyle);
int _ShowDetailMessageBox(const AnsiString& sMessage, const AnsiString& sCaption, const AnsiString& sDetail,
                          const AnsiString& sSourceFile, const AnsiString& sLine, const AnsiString& sFunction,
                          UINT nStyle);
