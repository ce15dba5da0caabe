// TBenutzerSkript: the headless user - a script file that answers the program's dialogs in order and,
// each time the editing window shows, runs its commands until "hold" or its end.
//
// Lines (blank lines and lines starting with '#' are skipped; a word with blanks is written in
// double quotes; the file is UTF-8):
//   answer NAME [CAPTION]   the next dialog gets the answer NAME (OK, Cancel, Yes, No ...); with
//                           CAPTION it must have that text in its caption
//   save FILE               the next file-save dialog gets FILE and OK
//   action NAME             runs the data module's action NAME
//   select TYPE NAME        selects the edited device's model object of that type number (its
//                           record type, e.g. 6332 for the display) and name: its rows fill the
//                           script's property grid as the project window's grid is filled, and the
//                           project windows choose its node as a user's click does
//   set CAPTION VALUE       sets the row of the selected object whose caption is CAPTION, through
//                           the grid's user events as a user's edit makes them: a combo row chooses
//                           the entry shown as VALUE, an edit row takes VALUE as typed text, a spin
//                           row the number VALUE; then the cell is left. The grid is filled anew
//                           from the object before each set.
//   screenshot FILE [WINDOW] the program with windows grabs its main window (or its open window
//                           whose object name is WINDOW, e.g. FormCharTab) into the PNG file FILE,
//                           the selected object's node chosen in the project window first;
//                           headless it cannot be carried out
//   screenshot-dialog NAME FILE  the next custom dialog NAME is drawn by the program's windows,
//                           grabbed into the PNG file FILE once shown and closed as Cancel (it takes
//                           no answer of the script); headless it cannot be carried out, and a
//                           script that runs out before that dialog came fails naming the step
//   play NAME [ITEM ...]    the next custom dialog NAME is played as a user would, then its OK
//                           button is pressed (a refused OK ends the run): in TDlgGlobalParameter
//                           each ITEM is the caption of a row whose mark is set to transfer, in
//                           TDlgSelectDevice the address of a device chosen in the list (e.g.
//                           01.01.006), in TDlgGlobalParameterStatus "save" presses the save button
//                           (its file dialog takes the script's next answer, e.g. a save line)
//   cancel-progress TEXT    the next progress dialog whose text holds TEXT is cancelled (its
//                           Cancel button); progress dialogs before it take no answer
//   hold                    reports "hold" on standard error and runs nothing more (the program
//                           waits to be ended)
// Once every step of the script has been carried out (its commands run, its answers taken, its dialog
// screenshots grabbed) it reports "all its steps done (the last on line N)" on standard error, once:
// a run that ends without that line ended before the script's last step.
// A script that has run out while a device is edited (its last run reached neither hold nor a close)
// reports that on standard error and discards the device (AVerwerfen): the request is answered 0
// and nothing stored changes.
// A dialog that comes when no answer or another one is due ends the run with exit code 3, naming
// the dialog on standard error; so does a command that cannot be carried out (no such action,
// object, row or value). A line that is none of these is refused when the script is read.
#pragma once

#include "AnsiString.h"
#include "Exception.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TScriptedDialogFace;
struct TUserDialogRequest;
namespace NobexBasic {
class TDataBasis;
}
class TDrawGridSE;
class TListViewModel;

namespace KavConfig {

class TDMKav;
class TDeviceInstanz;
class TFormMainKav;

// Its text is UTF-8, as the script's lines and file names are (Message holds it as system text):
// what() gives a name that Windows-1252 lacks as it was written.
class EBenutzerSkript : public Exception
{
public:
    explicit EBenutzerSkript(const std::string& sUtf8) : Exception(Utf8ToAnsi(sUtf8)), m_sUtf8(sUtf8) {}
    const char* what() const noexcept override { return m_sUtf8.c_str(); }

private:
    std::string m_sUtf8;
};

class TBenutzerSkript
{
public:
    // Reads the script; throws EBenutzerSkript naming the file and line of a bad line.
    explicit TBenutzerSkript(const std::string& sDatei);
    ~TBenutzerSkript();

    // The line on standard error once every step of a script has been carried out, its last step
    // on line nLetzteZeile (with its line end).
    static std::string AlleSchritteZeile(int nLetzteZeile)
    {
        return "KavConfig: user script: all its steps done (the last on line " + std::to_string(nLetzteZeile) +
               ")\n";
    }

    // Installs the dialog face with the script's answers for the rest of the process.
    void InstalliereDialoge();
    // Runs the commands from where the last run stopped on the edited device (null: none open); a
    // command that cannot be carried out ends the process with exit code 3, naming it.
    void Lauf(TDMKav& DM, TDeviceInstanz* pGeraet = nullptr);
    // Lauf on the main window's edited device (its current one while none is edited); a script that
    // has run out with the device still edited discards it.
    void Lauf(TDMKav& DM, TFormMainKav& FormMain);
    // As Lauf, but a command that cannot be carried out throws EBenutzerSkript naming file and line.
    void Ausfuehren(TDMKav& DM, TDeviceInstanz* pGeraet);

    // The screenshot step: the file, the selected object (null for none) and the window's name
    // (empty: the main window); false when the picture could not be written. Set by the program with
    // windows; without it the step cannot be carried out.
    std::function<bool(const std::string& sDatei, NobexBasic::TDataBasis* pAuswahl, const std::string& sFenster)>
        fnScreenshot;

    // The dialog-screenshot step: draws the custom dialog of the request, grabs it into the PNG file
    // once it is shown and closes it as Cancel; the dialog's answer goes to nAntwort. False when the
    // picture could not be written. Set by the program with windows; without it the step cannot be
    // carried out.
    std::function<bool(TUserDialogRequest& request, const std::string& sDatei, int& nAntwort)> fnDialogFoto;

    // The dialog-screenshot steps run whose dialog has not come yet (shared with the dialog face).
    struct TDialogFotos;
    // Whether every step has been carried out, said once (shared with the dialog face).
    struct TEnde;

    // The script's property grid (the selected object's rows); null before the first select.
    TDrawGridSE* Grid() const { return m_pGrid.get(); }

private:
    struct TBefehl
    {
        std::string sArt;
        AnsiString sName;
        AnsiString sWert;
        int nTyp = 0;
        int nZeile = 0;
    };
    void Waehle(const TBefehl& b, TDeviceInstanz* pGeraet);
    void Setze(const TBefehl& b, TDeviceInstanz* pGeraet);
    // Fills the grid from the selected object; throws when it is gone.
    void FuelleGrid(const TBefehl& b, TDeviceInstanz* pGeraet);
    [[noreturn]] void Fehler(const TBefehl& b, const std::string& sText) const;
    // Fails the first dialog-screenshot step whose dialog has not come, once the script has run out.
    void PruefeDialogFotos() const;

    std::string m_sDatei;
    std::vector<TBefehl> m_Befehle;
    std::size_t m_nNaechster = 0;
    // The main window during a run on it (its project windows choose the selected node).
    TFormMainKav* m_pFormMain = nullptr;
    bool m_bHalt = false;
    // The last run ended with a close of the device (ABeenden, AVerwerfen).
    bool m_bGeschlossen = false;
    std::shared_ptr<TScriptedDialogFace> m_pFace;
    std::shared_ptr<TDialogFotos> m_pDialogFotos;
    std::shared_ptr<TEnde> m_pEnde;
    // The selected object by handle (a rebuild may replace the object itself).
    int m_nAuswahl = -1;
    std::unique_ptr<TDrawGridSE> m_pGrid;
    std::unique_ptr<TListViewModel> m_pListe;
};

} // namespace KavConfig
