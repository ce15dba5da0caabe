// KavZielsystemTexte: the text table of the panel's target-system object.
#include "KavZielsystemTexte.h"

#include <map>
#include <string_view>

namespace KavZielsystem {

// Looks up the German message texts by number for the target-system object. The first call builds
// a map from a table of literals, passing each text through Ansi once; later calls only search
// that map. A caller gets a reference into static storage, so it needs no copy and must not expect
// a null or an exception for an unknown number. The identifier is the key, so two numbers may
// carry the same text, as 23020 and 23023 do.
const AnsiString& KavZielsystemText(int nId)
{
    // The lambda runs once, on the first call, and the language makes that initialisation safe
    // even if several threads arrive together. The map is const afterwards, so the references
    // handed out stay valid until static objects are destroyed.
    static const std::map<int, AnsiString> Texte = [] {
        // The literals are held as views, which cost no allocation; the AnsiString objects come
        // into being only in the loop below. A new text needs just a line here, and the order of
        // lines has no effect on the lookup.
        static constexpr std::pair<int, std::string_view> aQuelle[] = {
            {23000, "Kav"},
            {23001, "Zielsystem"},
            {23002, "BCU nicht zu erreichen, bitte prüfen Sie die physikalische Adresse."},
            {23003, "falsche BCU-Version"},
            {23004, "falscher Hersteller-Code"},
            {23005, "falsche Bootloader-Version"},
            {23006, "Unbekanntes Zielsystem"},
            {23007, "Sollwert"},
            {23008, "Istwert"},
            {23009, "Konfiguration auslesen"},
            {23010, "Sollwerte"},
            {23011, "BCU Masken-Version"},
            {23012, "Daten aus Zielsystem lesen"},
            {23013, "Bootloader-ID"},
            {23014, "Hardware-ID"},
            {23015, "Firmware-ID"},
            {23016, "Adressentabellen-Info"},
            {23017, "Verbindungstabellen-Info"},
            {23018, "Objekttabellen-Info"},
            {23019, "Parameterblock-Info"},
            {23020, "Anwenderblock-Info"},
            {23021, "Firmwareblock-Info"},
            {23022, "Charaktertabellen-Info"},
            {23023, "Anwenderblock-Info"},
            {23024, "Fehler beim Lesen der BootloaderId"},
            {23025, "BCU Hersteller"},
            {23026, "Fehler beim Lesen der Hardware-ID"},
            {23027, "BCU: SyncRate & ConfigDes"},
            {23028, "Falsche Werte in SyncRate/ConfigDes.\n\nWert korrigieren?"},
            {23029, "BCU SyncRate lesen"},
            {23030, "BCU SyncRate schreiben"},
            {23031, "BCU ConfigDes lesen"},
            {23032, "BCU ConfigDes schreiben"},
            {23033, "BCU Restart"},
            {23034, "ProjektID lesen"},
            {23035, "Steckt ein 3-fach Kelvo auf der BCU?"},
            {23036, "Benutzer-Abbruch"},
            {23037, "nicht spezifizierter Abbruch"},
            {23038, "Exception"},
            {23039, "Konfigurations-Tabelle lesen"},
            {23040, "Modultreiber-Tabelle lesen"},
            {23041, "Maximale Anzahl der Modultreiber überschritten"},
            {23042, "FLASH-Speicher verletzt"},
            {23043, "Keine Modultreiber-Tabelle vorhanden"},
            {23044, "Keine Modul-Tabelle definiert"},
            {23045, "Modul-Tabelle lesen"},
            {23046, "Maximale Anzahl der Module überschritten"},
            {23047, "Download"},
            {23048, "Keiner der Download-Mode hatte Erfolg!"},
            {23049, "Fast"},
            {23050, "Normal"},
            {23051, "Alles"},
            {23052, "gespeicherte Daten des Zielsystem einlesen"},
            {23053, "Applikation anhalten"},
            {23054, "Device adressieren"},
            {23055, "System-Info lesen"},
            {23056, "Projekt-ID lesen"},
            {23057, "Es konnte keine gültige Firmware geladen werden!"},
            {23058, "Firmware"},
            {23059, "Restart Zielsystem"},
            {23060, "BCU"},
            {23061, "Kein Firmware-Pfad definiert!"},
            {23062, "Kein Ets-Pfad definiert!"},
            {23063, "Keine Firmware-Datei vorhanden!"},
            {23064, "Firmware konnte nicht gelesen werden!"},
            {23065, "Applikation wird gestartet"},
            {23066, "Aufbereitung"},
            {23067, "Übertragung"},
            {23068, "Software"},
            {23069, "Anwendungsdaten"},
            {23070, "Daten einlesen"},
            {23071, "Speicher aufräumen"},
            {23072, "Daten speichern"},
            {23073, "Speicher auswählen"},
            {23074, "Unique Id lesen"},
            {23075, "Die Firmware im Gerät ist neuer als die Projektierungssoftware.\r\nEs wird empfohlen eine neuere Projektierungssoftware zu installieren.\r\n\r\nWollen Sie jetzt trotzdem ein Firmware Downgrade durchführen?"},
        };
        std::map<int, AnsiString> m;
        // emplace keeps the entry already present, so if a number were listed twice the first text
        // would win without any message.
        for (const auto& [n, s] : aQuelle)
            m.emplace(n, Ansi(s));
        return m;
    }();
    // Static because the function returns a reference: a local empty string would be gone before
    // the caller could read it.
    static const AnsiString sLeer;
    const auto it = Texte.find(nId);
    // 23007 finds its entry and gives "Sollwert"; 23076 lies past the last entry, so find gives
    // end() and the shared empty string is returned. The search inserts nothing for an unknown
    // number.
    return it == Texte.end() ? sLeer : it->second;
}

} // namespace KavZielsystem
