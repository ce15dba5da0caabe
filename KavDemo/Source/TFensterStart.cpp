/*
 * Opens the demo's panel device for editing, either with windows for the user or offscreen for a
 * picture. Lauf first checks display, paths and folder, then sets up a new project or finds the
 * device of an existing one, and last sends the edit request through TDemoProgramme. Refusals come
 * back as exit codes before a project is touched; failures after that arrive as exceptions and are
 * reported together with the log's last step. That report depends on the "--- " headers
 * TDemoProgramme writes before each kav-ets2 step.
 */
#include "TFensterStart.h"

#include "TDemoAblauf.h"
#include "TDemoKommandozeile.h"
#include "TDemoProgramme.h"
#include "TEts2Kommandozeile.h"


#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

namespace KavDemo {

namespace {

// A variable that is set but empty counts as not set.
bool Gesetzt(const char* pszName)
{
    const char* p = std::getenv(pszName);
    return p && *p;
}

// A folder that kav gui or kav demo set up.
bool IstProjektOrdner(const RecDemoOrdner& o)
{
    // The error_code overloads make an unreadable path answer false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(o.Datenbank(), ec) && std::filesystem::is_regular_file(o.Panel(), ec) &&
           std::filesystem::is_regular_file(o.Profil(), ec);
}

// The lines the programs wrote in the log's last step (after its last "--- " line).
std::vector<std::string> LetzterSchritt(const std::filesystem::path& Log)
{
    std::ifstream in(Log, std::ios::binary);
    std::vector<std::string> v;
    for (std::string sZeile; std::getline(in, sZeile);)
    {
        // Each header discards what was collected so far, so only the lines after the last one
        // remain. A log that cannot be opened gives an empty list.
        if (sZeile.starts_with("--- "))
            v.clear();
        else if (!sZeile.empty())
            v.push_back(sZeile);
    }
    return v;
}

// The picture's folder: one that exists, or one made below the current folder; none is made
// elsewhere (a typo must not make folders at the root). "" when it is there, else why not.
std::string BildOrdner(const std::filesystem::path& Bild)
{
    std::error_code ec;
    const std::filesystem::path Ordner = Bild.parent_path();
    if (std::filesystem::is_directory(Ordner, ec))
        return std::string();
    const std::filesystem::path Hier = std::filesystem::current_path(ec);
    // A comparison of path text alone. From /home/u, the folder /home/u/a/b becomes "a/b" and may
    // be made, while /tmp/x becomes "../../tmp/x" and is refused by its first element. Both paths
    // have to be absolute, which Lauf sees to for the picture.
    const std::filesystem::path Relativ = Ordner.lexically_relative(Hier);
    if (ec || Relativ.empty() || *Relativ.begin() == "..")
        return "the picture's folder " + Ordner.string() + " does not exist (kav gui makes missing folders only "
               "below the current folder)";
    std::filesystem::create_directories(Ordner, ec);
    return ec ? "cannot make the picture's folder " + Ordner.string() + ": " + ec.message() : std::string();
}

} // namespace

// The checks run from the cheapest refusal to the first change on disk, and the order matters:
// BildOrdner may create a folder, so the tests on the picture's name stand before it.
int TFensterStart::Lauf(const RecFensterOptionen& Optionen, std::ostream& out, std::ostream& err)
{
    const bool bBild = !Optionen.Bild.empty();
    if (!bBild && !Gesetzt("DISPLAY") && !Gesetzt("WAYLAND_DISPLAY"))
    {
        err << "kav gui: there is no display to show the windows on (DISPLAY and WAYLAND_DISPLAY are not set).\n"
               "kav gui: run it on a virtual X server: xvfb-run -a ./kav gui ..., or write a picture of the\n"
               "kav gui: windows without a display: ./kav gui --screenshot FILE\n";
        return 1;
    }
    std::error_code ec;
    RecDemoOrdner o{std::filesystem::absolute(Optionen.Ordner, ec)};
    const std::filesystem::path Bild = bBild ? std::filesystem::absolute(Optionen.Bild, ec) : std::filesystem::path();
    // The path is written between double quotes in the script's screenshot line, where a quote of
    // its own would end it early.
    if (Bild.string().find('"') != std::string::npos)
    {
        err << "kav gui: the picture's name " << Bild.string() << " holds a double quote\n";
        return 2;
    }
    // Refused before anything is made: the programs could not carry such a folder or file.
    for (const auto& [pszWas, Pfad] : {std::pair<const char*, std::filesystem::path>{"the folder", o.Basis},
                                      {"the picture's name", Bild}})
        if (const std::string sBad = TDemoKommandozeile::NichtTragbar(Pfad); !sBad.empty())
        {
            err << "kav gui: " << pszWas << " " << Pfad.string() << " holds " << sBad
                << TDemoKommandozeile::pszNichtTragbar << "\n";
            return 2;
        }
    if (bBild && std::filesystem::is_directory(Bild, ec))
    {
        err << "kav gui: --screenshot " << Bild.string() << " is a folder; name the PNG file to write\n";
        return 2;
    }
    if (bBild)
        if (const std::string sWarum = BildOrdner(Bild); !sWarum.empty())
        {
            err << "kav gui: " << sWarum << "\n";
            return 2;
        }
    // The is_directory test keeps an empty regular file from passing as an empty folder, since
    // is_empty is also true for a file of size 0.
    const bool bNeu = !std::filesystem::exists(o.Basis, ec) ||
                      (std::filesystem::is_directory(o.Basis, ec) && std::filesystem::is_empty(o.Basis, ec));
    if (!bNeu && !IstProjektOrdner(o))
    {
        err << "kav gui: " << o.Basis.string() << " is neither empty nor a project folder of kav gui or kav demo ("
            << "ets2.db, panel.txt, plugin/" << o.sModul << ".ini); name a new or empty folder or one of those\n";
        return 2;
    }
    // Declared outside the try block because the handler below still needs its log path.
    TDemoProgramme p(o, Optionen.Programme);
    try
    {
        int nDevice = 0;
        if (bNeu)
        {
            std::filesystem::create_directories(o.Basis);
            nDevice = p.Einrichten(out);
            // Headless, as the engineering tool creates a device.
            out << "create: " << p.Sende("create (1100)", {"create", std::to_string(nDevice)}, {.mapEnv = {{"KAV_WINDOWS", "0"}}})
                << std::endl;
        }
        else
        {
            nDevice = p.PanelGeraet();
            // The three project files can exist without the device, so the id is checked before it
            // goes into a request.
            if (nDevice == 0)
                throw EDemoSchritt("setup", "the project database holds no device at 1.1.5");
            out << "reusing the project in " << o.Basis.string() << " (panel device " << nDevice << " at 1.1.5)" << std::endl;
        }
        const std::string sId = std::to_string(nDevice);
        RecDemoAnfrage Art{.mapEnv = {{"KAV_WINDOWS", "1"}}};
        // A device not closed properly the last time (discarded, a failed save, a killed program):
        // its opening asks first whether the automatic save copy shall be restored.
        const bool bWiederherstellen =
            Ets2::TEts2Kommandozeile::NichtGeschlossen(o.Programm() / "KavConfig.ini", nDevice);
        if (bBild)
        {
            // An older picture goes first, so that it is not taken for the result of this run. A
            // missing file is no error for remove.
            std::filesystem::remove(Bild, ec);
            Art.mapEnv["QT_QPA_PLATFORM"] = "offscreen";
            Art.sSkript = "# kav gui --screenshot: the display selected, the picture, the window closed\r\n";
            // The answer has to precede the select line, because the question comes up while the
            // device is opening, before there is a display to select.
            if (bWiederherstellen)
            {
                Art.sSkript += "answer No \"Bestätigen\"\r\n";
                out << "edit: panel device " << nDevice << " was not closed properly the last time; the question "
                    << "whether its automatic save copy shall be restored is answered No (the device as the "
                    << "project holds it)" << std::endl;
            }
            Art.sSkript += "select " + std::string(TDemoAblauf::pszDisplayTyp) + " \"Display\"\r\nscreenshot \"" +
                           Bild.string() + "\"\r\naction ABeenden\r\n";
        }
        else
        {
            // The user closes the windows when done.
            Art.nSekunden = 0;
            out << "edit: the main program's windows are open on panel device " << nDevice
                << "; Gerät, Zurück zur Ets (Ctrl+Q) closes and saves it" << std::endl;
            if (bWiederherstellen)
                out << "edit: panel device " << nDevice << " was not closed properly the last time: the program "
                    << "asks first whether its automatic save copy shall be restored (Bestätigen)" << std::endl;
        }
        out << "edit: " << p.Sende("edit (1201)", {"edit", sId}, Art) << std::endl;
        if (bBild)
            out << "picture: " << Bild.string() << std::endl;
        const std::string sOrdner = o.Basis.string();
        // Names the same program file, database, folders and panel file that Sende used, so the
        // printed command works on the project just edited. The single quotes keep paths with
        // spaces in one piece in a shell.
        out << "next: download it into the simulated panel and read the result:\n"
            << "  KAV_PROGRAM_FILE='" << o.ProgrammDatei().string() << "' ./kav ets2 --db '" << o.Datenbank().string()
            << "' --work-dir '" << o.Ets().string() << "' --plugin-dir '" << o.Plugin().string() << "' send download "
            << sId << " --mode 2 --program '" << (Optionen.Programme / "KavConfig").string() << "' --panel '"
            << o.Panel().string() << "'\n"
            << "  ./kav ets2 panel stats '" << o.Panel().string() << "'\n";
        return 0;
    }
    catch (const EDemoSchritt& e)
    {
        err << "kav gui: failed at " << e.sSchritt << ": " << e.what() << "\n";
        // The reason is in what the programs said in that step.
        for (const std::string& sZeile : LetzterSchritt(p.Log()))
            err << "kav gui:   " << sZeile << "\n";
        err << "kav gui: the programs' messages are in " << p.Log().string() << "\n";
        return 1;
    }
    catch (const std::exception& e)
    {
        err << "kav gui: failed at setup: " << e.what() << "\n";
        return 1;
    }
}

} // namespace KavDemo
