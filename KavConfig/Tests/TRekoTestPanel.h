// TRekoTestPanel: a simulated panel that the read-out accepts - address 1.1.5, sync rate 10,
// ConfigDes 3, the group table 03 11 05 08 01 0A 03, the synthetic firmware 24 and no application
// tables - and the module profile's wanted identification of it.
#pragma once

#include "RecPanelZustand.h"
#include "TSynthFirmware.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace KavConfigTest {

inline PanelSim::RecPanelZustand AuslesbaresPanel()
{
    PanelSim::RecPanelZustand z = PanelSim::RecPanelZustand::Neu(0x3D);
    z.Koppler().At(0x10A) = 10;
    z.Koppler().At(0x110) = 3;
    const std::uint8_t abTabelle[] = {0x03, 0x11, 0x05, 0x08, 0x01, 0x0A, 0x03};
    for (std::size_t i = 0; i < sizeof abTabelle; ++i)
        z.Koppler().At(static_cast<std::uint32_t>(0x116 + i)) = abTabelle[i];
    const std::vector<std::uint8_t> fw = KavZielTest::TSynthFirmware::FirmwareBild(24);
    std::copy(fw.begin(), fw.end(), z.speicher[1].ab.begin());
    z.wFirmwareId = z.FirmwareIdAusFlash();
    z.SetPhysAddr(0x1105);
    return z;
}

// The [Reconstruction] keys of the module profile that name AuslesbaresPanel.
inline std::vector<std::pair<const char*, const char*>> AuslesbaresProfil()
{
    return {{"BootloaderId", "261"}, {"HardwareId", "1"},     {"SyncRate", "10"},
            {"ConfigDes", "3"},      {"BcuMaskVersion", "18"}, {"wRecoFirmwareId0", "24"}};
}

} // namespace KavConfigTest
