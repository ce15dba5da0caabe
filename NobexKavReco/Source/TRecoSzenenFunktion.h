// TRecoSzenenFunktion: the light-scene function of the panel (6385 below the room panel) with its
// twelve outputs (two side records each: type and texts, the four value texts), the output objects
// and the scene-extension input, then the eight scenes (TRecoSzene).
//
// Sources: the bus-side scene block (by offset), the display processor's flash (by address: output
// texts, the outputs' data points and value texts) and its EEPROM (the scenes' values).
#pragma once

#include "TRecoKavTeil.h"

#include <vector>

namespace NobexKavReco {

class TRecoSzenenFunktion : public TRecoKavTeil
{
public:
    TRecoSzenenFunktion(TRecoDataManagament* pBereich1, TRecoDataManagament* pFlash, TUlvoDatenbank* pDb,
                        const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                        TRecoDataManagament* pSzenen, TRecoDataManagament* pEeprom, int nParent, int nByteOrderAsStored);

    bool RecoParameter() override;
    bool RecoSzeneAusgang(TDatenStruktur* pA, TDatenStruktur* pB, int nAusgang);
    bool RecoParameterSzene(int nHandle, int nSzene);
    static void GetStartAddressTexteLichtszenenAusgang(int nAusgang, std::uint32_t& dwSprache1,
                                                       std::uint32_t& dwSprache2);
    // nAnzahl texts, each up to its 0 byte, one after the other from dwAdresse on.
    bool GetEnumTextSzenenFunktion(std::uint32_t dwAdresse, int nAnzahl, std::vector<AnsiString>& Texte);
    bool RecoObjekt(const AnsiString& sName, const AnsiString& sFunktion, int nP9, int nPosBasis,
                    std::uint16_t wObjekt);

    // Output n's data type (1 switching, 2 value; a blind output looks like a switching one): the
    // bus block's type bit, or a value data point for an output without object.
    static bool Datentyp(TRecoDataManagament* pSzenen, TRecoDataManagament* pFlash, int nAusgang, int& nTyp);
    // A value output's value type from its data point's factor: 100/255 gives 1 (percent), 1.0 gives
    // 2 (raw value), any other 1.
    static bool WerteTyp(TRecoDataManagament* pFlash, int nAusgang, int& nTyp);

private:
    TRecoDataManagament* m_pSzenen;
    TRecoDataManagament* m_pEeprom;
    int m_nParent;
    int m_nByteOrderAsStored;
    int m_nHandle = 0;
};

} // namespace NobexKavReco
