/*
 * Turns the compiler's background bitmap into the page-ordered pixel block of the display and
 * writes it behind a small header. Einlesen takes the level-0 record and clears the two display
 * flags. Erstellen resets the size bytes and pixels, calls BildEinlesen when there is a non-empty
 * stream, then emits flags, signature, sizes and pixels in that order. BildEinlesen checks the
 * header fields it depends on before it touches the pixels, and a failed check ends in BildFehler,
 * which does not return.
 */
#include "TParameterRBGeImage.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TFunktionen.h"
#include "TMemoryStream.h"

#include <vector>

namespace KavCompiler {

namespace {

std::uint32_t Wort32(const std::uint8_t* p)
{
    // The top byte is widened to unsigned first: shifted as an int, a value of 0x80 or more would
    // run into the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t Wort16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

[[noreturn]] void BildFehler(const AnsiString& sGrund,
                             const std::source_location& Ort = std::source_location::current())
{
    CompilerFehler("TParameterRBGeImage::Erstellen()", "Ungültiges Hintergrundbild: "_ansi + sGrund, Ort);
}

} // namespace

TParameterRBGeImage::TParameterRBGeImage(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : TDbParameterRBGDisplayEbene0(nHandleArg), Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg)
{
}

TParameterRBGeImage::~TParameterRBGeImage() = default;

void TParameterRBGeImage::SetPixel(int x, int y, bool bAn)
{
    CompilerLogEintrag("TParameterRBGeImage::SetPixel()");
    // Eight rows share one byte per column, so y / 8 picks the page and y % 8 the bit. Pixel (5,
    // 10) lies in byte 5 + 1 * 133 = 138 with mask 0x80 >> 2 = 0x20. The caller has to keep x
    // within 0 to 132 and y within 0 to 47.
    std::uint8_t& b = abPixel[static_cast<std::size_t>(x + (y >> 3) * nBreite)];
    const auto bMaske = static_cast<std::uint8_t>(0x80 >> (y & 7));
    b = static_cast<std::uint8_t>(bAn ? (b | bMaske) : (b & ~bMaske));
}

void TParameterRBGeImage::Einlesen()
{
    CompilerLogEintrag("TParameterRBGeImage::Einlesen()");
    TDbParameterRBGDisplayEbene0::Einlesen(Compiler);
    eBlinkend = 0;
    eInvers = 0;
}

void TParameterRBGeImage::BildEinlesen()
{
    CompilerLogEintrag("TParameterRBGeImage::BildEinlesen()");
    TMemoryStream* pStream = Compiler->ImageStream;
    const long long nGroesse = pStream->Size();
    // File header (14 bytes) and the information header's fields up to the compression (30 bytes).
    std::uint8_t aKopf[34] = {};
    pStream->SetPosition(0);
    if (pStream->Read(aKopf, sizeof aKopf) != static_cast<int>(sizeof aKopf))
        BildFehler("Datei zu kurz (" + AnsiString(static_cast<int>(nGroesse)) + " Bytes)");
    if (aKopf[0] != 'B' || aKopf[1] != 'M')
        BildFehler("keine BMP-Datei (Kennung \"BM\" fehlt)");
    const std::uint32_t dwOffset = Wort32(aKopf + 10);
    const auto nBildBreite = static_cast<std::int32_t>(Wort32(aKopf + 18));
    const auto nBildHoehe = static_cast<std::int32_t>(Wort32(aKopf + 22));
    const std::uint16_t wBits = Wort16(aKopf + 28);
    const std::uint32_t dwKompression = Wort32(aKopf + 30);
    // A negative height is a top-down file. A taller picture gives its first 48 rows in the file (for
    // the usual bottom-up file the bottom of the picture); a narrower, wider or lower one would give
    // rows of another length or too few rows.
    const bool bVonOben = nBildHoehe < 0;
    // Widened to 64 bits before the sign change, because the negative of INT32_MIN does not fit 32
    // bits.
    const std::int64_t nZeilen = bVonOben ? -static_cast<std::int64_t>(nBildHoehe) : nBildHoehe;
    if (nBildBreite != nBreite || nZeilen < nHoehe)
        BildFehler("Größe "_ansi + AnsiString(nBildBreite) + " x " + AnsiString(nBildHoehe) +
                   " statt 133 x 48 (oder höher)"_ansi);
    if (wBits != 1)
        BildFehler(AnsiString(static_cast<int>(wBits)) + " Bit pro Pixel statt 1");
    if (dwKompression != 0)
        BildFehler("komprimiert (Kompression " + AnsiString(static_cast<int>(dwKompression)) + ")");
    // The sum is taken in 64 bits so that a large offset cannot wrap round; 48 rows of 20 bytes
    // need 960 bytes after it.
    if (static_cast<long long>(dwOffset) + nHoehe * nBmpZeile > nGroesse)
        BildFehler("Datei zu kurz (" + AnsiString(static_cast<int>(nGroesse)) + " Bytes, Bilddaten ab " +
                   AnsiString(static_cast<int>(dwOffset)) + ")");
    std::vector<std::uint8_t> aDaten(nHoehe * nBmpZeile);
    pStream->SetPosition(dwOffset);
    pStream->ReadBuffer(aDaten.data(), static_cast<int>(aDaten.size()));
    bBreite = nBreite;
    bHoehe = nHoehe;
    bSeiten = nSeiten;
    // Colour index 0 is a dark pixel.
    for (int y = 0; y < nHoehe; ++y)
    {
        // A bottom-up file stores the lowest row first, so y = 0 reads row 47 of the buffer, at
        // byte 940.
        const std::uint8_t* pZeile = aDaten.data() + (bVonOben ? y : nHoehe - 1 - y) * nBmpZeile;
        for (int x = 0; x < nBreite; ++x)
            SetPixel(x, y, (pZeile[x / 8] & (0x80 >> (x % 8))) == 0);
    }
}

void TParameterRBGeImage::Erstellen()
{
    CompilerLogEintrag("TParameterRBGeImage::Erstellen()");
    sKopf = "LCD-Image 1.0";
    // Cleared on each run, so without a picture the block still has its full length, with size
    // bytes of 0.
    abPixel.fill(0);
    bBreite = bHoehe = bSeiten = 0;
    if (Compiler->ImageStream != nullptr && Compiler->ImageStream->Size() > 0)
        BildEinlesen();
    std::uint8_t bFlags = 0;
    TFunktionen::SetBitfeld(bFlags, 1, 0, eBlinkend);
    TFunktionen::SetBitfeld(bFlags, 1, 1, eInvers);
    Block->AddData(bFlags);
    // Exactly the 13 characters, without a terminator: with the flag byte and the three size bytes
    // this makes the 17-byte header.
    Block->AddData(sKopf.c_str(), 13);
    Block->AddData(bBreite);
    Block->AddData(bHoehe);
    Block->AddData(bSeiten);
    Block->AddData(abPixel.data(), static_cast<std::uint32_t>(abPixel.size()));
}

} // namespace KavCompiler
