// TDemoBildAbgleich: the blocks of a device's compile against an earlier compile of the same device,
// such as the compile of a device rebuilt from its panel's image against the one before the read-out.
//
// Every block must be byte for byte the same but for what the reconstruction places anew. The import
// re-packs the memory (as the menu's reconstruction does), so in the main processor's user software
// ("UserSoftwareUPC") the value addresses of objects, registers, variables and timers may move, an
// object's bit position with them; and the connection table lists the associations in the order of
// the object records, which the rebuilt device has in the order its readers create them. These words
// are compared apart: the moved addresses are counted, the connections compared as a set (each
// association still there and none new) with the entries at another place counted. The tables are
// found through the configuration table ("UserKonfigTabelle"), which must itself be the same.
#pragma once

#include "TDemoBeschreibung.h"

#include <cstddef>
#include <string>
#include <vector>

namespace KavDemo {

struct RecBildAbgleich
{
    // Blocks in which any byte differs (or that one compile lacks), in the later compile's order.
    std::vector<std::string> AndereBloecke;
    // "" when every difference is one of those placed anew; else the first other one, naming block
    // and address ("UserSoftwareUPC 0x07B0C: 0x00, now 0x88").
    std::string sAbweichung;
    std::size_t nRamPositionen = 0;          // table entries whose value address moved
    std::size_t nVerbindungenVerschoben = 0; // connection entries now at another place
};

class TDemoBildAbgleich
{
public:
    static constexpr const char* pszUserSoftware = "UserSoftwareUPC";
    static constexpr const char* pszKonfigTabelle = "UserKonfigTabelle";

    static RecBildAbgleich Vergleiche(const TDemoBeschreibung& Frueher, const TDemoBeschreibung& Spaeter);
};

} // namespace KavDemo
