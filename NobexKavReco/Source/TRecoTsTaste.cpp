/*
 * Rebuilds the records of one key from its slot bytes. RecoParameter makes the key record, reads
 * the function code in byte 0 and calls the maker for it; the maker gets its own record from
 * Funktionssatz, presets it, decodes the fields and then creates the communication objects under
 * the key record. A failed read or object ends the work with false, while a field value without a
 * mapping falls back to a default.
 */
#include "TRecoTsTaste.h"

#include "TDatenStruktur.h"
#include "TRecoDataManagament.h"

namespace NobexKavReco {

TRecoTsTaste::TRecoTsTaste(TRecoDataManagament* pBereich1, TRecoDataManagament* pTaste, TUlvoDatenbank* pDb,
                           const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                           int nTaste, int nParent)
    : TRecoTsTastenBasis(pBereich1, pTaste, pDb, sGruppe, pFehler, pObjekte, nTaste, nParent)
{
    m_sObjektName = "Taste " + AnsiString(nTaste);
}

bool TRecoTsTaste::RecoParameter()
{
    if (!m_pDb || !m_pBereich)
        return false;
    // The makers add further records before p is written again below, so the pointer from
    // NeuerSatz must stay valid while records are added.
    TDatenStruktur* p = NeuerSatz(6356, m_nParent);
    if (!p)
        return false;
    p->Param1 = p->Param5 = m_nNummer;
    p->Name = m_sGruppe;
    int nCode = 0, hFunktion = 0;
    if (!Byte(0, nCode))
        return false;
    bool b = false;
    // Codes 1 to 5 pass unchanged into Param4, but 8 becomes 7 and 0xFF becomes 0, so the stored
    // code and the model value must not be mixed up.
    switch (nCode)
    {
    case 1: p->Param4 = 1; b = RecoParameterFunktionSchalten(p->Handle, hFunktion); break;
    case 2: p->Param4 = 2; b = RecoParameterFunktionDimmen(p->Handle, hFunktion); break;
    case 3: p->Param4 = 3; b = RecoParameterFunktionJalousie(p->Handle, hFunktion); break;
    case 4: p->Param4 = 4; b = RecoParameterFunktionLzNebenSt(p->Handle, hFunktion); break;
    case 5: p->Param4 = 5; b = RecoParameterFunktionWertgeber(p->Handle, hFunktion); break;
    case 8: p->Param4 = 7; b = RecoParameterFunktionReglerBedienung(p->Handle, hFunktion); break;
    case 0xFF: p->Param4 = 0; b = RecoParameterFunktionKeineFunktion(p->Handle, hFunktion); break;
    default:
        p->Param4 = 1;
        Standardwert("Funktion der Taste", "Schalten/Tasten");
        b = RecoParameterFunktionSchalten(p->Handle, hFunktion);
    }
    if (!b)
        return false;
    p->Param3 = hFunktion;
    return true;
}

bool TRecoTsTaste::RecoParameterFunktionKeineFunktion(int hTaste, int& hFunktion)
{
    TDatenStruktur* p = Funktionssatz(6358, "Keine Funktion", hTaste, hFunktion);
    if (!p)
        return false;
    p->Param3 = 2;
    int v = 0;
    if (!Bits(1, 0, 3, v))
        return false;
    // Three bits can give 0 to 7: 0 to 3 are kept, while 5, say, is reported and becomes 2.
    p->Param3 = v <= 3 ? v : (Standardwert("Funktion der Status-LED", "Statusanzeige (Schaltobjekt)"), 2);
    return ObjektAus(hTaste, 12, "Status", 32, -100);
}

bool TRecoTsTaste::RecoParameterFunktionSchalten(int hTaste, int& hFunktion)
{
    TDatenStruktur* p = Funktionssatz(6359, "Schalten/Tasten", hTaste, hFunktion);
    if (!p)
        return false;
    p->Param5 = 4;
    p->Param3 = 2;
    p->Param4 = 0;
    // The chain stops at the first failed read, so the object is created after the fields are in.
    return StatusLed({0, 1, 2, 3, 4}, 4, "Betätigungsanzeige", p->Param5) && Bits(1, 6, 2, p->Param3) &&
           Bits(1, 4, 2, p->Param4) && ObjektAus(hTaste, 6, "Schalten, EIS 1", 3, -1100);
}

bool TRecoTsTaste::RecoParameterFunktionDimmen(int hTaste, int& hFunktion)
{
    TDatenStruktur* p = Funktionssatz(6360, "Dimmen", hTaste, hFunktion);
    if (!p)
        return false;
    p->Param6 = 4;
    p->Param5 = 2;
    p->Param7 = 6;
    p->Param8 = 6;
    p->Param4 = 1;
    p->Param9 = 0;
    p->Param10 = 4;
    p->Param3 = 0;
    p->Param11 = 0;
    int v = 0;
    if (!StatusLed({0, 1, 2, 3, 4}, 4, "Betätigungsanzeige", p->Param6) || !Bits(1, 4, 2, v))
        return false;
    // Has to be known before DimmZeilen. A stored 3 becomes 0, while 0 has no entry and falls back
    // to 2.
    p->Param5 = Abbilden(v, {{1, 1}, {2, 2}, {3, 0}}, 2, "Befehl beim Drücken der Taste, Tastenfunktion",
                         "Heller / Dunkler (UM)");
    // Param5 decides which step errors are reported: 0 reports the darker step alone, 1 the
    // brighter alone, 2 both. The steps are read in each case.
    return DimmZeilen(p->Param7, p->Param5 != 0, p->Param8, p->Param5 != 1, p->Param4, p->Param9, p->Param10,
                      p->Param3, p->Param11) &&
           ObjektAus(hTaste, 6, "Schalten, EIS 1", 31, -1000) && ObjektAus(hTaste, 8, "Dimmen", 8, -900);
}

bool TRecoTsTaste::RecoParameterFunktionJalousie(int hTaste, int& hFunktion)
{
    TDatenStruktur* p = Funktionssatz(6361, "Jalousie", hTaste, hFunktion);
    if (!p)
        return false;
    p->Param5 = 4;
    p->Param3 = 1;
    p->Param8 = 1;
    p->Param9 = 3;
    p->Param4 = 1;
    p->Param6 = 1;
    p->Param7 = 6;
    int v = 0;
    // A stored LED value of 2 or 3 is valid for switching and dimming but not here; it becomes 4.
    if (!StatusLed({0, 1, 4}, 4, "Betätigungsanzeige", p->Param5) || !JalousieZeilen(p->Param3, p->Param8, p->Param9) ||
        !Bits(1, 4, 2, v))
        return false;
    // The direction is stored the other way round: 0 becomes 1 and 1 becomes 0; 2 and 3 fall back
    // to 1.
    p->Param4 = Abbilden(v, {{0, 1}, {1, 0}}, 1, "Jalousie Tastenfunktion", "AUF");
    return LamellenZeilen(p->Param6, p->Param7) && ObjektAus(hTaste, 6, "Kurzzeitbetrieb", 11, -800) &&
           ObjektAus(hTaste, 8, "Langzeitbetrieb", 12, -700);
}

bool TRecoTsTaste::RecoParameterFunktionLzNebenSt(int hTaste, int& hFunktion)
{
    TDatenStruktur* p = Funktionssatz(6362, "Lichtszenennebenstelle", hTaste, hFunktion);
    if (!p)
        return false;
    p->Param4 = 4;
    p->Bool3 = false;
    p->Param5 = 1;
    int v = 0;
    if (!StatusLed({0, 1, 4}, 4, "Betätigungsanzeige", p->Param4) || !Byte(3, v))
        return false;
    // The image holds the scene number less one.
    p->Param5 = v <= 63 ? v + 1 : (Standardwert("Lichtszene (1..64)", "1"), 1);
    // v is reused here, so the scene number must be taken from it first.
    if (!Bits(1, 4, 3, v))
        return false;
    p->Bool3 = Abbilden(v, {{0, 0}, {1, 1}}, 0, "Speicherfunktion", "Nein") != 0;
    return ObjektAus(hTaste, 6, "Lichtszenennebenstelle", 20, -500);
}

bool TRecoTsTaste::RecoParameterFunktionWertgeber(int hTaste, int& hFunktion)
{
    TDatenStruktur* p = Funktionssatz(6363, "Wertgeber", hTaste, hFunktion);
    if (!p)
        return false;
    p->Param5 = 4;
    p->Param8 = 255;
    p->Param3 = 0;
    p->Param6 = 1;
    p->Param7 = 10;
    int v = 0;
    if (!StatusLed({0, 1, 4}, 4, "Betätigungsanzeige", p->Param5) || !Byte(3, p->Param8) || !Bits(1, 7, 1, p->Param3))
        return false;
    // Time and step are written whether the long press changes the value or not.
    if (!Bits(2, 4, 2, p->Param6) || !Bits(2, 0, 4, v))
        return false;
    // Zero and 11 to 15 leave the preset 10 in place. With v = 12 this is reported if Param3 is 1
    // and passes silently if it is 0.
    if (v >= 1 && v <= 10)
        p->Param7 = v;
    else if (p->Param3 == 1)
        Standardwert("Schrittweite (1..10)", "10");
    return ObjektAus(hTaste, 6, "Dimmwertgeber", 9, -600);
}

bool TRecoTsTaste::RecoParameterFunktionReglerBedienung(int hTaste, int& hFunktion)
{
    TDatenStruktur* p = Funktionssatz(6365, "Betriebsmodus-Umschaltung", hTaste, hFunktion);
    if (!p)
        return false;
    p->Param3 = 4;
    p->Param5 = 0;
    int v = 0;
    if (!StatusLed({0, 1, 4, 5, 6}, 4, "Betätigungsanzeige", p->Param3) || !Bits(1, 4, 4, v))
        return false;
    // The stored mode is two higher than the model value: 4 becomes 2. Codes such as 0 or 6 fall
    // back to 0.
    p->Param5 = Abbilden(v, {{2, 0}, {3, 1}, {4, 2}, {5, 3}}, 0, "Betriebsmodus", "Komfortbetrieb");
    return ObjektAus(hTaste, 6, "Betriebsmodusumsch.", 78, -100);
}

} // namespace NobexKavReco
