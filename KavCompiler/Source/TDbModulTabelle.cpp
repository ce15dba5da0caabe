// TDbModulTabelle: reading the module records and the records below each module.
#include "TDbModulTabelle.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDatensatzKette.h"
#include "TModulTabelle.h"

#include <algorithm>
#include <memory>
#include <set>

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

// Maps the record's type to a module type, an address range and an identifier, then takes the
// descriptor from the compiler and collects the handles below the module. The index stays 0 here;
// the table sets it after this call. For a push-button module pTabelle supplies the next free
// range; with null the compiler's own table is used.
void TDbKavModul::Einlesen(TCompiler* pCompiler, int nSrcHandle, TDbModulTabelle* pTabelle)
{
    CompilerLogEintrag("TDbKavModul::Einlesen()");
    const std::vector<TDatenStruktur> Kette = TDatensatzKette::Lesen(pCompiler, nSrcHandle, "TDbKavModul::Einlesen()");
    const TDatenStruktur& Ds = Kette.front();
    nParent = Ds.Parent;
    nHandle = Ds.Handle;
    wModulIndex = 0;

    std::uint16_t wTyp = 0;
    switch (Ds.Typ)
    {
    case ncKavRaumbediengeraet:
        wTyp = wModulTypRaumbediengeraet;
        nStartAdresse = 0x7B06;
        nGroesse = 0x700;
        bModulKennung = 0x10;
        break;
    case ncKavReglerFunktion:
        wTyp = wModulTypRegler;
        nStartAdresse = 0x8206;
        nGroesse = 0x100;
        bModulKennung = 0x00;
        break;
    case ncKavVerknuepfungsKontroller:
        wTyp = wModulTypVerknuepfung;
        nStartAdresse = 0x8306;
        nGroesse = 0x100;
        bModulKennung = 0x00;
        break;
    // The other kinds have a fixed range, but these modules can occur more than once and are laid
    // end to end, 0x84 bytes each. Every call takes a range and moves the table's counters on, so
    // the order of the calls decides the addresses, and reading the same record twice uses up two
    // ranges.
    case ncKavExternTastsensorFunktion: {
        TDbModulTabelle* pLesend = pTabelle ? pTabelle : pCompiler->ModulTabelle.get();
        if (!pLesend)
            CompilerFehler("TDbKavModul::Einlesen()", "Keine Modultabelle zum Tastsensormodul");
        wTyp = wModulTypExternTastsensor;
        nStartAdresse = pLesend->nNaechsteExternAdresse;
        nGroesse = 0x84;
        bModulKennung = pLesend->bNaechsteExternKennung;
        pLesend->nNaechsteExternAdresse = nStartAdresse + nGroesse;
        pLesend->bNaechsteExternKennung = static_cast<std::uint8_t>(pLesend->bNaechsteExternKennung + 0x10);
        break;
    }
    default: CompilerFehler("TDbKavModul::Einlesen()", "Ungültiger Modultyp"_ansi);
    }
    // The end address is inclusive: 0x7B06 + 0x700 - 1 = 0x8205, right before the controller
    // module's start at 0x8206.
    nEndAdresse = nStartAdresse + nGroesse - 1;

    tagModulTreiberInfo Soll;
    // wTyp is only the search key; the row's type and descriptor byte are both taken from the
    // descriptor returned.
    pCompiler->GetSollModulTreiberDescriptor(wTyp, Soll);
    wModulTyp = Soll.wModulTyp;
    bDescriptorByte1 = Soll.bKennung;

    MakeChildList(pCompiler, nHandle, ChildList);
}

// Collects the handles of all records below nHandle, at any depth, using a stack of open handles
// instead of recursion. The module's own handle is not in the list.
void TDbKavModul::MakeChildList(TCompiler* pCompiler, int nHandle, std::vector<std::int32_t>& rListe)
{
    CompilerLogEintrag("TDbKavModul::MakeChildList()");
    // A walk over the Parent index. The records below a module form a tree; a record met a second
    // time (the module itself included) means a Parent loop, which would recurse without end.
    rListe.clear();
    std::set<std::int32_t> Gesehen{nHandle};
    std::vector<std::int32_t> Offen{nHandle};
    while (!Offen.empty())
    {
        const std::int32_t nOben = Offen.back();
        Offen.pop_back();
        for (const TDatenStruktur* pKind : pCompiler->Src->KinderVon(nOben))
        {
            if (!Gesehen.insert(pKind->Handle).second)
                CompilerFehler("TDbKavModul::MakeChildList()",
                               "Schleife in der Parent-Kette: der Datensatz mit dem Handle " +
                                   AnsiString(pKind->Handle) + " kommt zweimal vor");
            rListe.push_back(pKind->Handle);
            Offen.push_back(pKind->Handle);
        }
    }
    // GehoertZuModul searches this list by bisection, so it must stay in ascending order.
    std::sort(rListe.begin(), rListe.end());
}

// Gathers the module handles in a fixed order: room unit, controller, gate controller, then the
// push-button modules by Param1. Only then does it read the rows, because position in that order
// sets both the module index and the push-button address ranges.
void TDbModulTabelle::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbModulTabelle::Einlesen()");
    nAnzahl = 0;
    std::vector<std::int32_t> Module;
    struct TArt
    {
        int nTyp;
        const char* sBefund;
        std::int32_t* pAnzahl;
        std::int32_t* pErsterHandle;
    };
    const TArt Arten[] = {
        {ncKavRaumbediengeraet, "Suchfehler: Src->Filter<int>(Typ, ncKavRaumbediengeraet)", &nAnzahlRaumbediengeraet,
         &nHandleRaumbediengeraet},
        {ncKavReglerFunktion, "Suchfehler: Src->Filter<int>(Typ, ncKavReglerFunktion)", &nAnzahlRegler, &nHandleRegler},
        {ncKavVerknuepfungsKontroller, "Suchfehler: Src->Filter<int>(Typ, ncKavVerknuepfungsKontroller)",
         &nAnzahlVerknuepfungsKontroller, &nHandleVerknuepfungsKontroller},
    };
    for (const TArt& Art : Arten)
    {
        std::unique_ptr<TCompiler::TDaten> pArt(pCompiler->Src->Filter<int>("Typ", Art.nTyp));
        if (!pArt)
            CompilerFehler("TDbModulTabelle::Einlesen()", Art.sBefund);
        for (const TDatenStruktur* p = pArt->GetFirst(); p; p = pArt->GetNext())
        {
            // The counter is still 0 only at the first record of a kind, so the handle kept is
            // that of the first one found.
            if (*Art.pAnzahl == 0)
                *Art.pErsterHandle = p->Handle;
            Module.push_back(p->Handle);
            ++nAnzahl;
            ++*Art.pAnzahl;
        }
    }

    std::unique_ptr<TCompiler::TDaten> pExtern(pCompiler->Src->Filter<int>("Typ", ncKavExternTastsensorFunktion));
    if (!pExtern)
        CompilerFehler("TDbModulTabelle::Einlesen()", "Suchfehler: Src->Filter<int>(Typ, ncKavExternTastsensorFunktion)");
    // These pointers come from pExtern, which must stay alive until the loop after the sort has
    // used them.
    std::vector<const TDatenStruktur*> Extern;
    for (const TDatenStruktur* p = pExtern->GetFirst(); p; p = pExtern->GetNext())
    {
        Extern.push_back(p);
        ++nAnzahl;
        ++nAnzahlExternTastsensor;
    }
    // The sort is stable, so modules with equal Param1 keep the order of the filter result and
    // their addresses stay reproducible.
    std::stable_sort(Extern.begin(), Extern.end(),
                     [](const TDatenStruktur* a, const TDatenStruktur* b) { return a->Param1 < b->Param1; });
    for (const TDatenStruktur* p : Extern)
    {
        ExternTastsensorListe.push_back(p->Handle);
        Module.push_back(p->Handle);
    }

    for (std::size_t i = 0; i < Module.size(); ++i)
    {
        TDbKavModul Zeile;
        // Passing this table makes the row draw on the counters of the table being filled, not on
        // those of pCompiler->ModulTabelle.
        Zeile.Einlesen(pCompiler, Module[i], this);
        // Must follow Einlesen, which sets the index to 0. With one module of each fixed kind and
        // two push-button modules, the latter get 3 and 4.
        Zeile.wModulIndex = static_cast<std::uint16_t>(i);
        ModulListe.push_back(std::move(Zeile));
    }
}

// Runs through the whole list, so the last row wins if a handle occurs twice; null means no module
// has it. The pointer refers into ModulListe and is lost when that list grows.
const TDbKavModul* TDbModulTabelle::ModulZuHandle(std::int32_t nModulHandle) const
{
    CompilerLogEintrag("TDbModulTabelle::ModulZuHandle()");
    const TDbKavModul* pTreffer = nullptr;
    for (const TDbKavModul& Modul : ModulListe)
        if (Modul.nHandle == nModulHandle)
            pTreffer = &Modul;
    return pTreffer;
}

TDbKavModul* TDbModulTabelle::ModulZuHandle(std::int32_t nModulHandle)
{
    CompilerLogEintrag("TDbModulTabelle::ModulZuHandle()");
    // as_const selects the const overload; without it this method would call itself without end.
    return const_cast<TDbKavModul*>(std::as_const(*this).ModulZuHandle(nModulHandle));
}

// Finds records at any depth below the module, but answers false for the module's own handle.
bool TDbModulTabelle::GehoertZuModul(const TDbKavModul& Modul, std::int32_t nDatensatzHandle)
{
    CompilerLogEintrag("TDbModulTabelle::GehoertZuModul()");
    return std::binary_search(Modul.ChildList.begin(), Modul.ChildList.end(), nDatensatzHandle);
}

} // namespace KavCompiler
