// DlgProgressEx: the extended progress dialog of the dialog library - a progress dialog whose Cancel
// button posts WM_USER_PROGRESSSTOPEX to the window its record names.
//
// Calling order: _StartDlgProgressEx(rec) -> _SetDlgProgressEx(position, rec) ... -> _StopDlgProgressEx().
// One extended progress dialog is open at a time (per process); a start while one is open replaces
// it. Every call becomes one progress request of the user-dialog service (TUserDialog.h) with the
// fields of the plain progress dialog (DlgProgressField) and the record's other values (DlgProgressExField).
// When the user presses Cancel, WM_USER_PROGRESSSTOPEX (wParam 0, lParam 0) is posted to the record's
// owner, once per opened dialog: at the press itself where the face's dialog stays open between the
// calls (the request's fnAbbruch; the face takes the click during the calls and while the caller
// waits for the bus, TUserDialogService::FortschrittBedienen), else when the face answers IDCANCEL
// to a start or set. The owner sees it when its loop next lets messages run and may stop the dialog
// from inside it.
#pragma once

#include "AnsiString.h"
#include "WinTypes.h"

namespace NobexDialogs {

// The message the Cancel button posts to the record's owner (the host messages give it the same number).
inline constexpr UINT WM_USER_PROGRESSSTOPEX = WM_USER + 185;

} // namespace NobexDialogs

// The record, in the order its callers fill it: caption, text, minimum, maximum (the bar's number of
// steps), position, a flag, the owner, a mode and three flags. The flags and the mode only travel to
// the face as fields; the dialog always shows caption, text, bar and a Cancel button.
struct RecDlgProgressEx
{
    AnsiString sCaption;
    AnsiString sText;
    int nMinimum = 0;
    int nMaximum = 0;
    int nPosition = 0;
    bool bFlag = false;
    HWND hOwner = nullptr;
    int nModus = 1;
    bool bFlag1 = false;
    bool bFlag2 = false;
    bool bFlag3 = false;
};

// Names of the extra fields of the extended progress requests.
namespace DlgProgressExField
{
inline constexpr const char* Extended = "Extended";   // "1": an extended progress dialog
inline constexpr const char* Flag = "Flag";           // the record's flags as "0"/"1"
inline constexpr const char* Modus = "Modus";
inline constexpr const char* Flags = "Flags";         // the three flags as "010"
} // namespace DlgProgressExField

// Opens the dialog with the record's caption, text, range and position.
bool _StartDlgProgressEx(RecDlgProgressEx rec);
// Moves the bar to the position and shows the record's caption and text; false when none is open.
bool _SetDlgProgressEx(int nPosition, RecDlgProgressEx rec);
// Closes the dialog; false when none was open.
bool _StopDlgProgressEx();
