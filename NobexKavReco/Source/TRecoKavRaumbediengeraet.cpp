/*
 * Rebuilds the room panel from fixed flash addresses and from the module's general area, then runs
 * the five parts below it with the panel record's handle as their parent. A failed read, record or
 * part ends the run with false. A value outside its expected set does not: it is replaced by a
 * default and the run goes on.
 */
#include "TRecoKavRaumbediengeraet.h"

#include "TDatenStruktur.h"
#include "TRecoDataManagament.h"
#include "TRecoKavDisplay.h"
#include "TRecoKavRaumtemperaturMessung.h"
#include "TRecoKavRufsystem.h"
#include "TRecoKavTeileStubs.h"
#include "TRecoObjectManagement.h"
#include "TUlvoDatenbank.h"

namespace NobexKavReco {

// The readers and the picture stream are only pointed to, so they have to outlive the run of
// RecoParameter.
TRecoKavRaumbediengeraet::TRecoKavRaumbediengeraet(
    TRecoDataManagament* pUserSoftware, TRecoDataManagament* pFlash, TUlvoDatenbank* pDb, const AnsiString& sGruppe,
    TRecoErrors* pFehler, TRecoObjectManagement* pObjekte, TRecoDataManagament* pAllgemein,
    TRecoDataManagament* pEeprom, TRecoDataManagament* pTastsensorAllgemein, TRecoDataManagament* pTastsensorTasten,
    TRecoDataManagament* pTemperatur, TRecoDataManagament* pSzenen, TRecoDataManagament* pRufsystem,
    TMemoryStream* pBildDaten, int nByteOrderAsStored, void* hHost)
    : TRecoKavTeil(pUserSoftware, pFlash, pDb, sGruppe, pFehler, pObjekte), m_pAllgemein(pAllgemein),
      m_pEeprom(pEeprom), m_pTastsensorAllgemein(pTastsensorAllgemein), m_pTastsensorTasten(pTastsensorTasten),
      m_pTemperatur(pTemperatur), m_pSzenen(pSzenen), m_pRufsystem(pRufsystem), m_pBildDaten(pBildDaten),
      m_nByteOrderAsStored(nByteOrderAsStored), m_hHost(hHost)
{
}

bool TRecoKavRaumbediengeraet::RecoParameter()
{
    // Only the areas needed by the panel itself, the display and the scenes are tested here; the
    // temperature and call system parts test their own.
    if (!m_pDb || !m_pObjekte || !m_pAllgemein || !m_pEeprom || !m_pBereich)
        return false;
    TDatenStruktur* p = NeuerSatz(6331, 1);
    if (!p)
        return false;
    p->Name = m_sGruppe;

    std::uint8_t f = 0, g = 0, b = 0;
    // The two fields share one byte: three bits from bit 0 choose the pair of formats, bit 5 the
    // variant within it. With f = 2 and g = 1 Param4 becomes 3; an f other than 1 or 2 falls back
    // to 0.
    if (!m_pBereich->GetBitsFromAddr(0x10C27, 0, 3, f) || !m_pBereich->GetBitsFromAddr(0x10C27, 5, 1, g))
        return false;
    if (f == 1)
        p->Param4 = g ? 1 : 0;
    else if (f == 2)
        p->Param4 = g ? 3 : 2;
    else
    {
        p->Param4 = 0;
        Standardwert("Datum", "TT.MM.JJ");
    }
    if (!m_pBereich->GetBitsFromAddr(0x10C28, 0, 1, b))
        return false;
    p->Param5 = b;
    p->Bool4 = false;
    // The second flag is read only when the first is 0; otherwise Bool4 keeps the false set above.
    if (p->Param5 == 0)
    {
        if (!m_pBereich->GetBitsFromAddr(0x10C28, 2, 1, b))
            return false;
        p->Bool4 = b;
    }

    // Three tones of 5 bytes each: pitch word (low byte first), volume, duration, pause.
    int* const aTon[3][4] = {{&p->Param6, &p->Param7, &p->Param8, &p->Param9},
                             {&p->Param10, &p->Param11, &p->Param12, &p->Param13},
                             {&p->Param14, &p->Param15, &p->Param16, &p->Param17}};
    for (unsigned t = 0; t < 3; ++t)
    {
        // The tones start at 0x10053, 0x10058 and 0x1005D.
        const std::uint32_t a = 0x10053 + 5 * t;
        std::uint16_t wHoehe = 0;
        std::uint8_t bLaut = 0, bDauer = 0, bPause = 0;
        if (!m_pBereich->GetWordFromAddr(a, wHoehe))
            return false;
        *aTon[t][0] = Abbilden(wHoehe, {{1000, 0}, {2000, 1}, {3000, 2}}, 1, "Tonhöhe", "Mittel");
        if (!m_pBereich->GetByteFromAddr(a + 2, bLaut))
            return false;
        *aTon[t][1] = Abbilden(bLaut, {{1, 1}, {2, 2}, {3, 3}}, 2, "Lautstärke", "Mittel");
        // Duration and pause count tenths of a second: 3 is 0.3 s and 255 is 25.5 s. A value below
        // 3 is replaced by 10, which is 1 s; the comma expression calls Standardwert first and
        // then yields that 10.
        if (!m_pBereich->GetByteFromAddr(a + 3, bDauer))
            return false;
        *aTon[t][2] = bDauer >= 3 ? bDauer : (Standardwert("Tondauer (0,3..25,5) * 1 sek", "1"), 10);
        if (!m_pBereich->GetByteFromAddr(a + 4, bPause))
            return false;
        *aTon[t][3] = bPause >= 3 ? bPause : (Standardwert("Tonpause (0,3..25,5) * 1 sek", "1"), 10);
    }

    std::uint16_t wZeit = 0, wDatum = 0;
    if (!m_pAllgemein->GetWord(18, wZeit))
        return false;
    // The marker wKeinObjekt means that the device has no such object, which is not an error.
    // Otherwise the position is the object number on a base of -1500, so object 7 gets -1493.
    if (wZeit != wKeinObjekt &&
        !m_pObjekte->CreateObjektDatensatz(wZeit, p->Handle, "Zeitsignal", "Zeit, EIS 3", -1500 + wZeit, 38, -1, -1,
                                           -1, 47, false, NobexUlvoEts::T_DB_EnumMemoryData::emdRam, false))
        return false;
    if (!m_pAllgemein->GetWord(16, wDatum))
        return false;
    // The date uses the base -1000, so object 7 gets -993 here and stays apart from the time
    // object.
    if (wDatum != wKeinObjekt &&
        !m_pObjekte->CreateObjektDatensatz(wDatum, p->Handle, "Datum", "Datum, EIS 4", -1000 + wDatum, 13, -1, -1, -1,
                                           47, false, NobexUlvoEts::T_DB_EnumMemoryData::emdRam, false))
        return false;

    // The chain stops at the first part that answers false; records made before it are not taken
    // back here.
    return RecoParameterDisplay(p->Handle) && RecoParameterBedienwippenRaumbediengeraet(p->Handle) &&
           RecoParameterRaumtemperaturMessung(p->Handle) && RecoParameterLichtszenenFunktion(p->Handle) &&
           RecoParameterRufsystem(p->Handle);
}

bool TRecoKavRaumbediengeraet::RecoParameterDisplay(int nParent)
{
    TRecoKavDisplay d(m_pUserSoftware, m_pBereich, m_pDb, "Display", m_pFehler, m_pObjekte, m_pAllgemein, m_pEeprom,
                      m_pBildDaten, nParent, m_nByteOrderAsStored, m_hHost);
    // The display lives only inside this method, so the password has to be handed over before its
    // run.
    d.SetStandardPasswort(m_sStandardPasswort);
    return d.RecoParameter();
}

bool TRecoKavRaumbediengeraet::RecoParameterBedienwippenRaumbediengeraet(int nParent)
{
    // The module number is -1 here, where the hardware modules count from 1, and the byte order
    // argument is fixed to true instead of following m_nByteOrderAsStored.
    TRecoTastsensorFunktion t(m_pUserSoftware, m_pTastsensorAllgemein, m_pDb, "Bedienwippen Raumbediengerät"_ansi,
                              m_pFehler, m_pObjekte, m_pTastsensorTasten, false, -1, nParent, true);
    return t.RecoParameter();
}

bool TRecoKavRaumbediengeraet::RecoParameterRaumtemperaturMessung(int nParent)
{
    // The temperature area takes the place that the flash has in the other parts, so this part
    // reads by offsets from 0 and not by absolute addresses.
    TRecoKavRaumtemperaturMessung t(m_pUserSoftware, m_pTemperatur, m_pDb, "Raumtemperaturmessung", m_pFehler,
                                    m_pObjekte, nParent);
    return t.RecoParameter();
}

bool TRecoKavRaumbediengeraet::RecoParameterLichtszenenFunktion(int nParent)
{
    TRecoSzenenFunktion s(m_pUserSoftware, m_pBereich, m_pDb, "Lichtszenen-Funktion", m_pFehler, m_pObjekte, m_pSzenen,
                          m_pEeprom, nParent, m_nByteOrderAsStored);
    return s.RecoParameter();
}

bool TRecoKavRaumbediengeraet::RecoParameterRufsystem(int nParent)
{
    // The call system needs both areas: the flash for its settings and texts, its own area for the
    // object numbers.
    TRecoKavRufsystem r(m_pUserSoftware, m_pBereich, m_pDb, "Rufsystem", m_pFehler, m_pObjekte, m_pRufsystem, nParent);
    return r.RecoParameter();
}

} // namespace NobexKavReco
