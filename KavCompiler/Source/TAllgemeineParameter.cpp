// TAllgemeineParameter: nothing to read or write yet.
#include "TAllgemeineParameter.h"

namespace KavCompiler {

TAllgemeineParameter::TAllgemeineParameter(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nModulHandleArg, std::uint16_t wModulTypArg)
    : Compiler(pCompiler), Block(pBlockArg), nModulHandle(nModulHandleArg), wModulTyp(wModulTypArg)
{
}

TAllgemeineParameter::~TAllgemeineParameter() = default;

void TAllgemeineParameter::Einlesen()
{
}

void TAllgemeineParameter::Erstellen()
{
}

} // namespace KavCompiler
