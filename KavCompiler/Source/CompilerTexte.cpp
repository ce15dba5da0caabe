// CompilerTexte: the text table of the compiler, converted once from the UTF-8 source.
#include "CompilerTexte.h"

#include <map>
#include <string_view>

namespace KavCompiler {

namespace {

// Keeps the table in a function-local static, so it is built at the first request for a text and
// not during static initialisation. A static object in another source file can therefore ask for a
// text without depending on the order in which the files are initialised. The language guards that
// first build against concurrent callers. The map is const afterwards, so lookups need no lock.
const std::map<int, AnsiString>& Tabelle()
{
    // The lambda is called on the spot, which lets a loop fill the map although the finished
    // object is const. If the build throws, the static counts as not initialised and the next call
    // tries again.
    static const std::map<int, AnsiString> Texte = [] {
        // Rows are pairs of number and text because the numbers have gaps (21005, 21010 and 21014
        // are absent), so an index such as nId - 21001 would hit the wrong row. The string_views
        // only point at the literals. A text does not identify its number: 21072 and 21093 read
        // alike, and so do 21074 and 21096. The order of the rows has no effect, since the map
        // sorts by number.
        static constexpr std::pair<int, std::string_view> aQuelle[] = {
            {21001, "Compiler"},
            {21002, "Linker"},
            {21003, "BCU Firmware einlesen"},
            {21004, "Ergebnis speichern"},
            {21006, "Fehler: Datei lesen"},
            {21007, "User Firmware einlesen"},
            {21008, "Fehler: keine BCU Firmware-Version vorhanden"},
            {21009, "Fehler: kein BCU Firmware-Pfad vorhanden"},
            {21011, "Fehler: kein USER Firmware-Pfad vorhanden"},
            {21012, "'NewData' in Datei schreiben"},
            {21013, "Schreibfehler: New-Data"},
            {21015, "Bios Firmware einlesen"},
            {21016, "Compiler initialisieren"},
            {21018, "Geräteparameter einlesen"},
            {21019, "Tastenparameter einlesen"},
            {21020, "Objekttabelle einlesen"},
            {21022, "Geräteparameter compilieren"},
            {21023, "Tastenparameter compilieren"},
            {21024, "Objekttabelle erstellen"},
            {21025, "Compilerdaten auffüllen"},
            {21026, "Gruppenadresstabelle einlesen"},
            {21027, "Gruppenadresstabelle erstellen"},
            {21028, "Verbindungstabelle einlesen"},
            {21029, "Verbindungstabelle erstellen"},
            {21030, "ETS Datenbank vorbereiten"},
            {21035, "Regler-Parameter einlesen"},
            {21036, "Regler-Parameter erstellen"},
            {21037, "Abzugsalarm einlesen"},
            {21051, "Konfigurationstabelle einlesen"},
            {21053, "Registertabelle einlesen"},
            {21054, "Timertabelle einlesen"},
            {21055, "Variablentabelle einlesen"},
            {21056, "Modultreibertabelle einlesen"},
            {21057, "Konfigurationstabelle erstellen"},
            {21059, "Registertabelle erstellen"},
            {21060, "Timertabelle erstellen"},
            {21061, "Variablentabelle erstellen"},
            {21062, "Modultreibertabelle erstellen"},
            {21063, "Firmware Tastsensormodul einlesen"},
            {21064, "Firmware Raumtemperaturregler einlesen"},
            {21065, "Verknüpfungen einlesen"},
            {21066, "Verknüpfungen erstellen"},
            {21067, "Firmware Verknüpfungsmodul einlesen"},
            {21068, "Modultabelle erstellen"},
            {21069, "Modultabelle einlesen"},
            {21070, "Firmware Raumbediengerätmodul einlesen"},
            {21071, "allgemeine Raumbediengeräteparameter einlesen"},
            {21072, "Zeilenparameter Raumbediengerät einlesen"},
            {21073, "Lichtszenenparameter Raumbediengerät einlesen"},
            {21074, "Alarmparameter Raumbediengerät einlesen"},
            {21075, "Rufsystemparameter Raumbediengerät einlesen"},
            {21076, "Temperaturerfassungsparameter Raumbediengerät einlesen"},
            {21077, "Allg. Tastenparameter Raumbediengerät einlesen"},
            {21078, "Tastenfunktionsparameter Raumbediengerät einlesen"},
            {21079, "allgemeine Raumbediengeräteparameter erstellen"},
            {21080, "Zeilenparameter Raumbediengerät erstellen"},
            {21081, "Lichtszenenparameter Raumbediengerät erstellen"},
            {21082, "Alarmparameter Raumbediengerät erstellen"},
            {21083, "Rufsystemparameter Raumbediengerät erstellen"},
            {21084, "Temperaturerfassungsparameter Raumbediengerät erstellen"},
            {21085, "Allg. Tastenparameter Raumbediengerät erstellen"},
            {21086, "Tastenfunktionsparameter Raumbediengerät erstellen"},
            {21087, "Drehgeberparameter Raumbediengerät einlesen"},
            {21088, "Summerparameter Raumbediengerät einlesen"},
            {21089, "AD-Wandlerparameter Raumbediengerät einlesen"},
            {21090, "Displayparameter Raumbediengerät einlesen"},
            {21091, "Hintergrundbildparameter Raumbediengerät einlesen"},
            {21092, "Anzeigeparameter Raumbediengerät einlesen"},
            {21093, "Zeilenparameter Raumbediengerät einlesen"},
            {21094, "Datenpunktparameter Raumbediengerät einlesen"},
            {21095, "Szenenparameter Raumbediengerät einlesen"},
            {21096, "Alarmparameter Raumbediengerät einlesen"},
            {21097, "Rufsystemparameter Raumbediengerät einlesen"},
            {21098, "Passwortparameter Raumbediengerät einlesen"},
            {21099, "Heizungsuhrparameter Raumbediengerät einlesen"},
            {21100, "Drehgeberparameter Raumbediengerät erstellen"},
            {21101, "Summerparameter Raumbediengerät erstellen"},
            {21102, "AD-Wandlerparameter Raumbediengerät erstellen"},
            {21103, "Displayparameter Raumbediengerät erstellen"},
            {21104, "Hintergrundbildparameter Raumbediengerät erstellen"},
            {21105, "Anzeigeparameter Raumbediengerät erstellen"},
            {21106, "Zeilenparameter Raumbediengerät erstellen"},
            {21107, "Datenpunktparameter Raumbediengerät erstellen"},
            {21108, "Szenenparameter Raumbediengerät erstellen"},
            {21109, "Alarmparameter Raumbediengerät erstellen"},
            {21110, "Rufsystemparameter Raumbediengerät erstellen"},
            {21111, "Passwortparameter Raumbediengerät erstellen"},
            {21112, "Heizungsuhrparameter Raumbediengerät erstellen"},
            {21113, "Texte Raumbediengerät Sprache 1 einlesen"},
            {21115, "Externe Registertabelle Raumbediengerät einlesen"},
            {21117, "Texte Raumbediengerät Sprache 1 erstellen"},
            {21119, "Externe Registertabelle Raumbediengerät erstellen"},
            {21121, "Projekt-Id einlesen"},
            {21122, "Projekt-Id erstellen"},
            {21123, "Beim Laden des Zeichensatzes ist ein Fehler aufgetreten."},
            {21124, "Der Zeichensatz konnte nicht geladen werden, es wird der Standard-Zeichensatz geladen."},
            {21125, "Fehler"},
            {21126, "Zu viele Datenpunke im Raumbediengerät"},
            {21127, "Löschen Sie einige Zeilen oder Funktionen"},
            {21128, "Unique-Ids einlesen"},
            {21129, "Unique-Ids erstellen"},
            {21130, "Es wurden keine Systemtexte gefunden!\nStandardtexte werden geladen."},
        };
        // A local map that can still be changed; it becomes the const static when the lambda
        // returns.
        std::map<int, AnsiString> m;
        // The conversion happens here, once for each row, so a later lookup hands out a finished
        // text. The "ä" of "Geräteparameter" takes two bytes in the UTF-8 source and one in
        // Windows-1252, so the text shrinks from 16 bytes to 15. emplace keeps the entry already
        // present: if a number stood twice in the array, the first row would win and the second
        // would be dropped without a message.
        for (const auto& [nId, sText] : aQuelle)
            m.emplace(nId, Ansi(sText));
        return m;
    }();
    // The reference stays valid until static destruction at program end, and CompilerText relies
    // on this when it passes on a reference into the map.
    return Texte;
}

} // namespace

// Looks the number up and returns a reference, so no text is copied. An unknown number is not an
// error here: 21005, for example, gives the empty text, and TCompiler::Schritt(int) would then
// pass an empty step text to the progress dialog. A new step therefore needs its row in the table
// first.
const AnsiString& CompilerText(int nId)
{
    // Static because the function returns a reference: an empty text created in the return
    // statement would be gone before the caller could read it.
    static const AnsiString sLeer;
    // find leaves the table untouched when the number is missing. operator[] would insert an empty
    // entry, and the const map does not offer it.
    const auto it = Tabelle().find(nId);
    // Both branches name existing const objects, so the conditional gives a reference to one of
    // them and not to a temporary copy.
    return it == Tabelle().end() ? sLeer : it->second;
}

} // namespace KavCompiler
