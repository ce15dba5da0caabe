/*
 * Answers a text id with its German text from one of two sources. GetTsText sends ids in the base
 * range to NobexBasic::GetBasisText and looks up the others in the table that Texte builds.
 * Callers receive a reference instead of a copy, and for the table and the empty fallback it
 * points to static objects that last until the program shuts down. An unknown id raises no error,
 * so a mistyped id shows up only as a missing text.
 */
#include "TsTexte.h"

#include <map>

#include "BasisTexte.h"
#include "NobexLogFkt.h"

namespace NobexModulTs {

namespace {

// The table is a function-local static, so it is complete even when another static initialiser
// asks for a text during start-up. The language also guarantees that it is built once when several
// threads ask at the same time.
const std::map<int, AnsiString>& Texte()
{
    // Each id may appear once: the map keeps a single entry per key and drops a duplicate without
    // a message. The numbers have gaps; 12002, for example, has no entry. Some texts are not
    // finished sentences: 12055 still contains %d, which the caller has to fill with the rocker
    // number, and 12070 ends in a colon. Equal texts can have separate ids, such as 12100 and
    // 12139, so rewording one leaves the other as it was.
    static const std::map<int, AnsiString> mapTexte = {
        {9199, Ansi("Fehler")},
        {12000, Ansi("Move-Step")},
        {12001, Ansi("Step-Move-Step")},
        {12006, Ansi("Alarmfunktion nach Abziehen des Anwendermoduls")},
        {12007, Ansi("Datenformat")},
        {12011, Ansi("Bedienkonzept (Telegrammfolge)")},
        {12012, Ansi("Befehl beim Drücken der Wippe")},
        {12013, Ansi("Leuchtdauer der Betätigungsanzeige")},
        {12014, Ansi("Betriebs-LED")},
        {12017, Ansi("Dunkler dimmen um")},
        {12018, Ansi("Einflächenbedienung zulassen")},
        {12019, Ansi("Funktion der Status-LED")},
        {12022, Ansi("Heller dimmen um")},
        {12024, Ansi("Lamellenverstellzeit, Basis")},
        {12025, Ansi("Lamellenverstellzeit, Faktor (0..255)")},
        {12030, Ansi("Zeit zwischen Schalten und Dimmen, Basis")},
        {12031, Ansi("Zeit zwischen Schalten und Dimmen, Faktor (1..255)")},
        {12032, Ansi("Schaltwert")},
        {12036, Ansi("Statusobjekt anzeigen über")},
        {12037, Ansi("Zeit zwischen Kurz- und Langzeitbetrieb, Basis")},
        {12038, Ansi("Zeit zwischen Kurz- und Langzeitbetrieb, Faktor (1..255)")},
        {12039, Ansi("Stoptelegramm senden")},
        {12041, Ansi("Funktion der Taste")},
        {12042, Ansi("Tastenbezeichnung")},
        {12043, Ansi("Telegrammwiederholung")},
        {12046, Ansi("Wert (0..255)")},
        {12052, Ansi("Wert zurücksetzen")},
        {12053, Ansi("Funktion der Wippe")},
        {12055, Ansi("Wippe %d: Wippen- oder Tastenfunktion")},
        {12060, Ansi("Zeit zwischen zwei Dimmtelegrammen")},
        {12065, Ansi("Erzeuge Tastenfunktion")},
        {12069, Ansi("Fehler: Keine gültige Funktionsnummer!")},
        {12070, Ansi("Ausgewählte Tastenfunktion kann nicht angezeigt werden.\nUnbekannte Tastenfunktion:")},
        {12076, Ansi("Schalttelegramm, 1 Bit")},
        {12077, Ansi("Betätigungsanzeige")},
        {12078, Ansi("Immer AUS")},
        {12079, Ansi("Immer EIN")},
        {12080, Ansi("Statusanzeige (Schaltobjekt)")},
        {12081, Ansi("Invertierte Statusanzeige (Schaltobjekt)")},
        {12085, Ansi("Wertetelegramm, 1 Byte, EIS 6")},
        {12087, Ansi("Invertierte linke und rechte Status-LED")},
        {12088, Ansi("Invertierte linke Status-LED")},
        {12089, Ansi("Invertierte rechte Status-LED")},
        {12090, Ansi("Linke und rechte LED immer AUS")},
        {12091, Ansi("Linke und rechte LED immer EIN")},
        {12092, Ansi("Linke und rechte Status-LED")},
        {12093, Ansi("Linke Status-LED")},
        {12094, Ansi("Links Jalousie AB / Rechts Jalousie AUF")},
        {12095, Ansi("Links Jalousie AUF / Rechts Jalousie AB")},
        {12096, Ansi("Links AUS / Rechts EIN")},
        {12098, Ansi("Links EIN / Rechts AUS")},
        {12099, Ansi("Links --- / Rechts ---")},
        {12100, Ansi("Links UM / Rechts UM")},
        {12102, Ansi("Schalten, EIS 1")},
        {12103, Ansi("Wert, EIS 6")},
        {12105, Ansi("Ohne Funktion")},
        {12106, Ansi("100%")},
        {12107, Ansi("12,5 %")},
        {12108, Ansi("1,5 %")},
        {12109, Ansi("25%")},
        {12110, Ansi("3%")},
        {12111, Ansi("50%")},
        {12112, Ansi("6%")},
        {12113, Ansi("Rechte Status-LED")},
        {12127, Ansi("Tasten")},
        {12137, Ansi("Links Dunkler (AUS) / Rechts Heller (EIN)")},
        {12138, Ansi("Links Heller (EIN) / Rechts Dunkler (AUS)")},
        {12139, Ansi("Links UM / Rechts UM")},
        {12140, Ansi("Wert (1..255)")},
        {12141, Ansi("Alarmmeldung")},
        {12145, Ansi("100 ms")},
        {12146, Ansi("1 s")},
        {12148, Ansi("200 ms")},
        {12149, Ansi("2 s")},
        {12150, Ansi("300 ms")},
        {12151, Ansi("3 s")},
        {12152, Ansi("400 ms")},
        {12153, Ansi("500 ms")},
        {12154, Ansi("750 ms")},
        {12169, Ansi("Dimmen")},
        {12170, Ansi("Jalousie")},
        {12171, Ansi("Keine Funktion")},
        {12172, Ansi("Lichtszenennebenstelle")},
        {12173, Ansi("Betriebsmodus-Umschaltung")},
        {12174, Ansi("Schalten")},
        {12175, Ansi("Schalten/Tasten")},
        {12176, Ansi("Wertgeber")},
        {12178, Ansi("Wippe")},
        {12183, Ansi("10 ms")},
        {12188, Ansi("Wippenanzahl")},
        {12189, Ansi("Der folgende Vorgang entfernt Tasten bzw. Wippen und damit verbundene\nObjekt-Assoziationen aus der bestehenden Projektierung.\n\nFortfahren?")},
        {12190, Ansi("Auf Grund unzureichenden Gerätespeichers konnten nicht alle\nWippen erstellt werden.\nUm alle von Ihnen gewünschte Wippen erstellen zu können,\nmüssen Sie an einer anderen Stelle Speicher freigeben.\n\nEs wurde die maximale Anzahl an Wippen hinzugefügt.")},
        {12191, Ansi("Das Objekt konnte nicht umbenannt werden.")},
        {12192, Ansi("Fehler")},
        {12193, Ansi("Bezeichnung")},
    };
    return mapTexte;
}

} // namespace

// For example, 12174 gives "Schalten" from the table, while 12002 gives the empty text.
const AnsiString& GetTsText(int nTextId)
{
    LOGFKT("GetTsText");
    // Static because a reference to it is returned; a plain local would be gone by the time the
    // caller reads it. All unknown ids share this one object.
    static const AnsiString sLeer;
    // Both ends of the range belong to the base texts. This test comes before the lookup, so a
    // table entry with an id inside the range would not be reached.
    if (nTextId >= NobexBasic::btNein && nTextId <= NobexBasic::btKeineGueltigenDaten)
        return NobexBasic::GetBasisText(nTextId);
    const auto& mapTexte = Texte();
    // The table is const, so find is used; operator[] would need a map it may insert into.
    const auto it = mapTexte.find(nTextId);
    // Both branches are existing AnsiString objects, so the result is a true reference. A literal
    // in place of sLeer would create a temporary and leave the caller with a dangling reference.
    return it == mapTexte.end() ? sLeer : it->second;
}

} // namespace NobexModulTs
