// TTastenFunktionSchalten: the key function "Schalten/Tasten": a switching telegram on pressing and on
// releasing the key, and the key's status LED.
//
// Record (type 6359): Param3 command on pressing, Param4 command on releasing, Param5 status LED.
#pragma once

#include <cstdint>

#include "TFunktionBasis.h"

namespace NobexModulTs {

class T_DB_EnumTastenFunktionSchalten
{
public:
    enum TEnumFktTasteGedrueckt : int
    {
        eftgKeineFunktion = 0,
        eftgEin = 1,
        eftgUm = 2,
        eftgAus = 3
    };
    enum TEnumFktTasteLosgelassen : int
    {
        eftlKeineFunktion = 0,
        eftlEin = 1,
        eftlUm = 2,
        eftlAus = 3
    };
};

class TTastenFunktionSchalten : public TFunktionBasis, public T_DB_EnumTastenFunktionSchalten
{
public:
    static constexpr int ncTyp = 6359;

    TTastenFunktionSchalten(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TTastenFunktionSchalten() override;

    int GetQuickHelpIndexOffset() const override;  // 1060
    int GetTyp() const override;                   // 6359
    void Write(TDatenStruktur& rDatensatz) override;
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    // Takes Param3 and Param4; the status LED stays the key's own.
    bool Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText) override;

    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    TEnumFktStatusLed GetFktStatusLed() const override;
    void SetDefaultFunctionValues() override;
    void SetFktStatusLed(TEnumFktStatusLed eStatusLed) override;

private:
    int m_nQuickHelpIndexOffset = 1060;
    int m_nHelpIndexStatusLed = 1054;
    std::int8_t m_eStatusLed = efslBetaetigungsanzeige;
    std::int8_t m_eTasteGedrueckt = eftgUm;
    std::int8_t m_eTasteLosgelassen = eftlKeineFunktion;
};

} // namespace NobexModulTs
