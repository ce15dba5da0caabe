// TVariablenTabelle: building the variable table.
#include "TVariablenTabelle.h"

#include "CompilerFehler.h"
#include "RBGeEnumFehler.h"
#include "TAsmBlock.h"
#include "TCompilerLog.h"

#include <algorithm>

namespace KavCompiler {

namespace {

// Turns the variable rows into the variable block. Einlesen loads the rows through the base class;
// Erstellen then writes the head word and hands the rows, in number order, to
// ErstellenVariablenDeskriptor, which appends six bytes for each. A value outside the supported
// enum codes ends in this helper, which does not return, so the code after a check can rely on the
// value.
[[noreturn]] void EnumFehler(const char* sEnum, std::uint8_t bWert,
                             const std::source_location& Ort = std::source_location::current())
{
    EnumNichtUnterstuetzt("TVariablenTabelle::ErstellenVariablenDeskriptor()", sEnum, static_cast<std::int8_t>(bWert),
                          Ort);
}

} // namespace

TVariablenTabelle::TVariablenTabelle(TCompiler* pCompiler, TAsmBlock* pBlock) : Compiler(pCompiler), Block(pBlock)
{
}

void TVariablenTabelle::Einlesen()
{
    CompilerLogEintrag("TVariablenTabelle::Einlesen()");
    TDbVariablenTabelle::Einlesen(Compiler);
}

void TVariablenTabelle::Erstellen()
{
    CompilerLogEintrag("TVariablenTabelle::Erstellen()");
    // By number, stable; the reader numbers the rows 0 to n - 1, so this is the reading order.
    std::vector<const TDbKavVariable*> Sortiert;
    for (const TDbKavVariable& Zeile : Variablen)
        Sortiert.push_back(&Zeile);
    // The descriptors carry no number of their own; only their order in the block ties them to
    // wNr, so this sort must come before the write loop.
    std::stable_sort(Sortiert.begin(), Sortiert.end(),
                     [](const TDbKavVariable* a, const TDbKavVariable* b) { return a->wNr < b->wNr; });
    const std::uint16_t wHoechste = Sortiert.empty() ? 0 : Sortiert.back()->wNr;
    // An empty table still gets the word 1, the same as a table that holds only variable 0.
    Block->AddData(static_cast<std::uint16_t>(wHoechste + 1));
    for (const TDbKavVariable* pZeile : Sortiert)
        ErstellenVariablenDeskriptor(*pZeile);
}

void TVariablenTabelle::ErstellenVariablenDeskriptor(const TDbKavVariable& Zeile)
{
    CompilerLogEintrag("TVariablenTabelle::ErstellenVariablenDeskriptor()");
    std::uint16_t wSpeicher = Zeile.wAdresse;
    switch (Zeile.eMemoryDirection)
    {
    case 0:
    case 4: break;
    // Address 10 gives the memory word 90; the sum is cut to 16 bits.
    case 3: wSpeicher = static_cast<std::uint16_t>(Zeile.wAdresse + 80); break;
    default: EnumFehler("TEnumMemoryDirection", Zeile.eMemoryDirection);
    }
    Block->AddData(wSpeicher);
    Block->AddData(Zeile.wFunctionNumber);

    // The priority has only bits 0-1; a larger value would run into the Bool4 bit.
    if (Zeile.eTransmissionPriority > 3)
        EnumFehler("TEnumTransmissionPriority", Zeile.eTransmissionPriority);
    std::uint8_t bFlags = Zeile.eTransmissionPriority;
    // The mask keeps a flag to its own bit. Priority 3 with Bool4, direction 3 and Bool3 set gives
    // 3 + 4 + 32 + 128 = 0xA7.
    bFlags |= static_cast<std::uint8_t>((Zeile.bBool4 & 1) << 2);
    bFlags |= static_cast<std::uint8_t>((Zeile.bBool5 & 1) << 3);
    bFlags |= static_cast<std::uint8_t>((Zeile.bBool7 & 1) << 4);
    // Direction 4 passes the memory word but has no direction bit: refused here, after the words.
    switch (Zeile.eMemoryDirection)
    {
    case 0: break;
    case 3: bFlags |= 1 << 5; break;
    default: EnumFehler("TEnumMemoryDirection", Zeile.eMemoryDirection);
    }
    bFlags |= static_cast<std::uint8_t>((Zeile.bBool6 & 1) << 6);
    bFlags |= static_cast<std::uint8_t>((Zeile.bBool3 & 1) << 7);
    Block->AddData(bFlags);

    const int eSize = Zeile.eSizeType;
    // The size codes have gaps, so 15 to 21 and 23 to 32 are refused as well as anything above 33.
    if (!((eSize >= 0 && eSize <= 14) || eSize == 22 || eSize == 33))
        EnumFehler("TEnumSizeType", Zeile.eSizeType);
    Block->AddData(Zeile.eSizeType);
}

} // namespace KavCompiler
