// TDbVkAusgangsparameter: every logic-gate output record of the device, in the record table's order; the
// gate builder picks each gate's outputs by their Parent.
#pragma once

#include "TDbKavVkAusgang.h"

#include <vector>

namespace KavCompiler {

class TDbVkAusgangsparameter : public TDbKavVkAusgang
{
public:
    void Einlesen(TCompiler* pCompiler);

    std::int32_t nAnzahl = 0;
    std::vector<TDbKavVkAusgang> AusgangsListe;
};

} // namespace KavCompiler
