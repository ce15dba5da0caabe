#include "TDemoRundreise.h"

#include "TDemoImProzess.h"

#include <stdexcept>

namespace KavDemo {

RecRundreise TDemoRundreise::Lauf(TDemoImProzess& Demo, const std::vector<std::filesystem::path>& Skripte,
                                  const std::vector<RecAbgleichAusnahme>& Ausnahmen)
{
    if (Demo.Create() != 1)
        throw std::runtime_error("the create request answered 0");
    for (const auto& Skript : Skripte)
        Demo.Skript(Skript);
    if (Demo.Download(2) != 1)
        throw std::runtime_error("the first download answered 0");
    RecRundreise r;
    r.Erste = Demo.Beschreibung();
    r.Original = TDatensatzAbgleich::AusBlob(Demo.Blob());

    const std::filesystem::path Ordner = Demo.Ordner().Basis / "readout";
    r.nAuslesen = Demo.Auslesen(Ordner / "image.x19");
    if (r.nAuslesen != 1)
        return r;
    r.nRekonstruktion = Demo.Rekonstruieren(Ordner / "1105.x19");
    if (r.nRekonstruktion != 1)
        return r;
    r.Rekonstruiert = TDatensatzAbgleich::AusBlob(Demo.Blob());
    r.Abgleich = TDatensatzAbgleich::Vergleiche(r.Original, r.Rekonstruiert, Ausnahmen);

    // The description is written anew by a compile that succeeds only.
    std::error_code ec;
    std::filesystem::remove(Demo.Ordner().Beschreibung(), ec);
    r.nDownload = Demo.Download(2);
    if (!std::filesystem::exists(Demo.Ordner().Beschreibung()))
        return r;
    r.Zweite = Demo.Beschreibung();
    r.Bilder = TDemoBildAbgleich::Vergleiche(*r.Erste, *r.Zweite);
    return r;
}

const std::vector<RecAbgleichAusnahme>& TDemoRundreise::HeuteNichtGetragen()
{
    static const std::vector<RecAbgleichAusnahme> v = {
        // The controller's heating and cooling kinds (the block holds none: "Über Regelparameter").
        {6342, "Param17"}, {6342, "Param19"},
        // The device record's position id, its ETS fields and its address text.
        {109, "Param1"}, {109, "Param5"}, {109, "String1"},
        // The panel module's position id; the display's brightness value, which the image does not hold.
        {6331, "Param1"}, {6332, "Param14"},
        {2, "Name", 6332}, {2, "String2", 6332},
        // The objects' ETS ids, kinds and RAM positions; side records named after other handles.
        {806, "Param1"}, {806, "Param2"}, {806, "Param5"}, {806, "Param6"}, {806, "Param10"}, {806, "Param11"},
        {806, "Param18"}, {2, "Name", 806},
        // RAM positions of registers, timers and variables (the device instance places them anew).
        {900, "Param11"}, {901, "Param11"}, {902, "Param11"},
        // Internal groups come back with the default name.
        {5006, "Name"},
        // Values the image does not hold, rebuilt as the reconstruction presets them: level 0's master
        // value without a master function (0), the lock's rocker outside mode 3 (0), the pairs beyond
        // the panel's 4 keys ("Ohne Funktion"), a switching scene output's value type (2, 0..255); a
        // scene's output keeps the new record's blind position (0).
        {6333, "Param9"}, {6354, "Param4"}, {6355, "Param5"}, {6355, "Param6"}, {2, "Param5", 6385},
        {2, "Param5", 6386},
        // The hardware-module folder, made for every panel; a new one gets it only when the program's
        // option asks for it, which the image does not carry.
        {6391, "*"},
    };
    return v;
}

} // namespace KavDemo
