// TTastenFunktionJalousie: the key function "Jalousie": the key moves a blind down or up and adjusts its
// slats; the operating concept, the two times and the key's status LED.
//
// Record (type 6361): Param3 operating concept, Param4 direction, Param5 status LED, Param6 slat time
// base, Param7 slat time factor (whole int), Param8 short/long time base, Param9 short/long time
// factor (whole int). Each time is its base times its factor.
#pragma once

#include <cstdint>

#include "TFunktionBasis.h"

namespace NobexModulTs {

class T_DB_EnumTastenFunktionJalousie
{
public:
    enum TEnumBedienKonzept : int
    {
        ebkMoveStep = 0,
        ebkStepMoveStep = 1
    };
    enum TEnumJalousieTastenFunktion : int
    {
        ejtfAb = 0,
        ejtfAuf = 1
    };
    // The grid offers 0, 1 and 4 only.
    enum TEnumLamellenverstellzeitBasis : int
    {
        elvb10ms = 0,
        elvb100ms = 1,
        elvb1s = 4
    };
    enum TEnumStepMoveZeitBasis : int
    {
        esmb10ms = 0,
        esmb100ms = 1,
        esmb1s = 4
    };
};

class TTastenFunktionJalousie : public TFunktionBasis, public T_DB_EnumTastenFunktionJalousie
{
public:
    static constexpr int ncTyp = 6361;

    TTastenFunktionJalousie(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TTastenFunktionJalousie() override;

    int GetQuickHelpIndexOffset() const override;  // 1075
    int GetTyp() const override;                   // 6361
    void Write(TDatenStruktur& rDatensatz) override;
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    // Takes Param3, Param4 and Param6 to Param9; the status LED stays the key's own.
    bool Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText) override;

    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Rows 9 and 12, the two factors, from the spin editor.
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    TEnumFktStatusLed GetFktStatusLed() const override;
    void SetDefaultFunctionValues() override;
    void SetFktStatusLed(TEnumFktStatusLed eStatusLed) override;

private:
    int m_nQuickHelpIndexOffset = 1075;
    int m_nHelpIndexStatusLed = 1054;
    std::int8_t m_eBedienKonzept = ebkStepMoveStep;
    std::int8_t m_eTastenFunktion = ejtfAuf;
    std::int8_t m_eStatusLed = efslBetaetigungsanzeige;
    std::int8_t m_eLamellenBasis = elvb100ms;
    int m_nLamellenFaktor = 6;
    std::int8_t m_eStepMoveBasis = esmb100ms;
    int m_nStepMoveFaktor = 3;
};

} // namespace NobexModulTs
