// THexBild: the hex engine - the memory image of one address window (a data byte and a patch flag
// per address) with its Intel HEX / Motorola S1 reader and its Intel HEX writer.
//
// Two image classes stand on it, each with it and its hooks (THexHaken) as private bases:
// THexFileData of the target system and TCdiHexData of the reconstruction. They differ in how a failure reaches the user, in the names of
// their labels and counters, and in a few rules (THexRegeln). Calling order for a class on top:
//
//     THexBild(window, rules, hooks)   stores the window, allocates nothing
//     Anlegen()                 called by the derived constructor: checks the window, makes the arrays
//     ... byte access, flags, merges, reading, writing ...
//
// Every failure goes to the hook Fehler (text, operation, line), which never returns; the engine
// calls it only once the image object exists. A window larger than 16 MiB (the whole 2^32 window
// included) is refused, so an image always has both arrays.
#pragma once

#include "AnsiString.h"
#include "TMemoryStream.h"

#include <cstdint>
#include <vector>

namespace EtsBridge {
struct _EIB_DOWNLOAD_IMAGE_SEGMENT;
}

// Nothing of the engine leaves the library that compiles it in: the library is built with hidden
// symbols, and the few members defined here are marked hidden themselves. (The classes keep their
// default visibility, so the image classes may derive from THexBild without a visibility warning.)
#define HEXBILD_INTERN __attribute__((visibility("hidden")))

namespace HexBild {

// Where the two image classes differ.
struct THexRegeln
{
    // An S1 record that starts below the window: false refuses it ("S1-Addr lower than
    // Buffer-Start!"), true takes its bytes inside the window and skips one wholly below.
    bool bS1UnterFensterKuerzen = false;
    // DupCopyPatchData: true refuses only a source smaller than the image, false any other size.
    bool bDupNurKleinerVerweigern = false;
    // An Intel end record (type 01) that carries data bytes: true sums the byte after the type as
    // its checksum, false its last byte (the checksum field of a record without data either way).
    bool bEndeSummeNachTyp = false;
    // Record faults end with "Line=<n>" of the section's line being read.
    bool bZeilenInfo = false;
    // Address reports go out under the operation "ThrowGPE" (else under the operation that asked).
    bool bAdressFehlerAlsThrowGPE = false;
    // Operation under which the record pass reports its window faults.
    const char* sPassOperation = "Read";
    // A printf format added to a record's window fault: what the user can do. Its arguments: the
    // record's line in its block, the block's mark ("<Name>", "-" without block), the window's start
    // and end. Null: none.
    const char* sFensterHinweis = nullptr;
    // Texts of ClrPatchForData's two checks against the window's end.
    const char* sVonNachEnde = "dwAddrVon > dwAddrEnd";
    const char* sBisNachEnde = "dwAddrBis > dwAddrEnd";
};

// Progress of a long pass (reading: stream position per line; merging and writing: address per byte).
class TFortschritt
{
public:
    // Called before each line read is handled and before each byte is written or merged; an
    // exception from it (the user's abort) ends the pass there.
    virtual void Melden(std::uint32_t dwWert) = 0;

protected:
    HEXBILD_INTERN TFortschritt() = default;
    virtual ~TFortschritt();
};

// The hooks of an image class: how a failure reaches the user (never returns), and the labels and
// the two reading counters as the class names them. The image class implements them and hands
// itself to the engine; the engine itself has no virtual operation (so that nothing outside the
// owning library needs its type information).
class THexHaken
{
public:
    [[noreturn]] virtual void Fehler(const AnsiString& sText, const char* sOperation, int nZeile) const = 0;
    virtual const AnsiString& BildName() const = 0;
    virtual const AnsiString& BildInfo() const = 0;
    virtual std::uint32_t& LesePos() = 0;
    virtual std::uint32_t& ZeilenZahl() = 0;

protected:
    HEXBILD_INTERN THexHaken() = default;
    virtual ~THexHaken();
};

class THexBild
{
public:
    THexBild(std::uint32_t dwOrgStart, std::uint32_t dwOrgEnd, std::uint32_t dwOffset, std::uint8_t bInit,
             std::uint8_t bChecksumme, const THexRegeln& Regeln, THexHaken& Haken);
    ~THexBild();
    THexBild(const THexBild&) = delete;
    THexBild& operator=(const THexBild&) = delete;

    void SetOffset(std::uint32_t dwOffset);

    // Byte access; an address outside the window is the address report.
    bool GetPatch(std::uint32_t dwAddr) const;
    void SetPatch(std::uint32_t dwAddr);
    void ClrPatch(std::uint32_t dwAddr);
    std::uint8_t GetData(std::uint32_t dwAddr) const;
    void SetData(std::uint32_t dwAddr, std::uint8_t b);
    void Insert(std::uint32_t dwAddr, std::uint8_t b);
    void Insert(std::uint32_t dwAddr, std::uint16_t w);   // big-endian, both bytes patched
    void Insert(std::uint32_t dwAddr, const std::uint8_t* pData, std::uint16_t wCount);
    bool IsValidAddr(std::uint32_t dwAddr) const;
    // The position of address dwAddr in pBuffer, a buffer laid out over the window (null for a null
    // buffer); an address outside the window throws as every byte access does.
    std::uint8_t* GetPointer(std::uint8_t* pBuffer, std::uint32_t dwAddr) const;
    const std::uint8_t* GetPointer(const std::uint8_t* pBuffer, std::uint32_t dwAddr) const;
    HEXBILD_INTERN std::uint32_t Size() const { return cbBufferSize; }
    HEXBILD_INTERN std::uint8_t* Data() { return pDaten.data(); }
    HEXBILD_INTERN std::uint8_t* Patch() { return pPatch.data(); }
    HEXBILD_INTERN const std::uint8_t* Data() const { return pDaten.data(); }
    HEXBILD_INTERN const std::uint8_t* Patch() const { return pPatch.data(); }
    // The index of an address of the window; otherwise the address report under sOperation.
    std::size_t Index(std::uint32_t dwAddr, const char* sOperation) const;
    [[noreturn]] void ThrowGPE(std::uint32_t dwAddr, const AnsiString& sText, const char* sOperation,
                              int nZeile = __builtin_LINE()) const;

    void SetPatchAllData();
    void ClrPatchForData(std::uint8_t bFill);
    void ClrPatchForData(std::uint8_t bFill, std::uint32_t dwAddrVon, std::uint32_t dwAddrBis);
    std::uint32_t PatchAnzahl() const;
    std::uint32_t PatchAnzahl(std::uint32_t dwAddr, std::uint32_t dwCount) const;
    // Afterwards a byte of the overlap is patched when either image had it patched and the bytes
    // differ; false when a failure stopped the pass.
    bool PatchAbgleich(const THexBild* pOld);

    void DupCopyPatchData(std::uint32_t dwSize, const std::uint8_t* pPatchQuelle, const std::uint8_t* pDatenQuelle);
    // Positional merge of an image of the same size; answers the bytes both carried with other values.
    std::uint32_t Insert(const THexBild* pOther);
    void Insert(const THexBild& other, std::uint32_t dwAddr, std::uint32_t dwCount);
    // Address-based merge of other's whole window; other's patched bytes must lie in this window.
    void Add(const THexBild& other, TFortschritt* pFortschritt);

    // Reading. Abschnitt finds "<sName>" from the stream's start (empty: the stream's start) and sets
    // the read position (pFortschritt, when given, hears of every line the search reads, so that the
    // user's abort also stops the search); Fuellen is the record pass from there: the image is reset
    // (flags 0, data 0xFF) and the records up to the section's end are entered. sInfoLabel is the
    // Info of the texts.
    void Abschnitt(TMemoryStream* pStream, const AnsiString& sName, const char* sOperation,
                   TFortschritt* pFortschritt);
    bool Fuellen(TMemoryStream* pStream, const AnsiString& sInfoLabel, TFortschritt* pFortschritt);
    static bool ReadZeile(TMemoryStream* pStream, AnsiString& sZeile);
    // One Intel HEX record: 0 data, 1 address record, 2 end record.
    int AuswertungIntelHex(const AnsiString& sZeile, std::uint32_t& dwBase, std::uint32_t& dwAddr, int& nCount,
                           std::uint8_t* pData);
    bool AuswertungS1(const AnsiString& sZeile, std::uint32_t& dwAddr, int& nCount, std::uint8_t* pData);
    std::uint8_t HexNibble(const char* s) const;
    std::uint8_t HexByte(const char* s) const;
    std::uint16_t HexWord(const char* s) const;

    // Writing: the patched bytes as Intel HEX, in a section when sName is not empty; false when a
    // failure stopped it (the lines written before stay).
    bool Write(TMemoryStream* pStream, const AnsiString& sName, const AnsiString& sKopfZeile,
               TFortschritt* pFortschritt);
    // Each answers false when the stream refuses its line.
    bool WriteOffset(TMemoryStream* pStream, std::uint32_t dwAddr, std::uint32_t& dwBase);
    bool WriteData(TMemoryStream* pStream, std::uint32_t& dwRecStart, std::uint32_t& dwBase, std::uint8_t& bSumme,
                   AnsiString& sHex);
    static bool WriteZeile(TMemoryStream* pStream, AnsiString& sZeile);

    // Checksums: the seed minus the sum of the data bytes (patched or not).
    std::uint8_t Checksumme8Bit(std::uint32_t dwAddr, std::uint32_t dwCount, std::uint8_t bSeed) const;
    std::uint8_t Checksumme8Bit(std::uint8_t bSeed) const;
    std::uint16_t Checksumme16Bit(std::uint32_t dwAddr, std::uint32_t dwCount, std::uint16_t wSeed) const;
    std::uint16_t Checksumme16Bit(std::uint16_t wSeed) const;
    // Window, copies of the data and a mask (0xFF patched, 0x00 not); the caller owns vData and vMask,
    // which the record points into.
    void MakeSegmentDataUndMask(EtsBridge::_EIB_DOWNLOAD_IMAGE_SEGMENT& segment, std::vector<std::uint8_t>& vData,
                                std::vector<std::uint8_t>& vMask) const;

    std::uint32_t dwAddrStart = 0;
    std::uint32_t dwAddrEnd = 0;
    std::uint32_t dwOffset = 0;
    std::uint8_t bInit = 0xFF;
    std::uint8_t bChecksumme = 0;
    std::uint32_t dwOrgStart = 0;
    std::uint32_t dwOrgEnd = 0;
    std::uint32_t cbBufferSize = 0;

protected:
    // Checks the window and makes the arrays; the derived constructor calls it.
    void Anlegen(const char* sOperation);


private:
    [[noreturn]] void Fehler(const AnsiString& sText, const char* sOperation, int nZeile) const;
    const AnsiString& BildName() const { return m_Haken.BildName(); }
    const AnsiString& BildInfo() const { return m_Haken.BildInfo(); }
    std::uint32_t& LesePos() { return m_Haken.LesePos(); }
    std::uint32_t& ZeilenZahl() { return m_Haken.ZeilenZahl(); }
    // "Line=<n>\n" of the line being read (empty outside a pass, or when the rules omit it).
    AnsiString ZeilenInfo() const;
    AnsiString SAnhang() const;

    THexRegeln m_Regeln;
    THexHaken& m_Haken;
    std::vector<std::uint8_t> pPatch;
    std::vector<std::uint8_t> pDaten;
    std::uint32_t m_dwLeseZeile = 0;
    AnsiString m_sAbschnitt;   // the block being read ("" for a stream without blocks)
};

} // namespace HexBild
