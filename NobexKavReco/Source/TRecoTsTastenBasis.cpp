/*
 * Decodes the parts of a slot that keys and rockers have in common and turns them into model
 * values. The row methods read raw bits with Bits and Byte and translate them with Abbilden or a
 * range check. A failed read returns false; a value without a mapping is replaced by a default and
 * still returns true. Objects go through ObjektAus, which reads the object word and passes it to
 * RecoObjekt.
 */
#include "TRecoTsTastenBasis.h"

#include "TDatenStruktur.h"
#include "TRecoDataManagament.h"
#include "TRecoObjectManagement.h"

#include <algorithm>

namespace NobexKavReco {

TRecoTsTastenBasis::TRecoTsTastenBasis(TRecoDataManagament* pBereich1, TRecoDataManagament* pSlot, TUlvoDatenbank* pDb,
                                       const AnsiString& sGruppe, TRecoErrors* pFehler,
                                       TRecoObjectManagement* pObjekte, int nNummer, int nParent)
    : TRecoKavTeil(pBereich1, pSlot, pDb, sGruppe, pFehler, pObjekte), m_nNummer(nNummer), m_nParent(nParent)
{
}

bool TRecoTsTastenBasis::RecoObjekt(int nParent, const AnsiString& sName, const AnsiString& sFunktion, int nP9,
                                    int nPosId, std::uint16_t wObjekt)
{
    // Tested first, so a null object management fails even for the word that means no object.
    if (!m_pObjekte)
        return false;
    // The base class method has the same parameters, so without the class name this would call
    // itself endlessly.
    return wObjekt == wKeinObjekt || TRecoKavTeil::RecoObjekt(nParent, sName, sFunktion, nP9, nPosId, wObjekt);
}

bool TRecoTsTastenBasis::Bits(std::uint32_t nOffset, std::uint8_t bStart, std::uint8_t nAnzahl, int& nWert)
{
    // Read into a local byte, so nWert keeps the caller's preset when the read fails.
    std::uint8_t v = 0;
    if (!m_pBereich || !m_pBereich->GetBits(nOffset, bStart, nAnzahl, v))
        return false;
    nWert = v;
    return true;
}

bool TRecoTsTastenBasis::Byte(std::uint32_t nOffset, int& nWert)
{
    std::uint8_t v = 0;
    if (!m_pBereich || !m_pBereich->GetByte(nOffset, v))
        return false;
    nWert = v;
    return true;
}

bool TRecoTsTastenBasis::Wort(std::uint32_t nOffset, std::uint16_t& w)
{
    return m_pBereich && m_pBereich->GetWord(nOffset, w);
}

bool TRecoTsTastenBasis::ObjektAus(int nParent, std::uint32_t nOffset, const char* sFunktion, int nP9, int nPosId)
{
    std::uint16_t w = 0;
    return Wort(nOffset, w) && RecoObjekt(nParent, m_sObjektName, Ansi(sFunktion), nP9, nPosId, w);
}

TDatenStruktur* TRecoTsTastenBasis::Funktionssatz(int nTyp, const char* sName, int hTaste, int& hFunktion)
{
    TDatenStruktur* p = NeuerSatz(nTyp, hTaste);
    if (p)
    {
        p->Name = Ansi(sName);
        hFunktion = p->Handle;
    }
    return p;
}

bool TRecoTsTastenBasis::StatusLed(std::initializer_list<int> Menge, int nStandard, const char* sStandard, int& nWert)
{
    int v = 0;
    if (!Bits(1, 0, 3, v))
        return false;
    if (std::find(Menge.begin(), Menge.end(), v) != Menge.end())
        nWert = v;
    else
    {
        nWert = nStandard;
        Standardwert("Funktion der Status-LED", sStandard);
    }
    return true;
}

bool TRecoTsTastenBasis::DimmZeilen(int& nHeller, bool bHeller, int& nDunkler, bool bDunkler, int& nStop, int& nBasis,
                                    int& nFaktor, int& nWiederholung, int& nZeit)
{
    int v = 0;
    if (!Bits(2, 4, 4, v))
        return false;
    // Brighter codes 9 to 15 become 15 - v, so 12 gives 3; 0 to 8 fall back to 6.
    nHeller = Abbilden(v, {{9, 6}, {10, 5}, {11, 4}, {12, 3}, {13, 2}, {14, 1}, {15, 0}}, 6, "Heller dimmen um", "100%",
                       bHeller);
    if (!Bits(2, 0, 4, v))
        return false;
    // Darker codes are the brighter ones less 8 and become 7 - v, so 4 gives 3.
    nDunkler = Abbilden(v, {{1, 6}, {2, 5}, {3, 4}, {4, 3}, {5, 2}, {6, 1}, {7, 0}}, 6, "Dunkler dimmen um", "100%",
                        bDunkler);
    if (!Bits(1, 6, 1, nStop) || !Bits(3, 4, 3, v))
        return false;
    nBasis = Abbilden(v, {{0, 0}, {1, 1}}, 0, "Zeit zwischen Schalten und Dimmen, Basis", "100 ms");
    if (!Byte(4, v))
        return false;
    if (v != 0)
        nFaktor = v;
    else
    {
        nFaktor = 4;
        Standardwert("Zeit zwischen Schalten und Dimmen, Faktor (1..255)", "4");
    }
    // The repetition flag has to be read before the time is mapped, as it decides whether a time
    // without a mapping is reported. Time codes 1 to 7 become v - 1; 0 falls back to 0.
    if (!Bits(3, 3, 1, nWiederholung) || !Bits(3, 0, 3, v))
        return false;
    nZeit = Abbilden(v, {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}}, 0,
                     "Zeit zwischen zwei Dimmtelegrammen", "200 ms", nWiederholung == 1);
    return true;
}

bool TRecoTsTastenBasis::JalousieZeilen(int& nKonzept, int& nStepBasis, int& nStepFaktor)
{
    int v = 0;
    if (!Bits(1, 6, 2, v))
        return false;
    nKonzept = Abbilden(v, {{0, 1}, {1, 0}}, 1, "Bedienkonzept (Telegrammfolge)", "Step-Move-Step");
    // Short-long time: in use with step-move-step only, written always.
    if (!Bits(2, 0, 4, v))
        return false;
    // Code 2 becomes 4, not 2, and 3 to 15 fall back to 1. nKonzept must already be set, because
    // errors are reported for step-move-step alone.
    nStepBasis = Abbilden(v, {{0, 0}, {1, 1}, {2, 4}}, 1, "Zeit zwischen Kurz- und Langzeitbetrieb, Basis", "100 ms",
                          nKonzept == 1);
    return Byte(4, nStepFaktor);
}

bool TRecoTsTastenBasis::LamellenZeilen(int& nLamelleBasis, int& nLamelleFaktor)
{
    int v = 0;
    if (!Bits(2, 4, 4, v))
        return false;
    nLamelleBasis = Abbilden(v, {{0, 0}, {1, 1}, {2, 4}}, 1, "Lamellenverstellzeit, Basis", "100 ms");
    // The factor is taken as stored, 0 included, unlike the dimming factor.
    return Byte(5, nLamelleFaktor);
}

} // namespace NobexKavReco
