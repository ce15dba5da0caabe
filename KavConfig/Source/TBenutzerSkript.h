// TBenutzerSkript: the headless user - a script file that answers the program's dialogs in order and,
// each time the editing window shows, runs its commands until "hold" or its end.
//
// Lines (blank lines and lines starting with '#' are skipped):
//   answer NAME [CAPTION]   the next dialog gets the answer NAME (OK, Cancel, Yes, No ...); with
//                           CAPTION it must have that text in its caption
//   action NAME             runs the data module's action NAME
//   hold                    reports "hold" on standard error and runs nothing more (the program
//                           waits to be ended)
// A dialog that comes when no answer or another one is due ends the run with exit code 3, naming
// the dialog on standard error. A line that is none of these is refused when the script is read.
#pragma once

#include "AnsiString.h"
#include "Exception.h"

#include <memory>
#include <string>
#include <vector>

class TScriptedDialogFace;

namespace KavConfig {

class TDMKav;

class EBenutzerSkript : public Exception
{
public:
    using Exception::Exception;
};

class TBenutzerSkript
{
public:
    // Reads the script; throws EBenutzerSkript naming the file and line of a bad line.
    explicit TBenutzerSkript(const std::string& sDatei);
    ~TBenutzerSkript();

    // Installs the dialog face with the script's answers for the rest of the process.
    void InstalliereDialoge();
    // Runs the commands from where the last run stopped; an unknown action ends the run naming it.
    void Lauf(TDMKav& DM);

private:
    struct TBefehl
    {
        std::string sArt;
        AnsiString sName;
        int nZeile = 0;
    };
    std::string m_sDatei;
    std::vector<TBefehl> m_Befehle;
    std::size_t m_nNaechster = 0;
    bool m_bHalt = false;
    std::shared_ptr<TScriptedDialogFace> m_pFace;
};

} // namespace KavConfig
