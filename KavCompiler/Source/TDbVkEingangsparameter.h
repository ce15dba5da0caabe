// TDbVkEingangsparameter: every logic-gate input record of the device, in the record table's order; the
// gate builder picks each gate's inputs by their Parent.
#pragma once

#include "TDbKavVkEingang.h"

#include <vector>

namespace KavCompiler {

class TDbVkEingangsparameter : public TDbKavVkEingang
{
public:
    void Einlesen(TCompiler* pCompiler);

    std::int32_t nAnzahl = 0;
    std::vector<TDbKavVkEingang> EingangsListe;
};

} // namespace KavCompiler
