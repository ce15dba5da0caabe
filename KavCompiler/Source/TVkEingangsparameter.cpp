// TVkEingangsparameter: nothing to read or write yet.
#include "TVkEingangsparameter.h"

namespace KavCompiler {

TVkEingangsparameter::TVkEingangsparameter(TCompiler* pCompiler)
    : Compiler(pCompiler)
{
}

TVkEingangsparameter::~TVkEingangsparameter() = default;

void TVkEingangsparameter::Einlesen()
{
}

void TVkEingangsparameter::Erstellen()
{
}

} // namespace KavCompiler
