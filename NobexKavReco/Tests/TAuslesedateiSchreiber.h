// TAuslesedateiSchreiber: a read-out file written by a test - the five areas of a panel's read-out,
// each filled whole (0xFF where the test sets nothing) and written as the read-out writes it
// (section tag, "SX ", the assembler's hex text, closing tag).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace RecoTest {

class TAuslesedateiSchreiber
{
public:
    // Section names: "BcuSoftware", "UserKonfigTabelle", "UserSoftwareUPC", "UserSoftwareRBG",
    // "UserSoftwareRBGEEPROM".
    void Setze(const std::string& sSektion, std::uint32_t dwAdresse, const std::vector<std::uint8_t>& Bytes);
    void SetzeWort(const std::string& sSektion, std::uint32_t dwAdresse, std::uint16_t w);   // low byte first
    void SetzeDWort(const std::string& sSektion, std::uint32_t dwAdresse, std::uint32_t dw); // low byte first
    // Leaves a section out of the file.
    void Ohne(const std::string& sSektion) { m_Ohne[sSektion] = true; }

    std::string Text() const;
    void Schreiben(const std::string& sDatei) const;

private:
    std::map<std::string, std::map<std::uint32_t, std::uint8_t>> m_Bytes;
    std::map<std::string, bool> m_Ohne;
};

} // namespace RecoTest
