// T_DB_EnumReglerFunktion: holder of the codes of the controller function's parameters.
#pragma once

namespace NobexModulRtr {

class T_DB_EnumReglerFunktion
{
public:
    enum TEnumBetriebsmodusUmschaltung
    {
        ebmuUeberWert = 0,     // "Über Wert (Byte)"
        ebmuUeberSchalten = 1  // "Über Schalten (4 x 1 Bit)"
    };
    enum TEnumReglerBetriebsart
    {
        erbHeizen = 0,
        erbKuehlen = 1,
        erbHeizenKuehlen = 2,
        erbGrundZusatzHeizen = 3,
        erbGrundZusatzKuehlen = 4,
        erbGrundZusatzHeizenKuehlen = 5
    };
    enum TEnumReglerBedienungSperrbar
    {
        erbsNein = 0,
        erbsImmerGesperrt = 1,
        erbsUeberBus = 2 // only this one has a lock object
    };
    enum TEnumReglerAbschalten
    {
        eraNein = 0,
        eraUeberBus = 1
    };
    enum TEnumHeizenKuehlenUmschaltung
    {
        ehkuAutomatisch = 0,
        ehkuUeberObjekt = 1
    };
    enum TEnumBetriebsartHeizenKuehlenReset
    {
        ehkrHeizen = 0,
        ehkrKuehlen = 1,
        ehkrVorReset = 2
    };
    enum TEnumAutoSendUmschaltung
    {
        easuBetriebsart = 0,
        easuAusgangsgroesse = 1
    };
    // 0 off, 1 to 5 the rates 0.2 to 0.6 K/min.
    enum TEnumFrostschutzAutomatik
    {
        efaAus = 0,
        efa02 = 1,
        efa03 = 2,
        efa04 = 3,
        efa05 = 4,
        efa06 = 5
    };
    enum TEnumRegelkreise
    {
        erkEinRegelkreis = 0,
        erkZweiRegelkreise = 1
    };
    enum TEnumArtRegelung
    {
        earStetigPi = 0,
        earSchaltendPwm = 1,
        earZweiPunkt = 2
    };
    // Kind of heating: presets of proportional band and reset time, or entered values.
    enum TEnumArtHeizung
    {
        eahWarmwasser = 0,
        eahFussboden = 1,
        eahElektro = 2,
        eahGeblaesekonvektor = 3,
        eahSplitUnit = 4,
        eahRegelparameter = 5
    };
    enum TEnumArtKuehlung
    {
        eakKuehldecke = 0,
        eakGeblaesekonvektor = 1,
        eakSplitUnit = 2,
        eakRegelparameter = 3
    };
    enum TEnumFensterstatus
    {
        efsKeinObjekt = 0,
        efsObjekt = 1
    };
};

} // namespace NobexModulRtr
