// TParameterRBGeAlarm: the display processor's alarm parameters. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;
class TParameterRBGAlarm;

class TParameterRBGeAlarm
{
public:
    TParameterRBGeAlarm(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg, TParameterRBGAlarm* pRBGAlarmArg);
    ~TParameterRBGeAlarm();
    TParameterRBGeAlarm(const TParameterRBGeAlarm&) = delete;
    TParameterRBGeAlarm& operator=(const TParameterRBGeAlarm&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nHandle = 0;
    TParameterRBGAlarm* RBGAlarm = nullptr;
};

} // namespace KavCompiler
