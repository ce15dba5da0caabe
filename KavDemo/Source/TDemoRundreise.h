// TDemoRundreise: a panel's round trip through its image on the one-process demo panel
// (TDemoImProzess). A panel made by the create request, configured by user scripts (select, set,
// action), compiled and downloaded into the simulated panel; read out (1700, mode 0) and rebuilt
// from the read-out file (1700, mode 2); its records matched against those before the read-out
// (TDatensatzAbgleich) and the rebuilt device compiled and downloaded again, its blocks against
// the first compile's (TDemoBildAbgleich).
#pragma once

#include "TDatensatzAbgleich.h"
#include "TDemoBildAbgleich.h"
#include "TDemoBeschreibung.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace KavDemo {

class TDemoImProzess;

struct RecRundreise
{
    std::vector<NobexBasic::TDatenStruktur> Original;      // the device's records before the read-out
    std::vector<NobexBasic::TDatenStruktur> Rekonstruiert; // after mode 2
    int nAuslesen = 0;             // answers of the read-out, the reconstruction and the second download
    int nRekonstruktion = 0;
    int nDownload = 0;
    RecAbgleich Abgleich;
    std::optional<TDemoBeschreibung> Erste, Zweite;   // the compiles' download descriptions
    // The second compile's blocks against the first's.
    RecBildAbgleich Bilder;
};

class TDemoRundreise
{
public:
    // The whole trip. std::runtime_error when the panel cannot be made, configured or downloaded
    // the first time; the answers of the later steps are in the result.
    static RecRundreise Lauf(TDemoImProzess& Demo, const std::vector<std::filesystem::path>& Skripte,
                             const std::vector<RecAbgleichAusnahme>& Ausnahmen);

    // What the reconstruction does not carry today, for the demo panel (a new panel with the
    // demo's keys); it shrinks as the image's readers land.
    static const std::vector<RecAbgleichAusnahme>& HeuteNichtGetragen();
};

} // namespace KavDemo
