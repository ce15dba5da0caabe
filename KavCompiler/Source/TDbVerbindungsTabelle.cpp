// TDbVerbindungsTabelle: reading the links.
#include "TDbVerbindungsTabelle.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"

#include <memory>

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

// Builds the link table in two stages. First each communication object is read with its address
// list into ObjektListe; then two passes over that list append one link per address. The object
// list has to be complete before the passes begin, because the sending addresses of all objects
// come before any further address. An object without addresses still counts in nAnzahlObjekte but
// yields no link.
void TDbVerbindungsTabelle::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbVerbindungsTabelle::Einlesen()");
    std::unique_ptr<TCompiler::TDaten> pObjekte(pCompiler->Src->Filter<int>("Typ", ncEtsObjekt));
    if (!pObjekte)
        CompilerFehler("TDbVerbindungsTabelle::Einlesen()", "Suchfehler: Src->Filter<int>(Typ, ncEtsObjekt)");
    std::vector<int> Handles;
    for (const TDatenStruktur* p = pObjekte->GetFirst(); p; p = pObjekte->GetNext())
        Handles.push_back(p->Handle);
    nAnzahlObjekte = static_cast<std::int32_t>(Handles.size());
    for (int nHandle : Handles)
    {
        TDbKavGruppenAdresse Zeile;
        Zeile.Einlesen(pCompiler, nHandle);
        ObjektListe.push_back(Zeile);
    }

    // This counter also supplies wIndex, so it has to be 0 before the first link is added.
    nAnzahlVerbindungen = 0;
    // The sending address of every object first, so that an object's first link is its sending one.
    for (const TDbKavGruppenAdresse& Objekt : ObjektListe)
        if (!Objekt.AdressListe.empty())
            VerbindungHinzufuegen(Objekt.AdressListe.front(), Objekt.wObjektNr);
    // Index 0 was used up by the first pass. With object 1 holding 10 and 11 and object 2 holding
    // 20, 21 and 22, the order is 10, 20, 11, 21, 22 with wIndex 0 to 4.
    for (const TDbKavGruppenAdresse& Objekt : ObjektListe)
        for (std::size_t i = 1; i < Objekt.AdressListe.size(); ++i)
            VerbindungHinzufuegen(Objekt.AdressListe[i], Objekt.wObjektNr);
}

void TDbVerbindungsTabelle::VerbindungHinzufuegen(std::uint32_t nAdresse, std::uint16_t wObjektNr)
{
    CompilerLogEintrag("TDbVerbindungsTabelle::VerbindungHinzufuegen()");
    TDbKavVerbindung Verbindung;
    Verbindung.nGruppenAdresse = nAdresse;
    Verbindung.wObjektNr = wObjektNr;
    // Taken before the increment, so the first link gets 0.
    Verbindung.wIndex = static_cast<std::uint16_t>(nAnzahlVerbindungen);
    VerbindungsListe.push_back(Verbindung);
    ++nAnzahlVerbindungen;
}

} // namespace KavCompiler
