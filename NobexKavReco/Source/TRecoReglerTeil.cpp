/*
 * Turns offsets in the controller block into object records and range-checked numbers: ObjektAn
 * reads an object number and hands it to RecoObjekt, while Bereich reads one byte and falls back
 * to a default.
 */
#include "TRecoReglerTeil.h"

#include "TDatenStruktur.h"
#include "TRecoDataManagament.h"
#include "TRecoObjectManagement.h"

#include <string>

namespace NobexKavReco {

bool TRecoReglerTeil::ObjektAn(std::uint32_t nOffset, const char* sName, const char* sFunktion, int nArt,
                               int nPosition)
{
    std::uint16_t w = 0;
    if (!Wort(nOffset, w))
        return false;
    return RecoObjekt(Ansi(sName), Ansi(sFunktion), nArt, nPosition, w);
}

bool TRecoReglerTeil::RecoObjekt(const AnsiString& sName, const AnsiString& sFunktion, int nArt, int nPosition,
                                 std::uint16_t wObjekt)
{
    if (!m_pObjekte)
        return false;
    if (wObjekt == wKeinObjekt)
        return true;
    // Position 36 with object 5 gives the position id 3600 - 10000 + 5 = -6395.
    return m_pObjekte->CreateObjektDatensatz(wObjekt, m_nEigenerSatz, sName, sFunktion,
                                             100 * nPosition - 10000 + wObjekt, nArt, -1, -1, -1, 255, false,
                                             NobexUlvoEts::T_DB_EnumMemoryData::emdRam, false);
}

bool TRecoReglerTeil::Bereich(std::uint32_t nOffset, int nMin, int nMax, int nStandard, const char* sParameter,
                              int& nFeld, bool bMelden)
{
    std::uint8_t b = 0;
    if (!Byte(nOffset, b))
        return false;
    // A negative lower limit marks the field as signed: byte 0xFE is then read as -2, otherwise as
    // 254.
    const int n = nMin < 0 ? static_cast<int>(static_cast<std::int8_t>(b)) : static_cast<int>(b);
    if (n >= nMin && n <= nMax)
        nFeld = n;
    else
    {
        // Out of range still counts as success; only a failed read returns false, and it leaves
        // nFeld as it was.
        nFeld = nStandard;
        if (bMelden)
            Standardwert(sParameter, std::to_string(nStandard).c_str());
    }
    return true;
}

} // namespace NobexKavReco
