/*
 * Rebuilds the records of one rocker from the slot bytes of its two keys. RecoParameter makes the
 * rocker record, picks the function maker by byte 0, stores the handle it gives and then adds the
 * status record, which a rocker without function gets too. Where a setting depends on both sides,
 * the left and right fields are joined into one number and looked up in one table.
 */
#include "TRecoTsWippe.h"

#include "TDatenStruktur.h"
#include "TRecoDataManagament.h"

namespace NobexKavReco {

TRecoTsWippe::TRecoTsWippe(TRecoDataManagament* pBereich1, TRecoDataManagament* pWippe, TUlvoDatenbank* pDb,
                           const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                           int nWippe, int nParent)
    : TRecoTsTastenBasis(pBereich1, pWippe, pDb, sGruppe, pFehler, pObjekte, nWippe, nParent)
{
    m_sObjektName = "Wippe " + AnsiString(nWippe);
}

bool TRecoTsWippe::RecoParameter()
{
    if (!m_pDb || !m_pBereich)
        return false;
    TDatenStruktur* p = NeuerSatz(6366, m_nParent);
    if (!p)
        return false;
    // The number of the rocker's first key: rocker 3 gives 5, while Param5 holds the 3.
    p->Param1 = 2 * m_nNummer - 1;
    p->Param5 = m_nNummer;
    p->Name = m_sGruppe;
    int nCode = 0, hFunktion = 0;
    if (!Byte(0, nCode))
        return false;
    bool b = false;
    // No function is code 0 here, not 0xFF as for a key. Codes 0 to 3 equal Param4; others are
    // reported and treated as switching.
    switch (nCode)
    {
    case 0: p->Param4 = 0; b = RecoParameterFunktionKeineFunktion(p->Handle, hFunktion); break;
    case 1: p->Param4 = 1; b = RecoParameterFunktionSchalten(p->Handle, hFunktion); break;
    case 2: p->Param4 = 2; b = RecoParameterFunktionDimmen(p->Handle, hFunktion); break;
    case 3: p->Param4 = 3; b = RecoParameterFunktionJalousie(p->Handle, hFunktion); break;
    default:
        p->Param4 = 1;
        Standardwert("Funktion der Wippe", "Schalten");
        b = RecoParameterFunktionSchalten(p->Handle, hFunktion);
    }
    if (!b)
        return false;
    p->Param3 = hFunktion;
    return RecoParameterStatusWippe(p->Handle);
}

bool TRecoTsWippe::RecoParameterFunktionKeineFunktion(int hWippe, int& hFunktion)
{
    return Funktionssatz(6367, "Keine Funktion", hWippe, hFunktion) != nullptr;
}

bool TRecoTsWippe::RecoParameterFunktionSchalten(int hWippe, int& hFunktion)
{
    TDatenStruktur* p = Funktionssatz(6368, "Schalten", hWippe, hFunktion);
    if (!p)
        return false;
    p->Param3 = 2;
    p->Bool3 = false;
    int nLinks = 0, nRechts = 0, v = 0;
    if (!Bits(1, 6, 2, nLinks) || !Bits(15, 6, 2, nRechts))
        return false;
    // Both sides are two-bit values, so 4 * left + right is unique per pair: left 1 and right 3
    // give 7 and thus 2. Pairs missing from the table, such as 0 and 1, fall back to 2.
    p->Param3 = Abbilden(4 * nLinks + nRechts, {{0, 0}, {5, 5}, {7, 2}, {10, 3}, {13, 1}, {15, 4}}, 2,
                         "Befehl beim Drücken der Wippe", "Links EIN / Rechts AUS");
    if (!Bits(3, 7, 1, v))
        return false;
    p->Bool3 = v;
    return ObjektAus(hWippe, 6, "Schalten, EIS 1", 3, -1100);
}

bool TRecoTsWippe::RecoParameterFunktionDimmen(int hWippe, int& hFunktion)
{
    TDatenStruktur* p = Funktionssatz(6369, "Dimmen", hWippe, hFunktion);
    if (!p)
        return false;
    p->Param5 = 0;
    p->Bool3 = false;
    p->Param6 = 6;
    p->Param7 = 6;
    p->Param4 = 1;
    p->Param8 = 0;
    p->Param9 = 4;
    p->Param3 = 0;
    p->Param10 = 0;
    int v = 0;
    if (!Bits(1, 4, 2, v))
        return false;
    p->Param5 = Abbilden(v, {{1, 0}, {2, 2}, {3, 1}}, 0, "Befehl beim Drücken der Wippe",
                         "Links Heller (EIN) / Rechts Dunkler (AUS)");
    if (!Bits(3, 7, 1, v))
        return false;
    p->Bool3 = v;
    // Both flags are true, unlike for a key: a step without a mapping is reported for either
    // direction, whatever Param5 holds.
    return DimmZeilen(p->Param6, true, p->Param7, true, p->Param4, p->Param8, p->Param9, p->Param3, p->Param10) &&
           ObjektAus(hWippe, 6, "Schalten, EIS 1", 31, -1000) && ObjektAus(hWippe, 8, "Dimmen", 8, -900);
}

bool TRecoTsWippe::RecoParameterFunktionJalousie(int hWippe, int& hFunktion)
{
    TDatenStruktur* p = Funktionssatz(6370, "Jalousie", hWippe, hFunktion);
    if (!p)
        return false;
    p->Param3 = 1;
    p->Param4 = 1;
    p->Param5 = 3;
    p->Param6 = 0;
    p->Param7 = 1;
    p->Param8 = 6;
    int v = 0;
    if (!JalousieZeilen(p->Param3, p->Param4, p->Param5) || !Bits(1, 4, 2, v))
        return false;
    // Stored and model direction agree here, whereas a key swaps them.
    p->Param6 = Abbilden(v, {{0, 0}, {1, 1}}, 0, "Befehl beim Drücken der Wippe",
                         "Links Jalousie AUF / Rechts Jalousie AB");
    if (!LamellenZeilen(p->Param7, p->Param8) || !Bits(3, 7, 1, v))
        return false;
    // Single-surface operation: the image holds it for the blind rocker as for the others.
    p->Bool3 = v;
    return ObjektAus(hWippe, 6, "Kurzzeitbetrieb", 11, -800) && ObjektAus(hWippe, 8, "Langzeitbetrieb", 12, -700);
}

bool TRecoTsWippe::RecoParameterStatusWippe(int hWippe)
{
    TDatenStruktur* p = NeuerSatz(6373, hWippe);
    if (!p)
        return false;
    p->Name = "Status Wippe";
    int nLinks = 0, nRechts = 0;
    if (!Bits(1, 0, 3, nLinks) || !Bits(15, 0, 3, nRechts))
        return false;
    // Three bits a side, hence the factor 8: left 2 and right 0 give 16 and thus 1, and 2 on both
    // sides gives 18 and thus 0.
    p->Param3 = Abbilden(8 * nLinks + nRechts, {{0, 7}, {2, 2}, {3, 5}, {9, 6}, {16, 1}, {18, 0}, {24, 4}, {27, 3}}, 0,
                         "Statusobjekt anzeigen über", "Linke und rechte Status-LED");
    // 6 comes from 1 on both sides and 7 from 0 on both sides. These have no status object, so the
    // word at byte 12 is not read.
    if (p->Param3 == 6 || p->Param3 == 7)
        return true;
    // Created under the status record, while the function objects hang under the rocker record.
    return ObjektAus(p->Handle, 12, "Status", 32, -100);
}

} // namespace NobexKavReco
