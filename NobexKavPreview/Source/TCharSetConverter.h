// TCharSetConverter: converts the editor's 12-byte glyphs (six column words, low byte first) into the
// display controller's 8-byte glyphs and back, glyph by glyph and over whole streams.
//
// Controller glyph: bytes 0-5 are columns 0-5, rows 0-7 with row 0 in bit 7; byte 6 holds rows 8
// and 9 of columns 0-3 (column c: row 8 in bit 7-2c, row 9 in bit 6-2c); byte 7 those of columns 4
// and 5 in bits 7-4. Editor glyph: byte 2k rows 0-7 of column k (row r in bit r), byte 2k+1 rows 8
// and 9 in bits 0 and 1.
#pragma once

#include <cstdint>

#include "AnsiString.h"

class TStream;
class TMemoryStream;

namespace NobexKavPreview {

class TCharSetConverter
{
public:
    // Editor glyphs to controller glyphs; a trailing part of a glyph gives sFehler and false (the
    // whole glyphs before it stay converted). Missing streams: false, sFehler unchanged.
    bool ConvertToZarn(TStream* pIn, TMemoryStream* pOut, AnsiString& sFehler) const;
    // The reverse.
    bool ConvertFromZarn(TStream* pIn, TMemoryStream* pOut, AnsiString& sFehler) const;

    bool GlyphToZarn(const std::uint8_t* e, std::uint8_t* z) const;
    bool GlyphFromZarn(const std::uint8_t* z, std::uint8_t* e) const;

    static std::uint8_t Mirror(std::uint8_t b);
    static std::uint8_t MirrorShift(std::uint8_t b, int n);
    static std::uint8_t MirrorMaskShift(std::uint8_t b, std::uint8_t bMaske, int n);

private:
    bool Convert(TStream* pIn, TMemoryStream* pOut, AnsiString& sFehler, int nEin, int nAus,
                 bool (TCharSetConverter::*fnGlyph)(const std::uint8_t*, std::uint8_t*) const) const;
};

// Editor glyphs (as _LoadS19ToHexStream gives them) to the controller's 2048 bytes, and back.
bool _ConvertZeichensatzToZarnFormat(TStream* pIn, TMemoryStream* pOut, AnsiString& sFehler);
bool _ConvertZarnToZeichensatzFormat(TStream* pIn, TMemoryStream* pOut, AnsiString& sFehler);

} // namespace NobexKavPreview
