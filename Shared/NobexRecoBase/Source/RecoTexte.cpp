/*
 * Keeps the reconstruction's user-interface texts in one constant array and offers them in two
 * forms. Single texts go through a lookup table that is built from the array on the first request,
 * while the row view and the id list read the array directly and never need that table. The order
 * of the rows therefore matters: nothing here sorts them, and both the id list and the row view
 * promise ascending ids.
 */
#include "RecoTexte.h"

#include "TTextTabelle.h"

namespace NobexRecoBase {

namespace {

// "\n" is a line feed and "\r" a carriage return, as the texts have always been written (24201 has
// the line feed first).
constexpr NobexBasic::TTextEintrag aTexte[] = {
    {1000, "unsichtbar"},
    {1023, "Objekttyp"},
    {1024, "Kommunikation"},
    {1026, "Lesen"},
    {1028, "Schreiben"},
    {1030, "Übertragen"},
    {1032, "Statusabfrage"},
    {1034, "Aktualisieren"},
    {1040, "Aus"},
    {1042, "Fehler"},
    {24201, "Folgende Parameter konnten nicht rekonstruiert werden.\n\rEs wurden die Defaultwerte gesetzt."},
    {24202, "Gerät &rekonstruieren..."},
    {24203, "Geräte-Image &auslesen..."},
    {24204, "&Geräte-Image rekonstruieren..."},
    {24205, "Hex-File (*.x19)|*.x19|Alle Dateien (*.*)|*.*;"},
    {24206, "Geräte-Image rekonstruieren"},
    {24207, "Die rekonstruierten Daten konnten nicht in das Projekt importiert werden."},
    {24208, "Das Gerät wurde erfolgreich rekonstruiert."},
    {24209, "Das ausgelesene Geräte-Image konnte nicht rekonstruiert werden."},
    {24210, "&Rekonstruktion"},
    {24211, "Der Daten-Manager für die User-Software konnte nicht erstellt werden."},
    {24212, "Bei der Rekonstruktion der System-Parameter ist ein Fehler aufgetreten."},
    {24213, "Fehler beim Speichern der rekonstruierten Datensätze."},
    {24214, "Zielsystem identifizieren"},
    {24215, "BCU Maskenversion auslesen"},
    {24216, "Die Parameter aus dem Gerät auslesen."},
    {24217, "Fortschritt"},
    {24218, "Fehler beim Auslesen des Gerätes"},
    {24219, "Auszulesendes Geräte-Image speichern"},
    {24220, "Das Geräte-Image wurde erfolgreich ausgelesen und gespeichert."},
    {24221, "Das Verzeichnis %s konnte nicht angelegt werden."},
    {24222, "Der Daten-Manager für die Bcu-Software konnte nicht erstellt werden."},
    {24223, "Der Daten-Manager für die Objekte konnte nicht erstellt werden."},
    {24224, "Der Daten-Manager für die Text-Tabelle konnte nicht erstellt werden. "},
    {24225, "Verbindung zum Gerät aufbauen."},
    {24226, "BCU Herstellerkennung auslesen."},
    {24227, "Die BCU hat die falsche Herstellerkennung."},
    {24228, "ETS"},
    {24229, "Gerät"},
    {24230, "Gerätetyp auslesen."},
    {24231, "Falscher Gerätetyp."},
    {24232, "Text-Tabelle auslesen."},
    {24233, "Die Gruppenadress-Tabelle aus der BCU auslesen."},
    {24234, "Die BCU hat die falsche Maskenversion."},
    {24235, "SyncRate auslesen"},
    {24236, "Das Gerät hat die falsche SyncRate."},
    {24237, "ConfigDes auslesen"},
    {24238, "Das Gerät hat die falsche ConfigDes."},
    {24239, "Bootloader-ID auslesen"},
    {24240, "Das Gerät hat die falsche Bootloader-ID"},
    {24241, "Hardware-ID auslesen"},
    {24242, "Falsche Geräte-Version"},
    {24243, "Firmware-ID auslesen"},
    {24244, "Die Firmware des zu rekonstruierenden Gerätes wird von der Plugin-Software nicht unterstützt.\n"
            "Bitte installieren Sie eine aktuelle Plugin-Software."},
    {24245, "Ausgelesenen Daten speichern."},
    {24246, "Zeichensatz aus dem Gerät auslesen."},
    {24247, "Bei der Rekonstruktion des Zeichensatzes ist ein Fehler aufgetreten."},
    {24248, "Rekonstruktion"},
    {24249, "Bei der Rekonstruktion ist ein Fehler aufgetreten."},
    {24250, "Daten der Baumstruktur in Datei &speichern..."},
    {24251, "Rekonstruktion"},
    {24252, "Bei der Rekonstruktion werden alle aktuelle Daten verworfen.\nFortfahren?"},
    {24253, "Neue interne Gruppe"},
    {24254, "Gerätekennung ETS Gerät"},
    {24255, "Gerätekennung physikalisches Gerät"},
    {24256, "Beim Auslesen des Gerätes ist ein Fehler aufgetreten.\nMögliche Ursachen:\n"
            "- Kapazitätsüberlastung durch erhöhte Busbelastung\n"
            "- verringerte Ausführungsgeschwindigkeit der ETS (z.B. durch aktiviertes Protokoll-Logging, "
            "PC-Powermanagment)"},
    {24257, "Bitte überprüfen Sie die möglichen Ursachen und starten Sie den Vorgang erneut."},
    {24258, "Datei nicht gefunden!\nDie von der Rekonstruktion erstellten Daten konnten nicht gefunden werden."},
    {24259, "Aktuelle ETS-Plugin-Firmware"},
    {24260, "Ermittelte Geräte-Firmware"},
};

// The table is a function-local static, so it is built when the first text is asked for and then
// kept to the end of the program. This also lets the initialiser of a global object in another
// source file ask for a text, since the rows are compile-time constants and the table is finished
// before the first call returns. C++ guarantees that simultaneous first calls build it only once.
const NobexBasic::TTextTabelle& Texte()
{
    static const NobexBasic::TTextTabelle Tabelle(aTexte);
    return Tabelle;
}

} // namespace

// Placeholders come back unfilled: 24221 still contains its %s, and the caller has to put the
// directory in. An id between two rows, such as 1041, gives "" and no error, so a mistyped id
// shows up only as a missing text.
const AnsiString& GetRecoText(int nTextId) { return Texte().Text(nTextId); }

// The span points at the static array itself, so it stays valid for the whole run and costs no
// copy. These rows are still UTF-8, unlike the converted texts from GetRecoText.
std::span<const NobexBasic::TTextEintrag> GetRecoTextEintraege() { return aTexte; }

// Copies the ids in row order, from 1000 to 24260, without sorting or removing duplicates. A new
// row must be put in at the place its number demands, or the result is no longer ascending.
std::vector<int> GetRecoTextIds()
{
    std::vector<int> v;
    for (const auto& e : aTexte)
        v.push_back(e.nId);
    return v;
}

} // namespace NobexRecoBase
