// Placeholder for the variable table while its own code is not there yet: it reads and writes
// nothing. It is weak, so the table's real definition replaces it without further change; this
// file goes once the table has its source.
#include "TVariablenTabelle.h"

namespace KavCompiler {

__attribute__((weak)) TVariablenTabelle::TVariablenTabelle(TCompiler* pCompiler, TAsmBlock* pBlock)
    : Compiler(pCompiler), Block(pBlock)
{
}
__attribute__((weak)) void TVariablenTabelle::Einlesen() {}
__attribute__((weak)) void TVariablenTabelle::Erstellen() {}

} // namespace KavCompiler
