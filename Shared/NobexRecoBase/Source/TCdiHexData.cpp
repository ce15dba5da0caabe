/*
 * Puts the reconstruction's rules, error reports and pointer-style interface on top of the general
 * hex engine. The constructor hands the engine a rule set and the object itself as its hooks,
 * through which the engine reaches Name, Info, the read position and Fehler. Most methods only
 * forward, and the others add null handling, temporary images or labels. Reading goes from Read,
 * which finds the section, to MakePatchData, which runs the record pass. Failures end in Fehler,
 * which shows a box and throws, so code after a failed check does not run.
 */
#include "TCdiHexData.h"

#include "E_ErrorStr.h"
#include "AnsiString.h"
#include "MessageBox.h"

#include <memory>

namespace NobexRecoBase {

namespace {

HexBild::THexRegeln RecoRegeln()
{
    HexBild::THexRegeln r;
    // Example: with a window starting at 0x0100, a record of 16 data bytes at 0x00F8 gives its
    // last 8 bytes.
    r.bS1UnterFensterKuerzen = true;
    r.bDupNurKleinerVerweigern = true;
    r.bZeilenInfo = false;
    r.bEndeSummeNachTyp = true;
    r.bAdressFehlerAlsThrowGPE = true;
    r.sPassOperation = "MakePatchData";
    // The rules receive only the pointer from c_str(), so the string is static and its buffer
    // stays alive after this function returns.
    static const AnsiString sHinweis =
        Ansi("Zeile %u (Block %s) liegt außerhalb des Bereichs 0x%04X-0x%04X, den das Auslesen füllt: die Datei "
             "stammt nicht aus dem Auslesen dieses Geräts oder wurde verändert. Lesen Sie das Gerät neu aus "
             "(Geräte-Image auslesen...).\n");
    r.sFensterHinweis = sHinweis.c_str();
    r.sVonNachEnde = "dwAddrVon > dwAddrEnd";
    r.sBisNachEnde = "dwAddrBis > dwAddrEnd";
    return r;
}

// The checks and their line numbers are the engine's.
constexpr const char* sQuelle = "Shared/HexBild/Source/THexBild.cpp";

} // namespace

// The engine's hook for failures. It must not return: callers rely on the throw to leave the
// operation. The box is modal, so the user has closed it before any handler runs, and a handler
// that shows Text again would repeat the same message.
void TCdiHexData::Fehler(const AnsiString& sText, const char* sOperation, int nZeile) const
{
    AnsiString sBox = sText + "\n" + "TCdiHexData::Name: '" + Name + "'\n" + "TCdiHexData::Info: '" + Info + "'\n" +
                      "\n" + "File: " + sQuelle + "\n" + "Line: " + AnsiString(nZeile) + "\n";
    MessageBox(nullptr, sBox, AnsiString("TCdiHexData::") + sOperation + "-Error", MB_ICONERROR | MB_SETFOREGROUND);
    throw E_ErrorStr(sBox);
}

// Anlegen runs in the body because the hook overrides, Name and Info are usable only once the
// bases and members are built. A failure in it can thus be reported through Fehler, though the box
// then shows an empty Name and Info, which callers set after construction.
TCdiHexData::TCdiHexData(std::uint32_t dwOrgStartArg, std::uint32_t dwOrgEndArg, std::uint32_t dwOffsetArg,
                         std::uint8_t bInitArg, std::uint8_t bChecksummeArg)
    : THexBild(dwOrgStartArg, dwOrgEndArg, dwOffsetArg, bInitArg, bChecksummeArg, RecoRegeln(), *this)
{
    Anlegen("TCdiHexData");
}

TCdiHexData::~TCdiHexData() = default;

// The THexBild:: prefix is essential here and in the forwarders below: without it the call would
// find this class's own method and recurse without end.
void TCdiHexData::SetOffset(std::uint32_t dwOffsetArg) { THexBild::SetOffset(dwOffsetArg); }

// The unique_ptr frees the copy if a step throws, and release() hands it to the caller at the end.
// The read position and line count are not copied and start at 0 in the new image.
TCdiHexData* TCdiHexData::Dup()
{
    // Built from the constructor's window and offset: the copy covers the same addresses (built from
    // the moved window it would lie dwOffset higher).
    auto p = std::make_unique<TCdiHexData>(dwOrgStart, dwOrgEnd, dwOffset, bInit, bChecksumme);
    p->Name = "Dup: " + Name;
    p->Info = "Dup: " + Info;
    p->DupCopyPatchData(cbBufferSize, Patch(), Data());
    return p.release();
}

void TCdiHexData::DupCopyPatchData(std::uint32_t _cbBufferSize, const std::uint8_t* pPatchArg,
                                   const std::uint8_t* pDatenArg)
{
    THexBild::DupCopyPatchData(_cbBufferSize, pPatchArg, pDatenArg);
}

bool TCdiHexData::IsValidAddr(std::uint32_t dwAddr) const { return THexBild::IsValidAddr(dwAddr); }

// A null buffer gives null before the address is looked at, so a bad address goes unreported in
// that case.
std::uint8_t* TCdiHexData::GetPointer(std::uint8_t* buffer, std::uint32_t dwAddr)
{
    return buffer ? buffer + Index(dwAddr, "GetPointer") : nullptr;
}

// The default of nZeile is evaluated at the call, so a caller that omits it reports its own line.
void TCdiHexData::ThrowGPE(std::uint32_t dwAddr, const AnsiString& sText, int nZeile) const
{
    THexBild::ThrowGPE(dwAddr, sText, "ThrowGPE", nZeile);
}

bool TCdiHexData::GetPatch(std::uint32_t dwAddr) const { return THexBild::GetPatch(dwAddr); }
void TCdiHexData::SetPatch(std::uint32_t dwAddr) { THexBild::SetPatch(dwAddr); }
void TCdiHexData::ClrPatch(std::uint32_t dwAddr) { THexBild::ClrPatch(dwAddr); }
std::uint8_t TCdiHexData::GetData(std::uint32_t dwAddr) const { return THexBild::GetData(dwAddr); }
void TCdiHexData::SetData(std::uint32_t dwAddr, std::uint8_t b) { THexBild::SetData(dwAddr, b); }
void TCdiHexData::Insert(std::uint32_t dwAddr, std::uint8_t b) { THexBild::Insert(dwAddr, b); }
// Example: the word 0x1234 at 0x0100 puts 0x12 at 0x0100 and 0x34 at 0x0101. The argument's type
// picks the overload, so a plain int is ambiguous and needs a cast to one of the two widths.
void TCdiHexData::Insert(std::uint32_t dwAddr, std::uint16_t w) { THexBild::Insert(dwAddr, w); }
void TCdiHexData::Insert(std::uint32_t dwAddr, const std::uint8_t* bytes, std::uint16_t count)
{
    THexBild::Insert(dwAddr, bytes, count);
}

void TCdiHexData::SetPatchAllData() { THexBild::SetPatchAllData(); }
void TCdiHexData::ClrPatchForData(std::uint8_t value) { THexBild::ClrPatchForData(value); }
void TCdiHexData::ClrPatchForData(std::uint8_t value, std::uint32_t dwAddrVon, std::uint32_t dwAddrBis)
{
    THexBild::ClrPatchForData(value, dwAddrVon, dwAddrBis);
}
std::uint32_t TCdiHexData::PatchAnzahl() const { return THexBild::PatchAnzahl(); }
std::uint32_t TCdiHexData::PatchAnzahl(std::uint32_t dwAddr, std::uint32_t count) const
{
    return THexBild::PatchAnzahl(dwAddr, count);
}
bool TCdiHexData::PatchAbgleich(const TCdiHexData* old) { return THexBild::PatchAbgleich(old); }

// Stops at the first hit and reports only that one. The address is printed from its low 16 bits:
// index 0x12 in a window starting at 0x4000 gives 0x4012, but address 0x12345 appears as 0x2345.
AnsiString TCdiHexData::CheckPatchUndDaten(const AnsiString& sText) const
{
    const std::uint8_t* pP = Patch();
    const std::uint8_t* pD = Data();
    for (std::uint32_t i = 0; i < cbBufferSize; ++i)
        if (!pP[i] && pD[i] != 0xFF)
        {
            AnsiString s;
            s.printf("Adresse: 0x%04X", (dwAddrStart + i) & 0xFFFF);
            return sText + ": unpatched area with data != 0xFF!\n" + s;
        }
    return AnsiString();
}

std::uint32_t TCdiHexData::Insert(const TCdiHexData* pInsert) { return THexBild::Insert(pInsert); }

// The null branch has no return of its own: it relies on the engine's report throwing, otherwise
// the line after it would dereference null. Add works the same way.
void TCdiHexData::Insert(const TCdiHexData* pInsert, std::uint32_t dwAddr, std::uint32_t count)
{
    if (!pInsert)
        THexBild::Insert(nullptr);   // the report of a missing image
    THexBild::Insert(*pInsert, dwAddr, count);
}

void TCdiHexData::Add(const TCdiHexData* pAdd)
{
    if (!pAdd)
        THexBild::Insert(nullptr);
    THexBild::Add(*pAdd, nullptr);
}

std::uint8_t TCdiHexData::Checksumme8Bit(std::uint8_t seed) const { return THexBild::Checksumme8Bit(seed); }
std::uint8_t TCdiHexData::Checksumme8Bit(std::uint32_t dwAddr, std::uint32_t count, std::uint8_t seed) const
{
    return THexBild::Checksumme8Bit(dwAddr, count, seed);
}
std::uint16_t TCdiHexData::Checksumme16Bit(std::uint16_t seed) const { return THexBild::Checksumme16Bit(seed); }
std::uint16_t TCdiHexData::Checksumme16Bit(std::uint32_t dwAddr, std::uint32_t count, std::uint16_t seed) const
{
    return THexBild::Checksumme16Bit(dwAddr, count, seed);
}

// A null seg is silently ignored and leaves vData and vMask as they were, whereas Insert and Add
// report a null image as an error.
void TCdiHexData::MakeSegmentDataUndMask(EtsBridge::_EIB_DOWNLOAD_IMAGE_SEGMENT* seg, std::vector<std::uint8_t>& vData,
                                         std::vector<std::uint8_t>& vMask) const
{
    if (seg)
        THexBild::MakeSegmentDataUndMask(*seg, vData, vMask);
}

bool TCdiHexData::ReadZeile(TMemoryStream* pStream, AnsiString& sZeile) { return THexBild::ReadZeile(pStream, sZeile); }
std::uint8_t TCdiHexData::HexNibble(const char* s) const { return THexBild::HexNibble(s); }
std::uint8_t TCdiHexData::HexByte(const char* s) const { return THexBild::HexByte(s); }
std::uint16_t TCdiHexData::HexWord(const char* s) const { return THexBild::HexWord(s); }

bool TCdiHexData::AuswertungS1(const char* sZeile, std::uint32_t& dwAddr, int& nCount, std::uint8_t* pData)
{
    return THexBild::AuswertungS1(AnsiString(sZeile), dwAddr, nCount, pData);
}

// Intel HEX data records carry only 16 address bits, so the caller must keep the same dwBase from
// line to line. After a type 04 record with 0x0001, a data record at 0x2000 belongs to 0x12000.
std::uint8_t TCdiHexData::AuswertungIntelHex(const char* sZeile, std::uint32_t& dwBase, std::uint32_t& dwAddr,
                                             int& nCount, std::uint8_t* pData)
{
    // 0 data record, 1 address record (type 02 or 04), 2 end record.
    return static_cast<std::uint8_t>(THexBild::AuswertungIntelHex(AnsiString(sZeile), dwBase, dwAddr, nCount, pData));
}

bool TCdiHexData::MakePatchData(TMemoryStream* pStream) { return Fuellen(pStream, Info, nullptr); }

// The section must be located first, because the record pass starts from the read position that
// this leaves behind.
bool TCdiHexData::Read(TMemoryStream* pStream, const AnsiString& sName)
{
    Abschnitt(pStream, sName, "TCdiHexData::Read", nullptr);
    return MakePatchData(pStream);
}

// Reading into a temporary image means that a section that fails to read leaves this image's bytes
// unchanged. The read position that moves is the temporary one's, so a later MakePatchData on this
// image does not repeat the added section.
bool TCdiHexData::ReadAdd(TMemoryStream* pStream, const AnsiString& sName)
{
    // The temporary image lies over this image's window (constructor's window and offset).
    TCdiHexData Tmp(dwOrgStart, dwOrgEnd, dwOffset, bInit, bChecksumme);
    Tmp.Name = "AddData: " + Name;
    Tmp.Info = "AddData: " + Info;
    if (!Tmp.Read(pStream, sName))
        return false;
    THexBild::Add(Tmp, nullptr);
    return true;
}

bool TCdiHexData::Write(TMemoryStream* pStream, const AnsiString& sName, const AnsiString& sHeader)
{
    return THexBild::Write(pStream, sName, sHeader, nullptr);
}

bool TCdiHexData::WriteOffset(TMemoryStream* pStream, std::uint32_t dwAddr, std::uint32_t& dwBase)
{
    return THexBild::WriteOffset(pStream, dwAddr, dwBase);
}

bool TCdiHexData::WriteData(TMemoryStream* pStream, std::uint32_t& dwRecStart, std::uint32_t& dwBase,
                            std::uint8_t& bSumme, AnsiString& sHex)
{
    return THexBild::WriteData(pStream, dwRecStart, dwBase, bSumme, sHex);
}

bool TCdiHexData::WriteZeile(TMemoryStream* pStream, AnsiString& sZeile) { return THexBild::WriteZeile(pStream, sZeile); }

} // namespace NobexRecoBase
