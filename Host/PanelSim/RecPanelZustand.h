// RecPanelZustand: the whole state of one simulated panel - coupler and processor memories, the
// bootloader's registers, counters and armed faults. TPanelDatei saves and loads it from one field
// description; TPanelGeraet changes it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace PanelSim
{

// One memory of the panel at its own addresses.
struct RecSpeicher
{
    const char* pszName;                // section name in the state file
    std::uint32_t dwBasis = 0;          // first address
    std::vector<std::uint8_t> ab;       // contents; new panel 0xFF
    bool Enthaelt(std::uint32_t dwAdr, std::uint32_t nAnzahl) const
    {
        return dwAdr >= dwBasis && static_cast<std::uint64_t>(dwAdr) + nAnzahl <= dwBasis + ab.size();
    }
    std::uint8_t& At(std::uint32_t dwAdr) { return ab[dwAdr - dwBasis]; }
    std::uint8_t At(std::uint32_t dwAdr) const { return ab[dwAdr - dwBasis]; }
};

// Memory types on the bootloader wire.
class TEnumSpeicherTyp
{
public:
    enum TEnum : std::uint8_t { mtDefault = 0, mtRam = 1, mtEeprom = 2, mtFlash = 3, mtUndefined = 0xFF };
};

class TEnumFehlerArt
{
public:
    enum TEnum : std::uint8_t { Timeout, Busy, Corrupt, Badsum, Reset, Linklost };
    static const char* Name(TEnum e);
    // false for an unknown name.
    static bool AusName(const std::string& s, TEnum& e);
};

// One armed fault: at the nAb-th telegram (sAusloeser "telegram") or call of a kind, once or
// from then on.
struct RecFehler
{
    TEnumFehlerArt::TEnum eArt = TEnumFehlerArt::Timeout;
    std::string sAusloeser = "telegram";  // "telegram" or a call kind (TPanelSimBus::Aufrufarten)
    std::uint64_t nAb = 1;                // compared with the counters, which never go back
    bool bImmer = false;                  // from then on; else once
    bool bErledigt = false;               // a once-fault that hit
    std::uint64_t nTreffer = 0;           // the telegram or call it hit
    bool bOffen = false;                  // badsum: the answer of the 'D' that was hit is still to come

    bool operator==(const RecFehler&) const = default;
};

struct RecPanelZaehler
{
    std::uint64_t nTelegramme = 0;        // every transmission on the line, repetitions included
    std::uint64_t nWiederholungen = 0;
    std::uint64_t nOktette = 0;
    std::uint64_t nBitzeiten = 0;         // at 9600 bit/s
    std::uint64_t nAufrufe = 0;           // calls of the bus interface
    std::map<std::string, std::uint64_t> mapAufrufe;   // calls per kind
    // The share of the telegrams above sent while a window in the firmware area (device 0 flash
    // 0x0000-0x5FFF) was open, so that a firmware download can be shown apart.
    std::uint64_t nFirmwareTelegramme = 0;
    std::uint64_t nFirmwareOktette = 0;
    std::uint64_t nFirmwareBitzeiten = 0;

    std::uint64_t BuszeitUs() const { return nBitzeiten * 625 / 6; }
    std::uint64_t Aufrufe(const std::string& sArt) const
    {
        auto it = mapAufrufe.find(sArt);
        return it == mapAufrufe.end() ? 0 : it->second;
    }
    bool operator==(const RecPanelZaehler&) const = default;
};

struct RecPanelZustand
{
    static constexpr std::uint32_t dwAdrBefehl = 0xFFB00;
    static constexpr std::uint32_t dwAdrSeite = 0xFFC00;
    static constexpr std::uint32_t dwAdrAntwort = 0xFFD00;
    static constexpr std::size_t nAntwortGroesse = 16;

    // Identification.
    std::uint16_t wMaske = 0x0012;
    std::uint16_t wBootloaderId = 0x0105;
    std::uint16_t wHardwareId = 0x0001;
    std::uint16_t wFirmwareId = 0xFFFF;   // taken at every restart
    bool bProgMode = true;
    bool bAnwendung = true;               // the application runs

    // Coupler transport layer.
    bool bVerbunden = false;
    // The stand-in connected to it ("PID.N", empty: none written) and when it last sent (the one
    // clock's milliseconds): another stand-in on the same file meets T_Disconnect meanwhile.
    std::string sPartner;
    std::uint64_t qwPartnerMs = 0;

    // Bootloader registers.
    std::uint16_t wGeraet = 0xFFFF;       // selected device ('I')
    std::uint8_t eSpeicher = TEnumSpeicherTyp::mtUndefined;   // selected memory ('J')
    bool bFenster = false;                // a download window is open ('E')
    std::uint32_t dwFensterStart = 0;
    std::uint32_t dwFensterGroesse = 0;
    std::vector<std::uint8_t> antwort;    // answer area at 0xFFD00
    std::uint64_t qwAntwortBereitUs = 0;  // until then the area reads the echo AA 44 ('D')
    std::uint8_t bWatchdogS = 0;          // 'C': 0 = off
    std::uint64_t qwLetzterBefehlUs = 0;
    std::uint64_t qwZeitUs = 0;           // the panel's clock: bus time plus the one clock's time

    // Memories: coupler 0x100-0x1FF, device 0 flash and EEPROM, device 1 flash and EEPROM.
    std::array<RecSpeicher, 5> speicher{{{"Koppler", 0x100, std::vector<std::uint8_t>(0x100, 0xFF)},
                                         {"Device0Flash", 0x0000, std::vector<std::uint8_t>(0x1E000, 0xFF)},
                                         {"Device0Eeprom", 0x000, std::vector<std::uint8_t>(0x1000, 0xFF)},
                                         {"Device1Flash", 0x10000, std::vector<std::uint8_t>(0xDE00, 0xFF)},
                                         {"Device1Eeprom", 0x000, std::vector<std::uint8_t>(0x300, 0xFF)}}};

    RecPanelZaehler zaehler;
    std::vector<RecFehler> vFehler;

    RecSpeicher& Koppler() { return speicher[0]; }
    const RecSpeicher& Koppler() const { return speicher[0]; }
    // The memory of a device and type as the bootloader serves it; null for any other.
    RecSpeicher* Speicher(std::uint16_t wDevice, std::uint8_t eTyp);
    const RecSpeicher* Speicher(std::uint16_t wDevice, std::uint8_t eTyp) const
    {
        return const_cast<RecPanelZustand*>(this)->Speicher(wDevice, eTyp);
    }
    // Physical address: coupler bytes 0x117 (high) and 0x118.
    std::uint16_t PhysAddr() const;
    void SetPhysAddr(std::uint16_t w);
    // Manufacturer code: coupler byte 0x104.
    std::uint8_t Hersteller() const { return Koppler().At(0x104); }
    void SetHersteller(std::uint8_t b) { Koppler().At(0x104) = b; }

    // The firmware area: device 0 flash up to and including this address.
    static constexpr std::uint32_t dwFirmwareEnde = 0x5FFF;
    // True while a download window lies in the firmware area.
    bool FensterImFirmwareBereich() const;

    // The firmware id the panel takes at a restart: the word at device 0 flash 0x018C when
    // 0x018E-0x018F hold the 16-bit sum of 0x0190-0x5FFF, else 0xFFFF.
    std::uint16_t FirmwareIdAusFlash() const;

    // A panel fresh from the factory for a module whose manufacturer code is bHersteller.
    static RecPanelZustand Neu(std::uint8_t bHersteller);
};

// 0xFFFF minus the sum of the bytes, modulo 2^16 (the bootloader's 'D' and the firmware check).
std::uint16_t Summe16(const std::uint8_t* p, std::size_t n);

} // namespace PanelSim
