/*
 * Answers a text id by a lookup in one function-local map, which GetBasisText reaches through
 * Texte().
 */
#include "BasisTexte.h"

#include <map>

#include "NobexLogFkt.h"

namespace NobexBasic {

namespace {

const std::map<int, AnsiString>& Texte()
{
    // Converted once, when first asked for.
    static const std::map<int, AnsiString> mapTexte = {
        {btNein, Ansi("Nein")},
        {btJa, Ansi("Ja")},
        {btAus, Ansi("Aus")},
        {btEin, Ansi("Ein")},
        {btGesperrt, Ansi("Gesperrt")},
        {btFreigegeben, Ansi("Freigegeben")},
        {bt1Telegramm, Ansi("1-Telegramm")},
        {bt0Telegramm, Ansi("0-Telegramm")},
        {btDatenquelleNichtGefunden, Ansi("Datenquelle für den Import wurde nicht gefunden.")},
        {btKeineGueltigenDaten, Ansi("Es wurden keine gültigen Daten gefunden.")},
    };
    return mapTexte;
}

} // namespace

const AnsiString& GetBasisText(int nTextId)
{
    LOGFKT("GetBasisText");
    // Static because the function returns a reference: an automatic empty string would be gone
    // before the caller could read it.
    static const AnsiString sLeer;
    const auto& mapTexte = Texte();
    const auto it = mapTexte.find(nTextId);
    // The map is const, so the lookup uses find and adds no entry; id 199, for example, ends at
    // end() and yields sLeer.
    return it == mapTexte.end() ? sLeer : it->second;
}

} // namespace NobexBasic
