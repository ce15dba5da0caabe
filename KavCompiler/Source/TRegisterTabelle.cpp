// TRegisterTabelle: building the bus-side register table.
#include "TRegisterTabelle.h"

#include "CompilerFehler.h"
#include "RBGeEnumFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TModulTabelle.h"

#include <algorithm>

namespace KavCompiler {

namespace {

// Turns the register rows read by the base class into block bytes in two phases, Einlesen first
// and Erstellen second. Erstellen writes the row count, sorts the rows in place and passes the
// rows of two target systems to ErstellenRegisterDescriptor. That method completes a row with its
// module's index and appends its fields in fixed order. The module table must already carry its
// final indexes by then, since they are copied from it.
bool GroessenTypGueltig(int eSizeType)
{
    // Codes in the gaps, such as 15 to 21 or 25 to 32, count as unknown, and so do negative ones.
    return (eSizeType >= 0 && eSizeType <= 14) || eSizeType == 22 || eSizeType == 23 || eSizeType == 24 ||
           eSizeType == 33;
}

} // namespace

TRegisterTabelle::TRegisterTabelle(TCompiler* pCompiler, TAsmBlock* pBlock) : Compiler(pCompiler), Block(pBlock)
{
}

void TRegisterTabelle::Einlesen()
{
    CompilerLogEintrag("TRegisterTabelle::Einlesen()");
    TDbRegisterTabelle::Einlesen(Compiler);
}

void TRegisterTabelle::Erstellen()
{
    CompilerLogEintrag("TRegisterTabelle::Erstellen()");
    // The count goes out before the rows are filtered, so with rows of target system 2 it is
    // higher than the number of entries that follow.
    Block->AddData(static_cast<std::uint16_t>(nAnzahl));
    std::stable_sort(Register.begin(), Register.end(), [](const TDbKavRegister& a, const TDbKavRegister& b) {
        if (a.bRegisterBasis != b.bRegisterBasis)
            return a.bRegisterBasis < b.bRegisterBasis;
        return a.bNummer < b.bNummer;
    });
    // The rows are taken by non-const reference because the descriptor step stores the module
    // index in them.
    for (TDbKavRegister& Zeile : Register)
    {
        switch (Zeile.nZielsystem)
        {
        case 1:
        case 3: ErstellenRegisterDescriptor(Zeile); break;
        case 2: break; // the display processor's own table
        default:
            CompilerFehler("TRegisterTabelle::Erstellen()",
                           "Dieser Wert für TDbKavRegister:nZielsystem wird nicht unterstuetzt!"_ansi);
        }
    }
}

void TRegisterTabelle::ErstellenRegisterDescriptor(TDbKavRegister& Zeile)
{
    CompilerLogEintrag("TRegisterTabelle::ErstellenRegisterDescriptor()");
    // A row whose parent matches no module keeps the index it already had; with several matches
    // the last one wins.
    if (Compiler->ModulTabelle)
        for (const TDbKavModul& Modul : Compiler->ModulTabelle->ModulListe)
            if (Modul.nHandle == Zeile.nParent)
                Zeile.wModulIndex = Modul.wModulIndex;

    Block->AddData(Zeile.bRegisterBasis);
    Block->AddData(Zeile.bNummer);
    // The offset is applied to a local copy, so the row keeps its own address. With direction 3,
    // address 0x0010 is written as 0x0060 and the memory flag is set; direction 4 sets the flag
    // but leaves the address alone.
    std::uint16_t wAdresse = Zeile.wWertAdresse;
    bool bSpeicherFlag = false;
    switch (Zeile.eMemoryDirection)
    {
    case 0: break;
    case 3: wAdresse = static_cast<std::uint16_t>(wAdresse + 0x50); bSpeicherFlag = true; break;
    case 4: bSpeicherFlag = true; break;
    default:
        EnumNichtUnterstuetzt("TRegisterTabelle::ErstellenRegisterDescriptor()", "TEnumMemoryDirection",
                              Zeile.eMemoryDirection);
    }
    Block->AddData(wAdresse);
    Block->AddData(Zeile.wModulIndex);
    Block->AddData(static_cast<std::uint16_t>(Zeile.nRegisterNummer));

    // Bits 0 and 1 are set in every entry. With Bool4 set and a memory direction, for example, the
    // byte becomes 0x03 + 0x04 + 0x20 = 0x27.
    std::uint8_t bFlags = 0x03;
    bFlags |= static_cast<std::uint8_t>((Zeile.bBool4 & 1) << 2);
    bFlags |= static_cast<std::uint8_t>((Zeile.bBool5 & 1) << 3);
    bFlags |= static_cast<std::uint8_t>((Zeile.bBool7 & 1) << 4);
    bFlags |= static_cast<std::uint8_t>((bSpeicherFlag ? 1 : 0) << 5);
    bFlags |= static_cast<std::uint8_t>((Zeile.bBool6 & 1) << 6);
    bFlags |= static_cast<std::uint8_t>((Zeile.bBool3 & 1) << 7);
    Block->AddData(bFlags);

    if (!GroessenTypGueltig(Zeile.eSizeType))
        EnumNichtUnterstuetzt("TRegisterTabelle::ErstellenRegisterDescriptor()", "TEnumSizeType", Zeile.eSizeType);
    Block->AddData(static_cast<std::uint8_t>(Zeile.eSizeType));
}

} // namespace KavCompiler
