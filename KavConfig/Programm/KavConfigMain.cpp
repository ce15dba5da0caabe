// KavConfig: the plug-in program the engineering tool starts for one module name (first argument).
// With windows (a display, KavConfigFenster.h): Qt runs the loop and shows the dialogs, unless a user
// script answers them. Headless: the console face answers the dialogs with their default buttons; the
// message loop of the platform runs until the main window is closed. An exception that reaches the
// loop is shown with its class and sender and the program ends; one that leaves the start (data
// module, main window) is shown with its time stamp and the program ends. Without the link to the engineering tool
// (whose socket KAV_ETS2_SOCKET names) no request could ever come: the program says so and ends.
#include "CrossProcessConnection.h"
#include "Exception.h"
#include "KavConfigFenster.h"
#include "Messages.h"
#include "Paths.h"
#include "TBenutzerSkript.h"
#include "TDMKav.h"
#include "TFormMainKav.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

int main(int argc, char** argv)
{
    // The program folder may be pointed elsewhere (tests, the demo): settings and data lie there.
    const char* pszProgrammDatei = std::getenv("KAV_PROGRAM_FILE");
    if (pszProgrammDatei)
        SetNativeProgramFileName(TNativePath(pszProgrammDatei));
    // Every folder of the program is formed from it as system text: a folder that Windows-1252 cannot
    // write is refused here, before anything is read or written.
    try
    {
        ProgramFileName();
    }
    catch (const EPathNotSystemText& e)
    {
        std::cerr << "KavConfig: " << (pszProgrammDatei ? "KAV_PROGRAM_FILE" : "the program file") << " '" << e.sPath
                  << "' holds " << e.sBad << "; the program's folders are carried in Windows-1252" << std::endl;
        return 2;
    }
    // Held for the whole run: the link of the main window shares this connection.
    std::shared_ptr<TCrossProcessConnection> pLink;
    try
    {
        pLink = CrossProcessConnectFromEnvironment();
        if (!pLink)
            throw std::runtime_error(std::string(KAV_ETS2_SOCKET_ENV) +
                                     " is not set (the engineering tool starts this program with it)");
    }
    catch (const std::exception& e)
    {
        std::cerr << "KavConfig: no link to the engineering tool: " << e.what() << std::endl;
        return 2;
    }
    // The headless user: answers the dialogs and drives the editing window. Set but empty is no script,
    // as the engineering tool's stand-in takes it.
    std::unique_ptr<KavConfig::TBenutzerSkript> pSkript;
    if (const char* s = std::getenv("KAV_USER_SCRIPT"); s && *s)
    {
        try
        {
            pSkript = std::make_unique<KavConfig::TBenutzerSkript>(s);
        }
        catch (const std::exception& e)
        {
            std::cerr << "KavConfig: " << e.what() << std::endl;
            return 2;
        }
        pSkript->InstalliereDialoge();
    }
    // The last resort: an exception that leaves the making of the data module or the main window, or
    // the loop, is shown once with its time stamp, and the program ends.
    const AnsiString sModul = argc > 1 ? AnsiString(argv[1]) : AnsiString();
    // With windows, Qt's application and its dialogs come first: the data module and the main window
    // are made inside the run, so that the boxes of the start are windows too.
    if (KavFenster::FensterGewuenscht())
        return KavFenster::FensterLauf(argc, argv, sModul, pSkript.get());
    try
    {
        KavConfig::TDMKav DM;
        KavConfig::TFormMainKav FormMain(DM, sModul);
        if (pSkript)
            FormMain.OnFensterSichtbar = [&] { pSkript->Lauf(DM, FormMain); };
        return FormMain.MessageLoop();
    }
    catch (...)
    {
        KavFenster::StartAusnahmeZeigen(std::current_exception());
    }
    return 0;
}
