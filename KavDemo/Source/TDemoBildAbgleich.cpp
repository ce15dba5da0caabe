#include "TDemoBildAbgleich.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>

namespace KavDemo {

namespace {

using TBytes = std::map<std::uint32_t, std::uint8_t>;

// One table of the user software whose entries carry a value address.
struct RecRamTabelle
{
    int nKonfigEintrag;      // its start in the configuration table: dword nKonfigEintrag
    std::uint32_t nGroesse;  // bytes per entry, behind the count word
    std::uint32_t nAdresse;  // offset of the address word in an entry
    std::uint32_t nBit;      // offset of the byte whose low nibble is the bit position; 0 none
};
constexpr std::array<RecRamTabelle, 4> aRamTabellen{{
    {2, 8, 0, 4},    // objects: address, module, bit position | slot high, slot, flags, type
    {4, 10, 2, 0},   // registers: base, number, address, ...
    {5, 6, 0, 0},    // variables
    {6, 6, 0, 0},    // timers
}};
constexpr int nKonfigVerbindungen = 3;
constexpr std::uint32_t dwKonfigTabelle = 0x6000;

std::optional<std::uint16_t> Wort(const TBytes& m, std::uint32_t a)
{
    const auto lo = m.find(a), hi = m.find(a + 1);
    if (lo == m.end() || hi == m.end())
        return std::nullopt;
    return static_cast<std::uint16_t>(lo->second | (hi->second << 8));
}

std::string Unterschied(const std::string& sBlock, std::uint32_t a, const TBytes& alt, const TBytes& neu)
{
    auto Wert = [](const TBytes& m, std::uint32_t a) {
        const auto it = m.find(a);
        char sz[8];
        if (it == m.end())
            return std::string("none");
        std::snprintf(sz, sizeof sz, "0x%02X", unsigned(it->second));
        return std::string(sz);
    };
    char sz[64];
    std::snprintf(sz, sizeof sz, " 0x%05X: ", unsigned(a));
    return sBlock + sz + Wert(alt, a) + ", now " + Wert(neu, a);
}

// The first address at which the two differ, if any.
std::optional<std::uint32_t> ErsterUnterschied(const TBytes& a, const TBytes& b)
{
    auto ia = a.begin(), ib = b.begin();
    while (ia != a.end() || ib != b.end())
    {
        if (ia == a.end())
            return ib->first;
        if (ib == b.end() || ia->first < ib->first)
            return ia->first;
        if (ib->first < ia->first)
            return ib->first;
        if (ia->second != ib->second)
            return ia->first;
        ++ia;
        ++ib;
    }
    return std::nullopt;
}

// The user software with the words placed anew taken out of both copies (set to 0), counted in r.
void NeuPlatzierteAusblenden(const TBytes& Konfig, TBytes& alt, TBytes& neu, RecBildAbgleich& r)
{
    auto Start = [&](int nEintrag) { return Wort(Konfig, dwKonfigTabelle + 4 * static_cast<std::uint32_t>(nEintrag)); };
    for (const RecRamTabelle& t : aRamTabellen)
    {
        const auto dwStart = Start(t.nKonfigEintrag);
        if (!dwStart)
            continue;
        const auto nAlt = Wort(alt, *dwStart), nNeu = Wort(neu, *dwStart);
        if (!nAlt || nAlt != nNeu)
            continue;   // another count: the difference stays and is reported
        for (std::uint32_t i = 0; i < *nAlt; ++i)
        {
            const std::uint32_t e = *dwStart + 2 + i * t.nGroesse;
            const std::pair<std::uint32_t, std::uint8_t> aMasken[3] = {
                {e + t.nAdresse, 0xFF}, {e + t.nAdresse + 1, 0xFF}, {e + t.nBit, t.nBit ? 0x0F : 0x00}};
            bool bVerschoben = false;
            for (const auto& [a, bMaske] : aMasken)
            {
                const auto ia = alt.find(a), in = neu.find(a);
                if (bMaske == 0 || ia == alt.end() || in == neu.end())
                    continue;
                bVerschoben |= ((ia->second ^ in->second) & bMaske) != 0;
                ia->second &= static_cast<std::uint8_t>(~bMaske);
                in->second &= static_cast<std::uint8_t>(~bMaske);
            }
            r.nRamPositionen += bVerschoben;
        }
    }
    // The connections: the same entries as a set, then blanked; their order is not compared.
    const auto dwStart = Start(nKonfigVerbindungen);
    if (!dwStart)
        return;
    const auto nAlt = Wort(alt, *dwStart), nNeu = Wort(neu, *dwStart);
    if (!nAlt || nAlt != nNeu)
        return;
    std::vector<std::uint32_t> vAlt, vNeu;
    for (std::uint32_t i = 0; i < *nAlt; ++i)
    {
        const std::uint32_t a = *dwStart + 2 + 4 * i;
        const auto r1 = Wort(alt, a), o1 = Wort(alt, a + 2), r2 = Wort(neu, a), o2 = Wort(neu, a + 2);
        if (!r1 || !o1 || !r2 || !o2)
            return;
        vAlt.push_back(std::uint32_t(*r1) << 16 | *o1);
        vNeu.push_back(std::uint32_t(*r2) << 16 | *o2);
    }
    for (std::size_t i = 0; i < vAlt.size(); ++i)
        r.nVerbindungenVerschoben += vAlt[i] != vNeu[i];
    std::sort(vAlt.begin(), vAlt.end());
    std::sort(vNeu.begin(), vNeu.end());
    if (vAlt != vNeu)
    {
        r.nVerbindungenVerschoben = 0;
        return;   // another association: the difference stays and is reported
    }
    for (std::uint32_t a = *dwStart + 2; a < *dwStart + 2 + 4u * *nAlt; ++a)
        alt[a] = neu[a] = 0;
}

} // namespace

RecBildAbgleich TDemoBildAbgleich::Vergleiche(const TDemoBeschreibung& Frueher, const TDemoBeschreibung& Spaeter)
{
    RecBildAbgleich r;
    std::vector<std::string> Namen;
    for (const auto& b : Spaeter.Bloecke())
        Namen.push_back(b.sName);
    for (const auto& b : Frueher.Bloecke())
        if (std::find(Namen.begin(), Namen.end(), b.sName) == Namen.end())
            Namen.push_back(b.sName);
    for (const std::string& sName : Namen)
    {
        const TBytes &alt = Frueher.BlockBytes(sName), &neu = Spaeter.BlockBytes(sName);
        if (!ErsterUnterschied(alt, neu))
            continue;
        r.AndereBloecke.push_back(sName);
        if (!r.sAbweichung.empty())
            continue;
        if (alt.empty() || neu.empty())
        {
            r.sAbweichung = "block " + sName + (alt.empty() ? " is new" : " is missing");
            continue;
        }
        TBytes a = alt, n = neu;
        if (sName == pszUserSoftware && !ErsterUnterschied(Frueher.BlockBytes(pszKonfigTabelle),
                                                           Spaeter.BlockBytes(pszKonfigTabelle)))
            NeuPlatzierteAusblenden(Spaeter.BlockBytes(pszKonfigTabelle), a, n, r);
        if (const auto dw = ErsterUnterschied(a, n))
            r.sAbweichung = Unterschied(sName, *dw, alt, neu);
    }
    return r;
}

} // namespace KavDemo
