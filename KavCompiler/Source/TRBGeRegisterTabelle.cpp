/*
 * Writes one descriptor for each register row of target system 2 or 3. Erstellen resets both RAM
 * counters and the descriptor count, then passes the rows in table order to
 * ErstellenRegisterDescriptor. That method takes the address from a fixed table or from one of the
 * counters, so the row order decides where the counted registers lie.
 */
#include "TRBGeRegisterTabelle.h"

#include "CompilerFehler.h"
#include "RBGeEnumFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TRegisterTabelle.h"

namespace KavCompiler {

namespace {

struct tagFesterPlatz
{
    std::uint8_t bArt;
    std::uint32_t dwAdresse;
};

// Registers 0 to 45 in the display firmware's memory map (8 and 9 share 0x6 of kind 1).
constexpr tagFesterPlatz aFestePlaetze[46] = {
    {2, 0x1DFF4}, {1, 0x0},   {0, 0xB00},  {1, 0x1},   {1, 0x2},   {0, 0xB02}, {0, 0xB06}, {0, 0xB08},
    {1, 0x6},     {1, 0x6},   {1, 0x7},    {1, 0xF},   {1, 0x17},  {1, 0x19},  {1, 0x1B},  {1, 0x23},
    {1, 0x2B},    {1, 0x33},  {1, 0x3B},   {1, 0x43},  {0, 0xB0A}, {0, 0xB0C}, {0, 0xB0E}, {0, 0xB0F},
    {0, 0xB10},   {0, 0xB12}, {0, 0xB14},  {0, 0xB16}, {0, 0xB18}, {0, 0xB1A}, {0, 0xB1C}, {0, 0xB1D},
    {0, 0xB1E},   {0, 0xB1F}, {0, 0xB22},  {0, 0xB25}, {0, 0xB26}, {0, 0xB27}, {0, 0xB28}, {0, 0xB29},
    {0, 0xB2D},   {0, 0xB31}, {0, 0xB34},  {0, 0xB36}, {0, 0xB38}, {0, 0xB39},
};
constexpr tagFesterPlatz Register254 = {0, 0x10E8};

bool GroesseErlaubt(std::int8_t e)
{
    // An accepted value is used twice, as the descriptor's size byte and as the step of the RAM
    // counters. Size 0 passes, and such a register shares its address with the next one counted.
    return (e >= 0 && e <= 14) || e == 22 || e == 23 || e == 24 || e == 33;
}

} // namespace

TRBGeRegisterTabelle::TRBGeRegisterTabelle(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg)
{
}

TRBGeRegisterTabelle::~TRBGeRegisterTabelle() = default;

void TRBGeRegisterTabelle::Einlesen()
{
    CompilerLogEintrag("TRBGeRegisterTabelle::Einlesen()");
    TDbRegisterTabelle::Einlesen(Compiler);
}

void TRBGeRegisterTabelle::Erstellen()
{
    CompilerLogEintrag("TRBGeRegisterTabelle::Erstellen()");
    // Without this reset a second run would continue behind the addresses of the first and soon
    // hit the range checks.
    dwRamPosRegister = dwRamRegisterStart;
    dwRamPosZeilenregister = dwRamZeilenregisterStart;
    m_nDescriptoren = 0;
    for (const TDbKavRegister& Zeile : Compiler->RegisterTabelle->Register)
    {
        switch (Zeile.nZielsystem)
        {
        // Rows of target system 1 get no descriptor and move no counter.
        case 1:
            break;
        case 2:
        case 3:
            ErstellenRegisterDescriptor(Zeile);
            break;
        default:
            CompilerFehler("TRBGeRegisterTabelle::Erstellen()",
                           "Dieser Wert für TDbKavRegister:nZielsystem wird nicht unterstuetzt!"_ansi);
        }
    }
}

void TRBGeRegisterTabelle::ErstellenRegisterDescriptor(const TDbKavRegister& Zeile)
{
    CompilerLogEintrag("TRBGeRegisterTabelle::ErstellenRegisterDescriptor()");
    const char* const sWo = "TRBGeRegisterTabelle::ErstellenRegisterDescriptor()";
    // The block holds 204 descriptors; a 205th would be written past the class.
    if (m_nDescriptoren >= nMaxDescriptoren)
        CompilerFehler(sWo, "Zu viele Register für Raumbediengerät"_ansi);
    if (!GroesseErlaubt(Zeile.eSizeType))
        EnumNichtUnterstuetzt(sWo, "TEnumSizeType", static_cast<int>(Zeile.eSizeType));
    const auto bGroesse = static_cast<std::uint8_t>(Zeile.eSizeType);
    const std::int32_t n = Zeile.nRegisterNummer;
    tagFesterPlatz Platz{};
    if (n >= 0 && n <= 45)
        Platz = aFestePlaetze[n];
    else if (n == 254)
        Platz = Register254;
    else if (n >= 46 && n <= 57)
    {
        // The address is taken before the counter moves: if the first row here has size 2, it gets
        // 0xB3A and the next one 0xB3C.
        Platz = {0, dwRamPosRegister};
        dwRamPosRegister += bGroesse;
        // 46..57 share the 49 bytes up to the line registers; beyond them they would overlap.
        if (dwRamPosRegister > dwRamZeilenregisterStart)
            CompilerFehler(sWo, "Nicht genügend RAM für Registerwerte!"_ansi);
    }
    else if (n >= 58 && n <= 205)
    {
        Platz = {0, dwRamPosZeilenregister};
        dwRamPosZeilenregister += bGroesse;
        // The 148 line registers share 0x10E8 - 0xB6B = 1405 bytes, about 9 each, so a table of
        // large sizes can run out although each size is valid.
        if (dwRamPosZeilenregister > dwRamZeilenregisterEnde)
            CompilerFehler(sWo, "Nicht genügend RAM für Zeilenregisterwerte!"_ansi);
    }
    else
        CompilerFehler(sWo, "Ungültiger Wert für Registerwert-Speicherart! Wert: "_ansi + AnsiString(n));
    // All checks come before the first append, so a refused row leaves no partial descriptor. The
    // argument types set the widths: 1 + 1 + 4 = 6 bytes, and 204 of them fill 1224.
    Block->AddData(bGroesse);
    Block->AddData(Platz.bArt);
    Block->AddData(Platz.dwAdresse);
    ++m_nDescriptoren;
}

} // namespace KavCompiler
