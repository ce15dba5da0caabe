// TEts2Kommandozeile: the command line of the stand-in (kav-ets2, ./kav ets2 ...).
//
// Run() parses the arguments, runs one command and answers the exit code: 0 done, 1 the command
// failed (database, socket, program, no answer), 2 bad arguments (with the usage on the error
// stream). Texts on the command line and on the console are UTF-8; inside they are Windows-1252.
// Usage() gives the full text of the commands and options.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace Ets2
{

class TEts2Kommandozeile
{
public:
    static constexpr int nExitOk = 0;
    static constexpr int nExitFailed = 1;
    static constexpr int nExitUsage = 2;

    // args without the program name.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static const char* Usage();
};

} // namespace Ets2
