// TDbVerknuepfungsparameter: the gates of one logic-gate controller, in the record table's order.
#pragma once

#include "TDbKavVerknuepfung.h"

#include <vector>

namespace KavCompiler {

class TDbVerknuepfungsparameter : public TDbKavVerknuepfung
{
public:
    explicit TDbVerknuepfungsparameter(std::int32_t nModulHandleArg) : nModulHandle(nModulHandleArg) {}

    // Reads the gate records whose Parent is nModulHandle.
    void Einlesen(TCompiler* pCompiler);

    std::int32_t nModulHandle = 0;
    std::int32_t nAnzahl = 0;
    std::vector<TDbKavVerknuepfung> VerknuepfungsListe;
};

} // namespace KavCompiler
