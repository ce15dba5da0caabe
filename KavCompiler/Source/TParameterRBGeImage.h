// TParameterRBGeImage: the background picture of display level 0 - a one-bit image of 133 x 48
// pixels in six pages of 133 bytes (bit 7 the page's top row), with its 17-byte header; 815 bytes.
//
// The picture is the compiler's background-image stream: an uncompressed BMP of 1 bit per pixel,
// 133 pixels wide and at least 48 rows high (bottom-up or top-down), rows padded to 20 bytes; its
// first 48 rows in the file are used, and colour index 0 gives a dark pixel. Any other file is a
// finding "Ungültiges Hintergrundbild: ..." (it used to give a garbage picture and success). No
// stream gives the empty picture.
#pragma once

#include "TDbParameterRBGDisplayEbene0.h"

#include <array>
#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGeImage : public TDbParameterRBGDisplayEbene0
{
public:
    static constexpr int nBreite = 133;
    static constexpr int nHoehe = 48;
    static constexpr int nSeiten = 6;
    static constexpr int nBmpZeile = 20;

    TParameterRBGeImage(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TParameterRBGeImage();
    TParameterRBGeImage(const TParameterRBGeImage&) = delete;
    TParameterRBGeImage& operator=(const TParameterRBGeImage&) = delete;

    void Einlesen();
    void Erstellen();
    void SetPixel(int x, int y, bool bAn);

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nHandle = 0;
    std::uint8_t eBlinkend = 0;
    std::uint8_t eInvers = 0;
    AnsiString sKopf;
    std::uint8_t bBreite = 0;
    std::uint8_t bHoehe = 0;
    std::uint8_t bSeiten = 0;
    std::array<std::uint8_t, nSeiten * nBreite> abPixel{};

private:
    void BildEinlesen();
};

} // namespace KavCompiler
