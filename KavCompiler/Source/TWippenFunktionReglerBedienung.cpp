// TWippenFunktionReglerBedienung: the controller-operation rocker half record.
#include "TWippenFunktionReglerBedienung.h"

#include "CompilerFehler.h"
#include "RBGeEnumFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TFunktionen.h"

namespace KavCompiler {

// Builds the half record of a rocker side that toggles the controller's mode. Einlesen() takes the
// press command from the record and the status settings through nParent; Erstellen() lets the base
// class go first, appends five bytes of its own and ends with Auffuellen(). Einlesen() has to run
// before Erstellen(), which relies on the stored command and LED settings.
TWippenFunktionReglerBedienung::TWippenFunktionReglerBedienung(std::uint8_t bSeiteArg, TCompiler* pCompiler,
                                                               TAsmBlock* pBlock)
    : TTastenFunktionBasis(pCompiler, pBlock), bSeite(bSeiteArg)
{
    bFunktionsCode = 8;
}

void TWippenFunktionReglerBedienung::Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex)
{
    CompilerLogEintrag("TWippenFunktionReglerBedienung::Einlesen()");
    TTastenFunktionBasis::Einlesen(Ds, nIndex);
    TDbWippeStatus::Einlesen(Compiler->Src.get(), nParent);
    eBefehlDrueckenWippe = static_cast<std::uint8_t>(Ds.Param3 & 0xFF);
}

void TWippenFunktionReglerBedienung::Erstellen()
{
    CompilerLogEintrag("TWippenFunktionReglerBedienung::Erstellen()");
    constexpr const char* sWo = "TWippenFunktionReglerBedienung::Erstellen()";
    TTastenFunktionBasis::Erstellen();
    std::uint8_t b = 0;
    // The byte comes out as 0xF8 plus the three LED bits of this side: 0xF in bits 4 to 7 and 1 in
    // bit 3. An LED value of 2 gives 0xFA.
    TFunktionen::SetBitfeld(b, 4, 4, 0xF);
    TFunktionen::SetBitfeld(b, 1, 3, 1);
    TFunktionen::SetBitfeld(b, 3, 0, TDbWippeStatus::GetStatusLedByte(bSeite));
    Block->AddData(b);
    Block->AddData(static_cast<std::uint8_t>(0));
    if (eBefehlDrueckenWippe != 0)
        EnumNichtUnterstuetzt(sWo, "TEnumBefehlDrueckenWippe", static_cast<std::int8_t>(eBefehlDrueckenWippe));
    Block->AddData(static_cast<std::uint8_t>(2)); // toggle comfort, standby, night
    Block->AddData(static_cast<std::uint8_t>(0));
    Block->AddData(static_cast<std::uint8_t>(0));
    Auffuellen();
}

} // namespace KavCompiler
