// KavConfigFenster: the program with its windows - Qt's application and loop, the Qt dialog face
// (unless a user script answers), Qt's clipboard, the main window with its project window.
#pragma once

#include "Fensterwunsch.h"

#include <exception>
#include <string>

class AnsiString;

namespace KavConfig {
class TBenutzerSkript;
class TDMKav;
class TFormMainKav;
}

namespace KavFenster {

// Whether the program shows windows (Fensterwunsch.h). Headless runs keep the platform's own loop and
// the console face or the user script.
using ::FensterGewuenscht;

// Grabs the shown top-level window whose object name is sFenster (e.g. FormCharTab) into the PNG
// file sDatei; false when there is none or the file could not be written.
bool FensterFoto(const std::string& sDatei, const std::string& sFenster);

// Runs the program with its windows until the main window is closed; the exit code. Qt's application
// and the Qt dialog face come first, then the data module and the main window for the module name
// sModul (empty: the main window asks for it), so that every box of the start (the module name, the
// folder lock, the settings warnings) is a window. pSkript (may be null) answers the dialogs and gets
// its screenshot steps on the main window and the Qt face's dialogs. An exception that leaves the
// start, the loop or any call of Qt's into the windows (each guarded where Qt calls, TQtSchutz.h) is
// shown in the application's box and the run ends with 0; none passes through Qt's code. The faces
// the run replaced are back before its application goes, also then.
int FensterLauf(int argc, char** argv, const AnsiString& sModul, KavConfig::TBenutzerSkript* pSkript);

// The same inside the QApplication that exists (FensterLauf makes it; tests have their own).
int FensterProgramm(const AnsiString& sModul, KavConfig::TBenutzerSkript* pSkript);

// Shows an exception that left the start, with its time stamp (windowed and headless runs): the
// class library's Exception with its message, anything else (a standard exception too) as
// "Unknown Exception".
void StartAusnahmeZeigen(std::exception_ptr pAusnahme);

} // namespace KavFenster
