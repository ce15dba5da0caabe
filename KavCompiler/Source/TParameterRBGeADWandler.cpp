/*
 * Sets a fixed header and characteristic in Einlesen and writes them out in Erstellen. Einlesen
 * has to run first: until then the members hold zeros, and Erstellen would write a block of the
 * same length made of them.
 */
#include "TParameterRBGeADWandler.h"

#include "TAsmBlock.h"
#include "TCompilerLog.h"

namespace KavCompiler {

namespace {
// Raw readings of the 26 points, given point by point (not computed).
constexpr std::int16_t anRoh[TParameterRBGeADWandler::nPunkte] = {
    -1956, -1173, -391, 391,   1172,  1953,  2733,  3513,  4292,  5071,  5850,  6627,  7405,
    8182,  8959,  9735, 10510, 11286, 12060, 12835, 13608, 14382, 15155, 15927, 16699, 17470};
} // namespace

TParameterRBGeADWandler::TParameterRBGeADWandler(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nModulHandle(nHandleArg)
{
}

TParameterRBGeADWandler::~TParameterRBGeADWandler() = default;

void TParameterRBGeADWandler::Einlesen()
{
    CompilerLogEintrag("TParameterRBGeADWandler::Einlesen()");
    wKopf1 = 0;
    wKopf2 = 10;
    wKopf3 = 6000;
    bKopf4 = 4;
    // The values rise by 200 per point, from -500 at k = 0 to 4500 at k = 25, paired by position
    // with anRoh.
    for (int k = 0; k < nPunkte; ++k)
        Kennlinie[static_cast<std::size_t>(k)] = {anRoh[k], static_cast<std::int16_t>(-500 + 200 * k)};
}

void TParameterRBGeADWandler::Erstellen()
{
    CompilerLogEintrag("TParameterRBGeADWandler::Erstellen()");
    Block->AddData(wKopf1);
    Block->AddData(wKopf2);
    Block->AddData(wKopf3);
    Block->AddData(bKopf4);
    for (const tagPunkt& p : Kennlinie)
    {
        // The cast keeps the bit pattern, so the first reading, -1956, goes out as 0xF85C.
        Block->AddData(static_cast<std::uint16_t>(p.nRoh));
        Block->AddData(static_cast<std::uint16_t>(p.nWert));
    }
}

} // namespace KavCompiler
