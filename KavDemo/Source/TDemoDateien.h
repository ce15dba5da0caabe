// TDemoDateien: the files a download of the demo panel needs besides the project, written by our
// own code (the maker's files do not exist here): synthetic firmware and module-driver files
// (TSynthFirmware), the bus coupler's firmware, the default character set in the program's folder,
// and the module-profile entries that name them and switch the compiler's outputs on.
//
// Used by the demo, its end-to-end test and its benchmark alike, so that all three download the
// same panel.
#pragma once

#include "RecDemoOrdner.h"
#include "TSynthFirmware.h"

#include <cstdint>
#include <vector>

namespace Ets2 {
class TEts2Datenbank;
}

namespace KavDemo {

class TDemoDateien
{
public:
    // The firmware version the panel is to run; an erased panel gets it with the first download.
    static constexpr std::uint16_t wFirmware = 24;

    // The firmware set: the wanted version, the erased-panel file and the four module drivers of a
    // new panel.
    static KavZielTest::RecFirmwareSatz FirmwareSatz();
    // Every profile entry of the demo (the set's, the compiler's, the target system's).
    static std::vector<KavZielTest::RecProfilEintrag> ProfilEintraege();
    // Writes the files into the folders of o (made when missing) and the entries into its module
    // profile. Throws std::runtime_error naming a file that cannot be written.
    static void Schreiben(const RecDemoOrdner& o);

    // The demo panel's keys (device parameter 61).
    static constexpr std::int32_t nTasten = 4;
    // Enters the panel's product description when the database has none yet (before its devices
    // are made).
    static void PanelProdukt(Ets2::TEts2Datenbank& Db);
    // Sets the device's parameter 61 (number of keys) to nTasten; throws when it has none.
    static void SetzeTasten(Ets2::TEts2Datenbank& Db, std::int32_t nDevice);
};

} // namespace KavDemo
