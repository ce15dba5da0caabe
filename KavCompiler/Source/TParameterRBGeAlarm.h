// TParameterRBGeAlarm: the display processor's alarm table - one 22-byte record per alarm message
// (priority, watched data point, threshold and condition, signal, backlight, repeat), one data point
// per alarm for its own state, and the alarm texts in the text store.
//
// Write phase after the line table (its rows give each alarm's line data point, data type and EIS 6
// format) and the bus-side alarm builder (its rows give each alarm's own data point number).
#pragma once

#include "TDbParameterRBGAlarm.h"

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;
class TParameterRBGAlarm;

class TParameterRBGeAlarm : public TDbParameterRBGAlarm
{
public:
    TParameterRBGeAlarm(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg, TParameterRBGAlarm* pRBGAlarmArg);
    ~TParameterRBGeAlarm();
    TParameterRBGeAlarm(const TParameterRBGeAlarm&) = delete;
    TParameterRBGeAlarm& operator=(const TParameterRBGeAlarm&) = delete;

    void Einlesen();
    void Erstellen();
    void ErstellenAlarm(const TDbKavAlarm& Alarm);

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nModulWert = 0;
    TParameterRBGAlarm* RBGAlarm = nullptr;
};

} // namespace KavCompiler
