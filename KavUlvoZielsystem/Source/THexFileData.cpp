#include "THexFileData.h"

#include "EZielsystem.h"
#include "Ets2Protocol.h"
#include "TClock.h"
#include "TZielsystem.h"
#include "ZielsystemTexte.h"

#include <algorithm>
#include <cctype>

namespace KavUlvoZielsystem {

namespace {

// A window larger than this is no memory of the panel (20/24-bit address spaces); refusing it keeps a
// crafted description from making the arrays exhaust memory.
constexpr std::uint64_t nMaxFenster = 0x1000000;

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

AnsiString Fmt(const char* fmt, auto... args)
{
    AnsiString s;
    s.printf(fmt, args...);
    return s;
}

} // namespace

void THexFileData::Fehler(const AnsiString& sDetail, const char* sFunktion, int nZeile) const
{
    throw EZielsystem(ZsText(2263), ZsText(2227), sDetail, "HexFileData", nZeile,
                      AnsiString("THexFileData::") + sFunktion);
}

THexFileData::THexFileData(std::uint32_t dwOrgStartArg, std::uint32_t dwOrgEndArg, std::uint32_t dwOffsetArg,
                           std::uint8_t bInitArg, std::uint8_t bChecksummeArg)
    : dwOffset(dwOffsetArg), bInit(bInitArg), bChecksumme(bChecksummeArg), dwOrgStart(dwOrgStartArg),
      dwOrgEnd(dwOrgEndArg)
{
    if (dwOrgEnd < dwOrgStart)
        Fehler(Fmt("dwOrgEnd=0x%06X < dwOrgStart=0x%06X", dwOrgEnd, dwOrgStart), "THexFileData");
    const std::uint64_t nSize = std::uint64_t(dwOrgEnd) - dwOrgStart + 1;
    if (std::uint64_t(dwOrgEnd) + dwOffset > 0xFFFFFFFFu || nSize > nMaxFenster)
        Fehler(Fmt("dwOrgStart=0x%06X dwOrgEnd=0x%06X dwOffset=0x%06X: window outside the address space", dwOrgStart,
                   dwOrgEnd, dwOffset),
               "THexFileData");
    dwAddrStart = dwOrgStart + dwOffset;
    dwAddrEnd = dwOrgEnd + dwOffset;
    cbBufferSize = static_cast<std::uint32_t>(nSize);
    pPatch.assign(cbBufferSize, 0);
    pDaten.assign(cbBufferSize, bInit);
}

void THexFileData::SetOffset(std::uint32_t dwOffsetArg)
{
    if (std::uint64_t(dwOrgEnd) + dwOffsetArg > 0xFFFFFFFFu)
        Fehler(Fmt("dwOffset=0x%06X: window outside the address space", dwOffsetArg), "SetOffset");
    dwOffset = dwOffsetArg;
    dwAddrStart = dwOrgStart + dwOffset;
    dwAddrEnd = dwOrgEnd + dwOffset;
}

void THexFileData::ThrowGPE(std::uint32_t dwAddr, const AnsiString& sText, const char* sFunktion, int nZeile) const
{
    Fehler(Fmt("* %s *\n\ndwAddr \t\t= 0x%08X\ndwAddrStart \t= 0x%08X\ndwAddrEnd \t= 0x%08X\n", sText.c_str(), dwAddr,
               dwAddrStart, dwAddrEnd),
           sFunktion, nZeile);
}

std::size_t THexFileData::Index(std::uint32_t dwAddr, const char* sFunktion) const
{
    if (cbBufferSize == 0)
        ThrowGPE(dwAddr, "cbBufferSize == NULL", sFunktion);
    if (dwAddr < dwAddrStart)
        ThrowGPE(dwAddr, "dwAddr < dwAddrStart", sFunktion);
    if (dwAddr > dwAddrEnd)
        ThrowGPE(dwAddr, "dwAddr > dwAddrEnd", sFunktion);
    return dwAddr - dwAddrStart;
}

bool THexFileData::GetPatch(std::uint32_t dwAddr) const { return pPatch[Index(dwAddr, "GetPatch")] != 0; }
void THexFileData::SetPatch(std::uint32_t dwAddr) { pPatch[Index(dwAddr, "SetPatch")] = 1; }
void THexFileData::ClrPatch(std::uint32_t dwAddr) { pPatch[Index(dwAddr, "ClrPatch")] = 0; }
std::uint8_t THexFileData::GetData(std::uint32_t dwAddr) const { return pDaten[Index(dwAddr, "GetData")]; }
void THexFileData::SetData(std::uint32_t dwAddr, std::uint8_t b) { pDaten[Index(dwAddr, "SetData")] = b; }

void THexFileData::Insert(std::uint32_t dwAddr, std::uint8_t b)
{
    const std::size_t i = Index(dwAddr, "Insert");
    pPatch[i] = 1;
    pDaten[i] = b;
}

void THexFileData::Insert(std::uint32_t dwAddr, std::uint16_t w)
{
    Insert(dwAddr, static_cast<std::uint8_t>(w >> 8));
    Insert(dwAddr + 1, static_cast<std::uint8_t>(w & 0xFF));
}

void THexFileData::Insert(std::uint32_t dwAddr, const std::uint8_t* pData, std::uint16_t wCount)
{
    for (std::uint32_t i = 0; i < wCount; ++i)
        Insert(dwAddr + i, pData[i]);
}

bool THexFileData::IsValidAddr(std::uint32_t dwAddr) const
{
    return cbBufferSize != 0 && dwAddr >= dwAddrStart && dwAddr <= dwAddrEnd;
}

void THexFileData::SetPatchAllData() { std::fill(pPatch.begin(), pPatch.end(), 1); }

void THexFileData::ClrPatchForData(std::uint8_t bFill)
{
    for (std::size_t i = 0; i < cbBufferSize; ++i)
        if (pDaten[i] == bFill)
            pPatch[i] = 0;
}

void THexFileData::ClrPatchForData(std::uint8_t bFill, std::uint32_t dwAddrVon, std::uint32_t dwAddrBis)
{
    // The texts of the two upper checks are kept as the system has them.
    if (dwAddrVon > dwAddrBis)
        ThrowGPE(dwAddrVon, "dwAddrVon > dwAddrBis", "ClrPatchForData");
    if (dwAddrVon < dwAddrStart)
        ThrowGPE(dwAddrVon, "dwAddrVon < dwAddrStart", "ClrPatchForData");
    if (dwAddrVon > dwAddrEnd)
        ThrowGPE(dwAddrVon, "dwAddrVon < dwAddrEnd", "ClrPatchForData");
    if (dwAddrBis < dwAddrStart)
        ThrowGPE(dwAddrBis, "dwAddrBis < dwAddrStart", "ClrPatchForData");
    if (dwAddrBis > dwAddrEnd)
        ThrowGPE(dwAddrBis, "dwAddrBis < dwAddrEnd", "ClrPatchForData");
    for (std::uint64_t a = dwAddrVon; a <= dwAddrBis; ++a)
        if (pDaten[a - dwAddrStart] == bFill)
            pPatch[a - dwAddrStart] = 0;
}

std::uint32_t THexFileData::PatchAnzahl() const
{
    return static_cast<std::uint32_t>(std::count_if(pPatch.begin(), pPatch.end(), [](std::uint8_t p) { return p != 0; }));
}

std::uint32_t THexFileData::PatchAnzahl(std::uint32_t dwAddr, std::uint32_t dwCount) const
{
    std::uint32_t n = 0;
    for (std::uint64_t a = dwAddr; a < std::uint64_t(dwAddr) + dwCount; ++a)
        if (pPatch[Index(static_cast<std::uint32_t>(a), "PatchAnzahl")] != 0)
            ++n;
    return n;
}

bool THexFileData::PatchAbgleich(const THexFileData* pOld)
{
    try
    {
        if (!pOld || cbBufferSize == 0 || pOld->cbBufferSize == 0 || pOld->PatchAnzahl() == 0)
            return true;
        const std::uint32_t dwVon = std::max(dwAddrStart, pOld->dwAddrStart);
        const std::uint32_t dwBis = std::min(dwAddrEnd, pOld->dwAddrEnd);
        for (std::uint64_t a = dwVon; a <= dwBis && dwVon <= dwBis; ++a)
        {
            const std::size_t i = a - dwAddrStart;
            const std::size_t j = a - pOld->dwAddrStart;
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

THexFileData* THexFileData::Dup() const
{
    // The copy is built from the constructor's window and offset; built from the moved window it
    // would lie dwOffset higher than the original.
    auto p = std::make_unique<THexFileData>(dwOrgStart, dwOrgEnd, dwOffset, bInit, bChecksumme);
    p->sName = "Dup: " + sName;
    p->sInfo = "Dup: " + sInfo;
    p->DupCopyPatchData(cbBufferSize, pPatch.data(), pDaten.data());
    p->m_Geheim = m_Geheim;
    return p.release();
}

void THexFileData::DupCopyPatchData(std::uint32_t dwSize, const std::uint8_t* pPatchQuelle,
                                    const std::uint8_t* pDatenQuelle)
{
    if (dwSize != cbBufferSize)
        Fehler("cbBufferSize > _cbBufferSize", "DupCopyPatchData");
    std::copy(pPatchQuelle, pPatchQuelle + dwSize, pPatch.begin());
    std::copy(pDatenQuelle, pDatenQuelle + dwSize, pDaten.begin());
}

std::uint32_t THexFileData::Insert(const THexFileData& other)
{
    if (other.cbBufferSize != cbBufferSize)
        Fehler("this->cbBufferSize != Insert->cbBufferSize", "Insert");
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

void THexFileData::Insert(const THexFileData& other, std::uint32_t dwAddr, std::uint32_t dwCount)
{
    for (std::uint64_t a = dwAddr; a < std::uint64_t(dwAddr) + dwCount; ++a)
    {
        const auto a32 = static_cast<std::uint32_t>(a);
        if (other.GetPatch(a32))
            Insert(a32, other.GetData(a32));
    }
}

template <class F>
void THexFileData::Fortschritt(TZielsystem* pZielsystem, std::uint64_t& nNaechsteMs, F fnText) const
{
    if (!pZielsystem)
        return;
    // The abort flag is a call to ETS2: it is asked on the progress schedule (every 100 ms and at the
    // start), not for every byte, which would cost a round trip per byte of an image.
    const std::uint64_t nJetzt = GetTickCount64();
    if (nJetzt >= nNaechsteMs)
    {
        pZielsystem->ggfBenutzerAbbruch("Benutzer-Abbruch");
        while (nNaechsteMs <= nJetzt)
            nNaechsteMs += 100;
        pZielsystem->MeterText2(fnText());
    }
}

void THexFileData::Add(const THexFileData& other, const AnsiString& sInfoArg, TZielsystem* pZielsystem)
{
    std::uint64_t nNaechste = GetTickCount64();
    for (std::uint64_t a = other.dwAddrStart; a <= other.dwAddrEnd; ++a)
    {
        const auto a32 = static_cast<std::uint32_t>(a);
        if (pZielsystem)
            Fortschritt(pZielsystem, nNaechste, [&] { return sInfoArg + Fmt(" 0x%06X", a32); });
        if (other.pPatch[a - other.dwAddrStart])
            Insert(a32, other.pDaten[a - other.dwAddrStart]);
    }
    for (const auto& r : other.m_Geheim)
        m_Geheim.push_back(r);
}

bool THexFileData::ReadZeile(TMemoryStream* pStream, AnsiString& sZeile)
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
    sZeile = AnsiString(std::move(s));
    return bGelesen && sZeile.Length() > 0;
}

bool THexFileData::WriteZeile(TMemoryStream* pStream, AnsiString& sZeile)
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

bool THexFileData::Read(TMemoryStream* pStream, const AnsiString& sNameArg, const AnsiString& sInfoArg,
                        TZielsystem* pZielsystem)
{
    dwZeilen = 0;
    pStream->SetPosition(0);
    if (sNameArg.Length() > 0)
    {
        const AnsiString sKopf = "<" + sNameArg + ">";
        AnsiString sZeile;
        bool bGefunden = false;
        while (ReadZeile(pStream, sZeile))
            if (sZeile == sKopf)
            {
                bGefunden = true;
                break;
            }
        if (!bGefunden)
            Fehler("THexFileData::Read: " + sKopf + " not found!", "Read");
    }
    dwDatenPos = static_cast<std::uint32_t>(pStream->Position());
    return Fuellen(pStream, sInfoArg, pZielsystem);
}

AnsiString THexFileData::ZeilenInfo() const
{
    return m_dwLeseZeile > 0 ? Fmt("Line=%u\n", m_dwLeseZeile) : AnsiString();
}

bool THexFileData::Fuellen(TMemoryStream* pStream, const AnsiString& sInfoRead, TZielsystem* pZielsystem)
{
    // Record faults name the line of the section (of the stream when no section is named) they stand
    // on; outside a read there is no line.
    struct TZeileVergessen
    {
        std::uint32_t& r;
        ~TZeileVergessen() { r = 0; }
    } ZeileVergessen{m_dwLeseZeile};
    std::fill(pPatch.begin(), pPatch.end(), 0);
    std::fill(pDaten.begin(), pDaten.end(), 0xFF);
    std::uint32_t dwBase = 0;
    std::uint8_t aDaten[256];
    std::uint64_t nNaechste = GetTickCount64();
    pStream->SetPosition(dwDatenPos);
    AnsiString sZeile;
    while (ReadZeile(pStream, sZeile))
    {
        ++dwZeilen;
        m_dwLeseZeile = dwZeilen;
        if (pZielsystem)
            Fortschritt(pZielsystem, nNaechste, [&] { return sInfoRead + Fmt(" %ld", static_cast<long>(pStream->Position())); });
        if (sZeile.Length() == 0)
            continue;
        const char c0 = sZeile[1];
        if (c0 == ':')
        {
            std::uint32_t dwAddr = 0;
            int nCount = 0;
            const int nArt = AuswertungIntelHex(sZeile, dwBase, dwAddr, nCount, aDaten);
            if (nArt == 2)
                break;
            if (nArt != 0 || nCount == 0)
                continue;
            // 64-bit sums: a record near the top of the address space must not wrap past the window.
            const std::uint64_t nLetzte = std::uint64_t(dwAddr) + std::uint64_t(nCount) - 1;
            auto Detail = [&](const char* sKopf) {
                return AnsiString(sKopf) + Fmt("Buffer[0x%04X-0x%04X]\n", dwAddrStart, dwAddrEnd) + "Name=\"" + sName +
                       "\"\n" + "Info=\"" + sInfoRead + "\"\n" + sZeile +
                       Fmt("\ndwStart=0x%06X\ncbSize=0x%06X\ndwStart+cbSize=0x%06llX\n", dwAddr, nCount,
                           static_cast<unsigned long long>(std::uint64_t(dwAddr) + nCount)) +
                       ZeilenInfo();
            };
            if (dwAddr < dwAddrStart)
                Fehler(Detail("Hex-Addr lower than Buffer-Start!\n"), "Read");
            if (nLetzte > dwAddrEnd)
                Fehler(Detail("Hex-Data bigger than Buffer-Size!\n"), "Read");
            for (int i = 0; i < nCount; ++i)
            {
                pDaten[dwAddr - dwAddrStart + i] = aDaten[i];
                pPatch[dwAddr - dwAddrStart + i] = 1;
            }
        }
        else if (c0 == 'S')
        {
            const char c1 = sZeile.Length() >= 2 ? sZeile[2] : '\0';
            if (c1 == '0' || c1 == 'X')
                continue;
            if (c1 == '9')
                break;
            if (c1 == '2')
                Fehler("unknown Motorola-S29 not supported '" + sZeile + "'!\n" + ZeilenInfo(), "Read");
            if (c1 != '1')
                Fehler("unknown Motorola-S not supported '" + sZeile + "'!\n" + ZeilenInfo(), "Read");
            std::uint32_t dwAddr = 0;
            int nCount = 0;
            AuswertungS1(sZeile, dwAddr, nCount, aDaten);
            if (nCount == 0)
                continue;
            const std::uint64_t nLetzte = std::uint64_t(dwAddr) + std::uint64_t(nCount) - 1;
            const AnsiString sBuffer = Fmt("Buffer[0x%04X-0x%04X]\n", dwAddrStart, dwAddrEnd);
            if (dwAddr < dwAddrStart)
                Fehler("S1-Addr lower than Buffer-Start!\n" + sBuffer + sZeile + "\n" + ZeilenInfo(), "Read");
            if (nLetzte > dwAddrEnd)
                Fehler("S1-Data bigger than Buffer-Size!\n" + sBuffer + sZeile + "\n" + ZeilenInfo(), "Read");
            for (int i = 0; i < nCount; ++i)
            {
                pDaten[dwAddr - dwAddrStart + i] = aDaten[i];
                pPatch[dwAddr - dwAddrStart + i] = 1;
            }
        }
        else if (c0 == '<')
            break;
    }
    return true;
}

std::uint8_t THexFileData::HexNibble(const char* s) const
{
    const int n = HexZiffer(s[0]);
    if (n < 0)
        Fehler("Convert-Error", "HexNibble");
    return static_cast<std::uint8_t>(n);
}

std::uint8_t THexFileData::HexByte(const char* s) const
{
    int n = HexZiffer(s[0]);
    if (n < 0)
        Fehler("Convert-Error", "HexByte");
    const int n2 = HexZiffer(s[1]);
    if (n2 >= 0)
        n = n * 16 + n2;
    return static_cast<std::uint8_t>(n);
}

std::uint16_t THexFileData::HexWord(const char* s) const
{
    int n = HexZiffer(s[0]);
    if (n < 0)
        Fehler("Convert-Error", "HexWord");
    for (int i = 1; i < 4; ++i)
    {
        const int d = HexZiffer(s[i]);
        if (d < 0)
            break;
        n = n * 16 + d;
    }
    return static_cast<std::uint16_t>(n);
}

int THexFileData::AuswertungIntelHex(const AnsiString& sZeile, std::uint32_t& dwBase, std::uint32_t& dwAddr,
                                     int& nCount, std::uint8_t* pData)
{
    const AnsiString sNameInfo = "Name=\"" + sName + "\"\n" + "Info=\"" + sInfo + "\"\n" + ZeilenInfo();
    const AnsiString sKurz = "IntelHex-Record too short '" + sZeile + "!\n" + sNameInfo;
    const char* s = sZeile.c_str();
    if (sZeile.Length() < 11)
        Fehler(sKurz, "AuswertungIntelHex");
    const int n = HexByte(s + 1);
    if (sZeile.Length() != 2 * n + 11)
        Fehler(sKurz, "AuswertungIntelHex");
    const std::uint16_t wOffset = HexWord(s + 3);
    const int nTyp = HexByte(s + 7);
    unsigned nSumme = n + (wOffset >> 8) + (wOffset & 0xFF) + nTyp;
    int nErgebnis = 0;
    nCount = 0;
    switch (nTyp)
    {
    case 0:
        dwAddr = dwBase + wOffset;
        for (int i = 0; i < n; ++i)
        {
            pData[i] = HexByte(s + 9 + 2 * i);
            nSumme += pData[i];
        }
        nCount = n;
        nErgebnis = 0;
        break;
    case 1:
        nErgebnis = 2;
        break;
    case 2:
    case 4:
    {
        if (n != 2)
            Fehler("unknown code '" + sZeile + "!\n" + sNameInfo, "AuswertungIntelHex");
        const std::uint16_t w = HexWord(s + 9);
        nSumme += (w >> 8) + (w & 0xFF);
        dwBase = nTyp == 2 ? std::uint32_t(w) * 16 : std::uint32_t(w) << 16;
        nErgebnis = 1;
        break;
    }
    default:
        Fehler("unknown code '" + sZeile + "!\n" + sNameInfo, "AuswertungIntelHex");
    }
    nSumme += HexByte(s + 9 + 2 * n);
    if ((nSumme & 0xFF) != bChecksumme)
        Fehler("checksumme-error '" + sZeile + "!\n" + sNameInfo, "AuswertungIntelHex");
    return nErgebnis;
}

bool THexFileData::AuswertungS1(const AnsiString& sZeile, std::uint32_t& dwAddr, int& nCount, std::uint8_t* pData)
{
    const AnsiString sKurz = "Motorola-S1-Record too short '" + sZeile + "'!\n" + ZeilenInfo();
    const char* s = sZeile.c_str();
    if (sZeile.Length() < 12)
        Fehler(sKurz, "AuswertungS1");
    const int c = HexByte(s + 2);
    const int n = c - 3;
    if (n < 0 || sZeile.Length() != 2 * n + 10)
        Fehler(sKurz, "AuswertungS1");
    dwAddr = HexWord(s + 4);
    unsigned nSumme = c + (dwAddr >> 8) + (dwAddr & 0xFF);
    for (int i = 0; i < n; ++i)
    {
        pData[i] = HexByte(s + 8 + 2 * i);
        nSumme += pData[i];
    }
    nSumme += HexByte(s + 8 + 2 * n);
    if ((nSumme & 0xFF) != 0xFF)
        Fehler("Motorola-S1-Record ChkSum-Error '" + sZeile + "'!\n" + ZeilenInfo(), "AuswertungS1");
    nCount = n;
    return true;
}

bool THexFileData::ReadAdd(TMemoryStream* pStream, const AnsiString& sNameArg, const AnsiString& sInfoArg,
                           TZielsystem* pZielsystem)
{
    // The temporary image takes the constructor's window and offset (as Dup does).
    THexFileData Tmp(dwOrgStart, dwOrgEnd, dwOffset, bInit, bChecksumme);
    Tmp.sName = "AddData: " + sName;
    // An image without a description of its own (the download's images) names the section it reads,
    // so that a record fault says where it stands.
    Tmp.sInfo = "AddData: " + (sInfo.IsEmpty() && sNameArg.Length() > 0 ? "<" + sNameArg + ">" : sInfo);
    if (!Tmp.Read(pStream, sNameArg, sInfoArg, pZielsystem))
        return false;
    Add(Tmp, sInfoArg, pZielsystem);
    return true;
}

bool THexFileData::Write(TMemoryStream* pStream, const AnsiString& sNameArg, const AnsiString& sKopfZeile,
                         const AnsiString& sInfoArg, TZielsystem* pZielsystem)
{
    try
    {
        AnsiString sZeile;
        if (sNameArg.Length() > 0)
        {
            sZeile = "<" + sNameArg + ">";
            if (!WriteZeile(pStream, sZeile))
                return false;
        }
        if (sKopfZeile.Length() > 0)
        {
            sZeile = sKopfZeile;
            if (!WriteZeile(pStream, sZeile))
                return false;
        }
        std::uint32_t dwBase = 0;
        bool bOffen = false;
        std::uint32_t dwRecStart = 0;
        std::uint8_t bSumme = 0;
        int nBytes = 0;
        AnsiString sDaten;
        auto Schreiben = [&]() {
            if (!bOffen)
                return true;
            bOffen = false;
            if (dwRecStart - dwBase > 0xFFFF)
            {
                const std::uint16_t wHoch = static_cast<std::uint16_t>(dwRecStart >> 16);
                const std::uint8_t bChk =
                    static_cast<std::uint8_t>(bChecksumme - (2 + 4 + (wHoch >> 8) + (wHoch & 0xFF)));
                AnsiString sExt = Fmt(":02000004%04X%02X", wHoch, bChk);
                if (!WriteZeile(pStream, sExt))
                    return false;
                dwBase = dwRecStart & 0xFFFF0000u;
            }
            const std::uint32_t dwRel = dwRecStart - dwBase;
            const std::uint8_t bChk =
                static_cast<std::uint8_t>(bSumme - nBytes - ((dwRel >> 8) & 0xFF) - (dwRel & 0xFF));
            AnsiString sRec = Fmt(":%02X%04X00", nBytes, dwRel & 0xFFFF) + sDaten + Fmt("%02X", bChk);
            return WriteZeile(pStream, sRec);
        };
        std::uint64_t nNaechste = GetTickCount64();
        for (std::uint64_t a = dwAddrStart; a <= dwAddrEnd; ++a)
        {
            if (pZielsystem)
                Fortschritt(pZielsystem, nNaechste, [&] { return sInfoArg + Fmt(" 0x%06X", static_cast<std::uint32_t>(a)); });
            const std::size_t i = a - dwAddrStart;
            if (pPatch[i])
            {
                if (!bOffen)
                {
                    bOffen = true;
                    dwRecStart = static_cast<std::uint32_t>(a);
                    bSumme = bChecksumme;
                    nBytes = 0;
                    sDaten = "";
                }
                bSumme = static_cast<std::uint8_t>(bSumme - pDaten[i]);
                sDaten += Fmt("%02X", pDaten[i]);
                if (++nBytes == 16 && !Schreiben())
                    return false;
            }
            else if (!Schreiben())
                return false;
        }
        if (!Schreiben())
            return false;
        sZeile = Fmt(":00000001%02X", static_cast<std::uint8_t>(bChecksumme - 1));
        if (!WriteZeile(pStream, sZeile))
            return false;
        if (sNameArg.Length() > 0)
        {
            sZeile = "</" + sNameArg + ">";
            if (!WriteZeile(pStream, sZeile))
                return false;
        }
        return true;
    }
    catch (...)
    {
        return false;
    }
}

std::uint8_t THexFileData::Checksumme8Bit(std::uint32_t dwAddr, std::uint32_t dwCount, std::uint8_t bSeed) const
{
    std::uint8_t b = bSeed;
    for (std::uint64_t a = dwAddr; a < std::uint64_t(dwAddr) + dwCount; ++a)
        b = static_cast<std::uint8_t>(b - GetData(static_cast<std::uint32_t>(a)));
    return b;
}

std::uint8_t THexFileData::Checksumme8Bit(std::uint8_t bSeed) const
{
    return Checksumme8Bit(dwAddrStart, cbBufferSize, bSeed);
}

std::uint16_t THexFileData::Checksumme16Bit(std::uint32_t dwAddr, std::uint32_t dwCount, std::uint16_t wSeed) const
{
    std::uint16_t w = wSeed;
    for (std::uint64_t a = dwAddr; a < std::uint64_t(dwAddr) + dwCount; ++a)
        w = static_cast<std::uint16_t>(w - GetData(static_cast<std::uint32_t>(a)));
    return w;
}

std::uint16_t THexFileData::Checksumme16Bit(std::uint16_t wSeed) const
{
    return Checksumme16Bit(dwAddrStart, cbBufferSize, wSeed);
}

void THexFileData::MakeSegmentDataUndMask(EtsBridge::_EIB_DOWNLOAD_IMAGE_SEGMENT& segment,
                                          std::vector<std::uint8_t>& vData, std::vector<std::uint8_t>& vMask) const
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

void THexFileData::SetGeheim(std::uint32_t dwVon, std::uint32_t dwBis)
{
    if (dwVon <= dwBis)
        m_Geheim.emplace_back(dwVon, dwBis);
}

bool THexFileData::IsGeheim(std::uint32_t dwAddr) const
{
    return std::any_of(m_Geheim.begin(), m_Geheim.end(),
                       [&](const auto& r) { return dwAddr >= r.first && dwAddr <= r.second; });
}

} // namespace KavUlvoZielsystem
