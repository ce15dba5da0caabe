// ZeichentabelleFenster: the character-set library's window exports. The library keeps at most one
// modeless character-table window; the caller is told about it by posted messages
// (TCharTabMessages): +161 with the window when it is created or found, +162 when the caller's
// stream has new content, +115 when it closes or is deleted.
//
// Calling order of the main program: _Zeichentabelle (again: the window comes to the front) ...
// on +115 _ClearPointerZeichentabelle; closing its device: _DeleteZeichentabelle.
#pragma once

#include "WinTypes.h"

class QWidget;
class TStream;
class TStringList;

namespace NobexKavPreviewFenster {

class TFormCharTab;

// Creates the window over pCharSet (at position 0; the window writes into it) when the library has
// none, posts WM_USER_SETCHARTABWINDOW with it to hCaller, shows it and brings it to the front.
// With a window already there the other arguments are not looked at. pOwner may be null; the
// form, application and screen are not used. True.
bool _Zeichentabelle(QWidget* pOwner, HWND hCaller, void* pForm, void* pApplication, void* pScreen, TStream* pCharSet,
                     TStringList* pTexte);
// A new window shown modally (posting WM_USER_SETMODALCHARTABWINDOW first), freed when it closes.
bool _ZeichentabelleModal(QWidget* pOwner, HWND hCaller, void* pForm, void* pApplication, void* pScreen,
                          TStream* pCharSet, TStringList* pTexte);
// Deletes the remembered window without its close question and forgets it; then posts
// WM_USER_CHARTABCLOSED to hCaller, also when there was none. True.
bool _DeleteZeichentabelle(HWND hCaller);
// Forgets the remembered window without deleting it (it deletes itself after closing). True.
bool _ClearPointerZeichentabelle();
// The remembered window (null when none).
TFormCharTab* ZeichentabelleFenster();
// Brings a window that _Zeichentabelle announced (the LParam of +161) to the front.
void ZeichentabelleNachVorne(void* pFenster);

} // namespace NobexKavPreviewFenster
