#include "TParameterRBGeHeizungsUhr.h"

#include "TAsmBlock.h"

namespace KavCompiler {

TParameterRBGeHeizungsUhr::TParameterRBGeHeizungsUhr(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nModulHandle(nHandleArg)
{
}

TParameterRBGeHeizungsUhr::~TParameterRBGeHeizungsUhr() = default;

void TParameterRBGeHeizungsUhr::Einlesen()
{
}

void TParameterRBGeHeizungsUhr::Erstellen()
{
    Block->AddData(static_cast<std::uint8_t>(0xFF));
}

} // namespace KavCompiler
