// Sprcheckga: the user-interface texts of the group-address check and change dialogs (UTF-8 here; KavTexte turns them into Windows-1252).
#include "KavTexte.h"

namespace KavConfig {

namespace {

// "\n" is a line feed and "\r" a carriage return, as the texts have always been written.
constexpr TKavTextEintrag aTexte[] = {
    {8000, "Ist-Adresse"},
    {8001, "Soll-Adresse"},
    {8002, "Status"},
    {8003, "Typ"},
    {8004, "fehlt"},
    {8005, "Ok"},
    {8006, "falscher Typ"},
    {8007, "Gruppenadresse wechseln"},
    {8008, "Adresse: %s"},
    {8009, "Adresse (Typ: %s):"},
    {8010, "Kei&ne Adresse"},
    {8011, "[%d] Neue Hauptgruppe"},
    {8012, "[%d] Neue Mittelgruppe"},
    {8013, "Gruppenadressen"},
    {8014, "Gruppenadressen prüfen"},
    {8015, "Status: %s"},
    {8016, "Neue Untergruppe"},
    {8017, "&Adresse ändern"},
    {8018, "Ist-Gruppenadresse"},
    {8019, "Soll-Gruppenadresse"},
    {8020, "Im Gerät verknüpfte Objekte:"},
    {8021, "Fehlende GA erzeugen"},
};

} // namespace

std::span<const TKavTextEintrag> KavSprcheckga() { return aTexte; }

} // namespace KavConfig
