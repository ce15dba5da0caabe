// TParameterRBGeAlarm: nothing to read or write yet.
#include "TParameterRBGeAlarm.h"

namespace KavCompiler {

TParameterRBGeAlarm::TParameterRBGeAlarm(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg, TParameterRBGAlarm* pRBGAlarmArg)
    : Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg), RBGAlarm(pRBGAlarmArg)
{
}

TParameterRBGeAlarm::~TParameterRBGeAlarm() = default;

void TParameterRBGeAlarm::Einlesen()
{
}

void TParameterRBGeAlarm::Erstellen()
{
}

} // namespace KavCompiler
