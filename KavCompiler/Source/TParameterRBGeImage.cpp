// TParameterRBGeImage: nothing to read or write yet.
#include "TParameterRBGeImage.h"

namespace KavCompiler {

TParameterRBGeImage::TParameterRBGeImage(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg)
{
}

TParameterRBGeImage::~TParameterRBGeImage() = default;

void TParameterRBGeImage::Einlesen()
{
}

void TParameterRBGeImage::Erstellen()
{
}

} // namespace KavCompiler
