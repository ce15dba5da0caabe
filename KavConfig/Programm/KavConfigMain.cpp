// KavConfig: the plug-in program the engineering tool starts for one module name (first argument).
// Headless: the console face answers the dialogs with their default buttons; the message loop of
// the platform runs until the main window is closed. An exception that reaches the loop is shown
// with its time stamp and the program goes on.
#include "Messages.h"
#include "Paths.h"
#include "TDMKav.h"
#include "TFormMainKav.h"

#include <cstdlib>
#include <exception>

int main(int argc, char** argv)
{
    // The program folder may be pointed elsewhere (tests, the demo): settings and data lie there.
    if (const char* s = std::getenv("KAV_PROGRAM_FILE"))
        SetNativeProgramFileName(s);
    KavConfig::TDMKav DM;
    KavConfig::TFormMainKav FormMain(DM, argc > 1 ? AnsiString(argv[1]) : AnsiString());
    for (;;)
    {
        try
        {
            return RunMessageLoop() == 0 ? 0 : 0;
        }
        catch (const std::exception& e)
        {
            FormMain.ShowException(e.what());
        }
        catch (...)
        {
            FormMain.ShowException("Unknown Exception");
        }
    }
}
