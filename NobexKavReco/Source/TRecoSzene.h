// TRecoSzene: one light scene (6386 below the scene function) - its texts, its call object and the
// twelve output values (one side record each), from the scene's 51 EEPROM bytes; nothing for a
// scene the display's scene line marks as unused.
#pragma once

#include "TRecoKavTeil.h"

#include <memory>

class TMemoryStream;

namespace NobexKavReco {

class TRecoSzene : public TRecoKavTeil
{
public:
    TRecoSzene(TRecoDataManagament* pBereich1, TRecoDataManagament* pFlash, TUlvoDatenbank* pDb,
               const AnsiString& sName, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
               TRecoDataManagament* pSzenen, TRecoDataManagament* pEeprom, int nParent, int nSzene,
               int nByteOrderAsStored);
    ~TRecoSzene() override;

    bool RecoParameter() override;
    bool RecoSzeneAusgang(TDatenStruktur* pAusgang, int nAusgang);
    bool CreateDatenmanagerParameterSzenen();
    void GetStartAddressTexteSzene(std::uint32_t& dwSprache1, std::uint32_t& dwSprache2) const;
    bool RecoObjekt(int nParent, const AnsiString& sName, const AnsiString& sFunktion, int nP9, int nPosBasis,
                    std::uint16_t wObjekt);

    // The percentage p (0 to 100) whose byte the compiler writes, trunc(p x 2.55); for a byte that
    // no percentage gives, the largest p below it.
    static int Prozent(std::uint8_t bWert);

private:
    TRecoDataManagament* m_pSzenen;
    TRecoDataManagament* m_pEeprom;
    int m_nParent;
    int m_nSzene;
    int m_nByteOrderAsStored;
    std::unique_ptr<TMemoryStream> m_pStream;
    std::unique_ptr<TRecoDataManagament> m_pWerte;
};

} // namespace NobexKavReco
