// kav-gui: the main program's windows on the demo's panel device (./kav gui, see TFensterStart.h).
//
//   kav-gui --dir FOLDER [--screenshot FILE] [--bin DIR]
// --bin names the folder of kav-ets2 and KavConfig (default: this program's folder).
#include "TDemoKommandozeile.h"
#include "TFensterStart.h"

#include <iostream>

int main(int argc, char** argv)
{
    using KavDemo::TDemoKommandozeile;
    const char* const pszUsage = "usage: kav-gui --dir FOLDER [--screenshot FILE] [--bin DIR]\n";
    KavDemo::RecFensterOptionen opt;
    opt.Programme = TDemoKommandozeile::EigenerOrdner();
    const int nEnde = TDemoKommandozeile::Lies(argc, argv, "kav-gui", pszUsage,
                                               {{"--dir", [&](const std::string& w) { opt.Ordner = w; }},
                                                {"--bin", [&](const std::string& w) { opt.Programme = w; }},
                                                {"--screenshot", [&](const std::string& w) { opt.Bild = w; }}},
                                               std::cout, std::cerr);
    if (nEnde >= 0)
        return nEnde;
    if (opt.Ordner.empty())
    {
        std::cerr << "kav-gui: --dir FOLDER is missing\n" << pszUsage;
        return 2;
    }
    return KavDemo::TFensterStart::Lauf(opt, std::cout, std::cerr);
}
