/*
 * Builds a download description as text from bytes that tests place in named hex sections. Setze
 * and Fuelle collect the bytes by address in m_Hex; Text then walks Layout, first to list the
 * devices, segments and memories in use, then to write each filled hex section through SRecord or
 * IntelHex. Layout fixes the names and their order, so a section whose name is not in it can be
 * filled but does not reach the text.
 */
#include "TSynthBeschreibung.h"

#include <cstdio>
#include <stdexcept>

namespace ZsTest {

namespace {

std::string Fmt(const char* fmt, auto... args)
{
    char a[256];
    std::snprintf(a, sizeof a, fmt, args...);
    return a;
}

const char* const sCrLf = "\r\n";

} // namespace

const std::vector<TSynthBeschreibung::RecSpeicher>& TSynthBeschreibung::Layout()
{
    // The order of the entries decides the order of memories and hex sections in Text. The address
    // ranges are only printed in the data line; Setze and Fuelle do not check against them.
    static const std::vector<RecSpeicher> aLayout = {
        {"Device0BcuEeprom", "Device0", "Device0Bcu", 0x0100, 0x01FF, 0xFF, {"BcuFirmware", "BcuSoftware"}},
        {"Device0FirmwareFlash", "Device0", "Device0Firmware", 0x0000, 0x5FFF, 0xFF, {"UserFirmwareBios"}},
        {"Device0PluginFlash", "Device0", "Device0Plugin", 0x8400, 0x1DFFF, 0xFF,
         {"UserFirmwareRTR", "UserFirmwareRBG", "UserFirmwareVK", "UserFirmwareTS"}},
        {"Device0ApplicationFlash", "Device0", "Device0Application", 0x6000, 0x871D, 0xFF,
         {"UserKonfigTabelle", "UserSoftwareUPC"}},
        {"Device0ApplicationEeprom", "Device0", "Device0Application", 0x0002, 0x0055, 0xFF, {"UserSoftwareUPCEEPROM"}},
        {"Device1ApplicationFlash", "Device1", "Device1Application", 0x10000, 0x1DDFF, 0x00, {"UserSoftwareRBG"}},
        {"Device1ApplicationEeprom", "Device1", "Device1Application", 0x0100, 0x02F4, 0x00, {"UserSoftwareRBGEEPROM"}},
    };
    return aLayout;
}

const TSynthBeschreibung::RecSpeicher& TSynthBeschreibung::Speicher(const std::string& sName)
{
    for (const auto& r : Layout())
        if (sName == r.sName)
            return r;
    // Throws instead of returning a default, so that a mistyped name stops the test at once.
    throw std::invalid_argument("unknown memory " + sName);
}

void TSynthBeschreibung::Setze(const std::string& sHex, std::uint32_t dwAddr, const std::vector<std::uint8_t>& bytes)
{
    // Creates the section if needed; a byte set again at the same address replaces the earlier
    // one. An empty vector leaves the section empty, which Text treats as absent.
    auto& m = m_Hex[sHex];
    for (std::size_t i = 0; i < bytes.size(); ++i)
        m[dwAddr + static_cast<std::uint32_t>(i)] = bytes[i];
}

// Writes a rising pattern up to and including dwBis.
void TSynthBeschreibung::Fuelle(const std::string& sHex, std::uint32_t dwVon, std::uint32_t dwBis, std::uint8_t bStart)
{
    auto& m = m_Hex[sHex];
    std::uint8_t b = bStart;
    for (std::uint32_t a = dwVon; a <= dwBis; ++a)
    {
        // Skips both fill bytes used in Layout, 00 and FF, so pattern bytes stay distinguishable
        // from untouched memory: a start of 0xFD gives FD, FE, 11, 12.
        if (b == 0x00 || b == 0xFF)
            b = 0x11;
        m[a] = b++;
    }
}

const std::map<std::uint32_t, std::uint8_t>& TSynthBeschreibung::Bytes(const std::string& sHex) const
{
    // Shared empty map, so that an unknown section can be answered by reference without creating
    // it.
    static const std::map<std::uint32_t, std::uint8_t> leer;
    const auto it = m_Hex.find(sHex);
    return it == m_Hex.end() ? leer : it->second;
}

std::string TSynthBeschreibung::IntelHex(const std::map<std::uint32_t, std::uint8_t>& bytes)
{
    std::string s;
    // Readers start with an upper address word of 0, so bytes below 0x10000 need no type 04
    // record.
    std::uint32_t dwHoch = 0;
    for (auto it = bytes.begin(); it != bytes.end();)
    {
        const std::uint32_t dwStart = it->first;
        std::vector<std::uint8_t> rec;
        // A record ends at a gap, after 16 bytes or at a 64 KB boundary, since its address field
        // holds only 16 bits. The first pass always takes a byte, which keeps the outer loop
        // moving.
        while (it != bytes.end() && it->first == dwStart + rec.size() && rec.size() < 16 &&
               (it->first >> 16) == (dwStart >> 16))
            rec.push_back((it++)->second);
        if ((dwStart >> 16) != dwHoch)
        {
            dwHoch = dwStart >> 16;
            // Checksum is the two's complement of the byte sum. For upper word 0001 it is 2 + 4 +
            // 1 = 7, so the record reads :020000040001F9. The final & 0xFF turns 0x100 into 00
            // when the sum's low byte is zero.
            const unsigned sum = 2 + 4 + (dwHoch >> 8) + (dwHoch & 0xFF);
            s += Fmt(":02000004%04X%02X", dwHoch, (0x100 - (sum & 0xFF)) & 0xFF) + sCrLf;
        }
        const std::uint32_t a = dwStart & 0xFFFF;
        unsigned sum = static_cast<unsigned>(rec.size()) + (a >> 8) + (a & 0xFF);
        std::string sDaten;
        for (std::uint8_t b : rec)
        {
            sDaten += Fmt("%02X", b);
            sum += b;
        }
        s += Fmt(":%02X%04X00", static_cast<unsigned>(rec.size()), a) + sDaten +
             Fmt("%02X", (0x100 - (sum & 0xFF)) & 0xFF) + sCrLf;
    }
    return s + ":00000001FF" + sCrLf;
}

std::string TSynthBeschreibung::SRecord(const std::map<std::uint32_t, std::uint8_t>& bytes)
{
    std::string s;
    for (auto it = bytes.begin(); it != bytes.end();)
    {
        const std::uint32_t dwStart = it->first;
        std::vector<std::uint8_t> rec;
        while (it != bytes.end() && it->first == dwStart + rec.size() && rec.size() < 16)
            rec.push_back((it++)->second);
        // The count covers two address bytes, the data and the checksum, hence + 3: a full record
        // has 0x13.
        const unsigned c = static_cast<unsigned>(rec.size()) + 3;
        unsigned sum = c + ((dwStart >> 8) & 0xFF) + (dwStart & 0xFF);
        std::string sDaten;
        for (std::uint8_t b : rec)
        {
            sDaten += Fmt("%02X", b);
            sum += b;
        }
        // S-records use the one's complement: byte 3D at 0104 sums to 04 + 01 + 04 + 3D = 46,
        // giving S10401043DB9. S1 holds a 16-bit address, enough for the coupler's 0100 to 01FF.
        s += Fmt("S1%02X%04X", c, dwStart & 0xFFFF) + sDaten + Fmt("%02X", 0xFF - (sum & 0xFF)) + sCrLf;
    }
    return s + "S9030000FC" + sCrLf;
}

std::string TSynthBeschreibung::Text() const
{
    // A memory counts as used once any one of its hex sections holds a byte.
    auto Benutzt = [&](const RecSpeicher& r) {
        for (const char* h : r.HexSektionen)
            if (!Bytes(h).empty())
                return true;
        return false;
    };
    auto Sektion = [](const std::string& sName, const std::vector<std::string>& Zeilen) {
        std::string s = "<" + sName + ">" + sCrLf;
        for (const auto& z : Zeilen)
            s += z + sCrLf;
        return s + "</" + sName + ">" + sCrLf + sCrLf;
    };
    std::map<std::string, std::vector<std::string>> Listen;
    std::vector<std::string> Reihenfolge = {"ListeDevice"};
    for (const auto& r : Layout())
    {
        if (!Benutzt(r))
            continue;
        // Appends without duplicates and keeps the order, because flash and EEPROM can share a
        // segment that must be listed once under its device.
        auto Neu = [&](const std::string& sListe, const std::string& sEintrag) {
            auto& l = Listen[sListe];
            for (const auto& e : l)
                if (e == sEintrag)
                    return;
            l.push_back(sEintrag);
        };
        Neu(r.sDevice, r.sSegment);
        Neu(r.sSegment, r.sName);
        auto& l = Listen[r.sName];
        l.push_back("#Data: dwStart dwEnd dwOffset eInit bInit dwPagePerCluster dwPageSize");
        // %04X is a minimum width: Device1ApplicationFlash prints 10000 1DDFF,
        // Device0ApplicationFlash 6000 871D.
        l.push_back(Fmt("Data: %04X %04X 0000 00 %02X 0001 0100", r.dwStart, r.dwEnd, r.bInit));
        for (const char* h : r.HexSektionen)
            if (!Bytes(h).empty())
                l.push_back(h);
    }
    // Device 1 first, as the compiler lists them; a device without any memory is left out.
    for (const char* d : {"Device1", "Device0"})
        if (Listen.count(d))
            Listen["ListeDevice"].push_back(d);
    // Written even when no section holds bytes; the list is then empty.
    std::string s = Sektion("ListeDevice", Listen["ListeDevice"]);
    for (const char* d : {"Device0", "Device1"})
    {
        if (Listen.count(d))
            s += Sektion(d, Listen[d]);
        for (const auto& r : Layout())
            if (std::string(r.sDevice) == d && Listen.count(r.sName))
            {
                // The segment's own section comes once, ahead of its first used memory. If only
                // the EEPROM of Device0Application holds bytes, that EEPROM is the front entry and
                // triggers it.
                if (Listen.count(r.sSegment) && Listen[r.sSegment].front() == r.sName)
                    s += Sektion(r.sSegment, Listen[r.sSegment]);
                s += Sektion(r.sName, Listen[r.sName]);
            }
    }
    for (const auto& r : Layout())
        for (const char* h : r.HexSektionen)
        {
            if (Bytes(h).empty())
                continue;
            // Coupler sections are written as S-records, the others as Intel HEX; only BcuFirmware
            // gets the leading SX line.
            const bool bBcu = std::string(r.sName) == "Device0BcuEeprom";
            std::string sInhalt = std::string(h) == "BcuFirmware" ? std::string("SX 1.0") + sCrLf : std::string();
            sInhalt += bBcu ? SRecord(Bytes(h)) : IntelHex(Bytes(h));
            s += "<" + std::string(h) + ">" + sCrLf + sInhalt + "</" + h + ">" + sCrLf;
        }
    return s;
}

} // namespace ZsTest
