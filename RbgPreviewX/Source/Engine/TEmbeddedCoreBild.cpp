// TEmbeddedCore: the pictures as dots (start image, glyphs, display) and the beeper's sound.
#include "TEmbeddedCore.h"

#include <cmath>
#include <cstring>

namespace RbgPreviewEngine {

namespace {

constexpr int nBildBreite = 133, nBildHoehe = 48;
// The dots begin behind the 17-byte head of the image block; this is the offset of part 28 in the
// table of parts.
constexpr std::size_t oStartbild = TPanelEngine::oBild + 17;

// Low byte first, as RIFF demands: 22050 (0x5622) is stored as 0x22, 0x56.
void Wort16(TBytes& a, std::size_t n, std::uint32_t w) { a[n] = std::uint8_t(w), a[n + 1] = std::uint8_t(w >> 8); }
void Wort32(TBytes& a, std::size_t n, std::uint32_t w) { Wort16(a, n, w & 0xFFFF), Wort16(a, n + 2, w >> 16); }

} // namespace

void TEmbeddedCore::StartbildSetzen(int nBreite, int nHoehe, const TPunktQuelle& fnDunkel)
{
    std::uint8_t* p = &m_Engine.abParameter[oStartbild];
    // 798 = 133 x 6 bytes, one per column and band of eight dot rows. Clearing them first lets the
    // loop set dark dots only and leaves the area outside a smaller picture clear.
    std::memset(p, 0, 798);
    for (int y = 0; y < std::min(nHoehe, nBildHoehe); ++y)
        for (int x = 0; x < std::min(nBreite, nBildBreite); ++x)
            if (fnDunkel(x, y))
                p[(y / 8) * nBildBreite + x] |= std::uint8_t(0x80 >> (y % 8));
    m_Engine.Auffrischen();
}

bool TEmbeddedCore::StartbildPunkt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= nBildBreite || y >= nBildHoehe)
        return false;
    // Undoes the packing of StartbildSetzen: dot (3, 10) is byte 133 + 3 = 136, bit 5.
    return (m_Engine.abParameter[oStartbild + std::size_t((y / 8) * nBildBreite + x)] >> (7 - y % 8)) & 1;
}

std::array<std::uint8_t, 8> TEmbeddedCore::GlyphAusPunkten(int nBreite, int nHoehe, const TPunktQuelle& fnDunkel)
{
    std::array<std::uint8_t, 8> a{};
    for (int x = 0; x < std::min(nBreite, 6); ++x)
        for (int y = 0; y < std::min(nHoehe, 10); ++y)
        {
            if (!fnDunkel(x, y))
                continue;
            // Rows 0 to 7 fill one byte per column, top dot in bit 7. Rows 8 and 9 are packed as
            // pairs, columns 0 to 3 in byte 6 and columns 4 and 5 in byte 7: dot (5, 9) is mask
            // 0x10 of byte 7.
            if (y < 8)
                a[std::size_t(x)] |= std::uint8_t(0x80 >> y);
            else
                a[x < 4 ? 6u : 7u] |= std::uint8_t(0x80 >> (2 * (x % 4) + (y - 8)));
        }
    return a;
}

// Must mirror the packing in GlyphAusPunkten; a change to one needs the same change in the other.
// g must point to 8 readable bytes.
bool TEmbeddedCore::GlyphPunkt(const std::uint8_t* g, int x, int y)
{
    if (x < 0 || y < 0 || x >= 6 || y >= 10)
        return false;
    if (y < 8)
        return (g[x] >> (7 - y)) & 1;
    return (g[x < 4 ? 6 : 7] >> (7 - 2 * (x % 4) - (y - 8))) & 1;
}

void TEmbeddedCore::GlyphSetzen(int c, int nBreite, int nHoehe, const TPunktQuelle& fnDunkel)
{
    // The code picks an 8-byte record, so one outside 0 to 255 would write beyond the font and is
    // ignored.
    if (c < 0 || c > 255)
        return;
    const auto a = GlyphAusPunkten(nBreite, nHoehe, fnDunkel);
    std::copy(a.begin(), a.end(), m_Engine.abParameter.begin() + std::ptrdiff_t(TPanelEngine::oZeichensatz + 8 * std::size_t(c)));
    m_Engine.Auffrischen();
}

bool TEmbeddedCore::GlyphPunkt(int c, int x, int y) const
{
    if (c < 0 || c > 255)
        return false;
    return GlyphPunkt(&m_Engine.abParameter[TPanelEngine::oZeichensatz + 8 * std::size_t(c)], x, y);
}

bool TEmbeddedCore::AnzeigePunkt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= nBildBreite || y >= nBildHoehe)
        return false;
    // The display has the start image's bit order, but one array per band. The limit of 48 rows
    // leads to bands 0 to 5, so the symbols in band 6 cannot be reached here.
    return (m_Engine.Anzeige()[std::size_t(y / 8)][std::size_t(x)] >> (7 - y % 8)) & 1;
}

TBytes TEmbeddedCore::PiepserWelle(int k) const
{
    if (k < 0 || k > 3)
        return {};
    const std::uint8_t* e = &m_Engine.abParameter[TPanelEngine::oPiepser + 5 * std::size_t(k)];
    // Frequency is stored low byte first, so 0xE8, 0x03 is 1000 Hz; the times count tenths of a
    // second.
    return PiepserWelle(e[0] | e[1] << 8, e[2], 100 * e[3], 100 * e[4]);
}

TBytes TEmbeddedCore::PiepserWelle(int nFrequenz, int nStufe, int nEinMs, int nAusMs)
{
    if (nStufe > 3 || nFrequenz <= 0)
        return {};
    constexpr int nRate = 22050;
    const std::size_t nProben = std::size_t(nEinMs + nAusMs) * nRate / 1000;
    const std::size_t nEin = std::size_t(nEinMs) * nRate / 1000;
    // Zero-filled, so the off-time is silent without being written. 200 ms on and 100 ms off give
    // 6615 samples, 4410 of them for the on-time.
    TBytes a(44 + 2 * nProben + 2, 0);
    std::memcpy(&a[0], "RIFF", 4), Wort32(a, 4, std::uint32_t(a.size() - 8));
    std::memcpy(&a[8], "WAVEfmt ", 8), Wort32(a, 16, 16);
    Wort16(a, 20, 1), Wort16(a, 22, 1), Wort32(a, 24, nRate), Wort32(a, 28, 2 * nRate), Wort16(a, 32, 2), Wort16(a, 34, 16);
    std::memcpy(&a[36], "data", 4), Wort32(a, 40, std::uint32_t(2 * nProben));
    const double dPeriode = 1.0 / nFrequenz;
    for (std::size_t i = 0; i < nProben && i <= nEin; ++i)
    {
        // x runs from 0 to 4 in each period: the wave rises to 1, falls to -1 and returns to 0, so
        // x = 3.5 gives -0.5. Step 3 peaks at 15000.
        const double x = 4.0 * std::fmod(double(i) / nRate, dPeriode) / dPeriode;
        const double dWert = x < 1 ? x : x < 3 ? 2 - x : x - 4;
        const long n = std::lround(nStufe * 5000.0 * dWert);
        Wort16(a, 44 + 2 * i, std::uint16_t(std::int16_t(std::clamp<long>(n, -32768, 32767))));
    }
    return a;
}

} // namespace RbgPreviewEngine
