/*
 * Walks the key slots and rebuilds each one in use as a single key or, with its neighbour, as a
 * rocker. GetWippenTastenFunktion classifies a slot and notes the kind of its pair in the
 * actuation record: 0 for none, 1 for keys, 2 for a rocker. Slot then copies the bytes into a
 * local stream and puts a reader over them that counts from 0, which RecoParameter hands on to the
 * key or rocker reader. A failed step ends the walk with false.
 */
#include "TRecoTsBetaetigung.h"

#include "TDatenStruktur.h"
#include "TMemoryStream.h"
#include "TRecoDataManagament.h"
#include "TRecoTsTaste.h"
#include "TRecoTsWippe.h"

namespace NobexKavReco {

namespace {

constexpr std::uint32_t nTastenGroesse = 14;

} // namespace

TRecoTsBetaetigung::TRecoTsBetaetigung(TRecoDataManagament* pBereich1, TRecoDataManagament* pAllgemein,
                                       TUlvoDatenbank* pDb, const AnsiString& sGruppe, TRecoErrors* pFehler,
                                       TRecoObjectManagement* pObjekte, TRecoDataManagament* pTasten, bool,
                                       int nParent, int nTasten, bool bByteOrderAsStored)
    : TRecoKavTeil(pBereich1, pAllgemein, pDb, sGruppe, pFehler, pObjekte), m_pTasten(pTasten), m_nParent(nParent),
      m_nTasten(nTasten), m_bByteOrderAsStored(bByteOrderAsStored)
{
}

bool TRecoTsBetaetigung::GetWippenTastenFunktion(TDatenStruktur* pBetaetigung, int nTaste, bool& bUeberspringen)
{
    bUeberspringen = false;
    if (!pBetaetigung || !m_pTasten)
        return false;
    // Keys count from 1: the slot of key 3 starts at 2 x 14 = 28.
    const std::uint32_t o = (nTaste - 1) * nTastenGroesse;
    std::uint8_t bCode = 0, bLed = 0, bWippe = 0;
    std::uint16_t wStatus = 0;
    if (!m_pTasten->GetByte(o, bCode) || !m_pTasten->GetBits(o + 1, 0, 3, bLed) ||
        !m_pTasten->GetBits(o + 1, 3, 1, bWippe) || !m_pTasten->GetWord(o + 12, wStatus))
        return false;
    int nPaar = bWippe ? 2 : 1;
    // A slot is unused only when all three agree; one with code 0xFF that has LED bits or a status
    // object is still rebuilt.
    if (bCode == 0xFF && bLed == 0 && wStatus == wKeinObjekt)
    {
        nPaar = 0;
        bUeberspringen = true;
    }
    int* const apPaar[4] = {&pBetaetigung->Param3, &pBetaetigung->Param4, &pBetaetigung->Param5,
                            &pBetaetigung->Param6};
    // The odd key decides for its pair: keys 1, 3, 5 and 7 give index 0 to 3 by integer division,
    // and an even key changes nothing.
    if (nTaste % 2 == 1 && nTaste <= 8)
        *apPaar[nTaste / 2] = nPaar;
    return true;
}

bool TRecoTsBetaetigung::Slot(std::uint32_t nOffset, std::uint32_t nLaenge, TMemoryStream& s,
                              std::unique_ptr<TRecoDataManagament>& pLeser)
{
    pLeser.reset();
    s.Clear();
    // The block is requested by address, hence the start address added to the slot's offset.
    if (!m_pTasten->GetMemoryBlock(m_pTasten->GetStartAddress() + nOffset, nLaenge, &s))
        return false;
    pLeser = std::make_unique<TRecoDataManagament>(&s, 0, nLaenge - 1, 0, m_bByteOrderAsStored);
    return true;
}

bool TRecoTsBetaetigung::RecoParameter()
{
    if (!m_pDb || !m_pUserSoftware || !m_pTasten)
        return false;
    TDatenStruktur* p = NeuerSatz(6355, m_nParent);
    if (!p)
        return false;
    p->Param1 = 2;
    p->Name = m_sGruppe;
    // Pairs the walk does not reach (beyond the number of keys) are "Ohne Funktion".
    p->Param3 = p->Param4 = p->Param5 = p->Param6 = 0;
    for (int i = 1; i <= m_nTasten; ++i)
    {
        bool bUeberspringen = false;
        if (!GetWippenTastenFunktion(p, i, bUeberspringen))
            return false;
        if (bUeberspringen)
            continue;
        const std::uint32_t o = (i - 1) * nTastenGroesse;
        // The stream is declared before pLeser so that the reader, which stands on it, is
        // destroyed first.
        TMemoryStream s;
        std::unique_ptr<TRecoDataManagament> pLeser;
        std::uint8_t bWippe = 0;
        if (!Slot(o, nTastenGroesse, s, pLeser) || !pLeser->GetBits(1, 3, 1, bWippe))
            return false;
        bool bOk = false;
        if (!bWippe)
            bOk = RecoParameterTastenFunktion(pLeser.get(), p->Handle, i);
        else
        {
            // A rocker takes two slots. From i = 5 this moves i to 6, which gives rocker 3 and
            // lets the loop go on at 7; o was computed earlier and still points at the first slot,
            // byte 56.
            ++i;
            bOk = Slot(o, 2 * nTastenGroesse, s, pLeser) && RecoParameterWippenFunktion(pLeser.get(), p->Handle, i / 2);
        }
        if (!bOk)
            return false;
    }
    return true;
}

bool TRecoTsBetaetigung::RecoParameterTastenFunktion(TRecoDataManagament* pTaste, int hBetaetigung, int nTaste)
{
    TRecoTsTaste t(m_pUserSoftware, pTaste, m_pDb, "Taste " + AnsiString(nTaste), m_pFehler, m_pObjekte, nTaste,
                   hBetaetigung);
    return t.RecoParameter();
}

bool TRecoTsBetaetigung::RecoParameterWippenFunktion(TRecoDataManagament* pWippe, int hBetaetigung, int nWippe)
{
    TRecoTsWippe w(m_pUserSoftware, pWippe, m_pDb, "Wippe " + AnsiString(nWippe), m_pFehler, m_pObjekte, nWippe,
                   hBetaetigung);
    return w.RecoParameter();
}

} // namespace NobexKavReco
