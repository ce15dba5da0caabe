// The value line function of TRecoKavZeile, the alarm message of switching and value lines and the
// conversions of the stored numbers into the model's texts and doubles.
#include "TRecoKavZeile.h"

#include "SysUtils.h"
#include "TDatenStruktur.h"
#include "TMemoryStream.h"
#include "TRecoDataManagament.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace NobexKavReco {

namespace {

constexpr std::uint32_t dwAlarmEintraege = 0x125F2; // display flash: 12 alarm entries of 22 bytes
// Both text tables have 22 bytes per entry and are indexed by the alarm's place k from 1. For k =
// 3 the first text stands at 0x13CA0 + 44 = 0x13CCC.
constexpr std::uint32_t dwAlarmText1 = 0x13CA0;
constexpr std::uint32_t dwAlarmText2 = 0x156A0;
constexpr std::uint32_t dwAlarmBlock = 0x8078;      // bus-side memory: 38 bytes
constexpr int nAlarme = 12;
// The EIS 6 gains as the compiler stores them (the doubles rounded to single precision).
const float fProzent = static_cast<float>(100.0 / 255.0);
// Both gains are compared with == against the stored factor. They must therefore be the double
// quotient rounded to float, exactly as here; another way of computing them could miss by one bit
// and lose the format.
const float fGrad = static_cast<float>(360.0 / 255.0);

float AlsFloat(std::uint32_t dw)
{
    // Copies the bits instead of converting the number, so 0x3F800000 becomes 1.0. memcpy avoids
    // the undefined behaviour of a pointer cast.
    float f = 0;
    std::memcpy(&f, &dw, 4);
    return f;
}

// A double in the two Params of a record: low 32 bits first.
void DoubleInParams(double d, int& nLow, int& nHigh)
{
    // Splits the bit pattern, not the value: 1.0 is 0x3FF0000000000000, so nLow becomes 0 and
    // nHigh 0x3FF00000. A reader of the Params has to join the halves in the same order.
    std::uint64_t n = 0;
    std::memcpy(&n, &d, 8);
    nLow = static_cast<int>(static_cast<std::uint32_t>(n));
    nHigh = static_cast<int>(static_cast<std::uint32_t>(n >> 32));
}

// What a value line's data point kind shows: value type, object (name, identifier), register size.
struct RecWertArt
{
    std::uint8_t bArt;
    NobexKavFkt::T_DB_EnumFunktionWert::TEnumEISTyp eTyp;
    const char* sObjekt;
    int nObjektTyp;
    int nRegisterGroesse;
};

using W = NobexKavFkt::T_DB_EnumFunktionWert;
// The first row is also the fallback for an unknown kind, so EIS 5 has to stay in front. A new
// kind needs a row here and a case in ConvertDWordToString.
constexpr RecWertArt aWertArten[] = {
    {4, W::eisEis5, "EIS 5 Objekt", 63, 4},           {5, W::eisEis6, "EIS 6 Objekt", 64, 1},
    {6, W::eisEis9, "EIS 9 Objekt", 65, 4},           {7, W::eisEis10Signed, "EIS 10 Objekt", 66, 2},
    {8, W::eisEis10Unsigned, "EIS 10 Objekt", 67, 2}, {9, W::eisEis11Signed, "EIS 11 Objekt", 68, 4},
    {10, W::eisEis11Unsigned, "EIS 11 Objekt", 69, 4}, {11, W::eisEis14Signed, "EIS 14 Objekt", 70, 1},
    {12, W::eisEis14Unsigned, "EIS 14 Objekt", 71, 1},
};

} // namespace

// --- Conversions -----------------------------------------------------------------------------------

AnsiString TRecoKavZeile::FloatText(std::uint32_t dwWert)
{
    // Formats with two decimals by working on decimal digits, so binary rounding can't disturb the
    // result. 12.345 gives the digits 12345000 with exponent 1; four are kept, the next is 5, so
    // 1234 becomes 1235 and the text 12.35.
    const float f = AlsFloat(dwWert);
    // Infinity and NaN must leave here: their printed form has no exponent, and the strchr below
    // would return null.
    if (!std::isfinite(f))
        return FloatToStr(f);
    // First 8 significant digits (the widened float correctly rounded), then these exact decimal
    // digits rounded half away from zero to hundredths: the digits of 100 |f|.
    char a[48];
    std::snprintf(a, sizeof a, "%.7e", std::fabs(static_cast<double>(f)));
    std::string sZiffern = std::string(1, a[0]) + std::string(a + 2, 7);
    const int nExponent = std::atoi(std::strchr(a, 'e') + 1);
    // One digit before the point, plus the exponent, plus two decimals. Numbers below 0.001 give a
    // negative count and keep no digit at all, which ends as 0.00.
    const int nBehalten = nExponent + 3; // digits of the 8 up to the hundredths
    std::string sHundertstel;
    // For large numbers the eight digits run out before the hundredths, and zeros fill the rest:
    // 1234567 keeps nine places and becomes 1234567.00.
    if (nBehalten >= 8)
        sHundertstel = sZiffern + std::string(std::size_t(nBehalten - 8), '0');
    else if (nBehalten >= 0)
    {
        sHundertstel = sZiffern.substr(0, std::size_t(nBehalten));
        if (sZiffern[std::size_t(nBehalten)] >= '5')
        {
            std::size_t k = sHundertstel.size();
            // Carries through trailing nines. 99.999 keeps 9999, which turns to 0000 and gets a 1
            // in front, so the text is 100.00. The same insert handles an empty string: 0.007
            // keeps no digit and becomes 0.01.
            while (k > 0 && sHundertstel[k - 1] == '9')
                sHundertstel[--k] = '0';
            if (k == 0)
                sHundertstel.insert(sHundertstel.begin(), '1');
            else
                ++sHundertstel[k - 1];
        }
    }
    // At least three digits are needed to have one in front of the separator: 5 becomes 005 and
    // then 0.05.
    if (sHundertstel.size() < 3)
        sHundertstel.insert(0, 3 - sHundertstel.size(), '0');
    // Keeps a minus sign away from a value that rounds to zero, so -0.001 is shown as 0.00.
    const bool bNull = sHundertstel.find_first_not_of('0') == std::string::npos;
    const std::size_t nKomma = sHundertstel.size() - 2;
    std::string s = (f < 0 && !bNull ? "-" : "") + sHundertstel.substr(0, nKomma) + DecimalSeparator +
                    sHundertstel.substr(nKomma);
    return AnsiString(s);
}

AnsiString TRecoKavZeile::FloatTextAllgemein(std::uint32_t dwWert)
{
    return FloatToStr(static_cast<double>(AlsFloat(dwWert)));
}

void TRecoKavZeile::Convert32FloatTo64Double(std::uint32_t dwWert, int& nLow, int& nHigh)
{
    // Widening a float to double is exact, so the model gets the stored number with its
    // single-precision error: 0.1 arrives as about 0.1000000015.
    DoubleInParams(static_cast<double>(AlsFloat(dwWert)), nLow, nHigh);
}

// Turns a raw stored number into the text of its value type. eFormat counts only for EIS 6. On
// false sText is left as it was, so a caller's preset survives.
bool TRecoKavZeile::ConvertDWordToString(std::uint32_t dwWert, TEnumEISTyp eTyp, AnsiString& sText,
                                         TEnumEis6AnzeigeFormat eFormat)
{
    switch (eTyp)
    {
    case W::eisEis5:
        // Zero is written as a plain 0; without this test it would come out of FloatText as 0.00.
        sText = dwWert == 0 ? AnsiString("0") : FloatText(dwWert);
        return true;
    case W::eisEis9:
        sText = FloatTextAllgemein(dwWert);
        return true;
    case W::eisEis6:
        // The raw byte is scaled to the unit shown: 128 is 128, 50 percent or 181 degrees. The
        // bit-oriented format has no number to show and gives false.
        switch (eFormat)
        {
        case W::ef0bis255: sText = AnsiString(static_cast<int>(dwWert)); return true;
        case W::ef0bis100Prozent: sText = AnsiString(static_cast<int>(std::lround(dwWert * 100.0 / 255.0))); return true;
        case W::ef0bis360Grad: sText = AnsiString(static_cast<int>(std::lround(dwWert * 360.0 / 255.0))); return true;
        default: return false;
        }
    case W::eisEis10Signed:
    case W::eisEis10Unsigned:
    case W::eisEis11Signed:
    case W::eisEis14Signed:
    case W::eisEis14Unsigned:
        sText = AnsiString(static_cast<int>(static_cast<std::int32_t>(dwWert)));
        return true;
    // Kept apart from the signed types because a 32-bit value above 0x7FFFFFFF would turn negative
    // as an int: 0xFFFFFFFF has to read 4294967295, not -1.
    case W::eisEis11Unsigned:
        sText = AnsiString(std::to_string(dwWert));
        return true;
    default:
        return false;
    }
}

// --- The value line ----------------------------------------------------------------------------------

bool TRecoKavZeile::RecoParameterFunktionWert(int /*nZeile*/, std::uint8_t bDatenpunktArt, int& nHandle)
{
    // The order below matters: the value type decides the object and register, for EIS 6 factor
    // and descriptor decide the format, and only then can limits and alarm threshold be turned
    // into text in the right unit.
    if (!m_pDb || !m_pZeile)
        return false;
    TDatenStruktur* s = nullptr;
    TDatenStruktur* p = FunktionsSatz(6387, "Wert", &s);
    if (!p)
        return false;
    p->Param4 = 0;
    p->Param7 = 1;
    // Three doubles are spread over Param pairs: offset in 8 and 9, factor in 10 and 11, step in
    // 17 and 18.
    DoubleInParams(0.0, p->Param8, p->Param9);
    DoubleInParams(1.0, p->Param10, p->Param11);
    p->Param12 = W::ef0bis100Prozent;
    p->Param13 = W::eisEis5;
    p->Param14 = 3;
    p->Param15 = 2;
    p->Param16 = 0;
    DoubleInParams(1.0, p->Param17, p->Param18);
    p->String3 = "Aus";
    p->String4 = "Ein";
    s->String1 = "0";
    s->String2 = "0";
    s->String3 = "Off";
    s->String4 = "On";
    s->Param2 = 0;
    s->Param3 = 0;

    const RecWertArt* pArt = nullptr;
    for (const RecWertArt& a : aWertArten)
        if (a.bArt == bDatenpunktArt)
            pArt = &a;
    if (!pArt)
    {
        // An unknown kind is reported and treated as EIS 5, so the line still appears in the
        // model.
        Fehler("Werttyp", "EIS 5 (Value)");
        pArt = &aWertArten[0];
    }
    const TEnumEISTyp eTyp = pArt->eTyp;
    p->Param13 = eTyp;
    if (eTyp == W::eisEis6)
        DoubleInParams(100.0 / 255.0, p->Param10, p->Param11);

    std::uint16_t w = 0;
    if (!m_pDescriptor->GetWord(4, w) || !RecoObjektZeile(pArt->sObjekt, pArt->nObjektTyp, -10, w))
        return false;
    if (!RecoRegister(pArt->sObjekt, -1, pArt->nRegisterGroesse, 0, 3, false, true, false, true, true, 3))
        return false;

    std::uint32_t dwOffset = 0, dwFaktor = 0;
    if (!m_pDatenpunkt->GetDWord(9, dwOffset) || !m_pDatenpunkt->GetDWord(13, dwFaktor))
        return false;
    bool bBit = false;
    if (eTyp == W::eisEis6)
    {
        const float f = AlsFloat(dwFaktor);
        std::uint16_t wBit = 0;
        if (!m_pDescriptor->GetWord(2, wBit))
            return false;
        // Factor 1 stands for two formats, and word 2 of the descriptor separates them: 0xFFFF
        // means the whole value 0 to 255, anything else is a bit number. Bits above 7 are reported
        // and replaced by 0.
        if (f == 1.0f)
        {
            if (wBit == 0xFFFF)
                p->Param12 = W::ef0bis255;
            else
            {
                bBit = true;
                p->Param12 = W::efBitorientiert;
                if (wBit < 8)
                    p->Param16 = wBit;
                else
                {
                    p->Param16 = 0;
                    Fehler("Auszuwertendes Bit", "0");
                }
                // The texts for the two states of the bit replace the off and on presets, again as
                // language pairs.
                std::vector<AnsiString> t;
                if (!FunktionsTexte(4, t))
                    return false;
                p->String3 = t[0];
                s->String3 = t[1];
                p->String4 = t[2];
                s->String4 = t[3];
            }
        }
        // A factor that matches neither gain, nor 1, keeps the percent format from the presets,
        // but the stored factor itself goes into Param10 and Param11.
        if (f == fProzent)
            p->Param12 = W::ef0bis100Prozent;
        else if (f == fGrad)
            p->Param12 = W::ef0bis360Grad;
        // The model keeps the exact gains of the three formats; the image only their floats.
        if (p->Param12 == W::ef0bis255 || p->Param12 == W::efBitorientiert)
            DoubleInParams(1.0, p->Param10, p->Param11);
        else if (f == fProzent)
            DoubleInParams(100.0 / 255.0, p->Param10, p->Param11);
        else if (f == fGrad)
            DoubleInParams(360.0 / 255.0, p->Param10, p->Param11);
        else
            Convert32FloatTo64Double(dwFaktor, p->Param10, p->Param11);
    }
    else
        Convert32FloatTo64Double(dwFaktor, p->Param10, p->Param11);

    // A bit-oriented value is not scaled, so its offset stays at the preset 0.
    if (!bBit)
        Convert32FloatTo64Double(dwOffset, p->Param8, p->Param9);
    // Digits only for EIS 5 and EIS 9; the other types keep the presets.
    if (eTyp == W::eisEis5 || eTyp == W::eisEis9)
    {
        // Byte 6 is the full width of the number in characters and byte 7 the number of decimals.
        std::uint8_t a = 0, b = 0;
        if (!m_pEintrag->GetByte(6, a) || !m_pEintrag->GetByte(7, b))
            return false;
        if (a > 22 || b > 2)
        {
            p->Param14 = 3;
            Fehler("Vorkommastellen (1..8)", "3");
            p->Param15 = 1;
            Fehler("Nachkommastellen (0..2)", "1");
        }
        else
        {
            // With decimals the width includes the separator. Width 6 and two decimals leave 6 - 1
            // - 2 = 3 places in front, as in 123.45.
            if (b > 0)
                --a;
            // A width too small for its decimals wraps around, for example width 1 with two
            // decimals gives 254. The range test below catches that, so the upper bound is needed
            // for this case too.
            const std::uint8_t c = static_cast<std::uint8_t>(a - b);
            if (c >= 1 && c <= 8)
                p->Param14 = c;
            else
            {
                p->Param14 = 3;
                Fehler("Vorkommastellen (1..8)", "3");
            }
            p->Param15 = b;
        }
    }

    if (!Position(4, p->Param7, Format("X-Position des Wertes (1..%d)", 22), 1, "1"))
        return false;
    // Has to come after Param12 got its final value, because limits and alarm threshold are both
    // converted with it.
    const auto eFormat = static_cast<TEnumEis6AnzeigeFormat>(p->Param12);
    if (!bBit)
    {
        // The knob of a value shown as a number; the range and the step belong to its editing only:
        // without it (and for a bit-oriented value) the presets stand.
        std::uint8_t bKnopf = 0;
        if (!m_pEintrag->GetBits(1, 1, 1, bKnopf))
            return false;
        // A cleared bit means the knob edits the value. Only then are limits and step read,
        // otherwise Param4 is 0 and the presets remain.
        p->Param4 = bKnopf == 0 ? 1 : 0;
        if (bKnopf == 0)
        {
            std::uint32_t dwMin = 0, dwMax = 0, dwSchritt = 0;
            if (!m_pDatenpunkt->GetDWord(1, dwMin) || !m_pDatenpunkt->GetDWord(5, dwMax) ||
                !m_pDatenpunkt->GetDWord(18, dwSchritt))
                return false;
            ConvertDWordToString(dwMin, eTyp, s->String1, eFormat);
            ConvertDWordToString(dwMax, eTyp, s->String2, eFormat);
            Convert32FloatTo64Double(dwSchritt, p->Param17, p->Param18);
        }

        bool bAlarm = false;
        int nAlarm = 0;
        // Type and format go along so that the threshold is written in the same unit as the line's
        // value. Result 1 means no alarm and leaves Param2 and Param3 of the side record at 0.
        const std::uint8_t r = RecoParameterAlarmfunktion(
            m_pZeile, NobexKavFkt::T_DB_EnumKavAlarmMeldung::eaaGrenzwert, bAlarm, nAlarm, eTyp, eFormat);
        if (r == 2)
            return false;
        if (r == 0)
        {
            s->Param2 = bAlarm ? 1 : 0;
            s->Param3 = nAlarm;
        }
    }
    nHandle = p->Handle;
    return true;
}

// --- The alarm message ------------------------------------------------------------------------------

bool TRecoKavZeile::CreateDmUpControllerAlarmParameter()
{
    // The block holds three tables for twelve places: object words in bytes 0 to 23, alarm numbers
    // in bytes 24 to 35, and one bit per place in bytes 36 and 37.
    return Leser(m_pUserSoftware, dwAlarmBlock, 38, m_pAlarmBlockStream, m_pAlarmBlock);
}

std::uint8_t TRecoKavZeile::CreateDmParameterFuerAlarme()
{
    // Looks for the alarm entry of this line's data point and loads it. Returns 0 when loaded, 1
    // when there is none and 2 on failure; RecoParameterAlarmfunktion passes 1 and 2 straight on.
    if (!m_pBereich)
        return 2;
    for (int i = 0; i < nAlarme; ++i)
    {
        const std::uint32_t dwEintrag = dwAlarmEintraege + 22u * i;
        std::uint8_t b = 0;
        // Byte 1 of an entry holds the data point number. The first match wins, so a second entry
        // for the same data point would not be seen.
        if (!m_pBereich->GetByteFromAddr(dwEintrag + 1, b))
            return 2;
        if (b == m_bDatenpunkt)
            return Leser(m_pBereich, dwEintrag, 22, m_pAlarmEintragStream, m_pAlarmEintrag) ? 0 : 2;
    }
    return 1;
}

std::uint8_t TRecoKavZeile::RecoParameterAlarmfunktion(TDatenStruktur* pZeile, TEnumAlarmAnzeigeStyle eStyle,
                                                       bool& bHatAlarm, int& nAlarmHandle, TEnumEISTyp eTyp,
                                                       TEnumEis6AnzeigeFormat eFormat)
{
    using A = NobexKavFkt::T_DB_EnumKavAlarmMeldung;
    if (!m_pDb || !pZeile || !m_pZeile)
        return 2;
    if (const std::uint8_t r = CreateDmParameterFuerAlarme(); r != 0)
        return r;
    TRecoDataManagament& e = *m_pAlarmEintrag;
    std::uint8_t bSlot = 0;
    if (!e.GetByte(21, bSlot) || !CreateDmUpControllerAlarmParameter())
        return 2;
    // The entry's number is one higher than the one in the block, so 5 looks for 4. A stored 1
    // gives 0 and finds nothing, as zero bytes count as empty.
    bSlot = static_cast<std::uint8_t>(bSlot - 1);
    TRecoDataManagament& blk = *m_pAlarmBlock;
    int k = 0;
    for (int i = 1; i <= nAlarme && k == 0; ++i)
    {
        std::uint8_t b = 0;
        if (!blk.GetByte(24 + (i - 1), b))
            return 2;
        if (b != 0 && b == bSlot)
            k = i;
    }
    // An entry without a place in the block counts as no alarm, not as a failure. From here on k
    // is between 1 and 12.
    if (k == 0)
        return 1;

    if (eStyle != A::eaaObjektwert && eStyle != A::eaaGrenzwert)
        return 2;
    TDatenStruktur* s = nullptr;
    TDatenStruktur* p =
        FunktionsSatz(6388, eStyle == A::eaaObjektwert ? "AlarmMeldung-Schalten" : "AlarmMeldung-Wert", &s);
    if (!p)
        return 2;
    // The outputs are set before the remaining reads, which can still fail. Callers must use them
    // only when the result is 0.
    bHatAlarm = true;
    nAlarmHandle = p->Handle;
    p->Param10 = 1;
    p->Param11 = 1;
    p->Param12 = 1;
    p->Param13 = 0;
    p->Param14 = A::et10Min;
    p->Param15 = 1;
    p->Param16 = 1;
    p->String3 = "Alarmmeldung";
    p->String4 = "Alarmmessage";
    p->String5 = "0";
    s->Param7 = 0;

    AnsiString sText;
    // A missing text doesn't stop the read-out: the preset stays and the replacement is reported.
    if (GetText(m_pBereich, dwAlarmText1 + 22u * (k - 1), sText))
        p->String3 = sText;
    else
        Fehler("Meldungstext (Sprache 1)", "Alarmmeldung");
    if (GetText(m_pBereich, dwAlarmText2 + 22u * (k - 1), sText))
        p->String4 = sText;
    else
        Fehler("Meldungstext (Sprache 2)", "Alarmmessage");

    std::uint8_t b = 0;
    if (!e.GetByte(0, b))
        return 2;
    // The priority is stored the other way round: 0 becomes 12 and 11 becomes 1.
    if (b <= 11)
        p->Param10 = 12 - b;
    else
    {
        p->Param10 = 1;
        Fehler(Ansi("Priorität (1..12); 1=niedrigste"), "1");
    }
    // Byte 17 packs three settings: the signal in bits 0 to 2, the lighting in bits 5 and 6, the
    // repeat flag in bit 7.
    if (!e.GetBits(17, 5, 2, b))
        return 2;
    switch (b)
    {
    case 0: p->Param11 = A::elbEin; break;
    case 1: p->Param11 = A::elbAus; break;
    case 2: p->Param11 = A::elbBlinken; break;
    default: p->Param11 = A::elbEin, Fehler("LCD-Beleuchtung bei Eintreffen eines Alarms", "Ein"); break;
    }
    if (!e.GetBits(17, 0, 3, b))
        return 2;
    if (b <= 3)
        p->Param12 = b;
    else
    {
        p->Param12 = 1;
        Fehler("Akustisches Signal", "Signal 1");
    }
    if (!e.GetBits(17, 7, 1, b))
        return 2;
    p->Param13 = b;
    // The repeat time belongs to an alarm that repeats; otherwise the preset (10 min) stands.
    if (p->Param13 == 1)
    {
        std::uint16_t wZeit = 0;
        if (!e.GetWord(19, wZeit))
            return 2;
        // The time counts tenths of a second, so 600 is one minute and 54000 is 90. Only these six
        // values have a model constant; others become 10 minutes and are reported.
        switch (wZeit)
        {
        case 600: p->Param14 = A::et1Min; break;
        case 3000: p->Param14 = A::et5Min; break;
        case 6000: p->Param14 = A::et10Min; break;
        case 18000: p->Param14 = A::et30Min; break;
        case 36000: p->Param14 = A::et60Min; break;
        case 54000: p->Param14 = A::et90Min; break;
        default:
            p->Param14 = A::et10Min;
            Fehler("Zeit bis zur Wiedervorlage", "10 min");
            break;
        }
    }

    std::uint8_t bBedingung = 0;
    if (!e.GetBits(10, 2, 3, bBedingung))
        return 2;
    if (eStyle == A::eaaObjektwert)
    {
        // A switching alarm's activation value is the comparison the compiler chose for it.
        if (bBedingung == 4)
            p->Param15 = 0;
        else if (bBedingung == 5)
            p->Param15 = 1;
        else
        {
            p->Param15 = 1;
            Fehler("Objektwert zur Aktivierung des Alarms", "1-Telegramm");
        }
    }
    else
    {
        std::uint32_t dwSchwelle = 0;
        // Here a failed conversion ends the function, unlike the limits of the value line, where
        // the result is not looked at.
        if (!e.GetDWord(6, dwSchwelle) || !ConvertDWordToString(dwSchwelle, eTyp, p->String5, eFormat))
            return 2;
        if (bBedingung == 4)
            s->Param7 = A::eabKleiner;
        else if (bBedingung == 5)
            s->Param7 = A::eabGroesserGleich;
        else
        {
            s->Param7 = A::eabGroesserGleich;
            Fehler("Alarm aktiv, wenn Objektwert", ">=");
        }
    }

    // One bit per place, eight to a byte: k = 10 is bit 1 of byte 37. The bit is inverted for the
    // model, so a cleared bit gives Param16 = 1.
    if (!blk.GetBits(k <= 8 ? 36 : 37, static_cast<std::uint8_t>(k <= 8 ? k - 1 : k - 9), 1, b))
        return 2;
    p->Param16 = b == 0 ? 1 : 0;

    std::uint16_t wObjekt = 0;
    // The offset is in bytes, so the word for k = 3 starts at byte 4.
    if (!blk.GetWord(2u * (k - 1), wObjekt) || !RecoObjektZeile("Quittierung, EIS 1", 24, -9, wObjekt))
        return 2;
    // The line's number goes in front in brackets only from 1 on, as in [2] Name; otherwise the
    // name stands alone.
    const AnsiString sZeile =
        pZeile->Param1 >= 1 ? "[" + AnsiString(pZeile->Param1) + "] " + pZeile->Name : pZeile->Name;
    if (!RecoRegister(" Alarmmeldung" + sZeile, -2, 1, 0, 3, false, true, false, true, true, 3))
        return 2;
    return 0;
}

} // namespace NobexKavReco
