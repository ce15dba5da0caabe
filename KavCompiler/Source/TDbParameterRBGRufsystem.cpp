// TDbParameterRBGRufsystem: reading the call system and its messages.
#include "TDbParameterRBGRufsystem.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"

#include <set>

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

// Loads the call system in two stages: it finds the first record of the call-system type and walks
// its Next chain purely as a check, then goes through that record's children and files the texts
// of the message records by message number. The second stage depends on nHandle, which the first
// one sets.
void TDbParameterRBGRufsystem::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbParameterRBGRufsystem::Einlesen()");
    constexpr const char* sWo = "TDbParameterRBGRufsystem::Einlesen()";
    TCompilerQuelle& Src = *pCompiler->Src;
    TDatenStruktur Ds;
    if (!Src.Find<int>("Typ", ncKavRufsystem, Ds))
        CompilerFehler(sWo, "dmParent->Find<int>(ncKavRufsystem)");
    // The walk below overwrites Ds, so the first record is kept aside; the fields are taken from
    // it.
    const TDatenStruktur Rufsystem = Ds;
    std::set<int> Gesehen{Ds.Handle};
    while (Ds.Next != 0)
    {
        if (!Src.Find<int>("Handle", Ds.Next, Ds))
            CompilerFehler(sWo, "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)");
        if (!Gesehen.insert(Ds.Handle).second)
            CompilerFehler(sWo, "Schleife in der Next-Kette: der Datensatz mit dem Handle " + AnsiString(Ds.Handle) +
                                    " kommt zweimal vor");
    }
    nParent = Rufsystem.Parent;
    nHandle = Rufsystem.Handle;
    eLcdBeleuchtung = static_cast<std::uint8_t>(Rufsystem.Param4 & 0xFF);
    eAkustischesSignal = static_cast<std::uint8_t>(Rufsystem.Param5 & 0xFF);

    // The messages present, in walking order; the model writes five, fewer are read as they are.
    int nGelesen = 0;
    for (const TDatenStruktur* pMeldung : Src.KinderVon(nHandle))
    {
        if (pMeldung->Typ != ncKavMeldung)
            continue;
        // Children of other types are skipped uncounted. The five permitted messages see 0 to 4
        // here; a sixth sees 5 and ends the loop before its number is checked.
        if (nGelesen++ == nMaxMeldungen)
            break;
        const int nNummer = pMeldung->Param1;
        if (nNummer < 1 || nNummer > nMaxMeldungen)
            CompilerFehler(sWo, "Ungültige Meldungsnummer: "_ansi + AnsiString(nNummer));
        TDatenStruktur Neben;
        const bool bNeben = pMeldung->Next != 0;
        if (bNeben && !Src.Find<int>("Handle", pMeldung->Next, Neben))
            CompilerFehler(sWo, "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds2)");
        // The range check above keeps the slot inside the arrays: message 3 goes to slot 2,
        // whatever its place in the walk.
        const std::size_t nSlot = static_cast<std::size_t>(nNummer - 1);
        nMeldungHandle[nSlot] = pMeldung->Handle;
        sTextSpr1[nSlot] = {pMeldung->String2, pMeldung->String3, pMeldung->String4, pMeldung->String5};
        // A message without side record keeps empty language-2 lines.
        if (bNeben)
            sTextSpr2[nSlot] = {Neben.String2, Neben.String3, Neben.String4, Neben.String5};
    }
}

} // namespace KavCompiler
