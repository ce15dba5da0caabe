// The command line of the demo's programs (kav-demo, kav-gui): options that take one value each,
// -h/--help, anything else refused with the usage.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>

namespace KavDemo {

class TDemoKommandozeile
{
public:
    // Each option's name with what to do with its value.
    using TOptionen = std::map<std::string, std::function<void(const std::string&)>>;

    // Reads argv[1..]: answers -1 when the program goes on, else its exit code (0 after the usage
    // was asked for, 2 for an unknown argument or an option without its value).
    static int Lies(int argc, char** argv, const char* pszProgramm, const char* pszUsage, const TOptionen& Optionen,
                    std::ostream& out, std::ostream& err);
    // Why sFehler is no fault of the simulated panel ("KIND TRIGGER K [once|always]", as
    // "kav-ets2 panel fault" takes it); "" when it is one. Checked before the demo starts anything.
    static std::string FehlerGrund(const std::string& sFehler);
    // The folder of the running program (where kav-ets2 and KavConfig are built beside it).
    static std::filesystem::path EigenerOrdner();
    // What in the path p of this machine the programs cannot carry (they carry their folders and
    // files as system text: Windows-1252, '\' a folder separator), for the message "... holds
    // that"; "" when they can. Checked before anything is written there.
    static std::string NichtTragbar(const std::filesystem::path& p);
    // The end of the message that refuses such a path.
    static constexpr const char* pszNichtTragbar =
        "; the programs carry their folders and files as Windows-1252 system paths: name another one";
};

} // namespace KavDemo
