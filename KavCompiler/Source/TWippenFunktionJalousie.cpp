// TWippenFunktionJalousie: the blind rocker half record.
#include "TWippenFunktionJalousie.h"

#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TTastenFunktionJalousie.h"

namespace KavCompiler {

namespace {

// Prepares one half of a blind rocker for the shared blind builder. Einlesen takes the operating
// concept, pattern and times from the database row, with codes cut to their low byte by this
// helper; Erstellen works out the half's direction and passes it with the times, object numbers
// and variable number to JalousieErstellen.
std::uint8_t Niedrig(std::int32_t n)
{
    return static_cast<std::uint8_t>(n & 0xFF);
}

} // namespace

TWippenFunktionJalousie::TWippenFunktionJalousie(std::uint8_t bSeiteArg, TCompiler* pCompiler, TAsmBlock* pBlock)
    : TTastenFunktionBasis(pCompiler, pBlock), bSeite(bSeiteArg)
{
    bFunktionsCode = 3;
}

void TWippenFunktionJalousie::Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex)
{
    CompilerLogEintrag("TWippenFunktionJalousie::Einlesen()");
    TTastenFunktionBasis::Einlesen(Ds, nIndex);
    // The base read comes first, as the status data is looked up by the object's nParent.
    TDbWippeStatus::Einlesen(Compiler->Src.get(), nParent);
    eBedienKonzept = Niedrig(Ds.Param3);
    eStepMoveZeitBasis = Niedrig(Ds.Param4);
    // The two time factors stay 32 bits wide; only their bases are cut to a byte.
    nStepMoveZeitFaktor = Ds.Param5;
    eBefehlDrueckenWippe = Niedrig(Ds.Param6);
    eLamellenverstellzeitBasis = Niedrig(Ds.Param7);
    nLamellenverstellzeitFaktor = Ds.Param8;
    eEinflaechenbedienung = Ds.Bool3;
}

void TWippenFunktionJalousie::Erstellen()
{
    CompilerLogEintrag("TWippenFunktionJalousie::Erstellen()");
    TJalousieDaten d;
    d.eBedienKonzept = eBedienKonzept;
    // Pattern 0: left half up, right half down; 1: the other way round (1 up, 0 down).
    switch (eBefehlDrueckenWippe)
    {
    // With pattern 0, side 0 gets 1 and side 1 gets 0. There is no toggle pattern as for dimming:
    // a 2 falls to the default and goes on as 0xFF.
    case 0: d.bRichtung = bSeite == 0 ? 1 : 0; break;
    case 1: d.bRichtung = bSeite == 0 ? 0 : 1; break;
    default: d.bRichtung = 0xFF; break;
    }
    d.eLamellenverstellzeitBasis = eLamellenverstellzeitBasis;
    d.eStepMoveZeitBasis = eStepMoveZeitBasis;
    d.nLamellenverstellzeitFaktor = nLamellenverstellzeitFaktor;
    d.nStepMoveZeitFaktor = nStepMoveZeitFaktor;
    d.eEinflaechenbedienung = eEinflaechenbedienung;
    JalousieErstellen(*this, d, this, bSeite, "TWippenFunktionJalousie::Erstellen()", wObjNrKurzzeit, wObjNrLangzeit,
                      wObjNrStatus, wVariablenNr);
}

} // namespace KavCompiler
