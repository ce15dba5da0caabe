/*
 * Logs both phases; reading takes in nothing, and writing appends a single byte to the display
 * block.
 */
#include "TParameterRBGeHeizungsUhr.h"

#include "TAsmBlock.h"
#include "TCompilerLog.h"

namespace KavCompiler {

TParameterRBGeHeizungsUhr::TParameterRBGeHeizungsUhr(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nModulHandle(nHandleArg)
{
}

TParameterRBGeHeizungsUhr::~TParameterRBGeHeizungsUhr() = default;

void TParameterRBGeHeizungsUhr::Einlesen()
{
    CompilerLogEintrag("TParameterRBGeHeizungsUhr::Einlesen()");
}

void TParameterRBGeHeizungsUhr::Erstellen()
{
    CompilerLogEintrag("TParameterRBGeHeizungsUhr::Erstellen()");
    // The cast picks the one-byte form of AddData; a bare 0xFF is an int.
    Block->AddData(static_cast<std::uint8_t>(0xFF));
}

} // namespace KavCompiler
