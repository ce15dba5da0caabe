// TEnumProcessor: edits the enumeration texts of the panel's data points outside the simulation.
//
// Calling order: EnumSetConfigHexStrings loads the data point block (180 entries of 26 bytes) and
// the enumeration text block; the Enum... members change the lists; EnumGetConfigHexStrings packs
// the lists into a new text block and renumbers the data points' references. Data point numbers are
// indexes 0-179; -1 names the reserved pair at the head of the text block where a member says so.
// Every member answers false (or 0) for an index outside a list or a data point without a list and
// changes nothing then.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace RbgPreviewEngine {

class TEnumProcessor
{
public:
    static constexpr int nDatenpunkte = 180;
    static constexpr int nEintrag = 26;
    static constexpr std::uint32_t dwTextAdresse = 90368; // panel address of the text block (0x16100)
    static constexpr std::size_t nTextBlockGrenze = 32512; // a packed block must stay below it

    using TWert = std::pair<std::string, std::string>; // language 1, language 2
    using TListe = std::vector<TWert>;

    // False (nothing loaded or changed) when the data point block is not 4680 bytes.
    bool EnumSetConfigHexStrings(const std::string& strHexDataPoints, const std::string& strHexEnumStrings);
    // False when no block is loaded, or when the packed texts reach 32512 bytes (both texts are
    // still returned then).
    bool EnumGetConfigHexStrings(std::string& strHexDataPoints, std::string& strHexEnumStrings) const;
    int EnumGetNumValues(int iDataPoint) const;
    bool EnumGetValue(int iDataPoint, int iIndex, std::string& strLang1, std::string& strLang2) const;
    bool EnumSwapValues(int iDataPoint, int i1, int i2);
    bool EnumAddValue(int iDataPoint, const std::string& strLang1, const std::string& strLang2);
    bool EnumUpdateValue(int iDataPoint, int iIndex, const std::string& strLang1, const std::string& strLang2);
    bool EnumRemoveValue(int iDataPoint, int iIndex);
    bool EnumRemoveAllValues(int iDataPoint);
    // Replaces one 26-byte entry of the loaded block; a type other than 0 drops the point's list.
    bool EnumUpdateDataPoint(int iDataPoint, const std::string& strHexDataPoint);

private:
    TListe* Liste(int iDataPoint);
    const TListe* Liste(int iDataPoint) const;

    bool m_bGeladen = false;
    std::vector<std::uint8_t> m_abDatenpunkte;
    std::array<std::optional<TListe>, nDatenpunkte> m_aListen;
    TWert m_Reserviert;
};

} // namespace RbgPreviewEngine
