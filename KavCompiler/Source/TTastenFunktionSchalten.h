// TTastenFunktionSchalten: a switching key (code 1) - commands on press and release, a switching
// object (offset 1 of the slot's window) and a status object (offset 0).
#pragma once

#include "TTastenFunktionBasis.h"

namespace KavCompiler {

class TTastenFunktionSchalten : public TTastenFunktionBasis
{
public:
    TTastenFunktionSchalten(TCompiler* pCompiler, TAsmBlock* pBlock);

    void Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex) override;
    void Erstellen() override;

    std::uint8_t eFktTasteGedrueckt = 0;   // Param3: 0 none, 1 on, 2 toggle, 3 off
    std::uint8_t eFktTasteLosgelassen = 0; // Param4
    std::uint16_t wObjNrSchalten = 0xFFFF;
    std::uint16_t wObjNrStatus = 0xFFFF;
};

} // namespace KavCompiler
