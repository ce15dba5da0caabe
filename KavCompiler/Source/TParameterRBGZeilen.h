// TParameterRBGZeilen: the bus-side display-line block "UserParameterRBGZeilen" - one 8-byte entry per
// line that needs a line register, in line-index order. Gives each such line its data point number
// (which is its line register number), and its objects and register record the panel's module
// number, RAM positions and register number 57 + that number.
//
// Build order: after the controller block, before the alarm and call blocks (which continue the data
// point count), the register table and the object table (which write what this builder sets).
#pragma once

#include "TDbParameterRBGZeilen.h"

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;
class TParameterRBGeDatenpunkt;

class TParameterRBGZeilen : public TDbParameterRBGZeilen
{
public:
    TParameterRBGZeilen(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg, TParameterRBGeDatenpunkt* pDatenpunktArg);
    ~TParameterRBGZeilen();
    TParameterRBGZeilen(const TParameterRBGZeilen&) = delete;
    TParameterRBGZeilen& operator=(const TParameterRBGZeilen&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table): ErstellenZeile for every row in order.
    void Erstellen();
    void ErstellenZeile(TDbKavRBGZeile& Zeile);

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nHandle = 0;
    TParameterRBGeDatenpunkt* Datenpunkt = nullptr;
};

} // namespace KavCompiler
