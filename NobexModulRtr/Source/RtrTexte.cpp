/*
 * Holds the German display texts of the controller module and hands them out by number. aTexte
 * pairs each id with its literal, a compile-time check rejects a bad id, Texte() builds the lookup
 * table from the array once, and GetRtrText() is the way in from outside. That table is built
 * while the library loads and is only read by this code afterwards. A new text needs an id
 * constant and a row in aTexte; an id outside the accepted numbers also needs a change in
 * TabelleGueltig().
 */
#include "RtrTexte.h"

#include <iterator>

#include "NobexLogFkt.h"
#include "TTextTabelle.h"

namespace NobexModulRtr {

namespace {

using NobexBasic::TTextEintrag;

// TabelleGueltig() checks the ids of these rows alone, neither their order nor the wording. The
// ranges in brackets count raw units and the factor behind them gives the real value: with
// "(10..127) * 0.1 K" a stored 50 means 5.0 K. The texts only tell the user the range; nothing
// here enforces it. A name such as "Warmwasserheizung (5 K / 150 min)" quotes the pair 50 and 150
// that TReglerFunktion sets as the default for that kind, so a change there needs a new text here.
constexpr TTextEintrag aTexte[] = {
    {rtAllgemein, "Allgemein"},
    {rtRegelkreis1, "Regelkreis 1"},
    {rtRegelkreis2, "Regelkreis 2"},
    {rtWeitereEinstellungen, "Weitere Einstellungen"},
    {rtBetriebsmodusUmschaltung, "Betriebsmodus-Umschaltung"},
    {rtUeberWertByte, "Über Wert (Byte)"},
    {rtUeberSchalten4x1Bit, "Über Schalten (4 x 1 Bit)"},
    {rtBetriebsart, "Betriebsart"},
    {rtBetriebsartRegelkreise, "Betriebsart der Regelkreise"},
    {rtHeizen, "Heizen"},
    {rtKuehlen, "Kühlen"},
    {rtHeizenUndKuehlen, "Heizen und Kühlen"},
    {rtStetigePiRegelung, "Stetige PI-Regelung"},
    {rtSchaltendePiRegelung, "Schaltende PI-Regelung (PWM)"},
    {rtSchaltende2PunktRegelung, "Schaltende 2-Punkt-Regelung (EIN/AUS)"},
    {rtWarmwasserheizung, "Warmwasserheizung (5 K / 150 min)"},
    {rtFussbodenheizung, "Fußbodenheizung (5 K / 240 min)"},
    {rtElektroheizung, "Elektroheizung (4 K / 100 min)"},
    {rtGeblaesekonvektor, "Gebläsekonvektor (4 K / 90 min)"},
    {rtSplitUnit, "Split-Unit (4 K / 90 min)"},
    {rtUeberRegelparameter, "Über Regelparameter"},
    {rtKuehldecke, "Kühldecke (5 K / 240 min)"},
    {rtArtHeizregelung, "Art der Heizregelung"},
    {rtArtHeizung, "Art der Heizung"},
    {rtPropHeizen, "Proportionalbereich Heizen (10..127) * 0.1 K"},
    {rtNachstellHeizen, "Nachstellzeit Heizen (0..255) * 1 min; 0 = inaktiv"},
    {rtObereHystHeizen, "Obere Hysteresegrenze des 2-Punkt-Reglers Heizen (5..127) * 0.1 K"},
    {rtUntereHystHeizen, "Untere Hysteresegrenze des 2-Punkt-Reglers Heizen (-128..-5) * 0.1 K"},
    {rtSperrbarNein, "Nein"},
    {rtSperrbarImmer, "Immer gesperrt"},
    {rtSperrbarUeberBus, "Über Bus"},
    {rtBedienungReglerSperrbar, "Bedienung Regler sperrbar"},
    {rtArtKuehlregelung, "Art der Kühlregelung"},
    {rtArtKuehlung, "Art der Kühlung"},
    {rtPropKuehlen, "Proportionalbereich Kühlen (10..127) * 0.1 K"},
    {rtNachstellKuehlen, "Nachstellzeit Kühlen (0..255) * 1 min; 0 = inaktiv"},
    {rtObereHystKuehlen, "Obere Hysteresegrenze des 2-Punkt-Reglers Kühlen (5..127) * 0.1 K"},
    {rtUntereHystKuehlen, "Untere Hysteresegrenze des 2-Punkt-Reglers Kühlen (-128..-5) * 0.1 K"},
    {rtStellgrGemeinsamesObjekt, "Stellgröße Heizen und Kühlen auf ein gemeinsames Objekt senden"},
    {rtArtRegelung, "Art der Regelung"},
    {rtSperrobjektZusatzstufe, "Sperrobjekt Zusatzstufe"},
    {rtArtGrundstufeHeizen, "Art der Grundstufe Heizen"},
    {rtArtGrundheizung, "Art der Grundheizung"},
    {rtPropGrundheizen, "Proportionalbereich Grundheizen (10..127) * 0.1 K"},
    {rtNachstellGrundheizen, "Nachstellzeit Grundheizen (0..255) * 1 min; 0 = inaktiv"},
    {rtObereHystGrundheizen, "Obere Hysteresegrenze des 2-Punkt-Reglers Grundheizen (5..127) * 0.1 K"},
    {rtUntereHystGrundheizen, "Untere Hysteresegrenze des 2-Punkt-Reglers Grundheizen (-128..-5) * 0.1 K"},
    {rtArtZusatzstufeHeizen, "Art der Zusatzstufe Heizen"},
    {rtArtZusatzheizung, "Art der Zusatzheizung"},
    {rtPropZusatzheizen, "Proportionalbereich Zusatzheizen (10..127) * 0.1 K"},
    {rtNachstellZusatzheizen, "Nachstellzeit Zusatzheizen (0..255) * 1 min; 0 = inaktiv"},
    {rtObereHystZusatzheizen, "Obere Hysteresegrenze des 2-Punkt-Reglers Zusatzheizen (5..127) * 0.1 K"},
    {rtUntereHystZusatzheizen, "Untere Hysteresegrenze des 2-Punkt-Reglers Zusatzheizen (-128..-5) * 0.1 K"},
    {rtArtGrundstufeKuehlen, "Art der Grundstufe Kühlen"},
    {rtArtGrundkuehlung, "Art der Grundkühlung"},
    {rtPropGrundkuehlen, "Proportionalbereich Grundkühlen (10..127) * 0.1 K"},
    {rtNachstellGrundkuehlen, "Nachstellzeit Grundkühlen (0..255) * 1 min; 0 = inaktiv"},
    {rtObereHystGrundkuehlen, "Obere Hysteresegrenze des 2-Punkt-Reglers Grundkühlen (5..127) * 0.1 K"},
    {rtUntereHystGrundkuehlen, "Untere Hysteresegrenze des 2-Punkt-Reglers Grundkühlen (-128..-5) * 0.1 K"},
    {rtArtZusatzstufeKuehlen, "Art der Zusatzstufe Kühlen"},
    {rtArtZusatzkuehlung, "Art der Zusatzkühlung"},
    {rtPropZusatzkuehlen, "Proportionalbereich Zusatzkühlen (10..127) * 0.1 K"},
    {rtNachstellZusatzkuehlen, "Nachstellzeit Zusatzkühlen (0..255) * 1 min; 0 = inaktiv"},
    {rtObereHystZusatzkuehlen, "Obere Hysteresegrenze des 2-Punkt-Reglers Zusatzkühlen (5..127) * 0.1 K"},
    {rtUntereHystZusatzkuehlen, "Untere Hysteresegrenze des 2-Punkt-Reglers Zusatzkühlen (-128..-5) * 0.1 K"},
    {rtArtRegelungGrundstufe, "Art der Regelung Grundstufe"},
    {rtArtRegelungZusatzstufe, "Art der Regelung Zusatzstufe"},
    {rtReglerAbschalten, "Regler abschalten (z.B.Taupunktbetrieb)"},
    {rtUmschaltenHeizenKuehlen, "Umschalten zwischen Heizen und Kühlen "},
    {rtAutomatisch, "Automatisch"},
    {rtUeberObjekt, "Über Objekt"},
    {rtAutoSendenUmschaltung, "Automatisches Senden Heizen/Kühlen-Umschaltung"},
    {rtBeimAendernBetriebsart, "Beim Ändern der Betriebsart"},
    {rtBeimAendernAusgangsgroesse, "Beim Ändern der Ausgangsgröße"},
    {rtZyklSendenUmschaltung, "Zyklisches Senden Heizen/Kühlen-Umschaltung (0..255) * 1 min; 0 = inaktiv"},
    {rtBetriebsartNachReset, "Betriebsart Heizen/Kühlen nach Reset"},
    {rtBetriebsartVorReset, "Betriebsart vor Reset"},
    {rtVentilschutz, "Ventilschutz"},

    {rtEigeneSollwerteRk2, "Eigene Sollwerte für den 2. Regelkreis"},
    {rtBasistemperatur, "Basistemperatur nach Reset (7,0..40,0) * 1 °C"},
    {rtBasistemperaturRk2, "Basistemperatur 2. Regelkreis nach Reset (7,0..40,0) * 1 °C"},
    {rtVerschiebungDauerhaft, "Änderung der Basis-Sollwertverschiebung dauerhaft übernehmen"},
    {rtAenderungBasis, "Änderung des Sollwertes der Basistemperatur"},
    {rtAenderungBasisRk2, "Änderung des Sollwertes der Basistemperatur 2. Regelkreis"},
    {rtAenderungBasisDauerhaft, "Änderung des Sollwertes der Basistemperatur dauerhaft übernehmen"},
    {rtAenderungStandby, "Änderung der Standby-Temperatur des 1. Regelkreises"},
    {rtAenderungNacht, "Änderung der Nacht-Temperatur des 1. Regelkreises"},
    {rtFrostschutz, "Solltemperatur Frostschutz (7..40) * 1 °C"},
    {rtHitzeschutz, "Solltemperatur Hitzeschutz (7..45) * 1 °C"},
    {rtTotzonenposition, "Totzonenposition"},
    {rtTotzone, "Totzone zwischen Heizen und Kühlen (0..127) * 0.1 K"},
    {rtTotzonenverschiebung, "Totzonenverschiebung"},
    {rtStufenabstand, "Stufenabstand von der Grund- zur Zusatzstufe (0..127) * 0.1 K"},
    {rtSendenSolltempAenderung, "Senden bei Solltemperatur-Änderung um (0..255) * 0.1 K; 0 = kein autom. Senden"},
    {rtZyklSendenSolltemp, "Zyklisches Senden der Solltemperatur (0..255) * 1 min; 0 = inaktiv"},
    {rtAbsenkenStandbyHeizen, "Absenken der Solltemperatur im Standby-Betrieb (Heizen) (-128..0) * 0.1 K"},
    {rtAbsenkenNachtHeizen, "Absenken der Solltemperatur im Nacht-Betrieb (Heizen) (-128..0) * 0.1 K"},
    {rtAnhebenStandbyKuehlen, "Anheben der Solltemperatur im Standby-Betrieb (Kühlen) (0..127) * 0.1 K"},
    {rtAnhebenNachtKuehlen, "Anheben der Solltemperatur im Nacht-Betrieb (Kühlen) (0..127) * 0.1 K"},
    {rtAbsenkenStandbyHeizenRk2, "Absenken der Solltemperatur im Standby-Betrieb (Heizen - 2. Rk) (-128..0) * 0.1 K"},
    {rtAbsenkenNachtHeizenRk2, "Absenken der Solltemperatur im Nacht-Betrieb (Heizen - 2. Rk) (-128..0) * 0.1 K"},
    {rtAnhebenStandbyKuehlenRk2, "Anheben der Solltemperatur im Standby-Betrieb (Kühlen - 2. Rk) (0..127) * 0.1 K"},
    {rtAnhebenNachtKuehlenRk2, "Anheben der Solltemperatur im Nacht-Betrieb (Kühlen - 2. Rk) (0..127) * 0.1 K"},
    {rtVerstellungOben, "Verstellung der Basis-Solltemperatur nach oben (0..10) * 1 K"},
    {rtVerstellungUnten, "Verstellung der Basis-Solltemperatur nach unten (-10..0) * 1 K"},
    {rtDeaktiviert, "Deaktiviert"},
    {rtAmGeraetZulassen, "Am Gerät zulassen"},
    {rtUeberBusZulassen, "Über Bus zulassen"},
    {rtAmGeraetUndUeberBus, "Am Gerät und über Bus zulassen"},
    {rt1Regelkreis, "1 Regelkreis"},
    {rt2Regelkreise, "2 Regelkreise"},
    {rtRegelkreise, "Regelkreise"},
    {rtGrundZusatzHeizen, "Grund- und Zusatzheizen"},
    {rtGrundZusatzKuehlen, "Grund- und Zusatzkühlen"},
    {rtGrundZusatzHeizenKuehlen, "Grund- /Zusatz- Heizen/Kühlen"},
    {rtSymmetrisch, "Symmetrisch"},
    {rtAsymmetrisch, "Asymmetrisch"},

    {rtAutoSendenAenderung, "Automatisches Senden bei Änderung um  (0..100) * 1%; 0 = inaktiv"},
    {rtZykluszeitSchaltend, "Zykluszeit der schaltenden Stellgröße (1..255) * 1 min"},
    {rtZykluszeitAutoSenden, "Zykluszeit für automatisches Senden (0..255) * 1 min; 0 = inaktiv"},
    {rtAusgabeHeizen, "Ausgabe der Stellgröße Heizen"},
    {rtAusgabeHeizenRk2, "Ausgabe der Stellgröße Heizen 2. Regelkreis"},
    {rtAusgabeKuehlen, "Ausgabe der Stellgröße Kühlen"},
    {rtAusgabeKuehlenRk2, "Ausgabe der Stellgröße Kühlen 2. Regelkreis"},
    {rtAusgabeStellgroesse, "Ausgabe der Stellgröße"},
    {rtAusgabeGrundstufeHeizen, "Ausgabe der Stellgröße Grundstufe Heizen"},
    {rtAusgabeZusatzstufeHeizen, "Ausgabe der Stellgröße Zusatzstufe Heizen"},
    {rtAusgabeGrundstufeKuehlen, "Ausgabe der Stellgröße Grundstufe Kuehlen"},
    {rtAusgabeZusatzstufeKuehlen, "Ausgabe der Stellgröße Zusatzstufe Kuehlen"},
    {rtAusgabeGrundstufe, "Ausgabe der Stellgröße Grundstufe"},
    {rtAusgabeZusatzstufe, "Ausgabe der Stellgröße Zusatzstufe"},
    {rtMeldungHeizen, "Meldung Heizen"},
    {rtMeldungKuehlen, "Meldung Kühlen"},
    {rtStatusRegler, "Status Regler"},
    {rtEinzelStatus, "Einzel Status"},
    {rtInvertiert, "Invertiert"},
    {rtNormal, "Normal"},
    {rtKeinStatus, "Kein Status"},
    {rtReglerAllgemein, "Regler allgemein"},
    {rtEinzelnerZustand, "Einzelnen Zustand übertragen"},
    {rtKomfortAktiv, "Komfortbetrieb aktiv"},
    {rtStandbyAktiv, "Standby-Betrieb aktiv"},
    {rtNachtAktiv, "Nachtbetrieb aktiv"},
    {rtFrostHitzeAktiv, "Frost-/Hitzeschutz aktiv"},
    {rtReglerGesperrt, "Regler gesperrt"},
    {rtHeizenKuehlenStatus, "Heizen / Kühlen"},
    {rtReglerInaktiv, "Regler inaktiv"},
    {rtFrostschutzAus, "Aus"},
    {rtFrost02, "0,2 K/min"},
    {rtFrost03, "0,3 K/min"},
    {rtFrost04, "0,4 K/min"},
    {rtFrost05, "0,5 K/min"},
    {rtFrost06, "0,6 K/min"},
    {rtFrostschutzAutomatik, "Frostschutz Automatik"},
    {rtFrostschutzdauer, "Frostschutzdauer Automatik Betrieb (0..255) * 1 min; 0 = inaktiv"},
    {rtVerzoegerungFensterstatus, "Verzögerung Fensterstatus (0..255) * 1 min; 0 = inaktiv"},
    {rtFrostalarm, "Frostalarm"},

    {rtBetriebsmodusNachReset, "Betriebsmodus nach Reset"},
    {rtKomfortbetrieb, "Komfortbetrieb"},
    {rtStandbyBetrieb, "Standby-Betrieb"},
    {rtNachtbetrieb, "Nachtbetrieb"},
    {rtFrostHitzeBetrieb, "Frost-/Hitzeschutzbetrieb"},
    {rtModusVorReset, "Betriebsmodus vor Reset wiederherstellen"},
    {rtAnwesenheitserfassung, "Anwesenheitserfassung"},
    {rtKeine, "Keine"},
    {rtPraesenzobjekt, "Präsenzobjekt"},
    {rtArtPraesenz, "Art der Präsenz"},
    {rtPraesenztaste, "Präsenztaste"},
    {rtPraesenzmelder, "Präsenzmelder"},
    {rtKomfortverlaengerung, "Komfortverlängerung"},
    {rtDauerKomfortverlaengerung, "Dauer der Komfortverlängerung (1..255) * 1 min"},
    {rtPolaritaetInvertiert, "Invertiert (0 = Gesperrt)"},
    {rtPolaritaetNichtInvertiert, "Nicht invertiert (1 = Gesperrt)"},
    {rtPolaritaetSperrobjekt, "Polarität Sperrobjekt"},
};

// Every id lies in the module's range, outside the unused ids, and appears once.
consteval bool TabelleGueltig()
{
    // The function is consteval, so the double loop runs while compiling and costs nothing at run
    // time.
    for (std::size_t i = 0; i < std::size(aTexte); ++i) {
        const int nId = aTexte[i].nId;
        // The range 14000 to 14192 holds 193 numbers; the gap 14057 to 14072 takes away 16 and the
        // pair 14188 and 14189 two more, which leaves room for 175 texts. The ends of the gap
        // belong to it: 14056 and 14073 pass, 14057 and 14072 fail. To bring a gap id into use,
        // change this condition together with the table, or the build stops.
        if (nId < 14000 || nId > 14192 || (nId >= 14057 && nId <= 14072) || nId == 14188 || nId == 14189)
            return false;
        // Compares the row only with those before it, so a pair is looked at once and a row never
        // meets itself. For the first row the loop is empty. When two rows share an id, the later
        // one finds it: ids 14003, 14004, 14003 fail at i = 2 with j = 0.
        for (std::size_t j = 0; j < i; ++j)
            if (aTexte[j].nId == nId)
                return false;
    }
    // Says only that the ids present are valid and distinct. An allowed id without a row passes
    // unnoticed, so a forgotten text does not stop the build.
    return true;
}
// Turns a false answer into a build error. The message does not name the row, so look first at the
// rows added or renumbered last.
static_assert(TabelleGueltig(), "controller module text ids");

// Converted once, when the library is loaded.
const NobexBasic::TTextTabelle& Texte()
{
    // A static inside a function is built on the first call, and the language makes other threads
    // wait while that runs. It also settles the order at start-up: an initialiser in another
    // source file that asks for a text before this file's own have run still gets a finished
    // table, because aTexte is constexpr and needs no run-time setup.
    static const NobexBasic::TTextTabelle Tabelle(aTexte);
    return Tabelle;
}

// Exists for its side effect: initialising it calls Texte(), so the conversion is not left to the
// first caller who wants a text. The comma operator drops the returned reference and gives true;
// the value itself is never read, hence maybe_unused. Without this line the table would still be
// built, but on the first GetRtrText() call.
[[maybe_unused]] const bool bGeladen = (Texte(), true);

} // namespace

// The lookup is left wholly to the table's Text(), so what an id without a row gives is decided
// there. The compile-time check covers the rows, not nTextId, which may be any int. The answer is
// a const reference, so a caller who wants to change or extend the text must copy it first.
const AnsiString& GetRtrText(int nTextId)
{
    LOGFKT("GetRtrText");
    return Texte().Text(nTextId);
}

} // namespace NobexModulRtr
