/*
 * Rebuilds record 6344, the mode after reset and the presence detection, from bytes 108 and 109 of
 * the controller block. The record is created under the controller's handle and preset, then
 * overwritten field by field; the presence object is requested last and only when a detection is
 * set.
 */
#include "TRecoReglerFunktionalitaet.h"

#include "TDatenStruktur.h"
#include "TRecoDataManagament.h"

namespace NobexKavReco {

TRecoReglerFunktionalitaet::TRecoReglerFunktionalitaet(TRecoDataManagament* pBereich1, TRecoDataManagament* pRegler,
                                                       TUlvoDatenbank* pDb, const AnsiString& sName,
                                                       TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                                                       int nReglerHandle)
    : TRecoReglerTeil(pBereich1, pRegler, pDb, sName, pFehler, pObjekte), m_nReglerHandle(nReglerHandle)
{
}

bool TRecoReglerFunktionalitaet::RecoParameter()
{
    if (!m_pDb || !m_pBereich)
        return false;
    TDatenStruktur* pF0 = NeuerSatz(6344, m_nReglerHandle);
    if (!pF0)
        return false;
    TDatenStruktur& f0 = *pF0;
    f0.Name = m_sGruppe;
    f0.Param1 = 2;
    m_nEigenerSatz = f0.Handle;
    f0.Param3 = 1;
    f0.Param4 = 0;
    f0.Param5 = 30;
    f0.Param6 = 0;
    f0.Bool3 = true;

    std::uint8_t b = 0;
    if (!Bits(108, 0, 4, b))
        return false;
    // Codes 0 to 3 move up by one and 15 becomes 0, so code 2 gives 3. A code such as 7 falls to
    // 1, "Komfortbetrieb".
    f0.Param3 = Abbilden(b, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {15, 0}}, 1, "Betriebsmodus nach Reset", "Komfortbetrieb");
    // The compiler writes the comfort extension whatever the presence detection: read it always.
    std::uint8_t bDauer = 0;
    if (!Byte(109, bDauer))
        return false;
    f0.Param5 = bDauer;
    // A duration of 0 means no comfort extension; the 0 also replaces the preset 30.
    f0.Bool3 = bDauer != 0;
    if (!Bits(108, 4, 2, b))
        return false;
    // Both codes switch the detection on and share one object; Param6 keeps which of the two it
    // was.
    if (b == 1 || b == 2)
    {
        f0.Param4 = 1;
        f0.Param6 = b == 1 ? 0 : 1;
        return ObjektAn(176, "Präsenzobjekt", "Präsenztaster/-melder, EIS 1", 84, 33);
    }
    f0.Param4 = 0;
    // Code 3 is handled like 0, no detection, but reported.
    if (b == 3)
        Standardwert("Anwesenheitserfassung", "Keine");
    return true;
}

} // namespace NobexKavReco
