// TRecoTestPanele: simulated panels for read-out tests, header only so that the main program's tests
// and its screenshots use the same panels.
//
// AuslesbaresPanel: what the read-out accepts - address 1.1.5, sync rate 10, ConfigDes 3, the group
// table 03 11 05 08 01 0A 03, the synthetic firmware 24 - and no application. Beispielpanel adds
// patterns in the read-out's areas; PanelMitTabellen the tables a reconstruction reads (six objects,
// three links, one module, a few out-of-range parameters that become defaults, the display
// password 4711).
#pragma once

#include "RecPanelZustand.h"
#include "TSynthFirmware.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace RecoTest {

inline PanelSim::RecPanelZustand AuslesbaresPanel()
{
    PanelSim::RecPanelZustand z = PanelSim::RecPanelZustand::Neu(0x3D);
    auto& k = z.Koppler();
    k.At(0x10A) = 10;
    k.At(0x110) = 3;
    const std::uint8_t abTabelle[] = {0x03, 0x11, 0x05, 0x08, 0x01, 0x0A, 0x03};
    for (std::size_t i = 0; i < sizeof abTabelle; ++i)
        k.At(static_cast<std::uint32_t>(0x116 + i)) = abTabelle[i];
    const std::vector<std::uint8_t> fw = KavZielTest::TSynthFirmware::FirmwareBild(24);
    std::copy(fw.begin(), fw.end(), z.speicher[1].ab.begin());
    z.wFirmwareId = z.FirmwareIdAusFlash();
    z.SetPhysAddr(0x1105);
    return z;
}

// The [Reconstruction] keys of the module profile that name these panels (sFirmware: the wanted
// firmware id).
inline std::vector<std::pair<const char*, const char*>> BeispielProfilSchluessel(const char* sFirmware = "24")
{
    return {{"BootloaderId", "261"}, {"HardwareId", "1"},      {"SyncRate", "10"},
            {"ConfigDes", "3"},      {"BcuMaskVersion", "18"}, {"wRecoFirmwareId0", sFirmware}};
}

inline PanelSim::RecPanelZustand Beispielpanel()
{
    PanelSim::RecPanelZustand z = AuslesbaresPanel();
    auto& f0 = z.speicher[1];
    for (std::uint32_t a = 0x6000; a <= 0x871D; ++a)
        f0.At(a) = static_cast<std::uint8_t>(a * 7 + (a >> 8));
    auto& f1 = z.speicher[3];
    for (std::uint32_t a = 0x10000; a <= 0x1DDFF; ++a)
        f1.At(a) = static_cast<std::uint8_t>(a * 13 + (a >> 9));
    auto& e1 = z.speicher[4];
    for (std::uint32_t a = 0x000; a <= 0x2FF; ++a)
        e1.At(a) = static_cast<std::uint8_t>(a * 3 + 1);
    z.wFirmwareId = z.FirmwareIdAusFlash();
    return z;
}

inline PanelSim::RecPanelZustand PanelMitTabellen()
{
    PanelSim::RecPanelZustand z = Beispielpanel();
    auto& f0 = z.speicher[1];
    auto setze = [](PanelSim::RecSpeicher& m, std::uint32_t a, std::vector<std::uint8_t> v) {
        for (std::size_t i = 0; i < v.size(); ++i)
            m.At(a + static_cast<std::uint32_t>(i)) = v[i];
    };
    auto dwort = [](std::uint32_t d) {
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(d >> 8),
                                         static_cast<std::uint8_t>(d >> 16), static_cast<std::uint8_t>(d >> 24)};
    };
    for (std::uint32_t a = 0x6000; a <= 0x871D; ++a)
        f0.At(a) = 0xFF;
    setze(f0, 0x6008, dwort(0x6400));
    setze(f0, 0x600C, dwort(0x67F6));
    setze(f0, 0x6020, dwort(0x6100));
    setze(f0, 0x6100, {0x01, 0x00, 0x83, 0x3D});
    setze(f0, 0x7B06, {0x43, 0x00});
    setze(f0, 0x67F6, {0x03, 0x00, 0x02, 0x00, 0x03, 0x00, 0x01, 0x00, 0x05, 0x00, 0x01, 0x00, 0x03, 0x00});
    setze(f0, 0x6400, {0x06, 0x00});
    for (std::uint8_t j = 0; j < 6; ++j)
        setze(f0, 0x6402 + 8 * j, {static_cast<std::uint8_t>(0x50 + j), 0, 0, 0, 0, 0,
                                   static_cast<std::uint8_t>(0x5C + j), static_cast<std::uint8_t>(2 * j)});
    auto& f1 = z.speicher[3];
    for (std::uint32_t a = 0x10000; a <= 0x1DDFF; ++a)
        f1.At(a) = 0xFF;
    setze(f1, 0x11179, {0, 0, 1, 0, 0, 0, 0, 0});
    setze(f1, 0x113A9, {0, 0x00, 0x62, 0x01, 0x00});
    setze(f1, 0x16200, {'O', 'k', 0, 'o', 'k', 0});
    // The display password, in the EEPROM's read-out window.
    setze(z.speicher[4], 0x298, {0x67, 0x12});
    return z;
}

} // namespace RecoTest
