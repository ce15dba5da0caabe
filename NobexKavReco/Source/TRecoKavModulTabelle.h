// TRecoKavModulTabelle: the module table of a panel image - where the compiler placed each module
// of the bus-side processor's user memory.
//
// The double word at offset 0x20 of the configuration table is the table's address A in the user
// software; the word at A counts the entries; entry i (word at A + 2 + 2i) is a word address, so
// the module's descriptor starts at the byte address 2 x entry; its first word is the module type.
#pragma once

#include <cstdint>
#include <functional>

#include <memory>

class TMemoryStream;
namespace NobexRecoBase {
class TRecoDataManagament;
}

namespace NobexKavReco {

using NobexRecoBase::TRecoDataManagament;

class TRecoKavModulTabelle
{
public:
    // Module types of the table.
    static constexpr std::uint16_t wTaster = 0x800F;
    static constexpr std::uint16_t wRegler = 0x10;
    static constexpr std::uint16_t wVerknuepfung = 0x11;
    static constexpr std::uint16_t wRaumbediengeraet = 0x43;

    // Calls fnModul (type, byte address) for each entry in table order until it answers false.
    // False when a read of the table or of a module type fails (the reader has shown its box).
    static bool Durchlaufen(TRecoDataManagament* pKonfig, TRecoDataManagament* pUserSoftware,
                            const std::function<bool(std::uint16_t wTyp, std::uint32_t dwAdresse)>& fnModul);
    // Copies nLaenge bytes at dwAdresse of the user software into a fresh stream and makes a reader
    // over the copy (start dwAdresse, record size 0); false when the copy fails.
    static bool Block(TRecoDataManagament* pUserSoftware, std::uint32_t dwAdresse, std::uint32_t nLaenge,
                      bool bByteOrderAsStored, TMemoryStream& Kopie, std::unique_ptr<TRecoDataManagament>& pLeser);
};

} // namespace NobexKavReco
