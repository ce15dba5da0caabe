// TDbParameterRBGAlarm: the panel module's alarm messages, one TDbKavAlarm row each with what both
// processors' alarm builders take from them. Base of both alarm builders.
//
// In the model an alarm message hangs below its display line (Parent is the line), and the line
// carries the alarm's acknowledge object (identifier 24) and its text register (-2).
#pragma once

#include "AnsiString.h"

#include <cstdint>
#include <vector>

namespace KavCompiler {

class TCompiler;

constexpr int ncKavAlarmMeldung = 6388;

class TDbKavAlarm
{
public:
    // Reads the alarm record nSrcHandle and its side record.
    void Einlesen(TCompiler* pCompiler, int nSrcHandle);

    std::int32_t nParent = 0;  // the display line
    std::int32_t nHandle = 0;
    std::uint16_t wModulNr = 0;   // set by the bus-side alarm builder
    std::int32_t nAlarmNr = 0;    // 1..n in reading order
    std::int32_t nParam1 = 0;
    std::int32_t nPrioritaet = 0; // Param10
    std::uint8_t eLcdBeleuchtung = 0;   // Param11
    std::uint8_t eAkustischerAlarm = 0; // Param12
    std::uint8_t bWiedervorlage = 0;    // Param13
    std::uint8_t eZeitWiedervorlage = 0; // Param14
    std::uint8_t bAlarmWert = 0;        // Param15
    std::uint8_t bQuittierWert = 0;     // Param16: acknowledged with 0 or 1
    AnsiString sText1 = "0";  // String3
    AnsiString sText2 = "0";  // String4
    AnsiString sWert = "0";   // String5: threshold of a value line
    // Of the first side record.
    std::int32_t nNebenParam5 = 0;
    std::int32_t nNebenParam6 = 0;
    std::uint8_t eAlarmbedingung = 0; // Param7: 0 >= threshold, 1 < threshold
    AnsiString sNebenString2;
    AnsiString sNebenString3;
    std::uint16_t wDatenpunktNr = 0xFFFF; // set by the bus-side alarm builder
};

class TDbParameterRBGAlarm : public TDbKavAlarm
{
public:
    explicit TDbParameterRBGAlarm(int nModulHandleArg) : nModulHandle(nModulHandleArg) {}
    void Einlesen(TCompiler* pCompiler);

    std::int32_t nModulHandle = 0;
    std::int32_t nAnzahlAlarme = 0;
    std::vector<TDbKavAlarm> Alarme;
};

} // namespace KavCompiler
