// THexFileData: the memory image of one address window - a data byte and a patch flag per address -
// read from and written to Intel HEX (and read from Motorola S1) sections of a Markentext stream.
//
// A set patch flag marks a byte that belongs to the image and is to be written. The window is the
// constructor's window moved by the offset. Every refusal throws EZielsystem ("EIB-Zielsystem",
// "Fehler im Treiber: THexFileData", a detail naming what is wrong, "THexFileData::<operation>");
// Write and PatchAbgleich answer false instead. Where pZielsystem is given, reading, writing and
// adding poll the user's abort and show progress through it; it may be null. The image is the hex
// engine (THexBild) with the target system's rules: an S1 record below the window is refused, a
// copy must match in size, record faults name their line.
#pragma once

#include "AnsiString.h"
#include "THexBild.h"
#include "TMemoryStream.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace EtsBridge {
struct _EIB_DOWNLOAD_IMAGE_SEGMENT;
}

namespace KavUlvoZielsystem {

class TZielsystem;

class THexFileData : private HexBild::THexHaken, private HexBild::THexBild
{
public:
    // Window dwOrgStart..dwOrgEnd (inclusive) moved by dwOffset; data bInit, no flag set. bChecksumme
    // is the sum an Intel HEX record must reach (0: standard Intel HEX).
    THexFileData(std::uint32_t dwOrgStart, std::uint32_t dwOrgEnd, std::uint32_t dwOffset, std::uint8_t bInit,
                 std::uint8_t bChecksumme);
    THexFileData(const THexFileData&) = delete;
    THexFileData& operator=(const THexFileData&) = delete;
    ~THexFileData() override;

    void SetOffset(std::uint32_t dwOffset);

    // Byte access; an address outside the window throws ("dwAddr < dwAddrStart", "dwAddr > dwAddrEnd").
    bool GetPatch(std::uint32_t dwAddr) const;
    void SetPatch(std::uint32_t dwAddr);
    void ClrPatch(std::uint32_t dwAddr);
    std::uint8_t GetData(std::uint32_t dwAddr) const;
    void SetData(std::uint32_t dwAddr, std::uint8_t b);
    void Insert(std::uint32_t dwAddr, std::uint8_t b);
    void Insert(std::uint32_t dwAddr, std::uint16_t w);   // big-endian, both bytes patched
    void Insert(std::uint32_t dwAddr, const std::uint8_t* pData, std::uint16_t wCount);
    bool IsValidAddr(std::uint32_t dwAddr) const;
    // The position of dwAddr in a buffer laid out over the window (null for a null buffer).
    std::uint8_t* GetPointer(std::uint8_t* pBuffer, std::uint32_t dwAddr) const;
    const std::uint8_t* GetPointer(const std::uint8_t* pBuffer, std::uint32_t dwAddr) const;
    using THexBild::Size;
    using THexBild::Data;
    using THexBild::Patch;
    [[noreturn]] void ThrowGPE(std::uint32_t dwAddr, const AnsiString& sText, const char* sFunktion,
                              int nZeile = __builtin_LINE()) const;

    // Patch flags.
    void SetPatchAllData();
    void ClrPatchForData(std::uint8_t bFill);
    void ClrPatchForData(std::uint8_t bFill, std::uint32_t dwAddrVon, std::uint32_t dwAddrBis);
    std::uint32_t PatchAnzahl() const;
    std::uint32_t PatchAnzahl(std::uint32_t dwAddr, std::uint32_t dwCount) const;
    // Difference against an older image: afterwards a byte of the overlap is patched when either image
    // had it patched and the two bytes differ.
    bool PatchAbgleich(const THexFileData* pOld);

    // Copies and merges. Dup builds the copy over the same window (the constructor's window and
    // offset), with both arrays, the name and the secret ranges; the caller owns it.
    THexFileData* Dup() const;
    void DupCopyPatchData(std::uint32_t dwSize, const std::uint8_t* pPatchQuelle, const std::uint8_t* pDatenQuelle);
    // Positional merge of an image of the same size; answers the indexes already set here with
    // another byte.
    std::uint32_t Insert(const THexFileData& other);
    void Insert(const THexFileData& other, std::uint32_t dwAddr, std::uint32_t dwCount);
    // Address-based merge of other's whole window; other's patched bytes must lie in this window.
    void Add(const THexFileData& other, const AnsiString& sInfo, TZielsystem* pZielsystem);

    // Hex sections. Read replaces the image by the records of section sName (empty: from the stream's
    // first line); ReadAdd adds them; Write appends the patched bytes as an Intel HEX section.
    bool Read(TMemoryStream* pStream, const AnsiString& sName, const AnsiString& sInfo, TZielsystem* pZielsystem);
    bool ReadAdd(TMemoryStream* pStream, const AnsiString& sName, const AnsiString& sInfo, TZielsystem* pZielsystem);
    bool Write(TMemoryStream* pStream, const AnsiString& sName, const AnsiString& sKopfZeile, const AnsiString& sInfo,
               TZielsystem* pZielsystem);
    static bool ReadZeile(TMemoryStream* pStream, AnsiString& sZeile);
    static bool WriteZeile(TMemoryStream* pStream, AnsiString& sZeile);
    // One Intel HEX record: 0 data, 1 address record, 2 end record.
    int AuswertungIntelHex(const AnsiString& sZeile, std::uint32_t& dwBase, std::uint32_t& dwAddr, int& nCount,
                           std::uint8_t* pData);
    bool AuswertungS1(const AnsiString& sZeile, std::uint32_t& dwAddr, int& nCount, std::uint8_t* pData);
    std::uint8_t HexNibble(const char* s) const;
    std::uint8_t HexByte(const char* s) const;
    std::uint16_t HexWord(const char* s) const;

    // Checksums: the seed minus the sum of the data bytes (patched or not).
    std::uint8_t Checksumme8Bit(std::uint32_t dwAddr, std::uint32_t dwCount, std::uint8_t bSeed) const;
    std::uint8_t Checksumme8Bit(std::uint8_t bSeed) const;
    std::uint16_t Checksumme16Bit(std::uint32_t dwAddr, std::uint32_t dwCount, std::uint16_t wSeed) const;
    std::uint16_t Checksumme16Bit(std::uint16_t wSeed) const;
    // Window, copies of the data and a mask (0xFF patched, 0x00 not) for ETS2; the caller owns
    // vData and vMask, which the record points into.
    void MakeSegmentDataUndMask(EtsBridge::_EIB_DOWNLOAD_IMAGE_SEGMENT& segment, std::vector<std::uint8_t>& vData,
                                std::vector<std::uint8_t>& vMask) const;

    // Bytes whose value must not appear in a log (a password): the log prints them as "**".
    void SetGeheim(std::uint32_t dwVon, std::uint32_t dwBis);
    bool IsGeheim(std::uint32_t dwAddr) const;

    using THexBild::dwAddrStart;
    using THexBild::dwAddrEnd;
    using THexBild::dwOffset;
    using THexBild::bInit;
    using THexBild::bChecksumme;
    std::uint32_t dwDatenPos = 0;
    using THexBild::dwOrgStart;
    using THexBild::dwOrgEnd;
    using THexBild::cbBufferSize;
    AnsiString sName;
    AnsiString sInfo;
    std::uint32_t dwZeilen = 0;

private:
    // The engine's hooks: a failure is EZielsystem; labels and reading counters are the fields above.
    [[noreturn]] void Fehler(const AnsiString& sDetail, const char* sFunktion, int nZeile) const override;
    const AnsiString& BildName() const override { return sName; }
    const AnsiString& BildInfo() const override { return sInfo; }
    std::uint32_t& LesePos() override { return dwDatenPos; }
    std::uint32_t& ZeilenZahl() override { return dwZeilen; }

    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_Geheim;
};

} // namespace KavUlvoZielsystem
