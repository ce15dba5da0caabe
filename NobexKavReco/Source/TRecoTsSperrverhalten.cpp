#include "TRecoTsSperrverhalten.h"

#include "TDatenStruktur.h"
#include "TRecoDataManagament.h"

namespace NobexKavReco {

TRecoTsSperrverhalten::TRecoTsSperrverhalten(TRecoDataManagament* pBereich1, TRecoDataManagament* pAllgemein,
                                             TUlvoDatenbank* pDb, const AnsiString& sGruppe, TRecoErrors* pFehler,
                                             TRecoObjectManagement* pObjekte, bool bExtern, int nParent)
    : TRecoKavTeil(pBereich1, pAllgemein, pDb, sGruppe, pFehler, pObjekte), m_bExtern(bExtern), m_nParent(nParent)
{
}

bool TRecoTsSperrverhalten::RecoObjekt(const AnsiString& sName, const AnsiString& sFunktion, int nP9,
                                       std::uint16_t wFaktor, std::uint16_t wObjekt)
{
    return TRecoKavTeil::RecoObjekt(m_nHandle, sName, sFunktion, nP9, 100 * wFaktor - 10000, wObjekt);
}

bool TRecoTsSperrverhalten::RecoParameter()
{
    if (!m_pDb || !m_pBereich)
        return false;
    TDatenStruktur* p = NeuerSatz(6354, m_nParent);
    if (!p)
        return false;
    p->Param1 = 1;
    p->Name = "Sperren";
    m_nHandle = p->Handle;

    const std::uint32_t b = m_bExtern ? 6 : 0;
    std::uint8_t m = 0, e = 0, bPol = 0;
    if (!m_pBereich->GetBits(b + 2, 0, 4, m) || !m_pBereich->GetBits(b + 2, 5, 2, e) ||
        !m_pBereich->GetBits(b + 2, 4, 1, bPol))
        return false;
    // A two-bit field: every code has its mode.
    static constexpr int aModus[4] = {2, 3, 0, 1};
    p->Param3 = aModus[e];
    bool bObjekt = true;
    // The chosen rocker is held only in mode 3; in the other modes it is 0 (rocker 1).
    p->Param4 = 0;
    p->Bool4 = p->Bool5 = p->Bool6 = p->Bool7 = false;
    switch (p->Param3)
    {
    case 0:
        p->Bool4 = (m & 1) == 0;
        p->Bool5 = (m & 2) == 0;
        p->Bool6 = (m & 4) == 0;
        p->Bool7 = (m & 8) == 0;
        break;
    case 2: bObjekt = false; break;
    case 3: p->Param4 = Abbilden(m, {{1, 0}, {2, 1}, {4, 2}, {8, 3}}, 1, "Verhalten wie Wippe", "Wippe 2"); break;
    default: break;
    }
    // The compiler writes the polarity bit in every mode, that of a sensor never locked included, so
    // it is read in every mode: a rebuilt panel compiles to the same byte.
    p->Bool3 = bPol == 0;

    if (!bObjekt)
        return true;
    std::uint16_t w = 0;
    if (!m_pBereich->GetWord(b + 6, w))
        return false;
    return w == wKeinObjekt || RecoObjekt("Tastsensor", "Sperren, EIS 1", 25, 21, w);
}

} // namespace NobexKavReco
