/*
 * Builds made-up firmware and driver images from arithmetic patterns, turns them into Intel HEX
 * text and writes them to disk together with the profile entries that name them. Schreiben drives
 * the rest: per version it goes through FirmwareHex, FirmwareBild and IntelHex, per driver through
 * TreiberHex, TreiberBytes and IntelHex. No state is kept between calls, so the same input gives
 * the same bytes.
 */
#include "TSynthFirmware.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace KavZielTest {

namespace {

const char* const sEnde = ":00000001FF\r\n";

std::string Fmt(const char* fmt, auto... args)
{
    char a[128];
    std::snprintf(a, sizeof a, fmt, args...);
    return a;
}

// The check byte makes all bytes of the record add up to 0 modulo 256. An upper address word of 0
// gives 02+00+00+04+00+00 = 06, so the record ends in FA: ":020000040000FA". The outer cast turns
// 0x100 into 00 when the sum is 0.
std::string Satz(std::uint8_t bTyp, std::uint16_t wAdresse, const std::vector<std::uint8_t>& daten)
{
    std::uint8_t bSumme = static_cast<std::uint8_t>(daten.size() + (wAdresse >> 8) + (wAdresse & 0xFF) + bTyp);
    std::string s = Fmt(":%02X%04X%02X", unsigned(daten.size()), unsigned(wAdresse), unsigned(bTyp));
    for (std::uint8_t b : daten)
    {
        s += Fmt("%02X", unsigned(b));
        bSumme = static_cast<std::uint8_t>(bSumme + b);
    }
    return s + Fmt("%02X", unsigned(static_cast<std::uint8_t>(0x100 - bSumme))) + "\r\n";
}

void Datei(const std::filesystem::path& p, const std::string& s)
{
    // Binary mode keeps the CR LF as built; text mode on Windows would write CR CR LF.
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << s;
    if (!f)
        throw std::runtime_error("cannot write " + p.string());
}

} // namespace

// The two ranges, 0x10-0x2F and 0x40-0x4F, never meet and stay clear of page 1. Version 23 gives
// 0x27 and 0x47; version 55 gives the same pages and differs there by the byte stored.
std::vector<std::uint32_t> TSynthFirmware::VersionsSeiten(std::uint16_t wVersion)
{
    return {0x10u + wVersion % 32u, 0x40u + wVersion % 16u};
}

std::vector<std::uint8_t> TSynthFirmware::FirmwareBild(std::uint16_t wVersion)
{
    std::vector<std::uint8_t> b(dwFirmwareEnde + 1, 0xFF);
    if (wVersion == 0xFFFF)
        return b;
    for (std::uint32_t a = 0x0100; a <= dwFirmwareEnde; ++a)
    {
        // At 0x0192 the pattern yields 0xFF (2814 + 1 = 0x0AFF), which would read as erased flash,
        // so 0x5A takes its place.
        std::uint8_t v = static_cast<std::uint8_t>(a * 7 + (a >> 8));
        b[a] = v == 0xFF ? 0x5A : v;
    }
    // Set before the sum is formed, since these bytes lie inside the summed range. Version 23 puts
    // 0x17 at 0x2720 and 0x4720.
    for (std::uint32_t nSeite : VersionsSeiten(wVersion))
        b[nSeite * 0x100 + 0x20] = static_cast<std::uint8_t>(wVersion == 0xFF ? 0xFE : wVersion);
    std::uint32_t dwSumme = 0;
    // Starts just behind the four mark bytes at 0x018C-0x018F, so the mark never enters its own
    // sum.
    for (std::uint32_t a = 0x0190; a <= dwFirmwareEnde; ++a)
        dwSumme += b[a];
    // Only the low 16 bits count: a byte sum of 0x12345 gives 0xDCBA.
    const std::uint16_t wSumme = static_cast<std::uint16_t>(0xFFFF - dwSumme);
    b[dwMarke] = static_cast<std::uint8_t>(wVersion >> 8);
    b[dwMarke + 1] = static_cast<std::uint8_t>(wVersion);
    b[dwMarke + 2] = static_cast<std::uint8_t>(wSumme >> 8);
    b[dwMarke + 3] = static_cast<std::uint8_t>(wSumme);
    return b;
}

std::string TSynthFirmware::FirmwareHex(std::uint16_t wVersion)
{
    if (wVersion == 0xFFFF)
        return sEnde;
    const std::vector<std::uint8_t> b = FirmwareBild(wVersion);
    std::map<std::uint32_t, std::uint8_t> m;
    for (std::uint32_t a = 0x0100; a <= dwFirmwareEnde; ++a)
        m[a] = b[a];
    return IntelHex(m);
}

std::string TSynthFirmware::FirmwareDatei(std::uint16_t wVersion) { return Fmt("Bios%u.hex", unsigned(wVersion)); }

std::map<std::uint32_t, std::uint8_t> TSynthFirmware::TreiberBytes(const RecTreiber& t)
{
    std::map<std::uint32_t, std::uint8_t> m;
    // Needs 32 bits: 0x8C80 doubles to 0x11900.
    const std::uint32_t dwStart = 2u * t.wCodeAdresse;
    for (std::uint32_t i = 0; i < 64; ++i)
    {
        std::uint8_t v = static_cast<std::uint8_t>(t.wModulTyp + t.bVersion * 3 + i);
        m[dwStart + i] = v == 0xFF ? 0x33 : v;
    }
    return m;
}

std::string TSynthFirmware::TreiberHex(const RecTreiber& t) { return IntelHex(TreiberBytes(t)); }

// Type and version alone form the name, as they form the profile key. Drivers that share both but
// differ in wCodeAdresse would overwrite each other's file.
std::string TSynthFirmware::TreiberDatei(const RecTreiber& t)
{
    return Fmt("Treiber%04X_%02u.hex", unsigned(t.wModulTyp), unsigned(t.bVersion));
}

// The names must match those RebuildOldData looks up, or the driver's file is not found.
std::string TSynthFirmware::TreiberSection(std::uint16_t wModulTyp)
{
    switch (wModulTyp)
    {
    case 0x0010: return "UserRTRFirmware";
    case 0x0011: return "UserVKFirmware";
    case 0x0043: return "UserRBGFirmware";
    case 0x800F: return "UserTSFirmware";
    default: return "";
    }
}

std::string TSynthFirmware::DescriptorZeile(const RecTreiber& t)
{
    return Fmt("0x%X 0x%X  0x%X  0x%X", unsigned(t.wModulTyp), unsigned(t.bKennung), unsigned(t.bVersion),
               unsigned(t.wCodeAdresse));
}

std::string TSynthFirmware::IntelHex(const std::map<std::uint32_t, std::uint8_t>& bytes)
{
    std::string s;
    // Every file opens with its upper address word: files joined one after the other (the old
    // image of the module drivers) must not inherit the previous file's.
    std::uint32_t dwHoch = 0xFFFFFFFFu;
    for (auto it = bytes.begin(); it != bytes.end();)
    {
        const std::uint32_t dwStart = it->first;
        // The start value exceeds any 16-bit upper word, so the first byte always triggers an
        // address record. For 0x11900 that record carries 0001 and the data record 1900.
        if ((dwStart >> 16) != dwHoch)
        {
            dwHoch = dwStart >> 16;
            s += Satz(0x04, 0, {static_cast<std::uint8_t>(dwHoch >> 8), static_cast<std::uint8_t>(dwHoch)});
        }
        std::vector<std::uint8_t> rec;
        // A record ends at a gap, after 16 bytes or at a 64 KiB boundary. The first test always
        // succeeds, so each round of the outer loop advances.
        while (it != bytes.end() && it->first == dwStart + rec.size() && rec.size() < 16 &&
               (it->first >> 16) == dwHoch)
        {
            rec.push_back(it->second);
            ++it;
        }
        s += Satz(0x00, static_cast<std::uint16_t>(dwStart), rec);
    }
    return s + sEnde;
}

std::vector<RecProfilEintrag> TSynthFirmware::Schreiben(const std::filesystem::path& sOrdner,
                                                        const RecFirmwareSatz& satz)
{
    std::vector<RecProfilEintrag> v;
    if (satz.wSollFirmware != 0)
        v.push_back({"Zielsystem", satz.bApplication8263 ? "System8263.Soll.wFirmware0" : "System.Soll.wFirmware0",
                     std::to_string(satz.wSollFirmware)});
    v.push_back({"Zielsystem", "System.Soll.wBootloader0", std::to_string(satz.wBootloader)});
    v.push_back({"Zielsystem", "System.Soll.wHardware0", std::to_string(satz.wHardware)});
    for (std::uint16_t w : satz.Versionen)
    {
        Datei(sOrdner / FirmwareDatei(w), FirmwareHex(w));
        // Plain decimal without leading zeros, the form in which OldFirmwareLoadFromFile asks for
        // the panel's version.
        v.push_back({"UserBiosFirmware", std::to_string(w), FirmwareDatei(w)});
    }
    const std::string sSoll = satz.bApplication8263 ? "SollModulTreiberDescriptor8263" : "SollModulTreiberDescriptor";
    // Written for an empty driver list too, as "0".
    v.push_back({sSoll, "Anzahl", std::to_string(satz.Treiber.size())});
    for (std::size_t i = 0; i < satz.Treiber.size(); ++i)
    {
        const RecTreiber& t = satz.Treiber[i];
        Datei(sOrdner / TreiberDatei(t), TreiberHex(t));
        v.push_back({TreiberSection(t.wModulTyp), std::to_string(t.bVersion), TreiberDatei(t)});
        v.push_back({sSoll, std::to_string(i), DescriptorZeile(t)});
    }
    return v;
}

} // namespace KavZielTest
