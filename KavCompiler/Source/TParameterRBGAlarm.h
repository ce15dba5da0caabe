// TParameterRBGAlarm: the bus-side alarm block "UserParameterRBGAlarm" (38 bytes) - per alarm its
// acknowledge object, its data point and the value it is acknowledged with; gives the alarm's
// objects and text register the panel's module number, the acknowledge object its RAM position and
// the alarm its data point number (register number 57 + it).
//
// Build order: after the line block (the data point count continues), before the call block.
#pragma once

#include "TDbParameterRBGAlarm.h"

#include <array>
#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;
class TParameterRBGeDatenpunkt;

class TParameterRBGAlarm : public TDbParameterRBGAlarm
{
public:
    static constexpr int nMaxAlarme = 12;

    TParameterRBGAlarm(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg, TParameterRBGeDatenpunkt* pDatenpunktArg);
    ~TParameterRBGAlarm();
    TParameterRBGAlarm(const TParameterRBGAlarm&) = delete;
    TParameterRBGAlarm& operator=(const TParameterRBGAlarm&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table): every alarm, then the block. A 13th alarm has no
    // slot and is a finding.
    void Erstellen();
    void ErstellenAlarm(TDbKavAlarm& Alarm);

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nHandle = 0;
    TParameterRBGeDatenpunkt* Datenpunkt = nullptr;
    std::array<std::uint16_t, nMaxAlarme> wNrQuittierObjekt{};
    std::array<std::uint8_t, nMaxAlarme> bQuittierMit0{};
    std::array<std::uint8_t, nMaxAlarme> bDatenpunktNr{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

} // namespace KavCompiler
