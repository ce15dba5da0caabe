// TRecoReglerSollwerte: rebuilds the controller's set points (record 6343 and its side record) from
// the controller block, with their objects; and the decoding of the block's 2-octet floats.
//
// Created by TRecoReglerFunktion after the controller's own records, run once, deleted.
#pragma once

#include "TRecoReglerTeil.h"

namespace NobexKavReco {

// A KNX 2-octet float (0.01 x M x 2^E, M 12-bit two's complement) in hundredths.
std::int16_t Dpt9ToHundredths(std::uint16_t w);

class TRecoReglerSollwerte : public TRecoReglerTeil
{
public:
    TRecoReglerSollwerte(TRecoDataManagament* pBereich1, TRecoDataManagament* pRegler, TUlvoDatenbank* pDb,
                         const AnsiString& sName, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                         TDatenStruktur* pR0, TDatenStruktur* pR1, TDatenStruktur* pR2, TDatenStruktur* pR3);
    bool RecoParameter() override;

    static void SwapWord(std::uint16_t& w) { w = static_cast<std::uint16_t>((w << 8) | (w >> 8)); }

private:
    void InitialisiereDatensaetze(TDatenStruktur& s0, TDatenStruktur& s1);
    // The float at nOffset (high byte first) divided by nTeiler, taken when in nMin..nMax; the line
    // of a value out of range only when bMelden.
    bool Sollwert(std::uint32_t nOffset, unsigned nTeiler, int nMin, int nMax, int nStandard, const char* sParameter,
                  const char* sStandard, int& nFeld, bool bMelden = true);
    // A change-over-object code: 0 -> 0, 1 -> 2 with its object, else 0 with a line (when bMelden).
    bool Aenderung(std::uint8_t bCode, int& nFeld, const char* sParameter, std::uint32_t nObjekt, const char* sName,
                   int nArt, int nPosition, bool bMelden = true);

    TDatenStruktur* m_pR0;
    TDatenStruktur* m_pR1;
    TDatenStruktur* m_pR2;
    TDatenStruktur* m_pR3;
};

} // namespace NobexKavReco
