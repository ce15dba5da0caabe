// TCdiHexData: reads Motorola S1 records of a text stream into a byte buffer over a fixed address
// window (the character-set library's edition; the reconstruction library has a larger class of the
// same name in its own namespace).
//
// A stream may hold named sections: a section starts after the line "<name>" and ends at the next
// line that starts with "<". Bytes that no record wrote read 0xFF; the patch mask tells them apart.
// Record errors (length, checksum, a field that is not hex digits after its leading blanks) make
// Read answer false without a box; structural
// errors (Intel HEX, S2 and other record types, addresses outside the window) show one box
// "ERROR: TCdiHexData" and answer false. Either way GetFehler names the line (1-based, counted from
// the stream's start) and what is wrong. Empty lines between records are skipped: the records end at
// S9, at the next section tag or at the end of the stream (an empty line used to end the read as a
// success, so that a text cut there read as complete). A missing section throws out of Read. A line
// is quoted in a message as an excerpt (TextExcerpt, at most ncZitat characters): a record of the
// character set whole, a damaged file's line without its raw bytes and cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "AnsiString.h"

class TStream;

namespace NobexKavPreview {

class TCdiHexData
{
public:
    // The longest quote of a line (an S1 record of 32 bytes has 74 characters).
    static constexpr std::size_t ncZitat = 80;

    TCdiHexData(std::uint32_t dwAddrStart, std::uint32_t dwAddrEnd);
    ~TCdiHexData();
    TCdiHexData(const TCdiHexData&) = delete;
    TCdiHexData& operator=(const TCdiHexData&) = delete;

    // Reads the section (empty name: the whole stream from its start) into freshly made buffers.
    bool Read(TStream* pStream, const AnsiString& sMarke);

    std::uint32_t GetBufferSize() const { return m_cbBufferSize; }
    // The data buffer; null before the first read (and after a read of a window of size 0).
    std::uint8_t* GetBuffer() { return m_aDaten.empty() ? nullptr : m_aDaten.data(); }
    // The patch mask (1 written by a record, 0 not); null like the data buffer.
    const std::uint8_t* GetPatchMaske() const { return m_aMaske.empty() ? nullptr : m_aMaske.data(); }
    // The byte of the address inside the buffer; null for a null buffer. Addresses outside the window
    // throw Exception "* GetPointer(): dwAddr < dwAddrStart *" or "... > dwAddrEnd *".
    std::uint8_t* GetPointer(std::uint8_t* pBuffer, std::uint32_t dwAddr) const;
    // 0xFF without a data buffer.
    std::uint8_t GetByte(std::uint32_t dwAddr);
    // Why the last Read failed ("Zeile 7: ..."); empty after a successful read.
    const AnsiString& GetFehler() const { return m_sFehler; }
    // Structural errors too show no box (GetFehler names them): for a caller that reports the file.
    void SetOhneMeldung(bool b) { m_bOhneMeldung = b; }

private:
    // False at an empty line or the end of the stream; bEnde tells the end apart.
    static bool ReadLine(TStream* pStream, AnsiString& sZeile, bool* pbEnde = nullptr);
    bool ReadRecords(TStream* pStream);
    // sGrund: what is wrong with a refused record.
    static bool ReadS1Record(const AnsiString& sZeile, std::uint32_t& dwAdresse, std::uint8_t* pDaten,
                             std::uint32_t& nLaenge, AnsiString& sGrund);
    static std::uint8_t HexByte(const char* p);
    static std::uint16_t HexWord(const char* p);

    std::uint32_t m_dwAddrStart;
    std::uint32_t m_dwAddrEnd;
    std::uint32_t m_cbBufferSize;
    std::vector<std::uint8_t> m_aDaten;
    std::vector<std::uint8_t> m_aMaske;
    long long m_nSektionsPosition = 0;
    int m_nSektionsZeile = 0; // lines before the section's records
    AnsiString m_sFehler;
    bool m_bOhneMeldung = false;
};

} // namespace NobexKavPreview
