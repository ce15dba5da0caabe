/*
 * Keeps a window of addressed bytes with an occupied mark for each, fills it from Intel HEX or
 * Motorola S1 text, merges and compares windows, and writes the marked bytes back as Intel HEX.
 * Anlegen sizes both arrays, which share one index, the address minus dwAddrStart, so it must run
 * before bytes are touched. For reading, Abschnitt finds a section and leaves its position for
 * Fuellen, which decodes line by line. For writing, Write gathers runs of marked bytes and
 * WriteData turns them into records. Faults go through Fehler to the hook, which throws;
 * PatchAbgleich and Write turn exceptions into a false result.
 */
#include "THexBild.h"

#include "Ets2Protocol.h"

#include <algorithm>
#include <exception>

namespace HexBild {

namespace {

// A window larger than this is no memory of a panel (20/24-bit address spaces); refusing it keeps a
// crafted description or file from making the arrays exhaust memory.
constexpr std::uint64_t nMaxFenster = 0x1000000;

// Gives 0 to 15, or -1 for anything else. The zero that ends a C string also gives -1, which lets
// HexByte and HexWord stop at the end of a line without reading past it.
int HexZiffer(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The arguments go to a printf-style format unchecked, so each must match its placeholder; an
// AnsiString has to be passed as c_str().
AnsiString Fmt(const char* fmt, auto... args)
{
    AnsiString s;
    s.printf(fmt, args...);
    return s;
}

} // namespace

// Stores the settings only. The window has no arrays until Anlegen has run.
THexBild::THexBild(std::uint32_t dwOrgStartArg, std::uint32_t dwOrgEndArg, std::uint32_t dwOffsetArg,
                   std::uint8_t bInitArg, std::uint8_t bChecksummeArg, const THexRegeln& Regeln, THexHaken& Haken)
    : dwOffset(dwOffsetArg), bInit(bInitArg), bChecksumme(bChecksummeArg), dwOrgStart(dwOrgStartArg),
      dwOrgEnd(dwOrgEndArg), m_Regeln(Regeln), m_Haken(Haken)
{
}

THexHaken::~THexHaken() = default;

// Must not come back: callers such as Index and HexByte carry on after the call as if their check
// had held.
void THexBild::Fehler(const AnsiString& sText, const char* sOperation, int nZeile) const
{
    m_Haken.Fehler(sText, sOperation, nZeile);
    std::terminate();   // the hook throws; a virtual call does not tell the compiler so
}

THexBild::~THexBild() = default;

TFortschritt::~TFortschritt() = default;

// Derives the window from the original bounds plus dwOffset and allocates both arrays afresh,
// dropping earlier content. Both bounds are inclusive: 0x4000 to 0x4FFF gives 0x1000 bytes, all
// unmarked and holding bInit.
void THexBild::Anlegen(const char* sOperation)
{
    if (dwOrgEnd < dwOrgStart)
        Fehler(Fmt("dwOrgEnd=0x%06X < dwOrgStart=0x%06X", dwOrgEnd, dwOrgStart), sOperation, __LINE__);
    // Computed in 64 bits because a window from 0 to 0xFFFFFFFF would have a size of 0 in 32 bits
    // and pass the limit below. The order check above keeps the subtraction from going negative.
    const std::uint64_t nSize = std::uint64_t(dwOrgEnd) - dwOrgStart + 1;
    if (std::uint64_t(dwOrgEnd) + dwOffset > 0xFFFFFFFFu || nSize > nMaxFenster)
        Fehler(Fmt("dwOrgStart=0x%06X dwOrgEnd=0x%06X dwOffset=0x%06X: window outside the address space", dwOrgStart,
                   dwOrgEnd, dwOffset),
               sOperation, __LINE__);
    dwAddrStart = dwOrgStart + dwOffset;
    dwAddrEnd = dwOrgEnd + dwOffset;
    cbBufferSize = static_cast<std::uint32_t>(nSize);
    pPatch.assign(cbBufferSize, 0);
    pDaten.assign(cbBufferSize, bInit);
}

// Replaces the offset rather than adding to it, and leaves the arrays alone, so the content moves
// with the window: with dwOrgStart 0x4000 and an offset of 0x10000 the first byte answers to
// 0x14000. Only the end is tested, since the start is never above it after Anlegen.
void THexBild::SetOffset(std::uint32_t dwOffsetArg)
{
    if (std::uint64_t(dwOrgEnd) + dwOffsetArg > 0xFFFFFFFFu)
        Fehler(Fmt("dwOffset=0x%06X: window outside the address space", dwOffsetArg), "SetOffset", __LINE__);
    dwOffset = dwOffsetArg;
    dwAddrStart = dwOrgStart + dwOffset;
    dwAddrEnd = dwOrgEnd + dwOffset;
}

// Common report for address faults, with the window bounds in the text. A rule decides whether it
// carries the fixed name "ThrowGPE" or the name of the operation that asked for the address.
void THexBild::ThrowGPE(std::uint32_t dwAddr, const AnsiString& sText, const char* sOperation, int nZeile) const
{
    Fehler(Fmt("* %s *\n\ndwAddr \t\t= 0x%08X\ndwAddrStart \t= 0x%08X\ndwAddrEnd \t= 0x%08X\n", sText.c_str(), dwAddr,
               dwAddrStart, dwAddrEnd),
           m_Regeln.bAdressFehlerAlsThrowGPE ? "ThrowGPE" : sOperation, nZeile);
}

// Turns an address into an array index and reports any address outside the window. The result
// needs no further bounds check, because the lower bound is tested before the subtraction.
std::size_t THexBild::Index(std::uint32_t dwAddr, const char* sOperation) const
{
    if (cbBufferSize == 0)
        ThrowGPE(dwAddr, "cbBufferSize == NULL", sOperation);
    if (dwAddr < dwAddrStart)
        ThrowGPE(dwAddr, "dwAddr < dwAddrStart", sOperation);
    if (dwAddr > dwAddrEnd)
        ThrowGPE(dwAddr, "dwAddr > dwAddrEnd", sOperation);
    return dwAddr - dwAddrStart;
}

// pBuffer is the start of an array laid out like the window, so it must hold cbBufferSize bytes. A
// null buffer gives null before the address is looked at, so a bad address goes unreported then.
std::uint8_t* THexBild::GetPointer(std::uint8_t* pBuffer, std::uint32_t dwAddr) const
{
    return pBuffer == nullptr ? nullptr : pBuffer + Index(dwAddr, "GetPointer");
}

const std::uint8_t* THexBild::GetPointer(const std::uint8_t* pBuffer, std::uint32_t dwAddr) const
{
    return pBuffer == nullptr ? nullptr : pBuffer + Index(dwAddr, "GetPointer");
}

bool THexBild::GetPatch(std::uint32_t dwAddr) const { return pPatch[Index(dwAddr, "GetPatch")] != 0; }
void THexBild::SetPatch(std::uint32_t dwAddr) { pPatch[Index(dwAddr, "SetPatch")] = 1; }
void THexBild::ClrPatch(std::uint32_t dwAddr) { pPatch[Index(dwAddr, "ClrPatch")] = 0; }
std::uint8_t THexBild::GetData(std::uint32_t dwAddr) const { return pDaten[Index(dwAddr, "GetData")]; }
// Changes the value but not the mark, so an unmarked byte stays out of what Write puts out; Insert
// does both.
void THexBild::SetData(std::uint32_t dwAddr, std::uint8_t b) { pDaten[Index(dwAddr, "SetData")] = b; }

void THexBild::Insert(std::uint32_t dwAddr, std::uint8_t b)
{
    // Resolved once and before either array changes, so a refused address leaves mark and value as
    // they were.
    const std::size_t i = Index(dwAddr, "Insert");
    pPatch[i] = 1;
    pDaten[i] = b;
}

// Stores the high byte first: 0x1234 at 0x4000 puts 0x12 there and 0x34 at 0x4001.
void THexBild::Insert(std::uint32_t dwAddr, std::uint16_t w)
{
    Insert(dwAddr, static_cast<std::uint8_t>(w >> 8));
    Insert(dwAddr + 1, static_cast<std::uint8_t>(w & 0xFF));
}

void THexBild::Insert(std::uint32_t dwAddr, const std::uint8_t* pData, std::uint16_t wCount)
{
    for (std::uint32_t i = 0; i < wCount; ++i)
        Insert(dwAddr + i, pData[i]);
}

// Tests the same bounds as Index, but answers false where Index would report.
bool THexBild::IsValidAddr(std::uint32_t dwAddr) const
{
    return cbBufferSize != 0 && dwAddr >= dwAddrStart && dwAddr <= dwAddrEnd;
}

void THexBild::SetPatchAllData() { std::fill(pPatch.begin(), pPatch.end(), 1); }

// Unmarks the bytes that equal bFill and keeps their values, so that with 0xFF, for example, Write
// leaves out the stretches holding 0xFF.
void THexBild::ClrPatchForData(std::uint8_t bFill)
{
    for (std::size_t i = 0; i < cbBufferSize; ++i)
        if (pDaten[i] == bFill)
            pPatch[i] = 0;
}

void THexBild::ClrPatchForData(std::uint8_t bFill, std::uint32_t dwAddrVon, std::uint32_t dwAddrBis)
{
    // The range checks are the operation's own report, not the address report.
    if (dwAddrVon > dwAddrBis)
        Fehler("dwAddrVon > dwAddrBis", "ClrPatchForData", __LINE__);
    if (dwAddrVon < dwAddrStart)
        Fehler("dwAddrVon < dwAddrStart", "ClrPatchForData", __LINE__);
    if (dwAddrVon > dwAddrEnd)
        Fehler(m_Regeln.sVonNachEnde, "ClrPatchForData", __LINE__);
    if (dwAddrBis < dwAddrStart)
        Fehler("dwAddrBis < dwAddrStart", "ClrPatchForData", __LINE__);
    if (dwAddrBis > dwAddrEnd)
        Fehler(m_Regeln.sBisNachEnde, "ClrPatchForData", __LINE__);
    // The 64-bit counter lets the loop end when dwAddrBis is 0xFFFFFFFF; a 32-bit one would wrap
    // to 0 and go on. The checks above allow direct indexing here.
    for (std::uint64_t a = dwAddrVon; a <= dwAddrBis; ++a)
        if (pDaten[a - dwAddrStart] == bFill)
            pPatch[a - dwAddrStart] = 0;
}

std::uint32_t THexBild::PatchAnzahl() const
{
    return static_cast<std::uint32_t>(std::count_if(pPatch.begin(), pPatch.end(), [](std::uint8_t p) { return p != 0; }));
}

// Counts marks in dwCount bytes from dwAddr. Each address passes through Index, so a range that
// leaves the window is reported, while a count of 0 gives 0 without any check.
std::uint32_t THexBild::PatchAnzahl(std::uint32_t dwAddr, std::uint32_t dwCount) const
{
    std::uint32_t n = 0;
    for (std::uint64_t a = dwAddr; a < std::uint64_t(dwAddr) + dwCount; ++a)
        if (pPatch[Index(static_cast<std::uint32_t>(a), "PatchAnzahl")] != 0)
            ++n;
    return n;
}

// Reduces the marks to what differs from pOld. Within the shared addresses, a byte marked in
// either image stays marked only if the values differ; outside them the marks are untouched. With
// no old image, an empty window or no marks in pOld there is nothing to compare, and the result is
// true with no change.
bool THexBild::PatchAbgleich(const THexBild* pOld)
{
    try
    {
        if (!pOld || cbBufferSize == 0 || pOld->cbBufferSize == 0 || pOld->PatchAnzahl() == 0)
            return true;
        // Only the overlap of the two windows is compared. Windows that do not meet give dwVon
        // above dwBis, and the loop does not run.
        const std::uint32_t dwVon = std::max(dwAddrStart, pOld->dwAddrStart);
        const std::uint32_t dwBis = std::min(dwAddrEnd, pOld->dwAddrEnd);
        for (std::uint64_t a = dwVon; a <= dwBis && dwVon <= dwBis; ++a)
        {
            const std::size_t i = a - dwAddrStart;
            const std::size_t j = a - pOld->dwAddrStart;
            // Taking over the old mark comes first, so that the comparison below can remove it
            // again. A byte that is 0x12 in pOld and an unmarked 0xFF here becomes marked, which
            // keeps the change visible; equal values end unmarked.
            if (pOld->pPatch[j] && !pPatch[i])
                pPatch[i] = 1;
            if (pDaten[i] == pOld->pDaten[j])
                pPatch[i] = 0;
        }
        return true;
    }
    catch (...)
    {
        return false;
    }
}

void THexBild::DupCopyPatchData(std::uint32_t dwSize, const std::uint8_t* pPatchQuelle,
                                const std::uint8_t* pDatenQuelle)
{
    // By the rule, either only a source smaller than the window is refused, or any size but the
    // exact one. With a window of 0x100 bytes, a source of 0x200 passes in the first case and its
    // first 0x100 bytes are copied. Both source arrays must hold at least cbBufferSize bytes.
    if (m_Regeln.bDupNurKleinerVerweigern ? cbBufferSize > dwSize : dwSize != cbBufferSize)
        Fehler("cbBufferSize > _cbBufferSize", "DupCopyPatchData", __LINE__);
    std::copy(pPatchQuelle, pPatchQuelle + cbBufferSize, pPatch.begin());
    std::copy(pDatenQuelle, pDatenQuelle + cbBufferSize, pDaten.begin());
}

// Lays the marked bytes of pOther over this image by position, not by address: only the sizes must
// agree, so windows with different offsets still line up. The other image wins, and the result
// counts the bytes marked in both whose values differed.
std::uint32_t THexBild::Insert(const THexBild* pOther)
{
    if (!pOther)
        Fehler("!pInsertPatch", "Insert", __LINE__);
    const THexBild& other = *pOther;
    if (other.cbBufferSize != cbBufferSize)
        Fehler("this->cbBufferSize != Insert->cbBufferSize", "Insert", __LINE__);
    std::uint32_t nAnders = 0;
    for (std::size_t i = 0; i < cbBufferSize; ++i)
        if (other.pPatch[i])
        {
            if (pPatch[i] && pDaten[i] != other.pDaten[i])
                ++nAnders;
            pPatch[i] = other.pPatch[i];
            pDaten[i] = other.pDaten[i];
        }
    return nAnders;
}

// Copies by address, and only bytes marked in other. The whole range must lie in the window of
// other, while this window only has to contain the marked bytes.
void THexBild::Insert(const THexBild& other, std::uint32_t dwAddr, std::uint32_t dwCount)
{
    for (std::uint64_t a = dwAddr; a < std::uint64_t(dwAddr) + dwCount; ++a)
    {
        const auto a32 = static_cast<std::uint32_t>(a);
        if (other.GetPatch(a32))
            Insert(a32, other.GetData(a32));
    }
}

// Merges by address over the whole window of other, which may be larger than this one: unmarked
// bytes outside this window are passed over, but a marked one is reported by Insert.
void THexBild::Add(const THexBild& other, TFortschritt* pFortschritt)
{
    for (std::uint64_t a = other.dwAddrStart; a <= other.dwAddrEnd; ++a)
    {
        const auto a32 = static_cast<std::uint32_t>(a);
        if (pFortschritt)
            pFortschritt->Melden(a32);
        if (other.pPatch[a - other.dwAddrStart])
            Insert(a32, other.pDaten[a - other.dwAddrStart]);
    }
}

// Returns true for a blank line in the middle of the stream, so false means the end and not an
// empty line. Carriage returns are dropped wherever they stand, which makes both common line
// endings read alike.
bool THexBild::ReadZeile(TMemoryStream* pStream, AnsiString& sZeile)
{
    std::string s;
    char c = 0;
    bool bGelesen = false;
    while (pStream->Read(&c, 1) == 1)
    {
        bGelesen = true;
        if (c == '\r')
            continue;
        if (c == '\n')
        {
            sZeile = AnsiString(std::move(s));
            return true;
        }
        s += c;
    }
    // The last line may lack its line feed; it still counts as a line if it holds any text.
    sZeile = AnsiString(std::move(s));
    return bGelesen && sZeile.Length() > 0;
}

// Appends the line break to the caller's string itself, so passing the same string twice would
// write two breaks the second time.
bool THexBild::WriteZeile(TMemoryStream* pStream, AnsiString& sZeile)
{
    sZeile += "\r\n";
    try
    {
        pStream->WriteBuffer(sZeile.c_str(), sZeile.Length());
        return true;
    }
    catch (...)
    {
        return false;
    }
}

// Must run before Fuellen, which starts at the position stored here. The section head has to match
// the whole line exactly, and a missing one is reported. An empty name selects the stream from its
// beginning.
void THexBild::Abschnitt(TMemoryStream* pStream, const AnsiString& sName, const char* sOperation,
                         TFortschritt* pFortschritt)
{
    ZeilenZahl() = 0;
    m_sAbschnitt = sName;
    pStream->SetPosition(0);
    if (sName.Length() > 0)
    {
        const AnsiString sKopf = "<" + sName + ">";
        AnsiString sZeile;
        bool bGefunden = false;
        while (ReadZeile(pStream, sZeile))
        {
            if (pFortschritt)
                pFortschritt->Melden(static_cast<std::uint32_t>(pStream->Position()));
            if (sZeile == sKopf)
            {
                bGefunden = true;
                break;
            }
        }
        if (!bGefunden)
            Fehler(AnsiString(sOperation) + ": " + sKopf + " not found!", "Read", __LINE__);
    }
    LesePos() = static_cast<std::uint32_t>(pStream->Position());
}

// Empty unless the rules ask for it and a pass is under way; in the seventh line of a section it
// gives "Line=7".
AnsiString THexBild::ZeilenInfo() const
{
    return m_Regeln.bZeilenInfo && m_dwLeseZeile > 0 ? Fmt("Line=%u\n", m_dwLeseZeile) : AnsiString();
}

AnsiString THexBild::SAnhang() const { return m_Regeln.bZeilenInfo ? "\n" + ZeilenInfo() : AnsiString(); }

// Replaces the whole content with the records read from LesePos on. Reading stops at an end
// record, at a line starting with '<' or at the end of the stream, and lines with another first
// character, such as a head line from Write, are skipped. A report in mid-pass leaves the records
// entered so far in the image.
bool THexBild::Fuellen(TMemoryStream* pStream, const AnsiString& sInfoLabel, TFortschritt* pFortschritt)
{
    // Record faults name the line of the section (of the stream when no section is named) they stand
    // on; outside a pass there is no line.
    struct TZeileVergessen
    {
        std::uint32_t& r;
        ~TZeileVergessen() { r = 0; }
    } ZeileVergessen{m_dwLeseZeile};
    const char* sOp = m_Regeln.sPassOperation;
    std::uint32_t& dwZeilen = ZeilenZahl();
    dwZeilen = 0;
    std::fill(pPatch.begin(), pPatch.end(), 0);
    // Bytes that no record covers read as 0xFF after a pass, whatever bInit was.
    std::fill(pDaten.begin(), pDaten.end(), 0xFF);
    std::uint32_t dwBase = 0;
    // A record's count is one byte, so neither decoder stores more than 255 data bytes here.
    std::uint8_t aDaten[512];
    pStream->SetPosition(LesePos());
    AnsiString sZeile;
    // Indexes without a check, so both callers must have fitted the record into the window first.
    // Where records overlap, the later one wins.
    auto Eintragen = [&](std::uint32_t dwAddr, const std::uint8_t* p, int nCount) {
        for (int i = 0; i < nCount; ++i)
        {
            pDaten[dwAddr - dwAddrStart + i] = p[i];
            pPatch[dwAddr - dwAddrStart + i] = 1;
        }
    };
    while (ReadZeile(pStream, sZeile))
    {
        ++dwZeilen;
        m_dwLeseZeile = dwZeilen;
        if (pFortschritt)
            pFortschritt->Melden(static_cast<std::uint32_t>(pStream->Position()));
        if (sZeile.Length() == 0)
            continue;
        // AnsiString counts characters from 1, so this is the first one; the length test above
        // makes sure it exists.
        const char c0 = sZeile[1];
        if (c0 == ':')
        {
            std::uint32_t dwAddr = 0;
            int nCount = 0;
            const int nArt = AuswertungIntelHex(sZeile, dwBase, dwAddr, nCount, aDaten);
            if (nArt == 2)
                break;
            // An address record has done its work by changing dwBase, which applies to the data
            // records after it.
            if (nArt != 0)
                continue;
            // 64-bit sums: a record near the top of the address space must not wrap past the window.
            // An empty data record is checked like any other: it must start inside the window.
            const std::uint64_t nHinter = std::uint64_t(dwAddr) + std::uint64_t(nCount);
            auto Detail = [&](const char* sKopf) {
                return AnsiString(sKopf) + Fmt("Buffer[0x%04X-0x%04X]\n", dwAddrStart, dwAddrEnd) + "Name=\"" +
                       BildName() + "\"\n" + "Info=\"" + sInfoLabel + "\"\n" + sZeile +
                       Fmt("\ndwStart=0x%06X\ncbSize=0x%06X\ndwStart+cbSize=0x%06llX\n", dwAddr, nCount,
                           static_cast<unsigned long long>(nHinter)) +
                       ZeilenInfo() +
                       (m_Regeln.sFensterHinweis != nullptr
                            ? Fmt(m_Regeln.sFensterHinweis, m_dwLeseZeile,
                                         m_sAbschnitt.IsEmpty() ? "-" : ("<" + m_sAbschnitt + ">").c_str(),
                                         dwAddrStart, dwAddrEnd)
                            : AnsiString());
            };
            if (dwAddr < dwAddrStart)
                Fehler(Detail("Hex-Addr lower than Buffer-Start!\n"), sOp, __LINE__);
            // nHinter is the address just after the record, hence the extra 1. In a window ending
            // at 0x4FFF, 8 bytes at 0x4FF8 give 0x5000 and fit, while 9 bytes give 0x5001 and are
            // reported.
            if (nHinter > std::uint64_t(dwAddrEnd) + 1)
                Fehler(Detail("Hex-Data bigger than Buffer-Size!\n"), sOp, __LINE__);
            Eintragen(dwAddr, aDaten, nCount);
        }
        else if (c0 == 'S')
        {
            // A line holding only "S" gets a zero here and ends in the report for unknown types
            // below.
            const char c1 = sZeile.Length() >= 2 ? sZeile[2] : '\0';
            if (c1 == '0' || c1 == 'X')
                continue;
            if (c1 == '9')
                break;
            if (c1 == '2')
                Fehler("unknown Motorola-S29 not supported '" + sZeile + "'!" + SAnhang(), sOp, __LINE__);
            if (c1 != '1')
                Fehler("unknown Motorola-S not supported '" + sZeile + "'!" + SAnhang(), sOp, __LINE__);
            std::uint32_t dwAddr = 0;
            int nCount = 0;
            AuswertungS1(sZeile, dwAddr, nCount, aDaten);
            if (nCount == 0)
                continue;
            const std::uint64_t nLetzte = std::uint64_t(dwAddr) + std::uint64_t(nCount) - 1;
            const AnsiString sBuffer = Fmt("Buffer[0x%04X-0x%04X]\n", dwAddrStart, dwAddrEnd);
            const std::uint8_t* p = aDaten;
            if (dwAddr < dwAddrStart)
            {
                if (!m_Regeln.bS1UnterFensterKuerzen)
                    Fehler("S1-Addr lower than Buffer-Start!\n" + sBuffer + sZeile + SAnhang(), sOp, __LINE__);
                // A record wholly below the window is no part of it; one reaching into it gives the
                // bytes that lie inside.
                if (nLetzte < dwAddrStart)
                    continue;
                // With a window from 0x4000, 16 bytes at 0x3FF8 lose their first 8, and the other
                // 8 are entered from 0x4000. nLetzte stays valid because cutting the front does
                // not move the last byte.
                const std::uint32_t nVorne = dwAddrStart - dwAddr;
                p += nVorne;
                nCount -= static_cast<int>(nVorne);
                dwAddr = dwAddrStart;
            }
            if (nLetzte > dwAddrEnd)
                Fehler("S1-Data bigger than Buffer-Size!\n" + sBuffer + sZeile + SAnhang(), sOp, __LINE__);
            Eintragen(dwAddr, p, nCount);
        }
        else if (c0 == '<')
            break;
    }
    return true;
}

std::uint8_t THexBild::HexNibble(const char* s) const
{
    const int n = HexZiffer(s[0]);
    if (n < 0)
        Fehler("Convert-Error", "HexNibble", __LINE__);
    return static_cast<std::uint8_t>(n);
}

// The first character must be a digit, but the second may be missing: "7" followed by a non-digit
// gives 7, not 0x70.
std::uint8_t THexBild::HexByte(const char* s) const
{
    int n = HexZiffer(s[0]);
    if (n < 0)
        Fehler("Convert-Error", "HexByte", __LINE__);
    const int n2 = HexZiffer(s[1]);
    if (n2 >= 0)
        n = n * 16 + n2;
    return static_cast<std::uint8_t>(n);
}

// Reads up to four digits and stops at the first other character, so "12" followed by a blank
// gives 0x0012. Only a missing first digit is reported.
std::uint16_t THexBild::HexWord(const char* s) const
{
    int n = HexZiffer(s[0]);
    if (n < 0)
        Fehler("Convert-Error", "HexWord", __LINE__);
    for (int i = 1; i < 4; ++i)
    {
        const int d = HexZiffer(s[i]);
        if (d < 0)
            break;
        n = n * 16 + d;
    }
    return static_cast<std::uint16_t>(n);
}

// Decodes one record and returns 0 for data, 1 for an address record and 2 for the end record.
// dwBase carries over from call to call, so the records must be passed in stream order. pData must
// have room for 255 bytes.
int THexBild::AuswertungIntelHex(const AnsiString& sZeile, std::uint32_t& dwBase, std::uint32_t& dwAddr, int& nCount,
                                 std::uint8_t* pData)
{
    const AnsiString sNameInfo = "Name=\"" + BildName() + "\"\n" + "Info=\"" + BildInfo() + "\"\n" + ZeilenInfo();
    const AnsiString sKurz = "IntelHex-Record too short '" + sZeile + "!\n" + sNameInfo;
    const char* s = sZeile.c_str();
    if (sZeile.Length() < 11)
        Fehler(sKurz, "AuswertungIntelHex", __LINE__);
    const int n = HexByte(s + 1);
    // Colon, count, offset, type and checksum take 11 characters, and each data byte two more;
    // ":0100100012DD" has one data byte and 13 characters. Later reads at fixed positions rely on
    // this.
    if (sZeile.Length() != 2 * n + 11)
        Fehler(sKurz, "AuswertungIntelHex", __LINE__);
    const std::uint16_t wOffset = HexWord(s + 3);
    const int nTyp = HexByte(s + 7);
    unsigned nSumme = n + (wOffset >> 8) + (wOffset & 0xFF) + nTyp;
    int nErgebnis = 0;
    // Every record gives its byte count and its address above the base in force before it; only a
    // data record's are used, an address record changes the base afterwards.
    dwAddr = dwBase + wOffset;
    nCount = n;
    int nSummenByte = 9 + 2 * n;
    switch (nTyp)
    {
    case 0:
        for (int i = 0; i < n; ++i)
        {
            pData[i] = HexByte(s + 9 + 2 * i);
            nSumme += pData[i];
        }
        nErgebnis = 0;
        break;
    // For an end record with a count of 0 both checksum positions are 9; the rule matters only
    // when the count is not 0.
    case 1:
        if (m_Regeln.bEndeSummeNachTyp)
            nSummenByte = 9;
        nErgebnis = 2;
        break;
    case 2:
    case 4:
    {
        if (n != 2)
            Fehler("unknown code '" + sZeile + "!\n" + sNameInfo, "AuswertungIntelHex", __LINE__);
        const std::uint16_t w = HexWord(s + 9);
        nSumme += (w >> 8) + (w & 0xFF);
        // Type 2 gives a segment in units of 16 bytes, type 4 the upper half of the address:
        // 0x1000 in the former and 0x0001 in the latter both set the base to 0x10000.
        dwBase = nTyp == 2 ? std::uint32_t(w) * 16 : std::uint32_t(w) << 16;
        nErgebnis = 1;
        break;
    }
    default:
        Fehler("unknown code '" + sZeile + "!\n" + sNameInfo, "AuswertungIntelHex", __LINE__);
    }
    nSumme += HexByte(s + nSummenByte);
    // The sum includes the record's own checksum. For ":0100100012DD" it is 0x01+0x10+0x12+0xDD =
    // 0x100, whose low byte is 0, so the record passes if bChecksumme is 0.
    if ((nSumme & 0xFF) != bChecksumme)
        Fehler("checksumme-error '" + sZeile + "!\n" + sNameInfo, "AuswertungIntelHex", __LINE__);
    return nErgebnis;
}

// Decodes one S1 record without applying any base, as its 16-bit address is complete. Unlike Intel
// HEX, the low byte of the sum must always be 0xFF, whatever bChecksumme is.
bool THexBild::AuswertungS1(const AnsiString& sZeile, std::uint32_t& dwAddr, int& nCount, std::uint8_t* pData)
{
    const AnsiString sKurz = "Motorola-S1-Record too short '" + sZeile + "'!" + SAnhang();
    const char* s = sZeile.c_str();
    if (sZeile.Length() < 12)
        Fehler(sKurz, "AuswertungS1", __LINE__);
    const int c = HexByte(s + 2);
    // The count in the record includes two address bytes and the checksum, so three fewer are
    // data.
    const int n = c - 3;
    if (n < 0 || sZeile.Length() != 2 * n + 10)
        Fehler(sKurz, "AuswertungS1", __LINE__);
    dwAddr = HexWord(s + 4);
    unsigned nSumme = c + (dwAddr >> 8) + (dwAddr & 0xFF);
    for (int i = 0; i < n; ++i)
    {
        pData[i] = HexByte(s + 8 + 2 * i);
        nSumme += pData[i];
    }
    nSumme += HexByte(s + 8 + 2 * n);
    if ((nSumme & 0xFF) != 0xFF)
        Fehler("Motorola-S1-Record ChkSum-Error '" + sZeile + "'!" + SAnhang(), "AuswertungS1", __LINE__);
    nCount = n;
    return true;
}

// Sets dwBase to the 64 KB block of dwAddr and writes the matching type 4 record. For 0x12345 with
// bChecksumme 0 the base becomes 0x10000 and the line ":020000040001F9".
bool THexBild::WriteOffset(TMemoryStream* pStream, std::uint32_t dwAddr, std::uint32_t& dwBase)
{
    dwBase = dwAddr & 0xFFFF0000u;
    const std::uint16_t wHoch = static_cast<std::uint16_t>(dwBase >> 16);
    const std::uint8_t bChk = static_cast<std::uint8_t>(bChecksumme - (2 + 4 + (wHoch >> 8) + (wHoch & 0xFF)));
    AnsiString sExt = Fmt(":02000004%04X%02X", wHoch, bChk);
    return WriteZeile(pStream, sExt);
}

// Writes the collected bytes as one data record and prepares the state for the next. bSumme
// arrives with the data bytes already subtracted, so only count and offset remain: byte 0x12 at
// 0x0010 with bChecksumme 0 gives 0xEE-0x01-0x10 = 0xDD and the line ":0100100012DD".
bool THexBild::WriteData(TMemoryStream* pStream, std::uint32_t& dwRecStart, std::uint32_t& dwBase, std::uint8_t& bSumme,
                         AnsiString& sHex)
{
    if (((dwRecStart - dwBase) & 0xFFFF0000u) && !WriteOffset(pStream, dwRecStart, dwBase))
        return false;
    const std::uint32_t dwRel = (dwRecStart - dwBase) & 0xFFFF;
    const std::uint32_t n = static_cast<std::uint32_t>(sHex.Length()) / 2;
    const std::uint8_t nCount = static_cast<std::uint8_t>(n);
    const std::uint8_t bChk = static_cast<std::uint8_t>(bSumme - nCount - (dwRel >> 8) - (dwRel & 0xFF));
    AnsiString sRec = Fmt(":%02X%04X00", nCount, dwRel) + sHex + Fmt("%02X", bChk);
    const bool bGeschrieben = WriteZeile(pStream, sRec);
    // Moving the start on lets a run longer than one record continue without a new start from
    // Write, and the emptied sHex keeps the same bytes from being written twice.
    dwRecStart += n;
    bSumme = bChecksumme;
    sHex = "";
    return bGeschrieben;
}

bool THexBild::Write(TMemoryStream* pStream, const AnsiString& sName, const AnsiString& sKopfZeile,
                     TFortschritt* pFortschritt)
{
    try
    {
        AnsiString sZeile;
        std::uint32_t dwBase = 0;
        bool bOffen = false;
        std::uint32_t dwRecStart = 0;
        std::uint8_t bSumme = bChecksumme;
        AnsiString sHex;
        // A line the stream refuses ends the writing: the records behind it would be misplaced, and
        // the image would lack its bytes.
        auto Zeile = [&](const AnsiString& s) {
            // Works on a copy because WriteZeile appends the line break to the string it is given.
            sZeile = s;
            if (!WriteZeile(pStream, sZeile))
                throw 0;
        };
        auto Daten = [&] {
            if (!WriteData(pStream, dwRecStart, dwBase, bSumme, sHex))
                throw 0;
        };
        // Without its arrays the image has nothing to write: the hex image's error report, then false.
        // Every window made by Anlegen holds both, so this guards a state no image is left in.
        if (pPatch.empty())
            Fehler("pPatch == NULL", "Write", __LINE__);
        if (pDaten.empty())
            Fehler("pDaten == NULL", "Write", __LINE__);
        if (sName.Length() > 0)
            Zeile("<" + sName + ">");
        if (sKopfZeile.Length() > 0)
            Zeile(sKopfZeile);
        // Records are counted from the start of each run, not aligned to addresses: marked bytes
        // from 0x4000 to 0x4013 give one record of 16 bytes at 0x4000 and one of 4 at 0x4010. The
        // 64-bit counter lets a window ending at 0xFFFFFFFF finish.
        for (std::uint64_t a = dwAddrStart; a <= dwAddrEnd; ++a)
        {
            if (pFortschritt)
                pFortschritt->Melden(static_cast<std::uint32_t>(a));
            const std::size_t i = a - dwAddrStart;
            if (pPatch[i])
            {
                if (!bOffen)
                {
                    bOffen = true;
                    dwRecStart = static_cast<std::uint32_t>(a);
                    bSumme = bChecksumme;
                    sHex = "";
                }
                bSumme = static_cast<std::uint8_t>(bSumme - pDaten[i]);
                sHex += Fmt("%02X", pDaten[i]);
                if (a - dwRecStart + 1 >= 16 && sHex.Length() > 0)
                    Daten();
            }
            else
            {
                if (sHex.Length() > 0)
                    Daten();
                // Closing the run makes the next marked byte set a new dwRecStart; otherwise it
                // would be written at the address where the gap began.
                bOffen = false;
            }
        }
        // A run that reaches the end of the window meets no gap, so its remaining bytes are
        // written here.
        if (sHex.Length() > 0)
            Daten();
        Zeile(Fmt(":00000001%02X", static_cast<std::uint8_t>(bChecksumme - 1)));
        if (sName.Length() > 0)
            Zeile("</" + sName + ">");
        return true;
    }
    catch (...)
    {
        return false;
    }
}

// Subtracts the bytes from the seed, so their sum plus the result gives the seed again modulo 256:
// 0x10 and 0x20 with seed 0 give 0xD0. Unmarked bytes count with their current value, and a count
// of 0 returns the seed.
std::uint8_t THexBild::Checksumme8Bit(std::uint32_t dwAddr, std::uint32_t dwCount, std::uint8_t bSeed) const
{
    std::uint8_t b = bSeed;
    for (std::uint64_t a = dwAddr; a < std::uint64_t(dwAddr) + dwCount; ++a)
        b = static_cast<std::uint8_t>(b - GetData(static_cast<std::uint32_t>(a)));
    return b;
}

std::uint8_t THexBild::Checksumme8Bit(std::uint8_t bSeed) const { return Checksumme8Bit(dwAddrStart, cbBufferSize, bSeed); }

// Also subtracts single bytes, not words, but keeps 16 bits: 0x10 and 0x20 with seed 0 give
// 0xFFD0.
std::uint16_t THexBild::Checksumme16Bit(std::uint32_t dwAddr, std::uint32_t dwCount, std::uint16_t wSeed) const
{
    std::uint16_t w = wSeed;
    for (std::uint64_t a = dwAddr; a < std::uint64_t(dwAddr) + dwCount; ++a)
        w = static_cast<std::uint16_t>(w - GetData(static_cast<std::uint32_t>(a)));
    return w;
}

std::uint16_t THexBild::Checksumme16Bit(std::uint16_t wSeed) const
{
    return Checksumme16Bit(dwAddrStart, cbBufferSize, wSeed);
}

// Fills the caller's vectors and points the segment into them, so both must outlive the segment's
// use and must not be resized meanwhile. Marked bytes get mask 0xFF and the others 0x00; dwEnd is
// the last address, not the one after it.
void THexBild::MakeSegmentDataUndMask(EtsBridge::_EIB_DOWNLOAD_IMAGE_SEGMENT& segment, std::vector<std::uint8_t>& vData,
                                      std::vector<std::uint8_t>& vMask) const
{
    vData = pDaten;
    vMask.resize(cbBufferSize);
    for (std::size_t i = 0; i < cbBufferSize; ++i)
        vMask[i] = pPatch[i] ? 0xFF : 0x00;
    segment.dwStart = dwAddrStart;
    segment.dwEnd = dwAddrEnd;
    segment.pData = vData.data();
    segment.pMask = vMask.data();
}

} // namespace HexBild
