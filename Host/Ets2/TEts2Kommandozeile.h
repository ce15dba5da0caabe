// TEts2Kommandozeile: the command line of the stand-in (kav-ets2, ./kav ets2 ...).
//
// Run() parses the arguments, runs one command and answers the exit code: 0 done, 2 a malformed
// command line (its message and "see kav-ets2 --help" on the error stream; nothing is touched), 1 a
// refusal or failure at run time (no project database, a number that exists already, a read-only
// project folder, database, socket, program, no answer, the program's answer 0). list and blob
// only read the database, also in a folder that cannot be written. Only init creates a database;
// a refused command leaves every file as it was.
// Texts on the command line and on the console are UTF-8; inside they are Windows-1252, and a text
// that Windows-1252 cannot write is refused, never changed. Paths (--db, --out, --socket,
// --program) reach the system as they were given. Usage() gives the full text of the commands.
#pragma once

#include "AnsiString.h"
#include "TNativePath.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace Ets2
{

class TEts2BusInterface;

// A simulated panel that a program linking one (kav-ets2) registers: the bus of
// "serve --panel FILE" and the "panel ..." commands; and the bus of "--bus knxnetip://...".
struct RecEts2PanelAnschluss
{
    // The bus to the panel kept in sFile for the module sModul (UTF-8); throws naming the file.
    std::function<std::unique_ptr<TEts2BusInterface>(const TNativePath& sFile, const std::string& sModul,
                                                     std::function<void(const AnsiString&)> fnLog)>
        fnBus;
    // The bus over KNXnet/IP tunnelling to sHost (an IPv4 address) and wPort for the module sModul.
    std::function<std::unique_ptr<TEts2BusInterface>(const std::string& sHost, std::uint16_t wPort,
                                                     const std::string& sModul,
                                                     std::function<void(const AnsiString&)> fnLog)>
        fnKnxIpBus;
    // "kav-ets2 panel ARGS...": the arguments after "panel"; returns the exit code.
    std::function<int(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)> fnKommando;
    const char* pszUsage = "";
};

class TEts2Kommandozeile
{
public:
    static constexpr int nExitOk = 0;
    static constexpr int nExitFailed = 1;
    static constexpr int nExitUsage = 2;

    // args without the program name.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static const char* Usage();
    // Registers the simulated panel (before Run).
    static void SetPanelAnschluss(RecEts2PanelAnschluss anschluss);
    // Whether the main program's settings file sIniFile (a path of this machine) lists the device
    // as not closed ([Options] NotClosed): its next opening asks whether the automatic save copy
    // shall be restored.
    static bool NichtGeschlossen(const TNativePath& sIniFile, std::int32_t nDevice);
};

} // namespace Ets2
