// KavConfigFenster: the program with its windows - Qt's application and loop, the Qt dialog face
// (unless a user script answers), Qt's clipboard, the main window with its project window.
#pragma once

#include <string>

namespace KavConfig {
class TBenutzerSkript;
class TDMKav;
class TFormMainKav;
}

namespace KavFenster {

// Whether the program shows windows: KAV_WINDOWS=1 or 0 decides; otherwise windows are shown when
// a display is there (DISPLAY or WAYLAND_DISPLAY) and Qt is not told to run offscreen
// (QT_QPA_PLATFORM offscreen or minimal). Headless runs keep the platform's own loop and the console
// face or the user script.
bool FensterGewuenscht();

// Grabs the shown top-level window whose object name is sFenster (e.g. FormCharTab) into the PNG
// file sDatei; false when there is none or the file could not be written.
bool FensterFoto(const std::string& sDatei, const std::string& sFenster);

// Runs the program with its windows until the main window is closed; the exit code. pSkript (may be
// null) answers the dialogs and gets its screenshot steps on the main window and the Qt face's
// dialogs.
int FensterLauf(int argc, char** argv, KavConfig::TDMKav& DM, KavConfig::TFormMainKav& FormMain,
                KavConfig::TBenutzerSkript* pSkript);

} // namespace KavFenster
