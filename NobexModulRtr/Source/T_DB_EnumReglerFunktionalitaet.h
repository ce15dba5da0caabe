// T_DB_EnumReglerFunktionalitaet: holder of the codes of the controller's functionality object.
#pragma once

namespace NobexModulRtr {

class T_DB_EnumReglerFunktionalitaet
{
public:
    // 0 is valid in a record and not offered in the grid.
    enum TEnumBetriebsmodusNachReset
    {
        ebnrVorReset = 0,
        ebnrKomfort = 1,
        ebnrStandby = 2,
        ebnrNacht = 3,
        ebnrFrostHitze = 4
    };
    enum TEnumAnwesenheitsErfassung
    {
        eaeKeine = 0,
        eaePraesenzobjekt = 1
    };
    enum TEnumArtPraesenz
    {
        eapPraesenztaste = 0,
        eapPraesenzmelder = 1
    };
};

} // namespace NobexModulRtr
