// TCdiHexData: the reconstruction's memory image of one address window - a data byte and a patch
// flag per address - loaded from Intel HEX or Motorola S1 sections of a read-out file and written as
// Intel HEX.
//
// It is the hex engine (THexBild) with the reconstruction's rules: every failure shows a modal error
// box (caption "TCdiHexData::<operation>-Error", the failure, the image's Name and Info, the source
// file and line) and then throws E_ErrorStr with the same text; address reports come from
// "TCdiHexData::ThrowGPE". An S1 record that starts below the window gives the bytes that lie
// inside it. A window over 16 MiB is refused by the constructor. Calling order: construct, set Name
// and Info, Read (or insert bytes), take Data() and Size(), delete.
#pragma once

#include "AnsiString.h"
#include "THexBild.h"
#include "TMemoryStream.h"

#include <cstdint>
#include <vector>

namespace EtsBridge {
struct _EIB_DOWNLOAD_IMAGE_SEGMENT;
}

namespace NobexRecoBase {

class TCdiHexData : private HexBild::THexHaken, private HexBild::THexBild
{
public:
    TCdiHexData(std::uint32_t dwOrgStart, std::uint32_t dwOrgEnd, std::uint32_t dwOffset, std::uint8_t bInit,
                std::uint8_t bChecksumme);
    ~TCdiHexData() override;

    void SetOffset(std::uint32_t dwOffset);
    // A copy over the same window with the same bytes and flags, labelled "Dup: "; the caller owns it.
    TCdiHexData* Dup();
    // Copies mask and data of this image's size; refuses a source smaller than the image.
    void DupCopyPatchData(std::uint32_t _cbBufferSize, const std::uint8_t* pPatch, const std::uint8_t* pDaten);

    bool IsValidAddr(std::uint32_t dwAddr) const;
    // buffer (Patch() or Data()) at the address; null for a null buffer.
    std::uint8_t* GetPointer(std::uint8_t* buffer, std::uint32_t dwAddr);
    [[noreturn]] void ThrowGPE(std::uint32_t dwAddr, const AnsiString& sText, int nZeile = __builtin_LINE()) const;
    bool GetPatch(std::uint32_t dwAddr) const;
    void SetPatch(std::uint32_t dwAddr);
    void ClrPatch(std::uint32_t dwAddr);
    std::uint8_t GetData(std::uint32_t dwAddr) const;
    void SetData(std::uint32_t dwAddr, std::uint8_t b);
    void Insert(std::uint32_t dwAddr, std::uint8_t b);
    void Insert(std::uint32_t dwAddr, std::uint16_t w);   // big-endian
    void Insert(std::uint32_t dwAddr, const std::uint8_t* bytes, std::uint16_t count);
    using THexBild::Size;
    using THexBild::Data;
    using THexBild::Patch;

    void SetPatchAllData();
    void ClrPatchForData(std::uint8_t value);
    void ClrPatchForData(std::uint8_t value, std::uint32_t dwAddrVon, std::uint32_t dwAddrBis);
    std::uint32_t PatchAnzahl() const;
    std::uint32_t PatchAnzahl(std::uint32_t dwAddr, std::uint32_t count) const;
    bool PatchAbgleich(const TCdiHexData* old);
    // The text for the first unflagged byte whose data is not 0xFF: sText + ": unpatched area with
    // data != 0xFF!\n" + "Adresse: 0x%04X"; empty when there is none.
    AnsiString CheckPatchUndDaten(const AnsiString& sText) const;

    std::uint32_t Insert(const TCdiHexData* pInsert);
    void Insert(const TCdiHexData* pInsert, std::uint32_t dwAddr, std::uint32_t count);
    void Add(const TCdiHexData* pAdd);

    std::uint8_t Checksumme8Bit(std::uint8_t seed) const;
    std::uint8_t Checksumme8Bit(std::uint32_t dwAddr, std::uint32_t count, std::uint8_t seed) const;
    std::uint16_t Checksumme16Bit(std::uint16_t seed) const;
    std::uint16_t Checksumme16Bit(std::uint32_t dwAddr, std::uint32_t count, std::uint16_t seed) const;
    // Window, copies of the data and a mask (0xFF flagged, 0x00 not); the caller owns vData and vMask,
    // which the record points into.
    void MakeSegmentDataUndMask(EtsBridge::_EIB_DOWNLOAD_IMAGE_SEGMENT* seg, std::vector<std::uint8_t>& vData,
                                std::vector<std::uint8_t>& vMask) const;

    // Reading: Read locates "<sName>" (empty: the stream's start) and runs the record pass;
    // MakePatchData repeats the pass from dwReadPos; ReadAdd adds a section's bytes.
    static bool ReadZeile(TMemoryStream* pStream, AnsiString& sZeile);
    std::uint8_t HexNibble(const char* s) const;
    std::uint8_t HexByte(const char* s) const;
    std::uint16_t HexWord(const char* s) const;
    bool AuswertungS1(const char* sZeile, std::uint32_t& dwAddr, int& nCount, std::uint8_t* pData);
    std::uint8_t AuswertungIntelHex(const char* sZeile, std::uint32_t& dwBase, std::uint32_t& dwAddr, int& nCount,
                                    std::uint8_t* pData);
    bool MakePatchData(TMemoryStream* pStream);
    bool Read(TMemoryStream* pStream, const AnsiString& sName);
    bool ReadAdd(TMemoryStream* pStream, const AnsiString& sName);

    // Writing the flagged bytes as Intel HEX, framed as section sName when it is not empty.
    bool Write(TMemoryStream* pStream, const AnsiString& sName, const AnsiString& sHeader);
    // Each answers false when the stream refuses its line.
    bool WriteOffset(TMemoryStream* pStream, std::uint32_t dwAddr, std::uint32_t& dwBase);
    bool WriteData(TMemoryStream* pStream, std::uint32_t& dwRecStart, std::uint32_t& dwBase, std::uint8_t& bSumme,
                   AnsiString& sHex);
    static bool WriteZeile(TMemoryStream* pStream, AnsiString& sZeile);

    using THexBild::dwAddrStart;
    using THexBild::dwAddrEnd;
    using THexBild::dwOffset;
    using THexBild::bInit;
    using THexBild::bChecksumme;
    std::uint32_t dwReadPos = 0;
    using THexBild::dwOrgStart;
    using THexBild::dwOrgEnd;
    using THexBild::cbBufferSize;
    AnsiString Name;
    AnsiString Info;
    std::uint32_t dwZeilenNr = 0;

private:
    [[noreturn]] void Fehler(const AnsiString& sText, const char* sOperation, int nZeile) const override;
    const AnsiString& BildName() const override { return Name; }
    const AnsiString& BildInfo() const override { return Info; }
    std::uint32_t& LesePos() override { return dwReadPos; }
    std::uint32_t& ZeilenZahl() override { return dwZeilenNr; }
};

} // namespace NobexRecoBase
