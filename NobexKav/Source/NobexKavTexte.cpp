/*
 * Keeps the German interface texts as UTF-8 literals in a compile-time table and hands them out by
 * id as AnsiString. The first call of GetNobexKavText converts the whole table into a map; later
 * calls only search that map. A new text needs an id in the header's enum and a row in the table.
 */
#include "NobexKavTexte.h"

#include <map>
#include <string_view>

namespace NobexKav {

namespace {

struct TTextEintrag
{
    int nId;
    // View of a string literal, so it stays valid for the whole program run and costs no
    // construction at start-up.
    std::string_view sUtf8;
};

// The order of the rows has no meaning, since the lookup goes through the map; an id may stand
// here only once to be found with its own text.
constexpr TTextEintrag aTexte[] = {
    {ktFrageDisplayEbene2Loeschen, "Soll die Display-Ebene 2 und alle untergeordneten Zeilen gelöscht werden?"},
    {ktFrageZeileLoeschen, "Soll die Zeile und alle untergeordneten Elemente gelöscht werden?"},
    {ktProduktName, "Pertano"},
    {ktQuickHelpDatei, "Pertano_deu.rtf"},
    {ktMaxMeldungen, "Maximale Anzahl an Meldungen ist erreicht."},
    {ktMaxZeilen, "Maximale Anzahl an Zeilen ist erreicht."},
    {ktHilfeDatei, "Pertano_de.hlp"},
    {ktLogikgatterHinzufuegen, "Logikgatter hinzufügen"},
    {ktLogikgatterEingangHinzufuegen, "Logikgatter-Eingang hinzufügen"},
    {ktZeileHinzufuegen, "Zeile hinzufügen"},
    {ktAlleDateienFilter, "Alle Dateien (*.*)|*.*"},
    {ktAktionLogikgatterHinzufuegen, "Logikgatter &hinzufügen"},
    {ktAktionLogikgatterLoeschen, "Logikgatter &löschen"},
    {ktAktionLogikgatterEingangHinzufuegen, "Logikgatter-Eingang &hinzufügen"},
    {ktAktionLogikgatterEingangLoeschen, "Logikgatter-Eingang &löschen"},
    {ktAktionZeileHinzufuegen, "Zeile &Hinzufügen"},
    {ktAktionZeileLoeschen, "Zeile &löschen"},
    {ktZeilenanordnung, "Zeilenanordnung"},
    {ktDisplay, "Display"},
    {ktDisplayEbene0, "Display-Ebene 0"},
    {ktDisplayEbene1, "Display-Ebene 1"},
    {ktDisplayEbene2, "Display-Ebene 2"},
    {ktRaumbediengeraet, "Raumbediengerät"},
    {ktRaumtemperaturreglerFunktion, "Raumtemperaturregler-Funktion"},
    {ktFunktionalitaet, "Funktionalität"},
    {ktRaumtemperaturMessung, "Raumtemperaturmessung"},
    {ktSollwerte, "Sollwerte"},
    {ktStellgroessenUndStatusAusgabe, "Stellgrößen- und Status-Ausgabe"},
    {ktRufsystem, "Rufsystem"},
    {ktMeldung, "Meldung"},
    {ktZeile, "Zeile"},
    {ktLetzteZeile, "Zeile darf nicht gelöscht werden.\nEs muss eine Zeile bestehen bleiben."},
    {ktModulkennungenLoeschen, "Modulkennungen löschen (verlernen)"},
    {ktZeilenbezeichnungSprache1, "Zeilenbezeichnung Sprache 1 zuweisen"},
    {ktZeilenbezeichnungSprache2, "Zeilenbezeichnung Sprache 2 zuweisen"},
    {ktZeilenbezeichnungZuweisen, "Zeilenbezeichnung automatisch einer Sprache zuweisen"},
    {ktDisplayGruppe, "Display"},
    {ktHintZuweisungBezeichnung, "Display:Automatische Zuweisung der Zeilenbezeichnung zu Sprache."},
    {ktZuweisungBezeichnung, "Zuweisung Zeilenbezeichnung zu Sprache"},
    {ktRekonstruktionCaption, "Pertano"},
};

} // namespace

const AnsiString& GetNobexKavText(int nTextId)
{
    // Filled by the lambda exactly once, on the first call; C++ guards the initialisation of a
    // local static against concurrent first calls.
    static const std::map<int, AnsiString> mapTexte = [] {
        std::map<int, AnsiString> m;
        // emplace keeps the entry already present, so of two rows with the same id the first one
        // would win.
        for (const TTextEintrag& e : aTexte)
            m.emplace(e.nId, Utf8ToAnsi(e.sUtf8));
        return m;
    }();
    // The function returns a reference, so the answer for an unknown id must be an object that
    // outlives the call.
    static const AnsiString sLeer;
    const auto it = mapTexte.find(nTextId);
    return it == mapTexte.end() ? sLeer : it->second;
}

} // namespace NobexKav
