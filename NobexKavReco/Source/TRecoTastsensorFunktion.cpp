/*
 * Reads the general settings of one push-button sensor and then starts the readers for its lock
 * behaviour and its keys. m_bExtern picks the record number and the start of the settings, and
 * only an external module has its alarm fields read. InitialisiereDatensaetze runs before these
 * reads, so the panel's own keys keep its defaults in the alarm fields. m_nHandle must be set
 * before the alarm object is created, since RecoObjekt uses it as the parent. The key count
 * decoded into Param6 goes to RecoTsBetaetigung as the number of slots to walk.
 */
#include "TRecoTastsensorFunktion.h"

#include "TDatenStruktur.h"
#include "TRecoDataManagament.h"
#include "TRecoTsBetaetigung.h"
#include "TRecoTsSperrverhalten.h"

namespace NobexKavReco {

TRecoTastsensorFunktion::TRecoTastsensorFunktion(TRecoDataManagament* pBereich1, TRecoDataManagament* pAllgemein,
                                                 TUlvoDatenbank* pDb, const AnsiString& sGruppe, TRecoErrors* pFehler,
                                                 TRecoObjectManagement* pObjekte, TRecoDataManagament* pTasten,
                                                 bool bExtern, int nModul, int nParent, bool bByteOrderAsStored)
    : TRecoKavTeil(pBereich1, pAllgemein, pDb, sGruppe, pFehler, pObjekte), m_pTasten(pTasten), m_bExtern(bExtern),
      m_nModul(nModul), m_nParent(nParent), m_bByteOrderAsStored(bByteOrderAsStored)
{
}

bool TRecoTastsensorFunktion::InitialisiereDatensaetze(TDatenStruktur* p)
{
    if (!p)
        return false;
    p->Bool3 = false;
    p->Bool4 = true;
    p->Bool5 = false;
    p->Param3 = 0;
    p->Bool6 = true;
    p->Param5 = 2;
    p->Param4 = 255;
    p->Param6 = 8;
    p->String2 = "";
    return true;
}

bool TRecoTastsensorFunktion::RecoObjekt(const AnsiString& sName, const AnsiString& sFunktion, int nP9, int nPosBasis,
                                         std::uint16_t wObjekt)
{
    return TRecoKavTeil::RecoObjekt(m_nHandle, sName, sFunktion, nP9, nPosBasis, wObjekt);
}

bool TRecoTastsensorFunktion::RecoParameter()
{
    if (!m_pDb || !m_pBereich)
        return false;
    TDatenStruktur* p = NeuerSatz(m_bExtern ? 6353 : 6352, m_nParent);
    if (!p)
        return false;
    p->Param1 = m_bExtern ? m_nModul : 2;
    p->Name = m_sGruppe;
    m_nHandle = p->Handle;
    InitialisiereDatensaetze(p);

    // An external module's area opens with its 6-byte descriptor, so its settings start at 6: the
    // alarm flag is then in byte 7 and the alarm object's word at 10.
    const std::uint32_t b = m_bExtern ? 6 : 0;
    std::uint8_t v = 0;
    if (m_bExtern)
    {
        if (!m_pBereich->GetBits(b + 1, 5, 1, v))
            return false;
        p->Bool3 = v;
        // Reset and data format are written whether the alarm is on or not: read them both ways.
        if (!m_pBereich->GetBits(b + 1, 6, 1, v))
            return false;
        p->Bool5 = v;
        if (!m_pBereich->GetBits(b + 2, 7, 1, v))
            return false;
        p->Param3 = v;
        std::uint8_t bWert = 0;
        if (!m_pBereich->GetByte(b + 3, bWert))
            return false;
        // Format 0 takes the byte as a switching value for Bool4, format 1 as a number for Param4.
        if (p->Param3 == 0)
            p->Bool4 = Abbilden(bWert, {{0, 0}, {1, 1}}, 1, "Schaltwert", "1", p->Bool3) != 0;
        else if (p->Bool5 && bWert == 0)
        {
            // With Bool5 set the value range starts at 1, so a 0 becomes 1; with Bool5 clear a 0
            // is kept. The line is written only while the alarm is on.
            p->Param4 = 1;
            if (p->Bool3)
                Standardwert("Wert (1..255)", "1");
        }
        else
            p->Param4 = bWert;
        if (p->Bool3)
        {
            std::uint16_t w = 0;
            if (!m_pBereich->GetWord(b + 4, w))
                return false;
            if (w != wKeinObjekt &&
                !RecoObjekt("Alarmmeldung", p->Param3 == 0 ? "Schalten, EIS 1" : "Wert, EIS 6", 30, -1000, w))
                return false;
        }
    }
    // The operating LED is written for the panel's own keys too.
    if (!m_pBereich->GetBits(b + 1, 7, 1, v))
        return false;
    p->Bool6 = v;

    if (!m_pBereich->GetByte(b, v))
        return false;
    p->Param6 = Abbilden(v, {{0x18, 2}, {0x19, 4}, {0x1A, 6}, {0x1B, 8}}, 8, "Wippenanzahl", "4");
    // The duration takes bits 0 to 4 of the byte whose upper bits hold the flags read above; codes
    // 6, 7 and 8 become 0, 1 and 2.
    if (!m_pBereich->GetBits(b + 1, 0, 5, v))
        return false;
    p->Param5 = Abbilden(v, {{6, 0}, {7, 1}, {8, 2}}, 2, "Leuchtdauer der Betätigungsanzeige", "3s");

    // The && fixes the order: the lock behaviour is rebuilt first, and if it fails the keys are
    // not started.
    return RecoTsSperrverhalten(p->Handle) && RecoTsBetaetigung(p->Handle, p->Param6);
}

bool TRecoTastsensorFunktion::RecoTsSperrverhalten(int nParent)
{
    TRecoTsSperrverhalten s(m_pUserSoftware, m_pBereich, m_pDb, "Sperren", m_pFehler, m_pObjekte, m_bExtern, nParent);
    return s.RecoParameter();
}

bool TRecoTastsensorFunktion::RecoTsBetaetigung(int nParent, int nTasten)
{
    TRecoTsBetaetigung t(m_pUserSoftware, m_pBereich, m_pDb, Ansi("Betätigung"), m_pFehler, m_pObjekte, m_pTasten,
                         m_bExtern, nParent, nTasten, m_bByteOrderAsStored);
    return t.RecoParameter();
}

} // namespace NobexKavReco
