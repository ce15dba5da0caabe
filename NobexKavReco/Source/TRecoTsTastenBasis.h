// TRecoTsTastenBasis: what a key (TRecoTsTaste) and a rocker (TRecoTsWippe) share - reading bits of
// the slot bytes (one key's 14 or one rocker's 28), the rows that dimming and blind keys and rockers
// map alike, and their object records (the position id base plus the object number, under the key
// or rocker record as the model keeps them).
#pragma once

#include "TRecoKavTeil.h"

namespace NobexKavReco {

class TRecoTsTastenBasis : public TRecoKavTeil
{
public:
    // pSlot: a reader over the slot bytes (offset 0 = byte 0 of the first key).
    TRecoTsTastenBasis(TRecoDataManagament* pBereich1, TRecoDataManagament* pSlot, TUlvoDatenbank* pDb,
                       const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte, int nNummer,
                       int nParent);

    // A communication object under nParent; an object word 0xFFFF is no object and true.
    bool RecoObjekt(int nParent, const AnsiString& sName, const AnsiString& sFunktion, int nP9, int nPosId,
                    std::uint16_t wObjekt);

protected:
    bool Bits(std::uint32_t nOffset, std::uint8_t bStart, std::uint8_t nAnzahl, int& nWert);
    bool Byte(std::uint32_t nOffset, int& nWert);
    bool Wort(std::uint32_t nOffset, std::uint16_t& w);
    // The object word at nOffset, as RecoObjekt with the object name of this key or rocker.
    bool ObjektAus(int nParent, std::uint32_t nOffset, const char* sFunktion, int nP9, int nPosId);
    // The function record of type nTyp named sName (UTF-8) under the key or rocker record hTaste;
    // hFunktion gets its handle. Null when it cannot be made.
    TDatenStruktur* Funktionssatz(int nTyp, const char* sName, int hTaste, int& hFunktion);
    // Dimming: brighter and darker steps (byte 2), stop telegram (byte 1 bit 6), time base and factor
    // between switching and dimming (byte 3 bits 4-6, byte 4), repetition and its time (byte 3).
    // The steps' error lines only where the press command uses them (bHeller, bDunkler).
    bool DimmZeilen(int& nHeller, bool bHeller, int& nDunkler, bool bDunkler, int& nStop, int& nBasis, int& nFaktor,
                    int& nWiederholung, int& nZeit);
    // Blind: operating concept (byte 1 bits 6-7), short-long time base and factor (byte 2 bits 0-3,
    // byte 4); then, after the direction, the slat time base and factor (byte 2 bits 4-7, byte 5).
    bool JalousieZeilen(int& nKonzept, int& nStepBasis, int& nStepFaktor);
    bool LamellenZeilen(int& nLamelleBasis, int& nLamelleFaktor);
    // The status LED (byte 1 bits 0-2): a value of the set as is, else nStandard with sStandard.
    bool StatusLed(std::initializer_list<int> Menge, int nStandard, const char* sStandard, int& nWert);

    int m_nNummer;
    int m_nParent;
    AnsiString m_sObjektName;
};

} // namespace NobexKavReco
