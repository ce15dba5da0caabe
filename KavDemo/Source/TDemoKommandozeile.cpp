/*
 * Reads the command line through a table of callbacks and checks values before the demo starts.
 * Faults go through the simulator's own parser, paths through a trial conversion. The methods
 * share no state and answer a refusal as an exit code or a text, where an empty text means
 * accepted.
 */
#include "TDemoKommandozeile.h"

#include "Paths.h"
#include "RecPanelZustand.h"
#include "TPanelDatei.h"
#include "TPanelSimBus.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace KavDemo {

int TDemoKommandozeile::Lies(int argc, char** argv, const char* pszProgramm, const char* pszUsage,
                             const TOptionen& Optionen, std::ostream& out, std::ostream& err)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string s = argv[i];
        const auto it = Optionen.find(s);
        // ++i takes the value along, so it is never read as an option itself. A known option in
        // last place has no value and ends in the error below.
        if (it != Optionen.end() && i + 1 < argc)
            it->second(argv[++i]);
        else if (s == "-h" || s == "--help")
        {
            out << pszUsage;
            return 0;
        }
        else
        {
            err << pszProgramm << ": unknown argument '" << s << "'\n" << pszUsage;
            return 2;
        }
    }
    return -1;
}

std::string TDemoKommandozeile::FehlerGrund(const std::string& sFehler)
{
    std::vector<std::string> v;
    std::istringstream ss(sFehler);
    for (std::string w; ss >> w;)
        v.push_back(w);
    // The fourth word may be left out; "once" is then filled in for the parser.
    if (v.size() != 3 && v.size() != 4)
        return "a fault is KIND TRIGGER K [once|always]";
    PanelSim::RecFehler f;
    std::string sGrund;
    if (!PanelSim::TPanelDatei::FehlerAusText(v[0] + " " + v[1] + " " + v[2] + " " + (v.size() == 4 ? v[3] : "once"), f,
                                              sGrund))
        return sGrund;
    const auto& vArten = PanelSim::TPanelSimBus::Aufrufarten();
    if (f.sAusloeser != "telegram" && std::find(vArten.begin(), vArten.end(), f.sAusloeser) == vArten.end())
        return "unknown fault trigger '" + f.sAusloeser + "' (telegram or a call kind)";
    if (f.nAb == 0)
        return "k counts from 1";
    return std::string();
}

std::filesystem::path TDemoKommandozeile::EigenerOrdner()
{
    return std::filesystem::path(NativeProgramFolder()).parent_path();
}

std::string TDemoKommandozeile::NichtTragbar(const std::filesystem::path& p)
{
    try
    {
        // Called only for its exception; the converted path is dropped.
        SystemPath(p.string());
        return std::string();
    }
    catch (const EPathNotSystemText& e)
    {
        return e.sBad;
    }
}

} // namespace KavDemo
