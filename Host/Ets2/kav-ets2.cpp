// kav-ets2: the engineering-tool stand-in's command line (see TEts2Kommandozeile.h).
#include "TEts2Kommandozeile.h"
#include "TPanelKommandozeile.h"

#include <iostream>

int main(int argc, char** argv)
{
    Ets2::TEts2Kommandozeile::SetPanelAnschluss(PanelSim::TPanelKommandozeile::Anschluss());
    return Ets2::TEts2Kommandozeile::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
