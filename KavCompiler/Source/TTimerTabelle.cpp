// TTimerTabelle: building the timer table.
#include "TTimerTabelle.h"

#include "CompilerFehler.h"
#include "RBGeEnumFehler.h"
#include "TAsmBlock.h"
#include "TCompilerLog.h"
#include "TFunktionen.h"

namespace KavCompiler {

// Writes the timer rows into the block as a count followed by one six-byte descriptor per row.
// Einlesen fills the rows through the base class; Erstellen writes each row's module index as it
// stands, so the key functions that stamp it must have been built before.
TTimerTabelle::TTimerTabelle(TCompiler* pCompiler, TAsmBlock* pBlock) : Compiler(pCompiler), Block(pBlock)
{
}

void TTimerTabelle::Einlesen()
{
    CompilerLogEintrag("TTimerTabelle::Einlesen()");
    TDbTimerTabelle::Einlesen(Compiler);
}

void TTimerTabelle::Erstellen()
{
    CompilerLogEintrag("TTimerTabelle::Erstellen()");
    // The count comes from nAnzahl but the descriptors from Timer, so the two have to agree.
    Block->AddData(static_cast<std::uint16_t>(nAnzahl));
    for (const TDbKavTimer& Zeile : Timer)
        ErstellenTimerDescriptor(Zeile);
}

void TTimerTabelle::ErstellenTimerDescriptor(const TDbKavTimer& Zeile)
{
    CompilerLogEintrag("TTimerTabelle::ErstellenTimerDescriptor()");
    std::uint16_t wSpeicher = Zeile.wAdresse;
    switch (Zeile.eMemoryDirection)
    {
    case 0:
    case 4: break;
    // Direction 3 is moved up by 80 words: address 10 is written as 90.
    case 3: wSpeicher = static_cast<std::uint16_t>(Zeile.wAdresse + 80); break;
    default:
        EnumNichtUnterstuetzt("TTimerTabelle::ErstellenTimerDescriptor()", "TEnumMemoryDirection",
                              static_cast<std::int8_t>(Zeile.eMemoryDirection));
    }
    Block->AddData(wSpeicher);
    Block->AddData(Zeile.wModulIndex);

    std::uint8_t bCode = 0;
    switch (Zeile.eTime)
    {
    case 4: bCode = 0; break;
    case 12: bCode = 1; break;
    case 19: bCode = 2; break;
    default:
        CompilerFehler("TTimerTabelle::ErstellenTimerDescriptor()", "Dieses enum 'TEnumTime' wird nicht unterstuetzt!");
    }
    std::uint8_t bGepackt = 0;
    TFunktionen::SetBitfeld(bGepackt, 3, 0, bCode);
    // The function number is split over two bytes: 0x103 with time code 2 gives 0x0A here,
    // followed by 0x03.
    TFunktionen::SetBitfeld(bGepackt, 4, 3, static_cast<std::uint32_t>(Zeile.wFunctionNumber >> 8));
    Block->AddData(bGepackt);
    Block->AddData(static_cast<std::uint8_t>(Zeile.wFunctionNumber));
}

} // namespace KavCompiler
