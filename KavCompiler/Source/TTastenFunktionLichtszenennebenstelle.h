// TTastenFunktionLichtszenennebenstelle: a light-scene extension key (code 4) - sends scene 1..64,
// optionally with the store function; scene object (window offset 1), status object (0).
#pragma once

#include "TTastenFunktionBasis.h"

namespace KavCompiler {

class TTastenFunktionLichtszenennebenstelle : public TTastenFunktionBasis
{
public:
    TTastenFunktionLichtszenennebenstelle(TCompiler* pCompiler, TAsmBlock* pBlock);

    void Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex) override;
    void Erstellen() override;

    std::int32_t nSzenenNummer = 0;            // scene number - 1 after Einlesen
    std::uint8_t eSzNebenStTastenFunktion = 0; // Bool3: store function
    std::uint16_t wObjNrLichtszene = 0xFFFF;
    std::uint16_t wObjNrStatus = 0xFFFF;
};

} // namespace KavCompiler
