// TParameterRBGAlarm: nothing to read or write yet.
#include "TParameterRBGAlarm.h"

namespace KavCompiler {

TParameterRBGAlarm::TParameterRBGAlarm(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg, TParameterRBGeDatenpunkt* pDatenpunktArg)
    : Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg), Datenpunkt(pDatenpunktArg)
{
}

TParameterRBGAlarm::~TParameterRBGAlarm() = default;

void TParameterRBGAlarm::Einlesen()
{
}

void TParameterRBGAlarm::Erstellen()
{
}

} // namespace KavCompiler
