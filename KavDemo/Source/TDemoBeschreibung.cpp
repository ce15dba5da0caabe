/*
 * Turns the text of a download description into memories, their blocks and a map from address to
 * byte per block, and answers questions from these. AusDatei reads the file and hands the text to
 * AusText, which does the parsing and throws on malformed input; the const methods then work on
 * the finished object. They compare it with a panel, find the pages that differ from an older
 * description, price those pages in telegrams and bus time, or write the blocks out. A memory key
 * from 0 to 4 links all of this and is also the index into the panel's memories.
 */
#include "TDemoBeschreibung.h"

#include "Paths.h"
#include "VclFileIo.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace KavDemo {

namespace {

// Reads nLaenge digits from nPos, most significant first: "1A" gives 1 * 16 + 10 = 26. Callers ask
// for at most four digits, so the int cannot overflow. sOrt only serves to place the error text.
int Hex(const std::string& s, std::size_t nPos, std::size_t nLaenge, const std::string& sOrt)
{
    if (nPos + nLaenge > s.size())
        throw std::runtime_error(sOrt + ": record too short");
    int n = 0;
    for (std::size_t i = nPos; i < nPos + nLaenge; ++i)
    {
        const char c = s[i];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0)
            throw std::runtime_error(sOrt + ": '" + std::string(1, c) + "' is no hex digit");
        n = n * 16 + d;
    }
    return n;
}

// The key of a memory by its name; -1 for a name that is none of the panel's memories.
int Schluessel(const std::string& sName)
{
    const bool b1 = sName.rfind("Device1", 0) == 0;
    if (!b1 && sName.rfind("Device0", 0) != 0)
        return -1;
    // Tested before "Eeprom", so a Device0 name holding both gets key 0. Device1 has no such
    // memory, hence -1, which AusText turns into an error if the section has a Data line.
    if (sName.find("Bcu") != std::string::npos)
        return b1 ? -1 : 0;
    const bool bEeprom = sName.find("Eeprom") != std::string::npos;
    return b1 ? (bEeprom ? 4 : 3) : (bEeprom ? 2 : 1);
}

constexpr std::size_t nSeitenGroesse = 0x100;

// The key must not be negative, as the cast would make it a huge index; AusText stores no memory
// with key -1.
const PanelSim::RecSpeicher& PanelSpeicher(const PanelSim::RecPanelZustand& p, int nSchluessel)
{
    return p.speicher[static_cast<std::size_t>(nSchluessel)];
}

} // namespace

TDemoBeschreibung TDemoBeschreibung::AusDatei(const std::filesystem::path& Datei)
{
    std::ifstream f(Datei, std::ios::binary);
    if (!f)
        throw std::runtime_error("cannot read the download description " + Datei.string());
    std::ostringstream s;
    s << f.rdbuf();
    return AusText(s.str(), Datei.string());
}

TDemoBeschreibung TDemoBeschreibung::AusText(const std::string& sText, const std::string& sName)
{
    TDemoBeschreibung d;
    std::istringstream in(sText);
    std::string sZeile, sSektion;
    std::vector<std::string> lstZeilen;
    int nZeile = 0, nBeginn = 0;
    std::map<std::string, std::pair<int, std::vector<std::string>>> mapSektionen;
    std::vector<std::string> lstReihenfolge;
    while (std::getline(in, sZeile))
    {
        ++nZeile;
        // The file is read in binary, so CRLF text still carries its '\r' here; left in place, it
        // would keep the section tags from matching.
        if (!sZeile.empty() && sZeile.back() == '\r')
            sZeile.pop_back();
        if (sSektion.empty())
        {
            if (sZeile.size() > 2 && sZeile.front() == '<' && sZeile.back() == '>' && sZeile[1] != '/')
            {
                sSektion = sZeile.substr(1, sZeile.size() - 2);
                nBeginn = nZeile;
                lstZeilen.clear();
            }
            continue;
        }
        // Only the exact closing tag ends a section. Another "<NAME>" line inside it is kept as
        // ordinary content, so sections do not nest.
        if (sZeile == "</" + sSektion + ">")
        {
            mapSektionen[sSektion] = {nBeginn, lstZeilen};
            lstReihenfolge.push_back(sSektion);
            sSektion.clear();
            continue;
        }
        lstZeilen.push_back(sZeile);
    }
    if (!sSektion.empty())
        throw std::runtime_error(sName + " line " + std::to_string(nBeginn) + ": section <" + sSektion + "> not closed");

    // The memories: sections with a Data line; their further lines name their blocks.
    for (const std::string& s : lstReihenfolge)
    {
        const auto& [nZ, lst] = mapSektionen[s];
        bool bData = false;
        RecSpeicher m{s, Schluessel(s), {}};
        for (const std::string& z : lst)
        {
            if (z.rfind("Data:", 0) == 0)
                bData = true;
            else if (!z.empty() && z[0] != '#')
                m.lstBloecke.push_back(z);
        }
        if (!bData)
            continue;
        if (m.nSchluessel < 0)
            throw std::runtime_error(sName + " line " + std::to_string(nZ) + ": memory " + s + " is none of the panel's");
        d.m_Speicher.push_back(m);
    }
    // Runs after all sections are collected, so a block may stand before or after the memory that
    // names it.
    for (const RecSpeicher& m : d.m_Speicher)
        for (const std::string& sBlock : m.lstBloecke)
        {
            const auto it = mapSektionen.find(sBlock);
            if (it == mapSektionen.end())
                throw std::runtime_error(sName + ": block " + sBlock + " of " + m.sName + " has no section");
            RecBlock b{sBlock, m.sName, 0, 0, {}};
            // Creates the entry even for a block without data records; Bytes and Abweichung rely
            // on it, since they look blocks up with at().
            auto& bytes = d.m_mapBytes[sBlock];
            std::uint32_t dwHoch = 0;
            // Starts at the opening tag's line and is raised before each content line, so errors
            // name the line in the whole text.
            int nZ = it->second.first;
            for (const std::string& z : it->second.second)
            {
                ++nZ;
                // Kept before the skip below, so SchreibeBilder also writes the lines that carry
                // no bytes.
                b.sText += z + "\r\n";
                const std::string sOrt = sName + " line " + std::to_string(nZ);
                if (z.empty() || z.rfind("SX", 0) == 0 || z.rfind("S0", 0) == 0 || z.rfind("S9", 0) == 0)
                    continue;
                if (z[0] == ':')
                {
                    // Length, address and type sit at columns 1, 3 and 7, the data from column 9.
                    // A type 4 record sets the upper 16 address bits for those after it: with
                    // 0001, a data record at 0x0000 lands at 0x10000. Types other than 0 and 4 add
                    // no bytes.
                    const int n = Hex(z, 1, 2, sOrt), a = Hex(z, 3, 4, sOrt), t = Hex(z, 7, 2, sOrt);
                    if (t == 4)
                        dwHoch = static_cast<std::uint32_t>(Hex(z, 9, 4, sOrt)) << 16;
                    else if (t == 0)
                        for (int i = 0; i < n; ++i)
                            bytes[dwHoch + static_cast<std::uint32_t>(a + i)] =
                                static_cast<std::uint8_t>(Hex(z, 9 + 2 * static_cast<std::size_t>(i), 2, sOrt));
                }
                else if (z.rfind("S1", 0) == 0)
                {
                    // The count includes two address bytes and the checksum, so 3 comes off:
                    // "S113" means 19, which leaves 16 data bytes.
                    const int n = Hex(z, 2, 2, sOrt) - 3, a = Hex(z, 4, 4, sOrt);
                    for (int i = 0; i < n; ++i)
                        bytes[static_cast<std::uint32_t>(a + i)] =
                            static_cast<std::uint8_t>(Hex(z, 8 + 2 * static_cast<std::size_t>(i), 2, sOrt));
                }
                else
                    throw std::runtime_error(sOrt + ": not a hex record: " + z);
            }
            // The map is sorted, so its first key is the lowest address. nBytes counts distinct
            // addresses: gaps are left out, and an address written twice counts once.
            b.dwStart = bytes.empty() ? 0 : bytes.begin()->first;
            b.nBytes = bytes.size();
            d.m_Bloecke.push_back(b);
        }
    return d;
}

const std::map<std::uint32_t, std::uint8_t>& TDemoBeschreibung::BlockBytes(const std::string& sBlock) const
{
    // Static so that the reference returned for an unknown block stays valid; otherwise it points
    // into this object and lives no longer than it.
    static const std::map<std::uint32_t, std::uint8_t> Leer;
    const auto it = m_mapBytes.find(sBlock);
    return it == m_mapBytes.end() ? Leer : it->second;
}

// Merges all blocks of one memory; where two overlap, the later one in the list wins. A key
// without a memory gives an empty map.
std::map<std::uint32_t, std::uint8_t> TDemoBeschreibung::Bytes(int nSchluessel) const
{
    std::map<std::uint32_t, std::uint8_t> m;
    for (const RecSpeicher& s : m_Speicher)
        if (s.nSchluessel == nSchluessel)
            for (const std::string& b : s.lstBloecke)
                for (const auto& [a, v] : m_mapBytes.at(b))
                    m[a] = v;
    return m;
}

std::string TDemoBeschreibung::Abweichung(const PanelSim::RecPanelZustand& Panel) const
{
    for (const RecSpeicher& s : m_Speicher)
    {
        const PanelSim::RecSpeicher& p = PanelSpeicher(Panel, s.nSchluessel);
        for (const std::string& b : s.lstBloecke)
            for (const auto& [a, v] : m_mapBytes.at(b))
            {
                // Addresses 2 to 5 of the two Eeprom memories are left out of the comparison, so a
                // difference there is not reported.
                if ((s.nSchluessel == 2 || s.nSchluessel == 4) && a >= 2 && a <= 5)
                    continue;
                char sz[160];
                if (!p.Enthaelt(a, 1))
                {
                    std::snprintf(sz, sizeof sz, "%s 0x%05X lies outside the panel's %s", b.c_str(), unsigned(a), p.pszName);
                    return sz;
                }
                if (p.At(a) != v)
                {
                    std::snprintf(sz, sizeof sz, "%s 0x%05X: panel 0x%02X, image 0x%02X", b.c_str(), unsigned(a),
                                  unsigned(p.At(a)), unsigned(v));
                    return sz;
                }
            }
    }
    return "";
}

std::map<std::uint64_t, std::size_t> TDemoBeschreibung::GeaenderteSeiten(const TDemoBeschreibung& Alt) const
{
    std::map<std::uint64_t, std::size_t> m;
    for (int k = 0; k < 5; ++k)
    {
        const auto neu = Bytes(k), alt = Alt.Bytes(k);
        for (const auto& [a, v] : neu)
        {
            const auto it = alt.find(a);
            // A byte counts as changed when its value differs or the old description has none at
            // that address; bytes found only in Alt are not counted. The key packs the memory
            // above bit 24 and the page start below: memory 3, address 0x10234 gives 0x3010200.
            // This needs addresses that fit in 24 bits.
            if (it == alt.end() || it->second != v)
                ++m[(std::uint64_t(k) << 24) | (a & ~0xFFu)];
        }
    }
    return m;
}

TDemoBeschreibung::RecBoden TDemoBeschreibung::Boden(const TDemoBeschreibung& Alt) const
{
    RecBoden r;
    for (const auto& [nSeite, nBytes] : GeaenderteSeiten(Alt))
    {
        const bool bKoppler = (nSeite >> 24) == 0;
        // A_Memory_Write carries up to 12 bytes in a telegram of 11 + n octets, A_UserMemory_Write
        // up to 11 in 12 + n; a T_ACK has 8; each telegram costs 13 bit times per octet and 76.
        const std::size_t nMax = bKoppler ? 12 : 11, nKopf = bKoppler ? 11 : 12;
        ++r.nSeiten;
        r.nGeaendert += nBytes;
        // A page is charged in full even if a single byte changed; nGeaendert keeps the real
        // number.
        r.nBytes += nSeitenGroesse;
        // Splits the page into writes, each paired with its T_ACK. For memory 0, 256 bytes take 21
        // writes of 12 and one of 4, so 44 telegrams, 674 octets and 12,106 bit times; for the
        // others, 23 of 11 and one of 3, so 48 telegrams, 736 octets and 13,216 bit times.
        for (std::size_t nRest = nSeitenGroesse; nRest > 0;)
        {
            const std::size_t n = std::min(nRest, nMax);
            nRest -= n;
            const std::uint64_t nSchreiben = nKopf + n, nAck = 8;
            r.nTelegramme += 2;
            r.nOktette += nSchreiben + nAck;
            r.nBitzeiten += 13 * nSchreiben + 76 + 13 * nAck + 76;
        }
    }
    return r;
}

void TDemoBeschreibung::SchreibeBilder(const std::filesystem::path& Ordner) const
{
    std::filesystem::create_directories(Ordner);
    for (const RecBlock& b : m_Bloecke)
    {
        // The extension follows the records: an S1 line after the first line, or text that begins
        // with "S", gives .s19; the rest, empty blocks included, gets .hex.
        const bool bS = b.sText.find("\nS1") != std::string::npos || b.sText.rfind("S", 0) == 0;
        // The demo's own name: a link standing there is replaced, never written through.
        const auto p = Ordner / (b.sName + (bS ? ".s19" : ".hex"));
        VclFileIo::WriteWholeFile(SystemPath(p.string()), b.sText, VclFileIo::TNameOf::Program);
    }
}

} // namespace KavDemo
