// TParameterRBGLichtszenen: the bus-side light-scene block "UserParameterRBGLichtszenen" (50 bytes) -
// the delay, the scenes' call-object polarities, which outputs are one-byte objects, the objects of
// the twelve outputs, of the eight scene calls and of the extension input, the status variable and
// the delay timer. Gives these objects, the timer and the variable the panel's module number and
// the objects their RAM positions.
//
// Build order: after the general block, before the temperature block.
#pragma once

#include "TDbParameterLichtszenen.h"

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGLichtszenen : public TDbParameterLichtszenen, public TDbParameterRBGLichtszFkt
{
public:
    static constexpr int nMaxObjekte = 21;
    static constexpr int nMaxSzenen = 8;

    TParameterRBGLichtszenen(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TParameterRBGLichtszenen();
    TParameterRBGLichtszenen(const TParameterRBGLichtszenen&) = delete;
    TParameterRBGLichtszenen& operator=(const TParameterRBGLichtszenen&) = delete;

    // Read phase: the scene function, then the scenes.
    void Einlesen();
    // Build phase: every test first, then the 50 bytes. A scene number outside 1 to 8 or used twice
    // has no slot of its own and is a finding.
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nHandleModul = 0;
};

} // namespace KavCompiler
