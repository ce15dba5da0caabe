/*
 * Rebuilds the controller's set points, record 6343 and one side record, from the controller block
 * together with their objects. Param4 and Param15 of the controller's main record must be filled
 * beforehand, because they decide which values are reported when out of range and which are read
 * at all. Temperatures stored as 2-octet floats pass through Sollwert and Dpt9ToHundredths,
 * smaller differences are single bytes in tenths of a kelvin, and change-over codes go through
 * Aenderung. Fields that the mode leaves unread keep their presets.
 */
#include "TRecoReglerSollwerte.h"

#include "TDatenStruktur.h"
#include "TRecoDataManagament.h"

namespace NobexKavReco {

namespace {

constexpr const char* sVorgabe = "Temperaturvorgabe, EIS 5";
constexpr const char* sTemperaturwert = "Temperaturwert, EIS 5";

} // namespace

// Example: 0x0C1A has exponent 1 and mantissa 1050, giving 2100, that is 21.00. 0x8A24 has the
// sign bit, exponent 1 and mantissa 548; 2048 - 548 = 1500, shifted 3000, negated -3000.
std::int16_t Dpt9ToHundredths(std::uint16_t w)
{
    const bool bNegativ = (w & 0x8000) != 0;
    std::uint16_t m = w & 0x07FF;
    const unsigned e = (w >> 11) & 0x0F;
    // Turns the two's complement mantissa into its magnitude, so that the shift works on a
    // positive number. A mantissa of 0 with the sign bit set means -2048.
    if (bNegativ)
        m = static_cast<std::uint16_t>(2048 - m);
    auto r = static_cast<std::uint16_t>(m << e);
    if (bNegativ)
        r = static_cast<std::uint16_t>(0 - r);
    return static_cast<std::int16_t>(r);
}

TRecoReglerSollwerte::TRecoReglerSollwerte(TRecoDataManagament* pBereich1, TRecoDataManagament* pRegler,
                                           TUlvoDatenbank* pDb, const AnsiString& sName, TRecoErrors* pFehler,
                                           TRecoObjectManagement* pObjekte, TDatenStruktur* pR0, TDatenStruktur* pR1,
                                           TDatenStruktur* pR2, TDatenStruktur* pR3)
    : TRecoReglerTeil(pBereich1, pRegler, pDb, sName, pFehler, pObjekte), m_pR0(pR0), m_pR1(pR1), m_pR2(pR2),
      m_pR3(pR3)
{
}

void TRecoReglerSollwerte::InitialisiereDatensaetze(TDatenStruktur& s0, TDatenStruktur& s1)
{
    // The two arrays are paired by index, Param3 to Param19 with 17 values. A field added to one
    // needs its value at the same place in the other.
    int* ap[] = {&s0.Param3,  &s0.Param4,  &s0.Param5,  &s0.Param6,  &s0.Param7,  &s0.Param8,  &s0.Param9,
                 &s0.Param10, &s0.Param11, &s0.Param12, &s0.Param13, &s0.Param14, &s0.Param15, &s0.Param16,
                 &s0.Param17, &s0.Param18, &s0.Param19};
    const int an[] = {210, 0, 0, 7, 35, 0, 20, 1, 0, 3, -3, -20, -40, 20, 40, 2, 0};
    for (std::size_t i = 0; i < std::size(ap); ++i)
        *ap[i] = an[i];
    s0.Bool3 = false;
    s0.Bool4 = false;
    s1.Bool1 = false;
    // These side record values stay in place when there is no second set point or the mode has no
    // additional stage.
    s1.Param1 = 2;
    s1.Param2 = 210;
    s1.Param3 = 20;
    s1.Param4 = -20;
    s1.Param5 = -40;
    s1.Param6 = 20;
    s1.Param7 = 40;
}

bool TRecoReglerSollwerte::Sollwert(std::uint32_t nOffset, unsigned nTeiler, int nMin, int nMax, int nStandard,
                                    const char* sParameter, const char* sStandard, int& nFeld, bool bMelden)
{
    std::uint16_t w = 0;
    if (!Wort(nOffset, w))
        return false;
    // The block holds the float high byte first.
    SwapWord(w);
    // A negative value taken unsigned is far out of range.
    const int n = static_cast<std::uint16_t>(Dpt9ToHundredths(w)) / nTeiler;
    if (n >= nMin && n <= nMax)
        nFeld = n;
    else
    {
        nFeld = nStandard;
        if (bMelden)
            Standardwert(sParameter, sStandard);
    }
    return true;
}

bool TRecoReglerSollwerte::Aenderung(std::uint8_t bCode, int& nFeld, const char* sParameter, std::uint32_t nObjekt,
                                     const char* sName, int nArt, int nPosition, bool bMelden)
{
    if (bCode == 1)
    {
        nFeld = 2;
        return ObjektAn(nObjekt, sName, sVorgabe, nArt, nPosition);
    }
    nFeld = 0;
    // Codes 2 and 3 are the ones reported, since 0 is the regular deactivated state.
    if (bCode != 0 && bMelden)
        Standardwert(sParameter, "Deaktiviert");
    return true;
}

bool TRecoReglerSollwerte::RecoParameter()
{
    if (!m_pDb || !m_pBereich || !m_pR0)
        return false;
    TDatenStruktur* pS0 = NeuerSatz(6343, m_pR0->Handle);
    if (!pS0)
        return false;
    pS0->Name = m_sGruppe;
    pS0->Param1 = 1;
    m_nEigenerSatz = pS0->Handle;
    TDatenStruktur* pS1 = Nebensatz(pS0, pS0);
    if (!pS1)
        return false;
    TDatenStruktur& s0 = *pS0;
    TDatenStruktur& s1 = *pS1;
    InitialisiereDatensaetze(s0, s1);
    // Modes 0 to 5: heating, cooling, both, then the same three with an additional stage.
    const int nBetriebsart = m_pR0->Param4;
    const bool bZwei = m_pR0->Param15 == 1;

    std::uint8_t b = 0;
    if (bZwei)
    {
        if (!Bits(133, 4, 1, b))
            return false;
        // Set only with two circuits, so the later tests of Bool1 also imply a second circuit.
        s1.Bool1 = b;
        if (s1.Bool1 && !ObjektAn(212, "Soll-Temperatur 2. Regelkreis", sTemperaturwert, 139, 51))
            return false;
    }
    if (!Sollwert(110, 10, 70, 400, 210, "Basistemperatur nach Reset (7,0..40,0) * 1 °C", "21", s0.Param3))
        return false;
    if (s1.Bool1 && !Sollwert(134, 10, 70, 400, 210, "Basistemperatur 2. Regelkreis nach Reset (7,0..40,0) * 1 °C",
                              "21", s1.Param2))
        return false;
    if (!Bits(108, 7, 1, b))
        return false;
    s0.Bool4 = b;
    if (!Bits(112, 6, 2, b))
        return false;
    s0.Param18 = b;
    // The two-bit value is stored as it is; only 2 and 3 come with an object for the base set
    // point.
    if ((b == 2 || b == 3) && !ObjektAn(162, "Basis-Sollwert", sVorgabe, 75, 26))
        return false;
    if (s1.Bool1)
    {
        std::uint16_t w = 0;
        if (!Wort(164, w))
            return false;
        // The block has no separate code for this choice: whether the object word is in use
        // decides between 0 and 2.
        s1.Param1 = w == wKeinObjekt ? 0 : 2;
        if (!RecoObjekt(Ansi("Basis-Sollwert 2. Rk"), Ansi(sVorgabe), 76, 26, w))
            return false;
    }
    if (!Bits(112, 5, 1, b))
        return false;
    s0.Bool3 = b;
    // Byte 112 is used completely: night change-over from 0, standby change-over from 2, single
    // flags at 4 and 5, and the base set point code from 6.
    if (!Bits(112, 2, 2, b) || !Aenderung(b, s0.Param5, "Änderung der Standby-Temperatur des 1. Regelkreises", 216,
                                          "Standby-Temperatur", 140, 70))
        return false;
    if (!Bits(112, 0, 2, b) || !Aenderung(b, s0.Param4, "Änderung der Nacht-Temperatur des 1. Regelkreises", 218,
                                          "Nacht-Temperatur", 141, 71))
        return false;

    // The compiler writes the set points, the dead zone and the lowerings and raisings whatever
    // the operating mode: they are read in every mode, so that the hidden values come back; a value
    // out of range is reported only where the mode uses it.
    const bool bHeizen = nBetriebsart == 0 || nBetriebsart == 2 || nBetriebsart == 3 || nBetriebsart == 5;
    const bool bKuehlen = nBetriebsart == 1 || nBetriebsart == 2 || nBetriebsart == 4 || nBetriebsart == 5;
    const bool bTotzone = nBetriebsart == 2 || nBetriebsart == 5;
    if (!Sollwert(118, 100, 7, 40, 7, "Solltemperatur Frostschutz (7..40) * 1 °C", "7", s0.Param6, bHeizen) ||
        !Sollwert(120, 100, 7, 45, 35, "Solltemperatur Hitzeschutz (7..45) * 1 °C", "35", s0.Param7, bKuehlen))
        return false;
    if (!Bits(112, 4, 1, b))
        return false;
    s0.Param8 = b;
    if (!Bereich(122, 0, 127, 20, "Totzone zwischen Heizen und Kühlen (0..127) * 0.1 K", s0.Param9, bTotzone))
        return false;
    if (!Bits(98, 2, 2, b) ||
        !Aenderung(b, s0.Param19, "Totzonenverschiebung", 220, "Totzonenverschiebung", 142, 72, bTotzone))
        return false;
    // Only the modes with an additional stage have a step distance; otherwise the preset 20 stays.
    if (nBetriebsart >= 3 && nBetriebsart <= 5 &&
        !Bereich(123, 0, 127, 20, "Stufenabstand von der Grund- zur Zusatzstufe (0..127) * 0.1 K", s1.Param3))
        return false;
    if (!Byte(106, b))
        return false;
    s0.Param10 = b;
    if (!Byte(105, b))
        return false;
    s0.Param11 = b;
    if (!Bits(107, 4, 4, b))
        return false;
    s0.Param12 = b <= 10 ? b : 3;
    if (b > 10)
        Standardwert("Verstellung der Basis-Solltemperatur nach oben (0..10) * 1 K", "3");
    if (!Bits(107, 0, 4, b))
        return false;
    // The block holds the amount without a sign, the record a negative number: 5 gives -5, while
    // 12 is above the limit and gives -3 with an error line.
    s0.Param13 = b <= 10 ? -static_cast<int>(b) : -3;
    if (b > 10)
        Standardwert("Verstellung der Basis-Solltemperatur nach unten (-10..0) * 1 K", "-3");
    // Heating and cooling values alternate in the block: 113 and 115 are the heating lowerings,
    // 114 and 116 the cooling raisings. The default -20 stands for -2.0 K.
    if (!Bereich(113, -128, 0, -20, "Absenken der Solltemperatur im Standby-Betrieb (Heizen) (-128..0) * 0.1 K",
                 s0.Param14, bHeizen) ||
        !Bereich(115, -128, 0, -40, "Absenken der Solltemperatur im Nacht-Betrieb (Heizen) (-128..0) * 0.1 K",
                 s0.Param15, bHeizen) ||
        !Bereich(114, 0, 127, 20, "Anheben der Solltemperatur im Standby-Betrieb (Kühlen) (0..127) * 0.1 K",
                 s0.Param16, bKuehlen) ||
        !Bereich(116, 0, 127, 40, "Anheben der Solltemperatur im Nacht-Betrieb (Kühlen) (0..127) * 0.1 K",
                 s0.Param17, bKuehlen))
        return false;
    // The second circuit has its own lowerings only together with its own set point. Its bytes 136
    // to 139 alternate between heating and cooling in the same way.
    if (nBetriebsart == 0 && bZwei && s1.Bool1 &&
        (!Bereich(136, -128, 0, -20,
                  "Absenken der Solltemperatur im Standby-Betrieb (Heizen - 2. Rk) (-128..0) * 0.1 K", s1.Param4) ||
         !Bereich(138, -128, 0, -40, "Absenken der Solltemperatur im Nacht-Betrieb (Heizen - 2. Rk) (-128..0) * 0.1 K",
                  s1.Param5)))
        return false;
    if (nBetriebsart == 1 && bZwei && s1.Bool1 &&
        (!Bereich(137, 0, 127, 20, "Anheben der Solltemperatur im Standby-Betrieb (Kühlen - 2. Rk) (0..127) * 0.1 K",
                  s1.Param6) ||
         !Bereich(139, 0, 127, 40, "Anheben der Solltemperatur im Nacht-Betrieb (Kühlen - 2. Rk) (0..127) * 0.1 K",
                  s1.Param7)))
        return false;
    // Both objects are requested in every mode, and their success is the result of the whole part.
    return ObjektAn(210, "Soll-Temperatur", sTemperaturwert, 138, 50) &&
           ObjektAn(214, "Basis-Sollwertverschiebung", "Basis-Sollwertverschiebung, EIS 5", 77, 52);
}

} // namespace NobexKavReco
