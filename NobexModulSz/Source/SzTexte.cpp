/*
 * Keeps the module's texts in one constant array and hands them out by id. The compiler checks the
 * array against the id range, so a text in the wrong place stops the build instead of showing up
 * under another id. While the program runs, the array is turned once into a TTextTabelle, and
 * GetSzText does its lookups there. Entries with %d are formats that the caller has to fill with a
 * number.
 */
#include "SzTexte.h"

#include <iterator>

#include "NobexLogFkt.h"
#include "TTextTabelle.h"

namespace NobexModulSz {

namespace {

using NobexBasic::TTextEintrag;

// "\n" is a line feed, "\r" a carriage return, as the questions have always been written.
constexpr TTextEintrag aTexte[] = {
    {stAbbAb1, "Abbildungstext für 'Ab' (Sprache 1)"},
    {stAbbAb2, "Abbildungstext für 'Ab' (Sprache 2)"},
    {stAbbAuf1, "Abbildungstext für 'Auf' (Sprache 1)"},
    {stAbbAuf2, "Abbildungstext für 'Auf' (Sprache 2)"},
    {stAbb0Sprache1, "Abbildungstext für '0' (Sprache 1)"},
    {stAbb0Sprache2, "Abbildungstext für '0' (Sprache 2)"},
    {stAbb1Sprache1, "Abbildungstext für '1' (Sprache 1)"},
    {stAbb1Sprache2, "Abbildungstext für '1' (Sprache 2)"},
    {stAusgangNr, "Ausgang %d"},
    {stAusgangSenden, "Ausgang senden"},
    {stBezeichnung, "Bezeichnung"},
    {stDatentyp, "Datentyp"},
    {stAllgemein, "Allgemein"},
    {stJalousiePosition, "Jalousie Position"},
    {stPolaritaetAbrufObjekt, "Polarität Lichtszenenabruf-Objekt"},
    {stAbrufUeberObjekt, "Lichtszenenabruf über Objekt"},
    {stLichtszenenFunktion, "Lichtszenen-Funktion"},
    {stSzenenText1, "Lichtszenen-Text (Sprache 1)"},
    {stSzenenText2, "Lichtszenen-Text (Sprache 2)"},
    {stText1, "Text (Sprache 1)"},
    {stText2, "Text (Sprache 2)"},
    {stVerzoegerungszeit, "Verzögerungszeit zwischen den Telegrammen (0..25,5) * 1 sek"},
    {stWert0bis255, "Wert (0..255)"},
    {stWerteTyp, "Werte-Typ"},
    {stWertProzent, "Wert (0..100) * 1%"},
    {stWert, "Wert"},
    {stAb, "Ab"},
    {stDown, "Down"},
    {stAuf, "Auf"},
    {stUp, "Up"},
    {stAus, "Aus"},
    {stOff, "Off"},
    {stEin, "Ein"},
    {stOn, "On"},
    {stLichtszene1, "Lichtszene 1"},
    {stLightscene1, "Lightscene 1"},
    {stAusgang, "Ausgang"},
    {stPort, "Port"},
    {stFrageAusschalten, "Durch das Ausschalten der Lichtszenen-Funktion werden alle\n\rvorhandenen Lichtszenen "
                         "gelöscht.\n\r\n\rSoll die Lichtszenen-Funktion ausgeschaltet werden?"},
    {stAchtung, "Achtung"},
    {stFehler, "Fehler"},
    {stMaxSzenen, "Maximale Anzahl an Lichtszenen ist erreicht."},
    {stNichtUmbenannt, "Das Objekt konnte nicht umbenannt werden."},
    {stFrageDatentyp, "Die Datentypänderung des Ausgangs %d hat in den folgenden\n\rLichtszenen eine Deaktivierung "
                      "des Ausgangs zur Folge.\n\r\n\r"},
    {stFrageDatentypSchluss, "Soll der Datentyp geändert werden?"},
    {stFrageWerteTyp, "Die Änderung des Werte-Typs des Ausgangs %d hat in den folgenden\n\rLichtszenen eine Änderung "
                      "der Werte zur Folge.\n\r\n\r"},
    {stFrageWerteTypSchluss, "Soll der Werte-Typ geändert werden?"},
    {stSzeneHinzufuegen1, "Lichtszene hinzufügen"},
    {stSzeneHinzufuegen2, "Lichtszene hinzufügen"},
    {stSzeneLoeschen, "Lichtszene löschen"},
    {stAbrufFunktion, "Lichtszenenabruf, EIS 1"},
    {stLichtszenenFunktion2, "Lichtszenen-Funktion"},
    {stEingangFunktion, "Wert, EIS 6"},
    {stAusgangObjekt, "Lichtszenen-Ausgang %d"},
    {stLichtszeneNr1, "Lichtszene %d"},
    {stLichtszeneNr2, "Lichtszene %d"},
    {stJalousieEis1, "Jalousie, EIS 1"},
    {stSchaltenEis1, "Schalten, EIS 1"},
    {stWertgeberEis6, "Wertgeber, EIS 6"},
    {stNebenstellenEingang, "Lichtszenennebenstellen-Eingang"},
    {stJalousie, "Jalousie"},
    {stSchalten, "Schalten"},
    {stWertDatentyp, "Wert"},
    {stAbPosition, "Ab"},
    {stAufPosition, "Auf"},
    {stInvertiert, "Invertiert (Objekt = 0: EIN)"},
    {stNichtInvertiert, "Nicht Invertiert (Objekt = 1: EIN)"},
    {stProzent, "0..100%"},
    {stByte, "0..255"},
    {stZeileZuLang, "Die maximale Zeilenlänge wurde überschritten."},
    {stFehler2, "Fehler"},
    {stLichtszene, "Lichtszene"},
    {stStandardName, "Lichtszenen-Funktion"},
};

consteval bool TabelleGueltig()
{
    // The count is checked apart from the order because the loop alone would accept an array whose
    // last entry is missing: the remaining ids would still fit their places.
    if (std::size(aTexte) != 73)
        return false;
    // Each place allows exactly one id: index 8 must hold 16008, and the last index, 72, must hold
    // 16072. A gap, a duplicate or two swapped entries therefore fails at the first place that
    // does not fit.
    for (std::size_t i = 0; i < std::size(aTexte); ++i)
        if (aTexte[i].nId != 16000 + static_cast<int>(i))
            return false;
    return true;
}
// A further text needs its id in the enum, its entry at the end of the array and a higher count in
// TabelleGueltig; otherwise compiling ends here.
static_assert(TabelleGueltig(), "scene module text ids 16000 to 16072, in order");

// Converted once, when the library is loaded.
const NobexBasic::TTextTabelle& Texte()
{
    // Being local to the function, the table is built on the first call, whoever makes it. An
    // initializer in another source file that asks for a text before bGeladen is set still gets a
    // finished table.
    static const NobexBasic::TTextTabelle Tabelle(aTexte);
    return Tabelle;
}

// The comma expression calls Texte() for its effect and then yields true. Nothing reads the
// variable, hence maybe_unused; without it the conversion would wait for the first lookup.
[[maybe_unused]] const bool bGeladen = (Texte(), true);

} // namespace

const AnsiString& GetSzText(int nTextId)
{
    LOGFKT("GetSzText");
    return Texte().Text(nTextId);
}

} // namespace NobexModulSz
