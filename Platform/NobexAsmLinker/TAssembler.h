// TAssembler: one memory image: its address classes, the blocks written into them, the linker and
// the Intel HEX and S-record output.
//
// Calling order: NewKlasse, NewBlock, then the builders append to the blocks (TAsmBlock::AddData),
// then Linken, then MakeIntelHex or MakeS19. The assembler owns its classes and blocks; the
// pointers it hands out live as long as it does.
//
// Linking places every block at its class's start address and refuses (EAssemblerLinker)
//   - a block longer than its class,
//   - two non-empty blocks that cover one address.
// Classes may overlap and names may repeat: many module areas share one address, and only the
// blocks that received bytes take part. The output writers link the blocks as they stand (with the
// same checks) and write only appended bytes: unwritten addresses and empty blocks give no record.
#pragma once

#include "AnsiString.h"
#include "TAsmBlock.h"
#include "TAsmKlasse.h"

#include <cstdint>
#include <memory>
#include <vector>

class TStream;

class TAssembler
{
public:
    explicit TAssembler(const AnsiString& sName);
    ~TAssembler();
    TAssembler(const TAssembler&) = delete;
    TAssembler& operator=(const TAssembler&) = delete;

    const AnsiString& Name() const { return m_sName; }

    // A class from dwStart to dwEnde inclusive. An end below the start or an unknown kind raises
    // EAssemblerLinker.
    TAsmKlasse* NewKlasse(const AnsiString& sName, int nNummer, uint32_t dwStart, uint32_t dwEnde,
                          TAsmKlasse::TEnumAsmKlasse eArt);
    // An empty block in pKlasse, which must be a class of this assembler. bHighByteFirst: words
    // of this block stand high byte first.
    TAsmBlock* NewBlock(const AnsiString& sName, TAsmKlasse* pKlasse, bool bHighByteFirst);

    // Places the blocks and checks them (see above).
    void Linken();

    // Intel HEX: data records of at most 16 bytes in ascending address order, split at gaps and at
    // 64 KiB boundaries; an extended linear address record (type 04) before the first data record
    // whose upper address word differs from the current one (0 at the start); the end record
    // ":00000001FF". Uppercase hex digits, CR LF after each line, checksums to a byte sum of 0.
    void MakeIntelHex(TStream* pStream);
    // Motorola S-records: S0 with the assembler's name, S1 data records of at most 16 bytes as
    // above, the end record "S9030000FC". A byte above address 0xFFFF raises EAssemblerLinker.
    void MakeS19(TStream* pStream);

    const std::vector<std::unique_ptr<TAsmKlasse>>& Klassen() const { return m_aKlassen; }
    const std::vector<std::unique_ptr<TAsmBlock>>& Bloecke() const { return m_aBloecke; }

private:
    // A run of bytes at consecutive addresses, made of one or more adjacent blocks.
    struct TLauf
    {
        uint32_t dwStart = 0;
        std::vector<uint8_t> aDaten;
    };

    std::vector<TLauf> Platzieren(const char* sFunktion) const;
    static void Schreiben(TStream* pStream, const std::string& sText, const char* sFunktion);

    AnsiString m_sName;
    std::vector<std::unique_ptr<TAsmKlasse>> m_aKlassen;
    std::vector<std::unique_ptr<TAsmBlock>> m_aBloecke;
};
