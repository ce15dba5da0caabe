/*
 * Holds one constant table of line functions and looks entries up by using the function number
 * directly as the index, with no search.
 */
#include "TZeilenFunktionsKatalog.h"

#include "KavDatenTypen.h"
#include "NobexLogFkt.h"

namespace NobexKav {

using namespace NobexKavFkt;

const std::vector<TZeilenFunktionsKatalog::TEintrag>& TZeilenFunktionsKatalog::Eintraege()
{
    LOGFKT("TZeilenFunktionsKatalog::Eintraege");
    // Built on the first call and shared by later ones. Row position must equal nNummer, because
    // Finde never compares the number; a row inserted mid-table would shift every later lookup.
    // nTyp is not unique: 1, 2 and 3 share one type, as do 8 and 9.
    static const std::vector<TEintrag> lstEintraege = {
        {0, Ansi("Keine Funktion"), 0},
        {1, Ansi("Datum"), ncKavFktDatumUhrzeit},
        {2, Ansi("Uhrzeit"), ncKavFktDatumUhrzeit},
        {3, Ansi("Datum + Uhrzeit"), ncKavFktDatumUhrzeit},
        {4, Ansi("Wert"), ncKavFktWert},
        {5, Ansi("Schalten"), ncKavFktSchalten},
        {6, Ansi("Helligkeitswert"), ncKavFktHelligkeitswert},
        {7, Ansi("Jalousie"), ncKavFktJalousie},
        {8, Ansi("ASCII-Text"), ncKavFktAscii},
        {9, Ansi("ASCII-Text mit Rückmeldung"), ncKavFktAscii},
        {10, Ansi("Lichtszenennebenstelle"), ncKavFktLichtszene},
        {11, Ansi("Zwangsführung"), ncKavFktZwangsfuehrung},
        {12, Ansi("Menüpunkt"), ncKavFktMenuepunkt},
        {13, Ansi("Zugangskontrolle"), ncKavFktZugangskontrolle},
    };
    return lstEintraege;
}

const TZeilenFunktionsKatalog::TEintrag* TZeilenFunktionsKatalog::Finde(int nNummer)
{
    LOGFKT("TZeilenFunktionsKatalog::Finde");
    const auto& lst = Eintraege();
    // With 14 rows, 13 is the last valid number; 14 and -1 give null.
    if (nNummer < 0 || nNummer >= static_cast<int>(lst.size()))
        return nullptr;
    return &lst[static_cast<std::size_t>(nNummer)];
}

} // namespace NobexKav
