// TSynthFirmware: synthetic panel firmware and module-driver files with the matching module-profile
// entries, for the panel front's tests and the demo (the maker's files are not used here).
//
// A firmware of version v is Intel HEX with records in 0x0100-0x5FFF only, every line ended by
// CR LF, closed by ":00000001FF". Every page from 0x0100 holds bytes other than 0xFF (so a normal
// download opens each). At 0x018C lies the mark the simulated panel takes at its restart: v, then
// the panel's 16-bit sum (0xFFFF minus the byte sum) of 0x0190-0x5FFF, both high byte first as the
// panel reads them. Two versions differ in page 1 (mark) and in the pages
// VersionsSeiten names. Version 65535 (an erased panel) is a file with the end record only.
// A driver (type, bVersion) is Intel HEX of 64 bytes at 2 x wCodeAdresse, opened by its extended
// linear address record, closed by ":00000001FF".
//
// Schreiben puts a set of files into a folder (the ETS work folder) and answers the profile entries
// that name them; the caller writes those into the module profile.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace KavZielTest {

struct RecTreiber
{
    std::uint16_t wModulTyp = 0;
    std::uint8_t bKennung = 0;
    std::uint8_t bVersion = 0;
    std::uint16_t wCodeAdresse = 0;
};

struct RecProfilEintrag
{
    std::string sSection, sKey, sWert;
};

struct RecFirmwareSatz
{
    std::vector<std::uint16_t> Versionen;   // firmware files (65535 may be among them)
    std::vector<RecTreiber> Treiber;        // driver files and, in this order, the wanted descriptors
    std::uint16_t wSollFirmware = 0;        // 0: no wanted version entry
    std::uint16_t wBootloader = 0x0105;     // the panel's ids for the facade's system check
    std::uint16_t wHardware = 0x0001;
    bool bApplication8263 = false;
};

class TSynthFirmware
{
public:
    static constexpr std::uint32_t dwFirmwareEnde = 0x5FFF;
    static constexpr std::uint32_t dwMarke = 0x018C;

    // The firmware's bytes at 0x0000-0x5FFF (0xFF where the file holds no record).
    static std::vector<std::uint8_t> FirmwareBild(std::uint16_t wVersion);
    static std::string FirmwareHex(std::uint16_t wVersion);
    static std::string FirmwareDatei(std::uint16_t wVersion);   // "Bios23.hex"
    // The pages (address / 0x100) in which two versions differ besides page 1.
    static std::vector<std::uint32_t> VersionsSeiten(std::uint16_t wVersion);

    static std::map<std::uint32_t, std::uint8_t> TreiberBytes(const RecTreiber& t);
    static std::string TreiberHex(const RecTreiber& t);
    static std::string TreiberDatei(const RecTreiber& t);       // "Treiber0043_05.hex"
    // The profile section of a driver type ("UserRBGFirmware", ...); "" for an unknown type.
    static std::string TreiberSection(std::uint16_t wModulTyp);
    // A wanted-descriptor line as the profile holds it: "0x43 0x1  0x5  0x8C80".
    static std::string DescriptorZeile(const RecTreiber& t);

    // Intel HEX text of bytes: a type 04 record first and where the upper word changes, data records
    // of up to 16 bytes.
    static std::string IntelHex(const std::map<std::uint32_t, std::uint8_t>& bytes);

    // Writes the set's files into sOrdner and answers its profile entries.
    static std::vector<RecProfilEintrag> Schreiben(const std::filesystem::path& sOrdner, const RecFirmwareSatz& satz);
};

} // namespace KavZielTest
