// NobexKavTexte: the user-interface texts of the panel device model (German, Windows-1252), by text
// id: the names the module host gives new display objects, its boxes, and the product, file and
// action texts the main program takes from this unit.
//
// The unit's ids run from 11000 to 11614; the texts no caller uses yet are not listed. An id without
// a text gives an empty text.
#pragma once

#include "AnsiString.h"

namespace NobexKav {

enum TEnumKavText
{
    ktFrageDisplayEbene2Loeschen = 11200,
    ktFrageZeileLoeschen = 11202,
    ktProduktName = 11203,
    ktQuickHelpDatei = 11204,
    ktMaxMeldungen = 11233,
    ktMaxZeilen = 11234,
    ktHilfeDatei = 11246,
    ktLogikgatterHinzufuegen = 11249,
    ktLogikgatterEingangHinzufuegen = 11250,
    ktZeileHinzufuegen = 11253,
    ktAlleDateienFilter = 11255,
    ktAktionLogikgatterHinzufuegen = 11260,
    ktAktionLogikgatterLoeschen = 11261,
    ktAktionLogikgatterEingangHinzufuegen = 11262,
    ktAktionLogikgatterEingangLoeschen = 11263,
    ktAktionZeileHinzufuegen = 11266,
    ktAktionZeileLoeschen = 11267,
    ktZeilenanordnung = 11498,
    ktDisplay = 11505,
    ktDisplayEbene0 = 11506,
    ktDisplayEbene1 = 11507,
    ktDisplayEbene2 = 11508,
    ktRaumbediengeraet = 11511,
    ktRaumtemperaturreglerFunktion = 11512,
    ktFunktionalitaet = 11513,
    ktRaumtemperaturMessung = 11514,
    ktSollwerte = 11515,
    ktStellgroessenUndStatusAusgabe = 11516,
    ktRufsystem = 11517,
    ktMeldung = 11518,
    ktZeile = 11519,
    ktLetzteZeile = 11548,
    ktModulkennungenLoeschen = 11557,
    ktZeilenbezeichnungSprache1 = 11558,
    ktZeilenbezeichnungSprache2 = 11559,
    ktZeilenbezeichnungZuweisen = 11560,
    ktDisplayGruppe = 11561,
    ktHintZuweisungBezeichnung = 11562,
    ktZuweisungBezeichnung = 11563,
    ktRekonstruktionCaption = 11596,
};

const AnsiString& GetNobexKavText(int nTextId);

} // namespace NobexKav
