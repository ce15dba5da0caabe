#include "TFensterStart.h"

#include "TDemoAblauf.h"
#include "TDemoProgramme.h"

#include <cstdlib>
#include <ostream>

namespace KavDemo {

namespace {

bool Gesetzt(const char* pszName)
{
    const char* p = std::getenv(pszName);
    return p && *p;
}

// A folder that kav gui or kav demo set up.
bool IstProjektOrdner(const RecDemoOrdner& o)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(o.Datenbank(), ec) && std::filesystem::is_regular_file(o.Panel(), ec) &&
           std::filesystem::is_regular_file(o.Profil(), ec);
}

} // namespace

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
    if (Bild.string().find('"') != std::string::npos)
    {
        err << "kav gui: the picture's name " << Bild.string() << " holds a double quote\n";
        return 2;
    }
    const bool bNeu = !std::filesystem::exists(o.Basis, ec) ||
                      (std::filesystem::is_directory(o.Basis, ec) && std::filesystem::is_empty(o.Basis, ec));
    if (!bNeu && !IstProjektOrdner(o))
    {
        err << "kav gui: " << o.Basis.string() << " is neither empty nor a project folder of kav gui or kav demo ("
            << "ets2.db, panel.txt, plugin/" << o.sModul << ".ini); name a new or empty folder or one of those\n";
        return 2;
    }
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
            if (nDevice == 0)
                throw EDemoSchritt("setup", "the project database holds no device at 1.1.5");
            out << "reusing the project in " << o.Basis.string() << " (panel device " << nDevice << " at 1.1.5)" << std::endl;
        }
        const std::string sId = std::to_string(nDevice);
        RecDemoAnfrage Art{.mapEnv = {{"KAV_WINDOWS", "1"}}};
        if (bBild)
        {
            std::filesystem::create_directories(Bild.parent_path());
            std::filesystem::remove(Bild, ec);
            Art.mapEnv["QT_QPA_PLATFORM"] = "offscreen";
            Art.sSkript = "# kav gui --screenshot: the display selected, the picture, the window closed\r\nselect " +
                          std::string(TDemoAblauf::pszDisplayTyp) + " \"Display\"\r\nscreenshot \"" + Bild.string() +
                          "\"\r\naction ABeenden\r\n";
        }
        else
        {
            // The user closes the windows when done.
            Art.nSekunden = 0;
            out << "edit: the main program's windows are open on panel device " << nDevice
                << "; Gerät, Zurück zur Ets (Ctrl+Q) closes and saves it" << std::endl;
        }
        out << "edit: " << p.Sende("edit (1201)", {"edit", sId}, Art) << std::endl;
        if (bBild)
            out << "picture: " << Bild.string() << std::endl;
        const std::string sOrdner = o.Basis.string();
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
