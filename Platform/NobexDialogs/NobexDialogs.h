// NobexDialogs: the progress dialog of the dialog library (start, set, stop), shown as a progress
// request of the user-dialog service (TUserDialog.h).
//
// Calling order: _StartDlgProgress(rec) -> _SetDlgProgress(position, rec) ... -> _StopDlgProgress().
// One progress dialog is open at a time (per process); a start while one is open replaces it. Every
// call becomes one progress request: caption and text from the record, the fields "Position",
// "Minimum", "Maximum" and "State" ("start", "set", "stop") as decimal text. The answer IDCANCEL of
// the face (the user pressed Cancel) is kept and given by _DlgProgressAbort() until the next start.
#pragma once

#include "AnsiString.h"
#include "WinTypes.h"

// The progress record. The device instance passes the minimum 0, its number of steps as maximum,
// the position 0 and the mode 2.
struct RecDlgProgress
{
    AnsiString sCaption;
    AnsiString sText;
    int nMinimum = 0;
    int nMaximum = 0;
    int nPosition = 0;
    bool bAbbrechen = false;      // the dialog offers a Cancel button
    HWND hOwner = nullptr;
    int nModus = 2;
    bool bModal = false;
};

// Names of the fields of the progress requests.
namespace DlgProgressField
{
inline constexpr const char* Position = "Position";
inline constexpr const char* Minimum = "Minimum";
inline constexpr const char* Maximum = "Maximum";
inline constexpr const char* State = "State";
} // namespace DlgProgressField

// Opens the dialog with the record's caption, text and range.
bool _StartDlgProgress(const RecDlgProgress& rec);
// Moves the bar to the position and shows the record's text; false when no dialog is open.
bool _SetDlgProgress(int nPosition, const RecDlgProgress& rec);
// Closes the dialog; false when none was open.
bool _StopDlgProgress();
// True once the user pressed Cancel in the open (or last) dialog.
bool _DlgProgressAbort();
