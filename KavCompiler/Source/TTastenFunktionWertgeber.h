// TTastenFunktionWertgeber: a value-sender key (code 5) - sends a one-byte value, optionally
// adjusted in steps while held; value object (window offset 1), status object (0), the key's timer
// (function number = slot) and variable (0x100 + slot).
#pragma once

#include "TTastenFunktionBasis.h"

namespace KavCompiler {

class TTastenFunktionWertgeber : public TTastenFunktionBasis
{
public:
    TTastenFunktionWertgeber(TCompiler* pCompiler, TAsmBlock* pBlock);

    void Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex) override;
    void Erstellen() override;

    std::uint8_t eWerteVerstellungLang = 0;    // Param3
    std::uint8_t eWertgeberTastenFunktion = 0; // the only kind
    std::uint8_t eZeitZwTelegrammen = 0;       // Param6: 0.5 s, 1 s, 2 s, 3 s
    std::int32_t nSchrittweite = 0;            // Param7
    std::int32_t nWert = 0;                    // Param8
    std::uint16_t wObjNrWert = 0xFFFF;
    std::uint16_t wObjNrStatus = 0xFFFF;
};

// The key's timer (function number = slot index) among the module's, with its row stamped; the
// findings under sWo.
std::uint16_t TastenTimer(TTastenFunktionBasis& Fkt, std::uint16_t M, const char* sWo, const AnsiString& sKeiner);

} // namespace KavCompiler
