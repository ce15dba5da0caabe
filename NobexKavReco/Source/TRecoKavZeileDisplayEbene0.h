// TRecoKavZeileDisplayEbene0: one line (1 to 4) of display level 0 - its record with the texts in two
// languages, the function (none, value, date, time, date and time), the columns, the height and the
// digits of a value; a value line also gets its communication object and line register.
//
// Entry of line n (8 bytes at 0x10C29 + 8 (n - 1) of the flash): byte 0 bits 7-2 function code,
// bits 1-0 height; byte 2 data point; bytes 3, 4 and (date and time) 7 columns - 1, multiplied by
// the height's factor 1, 2 or 4 as the compiler writes them; byte 6 digits with the point, byte 7
// decimals. Texts at 0x12800 / 0x14200 + 22 (n - 1).
#pragma once

#include "TRecoKavTeil.h"

#include <memory>

class TMemoryStream;

namespace NobexKavReco {

class TRecoKavZeileDisplayEbene0 : public TRecoKavTeil
{
public:
    TRecoKavZeileDisplayEbene0(TRecoDataManagament* pBereich1, TRecoDataManagament* pBereich2, TUlvoDatenbank* pDb,
                               const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                               TRecoDataManagament* pBereich3, TRecoDataManagament* pBereich4, int nParent, int nZeile,
                               void* hHost, bool bByteOrderAsStored);
    ~TRecoKavZeileDisplayEbene0() override;

    bool RecoParameter() override;
    bool RecoParameterFunktionWert(TDatenStruktur* pSatz, std::uint32_t dwEintrag, int nMax);
    bool RecoParameterFunktionDatum(TDatenStruktur* pSatz, std::uint32_t dwEintrag, bool bMitUhrzeit, int nMax);
    bool RecoParameterFunktionUhrzeit(TDatenStruktur* pSatz, std::uint32_t dwEintrag, int nMax);
    // The bus side's descriptor of this line (line index = line number - 1).
    bool CreateDatenmanagerZeilenDatenpunktDescriptor();
    // The host's line-label language (code 66): 1, 2, or 0 when it does not answer.
    int GetAbgleichZeilenBezeichnungSprache();
    bool RecoObjekt(const AnsiString& sName, const AnsiString& sFunktion, int nP9, int nPosBasis,
                    std::uint16_t wObjekt);
    // The value's line register under nParent.
    bool RecoRegister(int nParent, int eSize, int eRichtung, int ePrioritaet, bool b3, bool b4, bool b5, bool b6,
                      bool b7, int nWert);

private:
    // A column byte divided by the height's factor, + 1; false when it is no multiple of the factor
    // or lies above the height's largest column.
    bool Spalte(std::uint8_t b, int& nSpalte) const;
    void Fehler(const AnsiString& sParameter, const char* sStandard);

    TRecoDataManagament* m_pBereich3;
    TRecoDataManagament* m_pBereich4;
    int m_nParent;
    int m_nZeile;
    void* m_hHost;
    bool m_bByteOrderAsStored;
    int m_nHandle = 0;
    int m_nFaktor = 1;
    int m_nMax = 22;
    AnsiString m_sKontext;
    std::unique_ptr<TMemoryStream> m_pDescriptorStream;
    std::unique_ptr<TRecoDataManagament> m_pDescriptor;
};

} // namespace NobexKavReco
