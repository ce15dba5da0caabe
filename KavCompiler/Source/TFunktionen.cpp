// TFunktionen: bit-field writers and block filler.
#include "TFunktionen.h"

#include "TAsmBlock.h"
#include "TAsmKlasse.h"
#include "TCompilerLog.h"

namespace KavCompiler {

namespace {

// Merges a value into a run of bits of a byte or word, and pads blocks to the size of their class.
// Both SetBitfeld overloads end in this template: it builds a mask of nBreite ones, trims the
// value to it, moves both up to nPosition and replaces just the masked bits. Width 3, position 2,
// value 5 gives mask 0x1C and bits 0x14.
template <class T>
void Bitfeld(T& Ziel, int nBreite, int nPosition, std::uint32_t Wert)
{
    constexpr int nBits = 8 * sizeof(T);
    std::uint32_t dwMaske = 0;
    for (int i = 0; i < nBreite && i < nBits; ++i)
        dwMaske = dwMaske * 2 + 1;
    Wert &= dwMaske;
    for (int i = 0; i < nPosition && dwMaske != 0; ++i)
    {
        // Trimming to the target's width at each step drops what leaves the top: width 2 at
        // position 7 of a byte leaves mask 0x80.
        dwMaske = (dwMaske << 1) & ((1u << nBits) - 1u);
        Wert = (Wert << 1) & ((1u << nBits) - 1u);
    }
    Ziel = static_cast<T>((Ziel & ~dwMaske) | Wert);
}

} // namespace

void TFunktionen::SetBitfeld(std::uint8_t& bZiel, int nBreite, int nPosition, std::uint32_t Wert)
{
    CompilerLogEintrag("TFunktionen::SetBitfeld()");
    Bitfeld(bZiel, nBreite, nPosition, Wert);
}

void TFunktionen::SetBitfeld(std::uint16_t& wZiel, int nBreite, int nPosition, std::uint32_t Wert)
{
    CompilerLogEintrag("TFunktionen::SetBitfeld()");
    Bitfeld(wZiel, nBreite, nPosition, Wert);
}

void TFunktionen::BlockAuffuellen(TAsmBlock* pBlock, std::uint8_t bFuellByte)
{
    CompilerLogEintrag("TFunktionen::BlockAuffuellen()");
    while (pBlock->Laenge() < pBlock->Klasse()->Groesse())
        pBlock->AddData(bFuellByte);
}

} // namespace KavCompiler
