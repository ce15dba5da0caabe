/*
 * Turns typed reads of a bounded memory area into positioned reads of its stream. Calls by address
 * check the address, subtract the start address and go on as calls by offset. Bytes, words and
 * double words end in one common read that checks the offset, assembles the value and applies the
 * byte order; bit fields are cut from a byte read the same way. Block and record reads copy raw
 * bytes and leave their order alone. The record walk keeps its place in an index that GetFirst
 * resets and GetNext advances. A range or read failure is reported where it is found and comes
 * back as false.
 */
#include "TRecoDataManagament.h"

#include "DetailMessageBox.h"

#include <algorithm>
#include <vector>

namespace NobexRecoBase {

namespace {

constexpr const char* sUnit = "RecoDataManagement";

// The line number comes from the caller's __LINE__, so the box points at the check that failed and
// not at this helper. The temporary strings live until the call returns, which keeps their c_str
// pointers valid.
void Melden(const char* sMessage, const char* sCaption, const AnsiString& sDetail, int nZeile, const char* sFunktion)
{
    _ShowDetailMessageBox(sMessage, sCaption, sDetail.c_str(), sUnit, AnsiString(nZeile).c_str(),
                          (AnsiString("TRecoDataManagament::") + sFunktion).c_str(), MB_ICONERROR);
}

// The arguments reach printf unchecked, so each must match its placeholder in type and width; that
// is why the 64-bit addresses below are cast to unsigned long long for %llX.
AnsiString Fmt(const char* fmt, auto... args)
{
    AnsiString s;
    s.printf(fmt, args...);
    return s;
}

} // namespace

// Both addresses are inclusive: 0x4000 to 0x40FF gives a size of 0x100, and 0xFF is the last valid
// offset.
TRecoDataManagament::TRecoDataManagament(TMemoryStream* pMemoryStream, std::uint32_t dwStartAddress,
                                         std::uint32_t dwEndAddress, std::uint32_t dwDataBlockSize, bool bLowByteFirst)
    : m_pMemoryStream(pMemoryStream), m_dwStartAddress(dwStartAddress), m_dwEndAddress(dwEndAddress),
      m_dwDataBlockSize(dwDataBlockSize), m_dwMemorySize(dwEndAddress - dwStartAddress + 1),
      m_bLowByteFirst(bLowByteFirst)
{
}

TRecoDataManagament::~TRecoDataManagament() = default;

// Tests the pointer alone; whether the stream holds enough bytes shows up at the read itself.
bool TRecoDataManagament::CheckMemoryStreamExist()
{
    if (m_pMemoryStream)
        return true;
    Melden("No valid data area available.", "Error", "", __LINE__, "CheckMemoryStreamExist");
    return false;
}

// A size of zero is allowed for a reader that is not walked as records, so the record calls test
// it and the constructor does not. Without the test each index would give the start address.
bool TRecoDataManagament::CheckDataBlockSize()
{
    if (m_dwDataBlockSize != 0)
        return true;
    Melden("Size of data subarea is zero.", "Fehler", "Variable m_dwDataBlockSize = 0", __LINE__, "CheckDataBlockSize");
    return false;
}

// The shift works on a promoted int, and the cast drops what moves above bit 15: 0x1234 becomes
// 0x3412.
void TRecoDataManagament::SwapWord(std::uint16_t& w) { w = static_cast<std::uint16_t>((w >> 8) | (w << 8)); }

void TRecoDataManagament::SwapDWord(std::uint32_t& dw)
{
    // The masks keep the two middle bytes apart while they change places: 0x11223344 becomes
    // 0x44332211.
    dw = (dw >> 24) | ((dw >> 8) & 0xFF00u) | ((dw << 8) & 0xFF0000u) | (dw << 24);
}

// Common path of GetByte, GetWord and GetDWord, with n being 1, 2 or 4. dwValue is assigned at the
// very end, so a failed read leaves the caller's variable as it was.
bool TRecoDataManagament::Lesen(std::uint32_t dwOffset, int n, std::uint32_t& dwValue, const char* sFunktion)
{
    static constexpr const char* aBereich[] = {"The readable byte is out of range.", "The readable word is out of range.",
                                               "The readable dword is out of range."};
    static constexpr const char* aLesen[] = {"The byte could not read.", "The word could not read.",
                                             "The dword could not read."};
    const int k = n == 1 ? 0 : n == 2 ? 1 : 2;
    if (!CheckMemoryStreamExist())
        return false;
    // Only the first byte must lie in the area: a word or double word that starts in its last bytes
    // takes the rest from the stream as far as it reaches (the callers copy more than the area where
    // the device's next bytes belong to such a value); a stream that ends with the area fails below.
    if (dwOffset >= m_dwMemorySize)
    {
        Melden(aBereich[k], "Error",
               Fmt("Auszulesende Byte-Position relativ zur Block-Startadresse: 0x%04X\r\nAdressbereich Memory-Stream: "
                   "0x%04X - 0x%04X",
                   dwOffset, m_dwStartAddress, m_dwEndAddress),
               __LINE__, sFunktion);
        return false;
    }
    std::uint8_t a[4] = {};
    m_pMemoryStream->SetPosition(dwOffset);
    // A short read counts as a failure. In an area of 0x100 bytes a word at offset 0xFF passes the
    // range check, but is delivered only if the stream holds a byte 0x100 as well.
    if (m_pMemoryStream->Read(a, n) < n)
    {
        Melden(aLesen[k], "Error",
               Fmt("Auszulesende Byte-Position relativ zur Block-Startadresse: 0x%04X\r\nAdressbereich auszulesender "
                   "Block: 0x%04X - 0x%04X",
                   dwOffset, m_dwStartAddress, m_dwEndAddress),
               __LINE__, sFunktion);
        return false;
    }
    // The bytes are first combined as low byte first, whatever the host's own order, and swapped
    // afterwards if the area is high byte first. The bytes 0x12 0x34 give 0x3412, or 0x1234 after
    // the swap.
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | a[i];
    if (!m_bLowByteFirst)
    {
        if (n == 2)
        {
            auto w = static_cast<std::uint16_t>(v);
            SwapWord(w);
            v = w;
        }
        else if (n == 4)
            SwapDWord(v);
    }
    dwValue = v;
    return true;
}

bool TRecoDataManagament::GetByte(std::uint32_t dwOffset, std::uint8_t& byValue)
{
    // Read into a local of full width, so that byValue changes only on success.
    std::uint32_t v = 0;
    if (!Lesen(dwOffset, 1, v, "GetByte"))
        return false;
    byValue = static_cast<std::uint8_t>(v);
    return true;
}

bool TRecoDataManagament::GetWord(std::uint32_t dwOffset, std::uint16_t& wValue)
{
    std::uint32_t v = 0;
    if (!Lesen(dwOffset, 2, v, "GetWord"))
        return false;
    wValue = static_cast<std::uint16_t>(v);
    return true;
}

bool TRecoDataManagament::GetDWord(std::uint32_t dwOffset, std::uint32_t& dwValue)
{
    // The caller's variable can be handed on directly because Lesen writes it only on success.
    return Lesen(dwOffset, 4, dwValue, "GetDWord");
}

// Has to run before the start address is subtracted: an address below the start would wrap to a
// huge offset, and the report would then show that offset instead of the address asked for.
bool TRecoDataManagament::AdresseImBereich(std::uint32_t dwAddress, const char* sFunktion)
{
    if (dwAddress >= m_dwStartAddress && dwAddress <= m_dwEndAddress)
        return true;
    Melden("Data could not read.", "Error",
           Fmt("Auszulesende Adresse liegt auserhalb des Speicherblocks!\r\nSpeicherblock:  0x%04X - "
               "0x%04X\r\nAuszulesende Adresse: 0x%04X",
               m_dwStartAddress, m_dwEndAddress, dwAddress),
           __LINE__, sFunktion);
    return false;
}

bool TRecoDataManagament::GetByteFromAddr(std::uint32_t dwAddress, std::uint8_t& byValue)
{
    if (!AdresseImBereich(dwAddress, "GetByteFromAddr"))
        return false;
    return GetByte(dwAddress - m_dwStartAddress, byValue);
}

bool TRecoDataManagament::GetWordFromAddr(std::uint32_t dwAddress, std::uint16_t& wValue)
{
    if (!AdresseImBereich(dwAddress, "GetWordFromAddr"))
        return false;
    return GetWord(dwAddress - m_dwStartAddress, wValue);
}

bool TRecoDataManagament::GetDWordFromAddr(std::uint32_t dwAddress, std::uint32_t& dwValue)
{
    if (!AdresseImBereich(dwAddress, "GetDWordFromAddr"))
        return false;
    return GetDWord(dwAddress - m_dwStartAddress, dwValue);
}

namespace {

std::uint8_t Bits(std::uint8_t b, std::uint8_t byStartBit, std::uint8_t byBitCount)
{
    // With start bit 2 and count 3 the mask is 0x07, shifted to 0x1C; the byte 0xB4 gives 0x14
    // and, moved back, 5. The callers make sure that start plus count does not exceed 8.
    const auto mask = static_cast<std::uint8_t>((1u << byBitCount) - 1);
    return static_cast<std::uint8_t>((b & (mask << byStartBit)) >> byStartBit);
}

} // namespace

bool TRecoDataManagament::GetBits(std::uint32_t dwOffset, std::uint8_t byStartBit, std::uint8_t byBitCount,
                                  std::uint8_t& byValue)
{
    // The range comes before the stream here, as the callers know it.
    if (dwOffset >= m_dwMemorySize)
    {
        Melden("The readable byte is out of range.", "Error",
               Fmt("Auszulesende Byte-Position relativ zur Block-Startadresse: 0x%04X\r\nAdressbereich Memory-Stream: "
                   "0x%04X - 0x%04X",
                   dwOffset, m_dwStartAddress, m_dwEndAddress),
               __LINE__, "GetBits");
        return false;
    }
    std::uint8_t b = 0;
    if (!GetByte(dwOffset, b))
        return false;
    // The sum is formed as int, so large arguments cannot wrap past the check. Start 7 with count
    // 1 is accepted, start 7 with count 2 is not; a count of 0 passes and yields 0.
    if (byStartBit + byBitCount > 8)
    {
        Melden("The bits could not read.\r\nThe stated count of bits at the stated start position is to large.",
               "Fehler",
               Fmt("Anzahl ausulesender Bits: %01d\r\nStart-Position(Byte = Bit 7...Bit 0): %01d", byBitCount, byStartBit),
               __LINE__, "GetBits");
        return false;
    }
    byValue = Bits(b, byStartBit, byBitCount);
    return true;
}

bool TRecoDataManagament::GetBitsFromAddr(std::uint32_t dwAddress, std::uint8_t byStartBit, std::uint8_t byBitCount,
                                          std::uint8_t& byValue)
{
    // GetByteFromAddr repeats this test, but the report would then carry its name instead of this
    // one's.
    if (!AdresseImBereich(dwAddress, "GetBitsFromAddr"))
        return false;
    std::uint8_t b = 0;
    if (!GetByteFromAddr(dwAddress, b))
        return false;
    if (byStartBit + byBitCount > 8)
    {
        Melden("The bits could not read.\r\nThe stated count of bits at the stated start position is to large.",
               "Error",
               Fmt("Anzahl ausulesender Bits: %01d\r\nStart-Position(Byte = Bit 7...Bit 0): %01d", byBitCount, byStartBit),
               __LINE__, "GetBitsFromAddr");
        return false;
    }
    byValue = Bits(b, byStartBit, byBitCount);
    return true;
}

bool TRecoDataManagament::GetMemoryBlock(std::uint32_t dwAddress, std::uint32_t dwLength, TMemoryStream* pDest)
{
    if (!CheckMemoryStreamExist())
        return false;
    if (!pDest)
        return false;
    if (dwLength == 0)
        return true;
    // Computed in 64 bits so that a block running past the top of the address space is caught:
    // 0xFFFFFFF0 with length 0x20 ends at 0x10000000F instead of wrapping to 0x0F. Length 0 has to
    // be gone by now because of the minus 1.
    const std::uint64_t nLetzte = std::uint64_t(dwAddress) + dwLength - 1;
    if (dwAddress < m_dwStartAddress || nLetzte > m_dwEndAddress)
    {
        Melden("The readable data subarea is out of range.", "Error",
               Fmt("Adressbereich Memory-Stream: 0x%04X - 0x%04X \r\nAdressbereich auszulesender Block: 0x%04X - 0x%04llX",
                   m_dwStartAddress, m_dwEndAddress, dwAddress, static_cast<unsigned long long>(nLetzte)),
               __LINE__, "GetMemoryBlock");
        return false;
    }
    m_pMemoryStream->SetPosition(dwAddress - m_dwStartAddress);
    std::vector<std::uint8_t> a(dwLength);
    // A negative result is raised to 0, since the unsigned comparison below would take -1 for a
    // very large count and accept the copy as complete.
    const int nKopiert = std::max(0, m_pMemoryStream->Read(a.data(), static_cast<int>(dwLength)));
    if (static_cast<std::uint32_t>(nKopiert) < dwLength)
    {
        Melden("The data subarea could not read complete.", "Error",
               Fmt(Ansi("Grösse auszulesender Speicher-Block: %04d\r\nGrösse ausgelesener Speicher-Block: %04d").c_str(),
                   static_cast<int>(dwLength), nKopiert),
               __LINE__, "GetMemoryBlock");
        // This also discards what earlier calls had appended to the target, so after a failure the
        // caller cannot go on with the records collected so far.
        pDest->Clear();
        return false;
    }
    pDest->WriteBuffer(a.data(), nKopiert);
    return true;
}

bool TRecoDataManagament::Datensatz(std::uint64_t nIndex, TMemoryStream* pDest, const char* sFunktion)
{
    // With start 0x4000 and record size 0x10, index 3 gives 0x4030. The product is 64 bits wide
    // and is checked before it is narrowed; otherwise a large index could wrap back into the area
    // and deliver the wrong record.
    const std::uint64_t nStart = m_dwStartAddress + nIndex * m_dwDataBlockSize;
    if (nStart > 0xFFFFFFFFu)
    {
        Melden("The readable data subarea is out of range.", "Error",
               Fmt("Adressbereich Memory-Stream: 0x%04X - 0x%04X \r\nAdressbereich auszulesender Block: 0x%04llX - 0x%04llX",
                   m_dwStartAddress, m_dwEndAddress, static_cast<unsigned long long>(nStart),
                   static_cast<unsigned long long>(nStart + m_dwDataBlockSize - 1)),
               __LINE__, sFunktion);
        return false;
    }
    // A last record that does not fit whole into the area is refused by the range check in there.
    return GetMemoryBlock(static_cast<std::uint32_t>(nStart), m_dwDataBlockSize, pDest);
}

bool TRecoDataManagament::GetFirst(TMemoryStream* pDest)
{
    if (!CheckMemoryStreamExist() || !CheckDataBlockSize())
        return false;
    // Reset before the read, so that after a failed GetFirst the next GetNext tries record 0 and
    // does not continue an older walk.
    m_dwBlockIndex = 0;
    if (!Datensatz(0, pDest, "GetFirst"))
        return false;
    m_dwBlockIndex = 1;
    return true;
}

// Without a GetFirst before it the walk starts at record 0. The index moves on only after a
// successful copy, so a failed record is tried again. A walk that runs past the last record ends
// with the out-of-range box, not silently.
bool TRecoDataManagament::GetNext(TMemoryStream* pDest)
{
    if (!CheckMemoryStreamExist() || !CheckDataBlockSize())
        return false;
    if (!Datensatz(m_dwBlockIndex, pDest, "GetNext"))
        return false;
    ++m_dwBlockIndex;
    return true;
}

// Records count from 0, and the place of the GetFirst and GetNext walk stays untouched.
bool TRecoDataManagament::GetIndex(std::uint32_t dwIndex, TMemoryStream* pDest)
{
    if (!CheckMemoryStreamExist() || !CheckDataBlockSize())
        return false;
    return Datensatz(dwIndex, pDest, "GetIndex");
}

} // namespace NobexRecoBase
