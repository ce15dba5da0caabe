// kav-demo: the demo of ./kav demo (see TDemoAblauf.h).
//
//   kav-demo [--dir FOLDER] [--bin DIR] [--fault "KIND TRIGGER K once|always"] [--fault-step5 "..."]
//            [--bus knxd]
// --dir keeps the demo's files in FOLDER (new or empty); without it a temporary folder is used and
// removed after success. --bin names the folder of kav-ets2 and KavConfig (default: this program's
// folder). --fault arms a fault of the simulated panel before the second download (to see a failed
// step reported); --fault-step5 arms one before the read-out. --bus knxd runs the requests over
// KNXnet/IP through knxd, with the simulated panel behind it on a TP-UART face, in a network
// namespace of the demo's own (TDemoKnxd; exit code 77 when none can be made); --bus knxd-linklost
// stops knxd in the middle of a download, and the next download must repair the panel.
#include "TDemoAblauf.h"
#include "TDemoKnxd.h"
#include "TDemoKommandozeile.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>

int main(int argc, char** argv)
{
    using KavDemo::TDemoKommandozeile;
    // The scripts play the user: the main program started through the stand-in stays headless,
    // also on a desktop.
    ::setenv("KAV_WINDOWS", "0", 1);
    KavDemo::RecDemoOptionen opt;
    std::string sBus;
    opt.Programme = TDemoKommandozeile::EigenerOrdner();
    const int nEnde = TDemoKommandozeile::Lies(
        argc, argv, "kav-demo",
        "usage: kav-demo [--dir FOLDER] [--bin DIR] [--fault \"KIND TRIGGER K once|always\"] "
        "[--fault-step5 \"KIND TRIGGER K once|always\"] [--bus knxd|knxd-linklost]\n",
        {{"--dir", [&](const std::string& w) { opt.Ordner = w; }},
         {"--bin", [&](const std::string& w) { opt.Programme = w; }},
         {"--fault", [&](const std::string& w) { opt.sFehlerSchritt4 = w; }},
         {"--fault-step5", [&](const std::string& w) { opt.sFehlerSchritt5 = w; }},
         {"--bus", [&](const std::string& w) { sBus = w; }}},
        std::cout, std::cerr);
    if (nEnde >= 0)
        return nEnde;
    // A bad fault is named before anything runs (else the demo ended steps later on the panel's refusal).
    for (const auto& [pszOption, sFehler] : {std::pair<const char*, std::string>{"--fault", opt.sFehlerSchritt4},
                                            {"--fault-step5", opt.sFehlerSchritt5}})
        if (const std::string sGrund = sFehler.empty() ? std::string() : TDemoKommandozeile::FehlerGrund(sFehler);
            !sGrund.empty())
        {
            std::cerr << "kav-demo: " << pszOption << " '" << sFehler << "': " << sGrund << "\n";
            return 2;
        }
    if (sBus == "knxd")
        return KavDemo::TDemoKnxd::Lauf(opt, std::cout, std::cerr);
    if (sBus == "knxd-linklost")
        return KavDemo::TDemoKnxd::LeitungWeg(opt, std::cout, std::cerr);
    if (!sBus.empty())
    {
        std::cerr << "kav-demo: --bus takes knxd (the road through knxd) or knxd-linklost, not '" << sBus << "'\n";
        return 2;
    }
    return KavDemo::TDemoAblauf::Lauf(opt, std::cout, std::cerr);
}
