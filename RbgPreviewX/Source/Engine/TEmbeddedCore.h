// TEmbeddedCore: hosts the panel engine without a window - the parameter parts read and written as
// hex text, the register write of the bus side, the reset, the time query and the knob input.
//
// Calling order: construct (the engine holds the built-in demonstration panel and is reset), then
// the host calls OnTimerEmbedded() every 50 ms and hands on the knob's presses and rotations; while
// the knob is held, the host fires OnTimerKnobPush() when KnopfTimerFaellig() is reached (a due time
// on the one clock, GetTickCount). The window of the preview builds on this class.
#pragma once

#include "HexText.h"
#include "TPanelEngine.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace RbgPreviewEngine {

class TEmbeddedCore : public IPanelUmgebung
{
public:
    // The PC's date and time at a reset.
    struct TDatumZeit { int nTag, nMonat, nJahr, nStunde, nMinute, nSekunde; };
    using TDatumsQuelle = std::function<TDatumZeit()>;

    // One parameter part: entry size, entry count, the memory it lies in and its offset there.
    struct TTeil { int nEintrag; int nAnzahl; int nBereich; std::size_t nOffset; };
    static constexpr int nTeile = 31;
    static const TTeil& Teil(int nPart);

    // The panel password before part 25 arrives ("Passwort" of the simulation's settings).
    static constexpr std::uint16_t wStandardPasswort = 7395;

    explicit TEmbeddedCore(TDatumsQuelle fnDatum = {}, std::uint16_t wPasswort = wStandardPasswort);

    bool SetParametersHexString(int ePart, const std::string& strData) { return SetParametersHexStringIndex(ePart, strData, -1); }
    std::string GetParametersHexString(int ePart) const { return GetParametersHexStringIndex(ePart, -1); }
    bool SetParametersHexStringIndex(int ePart, const std::string& strData, int iOff);
    std::string GetParametersHexStringIndex(int ePart, int iOff) const;
    std::string SimulateE2IWrite(int iSubAddress, const std::string& strData, bool bASCII);

    void Reset();
    // The built-in demonstration panel back in parts 0, 16, 17 and 24, then a reset.
    void Demonstrationsdaten();
    // One engine step: the time step, then the main step.
    void OnTimerEmbedded();
    void KnopfDruecken();
    void KnopfLoslassen();
    void OnTimerKnobPush();
    std::optional<std::uint32_t> KnopfTimerFaellig() const { return m_dwKnopfFaellig; }
    // Fires OnTimerKnobPush when its due time has come; for hosts that poll.
    void KnopfTimerPruefen();
    void KnopfDrehen(int nDetents);

    // The parameter line shown at dot row y (0-47): the line of its text row, or the nearest line
    // above that reaches down to it by its size code; -1 for none.
    int LineAtRow(int y) const;
    // The lit symbols as an eSymbols_t set, and the 7-segment digit's segments (bit 0 a ... bit 6 g).
    int Symbole() const;
    int SiebenSegment() const;

    // Pictures, as dots (true: dark). The start image (part 28) takes the top-left 133 x 48 dots of
    // a picture of any size, dots outside a smaller one are clear; the display is refreshed.
    using TPunktQuelle = std::function<bool(int x, int y)>;
    void StartbildSetzen(int nBreite, int nHoehe, const TPunktQuelle& fnDunkel);
    bool StartbildPunkt(int x, int y) const;
    // The glyph of code c (part 29, 6 x 10 dots in an 8-byte record); bits 3-0 of byte 7 are ignored.
    void GlyphSetzen(int c, int nBreite, int nHoehe, const TPunktQuelle& fnDunkel);
    bool GlyphPunkt(int c, int x, int y) const;
    static std::array<std::uint8_t, 8> GlyphAusPunkten(int nBreite, int nHoehe, const TPunktQuelle& fnDunkel);
    static bool GlyphPunkt(const std::uint8_t* pGlyph, int x, int y);
    // A dot of the 133 x 48 display.
    bool AnzeigePunkt(int x, int y) const;

    // The sound of beeper configuration k (0-3, an entry of part 2) as a complete RIFF/WAVE image:
    // 22050 samples/s, mono, 16 bits, a triangle wave for the on-time, silence for the off-time.
    // Empty when nothing plays (another number, volume step above 3, frequency 0).
    TBytes PiepserWelle(int k) const;
    static TBytes PiepserWelle(int nFrequenz, int nStufe, int nEinMs, int nAusMs);

    TPanelEngine& Engine() { return m_Engine; }
    const TPanelEngine& Engine() const { return m_Engine; }
    // The beeper configuration the engine asked for last (0: silent).
    int PiepserAnfrage() const { return m_nPiepser; }
    // Called with every beeper request of the engine (1-4: configuration + 1, 0: silence).
    std::function<void(int)> fnPiepser;
    // Called whenever the display or the backlight changed.
    std::function<void()> fnAnzeigeGeaendert;

    // IPanelUmgebung
    std::uint32_t ZeitAbfrage() override;
    void Piepser(int nKonfiguration) override
    {
        m_nPiepser = nKonfiguration;
        if (fnPiepser)
            fnPiepser(nKonfiguration);
    }
    void AnzeigeGeaendert() override { if (fnAnzeigeGeaendert) fnAnzeigeGeaendert(); }

private:
    std::vector<std::uint8_t>& Bereich(int n);
    const std::vector<std::uint8_t>& Bereich(int n) const { return const_cast<TEmbeddedCore*>(this)->Bereich(n); }
    void Demonstration();
    void KnopfTimerStarten(std::uint32_t dwMs);

    TDatumsQuelle m_fnDatum;
    std::uint16_t m_wPasswort;
    TPanelEngine m_Engine{*this};
    std::uint32_t m_dwLetzterTick = 0;
    std::optional<std::uint32_t> m_dwKnopfFaellig;
    int m_nPiepser = 0;
};

} // namespace RbgPreviewEngine
