// MessageBox: the message box of the original platform, with its button, icon and default-button
// flags and its answers; it shows through the user-dialog service (TUserDialog.h). MessageBeep: the
// system's beep, through the beep face that a window face installs (headless: BEL on standard error).
#pragma once

#include "WinTypes.h"

#include <vector>

class AnsiString;

// Buttons (MB_TYPEMASK).
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_TYPEMASK = 0x0000000F;
// Icons (MB_ICONMASK).
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;
// Default button (MB_DEFMASK).
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFMASK = 0x00000F00;
// Modality and placement; the stand-in's faces treat every box as modal for the calling thread.
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The answers of the buttons that the flags show, left to right (an unknown button set shows OK).
std::vector<int> MessageBoxButtons(UINT nFlags);
// The answer of the default button; a default button beyond the last button is the first.
int MessageBoxDefaultAnswer(UINT nFlags);
// "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"; "" for anything else.
const char* MessageBoxAnswerName(int nAnswer);
// The answer of a name above, without regard to case; 0 for an unknown name.
int MessageBoxAnswerFromName(const char* sName);

// Shows the box through the user-dialog service; answers the button chosen. A NULL caption is "Error".
int MessageBox(HWND hWnd, const char* sText, const char* sCaption, UINT nType);
int MessageBox(HWND hWnd, const AnsiString& sText, const AnsiString& sCaption, UINT nType);

// The system's beep of the kind (MB_OK, MB_ICON...); TRUE.
BOOL MessageBeep(UINT nType);
// The beep face: called for every MessageBeep; null is the headless face. Answers the face before.
using TMessageBeepFace = void (*)(UINT nType);
TMessageBeepFace SetMessageBeepFace(TMessageBeepFace fnFace);
