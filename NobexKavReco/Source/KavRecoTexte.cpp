/*
 * Maps text numbers of the reconstruction to their German user-interface texts. The pairs stand in
 * a constant array, and RecoText builds one lookup table from it on its first call and asks that
 * table for the number on this and later calls.
 */
#include "KavRecoTexte.h"

#include "TTextTabelle.h"

namespace NobexKavReco {

const AnsiString& RecoText(int nId)
{
    // The numbers ascend with gaps, for instance 24214 is followed by 24216, and a number in a gap
    // gets the empty text. The text of 24221 carries a %s that the caller has to fill, since the
    // lookup formats nothing.
    static constexpr NobexBasic::TTextEintrag aTexte[] = {
        {24211, "Der Daten-Manager für die User-Software konnte nicht erstellt werden."},
        {24212, "Bei der Rekonstruktion der System-Parameter ist ein Fehler aufgetreten."},
        {24213, "Fehler beim Speichern der rekonstruierten Datensätze."},
        {24214, "Zielsystem identifizieren"},
        {24216, "Die Parameter aus dem Gerät auslesen."},
        {24217, "Fortschritt"},
        {24218, "Fehler beim Auslesen des Gerätes"},
        {24221, "Das Verzeichnis %s konnte nicht angelegt werden."},
        {24222, "Der Daten-Manager für die Bcu-Software konnte nicht erstellt werden."},
        {24223, "Der Daten-Manager für die Objekte konnte nicht erstellt werden."},
        {24225, "Verbindung zum Gerät aufbauen."},
        {24228, "ETS"},
        {24229, "Gerät"},
        {24233, "Die Gruppenadress-Tabelle aus der BCU auslesen."},
        {24234, "Die BCU hat die falsche Maskenversion."},
        {24235, "SyncRate auslesen"},
        {24236, "Das Gerät hat die falsche SyncRate."},
        {24237, "ConfigDes auslesen"},
        {24238, "Das Gerät hat die falsche ConfigDes."},
        {24239, "Bootloader-ID auslesen"},
        {24242, "Falsche Geräte-Version"},
        {24244, "Die Firmware des zu rekonstruierenden Gerätes wird von der Plugin-Software nicht unterstützt.\n"
                "Bitte installieren Sie eine aktuelle Plugin-Software."},
        {24248, "Rekonstruktion"},
        {24256, "Beim Auslesen des Gerätes ist ein Fehler aufgetreten.\nMögliche Ursachen:\n- Kapazitätsüberlastung "
                "durch erhöhte Busbelastung\n- verringerte Ausführungsgeschwindigkeit der ETS (z.B. durch aktiviertes "
                "Protokoll-Logging, PC-Powermanagment)"},
        {24257, "Bitte überprüfen Sie die möglichen Ursachen und starten Sie den Vorgang erneut."},
    };
    // Being static, the table is built once, C++ guards that against parallel first calls, and a
    // reference into it outlives this call. The array is static too, so it is there as long as the
    // table is.
    static const NobexBasic::TTextTabelle Tabelle(aTexte);
    return Tabelle.Text(nId);
}

} // namespace NobexKavReco
