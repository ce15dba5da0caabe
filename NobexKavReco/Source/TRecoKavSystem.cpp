#include "TRecoKavSystem.h"

#include "TDatenStruktur.h"
#include "TRecoDataManagament.h"
#include "TRecoObjectManagement.h"
#include "TUlvoDatenbank.h"

namespace NobexKavReco {

TRecoKavSystem::TRecoKavSystem(TRecoDataManagament* pUserSoftware, TRecoDataManagament* pAllgemein,
                               TUlvoDatenbank* pDb, const AnsiString& sGeraet, TRecoErrors* pFehler,
                               TRecoObjectManagement* pObjekte)
    : TRecoKavTeil(pUserSoftware, pAllgemein, pDb, sGeraet, pFehler, pObjekte)
{
}

bool TRecoKavSystem::RecoParameter()
{
    if (!m_pDb || !m_pBereich)
        return false;
    TDatenStruktur* pSystem = m_pDb->CreateDatensatz(0, 109, 0);
    if (!pSystem)
        return false;
    pSystem->System = pSystem->Handle;
    pSystem->Name = m_sGruppe;

    TDatenStruktur* pOrdner = m_pDb->CreateDatensatz(1, 204, 0);
    if (!pOrdner)
        return false;
    pOrdner->Param1 = 50;
    // The name the device model gives this folder.
    pOrdner->Name = "interne Gruppenadressen";
    if (m_pObjekte)
        m_pObjekte->m_iInternGroupFolder = pOrdner->Handle;

    // The compiler writes the alarm's format, value and reset bit whether or not the alarm is on,
    // so they are read always and a hidden setting comes back; the error line only for a used alarm.
    std::uint8_t b = 0;
    if (!m_pBereich->GetBits(7, 2, 1, b))
        return false;
    pSystem->Bool3 = b;
    if (!m_pBereich->GetBits(7, 0, 1, b))
        return false;
    pSystem->Bool4 = b;
    std::uint8_t bWert = 0;
    if (!m_pBereich->GetByte(15, bWert))
        return false;
    if (pSystem->Bool4)
    {
        pSystem->Param7 = bWert;
        pSystem->Bool5 = true;
    }
    else
    {
        pSystem->Param7 = 255;
        pSystem->Bool5 = bWert != 0;
        if (bWert > 1 && pSystem->Bool3)
            Standardwert("Schaltwert", "Ein");
    }
    if (!m_pBereich->GetBits(7, 1, 1, b))
        return false;
    pSystem->Bool6 = b;
    if (!pSystem->Bool3)
        return true;
    std::uint16_t wObjekt = 0;
    if (!m_pBereich->GetWord(12, wObjekt))
        return false;
    if (!m_pObjekte)
        return false;
    if (wObjekt == wKeinObjekt)
        return true;
    // The position id is the base plus the object number, as the device model stores it.
    return m_pObjekte->CreateObjektDatensatz(wObjekt, pSystem->Handle, "Alarmmeldung",
                                             pSystem->Bool4 ? "Wert, EIS 6" : "Schalten, EIS 1", -1000 + wObjekt, 30, 1,
                                             -1, -1, 119, false, NobexUlvoEts::T_DB_EnumMemoryData::emdEeprom, false);
}

} // namespace NobexKavReco
