#include "TDemoRundreise.h"

#include "TDemoImProzess.h"

#include <map>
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
    std::map<std::string, const TDemoBeschreibung::RecBlock*> mapErste;
    for (const auto& b : r.Erste->Bloecke())
        mapErste[b.sName] = &b;
    for (const auto& b : r.Zweite->Bloecke())
    {
        const auto it = mapErste.find(b.sName);
        if (it == mapErste.end() || it->second->sText != b.sText || it->second->dwStart != b.dwStart)
            r.AndereBloecke.push_back(b.sName);
        if (it != mapErste.end())
            mapErste.erase(it);
    }
    for (const auto& [sName, p] : mapErste)
        r.AndereBloecke.push_back(sName);
    return r;
}

} // namespace KavDemo
