/*
 * Checks a saved read-out against the simulated panel's memories and reports the first mismatch as
 * text. A constant table ties each section name to a memory index and an address window; the
 * single method walks it in order, loads one section at a time into a fresh stream, compares size
 * first and then bytes, and returns at the first failure.
 */
#include "TDemoAuslesedatei.h"

#include "Paths.h"
#include "RecPanelZustand.h"
#include "TRecoReadHexFile.h"
#include "TStringList.h"

#include <cstdio>

namespace KavDemo {

namespace {

struct RecAbschnitt
{
    const char* pszName;
    std::size_t nSpeicher;      // index into the panel's memories
    // Both ends belong to the window, so the size is dwBis - dwVon + 1: 0x116 to 0x1FA is 229
    // bytes.
    std::uint32_t dwVon, dwBis;
};

// The windows the read-out saves, in the file's order.
constexpr RecAbschnitt aAbschnitte[] = {
    {"BcuSoftware", 0, 0x116, 0x1FA},
    {"UserKonfigTabelle", 1, 0x6000, 0x6033},
    {"UserSoftwareUPC", 1, 0x6034, 0x871D},
    {"UserSoftwareRBG", 3, 0x10000, 0x1DDFF},
    {"UserSoftwareRBGEEPROM", 4, 0x100, 0x299},
};

} // namespace

std::string TDemoAuslesedatei::Abweichung(const std::filesystem::path& Datei, const PanelSim::RecPanelZustand& Panel)
{
    for (const RecAbschnitt& a : aAbschnitte)
    {
        TMemoryStream Bild;
        TStringList* pZeilen = nullptr;
        NobexRecoBase::TRecoReadHexFile Leser;
        if (!Leser.ReadHexFile(&Bild, pZeilen, SystemPath(Datei.string()), a.pszName, a.dwVon, a.dwBis, 0))
            return std::string("section ") + a.pszName + " cannot be read from " + Datei.string();
        const auto* pBild = static_cast<const std::uint8_t*>(Bild.Memory());
        const PanelSim::RecSpeicher& m = Panel.speicher[a.nSpeicher];
        const std::uint32_t nGroesse = a.dwBis - a.dwVon + 1;
        // Must come before the byte loop, which indexes pBild and the panel's memory up to
        // nGroesse without a bounds check of its own.
        if (static_cast<std::uint64_t>(Bild.Size()) != nGroesse || !m.Enthaelt(a.dwVon, nGroesse))
            return std::string("section ") + a.pszName + " does not cover its window";
        for (std::uint32_t i = 0; i < nGroesse; ++i)
        {
            if (pBild[i] != m.At(a.dwVon + i))
            {
                char sz[160];
                std::snprintf(sz, sizeof sz, "section %s differs at 0x%05X: file 0x%02X, panel 0x%02X", a.pszName,
                              unsigned(a.dwVon + i), unsigned(pBild[i]), unsigned(m.At(a.dwVon + i)));
                return sz;
            }
        }
    }
    return "";
}

} // namespace KavDemo
