/*
 * Gives the fault kinds their names, maps a device and memory type to its slot in the memory
 * array, and derives address, firmware id and checksum from memory bytes. The physical address
 * lives only in the coupler bytes, so a write to those bytes changes it. The firmware id is a
 * copy: FirmwareIdAusFlash only computes it, and the caller stores it, as Neu does.
 */
#include "RecPanelZustand.h"

namespace PanelSim
{

namespace
{
// Indexed by TEnumFehlerArt, so the order must follow the enum.
const char* const apszFehler[] = {"timeout", "busy", "corrupt", "badsum", "reset", "linklost"};
}

const char* TEnumFehlerArt::Name(TEnum e)
{
    return e <= Linklost ? apszFehler[e] : "?";
}

bool TEnumFehlerArt::AusName(const std::string& s, TEnum& e)
{
    for (int i = 0; i <= Linklost; ++i)
        if (s == apszFehler[i])
        {
            e = static_cast<TEnum>(i);
            return true;
        }
    return false;
}

RecSpeicher* RecPanelZustand::Speicher(std::uint16_t wDevice, std::uint8_t eTyp)
{
    const bool bFlash = eTyp == TEnumSpeicherTyp::mtFlash || eTyp == TEnumSpeicherTyp::mtDefault;
    const bool bEeprom = eTyp == TEnumSpeicherTyp::mtEeprom;
    if (wDevice > 1 || (!bFlash && !bEeprom))
        return nullptr;
    // Slot 0 is the coupler; device 1 EEPROM gives 1 + 2 + 1 = 4.
    return &speicher[1 + 2 * wDevice + (bEeprom ? 1 : 0)];
}

std::uint16_t RecPanelZustand::PhysAddr() const
{
    return static_cast<std::uint16_t>(Koppler().At(0x117) << 8 | Koppler().At(0x118));
}

void RecPanelZustand::SetPhysAddr(std::uint16_t w)
{
    Koppler().At(0x117) = static_cast<std::uint8_t>(w >> 8);
    Koppler().At(0x118) = static_cast<std::uint8_t>(w);
}

bool RecPanelZustand::FensterImFirmwareBereich() const
{
    // A closed window counts as outside. The 64-bit sum cannot wrap: start 0x5FE0 with size 0x20
    // gives 0x6000 and just fits.
    return bFenster && wGeraet == 0 && (eSpeicher == TEnumSpeicherTyp::mtFlash || eSpeicher == TEnumSpeicherTyp::mtDefault) &&
           static_cast<std::uint64_t>(dwFensterStart) + dwFensterGroesse <= dwFirmwareEnde + 1;
}

std::uint16_t RecPanelZustand::FirmwareIdAusFlash() const
{
    const std::vector<std::uint8_t>& f = speicher[1].ab;
    // Both words high byte first, as the panel reports its ids.
    const std::uint16_t wSumme = static_cast<std::uint16_t>(f[0x18E] << 8 | f[0x18F]);
    // For blank flash Summe16 gives 0xEE6F, not the stored 0xFFFF, so it has no id.
    if (wSumme != Summe16(f.data() + 0x190, 0x6000 - 0x190))
        return 0xFFFF;
    return static_cast<std::uint16_t>(f[0x18C] << 8 | f[0x18D]);
}

RecPanelZustand RecPanelZustand::Neu(std::uint8_t bHersteller)
{
    RecPanelZustand z;
    RecSpeicher& k = z.Koppler();
    k.At(0x104) = bHersteller;
    k.At(0x10A) = 0x00;
    k.At(0x110) = 0x00;
    k.At(0x116) = 0x01;
    z.SetPhysAddr(0xFFFF);
    z.wFirmwareId = z.FirmwareIdAusFlash();
    return z;
}

std::uint16_t Summe16(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t s = 0;
    for (std::size_t i = 0; i < n; ++i)
        s += p[i];
    return static_cast<std::uint16_t>(0xFFFF - s);
}

} // namespace PanelSim
