// TDemoBeschreibung: the compiler's download description as the demo reads it, apart from the
// target system's own reader, so that comparing the panel with it checks the download.
//
// The description is Markentext: "<Name>" ... "</Name>" sections. A memory section holds a
// "Data: dwStart dwEnd ..." line and the names of its hex sections; a hex section holds Intel HEX
// (":" records with extended linear addresses) or S-records ("S1", after an "SX" line for the bus
// coupler's firmware). A memory belongs to device 0 or 1 by its name's start ("Device0...") and is
// the coupler's memory ("...Bcu..."), an EEPROM ("...Eeprom") or flash.
#pragma once

#include "RecPanelZustand.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace KavDemo {

class TDemoBeschreibung
{
public:
    // One block the compiler wrote: a hex section, its first address and its byte count.
    struct RecBlock
    {
        std::string sName;
        std::string sSpeicher;       // the memory that lists it
        std::uint32_t dwStart = 0;
        std::size_t nBytes = 0;
        std::string sText;           // the section's lines as the compiler wrote them
    };
    // The floor of a difference download: the bytes of the changed pages (0x100 each; the panel
    // takes pages whole) as memory writes of the most bytes one telegram carries (11 for user
    // memory, 12 for the coupler), each with its T_ACK.
    struct RecBoden
    {
        std::size_t nSeiten = 0;
        std::size_t nBytes = 0;      // the changed pages' bytes
        std::size_t nGeaendert = 0;  // of them changed
        std::uint64_t nTelegramme = 0;
        std::uint64_t nOktette = 0;
        std::uint64_t nBitzeiten = 0;
        std::uint64_t BuszeitUs() const { return nBitzeiten * 625 / 6; }
    };

    // Throws std::runtime_error naming the file (or sName) and the line of a malformed part.
    static TDemoBeschreibung AusDatei(const std::filesystem::path& Datei);
    static TDemoBeschreibung AusText(const std::string& sText, const std::string& sName);

    const std::vector<RecBlock>& Bloecke() const { return m_Bloecke; }
    // A block's bytes (address -> value); empty for a name that is no block.
    const std::map<std::uint32_t, std::uint8_t>& BlockBytes(const std::string& sBlock) const;
    // "" when every byte of every block stands in the panel, else the first difference. The
    // project id at EEPROM 2-5 of each device is left out: the target system writes it after the
    // images.
    std::string Abweichung(const PanelSim::RecPanelZustand& Panel) const;
    // The pages (memory key << 24 | address / 0x100) in which this description differs from Alt.
    std::map<std::uint64_t, std::size_t> GeaenderteSeiten(const TDemoBeschreibung& Alt) const;
    RecBoden Boden(const TDemoBeschreibung& Alt) const;
    // Writes each block into Ordner as "<name>.hex" (".s19" for S-records), as the compiler wrote it.
    void SchreibeBilder(const std::filesystem::path& Ordner) const;

private:
    struct RecSpeicher
    {
        std::string sName;
        int nSchluessel = 0;         // 0 coupler, 1 device 0 flash, 2 device 0 EEPROM, 3/4 device 1
        std::vector<std::string> lstBloecke;
    };
    // Every byte of the memory with that key: address -> value.
    std::map<std::uint32_t, std::uint8_t> Bytes(int nSchluessel) const;

    std::vector<RecBlock> m_Bloecke;
    std::vector<RecSpeicher> m_Speicher;
    std::map<std::string, std::map<std::uint32_t, std::uint8_t>> m_mapBytes;   // per block
};

} // namespace KavDemo
