// TParameterRBGTemperatur: objects, timers, variables and the temperature block.
#include "TParameterRBGTemperatur.h"

#include "CompilerFehler.h"
#include "RBGeEnumFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TModulTabelle.h"
#include "TObjektTabelle.h"
#include "TTimerTabelle.h"
#include "TVariablenTabelle.h"

#include <array>

namespace KavCompiler {

namespace {

// Builds the temperature block of a panel. The two temperature objects are found through the
// measurement's handle, timers and variables through the panel's handle and their function
// numbers. Objects may be absent and then show as 0xFFFF, whereas both timers and all five
// variables are required. The parameters read beforehand supply the sensor mix, calibrations and
// intervals, and the 26 bytes follow in a fixed order.
constexpr const char* sWo = "TParameterRBGTemperatur::Erstellen()";

} // namespace

TParameterRBGTemperatur::TParameterRBGTemperatur(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg)
{
}

TParameterRBGTemperatur::~TParameterRBGTemperatur() = default;

void TParameterRBGTemperatur::Einlesen()
{
    CompilerLogEintrag("TParameterRBGTemperatur::Einlesen()");
    TDbParameterRBGTemperatur::Einlesen(Compiler);
}

void TParameterRBGTemperatur::Erstellen()
{
    CompilerLogEintrag("TParameterRBGTemperatur::Erstellen()");
    // Stays 0xFFFF if no module has the panel's handle, and is then what the objects, timers and
    // variables receive.
    std::uint16_t wModul = 0xFFFF;
    for (const TDbKavModul& Modul : Compiler->ModulTabelle->ModulListe)
        if (Modul.nHandle == nHandle)
            wModul = Modul.wModulIndex;

    std::vector<TDbKavObjekt*> Objekte;
    // Temperature objects are children of the measurement, not of the panel itself.
    for (TDbKavObjekt& Objekt : Compiler->ObjektTabelle->Objekte)
        if (Objekt.nParent == nHandleMessung)
        {
            // Checked before insertion, so the third object is the one reported.
            if (Objekte.size() == 2)
                CompilerFehler(sWo, "Zu viele Objekte für Temperaturerfassung"_ansi);
            Objekte.push_back(&Objekt);
        }
    std::uint16_t wExtern = 0xFFFF, wIst = 0xFFFF;
    for (TDbKavObjekt* pObjekt : Objekte)
    {
        // Identifier 73 is the external value at 0x250 and 72 the measured value at 0x251; no
        // other identifier is accepted under the measurement.
        if (pObjekt->eObjectIdentifier == 73)
        {
            wExtern = pObjekt->wObjektNummer;
            pObjekt->wAdresse = 0x250;
        }
        else if (pObjekt->eObjectIdentifier == 72)
        {
            wIst = pObjekt->wObjektNummer;
            pObjekt->wAdresse = 0x251;
        }
        else
            CompilerFehler(sWo, "Ungültiger Objekttyp!"_ansi);
        pObjekt->wModulIndex = wModul;
    }

    std::vector<TDbKavTimer*> Timer;
    for (TDbKavTimer& t : Compiler->TimerTabelle->Timer)
        if (t.nParent == nHandle)
        {
            if (Timer.size() == 12)
                CompilerFehler(sWo, "Zu viele Timer für Raumbediengerät"_ansi);
            Timer.push_back(&t);
        }
    // 0xFFFF doubles as the mark for "not found", so a timer with number 0 still counts as
    // present.
    std::uint16_t wSendenTimer = 0xFFFF, wAbfragenTimer = 0xFFFF;
    for (TDbKavTimer* pTimer : Timer)
    {
        if (pTimer->wFunctionNumber == 16)
            wSendenTimer = pTimer->wNr;
        else if (pTimer->wFunctionNumber == 17)
            wAbfragenTimer = pTimer->wNr;
        // Set for every timer of the panel, including those whose function number is neither 16
        // nor 17.
        pTimer->wModulIndex = wModul;
    }
    if (wSendenTimer == 0xFFFF)
        CompilerFehler(sWo, "Keine Variable für wNrZyklischSendenTimer gefunden!"_ansi);
    if (wAbfragenTimer == 0xFFFF)
        CompilerFehler(sWo, "Keine Variable für wNrZyklischAbfragenTimer gefunden!"_ansi);

    std::vector<TDbKavVariable*> Variablen;
    for (TDbKavVariable& v : Compiler->VariablenTabelle->Variablen)
        if (v.nParent == nHandle)
        {
            if (Variablen.size() == 21)
                CompilerFehler(sWo, "Zu viele Variablen für Raumbediengerät"_ansi);
            Variablen.push_back(&v);
        }
    std::array<std::uint16_t, 5> wVar;
    wVar.fill(0xFFFF);
    // Function numbers 0 to 4 serve directly as the index into wVar, so this bound also keeps the
    // access inside the array. Variables with higher numbers belong to other blocks and stay
    // untouched.
    for (TDbKavVariable* pVariable : Variablen)
        if (pVariable->wFunctionNumber <= 4)
        {
            wVar[pVariable->wFunctionNumber] = pVariable->wNr;
            pVariable->wModulIndex = wModul;
        }
    // Must stay in the order of the function numbers, since the same index picks the name for the
    // error text.
    static constexpr const char* aName[5] = {"wNrExtTempVar", "wNrIntTempVar", "wNrMittelTempVar",
                                              "wNrAbwBisSendenVar", "wNrZaehlerMittelwBildVar"};
    for (int i = 0; i < 5; ++i)
        if (wVar[static_cast<std::size_t>(i)] == 0xFFFF)
            CompilerFehler(sWo, "Keine Variable für "_ansi + aName[i] + " gefunden!");

    Block->AddData(wExtern);
    Block->AddData(wIst);
    // The location is passed in by the caller; taken inside the lambda, it would point here for
    // each error instead of at the failed test.
    auto EnumFehler = [](const char* sEnum, std::uint8_t e, const std::source_location& Ort) {
        EnumNichtUnterstuetzt(sWo, sEnum, static_cast<std::int8_t>(e), Ort);
    };
    // The internal sensor's weight in 1/255, rounded half up.
    static constexpr std::uint8_t aAnteil[9] = {0x1A, 0x33, 0x4D, 0x66, 0x80, 0x99, 0xB3, 0xCC, 0xE6};
    // Internal sensor only gives full weight 0xFF, external only gives 0, and the mixed mode takes
    // its weight from the table.
    std::uint8_t bAnteil = 0;
    if (eTemperaturErfassung == 0)
        bAnteil = 0xFF;
    else if (eTemperaturErfassung == 1)
        bAnteil = 0x00;
    else if (eTemperaturErfassung == 2)
    {
        // The table has nine entries, so the selection has to be 0 to 8 before it is used as an
        // index.
        if (eMesswertbildungInternExtern > 8)
            EnumFehler("TEnumMesswertbildungInternExtern", eMesswertbildungInternExtern, std::source_location::current());
        bAnteil = aAnteil[eMesswertbildungInternExtern];
    }
    else
        EnumFehler("TEnumTemperaturErfassung", eTemperaturErfassung, std::source_location::current());
    Block->AddData(bAnteil);
    // Masking keeps the low byte, so a negative calibration goes out in two's complement: -5
    // becomes 0xFB.
    Block->AddData(static_cast<std::uint8_t>(nAbgleichIntern & 0xFF));
    Block->AddData(static_cast<std::uint8_t>(nAbgleichExtern & 0xFF));
    Block->AddData(static_cast<std::uint8_t>(nSendenBeiAenderung & 0xFF));
    // Both intervals are stored as six times the parameter: 10 becomes 60. The product has to fit
    // 16 bits, which holds up to 10922 (65532).
    Block->AddData(static_cast<std::uint16_t>((nZyklischSenden & 0xFFFF) * 6));
    Block->AddData(static_cast<std::uint16_t>((nAbfragezeitExtern & 0xFFFF) * 6));
    Block->AddData(wSendenTimer);
    Block->AddData(wAbfragenTimer);
    // Goes out in the order of function numbers 0 to 4.
    for (std::uint16_t w : wVar)
        Block->AddData(w);
}

} // namespace KavCompiler
