/*
 * Converts between the raw numbers of a bus value and the texts the user sees, and checks typed
 * texts before they become members. RohBereich picks the raw range by the stored type,
 * AnzeigeBereich turns it into displayed texts, and CheckAndSetWert goes the other way, from text
 * to raw number, before it stores anything. Init and ModifyEis6AnzeigeFormat set digits, offset
 * and gain and then let CheckAndSetXPosition fit the number into the display line. Offset, gain,
 * stored type and stored format are shared by these conversions, so they must be set before a text
 * is checked.
 */
#include "TFunktionWertBasis.h"

#include <cmath>
#include <cstring>

#include "Exception.h"
#include "GanzzahlText.h"
#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"

namespace NobexKavFkt {

TFunktionWertBasis::TFunktionWertBasis(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                       int nHandle)
    : TFunktionBasisKav(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TFunktionWertBasis::TFunktionWertBasis");
}

TFunktionWertBasis::~TFunktionWertBasis()
{
    LOGFKT("TFunktionWertBasis::~TFunktionWertBasis");
}

bool TFunktionWertBasis::CheckChangeEisTyp(TEnumEISTyp /*eNeu*/)
{
    LOGFKT("TFunktionWertBasis::CheckChangeEisTyp");
    return false;
}

bool TFunktionWertBasis::SetWertData(RecFunctionWertData* /*pDaten*/)
{
    LOGFKT("TFunktionWertBasis::SetWertData");
    return false;
}

// This list, the switch in RohBereich and the one in Init name the same nine types. A further type
// has to be added to all three, or it would be known here and still have no range or defaults.
bool TFunktionWertBasis::IsBekannterEisTyp(int nTyp)
{
    LOGFKT("TFunktionWertBasis::IsBekannterEisTyp");
    switch (nTyp) {
    case eisEis5:
    case eisEis6:
    case eisEis9:
    case eisEis10Signed:
    case eisEis10Unsigned:
    case eisEis11Signed:
    case eisEis11Unsigned:
    case eisEis14Signed:
    case eisEis14Unsigned:
        return true;
    default:
        return false;
    }
}

// --- Ranges -----------------------------------------------------------------------------------------

bool TFunktionWertBasis::RohBereich(double& dMin, double& dMax) const
{
    LOGFKT("TFunktionWertBasis::RohBereich");
    // For a type outside the nine both arguments stay untouched, so a caller has to look at the
    // result before it uses them.
    switch (m_eEisTyp) {
    case eisEis5:
        dMin = m_dEis5Min;
        dMax = m_dEis5Max;
        return true;
    case eisEis6:
        dMin = m_nEis6Min;
        dMax = m_nEis6Max;
        return true;
    case eisEis9:
        dMin = static_cast<double>(m_ldEis9Min);
        dMax = static_cast<double>(m_ldEis9Max);
        return true;
    case eisEis10Signed:
        dMin = m_nEis10SignedMin;
        dMax = m_nEis10SignedMax;
        return true;
    case eisEis10Unsigned:
        dMin = m_nEis10UnsignedMin;
        dMax = m_nEis10UnsignedMax;
        return true;
    case eisEis11Signed:
        dMin = static_cast<double>(m_nEis11SignedMin);
        dMax = static_cast<double>(m_nEis11SignedMax);
        return true;
    case eisEis11Unsigned:
        dMin = static_cast<double>(m_nEis11UnsignedMin);
        dMax = static_cast<double>(m_nEis11UnsignedMax);
        return true;
    case eisEis14Signed:
        dMin = m_nEis14SignedMin;
        dMax = m_nEis14SignedMax;
        return true;
    case eisEis14Unsigned:
        dMin = m_nEis14UnsignedMin;
        dMax = m_nEis14UnsignedMax;
        return true;
    default:
        return false;
    }
}

// With offset 0 and gain 100/255 the raw range 0..255 becomes "0" and "100"; with offset -40 and
// gain 0.5 it becomes -40 and 87.5.
void TFunktionWertBasis::AnzeigeBereich(double dRohMin, double dRohMax, AnsiString& sMin, AnsiString& sMax) const
{
    LOGFKT("TFunktionWertBasis::AnzeigeBereich");
    sMin = FloatToStr(dRohMin * m_dVerstaerkung + m_dOffset);
    sMax = FloatToStr(dRohMax * m_dVerstaerkung + m_dOffset);
}

bool TFunktionWertBasis::GetMinMax(AnsiString& sMinimum, AnsiString& sMaximum, bool /*bMeldung*/,
                                   AnsiString& /*sError*/)
{
    LOGFKT("TFunktionWertBasis::GetMinMax");
    // The number-to-text conversion cannot fail, so there is nothing to report.
    double dRohMin = 0.0;
    double dRohMax = 0.0;
    if (RohBereich(dRohMin, dRohMax))
        AnzeigeBereich(dRohMin, dRohMax, sMinimum, sMaximum);
    return true;
}

// --- Defaults of a type and of an EIS 6 format -----------------------------------------------------

bool TFunktionWertBasis::Init(TEnumEISTyp eTyp)
{
    LOGFKT("TFunktionWertBasis::Init");
    // Whole-number types start without scaling, so the displayed number equals the raw one until
    // the user enters an offset or a gain.
    auto Ganzzahl = [this](int nStellen) {
        m_nVorkommastellen = nStellen;
        m_nNachkommastellen = 0;
        m_dOffset = 0.0;
        m_dVerstaerkung = 1.0;
        m_dSchrittweite = 1.0;
    };
    switch (eTyp) {
    case eisEis5:
    case eisEis9:
        m_nVorkommastellen = 3;
        m_nNachkommastellen = 1;
        m_dOffset = 0.0;
        m_dVerstaerkung = 1.0;
        m_dSchrittweite = 1.0;
        break;
    case eisEis6:
        m_nVorkommastellen = 3;
        m_nNachkommastellen = 0;
        // The format member has to be set before the call, because CheckAndSetWert reads the
        // member and not the argument passed on here.
        m_eEis6AnzeigeFormat = ef0bis100Prozent;
        ModifyEis6AnzeigeFormat(ef0bis100Prozent);
        break;
    case eisEis10Signed:
    case eisEis10Unsigned:
        Ganzzahl(5);
        break;
    case eisEis11Signed:
        Ganzzahl(10);
        break;
    case eisEis11Unsigned:
        Ganzzahl(9);
        break;
    case eisEis14Signed:
    case eisEis14Unsigned:
        Ganzzahl(3);
        break;
    default:
        return false;
    }
    // Zero lies inside the raw range of all nine types while the offset is 0, so the text is
    // stored without a check. An unknown type has already returned and keeps its old value text.
    m_sWert = "0";
    CheckAndSetXPosition();
    return true;
}

bool TFunktionWertBasis::ModifyEis6AnzeigeFormat(TEnumEis6AnzeigeFormat eFormat)
{
    LOGFKT("TFunktionWertBasis::ModifyEis6AnzeigeFormat");
    m_dOffset = 0.0;
    // Stretches the 256 raw steps over the format's scale: raw 255 shows as 100 with gain 100/255
    // and as 360 with gain 360/255. Three digits without decimals hold either maximum.
    auto Skala = [this](double dVerstaerkung) {
        m_dVerstaerkung = dVerstaerkung;
        m_dSchrittweite = 1.0;
        m_nVorkommastellen = 3;
        m_nNachkommastellen = 0;
    };
    switch (eFormat) {
    case ef0bis255:
        Skala(1.0);
        break;
    case ef0bis100Prozent:
        Skala(100.0 / 255.0);
        break;
    case ef0bis360Grad:
        Skala(360.0 / 255.0);
        break;
    case efBitorientiert:
        // Only the gain and the knob-press function change here; step width and digits keep their
        // earlier values, as Skala is not called.
        m_dVerstaerkung = 1.0;
        m_eFktDrueckenDesDrehknopfes = efdKeineFunktion;
        break;
    default:
        break;
    }
    // Both texts are replaced before the checks below, so that each new bound is compared with the
    // other new one and not with a bound left over from the previous format.
    AnzeigeBereich(m_nEis6Min, m_nEis6Max, m_sMinWert, m_sMaxWert);
    AnsiString sError;
    // A copy is passed because CheckAndSetWert takes its text by reference and may write to the
    // very member it came from. The same holds for the minimum.
    const AnsiString sMax = m_sMaxWert;
    CheckAndSetWert(sMax, ewMaxWert, false, sError, true);
    const AnsiString sMin = m_sMinWert;
    CheckAndSetWert(sMin, ewMinWert, false, sError, true);
    CheckAndSetXPosition();
    return true;
}

// --- Checks -----------------------------------------------------------------------------------------

void TFunktionWertBasis::ZeigeFehler(const AnsiString& sText)
{
    LOGFKT("TFunktionWertBasis::ZeigeFehler");
    MessageBox(nullptr, sText, AnsiString("Fehler"), MB_OK);
}

bool TFunktionWertBasis::CheckAndSetWert(const AnsiString& sText, TEnumWertArt eArt, bool bMeldung,
                                         AnsiString& sError, bool bRestore)
{
    LOGFKT("TFunktionWertBasis::CheckAndSetWert");
    // The reason goes into sError even when no box is wanted, so a silent caller can still read
    // it. A successful check leaves sError as it was.
    auto Melde = [&](const AnsiString& sMeldung) {
        sError = sMeldung;
        if (bMeldung)
            ZeigeFehler(sError);
    };

    double dRohMin = 0.0;
    double dRohMax = 0.0;
    // Without a raw range there is no bound to go back to, so this failure restores nothing even
    // with bRestore.
    if (!RohBereich(dRohMin, dRohMax)) {
        Melde(AnsiString("Unbekannter Fehler"));
        return false;
    }
    AnsiString sMin;
    AnsiString sMax;
    AnzeigeBereich(dRohMin, dRohMax, sMin, sMax);

    // The kind's text goes back on the bound nearest to the refused value.
    auto Zurueck = [&](bool bZuGross) {
        if (!bRestore)
            return;
        // The direction matters for the value only. A refused maximum goes back to the upper end
        // of the range and a refused minimum to the lower end, whichever side was exceeded.
        if (eArt == ewWert)
            m_sWert = bZuGross ? sMax : sMin;
        else if (eArt == ewMaxWert)
            m_sMaxWert = sMax;
        else if (eArt == ewMinWert)
            m_sMinWert = sMin;
    };

    double dRoh = 0.0;
    try {
        switch (m_eEisTyp) {
        case eisEis5:
        case eisEis9:
            // The division relies on a gain other than 0, which CheckAndSetGain ensures for typed
            // gains.
            dRoh = (StrToFloat(sText) - m_dOffset) / m_dVerstaerkung;
            break;
        case eisEis6:
            // Every format but 3 takes whole numbers only: the integer parse is the test.
            if (m_eEis6AnzeigeFormat != 3)
                static_cast<void>(GanzzahlBegrenzt(sText));
            // The raw number keeps its fraction: "50" in the percent format gives 127.5, which
            // lies within 0..255 and is accepted.
            dRoh = (StrToFloat(sText) - m_dOffset) / m_dVerstaerkung;
            break;
        default:
            // A whole number beyond 64 bits is too large or too small, as any other beyond the range.
            dRoh = std::trunc((static_cast<double>(GanzzahlBegrenzt(sText)) - m_dOffset) / m_dVerstaerkung);
            break;
        }
    } catch (const EConvertError& e) {
        Melde(e.Message);
        Zurueck(true);
        return false;
    }

    const AnsiString sBereich = Ansi("Gültiger Wertebereich") + ": " + sMin + ".." + sMax;
    if (dRoh > dRohMax) {
        Melde(Ansi("Wert ist zu groß.") + "\n" + sBereich);
        Zurueck(true);
        return false;
    }
    if (dRoh < dRohMin) {
        Melde(Ansi("Wert ist zu klein.") + "\n" + sBereich);
        Zurueck(false);
        return false;
    }

    // A stored bound that is no number cannot be compared: the new text is taken.
    auto Zahl = [](const AnsiString& s, double& d) {
        try {
            d = StrToFloat(s);
            return true;
        } catch (const EConvertError&) {
            return false;
        }
    };
    double dNeu = 0.0;
    double dGrenze = 0.0;
    switch (eArt) {
    // The value is held against the raw range of the type only, not against the stored minimum and
    // maximum texts.
    case ewWert:
        m_sWert = sText;
        return true;
    case ewMaxWert:
        // Both sides are displayed numbers, so no conversion is needed. Equal bounds are allowed,
        // and a refusal keeps the stored maximum.
        if (Zahl(sText, dNeu) && Zahl(m_sMinWert, dGrenze) && dNeu < dGrenze) {
            Melde(Ansi("Der Minimalwert überschreitet den Maximalwert !"));
            return false;
        }
        m_sMaxWert = sText;
        return true;
    case ewMinWert:
        if (Zahl(sText, dNeu) && Zahl(m_sMaxWert, dGrenze) && dNeu > dGrenze) {
            Melde(Ansi("Der Minimalwert überschreitet den Maximalwert !"));
            return false;
        }
        m_sMinWert = sText;
        return true;
    default:
        return true;
    }
}

bool TFunktionWertBasis::CheckAndSetOffset(const AnsiString& sText)
{
    LOGFKT("TFunktionWertBasis::CheckAndSetOffset");
    try {
        // StrToFloat throws before the assignment, so a bad text leaves the old offset in place.
        // The value, minimum and maximum texts are neither converted nor checked again after a
        // change.
        m_dOffset = StrToFloat(sText);
        return true;
    } catch (const EConvertError& e) {
        ZeigeFehler(e.Message);
        return false;
    }
}

bool TFunktionWertBasis::CheckAndSetGain(const AnsiString& sText)
{
    LOGFKT("TFunktionWertBasis::CheckAndSetGain");
    try {
        const double dNeu = StrToFloat(sText);
        // Zero is refused because CheckAndSetWert divides by the gain.
        if (dNeu == 0.0) {
            ZeigeFehler(Ansi("Die Verstärkung darf nicht 0 sein!"));
            return false;
        }
        m_dVerstaerkung = dNeu;
        return true;
    } catch (const EConvertError& e) {
        ZeigeFehler(e.Message);
        return false;
    }
}

bool TFunktionWertBasis::CheckAndSetSchrittweite(const AnsiString& sText)
{
    LOGFKT("TFunktionWertBasis::CheckAndSetSchrittweite");
    try {
        const double dNeu = StrToFloat(sText);
        // A negative width steps the panel's value downwards; a width of 0 would leave it unchangeable.
        if (dNeu == 0.0) {
            ZeigeFehler(Ansi("Die Schrittweite darf nicht 0 sein!"));
            return false;
        }
        m_dSchrittweite = dNeu;
        return true;
    } catch (const EConvertError& e) {
        ZeigeFehler(e.Message);
        return false;
    }
}

bool TFunktionWertBasis::CheckXPosition(int nX) const
{
    LOGFKT("TFunktionWertBasis::CheckXPosition");
    // The decimal point takes a column only when there are decimals: 3 digits and 1 decimal need 5
    // columns, 3 digits alone need 3.
    const int nBreite = m_nVorkommastellen + m_nNachkommastellen + (m_nNachkommastellen > 0 ? 1 : 0);
    return nX + nBreite <= m_nMaxDisplayBreite;
}

bool TFunktionWertBasis::CheckAndSetXPosition()
{
    LOGFKT("TFunktionWertBasis::CheckAndSetXPosition");
    // The position only ever moves left. From column 18 a number 5 wide would reach 23, beyond a
    // width of 22, so it moves to 17; a later, shorter number does not bring it back to 18.
    while (!CheckXPosition(m_nXPositionDesWertes)) {
        --m_nXPositionDesWertes;
        if (m_nXPositionDesWertes <= 0) {
            m_nXPositionDesWertes = 0;
            return false;
        }
    }
    return true;
}

bool TFunktionWertBasis::FillWertData(RecFunctionWertData* pDaten) const
{
    LOGFKT("TFunktionWertBasis::FillWertData");
    // The null test comes first, as the snapshot is written through the pointer. Digits, step
    // width and value texts are not part of it.
    if (pDaten == nullptr)
        return false;
    pDaten->bFlag1 = 0;
    pDaten->bFlag2 = 0;
    pDaten->eEisTyp = m_eEisTyp;
    pDaten->eEis6AnzeigeFormat = m_eEis6AnzeigeFormat;
    pDaten->dOffset = m_dOffset;
    pDaten->dVerstaerkung = m_dVerstaerkung;
    return true;
}

// --- Record helpers ---------------------------------------------------------------------------------

void TFunktionWertBasis::DoubleToParams(double dWert, int& rLow, int& rHigh)
{
    LOGFKT("TFunktionWertBasis::DoubleToParams");
    std::uint64_t nBits = 0;
    // Copying the bytes keeps the exact bit pattern, so a double survives the way through two
    // integer fields without rounding. 1.0 gives low 0 and high 1072693248 (0x3FF00000).
    std::memcpy(&nBits, &dWert, sizeof nBits);
    rLow = static_cast<int>(static_cast<std::uint32_t>(nBits & 0xFFFFFFFFu));
    rHigh = static_cast<int>(static_cast<std::uint32_t>(nBits >> 32));
}

double TFunktionWertBasis::ParamsToDouble(int nLow, int nHigh)
{
    LOGFKT("TFunktionWertBasis::ParamsToDouble");
    // The low half must pass through an unsigned 32-bit type: a negative int widened directly
    // would fill the upper 32 bits with ones and overwrite the high half.
    const std::uint64_t nBits =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(nHigh)) << 32) | static_cast<std::uint32_t>(nLow);
    double dWert = 0.0;
    std::memcpy(&dWert, &nBits, sizeof dWert);
    return dWert;
}

} // namespace NobexKavFkt
