// TRecoKavRufsystem: the call system - display backlight and acoustic signal on a call, its two
// objects (message number and text), and its five messages with four text lines in two languages.
//
// The flash byte 0x126FA holds the backlight (bits 6-5) and the signal (bits 2-0); the call area
// holds the two object words at offsets 0 and 2; message n's four lines of 22 bytes lie at
// 0x13D50 + 88 n (language 1) and 0x157A8 + 88 (n - 1) (language 2).
#pragma once

#include "TRecoKavTeil.h"

namespace NobexKavReco {

class TRecoKavRufsystem : public TRecoKavTeil
{
public:
    // pFlash: the display processor's flash (absolute addresses); pRufsystem: the call area.
    TRecoKavRufsystem(TRecoDataManagament* pBereich1, TRecoDataManagament* pFlash, TUlvoDatenbank* pDb,
                      const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                      TRecoDataManagament* pRufsystem, int nParent);

    bool RecoParameter() override;
    // The five messages under the call-system record.
    bool RecoRufsystemMeldung(int nRufsystem);
    static void GetStartAddressTexteRufsystemMeldung(int nMeldung, std::uint32_t& dwText1, std::uint32_t& dwText2);
    bool RecoObjekt(const AnsiString& sName, const AnsiString& sFunktion, int nP9, int nPosBasis,
                    std::uint16_t wObjekt);

private:
    TRecoDataManagament* m_pRufsystem;
    int m_nParent;
    int m_nHandle = 0;
};

} // namespace NobexKavReco
