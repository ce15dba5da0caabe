/*
 * Both stream directions run through Convert, which reads one fixed-size glyph at a time, hands it
 * to the glyph function it got as a member pointer and appends the result to the output. The glyph
 * functions work byte by byte with the Mirror helpers, since the two formats count rows from
 * opposite ends of a byte. No state is kept between calls.
 */
#include "TCharSetConverter.h"

#include "Exception.h"
#include "TMemoryStream.h"

namespace NobexKavPreview {

std::uint8_t TCharSetConverter::Mirror(std::uint8_t b)
{
    std::uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1u << i))
            r = static_cast<std::uint8_t>(r | (0x80u >> i));
    return r;
}

std::uint8_t TCharSetConverter::MirrorShift(std::uint8_t b, int n)
{
    return static_cast<std::uint8_t>(Mirror(b) >> n);
}

std::uint8_t TCharSetConverter::MirrorMaskShift(std::uint8_t b, std::uint8_t bMaske, int n)
{
    return static_cast<std::uint8_t>((Mirror(b) & bMaske) >> n);
}

bool TCharSetConverter::GlyphToZarn(const std::uint8_t* e, std::uint8_t* z) const
{
    if (e == nullptr || z == nullptr)
        return false;
    for (int k = 0; k < 6; ++k)
        z[k] = Mirror(e[2 * k]);
    // Bits 0 and 1 of each odd byte mirror to bits 7 and 6, and the shift moves them to their
    // column's pair: e[3] = 0x01 gives 0x80 >> 2 = 0x20. Nothing is masked here, so bits 2-7 of
    // the odd bytes must be 0 or they can spill into another column's pair.
    z[6] = static_cast<std::uint8_t>(Mirror(e[1]) | MirrorShift(e[3], 2) | MirrorShift(e[5], 4) | MirrorShift(e[7], 6));
    z[7] = static_cast<std::uint8_t>(Mirror(e[9]) | MirrorShift(e[11], 2));
    return true;
}

bool TCharSetConverter::GlyphFromZarn(const std::uint8_t* z, std::uint8_t* e) const
{
    if (z == nullptr || e == nullptr)
        return false;
    for (int k = 0; k < 6; ++k)
        e[2 * k] = Mirror(z[k]);
    // The mask picks one column's pair after mirroring: z[6] = 0x20 mirrors to 0x04, passes 0x0C
    // and, shifted by 2, gives e[3] = 0x01.
    e[1] = MirrorMaskShift(z[6], 0x03, 0);
    e[3] = MirrorMaskShift(z[6], 0x0C, 2);
    e[5] = MirrorMaskShift(z[6], 0x30, 4);
    e[7] = MirrorMaskShift(z[6], 0xC0, 6);
    e[9] = MirrorMaskShift(z[7], 0x03, 0);
    e[11] = MirrorMaskShift(z[7], 0x0C, 2);
    return true;
}

bool TCharSetConverter::Convert(TStream* pIn, TMemoryStream* pOut, AnsiString& sFehler, int nEin, int nAus,
                                bool (TCharSetConverter::*fnGlyph)(const std::uint8_t*, std::uint8_t*) const) const
{
    if (pIn == nullptr || pOut == nullptr)
        return false;
    // The two streams must be different ones: the output is emptied before the first read.
    pIn->SetPosition(0);
    pOut->Clear();
    try
    {
        for (;;)
        {
            std::uint8_t aEin[12] = {};
            std::uint8_t aAus[12] = {};
            const int n = pIn->Read(aEin, nEin);
            if (n == 0)
                return true;
            // A short read counts as a cut glyph. The end is a read of 0 bytes, so an empty input
            // succeeds with an empty output.
            if (n != nEin)
            {
                sFehler = "Reading Stream: " + AnsiString(nEin) + " Bytes expected, " + AnsiString(n) +
                          " Bytes received";
                return false;
            }
            (this->*fnGlyph)(aEin, aAus);
            pOut->WriteBuffer(aAus, nAus);
        }
    }
    catch (const EWriteError& e)
    {
        sFehler = e.Message;
        return false;
    }
}

bool TCharSetConverter::ConvertToZarn(TStream* pIn, TMemoryStream* pOut, AnsiString& sFehler) const
{
    return Convert(pIn, pOut, sFehler, 12, 8, &TCharSetConverter::GlyphToZarn);
}

bool TCharSetConverter::ConvertFromZarn(TStream* pIn, TMemoryStream* pOut, AnsiString& sFehler) const
{
    return Convert(pIn, pOut, sFehler, 8, 12, &TCharSetConverter::GlyphFromZarn);
}

bool _ConvertZeichensatzToZarnFormat(TStream* pIn, TMemoryStream* pOut, AnsiString& sFehler)
{
    return TCharSetConverter().ConvertToZarn(pIn, pOut, sFehler);
}

bool _ConvertZarnToZeichensatzFormat(TStream* pIn, TMemoryStream* pOut, AnsiString& sFehler)
{
    return TCharSetConverter().ConvertFromZarn(pIn, pOut, sFehler);
}

} // namespace NobexKavPreview
