// SprEtsObjekte: the user-interface texts of the communication objects: object types,
// sizes and flags (UTF-8 here; KavTexte turns them into Windows-1252).
#include "KavTexte.h"

namespace KavConfig {

namespace {

// "\n" is a line feed and "\r" a carriage return, as the texts have always been written.
constexpr TKavTextEintrag aTexte[] = {
    {1000, "unsichtbar"},
    {1001, "1 Bit"},
    {1002, "2 Bit"},
    {1003, "3 Bit"},
    {1004, "4 Bit"},
    {1005, "5 Bit"},
    {1006, "6 Bit"},
    {1007, "7 Bit"},
    {1008, "1 Byte"},
    {1009, "2 Byte"},
    {1010, "3 Byte"},
    {1011, "4 Byte"},
    {1012, "5 Byte"},
    {1013, "6 Byte"},
    {1014, "7 Byte"},
    {1015, "8 Byte"},
    {1016, "10 Byte"},
    {1017, "VARDATA"},
    {1018, "unbekannter Objekttyp"},
    {1019, "Nummer"},
    {1020, "Objektname"},
    {1021, "Gruppenadressen"},
    {1022, "Sendende Gruppenadresse"},
    {1023, "Objekttyp"},
    {1024, "Kommunikation"},
    {1025, "K"},
    {1026, "Lesen"},
    {1027, "L"},
    {1028, "Schreiben"},
    {1029, "S"},
    {1030, "Übertragen"},
    {1031, "Ü"},
    {1032, "Statusabfrage"},
    {1033, "14 Byte"},
    {1034, "Aktualisieren"},
    {1035, "Frei"},
    {1036, "Phys.Adr."},
    {1037, "Produkt"},
    {1038, "Funktion"},
    {1039, "Ein"},
    {1040, "Aus"},
    {1041, "Die maximale Anzahl an zuweisbaren\nGruppenadressen ist erreicht!"},
    {1042, "Fehler"},
    {1043, "Allgemein"},
    {1044, "Gruppenadressen"},
    {1045, "Flags"},
    {1046, "Adresse"},
    {1047, "%s [%s]"},
};

} // namespace

std::span<const TKavTextEintrag> KavSprEtsObjekte() { return aTexte; }

} // namespace KavConfig
