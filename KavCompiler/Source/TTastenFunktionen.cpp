// TTastenFunktionen: nothing to read or write yet.
#include "TTastenFunktionen.h"

namespace KavCompiler {

TTastenFunktionen::TTastenFunktionen(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nModulHandleArg, std::uint16_t wModulTypArg)
    : Compiler(pCompiler), Block(pBlockArg), nModulHandle(nModulHandleArg), wModulTyp(wModulTypArg)
{
}

TTastenFunktionen::~TTastenFunktionen() = default;

void TTastenFunktionen::Einlesen()
{
}

void TTastenFunktionen::Erstellen()
{
}

} // namespace KavCompiler
