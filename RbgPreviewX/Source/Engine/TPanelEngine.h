// TPanelEngine: the display processor's logic as the panel runs it - memory, time base, clock,
// registers, drawing, menu, alarms, calls, scenes and heating clock - over one simulation memory.
//
// The object owns all of the simulation's state; nothing is process-wide. Its host (TEmbeddedCore)
// calls Initialisieren() once for a reset, then ZeitSchritt() and HauptSchritt() every 50 ms and
// after each knob rotation, and answers the calls of IPanelUmgebung (time, beeper, display notice).
//
//   host ──Initialisieren/ZeitSchritt/HauptSchritt/Auffrischen──▶ engine ──IPanelUmgebung──▶ host
//
// Memory: the parameter block (9940 bytes), two text blocks (5984), the enumeration texts (32511),
// the three EEPROM areas (2, 408, 91), the register table (206 entries of 6 bytes) and the panel's
// RAM 0x0000-0x1FFF, into which every register address points (the offset between the panel's RAM
// and the simulation is 0).
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace RbgPreviewEngine {

// A little-endian float of the parameter memory, and a 4-byte field read with a data point's type
// (0 enumeration and 8 text read their first byte).
float LeseFloat(const std::uint8_t* p);
double LeseMitTyp(int nTyp, const std::uint8_t* p);

// What the engine asks of its host. Called on the engine's thread, from within its steps.
class IPanelUmgebung
{
public:
    virtual ~IPanelUmgebung() = default;
    // Milliseconds since the previous query, at most 255; called once per time step.
    virtual std::uint32_t ZeitAbfrage() = 0;
    // Beeper configuration 1-4, or 0 to stop the sound.
    virtual void Piepser(int nKonfiguration) = 0;
    // A display update finished, or the backlight changed.
    virtual void AnzeigeGeaendert() = 0;
};

class TPanelEngine
{
public:
    static constexpr int nSpalten = 133;
    static constexpr int nSeiten = 7;
    static constexpr int nRegister = 206;
    static constexpr std::size_t nRam = 0x2000;
    static constexpr std::size_t nParameter = 9940;
    static constexpr std::size_t nTexte = 5984;
    static constexpr std::size_t nEnumTexte = 32511;
    static constexpr std::uint32_t dwEnumAdresse = 90368;

    // Offsets of the parameter parts inside the parameter block.
    static constexpr std::size_t oKnopf = 0, oPiepser = 8, oTemperatur = 28, oDisplay = 139, oBild = 2212,
                                 oBalken = 3027, oSymbole = 3028, oBeleuchtung = 3029, oDatumZeit = 3036,
                                 oZeilen = 3038, oDatenpunkte = 4958, oAlarme = 9639, oRufe = 9903,
                                 oPasswoerter = 9939, oZeichensatz = oDisplay + 25;

    // Display state bits.
    enum : std::uint16_t
    {
        stEdit = 1 << 0, stSzenenEinstellung = 1 << 1, stSzenenAuswahl = 1 << 2, stStunden = 1 << 3,
        stLeer = 1 << 4, stErweitert = 1 << 5, stHeizBlock = 1 << 8, stHeizListe = 1 << 9,
        stPasswortEbene0 = 1 << 10, stHilfe = 1 << 11, stVersion = 1 << 12, stRuf = 1 << 13,
        stAlarmListe = 1 << 14, stAlarmBild = 1 << 15
    };
    // Knob-key states: 1 held, 2 short press, 3 long reached, 4 released after long, 5 very long
    // reached, 6 released after very long, 0 idle; 7 held after the menu took the press.
    enum TTaste : std::uint8_t { tsFrei = 0, tsGedrueckt = 1, tsKurz = 2, tsLang = 3, tsLangLos = 4,
                                 tsSehrLang = 5, tsSehrLangLos = 6, tsGenommen = 7 };

    using TAnzeige = std::array<std::array<std::uint8_t, nSpalten>, nSeiten>;

    explicit TPanelEngine(IPanelUmgebung& Umgebung);

    // --- memory -----------------------------------------------------------------------------------
    std::vector<std::uint8_t> abParameter = std::vector<std::uint8_t>(nParameter);
    std::array<std::vector<std::uint8_t>, 2> abTexte{std::vector<std::uint8_t>(nTexte),
                                                     std::vector<std::uint8_t>(nTexte)};
    std::vector<std::uint8_t> abEnum = std::vector<std::uint8_t>(nEnumTexte);
    std::vector<std::uint8_t> abPasswort = std::vector<std::uint8_t>(2);
    std::vector<std::uint8_t> abSzenen = std::vector<std::uint8_t>(408);
    std::vector<std::uint8_t> abTimer = std::vector<std::uint8_t>(91);
    std::vector<std::uint8_t> abRegisterTabelle = std::vector<std::uint8_t>(6 * nRegister);
    std::vector<std::uint8_t> abRam = std::vector<std::uint8_t>(nRam);

    // The register's data in RAM, or null when the number or its table entry names no register
    // (a kind other than RAM, or an address whose data would leave the RAM).
    std::uint8_t* Register(int nRegister);
    int RegisterLaenge(int nRegister) const;
    // Checks an entry taken from outside: a bad one is made no register (length 0). True when valid.
    bool RegisterEintragPruefen(int nEintrag);
    void MarkiereEmpfangen(int nRegister);
    void MarkiereSenden(int nRegister);
    bool IstGesendetOderEmpfangen(int n) const { return n >= 0 && n < nRegister && m_Gesehen[std::size_t(n)]; }
    bool IstZuSenden(int n) const { return n >= 0 && n < nRegister && m_Senden[std::size_t(n)]; }
    void SendenQuittieren(int n) { if (n >= 0 && n < nRegister) m_Senden[std::size_t(n)] = false; }

    // --- host calls ---------------------------------------------------------------------------------
    // The reset's engine part: display state cleared, line 4 with a long press through the menu
    // handler (level 0 shown), backlight off and on, blink clock restarted, timers started.
    void Initialisieren();
    void ZeitSchritt();
    void HauptSchritt();
    // After a part was written: level 0 recomputes its rows; other pages are redrawn.
    void Auffrischen();
    // Loads the default scene and heating-clock copies (the demonstration values) and clears the
    // stored temperature calibration.
    void EepromVorbelegen(std::uint16_t wPasswort);

    std::uint8_t& TastenZustand() { return m_nTaste; }
    std::uint32_t& Millisekunden() { return m_adwBasis[0]; }  // the millisecond base; it wraps at 2^32
    std::uint8_t& Drehung() { return m_nDrehung; }            // bit 7 negative, bits 0-6 detents
    std::uint8_t& BeschleunigungsZaehler() { return m_nBeschleunigung; }
    bool BeschleunigungLaeuft() const { return m_tBeschleunigung.dwStart != 0; }
    void BeschleunigungStarten() { Starten(m_tBeschleunigung, 1); }
    void BeschleunigungStoppen() { m_tBeschleunigung.dwStart = 0; }

    // --- what the window shows ----------------------------------------------------------------------
    const TAnzeige& Anzeige() const { return m_Anzeige; }
    bool Beleuchtung() const { return m_bBeleuchtung; }
    std::uint16_t Zustand() const { return m_wZustand; }
    int AktuelleZeile() const { return m_nZeile; }
    int ZeileInReihe(int nReihe) const { return m_anReihe[std::size_t(nReihe & 3)]; }
    int Wochentag() const { return m_Uhr.nWochentag; }
    // Hardware in the low, software in the high 16 bits, as register 39 holds the bus side's.
    std::uint32_t& EigeneVersion() { return m_dwVersion; }

    // Clock (second, minute, hour, day, month, year 0-99); a write sets it as the bus would.
    struct TUhr { int nSekunde = 0, nMinute = 0, nStunde = 0, nTag = 1, nMonat = 1, nJahr = 0, nWochentag = 6; };
    const TUhr& Uhr() const { return m_Uhr; }
    void UhrStellen(const TUhr& Uhr);
    static int BerechneWochentag(int nTag, int nMonat, int nJahr);
    static int TageImMonat(int nMonat, int nJahr);
    // Weekday set of a heating-clock day code (bit n for weekday n, Monday 1 ... Sunday 7).
    static std::uint8_t TagesSatz(std::uint8_t nCode);
    // Switching points fired (counted: the preview sends nothing for them).
    int GefeuerteSchaltpunkte() const { return m_nGefeuert; }
    // The temperature calibration stored by a kind-18 line, in its data point's units.
    double Temperaturabgleich() const { return m_dAbgleich; }
    // Set when a scene, a heating-clock block or the calibration was stored into the EEPROM copies.
    bool EepromGeaendert() const { return m_bEepromGeaendert; }
    void EepromGeaendertQuittieren() { m_bEepromGeaendert = false; }
    // The backlight follows the blink clock (an alarm or a call asks for it).
    bool BeleuchtungBlinkt() const { return m_bLichtBlinkt; }

    // The internal key and LED timing block: how a real key's press is recognised (debounce, long and
    // very long press) and the phases in which a flashing LED is lit and dark. The reset gives it its
    // defaults from the knob key's and the blink clock's parameters; the preview's knob key is set by
    // its host, and no LED of the preview flashes by itself, so only the flash phase runs here.
    struct TTastenLedTiming
    {
        std::uint32_t dwEntprellMs = 0, dwLangMs = 0, dwSehrLangMs = 0, dwLedEinMs = 0, dwLedAusMs = 0;
    };
    TTastenLedTiming& TastenLedTiming() { return m_TastenLed; }
    // The phase of the LED flash timer: true while a flashing LED is lit.
    bool LedBlinkEin() const { return m_bLedEin; }

    // --- alarms -------------------------------------------------------------------------------------
    // Zone of value v against threshold t with hysteresis h under rule 0-3: 1 low, 2 band, 3 high.
    static int Zone(double v, double t, double h, int nRegel);
    std::uint16_t AlarmeNeu() const { return m_wAlarmNeu; }
    std::uint16_t AlarmeAktiv() const { return m_wAlarmAktiv; }
    std::uint16_t AlarmeQuittiert() const { return m_wAlarmQuittiert; }
    const std::vector<int>& AlarmListe() const { return m_anAlarmListe; } // entry numbers, -1 back, -2 empty
    int AlarmAuswahl() const { return m_nAlarmAuswahl; } // the selected entry of the list
    void AlarmQuittieren(int nAlarm, bool bTaste);

    // Float or integer value of data point n (1-180) as its type reads it.
    double DatenpunktWert(int nDatenpunkt) const;
    void DatenpunktSchreiben(int nDatenpunkt, double dWert);
    int DatenpunktRegister(int nDatenpunkt) const;

private:
    struct TTimer { int nBasis = 0; std::uint32_t dwStart = 0; };
    void Starten(TTimer& t, int nBasis);
    bool Abgelaufen(TTimer& t, std::uint32_t dwDauer);
    std::uint32_t Basis(int n) const { return m_adwBasis[std::size_t(n)]; }
    // Units of its base since the timer started, counted modulo 2^32 so that a timer runs on when its
    // base wraps (the millisecond base after about 49.7 days); a start at 0 was recorded as 1, and
    // until the base passes it no time has gone.
    std::uint32_t Seit(const TTimer& t) const
    {
        const std::uint32_t dwJetzt = Basis(t.nBasis);
        return t.dwStart == 1 && dwJetzt == 0 ? 0 : dwJetzt - t.dwStart;
    }

    void UhrSekunde();
    void RegisterEingang();
    void RegisterBehandeln(int n);
    void BeleuchtungSchalten(bool bEin);
    // Backlight of an alarm or a call: 1 off, 2 blinking with the blink clock, otherwise on.
    void BeleuchtungFolgen(int nLicht);
    void BlinkenBeenden();
    void TastenLedTimingVorbelegen();
    // The menu timeout and the bus lock: every page state cleared, line 4, then the handler as for
    // a long press there, which returns to level 0.
    void UeberZeile4ZurEbene0();
    // A temporary item (state 2) shows while its own timer runs.
    bool Temporaer(const TTimer& t) const { return t.dwStart != 0; }
    void Zeichnen();

    // Drawing (TPanelEngineZeichnen.cpp).
    void Punkt(int x, int y, bool b);
    void Rechteck(int x0, int y0, int x1, int y1, int nArt); // 0 clear, 1 fill, 2 invert
    void Zeichen(int nSpalte, int y, std::uint8_t c, int nGroesse, bool bInvers = false);
    void Text(int nSpalte, int y, const std::string& s, int nGroesse, std::size_t nMax, bool bStopBeiNull);
    void Startbild();
    void ReiheZeichnen(int nReihe, int nZeile);
    bool PasstInReihe(int nZeile, int nReihe) const;
    int FeldBreite(int nZeile) const;
    std::string FeldText(int nZeile, bool& bRechts);
    std::string ZahlText(int nDatenpunkt, double dWert, int nStellen, bool bPunkt) const;
    std::string EnumText(int nDatenpunkt, int nWert) const;
    std::string ReservierterText() const;
    std::string ZeitText() const;
    std::string DatumText() const;
    void Segmente();
    void StatusReihe();
    // The bar of the status row: a percentage from the left end (0 to 100) or from the centre (-100
    // to 100), beyond its range at the end it passes; framed: outline and a tick at every tenth.
    void Balken(double dProzent, bool bMitte, bool bRahmen);
    void Symbol(int nNummer, bool bEin);
    void Versionsbild();
    void Positionsanzeige();
    const std::uint8_t* Zeile(int n) const { return &abParameter[oZeilen + 8 * std::size_t(n)]; }
    const std::uint8_t* Datenpunkt(int n) const { return &abParameter[oDatenpunkte + 26 * std::size_t(n - 1)]; }
    int Sprache() const;
    void ReihenAbZeile();
    void ReihenEbene0();
    // The rows of the current page again after a screen over it closed: level 0 lays its four lines
    // out in their own rows, another page from its current line on.
    void ReihenDerSeite();
    bool Sichtbar(int nZeile) const;
    // Whether one of the four rows shows a line with this data point.
    bool ZeigtDatenpunkt(int nDp) const;

    // Menu (TPanelEngineMenue.cpp).
    void MenueHandler();
    void Drehen(int nSchritte, bool bNegativ);
    void KurzerDruck();
    void LangerDruck(bool bSehrLang);
    void SehrLangerDruck();
    void Melden(int nZeile, int nAktion);
    void ZurEbene0();
    void Oeffnen(int nZeile);
    void EditStart();
    void EditSchritt(int nSchritte, bool bNegativ);
    void EditBestaetigen();
    // The edit value's limits: minimum and maximum of a number (types 1-7), else 0 and the highest
    // index (enumeration, scene choice, hour 24 or minute 59, password digit 9). True for an index.
    bool EditGrenzen(double& dMin, double& dMax) const;
    // Start, middle or end of the edit value between its limits (the arrows while editing); with
    // bToleranz (after a step) half a unit from a limit counts as the limit.
    void EditMarkeNeu(bool bToleranz);
    // The edit value stored where the current line keeps it: the data point, the scene's output
    // (only inside the scene's mask) or the heating-clock block's copy.
    void EditSpeichern(bool bBestaetigt);
    // Heating-clock block page: the switching point (0-3) of a time (240) or value (162) line, by
    // the order of such lines on the page; -1 for another line.
    int HeizPunkt(int nZeile) const;
    bool HeizZeile(int nZeile) const;
    // Value of a block line's field from the copy: day code (161), value (162).
    double HeizWert(int nZeile) const;
    bool SzenenAusgang(int nDatenpunkt) const { return (m_wZustand & stSzenenEinstellung) && nDatenpunkt >= 149 && nDatenpunkt <= 160; }
    bool ImSzenenMaske(int nDatenpunkt) const { return (m_wSzenenMaske >> (nDatenpunkt - 149)) & 1; }
    void PasswortSeite(int nZeile, bool bVonEbene0);
    void Seite(int nZeile, int& nErste, int& nLetzte) const;

    // Alarms, calls, scenes, heating clock (TPanelEngineAlarme.cpp).
    void AlarmAuswerten(int nAlarm);
    void AlarmTimer();
    void AlarmListeBauen();
    void AlarmBild();
    void RufZeigen(int nRuf);
    void RufQuittieren(bool bTaste);
    void RufBild();
    void SzeneAbrufen(int nSzene);
    void SzeneSpeichern(int nSzene);
    void HeizUhr();

    IPanelUmgebung& m_Umgebung;
    TAnzeige m_Anzeige{};
    std::array<std::uint32_t, 3> m_adwBasis{};
    std::uint32_t m_dwMsRest = 0, m_dwZehntelRest = 0;
    TUhr m_Uhr;
    std::bitset<nRegister> m_Empfangen, m_Senden, m_Gesehen, m_Ungueltig;
    std::uint16_t m_wZustand = 0;
    std::uint32_t m_dwVersion = 0x00300000;
    std::array<int, 16> m_anSymbol{};
    std::array<int, 7> m_anMarke{};
    int m_nZeile = 4;
    std::array<int, 4> m_anReihe{255, 255, 255, 255};
    std::uint8_t m_nTaste = 0, m_nDrehung = 0, m_nBeschleunigung = 0;
    TTimer m_tBeschleunigung, m_tMenue, m_tBlink, m_tBeleuchtung, m_tEingabe, m_tTemperatur, m_tAlarmLeer;
    // Each temporary item has its own timer: symbols 0-15, marks 0-6, the digit, bars 31 and 32.
    std::array<TTimer, 16> m_atSymbol{};
    std::array<TTimer, 7> m_atMarke{};
    TTimer m_tZiffer;
    TTastenLedTiming m_TastenLed;
    TTimer m_tLed;
    bool m_bLedEin = true;
    std::array<TTimer, 2> m_atBalken{};
    bool m_bBlinkEin = true, m_bBeleuchtung = false, m_bNeuZeichnen = false, m_bEbene0Gemeldet = false;
    bool m_bLichtBlinkt = false, m_bEepromGeaendert = false;
    double m_dAbgleich = 0;
    // Menu state.
    std::array<int, 4> m_anRueck{4, 4, 4, 4};
    bool m_bEdit = false;
    double m_dEdit = 0;
    int m_nPasswortStelle = 3;
    std::array<int, 4> m_anPasswort{};
    bool m_bPasswortAktiv = false, m_bEntsperrt = false, m_bBusEntsperrt = false;
    int m_nPasswortZeile = -1;
    int m_nSzene = 0;
    std::uint16_t m_wSzenenMaske = 0;
    int m_nHeizBlock = 0;
    std::array<std::uint8_t, 13> m_abHeizKopie{};
    int m_nPositionsMarke = 0; // 0 middle, 1 start, 2 end, 3 both (editing)
    // Alarms and calls.
    std::uint16_t m_wAlarmNeu = 0, m_wAlarmAktiv = 0, m_wAlarmQuittiert = 0, m_wQuittTaste = 0, m_wQuittBus = 0;
    std::array<std::uint32_t, 12> m_adwAlarmZeit{};
    std::vector<int> m_anAlarmListe;
    int m_nAlarmAuswahl = 0, m_nAlarmOben = 0;
    int m_nRuf = -1;
    bool m_bRufTaste = false, m_bRufBus = false;
    int m_nHeizPruefung = -1, m_nLetzteMinute = -1;
    int m_nGefeuert = 0;
};

} // namespace RbgPreviewEngine
