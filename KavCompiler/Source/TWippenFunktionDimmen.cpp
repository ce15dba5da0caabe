// TWippenFunktionDimmen: the dimming rocker half record.
#include "TWippenFunktionDimmen.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TTastenFunktionDimmen.h"

namespace KavCompiler {

namespace {

// Prepares one half of a dimming rocker for the shared dimming builder. Einlesen copies the
// parameters of the database row into the fields, cutting the codes to their low byte with this
// helper; Erstellen turns the rocker's pattern and the half's side into one command and passes
// everything to DimmenErstellen.
std::uint8_t Niedrig(std::int32_t n)
{
    return static_cast<std::uint8_t>(n & 0xFF);
}

} // namespace

TWippenFunktionDimmen::TWippenFunktionDimmen(std::uint8_t bSeiteArg, TCompiler* pCompiler, TAsmBlock* pBlock)
    : TTastenFunktionBasis(pCompiler, pBlock), bSeite(bSeiteArg)
{
    bFunktionsCode = 2;
}

void TWippenFunktionDimmen::Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex)
{
    CompilerLogEintrag("TWippenFunktionDimmen::Einlesen()");
    TTastenFunktionBasis::Einlesen(Ds, nIndex);
    // This follows the base read because it uses the object's nParent to find the rocker's status
    // data.
    TDbWippeStatus::Einlesen(Compiler->Src.get(), nParent);
    // The factor keeps its full width, unlike the codes, which are cut to one byte.
    nSchaltenDimmenFaktor = Ds.Param9;
    eTelegrammWiederholung = Niedrig(Ds.Param3);
    eStoptelegramm = Niedrig(Ds.Param4);
    eEinflaechenbedienung = Ds.Bool3;
    eBefehlDrueckenWippe = Niedrig(Ds.Param5);
    eHellerDimmen = Niedrig(Ds.Param6);
    eDunklerDimmen = Niedrig(Ds.Param7);
    eSchaltenDimmenBasis = Niedrig(Ds.Param8);
    eZeitZwischenDimmtelegrammen = Niedrig(Ds.Param10);
}

void TWippenFunktionDimmen::Erstellen()
{
    CompilerLogEintrag("TWippenFunktionDimmen::Erstellen()");
    constexpr const char* sWo = "TWippenFunktionDimmen::Erstellen()";
    TDimmenDaten d;
    d.nSchaltenDimmenFaktor = nSchaltenDimmenFaktor;
    d.eTelegrammWiederholung = eTelegrammWiederholung;
    d.eStoptelegramm = eStoptelegramm;
    d.eHellerDimmen = eHellerDimmen;
    d.eDunklerDimmen = eDunklerDimmen;
    d.eSchaltenDimmenBasis = eSchaltenDimmenBasis;
    d.eZeitZwischenDimmtelegrammen = eZeitZwischenDimmtelegrammen;
    d.eEinflaechenbedienung = eEinflaechenbedienung;
    d.bSeite = bSeite;
    // Pattern 0: left brighter, right darker; 1: the other way round; 2: both toggle.
    switch (eBefehlDrueckenWippe)
    {
    // Under pattern 0 side 0 gets command 1 and side 1 gets 0; pattern 1 swaps them, so the two
    // halves oppose each other.
    case 0: d.bBefehl = bSeite == 0 ? 1 : 0; break;
    case 1: d.bBefehl = bSeite == 0 ? 0 : 1; break;
    case 2: d.bBefehl = 2; break;
    // An unknown pattern is not refused here but passed on as 0xFF.
    default: d.bBefehl = 0xFF; break;
    }
    DimmenErstellen(*this, d, this, sWo, wObjNrSchalten, wObjNrDimmen, wObjNrStatus);
}

} // namespace KavCompiler
