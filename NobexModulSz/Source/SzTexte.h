// SzTexte: the user-interface texts of the scene module (German, Windows-1252), by text id.
//
// The ids 16000 to 16072 are the module's; the module host holds the same table (the maximum-scene
// box, the questions before an output changes, the names of new objects). Some texts have no user
// in this edition; they are kept under their ids.
#pragma once

#include "AnsiString.h"

namespace NobexModulSz {

enum TEnumSzText
{
    stAbbAb1 = 16000,
    stAbbAb2 = 16001,
    stAbbAuf1 = 16002,
    stAbbAuf2 = 16003,
    stAbb0Sprache1 = 16004,
    stAbb0Sprache2 = 16005,
    stAbb1Sprache1 = 16006,
    stAbb1Sprache2 = 16007,
    stAusgangNr = 16008,
    stAusgangSenden = 16009,
    stBezeichnung = 16010,
    stDatentyp = 16011,
    stAllgemein = 16012,
    stJalousiePosition = 16013,
    stPolaritaetAbrufObjekt = 16014,
    stAbrufUeberObjekt = 16015,
    stLichtszenenFunktion = 16016,
    stSzenenText1 = 16017,
    stSzenenText2 = 16018,
    stText1 = 16019,
    stText2 = 16020,
    stVerzoegerungszeit = 16021,
    stWert0bis255 = 16022,
    stWerteTyp = 16023,
    stWertProzent = 16024,
    stWert = 16025,
    stAb = 16026,
    stDown = 16027,
    stAuf = 16028,
    stUp = 16029,
    stAus = 16030,
    stOff = 16031,
    stEin = 16032,
    stOn = 16033,
    stLichtszene1 = 16034,
    stLightscene1 = 16035,
    stAusgang = 16036,
    stPort = 16037,
    stFrageAusschalten = 16038,
    stAchtung = 16039,
    stFehler = 16040,
    stMaxSzenen = 16041,
    stNichtUmbenannt = 16042,
    stFrageDatentyp = 16043,
    stFrageDatentypSchluss = 16044,
    stFrageWerteTyp = 16045,
    stFrageWerteTypSchluss = 16046,
    stSzeneHinzufuegen1 = 16047,
    stSzeneHinzufuegen2 = 16048,
    stSzeneLoeschen = 16049,
    stAbrufFunktion = 16050,
    stLichtszenenFunktion2 = 16051,
    stEingangFunktion = 16052,
    stAusgangObjekt = 16053,
    stLichtszeneNr1 = 16054,
    stLichtszeneNr2 = 16055,
    stJalousieEis1 = 16056,
    stSchaltenEis1 = 16057,
    stWertgeberEis6 = 16058,
    stNebenstellenEingang = 16059,
    stJalousie = 16060,
    stSchalten = 16061,
    stWertDatentyp = 16062,
    stAbPosition = 16063,
    stAufPosition = 16064,
    stInvertiert = 16065,
    stNichtInvertiert = 16066,
    stProzent = 16067,
    stByte = 16068,
    stZeileZuLang = 16069,
    stFehler2 = 16070,
    stLichtszene = 16071,
    stStandardName = 16072
};

// The text of an id; "" for an id that is no text of the module.
const AnsiString& GetSzText(int nTextId);

} // namespace NobexModulSz
