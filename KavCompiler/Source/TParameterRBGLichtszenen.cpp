// TParameterRBGLichtszenen: output, call and extension objects and the light-scene block.
#include "TParameterRBGLichtszenen.h"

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

// Builds the light-scene block of one panel from tables that other classes fill. The data has to
// be read first, because the build step compares the handles of the scene function and the scenes
// with the parents in the object table. It resolves each output, scene call, timer and variable to
// a number and writes addresses and module numbers back into the shared tables. Emission comes
// last: 4 single bytes, 12 output words, 8 call words and 3 closing words make the 50 bytes.
constexpr const char* sWo = "TParameterRBGLichtszenen::Erstellen()";

// Output 1..12 of an output identifier, 0 for the extension input, -1 otherwise.
int AusgangNr(int nKennung)
{
    if (nKennung == 20)
        return 0;
    // Three ranges of twelve identifiers map onto the same outputs 1 to 12: 147, 160 and 173 all
    // give 1, while 158, 171 and 184 give 12. The gaps 159 and 172 fall through to -1.
    if (nKennung >= 147 && nKennung <= 158)
        return nKennung - 146;
    if (nKennung >= 160 && nKennung <= 171)
        return nKennung - 159;
    if (nKennung >= 173 && nKennung <= 184)
        return nKennung - 172;
    return -1;
}

} // namespace

TParameterRBGLichtszenen::TParameterRBGLichtszenen(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : TDbParameterLichtszenen(nHandleArg), TDbParameterRBGLichtszFkt(nHandleArg), Compiler(pCompiler),
      Block(pBlockArg), nHandleModul(nHandleArg)
{
}

TParameterRBGLichtszenen::~TParameterRBGLichtszenen() = default;

void TParameterRBGLichtszenen::Einlesen()
{
    CompilerLogEintrag("TParameterRBGLichtszenen::Einlesen()");
    // This class's own Einlesen hides those of both bases, so each call has to name its base.
    TDbParameterRBGLichtszFkt::Einlesen(Compiler);
    TDbParameterLichtszenen::Einlesen(Compiler);
}

void TParameterRBGLichtszenen::Erstellen()
{
    CompilerLogEintrag("TParameterRBGLichtszenen::Erstellen()");
    // Stays 0 if no module carries the panel's handle.
    std::uint16_t wModul = 0;
    for (const TDbKavModul& Modul : Compiler->ModulTabelle->ModulListe)
        if (Modul.nHandle == nHandleModul)
            wModul = Modul.wModulIndex;

    // Output and extension objects hang under the scene function, not under the panel. A handle of
    // 0 means no function: without that test, objects whose parent is 0 would be collected.
    const int hFunktion = TDbParameterRBGLichtszFkt::nHandle;
    // Holds pointers into the object table, so the addresses set below land in the table itself.
    // Nothing may be added to the table while they are in use.
    std::vector<TDbKavObjekt*> Objekte;
    for (TDbKavObjekt& Objekt : Compiler->ObjektTabelle->Objekte)
        if (Objekt.nParent == hFunktion && hFunktion != 0)
        {
            // Tested before the insertion, so 21 objects pass and the 22nd is reported.
            if (static_cast<int>(Objekte.size()) == nMaxObjekte)
                CompilerFehler(sWo, "Zu viele Objekte für die Lichtszenenfkt"_ansi);
            Objekt.wModulIndex = wModul;
            Objekte.push_back(&Objekt);
        }
    // 0xFFFF marks an output without an object and goes into the block as it is.
    std::array<std::uint16_t, nMaxAusgaenge> wAusgang;
    wAusgang.fill(0xFFFF);
    std::array<std::uint8_t, nMaxAusgaenge> bEinByte{};
    std::uint16_t wNebenstelle = 0xFFFF;
    for (TDbKavObjekt* pObjekt : Objekte)
    {
        const int n = AusgangNr(pObjekt->eObjectIdentifier);
        if (n < 0)
            CompilerFehler(sWo, "Ungültiger Objekttyp für Lichtszenenfunktion gefunden "_ansi);
        // The extension input has its own word and address, and skips the type test and the
        // one-byte flags that apply to outputs.
        if (n == 0)
        {
            wNebenstelle = pObjekt->wObjektNummer;
            pObjekt->wAdresse = 0x220;
            continue;
        }
        wAusgang[static_cast<std::size_t>(n - 1)] = pObjekt->wObjektNummer;
        // Output 1 gets 0x200 and output 12 gets 0x20B, which stays below the scene calls starting
        // at 0x210.
        pObjekt->wAdresse = static_cast<std::uint16_t>(0x200 + n - 1);
        if (pObjekt->eObjectType == 1)
            bEinByte[static_cast<std::size_t>(n - 1)] = 0;
        else if (pObjekt->eObjectType == 8)
            bEinByte[static_cast<std::size_t>(n - 1)] = 1;
        else
            CompilerFehler(sWo, "Ungültiger Objekttyp für Lichtszenenfunktion gefunden "_ansi);
    }

    std::array<std::uint16_t, nMaxSzenen> wAbruf;
    wAbruf.fill(0xFFFF);
    std::array<std::uint8_t, nMaxSzenen> bInvertiert{};
    // Has to run before the loop, which uses the scene number minus 1 as an index into arrays of
    // eight.
    SzenenNummernPruefen(sWo);
    for (const TDbParameterRBGLichtszene& Szene : Lichtszenen)
    {
        const int s = Szene.nSzenenNummer;
        // Polarity 0 sets the scene's flag, 1 leaves it clear, and other values are reported.
        if (Szene.ePolaritaetObjekt == 0)
            bInvertiert[static_cast<std::size_t>(s - 1)] = 1;
        else if (Szene.ePolaritaetObjekt != 1)
            EnumNichtUnterstuetzt(sWo, "TEnumPolaritaetObjekt", static_cast<std::int8_t>(Szene.ePolaritaetObjekt));
        // Call objects are children of the single scene, so they are searched for per scene. Scene
        // 1 gets 0x210, scene 8 gets 0x217.
        for (TDbKavObjekt& Objekt : Compiler->ObjektTabelle->Objekte)
            if (Objekt.nParent == Szene.nHandle)
            {
                wAbruf[static_cast<std::size_t>(s - 1)] = Objekt.wObjektNummer;
                Objekt.wAdresse = static_cast<std::uint16_t>(0x210 + s - 1);
            }
    }

    std::vector<TDbKavTimer*> Timer;
    for (TDbKavTimer& t : Compiler->TimerTabelle->Timer)
        if (t.nParent == nHandleModul)
        {
            // The limit counts all timers of the panel, not just the one needed here.
            if (Timer.size() == 12)
                CompilerFehler(sWo, "Zu viele Timer für Raumbediengerät"_ansi);
            Timer.push_back(&t);
        }
    // The flag is needed because the number starts at 0 and so can't show whether a timer was
    // found.
    bool bTimer = false;
    std::uint16_t wNrLichtszVerzTimer = 0;
    for (TDbKavTimer* pTimer : Timer)
        if (pTimer->wFunctionNumber == 18)
        {
            wNrLichtszVerzTimer = pTimer->wNr;
            pTimer->wModulIndex = wModul;
            bTimer = true;
        }
    if (!bTimer)
        CompilerFehler(sWo, "Keine Variable für wNrLichtszVerzTimer gefunden!"_ansi);

    std::vector<TDbKavVariable*> Variablen;
    for (TDbKavVariable& v : Compiler->VariablenTabelle->Variablen)
        if (v.nParent == nHandleModul)
        {
            if (Variablen.size() == 21)
                CompilerFehler(sWo, "Zu viele Variablen für Raumbediengerät"_ansi);
            Variablen.push_back(&v);
        }
    // Same pattern as for the timer: function number 9 picks the variable, and only that one
    // receives the module number here.
    bool bVariable = false;
    std::uint16_t wNrLichtszStatusVar = 0;
    for (TDbKavVariable* pVariable : Variablen)
        if (pVariable->wFunctionNumber == 9)
        {
            wNrLichtszStatusVar = pVariable->wNr;
            pVariable->wModulIndex = wModul;
            bVariable = true;
        }
    if (!bVariable)
        CompilerFehler(sWo, "Keine Variable für wNrLichtszStatusVar gefunden!"_ansi);

    // Writing starts only here, after all checks, and the order of the calls from here on is the
    // layout of the block.
    Block->AddData(static_cast<std::uint8_t>(nVerzoegerungszeit & 0xFF));
    std::uint8_t b1 = 0, b2 = 0, b3 = 0;
    for (int i = 0; i < nMaxSzenen; ++i)
        TFunktionen::SetBitfeld(b1, 1, i, bInvertiert[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 8; ++i)
        TFunktionen::SetBitfeld(b2, 1, i, bEinByte[static_cast<std::size_t>(i)]);
    // Outputs 9 to 12 use positions 0 to 3 of the third flag byte; its upper half stays 0.
    for (int i = 8; i < nMaxAusgaenge; ++i)
        TFunktionen::SetBitfeld(b3, 1, i - 8, bEinByte[static_cast<std::size_t>(i)]);
    Block->AddData(b1);
    Block->AddData(b2);
    Block->AddData(b3);
    // The element type decides the width: these are 16-bit values, while the flags above go out as
    // single bytes.
    for (std::uint16_t w : wAusgang)
        Block->AddData(w);
    for (std::uint16_t w : wAbruf)
        Block->AddData(w);
    Block->AddData(wNebenstelle);
    Block->AddData(wNrLichtszStatusVar);
    Block->AddData(wNrLichtszVerzTimer);
}

} // namespace KavCompiler
