/*
 * Reads uncompressed BMP bytes into a black and white pixel array, resizes it and writes it back
 * as a 1-bit BMP. The reader checks header, size, palette and data length before it touches a
 * pixel, and leaves by exception at the first thing it cannot take. Pixels from a palette and
 * direct colours are reduced to white or black by the same brightness test. The array is top row
 * first, while the file written is bottom row first.
 */
#include "TMonoBild.h"
#include "NobexLogFkt.h"

#include "Exception.h"
#include "SysUtils.h"

namespace KavConfig {

namespace {

// Little-endian, as BMP stores its numbers: bytes 34 12 give 0x1234. There is no bounds check
// here, so callers must know that n + nBytes fits in a.
std::uint32_t Lies(const std::vector<std::uint8_t>& a, std::size_t n, int nBytes)
{
    std::uint32_t w = 0;
    for (int i = nBytes - 1; i >= 0; --i)
        w = w << 8 | a[n + static_cast<std::size_t>(i)];
    return w;
}

void Schreib(std::vector<std::uint8_t>& a, std::uint32_t w, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        a.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
}

[[noreturn]] void Fehler(const char* pszWas) { throw Exception(Ansi(std::string("Bitmap: ") + pszWas)); }

// The weights add up to 1000, so r = g = b = 128 gives exactly 128 and counts as white.
bool HellGenug(unsigned r, unsigned g, unsigned b) { return (r * 299 + g * 587 + b * 114) / 1000 >= 128; }

} // namespace

TMonoBild::TMonoBild(int nBreite, int nHoehe)
    : m_nBreite(nBreite), m_nHoehe(nHoehe), m_aWeiss(static_cast<std::size_t>(nBreite) * nHoehe, 0)
{
    LOGFKT("TMonoBild::TMonoBild");
}

TMonoBild TMonoBild::Lesen(const std::vector<std::uint8_t>& a)
{
    LOGFKT("TMonoBild::Lesen");
    // 54 bytes are the file header (14) plus the smallest accepted info header (40); the
    // fixed-offset reads below stay within them.
    if (a.size() < 54 || a[0] != 'B' || a[1] != 'M')
        Fehler("keine BMP-Datei");
    const std::uint32_t nOffset = Lies(a, 10, 4);
    const std::uint32_t nKopf = Lies(a, 14, 4);
    if (nKopf < 40 || 14 + nKopf > a.size())
        Fehler("unbekannter Bildkopf");
    const auto nBreite = static_cast<std::int32_t>(Lies(a, 18, 4));
    const auto nHoeheRoh = static_cast<std::int32_t>(Lies(a, 22, 4));
    const std::uint32_t nBits = Lies(a, 28, 2);
    const std::uint32_t nKompression = Lies(a, 30, 4);
    if (nKompression != 0)
        Fehler("komprimierte Bilder werden nicht gelesen");
    if (nBits != 1 && nBits != 4 && nBits != 8 && nBits != 16 && nBits != 24 && nBits != 32)
        Fehler("Farbtiefe nicht lesbar");
    // The limits are tested before the sign is turned, so negating the height cannot overflow.
    if (nBreite <= 0 || nHoeheRoh == 0 || nBreite > 10000 || nHoeheRoh > 10000 || nHoeheRoh < -10000)
        Fehler("Bildgröße nicht lesbar");
    const bool bVonOben = nHoeheRoh < 0;
    const int nHoehe = bVonOben ? -nHoeheRoh : nHoeheRoh;
    // The palette of 1 to 8 bits per pixel: grey values by index.
    std::vector<bool> aPalette;
    if (nBits <= 8)
    {
        std::uint32_t nFarben = Lies(a, 46, 4);
        // A count of 0 stands for the full palette of 2^nBits entries.
        if (nFarben == 0 || nFarben > (1u << nBits))
            nFarben = 1u << nBits;
        const std::size_t nAnfang = 14 + nKopf;
        if (nAnfang + 4 * nFarben > a.size())
            Fehler("Farbtabelle unvollständig");
        for (std::uint32_t i = 0; i < nFarben; ++i)
        {
            const std::size_t n = nAnfang + 4 * i;
            aPalette.push_back(HellGenug(a[n + 2], a[n + 1], a[n]));
        }
        // Indices the file gives no colour for read as black instead of running past the end.
        aPalette.resize(1u << nBits, false);
    }
    // Rows are padded to four bytes: 10 pixels of 24 bits are 240 bits, and (240 + 31) / 32 * 4 =
    // 32 bytes.
    const std::size_t nZeile = (static_cast<std::size_t>(nBreite) * nBits + 31) / 32 * 4;
    // The offset is tested first so that the subtraction cannot wrap below zero.
    if (nOffset > a.size() || nZeile * static_cast<std::size_t>(nHoehe) > a.size() - nOffset)
        Fehler("Bilddaten unvollständig");
    TMonoBild Bild(nBreite, nHoehe);
    Bild.m_nFarbTiefe = static_cast<int>(nBits);
    for (int y = 0; y < nHoehe; ++y)
    {
        const std::size_t nReihe = nOffset + nZeile * static_cast<std::size_t>(bVonOben ? y : nHoehe - 1 - y);
        for (int x = 0; x < nBreite; ++x)
        {
            bool bWeiss = false;
            switch (nBits)
            {
            // Pixel 10 is bit 5 of byte 1, the leftmost pixel being the highest bit.
            case 1: bWeiss = aPalette[(a[nReihe + x / 8] >> (7 - x % 8)) & 1]; break;
            case 4: bWeiss = aPalette[(a[nReihe + x / 2] >> (x % 2 ? 0 : 4)) & 15]; break;
            case 8: bWeiss = aPalette[a[nReihe + x]]; break;
            case 16:
            {
                // 5-5-5 without bit fields.
                const std::uint32_t w = Lies(a, nReihe + 2 * x, 2);
                bWeiss = HellGenug(((w >> 10) & 31) * 255 / 31, ((w >> 5) & 31) * 255 / 31, (w & 31) * 255 / 31);
                break;
            }
            default:
            {
                const std::size_t n = nReihe + static_cast<std::size_t>(x) * (nBits / 8);
                bWeiss = HellGenug(a[n + 2], a[n + 1], a[n]);
                break;
            }
            }
            Bild.SetWeiss(x, y, bWeiss);
        }
    }
    return Bild;
}

std::vector<std::uint8_t> TMonoBild::Schreiben() const
{
    LOGFKT("TMonoBild::Schreiben");
    const std::uint32_t nZeile = (static_cast<std::uint32_t>(m_nBreite) + 31) / 32 * 4;
    const std::uint32_t nDaten = nZeile * static_cast<std::uint32_t>(m_nHoehe);
    std::vector<std::uint8_t> a;
    a.push_back('B');
    a.push_back('M');
    // 62 is 14 + 40 header bytes plus two palette entries of 4.
    Schreib(a, 62 + nDaten, 4);
    Schreib(a, 0, 4);
    Schreib(a, 62, 4);
    Schreib(a, 40, 4);
    Schreib(a, static_cast<std::uint32_t>(m_nBreite), 4);
    Schreib(a, static_cast<std::uint32_t>(m_nHoehe), 4);
    Schreib(a, 1, 2);
    Schreib(a, 1, 2);
    Schreib(a, 0, 4);
    Schreib(a, nDaten, 4);
    Schreib(a, 0, 4);
    Schreib(a, 0, 4);
    Schreib(a, 2, 4);
    Schreib(a, 2, 4);
    Schreib(a, 0x00000000, 4);   // 0 black
    Schreib(a, 0x00FFFFFF, 4);   // 1 white
    for (int y = m_nHoehe - 1; y >= 0; --y)
    {
        std::vector<std::uint8_t> aReihe(nZeile, 0);
        for (int x = 0; x < m_nBreite; ++x)
            if (Weiss(x, y))
                aReihe[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        a.insert(a.end(), aReihe.begin(), aReihe.end());
    }
    return a;
}

void TMonoBild::Groesse(int nBreite, int nHoehe)
{
    LOGFKT("TMonoBild::Groesse");
    TMonoBild Neu(nBreite, nHoehe);
    Neu.m_nFarbTiefe = m_nFarbTiefe;
    // x and y are tested against the old size before Weiss is called, so no pixel outside the old
    // array is read; a smaller size crops.
    for (int y = 0; y < nHoehe; ++y)
        for (int x = 0; x < nBreite; ++x)
            Neu.SetWeiss(x, y, x >= m_nBreite || y >= m_nHoehe || Weiss(x, y));
    *this = std::move(Neu);
}

} // namespace KavConfig
