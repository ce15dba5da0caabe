// T_DB_EnumLogikgatter: holder of the codes of a logic gate.
#pragma once

namespace NobexModulVk {

class T_DB_EnumLogikgatter
{
public:
    enum TEnumArtDerVerknuepfung
    {
        eavUnd = 1,
        eavOder = 2,
        eavExclusivOder = 3
    };
    enum TEnumSendenBei
    {
        esbJedemEingangsereignis = 1,
        esbAenderungDesAusgangs = 2
    };
    enum TEnumVerhaltenSperrobjekt
    {
        evs1Freigegeben0Gesperrt = 1,
        evs0Freigegeben1Gesperrt = 2
    };
    // 2 and 3 are the two telegram filters; this module shows no list that pairs them with their texts.
    enum TEnumFiltern
    {
        efNein = 1,
        efNur0Telegramme = 2,
        efNur1Telegramme = 3
    };
};

} // namespace NobexModulVk
