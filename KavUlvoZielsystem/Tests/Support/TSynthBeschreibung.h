// TSynthBeschreibung: a synthetic download description in the compiler's layout, for tests, the
// panel front's tests and the demo until real compiles exist.
//
// The layout is the compiler's: "ListeDevice" with Device1 then Device0; per device its segments, per
// segment its memories with the comment and data line (offset 0, eInit 00, one page of 0x100 per
// cluster) and the names of their hex sections; then the hex sections. A memory section is written
// only when one of its hex sections holds bytes. Hex sections are Intel HEX (with extended linear
// address records), those of the coupler S1 records, "BcuFirmware" behind an "SX " line; all written
// here without the library's own hex writer, so that a test reads what an independent writer wrote.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ZsTest {

class TSynthBeschreibung
{
public:
    struct RecSpeicher
    {
        const char* sName;      // "Device0ApplicationFlash"
        const char* sDevice;    // "Device0"
        const char* sSegment;   // "Device0Application"
        std::uint32_t dwStart, dwEnd;
        std::uint8_t bInit;
        std::vector<const char*> HexSektionen;
    };
    // The compiler's memories in the order of its head.
    static const std::vector<RecSpeicher>& Layout();
    static const RecSpeicher& Speicher(const std::string& sName);

    // Sets bytes of hex section sHex (one of the layout's names) from dwAddr on.
    void Setze(const std::string& sHex, std::uint32_t dwAddr, const std::vector<std::uint8_t>& bytes);
    void Setze(const std::string& sHex, std::uint32_t dwAddr, std::uint8_t b) { Setze(sHex, dwAddr, std::vector{b}); }
    // Fills a range of a hex section with a pattern that differs from the fill byte.
    void Fuelle(const std::string& sHex, std::uint32_t dwVon, std::uint32_t dwBis, std::uint8_t bStart);

    std::string Text() const;
    // The bytes a hex section holds.
    const std::map<std::uint32_t, std::uint8_t>& Bytes(const std::string& sHex) const;

    // Intel HEX text of bytes (records of at most 16 bytes, type 04 where the upper word changes).
    static std::string IntelHex(const std::map<std::uint32_t, std::uint8_t>& bytes);
    static std::string SRecord(const std::map<std::uint32_t, std::uint8_t>& bytes);

private:
    std::map<std::string, std::map<std::uint32_t, std::uint8_t>> m_Hex;
};

} // namespace ZsTest
