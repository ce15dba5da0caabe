#include "TParameterRBGeDrehgeber.h"

#include "TAsmBlock.h"

namespace KavCompiler {

TParameterRBGeDrehgeber::TParameterRBGeDrehgeber(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nModulHandle(nHandleArg)
{
}

TParameterRBGeDrehgeber::~TParameterRBGeDrehgeber() = default;

void TParameterRBGeDrehgeber::Einlesen()
{
    TRBGeAllgemeinLeser::Einlesen(Compiler);
    abFest = {30, 5, 10, 5, 10};
}

void TParameterRBGeDrehgeber::Erstellen()
{
    Block->AddData(abFest[0]);
    Block->AddData(abFest[1]);
    Block->AddData(bLangerTastendruck);
    Block->AddData(bServiceTastendruck);
    std::uint8_t bCode = 0;
    switch (eEmpfindlichkeit)
    {
    case 0: bCode = 3; break;
    case 1: bCode = 2; break;
    case 2: bCode = 1; break;
    default:
        EnumNichtUnterstuetzt("TParameterRBGeDrehgeber::Erstellen()", "TEnumEmpfindlichkeitDrehknopf",
                              static_cast<std::int8_t>(eEmpfindlichkeit));
    }
    Block->AddData(bCode);
    Block->AddData(abFest[2]);
    Block->AddData(abFest[3]);
    Block->AddData(abFest[4]);
}

} // namespace KavCompiler
