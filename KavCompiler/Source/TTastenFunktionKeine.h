// TTastenFunktionKeine: a key without function (code 0xFF), also the filler of every slot that no
// key or rocker takes; its status LED may still show a status object.
#pragma once

#include "TTastenFunktionBasis.h"

namespace KavCompiler {

class TTastenFunktionKeine : public TTastenFunktionBasis
{
public:
    TTastenFunktionKeine(TCompiler* pCompiler, TAsmBlock* pBlock);

    void Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex) override;
    void Erstellen() override;

    std::uint16_t wStatusObjektNr = 0xFFFF;
};

} // namespace KavCompiler
