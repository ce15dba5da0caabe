// TParameterRBGeRufsystem: the display processor's call messages - six 6-byte records (signal and
// backlight, the data points of the four text lines): records 0 to 4 the five configured messages,
// whose lines go to the text store, record 5 the call received over the bus, whose four lines are
// the data points the bus-side call builder reserved.
#pragma once

#include "TDbParameterRBGRufsystem.h"

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;
class TParameterRBGRufsystem;

class TParameterRBGeRufsystem : public TDbParameterRBGRufsystem
{
public:
    static constexpr int nDatensaetze = 6;

    TParameterRBGeRufsystem(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg,
                            TParameterRBGRufsystem* pRBGRufsystemArg);
    ~TParameterRBGeRufsystem();
    TParameterRBGeRufsystem(const TParameterRBGeRufsystem&) = delete;
    TParameterRBGeRufsystem& operator=(const TParameterRBGeRufsystem&) = delete;

    void Einlesen();
    void Erstellen();
    void ErstellenMeldung(int i);

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    TParameterRBGRufsystem* RBGRufsystem = nullptr;
};

} // namespace KavCompiler
