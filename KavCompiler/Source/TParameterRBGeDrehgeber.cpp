/*
 * Writes eight values for the rotary knob and its button, mixing constants with project settings.
 * Einlesen loads the settings through the base class and fills abFest; Erstellen then interleaves
 * both in a fixed order, so it needs Einlesen to have run.
 */
#include "TParameterRBGeDrehgeber.h"

#include "RBGeEnumFehler.h"
#include "TAsmBlock.h"
#include "TCompilerLog.h"

namespace KavCompiler {

TParameterRBGeDrehgeber::TParameterRBGeDrehgeber(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nModulHandle(nHandleArg)
{
}

TParameterRBGeDrehgeber::~TParameterRBGeDrehgeber() = default;

void TParameterRBGeDrehgeber::Einlesen()
{
    CompilerLogEintrag("TParameterRBGeDrehgeber::Einlesen()");
    TDbParameterRBGAllgemein::Einlesen(Compiler);
    abFest = {30, 5, 10, 5, 10};
}

void TParameterRBGeDrehgeber::Erstellen()
{
    CompilerLogEintrag("TParameterRBGeDrehgeber::Erstellen()");
    Block->AddData(abFest[0]);
    Block->AddData(abFest[1]);
    // The two times go out as read, between the second and third constants.
    Block->AddData(bZeitLangerTastendruck);
    Block->AddData(bZeitServiceModus);
    // The stored scale runs against the setting: 0 becomes 3, 1 becomes 2 and 2 becomes 1. Another
    // setting is the finding, so 0 is not a regular code.
    std::uint8_t bCode = 0;
    switch (eEmpfindlichkeitDrehknopf)
    {
    case 0: bCode = 3; break;
    case 1: bCode = 2; break;
    case 2: bCode = 1; break;
    default:
        EnumNichtUnterstuetzt("TParameterRBGeDrehgeber::Erstellen()", "TEnumEmpfindlichkeitDrehknopf",
                              static_cast<std::int8_t>(eEmpfindlichkeitDrehknopf));
    }
    Block->AddData(bCode);
    Block->AddData(abFest[2]);
    Block->AddData(abFest[3]);
    Block->AddData(abFest[4]);
}

} // namespace KavCompiler
