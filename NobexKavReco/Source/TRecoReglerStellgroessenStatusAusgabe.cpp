/*
 * Fills one settings record from single bits and bytes of the controller block. RecoParameter
 * creates the record, writes defaults and then overwrites the fields that the operating mode in
 * m_pR0 calls for, with Richtung turning a direction bit into a field. A failed read makes
 * RecoParameter return false at once. A value out of range is no failure: it takes a default and
 * the run goes on.
 */
#include "TRecoReglerStellgroessenStatusAusgabe.h"

#include "TDatenStruktur.h"
#include "TRecoDataManagament.h"

namespace NobexKavReco {

TRecoReglerStellgroessenStatusAusgabe::TRecoReglerStellgroessenStatusAusgabe(
    TRecoDataManagament* pBereich1, TRecoDataManagament* pRegler, TUlvoDatenbank* pDb, const AnsiString& sName,
    TRecoErrors* pFehler, TRecoObjectManagement* pObjekte, TDatenStruktur* pR0)
    : TRecoReglerTeil(pBereich1, pRegler, pDb, sName, pFehler, pObjekte), m_pR0(pR0)
{
}

bool TRecoReglerStellgroessenStatusAusgabe::Richtung(std::uint32_t nOffset, std::uint8_t nBit, int& nFeld)
{
    std::uint8_t b = 0;
    if (!Bits(nOffset, nBit, 1, b))
        return false;
    nFeld = b ? 0 : 1;
    return true;
}

bool TRecoReglerStellgroessenStatusAusgabe::RecoParameter()
{
    if (!m_pDb || !m_pBereich || !m_pR0)
        return false;
    TDatenStruktur* pT0 = NeuerSatz(6345, m_pR0->Handle);
    if (!pT0)
        return false;
    TDatenStruktur& t0 = *pT0;
    t0.Name = m_sGruppe;
    t0.Param1 = 3;
    // ObjektAn hangs its objects under m_nEigenerSatz, so the handle must be stored before the
    // first message or status object is created.
    m_nEigenerSatz = t0.Handle;
    t0.Param3 = 3;
    t0.Param4 = 15;
    t0.Param5 = 10;
    // Direction fields that the mode below does not read keep 1, the value Richtung gives for a
    // clear bit.
    for (int* p : {&t0.Param6, &t0.Param7, &t0.Param10, &t0.Param11, &t0.Param12, &t0.Param13, &t0.Param14,
                   &t0.Param15})
        *p = 1;
    t0.Param8 = 0;
    t0.Param9 = 0;
    t0.Bool3 = true;
    t0.Bool4 = false;
    t0.Bool5 = false;
    const int m = m_pR0->Param4;
    const bool c = m_pR0->Bool4;
    const bool bZwei = m_pR0->Param15 == 1;

    if (!Bereich(97, 0, 100, 3, "Automatisches Senden bei Änderung um  (0..100) * 1%; 0 = inaktiv", t0.Param3))
        return false;
    std::uint8_t b = 0;
    if (!Byte(95, b))
        return false;
    t0.Param4 = b;
    if (!Byte(96, b))
        return false;
    t0.Param5 = b;

    // The compiler writes the basic stage's two direction bits in every mode: read them always.
    if (!Richtung(98, 1, t0.Param6) || !Richtung(98, 0, t0.Param7))
        return false;
    if (bZwei && m == 0 && !Richtung(140, 5, t0.Param10))
        return false;
    if (bZwei && m == 1 && !Richtung(140, 4, t0.Param11))
        return false;
    // In mode 5 with the common flag one pair of bits serves both sides: Param14 and Param15
    // become copies, and bits 98.0 and 124.4 are not consulted for them.
    if (m == 5 && c)
    {
        if (!Richtung(98, 1, t0.Param12) || !Richtung(124, 5, t0.Param13))
            return false;
        t0.Param14 = t0.Param12;
        t0.Param15 = t0.Param13;
    }
    else
    {
        // Mode 5 without the flag passes both tests and fills all four fields; mode 3 fills the
        // first pair, mode 4 the second.
        if ((m == 3 || m == 5) && (!Richtung(98, 1, t0.Param12) || !Richtung(124, 5, t0.Param13)))
            return false;
        if ((m == 4 || m == 5) && (!Richtung(98, 0, t0.Param14) || !Richtung(124, 4, t0.Param15)))
            return false;
    }

    // The messages are written whatever the mode: read them always.
    if (!Bits(86, 5, 1, b))
        return false;
    t0.Bool4 = b;
    if (t0.Bool4 && !ObjektAn(184, "Meldung Heizen", "Meldung, EIS 1", 90, 37))
        return false;
    if (!Bits(86, 4, 1, b))
        return false;
    t0.Bool5 = b;
    if (t0.Bool5 && !ObjektAn(186, "Meldung Kühlen", "Meldung, EIS 1", 91, 38))
        return false;

    // Byte 85 holds two fields: bits 4 to 7 the status kind, bits 0 to 3 the single state.
    if (!Bits(85, 4, 4, b))
        return false;
    std::uint8_t bEinzel = 0;
    if (!Bits(85, 0, 4, bEinzel))
        return false;
    switch (b)
    {
    case 0: t0.Param8 = 0; break;
    case 1:
        t0.Param8 = 1;
        if (!ObjektAn(182, "Reglerstatus", "Statusmeldung allgemein", 88, 36))
            return false;
        break;
    case 2:
        t0.Param8 = 2;
        if (!ObjektAn(182, "Reglerstatus", "Statusmeldung einzeln, EIS 1", 89, 36))
            return false;
        break;
    default:
        t0.Param8 = 0;
        Standardwert("Status Regler", "Kein Status");
        break;
    }
    // The single state is written in every status kind: read it always; it is in use, and a value out
    // of range an error line, only with the single status message.
    t0.Param9 = bEinzel <= 7 ? bEinzel : 0;
    // Param8 must already be settled by the switch here. A single state of 9 becomes 0 in every
    // kind, but is reported only in kind 2.
    if (bEinzel > 7 && t0.Param8 == 2)
        Standardwert("Einzel Status", "Komfortbetrieb aktiv");
    return true;
}

} // namespace NobexKavReco
