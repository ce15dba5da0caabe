// TDispBitmap: a canvas of the drawing classes over a small picture of its own (one colour per
// pixel), written out as a 24-bit BMP file's bytes - the glyph pictures of the printed
// documentation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TDispCanvas.h"

namespace NobexKavPreview {

class TDispBitmap : public TDispCanvas
{
public:
    // A picture of nBreite x nHoehe pixels filled with nFarbe; the brush starts in that colour.
    TDispBitmap(int nBreite, int nHoehe, TColor nFarbe = clWhite);

    // Fills the part of r inside the picture with the brush colour.
    void FillRect(const TRect& r) override;
    TColor Pixel(int x, int y) const { return m_aPixel[static_cast<std::size_t>(y * m_nBreite + x)]; }
    int GetWidth() const { return m_nBreite; }
    int GetHeight() const { return m_nHoehe; }
    // The picture as a BMP file: 24 bits per pixel, rows bottom-up padded to four bytes.
    std::string BmpBytes() const;

private:
    int m_nBreite;
    int m_nHoehe;
    std::vector<TColor> m_aPixel;
};

} // namespace NobexKavPreview
