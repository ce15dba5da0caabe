// TTastenFunktionen: collecting the key and rocker records and filling the slots.
#include "TTastenFunktionen.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDbModulTabelle.h"
#include "TDbTsModulDatensatz.h"
#include "TTastenFunktionAnalogwertgeber.h"
#include "TTastenFunktionDimmen.h"
#include "TTastenFunktionJalousie.h"
#include "TTastenFunktionKeine.h"
#include "TTastenFunktionLichtszenennebenstelle.h"
#include "TTastenFunktionReglerBedienung.h"
#include "TTastenFunktionSchalten.h"
#include "TTastenFunktionWertgeber.h"
#include "TWippenFunktionDimmen.h"
#include "TWippenFunktionJalousie.h"
#include "TWippenFunktionKeine.h"
#include "TWippenFunktionReglerBedienung.h"
#include "TWippenFunktionSchalten.h"

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

// Reads the key and rocker records of one module and turns them into one maker per slot, which
// then write their records to a shared block. Einlesen collects both lists and assigns the slots;
// Erstellen only runs the makers in slot order. It dereferences each slot without a test and so
// relies on Einlesen having filled them all.
TTastenFunktionen::TTastenFunktionen(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nModulHandleArg, std::uint16_t)
    : TDbBetaetigung(nModulHandleArg), Compiler(pCompiler), Block(pBlockArg)
{
}

TTastenFunktionen::~TTastenFunktionen() = default;

std::unique_ptr<TTastenFunktionBasis> TTastenFunktionen::NeueFunktion(int nTyp, int nSeite, TCompiler* pCompiler,
                                                                      TAsmBlock* pBlock)
{
    CompilerLogEintrag("TTastenFunktionen::NeueFunktion()");
    // Keys pass -1, which becomes 0xFF here, but only the rocker types hand the side on to their
    // maker.
    const auto bSeite = static_cast<std::uint8_t>(nSeite);
    switch (nTyp)
    {
    case 6358: return std::make_unique<TTastenFunktionKeine>(pCompiler, pBlock);
    case 6359: return std::make_unique<TTastenFunktionSchalten>(pCompiler, pBlock);
    case 6360: return std::make_unique<TTastenFunktionDimmen>(pCompiler, pBlock);
    case 6369: return std::make_unique<TWippenFunktionDimmen>(bSeite, pCompiler, pBlock);
    case 6365: return std::make_unique<TTastenFunktionReglerBedienung>(pCompiler, pBlock);
    case 6371: return std::make_unique<TWippenFunktionReglerBedienung>(bSeite, pCompiler, pBlock);
    case 6362: return std::make_unique<TTastenFunktionLichtszenennebenstelle>(pCompiler, pBlock);
    case 6363: return std::make_unique<TTastenFunktionWertgeber>(pCompiler, pBlock);
    case 6364: return std::make_unique<TTastenFunktionAnalogwertgeber>(pCompiler, pBlock);
    case 6361: return std::make_unique<TTastenFunktionJalousie>(pCompiler, pBlock);
    case 6370: return std::make_unique<TWippenFunktionJalousie>(bSeite, pCompiler, pBlock);
    case 6367: return std::make_unique<TWippenFunktionKeine>(bSeite, pCompiler, pBlock);
    case 6368: return std::make_unique<TWippenFunktionSchalten>(bSeite, pCompiler, pBlock);
    // The universal value sender, 6372, also ends up here; WippenFunktionEinlesen sorts it out
    // before it asks for a maker.
    default: return nullptr;
    }
}

void TTastenFunktionen::Einlesen()
{
    CompilerLogEintrag("TTastenFunktionen::Einlesen()");
    const TDbKavModul* pModul = TsModulZeile(Compiler, nModulHandle);
    TDbBetaetigung::Einlesen(Compiler);
    TastenListe = TsModulDatensaetze(Compiler, pModul, ncKavTsTaste, "TTastenFunktionen::Einlesen()",
                                     "Compiler->Src->Filter<int>(\"Typ\", ncKavTsTaste)");
    WippenListe = TsModulDatensaetze(Compiler, pModul, ncKavTsWippe, "TTastenFunktionen::Einlesen()",
                                     "Compiler->Src->Filter<int>(\"Typ\", ncKavTsWippe)");
    // The assignment works on the two lists just collected, so it has to come last.
    FunktionenZuordnen();
}

void TTastenFunktionen::FunktionenZuordnen()
{
    CompilerLogEintrag("TTastenFunktionen::FunktionenZuordnen()");
    // The order decides who gets a contested slot: rockers come after the keys and replace a key
    // function already there. The filling has to wait for both.
    for (const TDatenStruktur& Ds : TastenListe)
        TastenFunktionEinlesen(Ds);
    for (const TDatenStruktur& Ds : WippenListe)
        WippenFunktionEinlesen(Ds);
    // After this loop no slot is null. A filler is made without a record, so Einlesen is not
    // called on it.
    for (auto& pFunktion : Funktionen)
        if (!pFunktion)
            pFunktion = std::make_unique<TTastenFunktionKeine>(Compiler, Block);
}

namespace {

// A function record type that the compiler cannot translate yet: refused rather than compiled
// into a slot that does something else.
[[noreturn]] void NichtUebersetzbar(const char* sWo, const TDatenStruktur& Ds, const std::source_location& Ort =
                                                                                      std::source_location::current())
{
    // Ort is a default argument, so it is evaluated at the call and the finding names the place
    // that met the record, not this helper.
    CompilerFehler(sWo,
                   "Die Funktion (Datensatz " + AnsiString(Ds.Handle) + ", Typ " + AnsiString(static_cast<int>(Ds.Typ)) +
                       ") wird vom Compiler nicht unterstützt"_ansi,
                   Ort);
}

} // namespace

void TTastenFunktionen::TastenFunktionEinlesen(const TDatenStruktur& DsTaste)
{
    CompilerLogEintrag("TTastenFunktionen::TastenFunktionEinlesen()");
    constexpr const char* sWo = "TTastenFunktionen::TastenFunktionEinlesen()";
    // The cast to unsigned lets the two checks cover negative numbers too: 0 fails the first, and
    // -1 becomes 4294967295 and fails the second.
    const auto n = static_cast<std::uint32_t>(DsTaste.Param5);
    if (n < 1)
        CompilerFehler(sWo, "DsTaste->TTS2TASTE_DS0_TastenNummer < 1");
    if (n > MAX_TASTEN_FUNKTIONEN)
        CompilerFehler(sWo, "DsTaste->TTS2TASTE_DS0_TastenNummer > MAX_TASTEN_FUNKTIONEN");
    const std::uint32_t nSlot = n - 1;
    // The first child with a key function type wins and ends the search. A key without such a
    // child leaves its slot empty for the filler.
    for (const TDatenStruktur* pKind : Compiler->Src->KinderVon(DsTaste.Handle))
        if (pKind->Typ >= 6358 && pKind->Typ <= 6365)
        {
            Funktionen[nSlot].reset();
            Funktionen[nSlot] = NeueFunktion(pKind->Typ, -1, Compiler, Block);
            // NeueFunktion has a case for each type from 6358 to 6365, so this triggers only if
            // the range above and that switch are changed apart from each other.
            if (!Funktionen[nSlot])
                NichtUebersetzbar(sWo, *pKind);
            Funktionen[nSlot]->Einlesen(*pKind, nSlot);
            return;
        }
}

void TTastenFunktionen::WippenFunktionEinlesen(const TDatenStruktur& DsWippe)
{
    CompilerLogEintrag("TTastenFunktionen::WippenFunktionEinlesen()");
    constexpr const char* sWo = "TTastenFunktionen::WippenFunktionEinlesen()";
    const auto m = static_cast<std::uint32_t>(DsWippe.Param5);
    if (m < 1)
        CompilerFehler(sWo, "DsTaste->TTS2WIPPE_DS0_WippenNummer < 1");
    // A rocker takes two slots, so its number may only reach half the slot count; a larger one
    // would index past the end of Funktionen.
    if (m > MAX_TASTEN_FUNKTIONEN / 2)
        CompilerFehler(sWo, "DsTaste->TTS2WIPPE_DS0_WippenNummer > (MAX_TASTEN_FUNKTIONEN/2)");
    // Rocker 1 takes slots 0 and 1, rocker 3 takes slots 4 and 5.
    const std::uint32_t s = 2 * m - 2;
    for (const TDatenStruktur* pKind : Compiler->Src->KinderVon(DsWippe.Handle))
    {
        if (pKind->Typ == ncTs2WippeUniversalwertgeber)
        {
            // The firmware has no universal value sender: the rocker would do nothing in the panel
            // without a word, so the user is told before a download; its slots stay as they are.
            // The preview compiles at every refresh and downloads nothing, so it passes over it.
            if (Compiler->SimulationsDaten == nullptr)
                CompilerWarnung(sWo, "Die Wippe " + AnsiString(static_cast<int>(m)) +
                                         " hat die Funktion Universalwertgeber, die das Bediengerät nicht ausführt; die Wippe bleibt ohne Funktion"_ansi);
            // The search goes on instead of returning, so a supported function among the later
            // children would still be used.
            continue;
        }
        if (pKind->Typ < 6367 || pKind->Typ > 6371)
            continue;
        // Both sides read the same record; only the side number and the slot index tell the two
        // makers apart.
        for (std::uint32_t nSeite = 0; nSeite < 2; ++nSeite)
        {
            Funktionen[s + nSeite].reset();
            Funktionen[s + nSeite] = NeueFunktion(pKind->Typ, static_cast<int>(nSeite), Compiler, Block);
            if (!Funktionen[s + nSeite])
                NichtUebersetzbar(sWo, *pKind);
            Funktionen[s + nSeite]->Einlesen(*pKind, s + nSeite);
        }
        return;
    }
}

void TTastenFunktionen::Erstellen()
{
    CompilerLogEintrag("TTastenFunktionen::Erstellen()");
    // The makers append to one block, so the array order is the order of the records in the image:
    // slot 0 first, 14 bytes each. Fillers must run as well, or later slots would move forward.
    for (auto& pFunktion : Funktionen)
        pFunktion->Erstellen();
}

} // namespace KavCompiler
