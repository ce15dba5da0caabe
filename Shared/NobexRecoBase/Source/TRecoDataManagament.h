// TRecoDataManagament: bounded, byte-order-aware reads of one memory area of a device image held in
// a memory stream (stream position 0 = the area's start address).
//
// Bytes, words, double words, bit fields and sub-ranges are read by offset from the area's start or
// by absolute address, and the area can be walked as fixed-size records. Every read answers true
// when it delivered; a read that cannot be satisfied shows the detailed error box (FaultReport) and
// answers false, leaving the out-value as it was. Nothing throws. Only the first byte of a word or
// double word must lie in the area; its other bytes come from the stream as far as it reaches. The
// stream is not owned and never changed; each read positions it.
#pragma once

#include "TMemoryStream.h"

#include <cstdint>

namespace NobexRecoBase {

class TRecoDataManagament
{
public:
    // pMemoryStream may be null (every read then reports and fails); dwDataBlockSize is the record
    // size of GetFirst, GetNext and GetIndex (0: the area is not read as records).
    TRecoDataManagament(TMemoryStream* pMemoryStream, std::uint32_t dwStartAddress, std::uint32_t dwEndAddress,
                        std::uint32_t dwDataBlockSize, bool bLowByteFirst);
    ~TRecoDataManagament();
    TRecoDataManagament(const TRecoDataManagament&) = delete;
    TRecoDataManagament& operator=(const TRecoDataManagament&) = delete;

    bool GetByte(std::uint32_t dwOffset, std::uint8_t& byValue);
    bool GetWord(std::uint32_t dwOffset, std::uint16_t& wValue);
    bool GetDWord(std::uint32_t dwOffset, std::uint32_t& dwValue);
    // The bit field of byBitCount bits from bit byStartBit (0 = least significant), right-aligned.
    bool GetBits(std::uint32_t dwOffset, std::uint8_t byStartBit, std::uint8_t byBitCount, std::uint8_t& byValue);
    bool GetByteFromAddr(std::uint32_t dwAddress, std::uint8_t& byValue);
    bool GetWordFromAddr(std::uint32_t dwAddress, std::uint16_t& wValue);
    bool GetDWordFromAddr(std::uint32_t dwAddress, std::uint32_t& dwValue);
    bool GetBitsFromAddr(std::uint32_t dwAddress, std::uint8_t byStartBit, std::uint8_t byBitCount,
                         std::uint8_t& byValue);
    // Appends dwLength bytes from dwAddress to pDest (at its position). Length 0 copies nothing and
    // answers true; a null pDest answers false. An incomplete copy empties pDest.
    bool GetMemoryBlock(std::uint32_t dwAddress, std::uint32_t dwLength, TMemoryStream* pDest);
    bool GetFirst(TMemoryStream* pDest);
    bool GetNext(TMemoryStream* pDest);
    bool GetIndex(std::uint32_t dwIndex, TMemoryStream* pDest);

    // The area's start, end and size (end - start + 1, 0 for the whole 2^32 window).
    std::uint32_t GetStartAddress() const { return m_dwStartAddress; }
    std::uint32_t GetEndAddress() const { return m_dwEndAddress; }
    std::uint32_t GetMemorySize() const { return m_dwMemorySize; }

    bool CheckMemoryStreamExist();
    bool CheckDataBlockSize();
    static void SwapWord(std::uint16_t& w);
    static void SwapDWord(std::uint32_t& dw);

private:
    // One read of n bytes at an offset, with the out-of-range and could-not-read reports of its kind.
    bool Lesen(std::uint32_t dwOffset, int n, std::uint32_t& dwValue, const char* sFunktion);
    bool AdresseImBereich(std::uint32_t dwAddress, const char* sFunktion);
    bool Datensatz(std::uint64_t nIndex, TMemoryStream* pDest, const char* sFunktion);

    TMemoryStream* m_pMemoryStream;
    std::uint32_t m_dwStartAddress;
    std::uint32_t m_dwEndAddress;
    std::uint32_t m_dwDataBlockSize;
    std::uint32_t m_dwBlockIndex = 0;
    std::uint32_t m_dwMemorySize;
    bool m_bLowByteFirst;
};

} // namespace NobexRecoBase
