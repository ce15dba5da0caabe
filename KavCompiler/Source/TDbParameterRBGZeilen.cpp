// TDbParameterRBGZeilen: reading the panel's display lines.
#include "TDbParameterRBGZeilen.h"

#include "CompilerFehler.h"
#include "CompilerTexte.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TRBGeTexte.h"
#include "TextZentrieren.h"

#include <algorithm>
#include <set>

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

// Gathers what the line builders need to know about the panel's display lines. The constructor
// makes the function-table readers for one panel module; Einlesen takes the fixed texts from the
// display record's chain, runs those readers, turns the module's line records into rows, appends
// the system rows and sorts everything by line index. The fixed texts have to be settled before
// the system rows are added, because those rows pass them on to the compiler's RBGeTexte, which
// must exist by then.
TDbParameterRBGZeilen::TDbParameterRBGZeilen(int nModulHandleArg)
    : sZurueckSpr1("zurück"_ansi), nModulHandle(nModulHandleArg)
{
    // Made in the body and not in the initialiser list: nModulHandle is declared after these
    // pointers, but is already set here.
    DbFktAscii = std::make_unique<TDbFktAscii>(nModulHandle);
    DbFktDatumUhrzeit = std::make_unique<TDbFktDatumUhrzeit>(nModulHandle);
    DbFktHelligkeitswert = std::make_unique<TDbFktHelligkeitswert>(nModulHandle);
    DbFktJalousie = std::make_unique<TDbFktJalousie>(nModulHandle);
    DbFktLichtszene = std::make_unique<TDbFktLichtszene>(nModulHandle);
    DbFktMenuepunkt = std::make_unique<TDbFktMenuepunkt>(nModulHandle);
    DbFktSchalten = std::make_unique<TDbFktSchalten>(nModulHandle);
    DbFktWert = std::make_unique<TDbFktWert>(nModulHandle);
    DbFktZugangskontrolle = std::make_unique<TDbFktZugangskontrolle>(nModulHandle);
    DbFktZwangsfuehrung = std::make_unique<TDbFktZwangsfuehrung>(nModulHandle);
}

// The ten table readers go first, in the order they were made; the rows and texts follow.
TDbParameterRBGZeilen::~TDbParameterRBGZeilen()
{
    DbFktAscii.reset();
    DbFktDatumUhrzeit.reset();
    DbFktHelligkeitswert.reset();
    DbFktJalousie.reset();
    DbFktLichtszene.reset();
    DbFktMenuepunkt.reset();
    DbFktSchalten.reset();
    DbFktWert.reset();
    DbFktZugangskontrolle.reset();
    DbFktZwangsfuehrung.reset();
}

void TDbParameterRBGZeilen::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbParameterRBGZeilen::Einlesen()");
    constexpr const char* sWoA = "TDbParameterRBGZeilen::Einlesen";
    constexpr const char* sWoB = "TDbParameterRBGZeilen::Einlesen()";
    TCompilerQuelle& Src = *pCompiler->Src;

    TDatenStruktur Ds;
    if (!Src.Find<int>("Typ", ncKavDisplay, Ds))
        CompilerFehler(sWoA, "Suchfehler: Src->Find<int>(Typ, ncKavDisplay)");
    // The whole chain is kept because the texts are picked by their position in it.
    std::vector<TDatenStruktur> Kette{Ds};
    std::set<int> Gesehen{Ds.Handle};
    while (Kette.back().Next != 0)
    {
        if (!Src.Find<int>("Handle", Kette.back().Next, Ds))
            CompilerFehler(sWoA, "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)");
        if (!Gesehen.insert(Ds.Handle).second)
            CompilerFehler(sWoA, "Schleife in der Next-Kette: der Datensatz mit dem Handle " + AnsiString(Ds.Handle) +
                                     " kommt zweimal vor");
        Kette.push_back(Ds);
    }
    // The highest position used is 5, so six records are needed. With a shorter chain no text is
    // taken at all: a warning is given and the default texts of the members stay in force.
    if (Kette.size() >= 6)
    {
        sPasswortEingabeSpr1 = Kette[2].String1;
        sPasswortEingabeSpr2 = Kette[2].String2;
        sPasswortMaskeSpr1 = Kette[2].String3;
        sPasswortMaskeSpr2 = Kette[2].String4;
        sOkSpr1 = Kette[3].String1;
        sOkSpr2 = Kette[3].String2;
        sZurueckSpr1 = Kette[4].String1;
        sZurueckSpr2 = Kette[4].String2;
        sSpeichernSpr1 = Kette[4].String3;
        sSpeichernSpr2 = Kette[4].String4;
        sAlarmlisteSpr1 = Kette[5].String1;
        sAlarmlisteSpr2 = Kette[5].String2;
        sAlarmlisteLeerSpr1 = Kette[5].String3;
        sAlarmlisteLeerSpr2 = Kette[5].String4;
    }
    else
        CompilerWarnung(sWoA, CompilerText(21130));
    // Applies to texts from the chain and to defaults alike, and has to come before rows 235 and
    // 238 hand these texts over.
    TextZentrieren(sPasswortEingabeSpr1, sPasswortEingabeSpr2);
    TextZentrieren(sAlarmlisteSpr1, sAlarmlisteSpr2);

    DbFktAscii->Einlesen(pCompiler);
    DbFktDatumUhrzeit->Einlesen(pCompiler);
    DbFktHelligkeitswert->Einlesen(pCompiler);
    DbFktJalousie->Einlesen(pCompiler);
    DbFktLichtszene->Einlesen(pCompiler);
    DbFktMenuepunkt->Einlesen(pCompiler);
    DbFktSchalten->Einlesen(pCompiler);
    DbFktWert->Einlesen(pCompiler);
    DbFktZugangskontrolle->Einlesen(pCompiler);
    DbFktZwangsfuehrung->Einlesen(pCompiler);

    // The binary_search below requires this list to be in ascending order.
    const std::vector<std::int32_t>& Kinder = PanelKinder(pCompiler, nModulHandle, sWoB);
    nAnzahlZeilen = 0;
    std::vector<int> Handles;
    // One pass over the source per type, so level-0 lines come before level-1 lines. Only handles
    // are collected, which finishes the GetFirst/GetNext walk before the rows are read through the
    // same compiler.
    for (int nTypArg : {ncKavZeileDisplayEbene0, ncKavZeileDisplayEbene1})
        for (const TDatenStruktur* pDs = Src.GetFirst(); pDs != nullptr; pDs = Src.GetNext())
            if (pDs->Typ == nTypArg && std::binary_search(Kinder.begin(), Kinder.end(), pDs->Handle))
            {
                Handles.push_back(pDs->Handle);
                ++nAnzahlZeilen;
            }
    std::set<int> Indizes;
    for (int nZeilenHandle : Handles)
    {
        TDbKavRBGZeile Zeile;
        Zeile.Einlesen(pCompiler, nZeilenHandle);
        // Two lines on one index would share one entry and one text field.
        if (!Indizes.insert(Zeile.nZeilenIndex).second)
            CompilerFehler(sWoB, "Zeilenindex mehrfach vergeben: "_ansi + AnsiString(Zeile.nZeilenIndex));
        Zeilen.push_back(Zeile);
    }

    TRBGeTexte& Texte = *pCompiler->RBGeTexte;
    TDbKavRBGZeile System;
    System.nTyp = ncKavSystemZeile;
    // Appends a copy of the one System row, in which only the index changes between calls. A null
    // pSpr1 means a row without text; otherwise pSpr2 must be valid too, as both are dereferenced.
    auto SystemZeile = [&](int nIndex, const AnsiString* pSpr1, const AnsiString* pSpr2) {
        System.nZeilenIndex = nIndex;
        if (pSpr1 != nullptr)
            Texte.EinlesenZeilenText(*pSpr1, *pSpr2, nIndex);
        Zeilen.push_back(System);
        ++nAnzahlZeilen;
    };
    // Gives 23 rows, of which only 160, 169 and 170 carry a text. The five calls after the loop
    // bring the system rows to 28.
    for (int i = 160; i <= 182; ++i)
    {
        if (i == 160 || i == 169)
            SystemZeile(i, &sZurueckSpr1, &sZurueckSpr2);
        else if (i == 170)
            SystemZeile(i, &sSpeichernSpr1, &sSpeichernSpr2);
        else
            SystemZeile(i, nullptr, nullptr);
    }
    SystemZeile(235, &sAlarmlisteSpr1, &sAlarmlisteSpr2);
    SystemZeile(236, &sAlarmlisteLeerSpr1, &sAlarmlisteLeerSpr2);
    SystemZeile(237, &sZurueckSpr1, &sZurueckSpr2);
    SystemZeile(238, &sPasswortEingabeSpr1, &sPasswortEingabeSpr2);
    SystemZeile(239, &sPasswortMaskeSpr1, &sPasswortMaskeSpr2);

    // The rows were appended by type and then by system block, so the index order arises only
    // here; a line with index 12 moves ahead of system row 160. Being stable, the sort leaves rows
    // with equal indices in the order they were appended.
    std::stable_sort(Zeilen.begin(), Zeilen.end(), [](const TDbKavRBGZeile& a, const TDbKavRBGZeile& b) {
        return a.nZeilenIndex < b.nZeilenIndex;
    });
}

} // namespace KavCompiler
