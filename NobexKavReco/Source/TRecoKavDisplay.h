// TRecoKavDisplay: the display record (LCD settings, display symbols), its five side records
// (general operating settings, display password, the system texts in two languages), the objects
// of these functions, then display levels 0 and 1.
#pragma once

#include "TRecoKavTeil.h"

#include <memory>

class TMemoryStream;

namespace NobexKavReco {

class TRecoKavDisplay : public TRecoKavTeil
{
public:
    // pFlash: the display processor's flash (absolute addresses); pAllgemein: the module's general
    // parameter area and pEeprom the display processor's EEPROM (both by offset).
    TRecoKavDisplay(TRecoDataManagament* pUserSoftware, TRecoDataManagament* pFlash, TUlvoDatenbank* pDb,
                    const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                    TRecoDataManagament* pAllgemein, TRecoDataManagament* pEeprom, TMemoryStream* pBildDaten,
                    int nParent, int nByteOrderAsStored, void* hHost);
    ~TRecoKavDisplay() override;

    bool RecoParameter() override;
    bool RecoParameterGruppeLcd(TDatenStruktur* pDisplay, TDatenStruktur* pS1);
    bool RecoParameterGruppeAllgemein(TDatenStruktur* pDisplay, TDatenStruktur* pS1, TDatenStruktur* pS2,
                                      TDatenStruktur* pS3, TDatenStruktur* pS4, TDatenStruktur* pS5);
    bool RecoSystemtexte(TDatenStruktur* pS2, TDatenStruktur* pS3, TDatenStruktur* pS4, TDatenStruktur* pS5);
    bool GetSystemtext(std::uint32_t dwAdresse, AnsiString& sText);
    bool RecoObjekt(const AnsiString& sName, const AnsiString& sFunktion, int nP9, int nPosBasis,
                    std::uint16_t wObjekt);
    bool CreateDatenmanagerParameterDisplayZeile(std::uint32_t dwAdresse);
    bool CreateDatenmanagerParameterDatenpunkt(std::uint8_t bNummer);
    bool RecoParameterDisplayEbene0(int nParent);
    bool RecoParameterDisplayEbene1(int nParent);

    // The password the compiler puts in for a display password that is no number ("7395" unless
    // the compiler's setting says otherwise); shown as "****" where a default is reported.
    void SetStandardPasswort(const AnsiString& s) { m_sStandardPasswort = s; }

private:
    // One system text with its default and error line when it cannot be read.
    void Systemtext(std::uint32_t dwAdresse, AnsiString& sZiel, const char* sLabel, int nSprache,
                    const char* sStandard);

    TRecoDataManagament* m_pAllgemein;
    TRecoDataManagament* m_pEeprom;
    TMemoryStream* m_pBildDaten;
    int m_nParent;
    int m_nByteOrderAsStored;
    void* m_hHost;
    int m_nHandle = 0;
    AnsiString m_sStandardPasswort = "7395";
    std::unique_ptr<TMemoryStream> m_pZeileStream, m_pDatenpunktStream;
    std::unique_ptr<TRecoDataManagament> m_pZeile, m_pDatenpunkt;
};

} // namespace NobexKavReco
