// TVkAusgangsparameter: nothing to read or write yet.
#include "TVkAusgangsparameter.h"

namespace KavCompiler {

TVkAusgangsparameter::TVkAusgangsparameter(TCompiler* pCompiler)
    : Compiler(pCompiler)
{
}

TVkAusgangsparameter::~TVkAusgangsparameter() = default;

void TVkAusgangsparameter::Einlesen()
{
}

void TVkAusgangsparameter::Erstellen()
{
}

} // namespace KavCompiler
