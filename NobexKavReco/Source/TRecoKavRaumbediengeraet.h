// TRecoKavRaumbediengeraet: the room panel record (date and time format, three buzzer tones), its
// two clock objects, then the display, the panel's push-button sensor, the room temperature
// measurement, the scene function and the call system, in this order.
#pragma once

#include "TRecoKavTeil.h"
#include "WinTypes.h"

class TMemoryStream;

namespace NobexKavReco {

class TRecoKavRaumbediengeraet : public TRecoKavTeil
{
public:
    // pFlash: the display processor's flash (absolute addresses); pAllgemein: the module's general
    // parameter area (offsets). The record's parent is always the system record (1).
    TRecoKavRaumbediengeraet(TRecoDataManagament* pUserSoftware, TRecoDataManagament* pFlash, TUlvoDatenbank* pDb,
                             const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                             TRecoDataManagament* pAllgemein, TRecoDataManagament* pEeprom,
                             TRecoDataManagament* pTastsensorAllgemein, TRecoDataManagament* pTastsensorTasten,
                             TRecoDataManagament* pTemperatur, TRecoDataManagament* pSzenen,
                             TRecoDataManagament* pRufsystem, TMemoryStream* pBildDaten, int nByteOrderAsStored,
                             void* hHost);
    bool RecoParameter() override;

    bool RecoParameterDisplay(int nParent);
    bool RecoParameterBedienwippenRaumbediengeraet(int nParent);
    bool RecoParameterRaumtemperaturMessung(int nParent);
    bool RecoParameterLichtszenenFunktion(int nParent);
    bool RecoParameterRufsystem(int nParent);

    // Handed on to the display (TRecoKavDisplay::SetStandardPasswort).
    void SetStandardPasswort(const AnsiString& s) { m_sStandardPasswort = s; }

private:
    TRecoDataManagament* m_pAllgemein;
    TRecoDataManagament* m_pEeprom;
    TRecoDataManagament* m_pTastsensorAllgemein;
    TRecoDataManagament* m_pTastsensorTasten;
    TRecoDataManagament* m_pTemperatur;
    TRecoDataManagament* m_pSzenen;
    TRecoDataManagament* m_pRufsystem;
    TMemoryStream* m_pBildDaten;
    int m_nByteOrderAsStored;
    void* m_hHost;
    AnsiString m_sStandardPasswort = "7395";
};

} // namespace NobexKavReco
