/*
 * Turns the alarm rows read by Einlesen into fixed-length records, one per alarm. Erstellen first
 * takes over the data point numbers from the bus-side builder, then has ErstellenAlarm write each
 * record and passes the alarm's texts to the text store. ErstellenAlarm looks up the display line
 * above the alarm, because that line's data type decides how the threshold text is read and which
 * field gives the condition. It also adds a point to the shared data point table, so that table
 * has to be written afterwards.
 */
#include "TParameterRBGeAlarm.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDbRBGeDatenpunkt.h"
#include "TFunktionen.h"
#include "TParameterRBGAlarm.h"
#include "TParameterRBGeDatenpunkt.h"
#include "TParameterRBGeZeilen.h"
#include "RBGeEnumFehler.h"
#include "RBGeParameterZahl.h"
#include "TRBGeTexte.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace KavCompiler {

namespace {

constexpr const char* sWo = "TParameterRBGeAlarm::ErstellenAlarm()";
constexpr const char* sParameter = "pA->sWert";

// The threshold text as an integer of 32 bits (INT32_MIN..UINT32_MAX); a text that gives none is
// the finding.
long long Schwelle(const TDbKavAlarm& Alarm, const std::source_location& Ort = std::source_location::current())
{
    long long n = 0;
    const auto e = Ganzzahl32(Alarm.sWert, INT32_MIN, UINT32_MAX, n);
    // Ort is a default argument and therefore holds the place that called Schwelle, so the finding
    // points to the branch concerned and not to this helper.
    if (e != TEnumParameterZahl::pzZahl)
        ParameterBefund(sWo, e, Alarm.nHandle, sParameter, Alarm.sWert, Ort);
    return n;
}

} // namespace

TParameterRBGeAlarm::TParameterRBGeAlarm(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg,
                                         TParameterRBGAlarm* pRBGAlarmArg)
    : TDbParameterRBGAlarm(nHandleArg), Compiler(pCompiler), Block(pBlockArg), nModulWert(nHandleArg),
      RBGAlarm(pRBGAlarmArg)
{
}

TParameterRBGeAlarm::~TParameterRBGeAlarm() = default;

void TParameterRBGeAlarm::Einlesen()
{
    CompilerLogEintrag("TParameterRBGeAlarm::Einlesen()");
    TDbParameterRBGAlarm::Einlesen(Compiler);
}

void TParameterRBGeAlarm::Erstellen()
{
    CompilerLogEintrag("TParameterRBGeAlarm::Erstellen()");
    // The two lists are paired by position, not by handle, so both must hold the alarms in the
    // same order. Without a bus-side builder the numbers stay as they were read.
    if (RBGAlarm != nullptr)
        for (std::size_t k = 0; k < Alarme.size() && k < RBGAlarm->Alarme.size(); ++k)
            Alarme[k].wDatenpunktNr = RBGAlarm->Alarme[k].wDatenpunktNr;
    // Runs only after the numbers are copied, since ErstellenAlarm puts wDatenpunktNr into both
    // the data point and the record.
    for (std::size_t k = 0; k < Alarme.size(); ++k)
    {
        ErstellenAlarm(Alarme[k]);
        // The texts are filed under k, the position of the alarm's record in this block.
        Compiler->RBGeTexte->EinlesenAlarmText(Alarme[k].sText1, Alarme[k].sText2, static_cast<int>(k));
    }
}

void TParameterRBGeAlarm::ErstellenAlarm(const TDbKavAlarm& Alarm)
{
    CompilerLogEintrag("TParameterRBGeAlarm::ErstellenAlarm()");
    const TDbKavRBGZeile* pZeile = nullptr;
    // The search does not stop at a hit, so the last line with a matching handle counts. Below,
    // pZeile is used without another check, which relies on CompilerFehler not returning.
    for (const TDbKavRBGZeile& z : Compiler->ParameterRBGeZeilen->Zeilen)
        if (z.TDbKavRBGZeile::nHandle == Alarm.nParent)
            pZeile = &z;
    // The model always places an alarm under a display line.
    if (pZeile == nullptr)
        CompilerFehler(sWo, "Keine Zeile für den Alarm mit dem Handle "_ansi + AnsiString(Alarm.nHandle) + " gefunden");

    std::uint32_t dwSchwelle = 0;
    int nBedingung = 0;
    switch (pZeile->eDatentyp)
    {
    case 0:
        if (Alarm.bAlarmWert > 1)
            EnumNichtUnterstuetzt(sWo, "TEnumBool", static_cast<std::int8_t>(Alarm.bAlarmWert));
        // For this type the threshold is constantly 1; bAlarmWert takes effect further down, where
        // it selects the condition.
        dwSchwelle = 1;
        break;
    case 1:
    case 2:
    {
        const long long n = Schwelle(Alarm);
        // Formats 1 and 2 scale by the single-precision number nearest to 2.55 or 0.708333, the
        // exact product truncated (100 gives 254; a product in single precision would give 255).
        // A negative threshold or a product past 32 unsigned bits is the finding, not a cast.
        float fFaktor = 0;
        switch (pZeile->eWertKennung)
        {
        // Unscaled, fFaktor stays 0 and the multiplication below is skipped. The cast stores a
        // negative threshold as two's complement: -1 becomes 0xFFFFFFFF.
        case 0: dwSchwelle = static_cast<std::uint32_t>(n); break;
        case 1: fFaktor = 2.55f; break;
        case 2: fFaktor = 0.708333f; break;
        default:
            EnumNichtUnterstuetzt(sWo, "T_DB_EnumFunktionWert::TEnumEis6AnzeigeFormat",
                                  static_cast<std::int8_t>(pZeile->eWertKennung));
        }
        if (fFaktor != 0)
        {
            // With format 2, a threshold of 100 gives 70.8333 and is stored as 70.
            const auto e = MalEinfach(n, fFaktor, dwSchwelle);
            if (e != TEnumParameterZahl::pzZahl)
                ParameterBefund(sWo, e, Alarm.nHandle, sParameter, Alarm.sWert);
        }
        break;
    }
    case 3:
    case 4:
    case 5:
    case 6:
        dwSchwelle = static_cast<std::uint32_t>(Schwelle(Alarm));
        break;
    case 7:
    {
        double d = 0;
        if (!Dezimalzahl(Alarm.sWert, d))
            ParameterBefund(sWo, TEnumParameterZahl::pzKeineZahl, Alarm.nHandle, sParameter, Alarm.sWert);
        const float f = static_cast<float>(d);
        // Copies the bits of the single-precision number instead of converting its value: 1.5 is
        // stored as 0x3FC00000, not as 1.
        std::memcpy(&dwSchwelle, &f, 4);
        break;
    }
    // For these two types the threshold text is not even parsed, and the record carries 0.
    case 8:
    case 255:
        break;
    default:
        EnumNichtUnterstuetzt(sWo, "TEnumDatentyp", pZeile->eDatentyp);
    }

    TDbRBGeDatenpunkt Dp;
    // Only the number differs from alarm to alarm; the other arguments are the same for each of
    // them.
    Dp.SetDatenpunkt(Alarm.wDatenpunktNr, 0, 1, 0, 0, 255, 0, 1, 0, 0, 1, 0);
    Compiler->ParameterRBGeDatenpunkt->AddDatenpunkt(Dp);

    if (Alarm.nPrioritaet < 1 || Alarm.nPrioritaet > 12)
        CompilerFehler(sWo, "Ungültige Priorität"_ansi);
    // Reverses the scale: priority 1 is stored as 11 and priority 12 as 0. The check above keeps
    // the subtraction from going below zero.
    Block->AddData(static_cast<std::uint8_t>(12 - Alarm.nPrioritaet));
    // One byte is enough, as the data point table ends at number 180.
    Block->AddData(static_cast<std::uint8_t>(pZeile->nDatenpunktNr & 0xFF));
    Block->AddData(static_cast<std::uint32_t>(0));
    Block->AddData(dwSchwelle);

    // A line of type 0 ignores eAlarmbedingung: alarm value 1 gives condition 5 and alarm value 0
    // gives 4. Other types take 5 or 4 from eAlarmbedingung.
    if (pZeile->eDatentyp == 0)
        nBedingung = Alarm.bAlarmWert == 1 ? 5 : 4;
    else if (Alarm.eAlarmbedingung == 0)
        nBedingung = 5;
    else if (Alarm.eAlarmbedingung == 1)
        nBedingung = 4;
    else
        EnumNichtUnterstuetzt(sWo, "TEnumAlarmbedingung", static_cast<std::int8_t>(Alarm.eAlarmbedingung));
    // The byte at offset 10 of the record: bit 1 is set, bits 2 to 4 hold the condition, the rest
    // is 0. Condition 5 gives 0x16, condition 4 gives 0x12.
    std::uint8_t b10 = 0;
    TFunktionen::SetBitfeld(b10, 1, 0, 0);
    TFunktionen::SetBitfeld(b10, 1, 1, 1);
    TFunktionen::SetBitfeld(b10, 3, 2, static_cast<std::uint32_t>(nBedingung));
    TFunktionen::SetBitfeld(b10, 3, 5, 0);
    Block->AddData(b10);
    Block->AddData(static_cast<std::uint32_t>(0));
    Block->AddData(static_cast<std::uint16_t>(0));

    // The byte at offset 17: signal in bits 0 to 2, backlight in bits 5 and 6, repeat in bit 7,
    // with bits 3 and 4 left 0. Signal 2, backlight setting 0 and repeat 1 give 2 + 32 + 128 =
    // 0xA2.
    std::uint8_t b17 = 0;
    if (Alarm.eAkustischerAlarm > 3)
        EnumNichtUnterstuetzt(sWo, "TEnumAktustischerAlarm", static_cast<std::int8_t>(Alarm.eAkustischerAlarm));
    TFunktionen::SetBitfeld(b17, 3, 0, Alarm.eAkustischerAlarm);
    static constexpr std::uint8_t abLcd[3] = {1, 0, 2};
    // Must precede the table access below, since the setting is the index into abLcd, which swaps
    // 0 and 1 and keeps 2.
    if (Alarm.eLcdBeleuchtung > 2)
        EnumNichtUnterstuetzt(sWo, "TEnumLcdBeleuchtung", static_cast<std::int8_t>(Alarm.eLcdBeleuchtung));
    TFunktionen::SetBitfeld(b17, 2, 5, abLcd[Alarm.eLcdBeleuchtung]);
    if (Alarm.bWiedervorlage > 1)
        EnumNichtUnterstuetzt(sWo, "TEnumBool", static_cast<std::int8_t>(Alarm.bWiedervorlage));
    TFunktionen::SetBitfeld(b17, 1, 7, Alarm.bWiedervorlage);
    Block->AddData(b17);
    Block->AddData(static_cast<std::uint8_t>(0x03));
    std::uint16_t wIntervall = 0;
    // Evaluated even when bWiedervorlage is 0, so an alarm without repeat still needs one of these
    // six codes. The largest interval, 54000, fits 16 bits only unsigned.
    switch (Alarm.eZeitWiedervorlage)
    {
    case 27: wIntervall = 600; break;
    case 30: wIntervall = 3000; break;
    case 31: wIntervall = 6000; break;
    case 33: wIntervall = 18000; break;
    case 35: wIntervall = 36000; break;
    case 36: wIntervall = 54000; break;
    default: EnumNichtUnterstuetzt(sWo, "TEnumTime", static_cast<std::int8_t>(Alarm.eZeitWiedervorlage));
    }
    Block->AddData(wIntervall);
    Block->AddData(static_cast<std::uint8_t>(Alarm.wDatenpunktNr & 0xFF));
}

} // namespace KavCompiler
