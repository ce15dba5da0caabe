// TParameterRBGeAnzeige: the display processor's presentation block: bar-graph and symbol style, backlight,
// brightness and the date and time forms; 11 bytes.
#pragma once

#include "TDbParameterRBGAllgemein.h"

#include <array>
#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGeAnzeige : public TDbParameterRBGAllgemein
{
public:
    TParameterRBGeAnzeige(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TParameterRBGeAnzeige();
    TParameterRBGeAnzeige(const TParameterRBGeAnzeige&) = delete;
    TParameterRBGeAnzeige& operator=(const TParameterRBGeAnzeige&) = delete;

    void Einlesen();
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    std::uint8_t eCBarGrDarstellung = 0;
    std::uint8_t eCBarGrInvers = 0;
    std::uint8_t eCBarGrArt = 0;
    std::uint8_t eCSymbInvers = 0;
    std::uint8_t eCSymbGefuellt = 0;
    std::uint16_t wBeleuchtungWert1 = 0;
    std::uint16_t wBeleuchtungWert2 = 0;
    std::uint8_t eCZAFormTrennzDatum = 0;
    std::uint8_t eCZAFormTrennzUhrz = 0;
};

} // namespace KavCompiler
