// NobexDialogs: the progress dialog of the dialog library (start, set, stop), shown as a progress
// request of the user-dialog service (TUserDialog.h), and the about box, shown as the custom dialog
// "TDlgInfoEx" of that service.
//
// Calling order: _StartDlgProgress(rec) -> _SetDlgProgress(rec, position) ... -> _StopDlgProgress().
// One progress dialog of either kind (this or the extended one) is open at a time (per process); a
// start while one is open answers false and changes nothing, and its caller runs without a dialog. Every
// call becomes one progress request: caption and text from the record, the fields "Position",
// "Minimum", "Maximum" and "State" ("start", "set", "stop") as decimal text. The answer IDCANCEL of
// the face (the user pressed Cancel) is kept and given by _DlgProgressAbort() until the next start.
#pragma once

#include "AnsiString.h"
#include "WinTypes.h"

#include <cstdint>

// The progress record. The device instance passes the minimum 0, its number of steps as maximum,
// the position 0 and the mode 2.
struct RecDlgProgress
{
    AnsiString sCaption;
    AnsiString sText;
    int nMinimum = 0;
    int nMaximum = 0;
    int nPosition = 0;
    bool bAbbrechen = false;      // passed through; the dialog always has its Cancel button, which posts WM_USER_PROGRESSSTOP to hOwner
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

// Opens the dialog with the record's caption, text and range; false (nothing shown) when a progress
// dialog of either kind is already open.
bool _StartDlgProgress(const RecDlgProgress& rec);
// Moves the bar to the position and shows the record's text; false when no dialog is open.
bool _SetDlgProgress(const RecDlgProgress& rec, int nPosition);
// Closes the dialog; false when none was open.
bool _StopDlgProgress();
// True once the user pressed Cancel in the open (or last) dialog.
bool _DlgProgressAbort();

// The about box's record: caption, a text, a flag, nine texts, three byte values, nine texts.
struct RecDlgInfoEx
{
    AnsiString sCaption;
    AnsiString sText;                 // a line below the caption (empty: none)
    bool bVersion = true;             // show the program's version
    AnsiString asText[9];             // indexes: TDlgInfoExText
    std::uint8_t abWert[3] = {1, 1, 3};   // indexes: TDlgInfoExWert
    AnsiString asModulText[9];        // the texts of a page of installed modules (not shown here)
};

// The places in RecDlgInfoEx::asText.
enum TDlgInfoExText
{
    itVersion = 0,     // the label before the version
    itZeile1 = 1,      // four lines below the version (empty: none)
    itInfoEx = 5,      // the extra information, lines separated by '\n'
    itBild = 6,        // the picture file
    itOk = 7,          // the caption of the button that closes the box
    itInfo = 8,        // the caption of the button of the module page (not shown here)
};

// The places in RecDlgInfoEx::abWert.
enum TDlgInfoExWert
{
    iwInfoEx = 0,          // 1: show the extra information
    iwBild = 1,            // 1: show the picture
    iwVersionStellen = 2,  // the number of parts of the version shown (0: all)
};

// Names of the fields of the about box's request ("TDlgInfoEx"): every record text as "Text1" to
// "Text9", "Wert1" to "Wert3" and "ModulText1" to "ModulText9", and what the box shows of them.
namespace DlgInfoExField
{
inline constexpr const char* Version = "Version";     // "Version 1.0.0": label and cut version; empty without
inline constexpr const char* InfoEx = "InfoEx";       // the extra information when it is shown
inline constexpr const char* Picture = "Picture";     // the picture file when it is shown and exists
inline constexpr const char* Ok = "Ok";               // the button's caption
} // namespace DlgInfoExField

// The version of the running program, which the about box shows (read from the program file's
// version block on the original platform). Empty until the program sets it.
void SetDlgInfoExProgramVersion(const AnsiString& sVersion);
// The first nStellen dot-separated parts of the version (all for 0 or more parts than it has).
AnsiString DlgInfoExVersion(const AnsiString& sVersion, int nStellen);
// Shows the about box for the owner (0: the application) and answers the face's answer.
int StartDlgInfoEx(HWND hOwner, RecDlgInfoEx rec);
