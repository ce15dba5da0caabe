// SprRecoBase: the user-interface texts of the reconstruction commands and their messages (UTF-8 here; KavTexte turns them into Windows-1252).
#include "KavTexte.h"

namespace KavConfig {

namespace {

// "\n" is a line feed and "\r" a carriage return, as the texts have always been written.
constexpr TKavTextEintrag aTexte[] = {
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
    {24244, "Das Gerät hat die Falsche Firmware."},
    {24245, "Ausgelesenen Daten speichern."},
    {24246, "Zeichensatz aus dem Gerät auslesen."},
    {24247, "Bei der Rekonstruktion des Zeichensatzes ist ein Fehler aufgetreten."},
    {24248, "Rekonstruktion"},
    {24249, "Bei der Rekonstruktion ist ein Fehler aufgetreten."},
    {24250, "Daten der Baumstruktur in Datei &speichern..."},
    {24251, "Rekonstruktion"},
    {24252, "Bei der Rekonstruktion werden alle aktuelle Daten verworfen.\nFortfahren?"},
};

} // namespace

std::span<const TKavTextEintrag> KavSprRecoBase() { return aTexte; }

} // namespace KavConfig
