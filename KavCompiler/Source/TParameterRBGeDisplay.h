// TParameterRBGeDisplay: the display block - eight bytes of display settings, the 17-byte font header
// ("LCDFont 1.0") and the 2048 bytes of the character set; 2073 bytes.
//
// The character set is the compiler's character-set stream (2048 bytes of controller glyphs); when it
// cannot deliver them, the default character set is taken and a warning box says so.
#pragma once

#include "TDbParameterRBGAllgemein.h"

#include <array>
#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGeDisplay : public TDbParameterRBGAllgemein
{
public:
    TParameterRBGeDisplay(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TParameterRBGeDisplay();
    TParameterRBGeDisplay(const TParameterRBGeDisplay&) = delete;
    TParameterRBGeDisplay& operator=(const TParameterRBGeDisplay&) = delete;

    void Einlesen();
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nModulHandle = 0;
    std::uint8_t bFest0 = 0;
    std::uint8_t bFest1 = 0;
    std::uint8_t bFest6 = 0;
    AnsiString sKopf;
    std::uint16_t wAnzahlZeichen = 0;
    std::uint8_t bBytesProZeichen = 0;
    std::uint8_t bBreite = 0;
    std::uint8_t bHoehe = 0;
    std::array<std::uint8_t, 2048> abZeichen{};
};

} // namespace KavCompiler
