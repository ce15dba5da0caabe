// TRecoReglerTeil: what the controller's part readers share - the controller's object form and its
// side records, and reads of the controller block (the part's own area).
//
// The controller's objects take the position id 100 x position - 10000 + object number and no
// update flag (Bool8), as the device model stores them. An object word 0xFFFF names no object: no
// record, no box, and the part goes on.
#pragma once

#include "TRecoDataManagament.h"
#include "TRecoKavTeil.h"

namespace NobexKavReco {

class TRecoReglerTeil : public TRecoKavTeil
{
public:
    using TRecoKavTeil::TRecoKavTeil;

protected:
    // The object whose number stands in the word at nOffset of the controller block, under the
    // part's own record; true without an object. Texts in UTF-8.
    bool ObjektAn(std::uint32_t nOffset, const char* sName, const char* sFunktion, int nArt, int nPosition);
    bool RecoObjekt(const AnsiString& sName, const AnsiString& sFunktion, int nArt, int nPosition,
                    std::uint16_t wObjekt);

    bool Byte(std::uint32_t nOffset, std::uint8_t& b) { return m_pBereich->GetByte(nOffset, b); }
    bool Bits(std::uint32_t nOffset, std::uint8_t nStart, std::uint8_t nAnzahl, std::uint8_t& b)
    {
        return m_pBereich->GetBits(nOffset, nStart, nAnzahl, b);
    }
    bool Wort(std::uint32_t nOffset, std::uint16_t& w) { return m_pBereich->GetWord(nOffset, w); }
    // A byte taken when it lies in nMin..nMax (signed when nMin < 0), else nStandard with a line. A
    // field the block holds whatever the setting it depends on is read always, its line written
    // only when bMelden (the field is in use).
    bool Bereich(std::uint32_t nOffset, int nMin, int nMax, int nStandard, const char* sParameter, int& nFeld,
                 bool bMelden = true);

    int m_nEigenerSatz = 0;
};

} // namespace NobexKavReco
