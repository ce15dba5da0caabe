// TParameterRBGRufsystem: call-system objects, variables, registers and the call block.
#include "TParameterRBGRufsystem.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TModulTabelle.h"
#include "TObjektTabelle.h"
#include "TParameterRBGeDatenpunkt.h"
#include "TRegisterTabelle.h"
#include "TVariablenTabelle.h"

#include <array>

namespace KavCompiler {

namespace {

// Builds the call-system block and numbers what belongs to it. Objects are found through the
// handle of the call system, variables and registers through that of the panel. If object 145
// exists, four consecutive data points are drawn from the shared counter, and the first of them
// determines the register numbers, so objects must be handled before registers. The output is
// three object words, two bytes and five variable words, 18 bytes in all.
constexpr const char* sWo = "TParameterRBGRufsystem::Erstellen()";

} // namespace

// The pointers are only borrowed: the destructor frees nothing, so their targets have to outlive
// this object.
TParameterRBGRufsystem::TParameterRBGRufsystem(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg,
                                               TParameterRBGeDatenpunkt* pDatenpunktArg)
    : Compiler(pCompiler), Block(pBlockArg), nModulHandle(nHandleArg), Datenpunkt(pDatenpunktArg)
{
}

TParameterRBGRufsystem::~TParameterRBGRufsystem() = default;

void TParameterRBGRufsystem::Einlesen()
{
    CompilerLogEintrag("TParameterRBGRufsystem::Einlesen()");
    TDbParameterRBGRufsystem::Einlesen(Compiler);
}

void TParameterRBGRufsystem::Erstellen()
{
    CompilerLogEintrag("TParameterRBGRufsystem::Erstellen()");
    // Stays 0xFFFF if no module has the panel's handle.
    std::uint16_t wModul = 0xFFFF;
    for (const TDbKavModul& Modul : Compiler->ModulTabelle->ModulListe)
        if (Modul.nHandle == nModulHandle)
            wModul = Modul.wModulIndex;

    std::vector<TDbKavObjekt*> Objekte;
    // Compares with the inherited nHandle of the call system; nModulHandle is the panel and serves
    // the other lookups.
    for (TDbKavObjekt& Objekt : Compiler->ObjektTabelle->Objekte)
        if (Objekt.nParent == nHandle)
        {
            if (Objekte.size() == 3)
                CompilerFehler(sWo, "Zu viele Objekte für Rufsystem"_ansi);
            Objekte.push_back(&Objekt);
        }
    // An object that does not occur keeps 0xFFFF in the block.
    std::uint16_t wObjekt144 = 0xFFFF, wObjekt145 = 0xFFFF, wObjekt24 = 0xFFFF;
    for (TDbKavObjekt* pObjekt : Objekte)
    {
        switch (pObjekt->eObjectIdentifier)
        {
        case 144:
            wObjekt144 = pObjekt->wObjektNummer;
            pObjekt->wAdresse = 576;
            break;
        case 145:
            wObjekt145 = pObjekt->wObjektNummer;
            pObjekt->wAdresse = 577;
            // Draws all four numbers at once and keeps the first. Without object 145 nothing is
            // drawn and the field stays 0xFF.
            bDatenpunktNr = static_cast<std::uint8_t>(Datenpunkt->Ziehen(4) & 0xFF);
            break;
        case 24:
            wObjekt24 = pObjekt->wObjektNummer;
            pObjekt->wAdresse = 578;
            break;
        default:
            CompilerFehler(sWo, "Ungültiger Objekttyp!"_ansi);
        }
        pObjekt->wModulIndex = wModul;
    }

    std::vector<TDbKavVariable*> Variablen;
    for (TDbKavVariable& Variable : Compiler->VariablenTabelle->Variablen)
        if (Variable.nParent == nModulHandle)
        {
            if (Variablen.size() == 21)
                CompilerFehler(sWo, "Zu viele Variablen für Raumbediengerät"_ansi);
            Variablen.push_back(&Variable);
        }
    // Pairs a function number with the name used in the error text, and notes whether a variable
    // was found, since 0 alone would not tell.
    struct TVar
    {
        std::uint16_t wFunktion;
        const char* sName;
        std::uint16_t wNummer = 0;
        bool bGefunden = false;
    };
    // The order here is also the order of the words in the block. Function number 9 is left out
    // because the light-scene block uses it.
    std::array<TVar, 5> Vars{TVar{5, "wNrZwSpeicherTextZ1Var"}, TVar{6, "wNrZwSpeicherTextZ2Var"},
                             TVar{7, "wNrZwSpeicherTextZ3Var"}, TVar{8, "wNrZwSpeicherTextZ4Var"},
                             TVar{10, "wNrSchreibPosTextVar"}};
    for (TDbKavVariable* pVariable : Variablen)
        for (TVar& v : Vars)
            if (pVariable->wFunctionNumber == v.wFunktion)
            {
                v.wNummer = pVariable->wNr;
                v.bGefunden = true;
                pVariable->wModulIndex = wModul;
            }
    for (const TVar& v : Vars)
        if (!v.bGefunden)
            CompilerFehler(sWo, "Keine Variable für "_ansi + v.sName + " gefunden!");

    // k is zero-based, so the register number is the data point number plus 57, as for the display
    // lines. With a first data point of 20 the registers become 77, 78, 79 and 80 in table order.
    int k = bDatenpunktNr - 1;
    int nRegister = 0;
    // The placeholder -3 selects the call-text registers. The loop replaces it, so a second run
    // would no longer find them.
    for (TDbKavRegister& Register : Compiler->RegisterTabelle->Register)
        if (Register.nParent == nModulHandle && Register.nRegisterNummer == -3)
        {
            if (++nRegister == 5)
                CompilerFehler(sWo, "Zu viele Register für einen Ruftext"_ansi);
            Register.wModulIndex = wModul;
            // Without data points the registers get -1, which the next line turns into 0xFF.
            Register.nRegisterNummer = bDatenpunktNr != 0xFF ? k + 58 : -1;
            Register.bNummer = static_cast<std::uint8_t>(Register.nRegisterNummer & 0xFF);
            ++k;
        }

    Block->AddData(wObjekt144);
    Block->AddData(wObjekt145);
    Block->AddData(wObjekt24);
    Block->AddData(bDatenpunktNr);
    // The cast selects a single byte; a plain 0xFF would be an int.
    Block->AddData(static_cast<std::uint8_t>(0xFF));
    for (const TVar& v : Vars)
        Block->AddData(v.wNummer);
}

} // namespace KavCompiler
