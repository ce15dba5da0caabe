// TMenuItem: a menu item of the program's menus (the project window's context menus, the preview's
// pop-up menu) as data.
#pragma once

#include "AnsiString.h"

namespace KavConfig {

class TAction;

// A menu item bound to an action (by name): it shows the action's caption, image, shortcut, checked
// and enabled state and visibility, and a click runs the action's handler (TDMKav::MenuKlick). An
// item that is not bound keeps its own caption and may still name the action its click runs.
struct TMenuItem
{
    explicit TMenuItem(const char* sItemName = "") : sName(sItemName) {}
    AnsiString sName;
    AnsiString sAktion;
    AnsiString sCaption;
    AnsiString sShortCut;
    int nImageIndex = -1;
    bool bChecked = false;
    bool bEnabled = true;
    bool bVisible = true;
    // Takes over the action's properties.
    void Binde(const TAction& Aktion);
};

} // namespace KavConfig
