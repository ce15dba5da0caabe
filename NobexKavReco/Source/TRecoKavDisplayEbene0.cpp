/*
 * Rebuilds the start display's record from device memory, with its image and up to four lines.
 * RecoParameter drives the run: it makes the record, derives the line arrangement from flash, lets
 * Startbild add the image, reads the master function and symbols from the general area, then runs
 * the lines. The image goes from flash through ConvertImageDataToBmp and ConvertStreamToAsciiImage
 * into the shared m_pBildDaten stream. A failed read ends the run with false, except for the pixel
 * block.
 */
#include "TRecoKavDisplayEbene0.h"

#include "TDatenStruktur.h"
#include "TMemoryStream.h"
#include "TRecoDataManagament.h"
#include "TRecoKavZeileDisplayEbene0.h"
#include "TUlvoDatenbank.h"

#include <array>
#include <vector>

namespace NobexKavReco {

namespace {

constexpr std::uint32_t dwZeilenEbene0 = 0x10C29;
constexpr std::uint32_t dwStartbild = 0x108EF;
constexpr std::uint32_t dwStartbildPixel = 0x10900;
// The pixel block is read a little longer than the picture, as the panel's block ends there.
constexpr std::uint32_t nStartbildLesen = 804;
constexpr const char* sBildName = "RecoBckGndImage";

// Low byte first, as the bitmap format demands on any host. Through Wort32, 1022 (0x3FE) becomes
// FE 03 00 00.
void Wort16(std::vector<std::uint8_t>& v, std::uint32_t w)
{
    v.push_back(static_cast<std::uint8_t>(w));
    v.push_back(static_cast<std::uint8_t>(w >> 8));
}

void Wort32(std::vector<std::uint8_t>& v, std::uint32_t w)
{
    Wort16(v, w & 0xFFFF);
    Wort16(v, w >> 16);
}

} // namespace

TRecoKavDisplayEbene0::TRecoKavDisplayEbene0(TRecoDataManagament* pBereich1, TRecoDataManagament* pBereich2,
                                             TUlvoDatenbank* pDb, const AnsiString& sGruppe, TRecoErrors* pFehler,
                                             TRecoObjectManagement* pObjekte, TRecoDataManagament* pBereich3,
                                             TRecoDataManagament* pBereich4, TMemoryStream* pBildDaten, int nParent,
                                             void* hHost, int nByteOrderAsStored)
    : TRecoKavTeil(pBereich1, pBereich2, pDb, sGruppe, pFehler, pObjekte), m_pBereich3(pBereich3),
      m_pBereich4(pBereich4), m_pBildDaten(pBildDaten), m_nParent(nParent), m_hHost(hHost),
      m_nByteOrderAsStored(nByteOrderAsStored)
{
}

// Passes on m_nHandle, which is 0 until RecoParameter has made the record, so call it only after
// that step.
bool TRecoKavDisplayEbene0::RecoObjekt(const AnsiString& sName, const AnsiString& sFunktion, int nP9, int nPosBasis,
                                       std::uint16_t wObjekt)
{
    return TRecoKavTeil::RecoObjekt(m_nHandle, sName, sFunktion, nP9, nPosBasis, wObjekt);
}

bool TRecoKavDisplayEbene0::RecoParameter()
{
    // m_pBildDaten is not required here, since Startbild goes without an image when it is null.
    if (!m_pDb || !m_pObjekte || !m_pBereich3 || !m_pBereich4 || !m_pBereich)
        return false;
    TDatenStruktur* p = NeuerSatz(6333, m_nParent);
    if (!p)
        return false;
    p->Param1 = 1;
    p->Name = m_sGruppe;
    m_nHandle = p->Handle;

    // Lines in use (entry byte 1 bits 6-5) and the heights of lines 1 to 3 (byte 0 bits 1-0).
    std::array<bool, 4> abBenutzt{};
    std::array<std::uint8_t, 3> abHoehe{};
    for (std::uint32_t k = 0; k < 4; ++k)
    {
        std::uint8_t b = 0;
        if (!m_pBereich->GetBitsFromAddr(dwZeilenEbene0 + 8 * k + 1, 5, 2, b))
            return false;
        // Any nonzero value of the two bits counts as in use. The fourth height is not read,
        // because only the three-line arrangements depend on heights.
        abBenutzt[k] = b != 0;
        if (k < 3 && !m_pBereich->GetBitsFromAddr(dwZeilenEbene0 + 8 * k, 0, 2, abHoehe[k]))
            return false;
    }
    const auto Benutzt = [&](bool b1, bool b2, bool b3, bool b4) {
        return abBenutzt[0] == b1 && abBenutzt[1] == b2 && abBenutzt[2] == b3 && abBenutzt[3] == b4;
    };
    const auto Hoehen = [&](int h1, int h2, int h3) {
        return abHoehe[0] == h1 && abHoehe[1] == h2 && abHoehe[2] == h3;
    };
    // Heights matter only with three lines, where the one with height 1 decides: heights 0,1,0
    // give 5 and 0,0,1 give 4. Any other mix, such as three lines with heights 0,0,0, becomes 0
    // and is reported as a default.
    if (Benutzt(true, true, true, true))
        p->Param4 = 0;
    else if (Benutzt(true, true, false, false))
        p->Param4 = 1;
    else if (Benutzt(true, false, false, false))
        p->Param4 = 2;
    else if (Benutzt(true, true, true, false) && Hoehen(1, 0, 0))
        p->Param4 = 3;
    else if (Benutzt(true, true, true, false) && Hoehen(0, 1, 0))
        p->Param4 = 5;
    else if (Benutzt(true, true, true, false) && Hoehen(0, 0, 1))
        p->Param4 = 4;
    else
    {
        p->Param4 = 0;
        Standardwert("Darstellung der Zeilen", "Zeilenanordnung 1");
    }

    if (!Startbild(p))
        return false;

    std::uint8_t b = 0;
    if (!m_pBereich->GetBitsFromAddr(dwZeilenEbene0 + 1, 4, 1, b))
        return false;
    p->Bool4 = b;

    // Master function. Its value is carried only for data format 1; otherwise it is 0.
    std::uint16_t wMaster = 0;
    if (!m_pBereich3->GetWord(10, wMaster))
        return false;
    p->Param9 = 0;
    if (wMaster == wKeinObjekt)
    {
        p->Bool5 = false;
        p->Param8 = 0;
        p->Bool6 = true;
    }
    else
    {
        p->Bool5 = true;
        std::uint8_t bFormat = 0, bWert = 0;
        if (!m_pBereich3->GetBits(7, 3, 1, bFormat) || !m_pBereich3->GetByte(14, bWert))
            return false;
        const char* sObjekt = nullptr;
        // Format 1 keeps the byte as a number from 0 to 255. Otherwise it is a switch value: 0
        // gives false, 1 gives true, and 7 also gives true but reports a default.
        if (bFormat == 1)
        {
            p->Param8 = 1;
            p->Param9 = bWert;
            sObjekt = "Wert, EIS 6";
        }
        else
        {
            p->Param8 = 0;
            p->Bool6 = bWert != 0;
            if (bWert > 1)
                Standardwert("Schaltwert Master-Funktion", "Ein");
            sObjekt = "Schalten, EIS 1";
        }
        if (!RecoObjekt("Master-Funktion", sObjekt, 62, -1000, wMaster))
            return false;
    }

    // Symbols.
    std::uint8_t bHaus = 0, bInnen = 0, bAussen = 0;
    if (!m_pBereich3->GetBits(9, 6, 1, bHaus) || !m_pBereich3->GetBits(9, 5, 1, bInnen) ||
        !m_pBereich3->GetBits(9, 4, 1, bAussen))
        return false;
    p->Bool7 = bHaus;
    p->Bool8 = bInnen;
    p->Bool9 = bAussen;

    const int nHandle = p->Handle;
    for (int k = 1; k <= 4; ++k)
        if ((k == 1 || abBenutzt[k - 1]) && !RecoParameterZeile(nHandle, k))
            return false;
    return true;
}

// Returns false only when one of the 17 leading bytes cannot be read. A picture that is absent or
// cannot be converted is no failure: String3 stays empty and the level carries on.
bool TRecoKavDisplayEbene0::Startbild(TDatenStruktur* p)
{
    std::uint8_t bFlags = 0;
    std::array<std::uint8_t, 3> abGroesse{};
    if (!m_pBereich->GetByteFromAddr(dwStartbild, bFlags))
        return false;
    for (std::uint32_t i = 0; i < 13; ++i)
    {
        std::uint8_t c = 0;
        if (!m_pBereich->GetByteFromAddr(dwStartbild + 1 + i, c))
            return false;
    }
    for (std::uint32_t i = 0; i < 3; ++i)
        if (!m_pBereich->GetByteFromAddr(dwStartbild + 14 + i, abGroesse[i]))
            return false;
    p->String3 = "";
    if (abGroesse[0] == 0 || abGroesse[1] == 0 || abGroesse[2] == 0)
        return true;
    TMemoryStream Pixel, Bmp;
    if (!m_pBereich->GetMemoryBlock(dwStartbildPixel, nStartbildLesen, &Pixel))
        return true;
    if (!ConvertImageDataToBmp(&Pixel, &Bmp) || !m_pBildDaten || Bmp.Size() == 0)
        return true;
    AnsiString sHex;
    ConvertStreamToAsciiImage(&Bmp, sHex);
    const AnsiString sNr = AnsiString(0);
    const AnsiString sText = AnsiString("<Image>\r\n") + "<Image" + sNr + ">\r\n" + "Name=" + sBildName + "\r\n" +
                             "Value=" + sHex + "\r\n" + "</Image" + sNr + ">\r\n" + "</Image>\r\n";
    // Clearing first makes this section the stream's sole content. String3 gets its name only on
    // this path and matches the Name entry just written.
    m_pBildDaten->Clear();
    m_pBildDaten->Write(sText.c_str(), sText.Length());
    p->String3 = sBildName;
    return true;
}

bool TRecoKavDisplayEbene0::RecoParameterZeile(int nParent, int nZeile)
{
    TRecoKavZeileDisplayEbene0 z(m_pUserSoftware, m_pBereich, m_pDb, "Zeile", m_pFehler, m_pObjekte, m_pBereich3,
                                 m_pBereich4, nParent, nZeile, m_hHost, m_nByteOrderAsStored != 0);
    return z.RecoParameter();
}

bool TRecoKavDisplayEbene0::ConvertImageDataToBmp(TMemoryStream* pIn, TMemoryStream* pOut)
{
    if (!pIn || !pOut)
        return false;
    std::vector<std::uint8_t> aPixel(nBildBytes);
    // Rewinding makes the read independent of where the stream was left. A short read returns
    // before pOut is touched.
    pIn->SetPosition(0);
    if (pIn->Read(aPixel.data(), static_cast<int>(nBildBytes)) != static_cast<int>(nBildBytes))
        return false;

    constexpr std::uint32_t nZeile = 20; // 133 bits, padded to four bytes
    // Headers of 14 and 40 bytes and two 4-byte colours put the pixels at 62. With 48 rows of 20
    // bytes the file ends at 62 + 960 = 1022, which nBmpGroesse must match.
    constexpr std::uint32_t nOffset = 14 + 40 + 8;
    std::vector<std::uint8_t> v;
    v.reserve(nBmpGroesse);
    // File header.
    v.push_back('B');
    v.push_back('M');
    Wort32(v, nBmpGroesse);
    Wort32(v, 0);
    Wort32(v, nOffset);
    // Information header: no resolution, two colours, none of them important.
    Wort32(v, 40);
    Wort32(v, nBildBreite);
    Wort32(v, nBildHoehe);
    Wort16(v, 1);
    Wort16(v, 1);
    Wort32(v, 0);
    Wort32(v, nZeile * nBildHoehe);
    Wort32(v, 0);
    Wort32(v, 0);
    Wort32(v, 2);
    Wort32(v, 0);
    // Colour table: index 0 black, index 1 white.
    Wort32(v, 0x00000000);
    Wort32(v, 0x00FFFFFF);
    // Rows bottom-up; a light pixel is index 1.
    for (int y = nBildHoehe - 1; y >= 0; --y)
    {
        std::array<std::uint8_t, nZeile> aZeile{};
        for (int x = 0; x < nBildBreite; ++x)
        {
            // Pixel x 132, y 47 is bit 0 of byte 132 + 133 * 5 = 797, the last one. If light, it
            // sets 0x08 in row byte 16; the bits after it stay 0 as padding.
            const bool bDunkel = (aPixel[static_cast<std::size_t>(x + nBildBreite * (y / 8))] >> (7 - y % 8)) & 1;
            if (!bDunkel)
                aZeile[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        v.insert(v.end(), aZeile.begin(), aZeile.end());
    }
    pOut->Clear();
    pOut->Write(v.data(), static_cast<int>(v.size()));
    pOut->SetPosition(0);
    return true;
}

// Reads the whole buffer, whatever the stream position. A bitmap begins with 0x42 and 0x4D, so its
// text begins with 424D. A null stream gives empty text and still returns true.
bool TRecoKavDisplayEbene0::ConvertStreamToAsciiImage(TMemoryStream* pStream, AnsiString& sText)
{
    std::string s;
    if (pStream)
    {
        const auto* p = static_cast<const std::uint8_t*>(pStream->Memory());
        s.reserve(static_cast<std::size_t>(pStream->Size()) * 2);
        for (long long i = 0; i < pStream->Size(); ++i)
        {
            char h = 0, t = 0;
            HexToAscii(p[i], h, t);
            s += h;
            s += t;
        }
    }
    sText = AnsiString(std::move(s));
    return true;
}

void TRecoKavDisplayEbene0::HexToAscii(std::uint8_t b, char& cHoch, char& cTief)
{
    static constexpr char aZiffern[] = "0123456789ABCDEF";
    cHoch = aZiffern[b >> 4];
    cTief = aZiffern[b & 0x0F];
}

} // namespace NobexKavReco
