// TDemoAuslesedatei: a read-out file (".x19") against the simulated panel it was read from. Each of
// its five sections must hold the panel's memory of the section's window byte for byte.
#pragma once

#include <filesystem>
#include <string>

namespace PanelSim {
struct RecPanelZustand;
}

namespace KavDemo {

class TDemoAuslesedatei
{
public:
    // "" when every section equals the panel's memory; else the first section that differs (or is
    // missing) with the first differing address and both bytes.
    static std::string Abweichung(const std::filesystem::path& Datei, const PanelSim::RecPanelZustand& Panel);
};

} // namespace KavDemo
