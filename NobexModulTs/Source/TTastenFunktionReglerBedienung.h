// TTastenFunktionReglerBedienung: the key function "Betriebsmodus-Umschaltung": the key switches the
// room temperature controller to one operating mode, and sets the key's status LED.
//
// Record (type 6365): Param3 status LED, Param5 operating mode.
#pragma once

#include <cstdint>

#include "TFunktionBasis.h"

namespace NobexModulTs {

class T_DB_EnumTastenFunktionReglerBedienung
{
public:
    enum TEnumBetriebsmodus : int
    {
        ebmKomfort = 0,
        ebmStandby = 1,
        ebmNacht = 2,
        ebmFrostHitzeschutz = 3
    };
};

class TTastenFunktionReglerBedienung : public TFunktionBasis, public T_DB_EnumTastenFunktionReglerBedienung
{
public:
    static constexpr int ncTyp = 6365;

    TTastenFunktionReglerBedienung(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                   int nHandle);
    ~TTastenFunktionReglerBedienung() override;

    int GetQuickHelpIndexOffset() const override;  // 1110
    int GetTyp() const override;                   // 6365
    void Write(TDatenStruktur& rDatensatz) override;
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    // Takes Param5; the status LED stays the key's own.
    bool Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText) override;

    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    TEnumFktStatusLed GetFktStatusLed() const override;
    void SetDefaultFunctionValues() override;
    void SetFktStatusLed(TEnumFktStatusLed eStatusLed) override;

private:
    int m_nQuickHelpIndexOffset = 1110;
    int m_nHelpIndexStatusLed = 1054;
    std::int8_t m_eStatusLed = efslBetaetigungsanzeige;
    std::int8_t m_eBetriebsmodus = ebmKomfort;
};

} // namespace NobexModulTs
