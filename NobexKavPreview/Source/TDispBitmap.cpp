/*
 * Holds a picture as a row-by-row array of colours and serialises it as a BMP. FillRect clips to
 * the picture, so callers may pass rectangles that reach over its edges. BmpBytes writes the
 * header fields with Wort and then reads the pixels from the last row up to the first.
 */
#include "TDispBitmap.h"

#include <algorithm>

namespace NobexKavPreview {

namespace {

void Wort(std::string& s, std::uint32_t n, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        s.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
}

} // namespace

// Negative sizes become 0 and give an empty picture. m_aPixel is sized from the two members, so
// they must stay declared before it.
TDispBitmap::TDispBitmap(int nBreite, int nHoehe, TColor nFarbe)
    : m_nBreite(std::max(nBreite, 0)), m_nHoehe(std::max(nHoehe, 0)),
      m_aPixel(static_cast<std::size_t>(m_nBreite * m_nHoehe), nFarbe)
{
    SetBrushColor(nFarbe);
}

void TDispBitmap::FillRect(const TRect& r)
{
    for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, m_nHoehe); ++y)
        for (int x = std::max(r.Left, 0); x < std::min(r.Right, m_nBreite); ++x)
            m_aPixel[static_cast<std::size_t>(y * m_nBreite + x)] = GetBrushColor();
}

std::string TDispBitmap::BmpBytes() const
{
    // Row length rounded up to a multiple of 4: 6 pixels give (18 + 3) & ~3 = 20 bytes, so 2 zero
    // bytes follow each row.
    const std::uint32_t nZeile = (static_cast<std::uint32_t>(m_nBreite) * 3 + 3) & ~3u;
    const std::uint32_t nDaten = nZeile * static_cast<std::uint32_t>(m_nHoehe);
    std::string s = "BM";
    Wort(s, 54 + nDaten, 4);
    Wort(s, 0, 4);
    Wort(s, 54, 4);
    Wort(s, 40, 4);
    Wort(s, static_cast<std::uint32_t>(m_nBreite), 4);
    Wort(s, static_cast<std::uint32_t>(m_nHoehe), 4);
    Wort(s, 1, 2);
    Wort(s, 24, 2);
    Wort(s, 0, 4);
    Wort(s, nDaten, 4);
    Wort(s, 2835, 4);
    Wort(s, 2835, 4);
    Wort(s, 0, 4);
    Wort(s, 0, 4);
    for (int y = m_nHoehe - 1; y >= 0; --y)
    {
        for (int x = 0; x < m_nBreite; ++x)
        {
            const TColor c = Pixel(x, y);
            s.push_back(static_cast<char>((c >> 16) & 0xFF));  // blue
            s.push_back(static_cast<char>((c >> 8) & 0xFF));   // green
            s.push_back(static_cast<char>(c & 0xFF));          // red
        }
        s.append(nZeile - static_cast<std::uint32_t>(m_nBreite) * 3, '\0');
    }
    return s;
}

} // namespace NobexKavPreview
