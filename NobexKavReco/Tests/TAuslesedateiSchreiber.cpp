/*
 * Builds the text of a read-out file for tests from single bytes. The Setze calls collect bytes by
 * section and address, a later call replacing an earlier one at the same address; Text then fills
 * every area of a fixed table, lets the assembler turn it into hex text and adds the tags. Names
 * and addresses are accepted unchecked at first: the range is tested in Text, and a section
 * excluded through Ohne is skipped before that test. Sections appear in table order, whatever the
 * order of the calls.
 */
#include "TAuslesedateiSchreiber.h"

#include "TAssembler.h"
#include "TMemoryStream.h"

#include <fstream>
#include <stdexcept>

namespace RecoTest {

namespace {

struct RecSektion
{
    const char* sName;
    // Both ends are inclusive: 0x116 to 0x1FA is 0x1FA - 0x116 + 1 = 229 bytes.
    std::uint32_t dwStart, dwEnde;
    bool bS19;
};

constexpr RecSektion aSektionen[] = {{"BcuSoftware", 0x116, 0x1FA, true},
                                     {"UserKonfigTabelle", 0x6000, 0x6033, false},
                                     {"UserSoftwareUPC", 0x6034, 0x871D, false},
                                     {"UserSoftwareRBG", 0x10000, 0x1DDFF, false},
                                     {"UserSoftwareRBGEEPROM", 0x100, 0x299, false}};

} // namespace

void TAuslesedateiSchreiber::Setze(const std::string& sSektion, std::uint32_t dwAdresse,
                                   const std::vector<std::uint8_t>& Bytes)
{
    auto& m = m_Bytes[sSektion];
    for (std::size_t i = 0; i < Bytes.size(); ++i)
        m[dwAdresse + static_cast<std::uint32_t>(i)] = Bytes[i];
}

void TAuslesedateiSchreiber::SetzeWort(const std::string& sSektion, std::uint32_t dwAdresse, std::uint16_t w)
{
    // The word 0x1267 is stored as 67 at dwAdresse and 12 at dwAdresse + 1.
    Setze(sSektion, dwAdresse, {static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8)});
}

void TAuslesedateiSchreiber::SetzeDWort(const std::string& sSektion, std::uint32_t dwAdresse, std::uint32_t dw)
{
    Setze(sSektion, dwAdresse,
          {static_cast<std::uint8_t>(dw), static_cast<std::uint8_t>(dw >> 8), static_cast<std::uint8_t>(dw >> 16),
           static_cast<std::uint8_t>(dw >> 24)});
}

std::string TAuslesedateiSchreiber::Text() const
{
    std::string s;
    for (const RecSektion& r : aSektionen)
    {
        if (m_Ohne.count(r.sName))
            continue;
        std::vector<std::uint8_t> a(r.dwEnde - r.dwStart + 1, 0xFF);
        // The user software's bytes below 0x6034 belong to the configuration table's section.
        const auto it = m_Bytes.find(r.sName);
        std::map<std::uint32_t, std::uint8_t> m;
        if (it != m_Bytes.end())
            m = it->second;
        for (auto [dwAdr, b] : m)
        {
            // Has to come before the subtraction below, which is unsigned and would wrap for an
            // address under dwStart.
            if (dwAdr < r.dwStart || dwAdr > r.dwEnde)
                throw std::out_of_range(std::string(r.sName) + ": address outside the area");
            a[dwAdr - r.dwStart] = b;
        }
        TAssembler Asm("0");
        TAsmBlock* pBlock =
            Asm.NewBlock("Block", Asm.NewKlasse("Klasse", 1, r.dwStart, r.dwEnde, TAsmKlasse::akDaten), true);
        pBlock->AddData(a.data(), static_cast<std::uint32_t>(a.size()));
        Asm.Linken();
        TMemoryStream Hex;
        if (r.bS19)
            Asm.MakeS19(&Hex);
        else
            Asm.MakeIntelHex(&Hex);
        s += std::string("<") + r.sName + ">\r\nSX \r\n";
        s.append(static_cast<const char*>(Hex.Memory()), static_cast<std::size_t>(Hex.Size()));
        s += std::string("</") + r.sName + ">\r\n";
    }
    return s;
}

void TAuslesedateiSchreiber::Schreiben(const std::string& sDatei) const
{
    // Binary mode keeps the CR LF pairs unchanged. The file is emptied before Text runs, so an
    // exception from Text leaves it empty.
    std::ofstream out(sDatei, std::ios::binary | std::ios::trunc);
    out << Text();
}

} // namespace RecoTest
