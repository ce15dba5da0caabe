/*
 * Carries out the "panel" commands: creates a panel file, prints its counters, arms or clears
 * faults and serves the panel behind a pseudo terminal. Run hands the arguments to Kommando, which
 * checks them and works on the file through TPanelSimBus or passes it to TPanelTpuartPty. Wrong
 * arguments travel as EUsage, other failures as their own exceptions, and Run turns both into a
 * message on err and an exit code. Nothing is kept here between two commands; what lasts is in the
 * panel file. Anschluss bundles Run, the usage text and a bus factory for the command line that
 * embeds them.
 */
#include "TPanelKommandozeile.h"

#include "EPanelSim.h"
#include "TPanelDatei.h"
#include "TPanelSimBus.h"
#include "TPanelTpuartPty.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace PanelSim
{

namespace
{

const char* const pszUsage = R"(Simulated panel (a state file; serve --panel FILE puts it on the bus):
  panel new FILE [--module NAME] [--address A.L.D]
                                 create a panel for module NAME (default 317_ID: manufacturer
                                 code 0x3D) at address A.L.D (default 15.15.255)
  panel stats FILE               print the counters (telegrams, repetitions, bytes, bus time in
                                 seconds, the firmware's share, calls per kind)
  panel fault FILE KIND TRIGGER K [once|always]
                                 arm a fault: KIND timeout, busy, corrupt, badsum, reset or
                                 linklost, at the K-th telegram (TRIGGER telegram) or call of a
                                 kind (TRIGGER StartComm, ..., @, A, ..., O, Seite, Koppler,
                                 DbDoDownload2), counted from now; once (default) or always
  panel fault FILE clear         disarm every fault
  panel serve-tpuart FILE --link PATH [--bus-timing] [--trace]
                                 serve the panel behind a TP-UART on a new pseudo terminal (for
                                 knxd -b tpuart:PTY) until SIGTERM or SIGINT; PATH receives the
                                 terminal's path; --bus-timing takes a 9600 bit/s line's time for
                                 every frame; --trace prints every frame on standard error
)";

// Marks a failure as caused by the arguments. Run tells it from a plain EPanelSim by its type,
// prints the usage after the message and returns nExitUsage instead of nExitFailed.
class EUsage : public EPanelSim
{
public:
    using EPanelSim::EPanelSim;
};

// Packs the three parts into 4, 4 and 8 bits: 1.2.3 gives 0x1000 | 0x200 | 3 = 0x1203, and
// 15.15.255 gives 0xFFFF.
std::uint16_t PhysAddr(const std::string& s)
{
    unsigned a = 0, l = 0, d = 0;
    char c = 0;
    // The %c catches text after the third number: "1.2.3x" converts four items and "1.2" only two,
    // and both are refused because exactly three must match. The range checks keep one part from
    // running into the bits of the next.
    if (std::sscanf(s.c_str(), "%u.%u.%u%c", &a, &l, &d, &c) != 3 || a > 15 || l > 15 || d > 255)
        throw EUsage(AnsiString("--address '" + s + "' is not of the form 0..15.0..15.0..255"));
    return static_cast<std::uint16_t>(a << 12 | l << 8 | d);
}

int Kommando(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // "panel --help", "panel stats --help": the usage, before anything is checked or opened.
    if (std::find_if(args.begin(), args.end(), [](const std::string& s) { return s == "--help" || s == "-h"; }) !=
        args.end())
    {
        out << pszUsage;
        return 0;
    }
    if (args.empty())
        throw EUsage("'panel' needs a command: new, stats, fault, serve-tpuart");
    const std::string& c = args[0];
    // Tested before the command's name is looked at, so an unknown command without a file is told
    // that the file is missing.
    if (args.size() < 2)
        throw EUsage(AnsiString("'panel " + c + "' needs the panel file"));
    const TNativePath sDatei(args[1]);
    if (c == "new")
    {
        std::string sModul = "317_ID", sAdresse = "15.15.255";
        for (std::size_t i = 2; i < args.size(); i += 2)
        {
            // Options come in pairs, so a name without a value at the end is refused like an
            // unknown one. An option given twice keeps its last value.
            if (i + 1 >= args.size() || (args[i] != "--module" && args[i] != "--address"))
                throw EUsage(AnsiString("'panel new' takes --module NAME and --address A.L.D, not '" + args[i] + "'"));
            (args[i] == "--module" ? sModul : sAdresse) = args[i + 1];
        }
        std::uint8_t bHersteller = 0;
        try
        {
            bHersteller = TPanelSimBus::HerstellerAusModul(sModul);
        }
        catch (const EPanelSim& e)
        {
            // Thrown again as EUsage, because a bad module name is a wrong argument and not a
            // failure of the panel file.
            throw EUsage(e.Message);
        }
        // PhysAddr is evaluated before NeuesPanel is entered, so a malformed address leaves no
        // file behind.
        TPanelSimBus::NeuesPanel(sDatei, bHersteller, PhysAddr(sAdresse));
        out << "panel " << sDatei.str() << "\n";
        return 0;
    }
    if (c == "stats")
    {
        if (args.size() != 2)
            throw EUsage("'panel stats' takes only the panel file");
        // Only the counters are read and no bus call is made, so the manufacturer does not matter
        // and 0 is passed.
        const RecPanelZaehler z = TPanelSimBus(sDatei, 0).GetZustand().zaehler;
        // In words and units, as the demo's summary gives them.
        char szBuszeit[32];
        std::snprintf(szBuszeit, sizeof szBuszeit, "%.1f s", static_cast<double>(z.BuszeitUs()) / 1e6);
        out << "telegrams:           " << z.nTelegramme << "\nrepetitions:         " << z.nWiederholungen
            << "\nbytes:               " << z.nOktette << "\nbit times:           " << z.nBitzeiten
            << " (9600 bit/s)\nbus time:            " << szBuszeit << "\nbus interface calls: " << z.nAufrufe
            << "\nfirmware telegrams:  " << z.nFirmwareTelegramme << "\nfirmware bytes:      " << z.nFirmwareOktette
            << "\nfirmware bit times:  " << z.nFirmwareBitzeiten << "\ncalls per kind:\n";
        for (const auto& [sArt, n] : z.mapAufrufe)
            out << "  " << sArt << ": " << n << "\n";
        return 0;
    }
    if (c == "fault")
    {
        if (args.size() == 3 && args[2] == "clear")
        {
            TPanelSimBus(sDatei, 0).Aendern([](RecPanelZustand& z) { z.vFehler.clear(); });
            return 0;
        }
        if (args.size() != 5 && args.size() != 6)
            throw EUsage("'panel fault' takes FILE KIND TRIGGER K [once|always] or FILE clear");
        RecFehler f;
        std::string sFehler;
        // Joined into one line such as "busy telegram 3 once", so that FehlerAusText parses the
        // arguments as text and no second parser is needed here.
        const std::string sZeile = args[2] + " " + args[3] + " " + args[4] + " " + (args.size() == 6 ? args[5] : "once");
        if (!TPanelDatei::FehlerAusText(sZeile, f, sFehler))
            throw EUsage(AnsiString(sFehler));
        try
        {
            // FehlerSetzen makes the same check, but its EPanelSim would reach Run as a failed
            // command; checked here, a bad trigger or K = 0 counts as a wrong argument. nAb still
            // holds K as typed, and FehlerSetzen makes it absolute.
            TPanelSimBus::FehlerPruefen(f.sAusloeser, f.nAb);
        }
        catch (const EPanelSim& e)
        {
            throw EUsage(e.Message);
        }
        // A fault that cannot be saved (a full disk) is not armed: exit code 2 with the reason.
        TPanelSimBus(sDatei, 0).FehlerSetzen(f.eArt, f.sAusloeser, f.nAb, f.bImmer);
        return 0;
    }
    if (c == "serve-tpuart")
    {
        std::string sLink;
        bool bTiming = false, bSpur = false;
        // "--link" as the last word has no value, matches none of the branches and ends in the
        // refusal.
        for (std::size_t i = 2; i < args.size(); ++i)
            if (args[i] == "--link" && i + 1 < args.size())
                sLink = args[++i];
            else if (args[i] == "--bus-timing")
                bTiming = true;
            else if (args[i] == "--trace")
                bSpur = true;
            else
                throw EUsage(AnsiString("'panel serve-tpuart' takes --link PATH, --bus-timing and --trace, not '" + args[i] + "'"));
        if (sLink.empty())
            throw EUsage("'panel serve-tpuart' needs --link PATH");
        return TPanelTpuartPty::Dienen(sDatei, TNativePath(sLink), bTiming, bSpur, err);
    }
    throw EUsage(AnsiString("unknown panel command '" + c + "'"));
}

} // namespace

const char* TPanelKommandozeile::Usage()
{
    return pszUsage;
}

int TPanelKommandozeile::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    try
    {
        return Kommando(args, out, err);
    }
    catch (const EUsage& e)
    {
        // This handler has to stand before the general one, since the first handler that matches
        // is taken.
        err << "kav-ets2: " << e.what() << "\n" << pszUsage;
        return Ets2::TEts2Kommandozeile::nExitUsage;
    }
    catch (const std::exception& e)
    {
        err << "kav-ets2: " << e.what() << "\n";
        return Ets2::TEts2Kommandozeile::nExitFailed;
    }
}

Ets2::RecEts2PanelAnschluss TPanelKommandozeile::Anschluss()
{
    Ets2::RecEts2PanelAnschluss a;
    a.fnBus = [](const TNativePath& sDatei, const std::string& sModul,
                 std::function<void(const AnsiString&)> fnLog) -> std::unique_ptr<Ets2::TEts2BusInterface> {
        // A module name without a manufacturer number throws from here to the caller, as does a
        // failing constructor; the log sink is set only afterwards, so such errors are not logged.
        auto p = std::make_unique<TPanelSimBus>(sDatei, TPanelSimBus::HerstellerAusModul(sModul));
        p->SetLogSink(std::move(fnLog));
        return p;
    };
    a.fnKommando = &TPanelKommandozeile::Run;
    a.pszUsage = pszUsage;
    return a;
}

} // namespace PanelSim
