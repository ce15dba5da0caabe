// TMonoBild: the panel's display pictures as monochrome bitmaps - reading an uncompressed BMP file
// of 1 to 32 bits per pixel, turning it into 1 bit (white where the grey value is 128 or more),
// widening it with white, and writing it as a 1-bit BMP (palette 0 black, 1 white, 62-byte header,
// rows padded to four bytes; 133 x 48 gives 1022 bytes).
//
// Pixels are kept top row first, true for white. Lesen refuses anything but an uncompressed BMP
// with a Exception naming what is wrong; nothing is read half.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AnsiString.h"

namespace KavConfig {

class TMonoBild
{
public:
    TMonoBild() = default;
    // An all-black picture of that size.
    TMonoBild(int nBreite, int nHoehe);

    // Reads the bytes of a BMP file; Exception for a file that is no uncompressed BMP.
    static TMonoBild Lesen(const std::vector<std::uint8_t>& aDaten);
    // The 1-bit BMP file of the picture.
    std::vector<std::uint8_t> Schreiben() const;

    int Breite() const { return m_nBreite; }
    int Hoehe() const { return m_nHoehe; }
    // Bits per pixel of the file it was read from (1 for a picture made here).
    int FarbTiefe() const { return m_nFarbTiefe; }
    bool Weiss(int x, int y) const { return m_aWeiss[static_cast<std::size_t>(y) * m_nBreite + x] != 0; }
    void SetWeiss(int x, int y, bool b) { m_aWeiss[static_cast<std::size_t>(y) * m_nBreite + x] = b ? 1 : 0; }
    // To the size, the picture kept at the top left, new pixels white.
    void Groesse(int nBreite, int nHoehe);

private:
    int m_nBreite = 0;
    int m_nHoehe = 0;
    int m_nFarbTiefe = 1;
    std::vector<std::uint8_t> m_aWeiss;
};

} // namespace KavConfig
