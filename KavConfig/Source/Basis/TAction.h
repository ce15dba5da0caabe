// TAction: one action of the program - what a menu item or tool button shows, and what it does.
#pragma once

#include "AnsiString.h"

#include <functional>

namespace KavConfig {

// The data module keeps the actions as data; the windows show them and every road (menu, tool
// button, short cut, user script) runs them through Execute. A self-checking action (bAutoCheck)
// turns its checked state over before its handler runs.
class TAction
{
public:
    AnsiString sName;
    AnsiString sCaption;
    AnsiString sHint;
    AnsiString sKategorie;
    AnsiString sShortCut;
    int nImageIndex = -1;
    bool bEnabled = true;
    bool bVisible = true;
    bool bChecked = false;
    bool bAutoCheck = false;
    std::function<void()> fnHandler;

    // Runs the action as a menu item, a tool button or the user script does: false without a handler
    // (nothing changes then).
    bool Execute();
};

} // namespace KavConfig
