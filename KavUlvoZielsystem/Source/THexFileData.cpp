/*
 * Fits the hex engine THexBild to the target system: the engine does the work on addresses, flags
 * and records, while this class supplies its rules, its error type and its progress display. Most
 * methods only pass the call on. Reading first searches the stream for a section and then fills
 * the image from it; adding a section reads it into a temporary image and merges that by address.
 * The secret ranges are kept here and not in the engine, so copying and merging have to carry them
 * along themselves.
 */
#include "THexFileData.h"

#include "EZielsystem.h"
#include "Ets2Protocol.h"
#include "TClock.h"
#include "TZielsystem.h"
#include "ZielsystemTexte.h"

#include <algorithm>
#include <memory>

namespace KavUlvoZielsystem {

namespace {

// Built once per image and handed to the engine by the constructor. With bS1UnterFensterKuerzen
// false an S1 record below the window is refused, and with bDupNurKleinerVerweigern false a copy
// has to match in size exactly.
HexBild::THexRegeln ZsRegeln()
{
    HexBild::THexRegeln r;
    r.bS1UnterFensterKuerzen = false;
    r.bDupNurKleinerVerweigern = false;
    r.bZeilenInfo = false;
    r.bAdressFehlerAlsThrowGPE = false;
    r.sPassOperation = "Read";
    // The texts of the two upper checks are kept as the system has them.
    r.sVonNachEnde = "dwAddrVon < dwAddrEnd";
    r.sBisNachEnde = "dwAddrBis < dwAddrEnd";
    return r;
}

// Progress of a pass through the target system: the user's abort checked for every line (reading)
// and every byte (writing, adding), and progress line 2 on the 100 ms schedule. The check takes
// ETS2's abort notice that the link keeps, not a call to ETS2, which would cost a round trip per
// byte of an image.
class TZsFortschritt : public HexBild::TFortschritt
{
public:
    // The schedule starts at the current time, so the first Melden already shows a value. sFormat
    // is kept as a bare pointer and must outlive the object; the callers pass string literals. It
    // must take exactly one unsigned value: " 0x%06X" turns 0x1A2 into " 0x0001A2".
    TZsFortschritt(TZielsystem* pZielsystem, const AnsiString& sInfo, const char* sFormat)
        : m_pZielsystem(pZielsystem), m_sInfo(sInfo), m_sFormat(sFormat), m_nNaechsteMs(GetTickCount64())
    {
    }
    // Without a target system the engine gets null instead of this object, which is why Melden may
    // use m_pZielsystem unchecked. Pass the result of Zeiger to the engine, not the object's
    // address.
    HexBild::TFortschritt* Zeiger() { return m_pZielsystem ? this : nullptr; }

    void Melden(std::uint32_t dwWert) override
    {
        // Stands before the time check, so that an abort is also noticed in the calls that display
        // nothing.
        m_pZielsystem->ggfBenutzerAbbruchGemeldet("Benutzer-Abbruch");
        const std::uint64_t nJetzt = GetTickCount64();
        if (nJetzt < m_nNaechsteMs)
            return;
        // Steps on from the old due time, not from now, and drops missed slots: due at 1000 and
        // called at 1250, it goes to 1100, 1200, 1300, so the next display may follow after 50 ms.
        while (m_nNaechsteMs <= nJetzt)
            m_nNaechsteMs += 100;
        AnsiString s;
        s.printf(m_sFormat, dwWert);
        m_pZielsystem->MeterText2(m_sInfo + s);
    }

private:
    TZielsystem* m_pZielsystem;
    AnsiString m_sInfo;
    const char* m_sFormat;
    std::uint64_t m_nNaechsteMs;
};

} // namespace

// The engine's error hook. It is declared noreturn and must therefore leave by the throw. The bare
// operation name gets the class in front: "Read" becomes "THexFileData::Read".
void THexFileData::Fehler(const AnsiString& sDetail, const char* sFunktion, int nZeile) const
{
    throw EZielsystem(ZsText(2263), ZsText(2227), sDetail, "HexFileData", nZeile,
                      AnsiString("THexFileData::") + sFunktion);
}

THexFileData::THexFileData(std::uint32_t dwOrgStartArg, std::uint32_t dwOrgEndArg, std::uint32_t dwOffsetArg,
                           std::uint8_t bInitArg, std::uint8_t bChecksummeArg)
    : THexBild(dwOrgStartArg, dwOrgEndArg, dwOffsetArg, bInitArg, bChecksummeArg, ZsRegeln(), *this)
{
    // Called in the body because the engine receives *this as its hooks while the fields behind
    // them are not yet built. From here on a failure reaches Fehler and the label and counter
    // hooks refer to live fields.
    Anlegen("THexFileData");
}

THexFileData::~THexFileData() = default;

// The engine is a private base, so callers reach it only through forwarders like this one. The
// THexBild:: prefix is essential: without it the method would call itself.
void THexFileData::SetOffset(std::uint32_t dwOffsetArg) { THexBild::SetOffset(dwOffsetArg); }

void THexFileData::ThrowGPE(std::uint32_t dwAddr, const AnsiString& sText, const char* sFunktion, int nZeile) const
{
    THexBild::ThrowGPE(dwAddr, sText, sFunktion, nZeile);
}

bool THexFileData::GetPatch(std::uint32_t dwAddr) const { return THexBild::GetPatch(dwAddr); }
void THexFileData::SetPatch(std::uint32_t dwAddr) { THexBild::SetPatch(dwAddr); }
void THexFileData::ClrPatch(std::uint32_t dwAddr) { THexBild::ClrPatch(dwAddr); }
std::uint8_t THexFileData::GetData(std::uint32_t dwAddr) const { return THexBild::GetData(dwAddr); }
std::uint8_t* THexFileData::GetPointer(std::uint8_t* pBuffer, std::uint32_t dwAddr) const
{
    return THexBild::GetPointer(pBuffer, dwAddr);
}
const std::uint8_t* THexFileData::GetPointer(const std::uint8_t* pBuffer, std::uint32_t dwAddr) const
{
    return THexBild::GetPointer(pBuffer, dwAddr);
}
void THexFileData::SetData(std::uint32_t dwAddr, std::uint8_t b) { THexBild::SetData(dwAddr, b); }
void THexFileData::Insert(std::uint32_t dwAddr, std::uint8_t b) { THexBild::Insert(dwAddr, b); }
// The argument's type selects the width: a uint16_t 0x1234 at 0x100 puts 0x12 at 0x100 and 0x34 at
// 0x101. An int expression such as w + 1 fits both overloads equally and needs a cast.
void THexFileData::Insert(std::uint32_t dwAddr, std::uint16_t w) { THexBild::Insert(dwAddr, w); }
void THexFileData::Insert(std::uint32_t dwAddr, const std::uint8_t* pData, std::uint16_t wCount)
{
    THexBild::Insert(dwAddr, pData, wCount);
}
bool THexFileData::IsValidAddr(std::uint32_t dwAddr) const { return THexBild::IsValidAddr(dwAddr); }

void THexFileData::SetPatchAllData() { THexBild::SetPatchAllData(); }
void THexFileData::ClrPatchForData(std::uint8_t bFill) { THexBild::ClrPatchForData(bFill); }
void THexFileData::ClrPatchForData(std::uint8_t bFill, std::uint32_t dwAddrVon, std::uint32_t dwAddrBis)
{
    THexBild::ClrPatchForData(bFill, dwAddrVon, dwAddrBis);
}
std::uint32_t THexFileData::PatchAnzahl() const { return THexBild::PatchAnzahl(); }
std::uint32_t THexFileData::PatchAnzahl(std::uint32_t dwAddr, std::uint32_t dwCount) const
{
    return THexBild::PatchAnzahl(dwAddr, dwCount);
}
// Example: 0x20 patched in both images ends unpatched; 0x20 patched only in the old image against
// an unpatched 0xFF here ends patched, so the 0xFF is sent. Check the answer, since a refusal
// comes as false and not as an exception.
bool THexFileData::PatchAbgleich(const THexFileData* pOld) { return THexBild::PatchAbgleich(pOld); }

// The unique_ptr frees the half-built copy if a step throws; release hands it to the caller. The
// reading counters dwDatenPos and dwZeilen are not taken over and start at 0.
THexFileData* THexFileData::Dup() const
{
    // The copy is built from the constructor's window and offset; built from the moved window it
    // would lie dwOffset higher than the original.
    auto p = std::make_unique<THexFileData>(dwOrgStart, dwOrgEnd, dwOffset, bInit, bChecksumme);
    p->sName = "Dup: " + sName;
    p->sInfo = "Dup: " + sInfo;
    p->DupCopyPatchData(cbBufferSize, Patch(), Data());
    // DownloadUser sends a copy made here; without this line IsGeheim would answer false for its
    // password bytes.
    p->m_Geheim = m_Geheim;
    return p.release();
}

void THexFileData::DupCopyPatchData(std::uint32_t dwSize, const std::uint8_t* pPatchQuelle,
                                    const std::uint8_t* pDatenQuelle)
{
    THexBild::DupCopyPatchData(dwSize, pPatchQuelle, pDatenQuelle);
}

std::uint32_t THexFileData::Insert(const THexFileData& other) { return THexBild::Insert(&other); }

void THexFileData::Insert(const THexFileData& other, std::uint32_t dwAddr, std::uint32_t dwCount)
{
    THexBild::Insert(other, dwAddr, dwCount);
}

void THexFileData::Add(const THexFileData& other, const AnsiString& sInfoArg, TZielsystem* pZielsystem)
{
    TZsFortschritt Fortschritt(pZielsystem, sInfoArg, " 0x%06X");
    THexBild::Add(other, Fortschritt.Zeiger());
    // The ranges are addresses and the merge goes by address, so they are valid here unchanged.
    // They follow the merge, so one that throws adds none; duplicates do not alter IsGeheim.
    for (const auto& r : other.m_Geheim)
        m_Geheim.push_back(r);
}

bool THexFileData::ReadZeile(TMemoryStream* pStream, AnsiString& sZeile) { return THexBild::ReadZeile(pStream, sZeile); }
bool THexFileData::WriteZeile(TMemoryStream* pStream, AnsiString& sZeile) { return THexBild::WriteZeile(pStream, sZeile); }

bool THexFileData::Read(TMemoryStream* pStream, const AnsiString& sNameArg, const AnsiString& sInfoArg,
                        TZielsystem* pZielsystem)
{
    // The abort is heard from the first line the section search reads, not only from the records.
    TZsFortschritt Fortschritt(pZielsystem, sInfoArg, " %u");
    // The section search must come before Fuellen, which takes the records from the same stream.
    // Both share one progress object, so the 100 ms schedule runs on between them.
    Abschnitt(pStream, sNameArg, "THexFileData::Read", Fortschritt.Zeiger());
    return Fuellen(pStream, sInfoArg, Fortschritt.Zeiger());
}

bool THexFileData::ReadAdd(TMemoryStream* pStream, const AnsiString& sNameArg, const AnsiString& sInfoArg,
                           TZielsystem* pZielsystem)
{
    // The temporary image takes the constructor's window and offset (as Dup does).
    THexFileData Tmp(dwOrgStart, dwOrgEnd, dwOffset, bInit, bChecksumme);
    Tmp.sName = "AddData: " + sName;
    Tmp.sInfo = "AddData: " + sInfo;
    // Nothing has been merged yet, so a failed read leaves this image, its flags and its own
    // reading counters as they were.
    if (!Tmp.Read(pStream, sNameArg, sInfoArg, pZielsystem))
        return false;
    Add(Tmp, sInfoArg, pZielsystem);
    return true;
}

bool THexFileData::Write(TMemoryStream* pStream, const AnsiString& sNameArg, const AnsiString& sKopfZeile,
                         const AnsiString& sInfoArg, TZielsystem* pZielsystem)
{
    TZsFortschritt Fortschritt(pZielsystem, sInfoArg, " 0x%06X");
    return THexBild::Write(pStream, sNameArg, sKopfZeile, Fortschritt.Zeiger());
}

int THexFileData::AuswertungIntelHex(const AnsiString& sZeile, std::uint32_t& dwBase, std::uint32_t& dwAddr,
                                     int& nCount, std::uint8_t* pData)
{
    return THexBild::AuswertungIntelHex(sZeile, dwBase, dwAddr, nCount, pData);
}

bool THexFileData::AuswertungS1(const AnsiString& sZeile, std::uint32_t& dwAddr, int& nCount, std::uint8_t* pData)
{
    return THexBild::AuswertungS1(sZeile, dwAddr, nCount, pData);
}

std::uint8_t THexFileData::HexNibble(const char* s) const { return THexBild::HexNibble(s); }
std::uint8_t THexFileData::HexByte(const char* s) const { return THexBild::HexByte(s); }
std::uint16_t THexFileData::HexWord(const char* s) const { return THexBild::HexWord(s); }

// The result wraps at 8 bits: bytes 0x10, 0x20, 0xF0 sum to 0x120, and seed 0 gives 0xE0. The
// 16-bit form gives 0xFEE0 for the same bytes.
std::uint8_t THexFileData::Checksumme8Bit(std::uint32_t dwAddr, std::uint32_t dwCount, std::uint8_t bSeed) const
{
    return THexBild::Checksumme8Bit(dwAddr, dwCount, bSeed);
}
std::uint8_t THexFileData::Checksumme8Bit(std::uint8_t bSeed) const { return THexBild::Checksumme8Bit(bSeed); }
std::uint16_t THexFileData::Checksumme16Bit(std::uint32_t dwAddr, std::uint32_t dwCount, std::uint16_t wSeed) const
{
    return THexBild::Checksumme16Bit(dwAddr, dwCount, wSeed);
}
std::uint16_t THexFileData::Checksumme16Bit(std::uint16_t wSeed) const { return THexBild::Checksumme16Bit(wSeed); }

void THexFileData::MakeSegmentDataUndMask(EtsBridge::_EIB_DOWNLOAD_IMAGE_SEGMENT& segment,
                                          std::vector<std::uint8_t>& vData, std::vector<std::uint8_t>& vMask) const
{
    THexBild::MakeSegmentDataUndMask(segment, vData, vMask);
}

// Both ends are included, so dwVon equal to dwBis marks one byte; a reversed range is dropped
// silently. The ranges are absolute addresses that SetOffset does not move.
void THexFileData::SetGeheim(std::uint32_t dwVon, std::uint32_t dwBis)
{
    if (dwVon <= dwBis)
        m_Geheim.emplace_back(dwVon, dwBis);
}

bool THexFileData::IsGeheim(std::uint32_t dwAddr) const
{
    // With 0x100..0x103 marked, 0x103 is secret and 0x104 is not. With no ranges the answer is
    // false, and an address outside the window does not throw here.
    return std::any_of(m_Geheim.begin(), m_Geheim.end(),
                       [&](const auto& r) { return dwAddr >= r.first && dwAddr <= r.second; });
}

} // namespace KavUlvoZielsystem
