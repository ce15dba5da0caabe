// SprFaultReport: the user-interface texts of the detailed error box (UTF-8 here; KavTexte turns them into Windows-1252).
#include "KavTexte.h"

namespace KavConfig {

namespace {

// "\n" is a line feed and "\r" a carriage return, as the texts have always been written.
constexpr TKavTextEintrag aTexte[] = {
    {1, "&Ok"},
    {2, "&Details >>"},
    {3, "<< &Details"},
    {4, "Speichern &unter ..."},
    {5, "Dateiname"},
    {6, "Zeile"},
    {7, "Funktion"},
    {8, "Datum/Uhrzeit"},
    {9, "Überschrift"},
    {10, "Fehlermeldung"},
    {11, "Fehler Details"},
    {12, "Textdatei (*.txt)"},
};

} // namespace

std::span<const TKavTextEintrag> KavSprFaultReport() { return aTexte; }

} // namespace KavConfig
