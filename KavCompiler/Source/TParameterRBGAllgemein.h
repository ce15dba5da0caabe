// TParameterRBGAllgemein: the panel's general bus-side block "UserParameterRBGAllgemein" (64 bytes) -
// the panel's objects in fixed slots by identifier, polarity and alarm flags, modes, the master
// and alarm values, the controller status variable and the first register of the panel module.
// Gives the placed objects the panel's module number and their slot as RAM position.
//
// Build order: after the line, alarm and call blocks and the register table.
#pragma once

#include "TDbKavSystem.h"
#include "TDbParameterRBGAllgemein.h"
#include "TDbParameterRBGDisplayEbene0.h"

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGAllgemein : public TDbParameterRBGAllgemein, public TDbKavSystem, public TDbParameterRBGDisplayEbene0
{
public:
    static constexpr int nMaxObjekte = 23;

    TParameterRBGAllgemein(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TParameterRBGAllgemein();
    TParameterRBGAllgemein(const TParameterRBGAllgemein&) = delete;
    TParameterRBGAllgemein& operator=(const TParameterRBGAllgemein&) = delete;

    // Read phase: panel and display, system record, display level 0.
    void Einlesen();
    // Build phase: the 64 bytes, padded to the class.
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nHandle = 0;
};

} // namespace KavCompiler
