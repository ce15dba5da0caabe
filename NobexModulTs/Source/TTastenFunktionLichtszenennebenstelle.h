// TTastenFunktionLichtszenennebenstelle: the key function "Lichtszenennebenstelle": the key works as an
// extension unit of one light scene, with or without its store function, and sets the key's status LED.
//
// Record (type 6362): Param4 status LED, Param5 scene number (1 to 64, as shown), Bool3 store function.
#pragma once

#include <cstdint>

#include "TFunktionBasis.h"

namespace NobexModulTs {

class T_DB_EnumTastenFunktionLichtszenennebenstelle
{
public:
    enum TEnumSpeicherfunktion : int
    {
        esfNein = 0,
        esfJa = 1
    };
};

class TTastenFunktionLichtszenennebenstelle : public TFunktionBasis,
                                              public T_DB_EnumTastenFunktionLichtszenennebenstelle
{
public:
    static constexpr int ncTyp = 6362;

    TTastenFunktionLichtszenennebenstelle(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                          int nHandle);
    ~TTastenFunktionLichtszenennebenstelle() override;

    int GetQuickHelpIndexOffset() const override;  // 1085
    int GetTyp() const override;                   // 6362
    void Write(TDatenStruktur& rDatensatz) override;
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    // Takes Bool3 and Param5; the status LED stays the key's own.
    bool Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText) override;

    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Row 7, the scene number, from the spin editor.
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    TEnumFktStatusLed GetFktStatusLed() const override;
    void SetDefaultFunctionValues() override;
    void SetFktStatusLed(TEnumFktStatusLed eStatusLed) override;

private:
    int m_nQuickHelpIndexOffset = 1085;
    int m_nHelpIndexStatusLed = 1054;
    std::int8_t m_eStatusLed = efslBetaetigungsanzeige;
    std::int8_t m_eSpeicherfunktion = esfNein;
    int m_nLichtszene = 1;
};

} // namespace NobexModulTs
